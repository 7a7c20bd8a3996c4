// Per-user single-instance lock. An flock on a file named after the product
// title; the kernel drops it when the process ends in any way, so a killed
// copy never leaves a stale lock behind.
#pragma once

#include <QString>

// Path of the lock file for a lock name: in $XDG_RUNTIME_DIR when it is a
// folder this user may write, else in /tmp with the user id in its name.
QString InstanceLockPath(const QString &name);

// Takes the lock. Returns a handle (> 0) when this process now holds it,
// or 0 when another process holds it or the lock file cannot be opened.
int AcquireSingleInstanceLock(const QString &name);

// Releases a handle returned by AcquireSingleInstanceLock (0 is ignored).
void ReleaseSingleInstanceLock(int handle);

// Per-user single-instance lock. An flock on a file named after the product
// title in the user's private instance folder; the kernel drops it when the
// process ends in any way, so a killed copy never leaves a stale lock behind.
#pragma once

#include <QString>

// Path of the lock file for a lock name: InstanceFolder() + name + ".lock";
// "" when the user has no private folder for it.
QString InstanceLockPath(const QString &name);

// Takes the lock. Returns a handle (> 0) when this process now holds it; 0
// when another copy holds it; -1 when no lock can be had here (no private
// folder, or the file cannot be made), in which case the program runs
// without the guard rather than not at all. A file of that name that is not
// this user's own plain file is replaced, never trusted.
int AcquireSingleInstanceLock(const QString &name);

// Releases a handle returned by AcquireSingleInstanceLock (0 and -1 are
// ignored).
void ReleaseSingleInstanceLock(int handle);

// Hands a file from a second copy of the program to the running one, over a
// local socket beside the single-instance lock that only the lock holder
// listens on. Only connections of the same user are taken.
#pragma once

#include <QString>

// The socket's path for a lock name: the lock file's path with ".socket"
// instead of ".lock".
QString HandoverSocketPath(const QString &name);

// For the lock holder: a listening socket (a descriptor >= 0), replacing any
// socket file an earlier copy left behind; -1 when none can be made.
int ListenForHandover(const QString &name);

// For the listener, when a connection is waiting: the path the other copy
// sent, or "" when it sent none, sent too much, or belongs to another user.
QString ReceiveHandover(int listener);

// For a second copy: sends the path to the running copy, waiting a few
// seconds for a copy that is still starting to listen; false when none
// listens or the path could not be delivered.
bool HandOverFile(const QString &name, const QString &path);

// Closes the listening socket and removes its file.
void StopHandover(int listener, const QString &name);

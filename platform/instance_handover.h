// Hands a file from a second copy of the program to the running one, over a
// local socket beside the single-instance lock that only the lock holder
// listens on. Each side checks that the other is the same user. The listener
// reads without ever blocking, so its event loop drives the reading.
#pragma once

#include <QByteArray>
#include <QString>

// The socket's path for a lock name: the lock file's path with ".socket"
// instead of ".lock"; "" when there is no private folder for it.
QString HandoverSocketPath(const QString &name);

// For the lock holder: a listening socket (a non-blocking descriptor >= 0),
// replacing whatever an earlier copy left under the name; -1 when none can
// be made.
int ListenForHandover(const QString &name);

// For the listener: the next waiting connection of this user, non-blocking;
// connections of other users are closed unread. -1 when none is waiting.
int AcceptHandover(int listener);

enum class HandoverRead {
    Waiting,   // more is to come
    Complete,  // the other copy ended its stream after a usable path
    Failed,    // it sent too much, a zero byte, nothing, or the read failed
};

// Reads what has arrived on an accepted connection without blocking, adding
// it to received; on Complete, path holds the file the other copy sent.
HandoverRead ReadHandover(int connection, QByteArray &received, QString &path);

// Ends an accepted connection: with taken, the other copy first learns that
// its file was taken; without, it learns that it was not.
void CloseHandover(int connection, bool taken);

// For a second copy: sends the path to the running copy, waiting a few
// seconds for a copy that is still starting to listen. True only when a
// listener of this same user confirmed that it took the path.
bool HandOverFile(const QString &name, const QString &path);

// Closes the listening socket and removes its file.
void StopHandover(int listener, const QString &name);

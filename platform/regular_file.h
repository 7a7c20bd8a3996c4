// Opening outside files only when they are regular files. A FIFO, a device or
// a socket named where a file is expected is refused at once: opening a FIFO
// for reading blocks until a writer appears, and a device may never end.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

// A read-only descriptor of path (links followed) when it is a regular file;
// -1 otherwise. The caller closes it.
int OpenRegularFile(const QString &path);

// The same as a stdio stream in binary mode; null otherwise. The caller closes it.
FILE *OpenRegularStream(const QString &path);

// True when path (links followed) is a regular file.
bool IsRegularFile(const QString &path);

// Reads a regular file whole into bytes; false when it is not one, cannot be
// read, or holds more than limit bytes.
bool ReadRegularFile(const QString &path, qint64 limit, QByteArray &bytes);

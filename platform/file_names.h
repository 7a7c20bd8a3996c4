// File names are bytes; the program's texts are UTF-16. A name that is valid
// UTF-8 reads as its characters. Each byte of a name that is not valid UTF-8
// is carried as one lone surrogate, U+DC80 to U+DCFF, which no decoded text
// holds, so every name read here is written back as exactly its bytes: an
// output is named from the same bytes as its input, and a line shows the
// byte escaped (PrintablePath).
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// The text of a name, argument or list line given as bytes.
QString PathFromBytes(const char *bytes, qsizetype size);
QString PathFromBytes(const QByteArray &bytes);

// The bytes of a path for the system; the inverse of PathFromBytes. Any other
// lone surrogate is written as U+FFFD.
QByteArray PathBytes(const QString &path);

// The working folder, its bytes carried as above.
QString WorkingFolder();

// A carried byte, or -1 when c is no carried byte.
int CarriedByte(char32_t c);

// What stat() tells about a path, links followed.
struct PathStatus {
    bool exists = false;
    bool isFolder = false;
    bool isFile = false;  // a regular file
    qint64 size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 modified = 0;  // nanoseconds since 1970
};
PathStatus StatusOf(const QString &path);

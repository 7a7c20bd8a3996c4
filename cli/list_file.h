// List files: UTF-8 text naming one input a line; blank lines and lines
// starting with "#" are skipped, a CR before the line feed is dropped, and a
// relative path is taken against the list's folder. Reads are bounded as the
// INI reader's are: only a regular file, at most kMaxListFileBytes, and no
// line is held beyond the longest path the system opens, so a list of any
// size or shape costs a bounded amount of memory.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <climits>

constexpr qint64 kMaxListFileBytes = 64 * 1024 * 1024;

// The longest path the system opens, in bytes (PATH_MAX counts the closing NUL).
constexpr qsizetype kMaxListPathBytes = PATH_MAX - 1;

struct ListLines {
    QStringList paths;            // as written, in order
    QList<qint64> overlongLines;  // 1-based numbers of lines longer than a path can be
};

// Splits a list's bytes into its lines as they arrive, in pieces of any
// size, holding at most one line of at most kMaxListPathBytes + 1 bytes.
struct ListLineSplitter {
    ListLines lines;
    QByteArray line;     // the line under way, cut short once it is overlong
    bool overlong = false;
    qint64 number = 0;   // of the lines ended so far
};
void FeedListBytes(ListLineSplitter &splitter, const char *bytes, qsizetype size);
// Ends the last line (one without a line feed).
void FinishListBytes(ListLineSplitter &splitter);

enum class ListRead {
    Read,
    CannotRead,  // missing, not a regular file, or a read error
    TooLarge,    // longer than kMaxListFileBytes
};

// Reads a list file; its relative paths are made absolute against its folder.
ListRead ReadListFile(const QString &path, ListLines &lines);

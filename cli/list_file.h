// List files: text naming one input a line; blank lines and lines starting
// with "#" are skipped, a CR before the line feed is dropped, and a relative
// path is taken against the list's folder. A name's bytes are kept as they
// are (platform/file_names.h). A list of any length is read as a stream: only
// a regular file, a chunk at a time, and no line is held beyond the longest
// path the system opens, so reading costs a bounded amount of memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <climits>
#include <deque>

// The longest path the system opens, in bytes (PATH_MAX counts the closing NUL).
constexpr qsizetype kMaxListPathBytes = PATH_MAX - 1;

// One line of a list that names something.
struct ListItem {
    qint64 line = 0;  // 1-based
    QString path;     // as written (made absolute by the reader); empty when overlong
    bool overlong = false;  // longer than a path can be
};

// Splits a list's bytes into its items as they arrive, in pieces of any
// size, holding at most one line of at most kMaxListPathBytes + 1 bytes
// beside the items not yet taken.
struct ListLineSplitter {
    std::deque<ListItem> items;  // in order, not yet taken
    QByteArray line;     // the line under way, cut short once it is overlong
    bool overlong = false;
    qint64 number = 0;   // of the lines ended so far
};
void FeedListBytes(ListLineSplitter &splitter, const char *bytes, qsizetype size);
// Ends the last line (one without a line feed).
void FinishListBytes(ListLineSplitter &splitter);

// An open list, read as its items are taken. Closes its file when it goes.
struct ListReader {
    int fd = -1;
    QString folder;  // the list's folder, ending in "/"
    ListLineSplitter splitter;
    bool atEnd = false;
    bool failed = false;  // a read error cut the list short

    ListReader() = default;
    ListReader(const ListReader &) = delete;
    ListReader &operator=(const ListReader &) = delete;
    ~ListReader();
};

// Opens a list file; false when it is missing or not a regular file.
bool OpenListFile(const QString &path, ListReader &reader);

// The next item, a relative path made absolute against the list's folder;
// false at the end of the list or after a read error (failed).
bool NextListItem(ListReader &reader, ListItem &item);

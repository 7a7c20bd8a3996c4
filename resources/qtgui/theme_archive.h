// Read-only access to icon theme archives. A theme is outside input: only the
// ZIP format is accepted, nothing is extracted to disk, and every read of an
// entry stops at a limit the caller gives.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

struct archive;

struct ThemeArchiveCloser {
    int fd = -1;  // the archive file, closed with the reader
    void operator()(archive *handle) const;
};
using ThemeArchive = std::unique_ptr<archive, ThemeArchiveCloser>;

// Opens a ZIP archive for reading; null when the file is missing, empty, not
// a regular file (a FIFO or a device is never opened for reading) or not a
// ZIP archive.
ThemeArchive OpenThemeArchive(const QString &path);

struct ThemeEntry {
    QByteArray name;   // exactly as stored
    qint64 size = -1;  // uncompressed size, -1 when the archive does not say
    bool isFile = false;
};

enum class NextEntryResult { Entry, End, Damaged };

// After Damaged the archive is of no further use.
NextEntryResult NextThemeEntry(archive *handle, ThemeEntry &entry);

// Unreadable: the entry is sound but cannot be unpacked here (encrypted, or
// packed by an unknown method); the archive stays of use. Damaged: its data
// fails to decompress or its checksum is wrong.
enum class EntryReadResult { Complete, Truncated, Unreadable, Damaged };

// Decompresses the current entry into data, at most limit bytes. Truncated
// when the entry holds more than that (data then has the first limit bytes);
// data is empty after Unreadable.
EntryReadResult ReadThemeEntry(archive *handle, qint64 limit, QByteArray &data);

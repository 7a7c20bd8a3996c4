/*
 * Reads ZIP entries in archive order through libarchive, which opens the file by name and owns it.
 * The caller opens, calls NextThemeEntry until End or Damaged, and may read the current entry with
 * ReadThemeEntry between steps.
 */
#include "resources/theme_archive.h"

#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

void ThemeArchiveCloser::operator()(archive *handle) const
{
    // Freeing the reader also closes the file it opened.
    archive_read_free(handle);
}

ThemeArchive OpenThemeArchive(const QString &path)
{
    const QFileInfo info(path);
    // Turns away folders, missing files and empty files before a reader is created.
    if (!info.isFile() || info.size() <= 0)
        return nullptr;
    ThemeArchive handle(archive_read_new());
    if (!handle)
        return nullptr;
    // With just this format enabled, other archive types fail to open or to yield a header.
    archive_read_support_format_zip(handle.get());
    // Opening by name lets the reader seek to the central directory, which
    // gives every entry's size before its data is read.
    if (archive_read_open_filename(handle.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK)
        return nullptr;
    return handle;
}

NextEntryResult NextThemeEntry(archive *handle, ThemeEntry &entry)
{
    archive_entry *header = nullptr;
    const int status = archive_read_next_header(handle, &header);
    if (status == ARCHIVE_EOF)
        return NextEntryResult::End;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        return NextEntryResult::Damaged;
    const char *name = archive_entry_pathname(header);
    entry.name = name ? QByteArray(name) : QByteArray();
    // -1 keeps an unstated size apart from an entry that is really empty.
    entry.size = archive_entry_size_is_set(header) ? archive_entry_size(header) : -1;
    entry.isFile = archive_entry_filetype(header) == AE_IFREG;
    return NextEntryResult::Entry;
}

EntryReadResult ReadThemeEntry(archive *handle, qint64 limit, QByteArray &data)
{
    data.clear();
    char chunk[16 * 1024];
    for (;;) {
        // One byte past the limit tells a full entry from a longer one.
        const qint64 wanted = std::min<qint64>(sizeof chunk, limit + 1 - data.size());
        // With limit 20000 the first request is 16384 bytes; if all arrive, the next is 3617, one
        // more than still fits.
        const la_ssize_t got = archive_read_data(handle, chunk, size_t(wanted));
        // Checked ahead of other negative codes: this one concerns the entry alone, and the caller
        // can step to the next.
        if (got == ARCHIVE_FAILED) {
            data.clear();
            return EntryReadResult::Unreadable;
        }
        if (got < 0)
            return EntryReadResult::Damaged;
        if (got == 0)
            return EntryReadResult::Complete;
        data.append(chunk, qsizetype(got));
        if (data.size() > limit) {
            // Drops the probe byte, leaving exactly limit bytes.
            data.truncate(qsizetype(limit));
            return EntryReadResult::Truncated;
        }
    }
}

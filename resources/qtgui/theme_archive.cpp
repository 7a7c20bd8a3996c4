/*
 * Walks a ZIP archive front to back through libarchive. After OpenThemeArchive the caller steps
 * with NextThemeEntry and may call ReadThemeEntry for the entry just returned, before stepping
 * again. The handle owns both the reader and its file descriptor.
 */
#include "resources/qtgui/theme_archive.h"

#include "platform/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

void ThemeArchiveCloser::operator()(archive *handle) const
{
    // The reader goes first because it still refers to the descriptor; libarchive does not close
    // one passed to archive_read_open_fd.
    archive_read_free(handle);
    if (fd >= 0)
        close(fd);
}

ThemeArchive OpenThemeArchive(const QString &path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    archive *reader = fstat(fd, &status) == 0 && status.st_size > 0 ? archive_read_new() : nullptr;
    if (!reader) {
        // Closed by hand, as no handle owns the descriptor yet and unique_ptr does not run its
        // deleter for a null pointer.
        close(fd);
        return nullptr;
    }
    ThemeArchive handle(reader, ThemeArchiveCloser{fd});
    archive_read_support_format_zip(reader);
    // A regular file lets the reader seek to the central directory, which
    // gives every entry's size before its data is read.
    if (archive_read_open_fd(reader, fd, 64 * 1024) != ARCHIVE_OK)
        return nullptr;
    return handle;
}

NextEntryResult NextThemeEntry(archive *handle, ThemeEntry &entry)
{
    archive_entry *header = nullptr;
    const int status = archive_read_next_header(handle, &header);
    if (status == ARCHIVE_EOF)
        return NextEntryResult::End;
    // ARCHIVE_WARN still delivers a usable header, so the walk goes on.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        return NextEntryResult::Damaged;
    const char *name = archive_entry_pathname(header);
    entry.name = name ? QByteArray(name) : QByteArray();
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
        // The request is at least 1 byte, because data never exceeds limit here. With limit 255
        // and 255 bytes held it asks for 1: getting 0 means Complete, getting 1 means Truncated.
        const la_ssize_t got = archive_read_data(handle, chunk, size_t(wanted));
        // Has to be tested before the general negative case, as ARCHIVE_FAILED is negative too but
        // leaves the archive usable.
        if (got == ARCHIVE_FAILED) {
            data.clear();
            return EntryReadResult::Unreadable;
        }
        // Bytes gathered before the damage stay in data.
        if (got < 0)
            return EntryReadResult::Damaged;
        if (got == 0)
            return EntryReadResult::Complete;
        data.append(chunk, qsizetype(got));
        if (data.size() > limit) {
            data.truncate(qsizetype(limit));
            return EntryReadResult::Truncated;
        }
    }
}

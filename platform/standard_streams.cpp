/*
 * Lets a run treat its standard streams as files. Input that is not a regular file is drained into
 * a memory file that takes over descriptor 0, and a finished output file is reopened and copied to
 * descriptor 1. Both directions share one copy loop, and failures reach the caller through errno.
 */
#include "platform/standard_streams.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char *bytes, size_t size)
{
    while (size > 0) {
        // A pipe may take only part: if 4096 of 65536 bytes go out, the next pass sends the
        // remaining 61440.
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

// Copies from the read end to the write end until the read end is exhausted.
bool CopyAll(int from, int to, bool positioned)
{
    char buffer[1 << 16];
    for (off_t offset = 0;;) {
        // pread takes its position from offset and leaves the descriptor's own untouched; a pipe
        // cannot seek, so it needs plain read.
        const ssize_t got = positioned ? pread(from, buffer, sizeof buffer, offset) : read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer, size_t(got)))
            return false;
        offset += got;
    }
}

// The written file opened anew for reading: its descriptor is open for
// writing only.
int ReopenForReading(const OutputTemporary &file)
{
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(file.fd);
    // Opening the /proc link creates a new open file description with its own access mode, which
    // dup would not.
    int fd = open(own.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && !file.temporaryName.isEmpty())
        fd = openat(file.folder.fd, file.temporaryName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

} // namespace

bool StandardInputAsFile()
{
    // A closed standard input is no file; the copy would take its number.
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0)
        return false;
    if (S_ISREG(info.st_mode))
        return true;
    const int copy = memfd_create("standard input", MFD_CLOEXEC);
    if (copy < 0)
        return false;
    // dup2 leaves close-on-exec off for descriptor 0, whose position is now at the end of the
    // data.
    const bool placed = CopyAll(STDIN_FILENO, copy, false) && dup2(copy, STDIN_FILENO) == STDIN_FILENO;
    const int error = errno;
    close(copy);
    errno = error;
    return placed;
}

bool CopyOutputToStandardOutput(const OutputTemporary &file)
{
    const int fd = ReopenForReading(file);
    if (fd < 0)
        return false;
    const bool copied = CopyAll(fd, STDOUT_FILENO, true);
    // close may overwrite errno, so the copy's error is kept across it.
    const int error = errno;
    close(fd);
    errno = error;
    return copied;
}

bool StandardInputIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

bool StandardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

/*
 * Opens a path first and judges it by fstat on the open descriptor, so the file checked is the
 * file read, even if the name is replaced meanwhile. The stream and whole-file readers build on
 * that descriptor. IsRegularFile only looks up the name, so its answer may be stale by a later
 * open.
 */
#include "platform/regular_file.h"

#include "platform/file_names.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const QString &path)
{
    if (path.isEmpty())
        return -1;
    // Non-blocking, so that a FIFO opens at once and can be told apart.
    const int fd = open(PathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    // Only the open needed O_NONBLOCK; callers get a blocking descriptor.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

FILE *OpenRegularStream(const QString &path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    // On success the stream owns fd and fclose closes it.
    FILE *stream = fdopen(fd, "rb");
    if (!stream)
        close(fd);
    return stream;
}

bool IsRegularFile(const QString &path)
{
    struct stat status {};
    return !path.isEmpty() && stat(PathBytes(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool ReadRegularFile(const QString &path, qint64 limit, QByteArray &bytes)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    bytes.clear();
    // The file may grow while it is read: one byte past the limit tells.
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // With limit 100000, a chunk of 65536 fits, but 40000 more makes 105536 and fails; exactly
        // limit bytes pass.
        if (bytes.size() + got > limit) {
            ok = false;
            break;
        }
        bytes.append(chunk, qsizetype(got));
    }
    close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

/*
 * Opens folders as descriptors that a FolderHandle owns, so later calls can work relative to the
 * folder itself rather than to a path that may change meaning. Subfolders are reached one name at
 * a time, each opened relative to the one before. Failing system calls leave their errno for the
 * caller, and closing a handle preserves it.
 */
#include "platform/output_folder.h"

#include "platform/file_names.h"

#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A folder descriptor for the *at calls. Read access is asked first (it
// allows fsync); a folder the user may only enter and write is held by path.
int OpenFolderAt(int base, const char *name, int extraFlags)
{
    const int flags = O_DIRECTORY | O_CLOEXEC | extraFlags;
    const int fd = openat(base, name, O_RDONLY | flags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return openat(base, name, O_PATH | flags);
}

// Resetting fd to -1 makes a second call harmless, and keeping errno lets handles be destroyed on
// a failure path without hiding its cause.
void Close(int &fd)
{
    if (fd >= 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
    }
    fd = -1;
}

} // namespace

FolderHandle::FolderHandle(FolderHandle &&other) noexcept : fd(std::exchange(other.fd, -1)) {}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    // Without this test a self-move would close the descriptor and leave the handle empty.
    if (this != &other) {
        Close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    Close(fd);
}

bool IsFolderOpen(const FolderHandle &folder)
{
    return folder.fd >= 0;
}

bool OpenFolder(const QString &path, FolderHandle &folder)
{
    Close(folder.fd);
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    folder.fd = OpenFolderAt(AT_FDCWD, PathBytes(path).constData(), 0);
    return folder.fd >= 0;
}

// The two handles must be different objects, as copy is closed before folder is read.
// F_DUPFD_CLOEXEC keeps the duplicate from leaking into executed programs, which a plain dup would
// allow.
bool DuplicateFolder(const FolderHandle &folder, FolderHandle &copy)
{
    Close(copy.fd);
    if (folder.fd < 0) {
        errno = EBADF;
        return false;
    }
    copy.fd = fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
    return copy.fd >= 0;
}

// An empty relative path yields a duplicate of folder. On failure sub is left as it was, but
// subfolders already created stay.
bool OpenSubFolder(const FolderHandle &folder, const QString &relative, bool create, FolderHandle &sub)
{
    FolderHandle current;
    if (!DuplicateFolder(folder, current))
        return false;
    const QByteArray path = PathBytes(relative);
    if (path.startsWith('/')) {
        errno = EINVAL;
        return false;
    }
    QList<QByteArray> names = path.split('/');
    // "a/b/" splits into "a", "b" and an empty last part, which is dropped; the empty part inside
    // "a//b" remains and is refused below.
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    if (path.isEmpty())
        names.clear();
    for (const QByteArray &name : names) {
        if (name.isEmpty() || name == ".." || name.contains('\0')) {
            errno = EINVAL;
            return false;
        }
        if (name == ".")
            continue;
        FolderHandle next;
        // O_NOFOLLOW refuses a symbolic link at each step, and ".." is refused above, so the walk
        // cannot leave folder that way.
        next.fd = OpenFolderAt(current.fd, name.constData(), O_NOFOLLOW);
        if (next.fd < 0 && errno == ENOENT && create) {
            // Another run may make the same folder at the same time.
            if (mkdirat(current.fd, name.constData(), 0777) != 0 && errno != EEXIST)
                return false;
            next.fd = OpenFolderAt(current.fd, name.constData(), O_NOFOLLOW);
        }
        if (next.fd < 0)
            return false;
        // The move closes the parent level, so descriptors do not pile up on a deep path.
        current = std::move(next);
    }
    sub = std::move(current);
    return true;
}

// Device and inode together identify a file, whatever name it is reached by. The outputs are
// written only on success.
bool EntryIdentity(const FolderHandle &folder, const QByteArray &name, bool followLink, dev_t &device,
                   ino_t &inode)
{
    struct stat status {};
    if (folder.fd < 0 || name.isEmpty()
        || fstatat(folder.fd, name.constData(), &status, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

bool FlushFolderFileSystem(const FolderHandle &folder)
{
    if (folder.fd < 0) {
        errno = EBADF;
        return false;
    }
    return syncfs(folder.fd) == 0;
}

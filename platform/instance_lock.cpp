#include "platform/instance_lock.h"

#include "platform/instance_folder.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file, opened as this user's own plain file. A link, a folder
// entry of another kind or another user's file under the name is removed
// (the folder is ours alone, so only we may) and a fresh file made.
int OpenOwnLockFile(const QByteArray &path)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW: a symbolic link is never followed; O_NONBLOCK: a FIFO
        // or device planted there cannot stall the start.
        const int fd = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat info;
            if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid())
                return fd;
            close(fd);
        }
        if (unlink(path.constData()) != 0)
            return -1;
    }
    return -1;
}

} // namespace

QString InstanceLockPath(const QString &name)
{
    const QString folder = InstanceFolder();
    return folder.isEmpty() ? QString() : folder + name + QStringLiteral(".lock");
}

int AcquireSingleInstanceLock(const QString &name)
{
    const QByteArray path = QFile::encodeName(InstanceLockPath(name));
    if (path.isEmpty())
        return -1;
    const int fd = OpenOwnLockFile(path);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        close(fd);
        return heldElsewhere ? 0 : -1;
    }
    // Descriptors 0..2 are the standard streams, so a real handle is always > 0.
    return fd;
}

void ReleaseSingleInstanceLock(int handle)
{
    if (handle > 0) {
        flock(handle, LOCK_UN);
        close(handle);
    }
}

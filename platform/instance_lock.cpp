#include "platform/instance_lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString InstanceLockPath(const QString &name)
{
    // A runtime folder that is missing or not ours to write would make every
    // start look like a second copy; /tmp serves then.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) &&
        access(QFile::encodeName(runtime).constData(), W_OK | X_OK) == 0)
        return runtime + QLatin1Char('/') + name + QStringLiteral(".lock");
    return QStringLiteral("/tmp/%1-%2.lock").arg(name).arg(getuid());
}

int AcquireSingleInstanceLock(const QString &name)
{
    const QByteArray path = QFile::encodeName(InstanceLockPath(name));
    // O_NOFOLLOW: a symbolic link planted under the lock's name is never followed.
    const int fd = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return 0;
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

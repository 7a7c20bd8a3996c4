#include "platform/instance_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char FolderName[] = "morvale";

// A folder this user owns, may write, and no one else may enter.
bool IsPrivateFolder(const QByteArray &path, const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0 &&
           access(path.constData(), W_OK | X_OK) == 0;
}

// The session's runtime folder is named by the environment, so a link to it
// is followed; what it leads to must still be this user's alone.
bool IsPrivateRuntimeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info;
    return !path.isEmpty() && stat(path.constData(), &info) == 0 && IsPrivateFolder(path, info);
}

QString AbsoluteEnvironmentFolder(const char *variable)
{
    const QString folder = qEnvironmentVariable(variable);
    return folder.startsWith(QLatin1Char('/')) ? folder : QString();
}

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString CacheHome()
{
    const QString cache = AbsoluteEnvironmentFolder("XDG_CACHE_HOME");
    if (!cache.isEmpty())
        return cache;
    const QString home = AbsoluteEnvironmentFolder("HOME");
    return home.isEmpty() ? QString() : WithSlash(home) + QStringLiteral(".cache");
}

} // namespace

bool EnsurePrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (path.isEmpty() || (mkdir(path.constData(), 0700) != 0 && errno != EEXIST))
        return false;
    struct stat info;
    return lstat(path.constData(), &info) == 0 && IsPrivateFolder(path, info);
}

QString InstanceFolder()
{
    const QString runtime = AbsoluteEnvironmentFolder("XDG_RUNTIME_DIR");
    if (IsPrivateRuntimeFolder(runtime))
        return WithSlash(runtime);

    QString temporary = AbsoluteEnvironmentFolder("TMPDIR");
    if (temporary.isEmpty())
        temporary = QStringLiteral("/tmp");
    const QString perUser = WithSlash(temporary) + QStringLiteral("%1-%2").arg(QLatin1String(FolderName)).arg(getuid());
    if (EnsurePrivateFolder(perUser))
        return perUser + QLatin1Char('/');

    // A name in the shared folder that someone else took: the user's own cache.
    const QString cache = CacheHome();
    if (cache.isEmpty())
        return {};
    QDir().mkpath(cache);
    const QString own = WithSlash(cache) + QLatin1String(FolderName);
    if (EnsurePrivateFolder(own))
        return own + QLatin1Char('/');
    return {};
}

/*
 * Composes folder paths as text ending in a slash, so a name can be appended directly. The
 * program's folder comes from the running executable, the user's from the environment, and
 * ConfigurationFolder adds two levels to the latter.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

QString WithTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString ProgramFile()
{
    // /proc/self/exe names the running executable without needing an application object.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString ProgramFolder()
{
    return WithTrailingSlash(QFileInfo(ProgramFile()).absolutePath());
}

QString ApplicationDataFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME").trimmed();
    // A relative XDG_CONFIG_HOME is passed over as if unset; without HOME either, the result is
    // empty.
    if (base.isEmpty() || !base.startsWith(QLatin1Char('/'))) {
        const QString home = qEnvironmentVariable("HOME").trimmed();
        base = home.isEmpty() ? QString() : home + QStringLiteral("/.config");
    }
    return WithTrailingSlash(base);
}

namespace {

QString EnsureSubfolder(const QString &base, const QString &name)
{
    const QString folder = base + name + QLatin1Char('/');
    // exists() follows links, so a dangling one looks missing; the second test, without the slash,
    // spots it and leaves it alone.
    if (!QFileInfo::exists(folder) && !QFileInfo(base + name).isSymLink())
        QDir().mkpath(folder);
    return folder;
}

} // namespace

QString ConfigurationFolder(const QString &brand, const QString &shortName)
{
    QString base = ApplicationDataFolder();
    if (base.isEmpty())
        base = QStringLiteral("/");
    base = EnsureSubfolder(base, brand);
    return EnsureSubfolder(base, shortName);
}

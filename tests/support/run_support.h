// End-to-end runs of the executable in a sandbox of temporary folders.
#pragma once

#include "support/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

struct RunSandbox {
    QTemporaryDir config;
    QTemporaryDir runtime;
    QTemporaryDir work;

    QStringList environment() const
    {
        return {"XDG_CONFIG_HOME=" + config.path(), "XDG_RUNTIME_DIR=" + runtime.path()};
    }
    // The same with the dynamic loader naming every library it opens
    // (LD_DEBUG=files, on standard error). Under LeakSanitizer such a process
    // with no locale can crash in the leak scan at exit (it reads a bogus
    // dynamic TLS range), so it gets the UTF-8 locale a session has.
    QStringList environmentNamingLibraries() const
    {
        return environment() << "LD_DEBUG=files" << "LANG=C.UTF-8";
    }
    QString path(const QString &name) const { return work.filePath(name); }

    // A copy of a test fixture in the work folder.
    QString copy(const QString &fixture, const QString &name) const
    {
        QFile::copy(TestDataPath(fixture), path(name));
        return path(name);
    }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        WriteBytes(path(name), bytes);
        return path(name);
    }
    ProcessResult run(const QStringList &arguments) const { return RunMorvale(arguments, environment()); }

    // A windowed run, ended by a termination request once it holds the lock.
    ProcessResult runWindowed(const std::function<void()> &whileOpen = {}, const QStringList &arguments = {}) const
    {
        return RunWindowedMorvale(runtime.filePath("Tovask TGA to JPG 2.7.lock"), environment(), whileOpen,
                                  arguments);
    }

    ProcessResult runIn(const QString &folder, const QStringList &arguments) const
    {
        return RunMorvale(arguments, environment(), 60000, folder);
    }
    bool configurationUntouched() const { return QDir(config.path()).isEmpty(); }
};

inline QByteArray Banner()
{
    return QByteArray("Tovask TGA to JPG 2.7\nCopyright (c) 2026 Tovask\n") + MORVALE_WEB_SITE + "\n \n";
}

// Copies a fixture to a file whose name is given as bytes (Qt writes names
// as UTF-8, so it cannot make one that is not).
inline bool CopyToBytePath(const QString &fixture, const QByteArray &path)
{
    const QByteArray bytes = ReadBytes(TestDataPath(fixture));
    FILE *file = fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size());
    return fclose(file) == 0 && written;
}

inline QByteArray Lines(const QStringList &lines)
{
    return (lines.join('\n') + '\n').toUtf8();
}

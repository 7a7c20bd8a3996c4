#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

QString TestDataPath(const QString &relative)
{
    return QStringLiteral(MORVALE_TEST_DATA) + QLatin1Char('/') + relative;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

ProcessResult RunMorvale(const QStringList &arguments, const QStringList &environment, int timeoutMs,
                         const QString &workingFolder)
{
    return RunProgram(QStringLiteral(MORVALE_EXECUTABLE), arguments, environment, timeoutMs, workingFolder);
}

ProcessResult RunProgram(const QString &program, const QStringList &arguments,
                         const QStringList &environment, int timeoutMs, const QString &workingFolder)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : environment) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        env.insert(assignment.left(eq), assignment.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

#include "cli/input_files.h"

#include "engine/formats.h"
#include "engine/input_file_list.h"
#include "engine/protected_files.h"
#include "platform/console.h"
#include "resources/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Why an input file cannot be queued; empty when it can.
QString InputProblem(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("no such file");
    if (file.isDir())
        return QStringLiteral("is a folder");
    if (!file.isFile())
        return QStringLiteral("not a regular file");
    if (file.size() == 0)
        return QStringLiteral("the file is empty");
    if (!IsAcceptedInputFile(path))
        return QStringLiteral("not an accepted input file (tga, targa)");
    return {};
}

struct Queue {
    int queued = 0;
    int skipped = 0;

    void Add(const QString &path)
    {
        const QString problem = InputProblem(path);
        if (!problem.isEmpty()) {
            FileReasonLine(path, problem);
            ++skipped;
            return;
        }
        const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (InputFileList.count(key))
            return;
        InputFileList[key] = InputFileEntry{++queued, QString()};
    }
};

} // namespace

QString FileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || (dot > 0 && path[dot - 1] == QLatin1Char('/')))
        return {};
    const QString extension = path.mid(dot + 1);
    if (extension.contains(QLatin1Char(' ')) || extension.contains(QLatin1Char('/')))
        return {};
    return extension;
}

const QStringList &ListFileExtensions()
{
    static const QStringList extensions = {QStringLiteral("txt"), QStringLiteral("lst")};
    return extensions;
}

bool IsListFile(const QString &path)
{
    return ListFileExtensions().contains(FileExtension(path).toLower());
}

bool IsFurtherInputName(const QString &argument)
{
    return IsListFile(argument) || AcceptedInputExtensions.contains(FileExtension(argument).toLower());
}

bool ReadListFile(const QString &path, QStringList &paths)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QDir folder = QFileInfo(path).absoluteDir();
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        paths << (QDir::isAbsolutePath(line) ? line : folder.filePath(line));
    }
    return file.error() == QFileDevice::NoError;
}

int QueueInputs(const QStringList &inputs, int &skipped)
{
    InputFileList.clear();
    Queue queue;
    for (const QString &input : inputs) {
        if (!IsListFile(input)) {
            queue.Add(input);
            continue;
        }
        QStringList listed;
        if (!ReadListFile(input, listed)) {
            FileReasonLine(input, QStringLiteral("the list cannot be read"));
            ++queue.skipped;
            continue;
        }
        ProtectFromOutputs(input, FileFault::OutputIsListFile);
        for (const QString &path : listed) {
            if (IsListFile(path)) {
                FileReasonLine(path, QStringLiteral("a list inside a list is not read"));
                ++queue.skipped;
            } else {
                queue.Add(path);
            }
        }
    }
    skipped = queue.skipped;
    return queue.queued;
}

void FileReasonLine(const QString &path, const QString &reason)
{
    ConsoleError(ProductShortName + QStringLiteral(": ") + PrintablePath(path) + QStringLiteral(": ") + reason);
}

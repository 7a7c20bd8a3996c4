#include "cli/input_files.h"

#include "cli/list_file.h"
#include "engine/formats.h"
#include "engine/input_file_list.h"
#include "engine/protected_files.h"
#include "platform/console.h"
#include "resources/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool IsInputName(const QString &argument)
{
    return IsListFile(argument) || AcceptedInputExtensions.contains(FileExtension(argument).toLower());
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
        ListLines listed;
        const ListRead read = ReadListFile(input, listed);
        if (read != ListRead::Read) {
            FileReasonLine(input, read == ListRead::TooLarge
                                      ? QStringLiteral("the list is larger than %1 MiB").arg(kMaxListFileBytes >> 20)
                                      : QStringLiteral("the list cannot be read"));
            ++queue.skipped;
            continue;
        }
        ProtectFromOutputs(input, FileFault::OutputIsListFile);
        for (const qint64 line : listed.overlongLines) {
            FileReasonLine(input, QStringLiteral("line %1 is longer than a path can be (%2 bytes)")
                                      .arg(line)
                                      .arg(kMaxListPathBytes));
            ++queue.skipped;
        }
        for (const QString &path : listed.paths) {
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

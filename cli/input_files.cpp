#include "cli/input_files.h"

#include "cli/list_file.h"
#include "cli/run_progress.h"
#include "engine/formats.h"
#include "engine/path_key.h"
#include "engine/protected_files.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "resources/language.h"

#include <QDir>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Why an input file cannot be queued; empty when it can.
QString InputProblem(const QString &path, const PathStatus &file)
{
    if (!file.exists)
        return QStringLiteral("no such file");
    if (file.isFolder)
        return QStringLiteral("is a folder");
    if (!file.isFile)
        return QStringLiteral("not a regular file");
    if (file.size == 0)
        return QStringLiteral("the file is empty");
    if (!IsAcceptedInputFile(path))
        return QStringLiteral("not an accepted input file (tga, targa)");
    return {};
}

// One input as the command line named it. The first pass checks what it
// names and notes which of its files the run takes; the run's own pass walks
// it again and hands out only those, so no path is held meanwhile.
struct Source {
    bool isList = false;
    QString path;                  // a file: its absolute path; a list: as named
    bool taken = false;            // a file the run takes
    std::vector<bool> takenItems;  // a list: for each path it names, in order
    PathStatus listStatus;         // a list as the first pass read it
};

QString AbsoluteCleanPath(const QString &path, const QString &workingFolder)
{
    return QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : workingFolder + QLatin1Char('/') + path);
}

// The first pass: each path is taken once, at its first mention; a path that
// cannot be converted is named once, with its reason.
struct Collector {
    QString workingFolder = QDir::currentPath();
    PathKeySet seen;
    std::vector<FileIdentity> identities;
    int queued = 0;
    int skipped = 0;

    bool Add(const QString &named)
    {
        const QString path = AbsoluteCleanPath(named, workingFolder);
        if (!seen.insert(KeyOfPath(path)).second)
            return false;
        const PathStatus status = StatusOf(path);
        const QString problem = InputProblem(path, status);
        if (!problem.isEmpty()) {
            FileReasonLine(named, problem);
            ++skipped;
            return false;
        }
        AddFileIdentities(identities, path);
        ++queued;
        return true;
    }

    void Skip(const QString &path, const QString &reason)
    {
        FileReasonLine(path, reason);
        ++skipped;
    }

    void ReadList(Source &list)
    {
        ListReader reader;
        if (!OpenListFile(list.path, reader)) {
            Skip(list.path, QStringLiteral("the list cannot be read"));
            return;
        }
        list.listStatus = StatusOf(list.path);
        ProtectFromOutputs(list.path, FileFault::OutputIsListFile);
        for (ListItem item; NextListItem(reader, item);) {
            if (item.overlong) {
                Skip(list.path, QStringLiteral("line %1 is longer than a path can be (%2 bytes)")
                                    .arg(item.line)
                                    .arg(kMaxListPathBytes));
            } else if (IsListFile(item.path)) {
                list.takenItems.push_back(false);
                Skip(item.path, QStringLiteral("a list inside a list is not read"));
            } else {
                list.takenItems.push_back(Add(item.path));
            }
        }
        if (reader.failed)
            Skip(list.path, QStringLiteral("the list cannot be read"));
    }
};

// The run's pass over the sources, handing out the files the first pass took.
struct Walk {
    std::vector<Source> sources;
    QString workingFolder;
    size_t at = 0;  // the source under way
    std::unique_ptr<ListReader> reader;  // of the list under way
    size_t item = 0;                     // of its paths, the next

    void Lost(const QString &list)
    {
        RunProgressLine([&] { FileReasonLine(list, QStringLiteral("the list changed while it was converted")); });
    }

    bool SameList(const Source &list)
    {
        const PathStatus now = StatusOf(list.path);
        const PathStatus &then = list.listStatus;
        return now.device == then.device && now.inode == then.inode && now.size == then.size
            && now.modified == then.modified;
    }

    // The next file of the list under way; false when the list is done.
    bool NextInList(Source &list, QString &path)
    {
        if (!reader) {
            if (std::find(list.takenItems.begin(), list.takenItems.end(), true) == list.takenItems.end())
                return false;
            reader = std::make_unique<ListReader>();
            item = 0;
            if (!SameList(list) || !OpenListFile(list.path, *reader)) {
                Lost(list.path);
                return false;
            }
        }
        for (ListItem listed; item < list.takenItems.size();) {
            if (!NextListItem(*reader, listed)) {
                Lost(list.path);
                return false;
            }
            if (listed.overlong)
                continue;
            if (list.takenItems[item++]) {
                path = AbsoluteCleanPath(listed.path, workingFolder);
                return true;
            }
        }
        return false;
    }

    bool Next(QueuedFile &file)
    {
        for (; at < sources.size(); ++at, reader.reset()) {
            Source &source = sources[at];
            if (source.isList) {
                if (NextInList(source, file.path)) {
                    file.relativeFolder.clear();
                    return true;
                }
            } else if (source.taken) {
                source.taken = false;
                file = QueuedFile{source.path, QString()};
                return true;
            }
        }
        return false;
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

int QueueInputs(const QStringList &inputs, int &skipped, RunInputs &run)
{
    Collector collector;
    auto walk = std::make_shared<Walk>();
    walk->workingFolder = collector.workingFolder;
    for (const QString &input : inputs) {
        Source source;
        source.isList = IsListFile(input);
        if (source.isList) {
            source.path = input;
            collector.ReadList(source);
        } else {
            source.path = AbsoluteCleanPath(input, collector.workingFolder);
            source.taken = collector.Add(input);
        }
        walk->sources.push_back(std::move(source));
    }
    // The paths seen are not needed any more; the identities are.
    collector.seen = PathKeySet();
    std::sort(collector.identities.begin(), collector.identities.end());
    collector.identities.erase(std::unique(collector.identities.begin(), collector.identities.end()),
                               collector.identities.end());
    run.total = collector.queued;
    run.identities = std::move(collector.identities);
    run.next = [walk](QueuedFile &file) { return walk->Next(file); };
    skipped = collector.skipped;
    return collector.queued;
}

void FileReasonLine(const QString &path, const QString &reason)
{
    ConsoleError(ProductShortName + QStringLiteral(": ") + PrintablePath(path) + QStringLiteral(": ") + reason);
}

#include "cli/input_files.h"

#include "cli/folder_inputs.h"
#include "cli/list_file.h"
#include "cli/option_table.h"
#include "cli/run_progress.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/output/path_key.h"
#include "engine/output/protected_files.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "resources/language.h"

#include <QDir>
#include <algorithm>
#include <map>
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

} // namespace

QString InputFileProblem(const QString &path)
{
    return InputProblem(path, StatusOf(path));
}

namespace {

// One input as the command line named it. The first pass checks what it
// names and notes which of its files the run takes; the run's own pass walks
// it again and hands out only those, so no path is held meanwhile.
struct Source {
    bool isList = false;
    bool isFolder = false;
    QString path;                  // a file or folder: its absolute path; a list: as named
    bool taken = false;            // a file the run takes
    FolderFiles folder;            // a folder: the files the run takes
    std::vector<bool> takenItems;  // a list: for each path it names, in order
    std::map<size_t, FolderFiles> listedFolders;  // a list: the folders it names, by path
    PathStatus listStatus;         // a list as the first pass read it
};

QString AbsoluteCleanPath(const QString &path, const QString &workingFolder)
{
    return QDir::cleanPath(path.startsWith(QLatin1Char('/')) ? path : workingFolder + QLatin1Char('/') + path);
}

// The first pass: each path is taken once, at its first mention; a path that
// cannot be converted is named once, with its reason.
struct Collector {
    QString workingFolder = WorkingFolder();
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
        const QString problem = named == QLatin1String("-")
                                    ? QStringLiteral("standard input is read only as the one input")
                                    : InputProblem(path, status);
        if (!problem.isEmpty()) {
            FileReasonLine(named, problem);
            ++skipped;
            return false;
        }
        // Many paths may lead to one file: the duplicates go before the
        // identities would take twice their room.
        if (identities.size() + 2 > identities.capacity())
            SortIdentities();
        AddFileIdentities(identities, path);
        ++queued;
        return true;
    }

    void SortIdentities()
    {
        std::sort(identities.begin(), identities.end());
        identities.erase(std::unique(identities.begin(), identities.end()), identities.end());
    }

    void Skip(const QString &path, const QString &reason)
    {
        FileReasonLine(path, reason);
        ++skipped;
    }

    // The files below a folder, each offered as if it were named.
    void ReadFolder(const QString &named, FolderFiles &files)
    {
        const int before = queued + skipped;
        WalkFolder(AbsoluteCleanPath(named, workingFolder), [this](const QString &path) { return Add(path); },
                   [this](const QString &path, const QString &reason, bool lost) {
                       if (lost)
                           Skip(path, reason);
                       else
                           FileReasonLine(path, reason);
                   },
                   files);
        if (queued + skipped == before)
            Skip(named, QStringLiteral("the folder holds no Targa file (tga, targa)"));
    }

    void ReadList(Source &list)
    {
        ListReader reader;
        if (!OpenListFile(list.path, reader)) {
            Skip(list.path, QStringLiteral("the list cannot be read"));
            return;
        }
        list.listStatus = StatusOf(list.path);
        RunSwitches.protectedPaths.push_back({list.path, FileFault::OutputIsListFile});
        for (ListItem item; NextListItem(reader, item);) {
            if (item.overlong) {
                Skip(list.path, QStringLiteral("line %1 is longer than a path can be (%2 bytes)")
                                    .arg(item.line)
                                    .arg(kMaxListPathBytes));
            } else if (StatusOf(item.path).isFolder) {
                FolderFiles &files = list.listedFolders[list.takenItems.size()];
                ReadFolder(item.path, files);
                list.takenItems.push_back(!files.relative.isEmpty());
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
    bool keepRelativeFolders = true;  // false when each output goes beside its input
    size_t at = 0;  // the source under way
    std::unique_ptr<ListReader> reader;  // of the list under way
    size_t item = 0;                     // of its paths, the next
    const FolderFiles *folder = nullptr;  // the folder under way
    qsizetype inFolder = 0;               // of its files, the next

    // The next file of the folder under way; false when it is done.
    bool NextInFolder(QueuedFile &file)
    {
        if (!folder || !NextFolderFile(*folder, inFolder, file.path, file.relativeFolder)) {
            folder = nullptr;
            return false;
        }
        if (!keepRelativeFolders)
            file.relativeFolder.clear();
        return true;
    }

    void EnterFolder(const FolderFiles &files)
    {
        folder = &files;
        inFolder = 0;
    }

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
    bool NextInList(Source &list, QueuedFile &file)
    {
        if (NextInFolder(file))
            return true;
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
            const size_t index = item++;
            if (!list.takenItems[index])
                continue;
            const auto folderItem = list.listedFolders.find(index);
            if (folderItem != list.listedFolders.end()) {
                EnterFolder(folderItem->second);
                if (NextInFolder(file))
                    return true;
                continue;
            }
            file.path = AbsoluteCleanPath(listed.path, workingFolder);
            file.relativeFolder.clear();
            return true;
        }
        return false;
    }

    bool Next(QueuedFile &file)
    {
        for (; at < sources.size(); ++at, reader.reset(), folder = nullptr) {
            Source &source = sources[at];
            if (source.isList) {
                if (NextInList(source, file))
                    return true;
            } else if (source.isFolder) {
                if (!folder && source.taken) {
                    source.taken = false;
                    EnterFolder(source.folder);
                }
                if (NextInFolder(file))
                    return true;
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
    // /tmp/.txt has no extension. The dot > 0 test keeps the look at the preceding character in
    // range.
    if (dot < 0 || (dot > 0 && path[dot - 1] == QLatin1Char('/')))
        return {};
    const QString extension = path.mid(dot + 1);
    // In /tmp/v1.2/photo the last dot belongs to a folder; the slash in "2/photo" shows it.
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
    return IsListFile(argument) || AcceptedInputExtensions.contains(FileExtension(argument).toLower())
        || StatusOf(argument).isFolder;
}

int QueueInputs(const QStringList &inputs, int &skipped, RunInputs &run)
{
    Collector collector;
    auto walk = std::make_shared<Walk>();
    walk->workingFolder = collector.workingFolder;
    walk->keepRelativeFolders = !ConversionJob.outputFolder.isEmpty();
    for (const QString &input : inputs) {
        Source source;
        source.isFolder = StatusOf(input).isFolder;
        source.isList = !source.isFolder && IsListFile(input);
        if (source.isList) {
            source.path = input;
            collector.ReadList(source);
        } else if (source.isFolder) {
            source.path = AbsoluteCleanPath(input, collector.workingFolder);
            collector.ReadFolder(input, source.folder);
            source.taken = !source.folder.relative.isEmpty();
        } else {
            source.path = AbsoluteCleanPath(input, collector.workingFolder);
            source.taken = collector.Add(input);
        }
        walk->sources.push_back(std::move(source));
    }
    // The paths seen are not needed any more; the identities are.
    collector.seen = PathKeySet();
    collector.SortIdentities();
    collector.identities.shrink_to_fit();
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

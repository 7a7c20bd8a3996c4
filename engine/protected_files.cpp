/*
 * Collects the files a run must not overwrite and tells whether an output path names one of them.
 * Files are matched by device and inode, not by spelling, so a hard link or a differently written
 * path to the same file is still found. FilesProtectedInRun builds the set from the registered
 * front-door files, the run's inputs and the watermark image; the two lookups then return the
 * fault stored for a match, or None.
 */
#include "engine/protected_files.h"

#include "engine/input_file_list.h"
#include "engine/settings.h"

#include <QFile>
#include <sys/stat.h>
#include <vector>

namespace {

struct FrontDoorFile {
    QString path;
    FileFault fault;
};

std::vector<FrontDoorFile> frontDoorFiles;

void Insert(ProtectedFiles &files, const struct stat &status, FileFault fault)
{
    // emplace leaves an existing entry alone, so the first fault stored for a file stays.
    files.emplace(FileIdentity{status.st_dev, status.st_ino}, fault);
}

FileFault Lookup(const ProtectedFiles &files, const struct stat &status)
{
    const auto found = files.find(FileIdentity{status.st_dev, status.st_ino});
    return found == files.end() ? FileFault::None : found->second;
}

} // namespace

void ProtectFile(ProtectedFiles &files, const QString &path, FileFault fault)
{
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (lstat(name.constData(), &status) != 0)
        return;
    Insert(files, status, fault);
    // A link is protected both as itself and as its target; a dangling link has only its own
    // identity to store.
    if (S_ISLNK(status.st_mode) && stat(name.constData(), &status) == 0)
        Insert(files, status, fault);
}

FileFault ProtectedFault(const ProtectedFiles &files, const QString &path)
{
    if (files.empty() || path.isEmpty())
        return FileFault::None;
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // A path that does not exist yet has no identity and cannot match.
    if (lstat(name.constData(), &status) != 0)
        return FileFault::None;
    const FileFault named = Lookup(files, status);
    // The link's own entry wins over its target's; stat overwrites status, so the last lookup sees
    // the target.
    if (named != FileFault::None || !S_ISLNK(status.st_mode) || stat(name.constData(), &status) != 0)
        return named;
    return Lookup(files, status);
}

FileFault ProtectedFaultAt(const ProtectedFiles &files, const FolderHandle &folder, const QString &name)
{
    if (files.empty() || name.isEmpty())
        return FileFault::None;
    const QByteArray entry = QFile::encodeName(name);
    FileIdentity identity;
    if (!EntryIdentity(folder, entry, false, identity.first, identity.second))
        return FileFault::None;
    const auto named = files.find(identity);
    if (named != files.end())
        return named->second;
    if (!EntryIdentity(folder, entry, true, identity.first, identity.second))
        return FileFault::None;
    const auto target = files.find(identity);
    return target == files.end() ? FileFault::None : target->second;
}

void ProtectFromOutputs(const QString &path, FileFault fault)
{
    frontDoorFiles.push_back({path, fault});
}

ProtectedFiles FilesProtectedInRun(const RunRecord &run)
{
    // Order decides the reason: a front-door file that is also an input keeps its front-door
    // fault, not OutputIsRunInput.
    ProtectedFiles files;
    for (const FrontDoorFile &file : frontDoorFiles)
        ProtectFile(files, file.path, file.fault);
    for (const auto &[path, entry] : InputFileList)
        ProtectFile(files, path, FileFault::OutputIsRunInput);
    const WatermarkSettings &watermark = run.settings.WatermarkSettings;
    if (watermark.doWatermark == DoWatermark::Image)
        ProtectFile(files, watermark.image, FileFault::OutputIsWatermarkImage);
    return files;
}

/*
 * Tells whether an output would replace a file the run must keep, comparing device and inode
 * numbers instead of names. FilesProtectedInRun gathers the files, and ProtectedFault or
 * ProtectedFaultAt looks a candidate up, first as the entry itself and then as what a link leads
 * to. Files with a fault of their own sit in a map, while the inputs share one fault and sit in a
 * sorted vector.
 */
#include "engine/output/protected_files.h"

#include "engine/settings/settings.h"
#include "platform/file_names.h"

#include <algorithm>
#include <sys/stat.h>

namespace {


void Insert(ProtectedFiles &files, const struct stat &status, FileFault fault)
{
    // emplace leaves an identity that is already present alone, so the first fault stays.
    files.named.emplace(FileIdentity{status.st_dev, status.st_ino}, fault);
}

FileFault LookupIdentity(const ProtectedFiles &files, const FileIdentity &identity)
{
    // The map comes first, so a file that is both named and an input reports its own fault. The
    // binary search finds inputs reliably only while they are sorted.
    const auto found = files.named.find(identity);
    if (found != files.named.end())
        return found->second;
    return std::binary_search(files.inputs.begin(), files.inputs.end(), identity) ? FileFault::OutputIsRunInput
                                                                                 : FileFault::None;
}

FileFault Lookup(const ProtectedFiles &files, const struct stat &status)
{
    return LookupIdentity(files, FileIdentity{status.st_dev, status.st_ino});
}

} // namespace

void ProtectFile(ProtectedFiles &files, const QString &path, FileFault fault)
{
    if (path.isEmpty())
        return;
    const QByteArray name = PathBytes(path);
    struct stat status {};
    // lstat sees the link itself, so even a link that leads nowhere is protected.
    if (lstat(name.constData(), &status) != 0)
        return;
    Insert(files, status, fault);
    if (S_ISLNK(status.st_mode) && stat(name.constData(), &status) == 0)
        Insert(files, status, fault);
}

void AddFileIdentities(std::vector<FileIdentity> &identities, const QString &path)
{
    const QByteArray name = PathBytes(path);
    struct stat status {};
    if (path.isEmpty() || lstat(name.constData(), &status) != 0)
        return;
    // Entries are appended in the order found, two for a link that resolves, so the vector must be
    // sorted before LookupIdentity searches it.
    identities.push_back({status.st_dev, status.st_ino});
    if (S_ISLNK(status.st_mode) && stat(name.constData(), &status) == 0)
        identities.push_back({status.st_dev, status.st_ino});
}

FileFault ProtectedFault(const ProtectedFiles &files, const QString &path)
{
    if ((files.named.empty() && files.inputs.empty()) || path.isEmpty())
        return FileFault::None;
    const QByteArray name = PathBytes(path);
    struct stat status {};
    if (lstat(name.constData(), &status) != 0)
        return FileFault::None;
    const FileFault named = Lookup(files, status);
    // This ends at a hit, at anything but a link, and at a link that leads nowhere; in the last
    // two cases named is None.
    if (named != FileFault::None || !S_ISLNK(status.st_mode) || stat(name.constData(), &status) != 0)
        return named;
    return Lookup(files, status);
}

FileFault ProtectedFaultAt(const ProtectedFiles &files, const FolderHandle &folder, const QString &name)
{
    if ((files.named.empty() && files.inputs.empty()) || name.isEmpty())
        return FileFault::None;
    const QByteArray entry = PathBytes(name);
    FileIdentity identity;
    if (!EntryIdentity(folder, entry, false, identity.first, identity.second))
        return FileFault::None;
    const FileFault named = LookupIdentity(files, identity);
    if (named != FileFault::None || !EntryIdentity(folder, entry, true, identity.first, identity.second))
        return named;
    return LookupIdentity(files, identity);
}

ProtectedFiles FilesProtectedInRun(const RunRecord &run, const std::vector<ProtectedPath> &named,
                                   std::vector<FileIdentity> inputs)
{
    ProtectedFiles files;
    for (const ProtectedPath &file : named)
        ProtectFile(files, file.path, file.fault);
    // Taken over as given, without sorting.
    files.inputs = std::move(inputs);
    const WatermarkSettings &watermark = run.settings.WatermarkSettings;
    // Added last, so an image the door also named keeps the fault given there.
    if (watermark.doWatermark == DoWatermark::Image)
        ProtectFile(files, watermark.image, FileFault::OutputIsWatermarkImage);
    return files;
}

#include "platform/output_file.h"

#include "platform/file_names.h"

#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const char kTemporaryPrefix[] = ".morvale-";
constexpr int kRandomLetters = 6;
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray DescriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// A fresh hidden name of this program's pattern.
QByteArray RandomTemporaryName()
{
    QByteArray name = kTemporaryPrefix;
    for (int i = 0; i < kRandomLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name;
}

bool IsTemporaryName(const char *name)
{
    const QByteArray text(name);
    if (!text.startsWith(kTemporaryPrefix) || text.size() != qsizetype(sizeof kTemporaryPrefix - 1) + kRandomLetters)
        return false;
    for (qsizetype i = sizeof kTemporaryPrefix - 1; i < text.size(); ++i)
        if (!QByteArray(kLetters).contains(text.at(i)))
            return false;
    return true;
}

void CloseKeepingErrno(int fd)
{
    const int saved = errno;
    close(fd);
    errno = saved;
}

// True when name in folder is the very file fd is open on.
bool NameIsFile(int folder, const QByteArray &name, int fd)
{
    struct stat named {};
    struct stat open {};
    return fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool LinkByDescriptor(int fd, int folder, const QByteArray &name)
{
    return linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH) == 0;
}

bool LinkThroughProc(int fd, int folder, const QByteArray &name)
{
    return linkat(AT_FDCWD, DescriptorPath(fd).constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Whether the kernel links an unnamed file of this folder through its
// descriptor (it may ask for a capability the process lacks): a locked empty
// probe is linked under a hidden name and removed at once.
bool ProbeDescriptorLink(int folder)
{
    const int probe = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0)
        return false;
    flock(probe, LOCK_EX);
    bool works = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = RandomTemporaryName();
        if (LinkByDescriptor(probe, folder, name)) {
            unlinkat(folder, name.constData(), 0);
            works = true;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    CloseKeepingErrno(probe);
    return works;
}

// The answer depends on the file system and the process's capabilities, not
// on the file: it is asked once per file system, so a killed run leaves at
// most one empty probe behind rather than one per file under way.
bool DescriptorLinkWorks(int folder)
{
    struct stat info {};
    if (fstat(folder, &info) != 0)
        return false;
    static std::mutex guard;
    static std::map<dev_t, bool> answers;
    const std::lock_guard lock(guard);
    const auto known = answers.find(info.st_dev);
    if (known != answers.end())
        return known->second;
    const bool works = ProbeDescriptorLink(folder);
    answers.emplace(info.st_dev, works);
    return works;
}

// An unnamed file in folder that can be given a name later; -1 when the file
// system or the kernel cannot do that.
int OpenUnnamed(int folder, UnnamedLink link, bool &byDescriptor)
{
    const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    // Nobody else can reach the file yet; the lock marks it as being written
    // once it is linked under a hidden name at the commit.
    flock(fd, LOCK_EX);
    const bool procWorks = link != UnnamedLink::DescriptorOnly && access(DescriptorPath(fd).constData(), F_OK) == 0;
    // With /proc at hand the descriptor is still tried first at the commit,
    // and /proc is the fallback; without it the descriptor must work.
    if (link == UnnamedLink::Any && procWorks) {
        byDescriptor = true;
        return fd;
    }
    if (link == UnnamedLink::ProcOnly && procWorks) {
        byDescriptor = false;
        return fd;
    }
    if (link != UnnamedLink::ProcOnly && DescriptorLinkWorks(folder)) {
        byDescriptor = true;
        return fd;
    }
    CloseKeepingErrno(fd);
    return -1;
}

// A new hidden file of this program's pattern in folder, locked; -1 (errno
// set) when the folder refuses it.
int OpenNamed(int folder, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomTemporaryName();
        const int fd = openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // Another run clearing leftovers may have taken the file between its
        // creation and the lock; then it is gone and a new one is made.
        if (flock(fd, LOCK_EX) == 0 && NameIsFile(folder, name, fd))
            return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

void CloseQuietly(OutputTemporary &file)
{
    const int saved = errno;
    if (!file.temporaryName.isEmpty() && file.folder.fd >= 0)
        unlinkat(file.folder.fd, file.temporaryName.constData(), 0);
    file.temporaryName.clear();
    if (file.fd >= 0)
        close(file.fd);
    file.fd = -1;
    file.folder = FolderHandle();
    errno = saved;
}

// Renames from over to in folder, removing from when that fails.
bool RenameInto(int folder, const QByteArray &from, const QByteArray &to)
{
    if (renameat(folder, from.constData(), folder, to.constData()) == 0)
        return true;
    const int saved = errno;
    unlinkat(folder, from.constData(), 0);
    errno = saved;
    return false;
}

// Names the unnamed file: directly when nothing has the name, else under a
// hidden name first and then renamed over the existing one, so that a
// replacement stays a single step.
bool LinkUnnamed(const OutputTemporary &file, const QByteArray &finalName)
{
    const int folder = file.folder.fd;
    const auto linkAs = [&](const QByteArray &name) {
        if (file.linkByDescriptor && LinkByDescriptor(file.fd, folder, name))
            return true;
        if (file.linkByDescriptor && errno == EEXIST)
            return false;
        return LinkThroughProc(file.fd, folder, name);
    };
    if (linkAs(finalName))
        return true;
    if (errno != EEXIST)
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray hidden = RandomTemporaryName();
        if (linkAs(hidden))
            return RenameInto(folder, hidden, finalName);
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

OutputTemporary::OutputTemporary(OutputTemporary &&other) noexcept
    : fd(std::exchange(other.fd, -1)), folder(std::move(other.folder)),
      temporaryName(std::exchange(other.temporaryName, {})), linkByDescriptor(other.linkByDescriptor)
{
}

OutputTemporary &OutputTemporary::operator=(OutputTemporary &&other) noexcept
{
    if (this != &other) {
        CloseQuietly(*this);
        fd = std::exchange(other.fd, -1);
        folder = std::move(other.folder);
        temporaryName = std::exchange(other.temporaryName, {});
        linkByDescriptor = other.linkByDescriptor;
    }
    return *this;
}

OutputTemporary::~OutputTemporary()
{
    CloseQuietly(*this);
}

bool OpenOutputTemporaryIn(const FolderHandle &folder, OutputTemporary &file, UnnamedLink link)
{
    DiscardOutputTemporary(file);
    if (!DuplicateFolder(folder, file.folder))
        return false;
    if (link != UnnamedLink::None) {
        file.fd = OpenUnnamed(file.folder.fd, link, file.linkByDescriptor);
        if (file.fd >= 0)
            return true;
    }
    file.linkByDescriptor = false;
    file.fd = OpenNamed(file.folder.fd, file.temporaryName);
    if (file.fd >= 0)
        return true;
    file.temporaryName.clear();
    CloseQuietly(file);
    return false;
}

bool OpenOutputTemporary(const QString &folder, OutputTemporary &file, bool allowUnnamed)
{
    FolderHandle handle;
    if (!OpenFolder(folder, handle)) {
        DiscardOutputTemporary(file);
        return false;
    }
    return OpenOutputTemporaryIn(handle, file, allowUnnamed ? UnnamedLink::Any : UnnamedLink::None);
}

bool IsOutputTemporaryOpen(const OutputTemporary &file)
{
    return file.fd >= 0;
}

bool FlushOutputTemporary(OutputTemporary &file)
{
    return file.fd >= 0 && fdatasync(file.fd) == 0;
}

void StartWritingOutputTemporary(OutputTemporary &file)
{
    // Only a start: whether the bytes reached the disk is the flush's to tell.
    if (file.fd >= 0)
        sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CommitOutputTemporaryAs(OutputTemporary &file, const QString &name, NewNameFlush flush, bool *flushedFirst)
{
    if (flushedFirst)
        *flushedFirst = false;
    if (file.fd < 0) {
        errno = EBADF;
        return false;
    }
    const QByteArray finalName = PathBytes(name);
    if (finalName.isEmpty() || finalName.contains('/') || finalName == "." || finalName == "..") {
        CloseQuietly(file);
        errno = EINVAL;
        return false;
    }
    // The permissions of the file it replaces; a new file keeps those it was
    // created with (an ordinary new file's).
    struct stat existing {};
    const bool replaces = fstatat(file.folder.fd, finalName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (replaces && S_ISREG(existing.st_mode))
        fchmod(file.fd, existing.st_mode & 0777);
    // What takes an existing name is on the disk before the name moves to it.
    if (replaces || flush == NewNameFlush::Before) {
        if (fdatasync(file.fd) != 0) {
            CloseQuietly(file);
            return false;
        }
        if (flushedFirst)
            *flushedFirst = true;
    }
    bool committed = false;
    if (file.temporaryName.isEmpty()) {
        committed = LinkUnnamed(file, finalName);
    } else {
        committed = RenameInto(file.folder.fd, file.temporaryName, finalName);
        file.temporaryName.clear();
    }
    CloseQuietly(file);
    return committed;
}

bool CommitOutputTemporary(OutputTemporary &file, const QString &path)
{
    return CommitOutputTemporaryAs(file, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

void DiscardOutputTemporary(OutputTemporary &file)
{
    CloseQuietly(file);
}

int RemoveStaleTemporaries(const FolderHandle &folder)
{
    if (folder.fd < 0)
        return 0;
    const int listing = openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return 0;
    DIR *entries = fdopendir(listing);
    if (!entries) {
        close(listing);
        return 0;
    }
    int removed = 0;
    const uid_t self = geteuid();
    while (const dirent *entry = readdir(entries)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        const QByteArray name(entry->d_name);
        const int fd = openat(folder.fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        // A writer holds the lock of its file until the commit; a file whose
        // lock is free was left by one that was killed.
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == self
            && flock(fd, LOCK_EX | LOCK_NB) == 0 && NameIsFile(folder.fd, name, fd)
            && unlinkat(folder.fd, name.constData(), 0) == 0)
            ++removed;
        close(fd);
    }
    closedir(entries);
    return removed;
}

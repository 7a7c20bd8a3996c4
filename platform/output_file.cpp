#include "platform/output_file.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const char kTemporaryPrefix[] = ".morvale-";

// The process's file creation mask, read without changing it (umask() both
// reads and sets, which would race with other threads creating files).
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 022;
}

QByteArray DescriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// A fresh name for a hidden temporary in folder.
QByteArray RandomTemporaryName(const QByteArray &folder)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + kTemporaryPrefix;
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// An unnamed file in folder, given a name later through /proc/self/fd; -1
// when the file system (or a kernel without /proc) cannot do that.
int OpenUnnamed(const QByteArray &folder)
{
    const int fd = open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (access(DescriptorPath(fd).constData(), F_OK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void CloseQuietly(OutputTemporary &file)
{
    const int saved = errno;
    if (file.fd >= 0)
        close(file.fd);
    file.fd = -1;
    if (!file.temporaryName.isEmpty())
        unlink(file.temporaryName.constData());
    file.temporaryName.clear();
    errno = saved;
}

// Renames from over to, removing from when that fails.
bool RenameInto(const QByteArray &from, const QByteArray &to)
{
    if (rename(from.constData(), to.constData()) == 0)
        return true;
    const int saved = errno;
    unlink(from.constData());
    errno = saved;
    return false;
}

// Names the unnamed file: directly when nothing has the name, else under a
// hidden name first and then renamed over the existing one, so that a
// replacement stays a single step.
bool LinkUnnamed(int fd, const QByteArray &folder, const QByteArray &finalName)
{
    const QByteArray source = DescriptorPath(fd);
    if (linkat(AT_FDCWD, source.constData(), AT_FDCWD, finalName.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray hidden = RandomTemporaryName(folder);
        if (linkat(AT_FDCWD, source.constData(), AT_FDCWD, hidden.constData(), AT_SYMLINK_FOLLOW) == 0)
            return RenameInto(hidden, finalName);
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

OutputTemporary::OutputTemporary(OutputTemporary &&other) noexcept
    : fd(std::exchange(other.fd, -1)), folder(std::move(other.folder)),
      temporaryName(std::exchange(other.temporaryName, {}))
{
}

OutputTemporary &OutputTemporary::operator=(OutputTemporary &&other) noexcept
{
    if (this != &other) {
        CloseQuietly(*this);
        fd = std::exchange(other.fd, -1);
        folder = std::move(other.folder);
        temporaryName = std::exchange(other.temporaryName, {});
    }
    return *this;
}

OutputTemporary::~OutputTemporary()
{
    CloseQuietly(*this);
}

bool OpenOutputTemporary(const QString &folder, OutputTemporary &file, bool allowUnnamed)
{
    DiscardOutputTemporary(file);
    file.folder = QFile::encodeName(folder);
    if (allowUnnamed) {
        file.fd = OpenUnnamed(file.folder);
        if (file.fd >= 0)
            return true;
    }
    QByteArray name = file.folder + kTemporaryPrefix + "XXXXXX";
    file.fd = mkostemp(name.data(), O_CLOEXEC);
    if (file.fd < 0)
        return false;
    file.temporaryName = name;
    return true;
}

bool IsOutputTemporaryOpen(const OutputTemporary &file)
{
    return file.fd >= 0;
}

bool FlushOutputTemporary(OutputTemporary &file)
{
    return file.fd >= 0 && fdatasync(file.fd) == 0;
}

bool CommitOutputTemporary(OutputTemporary &file, const QString &path)
{
    if (file.fd < 0) {
        errno = EBADF;
        return false;
    }
    const QByteArray finalName = QFile::encodeName(path);
    // The permissions of the file it replaces, else those of a new file (an
    // unnamed file was created with them already).
    struct stat existing {};
    if (lstat(finalName.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        fchmod(file.fd, existing.st_mode & 0777);
    else if (!file.temporaryName.isEmpty())
        fchmod(file.fd, 0666 & ~CurrentUmask());
    bool committed = false;
    if (file.temporaryName.isEmpty()) {
        committed = LinkUnnamed(file.fd, file.folder, finalName);
    } else {
        committed = RenameInto(file.temporaryName, finalName);
        file.temporaryName.clear();
    }
    CloseQuietly(file);
    return committed;
}

void DiscardOutputTemporary(OutputTemporary &file)
{
    CloseQuietly(file);
}

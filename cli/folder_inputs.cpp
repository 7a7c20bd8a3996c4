/*
 * Collects the accepted input files below a folder into one byte buffer and later reads them back
 * one at a time. WalkFolder resets the buffer, opens the root and starts a depth-first walk that
 * works through folder descriptors; each accepted file goes to the offer callback, and its
 * relative path is appended if that returns true. NextFolderFile needs no descriptor: it steps
 * through the buffer with an offset the caller keeps, starting at 0.
 */
#include "cli/folder_inputs.h"

#include "engine/settings/formats.h"
#include "platform/file_names.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Deeper trees are not read: each level holds a descriptor while it is walked.
constexpr int kMaxDepth = 256;

using Identity = std::pair<dev_t, ino_t>;

struct Walker {
    const std::function<bool(const QString &)> &offer;
    const WalkReason &reason;
    FolderFiles &files;
    std::vector<Identity> ancestors;  // of the folder being walked

    // The entry names of an open folder, sorted as bytes.
    std::vector<QByteArray> SortedNames(int fd)
    {
        std::vector<QByteArray> names;
        // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate;
        // Walk still needs fd itself for fstatat and openat.
        const int listed = dup(fd);
        DIR *dir = listed >= 0 ? fdopendir(listed) : nullptr;
        if (!dir) {
            if (listed >= 0)
                close(listed);
            return names;
        }
        while (const dirent *entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    void Walk(int fd, const QByteArray &relative, int depth)
    {
        // Without links no folder is its own ancestor; a bind mount could be.
        struct stat self {};
        if (fstat(fd, &self) != 0)
            return;
        const Identity identity{self.st_dev, self.st_ino};
        // Device and inode together identify a folder whatever path led to it. Only the chain from
        // the root down is compared, so a folder met again in a sibling branch is still walked.
        if (std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end())
            return;
        ancestors.push_back(identity);
        for (const QByteArray &name : SortedNames(fd)) {
            const QByteArray entry = relative + name;
            const QString path = files.root + PathFromBytes(entry);
            struct stat status {};
            if (fstatat(fd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(status.st_mode)) {
                struct stat target {};
                // A link to a file, or one whose target cannot be examined, goes on to the input
                // file test below.
                if (fstatat(fd, name.constData(), &target, 0) == 0 && S_ISDIR(target.st_mode)) {
                    reason(path, QStringLiteral("a link to a folder is not followed"), false);
                    continue;
                }
            } else if (S_ISDIR(status.st_mode)) {
                // The root has depth 0, so a folder at depth 256 still has its files read, but its
                // sub-folders are reported as lost.
                if (depth >= kMaxDepth) {
                    reason(path, QStringLiteral("folders nested more than %1 deep are not read").arg(kMaxDepth), true);
                    continue;
                }
                // O_NOFOLLOW makes the open fail if the folder was replaced by a link after
                // fstatat looked at it.
                const int sub = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub < 0) {
                    reason(path, QStringLiteral("the folder cannot be read"), true);
                    continue;
                }
                Walk(sub, entry + '/', depth + 1);
                close(sub);
                continue;
            }
            if (IsAcceptedInputFile(path) && offer(path)) {
                // A file name cannot contain a NUL, so the terminator marks the end of an entry
                // without escaping.
                files.relative += entry;
                files.relative += '\0';
            }
        }
        ancestors.pop_back();
    }
};

} // namespace

void WalkFolder(const QString &root, const std::function<bool(const QString &path)> &offer,
                const WalkReason &reason, FolderFiles &files)
{
    files.root = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    files.relative.clear();
    const int fd = open(PathBytes(files.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason(root, QStringLiteral("the folder cannot be read"), true);
        return;
    }
    Walker walker{offer, reason, files, {}};
    walker.Walk(fd, QByteArray(), 0);
    close(fd);
}

bool NextFolderFile(const FolderFiles &files, qsizetype &at, QString &path, QString &relativeFolder)
{
    if (at >= files.relative.size())
        return false;
    const qsizetype end = files.relative.indexOf('\0', at);
    const QByteArray entry = files.relative.mid(at, end - at);
    // With "a.tga\0b/c.tga\0" the first call moves the offset from 0 to 6, the second to 14, which
    // is the size, so the third returns false. The second entry gives the relative folder "b/".
    at = end + 1;
    path = files.root + PathFromBytes(entry);
    const qsizetype slash = entry.lastIndexOf('/');
    relativeFolder = slash < 0 ? QString() : PathFromBytes(entry.left(slash + 1));
    return true;
}

// Folders held by descriptor: sub-folders are reached one name at a time,
// made when asked, and never through a link or out of the folder.
#include "platform/output_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t InodeOf(const QString &path)
{
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

ino_t InodeOf(const FolderHandle &folder)
{
    struct stat status {};
    fstat(folder.fd, &status);
    return status.st_ino;
}

} // namespace

TEST(OutputFolderTest, SubFoldersAreOpenedOrMadeInsideTheFolderOnly)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("out/have/deep");
    QDir(root.path()).mkpath("outside");
    ASSERT_TRUE(QFile::link(root.filePath("outside"), root.filePath("out/link")));
    FolderHandle out;
    ASSERT_TRUE(OpenFolder(root.filePath("out"), out));

    const struct {
        const char *relative;
        bool create;
        int error;                // 0: opened
        const char *opened;       // the folder it must be, below out
    } cases[] = {
        {"", false, 0, "."},
        {"have/deep", false, 0, "have/deep"},
        {"have/./deep/", false, 0, "have/deep"},
        {"new/sub", false, ENOENT, nullptr},
        {"new/sub", true, 0, "new/sub"},
        {"have/deep/more", true, 0, "have/deep/more"},
        {"link", false, ENOTDIR, nullptr},
        {"link/made", true, ENOTDIR, nullptr},
        {"../outside", true, EINVAL, nullptr},
        {"have/../..", true, EINVAL, nullptr},
        {"have//deep", true, EINVAL, nullptr},
        {"/tmp", true, EINVAL, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relative);
        FolderHandle sub;
        errno = 0;
        const bool opened = OpenSubFolder(out, QString::fromUtf8(c.relative), c.create, sub);
        if (c.error != 0) {
            EXPECT_FALSE(opened);
            // A link is refused as not a folder, or as a link, by the kernel.
            EXPECT_TRUE(errno == c.error || (c.error == ENOTDIR && errno == ELOOP)) << errno;
            EXPECT_FALSE(IsFolderOpen(sub));
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(InodeOf(sub), InodeOf(root.filePath("out/") + c.opened));
    }
    // Nothing was made through the link or outside the folder.
    EXPECT_TRUE(QDir(root.filePath("outside")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.filePath("made")));
}

TEST(OutputFolderTest, TheFolderStaysTheOneOpenedWhenItsPathIsTakenOver)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("out");
    QDir(root.path()).mkpath("elsewhere");
    FolderHandle out;
    ASSERT_TRUE(OpenFolder(root.filePath("out") + "/", out));
    const ino_t opened = InodeOf(out);
    ASSERT_TRUE(QDir(root.path()).rename("out", "moved"));
    ASSERT_TRUE(QFile::link(root.filePath("elsewhere"), root.filePath("out")));

    FolderHandle sub;
    ASSERT_TRUE(OpenSubFolder(out, "made", true, sub));
    EXPECT_EQ(InodeOf(out), opened);
    EXPECT_TRUE(QFileInfo(root.filePath("moved/made")).isDir());
    EXPECT_TRUE(QDir(root.filePath("elsewhere")).isEmpty());

    dev_t device = 0;
    ino_t inode = 0;
    EXPECT_TRUE(EntryIdentity(out, "made", false, device, inode));
    EXPECT_EQ(inode, InodeOf(root.filePath("moved/made")));
    EXPECT_FALSE(EntryIdentity(out, "missing", true, device, inode));

    // A link the user names is followed once, when the folder is opened.
    FolderHandle through;
    ASSERT_TRUE(OpenFolder(root.filePath("out"), through));
    EXPECT_EQ(InodeOf(through), InodeOf(root.filePath("elsewhere")));
    FolderHandle none;
    EXPECT_FALSE(OpenFolder(root.filePath("missing"), none));
    EXPECT_EQ(errno, ENOENT);
}

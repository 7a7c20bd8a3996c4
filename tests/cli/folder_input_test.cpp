// Folders as inputs: every Targa file below, in sorted order, the tree kept
// below the output folder (or flattened), links to folders never followed.
#include "support/run_support.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";

QByteArray Reason(const QString &path, const char *reason)
{
    return ("morvale: " + path + ": " + reason + "\n").toUtf8();
}

// Every file and folder below root, relative to it, sorted.
QStringList Tree(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// photos/ with three levels, a file of another kind and two same-named files.
void MakePhotos(const RunSandbox &box)
{
    QDir(box.work.path()).mkpath("photos/2024/june");
    QDir(box.work.path()).mkpath("photos/2023");
    QDir(box.work.path()).mkpath("out");
    for (const char *name : {"photos/a.tga", "photos/2024/b.tga", "photos/2024/june/c.TGA", "photos/2024/june/x.tga",
                             "photos/2023/x.tga"})
        box.copy(kGood, name);
    box.write("photos/notes.txt", "not a list when it lies in a folder\n");
}

} // namespace

TEST(FolderInputTest, AThreeLevelTreeIsKeptBelowTheOutputFolderOrFlattened)
{
    RunSandbox box;
    MakePhotos(box);
    const ProcessResult kept =
        box.run({"-q", "-i", box.path("photos"), "-o", box.path("out"), "--filename-mask=%n%_%filename%.%ext%"});
    EXPECT_EQ(kept.standardError, "");
    EXPECT_EQ(kept.exitCode, 0);
    // Sorted by name as bytes, each sub-folder where its name stands.
    EXPECT_EQ(Tree(box.path("out")), QStringList({"00005_a.jpg", "2023", "2023/00001_x.jpg", "2024", "2024/00002_b.jpg",
                                                  "2024/june", "2024/june/00003_c.jpg", "2024/june/00004_x.jpg"}));

    RunSandbox flat;
    MakePhotos(flat);
    const ProcessResult flattened = flat.run({"-q", "-i", flat.path("photos"), "-o", flat.path("out"), "--no-subfolders"});
    EXPECT_EQ(flattened.exitCode, 1);
    EXPECT_EQ(flattened.standardError,
              Reason(flat.path("photos/2024/june/x.tga"), "an earlier file of this run was written to the same output"));
    EXPECT_EQ(Tree(flat.path("out")), QStringList({"a.jpg", "b.jpg", "c.jpg", "x.jpg"}));
}

TEST(FolderInputTest, LinksToFoldersAreNotFollowedAndOutputsStayBelowTheOutputFolder)
{
    RunSandbox box;
    QTemporaryDir elsewhere;
    MakePhotos(box);
    QFile::copy(TestDataPath(kGood), elsewhere.filePath("outside.tga"));
    ASSERT_EQ(symlink("..", QFile::encodeName(box.path("photos/2024/loop")).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(elsewhere.path()).constData(),
                      QFile::encodeName(box.path("photos/away")).constData()), 0);
    // The kept sub-folder 2023 of the output folder is a link leading out of it.
    ASSERT_EQ(symlink(QFile::encodeName(elsewhere.path()).constData(),
                      QFile::encodeName(box.path("out/2023")).constData()), 0);
    const ProcessResult result = box.run({"-q", "-i", box.path("photos"), "-o", box.path("out")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              Reason(box.path("photos/2024/loop"), "a link to a folder is not followed")
                  + Reason(box.path("photos/away"), "a link to a folder is not followed")
                  + Reason(box.path("photos/2023/x.tga"), "output folder missing"));
    EXPECT_EQ(Tree(box.path("out")),
              QStringList({"2023", "2024", "2024/b.jpg", "2024/june", "2024/june/c.jpg", "2024/june/x.jpg", "a.jpg"}));
    EXPECT_EQ(Tree(elsewhere.path()), QStringList({"outside.tga"}));
}

TEST(FolderInputTest, AListNamesAFolderAndAFolderHoldsANameThatIsNotUtf8)
{
    RunSandbox box;
    MakePhotos(box);
    const QByteArray odd = QFile::encodeName(box.path("photos/2024/caf")) + "\xe9.tga";
    ASSERT_TRUE(CopyToBytePath(kGood, odd));
    box.copy(kGood, "single.tga");
    box.write("frames.lst", "single.tga\nphotos/2024\nphotos/2024/b.tga\n");
    const ProcessResult result = box.run({"-q", "-i", box.path("frames.lst"), "-o", box.path("out")});
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitCode, 0);
    // Each file's sub-folder is the one below the folder the list names; b.tga
    // named again after its folder is taken once.
    const QByteArray out = QFile::encodeName(box.path("out"));
    const QByteArray written[] = {"/single.jpg", "/b.jpg", "/caf\xe9.jpg", "/june/c.jpg", "/june/x.jpg"};
    for (const QByteArray &name : written)
        EXPECT_EQ(access((out + name).constData(), F_OK), 0) << name.constData();
    // Qt can neither list nor remove a name that is not UTF-8.
    unlink(odd.constData());
    unlink((out + "/caf\xe9.jpg").constData());
    EXPECT_EQ(Tree(box.path("out")), QStringList({"b.jpg", "june", "june/c.jpg", "june/x.jpg", "single.jpg"}));
}

TEST(FolderInputTest, WithoutAnOutputFolderEachOutputGoesBesideItsInputAndADryRunMakesNoFolder)
{
    RunSandbox box;
    MakePhotos(box);
    const ProcessResult dry = box.run({"-q", "-i", box.path("photos"), "-o", box.path("out"), "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0);
    EXPECT_TRUE(dry.standardOutput.startsWith(box.path("photos/2023/x.tga").toUtf8() + " -> "
                                              + box.path("out/2023/x.jpg").toUtf8() + "\n"));
    EXPECT_EQ(Tree(box.path("out")), QStringList());

    const ProcessResult beside = box.run({"-q", "-i", box.path("photos")});
    EXPECT_EQ(beside.exitCode, 0);
    for (const char *name : {"photos/a.jpg", "photos/2024/b.jpg", "photos/2024/june/c.jpg", "photos/2023/x.jpg"})
        EXPECT_TRUE(QFileInfo(box.path(name)).isFile()) << name;
    EXPECT_FALSE(QFileInfo(box.path("photos/2024/2024")).exists());
}

// An output's temporary file: nameless (or hidden) while it is written, given
// its name in one step, and gone without a trace when it is not committed.
#include "platform/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hidden and System are asked for so that a hidden temporary or a dangling link cannot go unseen;
// the order by name lets the result be compared with a sorted list.
QStringList Entries(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name);
}

void Write(OutputTemporary &file, const QByteArray &bytes)
{
    // A short write fails here too. The assertion leaves only this helper, so the calling test
    // runs on.
    ASSERT_EQ(write(file.fd, bytes.constData(), size_t(bytes.size())), bytes.size());
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t ModeOf(const QString &path)
{
    // Zeroed first, so a failed stat gives mode 0, which cannot pass for the 0604 expected below.
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

// The ways a temporary can be made and named, each forced in turn, so that the fallbacks are
// tested even where the first choice works.
const struct {
    const char *title;
    UnnamedLink link;
} kForms[] = {
    {"unnamed", UnnamedLink::Any},
    {"unnamed, linked through its descriptor", UnnamedLink::DescriptorOnly},
    {"unnamed, linked through /proc", UnnamedLink::ProcOnly},
    {"named fallback", UnnamedLink::None},
};

bool Open(const QString &base, OutputTemporary &file, UnnamedLink link)
{
    // The handle is gone when this returns, while callers commit later, some by a bare name: the
    // temporary has to carry what it needs of the folder itself.
    FolderHandle folder;
    return OpenFolder(base, folder) && OpenOutputTemporaryIn(folder, file, link);
}

} // namespace

TEST(OutputFileTest, WrittenWithoutANameThenNamedOrGoneWithoutATrace)
{
    for (const auto &form : kForms) {
        SCOPED_TRACE(form.title);
        QTemporaryDir folder;
        const QString base = folder.path() + QLatin1Char('/');

        OutputTemporary file;
        ASSERT_TRUE(Open(base, file, form.link));
        Write(file, "picture");
        ASSERT_TRUE(FlushOutputTemporary(file));
        // A kernel that allows neither way of naming an unnamed file gets the named form.
        if (form.link != UnnamedLink::None && !file.temporaryName.isEmpty())
            std::printf("%s: not available here, the named form was taken\n", form.title);
        // An empty temporaryName means that the file has no entry in the folder, so the listing
        // must be empty while the bytes are already written.
        if (file.temporaryName.isEmpty())
            EXPECT_EQ(Entries(folder), QStringList());
        else
            EXPECT_TRUE(Entries(folder).value(0).startsWith(".morvale-"));
        EXPECT_EQ(form.link == UnnamedLink::None, !file.temporaryName.isEmpty());
        ASSERT_TRUE(CommitOutputTemporary(file, folder.filePath("new.jpg")));
        EXPECT_FALSE(IsOutputTemporaryOpen(file));
        // Exactly one entry: the name appeared and no temporary name stayed beside it.
        EXPECT_EQ(Entries(folder), QStringList{"new.jpg"});
        EXPECT_EQ(QFile(folder.filePath("new.jpg")).size(), 7);

        // A replaced file keeps its permissions; a link at the name is
        // replaced, the file it leads to kept.
        ASSERT_EQ(chmod(QFile::encodeName(folder.filePath("new.jpg")).constData(), 0604), 0);
        // The link's target holds 4 bytes. Had the commit written through the link, it would hold
        // the 14 of "second picture" afterwards.
        QFile kept(folder.filePath("kept.txt"));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();
        ASSERT_TRUE(QFile::link(folder.filePath("kept.txt"), folder.filePath("link.jpg")));
        for (const char *name : {"new.jpg", "link.jpg"}) {
            SCOPED_TRACE(name);
            OutputTemporary replacement;
            ASSERT_TRUE(Open(base, replacement, form.link));
            Write(replacement, "second picture");
            ASSERT_TRUE(CommitOutputTemporary(replacement, folder.filePath(name)));
            EXPECT_EQ(QFile(folder.filePath(name)).size(), 14);
            EXPECT_FALSE(QFileInfo(folder.filePath(name)).isSymLink());
        }
        // 0604 is a mode that a common umask would not give a new file, so it must have been taken
        // over from the replaced one.
        EXPECT_EQ(ModeOf(folder.filePath("new.jpg")), 0604u);
        EXPECT_EQ(QFile(folder.filePath("kept.txt")).size(), 4);

        // Discarded, dropped uncommitted or refused by a folder at its name:
        // nothing is left.
        {
            // The inner block ends the life of all three temporaries before the folder is listed,
            // so whatever their destructors clear up is gone by then.
            OutputTemporary discarded;
            ASSERT_TRUE(Open(base, discarded, form.link));
            Write(discarded, "x");
            DiscardOutputTemporary(discarded);
            OutputTemporary dropped;
            ASSERT_TRUE(Open(base, dropped, form.link));
            // A file cannot be renamed over a folder, so the commit to this name has to fail.
            ASSERT_TRUE(QDir(folder.path()).mkdir("taken.jpg"));
            OutputTemporary refused;
            ASSERT_TRUE(Open(base, refused, form.link));
            EXPECT_FALSE(CommitOutputTemporary(refused, folder.filePath("taken.jpg")));
        }
        // Here taken.jpg is the folder made above, not an output.
        EXPECT_EQ(Entries(folder), QStringList({"kept.txt", "link.jpg", "new.jpg", "taken.jpg"}));
    }
}

TEST(OutputFileTest, AFolderThatRefusesNewFilesSaysWhy)
{
    OutputTemporary file;
    EXPECT_FALSE(OpenOutputTemporary(QStringLiteral("/nonexistent-folder/"), file));
    // The caller learns the reason from errno, so cleaning up after the failed open must not
    // overwrite it.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(IsOutputTemporaryOpen(file));
}

// A leftover is removed only when its name, its type, its owner and its lock all say so. Each file
// below that must stay breaks one of these conditions.
TEST(OutputFileTest, LeftoversOfKilledWritersAreClearedAndNothingElse)
{
    QTemporaryDir folder;
    const QString base = folder.path() + QLatin1Char('/');
    const auto make = [&](const char *name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    };
    // Left by writers that were killed: their lock died with them.
    make(".morvale-Ab3xYz");
    // Both leftovers have six characters after the dash, which is the pattern looked for.
    make(".morvale-000000");
    // Not ours: another pattern, a folder, a link, another user's file.
    make(".morvale-short");
    make(".morvale-Ab3xYz.jpg");
    make("morvale-Ab3xYz");
    // "folder", "LinkAB" and "Others" also have six characters, so the name alone would condemn
    // them; only the type or the owner saves them. "short" has five.
    ASSERT_TRUE(QDir(folder.path()).mkdir(".morvale-folder"));
    ASSERT_TRUE(QFile::link(folder.filePath("morvale-Ab3xYz"), folder.filePath(".morvale-LinkAB")));
    const bool root = geteuid() == 0;
    // Giving a file to another user needs root, so this case is left out in ordinary runs.
    if (root) {
        make(".morvale-Others");
        ASSERT_EQ(chown(QFile::encodeName(folder.filePath(".morvale-Others")).constData(), 65534, 65534), 0);
    }
    // Being written by a live writer beside this run, in either form.
    OutputTemporary named;
    // This one has a visible name beginning like the leftovers; it must survive because its writer
    // is still at work.
    ASSERT_TRUE(Open(base, named, UnnamedLink::None));
    OutputTemporary replacing;
    ASSERT_TRUE(Open(base, replacing, UnnamedLink::Any));
    make("taken.jpg");

    FolderHandle handle;
    ASSERT_TRUE(OpenFolder(base, handle));
    // The two are .morvale-Ab3xYz and .morvale-000000.
    EXPECT_EQ(RemoveStaleTemporaries(handle), 2);
    QStringList kept = {".morvale-short", ".morvale-Ab3xYz.jpg", "morvale-Ab3xYz", ".morvale-folder",
                        ".morvale-LinkAB", QString::fromUtf8(named.temporaryName), "taken.jpg"};
    if (root)
        kept << ".morvale-Others";
    kept.sort();
    EXPECT_EQ(Entries(folder), kept);
    // The live writers commit as if nothing happened.
    Write(named, "named");
    EXPECT_TRUE(CommitOutputTemporaryAs(named, "named.jpg"));
    Write(replacing, "replacing");
    // The name is already held by a file containing "partial", so this commit replaces it, while
    // the one before created a new name.
    EXPECT_TRUE(CommitOutputTemporaryAs(replacing, "taken.jpg"));
    EXPECT_EQ(ReadAll(folder.filePath("taken.jpg")), "replacing");
    EXPECT_EQ(ReadAll(folder.filePath("named.jpg")), "named");
}

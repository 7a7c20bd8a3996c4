// An output's temporary file: nameless (or hidden) while it is written, given
// its name in one step, and gone without a trace when it is not committed.
#include "platform/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hidden entries are listed too, because the named fallback starts with a dot and would otherwise
// go unseen. Sorting by name lets the tests compare with a fixed list.
QStringList Entries(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name);
}

void Write(OutputTemporary &file, const QByteArray &bytes)
{
    ASSERT_EQ(write(file.fd, bytes.constData(), size_t(bytes.size())), bytes.size());
}

mode_t ModeOf(const QString &path)
{
    // stat follows links, so for a link this is the mode of its target; only the nine permission
    // bits are kept.
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

// The whole test runs once per form, as both ways of making the temporary file must look the same
// after the commit.
const struct {
    const char *title;
    bool allowUnnamed;
    bool nameless;  // nothing in the folder while the file is written
} kForms[] = {
    {"unnamed", true, true},
    {"named fallback", false, false},
};

} // namespace

TEST(OutputFileTest, WrittenWithoutANameThenNamedOrGoneWithoutATrace)
{
    for (const auto &form : kForms) {
        SCOPED_TRACE(form.title);
        QTemporaryDir folder;
        const QString base = folder.path() + QLatin1Char('/');

        OutputTemporary file;
        ASSERT_TRUE(OpenOutputTemporary(base, file, form.allowUnnamed));
        Write(file, "picture");
        ASSERT_TRUE(FlushOutputTemporary(file));
        if (form.nameless)
            EXPECT_EQ(Entries(folder), QStringList());
        else
            EXPECT_TRUE(Entries(folder).value(0).startsWith(".morvale-"));
        // The commit closes the temporary file as well as naming it, and no second entry may
        // remain beside new.jpg.
        ASSERT_TRUE(CommitOutputTemporary(file, folder.filePath("new.jpg")));
        EXPECT_FALSE(IsOutputTemporaryOpen(file));
        EXPECT_EQ(Entries(folder), QStringList{"new.jpg"});
        EXPECT_EQ(QFile(folder.filePath("new.jpg")).size(), 7);

        // A replaced file keeps its permissions; a link at the name is
        // replaced, the file it leads to kept.
        ASSERT_EQ(chmod(QFile::encodeName(folder.filePath("new.jpg")).constData(), 0604), 0);
        QFile kept(folder.filePath("kept.txt"));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();
        ASSERT_TRUE(QFile::link(folder.filePath("kept.txt"), folder.filePath("link.jpg")));
        for (const char *name : {"new.jpg", "link.jpg"}) {
            SCOPED_TRACE(name);
            OutputTemporary replacement;
            ASSERT_TRUE(OpenOutputTemporary(base, replacement, form.allowUnnamed));
            Write(replacement, "second picture");
            ASSERT_TRUE(CommitOutputTemporary(replacement, folder.filePath(name)));
            // 14 is the length of the new text, against 7 for the first one and 4 for the file
            // behind the link, so the size tells that the content was exchanged.
            EXPECT_EQ(QFile(folder.filePath(name)).size(), 14);
            EXPECT_FALSE(QFileInfo(folder.filePath(name)).isSymLink());
        }
        // 0604 is an unlikely mode for a new file, so finding it shows that it was taken over from
        // the file replaced.
        EXPECT_EQ(ModeOf(folder.filePath("new.jpg")), 0604u);
        EXPECT_EQ(QFile(folder.filePath("kept.txt")).size(), 4);

        // Discarded, dropped uncommitted or refused by a folder at its name:
        // nothing is left.
        {
            // These three live in their own block so that their destructors have run before the
            // folder is listed. dropped is never committed or discarded, and refused fails its
            // commit, since a folder already has that name.
            OutputTemporary discarded;
            ASSERT_TRUE(OpenOutputTemporary(base, discarded, form.allowUnnamed));
            Write(discarded, "x");
            DiscardOutputTemporary(discarded);
            OutputTemporary dropped;
            ASSERT_TRUE(OpenOutputTemporary(base, dropped, form.allowUnnamed));
            ASSERT_TRUE(QDir(folder.path()).mkdir("taken.jpg"));
            OutputTemporary refused;
            ASSERT_TRUE(OpenOutputTemporary(base, refused, form.allowUnnamed));
            EXPECT_FALSE(CommitOutputTemporary(refused, folder.filePath("taken.jpg")));
        }
        EXPECT_EQ(Entries(folder), QStringList({"kept.txt", "link.jpg", "new.jpg", "taken.jpg"}));
    }
}

TEST(OutputFileTest, AFolderThatRefusesNewFilesSaysWhy)
{
    OutputTemporary file;
    EXPECT_FALSE(OpenOutputTemporary(QStringLiteral("/nonexistent-folder/"), file));
    // errno must still hold the cause set by the failed open, so no call that may change it
    // belongs in between.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(IsOutputTemporaryOpen(file));
}

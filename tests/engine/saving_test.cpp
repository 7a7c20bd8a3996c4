// Saving never destroys data: refused encodes, same-file and unsafe names.
#include "engine/records/file_faults.h"
#include "engine/records/job_record.h"
#include "engine/run/pipeline.h"
#include "engine/output/output_format_choice.h"
#include "engine/output/saving.h"
#include "pipeline_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text put into files that must survive. It is not a picture, so a file that loads as one has
// certainly been replaced.
const char kKept[] = "existing content";

// Gives each test a scratch folder that holds the inputs and also receives the outputs, so a mask
// can make an output meet its own input. Tests adjust run and job and then call ConvertOneFile,
// which reports its result as a FileFault.
class SavingTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // The settings and the job values shared by the files of a run. Tests set the filename mask
    // and the output folder here.
    RunRecord run;
    FileJobRecord job;  // the file's own record, as a run worker keeps

    // The output folder is given with its slash at the end. The file's record is made from
    // run.job, so run has to be filled first.
    void SetUp() override { run = JpegRun(folder.path() + QLatin1Char('/')); job = FirstFileJob(run.job); }

    QString PathOf(const QString &name) const { return folder.filePath(name); }

    void WriteFile(const QString &name, const QByteArray &bytes) const
    {
        // A failed ASSERT leaves only this helper. The test is marked as failed but carries on
        // with its next statement.
        ASSERT_TRUE(WriteBytes(PathOf(name), bytes));
    }

    QByteArray ReadFile(const QString &name) const { return ReadBytes(PathOf(name)); }

    // Hidden files are included so that a temporary with a leading dot would be noticed.
    // Subfolders are not listed.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // A copy of a corpus file inside the folder, as the conversion's input.
    void UseInput(const QString &name)
    {
        // QFile::copy does not overwrite, so the name must still be free in the folder.
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("tga-corpus/common/200x32_rgb_bl_raw.tga")),
                                PathOf(name)));
        job.inputPath = PathOf(name);
    }
};

TEST_F(SavingTest, RefusedEncodeKeepsTheExistingFileAndCreatesNone)
{
    // The test owns this bitmap and frees it at the end. The checks in between are EXPECTs, which
    // do not return early, so the release is always reached.
    FIBITMAP *sixteen = MakeGradient(8, 8, 16);  // the JPEG writer takes 8 or 24 bits
    WriteFile(QStringLiteral("kept.jpg"), kKept);
    // The same refusal is tried on a name that exists and on a new one. The first must keep its
    // content and the second must not appear.
    EXPECT_EQ(SaveBitmapAtomically(sixteen, run.job.formatId, run.job.saveFlags, run.job.jpegOptions,
                                   PathOf(QStringLiteral("kept.jpg"))),
              FileFault::EncoderRefused);
    EXPECT_EQ(SaveBitmapAtomically(sixteen, run.job.formatId, run.job.saveFlags, run.job.jpegOptions,
                                   PathOf(QStringLiteral("new.jpg"))),
              FileFault::EncoderRefused);
    EXPECT_EQ(ReadFile(QStringLiteral("kept.jpg")), QByteArray(kKept));
    // An exact list rules out both new.jpg and a temporary file left behind.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("kept.jpg")});
    FreeImage_Unload(sixteen);
}

TEST_F(SavingTest, ConversionThatTheEncoderRefusesLeavesTheOldOutput)
{
    UseInput(QStringLiteral("photo.tga"));
    WriteFile(QStringLiteral("photo.jpg"), kKept);
    // Switching off the automatic depth lets the 16 bits reach the JPEG writer, which takes 8 or
    // 24. The refusal thus happens inside a whole conversion and not in a direct call as above.
    run.job.autoBpp = 0;
    run.job.outputBpp = 16;
    EXPECT_EQ(ConvertOneFile(run, job), FileFault::EncoderRefused);
    EXPECT_EQ(ReadFile(QStringLiteral("photo.jpg")), QByteArray(kKept));
    // The two files are the input and the old output, so no temporary is left.
    EXPECT_EQ(Files().size(), 2);
}

TEST_F(SavingTest, ExistingOutputIsOverwritten)
{
    UseInput(QStringLiteral("photo.tga"));
    WriteFile(QStringLiteral("photo.jpg"), kKept);
    ASSERT_EQ(ConvertOneFile(run, job), FileFault::None);
    FIBITMAP *jpeg = LoadImageFile(PathOf(QStringLiteral("photo.jpg")));
    ASSERT_NE(jpeg, nullptr);
    // The corpus picture is 200 by 32, so this width shows that the new picture took the place of
    // the old text.
    EXPECT_EQ(FreeImage_GetWidth(jpeg), 200u);
    FreeImage_Unload(jpeg);
}

// A link at the output name must be replaced by a real file. Writing through it would change or
// create a file outside the output folder.
TEST_F(SavingTest, LinkAtTheOutputNameIsReplacedNotWrittenThrough)
{
    QTemporaryDir outside;
    const QString notes = outside.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteBytes(notes, kKept));
    UseInput(QStringLiteral("photo.tga"));
    // The two links cover both ways to write through: notes.txt exists and would be overwritten,
    // while created.txt does not exist and would be made.
    ASSERT_TRUE(QFile::link(notes, PathOf(QStringLiteral("photo.jpg"))));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("created.txt")), PathOf(QStringLiteral("dangling.jpg"))));
    // A file made the ordinary way, for the permissions an output should get.
    WriteFile(QStringLiteral("ordinary.jpg"), kKept);
    const QFile::Permissions ordinary = QFileInfo(PathOf(QStringLiteral("ordinary.jpg"))).permissions();

    for (const char *name : {"photo.jpg", "dangling.jpg"}) {
        SCOPED_TRACE(name);
        // The mask has no placeholder, so the output gets exactly the name of the link.
        run.settings.AdvancedSettings.filenameMask = QString::fromLatin1(name);
        ASSERT_EQ(ConvertOneFile(run, job), FileFault::None);
        const QFileInfo output(PathOf(QString::fromLatin1(name)));
        EXPECT_FALSE(output.isSymLink());
        EXPECT_TRUE(output.isFile());
        EXPECT_EQ(output.permissions(), ordinary);
        FIBITMAP *jpeg = LoadImageFile(output.filePath());
        ASSERT_NE(jpeg, nullptr);
        FreeImage_Unload(jpeg);
    }
    EXPECT_EQ(ReadBytes(notes), QByteArray(kKept));
    // The System filter also lists entries such as links that lead nowhere. The exact list shows
    // that created.txt was not made.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(Files().size(), 4);  // the input, the two outputs, the ordinary file: no temporaries left
}

TEST_F(SavingTest, FailuresReturnTheirReason)
{
    UseInput(QStringLiteral("photo.tga"));
    const QString fifo = PathOf(QStringLiteral("fifo.tga"));
    // Opening a FIFO for reading normally blocks until a writer comes, so an input of this kind
    // has to be recognised without waiting on it. If that were lost, this test would hang and not
    // simply fail.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteFile(QStringLiteral("broken.tga"), "not a targa file");
    const QString photo = PathOf(QStringLiteral("photo.tga"));
    // Each row departs from a working conversion in one respect: the input, the mask or the
    // folder. An empty folder means the usual one. A file in place of the output folder, as in
    // "photo.tga/", gives the same fault as a missing folder.
    const struct {
        QString input;
        const char *mask;
        QString folder;
        FileFault fault;
    } cases[] = {
        {fifo, "%filename%.jpg", {}, FileFault::NotRegularFile},
        {PathOf(QStringLiteral("missing.tga")), "%filename%.jpg", {}, FileFault::CannotOpen},
        {PathOf(QStringLiteral("broken.tga")), "%filename%.jpg", {}, FileFault::NotTarga},
        {photo, "%filename%.tga", {}, FileFault::OutputIsInput},
        {photo, "../%filename%.jpg", {}, FileFault::NotPlainName},
        {photo, "%filename%.jpg", PathOf(QStringLiteral("missing/")), FileFault::OutputFolderMissing},
        {photo, "%filename%.jpg", PathOf(QStringLiteral("photo.tga/")), FileFault::OutputFolderMissing},
    };
    // This local hides the fixture's scratch folder of the same name. It keeps the output folder
    // of the run, because the loop overwrites it.
    const QString folder = run.job.outputFolder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toStdString() + " " + c.mask);
        job.inputPath = c.input;
        run.job.outputFolder = c.folder.isEmpty() ? folder : c.folder;
        run.settings.AdvancedSettings.filenameMask = QString::fromLatin1(c.mask);
        EXPECT_EQ(ConvertOneFile(run, job), c.fault);
    }
    // With everything put back the conversion succeeds, so the faults came from the rows and a
    // refusal does not spoil run or job for later files.
    run.job.outputFolder = folder;
    job.inputPath = photo;
    run.settings.AdvancedSettings.filenameMask = QStringLiteral("%filename%.jpg");
    EXPECT_EQ(ConvertOneFile(run, job), FileFault::None);
}

// Writing an output over its own input would destroy the only original, so it is refused however
// the name leads there. Links to other files are replaced, as an earlier test shows, but a link to
// the input is not.
TEST_F(SavingTest, OutputThatIsTheInputIsRefused)
{
    UseInput(QStringLiteral("photo.tga"));
    const QByteArray original = ReadFile(QStringLiteral("photo.tga"));
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("photo.tga")), PathOf(QStringLiteral("soft.jpg"))));
    // A hard link has a path of its own and is no symbolic link, so comparing names or resolving
    // links would not reveal it. It has to be recognised as the same file.
    ASSERT_EQ(link(QFile::encodeName(PathOf(QStringLiteral("photo.tga"))).constData(),
                   QFile::encodeName(PathOf(QStringLiteral("hard.jpg"))).constData()),
              0);
    // The first mask expands to photo.tga, the input's own name. The other two reach the same file
    // through the soft and the hard link.
    for (const char *mask : {"%filename%.tga", "soft.jpg", "hard.jpg"}) {
        SCOPED_TRACE(mask);
        run.settings.AdvancedSettings.filenameMask = QString::fromLatin1(mask);
        EXPECT_EQ(ConvertOneFile(run, job), FileFault::OutputIsInput);
        EXPECT_EQ(ReadFile(QStringLiteral("photo.tga")), original);
    }
}

TEST_F(SavingTest, NamesThatLeaveTheOutputFolderAreRefused)
{
    UseInput(QStringLiteral("photo.tga"));
    // The subfolder exists, so the first mask is refused for the slash in the name and not for a
    // missing folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    for (const char *mask : {"sub/%filename%.jpg", "../%filename%.jpg", ".", ".."}) {
        SCOPED_TRACE(mask);
        run.settings.AdvancedSettings.filenameMask = QString::fromLatin1(mask);
        EXPECT_EQ(ConvertOneFile(run, job), FileFault::NotPlainName);
    }
    EXPECT_TRUE(QDir(PathOf(QStringLiteral("sub"))).isEmpty());
    // The parent of the scratch folder is where "../photo.jpg" would have ended up.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder.path()).dir().filePath("photo.jpg")));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("photo.tga")});
}

// Subfolders kept from the input are made below the output folder on demand, here two levels at
// once. The path that results is written back to job.outputPath.
TEST_F(SavingTest, KeptSubfoldersAreCreated)
{
    UseInput(QStringLiteral("photo.tga"));
    run.settings.AdvancedSettings.keepSubfolders = 1;
    job.relativeFolder = QStringLiteral("a/b");
    ASSERT_EQ(ConvertOneFile(run, job), FileFault::None);
    EXPECT_EQ(job.outputPath, PathOf(QStringLiteral("a/b/photo.jpg")));
    EXPECT_TRUE(QFileInfo(job.outputPath).isFile());

    // Without the setting the relative folder is not used.
    run.settings.AdvancedSettings.keepSubfolders = 0;
    // A new name is used so that the folder's absence can be checked, since "a/b" already exists
    // from the first half.
    job.relativeFolder = QStringLiteral("c");
    ASSERT_EQ(ConvertOneFile(run, job), FileFault::None);
    EXPECT_EQ(job.outputPath, PathOf(QStringLiteral("photo.jpg")));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("c"))));
}

TEST_F(SavingTest, AKeptSubfolderNeverLeadsOutOfTheOutputFolder)
{
    UseInput(QStringLiteral("photo.tga"));
    QTemporaryDir outside;
    // The link lies inside the output folder but leads to another place, so looking at the text of
    // the path is not enough.
    ASSERT_TRUE(QFile::link(outside.path(), PathOf(QStringLiteral("link"))));
    run.settings.AdvancedSettings.keepSubfolders = 1;
    // The first two go out through the link, the second by making a folder behind it. The last
    // enters "a" and climbs two levels, which ends beside the output folder: "a/../../escape" is
    // the same place as "../escape".
    for (const char *relative : {"link", "link/made", "../escape", "a/../../escape"}) {
        SCOPED_TRACE(relative);
        job.relativeFolder = QString::fromLatin1(relative);
        EXPECT_EQ(ConvertOneFile(run, job), FileFault::OutputFolderMissing);
    }
    // The folder behind the link is still empty, so "made" was not created before the refusal.
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder.path()).dir().filePath("escape")));
}

// Only subfolders below the output folder are created. The output folder itself must exist, or the
// file fails and nothing is made.
TEST_F(SavingTest, MissingOutputFolderFailsWithoutCreatingIt)
{
    UseInput(QStringLiteral("photo.tga"));
    run.job.outputFolder = PathOf(QStringLiteral("missing/"));
    EXPECT_EQ(ConvertOneFile(run, job), FileFault::OutputFolderMissing);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("missing"))));
}

} // namespace

// A folder that ignores case leads a name that differs only in case to the
// file the run wrote first; a second name that reaches it the same way (made
// here by a hard link, since such a folder cannot be made on every machine)
// is refused, while a hard link under another name is a separate entry.
TEST_F(SavingTest, ANameThatLeadsToAnOutputOfTheRunUnderAnotherCaseIsTaken)
{
    UseInput(QStringLiteral("photo.tga"));
    // Remembers what the run has written from one commit to the next. Without it a second file of
    // the same name would simply overwrite the first.
    RunOutputs written;
    // Encodes anew for every commit and sets job.outputPath before committing. The check inside is
    // an EXPECT because an ASSERT returns nothing and cannot stand in a lambda that returns a
    // FileFault.
    const auto commit = [&](const QString &name) {
        EncodedOutput encoded = EncodeOneFile(run, job);
        EXPECT_TRUE(IsEncoded(encoded));
        job.outputPath = PathOf(name);
        return CommitOneFile(encoded, name, run, job, nullptr, &written);
    };
    ASSERT_EQ(commit(QStringLiteral("Photo.jpg")), FileFault::None);
    const QByteArray first = ReadFile(QStringLiteral("Photo.jpg"));
    EXPECT_EQ(commit(QStringLiteral("Photo.jpg")), FileFault::OutputTakenInRun);
    ASSERT_EQ(link(QFile::encodeName(PathOf("Photo.jpg")).constData(),
                   QFile::encodeName(PathOf("PHOTO.JPG")).constData()), 0);
    ASSERT_EQ(link(QFile::encodeName(PathOf("Photo.jpg")).constData(),
                   QFile::encodeName(PathOf("other.jpg")).constData()), 0);
    EXPECT_EQ(commit(QStringLiteral("PHOTO.JPG")), FileFault::OutputTakenInRun);
    // This name reaches the same file as Photo.jpg but differs in more than case, so it counts as
    // a separate entry and may be replaced.
    EXPECT_EQ(commit(QStringLiteral("other.jpg")), FileFault::None);
    EXPECT_EQ(ReadFile(QStringLiteral("Photo.jpg")), first);
    QStringList files = Files();
    // The sort compares character codes, so capitals come before small letters: PHOTO.JPG,
    // Photo.jpg, other.jpg, photo.tga.
    files.sort();
    EXPECT_EQ(files, QStringList({"PHOTO.JPG", "Photo.jpg", "other.jpg", "photo.tga"}));
}

// The job's JPEG options are the settings typed, and its save flags are made
// from them: FreeImage and our writer are told the same encoding.
TEST(JpegOptionsTest, TheJobsOptionsAreTheSettingsTypedAndItsFlagsAreMadeFromThem)
{
    using S = JpegSubsampling;
    using M = JpegSaveMode;
    // Each row gives the settings as typed, the options they should become and the flags made from
    // those. The flags are the quality joined with one bit pattern for the subsampling and one for
    // the save mode. Standard adds none, and neither does an unknown code, so 80 with two unknown
    // codes stays 80.
    const struct {
        int quality;
        JpgChroma chroma;
        JpgSaveAs saveAs;
        JpegOptions options;
        int32_t flags;
    } cases[] = {
        {95, JpgChroma::None, JpgSaveAs::Standard, {95, S::S444, M::Standard}, 95 | JPEG_SUBSAMPLING_444},
        {1, JpgChroma::Low, JpgSaveAs::Simple, {1, S::S422, M::Baseline}, 1 | JPEG_SUBSAMPLING_422 | JPEG_BASELINE},
        {50, JpgChroma::Medium, JpgSaveAs::Optimized, {50, S::S420, M::Optimised},
         50 | JPEG_SUBSAMPLING_420 | JPEG_OPTIMIZE},
        {100, JpgChroma::High, JpgSaveAs::Progressive, {100, S::S411, M::Progressive},
         100 | JPEG_SUBSAMPLING_411 | JPEG_PROGRESSIVE},
        // Codes outside the lists name nothing.
        {80, JpgChroma(7), JpgSaveAs(9), {80, S::Unnamed, M::Standard}, 80},
        // A quality outside 1..100 (a hand-edited configuration) stays out of
        // the other flags' bits: 4096 would otherwise be read as 4:1:1.
        {0, JpgChroma::None, JpgSaveAs::Standard, {1, S::S444, M::Standard}, 1 | JPEG_SUBSAMPLING_444},
        {4096 + 90, JpgChroma::Low, JpgSaveAs::Standard, {100, S::S422, M::Standard}, 100 | JPEG_SUBSAMPLING_422},
    };
    for (const auto &c : cases) {
        // No folder is needed, as nothing is encoded or written here.
        RunRecord run = JpegRun();
        OutputSettings &o = run.settings.OutputSettings;
        o.jpgQuality = c.quality;
        o.jpgChroma = c.chroma;
        o.jpgSaveAs = c.saveAs;
        // Fills both jpegOptions and saveFlags of the job from the settings, so it has to run
        // after the three values are set.
        PrepareOutputFormat(QStringLiteral("jpg"), run.settings, run.job);
        const JpegOptions &typed = run.job.jpegOptions;
        EXPECT_EQ(typed.quality, c.options.quality) << c.quality;
        EXPECT_EQ(typed.subsampling, c.options.subsampling) << c.quality;
        EXPECT_EQ(typed.saveMode, c.options.saveMode) << c.quality;
        EXPECT_EQ(run.job.saveFlags, c.flags) << c.quality;
        // The flags were compared with a fixed value above. This ties them to the options as well,
        // so the two cannot drift apart.
        EXPECT_EQ(run.job.saveFlags, JpegSaveFlags(typed)) << c.quality;
    }
}

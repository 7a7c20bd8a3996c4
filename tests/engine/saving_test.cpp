// Saving never destroys data: refused encodes, same-file and unsafe names.
#include "engine/pipeline.h"
#include "engine/saving.h"
#include "pipeline_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const char kKept[] = "existing content";

class SavingTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    void SetUp() override { PrepareJpegJob(folder.path() + QLatin1Char('/')); }

    QString PathOf(const QString &name) const { return folder.filePath(name); }

    void WriteFile(const QString &name, const QByteArray &bytes) const
    {
        ASSERT_TRUE(WriteBytes(PathOf(name), bytes));
    }

    QByteArray ReadFile(const QString &name) const { return ReadBytes(PathOf(name)); }

    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // A copy of a corpus file inside the folder, as the conversion's input.
    void UseInput(const QString &name)
    {
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("tga-corpus/common/200x32_rgb_bl_raw.tga")),
                                PathOf(name)));
        ConversionJob.inputPath = PathOf(name);
    }
};

TEST_F(SavingTest, RefusedEncodeKeepsTheExistingFileAndCreatesNone)
{
    FIBITMAP *sixteen = MakeGradient(8, 8, 16);  // the JPEG writer takes 8 or 24 bits
    WriteFile(QStringLiteral("kept.jpg"), kKept);
    EXPECT_FALSE(SaveBitmapAtomically(sixteen, ConversionJob.formatId, ConversionJob.saveFlags,
                                      PathOf(QStringLiteral("kept.jpg"))));
    EXPECT_FALSE(SaveBitmapAtomically(sixteen, ConversionJob.formatId, ConversionJob.saveFlags,
                                      PathOf(QStringLiteral("new.jpg"))));
    EXPECT_EQ(ReadFile(QStringLiteral("kept.jpg")), QByteArray(kKept));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("kept.jpg")});
    FreeImage_Unload(sixteen);
}

TEST_F(SavingTest, ConversionThatTheEncoderRefusesLeavesTheOldOutput)
{
    UseInput(QStringLiteral("photo.tga"));
    WriteFile(QStringLiteral("photo.jpg"), kKept);
    ConversionJob.autoBpp = 0;
    ConversionJob.outputBpp = 16;
    EXPECT_FALSE(ConvertOneFile());
    EXPECT_EQ(ReadFile(QStringLiteral("photo.jpg")), QByteArray(kKept));
    EXPECT_EQ(Files().size(), 2);
}

TEST_F(SavingTest, ExistingOutputIsOverwritten)
{
    UseInput(QStringLiteral("photo.tga"));
    WriteFile(QStringLiteral("photo.jpg"), kKept);
    ASSERT_TRUE(ConvertOneFile());
    FIBITMAP *jpeg = LoadImageFile(PathOf(QStringLiteral("photo.jpg")));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(jpeg), 200u);
    FreeImage_Unload(jpeg);
}

TEST_F(SavingTest, OutputThatIsTheInputIsRefused)
{
    UseInput(QStringLiteral("photo.tga"));
    const QByteArray original = ReadFile(QStringLiteral("photo.tga"));
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("photo.tga")), PathOf(QStringLiteral("soft.jpg"))));
    ASSERT_EQ(link(QFile::encodeName(PathOf(QStringLiteral("photo.tga"))).constData(),
                   QFile::encodeName(PathOf(QStringLiteral("hard.jpg"))).constData()),
              0);
    for (const char *mask : {"%filename%.tga", "soft.jpg", "hard.jpg"}) {
        SCOPED_TRACE(mask);
        Settings.AdvancedSettings.filenameMask = QString::fromLatin1(mask);
        EXPECT_FALSE(ConvertOneFile());
        EXPECT_EQ(ReadFile(QStringLiteral("photo.tga")), original);
    }
}

TEST_F(SavingTest, NamesThatLeaveTheOutputFolderAreRefused)
{
    UseInput(QStringLiteral("photo.tga"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    for (const char *mask : {"sub/%filename%.jpg", "../%filename%.jpg", ".", ".."}) {
        SCOPED_TRACE(mask);
        Settings.AdvancedSettings.filenameMask = QString::fromLatin1(mask);
        EXPECT_FALSE(ConvertOneFile());
    }
    EXPECT_TRUE(QDir(PathOf(QStringLiteral("sub"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder.path()).dir().filePath("photo.jpg")));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("photo.tga")});
}

TEST_F(SavingTest, KeptSubfoldersAreCreated)
{
    UseInput(QStringLiteral("photo.tga"));
    Settings.AdvancedSettings.keepSubfolders = 1;
    ConversionJob.relativeFolder = QStringLiteral("a/b");
    ASSERT_TRUE(ConvertOneFile());
    EXPECT_EQ(ConversionJob.outputPath, PathOf(QStringLiteral("a/b/photo.jpg")));
    EXPECT_TRUE(QFileInfo(ConversionJob.outputPath).isFile());

    // Without the setting the relative folder is not used.
    Settings.AdvancedSettings.keepSubfolders = 0;
    ConversionJob.relativeFolder = QStringLiteral("c");
    ASSERT_TRUE(ConvertOneFile());
    EXPECT_EQ(ConversionJob.outputPath, PathOf(QStringLiteral("photo.jpg")));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("c"))));
}

TEST_F(SavingTest, MissingOutputFolderFailsWithoutCreatingIt)
{
    UseInput(QStringLiteral("photo.tga"));
    ConversionJob.outputFolder = PathOf(QStringLiteral("missing/"));
    EXPECT_FALSE(ConvertOneFile());
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("missing"))));
}

} // namespace

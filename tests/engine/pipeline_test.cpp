// The chain of stages of one conversion, end to end.
#include "engine/records/job_record.h"
#include "engine/run/pipeline.h"
#include "pipeline_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test converts into its own temporary folder, which QTemporaryDir deletes with the fixture.
// ConvertOneFile reads its settings from run and reports through job, where the tests find the
// output path, depths and final size.
class PipelineTest : public ::testing::Test {
protected:
    QTemporaryDir output;

    RunRecord run;
    FileJobRecord job;  // the file's own record, as a run worker keeps

    // The run must be built before the file's record is taken from it. The folder ends in a slash
    // because the name is appended to it.
    void SetUp() override { run = JpegRun(output.path() + QLatin1Char('/')); job = FirstFileJob(run.job); }

    static QString Corpus(const char *name)
    {
        return TestDataPath(QStringLiteral("tga-corpus/common/") + QLatin1String(name));
    }

    // Converts and decodes the JPEG; null when the conversion failed.
    FIBITMAP *ConvertAndLoad(const QString &input)
    {
        // The file is loaded from the path the conversion stored in job, so the name is tested
        // along with the content. Null also comes back when the written file cannot be decoded.
        // The caller unloads the bitmap.
        job.inputPath = input;
        return ConvertOneFile(run, job) == FileFault::None ? LoadImageFile(job.outputPath) : nullptr;
    }
};

TEST_F(PipelineTest, ColourMappedFileRotatedBecomesGrey)
{
    // A 200x32 picture turned by 90 degrees must come out as 32x200. The rotation keeps this file
    // at 8 bits, which the JPEG holds as grey.
    run.settings.TransformSettings.doImageRotation = 1;
    run.settings.TransformSettings.imageRotation = 90;
    FIBITMAP *jpeg = ConvertAndLoad(Corpus("200x32_p_bl_raw.tga"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(job.inputBpp, 8);
    EXPECT_EQ(job.outputBpp, 8);
    EXPECT_EQ(FreeImage_GetColorType(jpeg), FIC_MINISBLACK);
    EXPECT_EQ(FreeImage_GetWidth(jpeg), 32u);
    EXPECT_EQ(FreeImage_GetHeight(jpeg), 200u);
    FreeImage_Unload(jpeg);
}

TEST_F(PipelineTest, ColourMappedFileWithoutStagesStaysInColour)
{
    // The same input as in the rotation test, but with no stage turned on the JPEG has 24 bits.
    FIBITMAP *jpeg = ConvertAndLoad(Corpus("200x32_p_bl_raw.tga"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(jpeg), 24u);
    FreeImage_Unload(jpeg);
}

TEST_F(PipelineTest, SizeAfterResizeNamesTheOutput)
{
    TransformSettings &t = run.settings.TransformSettings;
    t.doImageResize = 1;
    t.imageWidth = t.imageHeight = 50;
    t.imageWidthUnit = t.imageHeightUnit = SizeUnit::Percent;
    t.doImageRotation = 1;
    t.imageRotation = 90;
    // The mask can be filled in only once the final size is known: 200x32 turned is 32x200, and
    // half of that is 16x100, so the name is 16x100_24.jpg.
    run.settings.AdvancedSettings.filenameMask = QStringLiteral("%width%x%height%_%bpp%.%ext%");
    FIBITMAP *jpeg = ConvertAndLoad(Corpus("200x32_rgb_tl_rle.tga"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(job.inputBpp, 24);
    EXPECT_EQ(job.resultWidth, 16);  // rotated first, then halved
    EXPECT_EQ(job.resultHeight, 100);
    EXPECT_EQ(job.outputPath, output.filePath(QStringLiteral("16x100_24.jpg")));
    FreeImage_Unload(jpeg);
}

TEST_F(PipelineTest, FlipsAndColourStagesRunInOrder)
{
    run.settings.TransformSettings.doImageFlipVertical = 1;
    run.settings.AdjustmentSettings.doImageThreshold = 1;
    run.settings.AdjustmentSettings.imageThreshold = 0;
    FIBITMAP *jpeg = ConvertAndLoad(Corpus("200x32_rgb_bl_raw.tga"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(jpeg), 24u);  // the depth as loaded decides
    // A threshold of 0 turns this pixel white. JPEG is lossy, so the check allows 250 and above
    // instead of exactly 255.
    EXPECT_GE(PixelOf(jpeg, 10, 10).rgbGreen, 250);
    FreeImage_Unload(jpeg);
}

TEST_F(PipelineTest, InputIsReadInTheJobsInputFamilyWhateverItsExtension)
{
    // The input has a folder of its own, apart from the output. A Targa file under a .png name
    // must be read by the family set in the job, and the extension is still dropped from the
    // output name.
    QTemporaryDir input;
    const QString renamed = input.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(QFile::copy(Corpus("200x32_rgb_bl_raw.tga"), renamed));
    run.job.inputFormat = QStringLiteral("targa");
    FIBITMAP *jpeg = ConvertAndLoad(renamed);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(job.outputPath, output.filePath(QStringLiteral("picture.jpg")));
    FreeImage_Unload(jpeg);
}

TEST_F(PipelineTest, InputFamilyOutsideTheProductsListStillReadsTheProductsFamily)
{
    // Here the family is set in the run's settings, not in the job as above. Upper-case TGA and an
    // empty string are covered too, and the trace names the family that failed.
    for (const char *family : {"png", "bmp", "TGA", ""}) {
        SCOPED_TRACE(family);
        run.settings.InputSettings.format = QString::fromLatin1(family);
        FIBITMAP *jpeg = ConvertAndLoad(Corpus("200x32_rgb_bl_raw.tga"));
        ASSERT_NE(jpeg, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(jpeg), 200u);
        FreeImage_Unload(jpeg);
    }
}

TEST_F(PipelineTest, MissingOrEmptyInputFailsWithItsReason)
{
    // A leftover value makes the reset visible: after a file that cannot be opened, the depth must
    // read 0 and not 24.
    job.inputBpp = 24;  // left by an earlier file
    job.inputPath = output.filePath(QStringLiteral("none.tga"));
    EXPECT_EQ(ConvertOneFile(run, job), FileFault::CannotOpen);
    EXPECT_EQ(job.inputBpp, 0);
    QFile empty(output.filePath(QStringLiteral("empty.tga")));
    // Opening for writing creates the file with no bytes in it. It can then be opened as input but
    // has no header, hence a different fault from the missing file, and no JPEG may be left
    // behind.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    job.inputPath = empty.fileName();
    EXPECT_EQ(ConvertOneFile(run, job), FileFault::NotTarga);
    EXPECT_FALSE(QFileInfo::exists(output.filePath(QStringLiteral("empty.jpg"))));
}

} // namespace

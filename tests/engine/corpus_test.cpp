// Whole conversions of the Targa corpus and refusal of the malformed files.
#include "engine/records/job_record.h"
#include "engine/run/pipeline.h"
#include "pipeline_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CorpusTest : public ::testing::Test {
protected:
    QTemporaryDir output;

    RunRecord run;
    FileJobRecord job;  // the file's own record, as a run worker keeps

    void SetUp() override { run = JpegRun(output.path() + QLatin1Char('/')); job = FirstFileJob(run.job); }

    bool Convert(const QString &input)
    {
        job.inputPath = input;
        return ConvertOneFile(run, job) == FileFault::None;
    }

    QStringList WrittenFiles() const { return QDir(output.path()).entryList(QDir::Files); }
};

// The reference of 200x32_rgb_bl_rle.tga is 200x32_rgb.png.
QString ReferenceOf(const QString &targa)
{
    const QStringList parts = targa.split(QLatin1Char('_'));
    return parts.at(0) + QLatin1Char('_') + parts.at(1) + QStringLiteral(".png");
}

TEST_F(CorpusTest, EveryCommonFileMatchesItsReference)
{
    const QDir common(TestDataPath(QStringLiteral("tga-corpus/common")));
    const QStringList files = common.entryList({QStringLiteral("*.tga")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Convert(common.filePath(name)));
        const QString written = output.filePath(QFileInfo(name).completeBaseName() + ".jpg");
        EXPECT_EQ(job.outputPath, written);
        FIBITMAP *jpeg = LoadImageFile(written);
        FIBITMAP *reference = LoadImageFile(common.filePath(ReferenceOf(name)));
        ASSERT_NE(jpeg, nullptr);
        ASSERT_NE(reference, nullptr);
        EXPECT_GE(ColourPsnr(jpeg, reference), 38.0);
        FreeImage_Unload(jpeg);
        FreeImage_Unload(reference);
    }
}

TEST_F(CorpusTest, GreyAlphaFilesBecomeGreyJpegs)
{
    ASSERT_TRUE(Convert(TestDataPath(QStringLiteral("tga-corpus/common/200x32_la_tl_rle.tga"))));
    EXPECT_EQ(job.inputBpp, 8);
    FIBITMAP *jpeg = LoadImageFile(job.outputPath);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(jpeg), 8u);
    EXPECT_EQ(FreeImage_GetColorType(jpeg), FIC_MINISBLACK);
    FreeImage_Unload(jpeg);
}

TEST_F(CorpusTest, EveryMalformedFileIsRefusedAndNothingWritten)
{
    // Files that crash a bare FreeImage load yet are valid Targa files: a
    // 15-bit colour map, a true-colour picture carrying a map, RLE packets
    // across rows. Our own reader reads them.
    const QStringList valid = {"cmap-01.tga", "cmap-02.tga", "cmap-03.tga", "cmap-04.tga",
                               "rle-21.tga",  "rle-22.tga",  "rle-23.tga",  "rle-24.tga"};
    const QDir malformed(TestDataPath(QStringLiteral("malformed")));
    const QStringList files = malformed.entryList({QStringLiteral("*.tga")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Convert(malformed.filePath(name)), valid.contains(name));
    }
    QStringList written = WrittenFiles();
    written.sort();
    EXPECT_EQ(written, QStringList({"cmap-01.jpg", "cmap-02.jpg", "cmap-03.jpg", "cmap-04.jpg", "rle-21.jpg",
                                    "rle-22.jpg", "rle-23.jpg", "rle-24.jpg"}));
}

struct EdgeCase {
    const char *file;
    bool converts;
    int width;
    int height;
    int inputBpp;
};

// Edge cases of the corpus: what a careful converter does with each.
const EdgeCase kEdgeCases[] = {
    {"cross_scan_line.tga", true, 2, 2, 8},            // RLE packets spanning rows
    {"cross_scan_line_truncated.tga", false, 0, 0, 0}, // pixel data ends early
    {"p_16.tga", true, 128, 128, 8},                   // 16-bit colour map, ID field
    {"p_8.tga", false, 0, 0, 0},                       // header only, 8-bit map entries
    {"tga_id_field.tga", true, 100, 100, 24},
    {"rgb32rle.tga", true, 199, 199, 32},
    {"rgb32rle_top_right.tga", true, 199, 199, 32},
    {"rgb32rle_bottom_right.tga", true, 199, 199, 32},
    {"rgba16.tga", true, 2, 1, 16},
    {"la.tga", true, 64, 64, 8},
    {"200x32_p_bl_raw_origin.tga", true, 200, 32, 8},  // non-zero image origin
};

TEST_F(CorpusTest, EdgeCasesConvertOrAreRefused)
{
    for (const EdgeCase &c : kEdgeCases) {
        SCOPED_TRACE(c.file);
        const QString input = TestDataPath(QStringLiteral("tga-corpus/") + c.file);
        EXPECT_EQ(Convert(input), c.converts);
        const QString written = output.filePath(QFileInfo(input).completeBaseName() + ".jpg");
        EXPECT_EQ(QFileInfo::exists(written), c.converts);
        if (!c.converts)
            continue;
        EXPECT_EQ(job.inputBpp, c.inputBpp);
        EXPECT_EQ(job.resultWidth, c.width);
        EXPECT_EQ(job.resultHeight, c.height);
    }
}

// FreeImage asks for SIZE_MAX bytes while reading these files' Targa 2.0
// footers and goes on when it gets none: the pictures themselves are sound
// and convert into decodable JPEGs. (The sanitizer build lets the allocator
// return null for them, as a plain build's does.)
TEST_F(CorpusTest, FilesWhoseFooterAsksForEverythingStillConvert)
{
    const QDir found(TestDataPath(QStringLiteral("fuzz-found")));
    const QStringList files = found.entryList({QStringLiteral("*.tga")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(Convert(found.filePath(name)));
        FIBITMAP *jpeg = LoadImageFile(job.outputPath);
        ASSERT_NE(jpeg, nullptr);
        EXPECT_EQ(int(FreeImage_GetWidth(jpeg)), job.resultWidth);
        FreeImage_Unload(jpeg);
    }
}

// Origins on the right: the files' known pixel at (90, 90) from the top left.
TEST_F(CorpusTest, RightOriginFilesAreMirroredIntoPlace)
{
    struct { const char *file; RGBQUAD expected; } cases[] = {
        {"rgb32rle_top_right.tga", {0, 0, 0, 0}},
        {"rgb32rle_bottom_right.tga", {0, 255, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Convert(TestDataPath(QStringLiteral("tga-corpus/") + c.file)));
        FIBITMAP *jpeg = LoadImageFile(job.outputPath);
        ASSERT_NE(jpeg, nullptr);
        const RGBQUAD pixel = PixelOf(jpeg, 90, int(FreeImage_GetHeight(jpeg)) - 1 - 90);
        EXPECT_NEAR(pixel.rgbRed, c.expected.rgbRed, 8);
        EXPECT_NEAR(pixel.rgbGreen, c.expected.rgbGreen, 8);
        EXPECT_NEAR(pixel.rgbBlue, c.expected.rgbBlue, 8);
        FreeImage_Unload(jpeg);
    }
}

} // namespace

// Why a file fails arrives with the result of the step that found it: the
// load, a stage, the streamed rows, the encoding, the preview's render; on
// whatever thread the step ran.
#include "engine/preview/preview_render.h"
#include "engine/records/bitmap_memory.h"
#include "engine/records/picture_result.h"
#include "engine/run/pipeline.h"
#include "engine/stages/gui_module.h"
#include "engine/targa/targa_check.h"
#include "pipeline_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

namespace {

class FaultResultsTest : public ::testing::Test {
protected:
    QTemporaryDir output;
    RunRecord run;
    FileJobRecord job;

    void SetUp() override { run = JpegRun(output.path() + QLatin1Char('/')); job = FirstFileJob(run.job); }

    static QString Corpus(const char *name)
    {
        return TestDataPath(QStringLiteral("tga-corpus/common/") + QLatin1String(name));
    }

    // A raw 24-bit Targa of width x height, bottom row first, in the output folder.
    QString RawTarga(int width, int height)
    {
        QByteArray file(18, '\0');
        file[2] = 2;
        file[12] = char(width & 0xff);
        file[13] = char(width >> 8);
        file[14] = char(height & 0xff);
        file[15] = char(height >> 8);
        file[16] = 24;
        file.append(QByteArray(qsizetype(width) * height * 3, '\x40'));
        const QString path = output.filePath(QStringLiteral("raw-%1x%2.tga").arg(width).arg(height));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        return path;
    }
};

TEST_F(FaultResultsTest, ARefusedLoadReturnsItsReasonAndNoPicture)
{
    QFile file(Corpus("200x32_rgb_bl_raw.tga"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray truncated = file.readAll().left(18 + 200 * 3 * 10);
    const PictureResult loaded =
        LoadCheckedTargaMemory(reinterpret_cast<const uint8_t *>(truncated.constData()), truncated.size());
    ReleaseFileMemory();
    EXPECT_EQ(loaded.bitmap, nullptr);
    EXPECT_EQ(loaded.fault, FileFault::TruncatedPixels);
}

// The reason reaches the caller whichever thread met it: a worker's file,
// the preview's render and the plain conversion alike.
TEST_F(FaultResultsTest, APictureTooLargeForTheMachineIsRefusedAsTooLargeOnAnyThread)
{
    TransformSettings &t = run.settings.TransformSettings;
    t.doImageResize = 1;
    t.keepAspectRatio = 0;
    t.imageWidth = t.imageHeight = 2'000'000;
    t.imageWidthUnit = t.imageHeightUnit = SizeUnit::Pixels;
    job.inputPath = Corpus("200x32_rgb_bl_raw.tga");

    const PictureResult loaded = LoadInputPicture(run, job);
    ReleaseFileMemory();
    EXPECT_EQ(loaded.bitmap, nullptr);
    EXPECT_EQ(loaded.fault, FileFault::TooLarge);

    EncodedOutput encoded = std::async(std::launch::async, [this] {
                                FileJobRecord own = job;
                                return EncodeOneFile(run, own);
                            }).get();
    EXPECT_FALSE(IsEncoded(encoded));
    EXPECT_EQ(encoded.fault, FileFault::TooLarge);

    PreviewPicture picture = RenderPreview(run, job.inputPath, false, true, [] { return true; });
    EXPECT_EQ(picture.after, nullptr);
    EXPECT_EQ(picture.fault, FileFault::TooLarge);
    ReleasePreviewPicture(picture);

    EXPECT_EQ(ConvertOneFile(run, job), FileFault::TooLarge);
}

// A drawing stage that fails for want of memory once past the picture's first
// row: on the whole bitmap and on streamed rows, read on the encoder's thread
// (a small picture) or ahead on a reading thread of their own (a large one),
// its reason is the file's.
struct FailingFrame {
    static PictureResult Whole(FIBITMAP *bitmap, int, int, const RunRecord &, FileJobRecord &)
    {
        FreeImage_Unload(bitmap);
        return NoPicture(FileFault::OutOfMemory);
    }
    static PictureResult Rows(FIBITMAP *band, int top, int W, int H, const RunRecord &run, FileJobRecord &job)
    {
        if (top == 0)
            return real->FrameRows(band, top, W, H, run, job);
        FreeImage_Unload(band);
        return NoPicture(FileFault::OutOfMemory);
    }
    static inline const GuiModuleTable *real = nullptr;
};

TEST_F(FaultResultsTest, AFailingStageHandsItsReasonOnWholeOrRowByRow)
{
    FailingFrame::real = LoadedGuiModule();
    ASSERT_NE(FailingFrame::real, nullptr);
    GuiModuleTable failing = *FailingFrame::real;
    failing.FrameStage = FailingFrame::Whole;
    failing.FrameRows = FailingFrame::Rows;
    RegisterGuiModule(&failing);
    run.settings.FrameSettings.doFrame = DoFrame::Solid;

    job.inputPath = Corpus("200x32_rgb_bl_raw.tga");
    FIBITMAP *loaded = LoadInputPicture(run, job).bitmap;
    ASSERT_NE(loaded, nullptr);
    const PictureResult staged = RunPictureStages(loaded, run, job);
    ReleaseFileMemory();
    EXPECT_EQ(staged.bitmap, nullptr);
    EXPECT_EQ(staged.fault, FileFault::OutOfMemory);

    for (const QString &input : {RawTarga(64, 48), RawTarga(1400, 1100)}) {
        SCOPED_TRACE(input.toStdString());
        job.inputPath = input;
        EXPECT_EQ(ConvertOneFile(run, job), FileFault::OutOfMemory);
    }
    RegisterGuiModule(FailingFrame::real);
}

TEST_F(FaultResultsTest, AFailedEncodingReturnsItsReason)
{
    FIBITMAP *sixteen = MakeGradient(8, 8, 16);  // no JPEG holds 16 bits
    const EncodedBytes bytes = EncodeToMemory(sixteen, FIF_JPEG, run.job.saveFlags, run.job.jpegOptions);
    FreeImage_Unload(sixteen);
    EXPECT_TRUE(bytes.bytes.isEmpty());
    EXPECT_EQ(bytes.fault, FileFault::EncoderRefused);
    EXPECT_EQ(EncodeToMemory(nullptr, FIF_JPEG, run.job.saveFlags, run.job.jpegOptions).fault, FileFault::StageFailed);
}

} // namespace

// Conversions whose stages all stream send the Targa rows into the JPEG
// writer; their files must be byte for byte what loading the whole picture,
// running its stages, bringing it to the output depth and saving it with
// FreeImage gives.
#include "engine/records/bitmap_memory.h"
#include "engine/records/job_record.h"
#include "engine/targa/grey_alpha.h"
#include "engine/stages/gui_module.h"
#include "engine/output/saving.h"
#include "engine/run/pipeline.h"
#include "engine/stages/pixel_stages.h"
#include "engine/targa/targa_check.h"
#include "pipeline_support.h"
#include "support/targa_reference.h"
#include "platform/processors.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The job's JPEG options, typed for the writer and as FreeImage's flags.
void SetJpegOptions(RunJobRecord &job, const JpegOptions &options)
{
    // Both fields must describe the same options: the reference JPEG is saved with saveFlags, so
    // setting only one would compare files made with different settings.
    job.jpegOptions = options;
    job.saveFlags = JpegSaveFlags(options);
}

using S = JpegSubsampling;
using M = JpegSaveMode;

// Returns a bitmap that the caller must unload, or null for a file that the structural check
// refuses.
FIBITMAP *LoadReference(const QByteArray &file)
{
    TargaLayout layout;
    const auto *data = reinterpret_cast<const uint8_t *>(file.constData());
    if (!CheckTargaMemory(data, file.size(), &layout))
        return nullptr;
    // The layout filled in by the check above decides who reads the file, so the check has to come
    // first.
    if (IsGreyAlphaTarga(layout) || !FreeImageReadsTargaAlike(data, file.size(), layout)) {
        // FreeImage refuses grey+alpha files and misreads a few kinds; our
        // reader's bitmap, which targa_read_test holds to the plain reading
        // of the format, is the picture then.
        FIBITMAP *bitmap = LoadCheckedTargaMemory(data, file.size()).bitmap;
        // The bitmap is still read after this call, so it must not depend on the memory released
        // here.
        ReleaseFileMemory();
        return bitmap;
    }
    // FreeImage takes a non-const pointer but only reads a buffer handed over this way. It does
    // not copy the buffer, so the file bytes must stay alive until the stream is closed.
    FIMEMORY *memory = FreeImage_OpenMemory(const_cast<uint8_t *>(data), DWORD(file.size()));
    FIBITMAP *bitmap = FreeImage_LoadFromMemory(FIF_TARGA, memory, 0);
    FreeImage_CloseMemory(memory);
    return bitmap;
}

// FreeImage's path: the depth conversion the depth stage makes, then its JPEG save.
QByteArray ReferenceJpeg(FIBITMAP *loaded, int outputBpp, int flags)
{
    // The loaded bitmap stays the caller's. A depth conversion makes a second bitmap, which is why
    // the end of the function unloads only one that differs from it.
    FIBITMAP *bitmap = loaded;
    // Any depth other than 8 means 24 here, so the caller must pass the depth the file really got
    // and not the 0 that asks for automatic depth.
    if (int(FreeImage_GetBPP(loaded)) != outputBpp)
        bitmap = outputBpp == 8 ? FreeImage_ConvertTo8Bits(loaded) : FreeImage_ConvertTo24Bits(loaded);
    FIMEMORY *memory = FreeImage_OpenMemory();
    QByteArray bytes;
    // A failed save leaves the result empty, which then differs from any file that was written.
    if (FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory, flags)) {
        BYTE *data = nullptr;
        DWORD size = 0;
        // The pointer leads into the stream's own buffer, so the bytes are copied into the
        // QByteArray before the stream is closed.
        FreeImage_AcquireMemory(memory, &data, &size);
        bytes = QByteArray(reinterpret_cast<const char *>(data), int(size));
    }
    FreeImage_CloseMemory(memory);
    if (bitmap != loaded)
        FreeImage_Unload(bitmap);
    return bytes;
}

// Stage settings that change nothing, and the default of no stages at all.
const struct {
    const char *what;
    // A plain function pointer is enough because the lambdas below capture nothing. The entry
    // without stages must stay first: the test takes it by index 0 for its depth and option cases.
    void (*set)(SettingsRecord &);
} kIdleStages[] = {
    {"no stages", [](SettingsRecord &) {}},
    {"rotation by 0 degrees",
     [](SettingsRecord &s) {
         // The stage is switched on but turns by nothing, so the output must equal that of a run
         // without the stage.
         s.TransformSettings.doImageRotation = 1;
         s.TransformSettings.imageRotation = 0;
     }},
    {"resize to 100 %",
     [](SettingsRecord &s) {
         s.TransformSettings.doImageResize = 1;
         s.TransformSettings.imageWidthUnit = s.TransformSettings.imageHeightUnit = SizeUnit::Percent;
         s.TransformSettings.imageWidth = s.TransformSettings.imageHeight = 100;
     }},
};

TEST(StreamedTargaTest, ConversionsWithoutPixelStagesWriteFreeImagesBytes)
{
    QTemporaryDir output;
    // Counts the files really compared. With missing test data the loop would pass without
    // checking anything, and the minimum at the end catches that.
    int compared = 0;
    QDirIterator files(TestDataPath(QString()), {QStringLiteral("*.tga")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        FIBITMAP *loaded = LoadReference(ReadBytes(path));
        if (!loaded)
            continue;
        // Every output depth under a few options, and each idle stage set once.
        struct Case { int depth; JpegOptions options; void (*stages)(SettingsRecord &); const char *what; };
        // Three depths under three option sets give 9 cases and the idle stages add 3, so each
        // file is converted 12 times.
        std::vector<Case> cases;
        for (const int depth : {0, 8, 24})
            for (const JpegOptions &options : {JpegOptions{95, S::S420}, JpegOptions{80, S::S444, M::Progressive},
                                               JpegOptions{60, S::S411, M::Baseline}})
                cases.push_back({depth, options, kIdleStages[0].set, kIdleStages[0].what});
        for (const auto &stages : kIdleStages)
            cases.push_back({0, JpegOptions{100, S::S422, M::Optimised}, stages.set, stages.what});
        for (const Case &c : cases) {
            const std::string what = QFileInfo(path).fileName().toStdString() + ", depth " + std::to_string(c.depth)
                + ", flags " + std::to_string(JpegSaveFlags(c.options)) + ", " + c.what;
            // Fresh records for each case keep the settings of one case from reaching the next.
            RunRecord run = JpegRun(output.path() + QLatin1Char('/'));
            FileJobRecord job = FirstFileJob(run.job);
            c.stages(run.settings);
            run.job.outputBpp = c.depth;
            // Depth 0 stands for automatic depth, so the flag has to be set together with it.
            run.job.autoBpp = c.depth == 0;
            SetJpegOptions(run.job, c.options);
            job.inputPath = path;
            ASSERT_EQ(ConvertOneFile(run, job), FileFault::None) << what;
            // The reference uses the file job's own depth, read after the conversion, because the
            // run's depth may be 0.
            ASSERT_EQ(ReadBytes(job.outputPath), ReferenceJpeg(loaded, job.outputBpp, run.job.saveFlags))
                << what;
            // Removed so that a file left by this case cannot be taken for the output of the next
            // one.
            QFile::remove(job.outputPath);
        }
        FreeImage_Unload(loaded);
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

// A noisy picture of that size and depth; RLE rows are repeated runs of 3
// pixels and raw packets of 100.
QByteArray LargeTarga(int width, int height, int depth, int descriptor, bool rle)
{
    const int pixelBytes = depth / 8;
    // Image type 10 is run-length encoded true colour and type 2 is the raw form.
    QByteArray file = TargaHeader(rle ? 10 : 2, width, height, depth, descriptor);
    // The fixed seed makes every call with the same arguments return the same bytes, so a failure
    // can be repeated.
    uint32_t seed = 1;
    auto pixel = [&] {
        QByteArray bytes(pixelBytes, '\0');
        for (char &byte : bytes) {
            // A linear congruential step; unsigned arithmetic wraps at 32 bits by definition. The
            // byte is taken from bits 16 to 23 because the lowest bits of such a generator repeat
            // after short periods.
            seed = seed * 1103515245u + 12345u;
            byte = char(seed >> 16);
        }
        return bytes;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;) {
            // Even positions start a run of 3 and odd ones a raw packet of 100, cut at the row's
            // end so that no packet crosses rows. At width 1503 a row is one run of 3 followed by
            // fifteen raw packets of 100. Without RLE the whole row is written in one pass.
            const int run = std::min(rle ? (x % 2 ? 100 : 3) : width, width - x);
            // The packet header holds the count less one: 99 for a raw packet of 100, and 0x82 for
            // a run of 3, whose top bit marks repetition. A raw packet cut below 100 is written as
            // a run instead.
            if (!rle || run == 100)
                file += rle ? QByteArray(1, char(run - 1)) : QByteArray();
            else
                file += char(0x80 | (run - 1));
            // This condition must mirror the one that chose the header: a run carries a single
            // pixel, while raw data carries one for each position.
            if (rle && run != 100)
                file += pixel();
            else
                for (int i = 0; i < run; ++i)
                    file += pixel();
            x += run;
        }
    return file;
}

// Read ahead on a thread while a processor is idle, else a block at a time
// on the encoder's thread (every processor busy with a run's workers).
void ConvertLargePictures(bool processorsBusy)
{
    SCOPED_TRACE(processorsBusy ? "every processor busy" : "a processor idle");
    // Holds the charges until this function returns, so they cover every conversion below.
    std::vector<std::unique_ptr<BusyThreadCharge>> busy;
    // Adds charges until no processor counts as idle. When processorsBusy is false the loop body
    // does not run.
    while (processorsBusy && ProcessorLeftIdle())
        busy.push_back(std::make_unique<BusyThreadCharge>());
    QTemporaryDir output;
    // Descriptor bit 0x20 puts the first row at the top, 0x10 stores rows from right to left, and
    // the low four bits give the number of alpha bits, 8 in the 32-bit cases.
    const struct { int depth; int descriptor; bool rle; } cases[] = {
        {24, 0x00, false}, {24, 0x20, false}, {24, 0x00, true}, {32, 0x28, true}, {32, 0x18, false},
        {32, 0x08, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, descriptor " + std::to_string(c.descriptor)
                     + (c.rle ? ", RLE" : ", raw"));
        const QString path = output.filePath(QStringLiteral("large.tga"));
        // Neither side is a multiple of 16, so the 16 by 16 blocks of 4:2:0 are incomplete at the
        // right and bottom edges. A raw 24-bit row is 4509 bytes, which FreeImage pads to 4512 in
        // its bitmap.
        const QByteArray file = LargeTarga(1503, 1001, c.depth, c.descriptor, c.rle);
        ASSERT_TRUE(WriteBytes(path, file));
        FIBITMAP *loaded = LoadReference(file);
        ASSERT_NE(loaded, nullptr);
        RunRecord run = JpegRun(output.path() + QLatin1Char('/'));
        FileJobRecord job = FirstFileJob(run.job);
        SetJpegOptions(run.job, {90, S::S420});
        job.inputPath = path;
        ASSERT_EQ(ConvertOneFile(run, job), FileFault::None);
        // Always 24, since JPEG has no alpha channel to keep from the 32-bit pictures.
        EXPECT_EQ(ReadBytes(job.outputPath), ReferenceJpeg(loaded, 24, run.job.saveFlags));
        FreeImage_Unload(loaded);
    }
}

TEST(StreamedTargaTest, LargePicturesReadAheadOnAThreadOrInBlocksWriteTheSameBytes)
{
    // A fatal assertion only leaves the helper it stands in, so the second mode still runs after a
    // failure in the first.
    for (const bool processorsBusy : {false, true})
        ConvertLargePictures(processorsBusy);
}

// Stages that work on the rows as they pass, alone and combined.
const struct {
    const char *what;
    void (*set)(SettingsRecord &);
} kRowStages[] = {
    {"horizontal flip", [](SettingsRecord &s) { s.TransformSettings.doImageFlipHorizontal = 1; }},
    {"vertical flip", [](SettingsRecord &s) { s.TransformSettings.doImageFlipVertical = 1; }},
    {"colour adjustment",
     [](SettingsRecord &s) {
         AdjustmentSettings &a = s.AdjustmentSettings;
         a.doImageColorCorrection = 1;
         a.imageBrightness = -20;
         a.imageContrast = 35;
         a.imageGamma = 1.7;
         a.imageInvert = 1;
     }},
    {"greyscale", [](SettingsRecord &s) { s.AdjustmentSettings.doImageGreyscale = 1; }},
    {"threshold",
     [](SettingsRecord &s) {
         s.AdjustmentSettings.doImageThreshold = 1;
         s.AdjustmentSettings.imageThreshold = 110;
     }},
    {"both flips and a colour adjustment",
     [](SettingsRecord &s) {
         s.TransformSettings.doImageFlipHorizontal = s.TransformSettings.doImageFlipVertical = 1;
         s.AdjustmentSettings.doImageColorCorrection = 1;
         s.AdjustmentSettings.imageBrightness = 25;
         s.AdjustmentSettings.imageGamma = 0.6;
     }},
    {"frame",
     [](SettingsRecord &s) {
         FrameSettings &f = s.FrameSettings;
         f.doFrame = DoFrame::Solid;
         // Four different widths and four different colours make a mixed-up side visible. The 40
         // and 300 also exceed the small pictures under targa-kinds, such as the one of 9 by 7
         // pixels.
         f.solidLeft = 3;
         f.solidRight = 40;
         f.solidTop = 5;
         f.solidBottom = 300;
         f.solidLeftColor = QStringLiteral("FF0000");
         f.solidRightColor = QStringLiteral("00FF00");
         f.solidTopColor = QStringLiteral("0000FF");
         f.solidBottomColor = QStringLiteral("FFFF00");
         // Below 255, so the frame's colours have to be mixed with the picture; the next entry
         // covers full opacity.
         f.solidOpacity = 200;
     }},
    {"opaque frame, both flips and greyscale",
     [](SettingsRecord &s) {
         FrameSettings &f = s.FrameSettings;
         f.doFrame = DoFrame::Solid;
         f.solidLeft = f.solidRight = f.solidTop = f.solidBottom = 7;
         // Opposite sides differ in colour, so flipping the frame along with the picture would
         // change the result. This ties down the order of the stages.
         f.solidLeftColor = f.solidTopColor = QStringLiteral("FF8000");
         f.solidRightColor = f.solidBottomColor = QStringLiteral("0080FF");
         f.solidOpacity = 255;
         s.TransformSettings.doImageFlipHorizontal = s.TransformSettings.doImageFlipVertical = 1;
         s.AdjustmentSettings.doImageGreyscale = 1;
     }},
    {"text watermark",
     [](SettingsRecord &s) {
         WatermarkSettings &w = s.WatermarkSettings;
         w.doWatermark = DoWatermark::Text;
         w.text = QStringLiteral("(c) %filename%");
         w.textPosition = WatermarkPosition::BottomRight;
         w.textOpacity = 180;
     }},
    {"image watermark inside a frame, vertical flip",
     [](SettingsRecord &s) {
         WatermarkSettings &w = s.WatermarkSettings;
         w.doWatermark = DoWatermark::Image;
         w.image = TestDataPath(QStringLiteral("tga-corpus/common/200x32_rgba.png"));
         w.imageOpacity = 160;
         w.imagePosition = WatermarkPosition::MiddleCenter;
         w.imageBoundary = WatermarkBoundary::Frame;
         s.FrameSettings.doFrame = DoFrame::Solid;
         // Only the left and top widths are set here; the other two keep whatever JpegRun gave
         // them.
         s.FrameSettings.solidLeft = s.FrameSettings.solidTop = 2;
         s.FrameSettings.solidLeftColor = s.FrameSettings.solidTopColor = QStringLiteral("204060");
         s.FrameSettings.solidOpacity = 255;
         s.TransformSettings.doImageFlipVertical = 1;
     }},
    {"vertical flip, greyscale and threshold",
     [](SettingsRecord &s) {
         s.TransformSettings.doImageFlipVertical = 1;
         s.AdjustmentSettings.doImageGreyscale = s.AdjustmentSettings.doImageThreshold = 1;
         s.AdjustmentSettings.imageThreshold = 150;
     }},
};

// The bitmap path's bytes for the file: the whole picture loaded, every
// stage over it, FreeImage's save.
QByteArray BitmapPathJpeg(const RunRecord &run, const QString &inputPath)
{
    // Works on a file job of its own, so the caller's job reaches ConvertOneFile untouched by this
    // path.
    FileJobRecord job = FirstFileJob(run.job, inputPath);
    FIBITMAP *picture = LoadInputPicture(run, job).bitmap;
    // The pointer to the loaded picture is overwritten here, so RunPictureStages has to take over
    // its ownership. A null picture skips the stages.
    picture = picture ? RunPictureStages(picture, run, job).bitmap : nullptr;
    // Called before the early return so that the memory is released for refused files as well.
    ReleaseFileMemory();
    if (!picture)
        return {};
    FIMEMORY *memory = FreeImage_OpenMemory();
    QByteArray bytes;
    // No depth conversion is needed, unlike in ReferenceJpeg, because the stages already include
    // it.
    if (FreeImage_SaveToMemory(FIF_JPEG, picture, memory, run.job.saveFlags)) {
        BYTE *data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        bytes = QByteArray(reinterpret_cast<const char *>(data), int(size));
    }
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(picture);
    return bytes;
}

// Every Targa of the test data, every origin among them, under each set of
// stages on rows and each output depth, and large pictures read ahead on a
// thread.
TEST(StreamedTargaTest, StagesOnRowsWriteTheBitmapPathsBytes)
{
    QTemporaryDir output;
    QStringList paths;
    QDirIterator files(TestDataPath(QString()), {QStringLiteral("*.tga")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        paths << files.next();
    // QDirIterator promises no order, so sorting makes the sequence of cases the same on each
    // machine. The large pictures are appended afterwards and come last.
    paths.sort();
    const struct { int depth; int descriptor; bool rle; } large[] = {
        {24, 0x00, true}, {32, 0x28, false}, {24, 0x00, false}, {24, 0x20, false}};
    for (const auto &c : large) {
        const QString path = output.filePath(QStringLiteral("large-%1-%2.tga").arg(c.depth).arg(c.descriptor));
        ASSERT_TRUE(WriteBytes(path, LargeTarga(1503, 1001, c.depth, c.descriptor, c.rle)));
        paths << path;
    }
    int compared = 0;
    for (const QString &path : paths) {
        const bool big = path.startsWith(output.path());
        for (const auto &stages : kRowStages)
            for (const int depth : {0, 8, 24}) {
                // Large pictures run at automatic depth only, one case for each set of stages
                // instead of three.
                if (big && depth != 0)
                    continue;
                const std::string what = QFileInfo(path).fileName().toStdString() + ", " + stages.what
                    + ", depth " + std::to_string(depth);
                RunRecord run = JpegRun(output.path() + QLatin1Char('/'));
                FileJobRecord job = FirstFileJob(run.job);
                stages.set(run.settings);
                run.job.outputBpp = depth;
                run.job.autoBpp = depth == 0;
                SetJpegOptions(run.job, {90, S::S420});
                job.inputPath = path;
                if (run.settings.WatermarkSettings.doWatermark == DoWatermark::Text) {
                    // The font has to be loaded before either path draws the text, and only after
                    // the stage settings have named it.
                    ASSERT_TRUE(GuiModule()->LoadWatermarkFont(run.settings.WatermarkSettings));
                }
                // Without this check a conversion that fell back to whole bitmaps would be
                // compared with its own method and pass without testing the streamed rows.
                ASSERT_TRUE(StagesStream(16, 16, run, job)) << what;
                const QByteArray expected = BitmapPathJpeg(run, path);
                if (expected.isEmpty())
                    continue;  // a file the bitmap path refuses
                ASSERT_EQ(ConvertOneFile(run, job), FileFault::None) << what;
                ASSERT_EQ(ReadBytes(job.outputPath), expected) << what;
                QFile::remove(job.outputPath);
                ++compared;
            }
    }
    // At least 30 files, three depths each, under 11 sets of stages: 990 comparisons.
    EXPECT_GE(compared, 30 * 3 * int(std::size(kRowStages)));
}

} // namespace

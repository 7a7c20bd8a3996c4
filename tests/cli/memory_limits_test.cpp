// Runs under real memory limits: a memory cgroup where the machine lets the
// test make one (skipped with the reason otherwise) and, always, an address-
// space limit. Each case ends cleanly: every file converted, or refused with
// its reason; never killed, never aborted.
#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/run/memory_plan.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"
#include "engine/run/streamed_targa.h"
#include "support/run_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr unsigned long long kMiB = 1ull << 20;

// A 24-bit RLE Targa, top-left, every row runs of one colour: small on disk.
QByteArray RleTarga(int width, int height)
{
    QByteArray header = TargaHeader(10, width, height, 24);
    header[17] = char(0x20);
    QByteArray row;
    for (int left = width; left > 0; left -= 128)
        row += char(0x80 | (std::min(left, 128) - 1)) + QByteArray("\x40\x80\xc0", 3);
    return header + row.repeated(height);
}

// count copies of a picture in the folder "in", and the folder "out".
QStringList Inputs(const RunSandbox &box, const QByteArray &picture, int count)
{
    QDir(box.work.path()).mkpath("in");
    QDir(box.work.path()).mkpath("out");
    QStringList inputs;
    for (int i = 0; i < count; ++i)
        inputs << box.write(QStringLiteral("in/p%1.tga").arg(i, 2, 10, QLatin1Char('0')), picture);
    return inputs;
}

int Outputs(const RunSandbox &box)
{
    return int(QDir(box.path("out")).entryList(QDir::Files | QDir::Hidden).size());
}

struct LimitCase {
    const char *title;
    QByteArray picture;
    int count;
    QStringList options;
    unsigned long long limit;  // bytes
    bool converts;             // every file converts; else each is refused as too large
};

// One case in a fresh sandbox under inChild's limit.
void Check(const LimitCase &c, const std::function<void()> &inChild, const char *kind)
{
    SCOPED_TRACE(std::string(c.title) + " under " + kind);
    RunSandbox box;
    const QStringList inputs = Inputs(box, c.picture, c.count);
    const ProcessResult result =
        RunMorvaleConfined(QStringList{"-q", "-o", box.path("out")} + c.options + QStringList{"-i"} + inputs,
                           box.environment(), inChild);
    if (c.converts) {
        EXPECT_EQ(result.standardError, "");
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(Outputs(box), c.count);
    } else {
        QByteArray reasons;
        for (const QString &input : inputs)
            reasons += "morvale: " + input.toUtf8() + ": picture too large for this machine\n";
        EXPECT_EQ(result.standardError, reasons);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(Outputs(box), 0);
    }
}

void CheckInCgroup(const LimitCase &c)
{
    MemoryCgroup group(c.limit);
    if (!group.made()) {
        std::cout << "[  SKIPPED ] " << c.title << " in a memory cgroup: " << group.reason.toStdString() << "\n";
        return;
    }
    Check(c, group.join(), "a memory cgroup");
    std::cout << "[     INFO ] " << c.title << ": the group's peak " << group.peakBytes() / kMiB << " MiB of "
              << c.limit / kMiB << " MiB\n";
}

void CheckUnderAddressLimit(const LimitCase &c)
{
    const unsigned long long limit = c.limit;
    Check(c, [limit] { LowerAddressSpace(limit); }, "an address-space limit");
}

} // namespace

TEST(MemoryLimitsTest, TheEncodersOwnMemoryIsCounted)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own memory leaves these limits meaningless";
    // Progressive and optimised coding keep every coefficient of the picture
    // (6 bytes a pixel with the default 4:4:4 sampling) until the file is written.
    const LimitCase inCgroup[] = {
        {"8000 x 8000 streamed, progressive", RleTarga(8000, 8000), 1, {"--jpg-save-as=progressive"}, 300 * kMiB,
         false},
        {"8000 x 8000 flipped, optimised", RleTarga(8000, 8000), 1,
         {"--flip-horizontal", "--jpg-save-as=optimized"}, 300 * kMiB, false},
        {"8000 x 8000 streamed, standard", RleTarga(8000, 8000), 1, {}, 300 * kMiB, true},
        {"15 of 4000 x 4000, progressive, 15 jobs", RleTarga(4000, 4000), 15,
         {"--jpg-save-as=progressive", "--jobs=15"}, 600 * kMiB, true},
    };
    for (const LimitCase &c : inCgroup)
        CheckInCgroup(c);
    const LimitCase addressSpace[] = {
        {"8000 x 8000 streamed, progressive", RleTarga(8000, 8000), 1, {"--jpg-save-as=progressive"}, 300 * kMiB,
         false},
        {"8000 x 8000 flipped, optimised", RleTarga(8000, 8000), 1,
         {"--flip-horizontal", "--jpg-save-as=optimized"}, 350 * kMiB, false},
        {"15 of 4000 x 4000, progressive, 15 jobs", RleTarga(4000, 4000), 15,
         {"--jpg-save-as=progressive", "--jobs=15"}, 1000 * kMiB, true},
    };
    for (const LimitCase &c : addressSpace)
        CheckUnderAddressLimit(c);
}

TEST(MemoryLimitsTest, ThreadsAreCountedWhenTheyStartAndAFileThatFitsAloneWaits)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than any ceiling lets through";
    const LimitCase cases[] = {
        {"a 1 x 1 picture", RleTarga(1, 1), 1, {}, 100 * kMiB, true},
        {"12 of 33 x 17", RleTarga(33, 17), 12, {}, 500 * kMiB, true},
        {"15 of 4000 x 4000 flipped", RleTarga(4000, 4000), 15, {"--flip-horizontal"}, 2000 * kMiB, true},
        {"33 x 17 made 20000 x 20000", RleTarga(33, 17), 1, {"--width=20000", "--height=20000"}, 3000 * kMiB,
         true},
        // Threads that cannot start leave the run to those that did.
        {"12 of 3000 x 2000 flipped, 15 jobs", RleTarga(3000, 2000), 12, {"--flip-horizontal", "--jobs=15"},
         400000 * 1024ull, true},
    };
    for (const LimitCase &c : cases)
        CheckUnderAddressLimit(c);
    const LimitCase inCgroup[] = {
        {"15 of 4000 x 4000 flipped", RleTarga(4000, 4000), 15, {"--flip-horizontal"}, 400 * kMiB, true},
        {"33 x 17 made 6000 x 6000", RleTarga(33, 17), 1, {"--width=6000", "--height=6000"}, 200 * kMiB, true},
    };
    for (const LimitCase &c : inCgroup)
        CheckInCgroup(c);
}

namespace {

// The plan's estimate for a width x height 24-bit picture under the settings
// the options below set (the run's defaults otherwise): a flipped picture
// streams, an enlarged one is held whole.
uint64_t Estimate(int width, int height, bool flip, int resizeTo, JpgSaveAs saveAs)
{
    ResetConversionJob();
    LoadDefaultSettings(true);
    Settings.TransformSettings.doImageFlipHorizontal = flip ? 1 : 0;
    if (resizeTo > 0) {
        Settings.TransformSettings.doImageResize = 1;
        Settings.TransformSettings.imageWidth = Settings.TransformSettings.imageHeight = resizeTo;
    }
    Settings.OutputSettings.jpgSaveAs = saveAs;
    ConversionJob.conversionType = QStringLiteral("jpg");
    PrepareOutputFormat(ConversionJob.conversionType, Settings, ConversionJob);
    const RunRecord run = RunRecord{Settings, ConversionJob, nullptr, nullptr};
    if (resizeTo == 0) {
        TargaLayout layout;
        layout.width = width;
        layout.height = height;
        return StreamedPeakBytes(layout, 24, run, FirstFileJob(run.job));
    }
    return ConversionPeakBytes(uint64_t(width), uint64_t(height), 24, run, FirstFileJob(run.job));
}

} // namespace

TEST(MemoryLimitsTest, TheEstimateFollowsWhatTheStagesAndTheEncoderHold)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own memory leaves resident sizes meaningless";
    struct Mode {
        const char *title;
        bool flip;
        bool resize;  // from 33 x 17 to side x side
        JpgSaveAs saveAs;
        QStringList options;
    };
    const Mode modes[] = {
        {"enlarged, standard", false, true, JpgSaveAs::Standard, {}},
        {"enlarged, progressive", false, true, JpgSaveAs::Progressive, {"--jpg-save-as=progressive"}},
        {"flipped, optimised", true, false, JpgSaveAs::Optimized, {"--flip-horizontal", "--jpg-save-as=optimized"}},
        {"flipped, progressive", true, false, JpgSaveAs::Progressive,
         {"--flip-horizontal", "--jpg-save-as=progressive"}},
    };
    for (const Mode &mode : modes) {
        // The program's own memory, measured with the smallest picture of the mode.
        RunSandbox box;
        const QString tiny = box.write("tiny.tga", RleTarga(mode.resize ? 33 : 8, mode.resize ? 17 : 8));
        const QStringList resizeTiny = mode.resize ? QStringList{"--width=8", "--height=8"} : QStringList{};
        int exitCode = -1;
        const unsigned long long base =
            PeakResidentBytes(QStringList{"-q", "-i", tiny} + mode.options + resizeTiny, box.environment(), {}, exitCode);
        ASSERT_EQ(exitCode, 0) << mode.title;
        for (const int side : {2000, 4000, 6000}) {
            SCOPED_TRACE(std::string(mode.title) + " at " + std::to_string(side));
            const QString input = box.write("in.tga", mode.resize ? RleTarga(33, 17) : RleTarga(side, side));
            const QStringList resize = mode.resize
                ? QStringList{QStringLiteral("--width=%1").arg(side), QStringLiteral("--height=%1").arg(side)}
                : QStringList{};
            const unsigned long long peak =
                PeakResidentBytes(QStringList{"-q", "-i", input} + mode.options + resize, box.environment(), {},
                                  exitCode);
            ASSERT_EQ(exitCode, 0);
            const double measured = double(peak - std::min(peak, base));
            const double estimate = double(mode.resize ? Estimate(33, 17, mode.flip, side, mode.saveAs)
                                                        : Estimate(side, side, mode.flip, 0, mode.saveAs));
            std::cout << "[     INFO ] " << mode.title << " at " << side << ": measured " << measured / kMiB
                      << " MiB, estimate " << estimate / kMiB << " MiB\n";
            EXPECT_LE(measured, estimate);
            EXPECT_LE(estimate, 1.25 * measured + 8.0 * kMiB);
        }
    }
}

namespace {

// A side x side PNG of one colour with alpha: small on disk, large decoded.
QString WatermarkPicture(const RunSandbox &box, int side)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 40, 40, 160));
    const QString path = box.path(QStringLiteral("mark%1.png").arg(side));
    EXPECT_TRUE(picture.save(path, "PNG", 100));
    return path;
}

} // namespace

TEST(MemoryLimitsTest, AnImageWatermarkIsDecodedOnceARunAndCountedOnce)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's own memory leaves these limits meaningless";
    // Decoded, the 5000 x 5000 picture is 100 MB at every step from file to
    // overlay; fifteen files side by side each made their own.
    RunSandbox marks;
    const QString mark = WatermarkPicture(marks, 5000);
    const LimitCase cases[] = {
        {"15 small files, a 5000 x 5000 watermark, 15 jobs", RleTarga(33, 17), 15,
         {"--jobs=15", "--wm-image=" + mark}, 1024 * kMiB, true},
    };
    for (const LimitCase &c : cases)
        CheckInCgroup(c);
    const LimitCase addressSpace[] = {
        {"15 small files, a 5000 x 5000 watermark, 15 jobs", RleTarga(33, 17), 15,
         {"--jobs=15", "--wm-image=" + mark}, 1500 * kMiB, true},
    };
    for (const LimitCase &c : addressSpace)
        CheckUnderAddressLimit(c);
}

TEST(MemoryLimitsTest, AWatermarkPictureWithinTheLayerLimitsIsTakenAndOneBeyondIsRefusedSayingWhy)
{
    RunSandbox box;
    const QString input = box.write("in.tga", RleTarga(33, 17));
    // 6000 x 6000 at 4 bytes a pixel is beyond Qt's own default allocation limit.
    const ProcessResult taken = box.run({"-q", "-i", input, "--wm-image=" + WatermarkPicture(box, 6000)});
    EXPECT_EQ(taken.standardError, "");
    EXPECT_EQ(taken.exitCode, 0);
    const QString beyond = WatermarkPicture(box, 8193);
    const ProcessResult refused = box.run({"-q", "-i", input, "--wm-image=" + beyond});
    EXPECT_EQ(refused.standardError, "Error: Invalid watermark image\nmorvale: watermark image " + beyond.toUtf8()
                                         + ": larger than 32767 pixels a side or 67108864 pixels in all\n");
    EXPECT_EQ(refused.exitCode, 1);
}

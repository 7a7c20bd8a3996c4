/*
 * Sends a table of faulty requests through CheckRun once for each door (command line, convert
 * action, preview) and compares the refusal with what the row expects of that door. The fixture
 * supplies a request that passes, and a row's change spoils the request or the settings record it
 * points to. Both are renewed for every door, so no fault carries over to the next run. Files and
 * folders are real ones in a scratch folder, while fonts and pictures are judged by pretend
 * probes. The later tests cover the reason text, the returned output folder and which paths are
 * taken as input.
 */
#include "engine/run/run_checks.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pretend probes: a font opens unless its family is "No such font", a picture
// loads unless its name ends in ".broken", and "huge.png" is too large for a layer.
RunCheckProbes FakeProbes()
{
    // The picture probes go by the name alone, so the files SetUp writes need not be real
    // pictures. They only have to exist and hold some bytes.
    RunCheckProbes probes;
    probes.openFont = [](const WatermarkSettings &watermark) { return watermark.font != "No such font"; };
    probes.canLoadPicture = [](const QString &path) { return !path.endsWith(".broken"); };
    probes.fitsLayerLimits = [](const QString &path) { return !path.endsWith("huge.png"); };
    return probes;
}

// Gives each test default settings and a scratch folder with one file for each watermark image
// fault. Tests change the copy in settings and leave the global Settings alone, so the copy can be
// renewed from it in the middle of a test.
class RunChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The job and Settings are global and outlive a test, so they are reset before the copy is
        // taken. Otherwise a test would start from whatever an earlier one left there.
        ResetConversionJob();
        LoadDefaultSettings(true);
        settings = Settings;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its files.
        ASSERT_TRUE(folder.isValid());
        picture = folder.filePath("mark.png");
        ASSERT_TRUE(WriteBytes(picture, "bytes"));
        // Each file isolates one reason. This one has content, so only canLoadPicture turns it
        // down; huge.png loads by name and fails only the layer limits; empty.png passes both
        // probes, so its refusal has to come from its size.
        ASSERT_TRUE(WriteBytes(folder.filePath("mark.broken"), "bytes"));
        ASSERT_TRUE(WriteBytes(folder.filePath("huge.png"), "bytes"));
        ASSERT_TRUE(WriteBytes(folder.filePath("empty.png"), ""));
    }

    // A request that passes every door's checks.
    RunCheckRequest Request(RunDoor door) const
    {
        // The request keeps a pointer to the fixture's record, not a copy, so a change made to
        // settings after this call is still seen by CheckRun. As the method is const, that pointer
        // leads to const settings, which is why a row's change is handed the record separately.
        RunCheckRequest request;
        request.door = door;
        request.settings = &settings;
        request.inputs = 1;
        // The path has no slash at its end. The convert action adds one during its check, and a
        // later test relies on that difference.
        request.outputFolder = folder.path();
        request.conversionType = "jpg";
        request.probes = FakeProbes();
        return request;
    }

    // Every request points at this record, so it has to be renewed before a new case whenever an
    // earlier one wrote to it.
    SettingsRecord settings;
    QTemporaryDir folder;
    // Full path of mark.png, the file that passes as a watermark image. It also serves as a path
    // that is not a folder and as an input of the wrong kind.
    QString picture;
};

// What one door should answer. The fields are compared one by one with the refusal of CheckRun, so
// a door that passes needs empty texts and a false withStatus as well as RunCheck::None.
struct Expected {
    RunCheck check;
    const char *text;
    const char *named;  // "@" stands for the scratch folder
    bool withStatus;
};

// One fault and the answer expected from each door. The change is a plain function pointer, so its
// lambda can capture nothing. The scratch folder is known only while a test runs and is therefore
// passed in as an argument.
struct Case {
    const char *what;
    void (*change)(RunCheckRequest &, SettingsRecord &, const QString &folder);
    Expected commandLine, convert, preview;
};

// Stores the path as it is given, so an empty string reaches the checks as an image watermark
// without an image.
void WatermarkImage(SettingsRecord &s, const QString &path)
{
    s.WatermarkSettings.doWatermark = DoWatermark::Image;
    s.WatermarkSettings.image = path;
}

// The answer of a door that finds nothing to refuse.
constexpr Expected kPasses{RunCheck::None, "", "", false};

// The columns follow the doors in the order command line, convert, preview. The command line puts
// "Error: " before its text and leaves named empty, while the other two name the font or image at
// fault. Where only the first column refuses, as for quality 0 or jobs 0, the other doors let the
// same value through.
const Case kCases[] = {
    {"nothing wrong", [](RunCheckRequest &, SettingsRecord &, const QString &) {}, kPasses, kPasses, kPasses},
    {"no input", [](RunCheckRequest &r, SettingsRecord &, const QString &) { r.inputs = 0; }, kPasses,
     {RunCheck::InputList, "Empty input files", "", true}, {RunCheck::InputList, "Empty input files", "", false}},
    {"no output folder", [](RunCheckRequest &r, SettingsRecord &, const QString &) { r.outputFolder.clear(); },
     kPasses, {RunCheck::OutputFolderEmpty, "Empty output folder", "", true}, kPasses},
    {"output folder missing",
     [](RunCheckRequest &r, SettingsRecord &, const QString &f) { r.outputFolder = f + "/missing"; },
     {RunCheck::OutputFolder, "Error: Invalid output folder", "", false},
     {RunCheck::OutputFolder, "Invalid output folder", "@/missing/", true}, kPasses},
    {"output folder is a file",
     [](RunCheckRequest &r, SettingsRecord &, const QString &f) { r.outputFolder = f + "/mark.png"; },
     {RunCheck::OutputFolder, "Error: Invalid output folder", "", false},
     {RunCheck::OutputFolder, "Invalid output folder", "@/mark.png/", true}, kPasses},
    {"conversion type in upper case", [](RunCheckRequest &r, SettingsRecord &, const QString &) { r.conversionType = "JPG"; },
     {RunCheck::ConversionType, "Error: Invalid conversion type", "", false}, kPasses, kPasses},
    {"bit depth 16", [](RunCheckRequest &, SettingsRecord &s, const QString &) { s.OutputSettings.jpgBpp = 16; },
     {RunCheck::OutputBpp, "Error: Invalid jpg-bpp value", "", false}, kPasses, kPasses},
    {"quality 0", [](RunCheckRequest &, SettingsRecord &s, const QString &) { s.OutputSettings.jpgQuality = 0; },
     {RunCheck::JpgQuality, "Error: Invalid jpg-quality value", "", false}, kPasses, kPasses},
    {"quality 101", [](RunCheckRequest &, SettingsRecord &s, const QString &) { s.OutputSettings.jpgQuality = 101; },
     {RunCheck::JpgQuality, "Error: Invalid jpg-quality value", "", false}, kPasses, kPasses},
    {"width 0 while resizing",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         // Both sizes are 0 and every door answers with the width, so the width is checked before
         // the height.
         s.TransformSettings.doImageResize = 1;
         s.TransformSettings.imageWidth = 0;
         s.TransformSettings.imageHeight = 0;
     },
     {RunCheck::Width, "Error: Invalid width value", "", false}, {RunCheck::Width, "Invalid width", "", true},
     {RunCheck::Width, "Invalid width", "", false}},
    {"height 0 while resizing",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         // A width of -5 gets past the width check, and the refusal falls on the height of 0.
         // Negative sizes are therefore not treated like 0.
         s.TransformSettings.doImageResize = 1;
         s.TransformSettings.imageWidth = -5;
         s.TransformSettings.imageHeight = 0;
     },
     {RunCheck::Height, "Error: Invalid height value", "", false}, {RunCheck::Height, "Invalid height", "", true},
     {RunCheck::Height, "Invalid height", "", false}},
    {"sizes 0 without resizing",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         // With resizing off the sizes are not checked, so the same width of 0 passes at every
         // door.
         s.TransformSettings.doImageResize = 0;
         s.TransformSettings.imageWidth = 0;
     },
     kPasses, kPasses, kPasses},
    {"brightness 101",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         s.AdjustmentSettings.doImageColorCorrection = 1;
         s.AdjustmentSettings.imageBrightness = 101;
     },
     {RunCheck::Brightness, "Error: Invalid brightness value", "", false}, kPasses, kPasses},
    {"contrast -101",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         s.AdjustmentSettings.doImageColorCorrection = 1;
         s.AdjustmentSettings.imageContrast = -101;
     },
     {RunCheck::Contrast, "Error: Invalid contrast value", "", false}, kPasses, kPasses},
    {"gamma 10",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         // The range of gamma counts only while colour correction is on. The next row keeps 10 but
         // switches the correction off, and then the command line passes too.
         s.AdjustmentSettings.doImageColorCorrection = 1;
         s.AdjustmentSettings.imageGamma = 10.0f;
     },
     {RunCheck::Gamma, "Error: Invalid gamma value", "", false}, kPasses, kPasses},
    {"gamma 10 without colour correction",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         s.AdjustmentSettings.doImageColorCorrection = 0;
         s.AdjustmentSettings.imageGamma = 10.0f;
     },
     kPasses, kPasses, kPasses},
    {"font that does not open",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         s.WatermarkSettings.doWatermark = DoWatermark::Text;
         s.WatermarkSettings.font = "No such font";
     },
     {RunCheck::WatermarkFont, "Error: Invalid watermark font", "", false},
     {RunCheck::WatermarkFont, "Invalid watermark font", "No such font", false},
     {RunCheck::WatermarkFont, "Invalid watermark font", "No such font", false}},
    {"no watermark image", [](RunCheckRequest &, SettingsRecord &s, const QString &) { WatermarkImage(s, ""); },
     {RunCheck::WatermarkImage, "Error: Invalid watermark image", "", false},
     {RunCheck::WatermarkImageEmpty, "Empty watermark image", "", false},
     {RunCheck::WatermarkImageEmpty, "Empty watermark image", "", false}},
    {"empty watermark image",
     [](RunCheckRequest &, SettingsRecord &s, const QString &f) { WatermarkImage(s, f + "/empty.png"); },
     {RunCheck::WatermarkImage, "Error: Invalid watermark image", "", false},
     {RunCheck::WatermarkImage, "Invalid watermark image", "@/empty.png", false},
     {RunCheck::WatermarkImage, "Invalid watermark image", "@/empty.png", false}},
    {"watermark image a folder", [](RunCheckRequest &, SettingsRecord &s, const QString &f) { WatermarkImage(s, f); },
     {RunCheck::WatermarkImage, "Error: Invalid watermark image", "", false},
     {RunCheck::WatermarkImage, "Invalid watermark image", "@", false},
     {RunCheck::WatermarkImage, "Invalid watermark image", "@", false}},
    {"watermark image that does not load",
     [](RunCheckRequest &, SettingsRecord &s, const QString &f) { WatermarkImage(s, f + "/mark.broken"); },
     {RunCheck::WatermarkImage, "Error: Invalid watermark image", "", false},
     {RunCheck::WatermarkImage, "Invalid watermark image", "@/mark.broken", false},
     {RunCheck::WatermarkImage, "Invalid watermark image", "@/mark.broken", false}},
    {"watermark image that loads",
     [](RunCheckRequest &, SettingsRecord &s, const QString &f) { WatermarkImage(s, f + "/mark.png"); }, kPasses,
     kPasses, kPasses},
    {"custom time no file can be given",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         // The largest 64-bit number serves as a time that cannot be set on a file. Only the
         // command line checks it before the run.
         s.AdvancedSettings.fileTimestamp = FileTimestamp::Custom;
         s.AdvancedSettings.customTimestamp = INT64_MAX;
     },
     {RunCheck::CustomTimestamp, "Error: Invalid file-timestamp-custom value", "", false}, kPasses, kPasses},
    {"jobs 0", [](RunCheckRequest &r, SettingsRecord &, const QString &) { r.jobs = 0; },
     {RunCheck::Jobs, "Error: Invalid jobs value", "", false}, kPasses, kPasses},
    {"skip existing with a changing name",
     [](RunCheckRequest &r, SettingsRecord &s, const QString &) {
         // This refusal has an empty text even on the command line. Its explanation is carried in
         // why, which the next test compares word for word.
         r.skipExisting = true;
         s.AdvancedSettings.filenameMask = "%rnd%";
     },
     {RunCheck::SkipExisting, "", "", false}, kPasses, kPasses},
    // Several faults: each door refuses with the first of its own order.
    {"no input, no folder, width 0 and a font that does not open",
     [](RunCheckRequest &r, SettingsRecord &s, const QString &) {
         // The command line accepts a request without inputs or folder, so its first fault is the
         // width, ahead of the font. The other two doors look at the input list before anything
         // else that is wrong here.
         r.inputs = 0;
         r.outputFolder.clear();
         s.TransformSettings.doImageResize = 1;
         s.TransformSettings.imageWidth = 0;
         s.WatermarkSettings.doWatermark = DoWatermark::Text;
         s.WatermarkSettings.font = "No such font";
     },
     {RunCheck::Width, "Error: Invalid width value", "", false}, {RunCheck::InputList, "Empty input files", "", true},
     {RunCheck::InputList, "Empty input files", "", false}},
    {"bit depth 16 and quality 0",
     [](RunCheckRequest &, SettingsRecord &s, const QString &) {
         // Both values are faulty and only the bit depth is reported, so it is checked before the
         // quality.
         s.OutputSettings.jpgBpp = 16;
         s.OutputSettings.jpgQuality = 0;
     },
     {RunCheck::OutputBpp, "Error: Invalid jpg-bpp value", "", false}, kPasses, kPasses},
};

} // namespace

TEST_F(RunChecksTest, EachDoorRefusesWithTheFirstOfItsChecks)
{
    // Each door is paired with a pointer to its column, so c.*expectedOf picks the right answer
    // without a switch over the doors.
    const std::pair<RunDoor, Expected Case::*> doors[] = {
        {RunDoor::CommandLine, &Case::commandLine},
        {RunDoor::ConvertAction, &Case::convert},
        {RunDoor::Preview, &Case::preview},
    };
    for (const Case &c : kCases) {
        for (const auto &[door, expectedOf] : doors) {
            const Expected &expected = c.*expectedOf;
            // The previous change wrote into this record, so it is restored before each run. The
            // change has to come after Request, because it edits the finished request as well as
            // the settings.
            settings = Settings;
            RunCheckRequest request = Request(door);
            c.change(request, settings, folder.path());
            const RunRefusal refusal = CheckRun(request).refusal;
            const QString context = QString("%1, door %2").arg(c.what).arg(int(door));
            EXPECT_EQ(refusal.check, expected.check) << context.toStdString();
            EXPECT_EQ(refusal.text, expected.text) << context.toStdString();
            // With a scratch folder of /tmp/x, "@/missing/" becomes "/tmp/x/missing/". The slash
            // at the end is the one the convert action adds before it checks the folder, which is
            // why "@/mark.png/" has it too.
            EXPECT_EQ(refusal.named, QString(expected.named).replace("@", folder.path())) << context.toStdString();
            EXPECT_EQ(refusal.withStatus, expected.withStatus) << context.toStdString();
        }
    }
}

// Covers the why of a refusal, which the table leaves out. It is filled where the check knows more
// than its text says and stays empty where it does not.
TEST_F(RunChecksTest, TheCommandLineSaysWhyWhereOnlyTheCheckKnows)
{
    RunCheckRequest request = Request(RunDoor::CommandLine);
    WatermarkImage(settings, folder.filePath("huge.png"));
    // Now both picture probes turn huge.png down, and the size must still be the reason given. By
    // the wording of that reason a square picture may have at most 8192 pixels a side, as 8192
    // times 8192 is 67108864.
    request.probes.canLoadPicture = [](const QString &) { return false; };
    const RunRefusal huge = CheckRun(request).refusal;
    EXPECT_EQ(huge.text, "Error: Invalid watermark image");
    EXPECT_EQ(huge.why, "watermark image " + folder.filePath("huge.png")
                            + ": larger than 32767 pixels a side or 67108864 pixels in all");

    // The settings still name huge.png, so the watermark remains at fault. The folder and
    // conversion type reasons below therefore also show that these two are checked before the
    // watermark.
    request = Request(RunDoor::CommandLine);
    request.outputFolder = folder.filePath("missing");
    EXPECT_EQ(CheckRun(request).refusal.why, "output folder " + folder.filePath("missing") + ": no such folder");
    request.outputFolder = picture;
    EXPECT_EQ(CheckRun(request).refusal.why, "output folder " + picture + ": not a folder");
    // The folder is made valid again so that the conversion type is the first fault left to
    // report.
    request.outputFolder = folder.path();
    request.conversionType = "png";
    EXPECT_EQ(CheckRun(request).refusal.why, "conversion type png: not one of jpg (in lower case)");
    request = Request(RunDoor::CommandLine);

    // This file fits the limits and merely fails to load, and the probe gives no more than a yes
    // or no. There is nothing to add to the text, so why is empty.
    WatermarkImage(settings, folder.filePath("mark.broken"));
    EXPECT_EQ(CheckRun(request).refusal.why, "");

    // Renewing the settings drops the watermark, which leaves the filename mask as the only fault.
    settings = Settings;
    request = Request(RunDoor::CommandLine);
    request.skipExisting = true;
    // The mask mixes a changing part with a steady one. One %rnd% is enough for a refusal, and the
    // reason quotes the whole mask and then the part to blame.
    settings.AdvancedSettings.filenameMask = "%rnd%-%original%";
    EXPECT_EQ(CheckRun(request).refusal.why,
              "--skip-existing: the filename mask %rnd%-%original% holds %rnd%, which names an output anew on "
              "every run, so an output made before cannot be found");
}

// Shows how far the checks got by the folder they return. It has its slash once the folder check
// was reached, whether or not a later check refuses.
TEST_F(RunChecksTest, TheConvertActionsFolderKeepsItsSlashOnceChecked)
{
    RunCheckRequest request = Request(RunDoor::ConvertAction);
    EXPECT_EQ(CheckRun(request).outputFolder, folder.path() + "/");
    // The input list is checked first, so the refusal comes before the folder is touched and it is
    // returned as it was given.
    request.inputs = 0;
    EXPECT_EQ(CheckRun(request).outputFolder, folder.path());
    request.inputs = 1;
    // The width is checked after the folder, so this refusal still returns the folder with its
    // slash.
    settings.TransformSettings.doImageResize = 1;
    settings.TransformSettings.imageWidth = 0;
    EXPECT_EQ(CheckRun(request).outputFolder, folder.path() + "/");
}

TEST_F(RunChecksTest, TheWindowsInputIsTakenUnlessEmptyOrOfAnotherKind)
{
    // The content is no real picture, yet the file is taken, so a damaged file is not sorted out
    // at this point.
    ASSERT_TRUE(WriteBytes(folder.filePath("picture.tga"), "bytes"));
    ASSERT_TRUE(WriteBytes(folder.filePath("empty.tga"), ""));
    EXPECT_TRUE(TakenAsInput(folder.filePath("picture.tga")));
    EXPECT_TRUE(TakenAsInput(folder.filePath("missing.tga")));  // the worker counts it as not converted
    EXPECT_FALSE(TakenAsInput(folder.filePath("empty.tga")));
    // mark.png exists and has content, so only its kind can be the reason here.
    EXPECT_FALSE(TakenAsInput(picture));
    EXPECT_FALSE(TakenAsInput(""));
}

/*
 * Checks how the configuration file becomes the global Settings record and how the record is saved
 * again. A fixture test works in its own temporary folder with a fixed desktop size; it fills
 * Settings from defaults, from a stored file or from text written on the spot, then compares
 * fields or saved bytes. Settings and the extension lists belong to the whole process, so a test
 * sets them up before it relies on them. The last test starts this same program as a child that
 * saves without end, kills it at varying moments and checks that the file is still complete.
 */
#include "engine/settings/default_settings.h"
#include "resources/configuration.h"

#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "platform/desktop.h"
#include "resources/ini_file.h"
#include "support/product_lists_guard.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <sys/stat.h>

namespace {

// Takes the place of the current time, in seconds, so that saved files do not differ from run to
// run.
constexpr int64_t FixedNow = 1798761600;

DesktopSize FullHd() { return {1920, 1080}; }

// The windowed defaults on a 1920 x 1080 desktop with "now" fixed.
void LoadFixedDefaults()
{
    // The defaults must be loaded first, as loading fills the whole record and would overwrite the
    // two fixed times.
    LoadDefaultSettings(false);
    Settings.GeneralSettings.updateDate = FixedNow;
    Settings.AdvancedSettings.customTimestamp = FixedNow;
}

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDesktopSizeProvider(FullHd);
        path = folder.filePath("config.ini");
    }
    void TearDown() override
    {
        // The provider is set for the whole process and outlives the fixture, so it is taken out
        // again rather than left to later tests.
        SetDesktopSizeProvider(nullptr);
    }

    // Loads a file holding the given text.
    void LoadText(const QByteArray &text)
    {
        // If the write fails, only this helper returns: nothing is loaded, and the calling test
        // goes on with Settings as they were.
        ASSERT_TRUE(WriteBytes(path, text));
        LoadConfiguration(path);
    }

    // Tests assign the extension lists and do not put them back themselves. The fixture is built
    // anew for each test, so this member lives exactly as long as one test.
    const ProductListsGuard productLists;
    QTemporaryDir folder;
    QString path;
};

} // namespace

// The comparison is byte for byte, so a new key, another order, a changed default or a different
// line ending fails here until the stored file is brought into line.
TEST_F(ConfigurationTest, DefaultSettingsAreSavedInTheGoldenLayout)
{
    LoadFixedDefaults();
    ASSERT_TRUE(SaveConfiguration(path));
    EXPECT_EQ(ReadBytes(path), ReadBytes(TestDataPath("config/default-settings.ini")));
}

TEST_F(ConfigurationTest, EveryKeyReadsIntoItsFieldAndIsWrittenBackUnchanged)
{
    // With every format in the lists, every key of the file is written.
    InputExtensions = {"tga", "gif", "ico", "tiff", "dds", "raw"};
    OutputExtensions = {"bmp", "dds", "exr", "gif", "hdr", "ico", "j2k", "jng", "jp2", "jpg", "jxr", "pbm",
                        "pcx", "pfm", "pgm", "png", "ppm", "psd", "tga", "tiff", "wbmp", "webp", "xpm"};
    const QString source = TestDataPath("config/every-key.ini");
    LoadConfiguration(source);

    // A reference to the global record, not a copy. The values in the file mostly differ from the
    // defaults, such as quality 77 against 95, so a key that is not read, or is read into the
    // wrong field, shows up.
    const SettingsRecord &s = Settings;
    EXPECT_EQ(s.GeneralSettings.language, "xx");
    EXPECT_EQ(s.GeneralSettings.updateRange, UpdateRange::Every6Months);
    EXPECT_EQ(s.GeneralSettings.updateDate, 1700000123);
    EXPECT_EQ(s.WindowSettings.isMaximized, 1);
    EXPECT_EQ(s.WindowSettings.width, 811);
    EXPECT_EQ(s.WindowSettings.height, 422);
    EXPECT_EQ(s.WindowSettings.x, -33);
    EXPECT_EQ(s.WindowSettings.y, 44);
    EXPECT_EQ(s.InterfaceSettings.uiTheme, QString::fromUtf8("\xC3\xB8rsted"));
    EXPECT_EQ(static_cast<int>(s.InterfaceSettings.uiSize), 7);  // out of range, kept as read
    EXPECT_EQ(s.InputSettings.gifFrameLoading, FrameLoading::First);
    EXPECT_EQ(s.InputSettings.tiffFrameLoading, FrameLoading::Last);
    EXPECT_EQ(s.InputSettings.ddsLoadAs, DdsLoadAs::Rgba);
    EXPECT_EQ(s.InputSettings.rawLoadAs, RawLoadAs::Rgb48);
    EXPECT_EQ(s.InputSettings.rawImageHeight, 480);
    EXPECT_EQ(s.OutputSettings.format, "png");
    EXPECT_EQ(s.OutputSettings.jpgQuality, 77);
    EXPECT_EQ(s.OutputSettings.jpgSaveAs, JpgSaveAs::Progressive);
    EXPECT_EQ(s.OutputSettings.pngInterlaced, 1);
    EXPECT_EQ(s.OutputSettings.tiffColorModel, TiffColorModel::Lab);
    EXPECT_EQ(s.OutputSettings.xpmBpp, 9);
    EXPECT_EQ(s.TransformSettings.imageRotation, 270);
    EXPECT_EQ(s.TransformSettings.imageRotationBackColor, "123456");
    EXPECT_EQ(s.TransformSettings.keepAspectRatio, 0);
    EXPECT_EQ(s.TransformSettings.imageResizeAlgorithm, ImageResizeAlgorithm::Lanczos);
    EXPECT_EQ(s.AdjustmentSettings.imageBrightness, -40);
    EXPECT_FLOAT_EQ(s.AdjustmentSettings.imageGamma, 2.34f);
    EXPECT_EQ(s.AdjustmentSettings.imageThreshold, 200);
    EXPECT_EQ(s.FrameSettings.solidBottomColor, "DD0044");
    EXPECT_EQ(s.FrameSettings.solidOpacity, 128);
    EXPECT_EQ(s.WatermarkSettings.doWatermark, DoWatermark::Image);
    EXPECT_EQ(s.WatermarkSettings.text, QString::fromUtf8("%filename% \xE2\x80\x93 \xC2\xA9 %yyyy%%eol%second line"));
    EXPECT_EQ(s.WatermarkSettings.fontStyle, FontStyle::BoldItalic);
    EXPECT_EQ(s.WatermarkSettings.textXOffset, -15);
    // The key name occurs in two groups; the transform's rotation is 270 above, so a mix-up of the
    // two would be seen.
    EXPECT_EQ(s.WatermarkSettings.imageRotation, 90);  // the second "Image Rotation"
    EXPECT_EQ(s.WatermarkSettings.image, "/home/user/Pictures/logo mark.png");
    EXPECT_EQ(s.WatermarkSettings.imageScale, 175);
    EXPECT_EQ(s.AdvancedSettings.filenameMask, "%filename%_%n%.%ext%");
    EXPECT_EQ(s.AdvancedSettings.fileTimestamp, FileTimestamp::Custom);
    EXPECT_EQ(s.AdvancedSettings.customTimestamp, 1600000000);
    EXPECT_EQ(s.AdvancedSettings.outFoldersHistory, OutFoldersHistory::CleanOnExit);
    EXPECT_EQ(s.AdvancedSettings.outFoldersNumber, 17);
    EXPECT_EQ(s.FileSettings.recentOutFolders, "/srv/out/\t/home/user/Pictures/converted/");

    ASSERT_TRUE(SaveConfiguration(path));
    // Also covers keys without a check above: one that was dropped or altered on the way in would
    // be written back differently.
    EXPECT_EQ(ReadBytes(path), ReadBytes(source));
}

TEST_F(ConfigurationTest, FormatKeysFollowTheProductListsInListOrder)
{
    // Set before the defaults are loaded, because the default input format follows the list: with
    // "raw" in front, the saved Format is "raw" and not "tga".
    OutputExtensions = {"png", "jpg"};
    InputExtensions = {"raw", "tga"};
    LoadFixedDefaults();
    ASSERT_TRUE(SaveConfiguration(path));
    const IniDocument document = ParseIniText(ReadBytes(path));
    const auto keysOf = [&](const char *name) {
        QStringList keys;
        // A missing group yields an empty list, so the comparison fails with a readable difference
        // instead of following a null pointer.
        if (const IniGroup *group = FindIniGroup(document, name)) {
            for (const IniKey &key : group->keys)
                keys << key.name;
        }
        return keys;
    };
    // The PNG keys come before the JPG keys because "png" is first in the list, and formats
    // outside the list have no keys at all.
    EXPECT_EQ(keysOf("Output"), (QStringList{"Format", "PNG BPP", "PNG Compression", "PNG Interlaced", "JPG BPP",
                                             "JPG Quality", "JPG Chroma", "JPG Save As"}));
    EXPECT_EQ(keysOf("Input"), (QStringList{"Format", "RAW Load As", "RAW Header Size", "RAW Image Width",
                                            "RAW Image Height", "RAW Tone Mapping"}));
    EXPECT_EQ(*FindIniValue(document, "Input", "Format"), "raw");
}

TEST_F(ConfigurationTest, HandEditedFilesReadAsExpected)
{
    // Each case gives a title for failure messages, the text of the file and the check to run on
    // the loaded record.
    const struct {
        const char *name;
        QByteArray text;
        std::function<void(const SettingsRecord &)> check;
    } cases[] = {
        {"no CFG: mask gains the extension, raw codes move up",
         "[Advanced]\nFilename Mask = %filename%\n[Input]\nRAW Load As = 1\n",
         [](const SettingsRecord &s) {
             // A file without CFG is read as an old one and converted while loading: the mask gets
             // its extension, and raw code 1 gives Rgb24, where the same code in a CFG 17 file
             // gives Rgb8.
             EXPECT_EQ(s.AdvancedSettings.filenameMask, "%filename%.%ext%");
             EXPECT_EQ(s.InputSettings.rawLoadAs, RawLoadAs::Rgb24);
         }},
        {"CFG 10: the extension placeholder is matched case-sensitively",
         "[General]\nCFG = 10\n[Advanced]\nFilename Mask = %FILENAME%.%EXT%\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.AdvancedSettings.filenameMask, "%FILENAME%.%EXT%.%ext%"); }},
        {"CFG 11 keeps the mask",
         "[General]\nCFG = 11\n[Advanced]\nFilename Mask = %filename%\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.AdvancedSettings.filenameMask, "%filename%"); }},
        {"CFG 13 with RAW Load As 1",
         "[General]\nCFG = 13\n[Input]\nRAW Load As = 1\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.InputSettings.rawLoadAs, RawLoadAs::Rgb24); }},
        {"CFG 17 with RAW Load As 1",
         "[General]\nCFG = 17\n[Input]\nRAW Load As = 1\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.InputSettings.rawLoadAs, RawLoadAs::Rgb8); }},
        {"CFG 13 with RAW Load As at the top of the 32-bit range",
         "[General]\nCFG = 13\n[Input]\nRAW Load As = 2147483647\n",
         [](const SettingsRecord &s) {
             // The largest code must stay as it is, since moving it up by one would overflow a
             // 32-bit integer.
             EXPECT_EQ(static_cast<int32_t>(s.InputSettings.rawLoadAs), std::numeric_limits<int32_t>::max());
         }},
        {"CFG 13 with RAW Load As -1",
         "[General]\nCFG = 13\n[Input]\nRAW Load As = -1\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.InputSettings.rawLoadAs, RawLoadAs::Rgb8); }},
        {"CFG 13 with RAW Load As 0",
         "[General]\nCFG = 13\n[Input]\nRAW Load As = 0\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.InputSettings.rawLoadAs, RawLoadAs::Auto); }},
        {"other case and no spaces around the equals sign",
         "[output]\r\njpg quality=80\r\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.OutputSettings.jpgQuality, 80); }},
        {"letters in a number give 0, not the default",
         "[Output]\nJPG Quality = abc\n[Adjustment]\nImage Gamma = abc\n",
         [](const SettingsRecord &s) {
             // Only an absent key takes the load default, 95 for the quality and 1.0 for the
             // gamma. A key that is present but unreadable counts as 0.
             EXPECT_EQ(s.OutputSettings.jpgQuality, 0);
             EXPECT_EQ(s.AdjustmentSettings.imageGamma, 0.0f);
         }},
        {"an empty text key gives an empty text",
         "[Interface]\nUI Theme =\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.InterfaceSettings.uiTheme, ""); }},
        {"a duplicated group: only the first is read",
         "[Output]\nJPG Quality = 80\n[Frame]\nSolid Left = 3\n[Output]\nJPG Quality = 70\nFormat = png\n",
         [](const SettingsRecord &s) {
             // The second [Output] group is ignored as a whole: 70 does not replace 80, and its
             // Format does not fill the gap left by the first, so the format is the default.
             // Groups between the two are still read.
             EXPECT_EQ(s.OutputSettings.jpgQuality, 80);
             EXPECT_EQ(s.OutputSettings.format, "jpg");
             EXPECT_EQ(s.FrameSettings.solidLeft, 3);
         }},
        {"a key is looked up only inside its own group",
         "[General]\nJPG Quality = 50\nImage Rotation = 30\n[Watermark]\nImage Rotation = 60\n",
         [](const SettingsRecord &s) {
             // Both stray keys in [General] have no effect, so the quality and the transform's
             // rotation are at their defaults, while the watermark's rotation comes from its own
             // group.
             EXPECT_EQ(s.OutputSettings.jpgQuality, 95);
             EXPECT_EQ(s.TransformSettings.imageRotation, 0);
             EXPECT_EQ(s.WatermarkSettings.imageRotation, 60);
         }},
        {"missing keys take their load defaults",
         "[General]\nCFG = 17\n",
         [](const SettingsRecord &s) {
             EXPECT_EQ(s.GeneralSettings.language, "en");
             EXPECT_EQ(s.GeneralSettings.saveWindowPosition, 1);
             // A file that exists but lacks the window keys gives this fixed position, whereas a
             // missing file gives a centred window.
             EXPECT_EQ(s.WindowSettings.x, 100);
             EXPECT_EQ(s.WindowSettings.y, 100);
             EXPECT_EQ(s.WindowSettings.width, 510);
             EXPECT_EQ(s.WindowSettings.height, 260);
             EXPECT_EQ(s.InputSettings.format, "tga");
             EXPECT_EQ(s.InputSettings.rawToneMapping, RawToneMapping::Al);
             EXPECT_EQ(s.OutputSettings.format, "jpg");
             EXPECT_EQ(s.OutputSettings.jpgQuality, 95);
             EXPECT_EQ(s.TransformSettings.keepAspectRatio, 1);
             EXPECT_EQ(s.AdjustmentSettings.imageGamma, 1.0f);
             EXPECT_EQ(s.WatermarkSettings.textPosition, WatermarkPosition::BottomRight);
             EXPECT_EQ(s.AdvancedSettings.filenameMask, "%filename%.%ext%");
             // There is no fixed default to compare with, so the date is only required to be later
             // than ten years of 365 days before FixedNow.
             EXPECT_GT(s.GeneralSettings.updateDate, FixedNow - 86400 * 365 * 10);
         }},
        {"eight-bit fields keep the low eight bits",
         "[Advanced]\nOut Folders Number = 300\nKeep Subfolders = 256\n",
         [](const SettingsRecord &s) {
             // 300 keeps its low eight bits, 300 - 256 = 44, and only then meets the range of 1 to
             // 50; limiting first would give 50. In the same way 256 becomes 0, which turns the
             // option off.
             EXPECT_EQ(s.AdvancedSettings.outFoldersNumber, 44);
             EXPECT_EQ(s.AdvancedSettings.keepSubfolders, 0);
         }},
        {"a recent-folder count outside the preferences' range takes its nearest end",
         "[Advanced]\nOut Folders Number = 0\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.AdvancedSettings.outFoldersNumber, 1); }},
        {"negative recent-folder count", "[Advanced]\nOut Folders Number = -7\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.AdvancedSettings.outFoldersNumber, 1); }},
        {"recent-folder count as text", "[Advanced]\nOut Folders Number = many\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.AdvancedSettings.outFoldersNumber, 1); }},
        {"recent-folder count above the range", "[Advanced]\nOut Folders Number = 99\n",
         [](const SettingsRecord &s) { EXPECT_EQ(s.AdvancedSettings.outFoldersNumber, 50); }},
        {"without a byte-order mark the text is Latin-1; tabs inside a value stay",
         "[Watermark]\nText = caf\xE9\n[File]\nRecent Out Folders = \t /a/\t/b/ \t\n",
         [](const SettingsRecord &s) {
             // The single byte 0xE9 is the letter that UTF-8 writes as C3 A9. In the folder list
             // the blanks and tabs at both ends are dropped, but the tab between the two folders
             // separates them and must stay.
             EXPECT_EQ(s.WatermarkSettings.text, QString::fromUtf8("caf\xC3\xA9"));
             EXPECT_EQ(s.FileSettings.recentOutFolders, "/a/\t/b/");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a field that the load fails to set could pass with the value left by
        // the case before.
        Settings = SettingsRecord{};
        LoadText(c.text);
        c.check(Settings);
    }
}

TEST_F(ConfigurationTest, AMissingFileGivesTheWindowedDefaults)
{
    Settings = SettingsRecord{};
    // Not even the folder exists, so the load has to cope with a path that cannot be opened.
    LoadConfiguration(folder.filePath("missing/config.ini"));
    EXPECT_EQ(Settings.GeneralSettings.cfg, CurrentConfigurationVersion);
    // The value fits a window 510 wide on the fixed desktop: (1920 - 510) / 2 = 705.
    EXPECT_EQ(Settings.WindowSettings.x, 705);  // centred on the desktop
    EXPECT_EQ(Settings.AdvancedSettings.filenameMask, "%filename%.%ext%");
    EXPECT_EQ(Settings.TransformSettings.keepAspectRatio, 1);
}

TEST_F(ConfigurationTest, AFifoOrDeviceGivesTheWindowedDefaultsAtOnce)
{
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here;
    // /dev/zero can be opened but never ends. A loader that treated either as a plain file would
    // hang the test instead of failing it.
    const QString fifo = folder.filePath("fifo.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // This path hides the fixture's member of the same name inside the loop.
    for (const QString &path : {fifo, QStringLiteral("/dev/zero")}) {
        Settings = SettingsRecord{};
        LoadConfiguration(path);
        EXPECT_EQ(Settings.GeneralSettings.cfg, CurrentConfigurationVersion);
        EXPECT_EQ(Settings.OutputSettings.jpgQuality, 95);
    }
}

TEST_F(ConfigurationTest, WithoutWindowPositionTheWindowGroupIsEmptyAndTheNextStartUsesLoadDefaults)
{
    LoadFixedDefaults();
    Settings.GeneralSettings.saveWindowPosition = 0;
    // None of these values equals a load default, so a single one that reached the file would show
    // in the checks after loading.
    Settings.WindowSettings = {1, 5, 6, 700, 300};
    ASSERT_TRUE(SaveConfiguration(path));
    const QByteArray bytes = ReadBytes(path);
    // The group's header is still written, with no key between it and the separator line that
    // closes it.
    EXPECT_TRUE(bytes.contains("Save Window Position = 0\r\n; \r\n[Window]\r\n; \r\n[Interface]\r\n"));

    LoadConfiguration(path);
    // The file exists, so the window returns to the fixed 100, 100 and not to the centre of the
    // desktop.
    EXPECT_EQ(Settings.WindowSettings.isMaximized, 0);
    EXPECT_EQ(Settings.WindowSettings.x, 100);
    EXPECT_EQ(Settings.WindowSettings.y, 100);
    EXPECT_EQ(Settings.WindowSettings.width, 510);
    EXPECT_EQ(Settings.WindowSettings.height, 260);
}

TEST_F(ConfigurationTest, SavedValuesReadBackAndLineBreaksCannotSpillIntoOtherKeys)
{
    LoadFixedDefaults();
    // Saved with six digits, so the value read back is 0.333333. The check below compares with
    // that, as the difference from the original is too large for EXPECT_FLOAT_EQ.
    Settings.AdjustmentSettings.imageGamma = 0.3333333f;
    // Needs more than 32 bits: the low 32 bits of this number are all zero, so a narrower step on
    // the way out or in would lose it entirely.
    Settings.GeneralSettings.updateDate = int64_t(1) << 40;  // past 2038
    // Written as it stands, this would start an [Advanced] group with a mask of its own.
    Settings.WatermarkSettings.image = "/tmp/a\n[Advanced]\nFilename Mask = ../x";
    Settings.FileSettings.recentOutFolders = "/one/\t/two/";
    ASSERT_TRUE(SaveConfiguration(path));
    EXPECT_TRUE(ReadBytes(path).contains("Image Gamma = 0.333333\r\n"));

    Settings = SettingsRecord{};
    LoadConfiguration(path);
    EXPECT_FLOAT_EQ(Settings.AdjustmentSettings.imageGamma, 0.333333f);
    EXPECT_EQ(Settings.GeneralSettings.updateDate, int64_t(1) << 40);
    // Each line break was saved as one space, so the whole text stays a single value and the real
    // mask below keeps its default.
    EXPECT_EQ(Settings.WatermarkSettings.image, "/tmp/a [Advanced] Filename Mask = ../x");
    EXPECT_EQ(Settings.AdvancedSettings.filenameMask, "%filename%.%ext%");
    EXPECT_EQ(Settings.FileSettings.recentOutFolders, "/one/\t/two/");
}

TEST_F(ConfigurationTest, ASaveThatCannotBeMadeFailsAndChangesNothing)
{
    LoadFixedDefaults();
    ASSERT_TRUE(WriteBytes(folder.filePath("plain-file"), "x"));
    // In the first case a plain file stands where the folder should be, in the second the folder
    // is missing; a save reports failure and does not create it.
    EXPECT_FALSE(SaveConfiguration(folder.filePath("plain-file/config.ini")));
    EXPECT_FALSE(SaveConfiguration(folder.filePath("no-such-folder/config.ini")));

    // A folder standing where the file should be stays a folder.
    ASSERT_TRUE(QDir(folder.path()).mkpath("config.ini/inside"));
    EXPECT_FALSE(SaveConfiguration(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plain-file"});
}

namespace {

// Carries the path of the file from the test to its child process, which saves to it.
const char *const SaveLoopPathVariable = "MORVALE_TEST_SAVE_LOOP_PATH";

// About 429,000 characters, so that a save takes long enough for a kill to fall inside it. The tag
// is part of each entry, so lists with different tags share none, and a mixture of two saves
// matches no whole list.
QString LargeFolderList(char tag)
{
    QStringList folders;
    for (int i = 0; i < 20000; ++i)
        folders << QStringLiteral("/data/%1/folder-%2/").arg(QLatin1Char(tag)).arg(i);
    return folders.join(QLatin1Char('\t'));
}

// Changes whenever the file is rewritten in place or replaced.
struct FileStamp {
    ino_t inode = 0;
    timespec modified{};
    bool operator!=(const FileStamp &other) const
    {
        // The inode tells a replaced file and the time one rewritten in place. Both are needed, as
        // the number of a deleted file may be given out again.
        return inode != other.inode || modified.tv_sec != other.modified.tv_sec ||
               modified.tv_nsec != other.modified.tv_nsec;
    }
};

FileStamp StampOf(const QString &path)
{
    struct stat status {};
    // A missing file gives an all-zero stamp, which differs from the stamp of an existing one.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_ino, status.st_mtim};
}

} // namespace

// Run only as the child of the test below: saves large settings until killed.
TEST(ConfigurationSaveChild, DISABLED_SavesUntilKilled)
{
    const QString path = qEnvironmentVariable(SaveLoopPathVariable);
    // Without the variable the test fails at once; otherwise it would enter a loop that has no end
    // of its own.
    ASSERT_FALSE(path.isEmpty());
    LoadDefaultSettings(false);
    const QString lists[] = {LargeFolderList('b'), LargeFolderList('c')};
    for (int round = 0;; ++round) {
        // The content changes with each save, so old and new bytes can be told apart if they are
        // ever mixed.
        Settings.FileSettings.recentOutFolders = lists[round % 2];
        // The result is not looked at: the parent judges by the file alone.
        SaveConfiguration(path);
    }
}

TEST_F(ConfigurationTest, AProcessKilledDuringASaveLeavesACompleteFile)
{
    LoadFixedDefaults();
    // The first complete file comes from the parent, under a tag that the child does not use.
    Settings.FileSettings.recentOutFolders = LargeFolderList('a');
    ASSERT_TRUE(SaveConfiguration(path));
    const QStringList complete = {LargeFolderList('a'), LargeFolderList('b'), LargeFolderList('c')};

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(SaveLoopPathVariable, path);
    for (int round = 0; round < 12; ++round) {
        // Taken before the child starts, so its first save cannot be missed.
        const FileStamp before = StampOf(path);
        QProcess child;
        child.setProcessEnvironment(environment);
        // The child is this same program; its test is disabled for ordinary runs, so both
        // arguments are needed to run it and nothing else.
        child.start(QFileInfo("/proc/self/exe").canonicalFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=ConfigurationSaveChild.*"});
        ASSERT_TRUE(child.waitForStarted());
        // Once the child has saved at least once, kill it at a varying point of a later save.
        bool saved = false;
        // Waits at most 1000 times 10 ms, about ten seconds, for the child's first save.
        for (int wait = 0; wait < 1000 && !saved; ++wait) {
            QThread::msleep(10);
            saved = StampOf(path) != before;
        }
        // Over the twelve rounds the delays are 0, 7, 14, 21, 28, 35, 42, 4, 11, 18, 25 and 32 ms,
        // all different.
        QThread::msleep((round * 7) % 45);
        // On Linux this sends SIGKILL, which the child cannot catch, so it has no chance to finish
        // or tidy up a save.
        child.kill();
        child.waitForFinished();
        ASSERT_TRUE(saved) << "round " << round;

        const QByteArray bytes = ReadBytes(path);
        // A complete file ends with the separator line of its last group, so one that was cut
        // short is noticed here.
        ASSERT_TRUE(bytes.endsWith("\r\n; \r\n")) << "round " << round;
        const IniDocument document = ParseIniText(bytes);
        const QString *folders = FindIniValue(document, "File", "Recent Out Folders");
        ASSERT_NE(folders, nullptr) << "round " << round;
        // Which save was the last to finish is a matter of timing, so any of the three lists will
        // do, but only in full.
        EXPECT_TRUE(complete.contains(*folders)) << "round " << round;
    }
}


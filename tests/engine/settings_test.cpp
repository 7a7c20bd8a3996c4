/*
 * Checks the default settings and the integer codes behind the settings enumerations. Each
 * settings test calls LoadDefaultSettings, which refills the global Settings record, and then
 * reads that record, so a result that must outlive the next load is copied first. The window
 * position depends on the desktop size, so a test can install a function with a fixed size before
 * it loads, and the fixture removes that function afterwards.
 */
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "engine/settings/settings_catalogue.h"
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>


namespace {

DesktopSize FullHd() { return {1920, 1080}; }
// Smaller than the default 510 by 260 window in both directions, so centring alone would give
// negative coordinates.
DesktopSize Narrow() { return {500, 200}; }

class SettingsTest : public ::testing::Test {
protected:
    // The provider outlives the test that set it. Without this reset a fixed desktop would carry
    // over into NoScreenCountsAsAnEmptyDesktop, which installs none of its own.
    void TearDown() override { SetDesktopSizeProvider(nullptr); }
};

} // namespace

TEST_F(SettingsTest, CommandLineAndWindowedDefaultsDifferOnlyInAspectRatio)
{
    SetDesktopSizeProvider(FullHd);
    LoadDefaultSettings(false);
    const SettingsRecord windowed = Settings;
    LoadDefaultSettings(true);
    SettingsRecord commandLine = Settings;
    // "now" is read anew at each call.
    commandLine.GeneralSettings.updateDate = windowed.GeneralSettings.updateDate;
    // Left as they are, these two time fields could add rows to the list below whenever the clock
    // moves between the two loads.
    commandLine.AdvancedSettings.customTimestamp = windowed.AdvancedSettings.customTimestamp;

    // Collecting the names rather than a count makes a failure print which rows differ, each as
    // group/key.
    QStringList differing;
    for (const SettingRow &row : SettingsCatalogue())
        if (!SameSettingValue(row, windowed, commandLine))
            differing << QString::fromLatin1(row.group) + "/" + QString::fromLatin1(row.key);
    EXPECT_EQ(differing, QStringList{"Transform/Keep Aspect Ratio"});
    EXPECT_EQ(windowed.TransformSettings.keepAspectRatio, 1);
    EXPECT_EQ(commandLine.TransformSettings.keepAspectRatio, 0);
}

TEST_F(SettingsTest, DefaultValuesOfEachGroup)
{
    LoadDefaultSettings(false);
    EXPECT_EQ(Settings.GeneralSettings.cfg, 17);
    EXPECT_EQ(Settings.GeneralSettings.language, "en");
    EXPECT_EQ(Settings.GeneralSettings.updateRange, UpdateRange::EveryMonth);
    EXPECT_EQ(Settings.GeneralSettings.saveWindowPosition, 1);
    EXPECT_EQ(Settings.WindowSettings.width, 510);
    EXPECT_EQ(Settings.WindowSettings.height, 260);
    EXPECT_EQ(Settings.InterfaceSettings.uiTheme, "handdrawn");
    EXPECT_EQ(Settings.InterfaceSettings.uiSize, UiSize::Large);
    EXPECT_EQ(Settings.InputSettings.format, "tga");
    EXPECT_EQ(Settings.InputSettings.rawToneMapping, RawToneMapping::Al);
    EXPECT_EQ(Settings.OutputSettings.format, "jpg");
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 95);
    EXPECT_EQ(Settings.OutputSettings.jpgBpp, 0);
    EXPECT_EQ(Settings.TransformSettings.imageRotationBackColor, "000000");
    EXPECT_EQ(Settings.TransformSettings.imageResizeAlgorithm, ImageResizeAlgorithm::Bicubic);
    EXPECT_FLOAT_EQ(Settings.AdjustmentSettings.imageGamma, 1.0f);
    EXPECT_EQ(Settings.FrameSettings.solidOpacity, 255);
    EXPECT_EQ(Settings.WatermarkSettings.fonts, "Arial,Tahoma,Verdana");
    EXPECT_EQ(Settings.WatermarkSettings.font, "Arial");
    EXPECT_EQ(Settings.WatermarkSettings.fontSize, 14);
    EXPECT_EQ(Settings.WatermarkSettings.fontColor, "FFFFFF");
    EXPECT_EQ(Settings.WatermarkSettings.backOpacity, 1);
    EXPECT_EQ(Settings.WatermarkSettings.textPosition, WatermarkPosition::BottomRight);
    EXPECT_EQ(Settings.WatermarkSettings.imageXOffset, 10);
    EXPECT_EQ(Settings.WatermarkSettings.textScale, 10);
    EXPECT_TRUE(Settings.WatermarkSettings.text.contains(QStringLiteral("Tovask")));
    EXPECT_EQ(Settings.AdvancedSettings.filenameMask, "%filename%.%ext%");
    EXPECT_EQ(Settings.AdvancedSettings.outFoldersHistory, OutFoldersHistory::KeepFolders);
    EXPECT_EQ(Settings.AdvancedSettings.outFoldersNumber, 5);
    EXPECT_EQ(Settings.AdvancedSettings.keepSubfolders, 1);
    EXPECT_EQ(Settings.FileSettings.recentOutFolders, "");
    // Both fields have to come from one clock reading within a load; two readings could fall on
    // either side of a tick.
    EXPECT_EQ(Settings.GeneralSettings.updateDate, Settings.AdvancedSettings.customTimestamp);
}

TEST_F(SettingsTest, DefaultWindowPositionFollowsTheDesktop)
{
    SetDesktopSizeProvider(FullHd);
    LoadDefaultSettings(false);
    // Centred: (1920 - 510) / 2 = 705 and (1080 - 260) / 2 = 410.
    EXPECT_EQ(Settings.WindowSettings.x, 705);
    EXPECT_EQ(Settings.WindowSettings.y, 410);

    SetDesktopSizeProvider(Narrow);
    LoadDefaultSettings(false);
    // Centring would give (500 - 510) / 2 = -5 and (200 - 260) / 2 = -30; the position becomes
    // 100, 100 instead.
    EXPECT_EQ(Settings.WindowSettings.x, 100);
    EXPECT_EQ(Settings.WindowSettings.y, 100);
}

TEST_F(SettingsTest, NoScreenCountsAsAnEmptyDesktop)
{
    // As in a headless command-line run: no application object, so no screen.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "another test in this process created an application object";
    // No provider is set here. An application object could bring a screen with it and move the
    // window away from 100, 100, hence the skip above.
    LoadDefaultSettings(true);
    EXPECT_EQ(Settings.WindowSettings.x, 100);
    EXPECT_EQ(Settings.WindowSettings.y, 100);
}

TEST(UiSizePixelsTest, CodesOutsideTheListMeanSixteen)
{
    EXPECT_EQ(UiSizePixels(UiSize::Small), 16);
    EXPECT_EQ(UiSizePixels(UiSize::Medium), 24);
    EXPECT_EQ(UiSizePixels(UiSize::Large), 32);
    EXPECT_EQ(UiSizePixels(UiSize::ExtraLarge), 48);
    EXPECT_EQ(UiSizePixels(UiSize::Huge), 64);
    // A code that matches none of the sizes gets the same 16 pixels as Small.
    EXPECT_EQ(UiSizePixels(static_cast<UiSize>(7)), 16);
}

TEST(EnumerationCodesTest, CodesMatchTheStoredIntegers)
{
    // These integers are what gets stored, so reordering or inserting enumerators would change the
    // meaning of saved settings.
    EXPECT_EQ(static_cast<int>(UpdateRange::Never), 5);
    EXPECT_EQ(static_cast<int>(TiffCompression::LogLuv), 8);
    EXPECT_EQ(static_cast<int>(ImageResizeAlgorithm::Lanczos), 5);
    EXPECT_EQ(static_cast<int>(WatermarkPosition::BottomRight), 8);
    EXPECT_EQ(static_cast<int>(FontEffect::Strikeout), 2);
    EXPECT_EQ(static_cast<int>(JpgSaveAs::Progressive), 3);
    // The widths of the underlying types are pinned too: one byte here, four for UpdateRange.
    EXPECT_EQ(sizeof(ImageResizeAlgorithm), 1u);
    EXPECT_EQ(sizeof(UpdateRange), 4u);
}

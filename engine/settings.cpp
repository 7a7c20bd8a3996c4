/*
 * Holds the process-wide settings record and fills it with defaults. LoadDefaultSettings builds a
 * local record from the clock, the desktop size and the format lists, then assigns it to Settings
 * in one step. The window position comes from two helpers that centre the default window. The
 * format lists have to be filled before the call, or the default formats come out empty.
 */
#include "engine/settings.h"

#include "engine/formats.h"
#include "platform/desktop.h"
#include "platform/local_time.h"

SettingsRecord Settings;

const QString DefaultWatermarkText = QStringLiteral("Copyright \u00A9 2026 Tovask");
const QString DefaultColorList =
    QStringLiteral("000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF");

// The return after the switch gives a value outside the enumeration the small size instead of
// leaving the function without a result.
int UiSizePixels(UiSize size)
{
    switch (size) {
    case UiSize::Small: return 16;
    case UiSize::Medium: return 24;
    case UiSize::Large: return 32;
    case UiSize::ExtraLarge: return 48;
    case UiSize::Huge: return 64;
    }
    return 16;
}

// Centres a window 510 pixels wide: a desktop of 1920 gives (1920 - 510) / 2 = 705. A desktop no
// wider than the window, or a width of 0, gives 100 rather than a zero or negative position.
int32_t DefaultWindowX(int32_t desktopWidth)
{
    return desktopWidth > 510 ? (desktopWidth - 510) / 2 : 100;
}

// The same for a height of 260: a desktop of 1080 gives (1080 - 260) / 2 = 410.
int32_t DefaultWindowY(int32_t desktopHeight)
{
    return desktopHeight > 260 ? (desktopHeight - 260) / 2 : 100;
}

void LoadDefaultSettings(bool commandLineMode)
{
    // Read once, so the update date and the custom timestamp below hold the same moment.
    const LocalSeconds now = NowLocalSeconds();
    const DesktopSize desktop = PrimaryDesktopSize();
    SettingsRecord s;

    s.GeneralSettings.cfg = 17;
    s.GeneralSettings.language = QStringLiteral("en");
    s.GeneralSettings.updateRange = UpdateRange::EveryMonth;
    s.GeneralSettings.updateDate = now;
    s.GeneralSettings.saveWindowPosition = 1;

    s.WindowSettings.isMaximized = 0;
    s.WindowSettings.x = DefaultWindowX(desktop.width);
    s.WindowSettings.y = DefaultWindowY(desktop.height);
    // DefaultWindowX and DefaultWindowY have this size written into their arithmetic; change them
    // together or the window is no longer centred.
    s.WindowSettings.width = 510;
    s.WindowSettings.height = 260;

    s.InterfaceSettings.uiTheme = QStringLiteral("handdrawn");
    s.InterfaceSettings.uiSize = UiSize::Large;

    // The first listed format is the default. The empty check is needed because first() must not
    // be called on an empty list.
    s.InputSettings.format = InputExtensions.isEmpty() ? QString() : InputExtensions.first();
    s.InputSettings.rawToneMapping = RawToneMapping::Al;

    s.OutputSettings.format = OutputExtensions.isEmpty() ? QString() : OutputExtensions.first();
    s.OutputSettings.jpgQuality = 95;

    s.TransformSettings.imageRotationBackColor = QStringLiteral("000000");
    // The one default here that depends on the mode: off for the command line, on otherwise.
    s.TransformSettings.keepAspectRatio = commandLineMode ? 0 : 1;
    s.TransformSettings.imageResizeType = ImageResizeType::AllImages;
    s.TransformSettings.imageResizeAlgorithm = ImageResizeAlgorithm::Bicubic;

    s.AdjustmentSettings.imageGamma = 1.0f;

    s.FrameSettings.doFrame = DoFrame::None;
    s.FrameSettings.solidLeftColor = QStringLiteral("000000");
    s.FrameSettings.solidRightColor = QStringLiteral("000000");
    s.FrameSettings.solidTopColor = QStringLiteral("000000");
    s.FrameSettings.solidBottomColor = QStringLiteral("000000");
    s.FrameSettings.solidOpacity = 255;

    WatermarkSettings &w = s.WatermarkSettings;
    w.doWatermark = DoWatermark::None;
    w.text = DefaultWatermarkText;
    w.fonts = QStringLiteral("Arial,Tahoma,Verdana");
    // This name also stands in the list above, just as the default colours FFFFFF and 000000 stand
    // in DefaultColorList.
    w.font = QStringLiteral("Arial");
    w.fontSize = 14;
    w.fontLeading = 0;
    w.fontColors = DefaultColorList;
    w.fontColor = QStringLiteral("FFFFFF");
    w.textOpacity = 255;
    w.backColors = DefaultColorList;
    w.backColor = QStringLiteral("000000");
    w.backOpacity = 1;
    w.textBoundary = WatermarkBoundary::Image;
    w.textPosition = WatermarkPosition::BottomRight;
    w.textXOffset = 10;
    w.textYOffset = 10;
    w.textScale = 10;
    w.imageOpacity = 255;
    w.imageBoundary = WatermarkBoundary::Image;
    w.imagePosition = WatermarkPosition::BottomRight;
    w.imageXOffset = 10;
    w.imageYOffset = 10;
    w.imageScale = 10;

    s.AdvancedSettings.filenameMask = QStringLiteral("%filename%.%ext%");
    s.AdvancedSettings.fileTimestamp = FileTimestamp::Current;
    s.AdvancedSettings.customTimestamp = now;
    s.AdvancedSettings.outFoldersHistory = OutFoldersHistory::KeepFolders;
    s.AdvancedSettings.outFoldersNumber = 5;
    s.AdvancedSettings.keepSubfolders = 1;

    // Replaces the whole record, so stored or command-line values have to be applied after this
    // call or they are lost.
    Settings = s;
}

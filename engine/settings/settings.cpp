/*
 * Defines the global record and the shared default texts, and works out icon sizes and centred
 * window positions.
 */
#include "engine/settings/settings.h"

SettingsRecord Settings;

const QString DefaultWatermarkText = QStringLiteral("Copyright \u00A9 2026 Tovask");
const QString DefaultColorList =
    QStringLiteral("000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF");

int UiSizePixels(UiSize size)
{
    switch (size) {
    case UiSize::Small: return 16;
    case UiSize::Medium: return 24;
    case UiSize::Large: return 32;
    case UiSize::ExtraLarge: return 48;
    case UiSize::Huge: return 64;
    }
    // Reached by a value that names no member, such as 7 cast to UiSize.
    return 16;
}

int32_t DefaultWindowX(int32_t desktopWidth)
{
    // A width of 1920 gives (1920 - 510) / 2 = 705, and 511 gives 0; 510 or less gives 100.
    return desktopWidth > 510 ? (desktopWidth - 510) / 2 : 100;
}

int32_t DefaultWindowY(int32_t desktopHeight)
{
    return desktopHeight > 260 ? (desktopHeight - 260) / 2 : 100;
}

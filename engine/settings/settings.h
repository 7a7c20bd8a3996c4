// The one process-wide record of every option, grouped as config.ini groups them.
// Field names follow their configuration keys; enumeration members follow the
// command-line keywords. Codes are fixed: config files store them as integers.
#pragma once

#include <QString>
#include <cstdint>

// The configuration format this program writes into config.ini's "CFG".
inline constexpr int32_t CurrentConfigurationVersion = 17;

// Dates are "local seconds": local wall-clock time as seconds since 1970-01-01.
using LocalSeconds = int64_t;

// Codes 0 to 5, the range its catalogue row allows; the row has a range but no keyword list.
enum class UpdateRange : int32_t { EveryDay, EveryWeek, EveryMonth, Every3Months, Every6Months, Never };
enum class UiSize : int32_t { Small, Medium, Large, ExtraLarge, Huge };
enum class DdsLoadAs : int32_t { Auto, Bgra, Rgba };
enum class FrameLoading : int32_t { All, First, Middle, Last, Random };
enum class RawLoadAs : int32_t { Auto, Rgb8, Rgb16, Rgb24, Rgb48Hs, Rgb48 };
enum class RawToneMapping : int32_t { None, Linear, Al, Drr, Gd };
// Code 1 is Rle here, Zip in ExrCompression, Zlib1 in PngCompression and CcittFax3 in
// TiffCompression, so a stored code has to be read with its own format's enumeration.
enum class BmpCompression : int32_t { None, Rle };
enum class BmpColorTable : int32_t { Auto, Exact };
enum class ExrCompression : int32_t { None, Zip, Piz, Pxr24, B44 };
enum class JpgChroma : int32_t { None, Low, Medium, High };
enum class JpgSaveAs : int32_t { Standard, Simple, Optimized, Progressive };
enum class PngCompression : int32_t { None, Zlib1, Zlib6, Zlib9 };
enum class TgaCompression : int32_t { None, Rle };
enum class TiffCompression : int32_t {
    None, CcittFax3, CcittFax4, PackBits, Deflate, AdobeDeflate, Lzw, Jpeg, LogLuv
};
enum class TiffColorModel : int32_t { Rgb, Cmyk, Lab };
// From here on the enumerations are one byte wide. KindOf derives a field's access width from the
// underlying type and asserts that it is signed, so a changed width is followed automatically but
// an unsigned type does not compile.
enum class ImageRotationType : int8_t { Simple, Advanced };
enum class SizeUnit : int8_t { Pixels, Percent };
enum class ImageResizeType : int8_t { AllImages, LargeImages };
enum class ImageResizeAlgorithm : int8_t { Box, Bilinear, BSpline, Bicubic, CatmullRom, Lanczos };
enum class DoFrame : int8_t { None, Solid };
enum class DoWatermark : int8_t { None, Text, Image };
enum class FontStyle : int8_t { Regular, Bold, Italic, BoldItalic };
// The keyword for Strikeout is spelt STRIKETHROUGHT, so the two are matched by code 2 and not by
// name.
enum class FontEffect : int8_t { None, Underline, Strikeout };
enum class TextAlignment : int8_t { Left, Center, Right };
enum class WatermarkBoundary : int8_t { Image, Frame };
// Code / 3 is the row and code % 3 the column: BottomCenter is 7, row 2, column 1.
enum class WatermarkPosition : int8_t {
    TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight,
    BottomLeft, BottomCenter, BottomRight
};
enum class WatermarkSize : int8_t { Fixed };
enum class FileTimestamp : int8_t { Current, Original, Custom };
enum class OutFoldersHistory : int8_t { CleanOnExit, KeepFolders };

// Icon pixel size of a UiSize code; any code outside the list means 16 pixels.
int UiSizePixels(UiSize size);

// The zeros in this and the other groups are only a defined starting state; ApplyDefaults replaces
// them with the catalogue's defaults.
struct GeneralSettings {
    // Its catalogue default is CurrentConfigurationVersion, while the row's separate load default
    // is "0".
    int32_t cfg = 0;
    QString language;
    UpdateRange updateRange{};
    LocalSeconds updateDate = 0;
    int8_t saveWindowPosition = 0;
};

// Shares the keys X, Y, Width and Height with PreviewSettings; the group name, Window or Preview,
// tells them apart.
struct WindowSettings {
    int8_t isMaximized = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct InterfaceSettings {
    QString uiTheme;
    UiSize uiSize{};
};

struct InputSettings {
    // An extension such as "tga", or empty when InputExtensions is empty.
    QString format;
    DdsLoadAs ddsLoadAs{};
    FrameLoading gifFrameLoading{};
    FrameLoading icoFrameLoading{};
    FrameLoading tiffFrameLoading{};
    RawLoadAs rawLoadAs{};
    int32_t rawHeaderSize = 0;
    int32_t rawImageWidth = 0;
    int32_t rawImageHeight = 0;
    RawToneMapping rawToneMapping{};
};

// Each bit-depth field gets its catalogue row from its entry in kOutputFormats, whereas the other
// fields have rows written out by hand. A field added without either makes a lookup through RowAt
// end the program.
struct OutputSettings {
    QString format;
    int32_t bmpBpp = 0;
    BmpCompression bmpCompression{};
    BmpColorTable bmpColorTable{};
    int32_t ddsBpp = 0;
    int32_t exrBpp = 0;
    ExrCompression exrCompression{};
    int32_t gifBpp = 0;
    int32_t hdrBpp = 0;
    int32_t icoBpp = 0;
    int32_t j2kBpp = 0;
    int32_t jngBpp = 0;
    int32_t jp2Bpp = 0;
    int32_t jpgBpp = 0;
    // Ranges from 1 to 100 with a default of 95, so the initial 0 is out of range until defaults
    // are applied.
    int32_t jpgQuality = 0;
    JpgChroma jpgChroma{};
    JpgSaveAs jpgSaveAs{};
    int32_t jxrBpp = 0;
    int32_t pbmBpp = 0;
    int32_t pcxBpp = 0;
    int32_t pfmBpp = 0;
    int32_t pgmBpp = 0;
    int32_t pngBpp = 0;
    PngCompression pngCompression{};
    int8_t pngInterlaced = 0;
    int32_t ppmBpp = 0;
    int32_t psdBpp = 0;
    int32_t tgaBpp = 0;
    TgaCompression tgaCompression{};
    int32_t tiffBpp = 0;
    TiffCompression tiffCompression{};
    TiffColorModel tiffColorModel{};
    int32_t wbmpBpp = 0;
    int32_t webpBpp = 0;
    int32_t xpmBpp = 0;
};

struct TransformSettings {
    int8_t doImageRotation = 0;
    ImageRotationType imageRotationType{};
    int32_t imageRotation = 0;
    QString imageRotationBackColor;
    int8_t doImageResize = 0;
    // Read together with its unit: 50 is 50 pixels or 50 percent. Width and height have separate
    // units and may differ.
    int32_t imageWidth = 0;
    SizeUnit imageWidthUnit{};
    int32_t imageHeight = 0;
    SizeUnit imageHeightUnit{};
    int8_t keepAspectRatio = 0;
    ImageResizeType imageResizeType{};
    ImageResizeAlgorithm imageResizeAlgorithm{};
    int8_t doImageFlipHorizontal = 0;
    int8_t doImageFlipVertical = 0;
};

struct AdjustmentSettings {
    int8_t doImageColorCorrection = 0;
    int32_t imageBrightness = 0;
    int32_t imageContrast = 0;
    // The one float in the record, and so the one field that uses FieldKind::Float; its row allows
    // 0.01 to 9.99.
    float imageGamma = 0.0f;
    int8_t imageInvert = 0;
    int8_t doImageGreyscale = 0;
    int8_t doImageThreshold = 0;
    int32_t imageThreshold = 0;
};

// Each side has its own size and colour, while one opacity serves all four.
struct FrameSettings {
    DoFrame doFrame{};
    int32_t solidLeft = 0;
    int32_t solidRight = 0;
    int32_t solidTop = 0;
    int32_t solidBottom = 0;
    QString solidLeftColor;
    QString solidRightColor;
    QString solidTopColor;
    QString solidBottomColor;
    int32_t solidOpacity = 0;
};

// Text and image settings are held side by side, with separate position, offset, rotation and
// scale, so changing doWatermark loses neither set.
struct WatermarkSettings {
    DoWatermark doWatermark{};
    QString text;
    // A comma-separated list of choices; font holds the one in use. The colour lists work the same
    // way with fontColor and backColor.
    QString fonts;
    QString font;
    int32_t fontSize = 0;
    int32_t fontLeading = 0;
    QString fontColors;
    QString fontColor;
    FontStyle fontStyle{};
    FontEffect fontEffect{};
    int8_t textAntialiasing = 0;
    TextAlignment textAlignment{};
    int32_t textPadding = 0;
    int32_t textOpacity = 0;
    QString backColors;
    QString backColor;
    int32_t backOpacity = 0;
    WatermarkBoundary textBoundary{};
    WatermarkPosition textPosition{};
    int32_t textXOffset = 0;
    int32_t textYOffset = 0;
    int32_t textRotation = 0;
    WatermarkSize textSize{};
    int32_t textScale = 0;
    QString image;
    int8_t imageGreyscale = 0;
    int32_t imageOpacity = 0;
    WatermarkBoundary imageBoundary{};
    WatermarkPosition imagePosition{};
    int32_t imageXOffset = 0;
    int32_t imageYOffset = 0;
    int32_t imageRotation = 0;
    WatermarkSize imageSize{};
    int32_t imageScale = 0;
};

struct AdvancedSettings {
    QString filenameMask;
    FileTimestamp fileTimestamp{};
    LocalSeconds customTimestamp = 0;
    OutFoldersHistory outFoldersHistory{};
    // The row allows 1 to 50, which fits the single byte; a limit above 127 would need a wider
    // type.
    int8_t outFoldersNumber = 0;
    int8_t keepSubfolders = 0;
};

struct FileSettings {
    QString recentOutFolders;
};

// The preview window's place and outer size; a width of 0 means it has not
// been placed yet (and its group stays out of config.ini).
struct PreviewSettings {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Members carry the names of their group types, so readers write
// Settings.OutputSettings.jpgQuality.
struct SettingsRecord {
    ::GeneralSettings GeneralSettings;
    ::WindowSettings WindowSettings;
    ::InterfaceSettings InterfaceSettings;
    ::InputSettings InputSettings;
    ::OutputSettings OutputSettings;
    ::TransformSettings TransformSettings;
    ::AdjustmentSettings AdjustmentSettings;
    ::FrameSettings FrameSettings;
    ::WatermarkSettings WatermarkSettings;
    ::AdvancedSettings AdvancedSettings;
    ::FileSettings FileSettings;
    ::PreviewSettings PreviewSettings;
};

// RowAt finds a row by the address of a field inside this very object, so a field of a copied
// record cannot be used for that lookup.
extern SettingsRecord Settings;

// The copyright notice used as the default watermark text and in the About window.
extern const QString DefaultWatermarkText;
extern const QString DefaultColorList;  // the font and background colour lists

// Default main window position for a primary desktop of the given size.
int32_t DefaultWindowX(int32_t desktopWidth);
int32_t DefaultWindowY(int32_t desktopHeight);

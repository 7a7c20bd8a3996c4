#include "resources/configuration.h"

#include "engine/formats.h"
#include "engine/settings.h"
#include "resources/ini_file.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

QString configFilePath;

namespace {

enum class FieldKind { Int8, Int32, Int64, Float, Text };

// One field of Settings, located by address and stored in its own width.
struct FieldRef {
    FieldKind kind;
    void *address;
};

template <typename T>
FieldRef Field(T &field)
{
    if constexpr (std::is_same_v<T, QString>) {
        return {FieldKind::Text, &field};
    } else if constexpr (std::is_same_v<T, float>) {
        return {FieldKind::Float, &field};
    } else {
        // Enumerations are stored as their integer codes.
        using Integer = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                    std::type_identity<T>>::type;
        static_assert(std::is_integral_v<Integer> && std::is_signed_v<Integer>);
        static_assert(sizeof(Integer) == 1 || sizeof(Integer) == 4 || sizeof(Integer) == 8);
        if constexpr (sizeof(Integer) == 1)
            return {FieldKind::Int8, &field};
        else if constexpr (sizeof(Integer) == 4)
            return {FieldKind::Int32, &field};
        else
            return {FieldKind::Int64, &field};
    }
}

enum class Written {
    Always,
    AsCurrentVersion,  // the version this program writes, whatever was read
    WhenWindowSaved,   // only when saveWindowPosition is not 0
    PerFormat,         // only when `extension` is in the group's format list
};

struct ConfigurationKey {
    const char *group;
    const char *key;
    FieldRef (*field)(SettingsRecord &);
    Written written = Written::Always;
    const char *loadDefault = nullptr;  // nullptr: the field's windowed default
    const QStringList *formats = nullptr;  // PerFormat: the list that decides
    const char *extension = nullptr;
};

#define FIELD(group, name) [](SettingsRecord &s) { return Field(s.group.name); }

ConfigurationKey InputKey(const char *key, FieldRef (*field)(SettingsRecord &), const char *extension)
{
    return {"Input", key, field, Written::PerFormat, nullptr, &InputExtensions, extension};
}

ConfigurationKey OutputKey(const char *key, FieldRef (*field)(SettingsRecord &), const char *extension)
{
    return {"Output", key, field, Written::PerFormat, nullptr, &OutputExtensions, extension};
}

// Every key of the file, in the order in which it is read and written.
const ConfigurationKey ConfigurationKeys[] = {
    {"General", "CFG", FIELD(GeneralSettings, cfg), Written::AsCurrentVersion, "0"},
    {"General", "Language", FIELD(GeneralSettings, language)},
    {"General", "Update Range", FIELD(GeneralSettings, updateRange)},
    {"General", "Update Date", FIELD(GeneralSettings, updateDate)},
    {"General", "Save Window Position", FIELD(GeneralSettings, saveWindowPosition)},

    {"Window", "IsMaximized", FIELD(WindowSettings, isMaximized), Written::WhenWindowSaved},
    {"Window", "Width", FIELD(WindowSettings, width), Written::WhenWindowSaved},
    {"Window", "Height", FIELD(WindowSettings, height), Written::WhenWindowSaved},
    {"Window", "X", FIELD(WindowSettings, x), Written::WhenWindowSaved, "100"},
    {"Window", "Y", FIELD(WindowSettings, y), Written::WhenWindowSaved, "100"},

    {"Interface", "UI Theme", FIELD(InterfaceSettings, uiTheme)},
    {"Interface", "UI Size", FIELD(InterfaceSettings, uiSize)},

    {"Input", "Format", FIELD(InputSettings, format)},
    InputKey("GIF Frame Loading", FIELD(InputSettings, gifFrameLoading), "gif"),
    InputKey("ICO Frame Loading", FIELD(InputSettings, icoFrameLoading), "ico"),
    InputKey("TIFF Frame Loading", FIELD(InputSettings, tiffFrameLoading), "tiff"),
    InputKey("DDS Load As", FIELD(InputSettings, ddsLoadAs), "dds"),
    InputKey("RAW Load As", FIELD(InputSettings, rawLoadAs), "raw"),
    InputKey("RAW Header Size", FIELD(InputSettings, rawHeaderSize), "raw"),
    InputKey("RAW Image Width", FIELD(InputSettings, rawImageWidth), "raw"),
    InputKey("RAW Image Height", FIELD(InputSettings, rawImageHeight), "raw"),
    InputKey("RAW Tone Mapping", FIELD(InputSettings, rawToneMapping), "raw"),

    {"Output", "Format", FIELD(OutputSettings, format)},
    OutputKey("BMP BPP", FIELD(OutputSettings, bmpBpp), "bmp"),
    OutputKey("BMP Compression", FIELD(OutputSettings, bmpCompression), "bmp"),
    OutputKey("BMP Color Table", FIELD(OutputSettings, bmpColorTable), "bmp"),
    OutputKey("DDS BPP", FIELD(OutputSettings, ddsBpp), "dds"),
    OutputKey("EXR BPP", FIELD(OutputSettings, exrBpp), "exr"),
    OutputKey("EXR Compression", FIELD(OutputSettings, exrCompression), "exr"),
    OutputKey("GIF BPP", FIELD(OutputSettings, gifBpp), "gif"),
    OutputKey("HDR BPP", FIELD(OutputSettings, hdrBpp), "hdr"),
    OutputKey("ICO BPP", FIELD(OutputSettings, icoBpp), "ico"),
    OutputKey("J2K BPP", FIELD(OutputSettings, j2kBpp), "j2k"),
    OutputKey("JNG BPP", FIELD(OutputSettings, jngBpp), "jng"),
    OutputKey("JP2 BPP", FIELD(OutputSettings, jp2Bpp), "jp2"),
    OutputKey("JPG BPP", FIELD(OutputSettings, jpgBpp), "jpg"),
    OutputKey("JPG Quality", FIELD(OutputSettings, jpgQuality), "jpg"),
    OutputKey("JPG Chroma", FIELD(OutputSettings, jpgChroma), "jpg"),
    OutputKey("JPG Save As", FIELD(OutputSettings, jpgSaveAs), "jpg"),
    OutputKey("JXR BPP", FIELD(OutputSettings, jxrBpp), "jxr"),
    OutputKey("PBM BPP", FIELD(OutputSettings, pbmBpp), "pbm"),
    OutputKey("PCX BPP", FIELD(OutputSettings, pcxBpp), "pcx"),
    OutputKey("PFM BPP", FIELD(OutputSettings, pfmBpp), "pfm"),
    OutputKey("PGM BPP", FIELD(OutputSettings, pgmBpp), "pgm"),
    OutputKey("PNG BPP", FIELD(OutputSettings, pngBpp), "png"),
    OutputKey("PNG Compression", FIELD(OutputSettings, pngCompression), "png"),
    OutputKey("PNG Interlaced", FIELD(OutputSettings, pngInterlaced), "png"),
    OutputKey("PPM BPP", FIELD(OutputSettings, ppmBpp), "ppm"),
    OutputKey("PSD BPP", FIELD(OutputSettings, psdBpp), "psd"),
    OutputKey("TGA BPP", FIELD(OutputSettings, tgaBpp), "tga"),
    OutputKey("TGA Compression", FIELD(OutputSettings, tgaCompression), "tga"),
    OutputKey("TIFF BPP", FIELD(OutputSettings, tiffBpp), "tiff"),
    OutputKey("TIFF Compression", FIELD(OutputSettings, tiffCompression), "tiff"),
    OutputKey("TIFF Color Model", FIELD(OutputSettings, tiffColorModel), "tiff"),
    OutputKey("WBMP BPP", FIELD(OutputSettings, wbmpBpp), "wbmp"),
    OutputKey("WEBP BPP", FIELD(OutputSettings, webpBpp), "webp"),
    OutputKey("XPM BPP", FIELD(OutputSettings, xpmBpp), "xpm"),

    {"Transform", "Do Image Rotation", FIELD(TransformSettings, doImageRotation)},
    {"Transform", "Image Rotation Type", FIELD(TransformSettings, imageRotationType)},
    {"Transform", "Image Rotation", FIELD(TransformSettings, imageRotation)},
    {"Transform", "Image Rotation Back Color", FIELD(TransformSettings, imageRotationBackColor)},
    {"Transform", "Do Image Resize", FIELD(TransformSettings, doImageResize)},
    {"Transform", "Image Width", FIELD(TransformSettings, imageWidth)},
    {"Transform", "Image Width Unit", FIELD(TransformSettings, imageWidthUnit)},
    {"Transform", "Image Height", FIELD(TransformSettings, imageHeight)},
    {"Transform", "Image Height Unit", FIELD(TransformSettings, imageHeightUnit)},
    {"Transform", "Keep Aspect Ratio", FIELD(TransformSettings, keepAspectRatio)},
    {"Transform", "Image Resize Type", FIELD(TransformSettings, imageResizeType)},
    {"Transform", "Image Resize Algorithm", FIELD(TransformSettings, imageResizeAlgorithm)},
    {"Transform", "Do Image Flip Horizontal", FIELD(TransformSettings, doImageFlipHorizontal)},
    {"Transform", "Do Image Flip Vertical", FIELD(TransformSettings, doImageFlipVertical)},

    {"Adjustment", "Do Image Color Correction", FIELD(AdjustmentSettings, doImageColorCorrection)},
    {"Adjustment", "Image Brightness", FIELD(AdjustmentSettings, imageBrightness)},
    {"Adjustment", "Image Contrast", FIELD(AdjustmentSettings, imageContrast)},
    {"Adjustment", "Image Gamma", FIELD(AdjustmentSettings, imageGamma)},
    {"Adjustment", "Image Invert", FIELD(AdjustmentSettings, imageInvert)},
    {"Adjustment", "Do Image Greyscale", FIELD(AdjustmentSettings, doImageGreyscale)},
    {"Adjustment", "Do Image Threshold", FIELD(AdjustmentSettings, doImageThreshold)},
    {"Adjustment", "Image Threshold", FIELD(AdjustmentSettings, imageThreshold)},

    {"Frame", "Do Frame", FIELD(FrameSettings, doFrame)},
    {"Frame", "Solid Left", FIELD(FrameSettings, solidLeft)},
    {"Frame", "Solid Right", FIELD(FrameSettings, solidRight)},
    {"Frame", "Solid Top", FIELD(FrameSettings, solidTop)},
    {"Frame", "Solid Bottom", FIELD(FrameSettings, solidBottom)},
    {"Frame", "Solid Left Color", FIELD(FrameSettings, solidLeftColor)},
    {"Frame", "Solid Right Color", FIELD(FrameSettings, solidRightColor)},
    {"Frame", "Solid Top Color", FIELD(FrameSettings, solidTopColor)},
    {"Frame", "Solid Bottom Color", FIELD(FrameSettings, solidBottomColor)},
    {"Frame", "Solid Opacity", FIELD(FrameSettings, solidOpacity)},

    {"Watermark", "Do Watermark", FIELD(WatermarkSettings, doWatermark)},
    {"Watermark", "Text", FIELD(WatermarkSettings, text)},
    {"Watermark", "Fonts", FIELD(WatermarkSettings, fonts)},
    {"Watermark", "Font", FIELD(WatermarkSettings, font)},
    {"Watermark", "Font Size", FIELD(WatermarkSettings, fontSize)},
    {"Watermark", "Font Leading", FIELD(WatermarkSettings, fontLeading)},
    {"Watermark", "Font Colors", FIELD(WatermarkSettings, fontColors)},
    {"Watermark", "Font Color", FIELD(WatermarkSettings, fontColor)},
    {"Watermark", "Font Style", FIELD(WatermarkSettings, fontStyle)},
    {"Watermark", "Font Effect", FIELD(WatermarkSettings, fontEffect)},
    {"Watermark", "Text Antialiasing", FIELD(WatermarkSettings, textAntialiasing)},
    {"Watermark", "Text Alignment", FIELD(WatermarkSettings, textAlignment)},
    {"Watermark", "Text Padding", FIELD(WatermarkSettings, textPadding)},
    {"Watermark", "Text Opacity", FIELD(WatermarkSettings, textOpacity)},
    {"Watermark", "Back Colors", FIELD(WatermarkSettings, backColors)},
    {"Watermark", "Back Color", FIELD(WatermarkSettings, backColor)},
    {"Watermark", "Back Opacity", FIELD(WatermarkSettings, backOpacity)},
    {"Watermark", "Text Boundary", FIELD(WatermarkSettings, textBoundary)},
    {"Watermark", "Text Position", FIELD(WatermarkSettings, textPosition)},
    {"Watermark", "Text X Offset", FIELD(WatermarkSettings, textXOffset)},
    {"Watermark", "Text Y Offset", FIELD(WatermarkSettings, textYOffset)},
    {"Watermark", "Text Rotation", FIELD(WatermarkSettings, textRotation)},
    {"Watermark", "Text Size", FIELD(WatermarkSettings, textSize)},
    {"Watermark", "Text Scale", FIELD(WatermarkSettings, textScale)},
    {"Watermark", "Image", FIELD(WatermarkSettings, image)},
    {"Watermark", "Image Greyscale", FIELD(WatermarkSettings, imageGreyscale)},
    {"Watermark", "Image Opacity", FIELD(WatermarkSettings, imageOpacity)},
    {"Watermark", "Image Boundary", FIELD(WatermarkSettings, imageBoundary)},
    {"Watermark", "Image Position", FIELD(WatermarkSettings, imagePosition)},
    {"Watermark", "Image X Offset", FIELD(WatermarkSettings, imageXOffset)},
    {"Watermark", "Image Y Offset", FIELD(WatermarkSettings, imageYOffset)},
    {"Watermark", "Image Rotation", FIELD(WatermarkSettings, imageRotation)},
    {"Watermark", "Image Size", FIELD(WatermarkSettings, imageSize)},
    {"Watermark", "Image Scale", FIELD(WatermarkSettings, imageScale)},

    {"Advanced", "Filename Mask", FIELD(AdvancedSettings, filenameMask)},
    {"Advanced", "File Timestamp", FIELD(AdvancedSettings, fileTimestamp)},
    {"Advanced", "Custom Timestamp", FIELD(AdvancedSettings, customTimestamp)},
    {"Advanced", "Out Folders History", FIELD(AdvancedSettings, outFoldersHistory)},
    {"Advanced", "Out Folders Number", FIELD(AdvancedSettings, outFoldersNumber)},
    {"Advanced", "Keep Subfolders", FIELD(AdvancedSettings, keepSubfolders)},

    {"File", "Recent Out Folders", FIELD(FileSettings, recentOutFolders)},
};

#undef FIELD

template <typename T>
void StoreInteger(const FieldRef &field, T value)
{
    std::memcpy(field.address, &value, sizeof value);
}

template <typename T>
T LoadInteger(const FieldRef &field)
{
    T value;
    std::memcpy(&value, field.address, sizeof value);
    return value;
}

void StoreValue(const FieldRef &field, QStringView text)
{
    switch (field.kind) {
    case FieldKind::Int8:
        StoreInteger(field, ParseIniInteger8(text));
        break;
    case FieldKind::Int32:
        StoreInteger(field, ParseIniInteger32(text));
        break;
    case FieldKind::Int64:
        StoreInteger(field, ParseIniInteger(text));
        break;
    case FieldKind::Float: {
        // Kept inside the float range so that the narrowing is defined.
        constexpr double largest = std::numeric_limits<float>::max();
        const double value = ParseIniFloat(text);
        *static_cast<float *>(field.address) =
            static_cast<float>(value > largest ? largest : value < -largest ? -largest : value);
        break;
    }
    case FieldKind::Text:
        *static_cast<QString *>(field.address) = text.toString();
        break;
    }
}

QString FormatValue(const FieldRef &field)
{
    switch (field.kind) {
    case FieldKind::Int8:
        return QString::number(LoadInteger<int8_t>(field));
    case FieldKind::Int32:
        return QString::number(LoadInteger<int32_t>(field));
    case FieldKind::Int64:
        return QString::number(LoadInteger<int64_t>(field));
    case FieldKind::Float:
        return QString::number(double(*static_cast<const float *>(field.address)), 'f', 6);
    case FieldKind::Text:
        return *static_cast<const QString *>(field.address);
    }
    return {};
}

void ReadKey(const IniDocument &document, const ConfigurationKey &entry)
{
    const FieldRef field = entry.field(Settings);
    if (const QString *value = FindIniValue(document, entry.group, entry.key))
        StoreValue(field, *value);
    else if (entry.loadDefault != nullptr)
        StoreValue(field, QString::fromLatin1(entry.loadDefault));
}

void MigrateOlderVersions()
{
    const int32_t version = Settings.GeneralSettings.cfg;
    QString &mask = Settings.AdvancedSettings.filenameMask;
    if (version < 11 && !mask.contains(QStringLiteral("%ext%"), Qt::CaseSensitive))
        mask += QStringLiteral(".%ext%");
    // Version 14 put the codes Rgb8 and Rgb16 ahead of the older ones.
    RawLoadAs &rawLoadAs = Settings.InputSettings.rawLoadAs;
    // A hand-edited code at the top of the 32-bit range stays there instead of overflowing.
    if (version < 14 && rawLoadAs != RawLoadAs::Auto) {
        const int64_t moved = int64_t(static_cast<int32_t>(rawLoadAs)) + 2;
        rawLoadAs = static_cast<RawLoadAs>(
            static_cast<int32_t>(std::min<int64_t>(moved, std::numeric_limits<int32_t>::max())));
    }
    Settings.GeneralSettings.cfg = CurrentConfigurationVersion;
}

void AppendKey(IniGroup &group, const ConfigurationKey &entry)
{
    const QString value = entry.written == Written::AsCurrentVersion
                              ? QString::number(CurrentConfigurationVersion)
                              : FormatValue(entry.field(Settings));
    group.keys.push_back({QString::fromLatin1(entry.key), value});
}

// The per-format keys of one group: for each extension of the group's list, in
// list order, that format's keys in table order.
void AppendFormatKeys(IniGroup &group, const char *groupName, const QStringList &formats)
{
    for (const QString &extension : formats) {
        for (const ConfigurationKey &entry : ConfigurationKeys) {
            if (entry.written == Written::PerFormat && std::strcmp(entry.group, groupName) == 0 &&
                EqualsIgnoringAsciiCase(extension, QString::fromLatin1(entry.extension)))
                AppendKey(group, entry);
        }
    }
}

IniDocument ConfigurationDocument()
{
    IniDocument document;
    bool formatKeysDone = false;
    for (const ConfigurationKey &entry : ConfigurationKeys) {
        if (document.groups.empty() || document.groups.back().name != QLatin1String(entry.group)) {
            document.groups.push_back({QString::fromLatin1(entry.group), {}});
            formatKeysDone = false;
        }
        IniGroup &group = document.groups.back();
        switch (entry.written) {
        case Written::Always:
        case Written::AsCurrentVersion:
            AppendKey(group, entry);
            break;
        case Written::WhenWindowSaved:
            if (Settings.GeneralSettings.saveWindowPosition != 0)
                AppendKey(group, entry);
            break;
        case Written::PerFormat:
            if (!formatKeysDone)
                AppendFormatKeys(group, entry.group, *entry.formats);
            formatKeysDone = true;
            break;
        }
    }
    return document;
}

} // namespace

void LoadConfiguration(const QString &path)
{
    IniDocument document;
    const bool opened = ReadIniFile(path, document);
    LoadDefaultSettings(false);
    if (!opened)
        return;
    for (const ConfigurationKey &entry : ConfigurationKeys)
        ReadKey(document, entry);
    MigrateOlderVersions();
}

bool SaveConfiguration(const QString &path)
{
    return WriteIniFile(path, ConfigurationDocument());
}

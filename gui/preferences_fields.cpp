/*
 * Maps fields of the global Settings record to typed descriptions, so that other code can read and
 * write a setting without knowing its C++ type. Row derives the field kind from the member's type,
 * Rows collects the descriptions in one table, and FindSetting looks one up by the member's
 * address. The read and write functions then go through that address straight to the live record.
 * Ranges are stored beside the fields but not enforced here, so bounding a value is up to the
 * caller.
 */
#include "gui/preferences_fields.h"

#include <type_traits>
#include <vector>

namespace {

// T is deduced from the member, so changing a member's type in the record changes its kind here
// without touching the table. A row without a range argument carries an empty optional.
template <typename T>
SettingRow Row(T &field, std::optional<SettingRange> range = {})
{
    FieldKind kind;
    // The chain is resolved at compile time. Whatever is neither QString nor float is treated as
    // an integer or an enumeration and classified by its size alone.
    if constexpr (std::is_same_v<T, QString>) {
        kind = FieldKind::Text;
    } else if constexpr (std::is_same_v<T, float>) {
        kind = FieldKind::Float;
    } else {
        using Integer = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                    std::type_identity<T>>::type;
        // An enumeration is measured by its underlying type, which is looked up for enumerations
        // alone because other types have none. Fields must be 1, 4 or 8 bytes wide: any other size
        // ends up as Int64 and would be accessed as eight bytes. An enumeration based on a
        // one-byte type, for instance, becomes Int8.
        kind = sizeof(Integer) == 1 ? FieldKind::Int8 : sizeof(Integer) == 4 ? FieldKind::Int32 : FieldKind::Int64;
    }
    // The row keeps the member's address and not its value, so later reads see the current
    // setting.
    return {{kind, &field}, range};
}

// The table is built on the first call and is constant afterwards, so pointers to its rows stay
// valid until the program ends. Building on demand also gives a complete table to a caller that
// runs during static initialisation. A new member of the record cannot be found by FindSetting
// until it has a row here.
const std::vector<SettingRow> &Rows()
{
    SettingsRecord &s = Settings;
    static const std::vector<SettingRow> rows = {
        Row(s.GeneralSettings.language), Row(s.GeneralSettings.updateRange),
        Row(s.GeneralSettings.saveWindowPosition), Row(s.InterfaceSettings.uiTheme),
        Row(s.InterfaceSettings.uiSize), Row(s.InputSettings.format), Row(s.InputSettings.ddsLoadAs),
        Row(s.InputSettings.gifFrameLoading), Row(s.InputSettings.icoFrameLoading),
        Row(s.InputSettings.tiffFrameLoading), Row(s.InputSettings.rawLoadAs),
        Row(s.InputSettings.rawHeaderSize), Row(s.InputSettings.rawImageWidth),
        Row(s.InputSettings.rawImageHeight), Row(s.InputSettings.rawToneMapping),
        Row(s.OutputSettings.format), Row(s.OutputSettings.bmpBpp), Row(s.OutputSettings.bmpCompression),
        Row(s.OutputSettings.bmpColorTable), Row(s.OutputSettings.ddsBpp), Row(s.OutputSettings.exrBpp),
        Row(s.OutputSettings.exrCompression), Row(s.OutputSettings.gifBpp), Row(s.OutputSettings.hdrBpp),
        Row(s.OutputSettings.icoBpp), Row(s.OutputSettings.j2kBpp), Row(s.OutputSettings.jngBpp),
        Row(s.OutputSettings.jp2Bpp), Row(s.OutputSettings.jpgBpp),
        Row(s.OutputSettings.jpgQuality, SettingRange{1, 100}), Row(s.OutputSettings.jpgChroma),
        Row(s.OutputSettings.jpgSaveAs), Row(s.OutputSettings.jxrBpp), Row(s.OutputSettings.pbmBpp),
        Row(s.OutputSettings.pcxBpp), Row(s.OutputSettings.pfmBpp), Row(s.OutputSettings.pgmBpp),
        Row(s.OutputSettings.pngBpp), Row(s.OutputSettings.pngCompression),
        Row(s.OutputSettings.pngInterlaced), Row(s.OutputSettings.ppmBpp), Row(s.OutputSettings.psdBpp),
        Row(s.OutputSettings.tgaBpp), Row(s.OutputSettings.tgaCompression), Row(s.OutputSettings.tiffBpp),
        Row(s.OutputSettings.tiffCompression), Row(s.OutputSettings.tiffColorModel),
        Row(s.OutputSettings.wbmpBpp), Row(s.OutputSettings.webpBpp), Row(s.OutputSettings.xpmBpp),
        Row(s.TransformSettings.doImageRotation), Row(s.TransformSettings.imageRotationType),
        Row(s.TransformSettings.imageRotation, SettingRange{0, 360}),
        Row(s.TransformSettings.imageRotationBackColor), Row(s.TransformSettings.doImageResize),
        Row(s.TransformSettings.imageWidth), Row(s.TransformSettings.imageWidthUnit),
        Row(s.TransformSettings.imageHeight), Row(s.TransformSettings.imageHeightUnit),
        Row(s.TransformSettings.keepAspectRatio), Row(s.TransformSettings.imageResizeType),
        Row(s.TransformSettings.imageResizeAlgorithm), Row(s.TransformSettings.doImageFlipHorizontal),
        Row(s.TransformSettings.doImageFlipVertical),
        Row(s.AdjustmentSettings.imageBrightness, SettingRange{-100, 100}),
        Row(s.AdjustmentSettings.imageContrast, SettingRange{-100, 100}),
        Row(s.AdjustmentSettings.imageGamma, SettingRange{0.01, 9.99}), Row(s.AdjustmentSettings.imageInvert),
        Row(s.AdjustmentSettings.doImageGreyscale), Row(s.AdjustmentSettings.doImageThreshold),
        Row(s.AdjustmentSettings.imageThreshold, SettingRange{0, 255}), Row(s.FrameSettings.doFrame),
        Row(s.FrameSettings.solidLeft), Row(s.FrameSettings.solidRight), Row(s.FrameSettings.solidTop),
        Row(s.FrameSettings.solidBottom), Row(s.FrameSettings.solidLeftColor),
        Row(s.FrameSettings.solidRightColor), Row(s.FrameSettings.solidTopColor),
        Row(s.FrameSettings.solidBottomColor), Row(s.FrameSettings.solidOpacity, SettingRange{1, 255}),
        Row(s.WatermarkSettings.doWatermark), Row(s.WatermarkSettings.text), Row(s.WatermarkSettings.fonts),
        Row(s.WatermarkSettings.font), Row(s.WatermarkSettings.fontSize), Row(s.WatermarkSettings.fontLeading),
        Row(s.WatermarkSettings.fontColors), Row(s.WatermarkSettings.fontColor),
        Row(s.WatermarkSettings.fontStyle), Row(s.WatermarkSettings.fontEffect),
        Row(s.WatermarkSettings.textAntialiasing), Row(s.WatermarkSettings.textAlignment),
        Row(s.WatermarkSettings.textPadding), Row(s.WatermarkSettings.textOpacity, SettingRange{1, 255}),
        Row(s.WatermarkSettings.backColors), Row(s.WatermarkSettings.backColor),
        Row(s.WatermarkSettings.backOpacity, SettingRange{1, 255}), Row(s.WatermarkSettings.textBoundary),
        Row(s.WatermarkSettings.textPosition), Row(s.WatermarkSettings.textXOffset),
        Row(s.WatermarkSettings.textYOffset), Row(s.WatermarkSettings.textRotation, SettingRange{0, 360}),
        Row(s.WatermarkSettings.textSize), Row(s.WatermarkSettings.textScale, SettingRange{1, 200}),
        Row(s.WatermarkSettings.image), Row(s.WatermarkSettings.imageGreyscale),
        Row(s.WatermarkSettings.imageOpacity, SettingRange{1, 255}), Row(s.WatermarkSettings.imageBoundary),
        Row(s.WatermarkSettings.imagePosition), Row(s.WatermarkSettings.imageXOffset),
        Row(s.WatermarkSettings.imageYOffset), Row(s.WatermarkSettings.imageRotation, SettingRange{0, 360}),
        Row(s.WatermarkSettings.imageSize), Row(s.WatermarkSettings.imageScale, SettingRange{1, 200}),
        Row(s.AdvancedSettings.filenameMask), Row(s.AdvancedSettings.fileTimestamp),
        Row(s.AdvancedSettings.customTimestamp), Row(s.AdvancedSettings.outFoldersHistory),
        Row(s.AdvancedSettings.outFoldersNumber, SettingRange{1, 50}), Row(s.AdvancedSettings.keepSubfolders),
    };
    return rows;
}

} // namespace

// Matches by address, so the argument must point at a member of the global Settings itself. The
// same member in a copy of the record has another address and gives null, as does a member without
// a row. The search is linear; a caller that needs a row often can keep the pointer.
const SettingRow *FindSetting(const void *fieldOfSettings)
{
    for (const SettingRow &row : Rows()) {
        if (row.field.address == fieldOfSettings)
            return &row;
    }
    return nullptr;
}

// Widens the stored number to 64 bits with its sign, so an Int8 field reads as -128 to 127: a byte
// holding 0xFF gives -1. Text and float fields give 0, which cannot be told from a stored 0, so
// check the kind first where that matters.
int64_t ReadInteger(const SettingField &field)
{
    switch (field.kind) {
    case FieldKind::Int8: return *static_cast<int8_t *>(field.address);
    case FieldKind::Int32: return *static_cast<int32_t *>(field.address);
    case FieldKind::Int64: return *static_cast<int64_t *>(field.address);
    default: return 0;
    }
}

// Narrows to the field's width without a range check and keeps the low bits: 300 written to an
// Int8 field is stored as 44. Bound the value beforehand, using the row's range where it has one.
// For text and float fields the call does nothing.
void WriteInteger(const SettingField &field, int64_t value)
{
    switch (field.kind) {
    case FieldKind::Int8: *static_cast<int8_t *>(field.address) = static_cast<int8_t>(value); break;
    case FieldKind::Int32: *static_cast<int32_t *>(field.address) = static_cast<int32_t>(value); break;
    case FieldKind::Int64: *static_cast<int64_t *>(field.address) = value; break;
    default: break;
    }
}

// Unlike the integer pair, these four accessors do not look at the kind. Calling one on a field of
// another kind would reinterpret its memory, so the caller must have checked field.kind.
float ReadFloat(const SettingField &field) { return *static_cast<float *>(field.address); }
void WriteFloat(const SettingField &field, float value) { *static_cast<float *>(field.address) = value; }
// The reference is to the live setting, so a later WriteText to the same field shows through it.
// Copy the string to keep the old value.
const QString &ReadText(const SettingField &field) { return *static_cast<QString *>(field.address); }
// Replaces the whole string in the record at once; there is no pending copy to undo, so a caller
// that may need to go back has to save the old text first.
void WriteText(const SettingField &field, const QString &value) { *static_cast<QString *>(field.address) = value; }

/*
 * Builds the ordered list of setting rows once and gives typed access to the field each row names.
 * BuildCatalogue joins three parts, the rows up to the output format, one block per output format
 * and the rest, and the order of its pushes is the order of config.ini. The first call of
 * SettingsCatalogue triggers the build; the rows then stay fixed, so references to them hold until
 * the program ends. RowAt finds a row by its field's address in the global Settings, while the
 * read and write functions, and ApplyDefaults through them, reach that field in whichever record
 * they are given.
 */
#include "engine/settings_catalogue.h"

#include "engine/formats.h"

#include <cstring>
#include <vector>

namespace {

using General = GeneralSettings;
using Window = WindowSettings;
using Interface = InterfaceSettings;
using In = InputSettings;
using Out = OutputSettings;
using Tr = TransformSettings;
using Adj = AdjustmentSettings;
using Fr = FrameSettings;
using Wm = WatermarkSettings;
using Adv = AdvancedSettings;
using File = FileSettings;
using Preview = PreviewSettings;

constexpr Written WhenWindowSaved = Written::WhenWindowSaved;
constexpr Written WhenPreviewPlaced = Written::WhenPreviewPlaced;

// The codes of an enumeration's list, 0 to last.
constexpr SettingRange Codes(int last)
{
    // The last code is included, so Codes(4) offers five entries, 0 to 4, and Codes(0) just one.
    return {0, double(last)};
}

// These ranges limit what the window offers, not what a field can hold: the write functions below
// store a value without looking at row.range. The lowest opacity on offer is 1, not 0.
constexpr SettingRange Opacity{1, 255};
constexpr SettingRange Angle{0, 360};
constexpr SettingRange Scale{1, 200};

// Traits of an enumerated setting. The last code is passed separately from the keyword list
// because the window may offer fewer entries than the list accepts, as for the TIFF colour model.
RowTraits Listed(const KeywordList &keywords, int lastCode, const char *extension = nullptr)
{
    // Only the list's address is kept, so the list passed in must outlive the catalogue; a
    // temporary would leave the row with a dangling pointer.
    return {.extension = extension, .range = Codes(lastCode), .keywords = &keywords};
}

// The rows that come before the per-format blocks. The output format's own row has to stay last,
// because BuildCatalogue appends the bit depths and format options, which belong to the same
// group, straight after it.
std::vector<SettingRow> RowsBeforeOutputFormats()
{
    // A key is unique only within its group: "Format" occurs for input and output, "X" and "Y" for
    // two windows. Where loadDefault is given, a missing key does not get the windowed default: a
    // file without CFG reads as version 0 rather than the current one, and a missing X or Y reads
    // as 100 rather than the centred position.
    return {
        Setting<&General::cfg>("CFG", CurrentConfigurationVersion,
                               {.written = Written::AsCurrentVersion, .loadDefault = "0"}),
        Setting<&General::language>("Language", "en"),
        Setting<&General::updateRange>("Update Range", UpdateRange::EveryMonth, {.range = Codes(5)}),
        ComputedSetting<&General::updateDate>("Update Date", DefaultRule::Now),
        Setting<&General::saveWindowPosition>("Save Window Position", 1),

        Setting<&Window::isMaximized>("IsMaximized", 0, {.written = WhenWindowSaved}),
        Setting<&Window::width>("Width", 510, {.written = WhenWindowSaved}),
        Setting<&Window::height>("Height", 260, {.written = WhenWindowSaved}),
        ComputedSetting<&Window::x>("X", DefaultRule::DesktopX, {.written = WhenWindowSaved, .loadDefault = "100"}),
        ComputedSetting<&Window::y>("Y", DefaultRule::DesktopY, {.written = WhenWindowSaved, .loadDefault = "100"}),

        Setting<&Interface::uiTheme>("UI Theme", "handdrawn"),
        // The window offers Small, Medium and Large only.
        Setting<&Interface::uiSize>("UI Size", UiSize::Large, {.range = Codes(2)}),

        ComputedSetting<&In::format>("Format", DefaultRule::FirstInputFormat),
        Setting<&In::gifFrameLoading>("GIF Frame Loading", FrameLoading::All, Listed(FrameLoadingKeywords, 4, "gif")),
        Setting<&In::icoFrameLoading>("ICO Frame Loading", FrameLoading::All, Listed(FrameLoadingKeywords, 4, "ico")),
        Setting<&In::tiffFrameLoading>("TIFF Frame Loading", FrameLoading::All,
                                       Listed(FrameLoadingKeywords, 4, "tiff")),
        Setting<&In::ddsLoadAs>("DDS Load As", DdsLoadAs::Auto, Listed(DdsLoadAsKeywords, 2, "dds")),
        Setting<&In::rawLoadAs>("RAW Load As", RawLoadAs::Auto, Listed(RawLoadAsKeywords, 5, "raw")),
        Setting<&In::rawHeaderSize>("RAW Header Size", 0, {.extension = "raw"}),
        Setting<&In::rawImageWidth>("RAW Image Width", 0, {.extension = "raw"}),
        Setting<&In::rawImageHeight>("RAW Image Height", 0, {.extension = "raw"}),
        Setting<&In::rawToneMapping>("RAW Tone Mapping", RawToneMapping::Al, Listed(RawToneMappingKeywords, 4, "raw")),

        ComputedSetting<&Out::format>("Format", DefaultRule::FirstOutputFormat),
    };
}

// Each format's options beside its bit depth, which its format row gives;
// they follow that bit depth in config.ini.
std::vector<SettingRow> OutputFormatOptions()
{
    // Each row here needs an extension, since BuildCatalogue passes it to strcmp, and it must be
    // spelled as in the format's row, case included. A row whose extension matches no format never
    // enters the catalogue, and SettingOf for its field would then stop the program. Rows of one
    // format keep their relative order.
    return {
        Setting<&Out::bmpCompression>("BMP Compression", BmpCompression::None,
                                      Listed(BmpCompressionKeywords, 1, "bmp")),
        Setting<&Out::bmpColorTable>("BMP Color Table", BmpColorTable::Auto, Listed(BmpColorTableKeywords, 1, "bmp")),
        Setting<&Out::exrCompression>("EXR Compression", ExrCompression::None,
                                      Listed(ExrCompressionKeywords, 4, "exr")),
        Setting<&Out::jpgQuality>("JPG Quality", 95, {.extension = "jpg", .range = SettingRange{1, 100}}),
        Setting<&Out::jpgChroma>("JPG Chroma", JpgChroma::None, Listed(JpgChromaKeywords, 3, "jpg")),
        Setting<&Out::jpgSaveAs>("JPG Save As", JpgSaveAs::Standard, Listed(JpgSaveAsKeywords, 3, "jpg")),
        Setting<&Out::pngCompression>("PNG Compression", PngCompression::None,
                                      Listed(PngCompressionKeywords, 3, "png")),
        Setting<&Out::pngInterlaced>("PNG Interlaced", 0, {.extension = "png"}),
        Setting<&Out::tgaCompression>("TGA Compression", TgaCompression::None,
                                      Listed(TgaCompressionKeywords, 1, "tga")),
        Setting<&Out::tiffCompression>("TIFF Compression", TiffCompression::None,
                                       Listed(TiffCompressionKeywords, 8, "tiff")),
        // The window offers RGB and CMYK; LAB comes only from the command line.
        Setting<&Out::tiffColorModel>("TIFF Color Model", TiffColorModel::Rgb,
                                      Listed(TiffColorModelKeywords, 1, "tiff")),
    };
}

// The rows from the image transformations to the preview window, appended unchanged after the last
// output format's block.
std::vector<SettingRow> RowsAfterOutputFormats()
{
    // Keep Aspect Ratio is the one row whose defaults differ by mode: 1 in the window, 0 on the
    // command line. The literal's type follows the field, so 1.0f for the gamma is kept as a
    // double and ApplyDefaults later writes it as a float.
    return {
        Setting<&Tr::doImageRotation>("Do Image Rotation", 0),
        Setting<&Tr::imageRotationType>("Image Rotation Type", ImageRotationType::Simple,
                                        Listed(ImageRotationTypeKeywords, 1)),
        Setting<&Tr::imageRotation>("Image Rotation", 0, {.range = Angle}),
        Setting<&Tr::imageRotationBackColor>("Image Rotation Back Color", "000000"),
        Setting<&Tr::doImageResize>("Do Image Resize", 0),
        Setting<&Tr::imageWidth>("Image Width", 0),
        Setting<&Tr::imageWidthUnit>("Image Width Unit", SizeUnit::Pixels, Listed(SizeUnitKeywords, 1)),
        Setting<&Tr::imageHeight>("Image Height", 0),
        Setting<&Tr::imageHeightUnit>("Image Height Unit", SizeUnit::Pixels, Listed(SizeUnitKeywords, 1)),
        SettingByMode<&Tr::keepAspectRatio>("Keep Aspect Ratio", 1, 0),
        Setting<&Tr::imageResizeType>("Image Resize Type", ImageResizeType::AllImages,
                                      Listed(ImageResizeTypeKeywords, 1)),
        Setting<&Tr::imageResizeAlgorithm>("Image Resize Algorithm", ImageResizeAlgorithm::Bicubic,
                                           Listed(ImageResizeAlgorithmKeywords, 5)),
        Setting<&Tr::doImageFlipHorizontal>("Do Image Flip Horizontal", 0),
        Setting<&Tr::doImageFlipVertical>("Do Image Flip Vertical", 0),

        Setting<&Adj::doImageColorCorrection>("Do Image Color Correction", 0),
        Setting<&Adj::imageBrightness>("Image Brightness", 0, {.range = SettingRange{-100, 100}}),
        Setting<&Adj::imageContrast>("Image Contrast", 0, {.range = SettingRange{-100, 100}}),
        Setting<&Adj::imageGamma>("Image Gamma", 1.0f, {.range = SettingRange{0.01, 9.99}}),
        Setting<&Adj::imageInvert>("Image Invert", 0),
        Setting<&Adj::doImageGreyscale>("Do Image Greyscale", 0),
        Setting<&Adj::doImageThreshold>("Do Image Threshold", 0),
        Setting<&Adj::imageThreshold>("Image Threshold", 0, {.range = SettingRange{0, 255}}),

        Setting<&Fr::doFrame>("Do Frame", DoFrame::None, Listed(DoFrameKeywords, 1)),
        Setting<&Fr::solidLeft>("Solid Left", 0),
        Setting<&Fr::solidRight>("Solid Right", 0),
        Setting<&Fr::solidTop>("Solid Top", 0),
        Setting<&Fr::solidBottom>("Solid Bottom", 0),
        Setting<&Fr::solidLeftColor>("Solid Left Color", "000000"),
        Setting<&Fr::solidRightColor>("Solid Right Color", "000000"),
        Setting<&Fr::solidTopColor>("Solid Top Color", "000000"),
        Setting<&Fr::solidBottomColor>("Solid Bottom Color", "000000"),
        Setting<&Fr::solidOpacity>("Solid Opacity", 255, {.range = Opacity}),

        Setting<&Wm::doWatermark>("Do Watermark", DoWatermark::None, Listed(DoWatermarkKeywords, 2)),
        Setting<&Wm::text>("Text", DefaultWatermarkText),
        Setting<&Wm::fonts>("Fonts", "Arial,Tahoma,Verdana"),
        Setting<&Wm::font>("Font", "Arial"),
        Setting<&Wm::fontSize>("Font Size", 14),
        Setting<&Wm::fontLeading>("Font Leading", 0),
        Setting<&Wm::fontColors>("Font Colors", DefaultColorList),
        Setting<&Wm::fontColor>("Font Color", "FFFFFF"),
        Setting<&Wm::fontStyle>("Font Style", FontStyle::Regular, Listed(FontStyleKeywords, 3)),
        Setting<&Wm::fontEffect>("Font Effect", FontEffect::None, Listed(FontEffectKeywords, 2)),
        Setting<&Wm::textAntialiasing>("Text Antialiasing", 0),
        Setting<&Wm::textAlignment>("Text Alignment", TextAlignment::Left, Listed(TextAlignmentKeywords, 2)),
        Setting<&Wm::textPadding>("Text Padding", 0),
        Setting<&Wm::textOpacity>("Text Opacity", 255, {.range = Opacity}),
        Setting<&Wm::backColors>("Back Colors", DefaultColorList),
        Setting<&Wm::backColor>("Back Color", "000000"),
        // The default 1 leaves the background box all but invisible.
        Setting<&Wm::backOpacity>("Back Opacity", 1, {.range = Opacity}),
        Setting<&Wm::textBoundary>("Text Boundary", WatermarkBoundary::Image, Listed(WatermarkBoundaryKeywords, 1)),
        Setting<&Wm::textPosition>("Text Position", WatermarkPosition::BottomRight,
                                   Listed(WatermarkPositionKeywords, 8)),
        Setting<&Wm::textXOffset>("Text X Offset", 10),
        Setting<&Wm::textYOffset>("Text Y Offset", 10),
        Setting<&Wm::textRotation>("Text Rotation", 0, {.range = Angle}),
        Setting<&Wm::textSize>("Text Size", WatermarkSize::Fixed, Listed(WatermarkSizeKeywords, 0)),
        Setting<&Wm::textScale>("Text Scale", 10, {.range = Scale}),
        Setting<&Wm::image>("Image", ""),
        Setting<&Wm::imageGreyscale>("Image Greyscale", 0),
        Setting<&Wm::imageOpacity>("Image Opacity", 255, {.range = Opacity}),
        Setting<&Wm::imageBoundary>("Image Boundary", WatermarkBoundary::Image, Listed(WatermarkBoundaryKeywords, 1)),
        Setting<&Wm::imagePosition>("Image Position", WatermarkPosition::BottomRight,
                                    Listed(WatermarkPositionKeywords, 8)),
        Setting<&Wm::imageXOffset>("Image X Offset", 10),
        Setting<&Wm::imageYOffset>("Image Y Offset", 10),
        Setting<&Wm::imageRotation>("Image Rotation", 0, {.range = Angle}),
        Setting<&Wm::imageSize>("Image Size", WatermarkSize::Fixed, Listed(WatermarkSizeKeywords, 0)),
        Setting<&Wm::imageScale>("Image Scale", 10, {.range = Scale}),

        Setting<&Adv::filenameMask>("Filename Mask", "%filename%.%ext%"),
        Setting<&Adv::fileTimestamp>("File Timestamp", FileTimestamp::Current, Listed(FileTimestampKeywords, 2)),
        ComputedSetting<&Adv::customTimestamp>("Custom Timestamp", DefaultRule::Now),
        Setting<&Adv::outFoldersHistory>("Out Folders History", OutFoldersHistory::KeepFolders, {.range = Codes(1)}),
        Setting<&Adv::outFoldersNumber>("Out Folders Number", 5, {.range = SettingRange{1, 50}}),
        Setting<&Adv::keepSubfolders>("Keep Subfolders", 1),

        Setting<&File::recentOutFolders>("Recent Out Folders", ""),

        Setting<&Preview::x>("X", 0, {.written = WhenPreviewPlaced}),
        Setting<&Preview::y>("Y", 0, {.written = WhenPreviewPlaced}),
        Setting<&Preview::width>("Width", 0, {.written = WhenPreviewPlaced}),
        Setting<&Preview::height>("Height", 0, {.written = WhenPreviewPlaced}),
    };
}

// The bit-depth row of an output format: "<EXT> BPP", 0 (automatic) by default.
SettingRow MakeBitDepthRow(const OutputFormatRow &format, std::vector<QByteArray> &keys)
{
    // The extension "jpg" gives the key "JPG BPP". The text is stored in keys first because the
    // row holds only a bare pointer to its characters.
    keys.push_back(QByteArray(format.extension).toUpper() + " BPP");
    // The field is known only at run time, from the format's row, so Setting<Member>, which takes
    // it as a template argument, cannot build this row. The group is therefore written out and
    // must equal the name Setting uses for the OutputSettings rows, or the bit depths would be
    // filed under another group.
    return {.group = "Output",
            .key = keys.back().constData(),
            .field = format.bitDepthField,
            .extension = format.extension,
            .windowedDefault = int64_t(0),
            .commandLineDefault = int64_t(0)};
}

// Puts the rows in their final order. Meant to run once, from SettingsCatalogue: keys is static,
// so a second run would append to it again. Nothing called from here may use SettingOf, RowAt or
// SettingsCatalogue, because entering the initialisation of a local static again while it is still
// running is undefined behaviour.
std::vector<SettingRow> BuildCatalogue()
{
    // The generated keys live as long as the catalogue.
    static std::vector<QByteArray> keys;
    // Room for one key per format, so the pushes in MakeBitDepthRow do not reallocate the list.
    keys.reserve(OutputFormatRows().size());
    std::vector<SettingRow> rows = RowsBeforeOutputFormats();
    const std::vector<SettingRow> options = OutputFormatOptions();
    // Each format contributes its bit depth and then its own options, e.g. BMP BPP, BMP
    // Compression, BMP Color Table. A format without options contributes the bit depth alone, so a
    // new format needs no change here.
    for (const OutputFormatRow &format : OutputFormatRows()) {
        rows.push_back(MakeBitDepthRow(format, keys));
        for (const SettingRow &option : options)
            if (std::strcmp(option.extension, format.extension) == 0)
                rows.push_back(option);
    }
    // The temporary vector lives until the loop ends, so its rows can be moved out instead of
    // copied.
    for (SettingRow &row : RowsAfterOutputFormats())
        rows.push_back(std::move(row));
    return rows;
}

// Reads the field's bytes as a T. T must have the field's size, which the callers ensure by
// choosing it from field.kind; a wider type would read into the neighbouring field.
template <typename T>
T Load(const SettingField &field, const SettingsRecord &record)
{
    T value;
    // Copying bytes avoids reading an enumeration field through a pointer to an integer type,
    // which the aliasing rules forbid. The const_cast serves only to obtain the address; nothing
    // is written through it.
    std::memcpy(&value, field.in(const_cast<SettingsRecord &>(record)), sizeof value);
    return value;
}

// The counterpart of Load, with the same demand on T: a wider type would overwrite the
// neighbouring field. Not for texts, as a QString owns shared data and has to be assigned.
template <typename T>
void Store(const SettingField &field, T value, SettingsRecord &record)
{
    std::memcpy(field.in(record), &value, sizeof value);
}

// Calls action with a value of the integer type the kind stands for; not at
// all for a float or a text.
template <typename Action>
void WithIntegerType(FieldKind kind, Action action)
{
    // The zero passed on carries only its type; the callers recover that with decltype and ignore
    // the value. A new integer kind needs its case here, or reads of it give 0 and writes do
    // nothing.
    switch (kind) {
    case FieldKind::Int8: action(int8_t{}); break;
    case FieldKind::Int32: action(int32_t{}); break;
    case FieldKind::Int64: action(int64_t{}); break;
    case FieldKind::Float:
    case FieldKind::Text: break;
    }
}

} // namespace

std::span<const SettingRow> SettingsCatalogue()
{
    // Built on the first call, and only once even if several threads arrive together. The vector
    // is const, so it never reallocates under the references that RowAt hands out and SettingOf
    // keeps.
    static const std::vector<SettingRow> rows = BuildCatalogue();
    return rows;
}

// A linear search, which SettingOf performs once per field because it keeps the result in a
// static. The address must lie in the global Settings; that of a field in any other record matches
// no row and ends in qFatal.
const SettingRow &settings_detail::RowAt(const void *fieldOfSettings)
{
    for (const SettingRow &row : SettingsCatalogue())
        if (row.field.in(Settings) == fieldOfSettings)
            return row;
    // qFatal does not return, so no value is needed after it.
    qFatal("A settings field has no catalogue row");
}

// The comparison is case-sensitive, so "JPG" does not find the format "jpg". The format's field
// leads to the row through RowAt, which finds it because MakeBitDepthRow built the row with that
// same field.
const SettingRow *BitDepthSetting(const QString &extension)
{
    for (const OutputFormatRow &format : OutputFormatRows())
        if (extension == QLatin1String(format.extension))
            return &settings_detail::RowAt(format.bitDepthField.in(Settings));
    return nullptr;
}

int64_t ReadIntegerSetting(const SettingRow &row, const SettingsRecord &record)
{
    // Stays 0 when the row's field is a float or a text, as the action is then not called.
    int64_t value = 0;
    // Loaded at the field's own width and then widened with its sign, so an Int8 field holding -1
    // reads as -1, not 255.
    WithIntegerType(row.field.kind, [&](auto type) { value = Load<decltype(type)>(row.field, record); });
    return value;
}

void WriteIntegerSetting(const SettingRow &row, int64_t value, SettingsRecord &record)
{
    // The cast drops the high bits without notice: 300 written to an Int8 field is stored as 44. A
    // caller that needs a bound has to check it before the call. For a float or a text field
    // nothing is written.
    WithIntegerType(row.field.kind, [&](auto type) { Store(row.field, static_cast<decltype(type)>(value), record); });
}

float ReadFloatSetting(const SettingRow &row, const SettingsRecord &record)
{
    // The kind is checked first because Load would otherwise take the bytes of an integer or a
    // QString for a float; such a row reads as 0.
    return row.field.kind == FieldKind::Float ? Load<float>(row.field, record) : 0.0f;
}

void WriteFloatSetting(const SettingRow &row, float value, SettingsRecord &record)
{
    if (row.field.kind == FieldKind::Float)
        Store(row.field, value, record);
}

// Returns a reference to the text inside the record, not a copy: it shows later writes to that
// field and must not outlive the record.
const QString &ReadTextSetting(const SettingRow &row, const SettingsRecord &record)
{
    // Static so that a row of another kind can also return a valid reference, to one shared empty
    // text.
    static const QString none;
    if (row.field.kind != FieldKind::Text)
        return none;
    return *static_cast<const QString *>(row.field.in(const_cast<SettingsRecord &>(record)));
}

void WriteTextSetting(const SettingRow &row, const QString &value, SettingsRecord &record)
{
    if (row.field.kind == FieldKind::Text)
        *static_cast<QString *>(row.field.in(record)) = value;
}

bool SameSettingValue(const SettingRow &row, const SettingsRecord &a, const SettingsRecord &b)
{
    switch (row.field.kind) {
    case FieldKind::Float: {
        const float left = ReadFloatSetting(row, a);
        const float right = ReadFloatSetting(row, b);
        // Comparing bits makes a NaN equal to an identical NaN, which == would not, and tells 0.0
        // from -0.0.
        return std::memcmp(&left, &right, sizeof left) == 0;
    }
    case FieldKind::Text: return ReadTextSetting(row, a) == ReadTextSetting(row, b);
    // Both sides are read at the same width, so comparing the widened values is exact.
    default: return ReadIntegerSetting(row, a) == ReadIntegerSetting(row, b);
    }
}

// Works on the given record alone, so it can fill one other than Settings. Fields without a row
// keep what they held. The format lists are read during the call and must be filled before it, or
// the default formats come out empty.
void ApplyDefaults(SettingsRecord &record, bool commandLineMode, LocalSeconds now, int32_t desktopWidth,
                   int32_t desktopHeight)
{
    for (const SettingRow &row : SettingsCatalogue()) {
        // A copy, so that a rule can replace the value below without changing the catalogue's row.
        SettingValue value = commandLineMode ? row.commandLineDefault : row.windowedDefault;
        switch (row.rule) {
        case DefaultRule::Fixed: break;
        case DefaultRule::Now: value = int64_t(now); break;
        case DefaultRule::DesktopX: value = int64_t(DefaultWindowX(desktopWidth)); break;
        case DefaultRule::DesktopY: value = int64_t(DefaultWindowY(desktopHeight)); break;
        case DefaultRule::FirstInputFormat:
            // first() must not be called on an empty list, so an empty list gives an empty text.
            value = InputExtensions.isEmpty() ? QString() : InputExtensions.first();
            break;
        case DefaultRule::FirstOutputFormat:
            value = OutputExtensions.isEmpty() ? QString() : OutputExtensions.first();
            break;
        }
        // The type held by the value picks the write function, which in turn checks the field's
        // kind. The two have to agree: a rule that produced a number for a text field would leave
        // the field unchanged without any message.
        if (const int64_t *number = std::get_if<int64_t>(&value))
            WriteIntegerSetting(row, *number, record);
        else if (const double *decimal = std::get_if<double>(&value))
            WriteFloatSetting(row, float(*decimal), record);
        else
            WriteTextSetting(row, std::get<QString>(value), record);
    }
}

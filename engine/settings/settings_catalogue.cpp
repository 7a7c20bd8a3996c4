/*
 * Builds the table of rows that describes the settings, and reads, writes, compares and resets
 * record fields through it. BuildCatalogue joins hand-written rows with bit-depth rows generated
 * from the output format table; SettingsCatalogue does this on its first call and keeps the
 * result. A row's field holds a kind, which selects the C++ type, and a function that finds the
 * field in whichever record is passed, so one row serves the global Settings and any other record.
 * RowAt goes the other way, from an address inside Settings to its row.
 */
#include "engine/settings/settings_catalogue.h"

#include "engine/settings/output_formats.h"
#include "engine/settings/product_lists.h"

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
    // Both ends belong to the range, so Codes(5) covers six codes. The bounds are doubles because
    // the same type also holds the gamma limits 0.01 and 9.99.
    return {0, double(last)};
}

// Traits of a row that has none but its option or window label.
const RowTraits Plain{};

// Starts at 1, so 0 lies outside the range of the opacity rows.
constexpr SettingRange Opacity{1, 255};
// Both 0 and 360 are allowed, although they name the same direction.
constexpr SettingRange Angle{0, 360};
constexpr SettingRange Scale{1, 200};

// Gives a row the words and the code range of an enumeration. The two are separate because a range
// may be narrower than its list: TIFF Color Model has three words but a last code of 1, so LAB,
// code 2, is a known word outside the range.
RowTraits Listed(const KeywordList &keywords, int lastCode, const char *extension = nullptr)
{
    // The address of the list is kept, not a copy of the span, so callers must pass one of the
    // global lists; a temporary would leave the row with a dangling pointer.
    return {.extension = extension, .range = Codes(lastCode), .keywords = &keywords};
}

// The rows from General up to the Output group's own Format. Format comes last so that the
// bit-depth rows, which also belong to Output, can follow it directly.
std::vector<SettingRow> RowsBeforeOutputFormats()
{
    // Keys are unique only within a group: Format occurs for both Input and Output. The width 510
    // and height 260 given to the main window are also the numbers DefaultWindowX and
    // DefaultWindowY centre with, so a change to one needs the same change to the other. Plain is
    // constant, so the rows that start from it do not affect one another.
    return {
        Setting<&General::cfg>("CFG", CurrentConfigurationVersion,
                               {.written = Written::AsCurrentVersion, .loadDefault = "0"}),
        Setting<&General::language>("Language", "en", Plain.Label("Language")),
        Setting<&General::updateRange>("Update Range", UpdateRange::EveryMonth,
                                       RowTraits{.range = Codes(5)}.Label("Check For Updates")),
        ComputedSetting<&General::updateDate>("Update Date", DefaultRule::Now),
        Setting<&General::saveWindowPosition>("Save Window Position", 1, Plain.Label("Save window position")),

        Setting<&Window::isMaximized>("IsMaximized", 0, {.written = WhenWindowSaved}),
        Setting<&Window::width>("Width", 510, {.written = WhenWindowSaved}),
        Setting<&Window::height>("Height", 260, {.written = WhenWindowSaved}),
        ComputedSetting<&Window::x>("X", DefaultRule::DesktopX, {.written = WhenWindowSaved, .loadDefault = "100"}),
        ComputedSetting<&Window::y>("Y", DefaultRule::DesktopY, {.written = WhenWindowSaved, .loadDefault = "100"}),

        Setting<&Interface::uiTheme>("UI Theme", "handdrawn", Plain.Label("UI Theme")),
        // The window offers Small, Medium and Large only.
        Setting<&Interface::uiSize>("UI Size", UiSize::Large, RowTraits{.range = Codes(2)}.Label("UI Size")),

        ComputedSetting<&In::format>("Format", DefaultRule::FirstInputFormat, Plain.Label("Input Format")),
        Setting<&In::gifFrameLoading>(
            "GIF Frame Loading", FrameLoading::All,
            Listed(FrameLoadingKeywords, 4, "gif").Option("--GIF-FRAME-LOADING").Label("Frame Loading")),
        Setting<&In::icoFrameLoading>(
            "ICO Frame Loading", FrameLoading::All,
            Listed(FrameLoadingKeywords, 4, "ico").Option("--ICO-FRAME-LOADING").Label("Frame Loading")),
        Setting<&In::tiffFrameLoading>(
            "TIFF Frame Loading", FrameLoading::All,
            Listed(FrameLoadingKeywords, 4, "tiff").Option("--TIFF-FRAME-LOADING").Label("Frame Loading")),
        Setting<&In::ddsLoadAs>("DDS Load As", DdsLoadAs::Auto, Listed(DdsLoadAsKeywords, 2, "dds").Label("Load As")),
        Setting<&In::rawLoadAs>("RAW Load As", RawLoadAs::Auto,
                                Listed(RawLoadAsKeywords, 5, "raw").Option("--RAW-LOAD-AS").Label("Load As")),
        Setting<&In::rawHeaderSize>("RAW Header Size", 0,
                                    RowTraits{.extension = "raw"}.Option("--RAW-HEADER-SIZE").Label("Header Size")),
        Setting<&In::rawImageWidth>("RAW Image Width", 0,
                                    RowTraits{.extension = "raw"}.Option("--RAW-WIDTH").Label("Image Width")),
        Setting<&In::rawImageHeight>("RAW Image Height", 0,
                                     RowTraits{.extension = "raw"}.Option("--RAW-HEIGHT").Label("Image Height")),
        Setting<&In::rawToneMapping>(
            "RAW Tone Mapping", RawToneMapping::Al,
            Listed(RawToneMappingKeywords, 4, "raw").Option("--RAW-TONE-MAPPING").Label("Tone Mapping")),

        ComputedSetting<&Out::format>("Format", DefaultRule::FirstOutputFormat, Plain.Label("Output Format")),
    };
}

// Each format's options beside its bit depth, which its format row gives;
// they follow that bit depth in config.ini.
std::vector<SettingRow> OutputFormatOptions()
{
    // BuildCatalogue places a row by comparing its extension with those of the format table. A row
    // without an extension would pass a null pointer to strcmp, and one with an unlisted extension
    // would be left out of the catalogue. Rows of one format keep the order they have here. The
    // compression rows have keywords but no option of their own, unlike the colour table and
    // chroma rows.
    return {
        Setting<&Out::bmpCompression>("BMP Compression", BmpCompression::None,
                                      Listed(BmpCompressionKeywords, 1, "bmp").Label("Compression")),
        Setting<&Out::bmpColorTable>(
            "BMP Color Table", BmpColorTable::Auto,
            Listed(BmpColorTableKeywords, 1, "bmp").Option("--BMP-COLOR-TABLE").Label("Color Table")),
        Setting<&Out::exrCompression>("EXR Compression", ExrCompression::None,
                                      Listed(ExrCompressionKeywords, 4, "exr").Label("Compression")),
        Setting<&Out::jpgQuality>("JPG Quality", 95,
                                  RowTraits{.extension = "jpg", .range = SettingRange{1, 100}}
                                      .Option("--JPG-QUALITY")
                                      .Label("Image Quality")),
        Setting<&Out::jpgChroma>(
            "JPG Chroma", JpgChroma::None,
            Listed(JpgChromaKeywords, 3, "jpg").Option("--JPG-CHROMA").Label("Chroma Subsampling")),
        Setting<&Out::jpgSaveAs>("JPG Save As", JpgSaveAs::Standard,
                                 Listed(JpgSaveAsKeywords, 3, "jpg").Option("--JPG-SAVE-AS").Label("Save As")),
        Setting<&Out::pngCompression>("PNG Compression", PngCompression::None,
                                      Listed(PngCompressionKeywords, 3, "png").Label("Compression")),
        Setting<&Out::pngInterlaced>(
            "PNG Interlaced", 0,
            RowTraits{.extension = "png"}.Option("--PNG-INTERLACED", OptionForm::Flag).Label("Interlaced")),
        Setting<&Out::tgaCompression>("TGA Compression", TgaCompression::None,
                                      Listed(TgaCompressionKeywords, 1, "tga").Label("Compression")),
        Setting<&Out::tiffCompression>("TIFF Compression", TiffCompression::None,
                                       Listed(TiffCompressionKeywords, 8, "tiff").Label("Compression")),
        // The window offers RGB and CMYK; LAB comes only from the command line.
        Setting<&Out::tiffColorModel>(
            "TIFF Color Model", TiffColorModel::Rgb,
            Listed(TiffColorModelKeywords, 1, "tiff").Option("--TIFF-COLOR-MODEL").Label("Color Model")),
    };
}

// The rows from Transform to Preview, which depend on no output format and so need no merging;
// BuildCatalogue appends them unchanged.
std::vector<SettingRow> RowsAfterOutputFormats()
{
    // Some keys recur in different groups, such as Image Rotation in Transform and Watermark, so a
    // key must be looked up together with its group. Labels are independent of keys: the key Do
    // Image Rotation has the label Image Rotation, while the key Image Rotation has the label
    // Rotation Angle. Keep Subfolders is 1 by default and its flag --NO-SUBFOLDERS carries a 0, an
    // argument the other flags leave out.
    return {
        Setting<&Tr::doImageRotation>("Do Image Rotation", 0, Plain.Label("Image Rotation")),
        Setting<&Tr::imageRotationType>(
            "Image Rotation Type", ImageRotationType::Simple,
            Listed(ImageRotationTypeKeywords, 1).Option("--ROTATION-TYPE").Label("Rotation Type")),
        Setting<&Tr::imageRotation>("Image Rotation", 0, RowTraits{.range = Angle}.Label("Rotation Angle")),
        Setting<&Tr::imageRotationBackColor>("Image Rotation Back Color", "000000",
                                             Plain.Option("--ROTATION-BACK-COLOR").Label("Background Color")),
        Setting<&Tr::doImageResize>("Do Image Resize", 0, Plain.Label("Image Resize")),
        Setting<&Tr::imageWidth>("Image Width", 0, Plain.Label("Image Width")),
        Setting<&Tr::imageWidthUnit>("Image Width Unit", SizeUnit::Pixels,
                                     Listed(SizeUnitKeywords, 1).Option("--WIDTH-UNIT")),
        Setting<&Tr::imageHeight>("Image Height", 0, Plain.Label("Image Height")),
        Setting<&Tr::imageHeightUnit>("Image Height Unit", SizeUnit::Pixels,
                                      Listed(SizeUnitKeywords, 1).Option("--HEIGHT-UNIT")),
        SettingByMode<&Tr::keepAspectRatio>(
            "Keep Aspect Ratio", 1, 0,
            Plain.Option("--KEEP-ASPECT-RATIO", OptionForm::Flag).Label("Keep Aspect Ratio")),
        Setting<&Tr::imageResizeType>("Image Resize Type", ImageResizeType::AllImages,
                                      Listed(ImageResizeTypeKeywords, 1).Option("--RESIZE-TYPE").Label("Resize Type")),
        Setting<&Tr::imageResizeAlgorithm>(
            "Image Resize Algorithm", ImageResizeAlgorithm::Bicubic,
            Listed(ImageResizeAlgorithmKeywords, 5).Option("--RESIZE-ALGORITHM").Label("Resize Algorithm")),
        Setting<&Tr::doImageFlipHorizontal>(
            "Do Image Flip Horizontal", 0,
            Plain.Option("--FLIP-HORIZONTAL", OptionForm::Flag).Label("Image Flip Horizontal")),
        Setting<&Tr::doImageFlipVertical>(
            "Do Image Flip Vertical", 0,
            Plain.Option("--FLIP-VERTICAL", OptionForm::Flag).Label("Image Flip Vertical")),

        Setting<&Adj::doImageColorCorrection>("Do Image Color Correction", 0),
        Setting<&Adj::imageBrightness>("Image Brightness", 0,
                                       RowTraits{.range = SettingRange{-100, 100}}.Label("Image Brightness")),
        Setting<&Adj::imageContrast>("Image Contrast", 0,
                                     RowTraits{.range = SettingRange{-100, 100}}.Label("Image Contrast")),
        Setting<&Adj::imageGamma>("Image Gamma", 1.0f,
                                  RowTraits{.range = SettingRange{0.01, 9.99}}.Label("Image Gamma")),
        Setting<&Adj::imageInvert>("Image Invert", 0, Plain.Label("Image Invert")),
        Setting<&Adj::doImageGreyscale>("Do Image Greyscale", 0,
                                        Plain.Option("--GREYSCALE", OptionForm::Flag).Label("Image Greyscale")),
        Setting<&Adj::doImageThreshold>("Do Image Threshold", 0, Plain.Label("Image Threshold")),
        Setting<&Adj::imageThreshold>("Image Threshold", 0,
                                      RowTraits{.range = SettingRange{0, 255}}.Label("Threshold Level")),

        Setting<&Fr::doFrame>("Do Frame", DoFrame::None, Listed(DoFrameKeywords, 1).Label("Frame Type")),
        Setting<&Fr::solidLeft>("Solid Left", 0, Plain.Label("Left")),
        Setting<&Fr::solidRight>("Solid Right", 0, Plain.Label("Right")),
        Setting<&Fr::solidTop>("Solid Top", 0, Plain.Label("Top")),
        Setting<&Fr::solidBottom>("Solid Bottom", 0, Plain.Label("Bottom")),
        Setting<&Fr::solidLeftColor>("Solid Left Color", "000000",
                                     Plain.Option("--FR-SOLID-LEFT-COLOR").Label("Left Color")),
        Setting<&Fr::solidRightColor>("Solid Right Color", "000000",
                                      Plain.Option("--FR-SOLID-RIGHT-COLOR").Label("Right Color")),
        Setting<&Fr::solidTopColor>("Solid Top Color", "000000",
                                    Plain.Option("--FR-SOLID-TOP-COLOR").Label("Top Color")),
        Setting<&Fr::solidBottomColor>("Solid Bottom Color", "000000",
                                       Plain.Option("--FR-SOLID-BOTTOM-COLOR").Label("Bottom Color")),
        Setting<&Fr::solidOpacity>("Solid Opacity", 255, RowTraits{.range = Opacity}.Label("Opacity")),

        Setting<&Wm::doWatermark>("Do Watermark", DoWatermark::None,
                                  Listed(DoWatermarkKeywords, 2).Label("Watermark Type")),
        Setting<&Wm::text>("Text", DefaultWatermarkText, Plain.Label("Text")),
        Setting<&Wm::fonts>("Fonts", "Arial,Tahoma,Verdana"),
        Setting<&Wm::font>("Font", "Arial", Plain.Option("--WM-FONT").Label("Font")),
        Setting<&Wm::fontSize>("Font Size", 14, Plain.Option("--WM-FONT-SIZE").Label("Font Size")),
        Setting<&Wm::fontLeading>("Font Leading", 0, Plain.Option("--WM-FONT-LEADING").Label("Font Leading")),
        Setting<&Wm::fontColors>("Font Colors", DefaultColorList),
        Setting<&Wm::fontColor>("Font Color", "FFFFFF", Plain.Option("--WM-FONT-COLOR").Label("Font Color")),
        Setting<&Wm::fontStyle>("Font Style", FontStyle::Regular,
                                Listed(FontStyleKeywords, 3).Option("--WM-FONT-STYLE").Label("Font Style")),
        Setting<&Wm::fontEffect>("Font Effect", FontEffect::None,
                                 Listed(FontEffectKeywords, 2).Option("--WM-FONT-EFFECT").Label("Font Effect")),
        Setting<&Wm::textAntialiasing>("Text Antialiasing", 0,
                                       Plain.Option("--WM-TEXT-ANTIALIASING", OptionForm::Flag).Label("Antialiasing")),
        Setting<&Wm::textAlignment>(
            "Text Alignment", TextAlignment::Left,
            Listed(TextAlignmentKeywords, 2).Option("--WM-TEXT-ALIGNMENT").Label("Text Alignment")),
        Setting<&Wm::textPadding>("Text Padding", 0, Plain.Option("--WM-TEXT-PADDING").Label("Text Padding")),
        Setting<&Wm::textOpacity>("Text Opacity", 255,
                                  RowTraits{.range = Opacity}.Option("--WM-TEXT-OPACITY").Label("Text Opacity")),
        Setting<&Wm::backColors>("Back Colors", DefaultColorList),
        Setting<&Wm::backColor>("Back Color", "000000", Plain.Option("--WM-BACK-COLOR").Label("Background Color")),
        // The default 1 leaves the background box all but invisible.
        Setting<&Wm::backOpacity>("Back Opacity", 1,
                                  RowTraits{.range = Opacity}.Option("--WM-BACK-OPACITY").Label("Background Opacity")),
        Setting<&Wm::textBoundary>("Text Boundary", WatermarkBoundary::Image,
                                   Listed(WatermarkBoundaryKeywords, 1).Option("--WM-TEXT-BOUNDARY").Label("Boundary")),
        Setting<&Wm::textPosition>("Text Position", WatermarkPosition::BottomRight,
                                   Listed(WatermarkPositionKeywords, 8).Option("--WM-TEXT-POSITION").Label("Position")),
        Setting<&Wm::textXOffset>("Text X Offset", 10, Plain.Option("--WM-TEXT-X-OFFSET").Label("X-Offset")),
        Setting<&Wm::textYOffset>("Text Y Offset", 10, Plain.Option("--WM-TEXT-Y-OFFSET").Label("Y-Offset")),
        Setting<&Wm::textRotation>("Text Rotation", 0,
                                   RowTraits{.range = Angle}.Option("--WM-TEXT-ROTATION").Label("Rotation Angle")),
        Setting<&Wm::textSize>("Text Size", WatermarkSize::Fixed,
                               Listed(WatermarkSizeKeywords, 0).Option("--WM-TEXT-SIZE").Label("Size")),
        Setting<&Wm::textScale>("Text Scale", 10, RowTraits{.range = Scale}.Label("Scale")),
        Setting<&Wm::image>("Image", "", Plain.Label("Image")),
        Setting<&Wm::imageGreyscale>("Image Greyscale", 0,
                                     Plain.Option("--WM-IMAGE-GREYSCALE", OptionForm::Flag).Label("Image Greyscale")),
        Setting<&Wm::imageOpacity>("Image Opacity", 255,
                                   RowTraits{.range = Opacity}.Option("--WM-IMAGE-OPACITY").Label("Opacity")),
        Setting<&Wm::imageBoundary>(
            "Image Boundary", WatermarkBoundary::Image,
            Listed(WatermarkBoundaryKeywords, 1).Option("--WM-IMAGE-BOUNDARY").Label("Boundary")),
        Setting<&Wm::imagePosition>(
            "Image Position", WatermarkPosition::BottomRight,
            Listed(WatermarkPositionKeywords, 8).Option("--WM-IMAGE-POSITION").Label("Position")),
        Setting<&Wm::imageXOffset>("Image X Offset", 10, Plain.Option("--WM-IMAGE-X-OFFSET").Label("X-Offset")),
        Setting<&Wm::imageYOffset>("Image Y Offset", 10, Plain.Option("--WM-IMAGE-Y-OFFSET").Label("Y-Offset")),
        Setting<&Wm::imageRotation>("Image Rotation", 0,
                                    RowTraits{.range = Angle}.Option("--WM-IMAGE-ROTATION").Label("Rotation Angle")),
        Setting<&Wm::imageSize>("Image Size", WatermarkSize::Fixed,
                                Listed(WatermarkSizeKeywords, 0).Option("--WM-IMAGE-SIZE").Label("Size")),
        Setting<&Wm::imageScale>("Image Scale", 10, RowTraits{.range = Scale}.Label("Scale")),

        Setting<&Adv::filenameMask>("Filename Mask", "%filename%.%ext%",
                                    Plain.Option("--FILENAME-MASK", OptionForm::Mask).Label("Filename Mask")),
        Setting<&Adv::fileTimestamp>(
            "File Timestamp", FileTimestamp::Current,
            Listed(FileTimestampKeywords, 2).Option("--FILE-TIMESTAMP").Label("File Timestamp")),
        ComputedSetting<&Adv::customTimestamp>("Custom Timestamp", DefaultRule::Now,
                                               Plain.Option("--FILE-TIMESTAMP-CUSTOM").Label("Custom Timestamp")),
        Setting<&Adv::outFoldersHistory>("Out Folders History", OutFoldersHistory::KeepFolders,
                                         RowTraits{.range = Codes(1)}.Label("Out Folders History")),
        Setting<&Adv::outFoldersNumber>("Out Folders Number", 5,
                                        RowTraits{.range = SettingRange{1, 50}}.Label("Out Folders Number")),
        Setting<&Adv::keepSubfolders>("Keep Subfolders", 1,
                                      Plain.Option("--NO-SUBFOLDERS", OptionForm::Flag, 0).Label("Keep Subfolders")),

        Setting<&File::recentOutFolders>("Recent Out Folders", ""),

        Setting<&Preview::x>("X", 0, {.written = WhenPreviewPlaced}),
        Setting<&Preview::y>("Y", 0, {.written = WhenPreviewPlaced}),
        Setting<&Preview::width>("Width", 0, {.written = WhenPreviewPlaced}),
        Setting<&Preview::height>("Height", 0, {.written = WhenPreviewPlaced}),
    };
}

// The generated keys and option names of the bit-depth rows; they live as
// long as the catalogue.
struct BitDepthNames {
    // Rows hold plain character pointers into these arrays, so an entry must not be changed or
    // removed once its row exists.
    std::vector<QByteArray> keys;
    // Grows in step with keys, one entry for each format.
    std::vector<QByteArray> options;
};

// The bit-depth row of an output format: "<EXT> BPP", set by "--<EXT>-BPP",
// 0 (automatic) by default.
SettingRow MakeBitDepthRow(const OutputFormatRow &format, BitDepthNames &names)
{
    // For "jpg" this is JPG, giving the key "JPG BPP" and the option "--JPG-BPP". The row itself
    // keeps the lower-case extension, the spelling the other rows use.
    const QByteArray extension = QByteArray(format.extension).toUpper();
    // The text is stored before the row is made, since a pointer into a local array would dangle
    // after the return.
    names.keys.push_back(extension + " BPP");
    names.options.push_back("--" + extension + "-BPP");
    // back() is the entry pushed just above, so no other push may come between. The group can be a
    // fixed text because the bit-depth fields all lie in OutputSettings. The zeros are spelt as
    // int64_t so that ApplyDefaults finds an integer in the value and takes its integer branch.
    return {.group = "Output",
            .key = names.keys.back().constData(),
            .field = format.bitDepthField,
            .extension = format.extension,
            .windowedDefault = int64_t(0),
            .commandLineDefault = int64_t(0),
            .option = {names.options.back().constData()}};
}

// Puts the catalogue in order: the general rows, then for each format its bit depth and its
// options, then the rest. It is meant to run once, from SettingsCatalogue; a second run would add
// the same names to the static store again and exceed the room reserved there.
std::vector<SettingRow> BuildCatalogue()
{
    // Static because the finished rows go on pointing into it after this function returns.
    static BitDepthNames names;
    // Room for one name per format is reserved up front, so no push moves the arrays while earlier
    // rows already point at their text.
    names.keys.reserve(OutputFormatRows().size());
    names.options.reserve(OutputFormatRows().size());
    std::vector<SettingRow> rows = RowsBeforeOutputFormats();
    const std::vector<SettingRow> options = OutputFormatOptions();
    // The bmp entry yields BMP BPP, BMP Compression and BMP Color Table; dds has no options and
    // yields DDS BPP alone, followed by EXR BPP and EXR Compression.
    for (const OutputFormatRow &format : OutputFormatRows()) {
        rows.push_back(MakeBitDepthRow(format, names));
        // The whole option list is scanned for each format, so options need not be grouped by
        // format; with so few rows, and one build per run, the cost is negligible.
        for (const SettingRow &option : options)
            if (std::strcmp(option.extension, format.extension) == 0)
                rows.push_back(option);
    }
    // The loop keeps the returned vector alive until it ends, so its rows can be moved out rather
    // than copied.
    for (SettingRow &row : RowsAfterOutputFormats())
        rows.push_back(std::move(row));
    return rows;
}

// Reads the field as a T. The caller must have matched T to the field's kind, as the copy takes
// sizeof(T) bytes without checking; a text must not be read this way, because a QString is not
// plain bytes.
template <typename T>
T Load(const SettingField &field, const SettingsRecord &record)
{
    T value;
    // Copying bytes lets an enumeration field be read as the integer of its width without
    // accessing it through an unrelated type. The const_cast is needed because the field function
    // takes a mutable record; nothing is written through it.
    std::memcpy(&value, field.in(const_cast<SettingsRecord &>(record)), sizeof value);
    return value;
}

// The counterpart of Load, with the same demand: a T wider than the field would overwrite its
// neighbours.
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
    // The argument is a zero whose type is what matters; the callers take decltype of it to choose
    // the width for Load or Store.
    switch (kind) {
    case FieldKind::Int8: action(int8_t{}); break;
    case FieldKind::Int32: action(int32_t{}); break;
    case FieldKind::Int64: action(int64_t{}); break;
    // Doing nothing leaves a reader's initial value in place and makes an integer write to such a
    // field have no effect.
    case FieldKind::Float:
    case FieldKind::Text: break;
    }
}

} // namespace

// The rows stay in place for the rest of the run, so references and pointers to them, such as
// those from RowAt and BitDepthSetting, may be kept.
std::span<const SettingRow> SettingsCatalogue()
{
    // Built on first use because rows copy DefaultWatermarkText and DefaultColorList, which belong
    // to another source file and may not be constructed yet while the program is loading. A call
    // made from a global's initialiser would lose that protection.
    static const std::vector<SettingRow> rows = BuildCatalogue();
    return rows;
}

// Finds the row of a field from the field's address, by a linear search. The address must lie
// inside the global Settings; that of the same field in another record matches nothing and ends
// the program.
const SettingRow &settings_detail::RowAt(const void *fieldOfSettings)
{
    // Each row's function is run on Settings and the results are compared as plain addresses,
    // which also separates rows that share a key, such as X of Window and X of Preview.
    for (const SettingRow &row : SettingsCatalogue())
        if (row.field.in(Settings) == fieldOfSettings)
            return row;
    // qFatal does not return, which is why no value follows for the unmatched case.
    qFatal("A settings field has no catalogue row");
}

// Finds the row for a format's bit depth: "png" leads to pngBpp and so to the row "PNG BPP". The
// comparison is case-sensitive, so "PNG" gives nullptr, as does an extension without an entry.
// Formats that cannot be written, such as dds, still have a row.
const SettingRow *BitDepthSetting(const QString &extension)
{
    for (const OutputFormatRow &format : OutputFormatRows())
        if (extension == QLatin1String(format.extension))
            return &settings_detail::RowAt(format.bitDepthField.in(Settings));
    return nullptr;
}

// Widens the stored integer or enumeration code to 64 bits with its sign, so an Int8 holding -1
// reads as -1. A float or text field gives 0, which a caller cannot tell from a stored 0 without
// looking at the kind.
int64_t ReadIntegerSetting(const SettingRow &row, const SettingsRecord &record)
{
    int64_t value = 0;
    // The generic lambda is compiled once for each integer width, and the kind picks which version
    // runs.
    WithIntegerType(row.field.kind, [&](auto type) { value = Load<decltype(type)>(row.field, record); });
    return value;
}

// Neither the row's range nor the field's width is checked: 300 written to an Int8 field is stored
// as 44, its low eight bits. Callers have to limit the value first.
void WriteIntegerSetting(const SettingRow &row, int64_t value, SettingsRecord &record)
{
    WithIntegerType(row.field.kind, [&](auto type) { Store(row.field, static_cast<decltype(type)>(value), record); });
}

// Gives 0 for a row of another kind, including integer ones; no conversion takes place.
float ReadFloatSetting(const SettingRow &row, const SettingsRecord &record)
{
    return row.field.kind == FieldKind::Float ? Load<float>(row.field, record) : 0.0f;
}

// Ignored for a row of another kind, so an integer field is left as it was.
void WriteFloatSetting(const SettingRow &row, float value, SettingsRecord &record)
{
    if (row.field.kind == FieldKind::Float)
        Store(row.field, value, record);
}

// Returns a reference into the record, not a copy: it follows later writes to the field and must
// not outlive the record.
const QString &ReadTextSetting(const SettingRow &row, const SettingsRecord &record)
{
    // Static so that the reference returned for a row of another kind stays valid after the call.
    static const QString none;
    if (row.field.kind != FieldKind::Text)
        return none;
    return *static_cast<const QString *>(row.field.in(const_cast<SettingsRecord &>(record)));
}

// Assigns through QString itself, which manages the old and new text; a row of another kind is
// left alone.
void WriteTextSetting(const SettingRow &row, const QString &value, SettingsRecord &record)
{
    if (row.field.kind == FieldKind::Text)
        *static_cast<QString *>(row.field.in(record)) = value;
}

// Compares one field of two records with the comparison that suits its kind.
bool SameSettingValue(const SettingRow &row, const SettingsRecord &a, const SettingsRecord &b)
{
    switch (row.field.kind) {
    case FieldKind::Float: {
        const float left = ReadFloatSetting(row, a);
        const float right = ReadFloatSetting(row, b);
        // Compares the bits, so a NaN equals an identical NaN and does not count as changed for
        // ever, while 0.0 and -0.0 count as different.
        return std::memcmp(&left, &right, sizeof left) == 0;
    }
    case FieldKind::Text: return ReadTextSetting(row, a) == ReadTextSetting(row, b);
    // Covers the three integer widths, and with them the enumerations and flags.
    default: return ReadIntegerSetting(row, a) == ReadIntegerSetting(row, b);
    }
}

// Overwrites the field of each catalogue row, whatever it held, so a saved value has to be put in
// afterwards. The clock and the desktop size are passed in, which makes the result depend only on
// the arguments, the catalogue and the two extension lists.
void ApplyDefaults(SettingsRecord &record, bool commandLineMode, LocalSeconds now, int32_t desktopWidth,
                   int32_t desktopHeight)
{
    for (const SettingRow &row : SettingsCatalogue()) {
        // A copy, because the rules below replace it and the catalogue has to stay unchanged. The
        // mode chooses between the row's two fixed defaults; it has no influence on a computed
        // one.
        SettingValue value = commandLineMode ? row.commandLineDefault : row.windowedDefault;
        switch (row.rule) {
        case DefaultRule::Fixed: break;
        // Update Date and Custom Timestamp get the same moment, since both take the one value
        // passed in.
        case DefaultRule::Now: value = int64_t(now); break;
        // Centres for the fixed default width, not for the Width stored in the record, so the
        // order of the rows does not matter. A desktop 1920 wide gives 705.
        case DefaultRule::DesktopX: value = int64_t(DefaultWindowX(desktopWidth)); break;
        // A desktop 1080 high gives (1080 - 260) / 2 = 410.
        case DefaultRule::DesktopY: value = int64_t(DefaultWindowY(desktopHeight)); break;
        case DefaultRule::FirstInputFormat:
            // An empty list would make first() invalid, so the format becomes an empty text
            // instead.
            value = InputExtensions.isEmpty() ? QString() : InputExtensions.first();
            break;
        case DefaultRule::FirstOutputFormat:
            value = OutputExtensions.isEmpty() ? QString() : OutputExtensions.first();
            break;
        }
        // The type held by the value, not the kind of the field, chooses the writer. Each writer
        // checks the kind again, so a default of the wrong type, such as an integer for Image
        // Gamma, would leave the field at its old value without any error.
        if (const int64_t *number = std::get_if<int64_t>(&value))
            WriteIntegerSetting(row, *number, record);
        else if (const double *decimal = std::get_if<double>(&value))
            WriteFloatSetting(row, float(*decimal), record);
        else
            WriteTextSetting(row, std::get<QString>(value), record);
    }
}

/*
 * Describes the preferences window as constant data: list entries, the rows that tie a control
 * kind to a setting, the format panels and areas that group rows, and finally the table of pages.
 * Data is built from the bottom up, with rows pointing at ListEntries objects, and panels, areas
 * and pages viewing row arrays, so everything referred to has to live as long as the program. Two
 * small functions at the end interpret the tables: ListItemData turns a list position into the
 * value it stands for, and RowLabel picks a row's label key.
 */
#include "gui/preferences/rows.h"

// A row names the catalogue row of the field it shows.
#define S(group, name) (&SettingOf<&group::name>())

namespace {

// Deduces the array length, so an added key is counted without a separate constant to update. The
// span only views the array, which is why the key lists are namespace-scope arrays and not
// temporaries.
template <std::size_t N>
constexpr std::span<const char *const> Keys(const char *const (&keys)[N])
{
    return std::span<const char *const>(keys, N);
}

// List entries: keys of group "Preferences", entry i standing for code i.
const char *const UpdateKeys[] = {"Every day", "Every week", "Every month", "Every 3 months",
                                  "Every 6 months", "Never"};
const char *const SizeKeys[] = {"Small", "Medium", "Large"};
const char *const DdsLoadKeys[] = {"Auto", "BGRA", "RGBA"};
// Shared by the GIF, ICO and TIFF input rows, which store to three different settings. Reordering
// these keys would change the meaning of the codes in all three.
const char *const FrameKeys[] = {"All Frames", "First Frame", "Middle Frame", "Last Frame", "Random Frame"};
const char *const RawLoadKeys[] = {"Auto", "RGB8", "RGB16", "RGB24", "RGB48HS", "RGB48"};
const char *const ToneKeys[] = {"None", "Linear", "Adaptive Logarithmic", "DR Reduction", "Gradient Domain"};
// Serves both BMP and TGA compression through LBmpComp and LTgaComp. A format that needs a further
// entry needs its own array, or the other format would offer it too.
const char *const NoneOrRleKeys[] = {"None", "RLE"};
const char *const ColorTableKeys[] = {"Auto", "Exact"};
const char *const ExrCompKeys[] = {"None", "ZIP", "PIZ", "PXR24", "B44"};
const char *const ChromaKeys[] = {"None", "Low", "Medium", "High"};
const char *const JpgSaveKeys[] = {"Baseline Standard", "Baseline Simple", "Baseline Optimized", "Progressive"};
const char *const PngCompKeys[] = {"None", "ZLIB1", "ZLIB6", "ZLIB9"};
// The position is the code, so "LZW" stands for 6. Inserting a key before it would make a stored 6
// select a different compression; new keys belong at the end.
const char *const TiffCompKeys[] = {"None", "CCITTFAX3", "CCITTFAX4", "PACKBITS", "DEFLATE",
                                    "ADOBEDEFLATE", "LZW", "JPEG", "LOGLUV"};
const char *const ColorModelKeys[] = {"RGB", "CMYK"};
const char *const RleKeys[] = {"RLE"};
const char *const RotTypeKeys[] = {"Simple Rotation", "Advanced Rotation"};
// Code 0 is pixels and code 1 is percent, for the width and the height alike.
const char *const UnitKeys[] = {"Pixels", "Percent"};
const char *const ResizeTypeKeys[] = {"All Images", "Large Images"};
const char *const AlgorithmKeys[] = {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"};
const char *const FrameTypeKeys[] = {"None", "Frame Solid"};
const char *const WatermarkKeys[] = {"None", "Watermark Text", "Watermark Image"};
const char *const StyleKeys[] = {"Regular", "Bold", "Italic", "Bold Italic"};
// Parallel to StyleKeys: entry i of one belongs to entry i of the other, so both must change
// together. The values combine as bits, "Bold Italic" being 256 + 512 = 768.
const int StyleData[] = {0, 256, 512, 768};
const char *const EffectKeys[] = {"None", "Underline", "Strikeout"};
// Parallel to EffectKeys, with values that are not positions: "Strikeout" is entry 2 but stands
// for 8.
const int EffectData[] = {0, 4, 8};
const char *const AlignKeys[] = {"Align Left", "Align Center", "Align Right"};
const char *const BoundKeys[] = {"Bound Image", "Bound Frame"};
// Runs row by row through a 3 x 3 grid, so the code is 3 * row + column: "Middle-Right" is 3 * 1 +
// 2 = 5. Text and image watermarks both use this order.
const char *const PositionKeys[] = {"Top-Left", "Top-Center", "Top-Right", "Middle-Left", "Middle-Center",
                                    "Middle-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right"};
const char *const WmSizeKeys[] = {"Fixed"};
const char *const StampKeys[] = {"Current", "Original", "Custom"};
const char *const HistoryKeys[] = {"Clean On Exit", "Keep Folders"};
// One-entry unit lists give a NumberUnit row a fixed unit. Rows using them name no unitSetting, as
// there is no choice to store.
const char *const BytesKeys[] = {"Bytes"};
const char *const PixelsKeys[] = {"Pixels"};
const char *const PointsKeys[] = {"Points"};

// Empty item data means that the position itself is the value; ListItemData supplies that
// fallback. Rows refer to these objects by address, so they must not be turned into temporaries.
const ListEntries LUpdate{Keys(UpdateKeys), {}};
const ListEntries LSize{Keys(SizeKeys), {}};
const ListEntries LDdsLoad{Keys(DdsLoadKeys), {}};
const ListEntries LFrames{Keys(FrameKeys), {}};
const ListEntries LRawLoad{Keys(RawLoadKeys), {}};
const ListEntries LTone{Keys(ToneKeys), {}};
const ListEntries LBmpComp{Keys(NoneOrRleKeys), {}};
const ListEntries LColorTable{Keys(ColorTableKeys), {}};
const ListEntries LExrComp{Keys(ExrCompKeys), {}};
const ListEntries LChroma{Keys(ChromaKeys), {}};
const ListEntries LJpgSave{Keys(JpgSaveKeys), {}};
const ListEntries LPngComp{Keys(PngCompKeys), {}};
const ListEntries LTgaComp{Keys(NoneOrRleKeys), {}};
const ListEntries LTiffComp{Keys(TiffCompKeys), {}};
const ListEntries LColorModel{Keys(ColorModelKeys), {}};
const ListEntries LRle{Keys(RleKeys), {}};
const ListEntries LRotType{Keys(RotTypeKeys), {}};
const ListEntries LUnit{Keys(UnitKeys), {}};
const ListEntries LResizeType{Keys(ResizeTypeKeys), {}};
const ListEntries LAlgorithm{Keys(AlgorithmKeys), {}};
const ListEntries LFrame{Keys(FrameTypeKeys), {}};
const ListEntries LWatermark{Keys(WatermarkKeys), {}};
// This list and LEffect carry explicit item data, because their codes are not 0, 1, 2 and so on.
// Code that handles them must go through ListItemData instead of using the position.
const ListEntries LStyle{Keys(StyleKeys), StyleData};
const ListEntries LEffect{Keys(EffectKeys), EffectData};
const ListEntries LAlign{Keys(AlignKeys), {}};
const ListEntries LBound{Keys(BoundKeys), {}};
const ListEntries LPosition{Keys(PositionKeys), {}};
const ListEntries LWmSize{Keys(WmSizeKeys), {}};
const ListEntries LStamp{Keys(StampKeys), {}};
const ListEntries LHistory{Keys(HistoryKeys), {}};
const ListEntries UnitBytes{Keys(BytesKeys), {}};
const ListEntries UnitPixels{Keys(PixelsKeys), {}};
const ListEntries UnitPoints{Keys(PointsKeys), {}};

using K = RowKind;

// Designated initializers have to follow the member order of PreferencesRow, and members left out
// take their defaults. A List row gets its entries either from a fixed ListEntries object or from
// a ListSource that is filled at run time, as the language list is here.
const PreferencesRow GeneralRows[] = {
    {.kind = K::List, .setting = S(GeneralSettings, language), .source = ListSource::Language},
    {.kind = K::List, .setting = S(GeneralSettings, updateRange), .entries = &LUpdate},
    {.kind = K::CheckBox, .setting = S(GeneralSettings, saveWindowPosition)},
};

const PreferencesRow InterfaceRows[] = {
    {.kind = K::List, .setting = S(InterfaceSettings, uiTheme), .source = ListSource::Theme},
    {.kind = K::List, .setting = S(InterfaceSettings, uiSize), .entries = &LSize},
};

// Holds just the format choice. The settings that belong to a single format are in
// InputPanelTable, and ShowInputPanel is the rule attached to this choice.
const PreferencesRow InputRows[] = {
    {.kind = K::ImageList, .setting = S(InputSettings, format),
     .source = ListSource::InputFormat, .rule = RowRule::ShowInputPanel},
};

const PreferencesRow DdsRows[] = {
    {.kind = K::List, .setting = S(InputSettings, ddsLoadAs), .entries = &LDdsLoad},
};
const PreferencesRow GifRows[] = {
    {.kind = K::List, .setting = S(InputSettings, gifFrameLoading), .entries = &LFrames},
};
const PreferencesRow IcoRows[] = {
    {.kind = K::List, .setting = S(InputSettings, icoFrameLoading), .entries = &LFrames},
};
// The rule is attached to the load mode alone; the header, size and tone mapping rows that follow
// carry none of their own. Moving the mode to another row means moving the rule with it.
const PreferencesRow RawRows[] = {
    {.kind = K::List, .setting = S(InputSettings, rawLoadAs), .entries = &LRawLoad,
     .rule = RowRule::RawLoadRows},
    {.kind = K::NumberUnit, .setting = S(InputSettings, rawHeaderSize), .entries = &UnitBytes},
    {.kind = K::NumberUnit, .setting = S(InputSettings, rawImageWidth), .entries = &UnitPixels},
    {.kind = K::NumberUnit, .setting = S(InputSettings, rawImageHeight), .entries = &UnitPixels},
    {.kind = K::List, .setting = S(InputSettings, rawToneMapping), .entries = &LTone},
};
const PreferencesRow TiffInRows[] = {
    {.kind = K::List, .setting = S(InputSettings, tiffFrameLoading), .entries = &LFrames},
};

// Ties a lower-case format name to its rows. A format can be offered in the list without appearing
// here; it then simply has no rows of its own. TIFF appears in the output table too, but with
// different rows and settings.
const FormatPanel InputPanelTable[] = {
    {"dds", DdsRows}, {"gif", GifRows}, {"ico", IcoRows}, {"raw", RawRows}, {"tiff", TiffInRows},
};

const PreferencesRow OutputRows[] = {
    {.kind = K::ImageList, .setting = S(OutputSettings, format),
     .source = ListSource::OutputFormat, .rule = RowRule::ShowOutputPanel},
};

const PreferencesRow BmpRows[] = {
    {.kind = K::List, .setting = S(OutputSettings, bmpCompression), .entries = &LBmpComp},
    {.kind = K::List, .setting = S(OutputSettings, bmpColorTable), .entries = &LColorTable},
};
const PreferencesRow ExrRows[] = {
    {.kind = K::List, .setting = S(OutputSettings, exrCompression), .entries = &LExrComp},
};
const PreferencesRow JpgRows[] = {
    {.kind = K::SliderNumber, .setting = S(OutputSettings, jpgQuality)},
    {.kind = K::List, .setting = S(OutputSettings, jpgChroma), .entries = &LChroma},
    {.kind = K::List, .setting = S(OutputSettings, jpgSaveAs), .entries = &LJpgSave},
};
// This row has no setting behind it, hence ListSource::Unstored. It must therefore bring its own
// labelKey, since RowLabel would otherwise read the label through a missing setting.
const PreferencesRow PcxRows[] = {
    {.labelKey = "Compression", .kind = K::List, .entries = &LRle, .source = ListSource::Unstored},
};
const PreferencesRow PngRows[] = {
    {.kind = K::List, .setting = S(OutputSettings, pngCompression), .entries = &LPngComp},
    {.kind = K::CheckBox, .setting = S(OutputSettings, pngInterlaced)},
};
const PreferencesRow TgaRows[] = {
    {.kind = K::List, .setting = S(OutputSettings, tgaCompression), .entries = &LTgaComp},
};
const PreferencesRow TiffOutRows[] = {
    {.kind = K::List, .setting = S(OutputSettings, tiffCompression), .entries = &LTiffComp},
    {.kind = K::List, .setting = S(OutputSettings, tiffColorModel), .entries = &LColorModel},
};

// The output counterpart of InputPanelTable. A new output format with options needs its row array
// above and an entry here; the OutputPanels span picks up the new length by itself.
const FormatPanel OutputPanelTable[] = {
    {"bmp", BmpRows}, {"exr", ExrRows}, {"jpg", JpgRows}, {"pcx", PcxRows},
    {"png", PngRows}, {"tga", TgaRows}, {"tiff", TiffOutRows},
};

// Rotation and resizing each start with a check box that carries the rule for its group, while the
// dependent rows have none. Width and height name a unitSetting because their unit is a real
// choice, stored separately for each: a width in percent can stand beside a height in pixels.
const PreferencesRow TransformRows[] = {
    {.kind = K::CheckBox, .setting = S(TransformSettings, doImageRotation),
     .rule = RowRule::RotationRows},
    {.kind = K::List, .setting = S(TransformSettings, imageRotationType), .entries = &LRotType},
    {.kind = K::SliderNumber, .setting = S(TransformSettings, imageRotation)},
    {.kind = K::Colour, .setting = S(TransformSettings, imageRotationBackColor)},
    {.kind = K::CheckBox, .setting = S(TransformSettings, doImageResize),
     .rule = RowRule::ResizeRows},
    {.kind = K::NumberUnit, .setting = S(TransformSettings, imageWidth), .entries = &LUnit,
     .unitSetting = S(TransformSettings, imageWidthUnit)},
    {.kind = K::NumberUnit, .setting = S(TransformSettings, imageHeight), .entries = &LUnit,
     .unitSetting = S(TransformSettings, imageHeightUnit)},
    {.kind = K::CheckBox, .setting = S(TransformSettings, keepAspectRatio)},
    {.kind = K::List, .setting = S(TransformSettings, imageResizeType), .entries = &LResizeType},
    {.kind = K::List, .setting = S(TransformSettings, imageResizeAlgorithm),
     .entries = &LAlgorithm},
    {.kind = K::CheckBox, .setting = S(TransformSettings, doImageFlipHorizontal)},
    {.kind = K::CheckBox, .setting = S(TransformSettings, doImageFlipVertical)},
};

// ThresholdRows is attached to the check box, not to the slider it precedes. Greyscale and
// inversion are independent switches without a rule.
const PreferencesRow AdjustmentRows[] = {
    {.kind = K::SliderNumber, .setting = S(AdjustmentSettings, imageBrightness)},
    {.kind = K::SliderNumber, .setting = S(AdjustmentSettings, imageContrast)},
    {.kind = K::Gamma, .setting = S(AdjustmentSettings, imageGamma)},
    {.kind = K::CheckBox, .setting = S(AdjustmentSettings, imageInvert)},
    {.kind = K::CheckBox, .setting = S(AdjustmentSettings, doImageGreyscale)},
    {.kind = K::CheckBox, .setting = S(AdjustmentSettings, doImageThreshold),
     .rule = RowRule::ThresholdRows},
    {.kind = K::SliderNumber, .setting = S(AdjustmentSettings, imageThreshold)},
};

// Only the frame type is in the page's main area; the details are in FrameAreas, so that they can
// be shown or hidden as a block by the FrameArea rule.
const PreferencesRow FrameRows[] = {
    {.kind = K::List, .setting = S(FrameSettings, doFrame), .entries = &LFrame,
     .rule = RowRule::FrameArea},
};
const PreferencesRow SolidFrameRows[] = {
    {.kind = K::NumberUnit, .setting = S(FrameSettings, solidLeft), .entries = &UnitPixels},
    {.kind = K::NumberUnit, .setting = S(FrameSettings, solidRight), .entries = &UnitPixels},
    {.kind = K::NumberUnit, .setting = S(FrameSettings, solidTop), .entries = &UnitPixels},
    {.kind = K::NumberUnit, .setting = S(FrameSettings, solidBottom), .entries = &UnitPixels},
    {.kind = K::Colour, .setting = S(FrameSettings, solidLeftColor)},
    {.kind = K::Colour, .setting = S(FrameSettings, solidRightColor)},
    {.kind = K::Colour, .setting = S(FrameSettings, solidTopColor)},
    {.kind = K::Colour, .setting = S(FrameSettings, solidBottomColor)},
    {.kind = K::SliderNumber, .setting = S(FrameSettings, solidOpacity)},
};
// "None" in FrameTypeKeys has no area, which leaves one area for the one real frame type. A
// further type needs a key there and an area here.
const PreferencesArea FrameAreas[] = {
    {"frame:solid", AreaKind::Scroll, 420, 310, SolidFrameRows},
};

// Three choices but two areas: code 0 is "None", 1 the text watermark and 2 the image watermark.
// WatermarkAreas lists its areas in that same order, without "None".
const PreferencesRow WatermarkRows[] = {
    {.kind = K::List, .setting = S(WatermarkSettings, doWatermark),
     .entries = &LWatermark, .rule = RowRule::WatermarkAreas},
};
// FontList and ColourList rows bind two settings: the selected value, and in listSetting the
// comma-separated text that supplies the entries. FillFontList and FillColorList work from such a
// pair. ScaleRow also occurs in ImageWatermarkRows, so the rule's name alone does not tell which
// scale row is meant.
const PreferencesRow TextWatermarkRows[] = {
    {.kind = K::Text, .setting = S(WatermarkSettings, text)},
    {.kind = K::FontList, .setting = S(WatermarkSettings, font),
     .listSetting = S(WatermarkSettings, fonts)},
    {.kind = K::NumberUnit, .setting = S(WatermarkSettings, fontSize), .entries = &UnitPoints},
    {.kind = K::NumberUnit, .setting = S(WatermarkSettings, fontLeading),
     .entries = &UnitPixels},
    {.kind = K::ColourList, .setting = S(WatermarkSettings, fontColor),
     .listSetting = S(WatermarkSettings, fontColors)},
    {.kind = K::List, .setting = S(WatermarkSettings, fontStyle), .entries = &LStyle},
    {.kind = K::List, .setting = S(WatermarkSettings, fontEffect), .entries = &LEffect},
    {.kind = K::CheckBox, .setting = S(WatermarkSettings, textAntialiasing)},
    {.kind = K::List, .setting = S(WatermarkSettings, textAlignment), .entries = &LAlign},
    {.kind = K::NumberUnit, .setting = S(WatermarkSettings, textPadding),
     .entries = &UnitPixels},
    {.kind = K::SliderNumber, .setting = S(WatermarkSettings, textOpacity)},
    {.kind = K::ColourList, .setting = S(WatermarkSettings, backColor),
     .listSetting = S(WatermarkSettings, backColors)},
    {.kind = K::SliderNumber, .setting = S(WatermarkSettings, backOpacity)},
    {.kind = K::List, .setting = S(WatermarkSettings, textBoundary), .entries = &LBound},
    {.kind = K::List, .setting = S(WatermarkSettings, textPosition), .entries = &LPosition},
    {.kind = K::NumberUnit, .setting = S(WatermarkSettings, textXOffset), .entries = &UnitPixels},
    {.kind = K::NumberUnit, .setting = S(WatermarkSettings, textYOffset), .entries = &UnitPixels},
    {.kind = K::SliderNumber, .setting = S(WatermarkSettings, textRotation)},
    {.kind = K::List, .setting = S(WatermarkSettings, textSize), .entries = &LWmSize,
     .rule = RowRule::ScaleRow},
    {.kind = K::SliderNumber, .setting = S(WatermarkSettings, textScale)},
};
// Mirrors the closing rows of the text watermark, but every row stores to an image setting of its
// own, so changing an offset or a rotation here leaves the text watermark as it was.
const PreferencesRow ImageWatermarkRows[] = {
    {.kind = K::File, .setting = S(WatermarkSettings, image)},
    {.kind = K::CheckBox, .setting = S(WatermarkSettings, imageGreyscale)},
    {.kind = K::SliderNumber, .setting = S(WatermarkSettings, imageOpacity)},
    {.kind = K::List, .setting = S(WatermarkSettings, imageBoundary), .entries = &LBound},
    {.kind = K::List, .setting = S(WatermarkSettings, imagePosition), .entries = &LPosition},
    {.kind = K::NumberUnit, .setting = S(WatermarkSettings, imageXOffset), .entries = &UnitPixels},
    {.kind = K::NumberUnit, .setting = S(WatermarkSettings, imageYOffset), .entries = &UnitPixels},
    {.kind = K::SliderNumber, .setting = S(WatermarkSettings, imageRotation)},
    {.kind = K::List, .setting = S(WatermarkSettings, imageSize), .entries = &LWmSize,
     .rule = RowRule::ScaleRow},
    {.kind = K::SliderNumber, .setting = S(WatermarkSettings, imageScale)},
};
const PreferencesArea WatermarkAreas[] = {
    {"watermark:text", AreaKind::Scroll, 420, 610, TextWatermarkRows},
    {"watermark:image", AreaKind::Scroll, 420, 310, ImageWatermarkRows},
};

// The date row belongs to the "Custom" entry of StampKeys, code 2, and the rule linking them is
// attached to the timestamp list. keepSubfolders keeps its row although it is flagged hidden, so
// the table still names that setting.
const PreferencesRow AdvancedRows[] = {
    {.kind = K::Text, .setting = S(AdvancedSettings, filenameMask)},
    {.kind = K::List, .setting = S(AdvancedSettings, fileTimestamp), .entries = &LStamp,
     .rule = RowRule::CustomTimestampRow},
    {.kind = K::Date, .setting = S(AdvancedSettings, customTimestamp)},
    {.kind = K::List, .setting = S(AdvancedSettings, outFoldersHistory),
     .entries = &LHistory},
    {.kind = K::SliderNumber, .setting = S(AdvancedSettings, outFoldersNumber)},
    {.kind = K::CheckBox, .setting = S(AdvancedSettings, keepSubfolders),
     .hidden = true},
};

} // namespace

// A single row kept outside the panel tables, because its entries depend on the chosen format:
// FillBitDepthList builds them from an extension. It names no setting, so the label is given here.
const PreferencesRow BitDepthPanelRow{.labelKey = "Bits Per Pixel", .kind = K::List, .source = ListSource::BitDepth};

// These spans expose the tables, which are themselves local to this unit, and take their length
// from the arrays. They own nothing.
const std::span<const FormatPanel> InputPanels(InputPanelTable);
const std::span<const FormatPanel> OutputPanels(OutputPanelTable);

// Each page gives its key, its main area, any further areas, and for Input and Output a prefix for
// the format panels. Container areas leave both sizes 0, while Scroll areas state them. More
// entries than PreferencesPageCount would not compile, but fewer would compile and leave empty
// pages at the end, so the constant and this table must change together.
const PreferencesPage PreferencesPages[PreferencesPageCount] = {
    {"General", {"General", AreaKind::Container, 0, 0, GeneralRows}, {}},
    {"Interface", {"Interface", AreaKind::Container, 0, 0, InterfaceRows}, {}},
    {"Input", {"Input", AreaKind::Container, 0, 0, InputRows}, {}, "input:"},
    {"Output", {"Output", AreaKind::Container, 0, 0, OutputRows}, {}, "output:"},
    {"Transform", {"Transform", AreaKind::Scroll, 420, 375, TransformRows}, {}},
    {"Adjustment", {"Adjustment", AreaKind::Container, 0, 0, AdjustmentRows}, {}},
    {"Frame", {"Frame", AreaKind::Container, 0, 0, FrameRows}, FrameAreas},
    {"Watermark", {"Watermark", AreaKind::Container, 0, 0, WatermarkRows}, WatermarkAreas},
    {"Advanced", {"Advanced", AreaKind::Container, 0, 0, AdvancedRows}, {}},
};

// Position 2 of LStyle gives 512 from its item data, while position 3 of LUpdate, which has none,
// gives 3. A position outside the data comes back unchanged, so -1 for no selection stays -1 and
// callers have to handle it.
int ListItemData(const ListEntries &entries, int position)
{
    // The test for a negative position comes first, so the index used below is never negative.
    if (position >= 0 && position < static_cast<int>(entries.itemData.size()))
        return entries.itemData[position];
    return position;
}

// An explicit labelKey wins over the setting's windowLabel. A row without a labelKey must have a
// setting, as the pointer is followed unchecked. The PCX compression row returns "Compression"
// without touching its setting. The result is a key, not translated text.
const char *RowLabel(const PreferencesRow &row)
{
    return row.labelKey ? row.labelKey : row.setting->windowLabel;
}

#include "gui/preferences/rows.h"

// A row names the catalogue row of the field it shows.
#define S(group, name) (&SettingOf<&group::name>())

namespace {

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
const char *const FrameKeys[] = {"All Frames", "First Frame", "Middle Frame", "Last Frame", "Random Frame"};
const char *const RawLoadKeys[] = {"Auto", "RGB8", "RGB16", "RGB24", "RGB48HS", "RGB48"};
const char *const ToneKeys[] = {"None", "Linear", "Adaptive Logarithmic", "DR Reduction", "Gradient Domain"};
const char *const NoneOrRleKeys[] = {"None", "RLE"};
const char *const ColorTableKeys[] = {"Auto", "Exact"};
const char *const ExrCompKeys[] = {"None", "ZIP", "PIZ", "PXR24", "B44"};
const char *const ChromaKeys[] = {"None", "Low", "Medium", "High"};
const char *const JpgSaveKeys[] = {"Baseline Standard", "Baseline Simple", "Baseline Optimized", "Progressive"};
const char *const PngCompKeys[] = {"None", "ZLIB1", "ZLIB6", "ZLIB9"};
const char *const TiffCompKeys[] = {"None", "CCITTFAX3", "CCITTFAX4", "PACKBITS", "DEFLATE",
                                    "ADOBEDEFLATE", "LZW", "JPEG", "LOGLUV"};
const char *const ColorModelKeys[] = {"RGB", "CMYK"};
const char *const RleKeys[] = {"RLE"};
const char *const RotTypeKeys[] = {"Simple Rotation", "Advanced Rotation"};
const char *const UnitKeys[] = {"Pixels", "Percent"};
const char *const ResizeTypeKeys[] = {"All Images", "Large Images"};
const char *const AlgorithmKeys[] = {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"};
const char *const FrameTypeKeys[] = {"None", "Frame Solid"};
const char *const WatermarkKeys[] = {"None", "Watermark Text", "Watermark Image"};
const char *const StyleKeys[] = {"Regular", "Bold", "Italic", "Bold Italic"};
const int StyleData[] = {0, 256, 512, 768};
const char *const EffectKeys[] = {"None", "Underline", "Strikeout"};
const int EffectData[] = {0, 4, 8};
const char *const AlignKeys[] = {"Align Left", "Align Center", "Align Right"};
const char *const BoundKeys[] = {"Bound Image", "Bound Frame"};
const char *const PositionKeys[] = {"Top-Left", "Top-Center", "Top-Right", "Middle-Left", "Middle-Center",
                                    "Middle-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right"};
const char *const WmSizeKeys[] = {"Fixed"};
const char *const StampKeys[] = {"Current", "Original", "Custom"};
const char *const HistoryKeys[] = {"Clean On Exit", "Keep Folders"};
const char *const BytesKeys[] = {"Bytes"};
const char *const PixelsKeys[] = {"Pixels"};
const char *const PointsKeys[] = {"Points"};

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

const PreferencesRow GeneralRows[] = {
    {.labelKey = "Language", .kind = K::List, .setting = S(GeneralSettings, language), .source = ListSource::Language},
    {.labelKey = "Check For Updates", .kind = K::List, .setting = S(GeneralSettings, updateRange), .entries = &LUpdate},
    {.labelKey = "Save window position", .kind = K::CheckBox, .setting = S(GeneralSettings, saveWindowPosition)},
};

const PreferencesRow InterfaceRows[] = {
    {.labelKey = "UI Theme", .kind = K::List, .setting = S(InterfaceSettings, uiTheme), .source = ListSource::Theme},
    {.labelKey = "UI Size", .kind = K::List, .setting = S(InterfaceSettings, uiSize), .entries = &LSize},
};

const PreferencesRow InputRows[] = {
    {.labelKey = "Input Format", .kind = K::ImageList, .setting = S(InputSettings, format),
     .source = ListSource::InputFormat, .rule = RowRule::ShowInputPanel},
};

const PreferencesRow DdsRows[] = {
    {.labelKey = "Load As", .kind = K::List, .setting = S(InputSettings, ddsLoadAs), .entries = &LDdsLoad},
};
const PreferencesRow GifRows[] = {
    {.labelKey = "Frame Loading", .kind = K::List, .setting = S(InputSettings, gifFrameLoading), .entries = &LFrames},
};
const PreferencesRow IcoRows[] = {
    {.labelKey = "Frame Loading", .kind = K::List, .setting = S(InputSettings, icoFrameLoading), .entries = &LFrames},
};
const PreferencesRow RawRows[] = {
    {.labelKey = "Load As", .kind = K::List, .setting = S(InputSettings, rawLoadAs), .entries = &LRawLoad,
     .rule = RowRule::RawLoadRows},
    {.labelKey = "Header Size", .kind = K::NumberUnit, .setting = S(InputSettings, rawHeaderSize), .entries = &UnitBytes},
    {.labelKey = "Image Width", .kind = K::NumberUnit, .setting = S(InputSettings, rawImageWidth), .entries = &UnitPixels},
    {.labelKey = "Image Height", .kind = K::NumberUnit, .setting = S(InputSettings, rawImageHeight), .entries = &UnitPixels},
    {.labelKey = "Tone Mapping", .kind = K::List, .setting = S(InputSettings, rawToneMapping), .entries = &LTone},
};
const PreferencesRow TiffInRows[] = {
    {.labelKey = "Frame Loading", .kind = K::List, .setting = S(InputSettings, tiffFrameLoading), .entries = &LFrames},
};

const FormatPanel InputPanelTable[] = {
    {"dds", DdsRows}, {"gif", GifRows}, {"ico", IcoRows}, {"raw", RawRows}, {"tiff", TiffInRows},
};

const PreferencesRow OutputRows[] = {
    {.labelKey = "Output Format", .kind = K::ImageList, .setting = S(OutputSettings, format),
     .source = ListSource::OutputFormat, .rule = RowRule::ShowOutputPanel},
};

const PreferencesRow BmpRows[] = {
    {.labelKey = "Compression", .kind = K::List, .setting = S(OutputSettings, bmpCompression), .entries = &LBmpComp},
    {.labelKey = "Color Table", .kind = K::List, .setting = S(OutputSettings, bmpColorTable), .entries = &LColorTable},
};
const PreferencesRow ExrRows[] = {
    {.labelKey = "Compression", .kind = K::List, .setting = S(OutputSettings, exrCompression), .entries = &LExrComp},
};
const PreferencesRow JpgRows[] = {
    {.labelKey = "Image Quality", .kind = K::SliderNumber, .setting = S(OutputSettings, jpgQuality)},
    {.labelKey = "Chroma Subsampling", .kind = K::List, .setting = S(OutputSettings, jpgChroma), .entries = &LChroma},
    {.labelKey = "Save As", .kind = K::List, .setting = S(OutputSettings, jpgSaveAs), .entries = &LJpgSave},
};
const PreferencesRow PcxRows[] = {
    {.labelKey = "Compression", .kind = K::List, .entries = &LRle, .source = ListSource::Unstored},
};
const PreferencesRow PngRows[] = {
    {.labelKey = "Compression", .kind = K::List, .setting = S(OutputSettings, pngCompression), .entries = &LPngComp},
    {.labelKey = "Interlaced", .kind = K::CheckBox, .setting = S(OutputSettings, pngInterlaced)},
};
const PreferencesRow TgaRows[] = {
    {.labelKey = "Compression", .kind = K::List, .setting = S(OutputSettings, tgaCompression), .entries = &LTgaComp},
};
const PreferencesRow TiffOutRows[] = {
    {.labelKey = "Compression", .kind = K::List, .setting = S(OutputSettings, tiffCompression), .entries = &LTiffComp},
    {.labelKey = "Color Model", .kind = K::List, .setting = S(OutputSettings, tiffColorModel), .entries = &LColorModel},
};

const FormatPanel OutputPanelTable[] = {
    {"bmp", BmpRows}, {"exr", ExrRows}, {"jpg", JpgRows}, {"pcx", PcxRows},
    {"png", PngRows}, {"tga", TgaRows}, {"tiff", TiffOutRows},
};

const PreferencesRow TransformRows[] = {
    {.labelKey = "Image Rotation", .kind = K::CheckBox, .setting = S(TransformSettings, doImageRotation),
     .rule = RowRule::RotationRows},
    {.labelKey = "Rotation Type", .kind = K::List, .setting = S(TransformSettings, imageRotationType), .entries = &LRotType},
    {.labelKey = "Rotation Angle", .kind = K::SliderNumber, .setting = S(TransformSettings, imageRotation)},
    {.labelKey = "Background Color", .kind = K::Colour, .setting = S(TransformSettings, imageRotationBackColor)},
    {.labelKey = "Image Resize", .kind = K::CheckBox, .setting = S(TransformSettings, doImageResize),
     .rule = RowRule::ResizeRows},
    {.labelKey = "Image Width", .kind = K::NumberUnit, .setting = S(TransformSettings, imageWidth), .entries = &LUnit,
     .unitSetting = S(TransformSettings, imageWidthUnit)},
    {.labelKey = "Image Height", .kind = K::NumberUnit, .setting = S(TransformSettings, imageHeight), .entries = &LUnit,
     .unitSetting = S(TransformSettings, imageHeightUnit)},
    {.labelKey = "Keep Aspect Ratio", .kind = K::CheckBox, .setting = S(TransformSettings, keepAspectRatio)},
    {.labelKey = "Resize Type", .kind = K::List, .setting = S(TransformSettings, imageResizeType), .entries = &LResizeType},
    {.labelKey = "Resize Algorithm", .kind = K::List, .setting = S(TransformSettings, imageResizeAlgorithm),
     .entries = &LAlgorithm},
    {.labelKey = "Image Flip Horizontal", .kind = K::CheckBox, .setting = S(TransformSettings, doImageFlipHorizontal)},
    {.labelKey = "Image Flip Vertical", .kind = K::CheckBox, .setting = S(TransformSettings, doImageFlipVertical)},
};

const PreferencesRow AdjustmentRows[] = {
    {.labelKey = "Image Brightness", .kind = K::SliderNumber, .setting = S(AdjustmentSettings, imageBrightness)},
    {.labelKey = "Image Contrast", .kind = K::SliderNumber, .setting = S(AdjustmentSettings, imageContrast)},
    {.labelKey = "Image Gamma", .kind = K::Gamma, .setting = S(AdjustmentSettings, imageGamma)},
    {.labelKey = "Image Invert", .kind = K::CheckBox, .setting = S(AdjustmentSettings, imageInvert)},
    {.labelKey = "Image Greyscale", .kind = K::CheckBox, .setting = S(AdjustmentSettings, doImageGreyscale)},
    {.labelKey = "Image Threshold", .kind = K::CheckBox, .setting = S(AdjustmentSettings, doImageThreshold),
     .rule = RowRule::ThresholdRows},
    {.labelKey = "Threshold Level", .kind = K::SliderNumber, .setting = S(AdjustmentSettings, imageThreshold)},
};

const PreferencesRow FrameRows[] = {
    {.labelKey = "Frame Type", .kind = K::List, .setting = S(FrameSettings, doFrame), .entries = &LFrame,
     .rule = RowRule::FrameArea},
};
const PreferencesRow SolidFrameRows[] = {
    {.labelKey = "Left", .kind = K::NumberUnit, .setting = S(FrameSettings, solidLeft), .entries = &UnitPixels},
    {.labelKey = "Right", .kind = K::NumberUnit, .setting = S(FrameSettings, solidRight), .entries = &UnitPixels},
    {.labelKey = "Top", .kind = K::NumberUnit, .setting = S(FrameSettings, solidTop), .entries = &UnitPixels},
    {.labelKey = "Bottom", .kind = K::NumberUnit, .setting = S(FrameSettings, solidBottom), .entries = &UnitPixels},
    {.labelKey = "Left Color", .kind = K::Colour, .setting = S(FrameSettings, solidLeftColor)},
    {.labelKey = "Right Color", .kind = K::Colour, .setting = S(FrameSettings, solidRightColor)},
    {.labelKey = "Top Color", .kind = K::Colour, .setting = S(FrameSettings, solidTopColor)},
    {.labelKey = "Bottom Color", .kind = K::Colour, .setting = S(FrameSettings, solidBottomColor)},
    {.labelKey = "Opacity", .kind = K::SliderNumber, .setting = S(FrameSettings, solidOpacity)},
};
const PreferencesArea FrameAreas[] = {
    {"frame:solid", AreaKind::Scroll, 420, 310, SolidFrameRows},
};

const PreferencesRow WatermarkRows[] = {
    {.labelKey = "Watermark Type", .kind = K::List, .setting = S(WatermarkSettings, doWatermark),
     .entries = &LWatermark, .rule = RowRule::WatermarkAreas},
};
const PreferencesRow TextWatermarkRows[] = {
    {.labelKey = "Text", .kind = K::Text, .setting = S(WatermarkSettings, text)},
    {.labelKey = "Font", .kind = K::FontList, .setting = S(WatermarkSettings, font),
     .listSetting = S(WatermarkSettings, fonts)},
    {.labelKey = "Font Size", .kind = K::NumberUnit, .setting = S(WatermarkSettings, fontSize), .entries = &UnitPoints},
    {.labelKey = "Font Leading", .kind = K::NumberUnit, .setting = S(WatermarkSettings, fontLeading),
     .entries = &UnitPixels},
    {.labelKey = "Font Color", .kind = K::ColourList, .setting = S(WatermarkSettings, fontColor),
     .listSetting = S(WatermarkSettings, fontColors)},
    {.labelKey = "Font Style", .kind = K::List, .setting = S(WatermarkSettings, fontStyle), .entries = &LStyle},
    {.labelKey = "Font Effect", .kind = K::List, .setting = S(WatermarkSettings, fontEffect), .entries = &LEffect},
    {.labelKey = "Antialiasing", .kind = K::CheckBox, .setting = S(WatermarkSettings, textAntialiasing)},
    {.labelKey = "Text Alignment", .kind = K::List, .setting = S(WatermarkSettings, textAlignment), .entries = &LAlign},
    {.labelKey = "Text Padding", .kind = K::NumberUnit, .setting = S(WatermarkSettings, textPadding),
     .entries = &UnitPixels},
    {.labelKey = "Text Opacity", .kind = K::SliderNumber, .setting = S(WatermarkSettings, textOpacity)},
    {.labelKey = "Background Color", .kind = K::ColourList, .setting = S(WatermarkSettings, backColor),
     .listSetting = S(WatermarkSettings, backColors)},
    {.labelKey = "Background Opacity", .kind = K::SliderNumber, .setting = S(WatermarkSettings, backOpacity)},
    {.labelKey = "Boundary", .kind = K::List, .setting = S(WatermarkSettings, textBoundary), .entries = &LBound},
    {.labelKey = "Position", .kind = K::List, .setting = S(WatermarkSettings, textPosition), .entries = &LPosition},
    {.labelKey = "X-Offset", .kind = K::NumberUnit, .setting = S(WatermarkSettings, textXOffset), .entries = &UnitPixels},
    {.labelKey = "Y-Offset", .kind = K::NumberUnit, .setting = S(WatermarkSettings, textYOffset), .entries = &UnitPixels},
    {.labelKey = "Rotation Angle", .kind = K::SliderNumber, .setting = S(WatermarkSettings, textRotation)},
    {.labelKey = "Size", .kind = K::List, .setting = S(WatermarkSettings, textSize), .entries = &LWmSize,
     .rule = RowRule::ScaleRow},
    {.labelKey = "Scale", .kind = K::SliderNumber, .setting = S(WatermarkSettings, textScale)},
};
const PreferencesRow ImageWatermarkRows[] = {
    {.labelKey = "Image", .kind = K::File, .setting = S(WatermarkSettings, image)},
    {.labelKey = "Image Greyscale", .kind = K::CheckBox, .setting = S(WatermarkSettings, imageGreyscale)},
    {.labelKey = "Opacity", .kind = K::SliderNumber, .setting = S(WatermarkSettings, imageOpacity)},
    {.labelKey = "Boundary", .kind = K::List, .setting = S(WatermarkSettings, imageBoundary), .entries = &LBound},
    {.labelKey = "Position", .kind = K::List, .setting = S(WatermarkSettings, imagePosition), .entries = &LPosition},
    {.labelKey = "X-Offset", .kind = K::NumberUnit, .setting = S(WatermarkSettings, imageXOffset), .entries = &UnitPixels},
    {.labelKey = "Y-Offset", .kind = K::NumberUnit, .setting = S(WatermarkSettings, imageYOffset), .entries = &UnitPixels},
    {.labelKey = "Rotation Angle", .kind = K::SliderNumber, .setting = S(WatermarkSettings, imageRotation)},
    {.labelKey = "Size", .kind = K::List, .setting = S(WatermarkSettings, imageSize), .entries = &LWmSize,
     .rule = RowRule::ScaleRow},
    {.labelKey = "Scale", .kind = K::SliderNumber, .setting = S(WatermarkSettings, imageScale)},
};
const PreferencesArea WatermarkAreas[] = {
    {"watermark:text", AreaKind::Scroll, 420, 610, TextWatermarkRows},
    {"watermark:image", AreaKind::Scroll, 420, 310, ImageWatermarkRows},
};

const PreferencesRow AdvancedRows[] = {
    {.labelKey = "Filename Mask", .kind = K::Text, .setting = S(AdvancedSettings, filenameMask)},
    {.labelKey = "File Timestamp", .kind = K::List, .setting = S(AdvancedSettings, fileTimestamp), .entries = &LStamp,
     .rule = RowRule::CustomTimestampRow},
    {.labelKey = "Custom Timestamp", .kind = K::Date, .setting = S(AdvancedSettings, customTimestamp)},
    {.labelKey = "Out Folders History", .kind = K::List, .setting = S(AdvancedSettings, outFoldersHistory),
     .entries = &LHistory},
    {.labelKey = "Out Folders Number", .kind = K::SliderNumber, .setting = S(AdvancedSettings, outFoldersNumber)},
    {.labelKey = "Keep Subfolders", .kind = K::CheckBox, .setting = S(AdvancedSettings, keepSubfolders),
     .hidden = true},
};

} // namespace

const PreferencesRow BitDepthPanelRow{.labelKey = "Bits Per Pixel", .kind = K::List, .source = ListSource::BitDepth};

const std::span<const FormatPanel> InputPanels(InputPanelTable);
const std::span<const FormatPanel> OutputPanels(OutputPanelTable);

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

int ListItemData(const ListEntries &entries, int position)
{
    if (position >= 0 && position < static_cast<int>(entries.itemData.size()))
        return entries.itemData[position];
    return position;
}

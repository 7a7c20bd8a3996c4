#include "cli/option_table.h"

#include "engine/formats.h"

#include <type_traits>

RunSwitchRecord RunSwitches;

namespace {

using enum ValueKind;

constexpr InputSettings &In = Settings.InputSettings;
constexpr OutputSettings &Out = Settings.OutputSettings;
constexpr TransformSettings &Tr = Settings.TransformSettings;
constexpr AdjustmentSettings &Adj = Settings.AdjustmentSettings;
constexpr FrameSettings &Fr = Settings.FrameSettings;
constexpr WatermarkSettings &Wm = Settings.WatermarkSettings;
constexpr AdvancedSettings &Adv = Settings.AdvancedSettings;
constexpr ConversionJobRecord &Job = ConversionJob;

const OptionRow kOptions[] = {
    // Command line only.
    {"-I", "--INPUT", Path, &Job.commandLineInput, nullptr, {{&Job.commandLineRun}}},
    {"-O", "--OUTPUT", Path, &Job.outputFolder},
    {"-C", "--CONVERSION", Word, &Job.conversionType},
    {nullptr, "--PROFILE", ProfilePath, {}},
    {"-D", "--DEBUG", Switch, {}, nullptr, {{&Job.runMode, 0, "DEBUG"}}},
    {"-Q", "--QUIET", Switch, {}, nullptr, {{&RunSwitches.quiet}}},
    {"-P", "--PAUSE", Switch, {}, nullptr, {{&RunSwitches.pause}}},
    {nullptr, "--JOBS", Integer, &RunSwitches.jobs, nullptr, {{&RunSwitches.jobsGiven}}},

    // Input.
    {nullptr, "--DDS-LOAD-AS", Keyword, &In.ddsLoadAs, &DdsLoadAsKeywords},
    {nullptr, "--GIF-FRAME-LOADING", Keyword, &In.gifFrameLoading, &FrameLoadingKeywords},
    {nullptr, "--ICO-FRAME-LOADING", Keyword, &In.icoFrameLoading, &FrameLoadingKeywords},
    {nullptr, "--TIFF-FRAME-LOADING", Keyword, &In.tiffFrameLoading, &FrameLoadingKeywords},
    {nullptr, "--RAW-LOAD-AS", Keyword, &In.rawLoadAs, &RawLoadAsKeywords},
    {nullptr, "--RAW-HEADER-SIZE", Integer, &In.rawHeaderSize},
    {nullptr, "--RAW-WIDTH", Integer, &In.rawImageWidth},
    {nullptr, "--RAW-HEIGHT", Integer, &In.rawImageHeight},
    {nullptr, "--RAW-TONE-MAPPING", Keyword, &In.rawToneMapping, &RawToneMappingKeywords},

    // Output bit depths.
    {nullptr, "--BMP-BPP", Integer, &Out.bmpBpp},
    {nullptr, "--DDS-BPP", Integer, &Out.ddsBpp},
    {nullptr, "--EXR-BPP", Integer, &Out.exrBpp},
    {nullptr, "--GIF-BPP", Integer, &Out.gifBpp},
    {nullptr, "--HDR-BPP", Integer, &Out.hdrBpp},
    {nullptr, "--ICO-BPP", Integer, &Out.icoBpp},
    {nullptr, "--J2K-BPP", Integer, &Out.j2kBpp},
    {nullptr, "--JNG-BPP", Integer, &Out.jngBpp},
    {nullptr, "--JP2-BPP", Integer, &Out.jp2Bpp},
    {nullptr, "--JPG-BPP", Integer, &Out.jpgBpp},
    {nullptr, "--JXR-BPP", Integer, &Out.jxrBpp},
    {nullptr, "--PBM-BPP", Integer, &Out.pbmBpp},
    {nullptr, "--PCX-BPP", Integer, &Out.pcxBpp},
    {nullptr, "--PFM-BPP", Integer, &Out.pfmBpp},
    {nullptr, "--PGM-BPP", Integer, &Out.pgmBpp},
    {nullptr, "--PNG-BPP", Integer, &Out.pngBpp},
    {nullptr, "--PPM-BPP", Integer, &Out.ppmBpp},
    {nullptr, "--PSD-BPP", Integer, &Out.psdBpp},
    {nullptr, "--TGA-BPP", Integer, &Out.tgaBpp},
    {nullptr, "--TIFF-BPP", Integer, &Out.tiffBpp},
    {nullptr, "--WBMP-BPP", Integer, &Out.wbmpBpp},
    {nullptr, "--WEBP-BPP", Integer, &Out.webpBpp},
    {nullptr, "--XPM-BPP", Integer, &Out.xpmBpp},

    // Output options.
    {nullptr, "--BMP-COMPRESSION", Keyword, &Out.bmpCompression, &CompressionKeywords},
    {nullptr, "--BMP-COLOR-TABLE", Keyword, &Out.bmpColorTable, &BmpColorTableKeywords},
    {nullptr, "--EXR-COMPRESSION", Keyword, &Out.exrCompression, &CompressionKeywords},
    {nullptr, "--JPG-QUALITY", Integer, &Out.jpgQuality},
    {nullptr, "--JPG-CHROMA", Keyword, &Out.jpgChroma, &JpgChromaKeywords},
    {nullptr, "--JPG-SAVE-AS", Keyword, &Out.jpgSaveAs, &JpgSaveAsKeywords},
    {nullptr, "--PNG-COMPRESSION", Keyword, &Out.pngCompression, &CompressionKeywords},
    {nullptr, "--PNG-INTERLACED", Flag, {}, nullptr, {{&Out.pngInterlaced}}},
    {nullptr, "--TGA-COMPRESSION", Keyword, &Out.tgaCompression, &CompressionKeywords},
    {nullptr, "--TIFF-COMPRESSION", Keyword, &Out.tiffCompression, &CompressionKeywords},
    {nullptr, "--TIFF-COLOR-MODEL", Keyword, &Out.tiffColorModel, &TiffColorModelKeywords},

    // Transforms.
    {nullptr, "--ROTATION-TYPE", Keyword, &Tr.imageRotationType, &ImageRotationTypeKeywords},
    {nullptr, "--ROTATION", Integer, &Tr.imageRotation, nullptr, {{&Tr.doImageRotation}}},
    {nullptr, "--ROTATION-BACK-COLOR", Text, &Tr.imageRotationBackColor},
    {nullptr, "--WIDTH", Integer, &Tr.imageWidth, nullptr, {{&Tr.doImageResize}}},
    {nullptr, "--WIDTH-UNIT", Keyword, &Tr.imageWidthUnit, &SizeUnitKeywords},
    {nullptr, "--HEIGHT", Integer, &Tr.imageHeight, nullptr, {{&Tr.doImageResize}}},
    {nullptr, "--HEIGHT-UNIT", Keyword, &Tr.imageHeightUnit, &SizeUnitKeywords},
    {nullptr, "--KEEP-ASPECT-RATIO", Flag, {}, nullptr, {{&Tr.keepAspectRatio}}},
    {nullptr, "--RESIZE-TYPE", Keyword, &Tr.imageResizeType, &ImageResizeTypeKeywords},
    {nullptr, "--RESIZE-ALGORITHM", Keyword, &Tr.imageResizeAlgorithm, &ImageResizeAlgorithmKeywords},
    {nullptr, "--FLIP-HORIZONTAL", Flag, {}, nullptr, {{&Tr.doImageFlipHorizontal}}},
    {nullptr, "--FLIP-VERTICAL", Flag, {}, nullptr, {{&Tr.doImageFlipVertical}}},

    // Colour adjustments.
    {nullptr, "--BRIGHTNESS", Integer, &Adj.imageBrightness, nullptr, {{&Adj.doImageColorCorrection}}},
    {nullptr, "--CONTRAST", Integer, &Adj.imageContrast, nullptr, {{&Adj.doImageColorCorrection}}},
    {nullptr, "--GAMMA", Decimal, &Adj.imageGamma, nullptr, {{&Adj.doImageColorCorrection}}},
    {nullptr, "--INVERT", Flag, {}, nullptr, {{&Adj.doImageColorCorrection}, {&Adj.imageInvert}}},
    {nullptr, "--GREYSCALE", Flag, {}, nullptr, {{&Adj.doImageGreyscale}}},
    {nullptr, "--THRESHOLD", Integer, &Adj.imageThreshold, nullptr, {{&Adj.doImageThreshold}}},

    // Frame.
    {nullptr, "--FR-SOLID-LEFT", Integer, &Fr.solidLeft, nullptr, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-RIGHT", Integer, &Fr.solidRight, nullptr, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-TOP", Integer, &Fr.solidTop, nullptr, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-BOTTOM", Integer, &Fr.solidBottom, nullptr, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-LEFT-COLOR", Text, &Fr.solidLeftColor},
    {nullptr, "--FR-SOLID-RIGHT-COLOR", Text, &Fr.solidRightColor},
    {nullptr, "--FR-SOLID-TOP-COLOR", Text, &Fr.solidTopColor},
    {nullptr, "--FR-SOLID-BOTTOM-COLOR", Text, &Fr.solidBottomColor},
    {nullptr, "--FR-SOLID-OPACITY", Integer, &Fr.solidOpacity, nullptr, {}, "--WM-SOLID-OPACITY"},

    // Text watermark.
    {nullptr, "--WM-TEXT", Text, &Wm.text, nullptr, {{&Wm.doWatermark, 1}}},
    {nullptr, "--WM-FONT", Text, &Wm.font},
    {nullptr, "--WM-FONT-SIZE", Integer, &Wm.fontSize},
    {nullptr, "--WM-FONT-LEADING", Integer, &Wm.fontLeading},
    {nullptr, "--WM-FONT-COLOR", Text, &Wm.fontColor},
    {nullptr, "--WM-FONT-STYLE", Keyword, &Wm.fontStyle, &FontStyleKeywords},
    {nullptr, "--WM-FONT-EFFECT", Keyword, &Wm.fontEffect, &FontEffectKeywords},
    {nullptr, "--WM-TEXT-ANTIALIASING", Flag, {}, nullptr, {{&Wm.textAntialiasing}}},
    {nullptr, "--WM-TEXT-ALIGNMENT", Keyword, &Wm.textAlignment, &TextAlignmentKeywords},
    {nullptr, "--WM-TEXT-PADDING", Integer, &Wm.textPadding},
    {nullptr, "--WM-TEXT-OPACITY", Integer, &Wm.textOpacity},
    {nullptr, "--WM-BACK-COLOR", Text, &Wm.backColor},
    {nullptr, "--WM-BACK-OPACITY", Integer, &Wm.backOpacity},
    {nullptr, "--WM-TEXT-BOUNDARY", Keyword, &Wm.textBoundary, &WatermarkBoundaryKeywords},
    {nullptr, "--WM-TEXT-POSITION", Keyword, &Wm.textPosition, &WatermarkPositionKeywords},
    {nullptr, "--WM-TEXT-X-OFFSET", Integer, &Wm.textXOffset},
    {nullptr, "--WM-TEXT-Y-OFFSET", Integer, &Wm.textYOffset},
    {nullptr, "--WM-TEXT-ROTATION", Integer, &Wm.textRotation},
    {nullptr, "--WM-TEXT-SIZE", Keyword, &Wm.textSize, &WatermarkSizeKeywords},

    // Image watermark.
    {nullptr, "--WM-IMAGE", Text, &Wm.image, nullptr, {{&Wm.doWatermark, 2}}},
    {nullptr, "--WM-IMAGE-GREYSCALE", Flag, {}, nullptr, {{&Wm.imageGreyscale}}},
    {nullptr, "--WM-IMAGE-OPACITY", Integer, &Wm.imageOpacity},
    {nullptr, "--WM-IMAGE-BOUNDARY", Keyword, &Wm.imageBoundary, &WatermarkBoundaryKeywords},
    {nullptr, "--WM-IMAGE-POSITION", Keyword, &Wm.imagePosition, &WatermarkPositionKeywords},
    {nullptr, "--WM-IMAGE-X-OFFSET", Integer, &Wm.imageXOffset},
    {nullptr, "--WM-IMAGE-Y-OFFSET", Integer, &Wm.imageYOffset},
    {nullptr, "--WM-IMAGE-ROTATION", Integer, &Wm.imageRotation},
    {nullptr, "--WM-IMAGE-SIZE", Keyword, &Wm.imageSize, &WatermarkSizeKeywords},

    // Advanced.
    {nullptr, "--FILENAME-MASK", Mask, &Adv.filenameMask},
    {nullptr, "--FILE-TIMESTAMP", Keyword, &Adv.fileTimestamp, &FileTimestampKeywords},
    {nullptr, "--FILE-TIMESTAMP-CUSTOM", Integer, &Adv.customTimestamp},
    {nullptr, "--NO-SUBFOLDERS", Flag, {}, nullptr, {{&Adv.keepSubfolders, 0}}},
};

bool ProfileReads(ValueKind kind)
{
    return kind != Path && kind != Word && kind != ProfilePath && kind != Switch;
}

} // namespace

const std::span<const OptionRow> OptionTable{kOptions};

const OptionRow *FindOption(const QString &name)
{
    for (const OptionRow &row : kOptions)
        if (name == QLatin1String(row.longName) ||
            (row.shortName && name == QLatin1String(row.shortName)))
            return &row;
    return nullptr;
}

QString ProfileKeyOf(const OptionRow &row)
{
    if (!ProfileReads(row.kind))
        return {};
    return QLatin1String(row.profileName ? row.profileName : row.longName);
}

const OptionRow *FindProfileKey(const QString &key)
{
    for (const OptionRow &row : kOptions) {
        const QString rowKey = ProfileKeyOf(row);
        if (!rowKey.isEmpty() && key == rowKey)
            return &row;
    }
    return nullptr;
}

void StoreCode(const FieldPointer &field, int64_t code)
{
    std::visit(
        [code](auto target) {
            if constexpr (!std::is_same_v<decltype(target), std::monostate>) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, QString>)
                    *target = QString::number(code);
                else
                    *target = static_cast<T>(code);
            }
        },
        field);
}

void StoreDecimal(const FieldPointer &field, float value)
{
    if (float *const *target = std::get_if<float *>(&field))
        **target = value;
}

void StoreText(const FieldPointer &field, const QString &text)
{
    if (QString *const *target = std::get_if<QString *>(&field))
        **target = text;
}

void ApplyFixedValues(const OptionRow &row)
{
    for (const FixedValue &fixed : row.fixed) {
        if (fixed.text)
            StoreText(fixed.field, QString::fromLatin1(fixed.text));
        else
            StoreCode(fixed.field, fixed.code);
    }
}

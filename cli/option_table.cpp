#include "cli/option_table.h"

#include "engine/formats.h"
#include "engine/settings_catalogue.h"

#include <type_traits>
#include <vector>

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
    {"-I", "--INPUT", Path, &Job.commandLineInput, {{&Job.commandLineRun}}},
    {"-O", "--OUTPUT", Path, &Job.outputFolder},
    {"-C", "--CONVERSION", Word, &Job.conversionType},
    {nullptr, "--PROFILE", ProfilePath, {}},
    {"-D", "--DEBUG", Switch, {}, {{&Job.runMode, 0, "DEBUG"}}},
    {"-Q", "--QUIET", Switch, {}, {{&RunSwitches.quiet}}},
    {"-P", "--PAUSE", Switch, {}, {{&RunSwitches.pause}}},
    {nullptr, "--JOBS", Count, &RunSwitches.jobs, {{&RunSwitches.jobsGiven}}},

    // Input.
    {nullptr, "--DDS-LOAD-AS", Value, &In.ddsLoadAs},
    {nullptr, "--GIF-FRAME-LOADING", Value, &In.gifFrameLoading},
    {nullptr, "--ICO-FRAME-LOADING", Value, &In.icoFrameLoading},
    {nullptr, "--TIFF-FRAME-LOADING", Value, &In.tiffFrameLoading},
    {nullptr, "--RAW-LOAD-AS", Value, &In.rawLoadAs},
    {nullptr, "--RAW-HEADER-SIZE", Value, &In.rawHeaderSize},
    {nullptr, "--RAW-WIDTH", Value, &In.rawImageWidth},
    {nullptr, "--RAW-HEIGHT", Value, &In.rawImageHeight},
    {nullptr, "--RAW-TONE-MAPPING", Value, &In.rawToneMapping},

    // Output options.
    {nullptr, "--BMP-COMPRESSION", Value, &Out.bmpCompression, {}, nullptr, &CompressionKeywords},
    {nullptr, "--BMP-COLOR-TABLE", Value, &Out.bmpColorTable},
    {nullptr, "--EXR-COMPRESSION", Value, &Out.exrCompression, {}, nullptr, &CompressionKeywords},
    {nullptr, "--JPG-QUALITY", Value, &Out.jpgQuality},
    {nullptr, "--JPG-CHROMA", Value, &Out.jpgChroma},
    {nullptr, "--JPG-SAVE-AS", Value, &Out.jpgSaveAs},
    {nullptr, "--PNG-COMPRESSION", Value, &Out.pngCompression, {}, nullptr, &CompressionKeywords},
    {nullptr, "--PNG-INTERLACED", Flag, {}, {{&Out.pngInterlaced}}},
    {nullptr, "--TGA-COMPRESSION", Value, &Out.tgaCompression, {}, nullptr, &CompressionKeywords},
    {nullptr, "--TIFF-COMPRESSION", Value, &Out.tiffCompression, {}, nullptr, &CompressionKeywords},
    {nullptr, "--TIFF-COLOR-MODEL", Value, &Out.tiffColorModel},

    // Transforms.
    {nullptr, "--ROTATION-TYPE", Value, &Tr.imageRotationType},
    {nullptr, "--ROTATION", Value, &Tr.imageRotation, {{&Tr.doImageRotation}}},
    {nullptr, "--ROTATION-BACK-COLOR", Value, &Tr.imageRotationBackColor},
    {nullptr, "--WIDTH", Value, &Tr.imageWidth, {{&Tr.doImageResize}}},
    {nullptr, "--WIDTH-UNIT", Value, &Tr.imageWidthUnit},
    {nullptr, "--HEIGHT", Value, &Tr.imageHeight, {{&Tr.doImageResize}}},
    {nullptr, "--HEIGHT-UNIT", Value, &Tr.imageHeightUnit},
    {nullptr, "--KEEP-ASPECT-RATIO", Flag, {}, {{&Tr.keepAspectRatio}}},
    {nullptr, "--RESIZE-TYPE", Value, &Tr.imageResizeType},
    {nullptr, "--RESIZE-ALGORITHM", Value, &Tr.imageResizeAlgorithm},
    {nullptr, "--FLIP-HORIZONTAL", Flag, {}, {{&Tr.doImageFlipHorizontal}}},
    {nullptr, "--FLIP-VERTICAL", Flag, {}, {{&Tr.doImageFlipVertical}}},

    // Colour adjustments.
    {nullptr, "--BRIGHTNESS", Value, &Adj.imageBrightness, {{&Adj.doImageColorCorrection}}},
    {nullptr, "--CONTRAST", Value, &Adj.imageContrast, {{&Adj.doImageColorCorrection}}},
    {nullptr, "--GAMMA", Value, &Adj.imageGamma, {{&Adj.doImageColorCorrection}}},
    {nullptr, "--INVERT", Flag, {}, {{&Adj.doImageColorCorrection}, {&Adj.imageInvert}}},
    {nullptr, "--GREYSCALE", Flag, {}, {{&Adj.doImageGreyscale}}},
    {nullptr, "--THRESHOLD", Value, &Adj.imageThreshold, {{&Adj.doImageThreshold}}},

    // Frame.
    {nullptr, "--FR-SOLID-LEFT", Value, &Fr.solidLeft, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-RIGHT", Value, &Fr.solidRight, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-TOP", Value, &Fr.solidTop, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-BOTTOM", Value, &Fr.solidBottom, {{&Fr.doFrame}}},
    {nullptr, "--FR-SOLID-LEFT-COLOR", Value, &Fr.solidLeftColor},
    {nullptr, "--FR-SOLID-RIGHT-COLOR", Value, &Fr.solidRightColor},
    {nullptr, "--FR-SOLID-TOP-COLOR", Value, &Fr.solidTopColor},
    {nullptr, "--FR-SOLID-BOTTOM-COLOR", Value, &Fr.solidBottomColor},
    {nullptr, "--FR-SOLID-OPACITY", Value, &Fr.solidOpacity, {}, "--WM-SOLID-OPACITY"},

    // Text watermark.
    {nullptr, "--WM-TEXT", Value, &Wm.text, {{&Wm.doWatermark, 1}}},
    {nullptr, "--WM-FONT", Value, &Wm.font},
    {nullptr, "--WM-FONT-SIZE", Value, &Wm.fontSize},
    {nullptr, "--WM-FONT-LEADING", Value, &Wm.fontLeading},
    {nullptr, "--WM-FONT-COLOR", Value, &Wm.fontColor},
    {nullptr, "--WM-FONT-STYLE", Value, &Wm.fontStyle},
    {nullptr, "--WM-FONT-EFFECT", Value, &Wm.fontEffect},
    {nullptr, "--WM-TEXT-ANTIALIASING", Flag, {}, {{&Wm.textAntialiasing}}},
    {nullptr, "--WM-TEXT-ALIGNMENT", Value, &Wm.textAlignment},
    {nullptr, "--WM-TEXT-PADDING", Value, &Wm.textPadding},
    {nullptr, "--WM-TEXT-OPACITY", Value, &Wm.textOpacity},
    {nullptr, "--WM-BACK-COLOR", Value, &Wm.backColor},
    {nullptr, "--WM-BACK-OPACITY", Value, &Wm.backOpacity},
    {nullptr, "--WM-TEXT-BOUNDARY", Value, &Wm.textBoundary},
    {nullptr, "--WM-TEXT-POSITION", Value, &Wm.textPosition},
    {nullptr, "--WM-TEXT-X-OFFSET", Value, &Wm.textXOffset},
    {nullptr, "--WM-TEXT-Y-OFFSET", Value, &Wm.textYOffset},
    {nullptr, "--WM-TEXT-ROTATION", Value, &Wm.textRotation},
    {nullptr, "--WM-TEXT-SIZE", Value, &Wm.textSize},

    // Image watermark.
    {nullptr, "--WM-IMAGE", Value, &Wm.image, {{&Wm.doWatermark, 2}}},
    {nullptr, "--WM-IMAGE-GREYSCALE", Flag, {}, {{&Wm.imageGreyscale}}},
    {nullptr, "--WM-IMAGE-OPACITY", Value, &Wm.imageOpacity},
    {nullptr, "--WM-IMAGE-BOUNDARY", Value, &Wm.imageBoundary},
    {nullptr, "--WM-IMAGE-POSITION", Value, &Wm.imagePosition},
    {nullptr, "--WM-IMAGE-X-OFFSET", Value, &Wm.imageXOffset},
    {nullptr, "--WM-IMAGE-Y-OFFSET", Value, &Wm.imageYOffset},
    {nullptr, "--WM-IMAGE-ROTATION", Value, &Wm.imageRotation},
    {nullptr, "--WM-IMAGE-SIZE", Value, &Wm.imageSize},

    // Advanced.
    {nullptr, "--FILENAME-MASK", Mask, &Adv.filenameMask},
    {nullptr, "--FILE-TIMESTAMP", Value, &Adv.fileTimestamp},
    {nullptr, "--FILE-TIMESTAMP-CUSTOM", Value, &Adv.customTimestamp},
    {nullptr, "--NO-SUBFOLDERS", Flag, {}, {{&Adv.keepSubfolders, 0}}},
};

bool ProfileReads(ValueKind kind)
{
    return kind != Path && kind != Word && kind != ProfilePath && kind != Switch;
}

const void *AddressOf(const FieldPointer &field)
{
    return std::visit(
        [](auto target) -> const void * {
            if constexpr (std::is_same_v<decltype(target), std::monostate>)
                return nullptr;
            else
                return target;
        },
        field);
}

std::vector<OptionRow> BuildOptionTable()
{
    // The generated names live as long as the table.
    static std::vector<QByteArray> names;
    names.reserve(OutputFormatRows().size());
    std::vector<OptionRow> rows(std::begin(kOptions), std::end(kOptions));
    for (const OutputFormatRow &format : OutputFormatRows()) {
        names.push_back("--" + QByteArray(format.extension).toUpper() + "-BPP");
        rows.push_back({nullptr, names.back().constData(), Value,
                        static_cast<int32_t *>(format.bitDepthField.in(Settings))});
    }
    for (OptionRow &row : rows)
        for (const SettingRow &setting : SettingsCatalogue())
            if (!row.keywords && setting.field.in(Settings) == AddressOf(row.field))
                row.keywords = setting.keywords;
    return rows;
}

const std::vector<OptionRow> &Rows()
{
    static const std::vector<OptionRow> rows = BuildOptionTable();
    return rows;
}

} // namespace

const OptionTableRows OptionTable;

const OptionRow *OptionTableRows::begin() const
{
    return Rows().data();
}

const OptionRow *OptionTableRows::end() const
{
    return Rows().data() + Rows().size();
}

const OptionRow *FindOption(const QString &name)
{
    for (const OptionRow &row : Rows())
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
    for (const OptionRow &row : Rows()) {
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

/*
 * Prints the settings of a run as labelled lines and stops after the value that got the run
 * refused. EchoRunSettings keeps a fixed order: the conversion type, the options of the input
 * format, those of the output format, then the rows of one table. Format options are found by
 * searching the settings catalogue, so a new one is echoed without a change here; any other
 * setting needs a line in the table. Each row carries a test for whether it applies and may name
 * the check that ends the echo. The lines go out through the function the caller passes.
 */
#include "cli/run_checks.h"

#include "cli/keywords.h"
#include "engine/settings/settings_catalogue.h"
#include "platform/console.h"

#include <cstring>
#include <vector>

namespace {

using Transform = TransformSettings;
using Adjustment = AdjustmentSettings;
using Frame = FrameSettings;
using Watermark = WatermarkSettings;
using Advanced = AdvancedSettings;

// These are references into the one global Settings, not copies, so the tests in the table below
// see the values that hold when the echo runs.
constexpr TransformSettings &Tr = Settings.TransformSettings;
constexpr AdjustmentSettings &Adj = Settings.AdjustmentSettings;
constexpr FrameSettings &Fr = Settings.FrameSettings;
constexpr WatermarkSettings &Wm = Settings.WatermarkSettings;
constexpr AdvancedSettings &Adv = Settings.AdvancedSettings;

// A field as the echo prints it: a keyword in lower case, the one decimal
// with two places, numbers in decimal, texts as stored (paths among them),
// control characters quoted.
QString EchoValue(const SettingRow &row)
{
    // Keywords come first because such a setting is stored as an integer code; by its field kind
    // alone it would be printed as a bare number.
    if (row.keywords)
        return KeywordName(*row.keywords, int(ReadIntegerSetting(row)));
    switch (row.field.kind) {
    // Two places are printed even for a whole value, so 1 appears as "1.00".
    case FieldKind::Float: return QString::number(ReadFloatSetting(row), 'f', 2);
    case FieldKind::Text: return PrintablePath(ReadTextSetting(row));
    default: return QString::number(ReadIntegerSetting(row));
    }
}

// One echo line: a label and one field, or two joined.
struct EchoLineRow {
    // The label brings its own colon and blank, since EchoLines puts nothing between it and the
    // value.
    const char *label;
    const SettingRow *setting;
    const char *joiner = nullptr;
    // A null second field means a line with one value; the joiner is read only when there is a
    // second, and must then be set.
    const SettingRow *second = nullptr;
};

// The per-format lines print each option of the format, its bit depth
// first, under its configuration key, except where the echo names it otherwise.
struct EchoLabel {
    // A function instead of a pointer to the row, so that the catalogue is not asked for the row
    // until a label is looked up.
    const SettingRow &(*setting)();
    const char *label;
};

const EchoLabel kEchoLabels[] = {
    {SettingOf<&OutputSettings::jpgChroma>, "JPG Chroma Subsampling"},
};

// Rows are compared by address, so the argument has to be the catalogue's own row; a copy of it
// would miss its special label and get its key.
QString LabelOf(const SettingRow &row)
{
    for (const EchoLabel &label : kEchoLabels)
        if (&label.setting() == &row)
            return QString::fromLatin1(label.label);
    return QString::fromLatin1(row.key);
}

// The format's options, in catalogue order, as "<label>: <value>".
void EchoFormatOptions(const char *group, const QString &extension, EchoLine echo)
{
    // A row without an extension belongs to no format and is passed over before its extension is
    // compared. The group is needed as well, because one extension can have options for reading
    // and for writing. A format without options prints nothing.
    for (const SettingRow &row : SettingsCatalogue())
        if (row.extension && std::strcmp(row.group, group) == 0 && extension == QLatin1String(row.extension))
            echo(LabelOf(row) + ": " + EchoValue(row));
}

// One row of the settings echo: printed when it applies, the lines that lead
// to the check of the run that tests the row's values.
struct SettingsEchoRow {
    // Called for each row without a null test, so a row without a condition has to name Always.
    bool (*applies)();
    std::vector<EchoLineRow> lines;
    // A row left at None never ends the echo.
    RunCheck check = RunCheck::None;
};

bool Always()
{
    return true;
}

// Where a watermark goes: the same lines for the text and the image.
struct WatermarkPlace {
    // All six must be set, as EchoLines reads through the pointers without a test.
    const SettingRow *boundary, *position, *xOffset, *yOffset, *rotation, *size;
};

// Takes the lines of one kind of watermark by value, adds the five shared lines behind them and
// returns the whole, so that text and image report their place with the same labels in the same
// order.
std::vector<EchoLineRow> WatermarkLines(std::vector<EchoLineRow> own, const WatermarkPlace &place)
{
    own.insert(own.end(), {{"Watermark boundary: ", place.boundary},
                           {"Watermark position: ", place.position},
                           {"Watermark offset (x/y): ", place.xOffset, "/", place.yOffset},
                           {"Watermark rotation: ", place.rotation},
                           {"Watermark size/mode: ", place.size}});
    return own;
}

// Built on first use, once the catalogue is.
const std::vector<SettingsEchoRow> &SettingsEchoRows()
{
    // The order of the rows is the order of the output. A row can name one check only and is
    // printed whole before it stops the echo, so settings with checks of their own need separate
    // rows. Resizing therefore takes three: a refused width ends after "Width: ", a refused height
    // after "Height: ", and the aspect ratio and the resize type and algorithm appear only when
    // both passed.
    static const std::vector<SettingsEchoRow> rows = {
        {[] { return Tr.doImageRotation != 0; },
         {{"Image Rotation Type: ", Row<&Transform::imageRotationType>()},
          {"Image Rotation: ", Row<&Transform::imageRotation>()},
          {"Image Rotation Back Color: ", Row<&Transform::imageRotationBackColor>()}}},
        {[] { return Tr.doImageResize != 0; },
         {{"Width: ", Row<&Transform::imageWidth>(), " ", Row<&Transform::imageWidthUnit>()}},
         RunCheck::Width},
        {[] { return Tr.doImageResize != 0; },
         {{"Height: ", Row<&Transform::imageHeight>(), " ", Row<&Transform::imageHeightUnit>()}},
         RunCheck::Height},
        {[] { return Tr.doImageResize != 0; },
         {{"Keep Aspect Ratio: ", Row<&Transform::keepAspectRatio>()},
          {"Image Resize Type: ", Row<&Transform::imageResizeType>()},
          {"Image Resize Algorithm: ", Row<&Transform::imageResizeAlgorithm>()}}},
        {Always,
         {{"Flip Horizontal: ", Row<&Transform::doImageFlipHorizontal>()},
          {"Flip Vertical: ", Row<&Transform::doImageFlipVertical>()}}},
        {[] { return Adj.doImageColorCorrection != 0; },
         {{"Brightness: ", Row<&Adjustment::imageBrightness>()}},
         RunCheck::Brightness},
        {[] { return Adj.doImageColorCorrection != 0; },
         {{"Contrast: ", Row<&Adjustment::imageContrast>()}},
         RunCheck::Contrast},
        {[] { return Adj.doImageColorCorrection != 0; },
         {{"Gamma: ", Row<&Adjustment::imageGamma>()}},
         RunCheck::Gamma},
        {[] { return Adj.doImageColorCorrection != 0; }, {{"Invert: ", Row<&Adjustment::imageInvert>()}}},
        {Always, {{"Greyscale: ", Row<&Adjustment::doImageGreyscale>()}}},
        {[] { return Adj.doImageThreshold != 0; }, {{"Image Threshold: ", Row<&Adjustment::imageThreshold>()}}},
        {Always, {{"Frame: ", Row<&Frame::doFrame>()}}},
        {[] { return Fr.doFrame == DoFrame::Solid; },
         {{"Frame left: ", Row<&Frame::solidLeft>()},
          {"Frame right: ", Row<&Frame::solidRight>()},
          {"Frame top: ", Row<&Frame::solidTop>()},
          {"Frame bottom: ", Row<&Frame::solidBottom>()},
          {"Frame left color: ", Row<&Frame::solidLeftColor>()},
          {"Frame right color: ", Row<&Frame::solidRightColor>()},
          {"Frame top color: ", Row<&Frame::solidTopColor>()},
          {"Frame bottom color: ", Row<&Frame::solidBottomColor>()},
          {"Frame opacity: ", Row<&Frame::solidOpacity>()}}},
        {Always, {{"Watermark: ", Row<&Watermark::doWatermark>()}}},
        {[] { return Wm.doWatermark == DoWatermark::Text; },
         WatermarkLines({{"Watermark text: ", Row<&Watermark::text>()},
          {"Watermark font: ", Row<&Watermark::font>()},
          {"Watermark font size: ", Row<&Watermark::fontSize>()},
          {"Watermark font leading: ", Row<&Watermark::fontLeading>()},
          {"Watermark font color: ", Row<&Watermark::fontColor>()},
          {"Watermark font style: ", Row<&Watermark::fontStyle>()},
          {"Watermark font effect: ", Row<&Watermark::fontEffect>()},
          {"Watermark text antialiasing: ", Row<&Watermark::textAntialiasing>()},
          {"Watermark text alignment: ", Row<&Watermark::textAlignment>()},
          {"Watermark text padding: ", Row<&Watermark::textPadding>()},
          {"Watermark text opacity: ", Row<&Watermark::textOpacity>()},
          {"Watermark background color: ", Row<&Watermark::backColor>()},
          {"Watermark background opacity: ", Row<&Watermark::backOpacity>()}},
                        {Row<&Watermark::textBoundary>(), Row<&Watermark::textPosition>(),
                         Row<&Watermark::textXOffset>(), Row<&Watermark::textYOffset>(),
                         Row<&Watermark::textRotation>(), Row<&Watermark::textSize>()}),
         RunCheck::WatermarkFont},
        {[] { return Wm.doWatermark == DoWatermark::Image; },
         WatermarkLines({{"Watermark image: ", Row<&Watermark::image>()},
          {"Watermark greyscale: ", Row<&Watermark::imageGreyscale>()},
          {"Watermark opacity: ", Row<&Watermark::imageOpacity>()}},
                        {Row<&Watermark::imageBoundary>(), Row<&Watermark::imagePosition>(),
                         Row<&Watermark::imageXOffset>(), Row<&Watermark::imageYOffset>(),
                         Row<&Watermark::imageRotation>(), Row<&Watermark::imageSize>()}),
         RunCheck::WatermarkImage},
        {Always,
         {{"Filename Mask: ", Row<&Advanced::filenameMask>()},
          {"File Timestamp: ", Row<&Advanced::fileTimestamp>()}}},
        {[] { return Adv.fileTimestamp == FileTimestamp::Custom; },
         {{"Custom Timestamp: ", Row<&Advanced::customTimestamp>()}},
         RunCheck::CustomTimestamp},
        {Always, {{"Keep Subfolders: ", Row<&Advanced::keepSubfolders>()}}},
    };
    return rows;
}

void EchoLines(const std::vector<EchoLineRow> &lines, EchoLine echo)
{
    for (const EchoLineRow &line : lines) {
        // With offsets of 10 and 20 the label "Watermark offset (x/y): " becomes "Watermark offset
        // (x/y): 10/20": the first value follows the label, then come the joiner and the second
        // value.
        QString text = QString::fromLatin1(line.label) + EchoValue(*line.setting);
        if (line.second)
            text += QString::fromLatin1(line.joiner) + EchoValue(*line.second);
        echo(text);
    }
}

} // namespace

void EchoRunSettings(const QString &inputFormat, const QString &conversionType, RunCheck refused, EchoLine echo)
{
    // A refused output folder ends the echo before its first line.
    if (refused == RunCheck::OutputFolder)
        return;
    // Printed before the test below, so that a refused conversion type is still shown.
    echo("Conversion: " + conversionType);
    if (refused == RunCheck::ConversionType)
        return;
    EchoFormatOptions("Input", inputFormat, echo);
    EchoFormatOptions("Output", conversionType, echo);
    // The bit depth and the JPG quality are format options and are already printed by now. No row
    // of the table names these two checks, so without this return the echo would run on through
    // all the rows that apply.
    if (refused == RunCheck::OutputBpp || refused == RunCheck::JpgQuality)
        return;
    for (const SettingsEchoRow &row : SettingsEchoRows()) {
        // A row that does not apply is left out before its check is looked at, so it cannot end
        // the echo.
        if (!row.applies())
            continue;
        EchoLines(row.lines, echo);
        // Tested after the printing, so the refused value is in the last lines shown. The
        // comparison with None is needed for a run that was not refused: there both sides are
        // None, and the first row without a check would otherwise end the echo.
        if (row.check != RunCheck::None && row.check == refused)
            return;
    }
}

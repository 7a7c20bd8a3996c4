#include "cli/run_checks.h"

#include "cli/keywords.h"
#include "engine/bit_depth.h"
#include "engine/formats.h"
#include "engine/settings_catalogue.h"
#include "platform/console.h"
#include "engine/gui_module.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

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
    if (row.keywords)
        return KeywordName(*row.keywords, int(ReadInteger(row.field)));
    switch (row.field.kind) {
    case FieldKind::Float: return QString::number(ReadFloat(row.field), 'f', 2);
    case FieldKind::Text: return PrintablePath(ReadText(row.field));
    default: return QString::number(ReadInteger(row.field));
    }
}

QString EchoValue(const void *field)
{
    const SettingRow *row = FindSetting(field);
    return row ? EchoValue(*row) : QString();
}

// One echo line: a label and one field, or two joined.
struct EchoLineRow {
    const char *label;
    const void *field;
    const char *joiner = nullptr;
    const void *second = nullptr;
};

// The per-format lines print each option of the format, its bit depth
// first, under its configuration key, except where the echo names it otherwise.
struct EchoLabel {
    const void *field;
    const char *label;
};

const EchoLabel kEchoLabels[] = {
    {&Settings.OutputSettings.jpgChroma, "JPG Chroma Subsampling"},
};

QString LabelOf(const SettingRow &row)
{
    for (const EchoLabel &label : kEchoLabels)
        if (row.field.in(Settings) == label.field)
            return QString::fromLatin1(label.label);
    return QString::fromLatin1(row.key);
}

// The format's options, in catalogue order, as "<label>: <value>".
void EchoFormatOptions(const char *group, const QString &extension, EchoLine echo)
{
    for (const SettingRow &row : SettingsCatalogue())
        if (row.extension && std::strcmp(row.group, group) == 0 && extension == QLatin1String(row.extension))
            echo(LabelOf(row) + ": " + EchoValue(row));
}

// Tests of output formats beyond their bit depth.
struct OutputFormatCheck {
    const char *format;
    QString (*test)();
};

const OutputFormatCheck kOutputFormatChecks[] = {
    {"jpg",
     [] {
         const int quality = Settings.OutputSettings.jpgQuality;
         return quality < 1 || quality > 100 ? QStringLiteral("Error: Invalid jpg-quality value") : QString();
     }},
};

// One row of the settings echo: printed (in debug) and tested when it applies.
// The tests are the command line's own, not the preferences window's ranges.
struct SettingsEchoRow {
    bool (*applies)();
    std::vector<EchoLineRow> lines;
    QString (*test)() = nullptr;
};

bool Always()
{
    return true;
}

QString OutsidePercent(int value, const char *error)
{
    return value < -100 || value > 100 ? QString::fromLatin1(error) : QString();
}

// Where a watermark goes: the same lines for the text and the image.
struct WatermarkPlace {
    const void *boundary, *position, *xOffset, *yOffset, *rotation, *size;
};

std::vector<EchoLineRow> WatermarkLines(std::vector<EchoLineRow> own, const WatermarkPlace &place)
{
    own.insert(own.end(), {{"Watermark boundary: ", place.boundary},
                           {"Watermark position: ", place.position},
                           {"Watermark offset (x/y): ", place.xOffset, "/", place.yOffset},
                           {"Watermark rotation: ", place.rotation},
                           {"Watermark size/mode: ", place.size}});
    return own;
}

const SettingsEchoRow kSettingsRows[] = {
    {[] { return Tr.doImageRotation != 0; },
     {{"Image Rotation Type: ", &Tr.imageRotationType},
      {"Image Rotation: ", &Tr.imageRotation},
      {"Image Rotation Back Color: ", &Tr.imageRotationBackColor}}},
    {[] { return Tr.doImageResize != 0; },
     {{"Width: ", &Tr.imageWidth, " ", &Tr.imageWidthUnit}},
     [] { return Tr.imageWidth == 0 ? QStringLiteral("Error: Invalid width value") : QString(); }},
    {[] { return Tr.doImageResize != 0; },
     {{"Height: ", &Tr.imageHeight, " ", &Tr.imageHeightUnit}},
     [] { return Tr.imageHeight == 0 ? QStringLiteral("Error: Invalid height value") : QString(); }},
    {[] { return Tr.doImageResize != 0; },
     {{"Keep Aspect Ratio: ", &Tr.keepAspectRatio},
      {"Image Resize Type: ", &Tr.imageResizeType},
      {"Image Resize Algorithm: ", &Tr.imageResizeAlgorithm}}},
    {Always, {{"Flip Horizontal: ", &Tr.doImageFlipHorizontal}, {"Flip Vertical: ", &Tr.doImageFlipVertical}}},
    {[] { return Adj.doImageColorCorrection != 0; },
     {{"Brightness: ", &Adj.imageBrightness}},
     [] { return OutsidePercent(Adj.imageBrightness, "Error: Invalid brightness value"); }},
    {[] { return Adj.doImageColorCorrection != 0; },
     {{"Contrast: ", &Adj.imageContrast}},
     [] { return OutsidePercent(Adj.imageContrast, "Error: Invalid contrast value"); }},
    {[] { return Adj.doImageColorCorrection != 0; },
     {{"Gamma: ", &Adj.imageGamma}},
     [] {
         const float gamma = Adj.imageGamma;
         const bool valid = !std::isnan(gamma) && gamma >= 0.01f && gamma <= 9.99f;
         return valid ? QString() : QStringLiteral("Error: Invalid gamma value");
     }},
    {[] { return Adj.doImageColorCorrection != 0; }, {{"Invert: ", &Adj.imageInvert}}},
    {Always, {{"Greyscale: ", &Adj.doImageGreyscale}}},
    {[] { return Adj.doImageThreshold != 0; }, {{"Image Threshold: ", &Adj.imageThreshold}}},
    {Always, {{"Frame: ", &Fr.doFrame}}},
    {[] { return Fr.doFrame == DoFrame::Solid; },
     {{"Frame left: ", &Fr.solidLeft},
      {"Frame right: ", &Fr.solidRight},
      {"Frame top: ", &Fr.solidTop},
      {"Frame bottom: ", &Fr.solidBottom},
      {"Frame left color: ", &Fr.solidLeftColor},
      {"Frame right color: ", &Fr.solidRightColor},
      {"Frame top color: ", &Fr.solidTopColor},
      {"Frame bottom color: ", &Fr.solidBottomColor},
      {"Frame opacity: ", &Fr.solidOpacity}}},
    {Always, {{"Watermark: ", &Wm.doWatermark}}},
    {[] { return Wm.doWatermark == DoWatermark::Text; },
     WatermarkLines({{"Watermark text: ", &Wm.text},
      {"Watermark font: ", &Wm.font},
      {"Watermark font size: ", &Wm.fontSize},
      {"Watermark font leading: ", &Wm.fontLeading},
      {"Watermark font color: ", &Wm.fontColor},
      {"Watermark font style: ", &Wm.fontStyle},
      {"Watermark font effect: ", &Wm.fontEffect},
      {"Watermark text antialiasing: ", &Wm.textAntialiasing},
      {"Watermark text alignment: ", &Wm.textAlignment},
      {"Watermark text padding: ", &Wm.textPadding},
      {"Watermark text opacity: ", &Wm.textOpacity},
      {"Watermark background color: ", &Wm.backColor},
      {"Watermark background opacity: ", &Wm.backOpacity}},
                    {&Wm.textBoundary, &Wm.textPosition, &Wm.textXOffset, &Wm.textYOffset, &Wm.textRotation,
                     &Wm.textSize}),
     [] {
         // Fonts need the GUI application; the font stays open for the worker.
         const GuiModuleTable *gui = GuiModule();
         const bool opened = gui && gui->EnsureGuiApplication() && gui->LoadWatermarkFont(Wm);
         return opened ? QString() : QStringLiteral("Error: Invalid watermark font");
     }},
    {[] { return Wm.doWatermark == DoWatermark::Image; },
     WatermarkLines({{"Watermark image: ", &Wm.image},
      {"Watermark greyscale: ", &Wm.imageGreyscale},
      {"Watermark opacity: ", &Wm.imageOpacity}},
                    {&Wm.imageBoundary, &Wm.imagePosition, &Wm.imageXOffset, &Wm.imageYOffset, &Wm.imageRotation,
                     &Wm.imageSize}),
     [] {
         // Loaded with the stage's own loader: a file it cannot read would
         // give an output without its watermark, reported as a success.
         const GuiModuleTable *gui = IsNonEmptyFile(Wm.image) ? GuiModule() : nullptr;
         const bool loads = gui && gui->CanLoadPicture(Wm.image);
         return loads ? QString() : QStringLiteral("Error: Invalid watermark image");
     }},
    {Always, {{"Filename Mask: ", &Adv.filenameMask}, {"File Timestamp: ", &Adv.fileTimestamp}}},
    {[] { return Adv.fileTimestamp == FileTimestamp::Custom; }, {{"Custom Timestamp: ", &Adv.customTimestamp}}},
    {Always, {{"Keep Subfolders: ", &Adv.keepSubfolders}}},
};

void EchoLines(const std::vector<EchoLineRow> &lines, EchoLine echo)
{
    for (const EchoLineRow &line : lines) {
        QString text = QString::fromLatin1(line.label) + EchoValue(line.field);
        if (line.second)
            text += QString::fromLatin1(line.joiner) + EchoValue(line.second);
        echo(text);
    }
}

} // namespace

bool IsNonEmptyFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

bool CheckBpp(const QString &extension, int bpp)
{
    return bpp == 0 || AllowedDepths(extension).contains(bpp);
}

void EchoInputFormat(const QString &inputFormat, EchoLine echo)
{
    EchoFormatOptions("Input", inputFormat, echo);
}

QString CheckOutputFormat(const QString &extension, bool debug, EchoLine echo)
{
    const auto row = FormatTable.find(extension);
    const int bpp = row == FormatTable.end() ? 0 : Settings.OutputSettings.*(row->second.bppField);
    if (debug)
        EchoFormatOptions("Output", extension, echo);
    if (!CheckBpp(extension, bpp))
        return "Error: Invalid " + extension + "-bpp value";
    for (const OutputFormatCheck &check : kOutputFormatChecks)
        if (extension == QLatin1String(check.format))
            return check.test();
    return {};
}

QString CheckSettings(bool debug, EchoLine echo)
{
    for (const SettingsEchoRow &row : kSettingsRows) {
        if (!row.applies())
            continue;
        if (debug)
            EchoLines(row.lines, echo);
        if (row.test) {
            const QString error = row.test();
            if (!error.isEmpty())
                return error;
        }
    }
    return {};
}

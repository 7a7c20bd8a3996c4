/*
 * Decides whether a run may start by walking one ordered table of checks. Each row carries the
 * doors it applies to, a test, and the texts for a refusal. The walk skips rows of other doors,
 * stops at the first test that fails and builds the refusal in the form that door shows. Tests
 * read the request through one shared view, whose folder gains its slash during the walk, so row
 * order matters. Fonts and pictures are reached through probes the door supplies, or through those
 * built here on the GUI module.
 */
#include "engine/run/run_checks.h"

#include "engine/output/file_timestamp.h"
#include "engine/run/planned_output.h"
#include "engine/settings/formats.h"
#include "engine/settings/product_lists.h"
#include "engine/settings/settings_catalogue.h"
#include "engine/stages/bit_depth.h"
#include "engine/stages/gui_module.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/layer_limits.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Each door is one bit, so a row can name several: the command line is 1, the Convert action 2 and
// the preview 4, which makes kWindow 6 and kEveryDoor 7. The enum's values must stay below the
// width of unsigned.
constexpr unsigned DoorBit(RunDoor door)
{
    return 1u << unsigned(door);
}

constexpr unsigned kCommandLine = DoorBit(RunDoor::CommandLine);
constexpr unsigned kConvert = DoorBit(RunDoor::ConvertAction);
constexpr unsigned kWindow = kConvert | DoorBit(RunDoor::Preview);
constexpr unsigned kEveryDoor = kCommandLine | kWindow;

// The checked values: the request, and its folder once given its "/".
struct Checked {
    // The members are references, so a Checked must not outlive the request or the folder string.
    // The request has to stay the first member, because the initializers below read it.
    const RunCheckRequest &request;
    const QString &folder;
    const TransformSettings &transform = request.settings->TransformSettings;
    const AdjustmentSettings &adjustment = request.settings->AdjustmentSettings;
    const WatermarkSettings &watermark = request.settings->WatermarkSettings;
};

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool OutputBppPasses(const Checked &c)
{
    const auto row = FormatTable().find(c.request.conversionType);
    // A type with no table row reads as depth 0, which passes; the ConversionType row stands
    // earlier in the table and refuses unknown types itself.
    const int bpp = row == FormatTable().end() ? 0 : int(ReadIntegerSetting(*row->second.bppSetting, *c.request.settings));
    return CheckBpp(c.request.conversionType, bpp);
}

bool GammaPasses(const Checked &c)
{
    const float gamma = c.adjustment.imageGamma;
    // The limits are float literals on purpose of the comparison: 0.01f is slightly below the
    // double 0.01, so a gamma of exactly 0.01f would fail against a double limit. NaN is refused,
    // and with colour correction off the value is not looked at.
    return !c.adjustment.doImageColorCorrection || (!std::isnan(gamma) && gamma >= 0.01f && gamma <= 9.99f);
}

bool FontOpens(const Checked &c)
{
    if (c.watermark.doWatermark != DoWatermark::Text)
        return true;
    // The font stays open for the run's workers; the door frees it after the run.
    return c.request.probes.openFont && c.request.probes.openFont(c.watermark);
}

// Loaded with the stage's own loader: a file it cannot read would give an
// output without its watermark, reported as a success.
bool ImageLoads(const Checked &c)
{
    if (c.watermark.doWatermark != DoWatermark::Image)
        return true;
    const auto load = c.request.probes.canLoadPicture;
    // The size test comes first, so the loader is not called for a missing or empty file. A null
    // probe fails the check.
    return IsNonEmptyFile(c.watermark.image) && load && load(c.watermark.image);
}

QString ImageWhy(const Checked &c)
{
    const auto fits = c.request.probes.fitsLayerLimits;
    // An empty answer leaves the refusal with its error line alone: the size is blamed only when a
    // probe exists, the file has content and the probe says it does not fit.
    if (!fits || !IsNonEmptyFile(c.watermark.image) || fits(c.watermark.image))
        return {};
    return QStringLiteral("watermark image %1: larger than %2 pixels a side or %3 pixels in all")
        .arg(PrintablePath(c.watermark.image))
        .arg(MaxLayerSide)
        .arg(MaxLayerPixels);
}

// A run that leaves existing outputs as they are finds them again only under
// names that do not change from one run to the next.
QString OutputFolderWhy(const Checked &c)
{
    // Drops the slash CheckRun added, so "/out/" is shown as "/out". The folder is never empty
    // here, since the row's test passes an empty one.
    const QString named = c.folder.chopped(1);
    return "output folder " + PrintablePath(named)
        + (StatusOf(named).exists ? QStringLiteral(": not a folder") : QStringLiteral(": no such folder"));
}

QString ConversionTypeWhy(const Checked &c)
{
    return "conversion type " + PrintablePath(c.request.conversionType) + ": not one of "
        + OutputExtensions.join(QStringLiteral(", ")) + QStringLiteral(" (in lower case)");
}

// Called only after the row's test found a changing placeholder, so the name put into the sentence
// is not empty.
QString SkipExistingWhy(const Checked &c)
{
    const QString &mask = c.request.settings->AdvancedSettings.filenameMask;
    return QStringLiteral("--skip-existing: the filename mask ") + PrintablePath(mask) + QStringLiteral(" holds ")
        + ChangingPlaceholder(mask)
        + QStringLiteral(", which names an output anew on every run, so an output made before cannot be found");
}

// A row needs commandLineText only if its doors include the command line, and windowKey only if
// they include a window door; the other may be null. The defaulted members come last so that short
// rows can leave them out.
struct CheckRow {
    RunCheck check;
    unsigned doors;
    bool (*passes)(const Checked &);
    const char *commandLineText;  // "%1": the output extension
    const char *windowKey;        // in the language table's "Msg" group
    bool withStatus = false;      // Convert action
    QString (*named)(const Checked &) = nullptr;  // window doors' %s1%
    QString (*why)(const Checked &) = nullptr;    // command line
};

// One order for every door; a row checks only for the doors it names.
const CheckRow kChecks[] = {
    {RunCheck::InputList, kWindow, [](const Checked &c) { return c.request.inputs > 0; }, nullptr,
     "Empty input files", true},
    {RunCheck::OutputFolderEmpty, kConvert, [](const Checked &c) { return !c.request.outputFolder.isEmpty(); },
     nullptr, "Empty output folder", true},
    // The command line's empty folder puts each output beside its input; the
    // Convert action has refused an empty one before.
    {RunCheck::OutputFolder, kConvert | kCommandLine,
     [](const Checked &c) { return c.folder.isEmpty() || StatusOf(c.folder).isFolder; },
     "Error: Invalid output folder", "Invalid output folder", true, [](const Checked &c) { return c.folder; },
     OutputFolderWhy},
    {RunCheck::ConversionType, kCommandLine,
     [](const Checked &c) { return OutputExtensions.contains(c.request.conversionType, Qt::CaseSensitive); },
     "Error: Invalid conversion type", nullptr, false, nullptr, ConversionTypeWhy},
    {RunCheck::OutputBpp, kCommandLine, OutputBppPasses, "Error: Invalid %1-bpp value", nullptr},
    {RunCheck::JpgQuality, kCommandLine,
     [](const Checked &c) {
         // The quality is checked only for jpg output, so an out-of-range value does not stop a
         // run to another format.
         return c.request.conversionType != QLatin1String("jpg")
             || Within(c.request.settings->OutputSettings.jpgQuality, 1, 100);
     },
     "Error: Invalid jpg-quality value", nullptr},
    {RunCheck::Width, kEveryDoor, [](const Checked &c) { return !c.transform.doImageResize || c.transform.imageWidth != 0; },
     "Error: Invalid width value", "Invalid width", true},
    {RunCheck::Height, kEveryDoor,
     [](const Checked &c) { return !c.transform.doImageResize || c.transform.imageHeight != 0; },
     "Error: Invalid height value", "Invalid height", true},
    {RunCheck::Brightness, kCommandLine,
     [](const Checked &c) { return !c.adjustment.doImageColorCorrection || Within(c.adjustment.imageBrightness, -100, 100); },
     "Error: Invalid brightness value", nullptr},
    {RunCheck::Contrast, kCommandLine,
     [](const Checked &c) { return !c.adjustment.doImageColorCorrection || Within(c.adjustment.imageContrast, -100, 100); },
     "Error: Invalid contrast value", nullptr},
    {RunCheck::Gamma, kCommandLine, GammaPasses, "Error: Invalid gamma value", nullptr},
    {RunCheck::WatermarkFont, kEveryDoor, FontOpens, "Error: Invalid watermark font", "Invalid watermark font", false,
     [](const Checked &c) { return c.watermark.font; }},
    {RunCheck::WatermarkImageEmpty, kWindow,
     [](const Checked &c) { return c.watermark.doWatermark != DoWatermark::Image || !c.watermark.image.isEmpty(); },
     nullptr, "Empty watermark image"},
    {RunCheck::WatermarkImage, kEveryDoor, ImageLoads, "Error: Invalid watermark image", "Invalid watermark image",
     false, [](const Checked &c) { return c.watermark.image; }, ImageWhy},
    {RunCheck::CustomTimestamp, kCommandLine,
     [](const Checked &c) {
         // The custom time matters only in Custom mode; in other modes it is not tested.
         const AdvancedSettings &advanced = c.request.settings->AdvancedSettings;
         return advanced.fileTimestamp != FileTimestamp::Custom
             || CustomTimestampRepresentable(advanced.customTimestamp);
     },
     "Error: Invalid file-timestamp-custom value", nullptr},
    {RunCheck::Jobs, kCommandLine, [](const Checked &c) { return !c.request.jobs || *c.request.jobs >= 1; },
     "Error: Invalid jobs value", nullptr},
    {RunCheck::SkipExisting, kCommandLine,
     [](const Checked &c) {
         return !c.request.skipExisting || ChangingPlaceholder(c.request.settings->AdvancedSettings.filenameMask).isEmpty();
     },
     "", nullptr, false, nullptr, SkipExistingWhy},
};

RunRefusal RefusalOf(const CheckRow &row, const Checked &c)
{
    RunRefusal refusal;
    refusal.check = row.check;
    // The command line gets finished text and perhaps a why line; window doors get a key to look
    // up and the value to put into its text.
    if (c.request.door == RunDoor::CommandLine) {
        refusal.text = QString::fromLatin1(row.commandLineText);
        // Only this row's text holds a "%1": type "png" gives "Error: Invalid png-bpp value".
        if (row.check == RunCheck::OutputBpp)
            refusal.text = refusal.text.arg(c.request.conversionType);
        if (row.why)
            refusal.why = row.why(c);
        return refusal;
    }
    refusal.text = QString::fromLatin1(row.windowKey);
    // The preview shares rows with the Convert action but starts no conversion, so its flag is
    // cleared.
    refusal.withStatus = row.withStatus && c.request.door == RunDoor::ConvertAction;
    if (row.named)
        refusal.named = row.named(c);
    return refusal;
}

} // namespace

RunCheckResult CheckRun(const RunCheckRequest &request)
{
    RunCheckResult result;
    result.outputFolder = request.outputFolder;
    // The view refers to the result's folder, not the request's, so the slash added in the loop is
    // seen by the tests and the refusal that follow.
    const Checked checked{request, result.outputFolder};
    for (const CheckRow &row : kChecks) {
        if (!(row.doors & DoorBit(request.door)))
            continue;
        // The folder keeps the "/" it is checked with, refused or not.
        if (row.check == RunCheck::OutputFolder)
            result.outputFolder = WithTrailingSlash(result.outputFolder);
        // The break keeps the refusal to the first failing check; later rows, and any font or
        // picture they would load, are not reached.
        if (!row.passes(checked)) {
            result.refusal = RefusalOf(row, checked);
            break;
        }
    }
    return result;
}

RunCheckProbes ModuleProbes()
{
    RunCheckProbes probes;
    // Fonts need the GUI application.
    probes.openFont = [](const WatermarkSettings &settings) {
        const GuiModuleTable *gui = GuiModule();
        // The font application must be up before the font is loaded, and the short circuit keeps
        // that order.
        return gui && gui->EnsureFontApplication() && gui->LoadWatermarkFont(settings);
    };
    probes.canLoadPicture = [](const QString &path) {
        const GuiModuleTable *gui = GuiModule();
        return gui && gui->CanLoadPicture(path);
    };
    probes.fitsLayerLimits = [](const QString &path) {
        const GuiModuleTable *gui = GuiModule();
        // Without the module the picture counts as fitting, so a refusal caused by the missing
        // module is not explained as a picture too large.
        return !gui || gui->PictureFitsLayerLimits(path);
    };
    return probes;
}

bool TakenAsInput(const QString &path)
{
    const QFileInfo file(path);
    // Only an existing non-folder of size 0 counts as empty; a missing path goes on to the
    // extension test.
    const bool empty = file.exists() && !file.isDir() && file.size() == 0;
    return !path.isEmpty() && !empty && IsAcceptedInputFile(path);
}

bool IsNonEmptyFile(const QString &path)
{
    // One status gives both kind and size, so the two describe the same moment.
    const PathStatus file = StatusOf(path);
    return file.isFile && file.size > 0;
}

bool CheckBpp(const QString &extension, int bpp)
{
    return bpp == 0 || AllowedDepths(extension).contains(bpp);
}

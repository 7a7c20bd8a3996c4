#include "cli/option_table.h"

#include "cli/arguments.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "resources/number_reader.h"

#include <optional>
#include <vector>

// Shared by the parser and the functions below. ParseArguments resets it at its start, while
// ReadProfile adds to what is already there.
RunSwitchRecord RunSwitches;

namespace {

using enum ValueKind;

using Transform = TransformSettings;
using Adjustment = AdjustmentSettings;
using Frame = FrameSettings;
using Watermark = WatermarkSettings;

OptionRow RunOption(const char *shortName, const char *longName, ValueKind kind, RunField run = RunField::None)
{
    // The setting stays unset, which is how StoreOptionValue knows to hand the value to
    // StoreRunValue.
    OptionRow row{shortName, longName, kind};
    row.run = run;
    return row;
}

// An option of a setting that may set a further setting whenever it is met.
OptionRow ForSetting(const char *longName, ValueKind kind, const SettingRow *setting, FixedValue fixed = {})
{
    // The 1 is the code a Flag row writes to its own setting; rows of other kinds take their value
    // from the argument.
    return {nullptr, longName, kind, setting, 1, {fixed}};
}

// A compression option: its words are those of every format's compression.
OptionRow CompressionOption(const char *longName, const SettingRow *setting)
{
    // Setting the keywords here keeps BuildOptionTable from filling in the setting's own list.
    OptionRow row = ForSetting(longName, Value, setting);
    row.keywords = &CompressionKeywords;
    return row;
}

// The command line's own options, and --DDS-LOAD-AS, which has always been
// listed ahead of the other input options; they open the table in this order.
std::vector<OptionRow> LeadingOptions()
{
    return {
        RunOption("-I", "--INPUT", Path, RunField::Input),
        RunOption("-O", "--OUTPUT", Path, RunField::Output),
        RunOption("-C", "--CONVERSION", Word, RunField::Conversion),
        RunOption(nullptr, "--PROFILE", ProfilePath),
        RunOption("-D", "--DEBUG", Switch, RunField::Debug),
        RunOption("-Q", "--QUIET", Switch, RunField::Quiet),
        RunOption("-P", "--PAUSE", Switch, RunField::Pause),
        RunOption(nullptr, "--JOBS", Count, RunField::Jobs),
        RunOption(nullptr, "--SKIP-EXISTING", Flag, RunField::SkipExisting),
        RunOption(nullptr, "--DRY-RUN", Flag, RunField::DryRun),
        ForSetting("--DDS-LOAD-AS", Value, Row<&InputSettings::ddsLoadAs>()),
    };
}

// The settings' options that set more than their own setting, read another
// keyword list or have a profile key of another name; each takes its
// setting's place in the table.
std::vector<OptionRow> FurtherOptions()
{
    // These switch on the feature a value belongs to. With --WIDTH, doImageResize is written first
    // and imageWidth after it, so the user need not ask for resizing separately.
    const FixedValue rotation{Row<&Transform::doImageRotation>()};
    const FixedValue resize{Row<&Transform::doImageResize>()};
    const FixedValue colourCorrection{Row<&Adjustment::doImageColorCorrection>()};
    const FixedValue solidFrame{Row<&Frame::doFrame>()};
    const SettingRow *watermark = Row<&Watermark::doWatermark>();
    // ProfileKeyOf prefers profileName, so a profile spells this option --WM-SOLID-OPACITY while
    // the command line uses --FR-SOLID-OPACITY. It has no fixed value: an opacity alone does not
    // turn the frame on.
    OptionRow frameOpacity = ForSetting("--FR-SOLID-OPACITY", Value, Row<&Frame::solidOpacity>());
    frameOpacity.profileName = "--WM-SOLID-OPACITY";
    // --WM-TEXT and --WM-IMAGE write 1 and 2 to the same setting, so the later one decides the
    // watermark kind, though both values stay stored.
    return {
        CompressionOption("--BMP-COMPRESSION", Row<&OutputSettings::bmpCompression>()),
        CompressionOption("--EXR-COMPRESSION", Row<&OutputSettings::exrCompression>()),
        CompressionOption("--PNG-COMPRESSION", Row<&OutputSettings::pngCompression>()),
        CompressionOption("--TGA-COMPRESSION", Row<&OutputSettings::tgaCompression>()),
        CompressionOption("--TIFF-COMPRESSION", Row<&OutputSettings::tiffCompression>()),

        ForSetting("--ROTATION", Value, Row<&Transform::imageRotation>(), rotation),
        ForSetting("--WIDTH", Value, Row<&Transform::imageWidth>(), resize),
        ForSetting("--HEIGHT", Value, Row<&Transform::imageHeight>(), resize),

        ForSetting("--BRIGHTNESS", Value, Row<&Adjustment::imageBrightness>(), colourCorrection),
        ForSetting("--CONTRAST", Value, Row<&Adjustment::imageContrast>(), colourCorrection),
        ForSetting("--GAMMA", Value, Row<&Adjustment::imageGamma>(), colourCorrection),
        ForSetting("--INVERT", Flag, Row<&Adjustment::imageInvert>(), colourCorrection),
        ForSetting("--THRESHOLD", Value, Row<&Adjustment::imageThreshold>(), {Row<&Adjustment::doImageThreshold>()}),

        ForSetting("--FR-SOLID-LEFT", Value, Row<&Frame::solidLeft>(), solidFrame),
        ForSetting("--FR-SOLID-RIGHT", Value, Row<&Frame::solidRight>(), solidFrame),
        ForSetting("--FR-SOLID-TOP", Value, Row<&Frame::solidTop>(), solidFrame),
        ForSetting("--FR-SOLID-BOTTOM", Value, Row<&Frame::solidBottom>(), solidFrame),
        frameOpacity,

        ForSetting("--WM-TEXT", Value, Row<&Watermark::text>(), {watermark, 1}),
        ForSetting("--WM-IMAGE", Value, Row<&Watermark::image>(), {watermark, 2}),
    };
}

ValueKind KindOf(OptionForm form)
{
    switch (form) {
    case OptionForm::Flag: return Flag;
    case OptionForm::Mask: return Mask;
    case OptionForm::Value: break;
    }
    return Value;
}

// Matches by address, not by name. The result points into the vector and holds only until that
// vector changes.
const OptionRow *RowFor(const std::vector<OptionRow> &rows, const SettingRow &setting)
{
    for (const OptionRow &row : rows)
        if (row.setting == &setting)
            return &row;
    return nullptr;
}

// The row of a setting: a hand-written one, else the one its plain option gives.
std::optional<OptionRow> OptionOf(const SettingRow &setting, const std::vector<OptionRow> &further)
{
    if (const OptionRow *row = RowFor(further, setting))
        return *row;
    // A setting without an option name gets no row and so cannot be set from the command line or a
    // profile.
    if (!setting.option.name)
        return std::nullopt;
    return OptionRow{nullptr, setting.option.name, KindOf(setting.option.form), &setting, setting.option.code};
}

// Having an extension is not enough, as other settings of a format can have one too; the setting
// must be the one BitDepthSetting finds for that extension.
bool IsBitDepth(const SettingRow &setting)
{
    return setting.extension && BitDepthSetting(QString::fromLatin1(setting.extension)) == &setting;
}

// Walks the catalogue so that rows follow its order. A row from FurtherOptions enters only when
// its setting is met there, so one for a setting outside the catalogue would never reach the
// table.
std::vector<OptionRow> BuildOptionTable()
{
    std::vector<OptionRow> rows = LeadingOptions();
    const std::vector<OptionRow> further = FurtherOptions();
    std::vector<OptionRow> bitDepths;
    for (const SettingRow &setting : SettingsCatalogue()) {
        // Already among the leading rows, as --DDS-LOAD-AS is; adding it again would list the
        // option twice.
        if (RowFor(rows, setting))
            continue;
        if (std::optional<OptionRow> row = OptionOf(setting, further))
            (IsBitDepth(setting) ? bitDepths : rows).push_back(*row);
    }
    // Bit depth rows are held back during the walk and close the table, in catalogue order among
    // themselves.
    rows.insert(rows.end(), bitDepths.begin(), bitDepths.end());
    // Done last so that it covers rows from all sources. A list set by hand, as for compression,
    // is kept.
    for (OptionRow &row : rows)
        if (!row.keywords && row.setting)
            row.keywords = row.setting->keywords;
    return rows;
}

const std::vector<OptionRow> &Rows()
{
    // Built at the first call and not changed afterwards, so row pointers handed out by the find
    // functions stay valid until the program ends.
    static const std::vector<OptionRow> rows = BuildOptionTable();
    return rows;
}

// A profile cannot name inputs, the output folder, the conversion type or another profile, nor set
// the debug, quiet and pause switches. --JOBS is of kind Count and is read.
bool ProfileReads(ValueKind kind)
{
    return kind != Path && kind != Word && kind != ProfilePath && kind != Switch;
}

void MarkRunField(RunField run)
{
    switch (run) {
    case RunField::Input: ConversionJob.commandLineRun = 1; break;
    case RunField::Debug: ConversionJob.runMode = QStringLiteral("DEBUG"); break;
    case RunField::Quiet: RunSwitches.quiet = 1; break;
    case RunField::Pause: RunSwitches.pause = 1; break;
    case RunField::Jobs: RunSwitches.jobsGiven = 1; break;
    case RunField::SkipExisting: ConversionJob.skipExisting = 1; break;
    case RunField::DryRun: ConversionJob.dryRun = 1; break;
    case RunField::None:
    case RunField::Output:
    case RunField::Conversion: break;
    }
}

void StoreRunValue(RunField run, const QString &value)
{
    switch (run) {
    case RunField::Input:
        RunSwitches.inputs << value;
        if (ConversionJob.commandLineInput.isEmpty())
            ConversionJob.commandLineInput = value;
        break;
    case RunField::Output: ConversionJob.outputFolder = value; break;
    case RunField::Conversion: ConversionJob.conversionType = value; break;
    case RunField::Jobs: RunSwitches.jobs = ParseCount(value); break;
    case RunField::SkipExisting:
    case RunField::DryRun:
    case RunField::None:
    case RunField::Debug:
    case RunField::Quiet:
    case RunField::Pause: break;
    }
}

} // namespace

const OptionTableRows OptionTable;

// Both ends come from the one static vector, so a loop over OptionTable sees the rows in table
// order and builds them if need be.
const OptionRow *OptionTableRows::begin() const
{
    return Rows().data();
}

const OptionRow *OptionTableRows::end() const
{
    return Rows().data() + Rows().size();
}

// The comparison is exact and the table holds upper-case names, so the caller must pass the name
// in upper case. The first matching row wins.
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
        // Without the first test an empty key would match the first row that profiles do not read,
        // such as --INPUT.
        if (!rowKey.isEmpty() && key == rowKey)
            return &row;
    }
    return nullptr;
}

void ApplyFixedValues(const OptionRow &row)
{
    // A flag writes its own code first, then the settings it brings along: --INVERT writes 1 to
    // imageInvert and then turns on colour correction.
    if (row.kind == Flag && row.setting)
        WriteIntegerSetting(*row.setting, row.code);
    for (const FixedValue &fixed : row.fixed)
        if (fixed.setting)
            WriteIntegerSetting(*fixed.setting, fixed.code);
    MarkRunField(row.run);
}

void StoreOptionValue(const OptionRow &row, const QString &value)
{
    if (!row.setting) {
        StoreRunValue(row.run, value);
        return;
    }
    const SettingRow &setting = *row.setting;
    if (row.keywords) {
        // The keyword list goes before the field kind. A word it lacks is stored as 0, without an
        // error.
        WriteIntegerSetting(setting, LookupKeyword(*row.keywords, TrimBlanks(value)));
        return;
    }
    switch (setting.field.kind) {
    case FieldKind::Float: WriteFloatSetting(setting, ParseDecimal(value)); break;
    case FieldKind::Text: WriteTextSetting(setting, value); break;
    // Dates are held in 64 bits, so one past 2038 keeps its value.
    case FieldKind::Int64: WriteIntegerSetting(setting, ParseInteger64(value)); break;
    default: WriteIntegerSetting(setting, ParseInteger(value)); break;
    }
}

// Every command-line option and profile key: its names, the kind of value it
// takes and the settings (or parts of the run) it sets. A setting's plain
// option comes from its catalogue row; how a value is read follows the
// setting it goes to: its keyword list or its field's type.
#pragma once

#include "cli/keywords.h"
#include "engine/output/protected_files.h"
#include "engine/settings/settings_catalogue.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

enum class ValueKind {
    Flag,         // no value; sets its setting to its code
    Switch,       // a run switch: a flag the profile does not read
    Value,        // "=" value: a keyword, an integer, a decimal or (quote-joined) a text, by its setting
    Count,        // "=" value: a whole number read without wrapping (resources/number_reader.h, ParseCount)
    Mask,         // a text value; in a profile its quotes are removed too
    Path,         // separate value, quote-joined
    Word,         // separate value, not joined
    ProfilePath,  // "=" value naming a profile file, applied at once
};

// What a command-line-only option sets: a part of the job or of the run
// switches, never a setting.
enum class RunField {
    None,
    Input,       // the job's command-line input; meeting it marks a command-line run
    Output,      // the job's output folder
    Conversion,  // the job's output extension
    Debug,       // the job's run mode "DEBUG"
    Quiet,
    Pause,
    Jobs,        // the number of files converted side by side; meeting it marks the count given
    SkipExisting,  // the job leaves outputs already there as they are
    DryRun,        // the job only tells what it would do
};

// A further setting set to a fixed code whenever its option is met.
struct FixedValue {
    const SettingRow *setting = nullptr;
    int code = 1;
};

struct OptionRow {
    const char *shortName;   // "-I", or nullptr
    const char *longName;    // "--INPUT"
    ValueKind kind;
    // The setting the option's value goes to; a flag sets it to its code.
    const SettingRow *setting = nullptr;
    int code = 1;
    FixedValue fixed[2] = {};
    RunField run = RunField::None;      // a command-line-only option's target instead
    const char *profileName = nullptr;  // the profile key where it is spelt otherwise
    // The words of a keyword value: the setting's list, unless the row names another.
    const KeywordList *keywords = nullptr;
};

// The run switches of one command line, and what it gives beyond the
// settings: every input in the order the arguments name them (the input
// options' values and the input files standing anywhere else) and the number
// of files converted side by side.
struct RunSwitchRecord {
    int8_t quiet = 0;
    int8_t pause = 0;
    QStringList inputs;
    int32_t jobs = 0;
    int8_t jobsGiven = 0;
    // The files the command line read to name the run (the profile, list
    // files, config.ini): no output of the run may replace them.
    std::vector<ProtectedPath> protectedPaths;
};
extern RunSwitchRecord RunSwitches;

// Every row: the command line's own options, then the settings' options in
// catalogue order, the bit depths last.
struct OptionTableRows {
    const OptionRow *begin() const;
    const OptionRow *end() const;
};
extern const OptionTableRows OptionTable;

// The row whose short or long name equals an upper-case option name.
const OptionRow *FindOption(const QString &name);

// The row a profile key (upper case) names; nullptr for keys the profile ignores.
const OptionRow *FindProfileKey(const QString &key);

// The key that names a row in a profile; empty when the profile does not read it.
QString ProfileKeyOf(const OptionRow &row);

// Sets what meeting the option sets whatever its value: a flag's code, the
// fixed values, the mark of a command-line-only option.
void ApplyFixedValues(const OptionRow &row);

// Stores a value, already freed of its command-line or profile wrapping, in
// the row's setting or part of the run.
void StoreOptionValue(const OptionRow &row, const QString &value);

// The settings catalogue: one row per field of Settings, in the order of
// config.ini. A row names its field (through a member pointer, so the
// compiler checks it), its configuration group and key and when the key is
// written, its windowed and command-line defaults or the rule that computes
// them, the range the preferences window offers, for an enumerated field
// its keyword list, and where it has them its plain command-line option and
// its preferences window label. LoadDefaultSettings, config.ini, the option
// table, the debug echo and the preferences window all name a setting by
// its row (SettingOf) and read and write its value through it.
//
// Adding a setting:
// - its field in its group record (settings.h);
// - its row here (settings_catalogue.cpp), at the place its key takes in
//   config.ini, with .Option("--NAME") for a plain command-line option and
//   profile key (a value, a flag or a mask) and .Label("Key") for its label
//   in the preferences window; its defaults, its config.ini key and its
//   option follow from the row;
// - for a window control, its row in its area's table (gui/preferences/rows.cpp),
//   which names the setting (S(Group, field)) and the kind of control, and
//   the label's text (group "Preferences", resources/language_data.cpp);
// - an enumeration's keyword list (setting_keywords.h, .cpp) and, for a list
//   control, its entries (rows.cpp);
// - an option that sets more than its own setting, reads another keyword list
//   or has a profile key of another name is a row of cli/option_table.cpp
//   instead of .Option; a line of the debug echo is a row of cli/run_checks.cpp;
// - the tests' fixtures and the documents they read: the option's case
//   (tests/cli/option_table_test.cpp, which needs one for every option), the
//   key in the written configurations (tests/data/config/default-settings.ini,
//   every-key.ini) and the option's entry in the manual and the manual page
//   (docs/manual.html, docs/morvale.1).
// A new output format's bit depth, its key, option and echo line come from
// the format's row (formats.cpp).
#pragma once

#include "engine/settings/setting_field.h"
#include "engine/settings/setting_keywords.h"
#include "engine/settings/settings.h"

#include <QString>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

enum class Written {
    Always,
    AsCurrentVersion,  // as CurrentConfigurationVersion, whatever was read
    WhenWindowSaved,   // only when saveWindowPosition is not 0
    WhenPreviewPlaced, // as WhenWindowSaved, and only once the preview window has been placed
};

// Defaults that are not fixed values; they are read when the defaults are loaded.
enum class DefaultRule {
    Fixed,
    Now,                // the current local seconds
    DesktopX,           // centred on the primary desktop (DefaultWindowX)
    DesktopY,           // DefaultWindowY
    FirstInputFormat,   // the first entry of InputExtensions
    FirstOutputFormat,  // the first entry of OutputExtensions
};

// The values the preferences window lets the user choose, both ends included;
// for an enumeration, the codes its list offers.
struct SettingRange {
    double minimum;
    double maximum;
};

using SettingValue = std::variant<int64_t, double, QString>;

// How a setting's plain command-line option (and profile key of the same
// name) sets it; options that set more stay rows of the option table.
enum class OptionForm {
    Value,  // "--NAME=value", read as the field's keyword list or type says
    Flag,   // "--NAME": sets the field to the option's code
    Mask,   // a text value whose quotes a profile removes too
};

struct SettingOption {
    const char *name = nullptr;  // "--JPG-QUALITY"; nullptr for no plain option
    OptionForm form = OptionForm::Value;
    int code = 1;                // what a flag sets
};

struct SettingRow {
    const char *group;   // config.ini group: the field's group record
    const char *key;     // config.ini key
    SettingField field;
    Written written = Written::Always;
    // The format whose option this is: its key is written only while the
    // format is in the group's product list (InputExtensions, OutputExtensions).
    const char *extension = nullptr;
    DefaultRule rule = DefaultRule::Fixed;
    SettingValue windowedDefault = int64_t(0);
    SettingValue commandLineDefault = int64_t(0);
    // The value of a key missing from config.ini, where it is not the windowed default.
    const char *loadDefault = nullptr;
    std::optional<SettingRange> range = std::nullopt;
    const KeywordList *keywords = nullptr;
    SettingOption option = {};
    const char *windowLabel = nullptr;  // the preferences window's label, group "Preferences"
};

// Every row, in config.ini order.
std::span<const SettingRow> SettingsCatalogue();

// The row of a field, e.g. SettingOf<&OutputSettings::jpgQuality>(): the
// handle by which the option table, the debug echo and the preferences
// window name a setting.
template <auto Member>
const SettingRow &SettingOf();

// The "<EXT> BPP" row of an output format; nullptr for an extension without one.
const SettingRow *BitDepthSetting(const QString &extension);

// Values of a row's field in a record. Integers are cut to the field's width,
// as a cast to the field's type does.
int64_t ReadIntegerSetting(const SettingRow &row, const SettingsRecord &record = Settings);
void WriteIntegerSetting(const SettingRow &row, int64_t value, SettingsRecord &record = Settings);
float ReadFloatSetting(const SettingRow &row, const SettingsRecord &record = Settings);
void WriteFloatSetting(const SettingRow &row, float value, SettingsRecord &record = Settings);
const QString &ReadTextSetting(const SettingRow &row, const SettingsRecord &record = Settings);
void WriteTextSetting(const SettingRow &row, const QString &value, SettingsRecord &record = Settings);
// The field holds the same value in both records (floats compared bit for bit).
bool SameSettingValue(const SettingRow &row, const SettingsRecord &a, const SettingsRecord &b);

// Sets every field of the record to its default of one set; now and the
// desktop size are the values the rules use.
void ApplyDefaults(SettingsRecord &record, bool commandLineMode, LocalSeconds now, int32_t desktopWidth,
                   int32_t desktopHeight);

// ---- Building rows --------------------------------------------------------

namespace settings_detail {

// The row whose field lies at this address of Settings; a field without a
// row stops the program, as it is a fault of the catalogue.
const SettingRow &RowAt(const void *fieldOfSettings);

template <typename T>
SettingValue ValueOf(const T &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value;
    else if constexpr (std::is_same_v<T, float>)
        return double(value);
    else
        return int64_t(value);
}

} // namespace settings_detail

// What a row holds besides its field, key and defaults.
struct RowTraits {
    Written written = Written::Always;
    const char *extension = nullptr;
    const char *loadDefault = nullptr;
    std::optional<SettingRange> range = std::nullopt;
    const KeywordList *keywords = nullptr;
    SettingOption option = {};
    const char *windowLabel = nullptr;

    // The same traits with the setting's plain command-line option.
    RowTraits Option(const char *name, OptionForm form = OptionForm::Value, int code = 1) const
    {
        RowTraits traits = *this;
        traits.option = {name, form, code};
        return traits;
    }
    // The same traits with the setting's label in the preferences window.
    RowTraits Label(const char *label) const
    {
        RowTraits traits = *this;
        traits.windowLabel = label;
        return traits;
    }
};

// A row whose two default sets agree.
template <auto Member>
SettingRow Setting(const char *key, const FieldType<Member> &value, RowTraits traits = {})
{
    using Group = typename settings_detail::MemberTraits<decltype(Member)>::GroupType;
    const SettingValue fixed = settings_detail::ValueOf(value);
    return {settings_detail::GroupInfo<Group>::name, key, FieldOf<Member>(), traits.written, traits.extension,
            DefaultRule::Fixed, fixed, fixed, traits.loadDefault, traits.range, traits.keywords,
            traits.option, traits.windowLabel};
}

// A row whose default differs between the windowed and the command-line set.
template <auto Member>
SettingRow SettingByMode(const char *key, const FieldType<Member> &windowed,
                         const FieldType<Member> &commandLine, RowTraits traits = {})
{
    SettingRow row = Setting<Member>(key, windowed, traits);
    row.commandLineDefault = settings_detail::ValueOf(commandLine);
    return row;
}

// A row whose default is computed when the defaults are loaded.
template <auto Member>
SettingRow ComputedSetting(const char *key, DefaultRule rule, RowTraits traits = {})
{
    SettingRow row = Setting<Member>(key, FieldType<Member>{}, traits);
    row.rule = rule;
    return row;
}

template <auto Member>
const SettingRow &SettingOf()
{
    static const SettingRow &row = settings_detail::RowAt(settings_detail::FieldAddress<Member>(Settings));
    return row;
}

// The same row by address, for tables that hold rows: Row<&Frame::doFrame>().
template <auto Member>
const SettingRow *Row()
{
    return &SettingOf<Member>();
}

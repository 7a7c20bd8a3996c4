// The preferences window as data: its pages, the areas inside them (the
// page itself, per-format sub-panels, scroll areas) and one row table per
// area. The same rows build the controls, fill them and write them back.
#pragma once

#include "engine/settings/settings_catalogue.h"

#include <span>

// What a row's control column holds (geometry by the row grid).
enum class RowKind {
    List,          // drop-down list of fixed entries bound to an enumeration
    ImageList,     // drop-down list of formats with item pictures
    CheckBox,
    Text,
    NumberUnit,    // digits-only field and a unit list
    SliderNumber,  // track bar and spin box holding the same value
    Gamma,         // track bar and spin box holding the value x 100
    Colour,        // swatch button and the hex digits
    ColourList,    // list of colour swatches and a chooser button
    FontList,      // list of font names and a chooser button
    File,          // path field and a chooser button
    Date,          // date-and-time picker
};

// Where the entries of a list come from, when not from the row's own table.
enum class ListSource {
    Entries,       // the row's ListEntries, entry i standing for code i
    Language,      // "English" only, always written as "en"
    Theme,         // FillThemeList
    InputFormat,   // FillInputFormatList
    OutputFormat,  // FillOutputFormatList without descriptions (gui/output_format_list.h)
    BitDepth,      // FillBitDepthList of the sub-panel's format
    Unstored,      // shown, never read back
};

// The visibility and enabling rule a control triggers.
enum class RowRule {
    None,
    ShowInputPanel,      // the input format's sub-panel
    RawLoadRows,         // header, size and tone-mapping rows by load mode
    ShowOutputPanel,     // the output format's sub-panel
    RotationRows,        // rotation rows follow the rotation check box
    ResizeRows,          // resize rows follow the resize check box
    ThresholdRows,       // threshold level follows the threshold check box
    FrameArea,           // frame rows shown for a solid frame
    WatermarkAreas,      // text or image rows by watermark kind
    ScaleRow,            // the area's Scale row shown for size code 1
    CustomTimestampRow,  // the date row follows "Custom"
};

struct ListEntries {
    std::span<const char *const> keys;   // group "Preferences"
    std::span<const int> itemData;       // empty: entry i holds i
};

struct PreferencesRow {
    const char *labelKey = nullptr;       // group "Preferences"; a setting's row takes its setting's
    RowKind kind;
    const SettingRow *setting = nullptr;  // the setting the control shows
    const ListEntries *entries = nullptr; // lists; number + unit's unit list
    ListSource source = ListSource::Entries;
    const SettingRow *unitSetting = nullptr;  // a unit list with a setting of its own
    const SettingRow *listSetting = nullptr;  // the comma list a chooser extends
    RowRule rule = RowRule::None;
    bool hidden = false;                  // built and filled, never shown
};

enum class AreaKind {
    Container,   // the page's own rows, or a per-format sub-panel at (0, 40)
    Scroll,      // scroll area; at (0, 40) inside a page unless it is the page
};

struct PreferencesArea {
    const char *id;           // unique name; sub-panels: "input:" or "output:" + extension
    AreaKind kind;
    int innerWidth = 0;       // scroll areas
    int innerHeight = 0;
    std::span<const PreferencesRow> rows;
};

struct PreferencesPage {
    const char *key;                      // tree text and header, group "Preferences"
    PreferencesArea page;                 // the page area and its own rows
    std::span<const PreferencesArea> areas;  // scroll areas at (0, 40)
    const char *panelPrefix = nullptr;    // "input:" or "output:": sub-panels per format
};

inline constexpr int PreferencesPageCount = 9;
extern const PreferencesPage PreferencesPages[PreferencesPageCount];

// Further rows of the per-format sub-panels, by extension. An output format
// without an entry here still gets a sub-panel with its bit-depth row.
struct FormatPanel {
    const char *extension;
    std::span<const PreferencesRow> rows;
};
extern const std::span<const FormatPanel> InputPanels;
extern const std::span<const FormatPanel> OutputPanels;
// Row 0 of every output sub-panel.
extern const PreferencesRow BitDepthPanelRow;

// The row's label key: its own, else its setting's window label.
const char *RowLabel(const PreferencesRow &row);

// The item data of list entry `position` (its position unless the list says otherwise).
int ListItemData(const ListEntries &entries, int position);

// How each kind of row shows its setting and gives it back: one rule per
// kind, for filling the controls and for writing them back on OK.
#pragma once

#include "gui/preferences/state.h"

class QSlider;
class QSpinBox;

// The catalogue entry a row names.
const SettingRow &RowSetting(const PreferencesRow &row);

// Ranges of a slider + number row from its entry: the spin box holds the
// value (x 100 on the gamma row); the track bar runs from 0 when the range
// starts below 0 (brightness and contrast show value + 100).
void ApplyRowRange(const RowControls &controls, QSlider *track, QSpinBox *spin);
int TrackOffset(const RowControls &controls);

// Fills the row's controls from Settings.
void FillRow(const RowControls &controls);

// Writes the row's controls back into Settings, or into another record. A
// list without a selection keeps the stored value (bit-depth lists write 0).
void WriteRow(const RowControls &controls, SettingsRecord &record = Settings);

// The value the row's list stands for: its position, or `stored` when it
// has no selection.
int64_t ListCode(const RowControls &controls, int64_t stored);

// The theme key of the theme list's selection ("" without themes).
QString SelectedThemeKey(const RowControls &controls);

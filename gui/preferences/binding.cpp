/*
 * Moves values between the settings and the controls of the preferences rows. FillRow reads the
 * current settings into the controls, and WriteRow puts the controls' values into a record the
 * caller supplies; both branch on the row's kind, and list rows branch again on their source. The
 * two directions must mirror each other, including their handling of values a control cannot show.
 * Ranges have to be applied before a row is filled, because Qt clamps a value to the range in
 * force when it is set.
 */
#include "gui/preferences/binding.h"

#include "engine/settings/formats.h"
#include "engine/qtgui/colour_qt.h"
#include "gui/output_format_list.h"
#include "gui/preferences/accessible_track.h"
#include "gui/preferences/colours.h"
#include "gui/preferences/fill.h"
#include "platform/local_time.h"
#include "resources/language.h"
#include "resources/number_reader.h"
#include "resources/qtgui/themes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

namespace {

constexpr char kStoredDateProperty[] = "storedDate";
constexpr char kShownDateProperty[] = "shownDate";

// The cast is unchecked: callers must pass a widget that the row's kind guarantees to be a combo
// box.
QComboBox *List(QWidget *widget)
{
    return static_cast<QComboBox *>(widget);
}

// The bit-depth setting of an output format the engine writes, from its format row.
const SettingRow *BitDepthOf(const QString &extension)
{
    const auto row = FormatTable().find(extension);
    return row == FormatTable().end() ? nullptr : row->second.bppSetting;
}

void FillEntries(QComboBox *list, const ListEntries &entries)
{
    for (std::size_t i = 0; i < entries.keys.size(); ++i) {
        list->addItem(Translate(QStringLiteral("Preferences"), QLatin1String(entries.keys[i])),
                      ListItemData(entries, static_cast<int>(i)));
    }
}

// Entry i stands for code i; a code without an entry leaves no selection.
void SelectCode(QComboBox *list, int64_t code)
{
    // With three entries, code 2 selects the last one and code 7 selects nothing; ListCode then
    // keeps the 7 on writing.
    list->setCurrentIndex(code >= 0 && code < list->count() ? static_cast<int>(code) : -1);
}

// Rounding absorbs float error, so 2.2f gives 220 and not a neighbour. NaN is turned into 0 and
// infinities are clamped, because casting either to int would be undefined.
int GammaHundredths(float gamma)
{
    const double value = std::round(double(gamma) * 100.0);
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -1e9, 1e9));
}

void FillList(const RowControls &controls)
{
    const PreferencesRow &row = *controls.row;
    QComboBox *list = List(controls.control);
    switch (row.source) {
    case ListSource::Entries:
        FillEntries(list, *row.entries);
        SelectCode(list, ReadIntegerSetting(RowSetting(row)));
        break;
    case ListSource::Language:
        list->addItem(QStringLiteral("English"));
        list->setCurrentIndex(0);
        break;
    case ListSource::Theme: FillThemeList(list); break;
    case ListSource::InputFormat: FillInputFormatList(list); break;
    case ListSource::OutputFormat: FillOutputFormatList(list, false); break;
    case ListSource::BitDepth: {
        const SettingRow *bitDepth = BitDepthOf(controls.extension);
        // The list depends on the row's extension; a format without a bit-depth setting is filled
        // with 0 as its current depth.
        FillBitDepthList(list, controls.extension, bitDepth != nullptr ? int(ReadIntegerSetting(*bitDepth)) : 0);
        break;
    }
    case ListSource::Unstored:
        // No setting stands behind this list, so it starts at its first entry and WriteList skips
        // it.
        FillEntries(list, *row.entries);
        list->setCurrentIndex(0);
        break;
    }
}

void WriteList(const RowControls &controls, SettingsRecord &record)
{
    const PreferencesRow &row = *controls.row;
    QComboBox *list = List(controls.control);
    switch (row.source) {
    case ListSource::Entries: {
        const SettingRow &setting = RowSetting(row);
        // The fallback is read from the record being written, so an unselected list leaves that
        // record's code as it is.
        WriteIntegerSetting(setting, ListCode(controls, ReadIntegerSetting(setting, record)), record);
        break;
    }
    case ListSource::Language: WriteTextSetting(RowSetting(row), QStringLiteral("en"), record); break;
    case ListSource::Theme: WriteTextSetting(RowSetting(row), SelectedThemeKey(controls), record); break;
    case ListSource::InputFormat:
        // Without a selection the record keeps its format. Otherwise the item data, not the list
        // position, is the index into the extension table.
        if (list->currentIndex() >= 0)
            WriteTextSetting(RowSetting(row), InputExtensions.value(list->currentData().toInt()), record);
        break;
    case ListSource::OutputFormat:
        if (list->currentIndex() >= 0)
            WriteTextSetting(RowSetting(row), OutputExtensions.value(list->currentData().toInt()), record);
        break;
    case ListSource::BitDepth:
        // The first entry and no selection both store 0; any later entry stores the number parsed
        // from its text. A format without a bit-depth setting writes nothing.
        if (const SettingRow *bitDepth = BitDepthOf(controls.extension))
            WriteIntegerSetting(*bitDepth, list->currentIndex() < 1 ? 0 : ParseInteger(list->currentText()), record);
        break;
    case ListSource::Unstored: break;
    }
}

// A number field's ends: its range, else what its field can hold.
std::pair<int64_t, int64_t> FieldLimits(const SettingRow &setting)
{
    // A declared range wins over the width of the field. Without one, an Int8 field is limited to
    // -128 to 127, so the parsed number fits where it is stored.
    if (setting.range)
        return {static_cast<int64_t>(setting.range->minimum), static_cast<int64_t>(setting.range->maximum)};
    switch (setting.field.kind) {
    case FieldKind::Int8: return {INT8_MIN, INT8_MAX};
    case FieldKind::Int32: return {INT32_MIN, INT32_MAX};
    default: return {INT64_MIN, INT64_MAX};
    }
}

void SetColourButton(QWidget *button, const QColor &colour)
{
    static_cast<QPushButton *>(button)->setIcon(SwatchIcon(34, 12, colour));
}

} // namespace

// The row must have a setting, and release builds usually compile the assertion out. Unstored
// lists have no need of one, and bit-depth lists find theirs through the format table, so neither
// comes here.
const SettingRow &RowSetting(const PreferencesRow &row)
{
    Q_ASSERT(row.setting != nullptr);
    return *row.setting;
}

// The shift that makes a slider's track start at 0 when its range begins below zero: a range of
// -100 to 100 gives 100, so the track runs from 0 to 200. Other kinds of row, and ranges that
// start at 0 or above, need no shift.
int TrackOffset(const RowControls &controls)
{
    const std::optional<SettingRange> range = RowSetting(*controls.row).range;
    return controls.row->kind == RowKind::SliderNumber && range && range->minimum < 0
               ? -static_cast<int>(range->minimum)
               : 0;
}

// Sets both controls to whole-number ranges, the track's moved by TrackOffset. Gamma is counted in
// hundredths, so a range of 0.1 to 5 becomes 10 to 500. A setting without a range gets 0 to 0,
// which pins both controls at 0.
void ApplyRowRange(const RowControls &controls, QSlider *track, QSpinBox *spin)
{
    const SettingRange range = RowSetting(*controls.row).range.value_or(SettingRange{0, 0});
    const double scale = controls.row->kind == RowKind::Gamma ? 100.0 : 1.0;
    const int minimum = static_cast<int>(std::lround(range.minimum * scale));
    const int maximum = static_cast<int>(std::lround(range.maximum * scale));
    const int offset = TrackOffset(controls);
    spin->setRange(minimum, maximum);
    track->setRange(minimum + offset, maximum + offset);
    ShowTrackAsItsNumber(track, spin, offset, scale);
}

// An entry's position is its code. With nothing selected the stored code is returned, so a code
// the list does not know survives a save.
int64_t ListCode(const RowControls &controls, int64_t stored)
{
    const int position = List(controls.control)->currentIndex();
    return position >= 0 ? position : stored;
}

QString SelectedThemeKey(const RowControls &controls)
{
    // The key is found by position alone, so the list must have been filled in this same sorted
    // order. No selection gives an empty string.
    const QStringList keys = SortedThemeKeys();
    return keys.value(List(controls.control)->currentIndex());
}

void FillRow(const RowControls &controls)
{
    const PreferencesRow &row = *controls.row;
    switch (row.kind) {
    case RowKind::List:
    case RowKind::ImageList:
        FillList(controls);
        break;
    case RowKind::CheckBox:
        // Any non-zero value shows as ticked, and WriteRow then stores it as 1.
        static_cast<QCheckBox *>(controls.control)->setChecked(ReadIntegerSetting(RowSetting(row)) != 0);
        break;
    case RowKind::Text:
    case RowKind::File:
        static_cast<QLineEdit *>(controls.control)->setText(ReadTextSetting(RowSetting(row)));
        break;
    case RowKind::NumberUnit: {
        static_cast<QLineEdit *>(controls.control)->setText(QString::number(ReadIntegerSetting(RowSetting(row))));
        QComboBox *unit = List(controls.second);
        FillEntries(unit, *row.entries);
        // Without a unit setting the unit is only displayed, and WriteRow leaves it out as well.
        if (row.unitSetting != nullptr)
            SelectCode(unit, ReadIntegerSetting(*row.unitSetting));
        else
            unit->setCurrentIndex(0);
        break;
    }
    case RowKind::SliderNumber: {
        const int value = static_cast<int>(ReadIntegerSetting(RowSetting(row)));
        static_cast<QSpinBox *>(controls.second)->setValue(value);
        // The spin box holds the real value and the track the shifted one: with an offset of 100,
        // a stored -30 puts the track at 70.
        static_cast<QSlider *>(controls.control)->setValue(value + TrackOffset(controls));
        break;
    }
    case RowKind::Gamma: {
        // Both controls hold hundredths, so a gamma of 1.8 appears in them as 180.
        const int value = GammaHundredths(ReadFloatSetting(RowSetting(row)));
        static_cast<QSpinBox *>(controls.second)->setValue(value);
        static_cast<QSlider *>(controls.control)->setValue(value);
        break;
    }
    case RowKind::Colour: {
        const RgbaColour colour = HexToColor(ReadTextSetting(RowSetting(row)));
        SetColourButton(controls.control, ToQColor(colour));
        // The text is rebuilt from the parsed colour, so the field and the swatch agree whatever
        // form the setting was stored in.
        static_cast<QLineEdit *>(controls.second)->setText(ColorToHex(colour));
        break;
    }
    case RowKind::ColourList:
        FillColorList(List(controls.control), ReadTextSetting(*row.listSetting),
                      ReadTextSetting(RowSetting(row)));
        break;
    case RowKind::FontList:
        FillFontList(List(controls.control));
        break;
    case RowKind::Date: {
        // The picker cannot show every stored date (one in a daylight-saving
        // gap, one before its first day): what it showed and what was stored
        // are kept, so a date left alone is written back as it was.
        auto *picker = static_cast<QDateTimeEdit *>(controls.control);
        const int64_t stored = ReadIntegerSetting(RowSetting(row));
        picker->setDateTime(FromLocalSeconds(stored));
        picker->setProperty(kStoredDateProperty, QVariant::fromValue<qlonglong>(stored));
        // Read back from the picker and not from the stored value, since the picker may have
        // adjusted what it was given; WriteRow compares against exactly this.
        picker->setProperty(kShownDateProperty, picker->dateTime());
        break;
    }
    }
}

// Changes only the record. For rows with a track or a swatch the spin box or text field is what
// gets saved, so whoever moves the track or picks a colour must update that field too.
void WriteRow(const RowControls &controls, SettingsRecord &record)
{
    const PreferencesRow &row = *controls.row;
    switch (row.kind) {
    case RowKind::List:
    case RowKind::ImageList:
        WriteList(controls, record);
        break;
    case RowKind::CheckBox:
        WriteIntegerSetting(RowSetting(row), static_cast<QCheckBox *>(controls.control)->isChecked() ? 1 : 0, record);
        break;
    case RowKind::Text:
    case RowKind::File:
        WriteTextSetting(RowSetting(row), SanitizeText(static_cast<QLineEdit *>(controls.control)->text()), record);
        break;
    case RowKind::NumberUnit: {
        // The limits go to the parser, so a typed number too large for the field is dealt with
        // before it is stored.
        const auto [minimum, maximum] = FieldLimits(RowSetting(row));
        WriteIntegerSetting(RowSetting(row),
                            ParseBoundedInteger(static_cast<QLineEdit *>(controls.control)->text(), minimum, maximum),
                            record);
        if (row.unitSetting != nullptr) {
            const int position = List(controls.second)->currentIndex();
            // An unknown unit code left the list unselected; skipping the write then keeps the
            // record's code.
            if (position >= 0)
                WriteIntegerSetting(*row.unitSetting, position, record);
        }
        break;
    }
    case RowKind::SliderNumber:
        WriteIntegerSetting(RowSetting(row), static_cast<QSpinBox *>(controls.second)->value(), record);
        break;
    case RowKind::Gamma:
        // Turns hundredths back into a gamma: 220 is stored as 2.2.
        WriteFloatSetting(RowSetting(row),
                          static_cast<float>(static_cast<QSpinBox *>(controls.second)->value()) / 100.0f, record);
        break;
    case RowKind::Colour:
        // Parsing and formatting again stores the colour in one uniform notation, not as it was
        // typed.
        WriteTextSetting(RowSetting(row),
                         ColorToHex(HexToColor(static_cast<QLineEdit *>(controls.second)->text())), record);
        break;
    case RowKind::ColourList: {
        QComboBox *list = List(controls.control);
        // The colour comes from the item's data; with nothing selected the record keeps its own.
        if (list->currentIndex() >= 0)
            WriteTextSetting(RowSetting(row), ColorToHex(FromQColor(list->currentData().value<QColor>())), record);
        break;
    }
    case RowKind::FontList:
        WriteTextSetting(RowSetting(row), List(controls.control)->currentText(), record);
        break;
    case RowKind::Date: {
        auto *picker = static_cast<QDateTimeEdit *>(controls.control);
        // Needs the properties FillRow set. Converting an untouched date again could change it, so
        // the stored seconds are written unless the picker's value differs from the one first
        // shown.
        const bool edited = picker->dateTime() != picker->property(kShownDateProperty).toDateTime();
        WriteIntegerSetting(RowSetting(row),
                            edited ? ToLocalSeconds(picker->dateTime())
                                   : picker->property(kStoredDateProperty).toLongLong(),
                            record);
        break;
    }
    }
}

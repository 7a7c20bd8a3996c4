/*
 * Works out what Settings would become if the open window were accepted, and tells one handler
 * about each edit. EditedSettings lets WriteRow fill a copy, so Settings stay untouched. The
 * handler receives no values and has to call EditedSettings itself.
 */
#include "gui/preferences/edits.h"

#include "gui/preferences/binding.h"
#include "gui/preferences/state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// One slot only: setting a handler replaces the previous one.
void (*editHandler)() = nullptr;

// Null is accepted for rows without a second control.
void ConnectControl(QWidget *control)
{
    if (control == nullptr)
        return;
    if (auto *list = qobject_cast<QComboBox *>(control))
        QObject::connect(list, &QComboBox::currentIndexChanged, list, NotifyPreferencesEdited);
    else if (auto *box = qobject_cast<QCheckBox *>(control))
        QObject::connect(box, &QCheckBox::toggled, box, NotifyPreferencesEdited);
    else if (auto *field = qobject_cast<QLineEdit *>(control))
        QObject::connect(field, &QLineEdit::textChanged, field, NotifyPreferencesEdited);
    else if (auto *spin = qobject_cast<QSpinBox *>(control))
        QObject::connect(spin, &QSpinBox::valueChanged, spin, NotifyPreferencesEdited);
    else if (auto *date = qobject_cast<QDateTimeEdit *>(control))
        QObject::connect(date, &QDateTimeEdit::dateTimeChanged, date, NotifyPreferencesEdited);
    // A track bar moves its spin box, which reports the edit.
}

} // namespace

void DeriveEditedFields(SettingsRecord &record)
{
    AdjustmentSettings &a = record.AdjustmentSettings;
    // Brightness 5 alone gives 1; all zero with gamma 1.0 gives 0. The exact float comparison
    // works because the spin box's 100 divided by 100 is exactly 1.
    a.doImageColorCorrection =
        a.imageBrightness != 0 || a.imageContrast != 0 || a.imageGamma != 1.0f || a.imageInvert != 0 ? 1 : 0;
}

SettingsRecord EditedSettings()
{
    // Starting from a copy keeps the fields that no row shows.
    SettingsRecord edited = Settings;
    if (OpenPreferencesState.window == nullptr)
        return edited;
    for (const RowControls &row : OpenPreferencesState.rows)
        WriteRow(row, edited);
    DeriveEditedFields(edited);
    return edited;
}

void SetPreferencesEditHandler(void (*handler)())
{
    editHandler = handler;
}

void ConnectPreferencesEdits()
{
    for (const RowControls &row : OpenPreferencesState.rows) {
        ConnectControl(row.control);
        ConnectControl(row.second);
    }
}

void NotifyPreferencesEdited()
{
    if (editHandler)
        editHandler();
}

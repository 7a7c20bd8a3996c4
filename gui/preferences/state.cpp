/*
 * Keeps the one record of the open window's controls and the helpers that building and event code
 * use on it: FindRow picks a row, and the setters switch its label and controls together.
 */
#include "gui/preferences/state.h"

#include "resources/language.h"

#include <QLabel>
#include <QWidget>

PreferencesState OpenPreferencesState;

// The result points into the rows vector, so adding rows can invalidate it.
RowControls *FindRow(const QString &areaId, const char *labelKey)
{
    for (RowControls &controls : OpenPreferencesState.rows) {
        if (controls.areaId == areaId && qstrcmp(RowLabel(*controls.row), labelKey) == 0)
            return &controls;
    }
    return nullptr;
}

void SetRowEnabled(const RowControls &row, bool enabled)
{
    for (QWidget *widget : {static_cast<QWidget *>(row.label), row.control, row.second}) {
        if (widget != nullptr)
            widget->setEnabled(enabled);
    }
}

void SetRowVisible(const RowControls &row, bool visible)
{
    // The cast gives the list one element type; second stays null for kinds with a single control.
    for (QWidget *widget : {static_cast<QWidget *>(row.label), row.control, row.second}) {
        if (widget != nullptr)
            widget->setVisible(visible);
    }
}

void ShowPage(int index)
{
    PreferencesState &state = OpenPreferencesState;
    if (state.window == nullptr || index < 0 || index >= PreferencesPageCount)
        return;
    state.header->setText(Translate(QStringLiteral("Preferences"), QLatin1String(PreferencesPages[index].key)));
    for (int i = 0; i < PreferencesPageCount; ++i)
        state.pages[i]->setVisible(i == index);
}

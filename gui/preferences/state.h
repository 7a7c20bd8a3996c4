// The open preferences window's controls, shared by its building and its
// event handling. Everything lives here until OK, Defaults or Cancel.
#pragma once

#include "gui/preferences/rows.h"

#include <QFont>
#include <QString>

#include <array>
#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

struct RowControls {
    const PreferencesRow *row = nullptr;
    QString areaId;
    QString extension;          // the sub-panel's format, else empty
    QLabel *label = nullptr;
    QWidget *control = nullptr; // list, check box, field, track bar, colour button, picker
    QWidget *second = nullptr;  // unit list, spin box, hex text or the "..." button
};

struct PreferencesState {
    QWidget *window = nullptr;
    QWidget *owner = nullptr;
    QTreeWidget *tree = nullptr;
    QLabel *header = nullptr;
    std::array<QWidget *, PreferencesPageCount> pages{};
    std::map<QString, QWidget *> areas;   // by area id
    std::vector<RowControls> rows;        // in page and row order
    QPushButton *defaultsButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
};

extern PreferencesState OpenPreferencesState;

// The row of an area by its label key; null when there is none.
RowControls *FindRow(const QString &areaId, const char *labelKey);

// Label and every control of the row.
void SetRowEnabled(const RowControls &row, bool enabled);
void SetRowVisible(const RowControls &row, bool visible);

// Shows page 0..8 with its name in the header; any other index does nothing.
void ShowPage(int index);

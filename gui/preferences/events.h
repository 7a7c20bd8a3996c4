// What the preferences window's controls do while it is open: the paired
// controls, the visibility and enabling rules, the choosers, and OK,
// Defaults and Cancel.
#pragma once

#include "gui/preferences/state.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

// Which control of a row an event came from.
enum class RowPart { Control, Second };

// The handler of every event of a row's controls.
void PreferencesEvent(RowControls &row, RowPart part);

// Connects every control to PreferencesEvent, the tree to ShowPage and the
// three buttons; done once the controls are filled.
void ConnectPreferencesEvents();

// Runs every visibility and enabling rule once.
void RunAllRules();

// The three buttons.
void ApplyPreferences();     // OK
void ResetPreferences();     // Defaults
void ClosePreferences();     // Cancel, Escape, after OK and Defaults

// The colour and font choosers; an empty one is the real dialog. Tests answer
// them instead. (The question box and the file requester are the windows'
// Dialogs slots.) OK and a confirmed Defaults save to configFilePath and
// refresh the main window, when there is one.
struct PreferencesRequesters {
    std::function<std::optional<QColor>(QWidget *parent, const QColor &current)> chooseColor;
    std::function<std::optional<QFont>(QWidget *parent, const QFont &current)> chooseFont;
};
void SetPreferencesRequesters(const PreferencesRequesters &requesters);

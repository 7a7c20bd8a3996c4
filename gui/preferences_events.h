// What the preferences window's controls do while it is open: the paired
// controls, the visibility and enabling rules, the choosers, and OK,
// Defaults and Cancel.
#pragma once

#include "gui/preferences_state.h"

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

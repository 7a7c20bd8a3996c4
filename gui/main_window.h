// The main window (window 0) and the program's one event loop.
#pragma once

#include "gui/main_window_controls.h"
#include "gui/output_format_list.h"

class QComboBox;

// Builds the window hidden: title, placement kept on the screens, size bounds, drops, menu bar,
// toolbar 0, status bar, the controls and the shortcuts. A second call
// replaces the window.
void CreateMainWindow();

// The output format list filled, the New command, the window shown and laid
// out, then the scheduled update check.
void FinishMainWindow();

// Serves every window until the user quits (the Exit command, the close box
// or a termination signal), then stores the window placement.
void RunEventLoop();

// The placement hand-off: maximised stores only the flag, minimised nothing,
// otherwise the inner size and the outer position; "Clean on Exit" empties
// the recent output folders.
void StoreWindowPlacement();

// The New command: recent folders refreshed, the job reset, the fields
// emptied, "Ready" in the status bar, the focus in the input field.
void NewCommand();

// The Exit command and the close box: ends the event loop. During a
// conversion run the run is stopped after the file under way, and the loop
// ends once its dialog has closed.
void QuitMainWindow();

// Whether a modal window (the progress dialog of a run, the preferences, a
// message box, a requester) is open over the main window. Meanwhile the main
// window's controls, menus, toolbars and shortcuts are disabled, so neither
// the keyboard, the mouse nor assistive technology can reach its commands.
bool MainWindowBusy();

// Menu bar, toolbar 0 and the one-button toolbars from the command table and
// the current pictures, and the pictures handed out to the Convert button
// and the two lists.
void RebuildAfterPreferences();


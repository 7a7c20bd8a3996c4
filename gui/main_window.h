// The main window (window 0) and the program's one event loop.
#pragma once

class QMainWindow;

// Builds the window hidden: title, placement, size bounds, menus, toolbars,
// status bar and controls.
void CreateMainWindow();

// The format tables, the New command, the window shown and laid out.
void FinishMainWindow();

// Serves every window until the user quits (the Exit command, the close box
// or a termination signal), then stores the window placement in
// WindowSettings and applies the recent-folder history policy.
void RunEventLoop();

// The placement hand-off: maximised stores only the flag, minimised nothing,
// otherwise the inner size and the outer position; "Clean on Exit" empties
// the recent output folders.
void StoreWindowPlacement();

// The main window; null before CreateMainWindow.
QMainWindow *MainWindowWidget();

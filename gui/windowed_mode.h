// The windowed mode's start and its run from the main window to the end of
// the event loop; the program entry (app/) calls both through the GUI module.
#pragma once

// Creates the QApplication on the desktop's own platform (xcb or wayland,
// or whatever QT_QPA_PLATFORM names). Without a display it writes one
// "Error: " line and ends the process with exit code 1 instead of Qt's abort.
// True when a QApplication exists afterwards.
bool StartWindowedApplication();

// CreateMainWindow, FinishMainWindow and RunEventLoop; returns once the user
// has quit and the window placement is stored in Settings.
void RunWindowedMode();

// The preferences window (window 1): nine pages of rows that edit Settings,
// with Defaults, OK and Cancel.
#pragma once

#include <QString>

class QWidget;

// Builds, fills and shows the window over `owner` (window-modal to it),
// starting on WindowJob.preferencesStartPage, which then becomes 0.
// Does nothing while the window is already open.
void OpenPreferences(QWidget *owner);

// Hands OpenPreferences to the main window's Options and Preferences commands.
void RegisterPreferencesWindow();

// The open window, or null.
QWidget *PreferencesWindow();

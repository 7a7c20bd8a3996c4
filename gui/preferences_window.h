// The preferences window (window 1): nine pages of rows that edit Settings,
// with Defaults, OK and Cancel.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QWidget;

// Builds, fills and shows the window over `owner` (window-modal to it),
// starting on ConversionJob.preferencesStartPage, which then becomes 0.
// Does nothing while the window is already open.
void OpenPreferences(QWidget *owner);

// Hands OpenPreferences to the main window's Options and Preferences commands.
void RegisterPreferencesWindow();

// The open window, or null.
QWidget *PreferencesWindow();

// Shows page 0..8 with its name in the header; any other index does nothing.
void ShowPage(int index);

// The Output page's format list while the window is open, else null: the
// main window follows its selection after OK.
QComboBox *PreferencesOutputFormatList();

// The colour and font choosers; an empty one is the real dialog. Tests answer
// them instead. (The question box and the file requester are the windows'
// Dialogs slots.) OK and a confirmed Defaults save to configFilePath and
// refresh the main window, when there is one.
struct PreferencesRequesters {
    std::function<std::optional<QColor>(QWidget *parent, const QColor &current)> chooseColor;
    std::function<std::optional<QFont>(QWidget *parent, const QFont &current)> chooseFont;
};
void SetPreferencesRequesters(const PreferencesRequesters &requesters);

// Window numbers, command ids and the one command table that drives the menu
// bar, toolbar 0, the one-button toolbars and the keyboard shortcuts.
#pragma once

#include <QString>
#include <vector>

enum class WindowNumber : int {
    Main = 0,
    Preferences = 1,
    Progress = 3,
    ConverterSearch = 6,
    About = 8,
};

enum class CommandId : int {
    New = 0,
    Exit = 3,
    SelectInputFile = 5,
    SelectOutputFolder = 7,
    OutputFormatOptions = 8,
    Convert = 14,
    Preview = 15,
    CustomConverter = 16,
    Preferences = 17,
    Manual = 18,
    SendFeedback = 21,
    VisitHomepage = 22,
    CheckForNewVersion = 23,
    About = 24,
};

struct CommandRow {
    CommandId id;
    const char *menuKey;   // text: Translate("Menu", menuKey)
    const char *menu;      // key of the menu title in group "Menu"; null: in no menu
    int menuGroup;         // a separator comes between groups of one menu
    int toolbarGroup;      // toolbar 0: 0 = not there; groups in ascending order, separated
    const char *shortcut;  // "" = none; the menu item's key binding
    const char *picture;   // in MenuIcons (menus, one-button toolbars) and ToolbarIcons
    void (*action)();
};

// Rows in menu order; every command of the main window is here once.
extern const std::vector<CommandRow> CommandTable;

// The row of an id; null for an id the table does not name.
const CommandRow *FindCommand(CommandId id);

// The translated menu text of a command, without the shortcut.
QString CommandText(CommandId id);

// Runs the action of a command; an id the table does not name does nothing,
// and neither does any command but Exit while the main window is busy.
void RunCommand(CommandId id);

// Every menu item, toolbar button and shortcut goes through RunCommand;
// tests set an observer to see which id a control produced instead of
// running its action. Null runs the actions.
using CommandObserver = void (*)(CommandId id);
void SetCommandObserver(CommandObserver observer);

// The actions that other windows supply: each is null until that window
// registers its function here, and a null one does nothing.
struct SecondaryWindowActions {
    void (*OpenPreferences)();          // at WindowJob.preferencesStartPage
    void (*ShowConverterSearch)();
    void (*CheckForUpdate)();
    void (*ShowAboutWindow)();
    void (*RunScheduledUpdateCheck)();  // when the main window has been shown
    void (*OpenPreview)();
};
extern SecondaryWindowActions SecondaryWindows;

// The main window's own actions, registered by CreateMainWindow; null ones
// do nothing (and a null Busy counts as not busy).
struct MainWindowActions {
    void (*New)();
    void (*Exit)();
    bool (*Busy)();  // a modal window or a run has the main window
    void (*RebuildAfterPreferences)();
};
extern MainWindowActions MainWindowCommands;

// The targets of the Help commands.
QString UserManualPath();   // the HTML manual beside the program, or installed; "" when missing
QString FeedbackMailLink();
QString HomepageUrl();

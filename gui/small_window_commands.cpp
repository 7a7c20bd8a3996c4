/*
 * Fills the SecondaryWindows entries; the two window openers look up the main window at each call,
 * so registering does not depend on it existing yet.
 */
#include "gui/small_window_commands.h"

#include "gui/about_window.h"
#include "gui/commands.h"
#include "gui/converter_search_window.h"
#include "gui/main_window_controls.h"
#include "gui/update_check.h"

#include <QMainWindow>

void RegisterSmallWindows()
{
    SecondaryWindows.ShowConverterSearch = [] { ShowConverterSearch(MainWindowWidget()); };
    SecondaryWindows.ShowAboutWindow = [] { ShowAboutWindow(MainWindowWidget()); };
    SecondaryWindows.CheckForUpdate = CheckForUpdate;
    SecondaryWindows.RunScheduledUpdateCheck = RunScheduledUpdateCheck;
}

/*
 * Builds the table of functions through which the rest of the program reaches the windowed
 * interface. It is filled on the first call and lives until the program ends, so callers may keep
 * the pointer.
 */
#include "gui/module_entry.h"

#include "engine/qtgui/drawing_module_entry.h"
#include "gui/open_with.h"
#include "gui/screenshot_mode.h"
#include "gui/uninstall_window.h"
#include "gui/windowed_mode.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

const GuiModuleTable *GuiModuleEntries()
{
    // The drawing module's entries, and the windows'.
    static const GuiModuleTable table = [] {
        // Works on a copy, so the drawing module's own table stays unchanged; the entries set
        // below replace whatever the copy held there.
        GuiModuleTable all = *DrawingModuleEntries();
        all.LoadBuiltinImages = LoadBuiltinImages;
        all.ScanThemes = [] { ScanThemes(); };
        all.LoadThemeImages = LoadThemeImages;
        all.StartWindowedApplication = StartWindowedApplication;
        all.SetStartFile = SetStartFile;
        all.RunWindowedMode = RunWindowedMode;
        all.RunUninstallWindow = RunUninstallWindow;
        all.RunScreenshotMode = RunScreenshotMode;
        return all;
    }();
    return &table;
}

const GuiModuleTable *MorvaleGuiModule()
{
    return GuiModuleEntries();
}

// Two on-demand modules hold everything that needs QtGui or QtWidgets: the
// drawing module libmorvale-draw.so the drawing stages, the fonts and the GUI
// application, on QtGui alone; the windowed module libmorvale-gui.so, which
// links the drawing module, the windows' pictures and themes and the windowed
// mode itself, on QtWidgets too. The executable links QtCore only, so a plain
// conversion never loads QtGui and one that draws never loads QtWidgets; the
// engine (its drawing stages) and the front doors reach the modules through
// this table, loaded on first need with platform/module_loader.
#pragma once
#include "engine/records/job_record.h"
#include "engine/records/picture_result.h"

#include <FreeImage.h>
#include <QString>
#include <cstdint>

class QFont;
struct FileJobRecord;
struct RunRecord;
struct WatermarkSettings;

struct GuiModuleTable {
    uint32_t version;  // GuiModuleVersion of the build that filled it
    uint32_t size;     // sizeof(GuiModuleTable) of that build

    // platform/qtgui/gui_application.h
    bool (*EnsureGuiApplication)();
    bool (*EnsureFontApplication)();
    // engine/qtgui/frame_stage.h, engine/qtgui/watermark_stage.h: each takes
    // the run's record and the file's own job record (engine/records/run_record.h)
    PictureResult (*FrameStage)(FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &job);
    PictureResult (*WatermarkStage)(FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &job);
    // engine/qtgui/watermark_font.h
    bool (*LoadWatermarkFont)(const WatermarkSettings &settings);
    void (*FreeWatermarkFont)();
    const QFont *(*WatermarkFont)();
    // resources/qtgui/builtin_images.h, resources/qtgui/themes.h (ScanThemes of the default folders)
    void (*LoadBuiltinImages)();
    void (*ScanThemes)();
    void (*LoadThemeImages)(bool buttons, bool menuIcons, bool toolbarIcons);
    // gui/windowed_mode.h, gui/open_with.h
    bool (*StartWindowedApplication)();
    void (*SetStartFile)(const QString &path);
    void (*RunWindowedMode)();
    // platform/qtgui/drawing.h: whether the watermark image stage can load a file
    bool (*CanLoadPicture)(const QString &path);
    // gui/uninstall_window.h, gui/screenshot_mode.h: the "-u" and "-t" switches
    void (*RunUninstallWindow)();
    void (*RunScreenshotMode)(const QString &folder);
    // engine/qtgui/watermark_stage.h: the image watermark a run shares
    FIBITMAP *(*MakeRunImageWatermark)(const RunRecord &run);
    // platform/qtgui/drawing.h: whether a picture's size is within the layer limits
    bool (*PictureFitsLayerLimits)(const QString &path);
    // engine/qtgui/frame_stage.h: the frame's part within a band of rows
    PictureResult (*FrameRows)(FIBITMAP *band, int top, int W, int H, const RunRecord &run, FileJobRecord &job);
    // engine/qtgui/watermark_stage.h: the watermark of a file and its place
    FIBITMAP *(*PlacedWatermark)(int W, int H, const RunRecord &run, FileJobRecord &job, int &x, int &y,
                                 bool &owned);
};

inline constexpr uint32_t GuiModuleVersion = 10;
inline constexpr char GuiModuleFileName[] = "libmorvale-gui.so";
inline constexpr char DrawingModuleFileName[] = "libmorvale-draw.so";
// Each module's one exported function: returns its table. The drawing
// module's leaves the windows' entries empty.
inline constexpr char GuiModuleEntryName[] = "MorvaleGuiModule";
inline constexpr char DrawingModuleEntryName[] = "MorvaleDrawingModule";
using GuiModuleEntry = const GuiModuleTable *(*)();

// A table whose drawing entries (the GUI application, the stages, the fonts,
// the picture checks) may be called: the windowed module's once it is loaded,
// else the drawing module's, loaded on the first call (from any thread); null
// when it cannot be loaded, for the rest of the process.
const GuiModuleTable *GuiModule();

// The same when a module is already loaded (or registered); never loads one.
const GuiModuleTable *LoadedGuiModule();

// The windowed module's table, every entry filled, loading it on the first
// call; null when it cannot be loaded, for the rest of the process.
const GuiModuleTable *WindowedModule();

// Why the windowed module could not be loaded; empty when it was or was not
// tried.
QString GuiModuleError();

// Makes GuiModule() return this table without loading anything: for
// programs that link the module's pieces themselves (the test suites).
void RegisterGuiModule(const GuiModuleTable *table);

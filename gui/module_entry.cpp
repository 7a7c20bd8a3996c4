#include "gui/module_entry.h"

#include "engine/qtgui/frame_stage.h"
#include "engine/qtgui/watermark_font.h"
#include "engine/qtgui/watermark_stage.h"
#include "engine/records/job_record.h"
#include "gui/open_with.h"
#include "gui/screenshot_mode.h"
#include "gui/uninstall_window.h"
#include "gui/windowed_mode.h"
#include "platform/qtgui/drawing.h"
#include "platform/qtgui/gui_application.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

const GuiModuleTable *GuiModuleEntries()
{
    static const GuiModuleTable table = {
        GuiModuleVersion,
        sizeof(GuiModuleTable),
        EnsureGuiApplication,
        [](FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &) {
            return FrameStage(bitmap, W, H, run);
        },
        [](FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &job) {
            return PictureOr(WatermarkStage(bitmap, W, H, run, job), FileFault::StageFailed);
        },
        LoadWatermarkFont,
        FreeWatermarkFont,
        WatermarkFont,
        LoadBuiltinImages,
        [] { ScanThemes(); },
        LoadThemeImages,
        StartWindowedApplication,
        SetStartFile,
        RunWindowedMode,
        CanLoadPicture,
        RunUninstallWindow,
        RunScreenshotMode,
        MakeRunImageWatermark,
        PictureFitsLayerLimits,
        [](FIBITMAP *band, int top, int W, int H, const RunRecord &run, FileJobRecord &) {
            return FrameRows(band, top, W, H, run);
        },
        PlacedWatermark,
    };
    return &table;
}

const GuiModuleTable *MorvaleGuiModule()
{
    return GuiModuleEntries();
}

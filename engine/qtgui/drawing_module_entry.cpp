/*
 * Fills one table with the drawing, font and picture-checking functions and hands out its address.
 * Functions that already fit an entry are stored directly; the others go through small lambdas
 * that drop an unused job argument or wrap the result. Both accessors return the same table, which
 * lives until the process ends.
 */
#include "engine/qtgui/drawing_module_entry.h"

#include "engine/qtgui/frame_stage.h"
#include "engine/qtgui/watermark_font.h"
#include "engine/qtgui/watermark_stage.h"
#include "engine/records/job_record.h"
#include "engine/records/picture_result.h"
#include "platform/qtgui/drawing.h"
#include "platform/qtgui/gui_application.h"

const GuiModuleTable *DrawingModuleEntries()
{
    // Built once, on the first call; the language makes concurrent first calls wait for it.
    static const GuiModuleTable table = [] {
        // The braces zero the table, so entries not assigned below stay null.
        GuiModuleTable drawing{};
        drawing.version = GuiModuleVersion;
        drawing.size = sizeof(GuiModuleTable);
        drawing.EnsureGuiApplication = EnsureGuiApplication;
        drawing.EnsureFontApplication = EnsureFontApplication;
        drawing.FrameStage = [](FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &) {
            return FrameStage(bitmap, W, H, run);
        };
        drawing.WatermarkStage = [](FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &job) {
            // Pairs the bare bitmap with StageFailed, the reason given when it is null.
            return PictureOr(WatermarkStage(bitmap, W, H, run, job), FileFault::StageFailed);
        };
        drawing.LoadWatermarkFont = LoadWatermarkFont;
        drawing.FreeWatermarkFont = FreeWatermarkFont;
        drawing.WatermarkFont = WatermarkFont;
        drawing.CanLoadPicture = CanLoadPicture;
        drawing.MakeRunImageWatermark = MakeRunImageWatermark;
        drawing.PictureFitsLayerLimits = PictureFitsLayerLimits;
        drawing.FrameRows = [](FIBITMAP *band, int top, int W, int H, const RunRecord &run, FileJobRecord &) {
            return FrameRows(band, top, W, H, run);
        };
        drawing.PlacedWatermark = PlacedWatermark;
        return drawing;
    }();
    return &table;
}

const GuiModuleTable *MorvaleDrawingModule()
{
    return DrawingModuleEntries();
}

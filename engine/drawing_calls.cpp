/*
 * Forwards drawing work to the functions in the drawing module's table. Both stages go through
 * RunStage, which picks the table entry by member pointer; a null bitmap or an unset frame or
 * watermark returns before the module is asked for. Calls that need the module use DrawingModule,
 * while closing or querying the font uses LoadedDrawingModule.
 */
#include "engine/drawing_calls.h"

#include "engine/settings.h"
#include "platform/drawing_module.h"

namespace {

using Stage = FIBITMAP *(*DrawingModuleTable::*)(FIBITMAP *, int, int);

FIBITMAP *RunStage(Stage stage, FIBITMAP *bitmap, int W, int H)
{
    const DrawingModuleTable *module = DrawingModule();
    if (module == nullptr) {
        // The caller gave up its bitmap with the call and gets only null back, so it is freed
        // here.
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    return (module->*stage)(bitmap, W, H);
}

} // namespace

FIBITMAP *DrawFrame(FIBITMAP *bitmap, int W, int H)
{
    if (bitmap == nullptr || Settings.FrameSettings.doFrame == DoFrame::None)
        return bitmap;
    return RunStage(&DrawingModuleTable::frameStage, bitmap, W, H);
}

FIBITMAP *DrawWatermark(FIBITMAP *bitmap, int W, int H)
{
    if (bitmap == nullptr || Settings.WatermarkSettings.doWatermark == DoWatermark::None)
        return bitmap;
    return RunStage(&DrawingModuleTable::watermarkStage, bitmap, W, H);
}

bool StartGuiApplication()
{
    const DrawingModuleTable *module = DrawingModule();
    return module && module->ensureGuiApplication();
}

bool OpenWatermarkFont()
{
    const DrawingModuleTable *module = DrawingModule();
    return module && module->loadWatermarkFont();
}

void CloseWatermarkFont()
{
    // Without a loaded module no font was opened through it, so there is nothing to free.
    if (const DrawingModuleTable *module = LoadedDrawingModule())
        module->freeWatermarkFont();
}

bool WatermarkFontOpen()
{
    const DrawingModuleTable *module = LoadedDrawingModule();
    return module && module->watermarkFontLoaded();
}

/*
 * Gathers the drawing functions into one constant table and returns its address, both to programs
 * that link the pieces and through the exported C entry.
 */
#include "drawing/module_entry.h"

#include "engine/frame_stage.h"
#include "engine/watermark_font.h"
#include "engine/watermark_stage.h"
#include "platform/gui_application.h"
#include "platform/screen_size.h"
#include "resources/builtin_images.h"
#include "resources/themes.h"

const DrawingModuleTable *DrawingModuleEntries()
{
    // The initialisers are positional, so their order must match the fields of DrawingModuleTable.
    // Being static, the table outlives the call.
    static const DrawingModuleTable table = {
        DrawingModuleVersion,
        sizeof(DrawingModuleTable),
        EnsureGuiApplication,
        ScreenDesktopSize,
        FrameStage,
        WatermarkStage,
        LoadWatermarkFont,
        FreeWatermarkFont,
        [] { return WatermarkFont() != nullptr; },
        LoadBuiltinImages,
        [] { ScanThemes(); },
        LoadThemeImages,
    };
    return &table;
}

const DrawingModuleTable *MorvaleDrawingModule()
{
    return DrawingModuleEntries();
}

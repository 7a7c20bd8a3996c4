// The frame and watermark stages, the watermark font and the GUI application,
// reached in the drawing module (platform/drawing_module.h). Only a frame or
// a watermark setting, or a caller that needs fonts, loads the module.
#pragma once

#include <FreeImage.h>

// FrameStage (engine/frame_stage.h) when a frame is set, else the bitmap
// itself. When the module cannot be loaded the bitmap is unloaded and null
// returned, so the file is not converted.
FIBITMAP *DrawFrame(FIBITMAP *bitmap, int W, int H);

// WatermarkStage (engine/watermark_stage.h), likewise.
FIBITMAP *DrawWatermark(FIBITMAP *bitmap, int W, int H);

// EnsureGuiApplication (platform/gui_application.h); false when the module
// cannot be loaded.
bool StartGuiApplication();

// LoadWatermarkFont (engine/watermark_font.h); false when the module cannot
// be loaded.
bool OpenWatermarkFont();

// FreeWatermarkFont; never loads the module.
void CloseWatermarkFont();

// Whether a watermark font is loaded; never loads the module.
bool WatermarkFontOpen();

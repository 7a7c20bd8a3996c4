// The watermark font: loaded by the starter of a run before the worker starts
// and freed after it has ended. Without a loaded font no text watermark is drawn.
#pragma once

#include <QFont>

// Loads the font named by Settings.WatermarkSettings (font, fontSize,
// fontStyle, fontEffect). False when the family cannot be loaded; the
// previous font is freed either way.
bool LoadWatermarkFont();

// Frees the loaded font; harmless when none is loaded.
void FreeWatermarkFont();

// The loaded font, or null when none is loaded.
const QFont *WatermarkFont();

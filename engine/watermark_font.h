// The watermark font: loaded by the starter of a run before the workers start
// and freed after they have ended. Without a loaded font no text watermark is
// drawn. A run worker gets its own copy (see WatermarkFont).
#pragma once

#include <QFont>

// Loads the font named by Settings.WatermarkSettings (font, fontSize,
// fontStyle, fontEffect). False when the family cannot be loaded; the
// previous font is freed either way.
bool LoadWatermarkFont();

// Frees the loaded font; harmless when none is loaded.
void FreeWatermarkFont();

// The loaded font, or null when none is loaded; on a run worker, that
// worker's own copy of it.
const QFont *WatermarkFont();

// The watermark font: loaded by the starter of a run before the workers start
// and freed after they have ended. Without a loaded font no text watermark is
// drawn. A run worker gets its own copy (see WatermarkFont).
#pragma once

#include "engine/settings/settings.h"

#include <QFont>
#include <optional>

// The font that watermark settings name, or nothing when its family cannot be
// loaded. On the window thread.
std::optional<QFont> WatermarkFontFor(const WatermarkSettings &settings);

// Loads the font the watermark settings name (font, fontSize, fontStyle,
// fontEffect) for the calling thread and the runs it starts. False when the
// family cannot be loaded; the previous font is freed either way.
bool LoadWatermarkFont(const WatermarkSettings &settings);

// Frees the loaded font; harmless when none is loaded.
void FreeWatermarkFont();

// Gives the calling thread a font of its own, from QFont::toString() (empty:
// none), for the rest of its life: WatermarkFont() on it returns that font
// whatever the starter loads or frees. The preview's render thread draws with it.
void UseThreadWatermarkFont(const QString &description);

// The loaded font, or null when none is loaded; on any thread but the one
// that loaded it (a run worker), that thread's own copy of it.
const QFont *WatermarkFont();

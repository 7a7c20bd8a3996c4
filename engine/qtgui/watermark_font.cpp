#include "engine/qtgui/watermark_font.h"

#include "engine/run_state.h"
#include "engine/settings.h"
#include "platform/qtgui/fonts.h"

#include <optional>

namespace {

// The starter's font. A QFont shares its cached font engine between copies,
// so each run worker draws with its own object built from this one's
// description, made on the worker's first watermark and gone with its thread.
std::optional<QFont> watermarkFont;
thread_local std::optional<QFont> workerFont;
// Set on a thread that was given a font of its own (UseThreadWatermarkFont).
thread_local bool threadFontSet = false;

} // namespace

std::optional<QFont> WatermarkFontFor(const WatermarkSettings &s)
{
    FontRequest request;
    request.family = s.font;
    request.pointSize = s.fontSize;
    request.bold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldItalic;
    request.italic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldItalic;
    request.underline = s.fontEffect == FontEffect::Underline;
    request.strikeOut = s.fontEffect == FontEffect::Strikeout;
    return LoadFont(request);
}

bool LoadWatermarkFont()
{
    watermarkFont = WatermarkFontFor(CurrentSettings().WatermarkSettings);
    return watermarkFont.has_value();
}

void UseThreadWatermarkFont(const QString &description)
{
    threadFontSet = true;
    workerFont.reset();
    if (!description.isEmpty()) {
        workerFont.emplace();
        workerFont->fromString(description);
    }
}

void FreeWatermarkFont()
{
    watermarkFont.reset();
}

const QFont *WatermarkFont()
{
    if (threadFontSet)
        return workerFont ? &*workerFont : nullptr;
    if (!watermarkFont)
        return nullptr;
    if (!OnRunWorker())
        return &*watermarkFont;
    if (!workerFont) {
        workerFont.emplace();
        workerFont->fromString(watermarkFont->toString());
    }
    return &*workerFont;
}

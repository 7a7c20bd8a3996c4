#include "engine/qtgui/watermark_font.h"

#include "platform/qtgui/fonts.h"

#include <atomic>
#include <optional>
#include <thread>

namespace {

// The starter's font, drawn with on the thread that loaded it. A QFont shares
// its cached font engine between copies, so every other thread (a run worker)
// draws with its own object built from this one's description, made on the
// thread's first watermark after each load and gone with the thread.
std::optional<QFont> watermarkFont;
std::thread::id loaderThread;
std::atomic<uint64_t> loads{0};
thread_local std::optional<QFont> workerFont;
thread_local uint64_t workerFontLoad = 0;  // the load workerFont was made from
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

bool LoadWatermarkFont(const WatermarkSettings &settings)
{
    watermarkFont = WatermarkFontFor(settings);
    loaderThread = std::this_thread::get_id();
    loads += 1;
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
    if (std::this_thread::get_id() == loaderThread)
        return &*watermarkFont;
    if (!workerFont || workerFontLoad != loads) {
        workerFont.emplace();
        workerFont->fromString(watermarkFont->toString());
        workerFontLoad = loads;
    }
    return &*workerFont;
}

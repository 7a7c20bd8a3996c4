/*
 * Translates the watermark settings into a font request and keeps the one resulting font in
 * unlocked shared state, so loading and freeing must not overlap with readers.
 */
#include "engine/watermark_font.h"

#include "engine/settings.h"
#include "platform/fonts.h"

#include <optional>

namespace {

std::optional<QFont> watermarkFont;

} // namespace

bool LoadWatermarkFont()
{
    const WatermarkSettings &s = Settings.WatermarkSettings;
    FontRequest request;
    request.family = s.font;
    request.pointSize = s.fontSize;
    request.bold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldItalic;
    request.italic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldItalic;
    request.underline = s.fontEffect == FontEffect::Underline;
    request.strikeOut = s.fontEffect == FontEffect::Strikeout;
    watermarkFont = LoadFont(request);
    return watermarkFont.has_value();
}

void FreeWatermarkFont()
{
    watermarkFont.reset();
}

// The pointer leads into the shared optional and must not be kept past the next load or free.
const QFont *WatermarkFont()
{
    return watermarkFont ? &*watermarkFont : nullptr;
}

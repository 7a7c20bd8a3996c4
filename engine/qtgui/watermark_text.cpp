/*
 * Turns a run's watermark text into a layer ready to lay over a picture. DrawTextWatermark expands
 * the placeholders, splits the result at the line breaks and measures it on a small scratch layer,
 * which it then resizes to the block plus padding. The same BlockLayout goes on to one of two
 * drawing routines, so lines are placed by the step they were measured with.
 */
#include "engine/qtgui/watermark_text.h"

#include "engine/output/naming.h"
#include "engine/qtgui/colour_qt.h"
#include "engine/records/job_record.h"

#include <algorithm>

namespace {

const QString LineBreak = QStringLiteral("%eol%");

// Size of the text block before padding, and the distance between lines.
struct BlockLayout {
    QStringList lines;
    qint64 width = 0;
    qint64 height = 0;
    // Stays 0 for a single line, whose position does not use it.
    qint64 step = 0;
};

BlockLayout MeasureBlock(const Layer &measuringLayer, const QFont &font, const QString &text, const RunRecord &run)
{
    BlockLayout block;
    block.lines = WatermarkLines(text);
    const qint64 breaks = block.lines.size() - 1;
    if (breaks == 0) {
        const QSize size = MeasureText(measuringLayer, font, text);
        block.width = size.width();
        block.height = size.height();
        return block;
    }
    // Several lines: each at least 10 pixels wide and high.
    int widest = 10;
    int tallest = 10;
    for (const QString &line : block.lines) {
        const QSize size = MeasureText(measuringLayer, font, line);
        widest = std::max(widest, size.width());
        tallest = std::max(tallest, size.height());
    }
    // With a tallest line of 20, a leading of 5 and three lines, step is 25 and height is 20 + 25
    // * 2 = 70: leading counts between lines, not after the last.
    block.step = tallest + qint64(run.settings.WatermarkSettings.fontLeading);
    block.width = widest;
    block.height = tallest + block.step * breaks;
    return block;
}

// Top-left corner of line i; a single line sits at the padding, unaligned.
QPoint LinePosition(const BlockLayout &block, int i, int lineWidth, int layerWidth, const RunRecord &run)
{
    const int padding = run.settings.WatermarkSettings.textPadding;
    if (block.lines.size() == 1)
        return {padding, padding};
    return {AlignLineX(lineWidth, layerWidth, run), int(padding + i * block.step)};
}

// Pixels carry the text or back colour with their own opacities.
void DrawPlainText(Layer &layer, const QFont &font, const BlockLayout &block, const RunRecord &run)
{
    const WatermarkSettings &s = run.settings.WatermarkSettings;
    const QColor front = ToQColor(HexToRgba(s.fontColor, s.textOpacity));
    const QColor back = ToQColor(HexToRgba(s.backColor, s.backOpacity));
    // The fill has to come first, as it covers the whole layer and would wipe out text already
    // drawn.
    FillWholeLayer(layer, back);
    const int layerWidth = layer.pixels.width();
    for (int i = 0; i < block.lines.size(); ++i) {
        const QString &line = block.lines[i];
        const int width = MeasureText(layer, font, line).width();
        DrawText2D(layer, font, LinePosition(block, i, width, layerWidth, run), line, front, back);
    }
}

// Anti-aliased text and the back colour on layers of their own, blended by
// their opacities into a new layer.
Layer DrawSmoothText(Layer &textLayer, const QFont &font, const BlockLayout &block, const RunRecord &run)
{
    const WatermarkSettings &s = run.settings.WatermarkSettings;
    const QRect area = textLayer.pixels.rect();
    Layer backLayer = CreateLayer(area);
    Layer finalLayer = CreateLayer(area);
    if (IsNullLayer(backLayer) || IsNullLayer(finalLayer))
        return {};
    // Both colours are opaque here because the opacities are applied when the layers are blended
    // below; setting them here too would apply them twice.
    FillWholeLayer(backLayer, ToQColor(HexToRgba(s.backColor, 255)));
    const QColor front = ToQColor(HexToRgba(s.fontColor, 255));
    for (int i = 0; i < block.lines.size(); ++i) {
        const QString &line = block.lines[i];
        const int width = int(RoundHalfAway(MeasureVectorTextWidth(textLayer, font, line)));
        DrawVectorText(textLayer, font, LinePosition(block, i, width, area.width(), run), line, front);
    }
    DrawLayer(finalLayer, backLayer, QPoint(0, 0), s.backOpacity, DrawMode::Blend);
    DrawLayer(finalLayer, textLayer, QPoint(0, 0), s.textOpacity, DrawMode::Blend);
    return finalLayer;
}

} // namespace

QString ExpandWatermarkText(const RunRecord &run, const FileJobRecord &job)
{
    QString text = run.settings.WatermarkSettings.text;
    // Taken before any replacement, so a placeholder that appears only inside an inserted value is
    // not searched for. The search is case-sensitive, so entries of PlaceholderList must be lower
    // case to be found.
    const QString lower = text.toLower();
    if (text.count(QLatin1Char('%')) <= 1)
        return text;
    for (const QString &placeholder : PlaceholderList)
        if (lower.contains(placeholder))
            text = ExpandPlaceholder(text, placeholder, run, job);
    return text;
}

QStringList WatermarkLines(const QString &text)
{
    // Empty parts are kept so that two breaks in a row leave a blank line, and so that even an
    // empty text gives one line; MeasureBlock counts on at least one.
    return text.split(LineBreak, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

int AlignLineX(int lineWidth, int layerWidth, const RunRecord &run)
{
    // For a line of 80 on a layer of 200 with padding 10, left gives 10, centre 120 / 2 = 60 and
    // right 200 - 80 - 10 = 110. Centring needs no padding term, since the padding is equal on
    // both sides.
    const WatermarkSettings &s = run.settings.WatermarkSettings;
    switch (s.textAlignment) {
    case TextAlignment::Left:
        return s.textPadding;
    case TextAlignment::Center:
        return int(RoundHalfAway(float(layerWidth - lineWidth) / 2.0f));
    case TextAlignment::Right:
        return layerWidth - lineWidth - s.textPadding;
    }
    return 0;
}

Layer DrawTextWatermark(const QFont &font, const RunRecord &run, const FileJobRecord &job)
{
    const WatermarkSettings &s = run.settings.WatermarkSettings;
    Layer layer = CreateLayer(QRect(0, 0, 10, 10));
    if (IsNullLayer(layer) || !FontFitsLayers(font))
        return layer;
    const BlockLayout block = MeasureBlock(layer, font, ExpandWatermarkText(run, job), run);
    // Summed in 64 bits and checked against MaxLayerSide before the narrowing to int, so an
    // oversized block is refused instead of wrapping to a small size.
    const qint64 width = block.width + 2 * qint64(s.textPadding);
    const qint64 height = block.height + 2 * qint64(s.textPadding);
    if (width > MaxLayerSide || height > MaxLayerSide
        || !ResizeLayer(layer, int(width), int(height)))
        return {};
    if (!s.textAntialiasing) {
        DrawPlainText(layer, font, block, run);
        return layer;
    }
    return DrawSmoothText(layer, font, block, run);
}

/*
 * Draws shapes given in grid units through the canvas's painter, which must already be scaled by
 * GridUnit, so pen widths grow with the picture too. The path builders only make geometry;
 * DrawShape and DrawStroke put it on the canvas, and the composite pictures are built from them.
 * In sketch mode those two send paths through Wobbled and take a fresh value of the canvas's seed
 * for each wobble. The order of calls therefore decides both what covers what and how each shape
 * shakes.
 */
#include "resources/artwork/icon_canvas.h"

#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace {

// Smooth, repeatable noise in [-1, 1] along a stroke.
double Noise(double t, unsigned seed)
{
    const double phase = seed * 1.618;
    // The weights add up to 1, which keeps the sum within [-1, 1]; the seed only shifts the
    // phases.
    return 0.65 * std::sin(t * 0.45 + phase) + 0.35 * std::sin(t * 1.3 + phase * 2.1);
}

// The path resampled every half unit and displaced by the noise, so straight
// edges turn into lightly shaky pencil lines while corners stay in place.
QPainterPath Wobbled(const QPainterPath &path, double amplitude, unsigned seed)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    const double step = 0.5;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        if (polygon.size() < 2)
            continue;
        const bool closed = polygon.isClosed();
        QPolygonF dense;
        double travelled = 0.0;
        // Reads travelled by reference, so a point gets the noise at its own distance along the
        // line. The other seed for y keeps points from merely sliding along a diagonal.
        auto displaced = [&](const QPointF &p) {
            return p + QPointF(amplitude * Noise(travelled, seed), amplitude * Noise(travelled, seed + 7));
        };
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[i + 1];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            // An edge of 1.2 units makes ceil(2.4) = 3 pieces of 0.4; a zero-length edge still
            // makes one. The loop leaves out the end point because the next edge starts with it.
            const int pieces = std::max(1, int(std::ceil(length / step)));
            for (int k = 0; k < pieces; ++k) {
                dense << displaced(a + (b - a) * (double(k) / pieces));
                travelled += length / pieces;
            }
        }
        // The noise at the end of a closed outline differs from that at its start, so the first
        // point is reused to make the ends meet.
        dense << (closed ? dense.first() : displaced(polygon.last()));
        out.addPolygon(dense);
        if (closed)
            out.closeSubpath();
    }
    return out;
}

// Wobble amplitude in grid units: nearly a pixel at 64 pixels, a fifth at 16.
double WobbleAmplitude(const IconCanvas &canvas)
{
    // Comes to 16 / 72, about 0.22 grid units, at every size.
    return (canvas.pixels / 72.0) / GridUnit(canvas);
}

QPen LinePen(const QColor &color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

double GridUnit(const IconCanvas &canvas)
{
    return canvas.pixels / 16.0;
}

void DrawShape(IconCanvas &canvas, const QPainterPath &path, const QColor &fill, const QColor &line,
               double lineWidth)
{
    QPainter &p = *canvas.painter;
    if (!canvas.sketch) {
        p.fillPath(path, fill);
        // A pen of width 0 is not invisible in Qt but a one-pixel line, hence the check.
        if (lineWidth > 0)
            p.strokePath(path, LinePen(line, lineWidth));
        return;
    }
    // Colour laid on a little off the outline, as with a marker over a pencil line.
    const double amplitude = WobbleAmplitude(canvas);
    // About 0.13 units right and 0.11 down. Fill and outline also use different seeds, so their
    // edges do not coincide.
    const QPointF offset(amplitude * 0.6, amplitude * 0.5);
    p.fillPath(QTransform::fromTranslate(offset.x(), offset.y()).map(Wobbled(path, amplitude, canvas.seed++)), fill);
    if (lineWidth > 0)
        p.strokePath(Wobbled(path, amplitude, canvas.seed++), LinePen(line, lineWidth));
}

void DrawStroke(IconCanvas &canvas, const QPainterPath &path, const QColor &color, double width)
{
    QPainter &p = *canvas.painter;
    if (!canvas.sketch) {
        p.strokePath(path, LinePen(color, width));
        return;
    }
    p.strokePath(Wobbled(path, WobbleAmplitude(canvas), canvas.seed++), LinePen(color, width));
}

QPainterPath RectPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath RoundedRectPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath CirclePath(const QPointF &centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath PolygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath LinePath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    return path;
}

// Works from the unit direction d and its normal n, so tail and tip must differ. From (8, 0) to
// (8, 11.5) with shaft 3 and head 4.5, the neck is at (8, 7), the shaft spans x 6.5 to 9.5 and the
// head x 5 to 11.
QPainterPath ArrowPath(const QPointF &tail, const QPointF &tip, double shaftWidth, double headLength)
{
    const QPointF along = tip - tail;
    const double length = std::hypot(along.x(), along.y());
    const QPointF d = along / length;
    const QPointF n(-d.y(), d.x());
    const QPointF neck = tip - d * headLength;
    const double s = shaftWidth / 2;
    const double h = shaftWidth;
    return PolygonPath({tail + n * s, neck + n * s, neck + n * h, tip, neck - n * h, neck - n * s, tail - n * s});
}

QPainterPath StarPath(const QPointF &centre, double outerRadius, double innerRadius)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and turns 36 degrees a step; even steps are tips, odd ones the
        // notches between them.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outerRadius : innerRadius;
        points << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

void DrawPage(IconCanvas &canvas, const QRectF &rect, bool withLines)
{
    const double fold = 3.0;
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    DrawShape(canvas, PolygonPath({{l, t}, {r - fold, t}, {r, t + fold}, {r, b}, {l, b}}), Ink::Paper);
    DrawShape(canvas, PolygonPath({{r - fold, t}, {r - fold, t + fold}, {r, t + fold}}), Ink::PaperShade);
    if (!withLines)
        return;
    // For a page from y 0.5 to 14.5 the lines fall at 5.5, 7.5, 9.5 and 11.5, clear of the fold
    // and the bottom edge.
    for (double y = t + fold + 2; y <= b - 2; y += 2)
        DrawStroke(canvas, LinePath({{l + 2, y}, {r - 2, y}}), Ink::Grey, 1.0);
}

void DrawFolder(IconCanvas &canvas, const QRectF &rect, const QColor &back, const QColor &front)
{
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const double tabEnd = l + rect.width() * 0.4;
    DrawShape(canvas, PolygonPath({{l, t}, {tabEnd, t}, {tabEnd + 2, t + 2}, {r, t + 2}, {r, b}, {l, b}}), back);
    // The front covers the back from 4 units down, leaving the tab and a strip 2 units high
    // visible.
    DrawShape(canvas, RectPath(QRectF(QPointF(l, t + 4), QPointF(r, b))), front);
}

void DrawTray(IconCanvas &canvas, const QRectF &rect)
{
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    DrawShape(canvas, PolygonPath({{l, t}, {l + 3, t}, {l + 4, t + 2}, {r - 4, t + 2}, {r - 3, t}, {r, t}, {r, b}, {l, b}}),
              Ink::PaperShade);
}

void DrawBadgeCircle(IconCanvas &canvas, const QPointF &centre, double radius, const QColor &fill)
{
    DrawShape(canvas, CirclePath(centre, radius), fill, fill.darker(170));
}

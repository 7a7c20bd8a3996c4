// Drawing helpers shared by every icon: a 16 × 16 unit grid scaled to the
// target size, the palette, and shape primitives. In the sketch style every
// shape is drawn with a slight, repeatable wobble so the set looks hand-drawn.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

struct IconCanvas {
    QPainter *painter = nullptr;
    int pixels = 16;      // edge of the square picture
    bool sketch = false;  // hand-drawn look
    unsigned seed = 1;    // advanced per shape so no two wobbles match
};

namespace Ink {
inline const QColor Line(0x26, 0x31, 0x3d);
inline const QColor Paper(0xff, 0xff, 0xff);
inline const QColor PaperShade(0xd5, 0xdd, 0xe6);
inline const QColor Folder(0xf4, 0xb9, 0x42);
inline const QColor FolderFront(0xfb, 0xd4, 0x74);
inline const QColor Blue(0x2d, 0x7d, 0xd2);
inline const QColor LightBlue(0xb9, 0xdc, 0xf7);
inline const QColor Green(0x35, 0xa8, 0x53);
inline const QColor Red(0xe0, 0x44, 0x3a);
inline const QColor Gold(0xff, 0xcf, 0x33);
inline const QColor Grey(0x8f, 0x9b, 0xa8);
inline const QColor Wood(0xc8, 0x87, 0x4a);
inline const QColor White(0xff, 0xff, 0xff);
} // namespace Ink

// Pixels per grid unit.
double GridUnit(const IconCanvas &canvas);

// No outline when lineWidth is 0.
void DrawShape(IconCanvas &canvas, const QPainterPath &path, const QColor &fill,
               const QColor &line = Ink::Line, double lineWidth = 1.0);
// Open or closed stroke without fill, round caps and joins.
void DrawStroke(IconCanvas &canvas, const QPainterPath &path, const QColor &color, double width);

// Shapes in grid units.
QPainterPath RectPath(const QRectF &rect);
QPainterPath RoundedRectPath(const QRectF &rect, double radius);
QPainterPath CirclePath(const QPointF &centre, double radius);
QPainterPath PolygonPath(std::initializer_list<QPointF> points);
QPainterPath LinePath(std::initializer_list<QPointF> points);
// A filled arrow from tail to tip: shaft of the given width, head twice as wide.
QPainterPath ArrowPath(const QPointF &tail, const QPointF &tip, double shaftWidth, double headLength);
// A five-pointed star.
QPainterPath StarPath(const QPointF &centre, double outerRadius, double innerRadius);

// Composite pictures used by several icons.
void DrawPage(IconCanvas &canvas, const QRectF &rect, bool withLines);
void DrawFolder(IconCanvas &canvas, const QRectF &rect, const QColor &back, const QColor &front);
void DrawTray(IconCanvas &canvas, const QRectF &rect);
void DrawBadgeCircle(IconCanvas &canvas, const QPointF &centre, double radius, const QColor &fill);

/*
 * Paints the icons from the shared shapes and hands back finished images. RenderIcon looks a name
 * up in one table, prepares a transparent image and a painter scaled to the 16-unit grid, and
 * calls the drawing function found there. Those functions paint back to front, so reordering their
 * calls changes what is covered. The application icon and the banner work in plain pixels instead
 * and paste in a rendered icon. The banner also draws text, so a GUI application object must exist
 * before it is made.
 */
#include "resources/artwork/icon_drawings.h"

#include "resources/artwork/icon_canvas.h"

#include <QFont>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace {

// All drawings use a 16 × 16 grid; 1-unit outlines sit on half units so that
// they stay crisp at 16, 32, 48 and 64 pixels.

void DrawNew(IconCanvas &c)
{
    DrawPage(c, QRectF(3.5, 1.5, 10, 14), false);
    DrawShape(c, StarPath(QPointF(4.5, 4.5), 4.2, 1.8), Ink::Gold, QColor(0xa8, 0x7a, 0x00));
}

void DrawAdd(IconCanvas &c)
{
    DrawPage(c, QRectF(1.5, 0.5, 10, 14), true);
    // Centre 11.5, radius 4 and half the outline's width end exactly at 16, the edge of the grid.
    DrawBadgeCircle(c, QPointF(11.5, 11.5), 4, Ink::Green);
    DrawStroke(c, LinePath({{11.5, 9.5}, {11.5, 13.5}}), Ink::White, 1.6);
    DrawStroke(c, LinePath({{9.5, 11.5}, {13.5, 11.5}}), Ink::White, 1.6);
}

void DrawInFiles(IconCanvas &c)
{
    DrawShape(c, RectPath(QRectF(6.5, 0.5, 9, 12)), Ink::PaperShade);
    DrawPage(c, QRectF(4.5, 2.5, 9, 13), true);
    DrawShape(c, ArrowPath(QPointF(0.5, 9.5), QPointF(9.5, 9.5), 3, 4), Ink::Blue, Ink::Blue.darker(170));
}

void DrawInFolder(IconCanvas &c)
{
    DrawFolder(c, QRectF(0.5, 4.5, 15, 10), Ink::Folder, Ink::FolderFront);
    // The tip at y 11.5 lies on the folder's front, which begins at 8.5, so the arrow seems to go
    // in.
    DrawShape(c, ArrowPath(QPointF(8, 0), QPointF(8, 11.5), 3, 4.5), Ink::Blue, Ink::Blue.darker(170));
}

void DrawOutFolder(IconCanvas &c)
{
    DrawFolder(c, QRectF(0.5, 4.5, 15, 10), Ink::Folder, Ink::FolderFront);
    DrawShape(c, ArrowPath(QPointF(8, 12), QPointF(8, 0.5), 3, 4.5), Ink::Green, Ink::Green.darker(170));
}

void DrawFavFolder(IconCanvas &c)
{
    DrawFolder(c, QRectF(0.5, 2.5, 14, 10), Ink::Folder, Ink::FolderFront);
    // The folder is 2 units higher and 1 narrower than in DrawInFolder, which leaves room for the
    // star's lower tips at about y 14.9.
    DrawShape(c, StarPath(QPointF(11, 11), 4.8, 2.1), Ink::Gold, QColor(0xa8, 0x7a, 0x00));
}

// A small landscape photo: sky, sun and hills inside a frame.
void DrawPhoto(IconCanvas &c, const QRectF &frame)
{
    DrawShape(c, RectPath(frame), Ink::LightBlue, Ink::Line, 0);
    // Everything is placed by fractions of the frame, so the same scene fits both callers. In
    // DrawOutFormat's 11 by 7 frame the sun lands at (10.53, 6.6) with radius 1.26.
    const double l = frame.left(), t = frame.top(), r = frame.right(), b = frame.bottom();
    const double w = frame.width(), h = frame.height();
    DrawShape(c, CirclePath(QPointF(l + w * 0.73, t + h * 0.3), h * 0.18), Ink::Gold, Ink::Line, 0);
    DrawShape(c, PolygonPath({{l, b}, {l + w * 0.32, t + h * 0.35}, {l + w * 0.55, t + h * 0.7}, {l + w * 0.7, t + h * 0.55},
                              {r, b}}),
              Ink::Green, Ink::Line, 0);
    // Stroked last, since the fills reach the middle of this line and would cover its inner half.
    DrawStroke(c, RectPath(frame), Ink::Line, 1);
}

void DrawOutFormat(IconCanvas &c)
{
    DrawShape(c, RoundedRectPath(QRectF(0.5, 2.5, 15, 11), 1), Ink::Paper);
    DrawPhoto(c, QRectF(2.5, 4.5, 11, 7));
}

void DrawImportFiles(IconCanvas &c)
{
    DrawTray(c, QRectF(0.5, 8.5, 15, 7));
    DrawShape(c, ArrowPath(QPointF(8, 0), QPointF(8, 11), 3, 4.5), Ink::Blue, Ink::Blue.darker(170));
}

void DrawExportFiles(IconCanvas &c)
{
    DrawTray(c, QRectF(0.5, 8.5, 15, 7));
    DrawShape(c, ArrowPath(QPointF(8, 11.5), QPointF(8, 0.5), 3, 4.5), Ink::Green, Ink::Green.darker(170));
}

void DrawExit(IconCanvas &c)
{
    DrawShape(c, RectPath(QRectF(1.5, 0.5, 9, 15)), Ink::PaperShade);
    // The leaf shares the frame's left edge, but its top slopes from 0.5 down to 2.5, which makes
    // it look swung open.
    DrawShape(c, PolygonPath({{1.5, 0.5}, {7.5, 2.5}, {7.5, 15.5}, {1.5, 15.5}}), Ink::Wood);
    DrawShape(c, CirclePath(QPointF(6, 9), 0.6), Ink::Line, Ink::Line, 0);
    DrawShape(c, ArrowPath(QPointF(6.5, 8), QPointF(15.5, 8), 3, 4), Ink::Red, Ink::Red.darker(170));
}

void DrawCopy(IconCanvas &c)
{
    DrawPage(c, QRectF(1.5, 0.5, 9, 11), true);
    DrawPage(c, QRectF(5.5, 4.5, 9, 11), true);
}

void DrawDelete(IconCanvas &c)
{
    DrawShape(c, PolygonPath({{3, 4.5}, {13, 4.5}, {12, 15.5}, {4, 15.5}}), Ink::PaperShade);
    DrawStroke(c, LinePath({{6.5, 6.5}, {6.5, 13.5}}), Ink::Grey, 1);
    DrawStroke(c, LinePath({{9.5, 6.5}, {9.5, 13.5}}), Ink::Grey, 1);
    DrawShape(c, RoundedRectPath(QRectF(1.5, 2.5, 13, 2), 0.5), Ink::Grey);
    DrawShape(c, RectPath(QRectF(6, 0.5, 4, 2)), Ink::Grey);
    DrawStroke(c, LinePath({{9, 7}, {15, 13}}), Ink::Red, 2);
    DrawStroke(c, LinePath({{15, 7}, {9, 13}}), Ink::Red, 2);
}

void DrawSelectAll(IconCanvas &c)
{
    QPainter &p = *c.painter;
    // Stroked directly with the painter, so this border stays straight in the sketch style too.
    // The pattern counts in pen widths: 2 on and 1 off make 3 units, so each 15-unit side holds
    // five repeats and begins with a dash. Round caps would fill the gaps.
    QPen dashed(Ink::Line, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({2, 1});
    p.strokePath(RectPath(QRectF(0.5, 0.5, 15, 15)), dashed);
    for (double y : {3.5, 8.5})
        for (double x : {3.5, 8.5})
            DrawShape(c, RectPath(QRectF(x, y, 4, 4)), Ink::Blue, Ink::Blue.darker(170));
}

// Two bent arrows chasing each other round a circle; from 48 pixels on, the
// picture being converted sits inside.
void DrawConvert(IconCanvas &c)
{
    if (c.pixels >= 48)
        DrawPhoto(c, QRectF(5.75, 5.75, 4.5, 4.5));
    const QPointF centre(8, 8);
    const double radius = 5.2;
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // The starts lie half a turn apart, so the second shape is the first turned by 180 degrees.
    for (double start : {200.0, 20.0}) {
        const double sweep = -120.0;  // clockwise on screen
        QPainterPath arc;
        arc.arcMoveTo(ring, start);
        arc.arcTo(ring, start, sweep);
        QPainterPathStroker stroker;
        // Widens the arc into an area 3 units across that can be filled and outlined; flat caps
        // end it exactly at the arc's ends.
        stroker.setWidth(3);
        stroker.setCapStyle(Qt::FlatCap);
        QPainterPath band = stroker.createStroke(arc);
        const double end = (start + sweep) * M_PI / 180.0;
        // Qt measures arc angles anticlockwise, while y grows downwards here, hence the minus.
        // From start 200 the end is 80 degrees and the point is (8.90, 2.88).
        const QPointF tip = centre + QPointF(radius * std::cos(end), -radius * std::sin(end));
        // Tangent of a clockwise sweep at the end point.
        const QPointF d(-std::sin(end), -std::cos(end));
        const QPointF n(-d.y(), d.x());
        const QPointF front = tip + d * 3.2;
        // United into one area, so that no outline runs through the overlap of band and triangle.
        band = band.united(PolygonPath({tip + n * 3.2, front, tip - n * 3.2}));
        DrawShape(c, band.simplified(), Ink::Green, Ink::Green.darker(170));
    }
}

void DrawError(IconCanvas &c)
{
    DrawBadgeCircle(c, QPointF(8, 8), 7.5, Ink::Red);
    DrawStroke(c, LinePath({{5, 5}, {11, 11}}), Ink::White, 2.2);
    DrawStroke(c, LinePath({{11, 5}, {5, 11}}), Ink::White, 2.2);
}

void DrawPreferences(IconCanvas &c)
{
    QPainterPath gear;
    const int teeth = 8;
    const QPointF centre(8, 8);
    QPolygonF outline;
    for (int i = 0; i < teeth * 4; ++i) {
        // The 32 points are 11.25 degrees apart, and the half step centres the first tooth on
        // angle 0: points 0 and 1 lie at about -5.6 and 5.6 degrees on the outer radius, points 2
        // and 3 at 16.9 and 28.1 on the inner one. The next tooth centres on 45.
        const double angle = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? 7.5 : 5.6;
        outline << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    gear.addPolygon(outline);
    gear.closeSubpath();
    gear.addEllipse(centre, 2.3, 2.3);
    // The hub lies inside the outline, so odd-even filling leaves it open. Wobbled copies the fill
    // rule, which keeps the hole in the sketch style.
    gear.setFillRule(Qt::OddEvenFill);
    DrawShape(c, gear, Ink::Grey);
}

void DrawCustomConverter(IconCanvas &c)
{
    DrawPage(c, QRectF(5.5, 0.5, 10, 12), true);
    // The handle goes before the lens: it starts 4.6 units from the lens's centre, and the rim,
    // reaching out to 5.25, hides that end.
    DrawStroke(c, LinePath({{9.5, 9.5}, {14.5, 14.5}}), Ink::Line, 3);
    DrawShape(c, CirclePath(QPointF(6, 6.5), 4.5), Ink::LightBlue, Ink::Line, 1.5);
}

void DrawHelp(IconCanvas &c)
{
    DrawBadgeCircle(c, QPointF(8, 8), 7.5, Ink::Blue);
    QPainterPath mark;
    mark.arcMoveTo(QRectF(5.5, 3, 5, 5), 165);
    // Sweeps clockwise from the upper left, 165 - 255 = -90 degrees, to the bottom of the oval at
    // (8, 8); the straight stem continues from there without a break.
    mark.arcTo(QRectF(5.5, 3, 5, 5), 165, -255);
    mark.lineTo(8, 9.5);
    DrawStroke(c, mark, Ink::White, 2);
    DrawShape(c, CirclePath(QPointF(8, 12.3), 1.25), Ink::White, Ink::White, 0);
}

void DrawEmail(IconCanvas &c)
{
    DrawShape(c, RectPath(QRectF(0.5, 3.5, 15, 10)), Ink::Paper);
    DrawStroke(c, LinePath({{0.5, 3.5}, {8, 9.5}, {15.5, 3.5}}), Ink::Line, 1);
    DrawStroke(c, LinePath({{0.5, 13.5}, {6, 8.5}}), Ink::Grey, 1);
    DrawStroke(c, LinePath({{15.5, 13.5}, {10, 8.5}}), Ink::Grey, 1);
}

void DrawWeb(IconCanvas &c)
{
    DrawBadgeCircle(c, QPointF(8, 8), 7.5, Ink::Blue);
    const QColor line = Ink::LightBlue;
    QPainterPath meridian;
    meridian.addEllipse(QPointF(8, 8), 3.2, 7.5);
    DrawStroke(c, meridian, line, 1);
    DrawStroke(c, LinePath({{8, 0.5}, {8, 15.5}}), line, 1);
    DrawStroke(c, LinePath({{0.5, 8}, {15.5, 8}}), line, 1);
    DrawStroke(c, LinePath({{2, 4.5}, {14, 4.5}}), line, 1);
    DrawStroke(c, LinePath({{2, 11.5}, {14, 11.5}}), line, 1);
    // The grid lines end on the badge's rim and paint over it, so the rim is stroked once more on
    // top.
    DrawStroke(c, CirclePath(QPointF(8, 8), 7.5), Ink::Blue.darker(170), 1);
}

void DrawUpdates(IconCanvas &c)
{
    DrawBadgeCircle(c, QPointF(8, 8), 7.5, Ink::Green);
    DrawShape(c, ArrowPath(QPointF(8, 3), QPointF(8, 11), 2.6, 3.6), Ink::White, Ink::White, 0);
    DrawStroke(c, LinePath({{4.5, 12.5}, {11.5, 12.5}}), Ink::White, 1.5);
}

void DrawAbout(IconCanvas &c)
{
    DrawBadgeCircle(c, QPointF(8, 8), 7.5, Ink::Blue);
    DrawShape(c, CirclePath(QPointF(8, 4.3), 1.3), Ink::White, Ink::White, 0);
    DrawShape(c, RoundedRectPath(QRectF(6.8, 6.5, 2.4, 6.5), 0.6), Ink::White, Ink::White, 0);
}

struct Drawing {
    const char *name;
    void (*draw)(IconCanvas &);
};

// IconNames returns the names in this order. A drawing without a row can be neither listed nor
// rendered, and of two rows with one name only the first would be used.
const Drawing kDrawings[] = {
    {"New", DrawNew},
    {"Add", DrawAdd},
    {"InFiles", DrawInFiles},
    {"InFolder", DrawInFolder},
    {"OutFolder", DrawOutFolder},
    {"OutFormat", DrawOutFormat},
    {"FavFolder", DrawFavFolder},
    {"ImportFiles", DrawImportFiles},
    {"ExportFiles", DrawExportFiles},
    {"Exit", DrawExit},
    {"Copy", DrawCopy},
    {"Delete", DrawDelete},
    {"SelectAll", DrawSelectAll},
    {"Convert", DrawConvert},
    {"Error", DrawError},
    {"Preferences", DrawPreferences},
    {"CustomConverter", DrawCustomConverter},
    {"Help", DrawHelp},
    {"Email", DrawEmail},
    {"Web", DrawWeb},
    {"Updates", DrawUpdates},
    {"About", DrawAbout},
};

} // namespace

QStringList IconNames()
{
    QStringList names;
    for (const Drawing &drawing : kDrawings)
        names << QString::fromLatin1(drawing.name);
    return names;
}

QImage RenderIcon(const QString &name, int pixels, bool sketch)
{
    for (const Drawing &drawing : kDrawings) {
        if (name != QLatin1String(drawing.name))
            continue;
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        IconCanvas canvas;
        canvas.painter = &painter;
        canvas.pixels = pixels;
        canvas.sketch = sketch;
        // Starting from the name gives an icon the same wobble each time it is drawn in a run, and
        // different icons different ones.
        canvas.seed = unsigned(qHash(name));
        // Must come before drawing: from here on one unit is pixels / 16, so at 48 pixels a 1-unit
        // outline is 3 pixels wide.
        painter.scale(GridUnit(canvas), GridUnit(canvas));
        drawing.draw(canvas);
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    return {};
}

QImage RenderApplicationIcon(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double edge = pixels;
    QLinearGradient sky(0, 0, edge, edge);
    sky.setColorAt(0, QColor(0x1b, 0x4f, 0x8a));
    sky.setColorAt(1, QColor(0x2d, 0x9c, 0xd8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(0, 0, edge, edge), edge * 0.18, edge * 0.18);
    // The arrows fill the tile's inner 7/8; below 32 pixels the photo would
    // be a smudge, so the plain arrows are drawn (as RenderIcon does).
    const int inner = std::max(1, int(std::lround(edge * 0.875)));
    // For a 64-pixel tile inner is 56 and offset 4. The photo appears from a 55-pixel tile on,
    // where 48.125 rounds to DrawConvert's threshold of 48; 54 gives 47.
    const int offset = (pixels - inner) / 2;
    painter.drawImage(QPoint(offset, offset), RenderIcon(QStringLiteral("Convert"), inner, false));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage RenderAboutBanner()
{
    // Needs no transparent fill, because the opaque gradient below covers the whole image.
    QImage image(360, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 360, 40);
    sky.setColorAt(0, QColor(0x1b, 0x4f, 0x8a));
    sky.setColorAt(1, QColor(0x2d, 0x9c, 0xd8));
    painter.fillRect(image.rect(), sky);
    painter.drawImage(QPointF(6, 4), RenderIcon(QStringLiteral("Convert"), 32, false));

    QFont title(QStringLiteral("Liberation Sans"));
    // Sizes in pixels rather than points keep the text within its fixed boxes whatever the
    // screen's dots per inch.
    title.setPixelSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // Bottom-aligned to y 26, where the subtitle's top-aligned box begins, so the two lines meet
    // without being measured.
    painter.drawText(QRectF(48, 0, 300, 26), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Tovask TGA to JPG"));
    QFont subtitle(QStringLiteral("Liberation Sans"));
    subtitle.setPixelSize(11);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xd8, 0xec, 0xfb));
    painter.drawText(QRectF(49, 26, 300, 13), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Truevision Targa to JPEG image converter"));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

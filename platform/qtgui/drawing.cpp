#include "platform/qtgui/drawing.h"

#include "platform/jpeg_check.h"

#include "platform/regular_file.h"

#include <QFile>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// 96 dots per inch over 0.0254 m per inch is 3779.5, rounded up.
constexpr int DotsPerMeterAt96Dpi = 3780;

bool FitsLayerLimits(int width, int height)
{
    // The product is taken in 64 bits, as two sides that each pass could overflow an int.
    return width > 0 && height > 0 && width <= MaxLayerSide && height <= MaxLayerSide
        && qint64(width) * height <= MaxLayerPixels;
}

// A refused size and a failed allocation both give a null image, so callers have one case to test.
QImage TransparentImage(int width, int height)
{
    if (!FitsLayerLimits(width, height))
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Fonts sized in points scale with the image's resolution, so fixing it keeps text the same
    // size on every layer.
    image.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(DotsPerMeterAt96Dpi);
    // QImage leaves new pixels uninitialised.
    image.fill(Qt::transparent);
    return image;
}

// A painter on the layer whose coordinates are the picture's.
void BeginPainting(QPainter &painter, Layer &layer)
{
    painter.begin(&layer.pixels);
    // With the origin at (10, 20), picture point (12, 25) lands on pixel (2, 5).
    painter.translate(-layer.origin);
}

QFont WithAntialiasing(QFont font, bool antialias)
{
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

int ClampedAlpha(int alpha)
{
    return qBound(0, alpha, 255);
}

} // namespace

Layer CreateLayer(const QRect &area)
{
    return Layer{TransparentImage(area.width(), area.height()), area.topLeft()};
}

bool ResizeLayer(Layer &layer, int width, int height)
{
    if (IsNullLayer(layer) || !FitsLayerLimits(width, height))
        return false;
    QImage resized = TransparentImage(width, height);
    if (resized.isNull())
        return false;
    QPainter painter(&resized);
    // Copies pixels with their alpha, unblended. Growing leaves the added right and bottom
    // transparent, shrinking crops there, and the origin stays.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, layer.pixels);
    // Ended before the assignment below, since Qt copies an image in full while it is being
    // painted on.
    painter.end();
    layer.pixels = resized;
    return true;
}

void FillWholeLayer(Layer &layer, const QColor &colour)
{
    if (!IsNullLayer(layer))
        layer.pixels.fill(colour);
}

void FillRectangle(Layer &layer, const QRect &rectangle, const QColor &colour)
{
    if (IsNullLayer(layer) || rectangle.isEmpty())
        return;
    QPainter painter;
    BeginPainting(painter, layer);
    // The default mode blends, so a translucent colour mixes with what is there, unlike
    // FillWholeLayer, which replaces it.
    painter.fillRect(rectangle, colour);
}

void FillClosedPath(Layer &layer, QPoint start, std::span<const QPoint> relativeSteps,
                    const QColor &colour)
{
    if (IsNullLayer(layer))
        return;
    QPainterPath path(start);
    QPoint cursor = start;
    for (const QPoint &step : relativeSteps) {
        // Each step counts from the previous point: from (10, 10), steps (5, 0) and (0, 5) visit
        // (15, 10) and (15, 15).
        cursor += step;
        path.lineTo(cursor);
    }
    path.closeSubpath();
    QPainter painter;
    BeginPainting(painter, layer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, colour);
}

void DrawLayer(Layer &target, const Layer &source, QPoint position, int alpha, DrawMode mode)
{
    if (IsNullLayer(target) || IsNullLayer(source))
        return;
    QPainter painter;
    BeginPainting(painter, target);
    painter.setCompositionMode(mode == DrawMode::AllChannels ? QPainter::CompositionMode_Source
                                                             : QPainter::CompositionMode_SourceOver);
    painter.setOpacity(ClampedAlpha(alpha) / 255.0);
    // The position alone places the source; its own origin is not consulted.
    painter.drawImage(position, source.pixels);
}

bool FontFitsLayers(const QFont &font)
{
    // Beyond this the glyph metrics overflow; a line of it would not fit a layer.
    constexpr double LargestPixelSize = MaxLayerSide / 2;
    // pixelSize() is -1 for a font sized in points, which is converted at the layers' 96 dpi: 12
    // points make 16 pixels.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return pixels > 0 && pixels <= LargestPixelSize;
}

QSize MeasureText(const Layer &layer, const QFont &font, const QString &text)
{
    // Same font strategy and device as DrawText2D, so the size matches the box filled there.
    const QFontMetrics metrics(WithAntialiasing(font, false), &layer.pixels);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void DrawText2D(Layer &layer, const QFont &font, QPoint topLeft, const QString &text,
                const QColor &front, const QColor &back)
{
    if (IsNullLayer(layer))
        return;
    const QFont plain = WithAntialiasing(font, false);
    const QFontMetrics metrics(plain, &layer.pixels);
    QPainter painter;
    BeginPainting(painter, layer);
    // Source mode lets a transparent back clear the box instead of leaving the old pixels showing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())), back);
    painter.setFont(plain);
    painter.setPen(front);
    // drawText expects the baseline, so the ascent is added to the top: top 100 and ascent 12 give
    // 112.
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

double MeasureVectorTextWidth(const Layer &layer, const QFont &font, const QString &text)
{
    return QFontMetricsF(WithAntialiasing(font, true), &layer.pixels).horizontalAdvance(text);
}

void DrawVectorText(Layer &layer, const QFont &font, QPoint topLeft, const QString &text,
                    const QColor &colour)
{
    if (IsNullLayer(layer))
        return;
    const QFont smooth = WithAntialiasing(font, true);
    const QFontMetricsF metrics(smooth, &layer.pixels);
    QPainter painter;
    BeginPainting(painter, layer);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, true);
    painter.setFont(smooth);
    painter.setPen(colour);
    // Only the glyphs are painted, blended over the layer; no background box is filled as in
    // DrawText2D.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

Picture LoadPicture(const QString &path)
{
    // Only a regular file is read: a FIFO would block the reader for ever.
    // The format comes from the content, whatever the file is called.
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return {};
    }
    QImageReader reader(&file);
    // The layer limits are the one rule for a picture's size: one beyond them
    // is refused before it is decoded, and Qt's own allocation limit is raised
    // to let every picture within them be read, at up to 8 bytes a pixel.
    const QSize size = reader.size();
    if (size.isValid() && !FitsLayerLimits(size.width(), size.height()))
        return {};
    reader.setAllocationLimit(int((MaxLayerPixels * 8) >> 20));
    QImage image = reader.read();
    if (image.isNull() || !FitsLayerLimits(image.width(), image.height()))
        return {};
    const bool hasAlpha = image.hasAlphaChannel();
    return Picture{image.convertToFormat(QImage::Format_ARGB32), hasAlpha};
}

void ApplyGreyscaleFilter(Picture &picture)
{
    QImage &image = picture.pixels;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // The weights add up to 256, so the shift divides by their sum: white stays 255 and
            // pure red becomes 19635 >> 8 = 76.
            const int grey = (77 * qRed(p) + 150 * qGreen(p) + 29 * qBlue(p)) >> 8;
            row[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
}

namespace {

// What read gives, with standard error silenced meanwhile: a damaged file
// makes the codecs complain there (libpng writes there itself), and the
// refusal that follows is the one message the user gets. The checks run
// before any conversion, so nothing else is writing there meanwhile.
bool Silenced(bool (*read)(const QString &), const QString &path)
{
    fflush(stderr);
    const int savedError = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError >= 0 && sink >= 0)
        dup2(sink, STDERR_FILENO);
    const bool result = read(path);
    if (savedError >= 0 && sink >= 0)
        dup2(savedError, STDERR_FILENO);
    if (sink >= 0)
        close(sink);
    if (savedError >= 0)
        close(savedError);
    return result;
}

bool HeaderFitsLayerLimits(const QString &path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return true;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return true;
    }
    const QSize size = QImageReader(&file).size();
    return !size.isValid() || FitsLayerLimits(size.width(), size.height());
}

bool Loads(const QString &path)
{
    return !LoadPicture(path).pixels.isNull();
}

} // namespace

bool PictureFitsLayerLimits(const QString &path)
{
    return Silenced(HeaderFitsLayerLimits, path);
}

bool CanLoadPicture(const QString &path)
{
    // A JPEG is read to its end first: one whose data ends early or is
    // corrupt still loads, grey where the data is missing, with only a warning.
    FILE *file = OpenRegularStream(path);
    if (!file)
        return false;
    const bool whole = !StartsAsJpeg(file) || JpegDecodesCleanly(file, uint64_t(MaxLayerPixels));
    fclose(file);
    return whole && Silenced(Loads, path);
}

Layer PictureToLayer(const Picture &picture, int alpha)
{
    Layer layer = CreateLayer(QRect(QPoint(0, 0), picture.pixels.size()));
    if (IsNullLayer(layer))
        return layer;
    QPainter painter(&layer.pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The layer starts transparent, so opacity scales the picture's alpha: 200 at alpha 128 ends
    // near 100.
    painter.setOpacity(ClampedAlpha(alpha) / 255.0);
    painter.drawImage(0, 0, picture.pixels);
    return layer;
}

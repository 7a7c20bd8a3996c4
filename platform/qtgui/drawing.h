// Drawing on 32-bit layers with alpha: the few operations the frame and the
// watermark need, over QtGui. A layer covers a rectangle of some picture's
// coordinate space, so a stage can draw a narrow band of a large picture with
// the picture's own coordinates. Operations take those coordinates.
//
// Layers hold premultiplied ARGB at 96 dots per inch, so a font's point size
// gives the same pixel size everywhere. Text operations need a GUI
// application (platform/qtgui/gui_application.h).
#pragma once

#include "platform/layer_limits.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <span>

struct Layer {
    QImage pixels;    // Format_ARGB32_Premultiplied
    QPoint origin;    // picture coordinates of pixel (0, 0)
};


enum class DrawMode {
    Blend,        // source over target
    AllChannels,  // each drawn pixel's four channels replace the target's
};

// A transparent layer covering area; a null layer (pixels.isNull()) when the
// area is empty or too large.
Layer CreateLayer(const QRect &area);
inline bool IsNullLayer(const Layer &layer) { return layer.pixels.isNull(); }

// Changes the layer's size without resampling: pixels keep their places and
// new pixels are transparent. False (layer unchanged) when the size is invalid.
bool ResizeLayer(Layer &layer, int width, int height);

// Sets every pixel to colour, alpha included: the flood fill of a layer that
// holds nothing yet.
void FillWholeLayer(Layer &layer, const QColor &colour);

void FillRectangle(Layer &layer, const QRect &rectangle, const QColor &colour);

// Fills the closed path "M start l step l step ... Z" with anti-aliased edges.
void FillClosedPath(Layer &layer, QPoint start, std::span<const QPoint> relativeSteps,
                    const QColor &colour);

// Draws source onto target with source's top-left at position (picture
// coordinates) and a global alpha 0..255.
void DrawLayer(Layer &target, const Layer &source, QPoint position, int alpha, DrawMode mode);

// Whether the font is small enough for the text engine's arithmetic and for
// a layer to hold a line of it; text in a larger font cannot be drawn.
bool FontFitsLayers(const QFont &font);

// 2D text: width and height of the text's cell in pixels.
QSize MeasureText(const Layer &layer, const QFont &font, const QString &text);

// Draws text without anti-aliasing in the all-channels mode: its cell
// becomes back and its glyphs front, alphas included. topLeft is the cell's corner.
void DrawText2D(Layer &layer, const QFont &font, QPoint topLeft, const QString &text,
                const QColor &front, const QColor &back);

// Vector text: advance width in fractional pixels.
double MeasureVectorTextWidth(const Layer &layer, const QFont &font, const QString &text);

// Draws anti-aliased text blended over the layer; topLeft is the cell's corner.
void DrawVectorText(Layer &layer, const QFont &font, QPoint topLeft, const QString &text,
                    const QColor &colour);

// A picture file (PNG, BMP, JPEG and the other formats Qt reads), as straight
// (not premultiplied) ARGB32; null when it cannot be read. hasAlpha tells
// whether the file carried an alpha channel (a 32-bit picture). A picture
// beyond the layer limits (MaxLayerSide a side, MaxLayerPixels in all) is not
// read; every picture within them is, however many bytes its format takes.
struct Picture {
    QImage pixels;   // Format_ARGB32
    bool hasAlpha = false;
};
Picture LoadPicture(const QString &path);

// Whether LoadPicture reads the file: the check both doors make before a run
// with an image watermark, so a file the stage would skip is refused first.
bool CanLoadPicture(const QString &path);

// False when the picture's header gives a size beyond the layer limits (true
// when it gives none): the reason a readable picture is not loaded.
bool PictureFitsLayerLimits(const QString &path);

// The per-pixel greyscale filter: r, g, b become (77 r + 150 g + 29 b) >> 8,
// alpha unchanged.
void ApplyGreyscaleFilter(Picture &picture);

// A layer holding the picture at (0, 0) with a global alpha 0..255, drawn in
// the all-channels mode onto a transparent layer of the picture's size.
Layer PictureToLayer(const Picture &picture, int alpha);

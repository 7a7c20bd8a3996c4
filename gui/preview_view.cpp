/*
 * Paints one picture into a scrollable viewport, either fitted to it or pixel for pixel. Show
 * replaces the picture and zoom together, sets the scroll bars from them and asks for a paint; the
 * paint then picks what to draw from that state. Keys and dragging only move the scroll bar
 * values, which the 1:1 paint reads back as its offset. In the fitted mode a paint that finds the
 * wrong size stretches what it has and starts a timer, and the timer fetches the exact fitting.
 */
#include "gui/preview_view.h"

#include "gui/preview_picture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>

PreviewView::PreviewView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::StyledPanel);
    refit.setSingleShot(true);
    refit.setInterval(kRefitPause);
    QObject::connect(&refit, &QTimer::timeout, this, [this] { Refit(); });
}

void PreviewView::Show(PreviewViewPicture picture, bool zoomedToOne)
{
    // A pending refit belonged to the picture being replaced; painting starts the timer again if
    // the new one does not match the area.
    refit.stop();
    shown = std::move(picture);
    oneToOne = zoomedToOne;
    // Reads both the picture and the zoom, so it has to come after they are set.
    UpdateScrollBars();
    viewport()->setCursor(oneToOne ? Qt::OpenHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

QSize PreviewView::AreaPixels() const
{
    const qreal ratio = viewport()->devicePixelRatioF();
    // Rounded up so that a partly covered last pixel still counts: a width of 101 at a ratio of
    // 1.25 gives 127.
    return QSize(qCeil(viewport()->width() * ratio), qCeil(viewport()->height() * ratio));
}

void PreviewView::UpdateScrollBars()
{
    // When fitted, the invalid size makes both ranges collapse to 0, so no old scroll offset
    // survives. At 1:1 a picture 3000 wide in an area of 800 scrolls from 0 to 2200, with a page
    // of 800 and a step of 80.
    const QSize picture = oneToOne ? shown.size : QSize();
    const QSize area = AreaPixels();
    horizontalScrollBar()->setRange(0, std::max(0, picture.width() - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, picture.height() - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    // An arrow key moves a tenth of the view, as in a picture viewer.
    horizontalScrollBar()->setSingleStep(std::max(1, area.width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, area.height() / 10));
    const Qt::ScrollBarPolicy policy = oneToOne ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // Only a running pause is prolonged here; the first one is started by the paint that finds the
    // size wrong.
    if (refit.isActive())
        refit.start();  // the size has not held still yet
}

void PreviewView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// Beyond the arrows and PageUp/PageDown: Home and End to the left and right
// edges, Ctrl+Home and Ctrl+End to the corners, and Shift or Alt with
// PageUp/PageDown a page sideways.
void PreviewView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *across = horizontalScrollBar();
    QScrollBar *down = verticalScrollBar();
    // Keys of the numeric pad carry this modifier, which would defeat the exact comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool sideways = modifiers == Qt::ShiftModifier || modifiers == Qt::AltModifier;
    const bool control = modifiers == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Home:
        across->setValue(across->minimum());
        if (control)
            down->setValue(down->minimum());
        break;
    case Qt::Key_End:
        across->setValue(across->maximum());
        if (control)
            down->setValue(down->maximum());
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!sideways) {
            // The base class scrolls vertically and decides itself whether the event is accepted,
            // hence the return.
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        across->triggerAction(event->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                             : QAbstractSlider::SliderPageStepAdd);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PreviewView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && oneToOne) {
        dragFrom = event->position();
        dragScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        dragging = true;
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void PreviewView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging)
        return;
    // Measured from the press rather than from the last move, so rounding does not add up over a
    // drag. Scroll values are device pixels: 10 units of mouse travel at a ratio of 1.5 scroll by
    // 15.
    const QPoint moved = ((event->position() - dragFrom) * viewport()->devicePixelRatioF()).toPoint();
    horizontalScrollBar()->setValue(dragScroll.x() - moved.x());
    verticalScrollBar()->setValue(dragScroll.y() - moved.y());
}

void PreviewView::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
    viewport()->setCursor(oneToOne ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void PreviewView::PaintText(QPainter &painter, const QRect &area, const QString &text)
{
    painter.setPen(palette().color(QPalette::BrightText));
    painter.drawText(area.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void PreviewView::Refit()
{
    const QSize bounds = viewport()->size();
    // The area may be back at the size already fitted when the pause ends, and then nothing is
    // made again.
    if (fitTo && !shown.size.isEmpty() && !oneToOne && shown.fitted.size() != FittedSize(shown.size, bounds)) {
        shown.fitted = fitTo(bounds);
        viewport()->update();
    }
}

void PreviewView::PaintFitted(QPainter &painter, const QRect &area)
{
    const QSize wanted = FittedSize(shown.size, area.size());
    // With nothing to stretch, the fitting is made at once, within the paint.
    if (shown.fitted.isNull() && fitTo)
        shown.fitted = fitTo(area.size());
    QRect target(QPoint(0, 0), shown.fitted.size());
    if (shown.fitted.size() != wanted && !wanted.isEmpty()) {
        // The picture fitted to the size before, stretched until the exact
        // one is made.
        target.setSize(wanted);
        // Restarting on each paint would let repaints alone put off the exact fitting; only a
        // resize may prolong the pause.
        if (!refit.isActive())
            refit.start();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(target.translated(area.center() - target.center()), shown.fitted);
}

// At 1:1 only the visible part is handed to the painter, over the picture's
// own pixels: a large picture is never converted whole.
void PreviewView::PaintWhole(QPainter &painter, const QRect &area)
{
    const QImage &whole = shown.whole;
    if (whole.isNull()) {
        PaintText(painter, area, shown.noWhole);
        return;
    }
    const QSize pixels = AreaPixels();
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Clipping to the picture keeps the pointer arithmetic below inside its pixels.
    const QRect visible = QRect(scroll, pixels) & whole.rect();
    if (visible.isEmpty())
        return;
    const int bytesPerPixel = whole.depth() / 8;
    // Wraps the visible pixels without copying, so it must not outlive the whole picture. Passing
    // the whole picture's line length makes each row skip what lies outside the view: at 24 bits
    // and 9000 bytes a line, x 100 and y 50 start at byte 450300.
    QImage part(whole.constBits() + qsizetype(visible.y()) * whole.bytesPerLine() +
                    qsizetype(visible.x()) * bytesPerPixel,
                visible.width(), visible.height(), whole.bytesPerLine(), whole.format());
    const qreal ratio = viewport()->devicePixelRatioF();
    // Lets the painter map one picture pixel to one device pixel; the origin is divided by the
    // same ratio because the painter takes logical units.
    part.setDevicePixelRatio(ratio);
    // A picture smaller than the area sits in its middle.
    const QPointF origin(std::max(0, (pixels.width() - whole.width()) / 2) / ratio,
                         std::max(0, (pixels.height() - whole.height()) / 2) / ratio);
    painter.drawImage(origin, part);
}

void PreviewView::paintEvent(QPaintEvent *)
{
    ++repaints;
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, palette().color(QPalette::Dark));
    if (!shown.size.isEmpty()) {
        if (oneToOne)
            PaintWhole(painter, area);
        else
            PaintFitted(painter, area);
    } else if (!shown.frozen.isNull()) {
        // A kept look covers the viewport from its corner, so it is drawn there unscaled, and it
        // wins over a message.
        painter.drawImage(QPoint(0, 0), shown.frozen);
    } else if (!shown.message.isEmpty()) {
        PaintText(painter, area, shown.message);
    }
}

// The preview's picture area: a picture fitted to the area, or at Actual Size
// (1:1) with scroll bars, panning by dragging and a picture viewer's keys.
// It shows what the window hands it and decodes nothing itself.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QTimer>
#include <functional>

struct PreviewViewPicture {
    QSize size;         // the picture's size at 1:1; empty when there is none
    QImage whole;       // the picture at 1:1; null while it is not held
    QImage fitted;      // the picture fitted to the area
    QImage frozen;      // the area's look kept while a newer picture is made
    QString message;    // shown when there is neither a picture nor a kept look
    QString noWhole;    // shown at 1:1 when the whole picture cannot be had
};

class PreviewView : public QAbstractScrollArea {
public:
    explicit PreviewView(QWidget *parent);

    // Shows a picture (and the zoom) from the next paint on.
    void Show(PreviewViewPicture picture, bool oneToOne);
    const PreviewViewPicture &Shown() const { return shown; }
    bool OneToOne() const { return oneToOne; }
    // The picture fitted to other bounds, asked when the area's size changed;
    // the window sets it. While the area is being resized the picture shown
    // is stretched to the new size and the exact one asked once the size has
    // held still for kRefitPause: fitting a large picture takes longer than
    // a resizing hand waits between steps.
    std::function<QImage(QSize bounds)> fitTo;
    static constexpr int kRefitPause = 120;  // ms
    // Whether a stretched picture waits for its exact fitting.
    bool RefitPending() const { return refit.isActive(); }
    // The picture area in device pixels: at 1:1 one picture pixel is one
    // pixel of the screen, on a scaled screen too.
    QSize AreaPixels() const;
    // The area's paints so far.
    int Repaints() const { return repaints; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int, int) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void UpdateScrollBars();
    void PaintFitted(QPainter &painter, const QRect &area);
    void Refit();
    void PaintWhole(QPainter &painter, const QRect &area);
    void PaintText(QPainter &painter, const QRect &area, const QString &text);

    PreviewViewPicture shown;
    QTimer refit;
    bool oneToOne = false;
    int repaints = 0;
    bool dragging = false;
    QPointF dragFrom;
    QPoint dragScroll;
};

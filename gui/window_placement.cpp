/*
 * Fits a stored window rectangle to the screens that exist now. Both public fitting functions
 * choose one target screen from the stored frame, cut the size to it, and move the result only
 * when the part that must be visible is not covered by the screens taken together. The rectangles
 * pair an outer position with an inner size, so the title bar height is added wherever the whole
 * frame counts.
 */
#include "gui/window_placement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace {

int64_t Area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : int64_t(rect.width()) * rect.height();
}

// How far a point lies outside a rectangle (0 inside), squared.
int64_t DistanceSquared(const QPoint &point, const QRect &rect)
{
    // QRect's right() is left + width - 1: on a screen 1920 wide starting at 0, x = 1919 gives 0
    // and x = 1920 gives 1.
    const int64_t dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const int64_t dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

// The screen the window lies most on; without overlap, the nearest one.
QRect TargetScreen(const QRect &frame, const QList<QRect> &screens)
{
    QRect best = screens.first();
    int64_t bestArea = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (const QRect &screen : screens) {
        const int64_t area = Area(frame.intersected(screen));
        const int64_t distance = DistanceSquared(frame.center(), screen);
        // Distance counts only until some screen overlaps the frame; on equal areas the earlier
        // screen stays.
        if (area > bestArea || (bestArea == 0 && area == 0 && distance < bestDistance)) {
            best = screen;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

QRect FrameOf(const QRect &placement)
{
    return QRect(placement.x(), placement.y(), placement.width(), placement.height() + AssumedTitleBarHeight);
}

bool WithinScreens(const QRect &area, const QList<QRect> &screens)
{
    QRegion all;
    for (const QRect &screen : screens)
        all += screen;
    // Testing against the union lets a window span two adjoining screens.
    return QRegion(area).subtracted(all).isEmpty();
}

// The placement moved so that its frame lies on the screen, as far as it fits.
QRect MovedOnto(const QRect &placement, const QRect &screen)
{
    const QRect frame = FrameOf(placement);
    // The outer max wins when the frame is wider than the screen, keeping its left edge visible.
    // On a screen 0 to 1919, a frame 400 wide at x = 1800 moves to 1520.
    const int x = std::max(screen.left(), std::min(frame.x(), screen.x() + screen.width() - frame.width()));
    const int y = std::max(screen.top(), std::min(frame.y(), screen.y() + screen.height() - frame.height()));
    return QRect(QPoint(x, y), placement.size());
}

} // namespace

QRect KeptOnScreens(const QRect &stored, const QList<QRect> &availableScreens)
{
    if (availableScreens.isEmpty())
        return stored;
    const QRect screen = TargetScreen(FrameOf(stored), availableScreens);
    QRect placement = stored;
    placement.setWidth(std::min(stored.width(), screen.width()));
    const QRect titleBar(placement.x(), placement.y(), placement.width(), AssumedTitleBarHeight);
    return WithinScreens(titleBar, availableScreens) ? placement : MovedOnto(placement, screen);
}

QRect WhollyOnScreens(const QRect &stored, const QList<QRect> &availableScreens)
{
    if (availableScreens.isEmpty())
        return stored;
    const QRect screen = TargetScreen(FrameOf(stored), availableScreens);
    QRect placement = stored;
    // The title bar needs its share: a screen 1080 high leaves at most 1050 for the inner height.
    placement.setSize(stored.size().boundedTo(QSize(screen.width(), screen.height() - AssumedTitleBarHeight)));
    return WithinScreens(FrameOf(placement), availableScreens) ? placement : MovedOnto(placement, screen);
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

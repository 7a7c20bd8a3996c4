/*
 * Multiplies designed pixels by the application font's size over 9 points, but never by less than
 * 1.
 */
#include "gui/font_scale.h"

#include <QApplication>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDesignedPointSize = 9.0;

} // namespace

double FontScale()
{
    const QFont font = QApplication::font();
    // A font set in pixels reports -1 points; QFontInfo then supplies the size.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return std::max(1.0, points / kDesignedPointSize);
}

int Scaled(int pixels)
{
    // At 12 points, 25 pixels become 33.
    return static_cast<int>(std::lround(pixels * FontScale()));
}

QRect Scaled(const QRect &designed)
{
    return QRect(Scaled(designed.x()), Scaled(designed.y()), Scaled(designed.width()), Scaled(designed.height()));
}

QSize Scaled(const QSize &designed)
{
    return QSize(Scaled(designed.width()), Scaled(designed.height()));
}

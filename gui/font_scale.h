// The windows' designed pixel geometry belongs to the default interface font
// (9 points); a larger desktop font scales it by the ratio of the sizes, so
// texts keep fitting their controls. At the default font or a smaller one it
// stays as designed.
#pragma once

#include <QRect>
#include <QSize>

double FontScale();
int Scaled(int pixels);
QRect Scaled(const QRect &designed);
QSize Scaled(const QSize &designed);

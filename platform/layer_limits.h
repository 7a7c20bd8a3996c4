// The largest drawing layer: the raster engine's coordinates are 16-bit, and
// a pixel budget makes an absurd size fail instead of exhausting memory. The
// same limits are the one rule for the size of a watermark picture.
#pragma once

#include <QtGlobal>

inline constexpr int MaxLayerSide = 32767;
inline constexpr qint64 MaxLayerPixels = qint64(1) << 26;   // 256 MB a layer

// Decoding a JPEG encoding in memory at a reduced size: libjpeg's DCT scaling
// makes the smaller picture straight from the coefficients, so a large
// encoding is never decoded whole to be shown small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Where the decoded rows go: asked once with the decoded size, it returns the
// first row (4 bytes a pixel) and sets the distance between rows; null stops.
using JpegPixelsFor = std::function<uint8_t *(int width, int height, size_t &stride)>;

// Decodes the encoding at the smallest scale n/8 (n = 1..8) whose picture
// still covers boundsWidth x boundsHeight (whole size when none does), top
// row first, each pixel blue, green, red, 0xff. False when the encoding does
// not decode or the destination refuses.
bool ReadJpegScaled(const uint8_t *bytes, size_t count, int boundsWidth, int boundsHeight,
                    const JpegPixelsFor &pixelsFor);

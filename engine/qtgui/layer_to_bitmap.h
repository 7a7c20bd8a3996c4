// Hands drawing layers to FreeImage and lays the results over the picture.
#pragma once

#include "platform/qtgui/drawing.h"

#include <FreeImage.h>

// A 32-bit FreeImage bitmap of the layer's size holding its pixels with
// straight (not premultiplied) alpha, the same pixels a PNG of the layer
// would give; null when the layer is null or the bitmap cannot be made.
FIBITMAP *LayerToBitmap(const Layer &layer);

// The bitmap itself when it is 24-bit, else its 24-bit conversion (the given
// bitmap is then unloaded; null when the conversion fails).
FIBITMAP *ReplacedBy24Bits(FIBITMAP *bitmap);

// Blends a 32-bit overlay over the 24-bit picture with its top-left at
// (x, y), by FreeImage_Composite on that region only: the rest of the picture
// is what a transparent overlay of the picture's size would leave. False, the
// picture unchanged, when the overlay does not fit there.
bool CompositeOverlay(FIBITMAP *picture, FIBITMAP *overlay, int x, int y);

// Pictures of the preview as the window shows them, made on the render thread.
#pragma once

#include <FreeImage.h>
#include <QByteArray>
#include <QImage>
#include <QSize>

// The bitmap as an image over its own pixels, top row first: a grey 8-bit
// bitmap, 24-bit and 32-bit ones are shown as they are (flipped in place);
// other depths are converted first. Takes the bitmap over; the image unloads
// it when its last copy goes. Null for a null bitmap.
QImage ShownImage(FIBITMAP *bitmap);

// The image reduced to fit within `bounds` (aspect kept, never enlarged),
// averaging whole blocks of pixels and then filtering smoothly, so a large
// picture is never copied whole to another format. The image itself when it
// already fits.
QImage FittedImage(const QImage &image, QSize bounds);

// The size an image of `size` is shown at to fit within `bounds`.
QSize FittedSize(QSize size, QSize bounds);

// A JPEG encoding of a picture of `size` decoded straight to the size that
// fits within `bounds`: scaled while decoding to the nearest size that still
// covers it, then filtered smoothly, so the whole picture is never decoded.
// Null when the encoding does not decode.
QImage FittedJpegImage(const QByteArray &encoded, QSize size, QSize bounds);

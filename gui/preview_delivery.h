// The render thread's half of the preview window: a finished render made into
// the images the window shows, for the view's size its request named, on the
// render thread, so that the window's thread only paints.
#pragma once

#include "engine/preview/preview_render.h"
#include "engine/preview/preview_request.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

enum class PreviewDeliveredKind {
    Output,  // the output: its encoding, fitted to the view or decoded whole
    Draft,   // a draft at the view's scale (fitted and size only)
    Whole,   // the whole decoding of an output already shown (after only)
};

struct PreviewDelivered {
    PreviewDeliveredKind kind = PreviewDeliveredKind::Output;
    QByteArray encoded;   // the output's encoding
    int32_t formatId = -1;
    QSize size;           // the output's size; empty when there is no picture
    QImage after;         // the output at 1:1; null when not decoded whole
    QImage fitted;        // the output fitted to the request's view
    QImage before;        // the input as loaded, when asked for
    QImage fittedBefore;  // that input fitted to the request's view
    int64_t bytes = 0;    // the size the output file would have
    FileFault fault = FileFault::None;
};

// Whether the fitted view shows an encoding of `size` reduced straight from
// the encoding; one that fits whole is shown as decoded whole.
bool DecodedReduced(int32_t formatId, QSize size, QSize bounds);

// The output fitted to `bounds`: from the whole picture when it is held,
// else from the encoding (a JPEG decoded straight to the reduced size).
QImage FittedOutput(const QByteArray &encoded, int32_t formatId, QSize size, const QImage &whole, QSize bounds);

// On the render thread: the picture as the window shows it (it takes the
// picture's bitmaps over). An encoding that does not decode is refused as
// the written file would be.
PreviewDelivered DeliveredPictures(PreviewPicture picture, const PreviewRequest &request);

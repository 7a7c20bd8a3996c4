/*
 * Turns a finished render into the images the preview window paints. DeliveredPictures takes both
 * bitmaps over first, then returns early for a whole decoding or a draft. Otherwise it fits the
 * output to the view, and DecodedReduced decides whether that starts from whole pixels or straight
 * from the JPEG encoding.
 */
#include "gui/preview_delivery.h"

#include "gui/preview_picture.h"

bool DecodedReduced(int32_t formatId, QSize size, QSize bounds)
{
    return formatId == FIF_JPEG && FittedSize(size, bounds) != size;
}

QImage FittedOutput(const QByteArray &encoded, int32_t formatId, QSize size, const QImage &whole, QSize bounds)
{
    if (whole.isNull() || DecodedReduced(formatId, size, bounds))
        return FittedJpegImage(encoded, size, bounds);
    return FittedImage(whole, bounds);
}

PreviewDelivered DeliveredPictures(PreviewPicture picture, const PreviewRequest &request)
{
    PreviewDelivered result;
    // Both bitmaps become images before the first return, so each path below hands on or drops
    // their memory with the images.
    result.after = ShownImage(picture.after);
    result.before = ShownImage(picture.before);
    result.bytes = picture.encodedBytes;
    result.fault = picture.fault;
    if (picture.fault == FileFault::None) {
        result.encoded = picture.encoded;
        result.formatId = picture.formatId;
        result.size = QSize(picture.width, picture.height);
    }
    const QSize bounds(request.fitWidth, request.fitHeight);
    if (!request.decode.isEmpty()) {
        result.kind = PreviewDeliveredKind::Whole;
        return result;
    }
    if (picture.draft) {
        result.kind = PreviewDeliveredKind::Draft;
        result.fitted = FittedImage(result.after, bounds);
        result.after = QImage();
        return result;
    }
    if (request.Fitted() && !result.before.isNull())
        result.fittedBefore = FittedImage(result.before, bounds);
    if (result.size.isEmpty() || !request.Fitted())
        return result;
    // For a view of 800 x 600, a 640 x 480 JPEG is decoded whole here, while a 4000 x 3000 one is
    // left to FittedOutput.
    if (result.after.isNull() && !DecodedReduced(result.formatId, result.size, bounds)) {
        // A refusal shows as no picture.
        result.after = ShownImage(DecodeEncoding(result.encoded, result.formatId).bitmap);
    }
    result.fitted = FittedOutput(result.encoded, result.formatId, result.size, result.after, bounds);
    // Size, encoding and picture are cleared together with the fault; the input's images and the
    // byte count stay.
    if (result.fitted.isNull()) {
        result.size = QSize();
        result.encoded.clear();
        result.after = QImage();
        result.fault = FileFault::CannotDecode;
    }
    return result;
}

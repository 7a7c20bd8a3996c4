#include "engine/streamed_targa.h"

#include "engine/file_faults.h"
#include "engine/jpeg_writer.h"
#include "engine/targa_read.h"
#include "engine/targa_rows.h"

#include <FreeImage.h>
#include <vector>

namespace {

using LineConversion = void (*)(BYTE *target, BYTE *source, int width, RGBQUAD *palette);

void From8To24(BYTE *t, BYTE *s, int width, RGBQUAD *palette) { FreeImage_ConvertLine8To24(t, s, width, palette); }
void From16To24(BYTE *t, BYTE *s, int width, RGBQUAD *) { FreeImage_ConvertLine16To24_555(t, s, width); }
void From16To8(BYTE *t, BYTE *s, int width, RGBQUAD *) { FreeImage_ConvertLine16To8_555(t, s, width); }
void From24To8(BYTE *t, BYTE *s, int width, RGBQUAD *) { FreeImage_ConvertLine24To8(t, s, width); }
void From32To8(BYTE *t, BYTE *s, int width, RGBQUAD *) { FreeImage_ConvertLine32To8(t, s, width); }

// How a loaded depth becomes the output depth, line by line, as the depth
// stage's FreeImage conversion does it; null: the rows go as they are.
struct DepthStep {
    unsigned loaded;
    int output;
    LineConversion convert;
};

const DepthStep kSteps[] = {
    {8, 8, nullptr},
    {24, 24, nullptr},
    {32, 24, nullptr},  // the writer leaves the alpha byte out
    {8, 24, From8To24},
    {16, 24, From16To24},
    {16, 8, From16To8},
    {24, 8, From24To8},
    {32, 8, From32To8},
};

const DepthStep *StepFor(const TargaLayout &layout, int outputBpp)
{
    for (const DepthStep &step : kSteps)
        if (step.loaded == TargaBitmapDepth(layout) && step.output == outputBpp)
            return &step;
    return nullptr;
}

struct StreamedRows {
    TargaRowReader reader;
    FIBITMAP *loaded = nullptr;  // one line of the loaded bitmap: palette, stamp
    const DepthStep *step = nullptr;
    std::vector<uint8_t> row;
    std::vector<uint8_t> converted;
    bool failed = false;
};

const uint8_t *NextRow(void *context, int index)
{
    auto *rows = static_cast<StreamedRows *>(context);
    const TargaLayout &layout = rows->reader.layout;
    // The encoder's row index counts from the top, the file's from its origin.
    const int fileRow = TargaTopToBottom(layout) ? index : layout.height - 1 - index;
    if (!rows->failed && !ReadTargaRow(rows->reader, fileRow, rows->row.data()))
        rows->failed = true;
    if (!rows->step->convert)
        return rows->row.data();
    rows->step->convert(rows->converted.data(), rows->row.data(), layout.width, FreeImage_GetPalette(rows->loaded));
    return rows->converted.data();
}

// What the encoder is told of the picture: the loaded bitmap itself when the
// depth stays, else a plain bitmap of the output depth, as the depth stage's
// conversion makes it (resolution kept, thumbnail dropped).
FIBITMAP *DescriptionFor(FIBITMAP *loaded, const TargaLayout &layout, const DepthStep &step)
{
    if (!step.convert)
        return loaded;
    FIBITMAP *description = FreeImage_Allocate(layout.width, 1, step.output, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                               FI_RGBA_BLUE_MASK);
    if (description) {
        FreeImage_SetDotsPerMeterX(description, FreeImage_GetDotsPerMeterX(loaded));
        FreeImage_SetDotsPerMeterY(description, FreeImage_GetDotsPerMeterY(loaded));
    }
    return description;
}

} // namespace

bool StreamsToJpeg(const TargaLayout &layout, int outputBpp) { return StepFor(layout, outputBpp) != nullptr; }

uint64_t StreamBytes(const TargaLayout &layout)
{
    // A row as read, a converted row and the reader's window.
    return uint64_t(layout.width) * 4 * 2 + (1u << 20);
}

EncodedOutput StreamTargaToJpeg(FILE *file, int64_t size, const TargaLayout &layout, int outputBpp,
                                int32_t flags, const QString &folder)
{
    StreamedRows rows;
    rows.step = StepFor(layout, outputBpp);
    rows.loaded = AllocateTargaBitmap(file, size, ReadFileAt, layout, true);
    FIBITMAP *description = rows.loaded ? DescriptionFor(rows.loaded, layout, *rows.step) : nullptr;
    if (!description) {
        FreeImage_Unload(rows.loaded);
        NoteFileFault(FileFault::OutOfMemory);
        return {};
    }
    rows.reader = OpenTargaRows(file, size, ReadFileAt, layout);
    rows.row.resize(size_t(layout.width) * 4);
    rows.converted.resize(size_t(layout.width) * 3);
    EncodedOutput output = EncodeJpegRowsToTemporaryFile(description, layout.height, JpegRows{&rows, NextRow}, flags,
                                                         folder);
    if (description != rows.loaded)
        FreeImage_Unload(description);
    FreeImage_Unload(rows.loaded);
    if (rows.failed && !output.temporaryPath.isEmpty()) {
        DiscardEncodedOutput(output);
        NoteFileFault(FileFault::CannotDecode);
        output.loaded = true;
    }
    return output;
}

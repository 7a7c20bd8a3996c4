#include "engine/run/streamed_targa.h"

#include "engine/records/job_record.h"
#include "platform/memory_budget.h"

#include "engine/records/file_faults.h"
#include "engine/output/jpeg_writer.h"
#include "engine/stages/pixel_stages.h"
#include "engine/stages/stage_memory.h"
#include "engine/targa/targa_read.h"
#include "engine/targa/targa_rows.h"
#include "platform/console.h"
#include "platform/processors.h"

#include <FreeImage.h>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <optional>
#include <thread>
#include <utility>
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

// Rows travel from the reading thread to the encoder in blocks of about
// this many bytes, through a ring of a few blocks.
constexpr size_t kBlockBytes = 256 * 1024;
constexpr int kRingBlocks = 4;
// Smaller pictures are read a row at a time on the encoder's own thread.
constexpr int64_t kThreadedBytes = 4 << 20;

struct StreamedRows {
    TargaRowReader reader;
    FIBITMAP *loaded = nullptr;  // one line of the loaded bitmap: palette, stamp
    const DepthStep *step = nullptr;
    const RunRecord *run = nullptr;  // set: the stages on rows work on each band
    FileJobRecord job;         // the reading thread's copy, for the output depth
    bool reversed = false;           // the bottom row goes first
    bool wholeBlocks = false;        // a block's rows come with one read, in file order
    bool blocksUpward = false;       // ... which is the encoder's order backwards
    bool rowsMayPass = false;        // rows the stages on rows leave alone skip the band
    FileFault stageFault = FileFault::None;  // why a band's stages failed
    RowStagesState state;            // what the stages prepared for the file
    size_t rowBytes = 0;         // a row as the encoder takes it
    int blockRows = 1;
    std::vector<uint8_t> read;   // a row as read, before its depth conversion
    int ringBlocks = 1;
    std::vector<uint8_t> ring;   // ringBlocks blocks of blockRows rows
    bool failed = false;         // the source failed; later rows are blank

    // Shared with the reading thread; rows below produced are ready, rows
    // below released may be overwritten.
    std::mutex mutex;
    std::condition_variable changed;
    int produced = 0;
    int released = 0;
    bool stop = false;

    uint8_t *Slot(int index)
    {
        const int block = (index / blockRows) % ringBlocks;
        return ring.data() + (size_t(block) * size_t(blockRows) + size_t(index % blockRows)) * rowBytes;
    }

    // Where the encoder's row index lies in the ring.
    uint8_t *RowAt(int index)
    {
        if (!blocksUpward)
            return Slot(index);
        const int first = index - index % blockRows;
        const int end = std::min(reader.layout.height, first + blockRows);
        return Slot(first + (end - 1 - index));
    }
};

// The file row that the encoder's row index (counted from the top) comes
// from, read into target at the loaded depth; blank once the source failed.
void ReadRow(StreamedRows &rows, int index, uint8_t *target)
{
    const TargaLayout &layout = rows.reader.layout;
    const bool topFirst = TargaTopToBottom(layout) != rows.reversed;
    const int fileRow = topFirst ? index : layout.height - 1 - index;
    if (rows.failed || !ReadTargaRow(rows.reader, fileRow, target)) {
        rows.failed = true;
        std::fill_n(target, size_t(layout.width) * (TargaBitmapDepth(layout) / 8), uint8_t(0));
    }
}

// Puts the encoder's row index (counted from the top) into its ring slot,
// through the depth conversion when there is one.
void ProduceRow(StreamedRows &rows, int index)
{
    const TargaLayout &layout = rows.reader.layout;
    uint8_t *slot = rows.Slot(index);
    uint8_t *target = rows.step->convert ? rows.read.data() : slot;
    ReadRow(rows, index, target);
    if (rows.step->convert)
        rows.step->convert(slot, target, layout.width, FreeImage_GetPalette(rows.loaded));
}

// A bitmap of count lines laid out as the loaded one (depth, masks, palette,
// transparency), its pixels left to be filled.
FIBITMAP *BandLike(FIBITMAP *loaded, int count)
{
    FIBITMAP *band = FreeImage_Allocate(int(FreeImage_GetWidth(loaded)), count, int(FreeImage_GetBPP(loaded)),
                                        FreeImage_GetRedMask(loaded), FreeImage_GetGreenMask(loaded),
                                        FreeImage_GetBlueMask(loaded));
    if (!band)
        return nullptr;
    if (FreeImage_GetColorsUsed(loaded) > 0)
        std::copy_n(FreeImage_GetPalette(loaded), FreeImage_GetColorsUsed(loaded), FreeImage_GetPalette(band));
    if (FreeImage_IsTransparent(loaded))
        FreeImage_SetTransparencyTable(band, FreeImage_GetTransparencyTable(loaded),
                                       int(FreeImage_GetTransparencyCount(loaded)));
    return band;
}

// The encoder's rows first to end through the stages on rows: read into a
// band at the loaded depth, the stages applied to it as a whole picture's,
// its lines (bottom-up) put into their ring slots.
void ProduceBand(StreamedRows &rows, int first, int end)
{
    const int count = end - first;
    FIBITMAP *band = BandLike(rows.loaded, count);
    FileFault fault = FileFault::StageFailed;
    if (band) {
        for (int index = first; index < end; ++index)
            ReadRow(rows, index, FreeImage_GetScanLine(band, end - 1 - index));
        const PictureResult staged = ApplyRowStages(
            band, RowBand{first, rows.reader.layout.width, rows.reader.layout.height, &rows.state}, *rows.run, rows.job);
        band = staged.bitmap;
        if (staged.fault != FileFault::None)
            fault = staged.fault;
    }
    if (!band || FreeImage_GetLine(band) < rows.rowBytes) {
        if (rows.stageFault == FileFault::None)
            rows.stageFault = fault;
        for (int index = first; index < end; ++index)
            std::fill_n(rows.RowAt(index), rows.rowBytes, uint8_t(0));
    } else {
        for (int index = first; index < end; ++index)
            std::copy_n(FreeImage_GetScanLine(band, end - 1 - index), rows.rowBytes, rows.RowAt(index));
    }
    FreeImage_Unload(band);
}

// The encoder's rows first to end with one read: the file rows they come
// from lie one after the other, in the encoder's order or against it.
void ProduceBlock(StreamedRows &rows, int first, int end)
{
    const TargaLayout &layout = rows.reader.layout;
    const int firstFileRow = rows.blocksUpward ? layout.height - end : first;
    if (rows.failed || !ReadTargaRows(rows.reader, firstFileRow, end - first, rows.Slot(first))) {
        rows.failed = true;
        std::fill_n(rows.Slot(first), size_t(end - first) * rows.rowBytes, uint8_t(0));
    }
}

void ProduceRows(StreamedRows &rows, int first, int end)
{
    const TargaLayout &layout = rows.reader.layout;
    if (rows.run
        && !(rows.rowsMayPass
             && RowStagesLeaveRows(RowBand{first, layout.width, layout.height, &rows.state}, end - first, *rows.run,
                                   rows.job))) {
        ProduceBand(rows, first, end);
        return;
    }
    if (rows.wholeBlocks) {
        ProduceBlock(rows, first, end);
        return;
    }
    for (int index = first; index < end; ++index)
        ProduceRow(rows, index);
}

// The reading thread: a block at a time, as soon as the encoder has let go of
// the block it lands in.
void ReadAhead(StreamedRows &rows)
{
    const int height = rows.reader.layout.height;
    for (int first = 0; first < height; first += rows.blockRows) {
        {
            std::unique_lock lock(rows.mutex);
            rows.changed.wait(lock, [&] { return rows.stop || first - rows.released < rows.ringBlocks * rows.blockRows; });
            if (rows.stop)
                return;
        }
        const int end = std::min(height, first + rows.blockRows);
        ProduceRows(rows, first, end);
        std::lock_guard lock(rows.mutex);
        rows.produced = end;
        rows.changed.notify_all();
    }
}

// The same without a reading thread: each block is read when the encoder
// reaches its first row.
const uint8_t *NextRowOfBlock(void *context, int index)
{
    auto *rows = static_cast<StreamedRows *>(context);
    if (index % rows->blockRows == 0)
        ProduceRows(*rows, index, std::min(rows->reader.layout.height, index + rows->blockRows));
    return rows->RowAt(index);
}

const uint8_t *NextRow(void *context, int index)
{
    auto *rows = static_cast<StreamedRows *>(context);
    if (index % rows->blockRows == 0) {
        std::unique_lock lock(rows->mutex);
        // Starting a block lets go of the one before it.
        rows->released = index;
        rows->changed.notify_all();
        rows->changed.wait(lock, [&] { return rows->produced > index; });
    }
    return rows->RowAt(index);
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

uint64_t StreamedPeakBytes(const TargaLayout &layout, int outputBpp, const RunRecord &run,
                           const FileJobRecord &job)
{
    const bool rowStages = RowStagesOn(run, job);
    // A row as read, the ring of blocks and the reader's window; with stages
    // on rows a band at up to 4 bytes a pixel for each block's bytes at one,
    // and the copies of it two stages may hold at once.
    uint64_t bands = rowStages ? 3 * 4 * (kBlockBytes + uint64_t(layout.width) * 4) : 0;
    // A frame's tile within a band: its layers at 32 bits, the band's region
    // under it and the blend at 24 (engine/stages/stage_memory.h counts a whole tile).
    if (run.settings.FrameSettings.doFrame != DoFrame::None)
        bands += 14 * 4 * (kBlockBytes + 2048 * 4);
    // The file's watermark, held while its rows pass, and its part of a band.
    if (run.settings.WatermarkSettings.doWatermark != DoWatermark::None)
        bands += DrawingStageBytes(uint64_t(layout.width), uint64_t(layout.height), 24, run);
    return uint64_t(layout.width) * 4 * 2 + kRingBlocks * kBlockBytes + (1u << 20) + bands
        + JpegEncoderBytes(uint64_t(layout.width), uint64_t(layout.height), unsigned(outputBpp), run.job.jpegOptions);
}

EncodedOutput StreamTargaToJpeg(FILE *file, int64_t size, const TargaLayout &layout,
                                std::vector<TargaRleCursor> rowStarts, const RunRecord &run,
                                const FileJobRecord &job, const FolderHandle &folder)
{
    StreamedRows rows;
    rows.step = StepFor(layout, job.outputBpp);
    rows.job = job;
    rows.reversed = RowOrderReversed(run);
    if (RowStagesOn(run, job))
        rows.run = &run;
    if (const FileFault fault = rows.run ? PrepareRowStages(rows.state, layout.width, layout.height, run, rows.job)
                                         : FileFault::None;
        fault != FileFault::None) {
        ReleaseRowStages(rows.state);
        EncodedOutput failed;
        failed.loaded = true;
        failed.fault = fault;
        return failed;
    }
    rows.loaded = AllocateTargaBitmap(file, size, ReadFileAt, layout, true);
    FIBITMAP *description = nullptr;
    if (rows.loaded && rows.run)
        description = ApplyRowStages(FreeImage_Clone(rows.loaded),
                                     RowBand{0, layout.width, layout.height, &rows.state}, run, rows.job)
                          .bitmap;
    else if (rows.loaded)
        description = DescriptionFor(rows.loaded, layout, *rows.step);
    if (!description) {
        ReleaseRowStages(rows.state);
        FreeImage_Unload(rows.loaded);
        EncodedOutput failed;
        failed.fault = FileFault::OutOfMemory;
        return failed;
    }
    rows.reader = OpenTargaRows(file, size, ReadFileAt, layout);
    SetTargaRowStarts(rows.reader, std::move(rowStarts));
    rows.read.resize(size_t(layout.width) * 4);
    rows.rowBytes = size_t(layout.width) * (FreeImage_GetBPP(description) / 8);
    const bool large = int64_t(rows.rowBytes) * layout.height >= kThreadedBytes;
    // A reading thread helps only on a processor the run's workers leave
    // idle; with every processor encoding, it adds thread starts and
    // hand-overs, and each block is read on the encoder's thread instead.
    const bool threaded = large && ProcessorLeftIdle();
    rows.blockRows = large ? int(std::max<size_t>(1, kBlockBytes / rows.rowBytes)) : 1;
    rows.ringBlocks = threaded ? kRingBlocks : 1;
    rows.ring.resize(size_t(rows.ringBlocks) * size_t(rows.blockRows) * rows.rowBytes);
    // Rows that go to the encoder as they lie in the file come with one read
    // a block rather than one a row.
    rows.wholeBlocks = large && !rows.step->convert && TargaRowsReadTogether(layout);
    rows.blocksUpward = rows.wholeBlocks && TargaTopToBottom(layout) == rows.reversed;
    // A 24-bit picture that stays 24-bit takes its rows as read wherever the
    // stages on rows leave them alone (above and below a watermark).
    rows.rowsMayPass = rows.run && !rows.step->convert && TargaBitmapDepth(layout) == 24
        && FreeImage_GetBPP(description) == 24;
    std::thread reading;
    std::optional<ThreadAddressSpaceCharge> readingCharge;
    if (threaded) {
        readingCharge.emplace();
        try {
            reading = std::thread([&rows] {
                try {
                    ReadAhead(rows);
                } catch (const std::bad_alloc &) {
                    EndOutOfMemory();
                }
            });
        } catch (const std::system_error &) {
            // No thread to be had: each block is read when the encoder reaches it.
            readingCharge.reset();
        }
    }
    const JpegRows source{&rows, reading.joinable() ? NextRow : NextRowOfBlock};
    EncodedOutput output = EncodeJpegRowsToTemporaryFile(description, layout.height, source, run.job.jpegOptions, folder);
    if (reading.joinable()) {
        {
            std::lock_guard lock(rows.mutex);
            rows.stop = true;
            rows.changed.notify_all();
        }
        reading.join();
    }
    if (description != rows.loaded)
        FreeImage_Unload(description);
    ReleaseRowStages(rows.state);
    FreeImage_Unload(rows.loaded);
    if ((rows.failed || rows.stageFault != FileFault::None) && IsEncoded(output)) {
        DiscardEncodedOutput(output);
        output.fault = rows.failed ? FileFault::CannotDecode : rows.stageFault;
        output.loaded = true;
    }
    return output;
}

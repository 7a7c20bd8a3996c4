#include "engine/targa/targa_rows.h"

#include "engine/targa/grey_alpha.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// RLE data is read through a window this large; it holds any packet's pixels
// (at most 128 of 4 bytes) and, for narrow pictures, many rows at once.
constexpr int64_t kWindowBytes = 1 << 20;

int FileBytes(const TargaLayout &layout) { return (layout.depth + 7) / 8; }

int BitmapBytes(const TargaLayout &layout) { return int(TargaBitmapDepth(layout) / 8); }

// The most bytes one row's RLE data can take: a packet of its own per pixel,
// and a packet begun on the row before.
int64_t RowSpan(const TargaLayout &layout)
{
    return int64_t(layout.width + 1) * (FileBytes(layout) + 1);
}

// Count bytes at position through the window; null when the source ends first.
// Reading backwards (the rows of a bottom-up RLE file) the window is refilled
// to end one row's span after position, so that the row and those before it
// come along.
const uint8_t *WindowBytes(TargaRowReader &reader, int64_t position, int64_t count)
{
    if (position < reader.windowStart || position + count > reader.windowStart + reader.windowLength) {
        const int64_t capacity = int64_t(reader.window.size());
        const int64_t end = position + std::max(count, RowSpan(reader.layout));
        const bool backwards = position < reader.windowStart;
        reader.windowStart = backwards ? std::max<int64_t>(0, std::min(position, end - capacity)) : position;
        reader.windowLength = std::min(reader.size - reader.windowStart, capacity);
        if (reader.windowStart + reader.windowLength < position + count
            || !reader.readAt(reader.source, reader.windowStart, reader.window.data(), reader.windowLength)) {
            reader.windowLength = 0;
            return nullptr;
        }
    }
    return reader.window.data() + (position - reader.windowStart);
}

// Converts count file pixels to the bitmap's layout; out may be in itself
// when the pixel sizes are equal.
void ConvertPixels(const TargaLayout &layout, const uint8_t *in, int64_t count, uint8_t *out)
{
    if (IsGreyAlphaTarga(layout)) {
        for (int64_t i = 0; i < count; ++i)
            out[i] = in[2 * i];
    } else if (layout.depth == 15 || layout.depth == 16) {
        // The top bit is no colour: the bitmap's 5-5-5 words keep it clear.
        for (int64_t i = 0; i < count; ++i) {
            out[2 * i] = in[2 * i];
            out[2 * i + 1] = in[2 * i + 1] & 0x7f;
        }
    } else if (in != out) {
        std::memcpy(out, in, size_t(count) * size_t(FileBytes(layout)));
    }
}

void FillPixels(const uint8_t *pixel, int bytes, int64_t count, uint8_t *out)
{
    if (bytes == 1) {
        std::memset(out, *pixel, size_t(count));
        return;
    }
    for (int64_t i = 0; i < count; ++i, out += bytes)
        std::memcpy(out, pixel, size_t(bytes));
}

void Mirror(uint8_t *row, int width, int bytes)
{
    uint8_t *left = row;
    uint8_t *right = row + int64_t(width - 1) * bytes;
    for (; left < right; left += bytes, right -= bytes)
        std::swap_ranges(left, left + bytes, right);
}

// Decodes width pixels from the cursor on; out null only walks the packets.
bool DecodeRleRow(TargaRowReader &reader, uint8_t *out)
{
    const TargaLayout &layout = reader.layout;
    const int fileBytes = FileBytes(layout);
    const int bitmapBytes = BitmapBytes(layout);
    TargaRleCursor &cursor = reader.cursor;
    uint8_t pixel[4];
    for (int filled = 0; filled < layout.width;) {
        if (cursor.pending == 0) {
            const uint8_t *packet = WindowBytes(reader, cursor.position, 1);
            if (!packet)
                return false;
            cursor.pending = (*packet & 0x7f) + 1;
            cursor.repeat = *packet & 0x80;
            ++cursor.position;
        }
        const int take = std::min(cursor.pending, layout.width - filled);
        const uint8_t *data = WindowBytes(reader, cursor.position, int64_t(cursor.repeat ? 1 : take) * fileBytes);
        if (!data)
            return false;
        if (out && cursor.repeat) {
            ConvertPixels(layout, data, 1, pixel);
            FillPixels(pixel, bitmapBytes, take, out + int64_t(filled) * bitmapBytes);
        } else if (out) {
            ConvertPixels(layout, data, take, out + int64_t(filled) * bitmapBytes);
        }
        cursor.pending -= take;
        if (!cursor.repeat)
            cursor.position += int64_t(take) * fileBytes;
        else if (cursor.pending == 0)
            cursor.position += fileBytes;
        filled += take;
    }
    return true;
}

bool IndexRleRows(TargaRowReader &reader)
{
    reader.cursor = {reader.layout.pixelOffset, 0, false};
    reader.rowStarts.resize(size_t(reader.layout.height));
    for (int row = 0; row < reader.layout.height; ++row) {
        reader.rowStarts[size_t(row)] = reader.cursor;
        if (!DecodeRleRow(reader, nullptr))
            return false;
    }
    reader.nextRow = reader.layout.height;
    return true;
}

bool ReadRleRow(TargaRowReader &reader, int fileRow, uint8_t *out)
{
    if (fileRow != reader.nextRow) {
        if (reader.rowStarts.empty() && !IndexRleRows(reader))
            return false;
        reader.cursor = reader.rowStarts[size_t(fileRow)];
    }
    reader.nextRow = fileRow + 1;
    return DecodeRleRow(reader, out);
}

bool ReadRawRow(TargaRowReader &reader, int fileRow, uint8_t *out)
{
    const TargaLayout &layout = reader.layout;
    const int64_t rowBytes = int64_t(layout.width) * FileBytes(layout);
    const int64_t offset = layout.pixelOffset + fileRow * rowBytes;
    if (FileBytes(layout) == BitmapBytes(layout)) {
        if (!reader.readAt(reader.source, offset, out, rowBytes))
            return false;
        ConvertPixels(layout, out, layout.width, out);
        return true;
    }
    const uint8_t *data = WindowBytes(reader, offset, rowBytes);
    if (!data)
        return false;
    ConvertPixels(layout, data, layout.width, out);
    return true;
}

} // namespace

TargaRowReader OpenTargaRows(void *source, int64_t size, TargaReadAt readAt, const TargaLayout &layout)
{
    TargaRowReader reader;
    reader.source = source;
    reader.size = size;
    reader.readAt = readAt;
    reader.layout = layout;
    // Raw rows of the bitmap's own pixel size are read straight into place.
    if (IsRleTarga(layout) || FileBytes(layout) != BitmapBytes(layout))
        reader.window.resize(kWindowBytes);
    reader.cursor = {layout.pixelOffset, 0, false};
    return reader;
}

void SetTargaRowStarts(TargaRowReader &reader, std::vector<TargaRleCursor> rowStarts)
{
    if (rowStarts.size() == size_t(reader.layout.height))
        reader.rowStarts = std::move(rowStarts);
}

unsigned TargaBitmapDepth(const TargaLayout &layout)
{
    if (IsGreyAlphaTarga(layout))
        return 8;
    return layout.depth == 15 ? 16 : unsigned(layout.depth);
}

int TargaLineOfRow(const TargaLayout &layout, int fileRow)
{
    return TargaTopToBottom(layout) ? layout.height - 1 - fileRow : fileRow;
}

bool TargaRowsReadTogether(const TargaLayout &layout)
{
    return !IsRleTarga(layout) && FileBytes(layout) == BitmapBytes(layout) && !TargaRightToLeft(layout);
}

bool ReadTargaRows(TargaRowReader &reader, int firstFileRow, int count, uint8_t *out)
{
    const TargaLayout &layout = reader.layout;
    const int64_t rowBytes = int64_t(layout.width) * FileBytes(layout);
    if (!reader.readAt(reader.source, layout.pixelOffset + firstFileRow * rowBytes, out, rowBytes * count))
        return false;
    ConvertPixels(layout, out, int64_t(layout.width) * count, out);
    return true;
}

bool ReadTargaRow(TargaRowReader &reader, int fileRow, uint8_t *out)
{
    const bool read = IsRleTarga(reader.layout) ? ReadRleRow(reader, fileRow, out) : ReadRawRow(reader, fileRow, out);
    if (read && TargaRightToLeft(reader.layout))
        Mirror(out, reader.layout.width, BitmapBytes(reader.layout));
    return read;
}

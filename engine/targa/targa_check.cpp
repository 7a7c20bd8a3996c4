/*
 * Checks a Targa picture from header to footer before it is decoded. CheckedLayout reads the
 * header into a TargaLayout, measures the pixel data or walks its RLE packets, then follows the
 * footer's offsets. It reads through a TargaReadAt function, so files and memory blocks share one
 * check. The two loading functions run the check, reserve the memory and decode only when both
 * succeed, while CheckOpenTarga hands out the layout and the RLE row starts without decoding.
 */
#include "engine/targa/targa_check.h"

#include "engine/records/bitmap_memory.h"
#include "engine/targa/grey_alpha.h"
#include "engine/targa/targa_read.h"
#include "engine/targa/targa_rows.h"
#include "engine/targa/targa_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int64_t kHeaderSize = 18;
constexpr int64_t kFooterSize = 26;
constexpr int64_t kExtensionSize = 495;
constexpr int64_t kStampOffsetField = 486;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its NUL: 18 bytes

// Targa numbers are little-endian; building them byte by byte makes the host's byte order and
// alignment irrelevant.
uint16_t Word(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
// The upper word is widened before the shift, since a set top bit would not fit an int.
uint32_t Dword(const uint8_t *p) { return uint32_t(Word(p)) | uint32_t(Word(p + 2)) << 16; }

bool IsColourMapped(int type) { return type == 1 || type == 9; }
bool IsTrueColour(int type) { return type == 2 || type == 10; }
bool IsGrey(int type) { return type == 3 || type == 11; }

bool DepthFitsType(int type, int depth, int alphaBits)
{
    if (IsColourMapped(type))
        return depth == 8;
    if (IsTrueColour(type))
        return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (IsGrey(type))
        return depth == 8 || (depth == 16 && alphaBits == 8);
    return false;
}

bool IsMapEntrySize(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Walks the RLE packets of the pixel data: each packet must lie inside the
// file and no packet may run past the image's last pixel.
// With rowStarts, notes where each row of width pixels begins.
FileFault RleFault(void *source, int64_t size, TargaReadAt readAt, int64_t position,
                   int64_t pixels, int pixelBytes, int width, std::vector<TargaRleCursor> *rowStarts)
{
    TargaStreamReader reader{source, size, readAt, position, {}};
    int64_t done = 0;
    while (done < pixels) {
        const int64_t header = reader.position;
        uint8_t packet = 0;
        if (!reader.Read(&packet, 1))
            return FileFault::TruncatedRle;
        // The low seven bits hold the count less one and the top bit marks a repeat: 0x83 is one
        // stored pixel used four times, 0x03 is four stored pixels.
        const int64_t count = (packet & 0x7f) + 1;
        const bool repeat = packet & 0x80;
        // Tested before any row is noted, so no noted row starts past the last pixel and done ends
        // exactly at pixels. With width 10, done 7 and a packet of 15, rows begin at its pixels 3
        // and 13, with 12 and 2 pixels left in it. A row starting with the packet points at its
        // header instead.
        if (count > pixels - done)
            return FileFault::DamagedRle;
        // Every row that begins within this packet, at pixel k of it.
        for (int64_t k = (width - done % width) % width; rowStarts && k < count; k += width)
            rowStarts->push_back(k == 0 ? TargaRleCursor{header, 0, false}
                                        : TargaRleCursor{header + 1 + (repeat ? 0 : k * pixelBytes),
                                                         int(count - k), repeat});
        // The pixel bytes are skipped, not read, so the position has to be held against the size
        // afterwards.
        reader.position += (repeat ? 1 : count) * pixelBytes;
        if (reader.position > size)
            return FileFault::TruncatedRle;
        done += count;
    }
    return FileFault::None;
}

// A TGA 2.0 footer, when present, must point at an extension area and a
// postage stamp that lie inside the file.
bool FooterFits(void *source, int64_t size, TargaReadAt readAt, int pixelBytes)
{
    if (size < kFooterSize)
        return true;
    uint8_t footer[kFooterSize];
    if (!readAt(source, size - kFooterSize, footer, kFooterSize))
        return false;
    // The compared length includes the closing NUL. A file without the signature simply has no
    // footer and passes.
    if (std::memcmp(footer + 8, kFooterSignature, sizeof kFooterSignature) != 0)
        return true;
    const int64_t extension = Dword(footer);
    if (extension == 0)
        return true;
    // The whole extension area must lie between the header and the footer. The offsets are 64-bit
    // here, so the sum cannot wrap.
    if (extension < kHeaderSize || extension + kExtensionSize > size - kFooterSize)
        return false;
    uint8_t field[4];
    if (!readAt(source, extension + kStampOffsetField, field, 4))
        return false;
    const int64_t stamp = Dword(field);
    if (stamp == 0)
        return true;
    uint8_t stampSize[2];
    if (stamp < kHeaderSize || !readAt(source, stamp, stampSize, 2))
        return false;
    // The stamp starts with one byte each for width and height, then pixels as wide as the
    // picture's: 64 x 64 at 3 bytes takes 2 + 12288 bytes.
    return stamp + 2 + int64_t(stampSize[0]) * stampSize[1] * pixelBytes <= size;
}

// Borrows the caller's bytes, which must stay valid while anything reads through the block.
struct MemoryBlock {
    const uint8_t *data;
    int64_t size;
};

bool ReadMemoryAt(void *source, int64_t offset, void *buffer, int64_t length)
{
    const auto *block = static_cast<const MemoryBlock *>(source);
    // The length is compared with what is left after offset, as adding the two could overflow.
    if (offset < 0 || length < 0 || offset > block->size || length > block->size - offset)
        return false;
    std::memcpy(buffer, block->data + offset, size_t(length));
    return true;
}

unsigned StdioRead(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    return unsigned(fread(buffer, size, count, static_cast<FILE *>(handle)));
}

unsigned StdioWrite(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    return unsigned(fwrite(buffer, size, count, static_cast<FILE *>(handle)));
}

int StdioSeek(fi_handle handle, long offset, int origin)
{
    return fseek(static_cast<FILE *>(handle), offset, origin);
}

long StdioTell(fi_handle handle) { return ftell(static_cast<FILE *>(handle)); }

// The size of an open file; -1 when it cannot be told.
int64_t FileSize(FILE *file)
{
    // Leaves the stream at its end. ReadFileAt is not affected, as it names its own offset.
    return fseeko(file, 0, SEEK_END) == 0 ? int64_t(ftello(file)) : -1;
}

// A checked file may be decoded once what its conversion holds at most is
// reserved for it; None then, else why it may not.
FileFault Admitted(FileFault fault, const TargaLayout &layout, const PeakBytesOf &peak)
{
    // A fault goes out before the layout is looked at, because a failed check does not fill it in.
    if (fault != FileFault::None)
        return fault;
    const unsigned depth = TargaBitmapDepth(layout);
    // Without a peak function only the decoded bitmap itself is counted.
    return ReserveFilePeak(peak ? peak(layout.width, layout.height, depth)
                                : BitmapBytes(layout.width, layout.height, depth));
}

} // namespace

namespace {

FileFault CheckedLayout(void *source, int64_t size, TargaReadAt readAt, TargaLayout *layout,
                        std::vector<TargaRleCursor> *rowStarts)
{
    uint8_t header[kHeaderSize];
    if (size < kHeaderSize || !readAt(source, 0, header, kHeaderSize))
        return FileFault::NotTarga;
    TargaLayout found;
    found.imageType = header[2];
    found.width = Word(header + 12);
    found.height = Word(header + 14);
    found.depth = header[16];
    found.descriptor = header[17];
    const int idLength = header[0];
    const int mapType = found.mapType = header[1];
    const int mapFirst = found.mapFirst = Word(header + 3);
    const int mapLength = found.mapLength = Word(header + 5);
    const int mapEntryBits = found.mapEntryBits = header[7];

    if (!IsColourMapped(found.imageType) && !IsTrueColour(found.imageType) && !IsGrey(found.imageType))
        return FileFault::NotTarga;
    if (found.width == 0 || found.height == 0)
        return FileFault::EmptyPicture;
    // The alpha bits are taken from found, so its fields have to be filled in before this test.
    if (!DepthFitsType(found.imageType, found.depth, TargaAlphaBits(found)))
        return FileFault::UnsupportedDepth;
    if (mapType > 1 || (IsColourMapped(found.imageType) && mapType != 1))
        return FileFault::UnreadableColourMap;
    int64_t mapBytes = 0;
    if (mapType == 1) {
        if (mapLength == 0 || !IsMapEntrySize(mapEntryBits))
            return FileFault::UnreadableColourMap;
        // An 8-bit index reaches 256 entries at most: first 16 with length 240 just fits, length
        // 241 does not.
        if (IsColourMapped(found.imageType) && mapFirst + mapLength > 256)
            return FileFault::UnreadableColourMap;
        // Entries take whole bytes, so one of 15 bits counts as 2.
        mapBytes = int64_t(mapLength) * ((mapEntryBits + 7) / 8);
    }
    found.mapOffset = kHeaderSize + idLength;
    found.pixelOffset = found.mapOffset + mapBytes;
    if (found.pixelOffset > size)
        return FileFault::TruncatedPixels;

    // A colour map that a true-colour or grey file carries is skipped: its
    // pixels follow it.

    const int pixelBytes = (found.depth + 7) / 8;
    // Widened before multiplying: 65535 x 65535 is beyond a 32-bit int.
    const int64_t pixels = int64_t(found.width) * found.height;
    // Packed data has no length known in advance, so it is walked; raw data needs only a
    // multiplication.
    if (IsRleTarga(found)) {
        const FileFault rle =
            RleFault(source, size, readAt, found.pixelOffset, pixels, pixelBytes, found.width, rowStarts);
        if (rle != FileFault::None)
            return rle;
    } else if (found.pixelOffset + pixels * pixelBytes > size) {
        return FileFault::TruncatedPixels;
    }
    if (!FooterFits(source, size, readAt, pixelBytes))
        return FileFault::DamagedFooter;
    // Written only on success. After a fault the layout is untouched, but rowStarts may already
    // hold rows noted before the damage.
    if (layout)
        *layout = found;
    return FileFault::None;
}

} // namespace

FileFault TargaFault(void *source, int64_t size, TargaReadAt readAt, TargaLayout *layout)
{
    return CheckedLayout(source, size, readAt, layout, nullptr);
}

bool CheckTarga(void *source, int64_t size, TargaReadAt readAt, TargaLayout *layout)
{
    return TargaFault(source, size, readAt, layout) == FileFault::None;
}

bool ReadFileAt(void *file, int64_t offset, void *buffer, int64_t length)
{
    const int descriptor = fileno(static_cast<FILE *>(file));
    auto *bytes = static_cast<uint8_t *>(buffer);
    while (length > 0) {
        // pread neither uses nor moves the file's position. It may return fewer bytes than asked,
        // so the loop carries on from there; 0 means the file ended early and counts as failure.
        const ssize_t read = pread(descriptor, bytes, size_t(length), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        bytes += read;
        offset += read;
        length -= read;
    }
    return true;
}

FileFault CheckOpenTarga(FILE *file, int64_t &size, TargaLayout &layout, std::vector<TargaRleCursor> *rowStarts)
{
    size = FileSize(file);
    return size < 0 ? FileFault::CannotOpen : CheckedLayout(file, size, ReadFileAt, &layout, rowStarts);
}

bool ReadTargaSize(FILE *file, int &width, int &height)
{
    // Looks at the header alone: type, depth and pixel data go unchecked, and either side may come
    // back as 0.
    uint8_t header[kHeaderSize];
    if (!ReadFileAt(file, 0, header, kHeaderSize))
        return false;
    width = Word(header + 12);
    height = Word(header + 14);
    return true;
}

bool CheckTargaMemory(const uint8_t *data, int64_t size, TargaLayout *layout)
{
    MemoryBlock block{data, size};
    return CheckTarga(&block, size, ReadMemoryAt, layout);
}

FreeImageIO StdioFreeImageIO()
{
    return FreeImageIO{StdioRead, StdioWrite, StdioSeek, StdioTell};
}

PictureResult LoadCheckedTargaFile(FILE *file, const PeakBytesOf &peak)
{
    const int64_t size = FileSize(file);
    if (size < 0)
        return NoPicture(FileFault::CannotOpen);
    TargaLayout layout;
    // The reservation comes after the check, which supplies the size, and before the decoder
    // allocates anything.
    if (const FileFault fault = Admitted(TargaFault(file, size, ReadFileAt, &layout), layout, peak);
        fault != FileFault::None)
        return NoPicture(fault);
    return PictureOr(DecodeTarga(file, size, ReadFileAt, layout), FileFault::CannotDecode);
}

PictureResult LoadCheckedTargaMemory(const uint8_t *data, int64_t size, const PeakBytesOf &peak)
{
    TargaLayout layout;
    // The decoder reads through this block's address too, so it has to outlive both calls.
    MemoryBlock block{data, size};
    if (const FileFault fault = Admitted(TargaFault(&block, size, ReadMemoryAt, &layout), layout, peak);
        fault != FileFault::None)
        return NoPicture(fault);
    return PictureOr(DecodeTarga(&block, size, ReadMemoryAt, layout), FileFault::CannotDecode);
}

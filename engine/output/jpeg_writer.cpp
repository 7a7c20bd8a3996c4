/*
 * Encodes pictures to JPEG through libjpeg, pulling rows from a callback and pushing the bytes to
 * a sink. The bitmap entry point wraps the one for rows, which owns the encoder's state and runs
 * libjpeg's sequence: error handler, creation, destination, parameters, start, thumbnail, rows,
 * finish. A library error or a refused write jumps back to the setjmp, where the compressor is
 * destroyed and a fault returned. A thumbnail goes through the same path into memory before it is
 * embedded.
 */
#include "engine/output/jpeg_writer.h"

#include "engine/records/file_faults.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr size_t kOutputBytes = 1 << 16;
// A marker's two-byte length counts itself, which leaves 65535 - 2 bytes of content.
constexpr long kMaxMarkerBytes = 65533;
// The JFXX identifier with its NUL takes five bytes and the extension code one, leaving 65527 for
// the thumbnail.
constexpr long kMaxThumbnailBytes = kMaxMarkerBytes - 5 - 1;
constexpr int kJfxxJpeg = 0x10;

// The manager must stay the first member: libjpeg holds a pointer to it alone, and ExitOnError
// casts that back to the whole struct.
struct ErrorExit {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg's standard handler ends the process, and an error handler must not return to the
// library, so this one jumps to Encode.
void ExitOnError(j_common_ptr info) { longjmp(reinterpret_cast<ErrorExit *>(info->err)->jump, 1); }

void NoMessage(j_common_ptr) {}

// As with ErrorExit, the manager comes first because the callbacks cast info->dest back to this
// type.
struct Destination {
    jpeg_destination_mgr manager;
    JpegSink sink;
    std::vector<JOCTET> buffer;
};

void StartDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<Destination *>(info->dest);
    destination->manager.next_output_byte = destination->buffer.data();
    destination->manager.free_in_buffer = destination->buffer.size();
}

// libjpeg calls this when the buffer is full and expects all of it to be written, whatever
// free_in_buffer says, and the pointers to be reset before it goes on.
boolean EmptyDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<Destination *>(info->dest);
    if (!destination->sink.write(destination->sink.context, destination->buffer.data(), destination->buffer.size()))
        ERREXIT(info, JERR_FILE_WRITE);
    StartDestination(info);
    return TRUE;
}

void EndDestination(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<Destination *>(info->dest);
    // Only the filled part is left to write: with 65000 of 65536 bytes free, 536 go out.
    // jpeg_finish_compress calls this, so a failed encoding never flushes its last partial buffer.
    const size_t used = destination->buffer.size() - destination->manager.free_in_buffer;
    if (used > 0 && !destination->sink.write(destination->sink.context, destination->buffer.data(), used))
        ERREXIT(info, JERR_FILE_WRITE);
}

// The encoder writes neither metadata models nor a colour profile, so JpegWriterTakes turns away a
// picture that carries any.
bool HasMetadata(FIBITMAP *bitmap)
{
    for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model)
        if (FreeImage_GetMetadataCount(FREE_IMAGE_MDMODEL(model), bitmap) > 0)
            return true;
    return FreeImage_GetICCProfile(bitmap)->size > 0;
}

struct Sampling {
    int h, v;
};

// The luma's sampling factors of each subsampling, in its order; unnamed is
// libjpeg's default.
constexpr Sampling kLumaSampling[] = {{1, 1}, {2, 1}, {2, 2}, {4, 1}, {2, 2}};

Sampling LumaSampling(JpegSubsampling subsampling)
{
    return kLumaSampling[size_t(subsampling)];
}

// Must run after jpeg_set_defaults, which sets up comp_info and would overwrite these factors.
// With luma at 2 x 2 and chroma at 1 x 1, a 16 x 16 pixel unit holds four luma blocks and one of
// each chroma.
void SetSubsampling(jpeg_compress_struct &info, JpegSubsampling subsampling)
{
    if (subsampling == JpegSubsampling::Unnamed)
        return;
    const Sampling luma = LumaSampling(subsampling);
    info.comp_info[0].h_samp_factor = luma.h;
    info.comp_info[0].v_samp_factor = luma.v;
    for (int c = 1; c < 3; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
}

bool WriteToMemory(void *context, const uint8_t *bytes, size_t count)
{
    auto *memory = static_cast<std::vector<uint8_t> *>(context);
    memory->insert(memory->end(), bytes, bytes + count);
    return true;
}

// The thumbnail as a baseline JPEG in a JFXX APP0 segment, when it is 8 or
// 24 bits and fits in one.
void WriteThumbnail(jpeg_compress_struct &info, FIBITMAP *thumbnail, std::vector<uint8_t> &encoded)
{
    const unsigned depth = FreeImage_GetBPP(thumbnail);
    if (FreeImage_GetImageType(thumbnail) != FIT_BITMAP || (depth != 8 && depth != 24))
        return;
    // Baseline mode also keeps the nested encoding from embedding a thumbnail of its own, which
    // ends the recursion. A thumbnail that fails to encode or is too large is left out, and the
    // picture is still written.
    const JpegOptions baseline{.saveMode = JpegSaveMode::Baseline};
    if (WriteJpegBitmap(thumbnail, baseline, JpegSink{&encoded, WriteToMemory}) != FileFault::None
        || long(encoded.size()) > kMaxThumbnailBytes)
        return;
    // The length is declared before the content, so exactly this many bytes must follow.
    jpeg_write_m_header(&info, JPEG_APP0, unsigned(5 + 1 + encoded.size()));
    for (const char byte : {'J', 'F', 'X', 'X', '\0'})
        jpeg_write_m_byte(&info, byte);
    jpeg_write_m_byte(&info, kJfxxJpeg);
    for (const uint8_t byte : encoded)
        jpeg_write_m_byte(&info, byte);
}

// How rows of each picture kind reach the encoder.
enum class RowKind { Grey, ReversedGrey, Palette, Bgr, Bgrx };

// Whatever is neither 32 nor 24 bits is handled as one byte per pixel, and its colour type decides
// whether those bytes are grey, reversed grey or palette indices.
RowKind KindOf(FIBITMAP *description)
{
    switch (FreeImage_GetBPP(description)) {
    case 32:
        return RowKind::Bgrx;
    case 24:
        return RowKind::Bgr;
    default:
        switch (FreeImage_GetColorType(description)) {
        case FIC_MINISBLACK:
            return RowKind::Grey;
        case FIC_MINISWHITE:
            return RowKind::ReversedGrey;
        default:
            return RowKind::Palette;
        }
    }
}

// Everything an encoding holds lives here, outside the frames a libjpeg
// error jumps out of.
struct Encoding {
    jpeg_compress_struct info{};
    ErrorExit error{};
    Destination destination{};
    std::vector<uint8_t> converted;  // a reversed grey or palette row
    std::vector<uint8_t> thumbnail;  // the thumbnail's own JPEG
};

void SetParameters(Encoding &e, FIBITMAP *description, RowKind kind, int height, const JpegOptions &options)
{
    jpeg_compress_struct &info = e.info;
    info.image_width = FreeImage_GetWidth(description);
    info.image_height = JDIMENSION(height);
    const bool grey = kind == RowKind::Grey || kind == RowKind::ReversedGrey;
    // The extended colour spaces take FreeImage's blue-first rows directly, without swapping
    // channels.
    info.in_color_space = grey ? JCS_GRAYSCALE : kind == RowKind::Bgrx ? JCS_EXT_BGRX : JCS_EXT_BGR;
    info.input_components = grey ? 1 : kind == RowKind::Bgrx ? 4 : 3;
    // Derives the output colour space and components from the two input fields above, so those
    // come first; the settings below would be reset if they came before it.
    jpeg_set_defaults(&info);
    if (options.saveMode == JpegSaveMode::Progressive)
        jpeg_simple_progression(&info);
    if (options.saveMode == JpegSaveMode::Optimised)
        info.optimize_coding = TRUE;
    // Dots per metre become dots per inch, rounded to nearest: 2835 gives 72.
    info.X_density = UINT16(0.5 + 0.0254 * FreeImage_GetDotsPerMeterX(description));
    info.Y_density = UINT16(0.5 + 0.0254 * FreeImage_GetDotsPerMeterY(description));
    info.density_unit = 1;
    if (kind != RowKind::Bgrx && FreeImage_GetThumbnail(description)) {
        // JFXX segments belong to JFIF 1.02, hence the header and its minor version. The condition
        // has to agree with the one in Encode that writes the segment.
        info.write_JFIF_header = TRUE;
        info.JFIF_minor_version = 2;
    }
    if (options.saveMode == JpegSaveMode::Baseline) {
        info.write_JFIF_header = FALSE;
        info.write_Adobe_marker = FALSE;
    }
    if (!grey)
        SetSubsampling(info, options.subsampling);
    // TRUE limits the quantisation entries to 255, as baseline decoders need even at low
    // qualities.
    jpeg_set_quality(&info, options.quality, TRUE);
}

// Hands each row over, through a converted copy only for reversed grey and
// palette pictures (as FreeImage converts them too).
void WriteRows(jpeg_compress_struct &info, FIBITMAP *description, RowKind kind, JpegRows rows,
               std::vector<uint8_t> &converted)
{
    if (kind == RowKind::ReversedGrey || kind == RowKind::Palette)
        converted.resize(size_t(info.image_width) * (kind == RowKind::Palette ? 3 : 1));
    RGBQUAD *palette = FreeImage_GetPalette(description);
    // jpeg_write_scanlines advances next_scanline itself, so rows are requested once each, from 0
    // at the top.
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, though compression only reads the samples.
        auto *row = const_cast<uint8_t *>(rows.row(rows.context, int(info.next_scanline)));
        if (kind == RowKind::ReversedGrey) {
            for (JDIMENSION x = 0; x < info.image_width; ++x)
                converted[x] = uint8_t(255 - row[x]);
            row = converted.data();
        } else if (kind == RowKind::Palette) {
            FreeImage_ConvertLine8To24(converted.data(), row, int(info.image_width), palette);
            row = converted.data();
        }
        JSAMPROW rowPointer = row;
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
}

FileFault Encode(Encoding &e, FIBITMAP *description, int height, JpegRows rows, const JpegOptions &options,
                 JpegSink sink)
{
    const RowKind kind = KindOf(description);
    e.info.err = jpeg_std_error(&e.error.manager);
    e.error.manager.error_exit = ExitOnError;
    e.error.manager.output_message = NoMessage;
    // Set before jpeg_create_compress, since that call can already fail. Destroying is still valid
    // then, because the zeroed struct has no memory manager to release. A write the sink refuses
    // also arrives here and is reported as EncoderRefused.
    if (setjmp(e.error.jump)) {
        // The library's own allocations failing is a want of memory, not a
        // picture the format cannot hold.
        const bool outOfMemory = e.error.manager.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_compress(&e.info);
        return outOfMemory ? FileFault::OutOfMemory : FileFault::EncoderRefused;
    }
    // Creation clears the struct except for the error manager and client data, so info.dest can
    // only be set afterwards.
    jpeg_create_compress(&e.info);
    e.destination.sink = sink;
    e.destination.buffer.resize(kOutputBytes);
    e.destination.manager.init_destination = StartDestination;
    e.destination.manager.empty_output_buffer = EmptyDestination;
    e.destination.manager.term_destination = EndDestination;
    e.info.dest = &e.destination.manager;
    SetParameters(e, description, kind, height, options);
    jpeg_start_compress(&e.info, TRUE);
    // Extra markers are accepted only between the start and the first row; here the segment
    // directly follows the JFIF header.
    if (options.saveMode != JpegSaveMode::Baseline && kind != RowKind::Bgrx && FreeImage_GetThumbnail(description))
        WriteThumbnail(e.info, FreeImage_GetThumbnail(description), e.thumbnail);
    WriteRows(e.info, description, kind, rows, e.converted);
    jpeg_finish_compress(&e.info);
    jpeg_destroy_compress(&e.info);
    return FileFault::None;
}

const uint8_t *BitmapRow(void *context, int index)
{
    auto *bitmap = static_cast<FIBITMAP *>(context);
    return FreeImage_GetScanLine(bitmap, int(FreeImage_GetHeight(bitmap)) - 1 - index);
}

} // namespace

uint64_t JpegEncoderBytes(uint64_t width, uint64_t height, unsigned bpp, const JpegOptions &options)
{
    // Sampling factors as SetSubsampling chooses them; grey has one component.
    const bool grey = bpp <= 8;
    const Sampling sampling = grey ? Sampling{1, 1} : LumaSampling(options.subsampling);
    const struct { uint64_t h, v; } luma{uint64_t(sampling.h), uint64_t(sampling.v)};
    const auto roundUp = [](uint64_t value, uint64_t step) { return (value + step - 1) / step * step; };
    // Each component's blocks of 8 x 8 samples, padded to whole MCUs as
    // libjpeg pads its coefficient arrays.
    const uint64_t lumaBlocks = roundUp((width + 7) / 8, luma.h) * roundUp((height + 7) / 8, luma.v);
    const uint64_t chromaBlocks = grey ? 0 : 2 * ((width + 8 * luma.h - 1) / (8 * luma.h))
                                               * ((height + 8 * luma.v - 1) / (8 * luma.v));
    constexpr uint64_t kBlockBytes = 64 * sizeof(JCOEF);
    // These modes need more than one pass over the coefficients, so libjpeg keeps them for the
    // whole picture; the other modes work row by row.
    const bool wholePicture =
        options.saveMode == JpegSaveMode::Progressive || options.saveMode == JpegSaveMode::Optimised;
    // A 100 x 100 colour picture with luma at 2 x 2 has 14 x 14 luma and 2 x 7 x 7 chroma blocks:
    // 294 blocks of 128 bytes, or 37632.
    const uint64_t coefficients = wholePicture ? (lumaBlocks + chromaBlocks) * kBlockBytes : 0;
    // The colour-converted and downsampled rows of one MCU row, a converted
    // input row, the output buffer and libjpeg's tables.
    const uint64_t components = grey ? 1 : 3;
    const uint64_t rows = roundUp(width, 8 * luma.h) * components * 8 * luma.v * 3 + width * 3;
    return coefficients + rows + kOutputBytes + (uint64_t(1) << 20);
}

// Refuses 32-bit pictures, although the encoder itself can take such rows.
bool JpegWriterTakes(FIBITMAP *bitmap)
{
    if (!bitmap || FreeImage_GetImageType(bitmap) != FIT_BITMAP || !FreeImage_HasPixels(bitmap) || HasMetadata(bitmap))
        return false;
    const unsigned depth = FreeImage_GetBPP(bitmap);
    return depth == 24 || depth == 8;
}

FileFault WriteJpegBitmap(FIBITMAP *bitmap, const JpegOptions &options, JpegSink sink)
{
    return WriteJpegRows(bitmap, int(FreeImage_GetHeight(bitmap)), JpegRows{bitmap, BitmapRow}, options, sink);
}

// The description supplies width, depth, palette, density and thumbnail, while height and pixels
// come from the other arguments, so its own pixels are never read.
FileFault WriteJpegRows(FIBITMAP *description, int height, JpegRows rows, const JpegOptions &options,
                        JpegSink sink)
{
    // The encoder's state lives apart from the frame setjmp is called in.
    Encoding encoding;
    return Encode(encoding, description, height, rows, options, sink);
}

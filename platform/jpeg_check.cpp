/*
 * Checks a JPEG by having libjpeg decode all its rows into one reused buffer. JpegDecodesCleanly
 * installs the handlers and cleans up, while Decode does the work: an error jumps back into it, a
 * warning is counted and fails the file at the end. Decoding starts at the file's current
 * position, which StartsAsJpeg leaves at the beginning.
 */
#include "platform/jpeg_check.h"

#include <csetjmp>
#include <vector>

#include <jpeglib.h>

namespace {

struct CheckErrors {
    // Must stay the first member: libjpeg passes a pointer to it, which the handlers cast to the
    // whole struct.
    jpeg_error_mgr manager;
    jmp_buf failed;
    int warnings = 0;
};

[[noreturn]] void OnError(j_common_ptr info)
{
    // libjpeg does not expect this handler to return, and its default one would end the process.
    longjmp(reinterpret_cast<CheckErrors *>(info->err)->failed, 1);
}

// Level -1 is a warning: corrupt or missing data that the decoder papers over.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0)
        reinterpret_cast<CheckErrors *>(info->err)->warnings += 1;
}

void Silently(j_common_ptr) {}

// The decode itself, apart from the objects with destructors, so that the
// jump of an error passes none of them.
bool Decode(jpeg_decompress_struct &info, CheckErrors &errors, FILE *file, uint64_t maxPixels,
            std::vector<JSAMPLE> &row)
{
    if (setjmp(errors.failed))
        return false;
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Tested before decompression starts, so an oversized image costs only its header.
    if (uint64_t(info.image_width) * info.image_height > maxPixels)
        return false;
    info.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&info);
    row.resize(size_t(info.output_width) * size_t(info.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    // A file cut short can reach this point, since libjpeg fills in the missing rows with just a
    // warning.
    return errors.warnings == 0;
}

} // namespace

bool StartsAsJpeg(FILE *file)
{
    unsigned char start[3] = {};
    const bool jpeg = fread(start, 1, sizeof start, file) == sizeof start && start[0] == 0xff && start[1] == 0xd8
        && start[2] == 0xff;
    rewind(file);
    return jpeg;
}

bool JpegDecodesCleanly(FILE *file, uint64_t maxPixels)
{
    jpeg_decompress_struct info {};
    CheckErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    errors.manager.emit_message = OnMessage;
    errors.manager.output_message = Silently;
    std::vector<JSAMPLE> row;
    const bool clean = Decode(info, errors, file, maxPixels, row);
    // Reached after an error jump as well, since Decode then returns false.
    jpeg_destroy_decompress(&info);
    return clean;
}

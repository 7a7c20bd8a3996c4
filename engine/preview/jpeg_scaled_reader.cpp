/*
 * Turns a JPEG held in memory into BGRX rows in the caller's buffer, with libjpeg shrinking it
 * while it decodes. ReadJpegScaled owns the decompressor and its error manager, and Decode runs
 * the steps that can fail; a fatal libjpeg error jumps back into Decode, which returns false. The
 * decompressor is destroyed after Decode however it ends, so its early returns need no cleanup.
 */
#include "engine/preview/jpeg_scaled_reader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// The manager must stay the first member: libjpeg hands back only a pointer to it, which
// ExitOnError casts to the whole struct.
struct ErrorExit {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] void ExitOnError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorExit *>(info->err)->jump, 1);
}

void NoMessage(j_common_ptr) {}

// The smallest numerator over 8 whose scaled size covers the bounds.
unsigned ScaleCovering(unsigned width, unsigned height, int boundsWidth, int boundsHeight)
{
    // For 4000 x 3000 and bounds of 900 x 600, 1/8 gives 500 x 375, too small, and 2/8 gives 1000
    // x 750, so 2 is returned.
    for (unsigned numerator = 1; numerator < 8; ++numerator) {
        // libjpeg rounds a scaled dimension up.
        const unsigned long scaledWidth = (width * numerator + 7) / 8;
        const unsigned long scaledHeight = (height * numerator + 7) / 8;
        if (scaledWidth >= unsigned(boundsWidth) && scaledHeight >= unsigned(boundsHeight))
            return numerator;
    }
    return 8;
}

// The decode itself, apart from objects with destructors, so that the jump
// of an error passes none of them.
bool Decode(jpeg_decompress_struct &info, ErrorExit &errors, const uint8_t *bytes, size_t count, int boundsWidth,
            int boundsHeight, const JpegPixelsFor &pixelsFor)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(count));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    info.scale_num = ScaleCovering(info.image_width, info.image_height, boundsWidth, boundsHeight);
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    size_t stride = 0;
    uint8_t *pixels = pixelsFor(int(info.output_width), int(info.output_height), stride);
    if (pixels == nullptr)
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool ReadJpegScaled(const uint8_t *bytes, size_t count, int boundsWidth, int boundsHeight,
                    const JpegPixelsFor &pixelsFor)
{
    // Zeroed, so that destroying it is harmless even when creating it failed.
    jpeg_decompress_struct info{};
    ErrorExit errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ExitOnError;
    errors.manager.output_message = NoMessage;
    const bool decoded = Decode(info, errors, bytes, count, boundsWidth, boundsHeight, pixelsFor);
    jpeg_destroy_decompress(&info);
    return decoded;
}

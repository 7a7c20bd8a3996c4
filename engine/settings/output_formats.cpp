/*
 * Holds the table that ties a FreeImage format id to its file extension, description, allowed bit
 * depths and bit-depth field in OutputSettings. Format builds a row from a member pointer, and
 * OutputFormatRows hands the table out as a read-only span. BuildCatalogue walks that span to make
 * the bit-depth rows and BitDepthSetting searches it by extension, so a row's position decides
 * where its settings land in the catalogue, and its extension must match the one used in
 * OutputFormatOptions.
 */
#include "engine/settings/output_formats.h"

#include <FreeImage.h>

namespace {

// The member pointer is a template argument so that FieldOf can fix the field's kind and access
// function at compile time: &OutputSettings::jpgBpp gives Int32 and a function that finds jpgBpp
// in a given record.
template <auto BppField>
constexpr OutputFormatRow Format(FREE_IMAGE_FORMAT id, const char *extension, const char *description, const char *allowedBpp)
{
    return {id, extension, description, allowedBpp, FieldOf<BppField>()};
}

// The settings record keeps bit depths for DDS, PCX and PSD, which cannot be written.
const OutputFormatRow kOutputFormats[] = {
    Format<&OutputSettings::bmpBpp>(FIF_BMP, "bmp", "Windows or OS/2 Bitmap", "1,4,8,16,24,32"),
    Format<&OutputSettings::ddsBpp>(FIF_DDS, "dds", "DirectDraw Surface", nullptr),
    Format<&OutputSettings::exrBpp>(FIF_EXR, "exr", "ILM OpenEXR", "96"),
    Format<&OutputSettings::gifBpp>(FIF_GIF, "gif", "Graphics Interchange Format", "8"),
    Format<&OutputSettings::hdrBpp>(FIF_HDR, "hdr", "High Dynamic Range Image", "96"),
    Format<&OutputSettings::icoBpp>(FIF_ICO, "ico", "Windows Icon", "1,4,8,16,24,32"),
    Format<&OutputSettings::j2kBpp>(FIF_J2K, "j2k", "JPEG-2000 Codestream", "8,24,32,48"),
    Format<&OutputSettings::jngBpp>(FIF_JNG, "jng", "JPEG Network Graphics", "24,32"),
    Format<&OutputSettings::jp2Bpp>(FIF_JP2, "jp2", "JPEG-2000 File Format", "8,24,32,48"),
    Format<&OutputSettings::jpgBpp>(FIF_JPEG, "jpg", "JPEG File Format", "8,24"),
    Format<&OutputSettings::jxrBpp>(FIF_JXR, "jxr", "JPEG XR Image Format", "1,8,16,24,32,48,96"),
    Format<&OutputSettings::pbmBpp>(FIF_PBM, "pbm", "Portable Bitmap", "1"),
    Format<&OutputSettings::pcxBpp>(FIF_PCX, "pcx", "Zsoft Paintbrush", nullptr),
    Format<&OutputSettings::pfmBpp>(FIF_PFM, "pfm", "Portable Floatmap", "96"),
    Format<&OutputSettings::pgmBpp>(FIF_PGM, "pgm", "Portable Greymap", "8"),
    Format<&OutputSettings::pngBpp>(FIF_PNG, "png", "Portable Network Graphics", "1,4,8,24,32,48"),
    Format<&OutputSettings::ppmBpp>(FIF_PPM, "ppm", "Portable Pixelmap", "24,48"),
    Format<&OutputSettings::psdBpp>(FIF_PSD, "psd", "Adobe Photoshop", nullptr),
    Format<&OutputSettings::tgaBpp>(FIF_TARGA, "tga", "Truevision Targa", "8,16,24,32"),
    Format<&OutputSettings::tiffBpp>(FIF_TIFF, "tiff", "Tagged Image File Format", "1,4,8,24,32,48,96"),
    Format<&OutputSettings::wbmpBpp>(FIF_WBMP, "wbmp", "Wireless Bitmap", "1"),
    Format<&OutputSettings::webpBpp>(FIF_WEBP, "webp", "Google WebP Image Format", "24,32"),
    Format<&OutputSettings::xpmBpp>(FIF_XPM, "xpm", "X11 Pixmap Format", "24"),
};

} // namespace

std::span<const OutputFormatRow> OutputFormatRows()
{
    // The span points into a constant array with static storage, so it stays valid for the whole
    // run.
    return kOutputFormats;
}

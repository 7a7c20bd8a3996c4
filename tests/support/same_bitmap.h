// Field-by-field and byte-by-byte comparison of two FreeImage bitmaps.
#pragma once

#include <FreeImage.h>
#include <cstring>
#include <string>

// The first difference between the two bitmaps, empty when there is none:
// type, size, depth, pitch, masks, colour type, palette, transparency,
// background, resolution, ICC profile, metadata, thumbnail, and every byte of
// every line (padding included).
inline std::string BitmapDifference(FIBITMAP *a, FIBITMAP *b)
{
    // Two null bitmaps count as equal; one null against a real bitmap is a difference. Past this
    // point both pointers can be used.
    if (!a || !b)
        return a == b ? std::string() : "one bitmap is missing";
    // Gives an empty string for equal values, otherwise text such as "width: 64 against 32".
    auto differs = [](const char *what, unsigned long long x, unsigned long long y) {
        return x == y ? std::string()
                      : std::string(what) + ": " + std::to_string(x) + " against " + std::to_string(y);
    };
    // These checks come first because the byte comparisons below take their lengths and line
    // counts from a alone; equal height, pitch and colour counts make them valid for b too. The
    // lambdas wrap calls whose return type is not unsigned. The ICC profile is compared by its
    // length.
    const struct { const char *what; unsigned (*field)(FIBITMAP *); } fields[] = {
        {"type", [](FIBITMAP *d) { return unsigned(FreeImage_GetImageType(d)); }},
        {"width", FreeImage_GetWidth},
        {"height", FreeImage_GetHeight},
        {"depth", FreeImage_GetBPP},
        {"pitch", FreeImage_GetPitch},
        {"red mask", FreeImage_GetRedMask},
        {"green mask", FreeImage_GetGreenMask},
        {"blue mask", FreeImage_GetBlueMask},
        {"colour type", [](FIBITMAP *d) { return unsigned(FreeImage_GetColorType(d)); }},
        {"colours used", FreeImage_GetColorsUsed},
        {"transparent", [](FIBITMAP *d) { return unsigned(FreeImage_IsTransparent(d)); }},
        {"transparency count", FreeImage_GetTransparencyCount},
        {"transparent index", [](FIBITMAP *d) { return unsigned(FreeImage_GetTransparentIndex(d)); }},
        {"has background", [](FIBITMAP *d) { return unsigned(FreeImage_HasBackgroundColor(d)); }},
        {"dots per metre x", FreeImage_GetDotsPerMeterX},
        {"dots per metre y", FreeImage_GetDotsPerMeterY},
        {"ICC profile", [](FIBITMAP *d) { return unsigned(FreeImage_GetICCProfile(d)->size); }},
        {"has pixels", [](FIBITMAP *d) { return unsigned(FreeImage_HasPixels(d)); }},
        {"has thumbnail", [](FIBITMAP *d) { return unsigned(FreeImage_GetThumbnail(d) != nullptr); }},
    };
    for (const auto &field : fields)
        if (std::string d = differs(field.what, field.field(a), field.field(b)); !d.empty())
            return d;
    // Compares the number of tags in each metadata model, not their contents.
    for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model)
        if (std::string d = differs("metadata", FreeImage_GetMetadataCount(FREE_IMAGE_MDMODEL(model), a),
                                    FreeImage_GetMetadataCount(FREE_IMAGE_MDMODEL(model), b));
            !d.empty())
            return d;
    // Bitmaps without a palette report zero colours and have no palette pointer to compare.
    if (FreeImage_GetColorsUsed(a) > 0
        && std::memcmp(FreeImage_GetPalette(a), FreeImage_GetPalette(b), FreeImage_GetColorsUsed(a) * sizeof(RGBQUAD)))
        return "palette";
    if (std::memcmp(FreeImage_GetTransparencyTable(a), FreeImage_GetTransparencyTable(b),
                    FreeImage_GetTransparencyCount(a)))
        return "transparency table";
    if (FreeImage_HasPixels(a))
        for (unsigned line = 0; line < FreeImage_GetHeight(a); ++line)
            if (std::memcmp(FreeImage_GetScanLine(a, int(line)), FreeImage_GetScanLine(b, int(line)),
                            FreeImage_GetPitch(a)))
                return "pixels of line " + std::to_string(line);
    // The field table has already shown that b has a thumbnail if a has one. The recursion
    // reports, for example, "thumbnail width: 64 against 32".
    if (FreeImage_GetThumbnail(a))
        if (std::string d = BitmapDifference(FreeImage_GetThumbnail(a), FreeImage_GetThumbnail(b)); !d.empty())
            return "thumbnail " + d;
    return {};
}

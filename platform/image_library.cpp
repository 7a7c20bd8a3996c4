// The image library (FreeImage) is loaded on the first call of one of its
// functions, not when the program starts: the windowed start shows its window
// without it (it and its codecs' libraries take about as long to load as a
// tenth of that start, and a tenth of its memory), and a conversion loads it
// with its first picture. The program calls FreeImage's own functions as
// declared in FreeImage.h; this library defines each of them it calls and
// hands the call on to the loaded library's. A library that cannot be loaded
// ends the process with a line on standard error, as a missing library did
// when the program was linked with it.
#include "platform/image_library.h"

#include <FreeImage.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace {

constexpr char kLibraryName[] = "libfreeimage.so.3";

// FreeImage_Initialise asked for before the library was loaded: -1 none,
// else its argument, applied once the library is loaded.
std::atomic<int> requestedInitialise{-1};
std::atomic<bool> loaded{false};

// Loaded once, by whichever thread needs it first; kept for the process.
// Null when it cannot be loaded (dlerror's text in error).
void *OpenedLibrary(const char **error)
{
    static const char *openError = nullptr;
    static void *const handle = [] {
        void *opened = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (opened == nullptr) {
            openError = dlerror();
            return opened;
        }
        const int initialise = requestedInitialise.load();
        if (initialise >= 0)
            reinterpret_cast<void (*)(BOOL)>(dlsym(opened, "FreeImage_Initialise"))(BOOL(initialise));
        loaded = true;
        return opened;
    }();
    *error = openError;
    return handle;
}

void *Library()
{
    const char *error = nullptr;
    void *handle = OpenedLibrary(&error);
    if (handle == nullptr) {
        std::fprintf(stderr, "morvale: cannot load the image library: %s\n", error ? error : "");
        std::abort();
    }
    return handle;
}

void *Function(const char *name)
{
    void *function = dlsym(Library(), name);
    if (function == nullptr) {
        std::fprintf(stderr, "morvale: the image library has no %s\n", name);
        std::abort();
    }
    return function;
}

} // namespace

namespace {

std::once_flag loadingStarted;
std::mutex loadingJoin;
std::thread *loading = nullptr;  // the load's thread, until it is joined

} // namespace

void StartLoadingImageLibrary()
{
    std::call_once(loadingStarted, [] {
        loading = new std::thread([] {
            const char *error = nullptr;
            OpenedLibrary(&error);
        });
        // In case the process ends by another way than the one that waits.
        std::atexit(FinishLoadingImageLibrary);
    });
}

void FinishLoadingImageLibrary()
{
    const std::lock_guard lock(loadingJoin);
    if (loading == nullptr)
        return;
    loading->join();
    delete loading;
    loading = nullptr;
}

// Each function the program calls, resolved in the library on its first call.
#define FORWARD(result, name, parameters, arguments)                                       \
    extern "C" result DLL_CALLCONV name parameters                                         \
    {                                                                                      \
        static const auto function = reinterpret_cast<result(*) parameters>(Function(#name)); \
        return function arguments;                                                         \
    }

FORWARD(BOOL, FreeImage_AcquireMemory, (FIMEMORY *stream, BYTE **data, DWORD *size_in_bytes), (stream, data, size_in_bytes))
FORWARD(BOOL, FreeImage_AdjustColors, (FIBITMAP *dib, double brightness, double contrast, double gamma, BOOL invert), (dib, brightness, contrast, gamma, invert))
FORWARD(FIBITMAP *, FreeImage_Allocate, (int width, int height, int bpp, unsigned red_mask, unsigned green_mask, unsigned blue_mask), (width, height, bpp, red_mask, green_mask, blue_mask))
FORWARD(FIBITMAP *, FreeImage_Clone, (FIBITMAP *dib), (dib))
FORWARD(void, FreeImage_CloseMemory, (FIMEMORY *stream), (stream))
FORWARD(FIBITMAP *, FreeImage_ColorQuantizeEx, (FIBITMAP *dib, FREE_IMAGE_QUANTIZE quantize, int PaletteSize, int ReserveSize, RGBQUAD *ReservePalette), (dib, quantize, PaletteSize, ReserveSize, ReservePalette))
FORWARD(FIBITMAP *, FreeImage_Composite, (FIBITMAP *fg, BOOL useFileBkg, RGBQUAD *appBkColor, FIBITMAP *bg), (fg, useFileBkg, appBkColor, bg))
FORWARD(void, FreeImage_ConvertLine16To24_555, (BYTE *target, BYTE *source, int width_in_pixels), (target, source, width_in_pixels))
FORWARD(void, FreeImage_ConvertLine16To8_555, (BYTE *target, BYTE *source, int width_in_pixels), (target, source, width_in_pixels))
FORWARD(void, FreeImage_ConvertLine24To8, (BYTE *target, BYTE *source, int width_in_pixels), (target, source, width_in_pixels))
FORWARD(void, FreeImage_ConvertLine32To8, (BYTE *target, BYTE *source, int width_in_pixels), (target, source, width_in_pixels))
FORWARD(void, FreeImage_ConvertLine8To24, (BYTE *target, BYTE *source, int width_in_pixels, RGBQUAD *palette), (target, source, width_in_pixels, palette))
FORWARD(FIBITMAP *, FreeImage_ConvertTo16Bits555, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertTo16Bits565, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertTo24Bits, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertTo32Bits, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertTo4Bits, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertTo8Bits, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertToGreyscale, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertToRGB16, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_ConvertToRGBF, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_Copy, (FIBITMAP *dib, int left, int top, int right, int bottom), (dib, left, top, right, bottom))
FORWARD(FIBITMAP *, FreeImage_Dither, (FIBITMAP *dib, FREE_IMAGE_DITHER algorithm), (dib, algorithm))
FORWARD(BOOL, FreeImage_FlipHorizontal, (FIBITMAP *dib), (dib))
FORWARD(BOOL, FreeImage_FlipVertical, (FIBITMAP *dib), (dib))
FORWARD(int, FreeImage_GetAdjustColorsLookupTable, (BYTE *LUT, double brightness, double contrast, double gamma, BOOL invert), (LUT, brightness, contrast, gamma, invert))
FORWARD(unsigned, FreeImage_GetBPP, (FIBITMAP *dib), (dib))
FORWARD(BYTE *, FreeImage_GetBits, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetBlueMask, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetColorsUsed, (FIBITMAP *dib), (dib))
FORWARD(FREE_IMAGE_COLOR_TYPE, FreeImage_GetColorType, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetDotsPerMeterX, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetDotsPerMeterY, (FIBITMAP *dib), (dib))
FORWARD(FREE_IMAGE_FORMAT, FreeImage_GetFIFFromFilename, (const char *filename), (filename))
FORWARD(unsigned, FreeImage_GetGreenMask, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetHeight, (FIBITMAP *dib), (dib))
FORWARD(FIICCPROFILE *, FreeImage_GetICCProfile, (FIBITMAP *dib), (dib))
FORWARD(FREE_IMAGE_TYPE, FreeImage_GetImageType, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetLine, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetMetadataCount, (FREE_IMAGE_MDMODEL model, FIBITMAP *dib), (model, dib))
FORWARD(RGBQUAD *, FreeImage_GetPalette, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetPitch, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetRedMask, (FIBITMAP *dib), (dib))
FORWARD(BYTE *, FreeImage_GetScanLine, (FIBITMAP *dib, int scanline), (dib, scanline))
FORWARD(FIBITMAP *, FreeImage_GetThumbnail, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetTransparencyCount, (FIBITMAP *dib), (dib))
FORWARD(BYTE *, FreeImage_GetTransparencyTable, (FIBITMAP *dib), (dib))
FORWARD(unsigned, FreeImage_GetWidth, (FIBITMAP *dib), (dib))
FORWARD(BOOL, FreeImage_HasPixels, (FIBITMAP *dib), (dib))
FORWARD(BOOL, FreeImage_IsTransparent, (FIBITMAP *dib), (dib))
FORWARD(FIBITMAP *, FreeImage_LoadFromHandle, (FREE_IMAGE_FORMAT fif, FreeImageIO *io, fi_handle handle, int flags), (fif, io, handle, flags))
FORWARD(FIBITMAP *, FreeImage_LoadFromMemory, (FREE_IMAGE_FORMAT fif, FIMEMORY *stream, int flags), (fif, stream, flags))
FORWARD(FIMEMORY *, FreeImage_OpenMemory, (BYTE *data, DWORD size_in_bytes), (data, size_in_bytes))
FORWARD(BOOL, FreeImage_Paste, (FIBITMAP *dst, FIBITMAP *src, int left, int top, int alpha), (dst, src, left, top, alpha))
FORWARD(FIBITMAP *, FreeImage_Rescale, (FIBITMAP *dib, int dst_width, int dst_height, FREE_IMAGE_FILTER filter), (dib, dst_width, dst_height, filter))
FORWARD(FIBITMAP *, FreeImage_Rotate, (FIBITMAP *dib, double angle, const void *bkcolor), (dib, angle, bkcolor))
FORWARD(FIBITMAP *, FreeImage_RotateEx, (FIBITMAP *dib, double angle, double x_shift, double y_shift, double x_origin, double y_origin, BOOL use_mask), (dib, angle, x_shift, y_shift, x_origin, y_origin, use_mask))
FORWARD(BOOL, FreeImage_SaveToHandle, (FREE_IMAGE_FORMAT fif, FIBITMAP *dib, FreeImageIO *io, fi_handle handle, int flags), (fif, dib, io, handle, flags))
FORWARD(BOOL, FreeImage_SaveToMemory, (FREE_IMAGE_FORMAT fif, FIBITMAP *dib, FIMEMORY *stream, int flags), (fif, dib, stream, flags))
FORWARD(void, FreeImage_SetDotsPerMeterX, (FIBITMAP *dib, unsigned res), (dib, res))
FORWARD(void, FreeImage_SetDotsPerMeterY, (FIBITMAP *dib, unsigned res), (dib, res))
FORWARD(BOOL, FreeImage_SetThumbnail, (FIBITMAP *dib, FIBITMAP *thumbnail), (dib, thumbnail))
FORWARD(void, FreeImage_SetTransparencyTable, (FIBITMAP *dib, BYTE *table, int count), (dib, table, count))
FORWARD(FIBITMAP *, FreeImage_Threshold, (FIBITMAP *dib, BYTE T), (dib, T))
FORWARD(void, FreeImage_Unload, (FIBITMAP *dib), (dib))

#undef FORWARD

// Registering the codecs waits for the library's first use (the library
// registers them as it loads; the request is kept so that a later
// FreeImage_DeInitialise stays balanced). Called at the start, before any
// thread uses the library.
extern "C" void DLL_CALLCONV FreeImage_Initialise(BOOL load_local_plugins_only)
{
    if (loaded) {
        static const auto function = reinterpret_cast<void (*)(BOOL)>(Function("FreeImage_Initialise"));
        function(load_local_plugins_only);
        return;
    }
    int none = -1;
    requestedInitialise.compare_exchange_strong(none, int(load_local_plugins_only));
}

// Nothing to undo in a library that was never loaded.
extern "C" void DLL_CALLCONV FreeImage_DeInitialise()
{
    if (!loaded)
        return;
    static const auto function = reinterpret_cast<void (*)()>(Function("FreeImage_DeInitialise"));
    function();
}

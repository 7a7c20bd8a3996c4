// Decoding a JPEG encoding scaled down: the size it chooses and the pixels it
// gives for colour, progressive and grey encodings.
#include "engine/preview/jpeg_scaled_reader.h"
#include "engine/output/saving.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A flat picture of one colour (grey when bpp is 8) encoded with the options.
QByteArray FlatEncoding(int width, int height, unsigned bpp, RGBQUAD colour, const JpegOptions &options)
{
    FIBITMAP *bitmap = FreeImage_Allocate(width, height, int(bpp));
    if (bpp == 8) {
        RGBQUAD *palette = FreeImage_GetPalette(bitmap);
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
        // The palette is a grey ramp, so the index equals the grey level. FreeImage_SetPixelIndex
        // takes the value by address, hence the variable.
        BYTE index = colour.rgbGreen;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                FreeImage_SetPixelIndex(bitmap, unsigned(x), unsigned(y), &index);
    } else {
        FreeImage_FillBackground(bitmap, &colour);
    }
    // The encoded bytes are held in their own array, so the bitmap can be unloaded before they are
    // returned.
    const QByteArray encoded = EncodeToMemory(bitmap, FIF_JPEG, JpegSaveFlags(options), options).bytes;
    FreeImage_Unload(bitmap);
    return encoded;
}

struct Decoded {
    bool read = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes into a buffer sized by the callback: the reader reports the size it chose, and the
// callback answers with the stride and the destination. A stride of exactly four bytes a pixel
// leaves no gap between rows, so tests can walk the pixels as one run.
Decoded Read(const QByteArray &encoded, int boundsWidth, int boundsHeight)
{
    Decoded decoded;
    decoded.read = ReadJpegScaled(reinterpret_cast<const uint8_t *>(encoded.constData()), size_t(encoded.size()),
                                  boundsWidth, boundsHeight, [&](int width, int height, size_t &stride) {
                                      decoded.width = width;
                                      decoded.height = height;
                                      stride = size_t(width) * 4;
                                      decoded.pixels.resize(stride * size_t(height));
                                      return decoded.pixels.data();
                                  });
    return decoded;
}

TEST(JpegScaledReaderTest, DecodesAtTheSmallestEighthThatCoversTheBounds)
{
    // The eighths of 800 x 600 start at 100 x 75. Bounds of 333 x 250 exceed three eighths (300 x
    // 225), so four eighths (400 x 300) is chosen. Both sides must be covered: 101 x 10 already
    // needs 200 x 150 for its width alone. Bounds of 1 x 1 stop at one eighth, and bounds larger
    // than the picture give its full size, never an enlargement.
    const QByteArray encoded = FlatEncoding(800, 600, 24, RGBQUAD{30, 100, 200, 0}, {90});
    const struct {
        int boundsWidth, boundsHeight, width, height;
    } cases[] = {
        {100, 75, 100, 75},  {101, 10, 200, 150}, {10, 76, 200, 150}, {333, 250, 400, 300},
        {799, 1, 800, 600},  {800, 600, 800, 600}, {1600, 1200, 800, 600}, {1, 1, 100, 75},
    };
    for (const auto &c : cases) {
        const Decoded decoded = Read(encoded, c.boundsWidth, c.boundsHeight);
        EXPECT_TRUE(decoded.read) << c.boundsWidth << "x" << c.boundsHeight;
        EXPECT_EQ(decoded.width, c.width) << c.boundsWidth << "x" << c.boundsHeight;
        EXPECT_EQ(decoded.height, c.height) << c.boundsWidth << "x" << c.boundsHeight;
    }
}

TEST(JpegScaledReaderTest, GivesBlueGreenRedAndOpaquePaddingForEveryKindOfEncoding)
{
    const struct {
        const char *title;
        unsigned bpp;
        RGBQUAD colour;  // blue, green, red; a grey picture's level is the green
        JpegOptions options;
    } cases[] = {
        {"colour 4:2:0", 24, RGBQUAD{30, 100, 200, 0}, {100, JpegSubsampling::S420}},
        {"colour progressive", 24, RGBQUAD{220, 60, 10, 0}, {100, JpegSubsampling::Unnamed, JpegSaveMode::Progressive}},
        {"grey", 8, RGBQUAD{90, 90, 90, 0}, {100}},
    };
    for (const auto &c : cases) {
        const Decoded decoded = Read(FlatEncoding(96, 64, c.bpp, c.colour, c.options), 30, 20);
        ASSERT_TRUE(decoded.read) << c.title;
        // Two eighths of 96 x 64 are 24 x 16, too small for 30 x 20, so three eighths give 36 x
        // 24. This shows that steps other than halves are used.
        ASSERT_EQ(decoded.width, 36) << c.title;
        // Byte order within a pixel, with the fourth byte at 0xff. The picture is flat, so neither
        // scaling nor subsampling mixes colours, and a difference of 2 leaves room for the
        // rounding of the JPEG coding.
        const uint8_t expected[4] = {c.colour.rgbBlue, c.colour.rgbGreen, c.colour.rgbRed, 0xff};
        for (size_t i = 0; i < decoded.pixels.size(); ++i)
            ASSERT_LE(std::abs(int(decoded.pixels[i]) - int(expected[i % 4])), 2) << c.title << " byte " << i;
    }
}

TEST(JpegScaledReaderTest, RefusesBytesThatAreNoEncodingAndADestinationThatRefuses)
{
    // A JPEG starts with the bytes FF D8, which a run of 5A does not.
    const QByteArray noise(4096, char(0x5a));
    EXPECT_FALSE(Read(noise, 10, 10).read);
    const QByteArray encoded = FlatEncoding(64, 64, 24, RGBQUAD{1, 2, 3, 0}, {75});
    // The encoding itself is valid here; a null destination from the callback is what has to end
    // the read with false.
    EXPECT_FALSE(ReadJpegScaled(reinterpret_cast<const uint8_t *>(encoded.constData()), size_t(encoded.size()), 8,
                                8, [](int, int, size_t &) -> uint8_t * { return nullptr; }));
}

} // namespace

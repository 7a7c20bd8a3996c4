// Writes a deterministic 24-bit raw Targa of the given size and the same
// pixels as a binary PPM, so every tool encodes identical pictures.
//   make_bench_targa WIDTH HEIGHT OUT.tga OUT.ppm
#include "support/targa_header.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return 2;
    FILE *targa = std::fopen(argv[3], "wb");
    FILE *ppm = std::fopen(argv[4], "wb");
    if (!targa || !ppm)
        return 1;
    const auto header = TargaHeaderBytes(2, width, height, 24, 0x20);
    std::fwrite(header.data(), 1, header.size(), targa);
    std::fprintf(ppm, "P6\n%d %d\n255\n", width, height);

    // Smooth gradients with a little noise from a fixed-seed generator:
    // photographic enough that the encoders do real work.
    uint32_t seed = 12345;
    std::vector<uint8_t> bgr(size_t(width) * 3), rgb(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {  // top-left origin: rows top to bottom
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            const uint8_t r = clamp(x * 255 / width + noise);
            const uint8_t g = clamp(y * 255 / height + noise);
            const uint8_t b = clamp(((x + y) / 7) % 256 + noise);
            bgr[size_t(x) * 3] = b;
            bgr[size_t(x) * 3 + 1] = g;
            bgr[size_t(x) * 3 + 2] = r;
            rgb[size_t(x) * 3] = r;
            rgb[size_t(x) * 3 + 1] = g;
            rgb[size_t(x) * 3 + 2] = b;
        }
        std::fwrite(bgr.data(), 1, bgr.size(), targa);
        std::fwrite(rgb.data(), 1, rgb.size(), ppm);
    }
    const bool ok = std::fclose(targa) == 0 && std::fclose(ppm) == 0;
    return ok ? 0 : 1;
}

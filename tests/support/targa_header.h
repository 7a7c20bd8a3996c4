// The 18-byte header of a Targa file, for the tests' hand-built files and the
// benchmarks' generated pictures: image type (2 raw true colour, 10 RLE...),
// size, pixel depth, descriptor (origin and alpha bits) and colour map fields.
#pragma once

#include <array>
#include <cstdint>

inline std::array<uint8_t, 18> TargaHeaderBytes(int type, int width, int height, int depth, int descriptor = 0,
                                                int mapType = 0, int mapLength = 0, int mapBits = 0)
{
    std::array<uint8_t, 18> header{};
    auto word = [&header](int at, int value) {
        header[at] = uint8_t(value & 0xff);
        header[at + 1] = uint8_t(value >> 8);
    };
    header[1] = uint8_t(mapType);
    header[2] = uint8_t(type);
    word(5, mapLength);
    header[7] = uint8_t(mapBits);
    word(12, width);
    word(14, height);
    header[16] = uint8_t(depth);
    header[17] = uint8_t(descriptor);
    return header;
}

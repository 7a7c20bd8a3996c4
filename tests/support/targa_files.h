// Hand-made Targa files of every kind for the reader's tests: a header, an ID
// field, a colour map and pixels of deterministic noise, packed raw or in RLE
// packets of a chosen shape, with or without a Targa 2.0 postage stamp.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>

struct TargaKind {
    const char *what;
    int type;        // the raw image type; RLE adds 8
    int depth;
    int mapBits;     // 0: no colour map
    int mapFirst;
    int alphaBits;
    int mapLength = 200;
};

// Deterministic bytes that are not a pattern an off-by-one could hide in.
inline QByteArray Noise(int count, uint32_t seed)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    return bytes;
}

enum class TargaPacking {
    Raw,
    ShortRuns,  // RLE packets of 1 to 5 pixels that run across rows, alternately repeated and raw
    LongRuns,   // RLE packets of 128 repeated pixels (many rows each) between raw ones of 3
};

inline QByteArray RlePackets(const QByteArray &pixels, int pixelBytes, TargaPacking packing)
{
    QByteArray packed;
    const int count = int(pixels.size()) / pixelBytes;
    for (int at = 0, run = 0; at < count; ++run) {
        const int wanted = packing == TargaPacking::LongRuns ? (run % 2 == 0 ? 128 : 3) : 1 + run % 5;
        const int length = std::min(wanted, count - at);
        if (run % 2 == 0) {
            packed += char(0x80 | (length - 1));
            packed += pixels.mid(at * pixelBytes, pixelBytes);
        } else {
            packed += char(length - 1);
            packed += pixels.mid(at * pixelBytes, length * pixelBytes);
        }
        at += length;
    }
    return packed;
}

inline QByteArray Word(int value) { return QByteArray(1, char(value & 0xff)) + char(value >> 8); }

inline QByteArray Dword(uint32_t value) { return Word(int(value & 0xffff)) + Word(int(value >> 16)); }

// A file of that kind; with a stamp, a Targa 2.0 extension area and a 3 x 2
// postage stamp follow the pixels.
inline QByteArray MakeTarga(const TargaKind &kind, TargaPacking packing, int origin, int width, int height, bool stamp)
{
    const int pixelBytes = (kind.depth + 7) / 8;
    const int mapLength = kind.mapBits ? kind.mapLength : 0;
    QByteArray file;
    file += char(3);  // ID field length
    file += char(kind.mapBits ? 1 : 0);
    const bool rle = packing != TargaPacking::Raw;
    file += char(kind.type + (rle ? 8 : 0));
    file += Word(kind.mapFirst) + Word(mapLength) + char(kind.mapBits);
    file += Word(0) + Word(0) + Word(width) + Word(height);
    file += char(kind.depth);
    file += char(origin | kind.alphaBits);
    file += "id!";
    file += Noise(mapLength * ((kind.mapBits + 7) / 8), 7);
    const QByteArray pixels = Noise(width * height * pixelBytes, uint32_t(kind.depth * 31 + origin));
    file += rle ? RlePackets(pixels, pixelBytes, packing) : pixels;
    if (!stamp)
        return file;
    const int stampOffset = int(file.size());
    file += char(3) + QByteArray(1, char(2)) + Noise(3 * 2 * pixelBytes, 99);
    const int extensionOffset = int(file.size());
    QByteArray extension(495, '\0');
    extension.replace(0, 2, Word(495));
    extension.replace(486, 4, Dword(uint32_t(stampOffset)));
    file += extension;
    file += Dword(uint32_t(extensionOffset)) + Dword(0) + QByteArray("TRUEVISION-XFILE.", 18);
    return file;
}

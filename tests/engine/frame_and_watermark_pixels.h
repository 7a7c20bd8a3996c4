// Small FreeImage pictures and pixel reads for the frame and watermark tests.
#pragma once

#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"
#include "platform/qtgui/gui_application.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QRect>
#include <array>

using Rgb = std::array<int, 3>;

// A 24-bit picture of one colour, or an 8-bit grey one when grey8 is set.
inline FIBITMAP *SolidPicture(int width, int height, Rgb colour, bool grey8 = false)
{
    FIBITMAP *picture = FreeImage_Allocate(width, height, grey8 ? 8 : 24);
    if (grey8) {
        RGBQUAD *palette = FreeImage_GetPalette(picture);
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    for (int y = 0; y < height; ++y) {
        BYTE *row = FreeImage_GetScanLine(picture, y);
        for (int x = 0; x < width; ++x) {
            if (grey8) {
                row[x] = BYTE(colour[0]);
                continue;
            }
            row[x * 3 + FI_RGBA_RED] = BYTE(colour[0]);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(colour[1]);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(colour[2]);
        }
    }
    return picture;
}

// Red, green, blue of a 24-bit picture at (x, y) counted from the top.
inline Rgb PixelAt(FIBITMAP *picture, int x, int y)
{
    const BYTE *p = FreeImage_GetScanLine(picture, FreeImage_GetHeight(picture) - 1 - y) + x * 3;
    return {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]};
}

// Red, green, blue, alpha of a 32-bit bitmap at (x, y) counted from the top.
inline std::array<int, 4> Pixel32At(FIBITMAP *bitmap, int x, int y)
{
    const BYTE *p = FreeImage_GetScanLine(bitmap, FreeImage_GetHeight(bitmap) - 1 - y) + x * 4;
    return {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE], p[FI_RGBA_ALPHA]};
}

// The smallest rectangle holding every pixel that differs from colour.
inline QRect ChangedArea(FIBITMAP *picture, Rgb colour)
{
    QRect area;
    const int width = FreeImage_GetWidth(picture), height = FreeImage_GetHeight(picture);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (PixelAt(picture, x, y) != colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

inline bool SamePixels(FIBITMAP *a, FIBITMAP *b)
{
    const int width = FreeImage_GetWidth(a), height = FreeImage_GetHeight(a);
    if (FreeImage_GetBPP(a) != 24 || FreeImage_GetBPP(b) != 24 || width != int(FreeImage_GetWidth(b))
        || height != int(FreeImage_GetHeight(b)))
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (PixelAt(a, x, y) != PixelAt(b, x, y))
                return false;
    return true;
}

// Fresh defaults for each test and a GUI application for the text.
class DrawingStageTest : public ::testing::Test {
protected:
    RunRecord run;  // the command line's defaults, which each test changes
    FileJobRecord job;  // the file's own record, as a run worker keeps

    void SetUp() override
    {
        ASSERT_TRUE(EnsureGuiApplication());
        run = RunRecord{DefaultSettings(true), RunJobRecord{}, nullptr, nullptr};
        job = FirstFileJob(run.job);
    }
};

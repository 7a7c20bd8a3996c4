// Shared set-up and image helpers of the pipeline tests.
#pragma once

#include "engine/output/output_format_choice.h"
#include "engine/records/file_faults.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"
#include "support/test_support.h"

#include <FreeImage.h>
#include <QFile>
#include <cmath>
#include <ostream>

// A fault in a test's message: its reason, as a refusal line gives it.
inline void PrintTo(FileFault fault, std::ostream *out)
{
    *out << (fault == FileFault::None ? "no fault" : FileFaultReason(fault).toStdString());
}

// The job a door prepares for a JPEG conversion into outputFolder with these
// settings: counters at their start, the format's id, depth and save flags.
inline RunJobRecord JpegJob(const SettingsRecord &settings, const QString &outputFolder = {})
{
    RunJobRecord job;
    job.fileCounter = 1;
    job.randomNumber = NewRandomNumber();
    job.conversionType = QStringLiteral("jpg");
    job.outputFolder = outputFolder;
    PrepareOutputFormat(job.conversionType, settings, job);
    return job;
}

// The run record of the command line's defaults and that job, as a run
// keeps it: the tests set a stage's settings and the file's facts in it;
// nothing process-wide is read or set.
inline RunRecord JpegRun(const QString &outputFolder = {})
{
    RunRecord run;
    run.settings = DefaultSettings(true);
    run.job = JpegJob(run.settings, outputFolder);
    return run;
}

// Any image file FreeImage recognises, decoded from its UTF-8 path.
inline FIBITMAP *LoadImageFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    return format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, name.constData(), 0);
}

// A bitmap whose pixel (x, y) has red x * 8, green y * 8 and blue 100
// (palette index or grey level x * 8 for 8 bits).
inline FIBITMAP *MakeGradient(int width, int height, int depth)
{
    FIBITMAP *rgb = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            RGBQUAD colour{100, BYTE(y * 8), BYTE(x * 8), 0};
            FreeImage_SetPixelColor(rgb, x, y, &colour);
        }
    FIBITMAP *result = nullptr;
    switch (depth) {
    case 8: result = FreeImage_ConvertToGreyscale(rgb); break;
    case 16: result = FreeImage_ConvertTo16Bits555(rgb); break;
    case 24: return rgb;
    case 32: result = FreeImage_ConvertTo32Bits(rgb); break;
    default: result = nullptr;
    }
    FreeImage_Unload(rgb);
    return result;
}

inline RGBQUAD PixelOf(FIBITMAP *bitmap, int x, int y)
{
    FIBITMAP *rgb = FreeImage_ConvertTo24Bits(bitmap);
    RGBQUAD colour{};
    FreeImage_GetPixelColor(rgb, x, y, &colour);
    FreeImage_Unload(rgb);
    return colour;
}

// Peak signal-to-noise ratio over the red, green and blue channels; 0 when
// the sizes differ, a large value for equal pictures.
inline double ColourPsnr(FIBITMAP *first, FIBITMAP *second)
{
    if (!first || !second || FreeImage_GetWidth(first) != FreeImage_GetWidth(second)
        || FreeImage_GetHeight(first) != FreeImage_GetHeight(second))
        return 0;
    FIBITMAP *a = FreeImage_ConvertTo24Bits(first);
    FIBITMAP *b = FreeImage_ConvertTo24Bits(second);
    const unsigned width = FreeImage_GetWidth(a);
    const unsigned height = FreeImage_GetHeight(a);
    double squares = 0;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE *p = FreeImage_GetScanLine(a, int(y));
        const BYTE *q = FreeImage_GetScanLine(b, int(y));
        for (unsigned i = 0; i < width * 3; ++i)
            squares += double(p[i] - q[i]) * (p[i] - q[i]);
    }
    FreeImage_Unload(a);
    FreeImage_Unload(b);
    const double mse = squares / (double(width) * height * 3);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// What a load, a stage or a decode hands on: the picture, or why there is
// none. The receiver owns the bitmap.
#pragma once

#include "engine/records/file_faults.h"

#include <FreeImage.h>

struct PictureResult {
    FIBITMAP *bitmap = nullptr;
    FileFault fault = FileFault::None;  // set whenever bitmap is null
};

// A picture a step made, or the fault given when it made none.
inline PictureResult PictureOr(FIBITMAP *bitmap, FileFault whenNone)
{
    return {bitmap, bitmap ? FileFault::None : whenNone};
}

// No picture, for that reason.
inline PictureResult NoPicture(FileFault fault)
{
    return {nullptr, fault};
}

#include "engine/frame_stage.h"

// Pass-through until the drawing layer lands.
FIBITMAP *FrameStage(FIBITMAP *bitmap, int, int)
{
    return bitmap;
}

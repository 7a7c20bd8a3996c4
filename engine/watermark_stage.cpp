#include "engine/watermark_stage.h"

// Pass-through until the drawing layer lands.
FIBITMAP *WatermarkStage(FIBITMAP *bitmap, int, int)
{
    return bitmap;
}

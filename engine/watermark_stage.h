// The text or image watermark.
#pragma once

#include <FreeImage.h>

// W and H are the picture's size after the resize stage.
FIBITMAP *WatermarkStage(FIBITMAP *bitmap, int W, int H);

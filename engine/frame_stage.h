// The painted frame over the picture's border.
#pragma once

#include <FreeImage.h>

// W and H are the picture's size after the resize stage.
FIBITMAP *FrameStage(FIBITMAP *bitmap, int W, int H);

// Geometric stages: rotation, resize and flips, driven by the run's
// TransformSettings.
#pragma once

#include "engine/records/run_record.h"

#include <FreeImage.h>
#include <cstdint>

// The hand-over rule of every stage: when a call made a new bitmap (or none),
// the one it was given is unloaded. Returns result.
FIBITMAP *ReplaceBitmap(FIBITMAP *given, FIBITMAP *result);

FIBITMAP *RotateStage(FIBITMAP *bitmap, const RunRecord &run);
// Whether the stages would change a picture at all under the settings (the
// resize's answer for a picture of a size is ResizedSize's).
bool RotateStageTurns(const RunRecord &run);
bool FlipStageFlips(const RunRecord &run);

// The angle RotateStage turns by; 0 when it leaves the picture as it is.
int RotationAngle(const RunRecord &run);

// The bounds of a width x height picture turned by angle degrees, with a
// pixel to spare on each side for the rounding of the rotation.
void RotatedBounds(double width, double height, int angle, uint64_t &rotatedWidth, uint64_t &rotatedHeight);

// The size ResizeStage gives a width x height picture; false when it leaves
// the picture as it is.
bool ResizedSize(int width, int height, int &newWidth, int &newHeight, const RunRecord &run);

// width and height are the bitmap's current size.
FIBITMAP *ResizeStage(FIBITMAP *bitmap, int width, int height, const RunRecord &run);

// Both flips in place.
void FlipStage(FIBITMAP *bitmap, const RunRecord &run);

// Target size in pixels: the value itself, a percentage of current rounded
// half to even, or 0 for an unknown unit.
int ScaledDimension(int value, SizeUnit unit, int current);

FREE_IMAGE_FILTER ResizeFilter(ImageResizeAlgorithm algorithm);

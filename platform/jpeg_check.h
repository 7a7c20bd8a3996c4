// A JPEG read to its end by libjpeg before it is used, so that a file whose
// data ends early or is corrupt is told apart from a whole one: the decoder
// fills what it cannot read with grey and only warns, and a warning here
// counts as a failure.
#pragma once

#include <cstdint>
#include <cstdio>

// True when the stream (at its start) begins as a JPEG does; the stream is
// put back at its start.
bool StartsAsJpeg(FILE *file);

// True when the JPEG in the stream decodes to its last row without an error
// or a warning; false too when it holds more than maxPixels pixels. Prints nothing.
bool JpegDecodesCleanly(FILE *file, uint64_t maxPixels);

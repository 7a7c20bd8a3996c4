// Output bit depth: chosen per file from the format's allowed depths, or fixed.
#pragma once

#include <FreeImage.h>
#include <QList>
#include <QString>

// The depths the extension's FormatTable row allows, ascending; none for an
// unknown extension.
QList<int> AllowedDepths(const QString &extension);

// The smallest allowed depth of the extension's FormatTable row that holds
// the loaded depth, else the largest allowed one; 0 for an unknown extension.
int AutoBpp(const QString &extension, int loadedDepth);

// The depth SetBitDepth brings a picture loaded at loadedDepth to.
int TargetBpp(int loadedDepth);

// With autoBpp set, ConversionJob.outputBpp becomes the AutoBpp of the
// conversion type for the loaded depth; otherwise it stays as it is.
void ResolveOutputBpp();

// Brings the bitmap to ConversionJob.outputBpp (recomputed first when
// autoBpp is set); null for a depth no conversion reaches.
FIBITMAP *SetBitDepth(FIBITMAP *bitmap);

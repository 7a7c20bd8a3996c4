// Output bit depth: chosen per file from the format's allowed depths, or fixed.
#pragma once

#include "engine/records/job_record.h"
#include "engine/settings/formats.h"

#include <FreeImage.h>
#include <QList>
#include <QString>

// The depths the extension's FormatTable row allows, ascending; none for an
// unknown extension.
QList<int> AllowedDepths(const QString &extension);

// The smallest allowed depth of the extension's FormatTable row that holds
// the loaded depth, else the largest allowed one; 0 for an unknown extension.
int AutoBpp(const QString &extension, int loadedDepth);

// The depth SetBitDepth brings a picture of the file loaded at loadedDepth to.
int TargetBpp(int loadedDepth, const RunJobRecord &job);

// With autoBpp set, the file's outputBpp becomes the AutoBpp of the
// conversion type for its inputBpp; otherwise it stays as it is.
void ResolveOutputBpp(const RunJobRecord &run, FileJobRecord &job);

// Brings the bitmap to the file's outputBpp (recomputed first when autoBpp
// is set); null for a depth no conversion reaches.
FIBITMAP *SetBitDepth(FIBITMAP *bitmap, const RunJobRecord &run, FileJobRecord &job);

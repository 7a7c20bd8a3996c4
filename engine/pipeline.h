// The per-file pipeline: load, transforms, colour, frame, watermark, depth, save.
// It reads CurrentSettings() and converts CurrentJob().inputPath.
#pragma once

#include "engine/protected_files.h"
#include "engine/saving.h"

#include <FreeImage.h>
#include <QString>

// The two picture halves of a conversion, for callers that encode elsewhere
// (the preview encodes into memory). Both note the reason of a failure
// (engine/file_faults.h) and run on the caller's thread with its records.
// The picture of CurrentJob().inputPath as the decoder gives it (inputBpp
// set); null for a file that cannot be loaded or holds no pixels.
FIBITMAP *LoadInputPicture();
// Every stage after loading, over a loaded picture it takes over: the
// picture the encoder gets (resultWidth and resultHeight set), or null.
FIBITMAP *RunPictureStages(FIBITMAP *loaded);

// Converts one file in one go; true when the output file was saved. Writes
// inputBpp, resultWidth, resultHeight, outputBpp (automatic depth) and
// outputPath of CurrentJob().
bool ConvertOneFile();

// The same in three steps, so that files can be encoded side by side and
// named and committed one after another in input order:
// 1. every picture stage and the encoding into a temporary file in the
//    output folder (true: encoded holds it; false: the reason is noted,
//    engine/file_faults.h);
bool EncodeOneFile(EncodedOutput &encoded);
// 2. the name from the filename mask (with the counters CurrentJob() holds
//    then), stored in CurrentJob().outputPath; returns the file name;
QString NameOneFile();
// 3. the name's checks (protectedFiles: the files of the run no output may
//    replace, engine/protected_files.h) and the naming in place; the
//    temporary file is gone afterwards whatever the outcome.
bool CommitOneFile(EncodedOutput &encoded, const QString &fileName,
                   const ProtectedFiles *protectedFiles = nullptr);

// A Targa file converted to JPEG row by row, for a conversion whose stages
// all stream (engine/stages/pixel_stages.h): rows go from the file to the encoder as they are
// read (in the encoder's top-down order: raw rows read from wherever they lie,
// RLE rows decoded ahead), never the whole picture at once. The bytes are
// those of loading the picture, running its stages, bringing it to the output
// depth and saving it.
#pragma once

#include "engine/records/job_record.h"
#include "engine/records/run_record.h"
#include "engine/output/saving.h"
#include "engine/targa/targa_check.h"

#include <QString>
#include <cstdio>
#include <vector>

// True when a picture of that layout reaches that JPEG depth row by row.
bool StreamsToJpeg(const TargaLayout &layout, int outputBpp);

// The most a streamed file holds at once: its rows (with the bands of the
// stages on rows when the run has them) and the encoder's own memory for the
// picture at outputBpp, never the whole picture.
uint64_t StreamedPeakBytes(const TargaLayout &layout, int outputBpp, const RunRecord &run,
                           const FileJobRecord &job);

// Encodes the checked file into a temporary file in folder, at the job's
// outputBpp and with its saveFlags, through the run's stages on rows;
// rowStarts are those the check noted (none for a raw file). A failure
// leaves its reason in the output.
EncodedOutput StreamTargaToJpeg(FILE *file, int64_t size, const TargaLayout &layout,
                                std::vector<TargaRleCursor> rowStarts, const RunRecord &run,
                                const FileJobRecord &job, const FolderHandle &folder);

// The job records. A front door prepares what a run fixes (RunJobRecord:
// folders, format, save choices, flags, mode, where the counters start) and
// hands a copy to the run it starts; each file of the run learns its own
// facts in a FileJobRecord (paths, sizes, depth, its counters).
#pragma once

#include "engine/records/jpeg_options.h"

#include <QString>
#include <cstdint>

struct RunJobRecord {
    QString programFolder;      // ends in "/"
    QString jobFileName;
    QString commandLineInput;
    QString outputFolder;       // ends in "/" once validated
    int32_t randomNumber = 0;   // %rnd% of the run's first file
    int32_t fileCounter = 0;    // %n% of the run's first file
    QString inputFormat;
    int32_t formatId = 0;
    QString conversionType;     // output extension, a key of FormatTable
    int32_t outputBpp = 0;      // 0 = automatic
    int32_t saveFlags = 0;
    JpegOptions jpegOptions;    // the same options as the JPEG writer takes them
    int8_t autoBpp = 0;
    int8_t commandLineRun = 0;
    QString runMode;            // "", "DEBUG" or "T"
    int8_t skipExisting = 0;    // an output already there is left as it is, and the file counts as done
    int8_t dryRun = 0;          // each file's input and output are told; nothing is written
    // The output goes to standard output; outputFolder then only holds the
    // file while it is written.
    int8_t standardOutput = 0;
};

struct FileJobRecord {
    QString inputPath;
    QString relativeFolder;     // below the input's root; empty for a file named directly
    QString outputPath;
    int32_t randomNumber = 0;   // %rnd%
    int32_t fileCounter = 0;    // %n%
    int32_t inputBpp = 0;       // depth as loaded
    int32_t outputBpp = 0;      // depth chosen for this file; 0 = automatic, not yet chosen
    int32_t resultWidth = 0;
    int32_t resultHeight = 0;
};

// The job the front doors prepare the next run from: the command line parses
// into it, the window keeps its counters from one run to the next. No run
// reads it; a door copies it into the run's request.
extern RunJobRecord ConversionJob;

// A new random integer for %rnd%, in 1..99999.
int32_t NewRandomNumber();

// Resets ConversionJob and rebuilds AcceptedInputExtensions.
void ResetConversionJob();

// The file record a run's file starts from: its input, and the counters and
// depth as the run fixed them.
FileJobRecord FirstFileJob(const RunJobRecord &job, const QString &inputPath = {}, const QString &relativeFolder = {});

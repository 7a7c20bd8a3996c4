// The job record: the run's fixed part (folders, format, flags, mode) and
// what each file learns (paths, sizes, depth, counters).
#pragma once
#include <QString>
#include <cstdint>

struct ConversionJobRecord {
    QString programFolder;      // ends in "/"
    QString jobFileName;
    QString inputPath;
    QString commandLineInput;
    QString relativeFolder;
    QString outputPath;
    QString outputFolder;       // ends in "/" once validated
    int32_t randomNumber = 0;   // %rnd%
    int32_t fileCounter = 0;    // %n%
    QString inputFormat;
    int32_t inputBpp = 0;
    int32_t formatId = 0;
    QString conversionType;     // output extension, a key of FormatTable
    int32_t outputBpp = 0;      // 0 = automatic
    int32_t saveFlags = 0;
    int8_t autoBpp = 0;
    int32_t rebuildRequest = 0;
    int8_t commandLineRun = 0;
    QString runMode;            // "", "DEBUG" or "T"
    int8_t skipExisting = 0;    // an output already there is left as it is, and the file counts as done
    int8_t dryRun = 0;          // each file's input and output are told; nothing is written
    int32_t resultWidth = 0;
    int32_t resultHeight = 0;
    int8_t preferencesStartPage = 0;
    // The output goes to standard output; outputFolder then only holds the
    // file while it is written.
    int8_t standardOutput = 0;
};

extern ConversionJobRecord ConversionJob;

// A new random integer for %rnd%, in 1..99999.
int32_t NewRandomNumber();

// Resets the job record, empties InputFileList and rebuilds AcceptedInputExtensions.
void ResetConversionJob();

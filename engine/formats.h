// The engine's format tables, built from the output formats it describes
// (engine/output_formats.h) and the product's lists (engine/product_lists.h),
// and the job record. The engine is written against these tables; only the
// two product lists name the formats this product offers.
#pragma once

#include "engine/output_formats.h"
#include "engine/product_lists.h"
#include "engine/setting_field.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <span>

struct SettingRow;

struct InputFormatRow {
    QString family;       // extension naming the row's format
    QString description;
};

struct FormatTableEntry {
    int32_t formatId = 0;  // FreeImage format id
    QString extension;
    QString description;
    QString allowedBpp;    // ascending decimal depths separated by ","
    const SettingRow *bppSetting = nullptr;  // the format's "<EXT> BPP" catalogue row
};

extern QStringList AcceptedInputExtensions;
extern std::map<QString, InputFormatRow> InputFormatMap;
extern std::map<QString, FormatTableEntry> FormatTable;

void BuildInputFormatMap();
void BuildFormatTable();

// Lower-cased extension of a file name is one of AcceptedInputExtensions.
bool IsAcceptedInputFile(const QString &fileName);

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

// Sets formatId, outputBpp, saveFlags and autoBpp for an output extension
// (one of OutputExtensions; callers refuse any other before calling). This
// form fills ConversionJob from Settings, as a front door does before it
// starts a run; no stage calls it.
void PrepareOutputFormat(const QString &extension);
// The same into another job record, from another settings record.
void PrepareOutputFormat(const QString &extension, const SettingsRecord &settings, ConversionJobRecord &job);

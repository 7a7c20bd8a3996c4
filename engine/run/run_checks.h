// The checks before a run starts, one table for the three doors that start
// one: the command line, the window's Convert action and the preview (which
// shows what that Convert would give). Each door checks its own set in its
// own order; the first check that fails refuses the run, and the door shows
// the refusal its own way.
#pragma once

#include "engine/settings/settings.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

enum class RunDoor { CommandLine, ConvertAction, Preview };

// Every check, in the one order all doors keep.
enum class RunCheck {
    None,
    InputList,          // window doors: the input list holds an entry
    OutputFolderEmpty,  // Convert action: the folder's field is not empty
    OutputFolder,       // the folder exists
    ConversionType,     // command line: one of the output extensions
    OutputBpp,          // command line: the output format's bit depth
    JpgQuality,         // command line: 1..100
    Width,
    Height,
    Brightness,         // command line: -100..100
    Contrast,           // command line: -100..100
    Gamma,              // command line: 0.01..9.99
    WatermarkFont,
    WatermarkImageEmpty,  // window doors: the image path is not empty
    WatermarkImage,
    CustomTimestamp,    // command line: a time a file can be given
    Jobs,               // command line: --jobs from 1
    SkipExisting,       // command line: an output name that does not change between runs
};

// How the door opens the watermark font and reads pictures: the window's own
// functions, or the on-demand module's for the command line (ModuleProbes).
struct RunCheckProbes {
    // Opens the font the settings name; false when it cannot be opened.
    std::function<bool(const WatermarkSettings &)> openFont;
    bool (*canLoadPicture)(const QString &path) = nullptr;
    // The command line also says why a picture too large for a layer is refused.
    bool (*fitsLayerLimits)(const QString &path) = nullptr;
};

struct RunCheckRequest {
    RunDoor door = RunDoor::CommandLine;
    const SettingsRecord *settings = &Settings;
    std::size_t inputs = 0;       // window doors: the input list's entries
    // The Convert action: the folder as typed. The command line: the folder
    // resolved, empty when each output goes beside its input or to standard output.
    QString outputFolder;
    QString conversionType;       // command line: the output extension
    bool skipExisting = false;    // command line: --skip-existing
    std::optional<int> jobs;      // command line: the --jobs value when given
    RunCheckProbes probes;
};

struct RunRefusal {
    RunCheck check = RunCheck::None;  // None: the run may start
    // The command line's error line (empty when its why is the whole line);
    // for the window doors the language table's key in the "Msg" group.
    QString text;
    QString named;            // window doors: the value the text names (%s1%)
    QString why;              // command line: the line after the error line, when the check knows it
    bool withStatus = false;  // Convert action: the status bar says the conversion stopped
    explicit operator bool() const { return check != RunCheck::None; }
};

struct RunCheckResult {
    RunRefusal refusal;
    QString outputFolder;  // the request's, ending in "/" once checked
};

RunCheckResult CheckRun(const RunCheckRequest &request);

// The probes through the on-demand module, loaded on first need.
RunCheckProbes ModuleProbes();

// Whether the path the window's input field names goes into the input list:
// not an empty file, with an accepted extension. A path that is no file
// still goes, and the worker counts it as not converted.
bool TakenAsInput(const QString &path);

// A regular file (or a link to one) holding at least one byte.
bool IsNonEmptyFile(const QString &path);

// True when bpp is 0 (automatic) or one of the depths the extension's
// format table row allows.
bool CheckBpp(const QString &extension, int bpp);

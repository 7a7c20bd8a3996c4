// The per-file pipeline: load, transforms, colour, frame, watermark, depth, save.
// Every step reads the run's record (run.settings, the job's fixed part) and
// converts the file of its own job record (job.inputPath), into which it
// notes what it learns of the file.
#pragma once

#include "engine/output/path_key.h"
#include "engine/output/protected_files.h"
#include "engine/records/job_record.h"
#include "engine/records/picture_result.h"
#include "engine/records/run_record.h"
#include "engine/output/saving.h"

#include <FreeImage.h>
#include <QString>
#include <unordered_map>

// The two picture halves of a conversion, for callers that encode elsewhere
// (the preview encodes into memory). Both return the picture or the reason
// there is none, and run on the caller's thread.
// The picture of job.inputPath as the decoder gives it (inputBpp set), or
// why the file cannot be loaded or holds no pixels.
PictureResult LoadInputPicture(const RunRecord &run, FileJobRecord &job);
// Every stage after loading, over a loaded picture it takes over: the
// picture the encoder gets (resultWidth and resultHeight set), or why not.
PictureResult RunPictureStages(FIBITMAP *loaded, const RunRecord &run, FileJobRecord &job);

// The outputs a run has committed, known by file and, where the file could
// not be told, by path: on a folder that ignores case two names differing
// only in case name one file, and the second would replace the first. Only
// fingerprints are held, so a run of millions of files stays small.
struct FileIdentityHash {
    size_t operator()(const FileIdentity &identity) const noexcept
    {
        return size_t(identity.second) * 0x9E3779B97F4A7C15ull ^ size_t(identity.first);
    }
};
struct RunOutputs {
    PathKeySet paths;  // cleaned output paths of files not told apart
    std::unordered_map<FileIdentity, PathKey, FileIdentityHash> files;  // each file, its case-folded name
    UnflushedOutputs unflushed;  // new outputs that wait for the run's one flush
};

// True when the encoded output's name (fileName in its folder, outputPath in
// full) would replace an output the run has committed.
bool TakenInRun(const RunOutputs &written, const EncodedOutput &encoded, const QString &fileName,
                const QString &outputPath);

// Converts one file in one go; None when the output file was saved, else
// why not. Writes inputBpp, resultWidth, resultHeight, outputBpp (automatic
// depth) and outputPath of job.
FileFault ConvertOneFile(const RunRecord &run, FileJobRecord &job);

// The same in three steps, so that files can be encoded side by side and
// named and committed one after another in input order:
// 1. every picture stage and the encoding into a temporary file in the
//    output folder: the output holds it (IsEncoded), or its fault says why
//    not;
EncodedOutput EncodeOneFile(const RunRecord &run, FileJobRecord &job);
// 2. the name from the filename mask (with the counters job holds then),
//    stored in job.outputPath; returns the file name;
QString NameOneFile(const RunRecord &run, FileJobRecord &job);
// 3. the name's checks (protectedFiles: the files of the run no output may
//    replace, engine/output/protected_files.h) and the naming in place; the
//    temporary file is gone afterwards whatever the outcome.
//    With written (the outputs the run has committed so far) an output that
//    would replace one of them is refused, and a committed one is added; a
//    new output is then named unflushed, for the run's one flush at its end
//    (FlushUnflushedOutputs, engine/output/saving.h). Without written every output
//    is flushed before it is named. None when committed, else why not.
FileFault CommitOneFile(EncodedOutput &encoded, const QString &fileName, const RunRecord &run,
                        const FileJobRecord &job, const ProtectedFiles *protectedFiles = nullptr,
                        RunOutputs *written = nullptr);

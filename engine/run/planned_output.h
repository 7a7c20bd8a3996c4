// What a run can tell about a file's output without writing it: for a run
// that leaves existing outputs as they are (--skip-existing) and for a dry
// run (--dry-run), which only says what a run would do.
#pragma once

#include "engine/output/protected_files.h"
#include "engine/records/job_record.h"
#include "engine/records/run_record.h"

#include <QString>

// The mask names a file from its picture (%width%, %height%, %bpp%), so the
// name is known only once the picture is made.
bool MaskNeedsPicture(const RunRecord &run);

// The first placeholder of mask that gives another name on every run
// (%rnd% or a date or time placeholder); empty when it holds none.
QString ChangingPlaceholder(const QString &mask);

// Something already has the name fileName in the file's output folder. The
// folder is only looked at: a missing sub-folder is not made.
bool OutputExists(const RunRecord &run, const FileJobRecord &job, const QString &fileName);

// For a dry run: the input checked as far as its output name needs it (the
// file opens and is a complete Targa; with a mask that needs the picture the
// picture is made, which sets the result size and depth). None when it would
// convert, else why not.
FileFault CheckInputOnly(const RunRecord &run, FileJobRecord &job);

// For a dry run: the checks the commit makes, by path; None when the output
// would be written.
FileFault PlannedOutputFault(const QString &fileName, const FileJobRecord &job, const ProtectedFiles &files);

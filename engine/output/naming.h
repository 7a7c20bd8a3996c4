// Output file naming from the filename mask.
#pragma once

#include "engine/records/job_record.h"
#include "engine/records/run_record.h"

#include <QString>
#include <QStringList>

// The placeholders of the mask and the watermark text, in expansion order.
extern const QStringList PlaceholderList;

// The folder the file's output goes to: the job's outputFolder (the input's
// own folder when that is empty) and the relative folder when the run keeps
// it; it ends in "/".
QString OutputFolderFor(const RunRecord &run, const FileJobRecord &job);

// Full output path of the file (its folder as above and the expanded mask).
QString OutputPathFor(const RunRecord &run, const FileJobRecord &job);

// The same path for a file name expanded beforehand, so that a caller that
// checks the name (IsPlainFileName) composes the path from that very name:
// the date and time placeholders read the clock on every expansion.
QString OutputPathFor(const QString &fileName, const RunRecord &run, const FileJobRecord &job);

// The file name the run's mask gives for the file.
QString ExpandFilenameMask(const RunRecord &run, const FileJobRecord &job);

// Replaces every occurrence of a placeholder (any case) by its value for the file.
QString ExpandPlaceholder(const QString &text, const QString &placeholder, const RunRecord &run,
                          const FileJobRecord &job);

// File part of a path without its last extension.
QString FilenameBase(const QString &path);

// True when an expanded name names a file inside its folder: not empty, no
// "/" (nor NUL), and neither "." nor "..". A mask must not reach other folders.
bool IsPlainFileName(const QString &name);

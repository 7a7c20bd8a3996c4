// Output file naming from the filename mask.
#pragma once

#include <QString>
#include <QStringList>

// The placeholders of the mask and the watermark text, in expansion order.
extern const QStringList PlaceholderList;

// The folder the current file's output goes to: ConversionJob.outputFolder
// (the input's own folder when that is empty) and the relative folder when
// kept; it ends in "/".
QString OutputFolderFor();

// Full output path of the current file (ConversionJob.outputFolder, the
// relative folder when kept, and the expanded mask).
QString OutputPathFor();

// The same path for a file name expanded beforehand, so that a caller that
// checks the name (IsPlainFileName) composes the path from that very name:
// the date and time placeholders read the clock on every expansion.
QString OutputPathFor(const QString &fileName);

// The file name the mask gives for the current file.
QString ExpandFilenameMask();

// Replaces every occurrence of a placeholder (any case) by its value.
QString ExpandPlaceholder(const QString &text, const QString &placeholder);

// File part of a path without its last extension.
QString FilenameBase(const QString &path);

// True when an expanded name names a file inside its folder: not empty, no
// "/" (nor NUL), and neither "." nor "..". A mask must not reach other folders.
bool IsPlainFileName(const QString &name);

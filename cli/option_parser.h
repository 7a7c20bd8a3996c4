// The single forward parse of the arguments and the profile file.
#pragma once

#include <QString>
#include <QStringList>

struct ParseOutcome {
    QString error;       // empty unless a parse error stopped the parse
    bool quiet = false;
    bool pause = false;  // only as set before any error
};

// Applies every option to Settings and ConversionJob, left to right; the
// first error ends the parse.
ParseOutcome ParseArguments(const QStringList &arguments);

// Applies the keys of the group "CLI" of a profile file; false when the path
// is empty or the file cannot be read.
bool ReadProfile(const QString &path);

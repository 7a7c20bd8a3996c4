// The single forward parse of the arguments and the profile file.
#pragma once

#include <QString>
#include <QStringList>

struct ParseOutcome {
    QString error;        // empty unless a parse error stopped the parse
    QString reason;       // with an error: a "morvale: " line naming the argument and why
    QStringList ignored;  // a "morvale: " line for each argument that is neither an option nor an input
    bool quiet = false;
    bool pause = false;   // only as set before any error
};

// Applies every option to Settings and ConversionJob, left to right, and
// gathers the inputs in RunSwitches.inputs in the order they stand: the input
// options' values, and every other argument that names an input file
// (arguments after "--" included, whatever they begin with). The first error
// ends the parse.
ParseOutcome ParseArguments(const QStringList &arguments);

// Applies the keys of the group "CLI" of a profile file; false when the path
// is empty or the file cannot be read.
bool ReadProfile(const QString &path);

// The input files of a command-line run: the names given after the input
// option, list files, and the checks each input passes before it is queued.
#pragma once

#include "engine/run/run_inputs.h"

#include <QString>
#include <QStringList>

// The text after the last dot of the file name; none when the dot opens the
// name or a blank or separator follows it.
QString FileExtension(const QString &path);

// The extensions of list files, lower case: "txt" and "lst".
const QStringList &ListFileExtensions();

// The lower-cased extension is one of ListFileExtensions.
bool IsListFile(const QString &path);

// A name that is an input wherever it stands in a run: its lower-cased
// extension is an accepted input extension or a list extension.
bool IsInputName(const QString &argument);

// Why a named input cannot be converted ("no such file", "is a folder"...);
// empty when it can.
QString InputFileProblem(const QString &path);

// Checks every input (list files read, their entries in place) in the given
// order and makes run the source that hands them to the run in that order,
// each path once: the lists are read again as the run goes, so the run holds
// no path, only a fingerprint and a bit of each. Each input that cannot be
// converted gets one reason line and is left out. Returns the number queued;
// skipped counts those left out.
int QueueInputs(const QStringList &inputs, int &skipped, RunInputs &run);

// One line on standard error naming a file and why it was not queued, in the
// form of the refused-file lines (cli/refused_file.h).
void FileReasonLine(const QString &path, const QString &reason);

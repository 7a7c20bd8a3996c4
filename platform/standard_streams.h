// The standard streams as files of a run: standard input read as an input
// file, standard output as the place an output is written to.
#pragma once

#include "platform/output_file.h"

#include <QString>

// The paths that name the two streams as files.
inline const QString kStandardInputPath = QStringLiteral("/dev/stdin");
inline const QString kStandardOutputPath = QStringLiteral("/dev/stdout");

// Makes standard input a file kStandardInputPath opens from its start: a
// regular file is so already; anything else (a pipe, a socket) is read whole
// into an anonymous file in memory that then stands in its place, so the
// run's readers may open, measure and read it like any file, and no other
// run can ever meet it. False (errno) when reading or placing it fails.
bool StandardInputAsFile();

// Copies a written output file whole to standard output; false (errno) when
// it cannot be read back or a write fails.
bool CopyOutputToStandardOutput(const OutputTemporary &file);

bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();

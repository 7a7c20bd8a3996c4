// The line that tells why a file was not converted, in the form of a Linux
// tool's error: "morvale: PATH: REASON" on standard error.
#pragma once

#include "engine/records/file_faults.h"

#include <QString>

QString RefusedFileLine(const QString &path, FileFault fault);

// Prints the line on standard error; an error line, so also in a quiet run.
void PrintRefusedFile(const QString &path, FileFault fault);

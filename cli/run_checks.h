// The settings echo of a command-line run in debug, format by format and row
// by row; the checks themselves are the run's (engine/run/run_checks.h).
#pragma once

#include "engine/run/run_checks.h"

#include <QString>

using EchoLine = void (*)(const QString &line);

// Prints the conversion type, the options of the input and the output format,
// then the settings rows that apply, up to the lines of the check that
// refused the run (RunCheck::None: every row); nothing when the output folder
// was refused.
void EchoRunSettings(const QString &inputFormat, const QString &conversionType, RunCheck refused, EchoLine echo);

// The line that follows a refused setting's "Error: " line: the option with
// the value it was given and why it is refused, as "--jpg-quality=0: outside
// 1..100".
#pragma once

#include <QString>

// For an error line of the output-format and settings checks
// (cli/run_checks.h), read from the settings that were refused; empty for
// any other line.
QString RefusalReason(const QString &errorLine);

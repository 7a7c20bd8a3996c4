// The output file's modification date, by the run's AdvancedSettings.fileTimestamp.
#pragma once

#include "engine/run_state.h"

#include <QString>

// Current: leaves the time of writing. Original: copies the input file's
// modification time. Custom: sets AdvancedSettings.customTimestamp (local
// seconds). Any other code does nothing. Access times are never changed and
// failures are silent: the file then keeps its times.
void ApplyFileTimestamp(const QString &inputPath, const QString &outputPath, const RunRecord &run);

// The output file's modification date, by the run's AdvancedSettings.fileTimestamp.
#pragma once

#include "engine/records/run_record.h"

#include <QString>
#include <cstdint>

// The custom times every Linux file system with 64-bit times keeps as they
// are (ext4 holds 1901-12-13 to 2446-05-10): 1902-01-01 00:00:00 to
// 2445-12-31 23:59:59 local time, in local seconds, whatever the UTC offset.
inline constexpr int64_t EarliestCustomTimestamp = -2145916800;
inline constexpr int64_t LatestCustomTimestamp = 15021158399;
bool CustomTimestampRepresentable(int64_t localSeconds);

// Current: leaves the time of writing. Original: copies the input file's
// modification time. Custom: sets AdvancedSettings.customTimestamp (local
// seconds); a time outside the range above is left out rather than changed.
// Any other code does nothing. Access times are never changed and
// failures are silent: the file then keeps its times.
void ApplyFileTimestamp(const QString &inputPath, const QString &outputPath, const RunRecord &run);

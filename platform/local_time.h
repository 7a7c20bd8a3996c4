// "Local seconds": local wall-clock time counted as seconds since 1970-01-01
// 00:00:00, i.e. UTC seconds plus the local UTC offset at that moment.
#pragma once

#include <QDateTime>
#include <cstdint>

int64_t NowLocalSeconds();
int64_t ToLocalSeconds(const QDateTime &moment);
// The moment whose local wall-clock reading is the given local seconds; for a
// reading inside a daylight-saving gap, the moment the clocks read an offset
// change later (02:30 in a gap from 02:00 to 03:00 gives 03:30).
QDateTime FromLocalSeconds(int64_t localSeconds);

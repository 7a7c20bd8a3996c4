// "Local seconds": local wall-clock time counted as seconds since 1970-01-01
// 00:00:00, i.e. UTC seconds plus the local UTC offset at that moment.
#pragma once

#include <QDateTime>
#include <cstdint>

int64_t NowLocalSeconds();
int64_t ToLocalSeconds(const QDateTime &moment);
// The moment whose local wall-clock reading is the given local seconds.
QDateTime FromLocalSeconds(int64_t localSeconds);

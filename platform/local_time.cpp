#include "platform/local_time.h"


int64_t ToLocalSeconds(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    return local.toSecsSinceEpoch() + local.offsetFromUtc();
}

int64_t NowLocalSeconds()
{
    return ToLocalSeconds(QDateTime::currentDateTime());
}

QDateTime FromLocalSeconds(int64_t localSeconds)
{
    // Read the count as a UTC wall clock, then reinterpret that reading as local time.
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(localSeconds, Qt::UTC);
    const QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    // A reading the clocks skip (a daylight-saving gap) names no moment: the
    // moment it would be under the offset before the gap, read after it.
    return local.isValid() ? local : QDateTime::fromSecsSinceEpoch(local.toSecsSinceEpoch(), Qt::LocalTime);
}

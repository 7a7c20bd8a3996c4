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
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

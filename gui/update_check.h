// The update check: the newest version number from the publisher's version
// file, compared with the program's own, on demand or on a schedule.
#pragma once

#include "engine/settings/settings.h"

#include <QString>

#include <cstdint>

// Days between scheduled checks; 0 for Never.
int UpdateIntervalDays(UpdateRange range);

// True when a scheduled check is due: now strictly later than the last
// check plus the interval.
bool ScheduledCheckDue(UpdateRange range, int64_t updateDate, int64_t now);

// The scheduled check, once after the main window is shown: asks whether to
// check when it is due, runs the check on Yes, and moves updateDate to now
// whatever the answer. Never in the screenshot mode.
void RunScheduledUpdateCheck();

// Fetches the version file and tells the user whether a newer version
// exists; on a newer one offers to open the product's home page.
void CheckForUpdate();

// The number a version file starts with: decimal digits after an optional
// sign; 0 when there are none.
int VersionNumberOf(const QString &text);

// Tests fetch from their own server and set the clock; an empty URL and a
// null clock restore the real ones.
void SetUpdateSourceForTests(const QString &versionFileUrl, int replyLimitMs);
void SetUpdateClockForTests(int64_t (*now)());

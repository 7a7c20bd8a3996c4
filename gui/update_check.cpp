/*
 * Fetches a version number as text, compares it with the program's own and tells the user the
 * result. RunScheduledUpdateCheck decides from the stored date and interval whether to ask first,
 * then goes through the same CheckForUpdate that can be called directly. The clock, address and
 * time limit can be replaced for tests.
 */
#include "gui/update_check.h"

#include "engine/records/job_record.h"
#include "gui/http_get_text.h"
#include "gui/commands.h"
#include "gui/dialogs.h"
#include "engine/settings/formats.h"
#include "platform/local_time.h"
#include "platform/publisher_addresses.h"
#include "resources/language.h"

namespace {

constexpr int64_t SecondsPerDay = 86400;

QString testVersionFileUrl;
int replyLimitMs = HttpReplyLimitMs;
int64_t (*updateClock)() = nullptr;

int64_t Now()
{
    return updateClock ? updateClock() : NowLocalSeconds();
}

QString Msg(const char *key)
{
    return Translate(QStringLiteral("Msg"), QLatin1String(key));
}

} // namespace

int UpdateIntervalDays(UpdateRange range)
{
    switch (range) {
    case UpdateRange::EveryDay:
        return 1;
    case UpdateRange::EveryWeek:
        return 7;
    case UpdateRange::Every3Months:
        return 90;
    case UpdateRange::Every6Months:
        return 180;
    case UpdateRange::Never:
        return 0;
    case UpdateRange::EveryMonth:
        break;
    }
    return 30;
}

bool ScheduledCheckDue(UpdateRange range, int64_t updateDate, int64_t now)
{
    if (range == UpdateRange::Never)
        return false;
    // Strictly later: with a weekly range and a stored date of 1000000, the check is due from
    // 1604801, not at 1604800.
    return now > updateDate + int64_t(UpdateIntervalDays(range)) * SecondsPerDay;
}

void RunScheduledUpdateCheck()
{
    if (ConversionJob.runMode == QLatin1String("T"))
        return;
    auto &general = Settings.GeneralSettings;
    if (!ScheduledCheckDue(general.updateRange, general.updateDate, Now()))
        return;
    if (AskQuestion(Msg("Check for Updates"), Msg("Ask check for updates")))
        CheckForUpdate();
    // Stored whether the user agreed or declined and however the check went, so the next question
    // waits a full interval. The clock is read again, as the dialogs may have stayed open for
    // long.
    general.updateDate = Now();
}

// Reads an optional sign and the leading digits and ignores the rest: "12.5" gives 12, "-7x" gives
// -7. Text that starts with anything else, a space included, gives 0.
int VersionNumberOf(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    int value = 0;
    // Digits beyond the ninth cannot change the outcome and would overflow.
    for (int digits = 0; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        if (++digits <= 9)
            value = value * 10 + (text[i].unicode() - '0');
    return negative ? -value : value;
}

void CheckForUpdate()
{
    const QString url = testVersionFileUrl.isEmpty() ? VersionFileUrl() : testVersionFileUrl;
    const int newest = VersionNumberOf(HttpGetText(url, ProductTitle(), replyLimitMs));
    // Zero stands for no usable reply, such as empty text or a page that does not start with a
    // number, so it can never serve as a published version.
    if (newest == 0)
        ShowError(Msg("Internet connection problems"));
    else if (newest <= InternalVersion)
        ShowInfoMessage(Msg("No Update"), Msg("No Update Text"));
    else if (AskQuestion(Msg("New Update"), Msg("New Update Text")))
        OpenDocument(HomepageUrl());
}

void SetUpdateSourceForTests(const QString &versionFileUrl, int limitMs)
{
    testVersionFileUrl = versionFileUrl;
    // An empty address restores the normal limit too, and limitMs is then ignored.
    replyLimitMs = versionFileUrl.isEmpty() ? HttpReplyLimitMs : limitMs;
}

void SetUpdateClockForTests(int64_t (*now)())
{
    updateClock = now;
}

/*
 * Tests the update check from the HTTP request up to the boxes the user sees, and the schedule
 * that decides when to offer it. A loopback server plays the publisher's site, and the source
 * address, time limit and clock are replaced through test setters, so no outside network or real
 * time is involved. The fixture records boxes and opened pages and answers questions with a preset
 * yes or no. The lower layers, which are the request text, the start of the reply's body and the
 * due date, are also tested directly with tables of cases.
 */
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "gui/commands.h"
#include "gui/dialogs.h"
#include "gui/http_get_text.h"
#include "gui/loopback_server.h"
#include "gui/update_check.h"
#include "platform/publisher_addresses.h"
#include "resources/language.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The recorders cast a MessageIcon to this type by number, so the order here must agree with that
// enum.
enum class BoxKind { Information, Warning, Error, Question };

// Messages and questions go into one list, so their order relative to each other is kept.
struct ShownBox {
    BoxKind kind;
    QString title;
    QString text;
};

// Every box and every opened page of a test; questions get the set answer.
std::vector<ShownBox> boxes;
std::vector<QString> opened;
// Read at the moment a question is asked, so a test can change it between two checks.
bool answerYes = true;

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildLanguageTable();
        // Settings and the job are global; without these resets an update date or run mode set by
        // one test would reach the next.
        LoadDefaultSettings(false);
        ResetConversionJob();
        boxes.clear();
        opened.clear();
        answerYes = true;
        Dialogs.message = [](MessageIcon icon, const QString &title, const QString &text) {
            boxes.push_back({BoxKind(int(icon)), title, text});
        };
        Dialogs.question = [](MessageIcon icon, const QString &title, const QString &text) {
            // The kind comes from the icon that was passed, not from the slot that was called.
            boxes.push_back({BoxKind(int(icon)), title, text});
            return answerYes;
        };
        Dialogs.openUrl = [](const QString &url) {
            opened.push_back(url);
            return true;
        };
    }
    void TearDown() override
    {
        Dialogs = RealDialogs();
        // A test's server is gone by now, so its address must not remain as the source, nor the
        // fixed clock as the time.
        SetUpdateSourceForTests({}, 0);
        SetUpdateClockForTests(nullptr);
    }
};

// There is no Content-Length, so as usual in HTTP/1.0 the body runs until the server closes the
// connection.
QByteArray Reply(const QByteArray &body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

TEST_F(UpdateCheckTest, SendsTheDesignedRequestAndReadsTheBodyStart)
{
    LoopbackServer server(Reply("  271 newest\r\n\r\ntrailer"));
    // The leading spaces are skipped, three characters are kept, and the rest of the body is
    // ignored.
    EXPECT_EQ(HttpGetText(QString::fromLatin1(server.url()), ProductTitle(), 5000), QStringLiteral("271"));
    // Compared byte for byte, so the order of the headers counts as well, and Host is expected
    // without a port.
    EXPECT_EQ(server.request(), QByteArray("GET /files/morvale.dat HTTP/1.0\r\n"
                                           "Host: 127.0.0.1\r\n"
                                           "Accept: */*\r\n"
                                           "User-Agent: Tovask TGA to JPG 2.7\r\n"
                                           "Connection: close\r\n"
                                           "\r\n"));
}

// Spaces before the text are skipped, but a body that opens with line breaks gives nothing. Three
// characters is the limit, so 1000 is read as 100. A reply without the blank line that ends the
// headers has no body at all.
TEST(HttpReplyBody, TakesTheFirstThreeCharactersAfterTheHeaders)
{
    // The reply with a NUL needs its explicit length, because otherwise the array would end at the
    // NUL. Its literal is split in two since "\071" would be read as one octal escape, the digit
    // 9.
    const struct {
        QByteArray reply;
        QString body;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\n271", QStringLiteral("271")},
        {"HTTP/1.0 200 OK\r\n\r\n 1000 \r\n", QStringLiteral("100")},
        {"HTTP/1.0 200 OK\r\n\r\n   ", QString()},
        {"HTTP/1.0 200 OK\r\n\r\n\r\n\r\n271", QString()},
        {QByteArray("HTTP/1.0 200 OK\r\n\r\n2\0" "71", 24), QStringLiteral("2")},
        {"HTTP/1.0 200 OK\r\nno blank line 271", QString()},
        {"", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HttpReplyBodyStart(c.reply), c.body) << c.reply.constData();
}

TEST(HttpRequest, UsesTheRootForAUrlWithoutPath)
{
    // Only the beginning is compared; the full set of headers is covered by the test of the
    // designed request.
    EXPECT_TRUE(HttpRequestText(QStringLiteral("http://example.test"), QStringLiteral("agent"))
                    .startsWith("GET / HTTP/1.0\r\nHost: example.test\r\n"));
}

TEST_F(UpdateCheckTest, FailuresGiveAnEmptyText)
{
    // No server accepts connections on this port, so the connection itself fails.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/files/morvale.dat").arg(LoopbackServer::RefusedPort());
    EXPECT_EQ(HttpGetText(refused, ProductTitle(), 5000), QString());
    EXPECT_EQ(HttpGetText(QString(), ProductTitle(), 5000), QString());

    // A server that accepts and never answers: the wait ends at the limit.
    LoopbackServer silent("", LoopbackServer::Ending::KeepOpen);
    EXPECT_EQ(HttpGetText(QString::fromLatin1(silent.url()), ProductTitle(), 300), QString());
    // The server never closes, so the client hanging up first shows that the time limit ended the
    // wait.
    EXPECT_TRUE(silent.clientHungUpFirst());
}

TEST_F(UpdateCheckTest, ReadsNoMoreThanTheBufferHolds)
{
    // The body start lies in the first 2 KiB; the server sends far more and
    // keeps the connection open: the client stops at a full buffer.
    LoopbackServer endless(Reply("271" + QByteArray(64 * 1024, 'x')), LoopbackServer::Ending::KeepOpen);
    // The limit is set very high so that the full buffer, and not the clock, is what ends the
    // read.
    EXPECT_EQ(HttpGetText(QString::fromLatin1(endless.url()), ProductTitle(), 60000), QStringLiteral("271"));
    EXPECT_TRUE(endless.clientHungUpFirst());

    // A body that begins past the first 2 KiB is never seen.
    LoopbackServer late("HTTP/1.0 200 OK\r\nX-Padding: " + QByteArray(3000, 'p') + "\r\n\r\n271");
    // The 3000 bytes of padding push the blank line beyond the 2048 that are read, so the reply
    // looks like one whose headers never end.
    EXPECT_EQ(HttpGetText(QString::fromLatin1(late.url()), ProductTitle(), 5000), QString());
}

TEST_F(UpdateCheckTest, TellsTheUserWhatTheVersionFileSays)
{
    const QString newText = Translate(QStringLiteral("Msg"), QStringLiteral("New Update Text"));
    const QString noneText = Translate(QStringLiteral("Msg"), QStringLiteral("No Update Text"));
    const QString problem = QStringLiteral("Internet connection problems!");
    // The running version 2.7 counts as 270, so 271 is new and 270 is not. 099 is lower, and 1000
    // is cut to 100, which is lower too. 2.8 is taken as no update rather than an error; only a
    // body with no number at its start, such as abc or nothing, is reported as a problem.
    const struct {
        QByteArray body;
        BoxKind kind;
        QString title;
        QString text;
    } cases[] = {
        {"271", BoxKind::Question, QStringLiteral("New Update"), newText},
        {"270", BoxKind::Information, QStringLiteral("No Update"), noneText},
        {"099", BoxKind::Information, QStringLiteral("No Update"), noneText},
        {"2.8", BoxKind::Information, QStringLiteral("No Update"), noneText},
        {"1000", BoxKind::Information, QStringLiteral("No Update"), noneText},
        {"", BoxKind::Error, QStringLiteral("Error"), problem},
        {"abc", BoxKind::Error, QStringLiteral("Error"), problem},
    };
    for (const auto &c : cases) {
        // Only the boxes are cleared for each case; the opened pages add up, so the check after
        // the loop covers all the cases together.
        boxes.clear();
        LoopbackServer server(Reply(c.body));
        // Each case has a server of its own, so the source is set again every time.
        SetUpdateSourceForTests(QString::fromLatin1(server.url()), 5000);
        CheckForUpdate();
        // Stops the test here if no box was shown, since the lines below index the list.
        ASSERT_EQ(boxes.size(), 1u) << c.body.constData();
        EXPECT_EQ(boxes[0].kind, c.kind) << c.body.constData();
        EXPECT_EQ(boxes[0].title, c.title) << c.body.constData();
        EXPECT_EQ(boxes[0].text, c.text) << c.body.constData();
    }
    // Only the accepted newer version opened the home page.
    EXPECT_EQ(opened, std::vector<QString>{HomepageUrl()});

    boxes.clear();
    // A refused connection ends in the same message as a body that cannot be read.
    SetUpdateSourceForTests(QStringLiteral("http://127.0.0.1:%1/files/morvale.dat").arg(LoopbackServer::RefusedPort()),
                            5000);
    CheckForUpdate();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, problem);
}

TEST_F(UpdateCheckTest, DecliningTheNewVersionOpensNothing)
{
    answerYes = false;
    // 300 is above 270, so the question is asked, and only the answer keeps the page closed.
    LoopbackServer server(Reply("300"));
    SetUpdateSourceForTests(QString::fromLatin1(server.url()), 5000);
    CheckForUpdate();
    EXPECT_TRUE(opened.empty());
}

TEST(UpdateSchedule, IsDueStrictlyAfterTheInterval)
{
    // Times are in seconds. A week is 604800: at exactly that distance the check is not yet due,
    // and one second later it is. Months count as 30 days each, so three are 90 and six are 180.
    // Never is not due even after 10000 days, while the unknown value 42 does not switch the check
    // off.
    const int64_t day = 86400, last = 1'700'000'000;
    const struct {
        UpdateRange range;
        int64_t now;
        bool due;
    } cases[] = {
        {UpdateRange::EveryWeek, last + 7 * day, false},
        {UpdateRange::EveryWeek, last + 7 * day + 1, true},
        {UpdateRange::EveryDay, last + day + 1, true},
        {UpdateRange::EveryMonth, last + 30 * day, false},
        {UpdateRange::EveryMonth, last + 30 * day + 1, true},
        {UpdateRange::Every3Months, last + 90 * day + 1, true},
        {UpdateRange::Every6Months, last + 180 * day, false},
        {UpdateRange::Never, last + 10000 * day, false},
        {UpdateRange(42), last + 30 * day + 1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScheduledCheckDue(c.range, last, c.now), c.due) << int(c.range) << " " << c.now - last;
}

// A constant time lets the stored date be compared exactly.
int64_t FixedNow()
{
    return 1'800'000'000;
}

TEST_F(UpdateCheckTest, ScheduledCheckAsksWhenDueAndMovesTheDateWhateverTheAnswer)
{
    SetUpdateClockForTests(FixedNow);
    Settings.GeneralSettings.updateRange = UpdateRange::EveryWeek;

    // Exactly one week ago is not yet due, so nothing is asked and the date must stay as it was.
    Settings.GeneralSettings.updateDate = FixedNow() - 7 * 86400;
    RunScheduledUpdateCheck();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Settings.GeneralSettings.updateDate, FixedNow() - 7 * 86400);

    answerYes = false;
    // One second more makes it due. The answer is no, so no server is needed, yet the date still
    // moves to now; otherwise the question would return at the next scheduled check.
    Settings.GeneralSettings.updateDate = FixedNow() - 7 * 86400 - 1;
    RunScheduledUpdateCheck();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, BoxKind::Question);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Check for Updates"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Do you want to check for updates?"));
    EXPECT_EQ(Settings.GeneralSettings.updateDate, FixedNow());

    // Yes runs the check; here against a server that reports no update.
    boxes.clear();
    answerYes = true;
    LoopbackServer server(Reply("270"));
    SetUpdateSourceForTests(QString::fromLatin1(server.url()), 5000);
    // A date of 0 is long overdue whatever the interval.
    Settings.GeneralSettings.updateDate = 0;
    RunScheduledUpdateCheck();
    // First the question whether to check, then the result of the check itself.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, QStringLiteral("No Update"));
    EXPECT_EQ(Settings.GeneralSettings.updateDate, FixedNow());
}

TEST_F(UpdateCheckTest, ScheduledCheckNeverRunsInTheScreenshotMode)
{
    SetUpdateClockForTests(FixedNow);
    Settings.GeneralSettings.updateRange = UpdateRange::EveryDay;
    // With a daily interval this date would be due, so only the run mode holds the check back. The
    // date must not move either, as nothing was asked.
    Settings.GeneralSettings.updateDate = 0;
    ConversionJob.runMode = QStringLiteral("T");
    RunScheduledUpdateCheck();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Settings.GeneralSettings.updateDate, 0);
}

} // namespace

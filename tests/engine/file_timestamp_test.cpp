/*
 * Checks how ApplyFileTimestamp dates an output file under the run's settings: leaving its time,
 * copying the input's, or setting a custom one. The table-driven tests force known times on the
 * output with SetTimes, apply a policy, then read the times back from disk. That reset must come
 * before each application, because the cases share one output file and a time left by the previous
 * case could pass for a correct result. Custom times are counts of local wall-clock seconds, so
 * the expected values are built from local dates.
 */
#include "engine/settings/default_settings.h"
#include "engine/output/file_timestamp.h"
#include "engine/settings/settings.h"
#include "platform/local_time.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct FileTimes {
    timespec access{};
    timespec modification{};
};

// timespec is a C struct with no comparison of its own. The tests use this one inside EXPECT_TRUE
// because EXPECT_EQ's templates would not find an operator declared in an unnamed namespace.
bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

FileTimes TimesOf(const QString &path)
{
    struct stat st {};
    // EXPECT rather than ASSERT, since ASSERT cannot return from a function that has a result.
    // After a failure the zeroed st gives 1970 times.
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return {st.st_atim, st.st_mtim};
}

void SetTimes(const QString &path, timespec access, timespec modification)
{
    const timespec times[2] = {access, modification};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void WriteFile(const QString &path)
{
    ASSERT_TRUE(WriteBytes(path, "x"));
}

// The two times differ in seconds and in nanoseconds, so a copy that drops the fraction or a
// rewrite of a time meant to stay shows up.
const timespec kInputTime = {981173106, 789000123};   // 2001-02-03, with nanoseconds
const timespec kOutputTime = {1262304000, 500};       // 2010-01-01
const timespec kAccessTime = {1000000000, 0};

TEST(FileTimestampTest, EachPolicySetsOnlyTheModificationTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath("in.tga");
    const QString output = dir.filePath("out.jpg");
    WriteFile(input);
    WriteFile(output);
    SetTimes(input, kAccessTime, kInputTime);

    RunRecord run{DefaultSettings(true), RunJobRecord{}, nullptr, nullptr};
    const QDateTime custom(QDate(2015, 7, 14), QTime(9, 30, 15), Qt::LocalTime);
    run.settings.AdvancedSettings.customTimestamp = ToLocalSeconds(custom);
    const timespec customTime = {time_t(custom.toSecsSinceEpoch()), 0};

    // A missing input under Original and a policy value outside the named ones (7) both expect the
    // output's own time to stay.
    const struct {
        FileTimestamp policy;
        const char *inputName;
        timespec expected;
    } cases[] = {
        {FileTimestamp::Current, "in.tga", kOutputTime},
        {FileTimestamp::Original, "in.tga", kInputTime},
        {FileTimestamp::Original, "missing.tga", kOutputTime},
        {FileTimestamp::Custom, "in.tga", customTime},
        {FileTimestamp(7), "in.tga", kOutputTime},
    };
    for (const auto &c : cases) {
        SetTimes(output, kAccessTime, kOutputTime);
        run.settings.AdvancedSettings.fileTimestamp = c.policy;
        ApplyFileTimestamp(dir.filePath(c.inputName), output, run);
        const FileTimes times = TimesOf(output);
        EXPECT_TRUE(times.modification == c.expected) << int(c.policy) << " " << c.inputName;
        EXPECT_TRUE(times.access == kAccessTime) << int(c.policy) << " " << c.inputName;
    }
}

TEST(FileTimestampTest, CustomTimeIsTheLocalWallClock)
{
    QTemporaryDir dir;
    const QString output = dir.filePath("out.jpg");
    WriteFile(output);
    RunRecord run{DefaultSettings(true), RunJobRecord{}, nullptr, nullptr};
    run.settings.AdvancedSettings.fileTimestamp = FileTimestamp::Custom;
    // 2020-03-04 05:06:07 as local seconds.
    run.settings.AdvancedSettings.customTimestamp = 1583298367;
    // Read as UTC, 1583280000 is the midnight that starts 2020-03-04, and the remaining 18367
    // seconds are 5 h 6 min 7 s. The file must show that same clock reading in the machine's own
    // zone, whatever its offset.
    ApplyFileTimestamp(QString(), output, run);
    const QDateTime modified = QFileInfo(output).lastModified().toLocalTime();
    EXPECT_EQ(modified.date(), QDate(2020, 3, 4));
    EXPECT_EQ(modified.time(), QTime(5, 6, 7));
}

TEST(FileTimestampTest, AMissingOutputIsLeftAlone)
{
    RunRecord run{DefaultSettings(true), RunJobRecord{}, nullptr, nullptr};
    run.settings.AdvancedSettings.fileTimestamp = FileTimestamp::Custom;
    QTemporaryDir dir;
    ApplyFileTimestamp(QString(), dir.filePath("nothing.jpg"), run);
    EXPECT_FALSE(QFile::exists(dir.filePath("nothing.jpg")));
}

} // namespace

TEST(FileTimestampTest, CustomTimesAreSetAsGivenToTheEndsOfTheirRangeAndNeverChanged)
{
    QTemporaryDir dir;
    const QString output = dir.filePath("out.jpg");
    WriteFile(output);
    RunRecord run{DefaultSettings(true), RunJobRecord{}, nullptr, nullptr};
    run.settings.AdvancedSettings.fileTimestamp = FileTimestamp::Custom;
    // The first two rows are the accepted ends of the range, the next two lie one second outside
    // them, and the last is far beyond. Values outside are ignored, not clamped to the nearest
    // end.
    const struct {
        int64_t localSeconds;
        QDateTime shown;  // invalid: the time is left as it was
    } cases[] = {
        {EarliestCustomTimestamp, QDateTime(QDate(1902, 1, 1), QTime(0, 0, 0))},
        {LatestCustomTimestamp, QDateTime(QDate(2445, 12, 31), QTime(23, 59, 59))},
        {EarliestCustomTimestamp - 1, {}},
        {LatestCustomTimestamp + 1, {}},
        {99999999999999999, {}},
    };
    for (const auto &c : cases) {
        SetTimes(output, kAccessTime, kOutputTime);
        run.settings.AdvancedSettings.customTimestamp = c.localSeconds;
        ApplyFileTimestamp(QString(), output, run);
        const QDateTime modified = QFileInfo(output).lastModified().toLocalTime();
        if (c.shown.isValid())
            EXPECT_EQ(modified, c.shown) << c.localSeconds;
        else
            EXPECT_TRUE(TimesOf(output).modification == kOutputTime) << c.localSeconds;
    }
}

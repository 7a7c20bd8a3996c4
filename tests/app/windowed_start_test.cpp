// The windowed mode's start and shutdown as the executable runs them: the
// window opens on the test's offscreen platform and a termination request
// closes it as the user would.
#include "support/run_support.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(WindowedStartTest, WritesConfigIniIntoTheConfigurationFolderAndKeepsKnownValues)
{
    const RunSandbox box;
    const QString file = box.config.filePath("Tovask/morvale/config.ini");

    const ProcessResult first = box.runWindowed();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.standardOutput, "");
    // Byte for byte the golden layout of the defaults, with this run's dates
    // and the default place centred on the real screen (the offscreen
    // platform's 800 x 800): the application existed before the settings.
    const QByteArray written = ReadBytes(file);
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(written);  // the BOM read away
    QString expected = QString::fromUtf8(ReadBytes(TestDataPath("config/default-settings.ini")));
    expected.replace("\r\nX = 705\r\nY = 410\r\n", "\r\nX = 145\r\nY = 270\r\n");
    const QRegularExpression dates("\r\n(Update Date|Custom Timestamp) = \\d+\r\n");
    for (const QRegularExpressionMatch &date : dates.globalMatch(text))
        expected.replace(QRegularExpression("\r\n" + date.captured(1) + " = \\d+\r\n"), date.captured(0));
    EXPECT_EQ(text, expected);

    // The next start reads the file and writes its values back; unknown keys go.
    ASSERT_TRUE(WriteBytes(file, "[Output]\r\nJPG Quality = 80\r\nUnknown Key = 1\r\n"));
    const ProcessResult second = box.runWindowed();
    EXPECT_EQ(second.exitCode, 0);
    const QByteArray rewritten = ReadBytes(file);
    EXPECT_TRUE(rewritten.contains("\r\nJPG Quality = 80\r\n"));
    EXPECT_FALSE(rewritten.contains("Unknown Key"));
}

TEST(WindowedStartTest, CleanOnExitSavesAnEmptyRecentFolderList)
{
    const struct {
        const char *history;
        const char *savedEntry;
    } cases[] = {
        {"0", "[File]\r\nRecent Out Folders = \r\n"},
        {"1", "[File]\r\nRecent Out Folders = /a/\t/b/\r\n"},
    };
    for (const auto &c : cases) {
        const RunSandbox box;
        const QString file = box.config.filePath("Tovask/morvale/config.ini");
        ASSERT_TRUE(QDir().mkpath(box.config.filePath("Tovask/morvale")));
        ASSERT_TRUE(WriteBytes(file, QByteArray("[Advanced]\r\nOut Folders History = ") + c.history +
                                         "\r\n[File]\r\nRecent Out Folders = /a/\t/b/\r\n"));
        EXPECT_EQ(box.runWindowed().exitCode, 0);
        EXPECT_TRUE(ReadBytes(file).contains(c.savedEntry)) << c.history;
    }
}

TEST(WindowedStartTest, TheStoredPlacementComesBackFromTheWindow)
{
    const RunSandbox box;
    const QString file = box.config.filePath("Tovask/morvale/config.ini");
    ASSERT_TRUE(QDir().mkpath(box.config.filePath("Tovask/morvale")));
    ASSERT_TRUE(WriteBytes(file, "[General]\r\nSave Window Position = 1\r\n[Window]\r\nIsMaximized = 0\r\n"
                                 "Width = 640\r\nHeight = 260\r\nX = 30\r\nY = 40\r\n"));
    EXPECT_EQ(box.runWindowed().exitCode, 0);
    EXPECT_TRUE(ReadBytes(file).contains("[Window]\r\nIsMaximized = 0\r\nWidth = 640\r\nHeight = 260\r\n"
                                         "X = 30\r\nY = 40\r\n"));
}

// A termination request (the session ending) while the scheduled update
// question of the start waits for its answer ends the program as Exit does:
// the question counts as answered No and the settings are saved.
TEST(WindowedStartTest, ATerminationRequestAtTheStartUpQuestionEndsTheRunWithTheSettingsSaved)
{
    const RunSandbox box;
    const QString file = box.config.filePath("Tovask/morvale/config.ini");
    ASSERT_TRUE(QDir().mkpath(box.config.filePath("Tovask/morvale")));
    ASSERT_TRUE(WriteBytes(file, "[General]\r\nUpdate Range = 2\r\nUpdate Date = 0\r\n"
                                 "[Output]\r\nJPG Quality = 80\r\n"));
    const ProcessResult run = box.runWindowed();
    EXPECT_EQ(run.exitCode, 0);
    const QByteArray saved = ReadBytes(file);
    EXPECT_TRUE(saved.contains("\r\nJPG Quality = 80\r\n"));
    // No moves the date of the last check on, as an answer does.
    EXPECT_TRUE(saved.contains("\r\nUpdate Date = "));
    EXPECT_FALSE(saved.contains("\r\nUpdate Date = 0\r\n"));
}

TEST(WindowedStartTest, ASecondWindowedCopyEndsAtOnceAndTouchesNothing)
{
    const RunSandbox box;
    const QString file = box.config.filePath("Tovask/morvale/config.ini");
    ProcessResult second;
    QByteArray before, after;
    const ProcessResult first = box.runWindowed([&] {
        before = ReadBytes(file);
        second = box.run({});
        after = ReadBytes(file);
    });
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.standardOutput + second.standardError, "");
    EXPECT_EQ(after, before);
}

TEST(WindowedStartTest, WithoutADisplayTheWindowedStartFailsWithOneErrorLine)
{
    const RunSandbox box;
    const ProcessResult result = RunMorvale({}, box.environment() << "QT_QPA_PLATFORM=xcb" << "DISPLAY=");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "Error: Cannot open a display for the window.\n");
    EXPECT_TRUE(box.configurationUntouched());
}

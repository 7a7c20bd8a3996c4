#include "support/run_support.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(WindowedStartTest, WritesConfigIniIntoTheConfigurationFolderAndKeepsKnownValues)
{
    const RunSandbox box;
    const QString file = box.config.filePath("Tovask/morvale/config.ini");

    const ProcessResult first = box.run({});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.standardOutput.count('\n'), 1);
    const QByteArray written = ReadBytes(file);
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF\r\n[General]\r\nCFG = 17\r\n"));
    EXPECT_TRUE(written.endsWith("[File]\r\nRecent Out Folders = \r\n; \r\n"));

    // The next start reads the file and writes its values back; unknown keys go.
    ASSERT_TRUE(WriteBytes(file, "[Output]\r\nJPG Quality = 80\r\nUnknown Key = 1\r\n"));
    const ProcessResult second = box.run({});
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
        EXPECT_EQ(box.run({}).exitCode, 0);
        EXPECT_TRUE(ReadBytes(file).contains(c.savedEntry)) << c.history;
    }
}

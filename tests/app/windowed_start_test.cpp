#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WindowedStartTest, WritesConfigIniIntoTheConfigurationFolderAndKeepsKnownValues)
{
    QTemporaryDir config;
    QTemporaryDir runtime;
    const QStringList environment = {"XDG_CONFIG_HOME=" + config.path(), "XDG_RUNTIME_DIR=" + runtime.path()};
    const QString file = config.filePath("Tovask/morvale/config.ini");

    const ProcessResult first = RunMorvale({}, environment);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.standardOutput.count('\n'), 1);
    const QByteArray written = ReadBytes(file);
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF\r\n[General]\r\nCFG = 17\r\n"));
    EXPECT_TRUE(written.endsWith("[File]\r\nRecent Out Folders = \r\n; \r\n"));

    // The next start reads the file and writes its values back; unknown keys go.
    ASSERT_TRUE(WriteBytes(file, "[Output]\r\nJPG Quality = 80\r\nUnknown Key = 1\r\n"));
    const ProcessResult second = RunMorvale({}, environment);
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
        QTemporaryDir config;
        QTemporaryDir runtime;
        const QStringList environment = {"XDG_CONFIG_HOME=" + config.path(),
                                         "XDG_RUNTIME_DIR=" + runtime.path()};
        const QString file = config.filePath("Tovask/morvale/config.ini");
        ASSERT_TRUE(QDir().mkpath(config.filePath("Tovask/morvale")));
        ASSERT_TRUE(WriteBytes(file, QByteArray("[Advanced]\r\nOut Folders History = ") + c.history +
                                         "\r\n[File]\r\nRecent Out Folders = /a/\t/b/\r\n"));
        EXPECT_EQ(RunMorvale({}, environment).exitCode, 0);
        EXPECT_TRUE(ReadBytes(file).contains(c.savedEntry)) << c.history;
    }
}

/*
 * Starts the program while another process holds its lock, and checks which starts go ahead, which
 * end and what each prints. A helper runs the flock command on the lock file in the sandbox's
 * runtime folder, so the first test's starts meet the lock as if a copy were running. Both tests
 * also expect the sandbox's configuration folder to stay empty.
 */
#include "support/run_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Holds the product's lock from another process, as a running copy does.
bool HoldLockWithSecondProcess(const RunSandbox &box, QProcess &holder)
{
    QStringList env = QProcess::systemEnvironment();
    env << box.environment();
    holder.setEnvironment(env);
    const QString lockFile = box.runtime.path() + "/Tovask TGA to JPG 2.7.lock";
    // With --no-fork flock becomes the sleep process itself, so killing the holder frees the lock;
    // otherwise a child would keep it. The sleep of 30 seconds also bounds how long the lock
    // lasts.
    holder.start("flock", {"--no-fork", "-x", lockFile, "sleep", "30"});
    if (!holder.waitForStarted())
        return false;
    for (int i = 0; i < 100 && !QFile::exists(lockFile); ++i)
        QThread::msleep(20);
    // The file appears before flock has locked it; this pause covers the gap.
    QThread::msleep(100);
    return QFile::exists(lockFile);
}

} // namespace

TEST(ProgramEntryTest, TheLockGuardsTheWindowAndNeverAConsoleRun)
{
    RunSandbox box;
    QProcess holder;
    ASSERT_TRUE(HoldLockWithSecondProcess(box, holder));

    // A console run converts beside the copy that holds the lock.
    const QString input = box.copy("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
    const ProcessResult run = RunMorvale({"-q", "-i", input}, box.environment());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput + run.standardError, "");
    EXPECT_TRUE(QFileInfo(box.path("a.jpg")).isFile());
    for (const QStringList &console : {QStringList{"--version"}, QStringList{"-h"}, QStringList{"-i"}})
        EXPECT_FALSE(RunMorvale(console, box.environment()).standardError.contains("Another copy"))
            << console.join(' ').toStdString();

    // A second window with other arguments says why it does not open.
    const ProcessResult withArguments = RunMorvale({"--width=5"}, box.environment());
    EXPECT_EQ(withArguments.exitCode, 1);
    EXPECT_EQ(withArguments.standardOutput, "");
    EXPECT_EQ(withArguments.standardError, "Error: Another copy of Tovask TGA to JPG 2.7 is running.\n");

    // Without arguments the refused start is silent and ends with 0, unlike the one above.
    const ProcessResult windowed = RunMorvale({}, box.environment());
    EXPECT_EQ(windowed.exitCode, 0);
    EXPECT_EQ(windowed.standardOutput, "");
    EXPECT_EQ(windowed.standardError, "");
    // No refused or console copy created the configuration folder.
    EXPECT_TRUE(QDir(box.config.path()).isEmpty());

    holder.kill();
    holder.waitForFinished();
}

TEST(ProgramEntryTest, CommandLineRunNeverCreatesTheConfigurationFolder)
{
    RunSandbox box;
    const ProcessResult run = RunMorvale({"--version"}, box.environment());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QDir(box.config.path()).isEmpty());
}

// "Open with": a start with one Targa file opens the window on it, and a
// second start with a file hands it to the open window.
#include "support/run_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kTarga[] = "tga-corpus/common/200x32_rgb_bl_raw.tga";

// The window listens for handed-over files once it is up.
void WaitForTheSocket(const QString &socket)
{
    for (int i = 0; i < 1000 && !QFile::exists(socket); ++i)
        QThread::msleep(10);
}

void WaitForTheWindow(const RunSandbox &box)
{
    WaitForTheSocket(box.runtime.filePath("Tovask TGA to JPG 2.7.socket"));
}

QByteArray RecentFolders(const RunSandbox &box)
{
    const QByteArray config = ReadBytes(box.config.filePath("Tovask/morvale/config.ini"));
    const qsizetype start = config.indexOf("Recent Out Folders = ");
    return start < 0 ? QByteArray() : config.mid(start, config.indexOf("\r\n", start) - start);
}

TEST(OpenWithTest, ALoneTargaFileBecomesTheInputAndItsFolderTheOutput)
{
    const RunSandbox box;
    const QString input = box.copy(kTarga, "picture.tga");
    EXPECT_EQ(box.runWindowed([&] { WaitForTheWindow(box); }, {input}).exitCode, 0);
    EXPECT_EQ(RecentFolders(box), "Recent Out Folders = " + box.work.path().toUtf8() + "/");
}

TEST(OpenWithTest, OtherLoneArgumentsOpenAnEmptyWindow)
{
    const RunSandbox box;
    const QString empty = box.write("empty.tga", "");
    const QString text = box.write("notes.txt", "not a picture");
    for (const QString &argument : {empty, text, box.path("missing.tga")}) {
        EXPECT_EQ(box.runWindowed([&] { WaitForTheWindow(box); }, {argument}).exitCode, 0) << argument.toStdString();
        EXPECT_EQ(RecentFolders(box), "Recent Out Folders = ") << argument.toStdString();
    }
}

TEST(OpenWithTest, ASecondStartHandsItsFileToTheOpenWindow)
{
    const RunSandbox box;
    const QString input = box.copy(kTarga, "picture.tga");
    ProcessResult handOver, plain;
    const ProcessResult window = box.runWindowed([&] {
        WaitForTheWindow(box);
        handOver = box.run({input});
        plain = box.run({});
    });
    EXPECT_EQ(window.exitCode, 0);
    EXPECT_EQ(handOver.exitCode, 0);
    EXPECT_EQ(handOver.standardOutput + handOver.standardError, "");
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(RecentFolders(box), "Recent Out Folders = " + box.work.path().toUtf8() + "/");
}

// Without a runtime folder, another user who takes the per-user folder's
// name in the shared temporary folder first, and holds a lock inside it,
// stops neither door and hears nothing: the program keeps to a private
// folder in the user's cache, and "Open with" works through it.
TEST(OpenWithTest, AnotherUsersFolderInTheSharedTemporaryFolderIsNeverUsed)
{
    if (getuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root and setpriv to act as another user";
    const RunSandbox box;
    QTemporaryDir shared, cache;
    ASSERT_EQ(chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QStringList asOtherUser = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    const QString theirs = shared.filePath(QStringLiteral("morvale-%1").arg(getuid()));
    const QString theirLock = theirs + "/Tovask TGA to JPG 2.7.lock";
    ASSERT_EQ(QProcess::execute("setpriv", asOtherUser + QStringList{"mkdir", "-m", "0777", theirs}), 0);
    QProcess stranger;
    stranger.start("setpriv", asOtherUser + QStringList{"flock", "--no-fork", "-x", theirLock, "sleep", "120"});
    for (int i = 0; i < 500 && !LockHeldElsewhere(theirLock); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(LockHeldElsewhere(theirLock));

    const QStringList environment = {"XDG_CONFIG_HOME=" + box.config.path(), "XDG_RUNTIME_DIR=",
                                     "TMPDIR=" + shared.path(), "XDG_CACHE_HOME=" + cache.path()};
    const QString input = box.copy(kTarga, "picture.tga");
    const ProcessResult converted = RunMorvale({"-i", input}, environment);
    EXPECT_EQ(converted.exitCode, 0) << converted.standardError.toStdString();
    EXPECT_TRUE(QFile::exists(box.path("picture.jpg")));

    const QString own = cache.filePath("morvale/Tovask TGA to JPG 2.7");
    ProcessResult handOver;
    const ProcessResult window = RunWindowedMorvale(own + ".lock", environment, [&] {
        WaitForTheSocket(own + ".socket");
        handOver = RunMorvale({input}, environment);
    });
    EXPECT_EQ(window.exitCode, 0);
    EXPECT_EQ(handOver.exitCode, 0);
    EXPECT_EQ(handOver.standardOutput + handOver.standardError, "");
    EXPECT_EQ(RecentFolders(box), "Recent Out Folders = " + box.work.path().toUtf8() + "/");
    // Nothing of ours went into their folder.
    EXPECT_EQ(QDir(theirs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Tovask TGA to JPG 2.7.lock"});
    stranger.kill();
    stranger.waitForFinished();
}

} // namespace

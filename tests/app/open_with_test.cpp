// "Open with": a start with one Targa file opens the window on it, and a
// second start with a file hands it to the open window.
#include "support/run_support.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

const char kTarga[] = "tga-corpus/common/200x32_rgb_bl_raw.tga";

// The window listens for handed-over files once it is up.
void WaitForTheWindow(const RunSandbox &box)
{
    // Polls for at most 10 seconds (1000 waits of 10 ms) and then returns all the same, leaving it
    // to the caller's checks to fail.
    const QString socket = box.runtime.filePath("Tovask TGA to JPG 2.7.socket");
    for (int i = 0; i < 1000 && !QFile::exists(socket); ++i)
        QThread::msleep(10);
}

// Gives the line with its key but without the CR LF, so a missing key ("") differs from a key that
// lists no folder ("Recent Out Folders = ").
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
    // All three starts share one sandbox, so a folder recorded by one would also show in the
    // checks after it.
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
        // Both starts run inside the callback, while the first window is still open; after
        // runWindowed returns there would be nothing to hand the file to.
        handOver = box.run({input});
        plain = box.run({});
    });
    EXPECT_EQ(window.exitCode, 0);
    EXPECT_EQ(handOver.exitCode, 0);
    EXPECT_EQ(handOver.standardOutput + handOver.standardError, "");
    EXPECT_EQ(plain.exitCode, 0);
    // The window was started without a file, so this folder has to come from the hand-over.
    EXPECT_EQ(RecentFolders(box), "Recent Out Folders = " + box.work.path().toUtf8() + "/");
}

} // namespace

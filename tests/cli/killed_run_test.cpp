// A run killed by SIGKILL where /proc cannot be seen (a container, a chroot):
// every named output is whole, a replacement leaves at most its one whole
// hidden file, and the next run in the folder clears what killed writers left.
#include "support/run_support.h"

#include "platform/output_file.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";
constexpr int kFiles = 60;

bool WholeJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xff\xd8") && bytes.endsWith("\xff\xd9");
}

// Whether this kernel names an unnamed file through its descriptor for this
// user, as the killed program (same user, same kernel) then does.
bool DescriptorLinkWorksHere(const QString &folder)
{
    FolderHandle handle;
    OutputTemporary probe;
    return OpenFolder(folder, handle) && OpenOutputTemporaryIn(handle, probe, UnnamedLink::DescriptorOnly)
        && probe.temporaryName.isEmpty();
}

struct Leftovers {
    int hidden = 0;       // ".morvale-" files
    int brokenNamed = 0;  // named outputs that are not whole JPEGs
    int brokenHidden = 0; // hidden files that are not whole JPEGs
};

Leftovers Look(const QString &folder)
{
    Leftovers found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const bool whole = WholeJpeg(ReadBytes(QDir(folder).filePath(name)));
        if (name.startsWith(".morvale-")) {
            found.hidden += 1;
            found.brokenHidden += whole ? 0 : 1;
        } else {
            found.brokenNamed += whole ? 0 : 1;
        }
    }
    return found;
}

} // namespace

TEST(KilledRunTest, WithoutProcAKilledRunLeavesNoPartialFileAndTheNextRunClearsItsHiddenOne)
{
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        GTEST_SKIP() << "needs unshare for a mount namespace with /proc hidden";
    // A private mount namespace; without root inside a user namespace of its own.
    const QStringList ownNamespace = geteuid() == 0 ? QStringList{"-m"} : QStringList{"-r", "-m"};
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    QByteArray list;
    for (int i = 0; i < kFiles; ++i)
        list += box.copy(kGood, QStringLiteral("f%1.tga").arg(i, 3, 10, QLatin1Char('0'))).toUtf8() + "\n";
    box.write("all.txt", list);
    const bool descriptorLinks = DescriptorLinkWorksHere(box.path("out"));
    std::printf("unnamed files named through their descriptor here: %s\n", descriptorLinks ? "yes" : "no");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : box.environment())
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    const QString script = QStringLiteral("mount -t tmpfs none /proc && exec \"$0\" \"$@\"");
    const QStringList run = ownNamespace
        + QStringList{"sh", "-c", script, MORVALE_EXECUTABLE, "-i", box.path("all.txt"), "-o", box.path("out"),
                      "--jobs=3", "--width=2500", "--height=2500"};
    // A check that /proc is hidden in there.
    {
        QProcess probe;
        probe.start("unshare",
                    ownNamespace + QStringList{"sh", "-c", "mount -t tmpfs none /proc && ls /proc | wc -l"});
        ASSERT_TRUE(probe.waitForFinished(10000));
        if (probe.exitCode() != 0)
            GTEST_SKIP() << "cannot make a mount namespace with /proc hidden here: "
                         << probe.readAllStandardError().toStdString();
        ASSERT_EQ(probe.readAllStandardOutput().trimmed(), "0");
    }
    // Rounds into an empty folder, then rounds that replace the outputs there.
    int killedWhileConverting = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        if (round == 3) {
            const ProcessResult whole = RunMorvale({"-i", box.path("all.txt"), "-o", box.path("out")},
                                                   box.environment());
            ASSERT_EQ(whole.exitCode, 0) << whole.standardError.toStdString();
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.start("unshare", run);
        ASSERT_TRUE(process.waitForStarted());
        QByteArray output;
        while (!output.contains("Converting...\n") && process.waitForReadyRead(10000))
            output += process.readAllStandardOutput();
        ASSERT_TRUE(output.contains("Converting...\n")) << process.readAllStandardError().toStdString();
        QThread::msleep(150 + 120 * (round % 3));
        killedWhileConverting += process.state() == QProcess::Running ? 1 : 0;
        kill(pid_t(process.processId()), SIGKILL);
        ASSERT_TRUE(process.waitForFinished(30000));

        const Leftovers after = Look(box.path("out"));
        EXPECT_EQ(after.brokenNamed, 0);
        if (descriptorLinks) {
            // Only a replacement goes through a hidden name, one at a time.
            EXPECT_LE(after.hidden, 1);
            EXPECT_EQ(after.brokenHidden, 0);
        }
        std::printf("round %d: %d hidden file(s) left by the kill\n", round, after.hidden);
    }
    EXPECT_GT(killedWhileConverting, 0);
    // The next run clears them, and converts.
    const ProcessResult next = RunMorvale({"-i", box.copy(kGood, "last.tga"), "-o", box.path("out")},
                                          box.environment());
    EXPECT_EQ(next.exitCode, 0) << next.standardError.toStdString();
    EXPECT_EQ(Look(box.path("out")).hidden, 0);
    EXPECT_EQ(Look(box.path("out")).brokenNamed, 0);
}

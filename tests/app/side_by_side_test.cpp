// Console runs beside each other and beside an open window: none takes the
// window's lock, writes the settings or leaves anything where another run
// could meet it.
#include "support/run_support.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";
const char *const kOther = "tga-corpus/common/200x32_rgba_tl_rle.tga";

// Runs of the executable started together and waited for together.
std::vector<ProcessResult> RunTogether(const RunSandbox &box, const std::vector<QStringList> &runs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Splits at the first "=" alone, so "A=b=c" sets A to "b=c"; the entries replace those of the
    // test's own environment.
    for (const QString &assignment : box.environment())
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    // Held by pointer because a QProcess can be neither copied nor moved, which a growing vector
    // would need.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &arguments : runs) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(env);
        // No run can wait for input that belongs to the test.
        processes.back()->setStandardInputFile(QProcess::nullDevice());
        // start returns without waiting for the end, so all runs are under way before the loop
        // below waits for the first.
        processes.back()->start(MORVALE_EXECUTABLE, arguments);
    }
    std::vector<ProcessResult> results;
    for (const auto &process : processes) {
        ProcessResult result;
        // Up to two minutes per process; one that takes longer leaves its result as constructed.
        // Results keep the order of runs.
        if (process->waitForFinished(120000)) {
            // QProcess has no valid exit code after a crash, so -1 stands for it and fails the
            // checks for 0.
            result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
            result.standardOutput = process->readAllStandardOutput();
            result.standardError = process->readAllStandardError();
        }
        results.push_back(result);
    }
    return results;
}

// A JPEG starts with the marker FF D8 and ends with FF D9, so a file cut short fails the second
// test.
bool IsWholeJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xff\xd8") && bytes.endsWith("\xff\xd9");
}

// Quiet runs, each over its own copies of a picture, enlarged so the runs overlap.
std::vector<QStringList> OverlappingRuns(const RunSandbox &box, int runs, const QString &prefix)
{
    std::vector<QStringList> arguments;
    // With prefix "f" run 0 gets f0_0.tga to f0_3.tga and run 1 f1_0.tga to f1_3.tga; no two runs
    // share a file, and odd runs use the other picture.
    for (int run = 0; run < runs; ++run) {
        QStringList inputs;
        for (int i = 0; i < 4; ++i)
            inputs << box.copy(run % 2 ? kOther : kGood, QStringLiteral("%1%2_%3.tga").arg(prefix).arg(run).arg(i));
        arguments.push_back(QStringList{"-q", "--width=1500", "--height=1500", "-i"} + inputs);
    }
    return arguments;
}

QStringList Entries(const QString &folder)
{
    // Hidden shows dot files and System shows sockets, which a plain listing leaves out; sorting
    // by name makes lists comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(SideBySideTest, RunsAtOnceAllConvertAndLeaveNoTrace)
{
    RunSandbox box;
    const std::vector<ProcessResult> results = RunTogether(box, OverlappingRuns(box, 4, "f"));
    for (const ProcessResult &result : results) {
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_EQ(result.standardError, "");
    }
    for (int run = 0; run < 4; ++run)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(IsWholeJpeg(ReadBytes(box.path(QStringLiteral("f%1_%2.jpg").arg(run).arg(i)))));
    EXPECT_TRUE(box.configurationUntouched());
    // Neither a lock nor a socket may remain: those belong to a window.
    EXPECT_EQ(Entries(box.runtime.path()), QStringList{});
}

TEST(SideBySideTest, RunsBesideAnOpenWindowConvertAndLeaveItsFolderAsItWas)
{
    RunSandbox box;
    const std::vector<QStringList> runs = OverlappingRuns(box, 2, "w");
    QStringList before, after;
    std::vector<ProcessResult> results;
    const ProcessResult window = box.runWindowed([&] {
        // The window listens for a file handed to it once it holds the lock.
        for (int i = 0; i < 500 && Entries(box.runtime.path()).size() < 2; ++i)
            QThread::msleep(10);
        before = Entries(box.runtime.path());
        results = RunTogether(box, runs);
        // Taken while the window is still open, so its lock and socket must be there on both sides
        // of the runs.
        after = Entries(box.runtime.path());
    });
    EXPECT_EQ(window.exitCode, 0);
    // Stops here if the window never came up, as comparing two empty lists would prove nothing.
    ASSERT_EQ(before, QStringList({"Tovask TGA to JPG 2.7.lock", "Tovask TGA to JPG 2.7.socket"}));
    EXPECT_EQ(after, before);
    for (const ProcessResult &result : results) {
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_EQ(result.standardError, "");
    }
    for (int run = 0; run < 2; ++run)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(IsWholeJpeg(ReadBytes(box.path(QStringLiteral("w%1_%2.jpg").arg(run).arg(i)))));
}

TEST(SideBySideTest, RunsNamingTheSameOutputEachLeaveAWholeFile)
{
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    std::vector<QStringList> runs;
    // Each run has its own input but the same folder and file name, so the four compete for
    // out/same.jpg.
    for (int run = 0; run < 4; ++run)
        runs.push_back({"-q", "--width=1500", "--height=1500", "-o", box.path("out"), "--filename-mask=same.jpg",
                        "-i", box.copy(run % 2 ? kOther : kGood, QStringLiteral("s%1.tga").arg(run))});
    for (const ProcessResult &result : RunTogether(box, runs))
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    // One of the four whole files, and nothing of the others beside it.
    EXPECT_EQ(Entries(box.path("out")), QStringList{"same.jpg"});
    EXPECT_TRUE(IsWholeJpeg(ReadBytes(box.path("out/same.jpg"))));
}

TEST(SideBySideTest, WithoutARuntimeFolderNothingIsMadeForTheRun)
{
    RunSandbox box;
    QTemporaryDir temporary;
    // Sets the environment by hand: with XDG_RUNTIME_DIR empty, a fallback folder would have to
    // appear under TMPDIR, which is a fresh folder here.
    const ProcessResult result = RunMorvale({"-q", "-i", box.copy(kGood, "a.tga"), "--wm-text=x"},
                                            {"XDG_CONFIG_HOME=" + box.config.path(), "XDG_RUNTIME_DIR=",
                                             "TMPDIR=" + temporary.path()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(QFileInfo(box.path("a.jpg")).isFile());
    // The window's fallback folder for its lock is not made (the drawing
    // library may keep a runtime folder of its own there).
    EXPECT_FALSE(Entries(temporary.path()).contains(QStringLiteral("morvale-%1").arg(getuid())));
    EXPECT_TRUE(box.configurationUntouched());
}

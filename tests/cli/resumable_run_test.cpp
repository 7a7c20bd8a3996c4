// Runs that can be run again: --skip-existing leaves the outputs already
// there as they are and finishes a stopped run with the names of one whole
// run; --dry-run tells what a run would do and writes nothing.
#include "support/run_support.h"

#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sys/stat.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";
const char *const kMalformed = "malformed/header-01.tga";

// Hidden names are listed too, so a leftover temporary file shows up in the comparisons. Sorting
// by name lets two folders be compared with ==.
QStringList NamesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// What a folder holds: each entry's bytes, inode and modification time.
struct Entry {
    QByteArray bytes;
    // Bytes alone would not show an output made again with the same content. Replacing a file by
    // renaming another over it changes the inode, and writing into it changes the modification
    // time.
    ino_t inode = 0;
    qint64 modified = 0;
    bool operator==(const Entry &) const = default;
};
std::map<QString, Entry> Snapshot(const QString &folder)
{
    std::map<QString, Entry> entries;
    for (const QString &name : NamesIn(folder)) {
        struct stat status {};
        const QString path = QDir(folder).filePath(name);
        stat(QFile::encodeName(path).constData(), &status);
        // Nanoseconds since the epoch, so that two writes within one second still differ. The
        // seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
        entries[name] = {ReadBytes(path), status.st_ino,
                         qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
    }
    return entries;
}

// A list of count copies of the good fixture, the one at badAt malformed.
QString WriteList(const RunSandbox &box, int count, int badAt)
{
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        // Padded to three digits so that sorting by name keeps the list's order: f004 comes before
        // f010. A badAt outside 0 to count - 1 leaves all the files good.
        const QString name = QStringLiteral("f%1.tga").arg(i, 3, 10, QLatin1Char('0'));
        list += box.copy(i == badAt ? kMalformed : kGood, name).toUtf8() + "\n";
    }
    return box.write("all.lst", list);
}

// Starts the run and stops it with Ctrl+C once at least `outputs` files are in folder.
int RunAndInterrupt(const RunSandbox &box, const QStringList &arguments, const QString &folder, int outputs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sandbox's assignments are laid over the system environment and win over it. The value is
    // everything after the first "=", so a value that holds "=" itself stays whole.
    for (const QString &assignment : box.environment())
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(MORVALE_EXECUTABLE, arguments);
    if (!process.waitForStarted())
        return -1;
    // NamesIn counts hidden entries as well, so the threshold is on entries in the folder, not
    // strictly on finished outputs.
    while (NamesIn(folder).size() < outputs && process.state() == QProcess::Running)
        QThread::msleep(2);
    kill(pid_t(process.processId()), SIGINT);
    process.waitForFinished(60000);
    return process.exitCode();
}

} // namespace

TEST(ResumableRunTest, ARunStoppedHalfWayFinishesWhenRunAgainWithTheNamesOfOneWholeRun)
{
    RunSandbox box;
    QDir(box.work.path()).mkdir("whole");
    QDir(box.work.path()).mkdir("out");
    // %n% alone in the mask: a failed file moves every later name, so a name
    // guessed when a file is taken must be checked again in its turn.
    const QString list = WriteList(box, 40, 4);
    // 40 enlarged pictures keep the run busy long enough for the interrupt to land in its middle,
    // and three jobs mean that several files are in work when it does.
    const QStringList options = {"-q", "-i", list, "--jobs=3", "--width=1200", "--height=1200",
                                 "--filename-mask=%n%.%ext%"};
    // The uninterrupted run into its own folder is the reference for the names and bytes that the
    // stopped and resumed run must reach.
    const ProcessResult whole = box.run(options + QStringList{"-o", box.path("whole")});
    ASSERT_EQ(whole.exitCode, 1);  // the malformed file

    const QStringList run = options + QStringList{"-o", box.path("out")};
    // 130 is the customary status of an interrupted run: 128 plus 2, the number of SIGINT.
    ASSERT_EQ(RunAndInterrupt(box, run, box.path("out"), 8), 130);
    const auto stopped = Snapshot(box.path("out"));
    // A whole run leaves 39 outputs, 40 less the malformed one. With all of them present the
    // interrupt came too late, and the rest of the test would show nothing.
    ASSERT_LT(stopped.size(), 39u);
    const ProcessResult again = box.run(run + QStringList{"--skip-existing"});
    EXPECT_EQ(again.exitCode, 1);
    // The malformed file has no output to be skipped by, so it is tried and reported again. The
    // exact comparison also rules out other messages.
    EXPECT_EQ(again.standardError, "morvale: " + box.path("f004.tga").toUtf8() + ": not a Targa file\n");

    // As hidden names are included, this also shows that the stopped run's temporary files are
    // gone.
    EXPECT_EQ(NamesIn(box.path("out")), NamesIn(box.path("whole")));
    const auto finished = Snapshot(box.path("out"));
    for (const auto &[name, entry] : stopped) {
        // This must stop the test when the name is absent, because at() on the next line would
        // throw.
        ASSERT_TRUE(finished.count(name)) << name.toStdString();
        EXPECT_EQ(finished.at(name), entry) << name.toStdString() << " was touched";
    }
    // Compares the outputs made by the second run as well, which the loop over the stopped run's
    // files does not reach.
    for (const QString &name : NamesIn(box.path("whole")))
        EXPECT_EQ(ReadBytes(box.path("out/" + name)), ReadBytes(box.path("whole/" + name))) << name.toStdString();

    // Once everything is there, a rerun converts nothing and counts every file as done.
    const ProcessResult done = box.run(QStringList{"-i", list, "-o", box.path("out"), "--filename-mask=%n%.%ext%",
                                                   "--width=1200", "--height=1200", "--skip-existing"});
    // Files left as they were count as converted, so both lines say 39 although nothing was
    // written. "-q" is left out here because the summary is what is checked.
    EXPECT_TRUE(done.standardOutput.contains("Files converted: 39 of 40\n"
                                             "Files left as they were (their output was there): 39\n"))
        << done.standardOutput.toStdString();
    // Equal inodes and times show that no output was rewritten, even with the same bytes.
    EXPECT_EQ(Snapshot(box.path("out")), finished);
}

TEST(ResumableRunTest, ADryRunTellsEachFileInRunOrderAndWritesNothing)
{
    RunSandbox box;
    QDir(box.work.path()).mkpath("out");
    QDir(box.work.path()).mkpath("sub");
    const QString a = box.copy(kGood, "a.tga");
    const QString bad = box.copy(kMalformed, "bad.tga");
    const QString b = box.copy(kGood, "b.tga");
    // With --no-subfolders this file and the first a.tga both lead to out/a.jpg, so the later one
    // must be refused.
    const QString again = box.copy(kGood, "sub/a.tga");
    box.write("out/b.jpg", "an earlier output");
    // A dry run must leave even this leftover in place; the snapshot taken next holds it, so
    // removing it would fail the comparison.
    box.write("out/.morvale-AbC123", "what a killed writer left");
    const auto before = Snapshot(box.path("out"));
    const QByteArray first = a.toUtf8() + " -> " + box.path("out/a.jpg").toUtf8() + "\n";
    // Without a line end, unlike the first line, so that a case can add the note about the
    // existing output.
    const QByteArray second = b.toUtf8() + " -> " + box.path("out/b.jpg").toUtf8();
    const struct {
        QStringList options;
        QByteArray lines;
        const char *leftAsTheyAre;
    } cases[] = {
        {{}, first + second + "\n", "0"},
        {{"--skip-existing"}, first + second + " (exists, left as it is)\n", "1"},
    };
    for (const auto &c : cases) {
        const ProcessResult result = box.run(QStringList{"-i", a, bad, b, again, "-o", box.path("out"), "--dry-run",
                                                         "--no-subfolders"}
                                             + c.options);
        EXPECT_EQ(result.exitCode, 1);
        // The total is 2 of 4 in both cases: the malformed file and the second a.tga drop out, and
        // an output left as it is still counts among the 2.
        EXPECT_EQ(result.standardOutput, Banner() + "Preparing...\nImporting...\nImport complete, new files added: 4\n"
                                             + c.lines + "Dry run: 2 of 4 files would be converted, " + c.leftAsTheyAre
                                             + " of them left as they are; nothing was written\n");
        EXPECT_EQ(result.standardError, "morvale: " + bad.toUtf8() + ": not a Targa file\nmorvale: " + again.toUtf8()
                                            + ": an earlier file of this run was written to the same output\n");
        EXPECT_EQ(Snapshot(box.path("out")), before);
    }
    // Without the bad file and the second name every file would convert.
    const ProcessResult plain = box.run({"-q", "-i", a, b, "-o", box.path("out"), "--dry-run"});
    EXPECT_EQ(plain.exitCode, 0);
    // With "-q" the banner and the summary are gone, but the lines that tell each file's output
    // remain, since they are what a dry run is for.
    EXPECT_EQ(plain.standardOutput, a.toUtf8() + " -> " + box.path("out/a.jpg").toUtf8() + "\n" + b.toUtf8()
                                        + " -> " + box.path("out/b.jpg").toUtf8() + "\n");
    EXPECT_EQ(Snapshot(box.path("out")), before);
}

TEST(ResumableRunTest, SkippingIsRefusedForANameThatChangesFromRunToRun)
{
    // The message names the placeholder in lower case, so "%HH%" in the mask is reported as
    // "%hh%". The last mask has its placeholder in a folder part, which is refused just like one
    // in the file name.
    const struct {
        const char *mask;
        const char *placeholder;
    } cases[] = {{"%rnd%.jpg", "%rnd%"}, {"%filename%_%HH%%ii%.jpg", "%hh%"}, {"%yyyy%/%filename%.jpg", "%yyyy%"}};
    for (const auto &c : cases) {
        RunSandbox box;
        const QString input = box.copy(kGood, "a.tga");
        const ProcessResult result =
            box.run({"-q", "-i", input, "--skip-existing", QStringLiteral("--filename-mask=") + c.mask});
        EXPECT_EQ(result.exitCode, 1) << c.mask;
        EXPECT_EQ(result.standardError, QByteArray("morvale: --skip-existing: the filename mask ") + c.mask
                                            + " holds " + c.placeholder
                                            + ", which names an output anew on every run, so an output made "
                                              "before cannot be found\n")
            << c.mask;
        // The input is still the only entry, so the refusal comes before a file or a folder, such
        // as the one "%yyyy%/" asks for, is made there.
        EXPECT_EQ(NamesIn(box.work.path()), QStringList{"a.tga"}) << c.mask;
    }
}

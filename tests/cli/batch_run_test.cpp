// Command-line runs over many files: further inputs, list files, skipped and
// failed files, colliding outputs, side-by-side workers and interrupts.
#include "support/run_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <cstring>
#include <signal.h>

namespace {

// Paths below the test data folder. The two good pictures have different content, so a test can
// tell from the output bytes which one was converted. The malformed one does get queued and fails
// only when it is converted, which gives exit code 1.
const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";
const char *const kOtherGood = "tga-corpus/common/200x32_rgba_tl_rle.tga";
const char *const kMalformed = "malformed/header-01.tga";

// The complete standard output of a run without -q or -d, for an exact comparison. queued counts
// the files accepted for conversion, converted the ones that succeeded: Progress(3, 2) ends in
// "Files converted: 2 of 3".
QByteArray Progress(int queued, int converted)
{
    QByteArray text = Banner() + "Preparing...\nImporting...\nImport complete, new files added: "
        + QByteArray::number(queued) + "\nConverting...\n";
    // With nothing converted the run ends in "Conversion stopped" and prints no count line at all.
    if (converted > 0)
        return text + "Conversion complete\nFiles converted: " + QByteArray::number(converted) + " of "
            + QByteArray::number(queued) + "\n";
    return text + "Conversion stopped\n";
}

// Hidden files are included so that a leftover temporary file fails the comparison; sub-folders
// are left out. The names come sorted by character code, so expected lists must be written in that
// order.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Keyed by file name, so comparing two of these maps checks the set of names and each file's bytes
// at once.
std::map<QString, QByteArray> Contents(const QString &folder)
{
    std::map<QString, QByteArray> contents;
    for (const QString &name : FilesIn(folder))
        contents[name] = ReadBytes(QDir(folder).filePath(name));
    return contents;
}

// One line of standard error about a file. Tests join several of them in the order the program
// reports them, because the whole stream is compared. The path goes in unquoted, so this does not
// fit names with control characters.
QByteArray Reason(const QString &path, const char *reason)
{
    return ("morvale: " + path + ": " + reason + "\n").toUtf8();
}

} // namespace

// Each case starts from the same three pictures in a fresh sandbox, so a picture the arguments do
// not name must not turn up in the output folder.
TEST(BatchRunTest, InputsWhereverTheyStand)
{
    const struct {
        const char *title;
        QStringList arguments;  // "@name" is the sandbox path of name
        QStringList outputs;    // in the folder out
        // Ignored arguments are reported but are no failure: the exit code stays 0 in these cases
        // too.
        const char *ignored;    // what standard error names as ignored
    } cases[] = {
        {"a shell glob", {"-i", "@a.tga", "@b.TGA", "@c.targa", "-o", "@out"}, {"a.jpg", "b.jpg", "c.jpg"}, ""},
        {"a stray argument is named", {"-o", "@out", "-i", "@a.tga", "stray"}, {"a.jpg"},
         "morvale: stray: not a Targa or list file, ignored\n"},
        {"after another option", {"-i", "@a.tga", "--jpg-quality=95", "@b.TGA", "-o", "@out"}, {"a.jpg", "b.jpg"}, ""},
        {"before the input option", {"@c.targa", "-o", "@out", "-i", "@a.tga"}, {"a.jpg", "c.jpg"}, ""},
        {"repeated input options", {"-i", "@a.tga", "-i", "@b.TGA", "--input=@c.targa", "-o", "@out"},
         {"a.jpg", "b.jpg", "c.jpg"}, ""},
        {"a typing error", {"-i", "@a.tga", "--jpg-qualty=90", "-o", "@out", "x.png", "-h"}, {"a.jpg"},
         "morvale: --jpg-qualty=90: unknown option, ignored\nmorvale: x.png: not a Targa or list file, ignored\n"
         "morvale: -h: counts only as the first argument, ignored\n"},
    };
    for (const auto &c : cases) {
        RunSandbox box;
        QDir(box.work.path()).mkdir("out");
        for (const char *name : {"a.tga", "b.TGA", "c.targa"})
            box.copy(kGood, name);
        QStringList arguments;
        // The loop takes each argument by value because replace changes it in place. The
        // back-reference is put at the end of the sandbox path, so "--input=@c.targa" keeps its
        // "--input=" and only the part from "@" on becomes the path of c.targa.
        for (QString argument : c.arguments)
            arguments << argument.replace(QRegularExpression("@(\\S+)"), box.path("\\1"));
        const ProcessResult result = box.run(arguments);
        EXPECT_EQ(result.exitCode, 0) << c.title;
        EXPECT_EQ(result.standardError, c.ignored) << c.title;
        // Both counts are the number of expected outputs: an ignored argument must not be counted
        // as queued.
        EXPECT_EQ(result.standardOutput, Progress(c.outputs.size(), c.outputs.size())) << c.title;
        EXPECT_EQ(FilesIn(box.path("out")), c.outputs) << c.title;
    }
}

TEST(BatchRunTest, DoubleDashEndsTheOptions)
{
    // The first -q, before the "--", works as the quiet option; the last one, after it, is taken
    // as an input name and reported as such. The run starts in the sandbox folder because the two
    // pictures are given by bare names that begin with dashes.
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    box.copy(kGood, "-dash.tga");
    box.copy(kGood, "--flip-vertical.tga");
    // Without an input option: what follows "--" is meant for the command line.
    const ProcessResult result =
        box.runIn(box.work.path(), {"-q", "-o", box.path("out"), "--", "-dash.tga", "--flip-vertical.tga", "-q"});
    EXPECT_EQ(result.standardError, "morvale: -q: not a Targa or list file, ignored\n");
    EXPECT_EQ(result.exitCode, 0);
    // The second character decides the order: "-" sorts before "d".
    EXPECT_EQ(FilesIn(box.path("out")), QStringList({"--flip-vertical.jpg", "-dash.jpg"}));
}

TEST(BatchRunTest, AListFileNamesTheInputsInItsOrder)
{
    // Relative entries are resolved from the folder of the list file, not from the working folder,
    // while an absolute entry may lead outside it. The list also mixes both line endings and holds
    // a comment, an empty line and a line of blanks, none of which may count as an input or cause
    // a message.
    RunSandbox box;
    QDir(box.work.path()).mkpath("lists/sub");
    QDir(box.work.path()).mkdir("out");
    box.copy(kGood, "lists/sub/second.tga");
    box.copy(kOtherGood, "lists/first.tga");
    const QString absolute = box.copy(kGood, "third.tga");
    box.write("lists/files.lst", "# frames of shot 1\r\n\r\nfirst.tga\r\n   \nsub/second.tga\n"
                                 + absolute.toUtf8() + "\nfirst.tga\n");
    const ProcessResult result =
        box.run({"-i", box.path("lists/files.lst"), "-o", box.path("out"), "--filename-mask=%n%_%filename%.%ext%"});
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitCode, 0);
    // Listed twice, converted once.
    EXPECT_EQ(result.standardOutput, Progress(3, 3));
    // The number in the mask shows each file's place in the list. The repeated first.tga takes no
    // fourth number.
    EXPECT_EQ(FilesIn(box.path("out")), QStringList({"00001_first.jpg", "00002_second.jpg", "00003_third.jpg"}));
}

TEST(BatchRunTest, ListFilesAreReadWithinBounds)
{
    RunSandbox box;
    box.copy(kGood, "first.tga");
    box.copy(kGood, "last.tga");
    // The longest path the system opens is read (and is no file); one byte more is not.
    const QByteArray longest = "/" + QByteArray(4094, 'x');
    box.write("files.lst", "first.tga\n" + QByteArray(1 << 20, 'a') + "\n" + longest + "\r\n" + longest + "y\n"
                               + QByteArray(5000, 'b') + "\r\nlast.tga");
    QFile huge(box.path("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize((64 << 20) + 1));  // a sparse file, a single line of NULs, read as a stream
    huge.close();
    const ProcessResult result = box.run({"-q", "-i", box.path("files.lst"), box.path("huge.txt")});
    EXPECT_EQ(result.standardError,
              Reason(box.path("files.lst"), "line 2 is longer than a path can be (4095 bytes)")
                  + Reason(QString::fromLatin1(longest), "no such file")
                  + Reason(box.path("files.lst"), "line 4 is longer than a path can be (4095 bytes)")
                  + Reason(box.path("files.lst"), "line 5 is longer than a path can be (4095 bytes)")
                  + Reason(box.path("huge.txt"), "line 1 is longer than a path can be (4095 bytes)"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, "");
    // An overlong line costs only itself: the entries before and after it are still converted.
    EXPECT_TRUE(QFileInfo(box.path("first.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(box.path("last.jpg")).isFile());
}

TEST(BatchRunTest, BadInputsAreNamedAndTheOthersConverted)
{
    RunSandbox box;
    const QString good = box.copy(kGood, "good.tga");
    const QString malformed = box.copy(kMalformed, "bad.tga");
    const QString empty = box.write("empty.tga", "");
    const QString missing = box.path("missing.tga");
    // A folder whose name ends like a picture's is still treated as a folder, here one without any
    // pictures in it.
    QDir(box.work.path()).mkdir("folder.tga");
    const QString nested = box.write("inner.txt", "good.tga\n");
    const QString list = box.write("list.txt", "other.tga\ninner.txt\n");
    box.copy(kOtherGood, "other.tga");
    const ProcessResult result =
        box.run({"-i", good, missing, empty, box.path("folder.tga"), malformed, list, box.path("none.lst")});
    EXPECT_EQ(result.exitCode, 1);
    // Three files are queued: good.tga, bad.tga and other.tga from the list. The other inputs are
    // turned down before that and do not enter the count.
    EXPECT_EQ(result.standardOutput, Progress(3, 2));
    // The malformed file comes last although it stands before the list on the command line: its
    // fault shows only during conversion, after all inputs have been gathered.
    EXPECT_EQ(result.standardError, Reason(missing, "no such file") + Reason(empty, "the file is empty")
                                        + Reason(box.path("folder.tga"), "the folder holds no Targa file (tga, targa)")
                                        + Reason(nested, "a list inside a list is not read")
                                        + Reason(box.path("none.lst"), "the list cannot be read")
                                        + Reason(malformed, "not a Targa file"));
    EXPECT_TRUE(QFileInfo(box.path("good.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(box.path("other.jpg")).isFile());
    EXPECT_FALSE(QFileInfo(box.path("bad.jpg")).exists());
}

TEST(BatchRunTest, ControlCharactersInNamesAreQuotedInEveryLine)
{
    RunSandbox box;
    // Printed raw, the line breaks in this name would make its middle part look like a separate
    // message of the program. The malformed content makes the name appear on standard error as
    // well.
    const QString forged = box.copy(kMalformed, "bad\nmorvale: forged.tga: fake reason\n.tga");
    const QString steering = box.copy(kGood, "good\x1b[2J'.tga");
    const ProcessResult result = box.run({"-d", "-i", forged, steering});
    const QByteArray folder = box.work.path().toUtf8();
    // The expected form is shell quoting: plain text in single quotes, a control character as
    // $'\n' or $'\033', and a single quote as '\''. The pieces simply follow one another, so the
    // whole can be pasted back into a shell as one word.
    const QByteArray quotedForged = "'" + folder + "/bad'$'\\n''morvale: forged.tga: fake reason'$'\\n''.tga'";
    // Left open after the dot, because the same beginning serves the input ending in tga and the
    // output ending in jpg.
    const QByteArray quotedGood = "'" + folder + "/good'$'\\033''[2J'\\''.";
    EXPECT_EQ(result.standardError, "morvale: " + quotedForged + ": not a Targa file\n");
    // The line breaks on both sides make each match a whole line, so a name that spilled over into
    // a second line would fail.
    for (const QByteArray &line : {"Input: " + quotedForged, "Processing: " + quotedGood + "tga'",
                                   "Saving As: " + quotedGood + "jpg'"})
        EXPECT_TRUE(result.standardOutput.contains("\n" + line + "\n")) << line.toStdString();
    EXPECT_FALSE(result.standardOutput.contains('\x1b'));
    // Quoting concerns only what is printed; the output file keeps the characters of the input's
    // name.
    EXPECT_TRUE(QFileInfo(box.path("good\x1b[2J'.jpg")).isFile());
}

TEST(BatchRunTest, TwoInputsNamingOneOutputWriteOnlyTheFirst)
{
    RunSandbox box;
    QDir(box.work.path()).mkpath("a");
    QDir(box.work.path()).mkpath("b");
    QDir(box.work.path()).mkdir("out");
    // The two inputs hold different pictures under the same base name, so both lead to out/x.jpg
    // and an overwrite would show in the bytes.
    const QString first = box.copy(kGood, "a/x.tga");
    const QString second = box.copy(kOtherGood, "b/x.tga");
    const ProcessResult result = box.run({"-i", first, second, "-o", box.path("out")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, Progress(2, 1));
    EXPECT_EQ(result.standardError,
              Reason(second, "an earlier file of this run was written to the same output"));
    EXPECT_EQ(FilesIn(box.path("out")), QStringList{"x.jpg"});
    // The expected bytes come from converting the first picture alone in a second sandbox, which
    // proves that the refused input left the existing output as it was.
    EXPECT_EQ(ReadBytes(box.path("out/x.jpg")), [&] {
        RunSandbox alone;
        alone.run({"-q", "-i", alone.copy(kGood, "x.tga")});
        return ReadBytes(alone.path("x.jpg"));
    }());
}

TEST(BatchRunTest, SideBySideWorkersWriteTheSameNamesAndBytes)
{
    RunSandbox box;
    QStringList inputs;
    const char *sources[] = {kGood, kOtherGood, kMalformed, "tga-corpus/common/200x32_l_tl_rle.tga",
                             "tga-corpus/common/200x32_p_bl_raw.tga", "tga-corpus/common/1x1_l_bl_raw.tga"};
    int n = 0;
    for (const char *source : sources)
        inputs << box.copy(source, QStringLiteral("in%1.tga").arg(n++));
    std::map<QString, QByteArray> written[2];
    const char *jobs[] = {"--jobs=1", "--jobs=8"};
    for (int i = 0; i < 2; ++i) {
        const QString out = box.path(QStringLiteral("out%1").arg(i));
        QDir().mkdir(out);
        // The mask and the watermark text both depend on the single file, so a number or a name
        // that got mixed up between workers would change an output's name or its bytes.
        const ProcessResult result = box.run(QStringList{"-q", "-i"} + inputs
                                             + QStringList{"-o", out, jobs[i], "--filename-mask=pic_%n%.%ext%",
                                                           "--fr-solid-left=4", "--wm-text=%filename%"});
        EXPECT_EQ(result.exitCode, 1) << jobs[i];  // the malformed file
        written[i] = Contents(out);
    }
    // Six sources less the malformed one. The check also keeps the comparison below from passing
    // on two empty folders.
    EXPECT_EQ(written[0].size(), 5u);
    // Compared inside EXPECT_TRUE so that a failure does not print whole pictures.
    EXPECT_TRUE(written[0] == written[1]);
    EXPECT_TRUE(written[1].count("pic_00005.jpg"));
}

TEST(BatchRunTest, DebugLinesOfAFileStayTogetherAndNothingIsDrawnWhenPiped)
{
    RunSandbox box;
    QStringList inputs;
    for (int i = 0; i < 6; ++i)
        inputs << box.copy(i == 2 ? kMalformed : kGood, QStringLiteral("f%1.tga").arg(i));
    const ProcessResult result = box.run(QStringList{"-d", "--jobs=4", "-i"} + inputs);
    const QStringList lines = QString::fromUtf8(result.standardOutput).split('\n');
    const qsizetype first = lines.indexOf("Processing: " + inputs[0]);
    // indexOf gives -1 when the line is missing, which must not be used as an index below.
    ASSERT_GE(first, 0);
    for (int i = 0; i < 6; ++i) {
        // Each file owns three lines in a row: file 2 starts at first + 6. With four workers the
        // blocks must still come in input order, not in the order the files are finished.
        EXPECT_EQ(lines[first + 3 * i], "Processing: " + inputs[i]);
        // The malformed file keeps its three lines too, with an empty output name, so the
        // positions of the later files do not shift.
        EXPECT_EQ(lines[first + 3 * i + 1],
                  i == 2 ? QString("Saving As: ") : "Saving As: " + box.path(QStringLiteral("f%1.jpg").arg(i)));
        EXPECT_EQ(lines[first + 3 * i + 2], i == 2 ? "Not OK" : "OK");
    }
    EXPECT_FALSE(result.standardOutput.contains('\r') || result.standardOutput.contains('\x1b'));
    EXPECT_FALSE(result.standardError.contains('\r') || result.standardError.contains('\x1b'));
}

namespace {

struct SignalledRun {
    // Stays -1 when the program could not be started, and says nothing of its own when crashed is
    // set.
    int exitCode = -1;
    bool crashed = false;   // ended by the signal itself
    QByteArray output;
    QStringList written;    // what the output folder holds afterwards
    // Also true for an empty folder, since a signal may arrive before the first file is done.
    bool whole = true;      // every file there is a complete JPEG
};

// A run of 200 slow files, sent signalNumber once it is converting.
SignalledRun RunAndSignal(int signalNumber)
{
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    QByteArray list;
    for (int i = 0; i < 200; ++i)
        list += box.copy(kGood, QStringLiteral("f%1.tga").arg(i, 3, 10, QLatin1Char('0'))).toUtf8() + "\n";
    box.write("all.txt", list);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Split at the first "=" only, so a value that itself contains "=" stays complete.
    for (const QString &assignment : box.environment())
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    process.setProcessEnvironment(env);
    // Enlarging each picture to 3000 x 3000 makes the run long enough for the signal to arrive
    // while files are still waiting.
    process.start(MORVALE_EXECUTABLE, {"-i", box.path("all.txt"), "-o", box.path("out"), "--jobs=2",
                                       "--width=3000", "--height=3000"});
    SignalledRun run;
    if (!process.waitForStarted())
        return run;
    // The output may arrive in pieces, so it is collected until the marker is complete. The wait
    // also ends when the program exits or stays silent for ten seconds, so a broken run cannot
    // hang the test here.
    while (!run.output.contains("Converting...\n") && process.waitForReadyRead(10000))
        run.output += process.readAllStandardOutput();
    EXPECT_TRUE(run.output.contains("Converting...\n"));
    kill(pid_t(process.processId()), signalNumber);
    // The time allows for the files under way, which are finished before the program ends.
    EXPECT_TRUE(process.waitForFinished(60000));
    run.output += process.readAllStandardOutput();
    run.exitCode = process.exitCode();
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.written = FilesIn(box.path("out"));
    for (const QString &name : run.written) {
        const QByteArray bytes = ReadBytes(box.path("out/" + name));
        // A JPEG begins with the bytes FF D8 and ends with FF D9, so a file cut short lacks the
        // end. Any other file name, a hidden temporary one included, also clears the flag, and
        // once cleared it stays so.
        run.whole = run.whole && name.endsWith(".jpg") && bytes.startsWith("\xff\xd8") && bytes.endsWith("\xff\xd9");
    }
    return run;
}

} // namespace

TEST(BatchRunTest, AnInterruptFinishesTheFilesUnderWayAndEndsWith130)
{
    const SignalledRun run = RunAndSignal(SIGINT);
    // The shell convention of 128 plus the signal number: SIGINT is 2.
    EXPECT_EQ(run.exitCode, 130);
    // What was done is told and every output is whole; nothing temporary stays.
    ASSERT_LT(run.written.size(), 200);
    // The count reported must equal the number of files really in the folder: with 7 outputs the
    // text ends in "Files converted: 7 of 200".
    EXPECT_TRUE(run.output.endsWith(run.written.isEmpty() ? QByteArray("Conversion stopped\n")
                                                          : "Conversion stopped\nFiles converted: "
                                                                + QByteArray::number(run.written.size()) + " of 200\n"))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("Conversion complete"));
    EXPECT_TRUE(run.whole) << run.written.join(' ').toStdString();
}

TEST(BatchRunTest, TerminationAndHangUpStopAsAnInterruptDoesAndEvenAKillLeavesNothingHalfWritten)
{
    const struct {
        int signalNumber;
        // 128 + 15 for SIGTERM and 128 + 1 for SIGHUP. SIGKILL cannot be caught, so there is no
        // exit code or closing message to check.
        int exitCode;  // -1: the signal ends the process
    } cases[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGKILL, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(strsignal(c.signalNumber));
        const SignalledRun run = RunAndSignal(c.signalNumber);
        if (c.exitCode >= 0) {
            // The program has to catch the signal and exit by itself; dying from it would count as
            // a crash.
            EXPECT_FALSE(run.crashed);
            EXPECT_EQ(run.exitCode, c.exitCode);
            EXPECT_TRUE(run.output.endsWith(run.written.isEmpty()
                                                ? QByteArray("Conversion stopped\n")
                                                : "Conversion stopped\nFiles converted: "
                                                      + QByteArray::number(run.written.size()) + " of 200\n"))
                << run.output.toStdString();
            EXPECT_FALSE(run.output.contains("Conversion complete"));
        } else {
            EXPECT_TRUE(run.crashed);
        }
        EXPECT_LT(run.written.size(), 200);
        // This holds for SIGKILL too, where no clean-up can run: an unfinished output must
        // therefore never be visible in the output folder, under its final name or a temporary
        // one.
        EXPECT_TRUE(run.whole) << run.written.join(' ').toStdString();
    }
}

TEST(BatchRunTest, ARandomNumberThatCollidesIsDrawnAgain)
{
    // A thousand files named only by a five-digit random number: chance
    // collisions are all but certain, and each must draw a new number instead
    // of failing (and handing the same number on to every later file).
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    // A picture of a single pixel, read once and written a thousand times, keeps the run short.
    const QByteArray picture = ReadBytes(TestDataPath("tga-corpus/common/1x1_l_bl_raw.tga"));
    QByteArray list;
    for (int i = 0; i < 1000; ++i) {
        const QString name = QStringLiteral("f%1.tga").arg(i, 4, 10, QLatin1Char('0'));
        box.write(name, picture);
        list += name.toUtf8() + '\n';
    }
    box.write("files.lst", list);
    // There are at most 100,000 five-digit numbers, and 1000 files form 499,500 pairs, so about
    // five collisions are to be expected in a run.
    const ProcessResult result =
        box.run({"-i", box.path("files.lst"), "-o", box.path("out"), "--filename-mask=%rnd%.jpg"});
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, Progress(1000, 1000));
    const QStringList outputs = FilesIn(box.path("out"));
    // A thousand separate names show that no collision ended in an overwritten file, which the
    // progress text alone would not reveal.
    EXPECT_EQ(outputs.size(), 1000);
    for (const QString &name : outputs)
        EXPECT_TRUE(QRegularExpression("^\\d{5}\\.jpg$").match(name).hasMatch()) << name.toStdString();
}

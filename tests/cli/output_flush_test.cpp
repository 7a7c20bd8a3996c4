// When a run's outputs reach the disk, read from the system calls the run
// makes (strace): an output that replaces an existing file is flushed before
// its name moves to it; the new ones are flushed together, once, after the
// last of them is named and before the run ends with its exit status.
#include "support/run_support.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const char *const kGood = "tga-corpus/common/200x32_rgb_bl_raw.tga";

// The traced calls in the order they were entered (strace -f writes a call
// a thread has not finished as "<unfinished ...>" and later "resumed").
QStringList EnteredCalls(const QByteArray &log)
{
    QStringList calls;
    for (const QByteArray &line : log.split('\n')) {
        const QString text = QString::fromUtf8(line);
        const qsizetype blank = text.indexOf(' ');
        if (blank < 0 || text.contains(QStringLiteral("resumed>")))
            continue;
        calls << text.mid(blank + 1).trimmed();
    }
    return calls;
}

qsizetype LastIndexOf(const QStringList &calls, const QString &start, const QString &part = {})
{
    for (qsizetype i = calls.size() - 1; i >= 0; --i)
        if (calls[i].startsWith(start) && calls[i].contains(part))
            return i;
    return -1;
}

} // namespace

TEST(OutputFlushTest, ReplacedOutputsFirstNewOutputsTogetherAtTheEnd)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    for (const int files : {1, 3}) {
        SCOPED_TRACE(files);
        RunSandbox box;
        QDir(box.work.path()).mkdir("out");
        QStringList arguments = {"-f", "-qq", "-o", box.path("calls.log"),
                                 "-e", "trace=fdatasync,fsync,syncfs,linkat,renameat,renameat2",
                                 QStringLiteral(MORVALE_EXECUTABLE), "-q", "-o", box.path("out"), "-i"};
        for (int i = 0; i < files; ++i)
            arguments << box.copy(kGood, QStringLiteral("in%1.tga").arg(i));
        box.write("out/in0.jpg", "the old picture");
        // The leak checker stops the threads with ptrace, which a traced
        // process cannot do.
        QStringList environment = box.environment();
        environment << "ASAN_OPTIONS=detect_leaks=0";
        const ProcessResult result = RunProgram(strace, arguments, environment);
        if (result.exitCode != 0 && result.standardError.contains("ptrace"))
            GTEST_SKIP() << "this machine does not let strace trace: " << result.standardError.constData();
        ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
        for (int i = 0; i < files; ++i)
            EXPECT_TRUE(ReadBytes(box.path(QStringLiteral("out/in%1.jpg").arg(i))).startsWith("\xff\xd8"));

        const QStringList calls = EnteredCalls(ReadBytes(box.path("calls.log")));
        // The replaced output: one flush, before the rename that moves its name.
        const qsizetype replacedName = LastIndexOf(calls, QStringLiteral("renameat"), QStringLiteral("\"in0.jpg\""));
        ASSERT_GE(replacedName, 0) << calls.join('\n').toStdString();
        EXPECT_EQ(calls.filter(QRegularExpression("^f(data)?sync\\(")).size(), 1) << calls.join('\n').toStdString();
        EXPECT_LT(LastIndexOf(calls, QStringLiteral("fdatasync(")), replacedName);
        // The new outputs: one flush of their file system after the last name.
        EXPECT_EQ(calls.filter(QRegularExpression("^syncfs\\(")).size(), files > 1 ? 1 : 0)
            << calls.join('\n').toStdString();
        if (files > 1) {
            const qsizetype lastName = std::max(LastIndexOf(calls, QStringLiteral("linkat"), QStringLiteral(".jpg\"")),
                                                replacedName);
            EXPECT_GT(LastIndexOf(calls, QStringLiteral("syncfs(")), lastName) << calls.join('\n').toStdString();
        }
    }
}

// A flush of the new outputs that fails leaves them unwritten: the run says
// so once, by the first input whose output waited for that flush, and does
// not end as if every output were on disk.
TEST(OutputFlushTest, AFailedFlushOfTheNewOutputsIsReportedByTheFirstOfThem)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    RunSandbox box;
    QDir(box.work.path()).mkdir("out");
    QStringList arguments = {"-f", "-qq", "-o", box.path("calls.log"), "-e", "trace=syncfs",
                             "-e", "inject=syncfs:error=EIO",
                             QStringLiteral(MORVALE_EXECUTABLE), "-q", "-o", box.path("out"), "-i"};
    QStringList inputs;
    for (int i = 0; i < 3; ++i)
        inputs << box.copy(kGood, QStringLiteral("in%1.tga").arg(i));
    arguments << inputs;
    QStringList environment = box.environment();
    environment << "ASAN_OPTIONS=detect_leaks=0";
    const ProcessResult result = RunProgram(strace, arguments, environment);
    if (result.exitCode != 0 && result.standardError.contains("ptrace"))
        GTEST_SKIP() << "this machine does not let strace trace: " << result.standardError.constData();
    EXPECT_NE(result.exitCode, 0);
    const QString lines = QString::fromUtf8(result.standardError);
    const QString refused = QStringLiteral("morvale: ") + inputs[0] + QStringLiteral(": output cannot be written");
    EXPECT_EQ(lines.count(refused), 1) << lines.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("output cannot be written")), 1) << lines.toStdString();
}

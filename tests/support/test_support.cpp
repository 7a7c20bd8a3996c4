/*
 * Gives the tests file access, runs of external programs and deliberately cut pictures. The run
 * functions share one course: extend the environment, give the child an empty standard input,
 * start it and let Collect wait and gather the result. The windowed run adds a wait for the
 * program's lock file before it asks the program to end. Two further functions take rights or
 * memory from the process that calls them, so they belong in a child about to become the tested
 * program, not in the test process.
 */
#include "support/test_support.h"
#include "support/targa_header.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

QString TestDataPath(const QString &relative)
{
    return QStringLiteral(MORVALE_TEST_DATA) + QLatin1Char('/') + relative;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// content must check for it.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TargaHeader(int type, int width, int height, int depth, int descriptor, int mapType, int mapLength,
                       int mapBits)
{
    const auto header = TargaHeaderBytes(type, width, height, depth, descriptor, mapType, mapLength, mapBits);
    return QByteArray(reinterpret_cast<const char *>(header.data()), qsizetype(header.size()));
}

// Truncates first, so a shorter text leaves no tail of an older file. A short or failed write
// returns false.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

ProcessResult RunMorvale(const QStringList &arguments, const QStringList &environment, int timeoutMs,
                         const QString &workingFolder)
{
    return RunProgram(QStringLiteral(MORVALE_EXECUTABLE), arguments, environment, timeoutMs, workingFolder);
}

namespace {

// Starts from the test's own environment and replaces variables of the same name. Each assignment
// is split at its first "=", so "A=b=c" sets A to "b=c".
QProcessEnvironment WithAdditions(const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : environment) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        env.insert(assignment.left(eq), assignment.mid(eq + 1));
    }
    return env;
}

ProcessResult Collect(QProcess &process, int timeoutMs)
{
    ProcessResult result;
    // On a timeout the child is killed and waited for, so none is left running; its output is
    // dropped and the default result returned.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A program ended by a signal has no exit code of its own and is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

} // namespace

// Probes by trying to take the lock without waiting. flock belongs to the open file, so a lock
// held through any other open conflicts; one gained here is released by the close. A file that
// cannot be opened counts as not held.
bool LockHeldElsewhere(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

ProcessResult RunWindowedMorvale(const QString &lockPath, const QStringList &environment,
                                 const std::function<void()> &whileOpen, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(WithAdditions(environment));
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(MORVALE_EXECUTABLE), arguments);
    if (!process.waitForStarted())
        return {};
    // Bounded: a program that never takes the lock ends the wait, not the suite.
    for (int i = 0; i < 3000 && !LockHeldElsewhere(lockPath); ++i)
        if (process.waitForFinished(10))
            break;
    // Runs even if the lock never appeared within the wait, which is 3000 rounds of 10 ms, about
    // 30 seconds.
    if (whileOpen)
        whileOpen();
    // A finished process has the id 0, and kill with 0 would signal the tests' own process group.
    if (process.state() != QProcess::NotRunning)
        kill(pid_t(process.processId()), SIGTERM);
    return Collect(process, 60000);
}

ProcessResult RunProgram(const QString &program, const QStringList &arguments,
                         const QStringList &environment, int timeoutMs, const QString &workingFolder)
{
    QProcess process;
    process.setProcessEnvironment(WithAdditions(environment));
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return Collect(process, timeoutMs);
}

ProcessResult RunMorvaleConfined(const QStringList &arguments, const QStringList &environment,
                                 const std::function<void()> &inChild)
{
    QProcess process;
    process.setProcessEnvironment(WithAdditions(environment));
    process.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child after the fork and before the program is loaded, so the restrictions it
    // sets hold for the program and not for the tests.
    process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(MORVALE_EXECUTABLE), arguments);
    return Collect(process, 60000);
}

// Without these two capabilities root is bound by file permissions like any other user, so tests
// of unreadable files also work as root.
void DropFileOverride()
{
    // Out of the bounding set too, or root would regain them at exec.
    prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // Capabilities are spread over 32-bit words: number 1 lies in word 0 under mask 2. The
        // sets were read first, so the other bits stay. Both sets are cleared, as an effective
        // capability must also be permitted.
        data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        data[CAP_TO_INDEX(capability)].permitted &= ~CAP_TO_MASK(capability);
    }
    syscall(SYS_capset, &header, data);
}

void LowerAddressSpace(unsigned long long bytes)
{
    // Soft and hard limit are equal, so an unprivileged program cannot raise its limit again.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_AS, &limit);
}

QByteArray CutPicture(const char *format, double kept)
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xff));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    const QByteArray bytes = buffer.data();
    return bytes.left(qsizetype(bytes.size() * kept));
}

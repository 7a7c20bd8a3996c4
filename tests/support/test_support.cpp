/*
 * Starts the program under test in controlled surroundings, reports how it ended, and makes small
 * files and pictures as test input. The QProcess launchers merge additions into the test's own
 * environment, give the child a null standard input and pass it to Collect, which turns the
 * outcome into a ProcessResult. Hooks passed as inChild run after fork and before exec, so a
 * dropped capability, a lowered limit or a cgroup membership binds that child alone. A
 * MemoryCgroup is made first, joined through such a hook, and read for its peak before its
 * destructor removes the folder.
 */
#include "support/test_support.h"
#include "support/targa_header.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

QString TestDataPath(const QString &relative)
{
    return QStringLiteral(MORVALE_TEST_DATA) + QLatin1Char('/') + relative;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TargaHeader(int type, int width, int height, int depth, int descriptor, int mapType, int mapLength,
                       int mapBits)
{
    const auto header = TargaHeaderBytes(type, width, height, depth, descriptor, mapType, mapLength, mapBits);
    // The size is passed explicitly because the header holds zero bytes, at which a plain C string
    // would end.
    return QByteArray(reinterpret_cast<const char *>(header.data()), qsizetype(header.size()));
}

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

QProcessEnvironment WithAdditions(const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : environment) {
        // Splits at the first '=', so a value may hold more of them: "A=b=c" sets A to "b=c". Each
        // addition needs an '='; one that names an inherited variable replaces its value.
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        env.insert(assignment.left(eq), assignment.mid(eq + 1));
    }
    return env;
}

ProcessResult Collect(QProcess &process, int timeoutMs)
{
    ProcessResult result;
    // On a timeout the child is killed and waited for again, so that none is left running, and the
    // caller gets the default result: exit code -1 and no output.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A child ended by a signal has no exit code of its own and also reports -1, but keeps the
    // output it wrote.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

} // namespace

// GCC announces the sanitizer with a macro, Clang through __has_feature. That test is nested
// because a preprocessor without __has_feature could not parse it in the same condition.
bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

bool LockHeldElsewhere(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A flock belongs to the open file description, so this fresh open conflicts with a lock taken
    // through any other one. LOCK_NB makes the probe return at once, and closing the descriptor
    // gives back a lock it did obtain.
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
    // Reached once the lock is seen, the program has ended, or 3000 waits of 10 ms (about 30
    // seconds) have passed, so whileOpen cannot take the lock for granted.
    if (whileOpen)
        whileOpen();
    // The state check matters: processId() is 0 for a process that is not running, and kill(0,
    // ...) would signal the test's own process group.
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
    // Must be set before start(), which forks. The hook runs in the child, so nothing it changes
    // reaches the test process.
    process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(MORVALE_EXECUTABLE), arguments);
    return Collect(process, 60000);
}

void DropFileOverride()
{
    // Out of the bounding set too, or root would regain them at exec.
    prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // The current sets are read first so that the write below clears two bits and leaves the other
    // capabilities as they were.
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // The sets are spread over 32-bit words, hence index and mask: CAP_DAC_OVERRIDE is number
        // 1, so word 0 and mask 2.
        data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        data[CAP_TO_INDEX(capability)].permitted &= ~CAP_TO_MASK(capability);
    }
    syscall(SYS_capset, &header, data);
}

void LowerAddressSpace(unsigned long long bytes)
{
    // Soft and hard limit are both lowered, so an unprivileged program cannot raise its limit
    // again after exec.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_AS, &limit);
}

namespace {

// The mount point of the cgroup file system with that option ("memory" for
// v1's controller, "" for v2) and this process's path in it.
bool CgroupOf(bool version2, QString &mount, QString &path)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // A varying number of optional fields precedes the "-", so the file system type and
        // options are found relative to it. In "36 25 0:31 / /mnt rw - cgroup2 none rw" the dash
        // is field 6, the type field 7, the options field 9, and the mount point is field 4.
        const qsizetype dash = fields.indexOf("-");
        if (dash < 0 || dash + 3 >= fields.size())
            continue;
        const bool v2 = fields[dash + 1] == "cgroup2";
        const bool v1Memory = fields[dash + 1] == "cgroup" && fields[dash + 3].split(',').contains("memory");
        if ((version2 && v2) || (!version2 && v1Memory)) {
            mount = QString::fromUtf8(fields[4]);
            break;
        }
    }
    if (mount.isEmpty())
        return false;
    QFile groups(QStringLiteral("/proc/self/cgroup"));
    if (!groups.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : groups.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        // Lines read "id:controllers:path": "0::/a" is the v2 entry, "4:memory:/a" a v1 one.
        if ((version2 && fields[0] == "0") || (!version2 && fields[1].split(',').contains("memory"))) {
            path = QString::fromUtf8(fields[2]);
            return true;
        }
    }
    return false;
}

bool WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // The flush belongs to the result: QFile buffers the text, and the kernel can refuse a value
    // only when it is really written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

} // namespace

MemoryCgroup::MemoryCgroup(unsigned long long limitBytes)
{
    static std::atomic<int> made{0};
    // Process id and counter keep names apart between parallel test processes and between groups
    // within one.
    const QString name = QStringLiteral("/morvale-test-%1-%2").arg(getpid()).arg(made++);
    for (const bool v2 : {true, false}) {
        QString mount;
        QString path;
        if (!CgroupOf(v2, mount, path))
            continue;
        // cleanPath folds the double slash that arises when the process sits in the root group,
        // whose path is "/".
        const QString group = QDir::cleanPath(mount + path + name);
        if (!QDir().mkdir(group))
            continue;
        const QString limitFile = group + (v2 ? "/memory.max" : "/memory.limit_in_bytes");
        // The limit file is missing where the memory controller is not enabled for the group. The
        // new folder is then removed and the v1 hierarchy tried.
        if (QFileInfo::exists(limitFile) && WriteText(limitFile, QByteArray::number(limitBytes))) {
            if (!v2)
                WriteText(group + "/memory.swappiness", "0");
            folder = group;
            version2 = v2;
            return;
        }
        QDir().rmdir(group);
    }
    reason = QStringLiteral("no memory cgroup can be made here (needs a writable cgroup v2 folder with the memory "
                            "controller or a cgroup v1 memory hierarchy)");
}

MemoryCgroup::~MemoryCgroup()
{
    // A cgroup folder can be removed only once no process is left in it, so children that joined
    // must have ended by now.
    if (!folder.isEmpty())
        QDir().rmdir(folder);
}

std::function<void()> MemoryCgroup::join() const
{
    // Encoded here, before any fork, and captured by value, so the hook allocates nothing in the
    // child and does not refer to this object.
    const QByteArray procs = QFile::encodeName(folder + "/cgroup.procs");
    return [procs] {
        // Between fork and exec: plain system calls only.
        const int fd = open(procs.constData(), O_WRONLY);
        if (fd >= 0) {
            // Writing "0" to cgroup.procs moves the writing process itself.
            [[maybe_unused]] const ssize_t written = write(fd, "0", 1);
            close(fd);
        }
    };
}

unsigned long long MemoryCgroup::peakBytes() const
{
    QFile file(folder + (version2 ? "/memory.peak" : "/memory.max_usage_in_bytes"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toULongLong();
}

unsigned long long PeakResidentBytes(const QStringList &arguments, const QStringList &environment,
                                     const std::function<void()> &inChild, int &exitCode)
{
    // These arrays own the bytes argv and envp point into, and all of it is built before the fork
    // so the child need not allocate.
    QList<QByteArray> argumentBytes{QByteArrayLiteral(MORVALE_EXECUTABLE)};
    for (const QString &argument : arguments)
        argumentBytes << QFile::encodeName(argument);
    QList<QByteArray> environmentBytes;
    for (const QString &entry : WithAdditions(environment).toStringList())
        environmentBytes << entry.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (QByteArray &entry : environmentBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // Forked by hand because wait4 returns the resource usage of exactly this child.
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (inChild)
            inChild();
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        exitCode = -1;
        return 0;
    }
    // Death by a signal is reported the way shells do: SIGKILL, number 9, gives 137.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux counts ru_maxrss in kilobytes: 2048 becomes 2097152 bytes.
    return (unsigned long long)usage.ru_maxrss * 1024;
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
    // The share is rounded down to whole bytes: 0.5 of 1001 bytes keeps 500.
    return bytes.left(qsizetype(bytes.size() * kept));
}

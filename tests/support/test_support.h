// Helpers shared by the test suites.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Path of a file below tests/data.
QString TestDataPath(const QString &relative);

// Whole-file helpers: the bytes of a file (empty when it cannot be read), and
// a write that replaces the file and reports whether every byte was written.
QByteArray ReadBytes(const QString &path);
bool WriteBytes(const QString &path, const QByteArray &bytes);

// TargaHeaderBytes (support/targa_header.h) as bytes to append to.
QByteArray TargaHeader(int type, int width, int height, int depth, int descriptor = 0, int mapType = 0,
                       int mapLength = 0, int mapBits = 0);

// A 64 x 64 picture with busy content written by Qt in format ("jpg",
// "png"), cut to the first kept share of its bytes (1 keeps it whole).
QByteArray CutPicture(const char *format, double kept);

struct ProcessResult {
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs the morvale executable with the given arguments and environment
// additions ("NAME=value"), no standard input, and waits for it; an empty
// working folder keeps the test's own.
ProcessResult RunMorvale(const QStringList &arguments, const QStringList &environment = {},
                         int timeoutMs = 60000, const QString &workingFolder = {});

// The same with inChild called in the child process between fork and exec,
// to lower a resource limit or drop a privilege for that run only.
ProcessResult RunMorvaleConfined(const QStringList &arguments, const QStringList &environment,
                                 const std::function<void()> &inChild);

// For inChild: drops the capabilities that let root write where file
// permissions forbid it, so a test sees what an ordinary user sees. Nothing
// changes for a process that does not hold them.
void DropFileOverride();

// For inChild: lowers the address space the child may have to bytes.
void LowerAddressSpace(unsigned long long bytes);

// A memory cgroup of its own below the test's (cgroup v2 where its memory
// controller is on, else v1), limited to limitBytes, for runs that must meet
// a real memory limit. `reason` says why none could be made (no cgroup file
// system, not allowed); the folder is removed when the record goes.
struct MemoryCgroup {
    explicit MemoryCgroup(unsigned long long limitBytes);
    ~MemoryCgroup();
    MemoryCgroup(const MemoryCgroup &) = delete;
    MemoryCgroup &operator=(const MemoryCgroup &) = delete;
    bool made() const { return reason.isEmpty(); }
    // For inChild: moves the child into the group.
    std::function<void()> join() const;
    // The most the group held since it was made.
    unsigned long long peakBytes() const;
    QString folder;
    QString reason;
    bool version2 = false;
};

// Runs the executable under inChild and returns the most resident memory it
// held, in bytes (its rusage), with its exit code in exitCode.
unsigned long long PeakResidentBytes(const QStringList &arguments, const QStringList &environment,
                                     const std::function<void()> &inChild, int &exitCode);

// The same for another program file (a copy of the executable, say).
ProcessResult RunProgram(const QString &program, const QStringList &arguments,
                         const QStringList &environment = {}, int timeoutMs = 60000,
                         const QString &workingFolder = {});

// Whether this build runs under AddressSanitizer, whose own memory makes
// address-space and memory limits meaningless.
bool UnderAddressSanitizer();

// Whether another process holds the flock on a file.
bool LockHeldElsewhere(const QString &path);

// Starts the executable in the windowed mode (without arguments unless given),
// waits until it holds the lock file lockPath, runs whileOpen, then asks it
// to quit with SIGTERM, as the session ending would, and waits for it.
ProcessResult RunWindowedMorvale(const QString &lockPath, const QStringList &environment,
                                 const std::function<void()> &whileOpen = {}, const QStringList &arguments = {});

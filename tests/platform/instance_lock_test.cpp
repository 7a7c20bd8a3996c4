#include "platform/instance_lock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kName = QStringLiteral("Lock Test 1.0");

// Forks a child that takes the lock, reports through a pipe and sleeps.
pid_t StartLockHolder()
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const char held = AcquireSingleInstanceLock(kName) > 0 ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char held = 0;
    (void)!read(ready[0], &held, 1);
    close(ready[0]);
    return held == 'y' ? child : -1;
}

} // namespace

TEST(InstanceLockTest, RefusesASecondProcessAndIsFreeAfterSigkill)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

    const pid_t holder = StartLockHolder();
    ASSERT_GT(holder, 0);
    EXPECT_EQ(AcquireSingleInstanceLock(kName), 0);

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    const int handle = AcquireSingleInstanceLock(kName);
    EXPECT_GT(handle, 0);
    ReleaseSingleInstanceLock(handle);
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(InstanceLockTest, LockFileLivesInTheRuntimeFolderOrPerUserInTmp)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(InstanceLockPath("Tovask TGA to JPG 2.7"), runtime.path() + "/Tovask TGA to JPG 2.7.lock");
    const QString inTmp = QStringLiteral("/tmp/P 1.0-%1.lock").arg(getuid());
    // A runtime folder that does not exist cannot hold the lock.
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-folder");
    EXPECT_EQ(InstanceLockPath("P 1.0"), inTmp);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLockPath("P 1.0"), inTmp);
}

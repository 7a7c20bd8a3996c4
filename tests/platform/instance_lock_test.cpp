/*
 * Checks where the single-instance lock is placed and who may hold it. Environment variables steer
 * InstanceFolder to temporary folders, and forked children take the part of a second copy or
 * another user. The tests read AcquireSingleInstanceLock as three answers: above zero is a held
 * lock, zero means another copy has it, below zero means there is no private place and the program
 * runs without a guard. Since the environment decides the path, it has to be set before
 * InstanceLockPath or a lock call, and before a child is forked, which inherits it.
 */
#include "platform/instance_folder.h"
#include "platform/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kName = QStringLiteral("Lock Test 1.0");
constexpr uid_t kOtherUser = 65534;

// Sets environment variables for one test and restores them afterwards.
class EnvironmentOverride {
public:
    // Runs on each way out of a test, including the early return of a failed ASSERT, so one test's
    // folders do not leak into the next. A variable that was not set before is unset again instead
    // of being left empty.
    ~EnvironmentOverride()
    {
        for (const auto &[name, value] : saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }
    void set(const char *name, const QString &value)
    {
        remember(name);
        // A null QString removes the variable, while an empty but non-null one sets it to an empty
        // value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

private:
    void remember(const char *name)
    {
        // Only the first call for a name saves the value; a later set of the same name would
        // otherwise record the test's own value as the original.
        if (saved.count(name) == 0)
            saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    std::map<std::string, std::optional<QByteArray>> saved;
};

// Forks a child that runs hold (which takes a lock and answers whether it
// holds it), reports through a pipe and sleeps until killed.
pid_t StartLockHolder(const std::function<bool()> &hold)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // The child reports only after hold has returned, so once the parent has read the byte the
        // lock is already taken.
        const char held = hold() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // The child must never return into the test runner, or it would go on running the
        // remaining tests as a second copy.
        for (;;)
            pause();
    }
    // The parent has to give up its write end first: if the child dies without reporting, read
    // then sees the end of the pipe, held stays 0 and the result is -1 instead of a wait without
    // end.
    close(ready[1]);
    char held = 0;
    (void)!read(ready[0], &held, 1);
    close(ready[0]);
    return held == 'y' ? child : -1;
}

void EndChild(pid_t child)
{
    kill(child, SIGKILL);
    // Waiting makes sure the process is gone, and with it its open descriptors and locks, before
    // the caller tries the lock again.
    waitpid(child, nullptr, 0);
}

bool IsPrivateFolderOfThisUser(const QString &folder)
{
    // lstat does not follow links, so a link to a private folder fails the S_ISDIR check.
    struct stat info;
    return lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & 0777) == 0700;
}

} // namespace

TEST(InstanceLockTest, RefusesASecondProcessAndIsFreeAfterSigkill)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    EnvironmentOverride environment;
    // QTemporaryDir creates its folder with mode 0700, so it counts as a private runtime folder.
    environment.set("XDG_RUNTIME_DIR", runtime.path());

    const pid_t holder = StartLockHolder([] { return AcquireSingleInstanceLock(kName) > 0; });
    ASSERT_GT(holder, 0);
    EXPECT_EQ(AcquireSingleInstanceLock(kName), 0);

    EndChild(holder);
    const int handle = AcquireSingleInstanceLock(kName);
    EXPECT_GT(handle, 0);
    ReleaseSingleInstanceLock(handle);
}

// The folder of the lock: the runtime folder when it is private, else a
// private per-user folder in the temporary folder, else one in the cache;
// whatever another user (or nobody on purpose) put under the shared name is
// passed over.
TEST(InstanceFolderTest, OnlyAPrivateFolderOfThisUserIsUsed)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString runtime = base.filePath("runtime");
    const QString shared = base.filePath("tmp");
    const QString cache = base.filePath("cache");
    const QString perUser = shared + QStringLiteral("/morvale-%1").arg(getuid());
    const QString inRuntime = runtime + "/";
    const QString inTmp = perUser + "/";
    const QString inCache = cache + "/morvale/";
    // Only root can give a folder away. For other users the chown in the foreign-folder case
    // fails, the folder stays their own with mode 0700, and the temporary folder is the right
    // answer.
    const bool asRoot = getuid() == 0;

    const struct {
        const char *what;
        std::function<void()> prepare;
        QString runtime;  // XDG_RUNTIME_DIR; null: unset
        QString expected;
    } cases[] = {
        {"a private runtime folder", [&] { mkdir(QFile::encodeName(runtime).constData(), 0700); }, runtime,
         inRuntime},
        {"no runtime folder", {}, QString(), inTmp},
        {"a missing runtime folder", {}, runtime, inTmp},
        {"a relative runtime folder", {}, "runtime", inTmp},
        {"a runtime folder others may enter",
         [&] {
             QDir().mkpath(runtime);
             chmod(QFile::encodeName(runtime).constData(), 0755);
         },
         runtime, inTmp},
        {"a per-user folder others may enter",
         [&] {
             QDir().mkpath(perUser);
             chmod(QFile::encodeName(perUser).constData(), 0755);
         },
         QString(), inCache},
        {"a link under the per-user name",
         [&] {
             QDir().mkpath(base.filePath("elsewhere"));
             QFile::link(base.filePath("elsewhere"), perUser);
         },
         QString(), inCache},
        {"a file under the per-user name", [&] { QFile(perUser).open(QIODevice::WriteOnly); }, QString(), inCache},
        {"another user's folder under the per-user name",
         [&] {
             QDir().mkpath(perUser);
             chmod(QFile::encodeName(perUser).constData(), 0700);
             (void)!chown(QFile::encodeName(perUser).constData(), kOtherUser, kOtherUser);
         },
         QString(), asRoot ? inCache : inTmp},
        {"no private place at all",
         [&] {
             QFile(perUser).open(QIODevice::WriteOnly);
             QDir().mkpath(cache);
             QFile(cache + "/morvale").open(QIODevice::WriteOnly);
         },
         QString(), QString()},
    };
    for (const auto &c : cases) {
        // Each case starts from nothing, since a folder, file or link left by the case before
        // would change which place is chosen.
        QDir(runtime).removeRecursively();
        QDir(shared).removeRecursively();
        QDir(cache).removeRecursively();
        QDir(base.filePath("elsewhere")).removeRecursively();
        QFile::remove(perUser);
        ASSERT_TRUE(QDir().mkpath(shared));
        if (c.prepare)
            c.prepare();
        // Made inside the loop, so the variables are restored before the next case sets its own.
        EnvironmentOverride environment;
        environment.set("XDG_RUNTIME_DIR", c.runtime);
        environment.set("TMPDIR", shared);
        environment.set("XDG_CACHE_HOME", cache);

        EXPECT_EQ(InstanceFolder().toStdString(), c.expected.toStdString()) << c.what;
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(IsPrivateFolderOfThisUser(c.expected)) << c.what;
        }
        EXPECT_EQ(InstanceLockPath(kName).toStdString(),
                  (c.expected.isEmpty() ? QString() : c.expected + kName + ".lock").toStdString())
            << c.what;
        // Without a private place the program runs unguarded rather than not at all.
        const int handle = AcquireSingleInstanceLock(kName);
        EXPECT_EQ(handle > 0, !c.expected.isEmpty()) << c.what;
        EXPECT_NE(handle, 0) << c.what;
        ReleaseSingleInstanceLock(handle);
    }
}

TEST(InstanceFolderTest, TheCacheFolderDefaultsToDotCacheInHome)
{
    QTemporaryDir base;
    const QString shared = base.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(shared));
    // A plain file under the per-user name rules out the temporary folder, which forces the search
    // on to the cache.
    ASSERT_TRUE(QFile(shared + QStringLiteral("/morvale-%1").arg(getuid())).open(QIODevice::WriteOnly));
    EnvironmentOverride environment;
    environment.set("XDG_RUNTIME_DIR", QString());
    environment.set("TMPDIR", shared);
    environment.set("XDG_CACHE_HOME", QString());
    environment.set("HOME", base.path());
    EXPECT_EQ(InstanceFolder().toStdString(), base.filePath(".cache/morvale/").toStdString());
}

// Whatever holds the lock's name in the user's own folder is replaced, not
// followed or obeyed: a link to a file elsewhere, or another user's file
// that another user's process holds locked.
TEST(InstanceLockTest, ANameThatIsNotThisUsersOwnFileNeverBlocksTheStart)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    EnvironmentOverride environment;
    environment.set("XDG_RUNTIME_DIR", runtime.path());
    const QString lock = InstanceLockPath(kName);
    const QString target = runtime.filePath("target");

    const struct {
        const char *what;
        bool needsRoot;
        std::function<pid_t()> plant;  // a process to end afterwards, or 0
    } cases[] = {
        {"a link to another file", false,
         [&] {
             QFile(target).open(QIODevice::WriteOnly);
             QFile::link(target, lock);
             return pid_t(0);
         }},
        {"another user's file, locked by another user", true,
         [&] {
             const QByteArray path = QFile::encodeName(lock);
             return StartLockHolder([path] {
                 // Root opens the file first and keeps the descriptor, as the later steps work on
                 // it even after the rights are given up. The group has to change before the user,
                 // because setresgid needs the rights that setresuid drops.
                 const int fd = open(path.constData(), O_RDWR | O_CREAT, 0644);
                 return fd >= 0 && fchown(fd, kOtherUser, kOtherUser) == 0 &&
                        setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
                        setresuid(kOtherUser, kOtherUser, kOtherUser) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
             });
         }},
    };
    for (const auto &c : cases) {
        // Only root can make a file another user's.
        if (c.needsRoot && getuid() != 0)
            continue;
        QFile::remove(lock);
        const pid_t planted = c.plant();
        ASSERT_GE(planted, 0) << c.what;

        const int handle = AcquireSingleInstanceLock(kName);
        EXPECT_GT(handle, 0) << c.what;
        const QFileInfo taken(lock);
        EXPECT_TRUE(taken.isFile() && !taken.isSymLink()) << c.what;
        EXPECT_EQ(taken.ownerId(), getuid()) << c.what;
        // A second copy of ours is refused by the fresh file.
        const pid_t second = StartLockHolder([] { return AcquireSingleInstanceLock(kName) == 0; });
        EXPECT_GT(second, 0) << c.what;
        if (second > 0)
            EndChild(second);
        ReleaseSingleInstanceLock(handle);
        if (planted > 0)
            EndChild(planted);
    }
    // Replacing the link must leave the file it pointed to in place.
    EXPECT_TRUE(QFileInfo(target).exists());
}

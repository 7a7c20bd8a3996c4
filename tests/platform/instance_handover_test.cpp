#include "platform/instance_handover.h"
#include "platform/instance_lock.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <future>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;

bool Readable(int descriptor, int timeoutMs = 5000)
{
    pollfd entry{descriptor, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

// Reads one hand-over on the listener as the window does, driven by
// readiness; answers it as taken or dropped.
HandoverRead ServeOne(int listener, bool take, QString &path)
{
    if (!Readable(listener))
        return HandoverRead::Failed;
    const int connection = AcceptHandover(listener);
    if (connection < 0)
        return HandoverRead::Failed;
    QByteArray received;
    HandoverRead read = HandoverRead::Waiting;
    while (read == HandoverRead::Waiting && Readable(connection))
        read = ReadHandover(connection, received, path);
    CloseHandover(connection, take);
    return read;
}

TEST(InstanceHandoverTest, SocketLiesBesideTheLock)
{
    const QString name = QStringLiteral("handover beside");
    QString lock = InstanceLockPath(name);
    lock.chop(5);
    EXPECT_EQ(HandoverSocketPath(name), lock + QStringLiteral(".socket"));
}

TEST(InstanceHandoverTest, AFileNameReachesTheListenerWhichConfirmsIt)
{
    const QString name = QStringLiteral("handover test");
    // A socket file left by a copy that was killed is replaced.
    QFile stale(HandoverSocketPath(name));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const int listener = ListenForHandover(name);
    ASSERT_GE(listener, 0);
    const QString path = QStringLiteral("/tmp/some folder/p\u00E4\u00DFe.tga");
    // The sending copy succeeds only when the listener says it took the file.
    for (const bool take : {true, false}) {
        auto sent = std::async(std::launch::async, [&] { return HandOverFile(name, path); });
        QString received;
        EXPECT_EQ(ServeOne(listener, take, received), HandoverRead::Complete);
        EXPECT_EQ(received, path);
        EXPECT_EQ(sent.get(), take);
    }

    StopHandover(listener, name);
    EXPECT_FALSE(QFile::exists(HandoverSocketPath(name)));
    // Nobody listens any more.
    EXPECT_FALSE(HandOverFile(name, path));
}

TEST(InstanceHandoverTest, NothingUsableIsSentOrTaken)
{
    const QString name = QStringLiteral("handover refusals");
    const int listener = ListenForHandover(name);
    ASSERT_GE(listener, 0);
    EXPECT_FALSE(HandOverFile(name, QString()));
    EXPECT_FALSE(HandOverFile(name, QString(9000, QLatin1Char('a'))));

    // What a client of the same user may send by hand: nothing, a zero
    // byte, too much.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(HandoverSocketPath(name));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    for (const QByteArray &bytes : {QByteArray(), QByteArray("a\0b", 3), QByteArray(9000, 'a')}) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        auto sent = std::async(std::launch::async, [&] {
            const bool written = ::send(client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
            ::shutdown(client, SHUT_WR);
            return written;
        });
        QString path;
        EXPECT_EQ(ServeOne(listener, false, path), HandoverRead::Failed) << bytes.size();
        sent.get();
        ::close(client);
    }
    StopHandover(listener, name);
}

// Another user's process listening under the socket's name (only root can
// put one into this user's folder) never learns the path: the sending copy
// checks who listens before it sends.
TEST(InstanceHandoverTest, AListenerOfAnotherUserNeverHearsThePath)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const QString name = QStringLiteral("handover stranger");
    const QByteArray socketPath = QFile::encodeName(HandoverSocketPath(name));
    ::unlink(socketPath.constData());
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t stranger = fork();
    if (stranger == 0) {
        // Binds where only this user may, then becomes the other user before
        // listening: the listener's credentials are the other user's.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || setresuid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::listen(listener, 4) != 0)
            _exit(1);
        const char ready = 'r';
        (void)!write(report[1], &ready, 1);
        const int connection = ::accept(listener, nullptr, nullptr);
        char heard[256];
        ssize_t total = 0;
        for (ssize_t count; (count = ::recv(connection, heard, sizeof heard, 0)) > 0;)
            total += count;
        const char answer = total == 0 ? '0' : 'h';
        (void)!write(report[1], &answer, 1);
        _exit(0);
    }
    close(report[1]);
    char ready = 0;
    ASSERT_TRUE(Readable(report[0]) && read(report[0], &ready, 1) == 1 && ready == 'r');

    EXPECT_FALSE(HandOverFile(name, QStringLiteral("/home/someone/private.tga")));
    char heard = 0;
    EXPECT_TRUE(Readable(report[0]) && read(report[0], &heard, 1) == 1);
    EXPECT_EQ(heard, '0');
    close(report[0]);
    kill(stranger, SIGKILL);
    waitpid(stranger, nullptr, 0);
    ::unlink(socketPath.constData());
}

} // namespace

#include "platform/instance_handover.h"
#include "platform/instance_lock.h"

#include <QFile>

#include <gtest/gtest.h>

#include <future>

#include <poll.h>

namespace {

bool ConnectionWaiting(int listener)
{
    pollfd entry{listener, POLLIN, 0};
    return ::poll(&entry, 1, 5000) > 0;
}

TEST(InstanceHandoverTest, SocketLiesBesideTheLock)
{
    const QString name = QStringLiteral("handover beside");
    QString lock = InstanceLockPath(name);
    lock.chop(5);
    EXPECT_EQ(HandoverSocketPath(name), lock + QStringLiteral(".socket"));
}

TEST(InstanceHandoverTest, AFileNameReachesTheListener)
{
    const QString name = QStringLiteral("handover test");
    // A socket file left by a copy that was killed is replaced.
    QFile stale(HandoverSocketPath(name));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const int listener = ListenForHandover(name);
    ASSERT_GE(listener, 0);
    const QString path = QStringLiteral("/tmp/some folder/p\u00E4\u00DFe.tga");
    auto sent = std::async(std::launch::async, [&] { return HandOverFile(name, path); });
    ASSERT_TRUE(ConnectionWaiting(listener));
    EXPECT_EQ(ReceiveHandover(listener), path);
    EXPECT_TRUE(sent.get());

    StopHandover(listener, name);
    EXPECT_FALSE(QFile::exists(HandoverSocketPath(name)));
    // Nobody listens any more.
    EXPECT_FALSE(HandOverFile(name, path));
}

TEST(InstanceHandoverTest, NothingUsableIsSent)
{
    const QString name = QStringLiteral("handover refusals");
    const int listener = ListenForHandover(name);
    ASSERT_GE(listener, 0);
    EXPECT_FALSE(HandOverFile(name, QString()));
    EXPECT_FALSE(HandOverFile(name, QString(9000, QLatin1Char('a'))));
    StopHandover(listener, name);
}

} // namespace

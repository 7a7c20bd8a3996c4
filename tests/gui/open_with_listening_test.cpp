// The window's side of "Open with": handed-over files are read by the event
// loop as they arrive, so no client can hold the window.
#include "gui/open_with.h"
#include "platform/instance_handover.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <future>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A client that connects and then sends nothing.
int ConnectIdleClient(const QByteArray &socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(client);
        return -1;
    }
    return client;
}

// Whether the window has ended the connection (it sends nothing else).
bool Dropped(int client)
{
    pollfd entry{client, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

// Whether the window ended it without confirming a file.
bool DroppedUnconfirmed(int client)
{
    char byte;
    return Dropped(client) && ::recv(client, &byte, 1, MSG_DONTWAIT) == 0;
}

} // namespace

TEST_F(MainWindowTest, IdleHandOverClientsNeverHoldTheWindow)
{
    ListenForHandedOverFiles();
    const QByteArray socketPath = QFile::encodeName(HandoverSocketPath(ProductTitle()));
    ASSERT_TRUE(QFile::exists(socketPath));

    // As many idle clients as the window reads side by side.
    std::vector<int> idle;
    for (int i = 0; i < 4; ++i)
        idle.push_back(ConnectIdleClient(socketPath));
    for (const int client : idle)
        ASSERT_GE(client, 0);
    QCoreApplication::processEvents();

    // F5, queued while they are connected, is answered (no input file: the
    // warning) with every one of them still connected.
    QTimer::singleShot(0, MainWindow.window, [] { QTest::keyClick(MainWindow.window, Qt::Key_F5); });
    ASSERT_TRUE(QTest::qWaitFor([] { return !Asked.messages.isEmpty(); }, 20000));
    for (const int client : idle)
        EXPECT_FALSE(Dropped(client));

    // A real second copy gets its file through; the oldest idle client makes
    // room for it.
    const QString file = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "handed.tga");
    auto sent = std::async(std::launch::async, [&] { return HandOverFile(ProductTitle(), file); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(MainWindow.inputField->text(), file);
    EXPECT_TRUE(DroppedUnconfirmed(idle.front()));

    // The others are dropped once their deadline has passed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const int client : idle)
                if (!Dropped(client))
                    return false;
            return true;
        },
        20000));
    for (const int client : idle) {
        EXPECT_TRUE(DroppedUnconfirmed(client));
        ::close(client);
    }

    StopListeningForHandedOverFiles();
    EXPECT_FALSE(QFile::exists(socketPath));
}

TEST_F(MainWindowTest, OnlyAHandedOverFileTheWindowOpensIsConfirmed)
{
    ListenForHandedOverFiles();
    const QString good = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "good.tga");
    const QString folder = QFileInfo(good).absolutePath();
    QDir(folder).mkdir("folder.tga");
    QFile empty(folder + "/empty.tga");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const struct {
        const char *what;
        QString path;
        bool taken;
    } cases[] = {
        {"a system file", "/etc/passwd", false},
        {"a folder", folder + "/folder.tga", false},
        {"a missing file", folder + "/missing.tga", false},
        {"a relative path", "good.tga", false},
        {"an empty file", folder + "/empty.tga", false},
        {"a Targa file", good, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto sent = std::async(std::launch::async, [&] { return HandOverFile(ProductTitle(), c.path); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
        EXPECT_EQ(sent.get(), c.taken);
        QCoreApplication::processEvents();
        EXPECT_EQ(MainWindow.inputField->text(), c.taken ? good : QString());
    }
    StopListeningForHandedOverFiles();
}

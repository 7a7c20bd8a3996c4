#include "platform/instance_handover.h"

#include "platform/instance_lock.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A path longer than this is not a file name any copy would send.
constexpr qsizetype MaxHandoverBytes = 8192;
constexpr int HandoverWaitMs = 5000;
// A copy that has just taken the lock listens once its window is up.
constexpr int ConnectTries = 100;
constexpr useconds_t ConnectPauseUs = 50000;

bool SocketAddress(const QString &name, sockaddr_un &address)
{
    const QByteArray path = QFile::encodeName(HandoverSocketPath(name));
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

bool WaitFor(int socket, short events)
{
    pollfd entry{socket, events, 0};
    int ready;
    do
        ready = ::poll(&entry, 1, HandoverWaitMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

QString HandoverSocketPath(const QString &name)
{
    QString path = InstanceLockPath(name);
    path.chop(int(qstrlen(".lock")));
    return path + QStringLiteral(".socket");
}

int ListenForHandover(const QString &name)
{
    sockaddr_un address;
    if (!SocketAddress(name, address))
        return -1;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return -1;
    // Only the lock holder gets here, so a socket file there is stale.
    ::unlink(address.sun_path);
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listener, 4) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

QString ReceiveHandover(int listener)
{
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return {};
    ucred peer{};
    socklen_t length = sizeof peer;
    QByteArray bytes;
    bool complete = false;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid()) {
        char chunk[1024];
        while (bytes.size() <= MaxHandoverBytes && WaitFor(connection, POLLIN)) {
            const ssize_t count = ::recv(connection, chunk, sizeof chunk, 0);
            if (count <= 0) {
                complete = count == 0;
                break;
            }
            bytes.append(chunk, count);
        }
    }
    ::close(connection);
    if (!complete || bytes.size() > MaxHandoverBytes || bytes.contains('\0'))
        return {};
    return QFile::decodeName(bytes);
}

bool HandOverFile(const QString &name, const QString &path)
{
    sockaddr_un address;
    const QByteArray bytes = QFile::encodeName(path);
    if (!SocketAddress(name, address) || bytes.isEmpty() || bytes.size() > MaxHandoverBytes)
        return false;
    // A failed connect leaves a socket unusable, so each try takes a new one.
    int socket = -1;
    for (int attempt = 0; attempt < ConnectTries && socket < 0; ++attempt) {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return false;
        if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        ::close(socket);
        socket = -1;
        if (error != ENOENT && error != ECONNREFUSED && error != EINTR)
            return false;
        ::usleep(ConnectPauseUs);
    }
    if (socket < 0)
        return false;
    bool sent = true;
    for (qsizetype done = 0; sent && done < bytes.size();) {
        const ssize_t count = ::send(socket, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        sent = count > 0;
        done += count > 0 ? count : 0;
    }
    // The end of the stream ends the path; waiting for the other side to
    // close makes sure it was read.
    if (sent && ::shutdown(socket, SHUT_WR) == 0 && WaitFor(socket, POLLIN)) {
        char ignored;
        sent = ::recv(socket, &ignored, 1, 0) == 0;
    } else {
        sent = false;
    }
    ::close(socket);
    return sent;
}

void StopHandover(int listener, const QString &name)
{
    if (listener < 0)
        return;
    ::close(listener);
    sockaddr_un address;
    if (SocketAddress(name, address))
        ::unlink(address.sun_path);
}

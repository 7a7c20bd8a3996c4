#include "platform/instance_handover.h"

#include "platform/instance_lock.h"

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
// How long a second copy waits for the running one to take its file.
constexpr int ReplyWaitMs = 5000;
// A copy that has just taken the lock listens once its window is up.
constexpr int ConnectTries = 100;
constexpr useconds_t ConnectPauseUs = 50000;
constexpr int ListenBacklog = 16;
// The listener's one-byte answer once it has the whole path.
constexpr char TakenByte = 'y';

bool SocketAddress(const QString &name, sockaddr_un &address)
{
    const QByteArray path = QFile::encodeName(HandoverSocketPath(name));
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

bool PeerIsThisUser(int socket)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == ::getuid();
}

bool WaitFor(int socket, short events, int timeoutMs)
{
    pollfd entry{socket, events, 0};
    int ready;
    do
        ready = ::poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Connects to the listener, trying again while a starting copy has not yet
// made its socket; -1 when none listens.
int ConnectToListener(const sockaddr_un &address)
{
    for (int attempt = 0; attempt < ConnectTries; ++attempt) {
        // A failed connect leaves a socket unusable, so each try takes a new one.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return -1;
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return socket;
        const int error = errno;
        ::close(socket);
        if (error != ENOENT && error != ECONNREFUSED && error != EINTR)
            return -1;
        ::usleep(ConnectPauseUs);
    }
    return -1;
}

bool SendAll(int socket, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count = ::send(socket, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

} // namespace

QString HandoverSocketPath(const QString &name)
{
    QString path = InstanceLockPath(name);
    if (path.isEmpty())
        return {};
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
    // Only the lock holder gets here and the folder is this user's alone, so
    // whatever has the name is stale.
    ::unlink(address.sun_path);
    const mode_t previous = ::umask(0077);
    const bool bound = ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listener, ListenBacklog) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

int AcceptHandover(int listener)
{
    for (;;) {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0 && (errno == EINTR || errno == ECONNABORTED))
            continue;
        if (connection < 0)
            return -1;
        if (PeerIsThisUser(connection))
            return connection;
        ::close(connection);
    }
}

HandoverRead ReadHandover(int connection, QByteArray &received, QString &path)
{
    char chunk[1024];
    for (;;) {
        const ssize_t count = ::recv(connection, chunk, sizeof chunk, 0);
        if (count > 0) {
            received.append(chunk, count);
            if (received.size() > MaxHandoverBytes)
                return HandoverRead::Failed;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? HandoverRead::Waiting : HandoverRead::Failed;
        // The end of the stream ends the path.
        if (received.isEmpty() || received.contains('\0'))
            return HandoverRead::Failed;
        path = QFile::decodeName(received);
        return HandoverRead::Complete;
    }
}

void CloseHandover(int connection, bool taken)
{
    if (connection < 0)
        return;
    if (taken)
        ::send(connection, &TakenByte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(connection);
}

bool HandOverFile(const QString &name, const QString &path)
{
    sockaddr_un address;
    const QByteArray bytes = QFile::encodeName(path);
    if (!SocketAddress(name, address) || bytes.isEmpty() || bytes.size() > MaxHandoverBytes ||
        bytes.contains('\0'))
        return false;
    const int socket = ConnectToListener(address);
    if (socket < 0)
        return false;
    // Whoever listens there must be this same user: the path is never told
    // to anyone else.
    bool taken = false;
    if (PeerIsThisUser(socket) && SendAll(socket, bytes) && ::shutdown(socket, SHUT_WR) == 0 &&
        WaitFor(socket, POLLIN, ReplyWaitMs)) {
        char answer = 0;
        taken = ::recv(socket, &answer, 1, 0) == 1 && answer == TakenByte;
    }
    ::close(socket);
    return taken;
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

/*
 * Connects, sends and receives over sockets that stay non-blocking after the connect. TcpConnect
 * starts one clock that the name lookup and the connection attempts share, so a slow lookup leaves
 * less time for connecting. Both waits run the caller's step on the calling thread. The socket
 * returned belongs to the caller, who can poll with TcpWaitForData before TcpReceive and ends with
 * TcpClose.
 */
#include "platform/tcp_client.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int StepMs = 20;

// Never negative: poll would take a negative timeout as a wait without end.
int RemainingMs(const QElapsedTimer &clock, int limitMs)
{
    return int(qMax<qint64>(0, limitMs - clock.elapsed()));
}

// An asynchronous name lookup, so the caller's steps keep running. A lookup
// still running when the time is up is cancelled; one that cannot be
// cancelled keeps its request, which the resolver still writes to.
struct Lookup {
    // The request points into these strings and the hints, so they must live as long as it does;
    // that is why the whole struct sits on the heap.
    QByteArray host;
    QByteArray service;
    addrinfo hints{};
    gaicb request{};
};

addrinfo *Resolve(const QByteArray &host, int port, const QElapsedTimer &clock, int limitMs,
                  const WaitStep &step)
{
    auto lookup = std::make_unique<Lookup>();
    lookup->host = host;
    lookup->service = QByteArray::number(port);
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->request.ar_name = lookup->host.constData();
    lookup->request.ar_service = lookup->service.constData();
    lookup->request.ar_request = &lookup->hints;
    gaicb *list[] = {&lookup->request};
    if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0)
        return nullptr;
    while (gai_error(&lookup->request) == EAI_INPROGRESS) {
        if (RemainingMs(clock, limitMs) == 0) {
            if (gai_cancel(&lookup->request) != EAI_CANCELED && gai_error(&lookup->request) == EAI_INPROGRESS)
                lookup.release();
            return nullptr;
        }
        if (step)
            step();
        const timespec pause{0, StepMs * 1000000L};
        const gaicb *waiting[] = {&lookup->request};
        gai_suspend(waiting, 1, &pause);
    }
    // The resolver allocates the result list separately, so it outlives the Lookup destroyed on
    // return; TcpConnect frees it.
    return gai_error(&lookup->request) == 0 ? lookup->request.ar_result : nullptr;
}

// A non-blocking connect, finished in steps.
int ConnectOne(const addrinfo *address, const QElapsedTimer &clock, int limitMs, const WaitStep &step)
{
    const int socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                address->ai_protocol);
    if (socket < 0)
        return -1;
    if (::connect(socket, address->ai_addr, address->ai_addrlen) == 0)
        return socket;
    if (errno != EINPROGRESS) {
        ::close(socket);
        return -1;
    }
    while (RemainingMs(clock, limitMs) > 0) {
        pollfd entry{socket, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, qMin(StepMs, RemainingMs(clock, limitMs)));
        if (ready > 0) {
            // Writable only means that the attempt has ended, since a refused connection wakes
            // poll too; SO_ERROR tells which it was.
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                return socket;
            break;
        }
        if (ready < 0 && errno != EINTR)
            break;
        if (step)
            step();
    }
    ::close(socket);
    return -1;
}

} // namespace

int TcpConnect(const QByteArray &host, int port, int limitMs, const WaitStep &step)
{
    if (host.isEmpty() || port <= 0 || port > 65535)
        return -1;
    QElapsedTimer clock;
    clock.start();
    addrinfo *addresses = Resolve(host, port, clock, limitMs, step);
    int socket = -1;
    // Addresses are tried in the resolver's order against the same clock; once time is up, a later
    // one succeeds only if its connect finishes at once.
    for (const addrinfo *address = addresses; address && socket < 0; address = address->ai_next)
        socket = ConnectOne(address, clock, limitMs, step);
    if (addresses)
        freeaddrinfo(addresses);
    return socket;
}

bool TcpSendAll(int socket, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // One call may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an error
        // return instead of a SIGPIPE, which would end the process by default.
        const ssize_t count = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A full send buffer gets up to one second to drain; a second without room counts as a
            // failed connection.
            pollfd entry{socket, POLLOUT, 0};
            if (::poll(&entry, 1, 1000) > 0)
                continue;
        }
        return false;
    }
    return true;
}

TcpWait TcpWaitForData(int socket, int stepMs)
{
    pollfd entry{socket, POLLIN, 0};
    const int ready = ::poll(&entry, 1, stepMs);
    // POLLHUP counts as data so that the caller goes on to read and meets the 0 that means the
    // peer has closed.
    if (ready > 0)
        return (entry.revents & (POLLIN | POLLHUP)) ? TcpWait::Data : TcpWait::Failed;
    return ready == 0 || errno == EINTR ? TcpWait::Nothing : TcpWait::Failed;
}

long TcpReceive(int socket, char *buffer, std::size_t capacity)
{
    const ssize_t count = ::recv(socket, buffer, capacity, MSG_DONTWAIT);
    if (count >= 0)
        return long(count);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

void TcpClose(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

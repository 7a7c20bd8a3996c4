// A one-connection HTTP stand-in on 127.0.0.1 for the update check: records
// the request, then sends a fixed reply (or nothing) and closes.
#pragma once

#include <QByteArray>

#include <atomic>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackServer {
public:
    enum class Ending { CloseAfterReply, KeepOpen };

    // The port is free again when the server has been destroyed.
    explicit LoopbackServer(QByteArray reply, Ending ending = Ending::CloseAfterReply)
        : reply_(std::move(reply)), ending_(ending)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 1);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        stop_ = true;
        Join();
        ::close(listener_);
    }

    int port() const { return port_; }
    QByteArray url(const char *path = "/files/morvale.dat") const
    {
        return "http://127.0.0.1:" + QByteArray::number(port_) + path;
    }
    // Both wait for the connection to end: what the client sent, and whether
    // it hung up while the server still held the connection open.
    QByteArray request()
    {
        Join();
        return request_;
    }
    bool clientHungUpFirst()
    {
        Join();
        return clientHungUp_;
    }

    // A port nobody listens on: bound, then released.
    static int RefusedPort()
    {
        LoopbackServer probe("", Ending::CloseAfterReply);
        return probe.port();
    }

private:
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }

    bool WaitReadable(int socket)
    {
        while (!stop_) {
            pollfd entry{socket, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        if (!WaitReadable(listener_))
            return;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        char chunk[512];
        while (!request_.contains("\r\n\r\n") && WaitReadable(client)) {
            const ssize_t count = ::recv(client, chunk, sizeof chunk, 0);
            if (count <= 0)
                break;
            request_.append(chunk, count);
        }
        if (!reply_.isEmpty())
            ::send(client, reply_.constData(), size_t(reply_.size()), MSG_NOSIGNAL);
        if (ending_ == Ending::KeepOpen) {
            while (WaitReadable(client)) {
                const ssize_t count = ::recv(client, chunk, sizeof chunk, 0);
                if (count <= 0) {
                    clientHungUp_ = true;
                    break;
                }
            }
        }
        ::close(client);
    }

    QByteArray reply_;
    Ending ending_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    QByteArray request_;
    bool clientHungUp_ = false;
    std::thread thread_;
};

// A small TCP client over POSIX sockets: connect by host name and port, send,
// wait for data, receive, close. Every wait is a series of short steps that
// call back between them, so a window can repaint while a reply is awaited.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>

// Called between the waiting steps; may be empty.
using WaitStep = std::function<void()>;

// Resolves the host and connects to the first address that answers, within
// limitMs. The connected socket, or -1 when no address could be reached.
int TcpConnect(const QByteArray &host, int port, int limitMs, const WaitStep &step);

// Sends every byte; false when the connection failed meanwhile.
bool TcpSendAll(int socket, const QByteArray &bytes);

enum class TcpWait { Data, Nothing, Failed };
// Waits up to stepMs for data (or the peer's close) to arrive.
TcpWait TcpWaitForData(int socket, int stepMs);

// Reads what has arrived, at most capacity bytes, without waiting: the count
// read, 0 when the peer has closed, -1 when nothing is there yet, -2 on a
// failed read.
long TcpReceive(int socket, char *buffer, std::size_t capacity);

void TcpClose(int socket);

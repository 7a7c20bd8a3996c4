/*
 * Fetches the first characters of a small text file over plain HTTP while keeping the windows
 * painted. HttpGetText splits the URL, connects, sends the request and collects the reply in a
 * fixed buffer, then passes what it has to HttpReplyBodyStart. A flag is up for the whole call, so
 * that code run by a timer during the wait can ask HttpRequestWaiting. The loop ends on a closed
 * connection, a failure, a full buffer, the time limit or a request to quit.
 */
#include "gui/http_get_text.h"

#include "gui/quit_requests.h"
#include "platform/tcp_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QUrl>

#include <vector>

namespace {

bool requestWaiting = false;

struct RequestTarget {
    QByteArray host;
    QByteArray path;
    int port = 80;
};

RequestTarget SplitUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    RequestTarget target;
    // The encoded form holds only ASCII, so the conversion to Latin-1 loses nothing.
    target.host = parsed.host(QUrl::FullyEncoded).toLatin1();
    target.port = parsed.port(80);
    // "/" and the path without its leading slash; a query stays part of it.
    QString path = parsed.path(QUrl::FullyEncoded);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // A URL without a path asks for "/", and "//a/b?x=1" after the host becomes "/a/b?x=1".
    target.path = "/" + path.toLatin1();
    if (parsed.hasQuery())
        target.path += "?" + parsed.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

// Lets the windows repaint and timers run; user input waits until the
// request is over.
void KeepWindowsPainted()
{
    // Timers still run in here, so their handlers can be entered in the middle of a request.
    // Without an application object there are no events to process.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QByteArray HttpRequestText(const QString &url, const QString &userAgent)
{
    const RequestTarget target = SplitUrl(url);
    // HTTP/1.0 with "Connection: close" has the server close the connection after the reply, which
    // is how the read loop learns that it is complete.
    return "GET " + target.path + " HTTP/1.0\r\n" + "Host: " + target.host + "\r\n" + "Accept: */*\r\n" +
           "User-Agent: " + userAgent.toLatin1() + "\r\n" + "Connection: close\r\n" + "\r\n";
}

QString HttpReplyBodyStart(const QByteArray &reply)
{
    const qsizetype zero = reply.indexOf('\0');
    const QString text = QString::fromLatin1(reply.left(qMin<qsizetype>(zero < 0 ? reply.size() : zero,
                                                                     HttpReplyBufferSize)));
    const QString blankLine = QStringLiteral("\r\n\r\n");
    const qsizetype headerEnd = text.indexOf(blankLine);
    if (headerEnd < 0)
        return {};
    QString body = text.mid(headerEnd + blankLine.size());
    // A body without a second blank line is taken to its end.
    const qsizetype bodyEnd = body.indexOf(blankLine);
    if (bodyEnd >= 0)
        body.truncate(bodyEnd);
    qsizetype first = 0, last = body.size();
    while (first < last && body[first] == QLatin1Char(' '))
        ++first;
    while (last > first && body[last - 1] == QLatin1Char(' '))
        --last;
    // A body of " 1.25 " is first trimmed to "1.25" and then cut to "1.2"; a shorter one is
    // returned whole.
    return body.mid(first, qMin<qsizetype>(3, last - first));
}

bool HttpRequestWaiting()
{
    return requestWaiting;
}

QString HttpGetText(const QString &url, const QString &userAgent, int replyLimitMs)
{
    if (url.isEmpty())
        return {};
    requestWaiting = true;
    // Clears the flag on every way out, including the early returns below.
    const auto done = qScopeGuard([] { requestWaiting = false; });
    const RequestTarget target = SplitUrl(url);
    std::vector<char> buffer(HttpReplyBufferSize);

    const int socket = TcpConnect(target.host, target.port, replyLimitMs, KeepWindowsPainted);
    if (socket < 0)
        return {};
    if (!TcpSendAll(socket, HttpRequestText(url, userAgent))) {
        TcpClose(socket);
        return {};
    }

    // Reads until the server closes, a read fails, the buffer is full or the
    // time is up; never more than the buffer holds.
    QElapsedTimer clock;
    // The clock starts after connecting and sending, so time spent there does not count against
    // the reply.
    clock.start();
    std::size_t filled = 0;
    // A termination request ends the wait: the program is closing.
    while (filled < buffer.size() && clock.elapsed() <= replyLimitMs && !QuitRequested()) {
        // The loop condition leaves room in the buffer, so the length asked for is never zero.
        const long count = TcpReceive(socket, buffer.data() + filled, buffer.size() - filled);
        if (count > 0) {
            filled += std::size_t(count);
            continue;
        }
        // Any other negative count means that the loop waits for data and tries again.
        if (count == 0 || count == -2)
            break;
        KeepWindowsPainted();
        // The wait is kept short so that painting, the time limit and a request to quit get their
        // turn between polls.
        if (TcpWaitForData(socket, HttpPollMs) == TcpWait::Failed)
            break;
    }
    TcpClose(socket);
    // Whatever arrived is used even after a timeout; a reply cut off before the end of its headers
    // gives "".
    return HttpReplyBodyStart(QByteArray(buffer.data(), qsizetype(filled)));
}

// One HTTP/1.0 GET of a tiny text file, as the update check uses it.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int HttpReplyBufferSize = 2048;
inline constexpr int HttpReplyLimitMs = 10000;
inline constexpr int HttpPollMs = 20;

// The request sent for a URL: five CR LF lines and an empty line.
QByteArray HttpRequestText(const QString &url, const QString &userAgent);

// The first three characters of a reply's body: the text after the first
// blank line up to the next one, spaces removed at both ends. Reads the
// reply as 8-bit text up to its first zero byte.
QString HttpReplyBodyStart(const QByteArray &reply);

// Sends one GET and returns HttpReplyBodyStart of at most 2048 bytes of the
// reply, or "" when the URL is empty, the host cannot be reached, or nothing
// arrives within replyLimitMs. Windows keep repainting while it waits, but
// no user input is handled, so no other command can run meanwhile.
QString HttpGetText(const QString &url, const QString &userAgent, int replyLimitMs = HttpReplyLimitMs);

// True while HttpGetText waits: nothing else may take the main window then.
bool HttpRequestWaiting();

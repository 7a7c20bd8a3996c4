/*
 * Writes the program's terminal output as UTF-8 lines, flushing after each one, and waits for
 * single keys. One flag, which is set and never cleared here, sends ordinary lines to standard
 * error and silences the title. The line functions write their text as given, so quoting a path
 * with PrintablePath is a separate step for the caller.
 */
#include "platform/console.h"

#include "platform/file_names.h"

#include <QList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <vector>
#include <unistd.h>

namespace {

// Set once, before a run starts its threads; only read afterwards.
bool standardOutputForData = false;

void WriteLine(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// A control character, or a byte of a name that is not UTF-8.
bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || CarriedByte(c) >= 0;
}

// One control character in $'...' form: the usual letter escapes, else
// the octal value of each of its UTF-8 bytes.
QString EscapedControl(char32_t c)
{
    static const struct {
        char32_t c;
        const char *escape;
    } named[] = {{'\a', "\\a"}, {'\b', "\\b"}, {'\t', "\\t"}, {'\n', "\\n"},
                 {'\v', "\\v"}, {'\f', "\\f"}, {'\r', "\\r"}};
    for (const auto &row : named)
        if (row.c == c)
            return QString::fromLatin1(row.escape);
    // A carried byte is shown as its own value, not as the UTF-8 of its surrogate: U+DCE9 gives
    // \351.
    if (const int carried = CarriedByte(c); carried >= 0)
        return QStringLiteral("\\%1").arg(unsigned(carried), 3, 8, QLatin1Char('0'));
    QString octal;
    // A C1 control takes two bytes in UTF-8, so U+0085 gives \302\205.
    for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
        octal += QStringLiteral("\\%1").arg(unsigned(static_cast<unsigned char>(byte)), 3, 8, QLatin1Char('0'));
    return octal;
}

} // namespace

QString PrintablePath(const QString &path)
{
    // Most paths hold nothing to quote: no control character, no surrogate.
    const QChar *units = path.constData();
    // Any surrogate leads to the slower path, because only there can a real pair be told from a
    // carried byte.
    if (std::none_of(units, units + path.size(),
                     [](QChar c) { return c.isSurrogate() || IsControl(c.unicode()); }))
        return path;
    // Code points by hand: toUcs4() would turn a carried byte into U+FFFD.
    std::vector<char32_t> points;
    points.reserve(size_t(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar unit = path.at(i);
        if (unit.isHighSurrogate() && i + 1 < path.size() && path.at(i + 1).isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(unit, path.at(i + 1)));
            ++i;
        } else {
            points.push_back(unit.unicode());
        }
    }
    // Text whose surrogates all form pairs, such as an emoji, needs no quoting after all.
    if (std::none_of(points.begin(), points.end(), [](char32_t c) { return IsControl(c); }))
        return path;
    QString quoted;
    QString plain;  // the printable run under way
    auto closePlain = [&] {
        if (plain.isEmpty())
            return;
        // A single quote cannot stand inside single quotes, so the run is closed, an escaped quote
        // added and the run reopened: it's becomes 'it'\''s'.
        quoted += QLatin1Char('\'') + plain.replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
        plain.clear();
    };
    for (const char32_t c : points) {
        if (IsControl(c)) {
            closePlain();
            // The pending run must be closed first to keep the order: a, newline, b becomes
            // 'a'$'\n''b'.
            quoted += QStringLiteral("$'") + EscapedControl(c) + QLatin1Char('\'');
        } else {
            plain += QString::fromUcs4(&c, 1);
        }
    }
    closePlain();
    return quoted;
}

void ConsolePrint(const QString &line)
{
    WriteLine(standardOutputForData ? stderr : stdout, line);
}

void KeepStandardOutputForData()
{
    standardOutputForData = true;
}

void ConsoleError(const QString &line)
{
    // Keeps the two streams in order on a shared terminal.
    std::fflush(stdout);
    WriteLine(stderr, line);
}

void SetConsoleTitle(const QString &title)
{
    if (standardOutputForData || !isatty(STDOUT_FILENO))
        return;
    QString printable = title;
    // BEL ends the title sequence and ESC starts a new one, so either inside the title would cut
    // it short.
    printable.remove(QLatin1Char('\a')).remove(QLatin1Char('\x1b'));
    std::fputs("\x1b]0;", stdout);
    std::fputs(printable.toUtf8().constData(), stdout);
    std::fputc('\a', stdout);
    std::fflush(stdout);
}

void WaitForKeyPress()
{
    if (!isatty(STDIN_FILENO))
        return;
    std::fflush(stdout);
    termios saved{};
    // If the terminal's mode cannot be read, it is left alone, and the read below then follows
    // whatever mode is set.
    const bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw) {
        termios oneKey = saved;
        // Without ICANON a key arrives before Enter is pressed; without ECHO it is not shown.
        oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        // Block until one byte is there, with no timeout.
        oneKey.c_cc[VMIN] = 1;
        oneKey.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &oneKey);
    }
    char key = 0;
    // The result does not matter: end of input or an error ends the wait too, and the saved mode
    // is still restored.
    [[maybe_unused]] const ssize_t got = read(STDIN_FILENO, &key, 1);
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void ReleaseConsole()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

void EndOutOfMemory()
{
    // A fixed array and a plain write() need no allocation, which could fail again here.
    static const char line[] = "Error: Out of memory\n";
    std::fflush(stdout);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    // Skips exit handlers and static destructors.
    std::_Exit(1);
}

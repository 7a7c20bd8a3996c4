#include "platform/console.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

void WriteLine(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

void ConsolePrint(const QString &line)
{
    WriteLine(stdout, line);
}

void ConsoleError(const QString &line)
{
    // Keeps the two streams in order on a shared terminal.
    std::fflush(stdout);
    WriteLine(stderr, line);
}

void SetConsoleTitle(const QString &title)
{
    if (!isatty(STDOUT_FILENO))
        return;
    QString printable = title;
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
    const bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw) {
        termios oneKey = saved;
        oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        oneKey.c_cc[VMIN] = 1;
        oneKey.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &oneKey);
    }
    char key = 0;
    [[maybe_unused]] const ssize_t got = read(STDIN_FILENO, &key, 1);
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void ReleaseConsole()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

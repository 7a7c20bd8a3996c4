/*
 * Reads a list file in chunks and turns it into paths. ReadListFile passes each chunk to
 * FeedListBytes, which gathers bytes in the splitter until a line feed lets EndLine sort the line
 * into paths or overlong numbers. FinishListBytes must follow the last chunk, or a final line
 * without a line feed is lost.
 */
#include "cli/list_file.h"

#include "platform/regular_file.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

void EndLine(ListLineSplitter &splitter)
{
    // Blank and comment lines count too, so a reported number is the line's place in the file.
    ++splitter.number;
    QByteArray &line = splitter.line;
    if (line.endsWith('\r'))
        line.chop(1);
    // With a limit of 4095 bytes, 4096 bytes ending in CR have shrunk to 4095 and pass; 4096
    // without a CR do not.
    if (splitter.overlong || line.size() > kMaxListPathBytes) {
        splitter.lines.overlongLines << splitter.number;
    } else {
        const QString text = QString::fromUtf8(line);
        if (!text.trimmed().isEmpty() && !text.startsWith(QLatin1Char('#')))
            splitter.lines.paths << text;
    }
    line.clear();
    splitter.overlong = false;
}

} // namespace

void FeedListBytes(ListLineSplitter &splitter, const char *bytes, qsizetype size)
{
    // One byte beyond the longest path, for the CR that may end it.
    constexpr qsizetype held = kMaxListPathBytes + 1;
    while (size > 0) {
        const char *feed = static_cast<const char *>(memchr(bytes, '\n', size_t(size)));
        const qsizetype part = feed ? feed - bytes : size;
        // Once a line is overlong its remaining bytes are dropped unread up to the line feed,
        // where EndLine resets the flag.
        if (!splitter.overlong) {
            const qsizetype room = held - splitter.line.size();
            if (part > room)
                splitter.overlong = true;
            else
                splitter.line.append(bytes, part);
        }
        if (!feed)
            return;
        EndLine(splitter);
        bytes += part + 1;
        size -= part + 1;
    }
}

void FinishListBytes(ListLineSplitter &splitter)
{
    if (!splitter.line.isEmpty() || splitter.overlong)
        EndLine(splitter);
}

ListRead ReadListFile(const QString &path, ListLines &lines)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return ListRead::CannotRead;
    ListLineSplitter splitter;
    char chunk[64 * 1024];
    qint64 total = 0;
    ListRead result = ListRead::Read;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result = ListRead::CannotRead;
            break;
        }
        if (got == 0)
            break;
        total += got;
        // The bytes actually read are counted, so a file that grows meanwhile is still bounded.
        // Exactly kMaxListFileBytes is accepted.
        if (total > kMaxListFileBytes) {
            result = ListRead::TooLarge;
            break;
        }
        FeedListBytes(splitter, chunk, qsizetype(got));
    }
    close(fd);
    // The caller's lines are left untouched on failure; nothing of a partly read list gets out.
    if (result != ListRead::Read)
        return result;
    FinishListBytes(splitter);
    // Absolute means beginning with "/" (Qt would also take ":name" for one
    // of its own resources).
    QString folder = QFileInfo(path).absolutePath();
    // The root folder already ends in a slash.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    lines.overlongLines = splitter.lines.overlongLines;
    lines.paths.clear();
    for (const QString &listed : splitter.lines.paths)
        lines.paths << (listed.startsWith(QLatin1Char('/')) ? listed : folder + listed);
    return result;
}

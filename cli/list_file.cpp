#include "cli/list_file.h"

#include "platform/file_names.h"
#include "platform/regular_file.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

void EndLine(ListLineSplitter &splitter)
{
    ++splitter.number;
    QByteArray &line = splitter.line;
    if (line.endsWith('\r'))
        line.chop(1);
    if (splitter.overlong || line.size() > kMaxListPathBytes) {
        splitter.items.push_back(ListItem{splitter.number, QString(), true});
    } else {
        const QString text = PathFromBytes(line);
        if (!text.trimmed().isEmpty() && !text.startsWith(QLatin1Char('#')))
            splitter.items.push_back(ListItem{splitter.number, text, false});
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

ListReader::~ListReader()
{
    if (fd >= 0)
        close(fd);
}

bool OpenListFile(const QString &path, ListReader &reader)
{
    reader.fd = OpenRegularFile(path);
    if (reader.fd < 0)
        return false;
    // Absolute means beginning with "/" (Qt would also take ":name" for one
    // of its own resources).
    const QString absolute = path.startsWith(QLatin1Char('/')) ? path : WorkingFolder() + QLatin1Char('/') + path;
    reader.folder = QDir::cleanPath(absolute.left(absolute.lastIndexOf(QLatin1Char('/')) + 1));
    if (!reader.folder.endsWith(QLatin1Char('/')))
        reader.folder += QLatin1Char('/');
    return true;
}

bool NextListItem(ListReader &reader, ListItem &item)
{
    ListLineSplitter &splitter = reader.splitter;
    char chunk[kChunkBytes];
    while (splitter.items.empty() && !reader.atEnd) {
        const ssize_t got = read(reader.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            reader.failed = got < 0;
            reader.atEnd = true;
            if (!reader.failed)
                FinishListBytes(splitter);
            break;
        }
        FeedListBytes(splitter, chunk, qsizetype(got));
    }
    if (splitter.items.empty())
        return false;
    item = std::move(splitter.items.front());
    splitter.items.pop_front();
    if (!item.overlong && !item.path.startsWith(QLatin1Char('/')))
        item.path.prepend(reader.folder);
    return true;
}

// Feeds arbitrary bytes to the list-file reader: once whole through a file
// (NextListItem over a memory file) and once through the line splitter in
// pieces whose size the first byte picks. Both must give the same items, no
// path may hold a line feed, be blank or a comment, or be longer than a path
// can be, and the items must be numbered in order.
#include "cli/list_file.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const char *text = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);

    ListLineSplitter pieces;
    for (qsizetype at = 0; at < length; at += piece)
        FeedListBytes(pieces, text + at, std::min(piece, length - at));
    FinishListBytes(pieces);

    const int fd = memfd_create("list", MFD_CLOEXEC);
    Check(fd >= 0 && write(fd, text, size_t(length)) == ssize_t(length));
    std::vector<ListItem> whole;
    {
        ListReader reader;
        Check(OpenListFile(QStringLiteral("/proc/self/fd/%1").arg(fd), reader));
        for (ListItem item; NextListItem(reader, item);)
            whole.push_back(item);
        Check(!reader.failed);
    }
    close(fd);

    Check(whole.size() == pieces.items.size());
    qint64 previous = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        const ListItem &item = pieces.items[i];
        Check(item.line > previous && item.line <= pieces.number);
        previous = item.line;
        Check(whole[i].line == item.line && whole[i].overlong == item.overlong);
        if (item.overlong)
            continue;
        const QString &path = item.path;
        Check(!path.contains(QLatin1Char('\n')) && !path.trimmed().isEmpty() && !path.startsWith(QLatin1Char('#')));
        Check(path.size() <= kMaxListPathBytes);
        // A relative path is taken against the list's folder, an absolute one as written.
        Check(whole[i].path == path || whole[i].path.endsWith(QLatin1Char('/') + path));
    }
    return 0;
}

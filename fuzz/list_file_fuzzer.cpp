// Feeds arbitrary bytes to the list-file reader: once whole through a file
// (ReadListFile over a memory file) and once through the line splitter in
// pieces whose size the first byte picks. Both must give the same lines, no
// path may hold a line feed, be blank or a comment, or be longer than a path
// can be, and the overlong lines must be numbered in order.
#include "cli/list_file.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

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
    ListLines whole;
    const ListRead read = ReadListFile(QStringLiteral("/proc/self/fd/%1").arg(fd), whole);
    close(fd);
    Check(read == ListRead::Read);

    const ListLines &lines = pieces.lines;
    Check(whole.overlongLines == lines.overlongLines);
    Check(whole.paths.size() == lines.paths.size());
    for (qsizetype i = 0; i < lines.paths.size(); ++i) {
        const QString &path = lines.paths[i];
        Check(!path.contains(QLatin1Char('\n')) && !path.trimmed().isEmpty() && !path.startsWith(QLatin1Char('#')));
        Check(path.size() <= kMaxListPathBytes);
        // A relative path is taken against the list's folder, an absolute one as written.
        Check(whole.paths[i] == path || whole.paths[i].endsWith(QLatin1Char('/') + path));
    }
    for (qsizetype i = 1; i < lines.overlongLines.size(); ++i)
        Check(lines.overlongLines[i - 1] < lines.overlongLines[i]);
    Check(lines.overlongLines.isEmpty() || lines.overlongLines.last() <= pieces.number);
    return 0;
}

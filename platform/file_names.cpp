/*
 * Converts names between the system's bytes and UTF-16 so that no byte is lost, and uses that
 * conversion to read the working folder and a path's status. Decoding takes one valid UTF-8
 * sequence at a time and carries each byte that fits none as a surrogate; encoding turns those
 * surrogates back into single bytes. Plain ASCII on the way in, and text without surrogates on the
 * way out, skip the loops and use Qt's own conversion.
 */
#include "platform/file_names.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Added to the raw byte, so 0xE9 is carried as U+DCE9. Bytes below 0x80 always decode and are
// never carried.
constexpr char16_t kCarriedBase = 0xDC00;

// The length of the valid UTF-8 sequence at bytes[0], with its code point;
// 0 when it is not one (overlong forms, surrogates and values past U+10FFFF
// are not).
int Utf8Sequence(const unsigned char *bytes, qsizetype left, char32_t &point)
{
    const unsigned char lead = bytes[0];
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, point = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a name cut off inside
    // a sequence.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (bytes[i] & 0x3F);
    }
    // Overlong forms must fail, since they would be written back shorter: C0 AF decodes to 0x2F,
    // below the minimum of 0x80.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(QByteArray &bytes, char32_t c)
{
    if (c < 0x80) {
        bytes += char(c);
    } else if (c < 0x800) {
        bytes += char(0xC0 | (c >> 6));
        bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += char(0xE0 | (c >> 12));
        bytes += char(0x80 | ((c >> 6) & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    } else {
        bytes += char(0xF0 | (c >> 18));
        bytes += char(0x80 | ((c >> 12) & 0x3F));
        bytes += char(0x80 | ((c >> 6) & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    }
}

bool IsAscii(const char *bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

QString PathFromBytes(const char *bytes, qsizetype size)
{
    if (IsAscii(bytes, size))
        return QString::fromLatin1(bytes, size);
    QString text;
    text.reserve(size);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    for (qsizetype i = 0; i < size;) {
        char32_t point = 0;
        const int length = Utf8Sequence(data + i, size - i, point);
        if (length == 0) {
            text += QChar(char16_t(kCarriedBase + data[i]));
            // Only one byte is consumed, so the next one gets its own try: E2 82 41 becomes
            // U+DCE2, U+DC82 and the letter A.
            ++i;
            continue;
        }
        const char32_t one[] = {point};
        text += QString::fromUcs4(one, 1);
        i += length;
    }
    return text;
}

QString PathFromBytes(const QByteArray &bytes)
{
    return PathFromBytes(bytes.constData(), bytes.size());
}

int CarriedByte(char32_t c)
{
    return c >= kCarriedBase + 0x80 && c <= kCarriedBase + 0xFF ? int(c - kCarriedBase) : -1;
}

QByteArray PathBytes(const QString &path)
{
    const QChar *units = path.constData();
    if (std::none_of(units, units + path.size(), [](QChar c) { return c.isSurrogate(); }))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size());
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = path.at(i).unicode();
        // Pairs are tested before carried bytes because the low half of a real pair can lie in the
        // same range: U+10080 is D800 DC80.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            ++i;
        } else if (const int carried = CarriedByte(unit); carried >= 0) {
            bytes += char(carried);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString WorkingFolder()
{
    // With a null buffer getcwd allocates the result itself, so it is freed below. It fails, for
    // example, when the folder has been deleted.
    char *folder = getcwd(nullptr, 0);
    if (!folder)
        return QStringLiteral("/");
    const QString path = PathFromBytes(QByteArray(folder));
    free(folder);
    return path;
}

PathStatus StatusOf(const QString &path)
{
    PathStatus result;
    struct stat status {};
    // On an empty path or any stat failure, a dangling link included, the caller gets the defaults
    // with exists false.
    if (path.isEmpty() || stat(PathBytes(path).constData(), &status) != 0)
        return result;
    result.exists = true;
    result.isFolder = S_ISDIR(status.st_mode);
    result.isFile = S_ISREG(status.st_mode);
    result.size = qint64(status.st_size);
    result.device = status.st_dev;
    result.inode = status.st_ino;
    // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns give
    // 2000000005.
    result.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return result;
}

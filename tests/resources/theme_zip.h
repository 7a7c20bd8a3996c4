// Theme archives for the tests, written with libarchive into a folder.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <utility>
#include <vector>

using ZipEntries = std::vector<std::pair<QByteArray, QByteArray>>;

inline bool WriteZip(const QString &path, const ZipEntries &entries)
{
    archive *zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_zip_set_compression_deflate(zip);
    bool ok = archive_write_open_filename(zip, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const auto &[name, bytes] : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, bytes.size());
        ok = ok && archive_write_header(zip, entry) == ARCHIVE_OK &&
             archive_write_data(zip, bytes.constData(), size_t(bytes.size())) == bytes.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(zip) == ARCHIVE_OK && ok;
    archive_write_free(zip);
    return ok;
}

inline QImage SolidImage(const QColor &color, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

inline QByteArray PngOf(const QColor &color, int pixels)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SolidImage(color, pixels).save(&buffer, "PNG");
    return bytes;
}

// Rewrites a little-endian field of an entry in both its local header (at
// localOffset) and its central header (at centralOffset).
inline void RewriteEntryField(QByteArray &zip, const QByteArray &name, int localOffset, int centralOffset,
                              quint32 value, int bytes)
{
    const std::pair<QByteArray, int> headers[] = {{QByteArray("PK\x03\x04", 4), localOffset},
                                                  {QByteArray("PK\x01\x02", 4), centralOffset}};
    for (const auto &[signature, fieldOffset] : headers) {
        const int nameOffset = signature[2] == 3 ? 30 : 46;
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1)) {
            if (zip.mid(at + nameOffset, name.size()) != name)
                continue;
            for (int i = 0; i < bytes; ++i)
                zip[at + fieldOffset + i] = char((value >> (8 * i)) & 0xff);
        }
    }
}

// Rewrites the uncompressed size that both headers of an entry state, as a
// forged archive would.
inline void StateEntrySize(QByteArray &zip, const QByteArray &name, quint32 size)
{
    RewriteEntryField(zip, name, 22, 24, size, 4);
}

// Rewrites the compression method that both headers of an entry state.
inline void StateEntryMethod(QByteArray &zip, const QByteArray &name, quint16 method)
{
    RewriteEntryField(zip, name, 8, 10, method, 2);
}

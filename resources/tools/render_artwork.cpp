// Build-time renderer of the product's pictures. Writes the compiled-in
// pictures with the Qt resource list that embeds them, and the default icon
// theme archive; or, for looking at the artwork, sheets of every picture.
//   render_artwork BUILTIN_DIR QRC_FILE THEME_ZIP
//   render_artwork --app-icon ICON_THEME_DIR   (hicolor layout: NxN/apps/morvale.png)
//   render_artwork --sheet PREFIX
#include "resources/artwork/icon_drawings.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

const int kThemeSizes[] = {16, 24, 32, 48, 64};

// The big buttons with the size each one is shown at.
const std::pair<const char *, int> kButtons[] = {{"Convert", 64}, {"InFiles", 48}, {"InFolder", 48}};

QString Stem(const QString &name)
{
    return name.toLower();
}

QString SizedName(const QString &name, int pixels)
{
    return Stem(name) + QLatin1Char('_') + QString::number(pixels) + QStringLiteral(".png");
}

QByteArray PngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A compiled-in picture as the program takes it, already decoded: its width
// and height (4 bytes each, little-endian), then its rows of 32-bit ARGB
// pixels (not premultiplied), so the start wraps it without decoding. The
// pixels are the PNG's own as the program would decode them.
QByteArray DecodedPixels(const QImage &image)
{
    const QImage decoded = QImage::fromData(PngBytes(image), "PNG").convertToFormat(QImage::Format_ARGB32);
    if (decoded.isNull())
        return {};
    QByteArray bytes;
    for (const quint32 edge : {quint32(decoded.width()), quint32(decoded.height())}) {
        const quint32 little = qToLittleEndian(edge);
        bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
    }
    for (int y = 0; y < decoded.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(decoded.constScanLine(y)), decoded.width() * 4);
    return bytes;
}

bool WriteBuiltins(const QString &folder, const QString &qrcPath)
{
    QDir().mkpath(folder);
    std::vector<std::pair<QString, QImage>> pictures;
    for (const QString &name : IconNames())
        pictures.emplace_back(SizedName(name, 16), RenderIcon(name, 16, false));
    for (const auto &[name, pixels] : kButtons)
        pictures.emplace_back(SizedName(QLatin1String(name), pixels), RenderIcon(QLatin1String(name), pixels, false));
    pictures.emplace_back(QStringLiteral("about_banner.png"), RenderAboutBanner());

    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/builtin\">\n";
    for (auto &[fileName, image] : pictures) {
        fileName.replace(QStringLiteral(".png"), QStringLiteral(".argb"));
        const QByteArray pixels = image.isNull() ? QByteArray() : DecodedPixels(image);
        if (pixels.isEmpty() || !WriteFile(folder + QLatin1Char('/') + fileName, pixels))
            return false;
        qrc += "    <file alias=\"" + fileName.toUtf8() + "\">" + QDir(folder).absoluteFilePath(fileName).toUtf8() +
               "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    return WriteFile(qrcPath, qrc);
}

// The description of the theme, 8-bit text with CR LF line ends. The Theme
// section comes first so that the display name lies in the first bytes.
QByteArray ThemeDescription()
{
    QByteArray text = "[Theme]\r\nName=Hand-drawn\r\n\r\n[Buttons]\r\n";
    for (const auto &[name, pixels] : kButtons)
        text += QByteArray(name) + '=' + SizedName(QLatin1String(name), pixels).toLatin1() + "\r\n";
    text += "\r\n[Icons]\r\n";
    for (const QString &name : IconNames())
        text += name.toLatin1() + '=' + Stem(name).toLatin1() + "\r\n";
    return text;
}

bool AddEntry(archive *zip, const QString &name, const QByteArray &bytes)
{
    archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.toLatin1().constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, bytes.size());
    archive_entry_set_mtime(entry, 1767225600, 0);  // fixed, so rebuilds give the same bytes
    const bool ok = archive_write_header(zip, entry) == ARCHIVE_OK &&
                    archive_write_data(zip, bytes.constData(), size_t(bytes.size())) == bytes.size();
    archive_entry_free(entry);
    return ok;
}

bool WriteTheme(const QString &zipPath)
{
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    const QString partial = zipPath + QStringLiteral(".part");
    archive *zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_zip_set_compression_deflate(zip);
    bool ok = archive_write_open_filename(zip, QFile::encodeName(partial).constData()) == ARCHIVE_OK;
    ok = ok && AddEntry(zip, QStringLiteral("theme.cfg"), ThemeDescription());
    for (const QString &name : IconNames())
        for (int pixels : kThemeSizes)
            ok = ok && AddEntry(zip, SizedName(name, pixels), PngBytes(RenderIcon(name, pixels, true)));
    ok = archive_write_close(zip) == ARCHIVE_OK && ok;
    archive_write_free(zip);
    if (!ok) {
        QFile::remove(partial);
        return false;
    }
    QFile::remove(zipPath);
    return QFile::rename(partial, zipPath);
}

const int kApplicationIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The application icon at every size of the hicolor theme's layout.
bool WriteApplicationIcons(const QString &themeFolder)
{
    for (int pixels : kApplicationIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeFolder).arg(pixels);
        if (!QDir().mkpath(folder) ||
            !WriteFile(folder + QStringLiteral("/morvale.png"), PngBytes(RenderApplicationIcon(pixels))))
            return false;
    }
    return true;
}

// Sheets for looking at the artwork: PREFIX-sizes.png has every picture at
// every size, plain and hand-drawn, on light and dark ground, and the banner;
// PREFIX-zoom.png the small pictures enlarged pixel for pixel and the
// hand-drawn 64-pixel ones.
bool WriteSheets(const QString &prefix)
{
    const QStringList names = IconNames();
    const int cell = 72;
    QImage sheet(cell * 10 * 2, cell * int(names.size()) + 60, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.fillRect(QRect(cell * 10, 0, cell * 10, sheet.height()), QColor(0x3a, 0x3f, 0x46));
    for (int ground = 0; ground < 2; ++ground)
        for (int row = 0; row < names.size(); ++row)
            for (int style = 0; style < 2; ++style)
                for (int i = 0; i < 5; ++i) {
                    const QImage icon = RenderIcon(names[row], kThemeSizes[i], style == 1);
                    painter.drawImage(ground * cell * 10 + (style * 5 + i) * cell + 4, row * cell + 4, icon);
                }
    painter.drawImage(4, cell * int(names.size()) + 10, RenderAboutBanner());
    painter.end();

    QImage zoom(11 * 68 + 8, 10 * 68 + 8, QImage::Format_ARGB32);
    zoom.fill(QColor(0xee, 0xee, 0xee));
    painter.begin(&zoom);
    for (int i = 0; i < names.size(); ++i) {
        const int x = (i % 11) * 68 + 4;
        const int y = (i / 11) * 68 + 4;
        painter.drawImage(x, y, RenderIcon(names[i], 16, false).scaled(64, 64));
        painter.drawImage(x, y + 2 * 68, RenderIcon(names[i], 16, true).scaled(64, 64));
        painter.drawImage(x, y + 4 * 68, RenderIcon(names[i], 24, true).scaled(48, 48));
        painter.drawImage(x, y + 6 * 68, RenderIcon(names[i], 64, true));
        painter.drawImage(x, y + 8 * 68, RenderIcon(names[i], 32, true).scaled(64, 64));
    }
    painter.end();
    return sheet.save(prefix + QStringLiteral("-sizes.png"), "PNG") &&
           zoom.save(prefix + QStringLiteral("-zoom.png"), "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--sheet") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return WriteSheets(QCoreApplication::arguments()[2]) ? 0 : 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--app-icon") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        if (WriteApplicationIcons(QCoreApplication::arguments()[2]))
            return 0;
        std::fprintf(stderr, "render_artwork: cannot write the application icons into %s\n", argv[2]);
        return 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_artwork BUILTIN_DIR QRC_FILE THEME_ZIP\n");
        return 2;
    }
    // Text in the banner needs the font database of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (!WriteBuiltins(args[1], args[2])) {
        std::fprintf(stderr, "render_artwork: cannot write the compiled-in pictures\n");
        return 1;
    }
    if (!WriteTheme(args[3])) {
        std::fprintf(stderr, "render_artwork: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

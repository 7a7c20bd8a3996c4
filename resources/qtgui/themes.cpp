/*
 * Lists the theme archives of one folder and copies their pictures into the program's picture
 * sets. ScanThemes has to run first: it settles the folder that ThemeArchivePath builds on, and
 * without it LoadThemeImages has no path to load from. A load walks the archive twice, once for
 * the entry sizes and the description and once to decode just the pictures asked for, and touches
 * the sets only after both walks succeeded. Toolbar icon sizes are separate state, kept per
 * toolbar and passed to a handler.
 */
#include "resources/qtgui/themes.h"

#include "platform/paths.h"
#include "resources/ini_file.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/theme_archive.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <map>
#include <vector>

QMap<QString, QString> ThemeCatalogue;

namespace {

const QByteArray kDescriptionEntry = "theme.cfg";
// Every read of a theme is bounded, so a damaged archive or a ZIP bomb costs
// no more than this; a small PNG that claims huge dimensions is not decoded.
const qint64 kDisplayNameBytes = 255;
const qint64 kDescriptionLimit = 64 * 1024;
const qint64 kPictureLimit = 4 * 1024 * 1024;
const int kPictureEdgeLimit = 1024;

QString themeFolder;
// Follows the case-sensitive file name order of ScanThemes, not the order of SortedThemeKeys: with
// Zebra.zip and apple.zip it is "apple", although the sorted list ends with "Zebra".
QString lastScannedTheme;
std::map<int, int> toolbarIconSizes;
ToolbarIconSizeHandler toolbarIconSizeHandler = nullptr;

// Theme texts are 8-bit: one byte per character both ways, so entry names
// written in theme.cfg compare byte for byte with the names in the archive.
QString FromEightBit(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QImage DecodePng(const QByteArray &bytes)
{
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kPictureEdgeLimit || size.height() > kPictureEdgeLimit)
        return {};
    return reader.read();
}

// One picture slot a theme entry is meant for.
struct SlotRequest {
    PictureSet *set;
    QString name;
};

struct ThemeContents {
    std::map<QByteArray, qint64> sizes;  // entries larger than 0 bytes
    QString description;
};

// First pass over the archive: entry sizes and the description. False when
// the archive cannot be read through.
bool ReadThemeContents(const QString &path, ThemeContents &contents)
{
    ThemeArchive archive = OpenThemeArchive(path);
    if (!archive)
        return false;
    // A flag rather than a test for an empty text, so the first theme.cfg counts even when it is
    // empty.
    bool haveDescription = false;
    ThemeEntry entry;
    for (;;) {
        const NextEntryResult next = NextThemeEntry(archive.get(), entry);
        if (next == NextEntryResult::End)
            return true;
        if (next == NextEntryResult::Damaged)
            return false;
        if (!entry.isFile)
            continue;
        // Empty entries are left out, so RequestSet treats them as absent; of two entries with the
        // same name emplace keeps the first size.
        if (entry.size > 0)
            contents.sizes.emplace(entry.name, entry.size);
        if (entry.name == kDescriptionEntry && !haveDescription) {
            QByteArray bytes;
            if (ReadThemeEntry(archive.get(), kDescriptionLimit, bytes) == EntryReadResult::Damaged)
                return false;
            contents.description = FromEightBit(bytes);
            haveDescription = true;
        }
    }
}

// Second pass: decodes the wanted entries. False, with nothing decoded kept,
// when the archive turns out damaged on the way.
bool DecodeThemePictures(const QString &path, const std::map<QByteArray, std::vector<SlotRequest>> &wanted,
                         std::map<QByteArray, QImage> &pictures)
{
    ThemeArchive archive = OpenThemeArchive(path);
    if (!archive)
        return false;
    ThemeEntry entry;
    for (;;) {
        const NextEntryResult next = NextThemeEntry(archive.get(), entry);
        if (next == NextEntryResult::End)
            return true;
        if (next == NextEntryResult::Damaged) {
            pictures.clear();
            return false;
        }
        if (!entry.isFile || !wanted.count(entry.name) || pictures.count(entry.name))
            continue;
        QByteArray bytes;
        const EntryReadResult read = ReadThemeEntry(archive.get(), kPictureLimit, bytes);
        if (read == EntryReadResult::Damaged) {
            pictures.clear();
            return false;
        }
        if (read == EntryReadResult::Complete) {
            const QImage image = DecodePng(bytes);
            if (!image.isNull())
                pictures.emplace(entry.name, image);
        }
    }
}

// Groups the slots by archive entry, so a picture that several slots share is decoded once. If a
// menu icon and a toolbar icon both resolve to "open_16.png", that entry carries two requests.
void RequestSet(const ThemeContents &contents, PictureSet &set, const QStringList &names, const QString &section,
                int pixels, std::map<QByteArray, std::vector<SlotRequest>> &wanted)
{
    for (const QString &name : names) {
        const QString value = ReadThemeValue(contents.description, section, name);
        if (value.isEmpty())
            continue;
        const QByteArray entry = ResolveThemeEntry(value, pixels).toLatin1();
        const auto size = contents.sizes.find(entry);
        if (size == contents.sizes.end() || size->second > kPictureLimit)
            continue;
        wanted[entry].push_back({&set, name});
    }
}

} // namespace

QStringList SortedThemeKeys()
{
    QStringList keys = ThemeCatalogue.keys();
    // Keys that differ only in case, such as "Dark" and "dark", compare equal here; the stable
    // sort keeps them in the map's order, so a list position means the same key on each call.
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return keys;
}

QStringList DefaultThemeFolders()
{
    const QString program = ProgramFolder();
    return {program + QStringLiteral("gfx/"), program + QStringLiteral("../share/morvale/gfx/")};
}

void ScanThemes(const QStringList &folders)
{
    ThemeCatalogue.clear();
    lastScannedTheme.clear();
    themeFolder.clear();
    for (const QString &folder : folders) {
        if (QFileInfo(folder).isDir()) {
            // cleanPath resolves the ".." and drops the final slash, which then has to be put
            // back: "/opt/bin/../share/morvale/gfx/" becomes "/opt/share/morvale/gfx/".
            themeFolder = WithTrailingSlash(QDir::cleanPath(folder));
            break;
        }
    }
    if (themeFolder.isEmpty())
        return;
    // Matched with case, so that every key found names its archive again;
    // by its suffix rather than a name filter, which would compile a pattern.
    const QFileInfoList files =
        QDir(themeFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QStringLiteral(".zip")))
            continue;
        // Strips just the last suffix: "retro.v2.zip" gives "retro.v2", from which
        // ThemeArchivePath rebuilds the same file name.
        const QString key = file.completeBaseName();
        ThemeCatalogue.insert(key, ThemeDisplayName(key));
        lastScannedTheme = key;
    }
}

QString ThemeFolder()
{
    return themeFolder;
}

QString ThemeArchivePath(const QString &key)
{
    // A slash could lead out of the folder, and a NUL would end the path early once it is a C
    // string. Dots need no test: the key ".." gives "...zip", still a file in the folder.
    if (themeFolder.isEmpty() || key.contains(QLatin1Char('/')) || key.contains(QChar(0)))
        return {};
    return themeFolder + key + QStringLiteral(".zip");
}

QString ThemeDisplayName(const QString &key)
{
    ThemeArchive archive = OpenThemeArchive(ThemeArchivePath(key));
    if (!archive)
        return key;
    ThemeEntry entry;
    for (;;) {
        const NextEntryResult next = NextThemeEntry(archive.get(), entry);
        if (next == NextEntryResult::Damaged)
            return key;
        if (next == NextEntryResult::End)
            return QString();  // no description: its name reads as empty
        if (entry.isFile && entry.name == kDescriptionEntry) {
            QByteArray bytes;
            // The Name line and its CR LF must lie within these bytes, since ReadThemeValue
            // ignores a line without an end.
            if (ReadThemeEntry(archive.get(), kDisplayNameBytes, bytes) == EntryReadResult::Damaged)
                return key;
            return ReadThemeValue(FromEightBit(bytes), QStringLiteral("Theme"), QStringLiteral("Name"));
        }
    }
}

// Works on offsets into the whole text. In "[Theme]\r\nName=Dark\r\n\r\n[Buttons]\r\n" the section
// runs from 0 to 22, the CR LF before "Name" is at 7 and the next one at 18, so the line is cut
// from 7 to 18 and the part after "=" is "Dark".
QString ReadThemeValue(const QString &text, const QString &section, const QString &key)
{
    const qsizetype sectionStart = text.indexOf(QLatin1Char('[') + section + QLatin1Char(']'), 0, Qt::CaseInsensitive);
    if (sectionStart < 0)
        return {};
    qsizetype sectionEnd = text.indexOf(QLatin1Char('['), sectionStart + 1);
    if (sectionEnd < 0)
        sectionEnd = text.size();
    const qsizetype lineStart = text.indexOf(QStringLiteral("\r\n") + key, sectionStart, Qt::CaseInsensitive);
    if (lineStart <= sectionStart || lineStart >= sectionEnd)
        return {};
    // A line counts only with a line end after it.
    const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"), lineStart + 1);
    if (lineEnd < 0)
        return {};
    const QString line = text.mid(lineStart, lineEnd - lineStart);
    // Takes the text between the first and second "=", so "a=b=c" gives "b" and a line without "="
    // gives an empty value.
    return TrimConfigValue(line.section(QLatin1Char('='), 1, 1));
}

QString TrimConfigValue(const QString &text)
{
    QString trimmed = text;
    // One round per character, so the order shows: "\t x" loses the tab but keeps the space, since
    // spaces had their turn first, while " \tx" becomes "x".
    for (QChar c : {QChar(' '), QChar('\t'), QChar('\r'), QChar('\n')})
        trimmed = TrimCharacter(trimmed, c);
    return trimmed;
}

QString ResolveThemeEntry(const QString &entry, int pixels)
{
    if (entry.toLower().contains(QStringLiteral(".png")))
        return entry;
    return entry + QLatin1Char('_') + QString::number(pixels) + QStringLiteral(".png");
}

int IconPixelSize(UiSize code)
{
    return UiSizePixels(code);
}

void LoadThemeImages(bool buttons, bool menuIcons, bool toolbarIcons)
{
    // A reference into the settings, so the fallback below changes the chosen theme itself and not
    // just a local copy.
    QString &key = Settings.InterfaceSettings.uiTheme;
    QString path = ThemeArchivePath(key);
    // Only an absent archive falls back; anything else by that name (an empty
    // file, a folder) is a theme that cannot be opened.
    if (!QFileInfo::exists(path) && !ThemeCatalogue.isEmpty()) {
        key = lastScannedTheme;
        path = ThemeArchivePath(key);
    }
    ThemeContents contents;
    if (!ReadThemeContents(path, contents))
        return;

    std::map<QByteArray, std::vector<SlotRequest>> wanted;
    const QString buttonsSection = QStringLiteral("Buttons");
    const QString iconsSection = QStringLiteral("Icons");
    if (buttons)
        RequestSet(contents, ButtonImages, ButtonImageNames, buttonsSection, 16, wanted);
    if (menuIcons)
        RequestSet(contents, MenuIcons, MenuIconNames, iconsSection, 16, wanted);
    if (toolbarIcons)
        RequestSet(contents, ToolbarIcons, MenuIconNames, iconsSection,
                   IconPixelSize(Settings.InterfaceSettings.uiSize), wanted);
    if (wanted.empty())
        return;

    std::map<QByteArray, QImage> pictures;
    // Nothing has been inserted yet at this point, so leaving here keeps old and new pictures from
    // mixing.
    if (!DecodeThemePictures(path, wanted, pictures))
        return;
    for (const auto &[entry, requests] : wanted) {
        const auto picture = pictures.find(entry);
        if (picture == pictures.end())
            continue;
        for (const SlotRequest &request : requests)
            request.set->insert(request.name, picture->second);
    }
}

void SetToolbarIconSize(int toolbar, int pixels)
{
    // Stored before the call, so a handler that asks ToolbarIconSize gets the new value; without a
    // handler the size is still kept.
    toolbarIconSizes[toolbar] = pixels;
    if (toolbarIconSizeHandler)
        toolbarIconSizeHandler(toolbar, pixels);
}

int ToolbarIconSize(int toolbar)
{
    const auto size = toolbarIconSizes.find(toolbar);
    return size == toolbarIconSizes.end() ? 16 : size->second;
}

void SetToolbarIconSizeHandler(ToolbarIconSizeHandler handler)
{
    // Sizes set earlier are not replayed to the new handler; nullptr turns the calls off.
    toolbarIconSizeHandler = handler;
}

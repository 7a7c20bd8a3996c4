// The default theme that the build writes into gfx/ beside the executable.
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/theme_archive.h"
#include "resources/qtgui/themes.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <map>

namespace {

QString DefaultThemeFolder()
{
    // The path is built from the executable's own location, so the result does not depend on the
    // folder the tests are started from.
    return QFileInfo(QStringLiteral(MORVALE_EXECUTABLE)).absolutePath() + "/gfx/";
}

// Walks the archive once, in stored order, and keys each decoded picture by its entry name exactly
// as written. The text of theme.cfg goes out through description instead of into the map. An
// archive that cannot be opened gives an empty map and leaves description untouched, which the
// caller notices by its emptiness.
std::map<QByteArray, QImage> ReadEveryPicture(const QString &path, QString &description)
{
    std::map<QByteArray, QImage> pictures;
    ThemeArchive archive = OpenThemeArchive(path);
    if (!archive)
        return pictures;
    ThemeEntry entry;
    while (NextThemeEntry(archive.get(), entry) == NextEntryResult::Entry) {
        QByteArray bytes;
        // Each entry must fit in 1 MiB (1 << 20 bytes); anything but a complete read fails the
        // test, yet the walk goes on.
        EXPECT_EQ(ReadThemeEntry(archive.get(), 1 << 20, bytes), EntryReadResult::Complete) << entry.name.data();
        if (entry.name == "theme.cfg") {
            description = QString::fromLatin1(bytes);
            continue;
        }
        QBuffer buffer(&bytes);
        // Bytes that do not decode as PNG are stored as a null image of size 0 x 0, so they
        // surface later as a wrong size, not as a missing entry.
        pictures[entry.name] = QImageReader(&buffer, "png").read();
    }
    return pictures;
}

} // namespace

TEST(DefaultThemeTest, HoldsTheDescriptionAndEveryPictureAtEverySize)
{
    QString description;
    const std::map<QByteArray, QImage> pictures = ReadEveryPicture(DefaultThemeFolder() + "handdrawn.zip", description);
    ASSERT_FALSE(description.isEmpty());
    EXPECT_FALSE(ReadThemeValue(description, "Theme", "Name").isEmpty());

    for (const QString &name : MenuIconNames) {
        const QString stem = ReadThemeValue(description, "Icons", name);
        ASSERT_FALSE(stem.isEmpty()) << name.toStdString();
        for (int pixels : {16, 24, 32, 48, 64}) {
            const auto picture = pictures.find(ResolveThemeEntry(stem, pixels).toLatin1());
            ASSERT_NE(picture, pictures.end()) << name.toStdString() << " " << pixels;
            EXPECT_EQ(picture->second.size(), QSize(pixels, pixels)) << name.toStdString() << " " << pixels;
        }
    }
    const std::pair<const char *, int> buttons[] = {{"Convert", 64}, {"InFiles", 48}, {"InFolder", 48}};
    for (const auto &[name, pixels] : buttons) {
        // Button entries are looked up with 16 whatever their real size: a stem "convert" gives
        // "convert_16.png", whose picture must still measure 64 x 64.
        const auto picture = pictures.find(ResolveThemeEntry(ReadThemeValue(description, "Buttons", name), 16).toLatin1());
        ASSERT_NE(picture, pictures.end()) << name;
        EXPECT_EQ(picture->second.size(), QSize(pixels, pixels)) << name;
    }
}

TEST(DefaultThemeTest, LoadsOverTheCompiledInPictures)
{
    ScanThemes({DefaultThemeFolder()});
    ASSERT_TRUE(ThemeCatalogue.contains("handdrawn"));
    LoadBuiltinImages();
    // Copied before the theme loads, because LoadThemeImages replaces pictures in MenuIcons
    // itself.
    const PictureSet builtin = MenuIcons;
    Settings.InterfaceSettings.uiTheme = "handdrawn";
    Settings.InterfaceSettings.uiSize = UiSize::Huge;
    LoadThemeImages(true, true, true);
    for (const QString &name : MenuIconNames) {
        EXPECT_NE(MenuIcons.value(name), builtin.value(name)) << name.toStdString();
        EXPECT_EQ(ToolbarIcons.value(name).size(), QSize(64, 64)) << name.toStdString();
    }
    EXPECT_EQ(ButtonImages.value("Convert").size(), QSize(64, 64));
}

/*
 * Builds small theme archives in a temporary folder, loads them and compares the resulting global
 * picture sets with known solid colours or with the compiled-in pictures. The path in the theme
 * tests is the same: write the archives, call ScanThemes to fill the catalogue, put a key into the
 * settings, then call LoadThemeImages. Settings, catalogue and picture sets are shared by the
 * whole process, so the fixture resets the settings and pictures before each test, while the
 * catalogue is refreshed by the scan each test makes itself. A last test, outside the fixture,
 * covers the stored toolbar icon sizes and their change handler.
 */
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"
#include "support/test_support.h"
#include "theme_zip.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 160, 0);

// Assembles a theme.cfg with CR LF line ends, which the value search requires. Icons come last, so
// text appended to the result still belongs to the Icons section. The arguments hold whole
// "key=value" lines and may be empty, which leaves a section without keys.
QByteArray Description(const QByteArray &buttons, const QByteArray &icons, const QByteArray &name = "Test")
{
    return "[Theme]\r\nName=" + name + "\r\n\r\n[Buttons]\r\n" + buttons + "\r\n[Icons]\r\n" + icons + "\r\n";
}

// Keeps a copy of the compiled-in pictures next to a private gfx folder, so a test can tell a
// replaced picture from one left alone.
class ThemeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        gfx = root.path() + "/gfx/";
        QDir().mkpath(gfx);
        Settings.InterfaceSettings.uiTheme = "handdrawn";
        Settings.InterfaceSettings.uiSize = UiSize::Small;
        // The copies below must be taken after this call; otherwise they would hold whatever theme
        // the previous test had loaded.
        LoadBuiltinImages();
        builtinButtons = ButtonImages;
        builtinMenu = MenuIcons;
        builtinToolbar = ToolbarIcons;
    }

    // Compares whole sets, so one changed picture under any name fails, not only the names a test
    // mentions.
    void ExpectBuiltinPictures() const
    {
        EXPECT_TRUE(ButtonImages == builtinButtons);
        EXPECT_TRUE(MenuIcons == builtinMenu);
        EXPECT_TRUE(ToolbarIcons == builtinToolbar);
    }

    // Writes the archive, scans, and only then selects it, since the scan must see the file. The
    // key is the file name without ".zip". A failed assertion here leaves only this helper; the
    // calling test carries on.
    void UseTheme(const QString &key, const ZipEntries &entries)
    {
        ASSERT_TRUE(WriteZip(gfx + key + ".zip", entries));
        ScanThemes({gfx});
        Settings.InterfaceSettings.uiTheme = key;
    }

    // Owns the folder on disk and removes it with everything in it when the fixture is destroyed.
    QTemporaryDir root;
    // Ends in a slash, because file names are appended to it directly.
    QString gfx;
    PictureSet builtinButtons, builtinMenu, builtinToolbar;
};

} // namespace

TEST_F(ThemeTest, NoThemeFolderKeepsTheCompiledInPictures)
{
    ScanThemes({root.path() + "/missing/", root.path() + "/also-missing/"});
    EXPECT_TRUE(ThemeCatalogue.isEmpty());
    EXPECT_EQ(ThemeFolder(), "");
    LoadThemeImages(true, true, true);
    ExpectBuiltinPictures();
    // With nothing scanned there is no theme to fall back to, so the chosen key survives, unlike
    // in the test where other archives exist.
    EXPECT_EQ(Settings.InterfaceSettings.uiTheme, "handdrawn");
}

TEST_F(ThemeTest, ScanUsesTheFirstExistingFolderAndNamesEveryArchive)
{
    ASSERT_TRUE(WriteZip(gfx + "alpha.zip", {{"theme.cfg", Description("", "", "Alpha Pencil")}}));
    ASSERT_TRUE(WriteZip(gfx + "no-name.zip", {{"theme.cfg", "[Theme]\r\nAuthor=x\r\n[Icons]\r\n"}}));
    ASSERT_TRUE(WriteZip(gfx + "no-cfg.zip", {{"new_16.png", PngOf(kRed, 16)}}));
    ASSERT_TRUE(WriteZip(gfx + "v1.2.zip", {{"theme.cfg", Description("", "", "Dotted")}}));
    // The name must lie in the first 255 bytes of the description.
    ASSERT_TRUE(WriteZip(gfx + "late-name.zip", {{"theme.cfg", QByteArray(300, ';') + "\r\n[Theme]\r\nName=Late\r\n"}}));
    ASSERT_TRUE(WriteBytes(gfx + "broken.zip", QByteArray(512, 'x')));
    // The temporary QFile creates a file of zero length and closes it again at the end of the
    // statement.
    QFile(gfx + "empty.zip").open(QIODevice::WriteOnly);
    // A folder whose name ends in ".zip"; it must not be listed, and neither must the archive with
    // the upper-case extension below.
    QDir().mkpath(gfx + "folder.zip");
    ASSERT_TRUE(WriteZip(gfx + "upper.ZIP", {{"theme.cfg", Description("", "", "Upper")}}));

    ScanThemes({root.path() + "/missing/", gfx, root.path()});
    EXPECT_EQ(ThemeFolder(), gfx);
    // A readable archive without a usable name is listed with an empty one, while a file that
    // cannot be read as an archive is listed under its own key. Only the final ".zip" is cut off,
    // so "v1.2.zip" becomes "v1.2".
    const QMap<QString, QString> expected = {
        {"alpha", "Alpha Pencil"}, {"no-name", ""}, {"no-cfg", ""}, {"v1.2", "Dotted"},
        {"late-name", ""},         {"broken", "broken"}, {"empty", "empty"},
    };
    EXPECT_EQ(ThemeCatalogue, expected);
}

TEST_F(ThemeTest, TheListOrderSortsKeysWithoutRegardToCase)
{
    for (const char *key : {"beta", "Alpha", "gamma", "Delta"})
        ASSERT_TRUE(WriteZip(gfx + key + ".zip", {{"theme.cfg", Description("", "")}}));
    ScanThemes({gfx});
    // Plain character order would put the capitals first: Alpha, Delta, beta, gamma.
    EXPECT_EQ(SortedThemeKeys(), QStringList({"Alpha", "beta", "Delta", "gamma"}));
    ScanThemes({root.path() + "/missing/"});
    EXPECT_TRUE(SortedThemeKeys().isEmpty());
}

TEST_F(ThemeTest, StemsResolveToTheSizeOfEachSet)
{
    UseTheme("chalk", {{"theme.cfg", Description("Convert=convert\r\n", "New=new\r\nAdd=Custom.PNG\r\n")},
                       {"new_16.png", PngOf(kRed, 16)},
                       {"new_64.png", PngOf(kBlue, 64)},
                       {"convert_16.png", PngOf(kGreen, 16)},
                       {"Custom.PNG", PngOf(kGreen, 20)}});
    Settings.InterfaceSettings.uiSize = UiSize::Huge;
    // At Huge the one stem "new" leads to two entries: new_16.png for the menu and new_64.png for
    // the toolbar. Buttons use the 16 name at this size too.
    LoadThemeImages(true, true, true);

    EXPECT_EQ(MenuIcons["New"], SolidImage(kRed, 16));
    EXPECT_EQ(ToolbarIcons["New"], SolidImage(kBlue, 64));
    EXPECT_EQ(ButtonImages["Convert"], SolidImage(kGreen, 16));
    // A name holding ".png" in any case is the entry itself, at every size.
    EXPECT_EQ(MenuIcons["Add"], SolidImage(kGreen, 20));
    EXPECT_EQ(ToolbarIcons["Add"], SolidImage(kGreen, 20));
    // Names the theme does not mention keep their pictures.
    EXPECT_EQ(MenuIcons["Exit"], builtinMenu["Exit"]);
    EXPECT_EQ(ButtonImages["InFiles"], builtinButtons["InFiles"]);
}

// The third flag stands for the toolbar, the first two together for the buttons and the menu. At
// Large the toolbar looks for the 32 pixel entry.
TEST_F(ThemeTest, FlagsChooseTheSetsThatReload)
{
    UseTheme("chalk", {{"theme.cfg", Description("Convert=c.png\r\n", "New=new\r\n")},
                       {"c.png", PngOf(kGreen, 64)},
                       {"new_16.png", PngOf(kRed, 16)},
                       {"new_32.png", PngOf(kBlue, 32)}});
    Settings.InterfaceSettings.uiSize = UiSize::Large;
    LoadThemeImages(false, false, true);
    EXPECT_EQ(ToolbarIcons["New"], SolidImage(kBlue, 32));
    EXPECT_TRUE(MenuIcons == builtinMenu);
    EXPECT_TRUE(ButtonImages == builtinButtons);

    LoadThemeImages(true, true, false);
    EXPECT_EQ(MenuIcons["New"], SolidImage(kRed, 16));
    EXPECT_EQ(ButtonImages["Convert"], SolidImage(kGreen, 64));
    // Still the picture from the first call: a set whose flag is false is left as it is, not reset
    // to the compiled-in one.
    EXPECT_EQ(ToolbarIcons["New"], SolidImage(kBlue, 32));
}

TEST_F(ThemeTest, AMissingThemeFallsBackToTheLastScanned)
{
    ASSERT_TRUE(WriteZip(gfx + "apple.zip", {{"theme.cfg", Description("", "New=new\r\n")},
                                             {"new_16.png", PngOf(kRed, 16)}}));
    ASSERT_TRUE(WriteZip(gfx + "pear.zip", {{"theme.cfg", Description("", "New=new\r\n")},
                                            {"new_16.png", PngOf(kBlue, 16)}}));
    ScanThemes({gfx});
    // "../gfx/apple" would lead to an existing archive if it were simply joined to the folder, yet
    // it must count as missing. The empty key must as well.
    for (const QString missing : {"deleted", "../gfx/apple", ""}) {
        Settings.InterfaceSettings.uiTheme = missing;
        // Resets the pictures each round, so the blue icon must come from this round's load and
        // not from the one before.
        LoadBuiltinImages();
        LoadThemeImages(true, true, true);
        EXPECT_EQ(Settings.InterfaceSettings.uiTheme, "pear") << missing.toStdString();
        EXPECT_EQ(MenuIcons["New"], SolidImage(kBlue, 16)) << missing.toStdString();
    }
}

// Fallback depends on whether the archive's path exists, not on whether it opens: "folder" is not
// even listed by the scan, yet it is kept. The sound pear.zip is there so that a wrong fallback
// would show as a blue icon and a changed key.
TEST_F(ThemeTest, AThemeThatExistsButCannotBeOpenedIsKept)
{
    ASSERT_TRUE(WriteZip(gfx + "pear.zip", {{"theme.cfg", Description("", "New=new\r\n")},
                                            {"new_16.png", PngOf(kBlue, 16)}}));
    QFile(gfx + "empty.zip").open(QIODevice::WriteOnly);
    QDir().mkpath(gfx + "folder.zip");
    ScanThemes({gfx});
    for (const QString kept : {"empty", "folder"}) {
        Settings.InterfaceSettings.uiTheme = kept;
        LoadThemeImages(true, true, true);
        EXPECT_EQ(Settings.InterfaceSettings.uiTheme, kept) << kept.toStdString();
        ExpectBuiltinPictures();
    }
}

TEST_F(ThemeTest, UnusableEntriesKeepTheirPictures)
{
    QByteArray padded = PngOf(kRed, 16);
    padded.append(QByteArray(5 * 1024 * 1024, '\0'));  // decodes, but is over the size limit
    QByteArray huge;
    {
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        QImage(4000, 1, QImage::Format_ARGB32).save(&buffer, "PNG");  // wider than any icon may be
    }
    // Each key but New fails in its own way: too many bytes, no picture, no bytes, too wide, no
    // value, no such entry, unknown packing. The sound new_16.png is stored last, so loading it
    // proves that the bad entries before it do not end the walk.
    UseTheme("odd", {{"theme.cfg", Description("", "New=new\r\nAdd=padded.png\r\nExit=text.png\r\n"
                                                   "Copy=empty.png\r\nDelete=huge.png\r\nHelp=\r\n"
                                                   "Web=absent.png\r\nEmail=packed.png\r\n")},
                     {"padded.png", padded},
                     {"text.png", "not a picture"},
                     {"empty.png", ""},
                     {"huge.png", huge},
                     {"packed.png", PngOf(kRed, 16)},
                     {"new_16.png", PngOf(kBlue, 16)}});
    // An entry packed by a method the reader does not know, ahead of a sound one.
    QByteArray zip = ReadBytes(gfx + "odd.zip");
    ASSERT_FALSE(zip.isEmpty());
    // Done on the finished file after the scan; the load that follows opens the archive again and
    // meets the changed method.
    StateEntryMethod(zip, "packed.png", 97);
    ASSERT_TRUE(WriteBytes(gfx + "odd.zip", zip));
    LoadThemeImages(true, true, true);
    EXPECT_EQ(MenuIcons["New"], SolidImage(kBlue, 16));
    for (const char *name : {"Add", "Exit", "Copy", "Delete", "Help", "Web", "Email"})
        EXPECT_EQ(MenuIcons[name], builtinMenu[name]) << name;
}

TEST_F(ThemeTest, AnOversizedDescriptionIsReadOnlyUpToItsLimit)
{
    // The Icons section runs on past 64 KiB; keys beyond that point are not seen.
    const QByteArray filler = "; " + QByteArray(70 * 1024, 'x') + "\r\n";
    // The filler is 71680 bytes, which puts Exit past the 65536 byte limit while New lies near the
    // start. Exit names the same existing picture as New, so only the cut can explain its
    // unchanged icon.
    UseTheme("long", {{"theme.cfg", Description("", "New=new\r\n") + filler + "Exit=new\r\n"},
                      {"new_16.png", PngOf(kBlue, 16)}});
    LoadThemeImages(true, true, true);
    EXPECT_EQ(MenuIcons["New"], SolidImage(kBlue, 16));
    EXPECT_EQ(MenuIcons["Exit"], builtinMenu["Exit"]);
}

// Loading is all or nothing for a damaged archive: even entries read before the damage must not
// reach the picture sets.
TEST_F(ThemeTest, ADamagedArchiveChangesNothing)
{
    // A sound picture after the damaged one is not taken either.
    const ZipEntries entries = {{"theme.cfg", Description("Convert=new\r\n", "New=new\r\nAdd=add\r\n")},
                                {"new_16.png", PngOf(kBlue, 16)},
                                {"add_16.png", PngOf(kRed, 16)}};
    ASSERT_TRUE(WriteZip(gfx + "whole.zip", entries));
    const QByteArray bytes = ReadBytes(gfx + "whole.zip");
    ASSERT_FALSE(bytes.isEmpty());

    // The picture's compressed data cut short or spoilt.
    const qsizetype picture = bytes.indexOf("new_16.png");
    ASSERT_GT(picture, 0);
    // Inverts the 30 bytes right after the 10 byte name, which takes in whatever extra field
    // follows and the data after it.
    QByteArray spoilt = bytes;
    for (qsizetype i = picture + 10; i < picture + 40; ++i)
        spoilt[i] = char(~spoilt[i]);
    // Headers intact, only the deflated bytes of the picture spoilt.
    const qsizetype header = picture - 30;
    ASSERT_EQ(bytes.mid(header, 4), QByteArray("PK\x03\x04", 4));
    // Reads a 16-bit little-endian number from the local header, low byte first: bytes 10 and 0 at
    // offset 26 give a name length of 10.
    const auto field = [&](int offset) {
        return int(quint8(bytes[header + offset])) | int(quint8(bytes[header + offset + 1])) << 8;
    };
    const qsizetype data = picture + field(26) + field(28);  // after the name and the extra field
    QByteArray corrupt = bytes;
    for (qsizetype i = data; i < data + 20; ++i)
        corrupt[i] = char(~corrupt[i]);
    // The first variant ends 20 bytes after the name, so it also loses the later entry and the
    // central directory at the end of the file.
    const QByteArray damaged[] = {bytes.left(picture + 30), spoilt, corrupt};
    for (const QByteArray &variant : damaged) {
        ASSERT_TRUE(WriteBytes(gfx + "damaged.zip", variant));
        // whole.zip stays in the folder, so a fallback to another theme would change both the key
        // and the pictures.
        ScanThemes({gfx});
        Settings.InterfaceSettings.uiTheme = "damaged";
        LoadThemeImages(true, true, true);
        ExpectBuiltinPictures();
        EXPECT_EQ(Settings.InterfaceSettings.uiTheme, "damaged");
    }
}

TEST(ToolbarIconSizeTest, StoresTheSizeAndTellsTheWindowSide)
{
    // Static, because the handler lambda captures nothing and can reach only such variables.
    static int seenToolbar = -1, seenPixels = -1;
    SetToolbarIconSizeHandler([](int toolbar, int pixels) {
        seenToolbar = toolbar;
        seenPixels = pixels;
    });
    // A toolbar whose size was never set reports 16.
    EXPECT_EQ(ToolbarIconSize(7), 16);
    SetToolbarIconSize(7, IconPixelSize(UiSize::ExtraLarge));
    EXPECT_EQ(ToolbarIconSize(7), 48);
    EXPECT_EQ(seenToolbar, 7);
    EXPECT_EQ(seenPixels, 48);
    // The handler outlives the test, so it is taken out again.
    SetToolbarIconSizeHandler(nullptr);
}

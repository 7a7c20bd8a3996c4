/*
 * Checks how the configuration folder is found from XDG_CONFIG_HOME, or from HOME when that is not
 * set, and that folders are returned with a closing slash. The variables belong to the whole
 * process, so a test points them at a temporary folder before it asks for a path.
 */
#include "platform/paths.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PathsTest, ConfigurationFolderIsCreatedUnderXdgConfigHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());

    const QString folder = ConfigurationFolder("Tovask", "morvale");
    EXPECT_EQ(folder, home.path() + "/Tovask/morvale/");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A second call finds the folders in place.
    EXPECT_EQ(ConfigurationFolder("Tovask", "morvale"), folder);

    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(PathsTest, FallsBackToDotConfigInHome)
{
    QTemporaryDir home;
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    // With the variable removed, HOME alone decides the result.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    EXPECT_EQ(ApplicationDataFolder(), home.path() + "/.config/");
    qputenv("XDG_CONFIG_HOME", savedXdg);
    qputenv("HOME", savedHome);
}

TEST(PathsTest, AnExistingFileOfTheBrandNameIsLeftAlone)
{
    QTemporaryDir home;
    ASSERT_TRUE(WriteBytes(home.path() + "/Tovask", "x"));
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // The folder cannot be made below a plain file, yet the path is still returned, so a returned
    // path is no proof that the folder exists.
    EXPECT_EQ(ConfigurationFolder("Tovask", "morvale"), home.path() + "/Tovask/morvale/");
    EXPECT_TRUE(QFileInfo(home.path() + "/Tovask").isFile());
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(PathsTest, ProgramFolderEndsInSlash)
{
    const QString folder = ProgramFolder();
    EXPECT_TRUE(folder.startsWith('/'));
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

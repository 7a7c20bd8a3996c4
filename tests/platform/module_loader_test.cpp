// Where the program's modules are looked for, and the desktop size once a GUI
// application exists.
#include "platform/desktop.h"
#include "platform/module_loader.h"
#include "platform/qtgui/gui_application.h"
#include "platform/qtgui/screen_size.h"

#include <gtest/gtest.h>

TEST(ModuleLoaderTest, LooksBesideTheProgramThenInTheInstalledPlace)
{
    const QString name = QStringLiteral("libexample.so");
    // Both spellings of the folder, with and without the closing slash, must give the same two
    // paths in search order. The .. is kept as text and not resolved.
    struct { QString folder; QStringList expected; } cases[] = {
        {"/opt/m/bin/", {"/opt/m/bin/" + name, "/opt/m/bin/../lib/morvale/" + name}},
        {"/opt/m/bin", {"/opt/m/bin/" + name, "/opt/m/bin/../lib/morvale/" + name}},
        // Never relative to the working folder.
        {"bin/", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ModuleCandidates(c.folder, name), c.expected) << c.folder.toStdString();
}

TEST(ModuleLoaderTest, AMissingModuleOrEntryIsReported)
{
    // A failed lookup gives a null entry and an error text that names the module.
    const ModuleEntryLookup missing = OpenModuleEntry(QStringLiteral("libno-such-module.so"), "Entry");
    EXPECT_EQ(missing.entry, nullptr);
    EXPECT_TRUE(missing.error.contains("libno-such-module.so"));
}

TEST(ModuleLoaderTest, TheDesktopSizeComesFromTheGuiApplicationsScreen)
{
    // The screen size is known only once the application exists, so this comes first and ends the
    // test if it fails.
    ASSERT_TRUE(EnsureGuiApplication());
    const DesktopSize screen = ScreenDesktopSize();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    const DesktopSize desktop = PrimaryDesktopSize();
    EXPECT_EQ(desktop.width, screen.width);
    EXPECT_EQ(desktop.height, screen.height);
}

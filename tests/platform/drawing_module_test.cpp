// Where the drawing module is looked for, and the desktop size through it.
#include "platform/drawing_module.h"
#include "platform/gui_application.h"
#include "platform/screen_size.h"

#include <gtest/gtest.h>

// The program's own folder comes first, and a missing trailing slash makes no difference. The
// "../lib" part is expected as written, not resolved. A relative or empty folder gives no
// candidates at all.
TEST(DrawingModuleTest, LooksBesideTheProgramThenInTheInstalledPlace)
{
    const QString name = QStringLiteral("libmorvale-drawing.so");
    struct { QString folder; QStringList expected; } cases[] = {
        {"/opt/m/bin/", {"/opt/m/bin/" + name, "/opt/m/bin/../lib/morvale/" + name}},
        {"/opt/m/bin", {"/opt/m/bin/" + name, "/opt/m/bin/../lib/morvale/" + name}},
        // Never relative to the working folder.
        {"bin/", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DrawingModuleCandidates(c.folder), c.expected) << c.folder.toStdString();
}

TEST(DrawingModuleTest, TheDesktopSizeComesFromTheGuiApplicationsScreen)
{
    // The screen belongs to the application object, so that must exist before the size is asked.
    ASSERT_TRUE(EnsureGuiApplication());
    const DesktopSize screen = ScreenDesktopSize();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    // Compared only after the sizes above proved positive, since two failures that both gave 0
    // would agree as well.
    const DesktopSize desktop = PrimaryDesktopSize();
    EXPECT_EQ(desktop.width, screen.width);
    EXPECT_EQ(desktop.height, screen.height);
}

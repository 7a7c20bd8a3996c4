// Where the main window opens, and the placement it hands back when the loop ends.
#include "engine/settings/default_settings.h"
#include "engine/settings/settings.h"
#include "gui/main_window.h"
#include "gui/window_placement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

// A normal window stores the size and position it has now. A maximised or minimised one only
// updates the flag and keeps the earlier placement, so its place as a normal window is not lost.
TEST(WindowPlacementTest, StoresSizeAndPositionOnlyForANormalWindow)
{
    const struct {
        const char *title;
        Qt::WindowState state;
        int8_t maximized;
        bool placementKept;
    } cases[] = {
        {"normal", Qt::WindowNoState, 0, false},
        {"maximised", Qt::WindowMaximized, 1, true},
        {"minimised", Qt::WindowMinimized, 0, true},
    };
    for (const auto &c : cases) {
        LoadDefaultSettings(false);
        // Written anew for each case, as the settings are shared and the case before may have
        // changed them. The order is maximised flag, x, y, width, height.
        Settings.WindowSettings = {0, 30, 40, 510, 260};
        CreateMainWindow();
        QMainWindow *window = MainWindowWidget();
        window->resize(700, 260);
        // 700, 70 and 80 all differ from the stored 510, 30 and 40, so each check can tell a new
        // value from a kept one.
        window->move(70, 80);
        window->setWindowState(c.state);
        StoreWindowPlacement();
        const WindowSettings &stored = Settings.WindowSettings;
        EXPECT_EQ(stored.isMaximized, c.maximized) << c.title;
        EXPECT_EQ(stored.width, c.placementKept ? 510 : 700) << c.title;
        EXPECT_EQ(stored.x, c.placementKept ? 30 : 70) << c.title;
        EXPECT_EQ(stored.y, c.placementKept ? 40 : 80) << c.title;
    }
}

// Here the outer height counts, title bar included. On the 1280 by 1024 screen a 720 by 540 window
// can start at 560 (1280 - 720) and 454 (1024 - 30 - 540) at the most. One that is too large is
// cut to 1280 by 994, which leaves 30 for the title bar.
TEST(WindowPlacementTest, AWindowThatMustBeWhollyOnTheScreensIsMovedAndCutToFit)
{
    const QList<QRect> one{QRect(0, 0, 1280, 1024)};
    // The second screen adjoins the first at x 1280, so a window across the seam counts as wholly
    // visible and stays.
    const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const struct {
        const char *title;
        QList<QRect> screens;
        QRect stored;  // outer position, inner size; the title bar is 30 high
        QRect kept;
    } cases[] = {
        {"on the screen", one, QRect(100, 120, 720, 540), QRect(100, 120, 720, 540)},
        {"bottom below the screen, title bar on it", one, QRect(0, 696, 720, 540), QRect(0, 454, 720, 540)},
        {"far off the bottom right", one, QRect(3000, 2000, 720, 540), QRect(560, 454, 720, 540)},
        {"above the top left", one, QRect(-2000, -1500, 720, 540), QRect(0, 0, 720, 540)},
        {"right edge beyond the screen", one, QRect(900, 100, 720, 540), QRect(560, 100, 720, 540)},
        {"larger than the screen", one, QRect(50, 50, 3000, 2000), QRect(0, 0, 1280, 994)},
        {"across both screens", two, QRect(1000, 100, 720, 540), QRect(1000, 100, 720, 540)},
        {"off the second screen's bottom", two, QRect(1500, 1070, 720, 540), QRect(1500, 510, 720, 540)},
        {"no screens", {}, QRect(5000, 5000, 720, 540), QRect(5000, 5000, 720, 540)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WhollyOnScreens(c.stored, c.screens), c.kept) << c.title;
}

// The same sums for a 510 by 260 window on an 800 high screen: the furthest place is 770 (1280 -
// 510) and 510 (800 - 30 - 260). A width of 3000 is cut to 1280, and x then has to be 0. Without
// screens there is nothing to fit to, so the placement comes back unchanged.
TEST(WindowPlacementTest, AStoredPlacementIsKeptOnTheScreens)
{
    const QList<QRect> one{QRect(0, 0, 1280, 800)};
    const QList<QRect> two{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
    const struct {
        const char *title;
        QList<QRect> screens;
        QRect stored;  // outer position, inner size
        QRect kept;
    } cases[] = {
        {"on the screen", one, QRect(100, 120, 600, 260), QRect(100, 120, 600, 260)},
        {"beyond the bottom right", one, QRect(3000, 2000, 510, 260), QRect(770, 510, 510, 260)},
        {"above the top left", one, QRect(-2000, -1500, 510, 260), QRect(0, 0, 510, 260)},
        {"title bar half off the right", one, QRect(1000, 100, 510, 260), QRect(770, 100, 510, 260)},
        {"wider than the screen", one, QRect(0, 50, 3000, 260), QRect(0, 50, 1280, 260)},
        {"wider and moved", one, QRect(200, 50, 3000, 260), QRect(0, 50, 1280, 260)},
        {"on the second screen", two, QRect(1500, 700, 600, 260), QRect(1500, 700, 600, 260)},
        {"off the second screen's bottom", two, QRect(1500, 1070, 600, 260), QRect(1500, 790, 600, 260)},
        {"across both screens", two, QRect(1000, 100, 600, 260), QRect(1000, 100, 600, 260)},
        {"no screens", {}, QRect(3000, 2000, 510, 260), QRect(3000, 2000, 510, 260)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptOnScreens(c.stored, c.screens), c.kept) << c.title;
}

TEST(WindowPlacementTest, TheWindowOpensOnTheScreenAndStoresThePlaceItGot)
{
    LoadDefaultSettings(false);
    // Too far right, far above the top, 4000 wide and lower than the fixed height. It must be set
    // before the window is made, which is when it is read.
    Settings.WindowSettings = {0, 5000, -4000, 4000, 100};
    CreateMainWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow *window = MainWindowWidget();
    // Only the strip of the title bar is tested, since that is what the user needs to move the
    // window.
    EXPECT_TRUE(screen.contains(QRect(window->pos(), QSize(window->width(), AssumedTitleBarHeight))));
    EXPECT_EQ(window->width(), screen.width());
    // The notice line follows the height the window always has, not the stored one.
    EXPECT_EQ(MainWindow.notice->geometry(), QRect(10, 190, 350, 20));
    StoreWindowPlacement();
    // The corrected place is stored, so 5000 and -4000 are gone from the settings.
    EXPECT_EQ(QPoint(Settings.WindowSettings.x, Settings.WindowSettings.y), window->pos());
    EXPECT_EQ(Settings.WindowSettings.width, screen.width());
}

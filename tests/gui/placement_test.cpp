// The placement the main window hands back when the loop ends.
#include "engine/settings.h"
#include "gui/main_window.h"

#include <QMainWindow>
#include <gtest/gtest.h>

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
        Settings.WindowSettings = {0, 30, 40, 510, 260};
        CreateMainWindow();
        QMainWindow *window = MainWindowWidget();
        window->resize(700, 260);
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

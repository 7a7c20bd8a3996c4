/*
 * Checks that LoadBuiltinImages fills the shared image tables with pictures of the expected sizes,
 * and that no two menu icons are the same. Both tests call it first because the tables are globals
 * that they then read.
 */
#include "resources/qtgui/builtin_images.h"

#include <gtest/gtest.h>

// No application object exists in this suite: loading needs none.
TEST(BuiltinImagesTest, EverySlotGetsItsCompiledInPicture)
{
    LoadBuiltinImages();
    const std::pair<const char *, int> buttons[] = {{"Convert", 64}, {"InFiles", 48}, {"InFolder", 48}};
    EXPECT_EQ(ButtonImages.size(), 3);
    for (const auto &[name, pixels] : buttons)
        EXPECT_EQ(ButtonImages.value(name).size(), QSize(pixels, pixels)) << name;

    EXPECT_EQ(MenuIcons.keys(), ToolbarIcons.keys());
    for (const QString &name : MenuIconNames) {
        const QImage icon = MenuIcons.value(name);
        EXPECT_EQ(icon.size(), QSize(16, 16)) << name.toStdString();
        EXPECT_EQ(ToolbarIcons.value(name), icon) << name.toStdString();
        // Drawn pictures: some pixels transparent, some opaque.
        EXPECT_TRUE(icon.hasAlphaChannel()) << name.toStdString();
        // Looks at pixel (8, 8) and then (8, 12) of a 16 by 16 icon; one drawn pixel is enough, as
        // a picture may be hollow in the middle.
        EXPECT_EQ(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)) > 0 ||
                      qAlpha(icon.pixel(icon.width() / 2, icon.height() * 3 / 4)) > 0,
                  true)
            << name.toStdString();
    }
    EXPECT_EQ(AboutBanner.size(), QSize(360, 40));
}

TEST(BuiltinImagesTest, PicturesDifferFromOneAnother)
{
    LoadBuiltinImages();
    for (const QString &a : MenuIconNames) {
        for (const QString &b : MenuIconNames) {
            // Comparing only when a sorts before b takes each pair once and skips an icon against
            // itself.
            if (a < b) {
                EXPECT_NE(MenuIcons.value(a), MenuIcons.value(b)) << a.toStdString() << " " << b.toStdString();
            }
        }
    }
}

/*
 * Checks which family names CanLoadFont accepts and what LoadFont puts into the QFont it returns.
 * A GUI application must exist before either is called, so the fixture makes one, and a failure
 * there ends the test before its body runs.
 */
#include "platform/qtgui/fonts.h"

#include "platform/qtgui/gui_application.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureGuiApplication()); }
};

TEST_F(FontsTest, InstalledFamiliesAndDeliberateAliasesLoad)
{
    struct Case { const char *family; bool loads; };
    const Case cases[] = {
        {"Arial", true}, {"arial", true}, {"Liberation Sans", true},
        {"Times New Roman", true}, {"Courier New", true},
        {"Tahoma", false}, {"No Such Family At All", false}, {"", false}, {"   ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CanLoadFont(c.family), c.loads) << c.family;
}

TEST_F(FontsTest, LoadedFontCarriesSizeStyleAndEffects)
{
    const std::optional<QFont> font = LoadFont({"Arial", 14, true, true, true, true});
    ASSERT_TRUE(font.has_value());
    // QFontInfo reports the family really used, so this shows that Arial was matched by Liberation
    // Sans.
    EXPECT_EQ(QFontInfo(*font).family(), "Liberation Sans");
    EXPECT_EQ(font->pointSize(), 14);
    EXPECT_TRUE(font->bold());
    EXPECT_TRUE(font->italic());
    EXPECT_TRUE(font->underline());
    EXPECT_TRUE(font->strikeOut());
    EXPECT_FALSE(LoadFont({"Arial", 0}).value().bold());
    EXPECT_FALSE(LoadFont({"Verdana", 14}).has_value());
}

} // namespace

/*
 * Checks how whole numbers become dotted version texts and how numbered placeholders are filled,
 * with direct calls that build no language table.
 */
#include "resources/language.h"

#include <gtest/gtest.h>

TEST(VersionTextTest, InsertsDotsAndDropsATrailingZero)
{
    EXPECT_EQ(VersionText(270), "2.7");
    EXPECT_EQ(VersionText(271), "2.7.1");
    EXPECT_EQ(VersionText(300), "3.0");
    EXPECT_EQ(ProductTitle(), "Tovask TGA to JPG 2.7");
}

TEST(VersionTextTest, TheBuildTakesItsVersionFromTheInternalNumber)
{
    // Fails when the number in the code and the version given by the build are not changed
    // together.
    EXPECT_EQ(VersionText(InternalVersion), MORVALE_PROJECT_VERSION);
}

TEST(VersionTextTest, ShortNumbersGetNoTrailingDot)
{
    EXPECT_EQ(VersionText(27), "2.7");
    EXPECT_EQ(VersionText(20), "2.0");
    EXPECT_EQ(VersionText(5), "5");
}

TEST(FillPlaceholdersTest, FillsNonEmptyValuesInAnyCase)
{
    const QString text = "Files converted: %s1% of %s2%";
    EXPECT_EQ(FillPlaceholders(text, "3", "5"), "Files converted: 3 of 5");
    EXPECT_EQ(FillPlaceholders(text, "3", ""), "Files converted: 3 of %s2%");
    EXPECT_EQ(FillPlaceholders("%S1% and %s1%", "x"), "x and x");
    // Values go in one after the other: "%s1%" becomes "%s2%", which the second value then turns
    // into "y".
    EXPECT_EQ(FillPlaceholders("%s1%", "%s2%", "y"), "y");
    EXPECT_EQ(FillPlaceholders("", "x"), "");
}

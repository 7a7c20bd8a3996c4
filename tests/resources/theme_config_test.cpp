#include "resources/qtgui/themes.h"

#include <gtest/gtest.h>

namespace {

struct ValueCase {
    const char *text;
    const char *section;
    const char *key;
    const char *expected;
};

} // namespace

TEST(ReadThemeValueTest, FindsKeysByTheSearchRules)
{
    const ValueCase cases[] = {
        {"[Theme]\r\nName=Chalk\r\n", "Theme", "Name", "Chalk"},
        {"[theme]\r\nNAME = Chalk\t \r\n", "THEME", "name", "Chalk"},
        // The key matches as a prefix, so an earlier longer key wins.
        {"[Icons]\r\nNewFolder=folder\r\nNew=new\r\n", "Icons", "New", "folder"},
        // Without a line end after it, the last line is not found.
        {"[Icons]\r\nNew=new", "Icons", "New", ""},
        {"[Icons]\r\nNew=new\n", "Icons", "New", ""},
        // The value is the field between the first and the second "=".
        {"[Icons]\r\nNew=a=b\r\n", "Icons", "New", "a"},
        {"[Icons]\r\nNew\r\n", "Icons", "New", ""},
        // Keys are looked for only up to the next section.
        {"[Buttons]\r\n[Icons]\r\nConvert=c\r\n", "Buttons", "Convert", ""},
        {"[Icons]\r\nConvert=c\r\n[Buttons]\r\n", "Buttons", "Convert", ""},
        {"[Buttons]\r\nConvert=c\r\n", "Icons", "Convert", ""},
        // A key on the section's own line has no CR LF before it.
        {"[Icons]New=n\r\n", "Icons", "New", ""},
        {"", "Theme", "Name", ""},
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(ReadThemeValue(QString::fromLatin1(c.text), c.section, c.key), QString::fromLatin1(c.expected))
            << c.text;
}

TEST(TrimConfigValueTest, StripsEachKindOnceInOrder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"  value  ", "value"},
        {" \tvalue\t ", "value"},
        {"\t value", " value"},      // the tab pass comes after the space pass
        {"\r\n value", " value"},
        {"\n\rvalue", "\rvalue"},    // the CR pass comes before the LF pass
        {"a b\tc", "a b\tc"},
        {"", ""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(TrimConfigValue(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
}

TEST(ResolveThemeEntryTest, StemsGetTheSizeAndPngNamesStayAsWritten)
{
    EXPECT_EQ(ResolveThemeEntry("new", 16), "new_16.png");
    EXPECT_EQ(ResolveThemeEntry("new", 64), "new_64.png");
    EXPECT_EQ(ResolveThemeEntry("Big.PNG", 16), "Big.PNG");
    EXPECT_EQ(ResolveThemeEntry("icons/new.png.old", 32), "icons/new.png.old");
}

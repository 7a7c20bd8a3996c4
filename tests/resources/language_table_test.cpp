/*
 * Checks how interface texts are looked up by group and key, from the built-in table to the
 * finished message. The fixture builds the table before a test body runs; the tests then pass
 * Translate a group and a key and compare the result with a written-out text or with the raw
 * BuiltinLanguageData entry. A lookup that matches nothing must give one fixed error text, so a
 * miss is an ordinary string and not a separate signal. The last test hands translated texts on to
 * FillPlaceholders.
 */
#include "resources/language.h"
#include "resources/language_data.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Must equal, character for character, what Translate returns on a miss; otherwise the unknown-key
// cases fail and the EXPECT_NE in the table walk proves nothing.
const QString NoString = QStringLiteral("%NO_STRING_ERROR%");

class LanguageTableTest : public testing::Test {
protected:
    // Googletest calls this before each test body, so BuildLanguageTable runs repeatedly in one
    // process and has to give the same table each time.
    void SetUp() override { BuildLanguageTable(); }
};

struct Lookup {
    const char *group;
    const char *key;
    QString text;
};

TEST_F(LanguageTableTest, BuiltInTextsAreExact)
{
    // These texts are written out by hand, so an edit to a table text fails here, whereas the
    // table walk below takes its expectations from the table and would follow the edit.
    // Placeholders such as %s1% must come back unfilled.
    const std::vector<Lookup> cases = {
        {"Menu", "File", "File"},
        {"Menu", "Select Input File", "Add Input File..."},
        {"Menu", "Visit Homepage", "Visit the Program's Homepage"},
        {"Menu", "About", "About..."},
        {"General", "Ready", "Ready"},
        {"General", "Converting", "Converting..."},
        {"Msg", "Conversion complete", "Conversion complete"},
        {"Msg", "Conversion is not complete", "Conversion stopped"},
        {"Msg", "Empty input files", "No input file(s) found. Please, add valid file(s) and try again!"},
        {"Msg", "Invalid output folder",
         "The following output folder is invalid or doesn't exist:\r\n%s1%\r\n\r\n"
         "Please, correct the output path and try again!"},
        {"Msg", "Progress", "(%s1%/%s2%)"},
        {"Msg", "Files converted", "Files converted: %s1% of %s2%"},
        {"Msg", "No Update Text",
         "There is no update of Tovask TGA to JPG yet. You're using the most recent version."},
        {"Msg", "Empty extensions", "Please, fill all required fields and try again!"},
        {"Dialog", "Convert Progress", "Converting"},
        {"Dialog", "All Supported Files", "All Supported Files"},
        {"Preferences", "Title", "Preferences..."},
        {"Preferences", "Save window position", "Save Window's Coords:"},
        {"Preferences", "RGB48HS", "RGB 48-bit (HS)"},
        {"Preferences", "Catmullrom", "Catmull-Rom Spline"},
        {"Preferences", "Strikeout", "Strikethrough"},
        {"Preferences", "Bottom-Right", "Bottom-Right"},
        {"Preferences", "Keep Subfolders", "Keep Subfolders:"},
        {"About", "Email", "E-mail:"},
        {"Custom-Converter", "Title", "Find a File Converter"},
        {"Custom-Converter", "Search", "Search"},
        {"Uninstall", "Uninstall Text", "Full Uninstall - Visit Uninstall Center"},
        {"Uninstall", "Next", "Next"},
    };
    for (const Lookup &c : cases)
        EXPECT_EQ(Translate(c.group, c.key), c.text) << c.group << "/" << c.key;
}

TEST_F(LanguageTableTest, EveryBuiltInKeyAnswersItsOwnTextInAnyCase)
{
    QString group;
    std::vector<std::pair<QString, int>> groups;
    // The table is a flat array read in pairs, so _END_ has to stand at an even index or the loop
    // runs past it.
    for (size_t i = 0; QString::fromUtf16(BuiltinLanguageData[i]) != "_END_"; i += 2) {
        const QString first = QString::fromUtf16(BuiltinLanguageData[i]);
        const QString second = QString::fromUtf16(BuiltinLanguageData[i + 1]);
        // A _GROUP_ pair carries the group's name in its second half and applies to the pairs
        // after it. The table must open with one, since groups.back() needs an element.
        if (first == "_GROUP_") {
            group = second;
            groups.emplace_back(group, 0);
            continue;
        }
        // Counts entries, not distinct keys, so a key listed twice adds two. Both copies must then
        // carry the same text, because one lookup answers for both.
        ++groups.back().second;
        EXPECT_NE(Translate(group, first), NoString) << group.toStdString() << "/" << first.toStdString();
        EXPECT_EQ(Translate(group, first), second) << group.toStdString() << "/" << first.toStdString();
        EXPECT_EQ(Translate(group.toLower(), first.toLower()), second) << first.toStdString();
        EXPECT_EQ(Translate(group.toUpper(), first.toUpper()), second) << first.toStdString();
    }
    // Vector equality also compares order, so adding an entry, or moving a group, means updating
    // this list.
    const std::vector<std::pair<QString, int>> expected = {
        {"Menu", 20}, {"Preview", 9}, {"General", 7}, {"Msg", 26}, {"Dialog", 9},
        {"Preferences", 200}, {"About", 3}, {"Custom-Converter", 4}, {"Uninstall", 3},
    };
    EXPECT_EQ(groups, expected);
}

// Includes mixed case such as "eRRoR", which the all-lower and all-upper passes of the table walk
// do not produce.
TEST_F(LanguageTableTest, GroupAndKeyMatchWithoutRegardToCase)
{
    EXPECT_EQ(Translate("msg", "error"), "Error");
    EXPECT_EQ(Translate("Msg", "Error"), "Error");
    EXPECT_EQ(Translate("MSG", "eRRoR"), "Error");
    EXPECT_EQ(Translate("custom-converter", "FROM"), "From:");
}

TEST_F(LanguageTableTest, UnknownGroupOrKeyGivesTheErrorText)
{
    const std::vector<Lookup> cases = {
        {"Msg", "No such key", NoString},
        {"Nowhere", "Error", NoString},
        {"", "Error", NoString},
        {"Msg", "", NoString},
        {"Preferences", "", NoString},
        {"Msg", "Err", NoString},            // prefix of a key
        {"Msg", "Errors", NoString},         // a key is a prefix of it
        {"Preferences", "Aa", NoString},     // below the first key of its letter
        {"Preferences", "Y", NoString},      // stops at the first greater key
        {"Menu", "Zoom", NoString},          // no key starts with its letter
        {"Menu", "\u00E9dit", NoString},     // first character inside the index range
        {"Menu", "\u03A9mega", NoString},    // first character beyond the index range
        {"Menu", "Input File", NoString},    // key of another group
    };
    for (const Lookup &c : cases)
        EXPECT_EQ(Translate(QString::fromUtf8(c.group), QString::fromUtf8(c.key)), c.text)
            << c.group << "/" << c.key;
}

// These keys share the letter M and sort closely: "Middle Frame" and "Middle-Center" first differ
// at the space (0x20) and the hyphen (0x2D).
TEST_F(LanguageTableTest, DuplicatedKeyAndItsNeighboursAreFound)
{
    EXPECT_EQ(Translate("Preferences", "Medium"), "Medium");
    EXPECT_EQ(Translate("Preferences", "Middle Frame"), "Middle");
    EXPECT_EQ(Translate("Preferences", "Middle-Center"), "Middle-Center");
    EXPECT_EQ(Translate("Preferences", "Maroon"), "Maroon");
}

TEST_F(LanguageTableTest, AlternatingGroupsReplaceTheCachedGroup)
{
    // Consecutive calls always change group, even from the last line of a round to the first of
    // the next.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Translate("Msg", "Error"), "Error");
        EXPECT_EQ(Translate("Menu", "File"), "File");
        // "File" was just found in Menu, so an answer left over from that group would show here;
        // the next line checks that Menu still works after the miss.
        EXPECT_EQ(Translate("Nowhere", "File"), NoString);
        EXPECT_EQ(Translate("Menu", "Preferences"), "Preferences...");
        EXPECT_EQ(Translate("Preferences", "Title"), "Preferences...");
        EXPECT_EQ(Translate("About", "Title"), "About...");
        EXPECT_EQ(Translate("Uninstall", "Title"), "Uninstall");
        EXPECT_EQ(Translate("Menu", "Select Output Folder"), "Select Output Folder...");
        EXPECT_EQ(Translate("Dialog", "Select Output Folder"), "Select Output Folder");
        EXPECT_EQ(Translate("Msg", "Check for Updates"), "Check for Updates");
        EXPECT_EQ(Translate("Preferences", "Check for Updates"), "Check for Updates:");
    }
}

TEST_F(LanguageTableTest, TranslatedTextsTakePlaceholderValues)
{
    EXPECT_EQ(FillPlaceholders(Translate("Msg", "Invalid output folder"), "/out"),
              "The following output folder is invalid or doesn't exist:\r\n/out\r\n\r\n"
              "Please, correct the output path and try again!");
    // The first value replaces %s1% and the second %s2%, turning "(%s1%/%s2%)" into "(2/7)".
    EXPECT_EQ(FillPlaceholders(Translate("Msg", "Progress"), "2", "7"), "(2/7)");
    EXPECT_EQ(FillPlaceholders(Translate("Msg", "Invalid watermark font"), "Caf\u00E9 Sans"),
              "Unable to load selected font for a watermark: Caf\u00E9 Sans");
}

} // namespace

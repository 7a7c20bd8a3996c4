// Mnemonics chosen for the texts of one window.
#include "gui/mnemonics.h"

#include <gtest/gtest.h>

namespace {

TEST(MnemonicsTest, EachTextTakesAFreeLetterWordStartsFirst)
{
    struct { QStringList texts; const char *taken; QStringList shown; } cases[] = {
        {{"File", "Converter", "Help"}, "", {"&File", "&Converter", "&Help"}},
        // A word's first letter before the others; X kept for Alt+X.
        {{"Output Folder:", "Output Format:", "Exit"}, "x", {"&Output Folder:", "Output &Format:", "&Exit"}},
        {{"Save", "Send", "Size"}, "", {"&Save", "S&end", "S&ize"}},
        // Case does not matter; a text without a free letter gets none.
        {{"ab", "BA", "a"}, "", {"&ab", "&BA", "a"}},
        // An "&" of the text itself shows as written.
        {{"Fish & Chips"}, "f", {"Fish && &Chips"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithMnemonics(c.texts, QLatin1String(c.taken)), c.shown) << c.texts.join('|').toStdString();
}

} // namespace

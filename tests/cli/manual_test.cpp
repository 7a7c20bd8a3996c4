// The HTML user manual documents every option with its keywords, and every
// picture it shows is part of the documentation.
#include "cli/keywords.h"
#include "cli/option_table.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// An unreadable manual gives an empty text rather than a failure here; the first test then fails
// at its isEmpty check and the second at its picture count.
QString ManualText()
{
    QFile manual(MORVALE_SOURCE_DIR "/docs/manual.html");
    return manual.open(QIODevice::ReadOnly) ? QString::fromUtf8(manual.readAll()) : QString();
}

TEST(ManualTest, DescribesEveryOptionWithItsKeywords)
{
    const QString text = ManualText();
    ASSERT_FALSE(text.isEmpty());
    for (const OptionRow &row : OptionTable) {
        const QString name = QString::fromLatin1(row.longName).toLower();
        // The option's own table row: its name opens the first cell.
        const QRegularExpression cell("<tr><td>(<code>-[^<]*</code>[^<]*(<var>[^<]*</var>)?, )?<code>" +
                                      QRegularExpression::escape(name) + "</code>.*</tr>");
        // The dot does not match a line break, so the row has to sit on one line and captured(0)
        // holds no keywords from other lines. A short form with its value, such as -o PATH, may
        // come before the long name.
        const QRegularExpressionMatch match = cell.match(text);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        if (!row.keywords)
            continue;
        // The keyword is searched together with its code tags, so 48 is not found inside 48hs.
        for (const Keyword &keyword : *row.keywords)
            EXPECT_TRUE(match.captured(0).contains("<code>" + QString::fromLatin1(keyword.word).toLower() + "</code>"))
                << name.toStdString() << " " << keyword.word;
    }
}

TEST(ManualTest, EveryPictureIsThere)
{
    const QString text = ManualText();
    const QRegularExpression image("<img src=\"([^\"]+)\"");
    int pictures = 0;
    for (const QRegularExpressionMatch &match : image.globalMatch(text)) {
        ++pictures;
        EXPECT_TRUE(QFileInfo(MORVALE_SOURCE_DIR "/docs/" + match.captured(1)).isFile())
            << match.captured(1).toStdString();
    }
    EXPECT_GT(pictures, 0);
}

} // namespace

namespace {

// The manual page reads right from the source as well (man -l docs/morvale.1).
TEST(ManualTest, TheManPageNamesTheProjectsVersion)
{
    QFile page(MORVALE_SOURCE_DIR "/docs/morvale.1");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("\n.TH MORVALE 1 \"2026\" \"Tovask TGA to JPG " MORVALE_PROJECT_VERSION "\""));
    EXPECT_FALSE(text.contains(QRegularExpression("@[A-Z_]+@")));
}

// Long command lines and option names wrap in a narrow window and in print
// instead of running off the page.
TEST(ManualTest, LongLinesWrap)
{
    const QString text = ManualText();
    EXPECT_TRUE(text.contains(QRegularExpression("\npre \\{[^}]*white-space: pre-wrap;")));
    EXPECT_TRUE(text.contains(QRegularExpression("\ncode, kbd \\{[^}]*overflow-wrap: anywhere;")));
}

} // namespace

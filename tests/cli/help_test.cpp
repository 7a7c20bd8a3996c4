/*
 * Pins what the help and version switches print, which argument counts as a switch, and that the
 * manual page and the option table name the same options. The first test runs the program in a
 * sandbox and compares its output, while the next two call FindFirstSwitch and HelpLines directly.
 * The manual check reads docs/morvale.1 from the source tree and goes both ways, from the table to
 * the page and back.
 */
#include "cli/command_line.h"
#include "cli/help_output.h"
#include "cli/option_table.h"
#include "support/run_support.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The complete help text for the program name morvale: 36 lines, the count HelpLines must also
// return further down. The comparison is exact, so a shifted column or a lost spacer line, which
// holds one space, fails the test.
const char kHelp[] =
    " \n"
    "Usage: morvale -i <filename> [options]\n"
    " \n"
    "  morvale -i example.tga\n"
    "  morvale -i /tmp/example.tga\n"
    "  morvale -i /tmp/example.tga -o /tmp/converted\n"
    "  morvale -i /tmp/example.tga -o /tmp/converted --jpg-quality=95\n"
    " \n"
    "Options:\n"
    " \n"
    "  -h, -?, --help            Display this help and exit\n"
    "  -i FILE, --input=FILE     Set input file\n"
    "  -o PATH, --output=PATH    Set output folder\n"
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)\n"
    " \n"
    "Advanced options:\n"
    " \n"
    "  --width=NUM               Set output image width\n"
    "  --height=NUM              Set output image height\n"
    "  --filename-mask=STR       Define output filename format\n"
    "  --flip-horizontal         Flip output image horizontally\n"
    "  --flip-vertical           Flip output image vertically\n"
    "  --brightness=NUM          Set output image brightness, NUM = -100..100\n"
    "  --contrast=NUM            Set output image contrast, NUM = -100..100\n"
    "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99\n"
    "  --invert                  Invert output image\n"
    "  --greyscale               Greyscale output image\n"
    "  --profile=FILE            Set configuration file with required settings\n"
    "    ...                     Refer documentation for all available options\n"
    " \n"
    "Other options:\n"
    " \n"
    "  -q, --quiet               Don't print status messages to stdout\n"
    "  -d, --debug               Print debug information to stdout\n"
    "  -p, --pause               Pause at exit\n"
    "  -v, --version             Display version information and exit\n";

} // namespace

TEST(HelpTest, HelpAndVersionSwitches)
{
    RunSandbox box;
    // What follows the switch must not matter: -i x.tga names an input, yet the run prints only
    // the help and exits with 0. Long names match in capitals too, and a value such as =anything
    // is ignored.
    for (const QString &help : QStringList{"-h", "--HELP", "-?", "--help=anything"}) {
        const ProcessResult result = box.run({help, "-i", "x.tga"});
        EXPECT_EQ(result.standardOutput, kHelp) << help.toStdString();
        EXPECT_EQ(result.standardError, "");
        EXPECT_EQ(result.exitCode, 0);
    }
    for (const QString &version : QStringList{"-v", "--version", "--VERSION=x"}) {
        const ProcessResult result = box.run({version});
        EXPECT_EQ(result.standardOutput, "2.7\n") << version.toStdString();
        EXPECT_EQ(result.exitCode, 0);
    }
    EXPECT_TRUE(box.configurationUntouched());
}

TEST(HelpTest, SwitchesCountOnlyAsTheFirstArgument)
{
    struct Case {
        QStringList arguments;
        FirstSwitch expected;
    };
    // Long names are matched after trimming, without regard to case and without their =value part,
    // so " --Help=x " is Help. Short names take no value: -h is Help, but -H=x is None. A switch
    // behind another argument does not count, as with --brightness=5 before -h.
    const Case cases[] = {
        {{"-h"}, FirstSwitch::Help},           {{" --Help=x "}, FirstSwitch::Help},
        {{"-H=x"}, FirstSwitch::None},         {{"-v"}, FirstSwitch::Version},
        {{"-V=1"}, FirstSwitch::None},         {{"-t", "/tmp"}, FirstSwitch::Screenshot},
        {{"-U"}, FirstSwitch::Uninstall},      {{"--brightness=5", "-h"}, FirstSwitch::None},
        {{"-i", "a.tga", "-v"}, FirstSwitch::None}, {{"h"}, FirstSwitch::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindFirstSwitch(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

TEST(HelpTest, HelpNamesTheProgramItRunsAs)
{
    const QStringList lines = HelpLines("converter");
    ASSERT_EQ(lines.size(), 36);
    EXPECT_EQ(lines[1], "Usage: converter -i <filename> [options]");
    // This suite runs as cli_tests.
    EXPECT_EQ(ProgramBaseName(), "cli_tests");
}

// The manual page documents every option with every keyword it accepts, and
// no option the table lacks.
TEST(HelpTest, ManualPageCoversTheOptionTable)
{
    QFile page(MORVALE_SOURCE_DIR "/docs/morvale.1");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // Plain text: groff's escaped minus signs as "-", fonts dropped.
    QString text = QString::fromUtf8(page.readAll());
    // A bold option in the source reads \fB\-\-width\fR; after both replacements it is --width,
    // which the patterns below can find.
    text.replace("\\-", "-").remove(QRegularExpression("\\\\f[BIRP]"));
    for (const OptionRow &row : OptionTable) {
        const QString name = QString::fromLatin1(row.longName).toLower();
        // The name must stand on the line right after .TP. The tail \b[^-] keeps a short name from
        // matching a longer one: --width is not found in --width-unit, because a minus sign
        // follows the word boundary.
        const QRegularExpression heading("^\\.TP\\n[^\\n]*" + QRegularExpression::escape(name) + "\\b[^-]",
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = heading.match(text);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        if (!row.keywords)
            continue;
        // The paragraph of the option lists its keywords.
        const qsizetype end = text.indexOf("\n.TP\n", match.capturedEnd());
        // For the last entry indexOf gives -1; the length turns negative and mid takes the rest of
        // the page.
        const QString paragraph = text.mid(match.capturedStart(), end - match.capturedStart());
        for (const Keyword &keyword : *row.keywords)
            EXPECT_TRUE(paragraph.contains(QString::fromLatin1(keyword.word).toLower()))
                << name.toStdString() << " " << keyword.word;
    }
    // The way back: the lazy match captures the first long name of each entry. The table holds its
    // names in capitals, hence toUpper before the lookup.
    const QRegularExpression longName("^\\.TP\\n[^\\n]*?(--[a-z0-9-]+)", QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : longName.globalMatch(text)) {
        const QString name = match.captured(1);
        const bool switchOnly = name == "--help" || name == "--version";
        EXPECT_TRUE(switchOnly || FindOption(name.toUpper())) << name.toStdString();
    }
}

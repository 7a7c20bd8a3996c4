/*
 * Checks how command-line text becomes settings, from the bottom layer up: cutting one argument
 * into name and value, turning number text into integers and floats, then parsing whole argument
 * lists. The parse tests go through Parse, which renews the command-line state and hands back an
 * outcome with the error, the reason and the ignored words. What the options set is read from the
 * shared globals Settings, ConversionJob and RunSwitches, so a check on them must stand before the
 * next call of Parse.
 */
#include "cli/arguments.h"
#include "cli/option_parser.h"
#include "cli/option_table.h"
#include "engine/records/job_record.h"
#include "resources/number_reader.h"
#include "cli_state.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

ParseOutcome Parse(const QStringList &arguments)
{
    // The globals outlive a parse, so without this a leftover would spoil the next check: one test
    // below ends a parse with commandLineRun at 1 and expects 0 after the next.
    FreshCommandLineState();
    return ParseArguments(arguments);
}

// The file lives in the caller's QTemporaryDir and is removed with it, so the folder must outlive
// the parses that read the returned path.
QString WriteProfile(const QTemporaryDir &folder, const QByteArray &text)
{
    const QString path = folder.filePath("profile.ini");
    WriteBytes(path, text);
    return path;
}

} // namespace

TEST(ArgumentsTest, NamesAndValues)
{
    struct Case {
        const char *argument;
        const char *option;
        const char *value;
    };
    // A name is trimmed and upper-cased, and a value keeps its case. Only the first "=" of a "--"
    // argument splits it, so "--wm-text=a=b" has the value "a=b". A single-dash argument is not
    // split: "-i=a.tga" is name and value as a whole. A plain word has an empty name and is its
    // own value.
    const Case cases[] = {
        {"  --Jpg-Quality=90 ", "--JPG-QUALITY", "90"},
        {"--wm-text=a=b", "--WM-TEXT", "a=b"},
        {"--help", "--HELP", "--help"},
        {"-i=a.tga", "-I=A.TGA", "-i=a.tga"},
        {"-d", "-D", "-d"},
        {"a.tga", "", "a.tga"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const QStringList arguments{QString::fromLatin1(c.argument)};
        EXPECT_EQ(ArgOption(arguments, 0), c.option) << c.argument;
        EXPECT_EQ(ArgValue(arguments, 0), c.value) << c.argument;
    }
    // An index equal to the list's length gives empty text for both, so a caller may look one past
    // the last argument.
    EXPECT_EQ(ArgOption({"-i"}, 1), "");
    EXPECT_EQ(ArgValue({"-i"}, 1), "");
}

TEST(ArgumentsTest, QuoteJoiningConsumesUpToTheClosingQuote)
{
    const QStringList arguments{"--wm-text=\"Hello", "big", "world\"", "tail"};
    qsizetype index = 0;
    // The index goes in by reference and comes back at the last argument used: from 0 to 2 here,
    // which leaves "tail" at 3 unread. The quotes are still in the result; taking them off is a
    // separate step.
    EXPECT_EQ(QuoteJoin(arguments, index, ArgValue(arguments, 0)), "\"Hello big world\"");
    EXPECT_EQ(index, 2);

    const QStringList unclosed{"\"a", "b"};
    index = 0;
    // With no closing quote the join runs to the end of the list and leaves the index on the last
    // argument, 1, not past it.
    EXPECT_EQ(QuoteJoin(unclosed, index, unclosed[0]), "\"a b");
    EXPECT_EQ(index, 1);

    // Repeated quotes go from both ends, but one inside the text stays.
    EXPECT_EQ(StripQuotes("\"\"x\"y\"\""), "x\"y");
}

TEST(NumberReaderTest, Integers)
{
    struct Case {
        const char *text;
        int32_t value;
    };
    // "$" marks hexadecimal and "%" binary, and reading stops at the first character that is no
    // digit of the base: "%102" reads 10 and gives 2. Too large a number wraps to its low 32 bits,
    // so 4294967297, which is 2^32 + 1, gives 1.
    const Case cases[] = {
        {"42", 42},       {" \t-7", -7},    {"+3", 3},           {"$50", 80},   {"$fF", 255},
        {"-$10", -16},    {"%101", 5},      {"%102", 2},         {"12abc", 12}, {"abc", 0},
        {"", 0},          {"$", 0},         {"4294967297", 1},   {"2147483648", std::numeric_limits<int32_t>::min()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumberReaderTest, WideIntegers)
{
    struct Case {
        const char *text;
        int64_t value;
    };
    // The same forms in 64 bits: 4102444800 no longer wraps, while 18446744073709551617, which is
    // 2^64 + 1, still does and gives 1.
    const Case cases[] = {
        {"4102444800", 4102444800}, {"-$100000000", -4294967296}, {"%1", 1}, {"x", 0},
        {"18446744073709551617", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseInteger64(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumberReaderTest, BoundedIntegersTakeTheNearestEndInsteadOfWrapping)
{
    // "4294967297" with the range 1 to 100 must give 100; a 32-bit wrap would give 1, which lies
    // in the range and would pass unnoticed. Text without a number counts as 0 and is then moved
    // to the nearest end: "abc" gives 1 in 1 to 100, and "-0" gives -1 in -10 to -1.
    const struct {
        const char *text;
        int64_t minimum;
        int64_t maximum;
        int64_t value;
    } cases[] = {
        {"99999999999", 0, INT32_MAX, INT32_MAX},
        {"4294967297", 1, 100, 100},
        {"123456789012345678901234567890", INT64_MIN, INT64_MAX, INT64_MAX},
        {"-123456789012345678901234567890", INT64_MIN, INT64_MAX, INT64_MIN},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
        {"-5", 1, 50, 1},
        {"-5", -100, 100, -5},
        {"$FF", 0, 1000, 255},
        {"  42abc", 1, 100, 42},
        {"abc", 1, 100, 1},
        {"-0", -10, -1, -1},
        {"7", -10, -1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseBoundedInteger(QString::fromLatin1(c.text), c.minimum, c.maximum), c.value) << c.text;
}

TEST(NumberReaderTest, Decimals)
{
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char *text;
        float value;
    };
    // The longest number at the start counts. "1e" has no exponent digits and stays 1, "1,5" stops
    // at the comma whatever the locale, and "1e400" is beyond a float and becomes infinity.
    const Case cases[] = {
        {"9.99", 9.99f}, {"+Infinity", infinity}, {"-INFINITY", -infinity}, {"  -2.5x", -2.5f},
        {"1e1", 10.0f},  {"1e", 1.0f},            {".5", 0.5f},             {"5.", 5.0f},
        {"abc", 0.0f},   {"", 0.0f},              {"1e400", infinity},      {"1,5", 1.0f},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseDecimal(QString::fromLatin1(c.text)), c.value) << c.text;
    // NaN is unequal even to itself, so these two cannot stand in the table, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(ParseDecimal("nan")));
    EXPECT_TRUE(std::isnan(ParseDecimal("NaN")));
}

TEST(ParseTest, MalformedValuesAreParseErrors)
{
    // For "-i" and "-o" a following word that begins with "-" is no value, so "-o" fails here
    // instead of taking "-i" as its folder. After "=" only "--" is refused, because
    // "--brightness=-20" is a valid negative number.
    const QStringList cases[] = {
        {"-i"},
        {"--input"},
        {"--input="},
        {"-i", "-x.tga"},
        {"--brightness=--20"},
        {"--jpg-quality"},
        {"-o", "-i", "a.tga"},
        {"--wm-text="},
    };
    for (const QStringList &arguments : cases)
        EXPECT_EQ(Parse(arguments).error, "Incorrect number of parameters") << arguments.join(' ').toStdString();
}

TEST(ParseTest, AFailingValueSetsNoSwitch)
{
    // An option such as "--width" sets both a number and the switch that turns its step on. The
    // switch may change only once the value has been accepted; otherwise a refused option would
    // still start a resize. Each case checks all six switches, so one set in another group shows
    // too.
    const QStringList cases[] = {
        {"--width="},     {"--height"},      {"--rotation=--90"}, {"--gamma="},
        {"--threshold"},  {"--fr-solid-top="}, {"--wm-text="},     {"--wm-image"},
    };
    for (const QStringList &arguments : cases) {
        EXPECT_NE(Parse(arguments).error, "") << arguments.join(' ').toStdString();
        const SettingsRecord &s = Settings;
        EXPECT_EQ(s.TransformSettings.doImageResize, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(s.TransformSettings.doImageRotation, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(s.AdjustmentSettings.doImageColorCorrection, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(s.AdjustmentSettings.doImageThreshold, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(s.FrameSettings.doFrame, DoFrame::None) << arguments.join(' ').toStdString();
        EXPECT_EQ(s.WatermarkSettings.doWatermark, DoWatermark::None) << arguments.join(' ').toStdString();
    }
}

TEST(ParseTest, ValuesAndTheirForms)
{
    EXPECT_EQ(Parse({"--brightness=-20"}).error, "");
    EXPECT_EQ(Settings.AdjustmentSettings.imageBrightness, -20);

    EXPECT_EQ(Parse({"--jpg-quality=$50"}).error, "");
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 80);

    // The value of the argument after "-i" follows the same rule.
    Parse({"-i", "--anything=/pics/a.tga"});
    // The part after "=" is taken and "--anything" is dropped, so this argument passes although
    // "-x.tga" in the same place is refused.
    EXPECT_EQ(ConversionJob.commandLineInput, "/pics/a.tga");

    Parse({"-i", "\"/my", "pics/a", "b.tga\"", "-o", "\"out\""});
    // Three arguments become one path, joined by single spaces and freed of its quotes. That "-o"
    // is still read as an option shows that the parse goes on after the last joined word.
    EXPECT_EQ(ConversionJob.commandLineInput, "/my pics/a b.tga");
    EXPECT_EQ(ConversionJob.outputFolder, "out");

    // The conversion value is not joined, only stripped of its quotes.
    Parse({"-c", "\"jpg", "x\""});
    // Only "\"jpg" is the value; the word after it is left to be skipped as a stray.
    EXPECT_EQ(ConversionJob.conversionType, "jpg");

    Parse({"--wm-text=\"Hello", "big", "world\"", "--width=5"});
    EXPECT_EQ(Settings.WatermarkSettings.text, "Hello big world");
    EXPECT_EQ(Settings.TransformSettings.imageWidth, 5);

    // A flag ignores what follows its "=".
    Parse({"--flip-vertical=no"});
    EXPECT_EQ(Settings.TransformSettings.doImageFlipVertical, 1);
}

TEST(ParseTest, OptionsThatAreNotOptions)
{
    // Switches of the first argument, "-i=" forms and stray words are skipped.
    EXPECT_EQ(Parse({"-i=a.tga", "stray", "-h", "--unknown=1", "-x"}).error, "");
    // "-i=a.tga" is one unsplit name that matches no option, so it neither asks for a run nor
    // gives an input.
    EXPECT_EQ(ConversionJob.commandLineRun, 0);
    EXPECT_EQ(ConversionJob.commandLineInput, "");

    // The input flag is set even when its value then fails.
    EXPECT_NE(Parse({"-i"}).error, "");
    EXPECT_EQ(ConversionJob.commandLineRun, 1);
}

TEST(ParseTest, LaterWatermarkKindWins)
{
    Parse({"--wm-text=A", "--wm-image=b.png"});
    // Both options write the one field doWatermark, so the kind read last stands.
    EXPECT_EQ(Settings.WatermarkSettings.doWatermark, DoWatermark::Image);
    Parse({"--wm-image=b.png", "--wm-text=A"});
    EXPECT_EQ(Settings.WatermarkSettings.doWatermark, DoWatermark::Text);
}

TEST(ParseTest, ProfileAppliesWhereItStands)
{
    QTemporaryDir folder;
    const QString profile = WriteProfile(folder, "[CLI]\n--jpg-quality = 50\n");
    // The profile is applied at the moment the parse reaches it: 50 is overwritten by the later
    // 80, and in the reverse order 80 by 50.
    Parse({"--profile=" + profile, "--jpg-quality=80"});
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 80);
    Parse({"--jpg-quality=80", "--profile=" + profile});
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 50);

    // A quoted path may span arguments.
    const QString spaced = folder.filePath("my profile.ini");
    QFile::copy(profile, spaced);
    // The path is cut at its first space only. Further spaces in the temporary folder's path stay
    // inside the second argument, so joining the two with one space restores it exactly.
    const QString firstWord = spaced.section(' ', 0, 0);
    const QString rest = spaced.section(' ', 1);
    EXPECT_EQ(Parse({"--profile=\"" + firstWord, rest + "\""}).error, "");
    // A fresh state holds 95, so 50 can only have come from the profile with the space in its
    // name.
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 50);
}

TEST(ParseTest, MissingProfileStopsTheParse)
{
    QTemporaryDir folder;
    const ParseOutcome outcome =
        Parse({"-q", "--profile=" + folder.filePath("missing.ini"), "--jpg-quality=10", "-p"});
    EXPECT_EQ(outcome.error, "Invalid profile file");
    // 95 is the value without any option: "--jpg-quality=10" stands after the failing profile and
    // is not applied. "-q" stands before it and counts.
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 95);
    EXPECT_TRUE(outcome.quiet);
    // A pause after the failing option does not count.
    EXPECT_FALSE(outcome.pause);

    // The failing "-i" comes after "-p" here, so the pause asked for before the failure is kept.
    EXPECT_TRUE(Parse({"-p", "-i"}).pause);
}

TEST(ParseTest, InputsStandAnywhereInTheirOrder)
{
    const ParseOutcome outcome =
        Parse({"b.tga", "-i", "a.tga", "--width=5", "c.lst", "-i", "d.TGA", "x.png", "--jpg-qualty=90", "-v"});
    EXPECT_EQ(outcome.error, "");
    // Values of "-i" and free-standing names share one list in command-line order, and "d.TGA"
    // shows that the extension's case does not matter. Ignored words are reported but leave the
    // error empty.
    EXPECT_EQ(RunSwitches.inputs, QStringList({"b.tga", "a.tga", "c.lst", "d.TGA"}));
    EXPECT_EQ(ConversionJob.commandLineInput, "b.tga");
    EXPECT_EQ(outcome.ignored, QStringList({"morvale: x.png: not a Targa or list file, ignored",
                                            "morvale: --jpg-qualty=90: unknown option, ignored",
                                            "morvale: -v: counts only as the first argument, ignored"}));

    // After "--" nothing is an option; an input there makes a run of its own.
    const ParseOutcome ended = Parse({"--width=5", "--", "-a.tga", "--height=5", "--", "-q"});
    EXPECT_EQ(ended.error, "");
    EXPECT_FALSE(ended.quiet);
    // No "-i" was given; the input after "--" alone asks for the run. The second "--" is already
    // an ordinary word and is reported like one.
    EXPECT_EQ(ConversionJob.commandLineRun, 1);
    EXPECT_EQ(RunSwitches.inputs, QStringList{"-a.tga"});
    EXPECT_EQ(Settings.TransformSettings.imageHeight, 0);
    EXPECT_EQ(ended.ignored, QStringList({"morvale: --height=5: not a Targa or list file, ignored",
                                          "morvale: --: not a Targa or list file, ignored",
                                          "morvale: -q: not a Targa or list file, ignored"}));

    // Without an input option, input names alone open the window.
    Parse({"a.tga", "b.tga"});
    EXPECT_EQ(ConversionJob.commandLineRun, 0);
}

TEST(ParseTest, ARefusedValueNamesTheOptionAndWhy)
{
    // The word after an option is quoted in the reason only if it could have been the value: "90"
    // is, but "-q" begins with a dash, so that reason shows the placeholder VALUE instead.
    const struct {
        QStringList arguments;
        const char *reason;
    } cases[] = {
        {{"-i", "a.tga", "--jpg-quality", "90"},
         "morvale: --jpg-quality 90: the value goes after \"=\", as in --jpg-quality=90"},
        {{"--jpg-quality"}, "morvale: --jpg-quality: needs a value after \"=\", as in --jpg-quality=VALUE"},
        {{"--input", "a.tga"}, "morvale: --input a.tga: the value goes after \"=\", as in --input=a.tga"},
        {{"--output", "-q"}, "morvale: --output: needs a value after \"=\", as in --output=VALUE"},
        {{"-i"}, "morvale: -i: needs a value after it"},
        {{"--input="}, "morvale: --input=: the value is empty"},
        {{"-i", "-x.tga"},
         "morvale: -i -x.tga: the value begins with \"-\"; a file of such a name is given as ./-x.tga or after --"},
        {{"--brightness=--20"}, "morvale: --brightness=--20: the value begins with \"--\""},
        {{"--profile=/nonexistent/p.ini"}, "morvale: profile file /nonexistent/p.ini: no such file"},
        {{"--profile=/"}, "morvale: profile file /: is a folder"},
    };
    for (const auto &c : cases) {
        const ParseOutcome outcome = Parse(c.arguments);
        // The short error differs between a bad value and a bad profile, so only its presence is
        // checked; the exact wording is checked on the reason.
        EXPECT_NE(outcome.error, "") << c.reason;
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

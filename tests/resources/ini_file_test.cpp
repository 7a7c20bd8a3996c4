/*
 * Checks the INI reader and writer on text in memory and on files in temporary folders. The
 * parsing tests hand raw bytes to ParseIniText and look the results up through ValueOf, so the
 * parser and FindIniValue are tested as a pair. The number tests call the ParseIni number
 * functions directly on UTF-16 literals. The writing tests go the other way, from an IniDocument
 * to bytes or to a file, and read the result back with the same parser. Documents and folders are
 * local to each test, so the order of the tests does not matter.
 */
#include "resources/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Turns the null pointer for an absent key into "<missing>", so that a comparison can tell an
// absent key from one present with an empty value, and a failed lookup fails the test instead of
// crashing it.
QString ValueOf(const IniDocument &document, const char *group, const char *key)
{
    const QString *value = FindIniValue(document, group, key);
    return value == nullptr ? QStringLiteral("<missing>") : *value;
}

} // namespace

TEST(IniParseTest, ReadsGroupsKeysAndValuesAcrossLineEndsAndComments)
{
    // Mixes CRLF, LF and a lone CR. The Beta line ends in "\r" alone, so Gamma is found only if a
    // bare CR ends a line too.
    const QByteArray text =
        "; leading comment\r\n"
        "orphan = before any group\n"
        "[First]\r\n"
        "  Alpha = one  \r\n"
        "\tBeta\t=\ttwo words\t\r"
        "Gamma=3\n"
        "; Delta = commented out\n"
        "no equals sign here\n"
        "Empty =\n"
        "Tabs = a\tb\n"
        "Equals = x = y\n"
        "[Second\r\n"
        "Alpha = other";
    const IniDocument document = ParseIniText(text);
    // An ASSERT, because the next lines index both groups and would run past the end if fewer were
    // parsed.
    ASSERT_EQ(document.groups.size(), 2u);
    EXPECT_EQ(document.groups[0].name, "First");
    EXPECT_EQ(document.groups[1].name, "Second");  // no "]": the rest of the line

    EXPECT_EQ(ValueOf(document, "First", "Alpha"), "one");
    EXPECT_EQ(ValueOf(document, "First", "Beta"), "two words");
    EXPECT_EQ(ValueOf(document, "First", "Gamma"), "3");
    EXPECT_EQ(ValueOf(document, "First", "Delta"), "<missing>");
    EXPECT_EQ(ValueOf(document, "First", "Empty"), "");
    // Blanks are trimmed at the ends of a value only; the tab inside it stays.
    EXPECT_EQ(ValueOf(document, "First", "Tabs"), "a\tb");
    // The first equals sign splits key from value, and later ones belong to the value.
    EXPECT_EQ(ValueOf(document, "First", "Equals"), "x = y");
    EXPECT_EQ(ValueOf(document, "First", "orphan"), "<missing>");
    EXPECT_EQ(ValueOf(document, "Second", "Alpha"), "other");  // no final line end
    EXPECT_EQ(ValueOf(document, "Third", "Alpha"), "<missing>");
}

TEST(IniParseTest, FirstGroupAndFirstKeyWinAndMatchingIgnoresAsciiCase)
{
    // The key appears with 80, 70 and 60. The lookup below must give 80, the first key of the
    // first matching group.
    const IniDocument document = ParseIniText(
        "[Output]\nJPG Quality = 80\njpg quality = 70\n"
        "[output]\nJPG Quality = 60\nOnly Here = 1\n");
    EXPECT_EQ(ValueOf(document, "OUTPUT", "jpg QUALITY"), "80");
    // A key of a later group of the same name is never seen.
    EXPECT_EQ(ValueOf(document, "Output", "Only Here"), "<missing>");

    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"Image Gamma", u"iMAGE gAMMA"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"Image", u"Images"));
    // Only ASCII letters fold.
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u00C9t\u00E9", u"\u00E9t\u00E9"));
}

TEST(IniParseTest, DecodesUtf8AfterAByteOrderMarkAndLatin1Otherwise)
{
    // An empty line follows the mark, as in the output of FormatIniText, and must not hide the
    // group header.
    const QByteArray utf8 = "\xEF\xBB\xBF\r\n[G]\r\nK = caf\xC3\xA9\r\n";
    EXPECT_EQ(ValueOf(ParseIniText(utf8), "G", "K"), QString::fromUtf8("caf\xC3\xA9"));

    // Byte E9 is U+00E9 in Latin-1, which the expected text spells as C3 A9 in UTF-8.
    const QByteArray latin1 = "[G]\r\nK = caf\xE9\r\n";
    EXPECT_EQ(ValueOf(ParseIniText(latin1), "G", "K"), QString::fromUtf8("caf\xC3\xA9"));
    // The same UTF-8 bytes without the mark read as two Latin-1 characters.
    EXPECT_EQ(ValueOf(ParseIniText("[G]\nK = caf\xC3\xA9\n"), "G", "K"), QString::fromUtf8("caf\xC3\x83\xC2\xA9"));
}

TEST(IniNumberTest, IntegersReadUpToTheFirstOtherCharacter)
{
    // Leading blanks and one sign are accepted, but "- 5" gives 0 because a blank follows the
    // sign. Numbers beyond 64 bits stop at the nearest limit instead of wrapping.
    const struct {
        const char16_t *text;
        int64_t value;
    } cases[] = {
        {u"95", 95},         {u"  -12", -12},      {u"+7", 7},
        {u"\t42abc", 42},    {u"abc", 0},          {u"", 0},
        {u"- 5", 0},         {u"3.9", 3},          {u"0017", 17},
        {u"99999999999999999999", std::numeric_limits<int64_t>::max()},
        {u"-99999999999999999999", std::numeric_limits<int64_t>::min()},
        {u"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {u"1798754400", 1798754400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << QString::fromUtf16(c.text).toStdString();

    // The 32-bit reader clamps as well; keeping the low 32 bits of 5000000000 would give 705032704
    // instead.
    EXPECT_EQ(ParseIniInteger32(u"5000000000"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ParseIniInteger32(u"-5000000000"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ParseIniInteger32(u"-2147483648"), std::numeric_limits<int32_t>::min());
}

TEST(IniNumberTest, EightBitFieldsKeepTheLowEightBits)
{
    // Here values wrap instead of clamping: 300 is 256 + 44 and gives 44, and -129 + 256 gives
    // 127.
    const struct {
        const char16_t *text;
        int8_t value;
    } cases[] = {
        {u"1", 1}, {u"127", 127}, {u"128", -128}, {u"255", -1}, {u"256", 0}, {u"300", 44}, {u"-1", -1},
        {u"-129", 127},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseIniInteger8(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(IniNumberTest, FloatsReadFractionAndExponentAndStopAtOtherCharacters)
{
    // Digits are needed on one side of the point only, and an exponent without digits is dropped,
    // so "2e+" reads as 2. "0x10" stops at the x after reading 0, and the words "inf" and "nan"
    // count as no number.
    const struct {
        const char16_t *text;
        double value;
    } cases[] = {
        {u"1.000000", 1.0}, {u" 2.5", 2.5},   {u"-0.25", -0.25}, {u"+3", 3.0},
        {u"1.5e2", 150.0},  {u"1.5E-1", 0.15}, {u"2e", 2.0},     {u"2e+", 2.0},
        {u"7.", 7.0},       {u".5", 0.5},      {u"1,5", 1.0},    {u"1.2.3", 1.2},
        {u"abc", 0.0},      {u"", 0.0},        {u".", 0.0},      {u"-", 0.0},
        {u"inf", 0.0},      {u"nan", 0.0},     {u"0x10", 0.0},   {u"1e-999", 0.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ParseIniFloat(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(std::isinf(ParseIniFloat(u"1e999")));
}

TEST(IniWriteTest, FormatsTheProductLayoutAndReadsBack)
{
    IniDocument document;
    document.groups.push_back({"General", {{"CFG", "17"}, {"Language", "\u00E9n"}}});
    document.groups.push_back({"Window", {}});
    // The layout is a byte order mark, an empty line, then the groups, each closed by a "; " line
    // even when it has no keys.
    const QByteArray bytes = FormatIniText(document);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF\r\n[General]\r\nCFG = 17\r\nLanguage = \xC3\xA9n\r\n; \r\n"
                                "[Window]\r\n; \r\n"));

    const IniDocument back = ParseIniText(bytes);
    ASSERT_EQ(back.groups.size(), 2u);
    EXPECT_EQ(ValueOf(back, "General", "Language"), "\u00E9n");
    // The closing "; " line must read back as a comment and not as a key.
    EXPECT_TRUE(back.groups[1].keys.empty());
}

TEST(IniWriteTest, WriteReplacesTheFileWholeAndAFailedWriteKeepsTheOldOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("settings.ini");
    IniDocument first;
    first.groups.push_back({"G", {{"K", "first"}}});
    ASSERT_TRUE(WriteIniFile(path, first));
    IniDocument read;
    ASSERT_TRUE(ReadIniFile(path, read));
    EXPECT_EQ(ValueOf(read, "G", "K"), "first");

    // A path below a plain file cannot be written.
    EXPECT_FALSE(WriteIniFile(path + "/below.ini", first));
    EXPECT_FALSE(ReadIniFile(folder.filePath("missing.ini"), read));
    // Lists the folder after the good write, the failed write and the failed read: a visible
    // temporary file left by one of them would be an extra entry here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"settings.ini"});
}

TEST(IniReadTest, AnEndlessDeviceOrAnOversizedFileIsRefused)
{
    IniDocument read;
    // The device never reports an end, so a reader that waits for one would not return.
    EXPECT_FALSE(ReadIniFile(QStringLiteral("/dev/zero"), read));

    QTemporaryDir folder;
    const QString path = folder.filePath("huge.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing data, one byte above the limit; the limit itself is still
    // accepted below.
    ASSERT_TRUE(file.resize(kMaxIniFileBytes + 1));
    file.close();
    EXPECT_FALSE(ReadIniFile(path, read));
    ASSERT_TRUE(QFile::resize(path, kMaxIniFileBytes));
    EXPECT_TRUE(ReadIniFile(path, read));
}

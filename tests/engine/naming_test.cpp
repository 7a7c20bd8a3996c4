/*
 * Checks how an output file gets its name: a mask is expanded with facts about the run and the
 * file, or one placeholder is replaced in a free text, and the name is joined to the output
 * folder. The fixture fills a run record and a file record with fixed values, which the expected
 * names rest on. The tests then alter masks, counters or paths in those records and call the
 * naming functions on them. Such changes last until the test ends, so a later check sees what an
 * earlier row left behind.
 */
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/output/naming.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class NamingTest : public ::testing::Test {
protected:
    RunRecord run;
    FileJobRecord job;  // the file's facts the placeholders show

    void SetUp() override
    {
        run = RunRecord{DefaultSettings(false), RunJobRecord{}, nullptr, nullptr};
        job = FirstFileJob(run.job);
        run.job.outputFolder = QStringLiteral("/out/");
        run.job.conversionType = QStringLiteral("jpg");
        job.inputPath = QStringLiteral("/pics/Photo.Final.TGA");
        job.outputBpp = 24;
        job.resultWidth = 800;
        job.resultHeight = 600;
        // Because these two numbers differ, a mix-up of %rnd% and %n% would show: 00042 against
        // 00001.
        job.randomNumber = 42;
        job.fileCounter = 1;
    }

    // Overwrites the mask and input path in the fixture and leaves the counter, sizes and depth as
    // SetUp made them.
    QString NameFor(const QString &mask, const QString &inputPath)
    {
        run.settings.AdvancedSettings.filenameMask = mask;
        job.inputPath = inputPath;
        return ExpandFilenameMask(run, job);
    }
};

struct MaskCase {
    const char *mask;
    const char *inputPath;
    const char *expected;
};

TEST_F(NamingTest, MasksExpandEveryNonClockPlaceholder)
{
    // An empty mask gives the same name as %filename%.%ext%. Placeholder names match in either
    // case, and [u], [l] and [t] ask for upper, lower and title case, so pHOTO becomes Photo. Case
    // mapping may lengthen a name (straße to STRASSE) and must treat a surrogate pair as one
    // letter. In the last row %n% stands before %filename% in the mask, yet the %N% brought in by
    // the file name is still expanded: the order of replacement does not follow the order in the
    // mask.
    const MaskCase cases[] = {
        // The input's own case survives; only the literal text is lower-cased.
        {"%filename%.%ext%", "/pics/Photo.Final.TGA", "Photo.Final.jpg"},
        {"", "/pics/Photo.Final.TGA", "Photo.Final.jpg"},
        {"Img_%N%_%ext[u]%", "/pics/a.tga", "img_00001_JPG"},
        {"%filename[t]%.%ext%", "/pics/pHOTO.tga", "Photo.jpg"},
        {"%FILENAME[U]%-%Filename[L]%.%ext[t]%", "/pics/MiXed.tga", "MIXED-mixed.Jpg"},
        {"%width%x%height%_%bpp%.%ext%", "/pics/a.tga", "800x600_24.jpg"},
        {"%rnd%", "/pics/a.tga", "00042"},
        {"%filename%%filename%", "/pics/ab.tga", "abab"},
        {"%unknown%_%filename%", "/pics/a.tga", "%unknown%_a"},
        {"no placeholders.TXT", "/pics/a.tga", "no placeholders.txt"},
        // Unicode case mapping of the file name and of the mask's literals.
        {"%filename[u]%", "/pics/straße.tga", "STRASSE"},
        {"%filename[l]%", "/pics/ÉCOLE.tga", "école"},
        {"%filename[t]%", "/pics/éLAN.tga", "Élan"},
        {"ÄÖ_%filename%", "/pics/x.tga", "äö_x"},
        {"%filename[t]%", "/pics/𐐨𐐀.tga", "𐐀𐐨"},
        {"%filename[t]%x", "/pics/.tga", "x"},
        // A value inserted by an earlier placeholder is searched by later ones.
        {"%filename%", "/pics/%EXT%_%n%.tga", "jpg_00001"},
        {"%n%_%filename%", "/pics/%N%.tga", "00001_00001"},
    };
    // The rows hold UTF-8, so fromLatin1 would break the non-ASCII names into wrong characters.
    for (const MaskCase &c : cases)
        EXPECT_EQ(NameFor(QString::fromUtf8(c.mask), QString::fromUtf8(c.inputPath)),
                  QString::fromUtf8(c.expected))
            << c.mask << " with " << c.inputPath;
}

TEST_F(NamingTest, ClockPlaceholdersGiveTheLocalTime)
{
    // %mm% is the month and %ii% the minutes, whereas in the Qt format below MM is the month and
    // mm the minutes.
    run.settings.AdvancedSettings.filenameMask = QStringLiteral("%yyyy%-%mm%-%dd% %hh%.%ii%.%ss%");
    const QString format = QStringLiteral("yyyy-MM-dd HH.mm.ss");
    // Retry when the clock ticks over during the expansion.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString before = QDateTime::currentDateTime().toString(format);
        const QString name = ExpandFilenameMask(run, job);
        // Equal readings before and after mean the expansion fell within that one second, so the
        // name can be compared exactly.
        if (before == QDateTime::currentDateTime().toString(format)) {
            EXPECT_EQ(name, before);
            return;
        }
    }
    FAIL() << "the clock never held still";
}

TEST_F(NamingTest, CountersArePaddedToFiveDigits)
{
    // Five digits is a minimum width: 1 is padded to 00001, while 123456 keeps its six digits.
    const struct {
        int32_t value;
        const char *expected;
    } cases[] = {{1, "00001"}, {99999, "99999"}, {123456, "123456"}};
    for (const auto &c : cases) {
        job.fileCounter = c.value;
        job.randomNumber = c.value;
        // Asking for %N% replaces the %n% in the text, as case is ignored, and leaves %RND% alone
        // because one call expands just the placeholder it is given.
        EXPECT_EQ(ExpandPlaceholder(QStringLiteral("%n%/%RND%"), QStringLiteral("%N%"), run, job),
                  QString::fromLatin1(c.expected) + QStringLiteral("/%RND%"));
        EXPECT_EQ(ExpandPlaceholder(QStringLiteral("%rnd%"), QStringLiteral("%rnd%"), run, job),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(NamingTest, ExpandPlaceholderKeepsTheTextsCaseAndIgnoresUnknownPlaceholders)
{
    // Unlike the expansion of a mask, this keeps the capitals of the literal text.
    const QString text = QStringLiteral("Made By %FileName% (%EXT%)");
    EXPECT_EQ(ExpandPlaceholder(text, QStringLiteral("%filename%"), run, job),
              QStringLiteral("Made By Photo.Final (%EXT%)"));
    EXPECT_EQ(ExpandPlaceholder(text, QStringLiteral("%nope%"), run, job), text);
    // An empty search string would match at every position in a QString, so an empty placeholder
    // has to return the text unchanged.
    EXPECT_EQ(ExpandPlaceholder(text, QString(), run, job), text);
}

TEST_F(NamingTest, FilenameBaseDropsOnlyTheLastExtension)
{
    // The folder is cut off before the extension is looked for; otherwise the dot in /pics.d/noext
    // would be taken for the start of an extension.
    const struct {
        const char *path;
        const char *expected;
    } cases[] = {
        {"/pics/a.b.tga", "a.b"}, {"/pics/noext", "noext"}, {"/pics.d/noext", "noext"},
        {"/pics/", ""},           {"", ""},                 {"/pics/.tga", ""},
        {"name.tga", "name"},     {"/pics/trailing.", "trailing"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FilenameBase(QString::fromLatin1(c.path)), QString::fromLatin1(c.expected))
            << c.path;
}

TEST_F(NamingTest, OutputPathKeepsTheRelativeFolderOnlyWhenAsked)
{
    run.settings.AdvancedSettings.filenameMask = QStringLiteral("%filename%.%ext%");
    job.inputPath = QStringLiteral("/pics/sub/a.tga");
    // The relative folder may come with or without its closing slash: sub/deeper still gives
    // /out/sub/deeper/a.jpg.
    const struct {
        int8_t keepSubfolders;
        const char *relativeFolder;
        const char *expected;
    } cases[] = {
        {0, "", "/out/a.jpg"},
        {1, "", "/out/a.jpg"},
        {0, "sub/", "/out/a.jpg"},
        {1, "sub/", "/out/sub/a.jpg"},
        {1, "sub/deeper", "/out/sub/deeper/a.jpg"},
    };
    for (const auto &c : cases) {
        run.settings.AdvancedSettings.keepSubfolders = c.keepSubfolders;
        job.relativeFolder = QString::fromLatin1(c.relativeFolder);
        EXPECT_EQ(OutputPathFor(run, job), QString::fromLatin1(c.expected))
            << int(c.keepSubfolders) << " " << c.relativeFolder;
    }
    // This overload takes a ready name instead of expanding the mask. It relies on the last row of
    // the table, which left keepSubfolders at 1 and the folder at sub/deeper, so a new last row
    // would change the expected path.
    EXPECT_EQ(OutputPathFor(QStringLiteral("given.jpg"), run, job), QStringLiteral("/out/sub/deeper/given.jpg"));
}

TEST_F(NamingTest, OnlyPlainNamesStayInTheOutputFolder)
{
    // Dots are refused when the whole name is "." or "..", which stand for folders; a name that
    // merely begins with two dots is accepted.
    const struct {
        const char *name;
        bool plain;
    } cases[] = {
        {"a.jpg", true},    {"..a.jpg", true}, {"...", true},  {".hidden", true},
        {"", false},        {".", false},      {"..", false},  {"../a.jpg", false},
        {"sub/a.jpg", false}, {"/abs", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPlainFileName(QString::fromLatin1(c.name)), c.plain) << c.name;
    // File system calls that take C strings would end the name at the null character, so a name
    // containing one is not plain.
    EXPECT_FALSE(IsPlainFileName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")));
    // A file name value can bring a separator in through a placeholder.
    EXPECT_FALSE(IsPlainFileName(NameFor(QStringLiteral("%filename%/x"), QStringLiteral("/p/a.tga"))));
}

} // namespace

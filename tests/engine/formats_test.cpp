/*
 * Checks the format tables, the input extensions derived from the product's lists, and the
 * conversion job's reset and output depth. The fixture resets the job before a test, which also
 * rebuilds the accepted extensions from InputExtensions. Job, settings and lists are shared
 * globals, so a test that changes one has to call the reset or preparing function again before the
 * derived values follow.
 */
#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/records/input_file_list.h"
#include "support/product_lists_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

class FormatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConversionJob();
    }
};

TEST_F(FormatsTest, TablesHoldEveryRow)
{
    EXPECT_EQ(InputFormatMap().size(), 79u);
    EXPECT_EQ(FormatTable().size(), 20u);
    EXPECT_EQ(InputFormatMap().at("targa").family, "tga");
    EXPECT_EQ(InputFormatMap().at("targa").description, "Truevision Targa");
    EXPECT_EQ(InputFormatMap().at("nef").family, "raw");
    const FormatTableEntry &jpg = FormatTable().at("jpg");
    EXPECT_EQ(jpg.formatId, 2);
    EXPECT_EQ(jpg.description, "JPEG File Format");
    EXPECT_EQ(jpg.allowedBpp, "8,24");
    EXPECT_EQ(FormatTable().at("tiff").allowedBpp, "1,4,8,24,32,48,96");
    EXPECT_EQ(FormatTable().at("webp").formatId, 35);
}

TEST_F(FormatsTest, AcceptedInputExtensionsAreExactlyTheTargaFamily)
{
    // Sorted in a copy, so the check does not depend on the order in which the extensions are
    // listed.
    QStringList accepted = AcceptedInputExtensions;
    accepted.sort();
    EXPECT_EQ(accepted, QStringList({"targa", "tga"}));
}

TEST_F(FormatsTest, MembershipLowerCasesTheExtension)
{
    EXPECT_TRUE(IsAcceptedInputFile("/pics/photo.TGA"));
    EXPECT_TRUE(IsAcceptedInputFile("/pics/photo.targa"));
    EXPECT_FALSE(IsAcceptedInputFile("/pics/photo.tif"));
    // The extension comes from the file name alone: a dot in a folder name does not count, and
    // neither does a bare name without a dot.
    EXPECT_FALSE(IsAcceptedInputFile("/pics.tga/photo"));
    EXPECT_FALSE(IsAcceptedInputFile("tga"));
}

TEST_F(FormatsTest, AnEmptyFamilyListGivesOneEmptyEntry)
{
    const ProductListsGuard productLists;
    InputExtensions.clear();
    // The reset has to follow the clear, as it is what derives the accepted list again. The single
    // empty entry it leaves must not let a Targa through.
    ResetConversionJob();
    EXPECT_EQ(AcceptedInputExtensions, QStringList({""}));
    EXPECT_FALSE(IsAcceptedInputFile("photo.tga"));
}

TEST_F(FormatsTest, RandomNumbersSpreadOverTheWholeRange)
{
    // Both start outside the range 1 to 99999, so the first draw replaces them.
    int32_t lowest = 100000;
    int32_t highest = 0;
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t number = NewRandomNumber();
        ASSERT_GE(number, 1);
        ASSERT_LE(number, 99999);
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
        seen.insert(number);
    }
    // With even draws, 999 of the 99999 numbers lie below 1000, so 2000 draws miss them all with a
    // chance of about 2 in a billion. The same holds above 99000. Around 20 repeats are expected,
    // far fewer than the 100 that would fail the last check.
    EXPECT_LT(lowest, 1000);
    EXPECT_GT(highest, 99000);
    EXPECT_GT(seen.size(), 1900u);  // a handful of repeats at most, as chance gives
}

TEST_F(FormatsTest, ResetRestartsTheCounterAndDrawsANewRandomNumber)
{
    ConversionJob.fileCounter = 42;
    ConversionJob.runMode = "DEBUG";
    bool changed = false;
    int32_t previous = ConversionJob.randomNumber;
    // A fresh draw may equal the previous one by chance, about once in 100000, so a single repeat
    // must not fail the test. The loop stops at the first change.
    for (int i = 0; i < 20 && !changed; ++i) {
        ResetConversionJob();
        EXPECT_GE(ConversionJob.randomNumber, 1);
        EXPECT_LE(ConversionJob.randomNumber, 99999);
        changed = ConversionJob.randomNumber != previous;
        previous = ConversionJob.randomNumber;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(ConversionJob.fileCounter, 1);
    EXPECT_EQ(ConversionJob.jobFileName, "untitled.wyb");
    EXPECT_EQ(ConversionJob.runMode, "DEBUG");  // reset leaves the run mode alone
    EXPECT_TRUE(ConversionJob.programFolder.endsWith('/'));
}

TEST_F(FormatsTest, PreparingTheOutputFormatReadsTheFormatsDepthSetting)
{
    LoadDefaultSettings(true);
    PrepareOutputFormat("jpg", Settings, ConversionJob);
    EXPECT_EQ(ConversionJob.formatId, 2);
    EXPECT_EQ(ConversionJob.outputBpp, 0);
    EXPECT_EQ(ConversionJob.autoBpp, 1);

    // The default depth gave 0 bits with autoBpp set; an explicit 8 must turn the automatic choice
    // off. The job takes the new depth when the format is prepared again.
    Settings.OutputSettings.jpgBpp = 8;
    PrepareOutputFormat("jpg", Settings, ConversionJob);
    EXPECT_EQ(ConversionJob.outputBpp, 8);
    EXPECT_EQ(ConversionJob.autoBpp, 0);
}

TEST_F(FormatsTest, ProductListsOfferOneFormatEach)
{
    EXPECT_EQ(InputExtensions, QStringList({"tga"}));
    EXPECT_EQ(OutputExtensions, QStringList({"jpg"}));
    for (const QString &extension : OutputExtensions)
        EXPECT_TRUE(FormatTable().count(extension));
}

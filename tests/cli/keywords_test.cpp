/*
 * Pins the translation between keywords and the numeric codes the settings store, in both
 * directions, and how options use it. LookupKeyword and KeywordName each work on one list; the
 * last test checks that CompressionKeywords, which gathers the words of five formats, agrees with
 * the lists of those formats.
 */
#include "cli/keywords.h"
#include "cli/option_parser.h"
#include "cli_state.h"

#include <gtest/gtest.h>

TEST(KeywordsTest, Lookup)
{
    struct Case {
        KeywordList list;
        const char *text;
        int code;
    };
    // Case does not matter, but the whole word does: 48 gives 5 and 48hs gives 4. A word the list
    // lacks, such as cubic, gives 0.
    const Case cases[] = {
        {ImageResizeAlgorithmKeywords, "Lanczos", 5},
        {ImageResizeAlgorithmKeywords, "LANCZOS", 5},
        {ImageResizeAlgorithmKeywords, "lanczos", 5},
        {ImageResizeAlgorithmKeywords, "cubic", 0},
        {RawLoadAsKeywords, "48", 5},
        {RawLoadAsKeywords, "48hs", 4},
        {FontEffectKeywords, "strikethrough", 0},
        {FontEffectKeywords, "strikethrought", 2},
        {WatermarkSizeKeywords, "anything", 0},
        {CompressionKeywords, "piz", 2},
        {CompressionKeywords, "zlib6", 2},
        {CompressionKeywords, "rle", 1},
        {CompressionKeywords, "logluv", 8},
        {WatermarkPositionKeywords, "bottomright", 8},
        {FileTimestampKeywords, "custom", 2},
        {JpgChromaKeywords, "", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LookupKeyword(c.list, QString::fromLatin1(c.text)), c.code) << c.text;
}

TEST(KeywordsTest, Names)
{
    struct Case {
        KeywordList list;
        int code;
        const char *name;
    };
    // A code without a word gives an empty name, as 1 does for the watermark sizes and -1 for the
    // JPEG modes.
    const Case cases[] = {
        {ImageResizeAlgorithmKeywords, 1, "bilinear"},
        {PngCompressionKeywords, 2, "zlib6"},
        {WatermarkPositionKeywords, 8, "bottomright"},
        {TiffCompressionKeywords, 1, "ccittfax3"},
        {DoFrameKeywords, 1, "solid"},
        {DoWatermarkKeywords, 2, "image"},
        {WatermarkSizeKeywords, 1, ""},
        {JpgSaveAsKeywords, -1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeywordName(c.list, c.code), c.name) << c.name;
}

TEST(KeywordsTest, OptionsUseTheirLists)
{
    FreshCommandLineState();
    // Words of another format count by their code: rle is 1 in CompressionKeywords, and 1 is
    // ccittfax3 for TIFF; piz is 2, which is Zlib6 for PNG. Unknown words such as huge and foo end
    // up as code 0.
    ParseArguments({"--tiff-compression= rle ", "--png-compression=piz", "--wm-text-size=huge",
                    "--resize-algorithm=foo"});
    EXPECT_EQ(Settings.OutputSettings.tiffCompression, TiffCompression::CcittFax3);
    EXPECT_EQ(KeywordName(TiffCompressionKeywords, static_cast<int>(Settings.OutputSettings.tiffCompression)),
              "ccittfax3");
    EXPECT_EQ(Settings.OutputSettings.pngCompression, PngCompression::Zlib6);
    EXPECT_EQ(Settings.WatermarkSettings.textSize, WatermarkSize::Fixed);
    EXPECT_EQ(Settings.TransformSettings.imageResizeAlgorithm, ImageResizeAlgorithm::Box);
}

TEST(KeywordsTest, CompressionListIsTheUnionOfTheFormatLists)
{
    const KeywordList formats[] = {BmpCompressionKeywords, TgaCompressionKeywords, ExrCompressionKeywords,
                                   PngCompressionKeywords, TiffCompressionKeywords};
    for (KeywordList list : formats)
        for (const Keyword &keyword : list)
            EXPECT_EQ(LookupKeyword(CompressionKeywords, keyword.word), keyword.code) << keyword.word;
    for (const Keyword &keyword : CompressionKeywords) {
        bool listed = false;
        // One code can carry different words, piz and zlib6 both being 2, so a word is listed as
        // soon as one format has it under its code. compare returns 0 for equal words, hence the
        // negation.
        for (KeywordList list : formats)
            listed = listed || !KeywordName(list, keyword.code).compare(QString::fromLatin1(keyword.word), Qt::CaseInsensitive);
        EXPECT_TRUE(listed) << keyword.word;
    }
}

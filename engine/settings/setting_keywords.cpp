/*
 * Pairs upper-case words with the integer codes of the enumerations in settings.h and publishes
 * each table as a span. The arrays stay private to this source file and the exported lists point
 * at them, so no table is copied. The combined compression list is computed instead, when the
 * program loads, by CompressionUnion; it must exist before the span over it is made, which the
 * order of the definitions ensures.
 */
#include "engine/settings/setting_keywords.h"

#include <cstring>
#include <vector>

namespace {

const Keyword kDdsLoadAs[] = {{"AUTO", 0}, {"BGRA", 1}, {"RGBA", 2}};
// The words are bit counts with one variant: 48HS is code 4 and 48 is code 5, matching Rgb48Hs and
// Rgb48 in RawLoadAs.
const Keyword kRawLoadAs[] = {{"AUTO", 0}, {"8", 1}, {"16", 2}, {"24", 3}, {"48HS", 4}, {"48", 5}};
const Keyword kFrameLoading[] = {{"ALL", 0}, {"FIRST", 1}, {"MIDDLE", 2}, {"LAST", 3}, {"RANDOM", 4}};
const Keyword kRawToneMapping[] = {{"NONE", 0}, {"LINEAR", 1}, {"AL", 2}, {"DRR", 3}, {"GD", 4}};
const Keyword kBmpColorTable[] = {{"AUTO", 0}, {"EXACT", 1}};
const Keyword kTiffColorModel[] = {{"RGB", 0}, {"CMYK", 1}, {"LAB", 2}};
const Keyword kJpgChroma[] = {{"NONE", 0}, {"LOW", 1}, {"MEDIUM", 2}, {"HIGH", 3}};
const Keyword kJpgSaveAs[] = {{"STANDARD", 0}, {"SIMPLE", 1}, {"OPTIMIZED", 2}, {"PROGRESSIVE", 3}};
const Keyword kImageRotationType[] = {{"SIMPLE", 0}, {"ADVANCED", 1}};
const Keyword kSizeUnit[] = {{"PIXELS", 0}, {"PERCENT", 1}};
const Keyword kImageResizeType[] = {{"ALLIMAGES", 0}, {"LARGEIMAGES", 1}};
const Keyword kImageResizeAlgorithm[] = {{"BOX", 0},     {"BILINEAR", 1},   {"BSPLINE", 2},
                                         {"BICUBIC", 3}, {"CATMULLROM", 4}, {"LANCZOS", 5}};
const Keyword kFontStyle[] = {{"REGULAR", 0}, {"BOLD", 1}, {"ITALIC", 2}, {"BOLDITALIC", 3}};
// The misspelt word is the accepted one.
const Keyword kFontEffect[] = {{"NONE", 0}, {"UNDERLINE", 1}, {"STRIKETHROUGHT", 2}};
const Keyword kTextAlignment[] = {{"LEFT", 0}, {"CENTER", 1}, {"RIGHT", 2}};
const Keyword kWatermarkBoundary[] = {{"IMAGE", 0}, {"FRAME", 1}};
// Codes run row by row, three to a row, so MIDDLERIGHT is 1 * 3 + 2 = 5.
const Keyword kWatermarkPosition[] = {{"TOPLEFT", 0},      {"TOPCENTER", 1},    {"TOPRIGHT", 2},
                                      {"MIDDLELEFT", 3},   {"MIDDLECENTER", 4}, {"MIDDLERIGHT", 5},
                                      {"BOTTOMLEFT", 6},   {"BOTTOMCENTER", 7}, {"BOTTOMRIGHT", 8}};
// A single word, so the catalogue gives this list a last code of 0.
const Keyword kWatermarkSize[] = {{"FIXED", 0}};
const Keyword kFileTimestamp[] = {{"CURRENT", 0}, {"ORIGINAL", 1}, {"CUSTOM", 2}};

const Keyword kBmpCompression[] = {{"NONE", 0}, {"RLE", 1}};
const Keyword kTgaCompression[] = {{"NONE", 0}, {"RLE", 1}};
const Keyword kExrCompression[] = {{"NONE", 0}, {"ZIP", 1}, {"PIZ", 2}, {"PXR24", 3}, {"B44", 4}};
const Keyword kPngCompression[] = {{"NONE", 0}, {"ZLIB1", 1}, {"ZLIB6", 2}, {"ZLIB9", 3}};
const Keyword kTiffCompression[] = {{"NONE", 0},     {"CCITTFAX3", 1},    {"CCITTFAX4", 2},
                                    {"PACKBITS", 3}, {"DEFLATE", 4},      {"ADOBEDEFLATE", 5},
                                    {"LZW", 6},      {"JPEG", 7},         {"LOGLUV", 8}};

const Keyword kDoFrame[] = {{"NONE", 0}, {"SOLID", 1}};
const Keyword kDoWatermark[] = {{"NONE", 0}, {"TEXT", 1}, {"IMAGE", 2}};

// Each word once, with the code of the first format that has it.
std::vector<Keyword> CompressionUnion()
{
    // Ends with 17 of the 22 entries given: four repeats of NONE and the RLE of TGA are dropped.
    std::vector<Keyword> all;
    // The order of the lists decides whose code a shared word keeps. The words shared now, NONE
    // and RLE, have the same code in each list that holds them; a new shared word with differing
    // codes would keep only the earliest one.
    for (KeywordList list : {KeywordList{kBmpCompression}, KeywordList{kTgaCompression},
                             KeywordList{kExrCompression}, KeywordList{kPngCompression},
                             KeywordList{kTiffCompression}}) {
        for (const Keyword &keyword : list) {
            bool known = false;
            // Words are compared by content, since equal literals in different tables need not
            // share an address.
            for (const Keyword &kept : all)
                known = known || std::strcmp(kept.word, keyword.word) == 0;
            if (!known)
                all.push_back(keyword);
        }
    }
    return all;
}

// Must stay above CompressionKeywords: variables of one source file are initialised from top to
// bottom, and a span taken before this vector is filled would be empty. It is constant because
// growing it could move the elements the span points at.
const std::vector<Keyword> kCompression = CompressionUnion();

} // namespace

// Catalogue rows keep the addresses of the list objects passed to Listed, so these have to be
// named variables that last for the whole run.
const KeywordList DdsLoadAsKeywords{kDdsLoadAs};
const KeywordList RawLoadAsKeywords{kRawLoadAs};
const KeywordList FrameLoadingKeywords{kFrameLoading};
const KeywordList RawToneMappingKeywords{kRawToneMapping};
const KeywordList BmpColorTableKeywords{kBmpColorTable};
const KeywordList TiffColorModelKeywords{kTiffColorModel};
const KeywordList JpgChromaKeywords{kJpgChroma};
const KeywordList JpgSaveAsKeywords{kJpgSaveAs};
const KeywordList ImageRotationTypeKeywords{kImageRotationType};
const KeywordList SizeUnitKeywords{kSizeUnit};
const KeywordList ImageResizeTypeKeywords{kImageResizeType};
const KeywordList ImageResizeAlgorithmKeywords{kImageResizeAlgorithm};
const KeywordList FontStyleKeywords{kFontStyle};
const KeywordList FontEffectKeywords{kFontEffect};
const KeywordList TextAlignmentKeywords{kTextAlignment};
const KeywordList WatermarkBoundaryKeywords{kWatermarkBoundary};
const KeywordList WatermarkPositionKeywords{kWatermarkPosition};
const KeywordList WatermarkSizeKeywords{kWatermarkSize};
const KeywordList FileTimestampKeywords{kFileTimestamp};
const KeywordList BmpCompressionKeywords{kBmpCompression};
const KeywordList TgaCompressionKeywords{kTgaCompression};
const KeywordList ExrCompressionKeywords{kExrCompression};
const KeywordList PngCompressionKeywords{kPngCompression};
const KeywordList TiffCompressionKeywords{kTiffCompression};
const KeywordList CompressionKeywords{kCompression};
const KeywordList DoFrameKeywords{kDoFrame};
const KeywordList DoWatermarkKeywords{kDoWatermark};

// The words that name enumeration codes: the command line's option values
// and the names the debug echo prints. Each list belongs to one enumeration
// of settings.h; the settings catalogue names the list of each field.
#pragma once

#include <span>

struct Keyword {
    const char *word;  // upper case
    int code;
};

using KeywordList = std::span<const Keyword>;

extern const KeywordList DdsLoadAsKeywords;
extern const KeywordList RawLoadAsKeywords;
extern const KeywordList FrameLoadingKeywords;
extern const KeywordList RawToneMappingKeywords;
extern const KeywordList BmpColorTableKeywords;
extern const KeywordList TiffColorModelKeywords;
extern const KeywordList JpgChromaKeywords;
extern const KeywordList JpgSaveAsKeywords;
extern const KeywordList ImageRotationTypeKeywords;
extern const KeywordList SizeUnitKeywords;
extern const KeywordList ImageResizeTypeKeywords;
extern const KeywordList ImageResizeAlgorithmKeywords;
extern const KeywordList FontStyleKeywords;
extern const KeywordList FontEffectKeywords;
extern const KeywordList TextAlignmentKeywords;
extern const KeywordList WatermarkBoundaryKeywords;
extern const KeywordList WatermarkPositionKeywords;
extern const KeywordList WatermarkSizeKeywords;
extern const KeywordList FileTimestampKeywords;

// Each output format's compression codes.
extern const KeywordList BmpCompressionKeywords;
extern const KeywordList TgaCompressionKeywords;
extern const KeywordList ExrCompressionKeywords;
extern const KeywordList PngCompressionKeywords;
extern const KeywordList TiffCompressionKeywords;

// The one list every compression option reads: the union of the formats'
// compression lists, so one word may stand for different codes of different
// formats (RLE is 1 for BMP, ZIP 1 for EXR).
extern const KeywordList CompressionKeywords;

// Set only as a side effect of other options; named by the debug echo.
extern const KeywordList DoFrameKeywords;
extern const KeywordList DoWatermarkKeywords;

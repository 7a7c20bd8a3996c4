// Keyword lists of option values: word to code for the parser, code to word
// for the debug echo.
#pragma once

#include <QString>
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
// One list shared by every compression option; several words share a code.
extern const KeywordList CompressionKeywords;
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

// Each format's own group of the compression list, for naming a stored code.
extern const KeywordList BmpCompressionKeywords;
extern const KeywordList TgaCompressionKeywords;
extern const KeywordList ExrCompressionKeywords;
extern const KeywordList PngCompressionKeywords;
extern const KeywordList TiffCompressionKeywords;

// Set only as a side effect of other options; named by the debug echo.
extern const KeywordList DoFrameKeywords;
extern const KeywordList DoWatermarkKeywords;

// Code of the word (compared in upper case); 0 when the list lacks it.
int LookupKeyword(KeywordList list, const QString &text);

// Lower-case word of a code; empty when the list has none for it.
QString KeywordName(KeywordList list, int code);

// Every command-line option and profile key: its names, the kind of value it
// takes and the fields it sets. How a value is read follows the field it
// goes to: its keyword list (from the settings catalogue) or its type.
#pragma once

#include "cli/keywords.h"
#include "engine/settings.h"

#include <QString>
#include <QStringList>
#include <span>
#include <variant>

enum class ValueKind {
    Flag,         // no value; sets its fixed fields
    Switch,       // a run switch: a flag the profile does not read
    Value,        // "=" value: a keyword, an integer, a decimal or (quote-joined) a text, by its field
    Count,        // "=" value: a whole number read without wrapping (cli/number_reader.h, ParseCount)
    Mask,         // a text value; in a profile its quotes are removed too
    Path,         // separate value, quote-joined
    Word,         // separate value, not joined
    ProfilePath,  // "=" value naming a profile file, applied at once
};

// Any field an option can write.
using FieldPointer = std::variant<std::monostate, int8_t *, int32_t *, LocalSeconds *, float *, QString *,
                                  DdsLoadAs *, FrameLoading *, RawLoadAs *, RawToneMapping *,
                                  BmpCompression *, BmpColorTable *, ExrCompression *, JpgChroma *,
                                  JpgSaveAs *, PngCompression *, TgaCompression *, TiffCompression *,
                                  TiffColorModel *, ImageRotationType *, SizeUnit *, ImageResizeType *,
                                  ImageResizeAlgorithm *, DoFrame *, DoWatermark *, FontStyle *,
                                  FontEffect *, TextAlignment *, WatermarkBoundary *,
                                  WatermarkPosition *, WatermarkSize *, FileTimestamp *>;

// A field set to a fixed code (or text) whenever its option is met.
struct FixedValue {
    FieldPointer field;
    int code = 1;
    const char *text = nullptr;
};

struct OptionRow {
    const char *shortName;   // "-I", or nullptr
    const char *longName;    // "--INPUT"
    ValueKind kind;
    FieldPointer field;      // receives the option's value
    FixedValue fixed[2] = {};
    const char *profileName = nullptr;  // the profile key where it is spelt otherwise
    // The words of a keyword value: the field's list in the settings
    // catalogue, unless the row names another.
    const KeywordList *keywords = nullptr;
};

// The run switches of one command line, and what it gives beyond the
// settings: the inputs after the input option's own value and the number of
// files converted side by side.
struct RunSwitchRecord {
    int8_t quiet = 0;
    int8_t pause = 0;
    QStringList furtherInputs;
    int32_t jobs = 0;
    int8_t jobsGiven = 0;
};
extern RunSwitchRecord RunSwitches;

// Every row; the bit-depth options come from the output format rows.
struct OptionTableRows {
    const OptionRow *begin() const;
    const OptionRow *end() const;
};
extern const OptionTableRows OptionTable;

// The row whose short or long name equals an upper-case option name.
const OptionRow *FindOption(const QString &name);

// The row a profile key (upper case) names; nullptr for keys the profile ignores.
const OptionRow *FindProfileKey(const QString &key);

// The key that names a row in a profile; empty when the profile does not read it.
QString ProfileKeyOf(const OptionRow &row);

// Store a number (or keyword code), a decimal or a text in a field.
void StoreCode(const FieldPointer &field, int64_t code);
void StoreDecimal(const FieldPointer &field, float value);
void StoreText(const FieldPointer &field, const QString &text);

// Sets the row's fixed fields.
void ApplyFixedValues(const OptionRow &row);

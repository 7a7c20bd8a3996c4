/*
 * Reads numbers from option text without ever reporting an error. Integers take the longest
 * readable prefix and wrap on overflow, with ReadInteger cutting down the result of ReadInteger64;
 * decimals go through the INI reader and saturate to infinity.
 */
#include "cli/number_reader.h"

#include "resources/ini_file.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Value of a digit in the given base, or -1.
int DigitValue(QChar c, int base)
{
    int value = -1;
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // A digit too large for the base ends the number: "2" in base 2 and "a" in base 10 both give
    // -1.
    return value < base ? value : -1;
}

qsizetype SkipBlanks(const QString &text, qsizetype i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

} // namespace

// Wraps beyond 32 bits: "4294967297" gives 1 and "4294967295" gives -1.
int32_t ReadInteger(const QString &text)
{
    // The low 32 bits of the 64-bit wrap are the 32-bit wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(ReadInteger64(text)));
}

// Accepts blanks, one sign, then "$" for hexadecimal or "%" for binary. "-$1F" runs 1, then 1 * 16
// + 15 = 31, and gives -31; "12abc" gives 12. Text without a leading digit gives 0, as does "- 5",
// since no blank may follow the sign.
int64_t ReadInteger64(const QString &text)
{
    qsizetype i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == QLatin1Char('%')) {
        base = 2;
        ++i;
    }
    // Unsigned arithmetic wraps instead of overflowing.
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            break;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    // Negating in unsigned arithmetic also covers a magnitude of 2^63, which a signed negation
    // could not.
    if (negative)
        magnitude = 0u - magnitude;
    return static_cast<int64_t>(magnitude);
}

float ReadDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    // These words must make up the whole trimmed text, in any letter case.
    if (trimmed.compare(QLatin1String("+Infinity"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<float>::infinity();
    if (trimmed.compare(QLatin1String("-Infinity"), Qt::CaseInsensitive) == 0)
        return -std::numeric_limits<float>::infinity();
    if (trimmed.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<float>::quiet_NaN();

    // The same readable prefix as the INI files' numbers.
    const double value = ParseIniFloat(text);
    // Values beyond the single-precision range saturate to an infinity.
    if (std::isinf(value) || std::fabs(value) > FLT_MAX)
        return value < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

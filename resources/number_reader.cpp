/*
 * Turns option text into numbers. ParseIntegerText scans the text once into a sign, a 64-bit
 * magnitude and an overflow flag, and the integer readers differ in how they narrow that result:
 * wrapping, clamping to a range, or giving 0. ParseDecimal takes its own path, first matching the
 * named values and then leaving the digits to ParseIniFloat. Nothing here reports an error, so a
 * caller cannot tell unreadable text from a written zero.
 */
#include "resources/number_reader.h"

#include "resources/ini_file.h"

#include <algorithm>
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
    // A digit too large for the base ends the number like any other character: "%102" reads as
    // binary 10, which is 2.
    return value < base ? value : -1;
}

qsizetype SkipBlanks(const QString &text, qsizetype i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

struct IntegerText {
    bool negative = false;
    uint64_t magnitude = 0;  // wrapped at 64 bits
    bool beyond = false;     // the digits hold more than 64 bits
};

IntegerText ParseIntegerText(const QString &text)
{
    IntegerText parsed;
    qsizetype i = SkipBlanks(text, 0);
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        parsed.negative = text[i] == QLatin1Char('-');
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
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            break;
        const auto b = static_cast<uint64_t>(base);
        const auto d = static_cast<uint64_t>(digit);
        // Tested before the multiplication, since the wrapped result would no longer show the
        // overflow. In base 10, 18446744073709551615 still fits, while a last digit of 6 sets the
        // flag.
        if (parsed.magnitude > (UINT64_MAX - d) / b)
            parsed.beyond = true;
        parsed.magnitude = parsed.magnitude * b + d;
    }
    return parsed;
}

} // namespace

int32_t ParseInteger(const QString &text)
{
    // The low 32 bits of the 64-bit wrap are the 32-bit wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(ParseInteger64(text)));
}

int64_t ParseInteger64(const QString &text)
{
    const IntegerText parsed = ParseIntegerText(text);
    // Negating while unsigned is defined for every magnitude; "-5" becomes 2^64 - 5, which
    // converts to -5.
    return static_cast<int64_t>(parsed.negative ? 0u - parsed.magnitude : parsed.magnitude);
}

int64_t ParseBoundedInteger(const QString &text, int64_t minimum, int64_t maximum)
{
    const IntegerText parsed = ParseIntegerText(text);
    // Sign and magnitude are compared with the ends before any narrowing.
    if (parsed.negative && parsed.magnitude != 0) {
        // The distance of minimum from zero, formed unsigned so that even the lowest int64_t gives
        // 2^63 without overflow. With a minimum of 0 or more it is 0, and any negative number then
        // yields minimum.
        const uint64_t lowest = minimum < 0 ? 0u - static_cast<uint64_t>(minimum) : 0u;
        if (parsed.beyond || parsed.magnitude >= lowest)
            return minimum;
        // The upper end matters when the whole range is negative: "-3" in -10..-5 gives -5.
        return std::min(static_cast<int64_t>(0u - parsed.magnitude), maximum);
    }
    // A negative maximum is caught first, because its unsigned cast would look like a huge limit.
    // "-0" also arrives here and counts as 0.
    if (maximum < 0 || parsed.beyond || parsed.magnitude >= static_cast<uint64_t>(maximum))
        return maximum;
    return std::max(static_cast<int64_t>(parsed.magnitude), minimum);
}

int32_t ParseCount(const QString &text)
{
    const IntegerText parsed = ParseIntegerText(text);
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" gives 0.
    const uint64_t largest = uint64_t(std::numeric_limits<int32_t>::max()) + (parsed.negative ? 1u : 0u);
    if (parsed.beyond || parsed.magnitude > largest)
        return 0;
    return static_cast<int32_t>(parsed.negative ? -static_cast<int64_t>(parsed.magnitude)
                                                : static_cast<int64_t>(parsed.magnitude));
}

float ParseDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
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
    // Reached by NaN too, as it fails both comparisons above. The range test has to come first
    // because converting a double outside the float range is undefined.
    return static_cast<float>(value);
}

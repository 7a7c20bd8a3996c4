#include "cli/number_reader.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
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
    return value < base ? value : -1;
}

qsizetype SkipBlanks(const QString &text, qsizetype i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

qsizetype SkipDigits(const QString &text, qsizetype i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

} // namespace

int32_t ReadInteger(const QString &text)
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
    uint32_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            break;
        magnitude = magnitude * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    if (negative)
        magnitude = 0u - magnitude;
    return static_cast<int32_t>(magnitude);
}

float ReadDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("+Infinity"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<float>::infinity();
    if (trimmed.compare(QLatin1String("-Infinity"), Qt::CaseInsensitive) == 0)
        return -std::numeric_limits<float>::infinity();
    if (trimmed.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<float>::quiet_NaN();

    // The readable prefix: sign, digits, fraction, exponent.
    const qsizetype start = SkipBlanks(text, 0);
    qsizetype i = start;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype integerStart = i;
    i = SkipDigits(text, i);
    bool anyDigit = i > integerStart;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        const qsizetype fractionStart = i + 1;
        const qsizetype fractionEnd = SkipDigits(text, fractionStart);
        if (anyDigit || fractionEnd > fractionStart) {
            anyDigit = anyDigit || fractionEnd > fractionStart;
            i = fractionEnd;
        }
    }
    if (!anyDigit)
        return 0.0f;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype e = i + 1;
        if (e < text.size() && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-')))
            ++e;
        const qsizetype exponentEnd = SkipDigits(text, e);
        if (exponentEnd > e)
            i = exponentEnd;
    }
    QString number = text.mid(start, i - start);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    // Overflow gives an infinity; out-of-float-range values saturate to one.
    const double value = number.toDouble();
    if (std::isinf(value) || std::fabs(value) > FLT_MAX)
        return value < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Number values of options: integers in decimal, "$" hexadecimal or "%"
// binary; decimals with infinities and NaN by name.
#pragma once

#include <QString>
#include <cstdint>

// Leading blanks and tabs, an optional sign, then digits up to the first
// other character. No digits give 0; the result wraps to 32 bits.
int32_t ParseInteger(const QString &text);

// A count, written as ParseInteger reads it but never wrapped: 0 (no count)
// when there are no digits or the number lies outside the 32-bit range.
int32_t ParseCount(const QString &text);

// The same number wrapped to 64 bits, for dates held in 64 bits.
int64_t ParseInteger64(const QString &text);

// The same number, never wrapped: below minimum it gives minimum, above
// maximum (however many digits) maximum. Needs minimum <= maximum.
int64_t ParseBoundedInteger(const QString &text, int64_t minimum, int64_t maximum);

// "+Infinity", "-Infinity" and "NaN" (any case) by name; otherwise the longest
// readable floating-point prefix ("." as decimal point), 0 when none.
float ParseDecimal(const QString &text);

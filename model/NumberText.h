#pragma once

// Conversions between numbers and the texts the fields show. Texts use the decimal comma.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Numeric.h"

namespace toroid {

// Reads a decimal number: leading spaces, an optional sign, digits accumulated as
// value * 10 + digit in extended precision, an optional comma with more digits, an optional
// exponent, trailing spaces; then one scaling by the power of ten (multiplication, or
// division for a negative power). Powers beyond 10^27 are the nearest extended values; a
// power beyond the extended range overflows a multiplication and makes a division 0.
// Raises ConvertError "'<text>' is not a valid floating point value" otherwise.
//   ","  -> 0      "5," -> 5      ",5" -> 0.5     " 12 " -> 12     "1E3" -> 1000
//   ""  "+"  "-"  "1,2,3"  "1.5"  "1E5000"  -> raise
Extended ParseReal(std::string_view text);

// Reads a 32-bit integer: leading spaces, then "$" and hexadecimal digits, or an optional
// sign and decimal digits; nothing may follow.
// Raises ConvertError "'<text>' is not a valid integer value" otherwise.
//   " 42" -> 42    "$1F" -> 31    "-7" -> -7
//   "42 "  "50,5"  ""  "2147483648"  -> raise
std::int32_t ParseInt(std::string_view text);

//   IntText(-12) == "-12"
std::string IntText(std::int32_t n);

// Fixed decimals, trimmed (no leading spaces); rounding half away from zero on the
// 18-digit decimal image; a negative value keeps its sign when it shows as zero, -0 does not.
//   FixedText(2.25, 5, 1) == "2,3"   FixedText(0.125, 5, 2) == "0,13"
//   FixedText(1448.5, 5, 0) == "1449"   FixedText(-0.04, 5, 1) == "-0,0"
std::string FixedText(Extended x, int width, int decimals);

// As FixedText, with the leading spaces up to the width kept.
//   PaddedText(6.99, 5, 2) == " 6,99"   PaddedText(2.25, 5, 1) == "  2,3"
std::string PaddedText(Extended x, int width, int decimals);

// Replaces the first "." by "," and trims every character of code 32 or less at both ends.
void NormalizeNumText(std::string &text);

// The shortest text of the value to `digits` significant digits; exponent form when the decimal
// exponent is beyond the digits or below -3.
//   GeneralText(12.5, 3) == "12,5"   GeneralText(999.6, 3) == "1E3"
//   GeneralText(0.00001234, 3) == "1,23E-5"   GeneralText(0.1f, 15) == "0,100000001490116"
std::string GeneralText(Extended value, int digits);

// ParseReal and the number texts remember their recent results; this forgets them, so that a
// measurement can start as cold as the first keystroke.
void forgetRecentNumbers();

#if !TOROID_SOFT_EXTENDED

// The nearest 64-bit integer, as the x87 stores it in its default rounding mode: to nearest,
// ties to even. Unlike a conversion in C++, which truncates, it needs no switch of the mode.
inline std::int64_t nearestWhole(long double x)
{
    std::int64_t whole = 0;
    asm("fistpll %0" : "=m"(whole) : "t"(x) : "st");
    return whole;
}

// Nearest integer, ties to even; raises "Invalid floating point operation" outside 32 bits.
//   RoundInt(2.5) == 2   RoundInt(-2.5) == -2   RoundInt(3e9) raises
// Inline, as the arithmetic is: an extended value passed to a function goes through memory.
inline std::int32_t RoundInt(Extended value)
{
    const long double x = value.value();
    // From -2147483648,5 (a tie that rounds to the even -2147483648) up to below 2147483647,5;
    // a NaN or an infinity fails the comparison too.
    if (!(x >= -2147483648.5L && x < 2147483647.5L)) [[unlikely]]
        raiseInvalidOp();
    return static_cast<std::int32_t>(nearestWhole(x));
}

// Integer part toward zero; raises "Invalid floating point operation" outside 32 bits.
//   TruncInt(-2.7) == -2
inline std::int32_t TruncInt(Extended value)
{
    const long double x = value.value();
    if (!(x > -2147483649.0L && x < 2147483648.0L)) [[unlikely]]
        raiseInvalidOp();
    // The nearest integer, one step back toward zero when it lies beyond the value.
    std::int64_t whole = nearestWhole(x);
    const auto back = static_cast<long double>(whole);
    if (x >= 0.0L && back > x)
        --whole;
    else if (x < 0.0L && back < x)
        ++whole;
    return static_cast<std::int32_t>(whole);
}

#else

inline std::int32_t RoundInt(Extended value)
{
    if (!(value >= -2147483648.5_ext && value < 2147483647.5_ext)) [[unlikely]]
        raiseInvalidOp();
    unsigned flags = 0;
    return static_cast<std::int32_t>(soft::toInteger(value.bits(), false, flags));
}

inline std::int32_t TruncInt(Extended value)
{
    if (!(value > -2147483649.0_ext && value < 2147483648.0_ext)) [[unlikely]]
        raiseInvalidOp();
    unsigned flags = 0;
    return static_cast<std::int32_t>(soft::toInteger(value.bits(), true, flags));
}

#endif

} // namespace toroid

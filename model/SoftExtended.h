#pragma once

// The x87 80-bit extended type in software, for processors without an x87.
//
// A value is the x87 memory image: a 64-bit significand with an explicit integer bit and a
// 16-bit word of sign and 15-bit biased exponent (bias 16383). Each operation gives the bits
// the x87 gives with its power-on control word (64-bit precision, round to nearest with ties to
// even, every exception masked), and adds to `flags` the exception bits the x87 sets in its
// status word:
//   1 / 3                   -> 0x3FFD'AAAAAAAAAAAAAAAB, inexact
//   1 / 0                   -> +infinity, zero divide
//   0 / 0, sqrt(-1), inf-inf -> the default NaN (0xFFFF'C000000000000000), invalid
//   0x1p16383 * 2           -> +infinity, overflow and inexact
//   0x1p-16382 / 3          -> a denormal, underflow and inexact (tininess after rounding)
// A signalling NaN operand is made quiet and raises invalid; of two NaNs the one with the
// larger significand comes out. The encodings the x87 no longer accepts as numbers (an
// exponent with no integer bit: unnormals, pseudo-infinities, pseudo-NaNs) raise invalid and
// give the default NaN; a pseudo-denormal (exponent 0 with the integer bit) reads as the
// denormal it means. The x87's denormal-operand flag is not kept: it is no IEEE exception.
//
// The operators give the same results and drop the flags, as arithmetic with masked
// exceptions does.

#include <cfloat>
#include <compare>
#include <cstdint>

namespace toroid::soft {

enum Flag : unsigned {
    kInvalid = 0x01,
    kZeroDivide = 0x04,
    kOverflow = 0x08,
    kUnderflow = 0x10,
    kInexact = 0x20,
};

struct SoftExtended {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0; // sign in bit 15, biased exponent below
    std::uint16_t padding[3] = {};  // the size and layout of an x87 long double in memory

    constexpr bool negative() const { return (signExponent & 0x8000) != 0; }
    constexpr int biasedExponent() const { return signExponent & 0x7FFF; }
    constexpr bool sameBits(SoftExtended other) const
    {
        return significand == other.significand && signExponent == other.signExponent;
    }
};
static_assert(sizeof(SoftExtended) == 16);

SoftExtended add(SoftExtended a, SoftExtended b, unsigned &flags);
SoftExtended subtract(SoftExtended a, SoftExtended b, unsigned &flags);
SoftExtended multiply(SoftExtended a, SoftExtended b, unsigned &flags);
SoftExtended divide(SoftExtended a, SoftExtended b, unsigned &flags);
SoftExtended squareRoot(SoftExtended x, unsigned &flags);

// Exact; a NaN or an encoding that is no number is unordered with everything, -0 equals 0.
// Raises nothing, as the comparisons of the calculations never report a fault.
std::partial_ordering compare(SoftExtended a, SoftExtended b);

// The sign flipped, whatever the value (fchs).
constexpr SoftExtended negate(SoftExtended x)
{
    x.signExponent ^= 0x8000;
    return x;
}

// Integers and singles convert exactly (fild, fld m32); a signalling NaN single becomes quiet
// and raises invalid.
SoftExtended fromInteger(std::int64_t n);
SoftExtended fromSingle(float x, unsigned &flags);
SoftExtended fromDouble(double x, unsigned &flags);

// One rounding to the single format (fst m32): denormal singles below 2^-126, infinity with
// overflow beyond the range.
//   toSingle(0.95) == 0.949999988f;  toSingle(1e39) == inf, overflow
float toSingle(SoftExtended x, unsigned &flags);

// The 64-bit integer of fistp (to nearest, ties to even) or fisttp (toward zero); a NaN, an
// infinity or a value outside the range raises invalid and gives -2^63.
//   toInteger(2.5, false) == 2;  toInteger(-2.7, true) == -2;  toInteger(0x1p63, false) raises
std::int64_t toInteger(SoftExtended x, bool towardZero, unsigned &flags);

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
// The memory image of a long double, both ways, where long double is the x87 type (the tests
// and tools on x86-64 compare the two with it); every bit is kept. Elsewhere these do not exist:
// the calculations take their constants from their decimal text (model/ExtendedDecimal.h).
struct LongDoubleImage {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::uint16_t padding[3];
};
static_assert(sizeof(long double) == sizeof(LongDoubleImage));
// A number's bits by exact arithmetic, for compilers that cannot bit_cast a long double while
// compiling: sign, then scaling by powers of two until the significand is whole. Constants are
// numbers; a NaN here is a mistake and gives the default NaN.
constexpr SoftExtended fromLongDoubleConstant(long double x)
{
    SoftExtended bits;
    const bool negative = __builtin_copysignl(1.0L, x) < 0.0L;
    long double magnitude = negative ? -x : x;
    int exponent = 16383 + 63;
    if (magnitude == 0.0L || !(magnitude <= LDBL_MAX)) {
        const bool infinite = magnitude > LDBL_MAX;
        const bool nan = magnitude != magnitude;
        bits.significand = infinite ? std::uint64_t {1} << 63 : nan ? std::uint64_t {3} << 62 : 0;
        bits.signExponent =
            static_cast<std::uint16_t>((negative || nan ? 0x8000 : 0) | (infinite || nan ? 0x7FFF : 0));
        return bits;
    }
    while (magnitude >= 0x1p127L) {
        magnitude *= 0x1p-64L;
        exponent += 64;
    }
    while (magnitude < 1.0L && exponent > 65) {
        magnitude *= 0x1p64L;
        exponent -= 64;
    }
    while (magnitude >= 0x1p64L) {
        magnitude *= 0x1p-1L;
        ++exponent;
    }
    while (magnitude < 0x1p63L && exponent > 1) {
        magnitude *= 0x1p1L;
        --exponent;
    }
    if (magnitude < 0x1p63L)
        exponent = 0; // a denormal
    bits.significand = static_cast<std::uint64_t>(magnitude);
    bits.signExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent);
    return bits;
}

constexpr SoftExtended fromLongDouble(long double x)
{
#if defined(__clang__)
    if (__builtin_is_constant_evaluated())
        return fromLongDoubleConstant(x);
#endif
    const auto image = __builtin_bit_cast(LongDoubleImage, x);
    SoftExtended bits;
    bits.significand = image.significand;
    bits.signExponent = image.signExponent;
    return bits;
}
constexpr long double toLongDouble(SoftExtended x)
{
    x.padding[0] = x.padding[1] = x.padding[2] = 0;
    return __builtin_bit_cast(long double, x);
}
#endif

inline bool isNaN(SoftExtended x) { return compare(x, x) == std::partial_ordering::unordered; }
constexpr bool isInfinite(SoftExtended x)
{
    return x.biasedExponent() == 0x7FFF && x.significand == 0x8000'0000'0000'0000;
}
// Neither an infinity nor a NaN, nor an encoding that is no number.
constexpr bool isFinite(SoftExtended x)
{
    return x.biasedExponent() != 0x7FFF && (x.biasedExponent() == 0 || (x.significand >> 63) != 0);
}

// Arithmetic as with masked exceptions: the same bits, the flags dropped.
inline SoftExtended operator+(SoftExtended a, SoftExtended b)
{
    unsigned flags = 0;
    return add(a, b, flags);
}
inline SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    unsigned flags = 0;
    return subtract(a, b, flags);
}
inline SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    unsigned flags = 0;
    return multiply(a, b, flags);
}
inline SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    unsigned flags = 0;
    return divide(a, b, flags);
}
inline SoftExtended operator-(SoftExtended x) { return negate(x); }

} // namespace toroid::soft

#include "model/SoftExtended.h"

#include <bit>
#include <cstring>
#include <utility>

namespace toroid::soft {

namespace {

using u128 = unsigned __int128;

constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t {1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t {1} << 62;

constexpr SoftExtended make(bool negative, int biasedExponent, std::uint64_t significand)
{
    SoftExtended x;
    x.significand = significand;
    x.signExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
    return x;
}
constexpr SoftExtended zero(bool negative) { return make(negative, 0, 0); }
constexpr SoftExtended infinity(bool negative) { return make(negative, kMaxBiased, kIntegerBit); }
// The x87's "real indefinite", the answer to every invalid operation on numbers.
constexpr SoftExtended defaultNaN() { return make(true, kMaxBiased, kIntegerBit | kQuietBit); }

enum class Kind { Zero, Finite, Infinity, NaN, Unsupported };

Kind kindOf(SoftExtended x)
{
    const int e = x.biasedExponent();
    const bool integerBit = (x.significand & kIntegerBit) != 0;
    if (e == 0)
        return x.significand == 0 ? Kind::Zero : Kind::Finite;
    if (!integerBit)
        return Kind::Unsupported;
    if (e == kMaxBiased)
        return (x.significand << 1) == 0 ? Kind::Infinity : Kind::NaN;
    return Kind::Finite;
}

bool isSignalling(SoftExtended x) { return kindOf(x) == Kind::NaN && (x.significand & kQuietBit) == 0; }

SoftExtended quiet(SoftExtended x)
{
    x.significand |= kQuietBit;
    return x;
}

// A finite nonzero value as significand * 2^(exponent - kBias - 63) with the integer bit set;
// the exponent goes below 1 for denormals.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked unpack(SoftExtended x)
{
    Unpacked u {x.negative(), x.biasedExponent() == 0 ? 1 : x.biasedExponent(), x.significand};
    const int shift = std::countl_zero(u.significand);
    u.significand <<= shift;
    u.exponent -= shift;
    return u;
}

// The NaN an operation with a NaN operand gives: a signalling one raises invalid and is made
// quiet; of two, the larger significand, then the positive one.
SoftExtended propagate(SoftExtended a, SoftExtended b, unsigned &flags)
{
    if (isSignalling(a) || isSignalling(b))
        flags |= kInvalid;
    const bool aIsNaN = kindOf(a) == Kind::NaN;
    const bool bIsNaN = kindOf(b) == Kind::NaN;
    if (aIsNaN && bIsNaN) {
        if (a.significand != b.significand)
            return quiet(a.significand > b.significand ? a : b);
        return quiet(a.negative() ? b : a);
    }
    return quiet(aIsNaN ? a : b);
}

// The operands' faults before any arithmetic: true with the result set when there is one.
bool faultyOperands(SoftExtended a, SoftExtended b, unsigned &flags, SoftExtended &result)
{
    if (kindOf(a) == Kind::Unsupported || kindOf(b) == Kind::Unsupported) {
        flags |= kInvalid;
        result = defaultNaN();
        return true;
    }
    if (kindOf(a) == Kind::NaN || kindOf(b) == Kind::NaN) {
        result = propagate(a, b, flags);
        return true;
    }
    return false;
}

u128 shiftRightJam(u128 m, int count)
{
    if (count <= 0)
        return m;
    if (count >= 128)
        return m != 0 ? 1 : 0;
    return (m >> count) | ((m & ((u128 {1} << count) - 1)) != 0 ? 1 : 0);
}

// A magnitude rounded to `digits` bits, to nearest with ties to even, with gradual underflow
// below 2^minExponent: the result is kept * 2^power exactly, kept below 2^digits.
struct Rounded {
    std::uint64_t kept;
    int power;
};

// m != 0 is the value m * 2^(exponent - 127). Tininess is judged after rounding, as on the x87:
// the value rounded to `digits` bits with an unbounded exponent lies below 2^minExponent.
Rounded roundTo(u128 m, int exponent, int digits, int minExponent, unsigned &flags)
{
    const int leading = m >> 64 != 0 ? std::countl_zero(static_cast<std::uint64_t>(m >> 64))
                                     : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
    m <<= leading;
    exponent -= leading; // now the value lies in [2^exponent, 2^(exponent + 1))

    const auto cut = [&m](int dropped, std::uint64_t &kept) {
        // Keeps the top 128 - dropped bits; tells whether the rest rounds them up and is nonzero.
        if (dropped >= 129) {
            kept = 0;
            return std::pair {false, true};
        }
        const u128 rest = dropped == 128 ? m : m & ((u128 {1} << dropped) - 1);
        kept = dropped == 128 ? 0 : static_cast<std::uint64_t>(m >> dropped);
        const u128 half = u128 {1} << (dropped - 1);
        return std::pair {rest > half || (rest == half && (kept & 1) != 0), rest != 0};
    };

    bool tiny = false;
    int dropped = 128 - digits;
    if (exponent < minExponent) {
        std::uint64_t unbounded = 0;
        const bool carries =
            cut(dropped, unbounded).first && unbounded == (~std::uint64_t {0} >> (64 - digits));
        tiny = !(exponent == minExponent - 1 && carries);
        dropped += minExponent - exponent;
    }
    Rounded r {0, exponent - 127 + dropped};
    const auto [roundsUp, inexact] = cut(dropped, r.kept);
    if (inexact)
        flags |= tiny ? kInexact | kUnderflow : kInexact;
    const std::uint64_t top = std::uint64_t {1} << (digits - 1);
    if (roundsUp && ++r.kept == top << 1) { // wraps to 0 for 64 digits, as top << 1 does
        r.kept = top;
        ++r.power;
    }
    return r;
}

// m * 2^(exponent - 127) rounded to the extended format.
SoftExtended pack(bool negative, int exponent, u128 m, unsigned &flags)
{
    if (m == 0)
        return zero(negative);
    const Rounded r = roundTo(m, exponent, 64, 1 - kBias, flags);
    if ((r.kept & kIntegerBit) == 0)
        return make(negative, 0, r.kept); // denormal or zero
    const int biased = r.power + 63 + kBias;
    if (biased >= kMaxBiased) {
        flags |= kOverflow | kInexact;
        return infinity(negative);
    }
    return make(negative, biased, r.kept);
}

// n * 2^power exactly, n != 0, within the normal range.
SoftExtended exact(bool negative, std::uint64_t n, int power)
{
    const int shift = std::countl_zero(n);
    return make(negative, kBias + 63 - shift + power, n << shift);
}

SoftExtended addSigned(SoftExtended a, SoftExtended b, bool subtracting, unsigned &flags)
{
    SoftExtended result;
    if (faultyOperands(a, b, flags, result))
        return result;
    const bool negativeA = a.negative();
    const bool negativeB = b.negative() != subtracting;
    const Kind kindA = kindOf(a);
    const Kind kindB = kindOf(b);
    if (kindA == Kind::Infinity) {
        if (kindB == Kind::Infinity && negativeA != negativeB) {
            flags |= kInvalid;
            return defaultNaN();
        }
        return a;
    }
    if (kindB == Kind::Infinity)
        return infinity(negativeB);
    if (kindA == Kind::Zero && kindB == Kind::Zero)
        return zero(negativeA && negativeB);

    // A zero operand still goes through the rounding: a pseudo-denormal comes out in its
    // proper form, a denormal unchanged.
    Unpacked x = kindA == Kind::Zero ? Unpacked {negativeA, -100000, 0} : unpack(a);
    Unpacked y = kindB == Kind::Zero ? Unpacked {negativeB, -100000, 0} : unpack(b);
    y.negative = negativeB;
    if (y.exponent > x.exponent)
        std::swap(x, y);
    // 62 bits below each significand keep the bits shifted out; the last one is sticky.
    u128 mx = static_cast<u128>(x.significand) << 62;
    const u128 my = shiftRightJam(static_cast<u128>(y.significand) << 62, x.exponent - y.exponent);
    bool negative = x.negative;
    if (x.negative == y.negative) {
        mx += my;
    } else if (my > mx) {
        mx = my - mx;
        negative = y.negative;
    } else {
        mx -= my;
        if (mx == 0)
            return zero(false); // an exact zero difference is +0 when rounding to nearest
    }
    return pack(negative, x.exponent - kBias + 2, mx, flags);
}

// floor(sqrt(n)) and whether sqrt(n) lies above it, and above it by more than a half.
struct Root {
    std::uint64_t root;
    bool inexact;
    bool aboveHalf;
};

Root integerRoot(u128 n)
{
    u128 rest = n;
    u128 root = 0;
    for (u128 bit = u128 {1} << 126; bit != 0; bit >>= 2) {
        if (rest >= root + bit) {
            rest -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    // sqrt(n) > root + 1/2 exactly when n - root^2 > root; it never equals root + 1/2.
    return {static_cast<std::uint64_t>(root), rest != 0, rest > root};
}

// Bit casts by copying: not every standard library this is built with has std::bit_cast.
template <class To, class From> To bitCast(const From &from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

float singleOf(std::uint32_t bits) { return bitCast<float>(bits); }

} // namespace

SoftExtended add(SoftExtended a, SoftExtended b, unsigned &flags) { return addSigned(a, b, false, flags); }

SoftExtended subtract(SoftExtended a, SoftExtended b, unsigned &flags)
{
    return addSigned(a, b, true, flags);
}

SoftExtended multiply(SoftExtended a, SoftExtended b, unsigned &flags)
{
    SoftExtended result;
    if (faultyOperands(a, b, flags, result))
        return result;
    const bool negative = a.negative() != b.negative();
    const Kind kindA = kindOf(a);
    const Kind kindB = kindOf(b);
    if (kindA == Kind::Infinity || kindB == Kind::Infinity) {
        if (kindA == Kind::Zero || kindB == Kind::Zero) {
            flags |= kInvalid;
            return defaultNaN();
        }
        return infinity(negative);
    }
    if (kindA == Kind::Zero || kindB == Kind::Zero)
        return zero(negative);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    const u128 product = static_cast<u128>(x.significand) * y.significand;
    return pack(negative, x.exponent + y.exponent - 2 * kBias + 1, product, flags);
}

SoftExtended divide(SoftExtended a, SoftExtended b, unsigned &flags)
{
    SoftExtended result;
    if (faultyOperands(a, b, flags, result))
        return result;
    const bool negative = a.negative() != b.negative();
    const Kind kindA = kindOf(a);
    const Kind kindB = kindOf(b);
    if (kindA == Kind::Infinity) {
        if (kindB == Kind::Infinity) {
            flags |= kInvalid;
            return defaultNaN();
        }
        return infinity(negative);
    }
    if (kindB == Kind::Infinity)
        return zero(negative);
    if (kindB == Kind::Zero) {
        if (kindA == Kind::Zero) {
            flags |= kInvalid;
            return defaultNaN();
        }
        flags |= kZeroDivide;
        return infinity(negative);
    }
    if (kindA == Kind::Zero)
        return zero(negative);
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    // The quotient's 64 or 65 bits, then 64 more of the fraction, the last one sticky.
    const u128 dividend = static_cast<u128>(x.significand) << 64;
    const u128 quotient = dividend / y.significand;
    const u128 remainder = dividend % y.significand;
    const u128 fraction = (remainder << 64) / y.significand;
    const bool sticky = (fraction & 1) != 0 || (remainder << 64) % y.significand != 0;
    const u128 m = (quotient << 63) | (fraction >> 1) | (sticky ? 1 : 0);
    return pack(negative, x.exponent - y.exponent, m, flags);
}

SoftExtended squareRoot(SoftExtended x, unsigned &flags)
{
    SoftExtended result;
    if (faultyOperands(x, x, flags, result))
        return result;
    const Kind kind = kindOf(x);
    if (kind == Kind::Zero)
        return x; // sqrt(-0) is -0
    if (x.negative()) {
        flags |= kInvalid;
        return defaultNaN();
    }
    if (kind == Kind::Infinity)
        return x;
    const Unpacked u = unpack(x);
    // n = significand * 2^shift with an even power of two left over: n in [2^126, 2^128).
    const int shift = (u.exponent - kBias - 63) % 2 == 0 ? 64 : 63;
    const int half = (u.exponent - kBias - 63 - shift) / 2;
    const Root r = integerRoot(static_cast<u128>(u.significand) << shift);
    const std::uint64_t below = r.aboveHalf ? 0x8000'0000'0000'0001 : r.inexact ? 1 : 0;
    const u128 m = (static_cast<u128>(r.root) << 64) | below;
    return pack(false, half + 63, m, flags);
}

std::partial_ordering compare(SoftExtended a, SoftExtended b)
{
    const Kind kindA = kindOf(a);
    const Kind kindB = kindOf(b);
    if (kindA == Kind::NaN || kindA == Kind::Unsupported || kindB == Kind::NaN || kindB == Kind::Unsupported)
        return std::partial_ordering::unordered;
    if (kindA == Kind::Zero && kindB == Kind::Zero)
        return std::partial_ordering::equivalent;
    // Magnitudes order as (exponent, significand) once denormals are normalized.
    const Unpacked ma = kindA == Kind::Zero ? Unpacked {false, -1000000, 0} : unpack(a);
    const Unpacked mb = kindB == Kind::Zero ? Unpacked {false, -1000000, 0} : unpack(b);
    const bool negativeA = kindA != Kind::Zero && a.negative();
    const bool negativeB = kindB != Kind::Zero && b.negative();
    if (negativeA != negativeB)
        return negativeA ? std::partial_ordering::less : std::partial_ordering::greater;
    if (ma.exponent == mb.exponent && ma.significand == mb.significand)
        return std::partial_ordering::equivalent;
    const bool smaller =
        ma.exponent != mb.exponent ? ma.exponent < mb.exponent : ma.significand < mb.significand;
    return smaller != negativeA ? std::partial_ordering::less : std::partial_ordering::greater;
}

SoftExtended fromInteger(std::int64_t n)
{
    if (n == 0)
        return zero(false);
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    return exact(n < 0, magnitude, 0);
}

namespace {

// A single or a double widened: `fractionBits` below the implicit one, `exponentBits` above.
SoftExtended widen(std::uint64_t bits, int fractionBits, int exponentBits, unsigned &flags)
{
    const bool negative = (bits >> (fractionBits + exponentBits)) != 0;
    const int maxBiased = (1 << exponentBits) - 1;
    const int bias = maxBiased >> 1;
    const int biased = static_cast<int>(bits >> fractionBits) & maxBiased;
    const std::uint64_t fraction = bits & ((std::uint64_t {1} << fractionBits) - 1);
    if (biased == maxBiased) {
        if (fraction == 0)
            return infinity(negative);
        const SoftExtended nan = make(negative, kMaxBiased, kIntegerBit | fraction << (63 - fractionBits));
        if (isSignalling(nan))
            flags |= kInvalid;
        return quiet(nan);
    }
    if (biased == 0)
        return fraction == 0 ? zero(negative) : exact(negative, fraction, 1 - bias - fractionBits);
    return exact(negative, fraction | std::uint64_t {1} << fractionBits, biased - bias - fractionBits);
}

} // namespace

SoftExtended fromSingle(float x, unsigned &flags) { return widen(bitCast<std::uint32_t>(x), 23, 8, flags); }

SoftExtended fromDouble(double x, unsigned &flags) { return widen(bitCast<std::uint64_t>(x), 52, 11, flags); }

float toSingle(SoftExtended x, unsigned &flags)
{
    const std::uint32_t sign = x.negative() ? 0x8000'0000u : 0;
    switch (kindOf(x)) {
    case Kind::Unsupported: flags |= kInvalid; return singleOf(0xFFC0'0000u);
    case Kind::NaN:
        if (isSignalling(x))
            flags |= kInvalid;
        return singleOf(sign | 0x7FC0'0000u | static_cast<std::uint32_t>(x.significand >> 40));
    case Kind::Infinity: return singleOf(sign | 0x7F80'0000u);
    case Kind::Zero: return singleOf(sign);
    case Kind::Finite: break;
    }
    const Unpacked u = unpack(x);
    const Rounded r = roundTo(static_cast<u128>(u.significand) << 64, u.exponent - kBias, 24, -126, flags);
    if (r.kept < (1u << 23))
        return singleOf(sign | static_cast<std::uint32_t>(r.kept)); // denormal or zero
    const int biased = r.power + 23 + 127;
    if (biased >= 255) {
        flags |= kOverflow | kInexact;
        return singleOf(sign | 0x7F80'0000u);
    }
    return singleOf(
        sign | static_cast<std::uint32_t>(biased) << 23 | (static_cast<std::uint32_t>(r.kept) & 0x7F'FFFF));
}

std::int64_t toInteger(SoftExtended x, bool towardZero, unsigned &flags)
{
    constexpr std::int64_t kIndefinite = INT64_MIN;
    const Kind kind = kindOf(x);
    if (kind == Kind::Zero)
        return 0;
    if (kind != Kind::Finite) {
        flags |= kInvalid;
        return kIndefinite;
    }
    const Unpacked u = unpack(x);
    const int exponent = u.exponent - kBias; // |x| in [2^exponent, 2^(exponent + 1))
    if (exponent > 63) {
        flags |= kInvalid;
        return kIndefinite;
    }
    // |x| = m * 2^-shift with the whole part above the cut.
    const u128 m = static_cast<u128>(u.significand) << 64;
    const int shift = 127 - exponent;
    u128 whole = 0;
    u128 rest = m;
    if (shift < 128) {
        whole = m >> shift;
        rest = m & ((u128 {1} << shift) - 1);
    }
    const u128 half = shift <= 128 ? u128 {1} << (shift - 1) : 0;
    if (!towardZero && (shift > 128 ? false : rest > half || (rest == half && (whole & 1) != 0)))
        ++whole;
    const u128 limit = u128 {1} << 63;
    if (whole > limit || (whole == limit && !u.negative)) {
        flags |= kInvalid;
        return kIndefinite;
    }
    if (rest != 0)
        flags |= kInexact;
    const auto magnitude = static_cast<std::uint64_t>(whole);
    return static_cast<std::int64_t>(u.negative ? 0 - magnitude : magnitude);
}

} // namespace toroid::soft

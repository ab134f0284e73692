#pragma once

// The numeric types of the calculations and the arithmetic errors they raise.
//
// Every expression is evaluated in x87 extended precision (64-bit significand, round to
// nearest, ties to even). `Extended` wraps a long double and raises the arithmetic error
// at the first operation that faults, so the message names the first fault of an
// expression:
//   Extended(1) / Extended(0)      -> raises "Floating point division by zero"
//   Extended(0) / Extended(0)      -> raises "Invalid floating point operation"
//   sqrt(Extended(-1))             -> raises "Invalid floating point operation"
//   Extended(1e4000L) * 1e4000L    -> raises "Floating point overflow"
// Underflow, denormals and inexact results raise nothing.
//
// Where there is no x87, or with TOROID_SOFT_EXTENDED, the same type is computed in software
// (model/SoftExtended.h): the same bits and the same faults, and no long double anywhere.
// Extended constants are written with the suffix _ext, 1.05_ext: the extended value nearest to
// the decimal text, read by the compiler on the x87 and from the text itself in software.

#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>

#include "model/CalcError.h"

#if TOROID_SOFT_EXTENDED
#include <string_view>
#include <type_traits>

#include "model/ExtendedDecimal.h"
#include "model/SoftExtended.h"
#else
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended type");
#endif

namespace toroid {

#if !TOROID_SOFT_EXTENDED

class Extended {
public:
    constexpr Extended() = default;
    // Integers convert exactly, singles widen exactly.
    constexpr Extended(long double value) : m_value(value) { }

    constexpr long double value() const { return m_value; }

    friend Extended operator+(Extended a, Extended b) { return checked(a.m_value + b.m_value); }
    friend Extended operator-(Extended a, Extended b) { return checked(a.m_value - b.m_value); }
    friend Extended operator*(Extended a, Extended b) { return checked(a.m_value * b.m_value); }
    friend Extended operator/(Extended a, Extended b)
    {
        if (b.m_value == 0.0L) [[unlikely]]
            raiseZeroDivisor(a.m_value);
        return checked(a.m_value / b.m_value);
    }
    friend Extended operator-(Extended a) { return Extended(-a.m_value); }

    Extended &operator+=(Extended b) { return *this = *this + b; }
    Extended &operator-=(Extended b) { return *this = *this - b; }
    Extended &operator*=(Extended b) { return *this = *this * b; }
    Extended &operator/=(Extended b) { return *this = *this / b; }

    // Comparisons are exact; -0 equals 0.
    friend constexpr bool operator==(Extended a, Extended b) { return a.m_value == b.m_value; }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b)
    {
        return a.m_value <=> b.m_value;
    }

private:
    // Runs after every operation: a finite result passes with one comparison, the rest is out of line.
    static Extended checked(long double result)
    {
        if (!std::isfinite(result)) [[unlikely]]
            raiseNotFinite(result);
        return Extended(result);
    }
    [[noreturn]] static void raiseNotFinite(long double result);
    [[noreturn]] static void raiseZeroDivisor(long double dividend);

    long double m_value = 0.0L;
};

// Extended arithmetic that lets infinities and NaNs through, for a reader that judges its
// result itself.
using UncheckedExtended = long double;
inline bool isFinite(UncheckedExtended x) { return std::isfinite(x); }

// An extended constant: the compiler reads 1.05_ext as it reads 1.05L.
constexpr Extended operator""_ext(long double value) { return Extended(value); }

#else

// Integers, singles and doubles convert exactly. A long double is taken bit for bit where it is
// the x87 type, for the tests and tools on x86-64 that compare the two; the calculations never
// use one, and elsewhere it does not compile.
template <class Number> constexpr soft::SoftExtended softExtendedOf(Number value)
{
    static_assert(std::is_arithmetic_v<Number> && (std::is_signed_v<Number> || sizeof(Number) < 8));
    if constexpr (std::is_same_v<Number, long double>) {
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
        return soft::fromLongDouble(value);
#else
        static_assert(!std::is_same_v<Number, long double>,
            "the software extended type takes no long double: write constants as 1.05_ext");
        return {};
#endif
    } else if constexpr (std::is_floating_point_v<Number>) {
        unsigned flags = 0;
        if constexpr (std::is_same_v<Number, double>)
            return soft::fromDouble(value, flags);
        else
            return soft::fromSingle(value, flags);
    } else {
        return soft::fromInteger(static_cast<std::int64_t>(value));
    }
}

class Extended {
public:
    constexpr Extended() = default;
    template <class Number>
    requires std::is_arithmetic_v<Number>
    constexpr Extended(Number value) : m_value(softExtendedOf(value)) { }
    constexpr explicit Extended(soft::SoftExtended bits) : m_value(bits) { }

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
    constexpr long double value() const { return soft::toLongDouble(m_value); }
#endif
    constexpr soft::SoftExtended bits() const { return m_value; }

    friend Extended operator+(Extended a, Extended b) { return checked(a.m_value + b.m_value); }
    friend Extended operator-(Extended a, Extended b) { return checked(a.m_value - b.m_value); }
    friend Extended operator*(Extended a, Extended b) { return checked(a.m_value * b.m_value); }
    friend Extended operator/(Extended a, Extended b)
    {
        if (soft::compare(b.m_value, soft::SoftExtended {}) == 0) [[unlikely]]
            raiseZeroDivisor(a.m_value);
        return checked(a.m_value / b.m_value);
    }
    friend Extended operator-(Extended a) { return Extended(soft::negate(a.m_value)); }

    Extended &operator+=(Extended b) { return *this = *this + b; }
    Extended &operator-=(Extended b) { return *this = *this - b; }
    Extended &operator*=(Extended b) { return *this = *this * b; }
    Extended &operator/=(Extended b) { return *this = *this / b; }

    friend bool operator==(Extended a, Extended b) { return soft::compare(a.m_value, b.m_value) == 0; }
    friend std::partial_ordering operator<=>(Extended a, Extended b)
    {
        return soft::compare(a.m_value, b.m_value);
    }

private:
    static Extended checked(soft::SoftExtended result)
    {
        if (!soft::isFinite(result)) [[unlikely]]
            raiseNotFinite(result);
        return Extended(result);
    }
    [[noreturn]] static void raiseNotFinite(soft::SoftExtended result);
    [[noreturn]] static void raiseZeroDivisor(soft::SoftExtended dividend);

    soft::SoftExtended m_value;
};

class UncheckedExtended {
public:
    constexpr UncheckedExtended() = default;
    template <class Number>
    requires std::is_arithmetic_v<Number>
    constexpr UncheckedExtended(Number value) : bits(softExtendedOf(value)) { }
    constexpr explicit UncheckedExtended(soft::SoftExtended value) : bits(value) { }
    explicit operator Extended() const { return Extended(bits); }

    friend UncheckedExtended operator+(UncheckedExtended a, UncheckedExtended b)
    {
        return UncheckedExtended(a.bits + b.bits);
    }
    friend UncheckedExtended operator-(UncheckedExtended a, UncheckedExtended b)
    {
        return UncheckedExtended(a.bits - b.bits);
    }
    friend UncheckedExtended operator*(UncheckedExtended a, UncheckedExtended b)
    {
        return UncheckedExtended(a.bits * b.bits);
    }
    friend UncheckedExtended operator/(UncheckedExtended a, UncheckedExtended b)
    {
        return UncheckedExtended(a.bits / b.bits);
    }
    friend UncheckedExtended operator-(UncheckedExtended a) { return UncheckedExtended(-a.bits); }

    soft::SoftExtended bits;
};
inline bool isFinite(UncheckedExtended x) { return soft::isFinite(x.bits); }

// An extended constant, 1.05_ext: the extended value nearest to its decimal text, read exactly
// while compiling.
template <char... text> constexpr Extended operator""_ext()
{
    constexpr char written[] = {text...};
    constexpr soft::SoftExtended bits = soft::fromDecimalText(std::string_view(written, sizeof written));
    static_assert(soft::isFinite(bits), "an extended constant is a finite decimal number");
    return Extended(bits);
}

#endif

// The fields of an x87 extended value: |value| = significand * 2^(exponent - 16383 - 63) for a
// biased exponent from 1 to 32766; a significand without its leading one there is no number.
struct ExtendedBits {
    std::uint64_t significand = 0;
    int biasedExponent = 0;
    bool negative = false;
};
inline constexpr int kExtendedBias = 16383;

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
inline ExtendedBits bitsOf(long double value)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof bytes);
    ExtendedBits bits;
    std::memcpy(&bits.significand, bytes, sizeof bits.significand);
    const int high = bytes[8] | (bytes[9] << 8);
    bits.biasedExponent = high & 0x7FFF;
    bits.negative = (high & 0x8000) != 0;
    return bits;
}
#endif

#if !TOROID_SOFT_EXTENDED
inline ExtendedBits bitsOf(Extended x) { return bitsOf(x.value()); }
#else
inline ExtendedBits bitsOf(Extended x)
{
    const soft::SoftExtended bits = x.bits();
    return {bits.significand, bits.biasedExponent(), bits.negative()};
}
#endif

#if !TOROID_SOFT_EXTENDED

// Square root; raises the invalid-operation error for a negative operand.
// Inline with the other short conversions: an extended value passed to a function goes
// through memory, and reading it back right after it was stored waits.
inline Extended sqrt(Extended x)
{
    // sqrt(-0) is -0 and no fault.
    if (x.value() < 0.0L || std::isnan(x.value())) [[unlikely]]
        raiseInvalidOp();
    return Extended(std::sqrt(x.value()));
}

// A store into an IEEE single: one rounding to nearest, ties to even.
// Raises "Floating point overflow" beyond the single range; tiny values become denormal or 0.
//   toSingle(0.95L) == 0.949999988f;  toSingle(1e39L) raises.
inline float toSingle(Extended x)
{
    if (std::isnan(x.value())) [[unlikely]]
        raiseInvalidOp();
    // One rounding straight from extended; going through double would round twice.
    const float single = static_cast<float>(x.value());
    if (std::isinf(single)) [[unlikely]]
        raiseOverflow();
    return single;
}

#else

inline Extended sqrt(Extended x)
{
    if (x < Extended(0) || soft::isNaN(x.bits())) [[unlikely]]
        raiseInvalidOp();
    unsigned flags = 0;
    return Extended(soft::squareRoot(x.bits(), flags));
}

inline float toSingle(Extended x)
{
    if (soft::isNaN(x.bits())) [[unlikely]]
        raiseInvalidOp();
    unsigned flags = 0;
    const float single = soft::toSingle(x.bits(), flags);
    if (std::isinf(single)) [[unlikely]]
        raiseOverflow();
    return single;
}

#endif

// The 48-bit real of the primary wire estimate: sign, 8-bit exponent, 40-bit significand
// with the leading one. A store keeps the top 40 bits and adds one unit in the last place
// when the next bit is 1 (ties away from zero); a rounded magnitude below 2^-128 becomes 0,
// one of 2^127 or more raises "Floating point overflow". Reading it back is exact.
class Real48 {
public:
    Real48() = default;
    Real48(Extended x);
    Extended value() const { return m_value; }

private:
    Extended m_value;
};

// 32-bit integer arithmetic wraps modulo 2^32 and never reports an overflow.
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace toroid

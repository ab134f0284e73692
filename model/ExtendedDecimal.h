#pragma once

// Exact conversions between decimal numbers and the 80-bit extended type, in integer arithmetic
// alone, so that every processor reads and prints the same digits:
//   fromDecimalText("1.05")        -> 0x3FFF'8666666666666666, the extended value nearest 1.05
//   tenPowerNearest(28)            -> the extended value nearest 10^28
//   significantDigits(1/3, 18)     -> 333333333333333333 with point 0: 0,333... * 10^0
// Reading rounds to nearest with ties to even, with gradual underflow below 2^-16382 and
// infinity beyond the range. The digits are the exact decimal value of the extended number
// rounded half to even, as the C library prints an x87 value ("%.17Le" for 18 digits).
// Everything here can run while compiling: the extended constants of the calculations are read
// by it from their decimal text.

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/SoftExtended.h"

namespace toroid::soft {

namespace decimal {

using u128 = unsigned __int128;

// Outside the compiler's evaluation a number too long for the working integers stops the program;
// while compiling it stops the compilation.
inline void tooLong() { std::abort(); }

// A non-negative integer of 32-bit limbs, least significant first, large enough for the exact
// value of any extended number times the powers of ten that bring 20 digits before its point.
class BigInteger {
public:
    static constexpr int kLimbs = 560;

    constexpr explicit BigInteger(u128 n = 0)
    {
        for (; n != 0; n >>= 32)
            m_limbs[static_cast<std::size_t>(m_size++)] = static_cast<std::uint32_t>(n);
    }

    constexpr bool isZero() const { return m_size == 0; }
    constexpr int bitLength() const
    {
        return m_size == 0 ? 0
                           : 32 * m_size - std::countl_zero(m_limbs[static_cast<std::size_t>(m_size - 1)]);
    }

    constexpr void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (int i = 0; i < m_size; ++i) {
            const std::uint64_t v = std::uint64_t {m_limbs[static_cast<std::size_t>(i)]} * factor + carry;
            m_limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0)
            push(static_cast<std::uint32_t>(carry));
    }

    constexpr void multiplyByTenPower(int k)
    {
        for (; k >= 9; k -= 9)
            multiplyAdd(1'000'000'000, 0);
        std::uint32_t rest = 1;
        for (; k > 0; --k)
            rest *= 10;
        multiplyAdd(rest, 0);
    }

    constexpr void shiftLeft(int bits)
    {
        if (m_size == 0 || bits == 0)
            return;
        const int words = bits / 32;
        const int shift = bits % 32;
        const int size = m_size + words + 1;
        if (size > kLimbs)
            tooLong();
        for (int i = size - 1; i >= 0; --i) {
            const int from = i - words;
            const std::uint64_t high =
                from >= 0 && from < m_size ? m_limbs[static_cast<std::size_t>(from)] : 0;
            const std::uint64_t low =
                from >= 1 && from - 1 < m_size ? m_limbs[static_cast<std::size_t>(from - 1)] : 0;
            m_limbs[static_cast<std::size_t>(i)] =
                static_cast<std::uint32_t>((high << 32 | low) >> (32 - shift));
        }
        m_size = size;
        trim();
    }

    constexpr void shiftRightOne()
    {
        for (int i = 0; i < m_size; ++i) {
            const std::uint32_t next = i + 1 < m_size ? m_limbs[static_cast<std::size_t>(i) + 1] : 0;
            m_limbs[static_cast<std::size_t>(i)] = (m_limbs[static_cast<std::size_t>(i)] >> 1) | (next << 31);
        }
        trim();
    }

    // -1, 0 or 1 as a is less than, equal to or greater than b.
    friend constexpr int compare(const BigInteger &a, const BigInteger &b)
    {
        if (a.m_size != b.m_size)
            return a.m_size < b.m_size ? -1 : 1;
        for (int i = a.m_size - 1; i >= 0; --i) {
            const auto x = a.m_limbs[static_cast<std::size_t>(i)];
            const auto y = b.m_limbs[static_cast<std::size_t>(i)];
            if (x != y)
                return x < y ? -1 : 1;
        }
        return 0;
    }

    // this -= b, b not above this.
    constexpr void subtract(const BigInteger &b)
    {
        std::int64_t borrow = 0;
        for (int i = 0; i < m_size; ++i) {
            std::int64_t v = std::int64_t {m_limbs[static_cast<std::size_t>(i)]} - borrow -
                (i < b.m_size ? std::int64_t {b.m_limbs[static_cast<std::size_t>(i)]} : 0);
            borrow = v < 0 ? 1 : 0;
            if (v < 0)
                v += std::int64_t {1} << 32;
            m_limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
        }
        trim();
    }

private:
    constexpr void push(std::uint32_t limb)
    {
        if (m_size == kLimbs)
            tooLong();
        m_limbs[static_cast<std::size_t>(m_size++)] = limb;
    }
    constexpr void trim()
    {
        while (m_size > 0 && m_limbs[static_cast<std::size_t>(m_size - 1)] == 0)
            --m_size;
    }

    std::array<std::uint32_t, kLimbs> m_limbs {};
    int m_size = 0;
};

// floor(dividend / divisor) for a quotient below 2^68; the remainder is left in `dividend`.
constexpr u128 divide(BigInteger &dividend, BigInteger divisor)
{
    constexpr int kQuotientBits = 68;
    divisor.shiftLeft(kQuotientBits - 1);
    u128 quotient = 0;
    for (int bit = kQuotientBits - 1; bit >= 0; --bit) {
        if (compare(dividend, divisor) >= 0) {
            dividend.subtract(divisor);
            quotient |= u128 {1} << bit;
        }
        divisor.shiftRightOne();
    }
    return quotient;
}

constexpr int bitLength(u128 n)
{
    const auto high = static_cast<std::uint64_t>(n >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(n));
}

// (q + a fraction, nonzero when `sticky`) * 2^power, q from 2^65 to 2^68, rounded to the
// extended format: to nearest, ties to even, denormal below 2^-16382, infinite beyond the range.
constexpr SoftExtended nearestExtended(bool negative, u128 q, bool sticky, int power)
{
    constexpr int kBias = 16383;
    constexpr int kDenormalUnit = 1 - kBias - 63; // the last place of a denormal is 2^-16445
    SoftExtended x;
    // The bits of q below the 64 kept, more where the value falls among the denormals.
    const int normalShift = bitLength(q) - 64;
    const int shift = normalShift > kDenormalUnit - power ? normalShift : kDenormalUnit - power;
    std::uint64_t kept = 0;
    if (shift <= 69) {
        kept = static_cast<std::uint64_t>(q >> shift);
        const u128 rest = q & ((u128 {1} << shift) - 1);
        const u128 half = u128 {1} << (shift - 1);
        const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
        if (up && ++kept == 0) { // carried out of 64 bits: 2^64 is 2^63 one place higher
            kept = std::uint64_t {1} << 63;
            ++power;
        }
    }
    const int exponent = power + shift; // value = kept * 2^exponent
    int biased = 0;
    if ((kept >> 63) != 0) {
        biased = exponent + 63 + kBias;
        if (biased >= 0x7FFF) {
            biased = 0x7FFF;
            kept = std::uint64_t {1} << 63;
        }
    }
    x.significand = kept;
    x.signExponent = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased);
    return x;
}

// The extended value nearest to digits * 10^exponent.
constexpr SoftExtended nearestOfDecimal(bool negative, BigInteger digits, int digitCount, int exponent)
{
    SoftExtended x;
    x.signExponent = negative ? 0x8000 : 0;
    if (digits.isZero())
        return x;
    // The value lies in [10^(order - 1), 10^order): beyond 1.19e4932 it is infinite, below half
    // the least denormal (1.8e-4951) it is zero.
    const int order = digitCount + exponent;
    if (order > 4934) {
        x.signExponent |= 0x7FFF;
        x.significand = std::uint64_t {1} << 63;
        return x;
    }
    if (order < -4951)
        return x;
    BigInteger divisor(1);
    if (exponent >= 0)
        digits.multiplyByTenPower(exponent);
    else
        divisor.multiplyByTenPower(-exponent);
    // Scaled by 2^shift, the quotient has 66 or 67 bits.
    const int shift = 66 - (digits.bitLength() - divisor.bitLength());
    if (shift >= 0)
        digits.shiftLeft(shift);
    else
        divisor.shiftLeft(-shift);
    const u128 q = decimal::divide(digits, divisor);
    return nearestExtended(negative, q, !digits.isZero(), -shift);
}

} // namespace decimal

// A decimal number text as a C++ floating literal writes it: an optional sign, digits with an
// optional point, an optional exponent; digit separators (') are skipped. At most 200 significant
// digits. A text that is no such number gives the default NaN.
constexpr SoftExtended fromDecimalText(std::string_view text)
{
    SoftExtended nan;
    nan.significand = std::uint64_t {3} << 62;
    nan.signExponent = 0xFFFF;
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    decimal::BigInteger digits;
    int digitCount = 0;
    int exponent = 0;
    bool anyDigit = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\'')
            continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        anyDigit = true;
        if (point)
            --exponent;
        if (digitCount == 0 && c == '0')
            continue;
        if (++digitCount > 200)
            decimal::tooLong();
        digits.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    }
    if (!anyDigit)
        return nan;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negativeExponent = text[at++] == '-';
        if (at == text.size())
            return nan;
        int written = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            if (written < 100'000)
                written = written * 10 + (text[at] - '0');
        exponent += negativeExponent ? -written : written;
    }
    if (at != text.size())
        return nan;
    return decimal::nearestOfDecimal(negative, digits, digitCount, exponent);
}

// The extended value nearest to 10^k, k from 0 up; infinite beyond 10^4932.
constexpr SoftExtended tenPowerNearest(int k)
{
    return decimal::nearestOfDecimal(false, decimal::BigInteger(1), 1, k);
}

// The first `count` significant digits (1 to 19) of the exact decimal value of |x|, rounded half
// to even: |x| is about 0,digits * 10^point, digits from 10^(count - 1) to below 10^count.
// For finite nonzero x; a pseudo-denormal reads as the denormal it means.
struct SignificantDigits {
    std::uint64_t digits = 0;
    int point = 0;
};
constexpr SignificantDigits significantDigits(SoftExtended x, int count)
{
    const std::uint64_t significand = x.significand;
    const int biased = x.biasedExponent() == 0 ? 1 : x.biasedExponent();
    // |x| = significand * 2^e2 exactly.
    const int e2 = biased - 16383 - 63;
    const int top = 64 - std::countl_zero(significand) - 1 + e2; // |x| in [2^top, 2^(top + 1))
    // About floor(log10(2^top)) + 1 digits before the point; the quotient below corrects it.
    SignificantDigits image {0, ((top * 78913) >> 18) + 1};
    std::uint64_t limit = 1;
    for (int i = 0; i < count; ++i)
        limit *= 10;
    for (;;) {
        // |x| * 10^(count - point) = numerator / denominator.
        const int k = count - image.point;
        decimal::BigInteger numerator(significand);
        decimal::BigInteger denominator(1);
        if (k >= 0)
            numerator.multiplyByTenPower(k);
        else
            denominator.multiplyByTenPower(-k);
        if (e2 >= 0)
            numerator.shiftLeft(e2);
        else
            denominator.shiftLeft(-e2);
        decimal::u128 q = decimal::divide(numerator, denominator); // below 10^20
        if (q >= limit) {
            ++image.point;
            continue;
        }
        if (q < limit / 10) {
            --image.point;
            continue;
        }
        // numerator holds the remainder; twice it against the denominator is the rest against a half.
        numerator.shiftLeft(1);
        const int half = compare(numerator, denominator);
        if (half > 0 || (half == 0 && (q & 1) != 0))
            ++q;
        if (q == limit) {
            q /= 10;
            ++image.point;
        }
        image.digits = static_cast<std::uint64_t>(q);
        return image;
    }
}

} // namespace toroid::soft

#pragma once

// Small exact references for the tests: the decimal value of an extended number worked out with
// big-integer arithmetic on its significand and exponent, the number texts built from it as
// the calculator describes them, and the stores to single and to the 48-bit real. Nothing
// here calls the number layer, so a test can compare the layer and the handlers with it.

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace toroid::reference {

// value = 0.digits * 10^point; no digits for zero.
struct Decimal {
    std::string digits;
    int point = 0;
};

// The exact decimal expansion of |x|: x = significand * 2^e, and 2^-k = 5^k / 10^k.
inline Decimal exactDecimal(long double x)
{
    x = std::fabs(x);
    Decimal out;
    if (x == 0.0L)
        return out;
    int e = 0;
    const long double fraction = std::frexp(x, &e); // x = fraction * 2^e, fraction in [0.5, 1)
    auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    e -= 64;
    // Little-endian limbs of 10^9.
    std::vector<std::uint32_t> limbs;
    for (; significand != 0; significand /= 1000000000u)
        limbs.push_back(static_cast<std::uint32_t>(significand % 1000000000u));
    auto times = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs) {
            const std::uint64_t v = std::uint64_t {limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v % 1000000000u);
            carry = v / 1000000000u;
        }
        for (; carry != 0; carry /= 1000000000u)
            limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
    };
    for (int i = 0; i < e; ++i)
        times(2);
    for (int i = 0; i < -e; ++i)
        times(5);
    std::string digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(limbs[i]);
        digits += std::string(9 - limb.size(), '0') + limb;
    }
    // The integer held digits * 10^-max(0, -e).
    out.point = static_cast<int>(digits.size()) - (e < 0 ? -e : 0);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    out.digits = digits;
    return out;
}

// Rounds to `count` significant digits; half to even or half away from zero.
inline Decimal rounded(Decimal d, int count, bool halfEven)
{
    if (count < 0)
        return {};
    if (static_cast<int>(d.digits.size()) <= count)
        return d;
    const char first = d.digits[static_cast<std::size_t>(count)];
    const bool rest =
        d.digits.find_first_not_of('0', static_cast<std::size_t>(count) + 1) != std::string::npos;
    bool up = first > '5' || (first == '5' && (rest || !halfEven));
    if (halfEven && first == '5' && !rest)
        up = count > 0 && (d.digits[static_cast<std::size_t>(count) - 1] - '0') % 2 == 1;
    d.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i)
            d.digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d = {};
    return d;
}

// The 18 significant digits the shown texts start from.
inline Decimal image18(long double x) { return rounded(exactDecimal(x), 18, true); }

inline char digitAt(const Decimal &d, int i)
{
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
}

// The fixed-decimal text with a comma and leading spaces up to `width`.
inline std::string padded(long double x, int width, int decimals)
{
    const Decimal d = rounded(image18(x), image18(x).point + decimals, false);
    std::string text = std::signbit(x) && x != 0.0L ? "-" : "";
    if (d.point <= 0)
        text += '0';
    for (int i = 0; i < d.point; ++i)
        text += digitAt(d, i);
    if (decimals > 0) {
        text += ',';
        for (int i = 0; i < decimals; ++i)
            text += digitAt(d, d.point + i);
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

inline std::string fixed(long double x, int decimals) { return padded(x, 0, decimals); }

// `significant` digits, trailing zeros dropped, exponent form outside 1e-4 .. 10^significant.
inline std::string general(long double x, int significant)
{
    if (x == 0.0L)
        return "0";
    const Decimal d = rounded(image18(x), significant, false);
    const int k = static_cast<int>(d.digits.size());
    const int e = d.point;
    std::string text = x < 0.0L ? "-" : "";
    if (e > significant || e < -3) {
        text += d.digits[0];
        if (k > 1)
            text += "," + d.digits.substr(1);
        text += "E" + std::to_string(e - 1);
    } else if (e <= 0) {
        text += "0," + std::string(static_cast<std::size_t>(-e), '0') + d.digits;
    } else {
        for (int i = 0; i < e; ++i)
            text += digitAt(d, i);
        if (k > e)
            text += "," + d.digits.substr(static_cast<std::size_t>(e));
    }
    return text;
}

// A decimal-comma text read as the nearest extended value.
inline long double parse(std::string text)
{
    for (char &c : text)
        if (c == ',')
            c = '.';
    return std::strtold(text.c_str(), nullptr);
}

inline float single(long double x) { return static_cast<float>(x); }

// Ties to even, as the current rounding mode does by default.
inline std::int32_t roundInt(long double x)
{
    std::fesetround(FE_TONEAREST);
    return static_cast<std::int32_t>(std::nearbyint(x));
}
inline std::int32_t truncInt(long double x) { return static_cast<std::int32_t>(std::trunc(x)); }

// The 48-bit real: the top 40 bits of the 64-bit significand, rounded half away from zero.
inline long double real48(long double x)
{
    if (x == 0.0L)
        return 0.0L;
    int e = 0;
    const long double fraction = std::frexp(std::fabs(x), &e);
    const auto bits = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const std::uint64_t kept = (bits >> 24) + ((bits >> 23) & 1);
    const long double magnitude = std::ldexp(static_cast<long double>(kept), e - 40);
    return x < 0.0L ? -magnitude : magnitude;
}

} // namespace toroid::reference

#include "model/NumberText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace toroid {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

[[noreturn]] void raiseNotReal(std::string_view text)
{
    throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void raiseNotInt(std::string_view text)
{
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// The largest power of ten below the extended maximum (about 1.19e4932).
constexpr int kMaxTenPower = 4932;
// Powers up to here are exact in a 64-bit significand.
constexpr int kExactTenPowers = 27;

// 10^k, k >= 0: exact up to 10^27, the nearest extended value up to 10^4932, infinite beyond.
long double tenPower(long long k)
{
    static const std::array<long double, kExactTenPowers + 1> exact = [] {
        std::array<long double, kExactTenPowers + 1> powers {};
        powers[0] = 1.0L;
        for (int i = 1; i <= kExactTenPowers; ++i)
            powers[i] = powers[i - 1] * 10.0L;
        return powers;
    }();
    if (k <= kExactTenPowers)
        return exact[static_cast<std::size_t>(k)];
    if (k > kMaxTenPower)
        return std::numeric_limits<long double>::infinity();
    // The C library reads "1e<k>" to the correctly rounded value; no decimal point is
    // involved, so the locale does not matter.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "1e%lld", k);
    return std::strtold(buffer, nullptr);
}

// A decimal image of a magnitude: value = 0.digits * 10^point. No digits means zero.
struct Digits {
    std::string digits;
    int point = 0;
};

using u128 = unsigned __int128;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000;
constexpr std::array<std::uint64_t, 20> kTens = [] {
    std::array<std::uint64_t, 20> tens {};
    tens[0] = 1;
    for (std::size_t i = 1; i < tens.size(); ++i)
        tens[i] = tens[i - 1] * 10;
    return tens;
}();

// eighteenDigits without the C library, for magnitudes from 0,01 to about 1e18 and from 2^63
// to 1e37, where the scaled value fits 128 bits; false for the rest. The same digits as
// "%.17Le" in round-to-nearest.
bool eighteenDigitsExact(long double magnitude, Digits &image)
{
    // The x87 layout: a 64-bit significand with its leading one, then a 15-bit biased exponent.
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &magnitude, sizeof bytes);
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    if (biased == 0 || (significand >> 63) == 0)
        return false;
    // magnitude = significand * 2^e2 exactly.
    const int e2 = biased - 16383 - 63;
    // Digits before the point, floor(log10(magnitude)) + 1: at most one too few from log2.
    int point = (((e2 + 63) * 78913) >> 18) + 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // q = magnitude * 10^(18 - point), the rest and the half of the last unit.
        const int k = 18 - point;
        u128 q = 0;
        u128 rest = 0;
        u128 half = 0;
        if (k >= 0) {
            if (k >= static_cast<int>(kTens.size()) || e2 >= 0 || e2 < -127)
                return false;
            const u128 scaled = static_cast<u128>(significand) * kTens[static_cast<std::size_t>(k)];
            q = scaled >> -e2;
            rest = scaled & ((static_cast<u128>(1) << -e2) - 1);
            half = static_cast<u128>(1) << (-e2 - 1);
        } else {
            if (-k >= static_cast<int>(kTens.size()) || e2 < 0 || e2 > 63)
                return false;
            const u128 whole = static_cast<u128>(significand) << e2;
            const std::uint64_t unit = kTens[static_cast<std::size_t>(-k)];
            q = whole / unit;
            rest = whole % unit;
            // An even unit has an exact half; 10^-k always is one here.
            half = unit / 2;
        }
        if (q >= kTen18) {
            ++point;
            continue;
        }
        if (rest > half || (rest == half && (q & 1) != 0))
            ++q;
        if (q == kTen18) {
            q /= 10;
            ++point;
        }
        char text[18];
        auto n = static_cast<std::uint64_t>(q);
        for (int i = 17; i >= 0; --i) {
            text[i] = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        image.digits.assign(text, sizeof text);
        image.point = point;
        return true;
    }
    return false;
}

// The magnitude to 18 significant digits, rounded half-even from its exact decimal value.
Digits eighteenDigits(long double magnitude)
{
    Digits image;
    if (magnitude == 0.0L)
        return image;
    if (eighteenDigitsExact(magnitude, image))
        return image;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    // "d.ddddddddddddddddde+XX"; the separator comes from the locale, so only the digits
    // before the exponent mark are taken.
    const char *at = buffer;
    for (; *at != '\0' && *at != 'e'; ++at)
        if (isDigit(*at))
            image.digits.push_back(*at);
    if (*at == 'e')
        image.point = std::atoi(at + 1) + 1;
    return image;
}

// Keeps the first `count` digits, rounding half away from zero at the first digit dropped.
void cutDigits(Digits &image, int count)
{
    if (count >= static_cast<int>(image.digits.size()))
        return;
    if (count < 0) {
        // Every digit lies beyond the cut, the first one dropped is an implicit zero.
        image = Digits {};
        return;
    }
    const bool roundUp = image.digits[static_cast<std::size_t>(count)] >= '5';
    image.digits.resize(static_cast<std::size_t>(count));
    if (!roundUp) {
        if (image.digits.empty())
            image = Digits {};
        return;
    }
    for (auto digit = image.digits.rbegin(); digit != image.digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    image.digits.insert(image.digits.begin(), '1');
    ++image.point;
}

char digitAt(const Digits &image, long long index)
{
    if (index < 0 || index >= static_cast<long long>(image.digits.size()))
        return '0';
    return image.digits[static_cast<std::size_t>(index)];
}

// Extended values that are not numbers cannot come out of checked arithmetic; they are
// shown rather than turned into digits.
bool nonFiniteText(long double x, std::string &text)
{
    if (std::isnan(x))
        text = "NAN";
    else if (std::isinf(x))
        text = x < 0.0L ? "-INF" : "INF";
    else
        return false;
    return true;
}

// The fixed-decimal text with a point, padded on the left to `width`.
std::string fixedDecimal(Extended value, int width, int decimals)
{
    const long double x = value.value();
    std::string text;
    if (!nonFiniteText(x, text)) {
        if (decimals < 0)
            decimals = 0;
        Digits image = eighteenDigits(std::fabs(x));
        cutDigits(image, image.point + decimals);

        if (x < 0.0L)
            text.push_back('-');
        if (image.point <= 0)
            text.push_back('0');
        for (int i = 0; i < image.point; ++i)
            text.push_back(digitAt(image, i));
        if (decimals > 0) {
            text.push_back('.');
            for (int i = 0; i < decimals; ++i)
                text.push_back(digitAt(image, static_cast<long long>(image.point) + i));
        }
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace

Extended ParseReal(std::string_view text)
{
    std::size_t at = 0;
    const std::size_t end = text.size();
    while (at < end && text[at] == ' ')
        ++at;

    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';

    long double value = 0.0L;
    bool readSomething = false;
    while (at < end && isDigit(text[at])) {
        value = value * 10.0L + static_cast<long double>(text[at++] - '0');
        readSomething = true;
    }
    long long fractionDigits = 0;
    if (at < end && text[at] == ',') {
        ++at;
        readSomething = true;
        while (at < end && isDigit(text[at])) {
            value = value * 10.0L + static_cast<long double>(text[at++] - '0');
            ++fractionDigits;
        }
    }
    if (!readSomething)
        raiseNotReal(text);

    long long exponent = 0;
    if (at < end && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool negativeExponent = false;
        if (at < end && (text[at] == '+' || text[at] == '-'))
            negativeExponent = text[at++] == '-';
        // Far beyond any extended power; the clamp only keeps the count from overflowing.
        constexpr long long kExponentClamp = 1'000'000'000;
        while (at < end && isDigit(text[at])) {
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (text[at] - '0');
            ++at;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    while (at < end && text[at] == ' ')
        ++at;
    if (at != end)
        raiseNotReal(text);

    // One scaling, so the value is rounded once more at most.
    const long long power = exponent - fractionDigits;
    if (power > 0)
        value = value * tenPower(power);
    else if (power < 0)
        value = value / tenPower(-power);
    if (negative)
        value = -value;

    if (!std::isfinite(value))
        raiseNotReal(text);
    return Extended(value);
}

std::int32_t ParseInt(std::string_view text)
{
    std::size_t at = 0;
    const std::size_t end = text.size();
    while (at < end && text[at] == ' ')
        ++at;

    // Accumulated with headroom; past 2^32 it only needs to stay out of range.
    constexpr std::int64_t kStop = std::int64_t {1} << 33;
    std::int64_t magnitude = 0;
    bool negative = false;
    bool readDigit = false;
    if (at < end && text[at] == '$') {
        ++at;
        for (; at < end && hexDigit(text[at]) >= 0; ++at) {
            if (magnitude < kStop)
                magnitude = magnitude * 16 + hexDigit(text[at]);
            readDigit = true;
        }
    } else {
        if (at < end && (text[at] == '+' || text[at] == '-'))
            negative = text[at++] == '-';
        for (; at < end && isDigit(text[at]); ++at) {
            if (magnitude < kStop)
                magnitude = magnitude * 10 + (text[at] - '0');
            readDigit = true;
        }
    }
    if (!readDigit || at != end)
        raiseNotInt(text);

    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        raiseNotInt(text);
    return static_cast<std::int32_t>(value);
}

std::string IntText(std::int32_t n) { return std::to_string(n); }

std::string FixedText(Extended x, int width, int decimals)
{
    std::string text = fixedDecimal(x, width, decimals);
    NormalizeNumText(text);
    return text;
}

std::string PaddedText(Extended x, int width, int decimals)
{
    std::string text = fixedDecimal(x, width, decimals);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = ',';
    return text;
}

void NormalizeNumText(std::string &text)
{
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = ',';
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && blank(text[last - 1]))
        --last;
    text = text.substr(first, last - first);
}

std::string GeneralText(Extended value, int digits)
{
    const long double x = value.value();
    std::string text;
    if (nonFiniteText(x, text))
        return text;
    if (x == 0.0L)
        return "0";

    if (digits < 1)
        digits = 1;
    Digits image = eighteenDigits(std::fabs(x));
    cutDigits(image, digits);
    while (!image.digits.empty() && image.digits.back() == '0')
        image.digits.pop_back();
    const std::string &d = image.digits;
    const int k = static_cast<int>(d.size());
    const int e = image.point;

    if (x < 0.0L)
        text.push_back('-');
    if (e > digits || e < -3) {
        text.push_back(d[0]);
        if (k > 1) {
            text.push_back(',');
            text.append(d, 1);
        }
        text.push_back('E');
        text += std::to_string(e - 1);
    } else if (e <= 0) {
        text += "0,";
        text.append(static_cast<std::size_t>(-e), '0');
        text += d;
    } else {
        for (int i = 0; i < e; ++i)
            text.push_back(digitAt(image, i));
        if (k > e) {
            text.push_back(',');
            text.append(d, static_cast<std::size_t>(e));
        }
    }
    return text;
}

std::int32_t RoundInt(Extended value)
{
    const long double x = value.value();
    if (std::isnan(x))
        raiseInvalidOp();
    // Explicit ties-to-even; the difference to the integer part is exact, so the result
    // does not depend on the rounding mode in force.
    long double whole = std::trunc(x);
    const long double rest = std::fabs(x - whole);
    const long double away = x < 0.0L ? -1.0L : 1.0L;
    if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        whole += away;
    if (whole < -2147483648.0L || whole > 2147483647.0L)
        raiseInvalidOp();
    return static_cast<std::int32_t>(whole);
}

std::int32_t TruncInt(Extended value)
{
    const long double x = value.value();
    if (std::isnan(x))
        raiseInvalidOp();
    const long double whole = std::trunc(x);
    if (whole < -2147483648.0L || whole > 2147483647.0L)
        raiseInvalidOp();
    return static_cast<std::int32_t>(whole);
}

} // namespace toroid

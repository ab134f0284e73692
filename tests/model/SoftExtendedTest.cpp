// The software extended type against the x87 it stands in for, bit for bit and flag for flag.
//
// Each operation runs on both over operands drawn to reach the hard cases: random bit patterns,
// powers of two, near ties, cancellation, denormals, the edges of overflow and underflow, NaNs,
// and the encodings the x87 refuses. TOROID_SOFT_EXTENDED_OPS sets the operations per kind
// (400,000 by default); tools/differential/soft-extended.sh runs hundreds of millions.
// The exact decimal conversions are checked against the C library's, which prints and reads
// x87 values exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/ExtendedDecimal.h"
#include "model/SoftExtended.h"

namespace toroid::soft {
namespace {

// The x87 status word's exception bits the software type keeps (not the denormal operand).
constexpr unsigned kKeptFlags = kInvalid | kZeroDivide | kOverflow | kUnderflow | kInexact;

SoftExtended bits(std::uint16_t signExponent, std::uint64_t significand)
{
    SoftExtended x;
    x.significand = significand;
    x.signExponent = signExponent;
    return x;
}

std::string show(SoftExtended x)
{
    char text[40];
    std::snprintf(
        text, sizeof text, "%04X'%016llX", x.signExponent, static_cast<unsigned long long>(x.significand));
    return text;
}

// --- The x87 side: each operation between clearing and reading the status word. Volatile
// operands and results keep the compiler from moving the arithmetic out of that window.

struct OnX87 {
    SoftExtended value;
    unsigned flags;
};

void clearStatus() { asm volatile("fnclex" ::: "memory"); }
unsigned readStatus()
{
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status)::"memory");
    return status & kKeptFlags;
}

template <class Compute> OnX87 onX87(SoftExtended a, SoftExtended b, Compute compute)
{
    volatile long double x = toLongDouble(a);
    volatile long double y = toLongDouble(b);
    volatile long double result = 0;
    clearStatus();
    result = compute(x, y);
    const unsigned flags = readStatus();
    return {fromLongDouble(result), flags};
}

OnX87 x87Add(SoftExtended a, SoftExtended b)
{
    return onX87(a, b, [](long double x, long double y) { return x + y; });
}
OnX87 x87Subtract(SoftExtended a, SoftExtended b)
{
    return onX87(a, b, [](long double x, long double y) { return x - y; });
}
OnX87 x87Multiply(SoftExtended a, SoftExtended b)
{
    return onX87(a, b, [](long double x, long double y) { return x * y; });
}
OnX87 x87Divide(SoftExtended a, SoftExtended b)
{
    return onX87(a, b, [](long double x, long double y) { return x / y; });
}
OnX87 x87SquareRoot(SoftExtended a, SoftExtended)
{
    return onX87(a, a, [](long double x, long double) {
        asm("fsqrt" : "+t"(x));
        return x;
    });
}

// --- Operands.

class Operands {
public:
    explicit Operands(std::uint64_t seed) : m_random(seed) { }

    std::uint64_t next() { return m_random(); }
    int below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }

    // Significands where roundings part: random, sparse (exact products, ties), runs of ones
    // or zeros at the cut, powers of two, all ones.
    std::uint64_t significand()
    {
        switch (below(8)) {
        case 0: return std::uint64_t {1} << 63;
        case 1: return ~std::uint64_t {0};
        case 2: { // a few bits
            std::uint64_t s = std::uint64_t {1} << 63;
            for (int i = below(4); i >= 0; --i)
                s |= std::uint64_t {1} << below(63);
            return s;
        }
        case 3: { // a run of ones or zeros down to the last bits
            const int from = below(64);
            const std::uint64_t mask = from == 0 ? 0 : ~std::uint64_t {0} >> (64 - from);
            return (next() & ~mask) | (below(2) != 0 ? mask : 0) | std::uint64_t {1} << 63;
        }
        case 4: return (std::uint64_t {1} << 63) | (std::uint64_t {1} << below(63)) | below(2);
        default: return next() | std::uint64_t {1} << 63;
        }
    }

    // A biased exponent: anywhere, near 1 (the product's scale), near the denormals, near the
    // overflow, around the middle.
    int exponent()
    {
        switch (below(6)) {
        case 0: return 1 + below(0x7FFE);
        case 1: return std::clamp(16383 + below(140) - 70, 1, 0x7FFE);
        case 2: return 1 + below(80);
        case 3: return 0x7FFE - below(80);
        case 4: return std::clamp(16383 / 2 + below(160) - 80, 1, 0x7FFE);
        default: return std::clamp(16383 + 8191 + below(160) - 80, 1, 0x7FFE);
        }
    }

    SoftExtended special()
    {
        const std::uint16_t sign = below(2) != 0 ? 0x8000 : 0;
        switch (below(10)) {
        case 0: return bits(sign, 0);                                // zero
        case 1: return bits(sign | 0x7FFF, std::uint64_t {1} << 63); // infinity
        case 2:
            return bits(sign | 0x7FFF, (std::uint64_t {3} << 62) | (next() >> below(64) >> 2)); // quiet NaN
        case 3: return bits(sign | 0x7FFF, (std::uint64_t {1} << 63) | (next() >> 2 | 1));      // signalling
        case 4: return bits(sign, next() >> (1 + below(63)));                                   // denormal
        case 5: return bits(sign, next() | std::uint64_t {1} << 63); // pseudo-denormal
        case 6: return bits(static_cast<std::uint16_t>(sign | (1 + below(0x7FFE))), next() >> 1); // unnormal
        case 7: return bits(sign | 0x7FFF, next() >> 1);        // pseudo-infinity or pseudo-NaN
        case 8: return bits(sign | 1, std::uint64_t {1} << 63); // the smallest normal
        default: return bits(static_cast<std::uint16_t>(sign | 0x7FFE), ~std::uint64_t {0}); // the largest
        }
    }

    SoftExtended finite()
    {
        const std::uint16_t sign = below(2) != 0 ? 0x8000 : 0;
        return bits(static_cast<std::uint16_t>(sign | exponent()), significand());
    }

    SoftExtended any()
    {
        switch (below(8)) {
        case 0: return bits(static_cast<std::uint16_t>(next()), next()); // any 80 bits
        case 1: return special();
        default: return finite();
        }
    }

    // A second operand close to the first in the ways that matter: the same exponent or a
    // neighbour (cancellation, carries), one unit apart, or scaled so that the product or the
    // quotient lands at the edges of the range.
    SoftExtended partner(SoftExtended a)
    {
        const int e = a.biasedExponent();
        const std::uint16_t sign = below(2) != 0 ? 0x8000 : 0;
        const auto at = [&](int biased, std::uint64_t significand) {
            return bits(static_cast<std::uint16_t>(sign | std::clamp(biased, 0, 0x7FFE)), significand);
        };
        switch (below(9)) {
        case 0: return at(e + below(5) - 2, significand());
        case 1: return at(e, a.significand + static_cast<std::uint64_t>(below(5)) - 2);
        case 2: return at(e + below(140) - 70, significand());
        case 3: return at(2 * 16383 - e + below(9) - 4, significand()); // product near 1
        case 4: return at(16383 + 16383 - e + below(5) - 2 + (below(2) != 0 ? 16383 : -16383), significand());
        case 5: return at(e - 16383 + below(9) - 4 + (below(2) != 0 ? 16383 : -16382), significand());
        case 6: return below(2) != 0 ? a : negate(a); // x - x, x / x, two NaNs alike but for the sign
        default: return any();
        }
    }

private:
    std::mt19937_64 m_random;
};

// --- The comparison loop: operations per kind from the environment, spread over threads when
// there are many.

std::uint64_t operationsPerKind()
{
    const char *set = std::getenv("TOROID_SOFT_EXTENDED_OPS");
    return set != nullptr ? std::strtoull(set, nullptr, 10) : 400'000;
}

// Runs check(operands, i) `count` times over threads; returns the first few mismatches.
std::vector<std::string> differ(std::uint64_t seed, std::function<std::string(Operands &)> check)
{
    const std::uint64_t count = operationsPerKind();
    const unsigned threads =
        count >= 10'000'000 ? std::clamp(std::thread::hardware_concurrency() / 2, 1u, 6u) : 1;
    std::vector<std::string> found;
    std::mutex guard;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            Operands operands(seed * 1000 + t);
            for (std::uint64_t i = t; i < count; i += threads) {
                std::string difference = check(operands);
                if (!difference.empty()) {
                    const std::lock_guard lock(guard);
                    if (found.size() < 5)
                        found.push_back(std::move(difference));
                }
            }
        });
    for (std::thread &worker : workers)
        worker.join();
    return found;
}

using Binary = SoftExtended (*)(SoftExtended, SoftExtended, unsigned &);
using X87Binary = OnX87 (*)(SoftExtended, SoftExtended);

std::string compareBinary(const char *name, Binary soft, X87Binary x87, SoftExtended a, SoftExtended b)
{
    unsigned flags = 0;
    const SoftExtended mine = soft(a, b, flags);
    const OnX87 expected = x87(a, b);
    if (mine.sameBits(expected.value) && flags == expected.flags)
        return {};
    return std::string(name) + "(" + show(a) + ", " + show(b) + "): x87 " + show(expected.value) + " flags " +
        std::to_string(expected.flags) + ", software " + show(mine) + " flags " + std::to_string(flags);
}

struct BinaryCase {
    const char *name;
    Binary soft;
    X87Binary x87;
};

class SoftExtendedBinary : public ::testing::TestWithParam<BinaryCase> { };

TEST_P(SoftExtendedBinary, MatchesTheX87)
{
    const BinaryCase &op = GetParam();
    const auto found = differ(std::hash<std::string> {}(op.name), [&](Operands &operands) {
        const SoftExtended a = operands.any();
        const SoftExtended b = operands.below(2) != 0 ? operands.partner(a) : operands.any();
        return compareBinary(op.name, op.soft, op.x87, a, b);
    });
    for (const std::string &difference : found)
        ADD_FAILURE() << difference;
}

INSTANTIATE_TEST_SUITE_P(Operations, SoftExtendedBinary,
    ::testing::Values(BinaryCase {"add", add, x87Add}, BinaryCase {"subtract", subtract, x87Subtract},
        BinaryCase {"multiply", multiply, x87Multiply}, BinaryCase {"divide", divide, x87Divide}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SoftExtended, SquareRootMatchesTheX87)
{
    const auto squareRootOf = [](SoftExtended a, SoftExtended, unsigned &flags) {
        return squareRoot(a, flags);
    };
    const auto found = differ(11, [&](Operands &operands) {
        SoftExtended a = operands.any();
        // Mostly positive, where the roots are.
        if (operands.below(4) != 0)
            a.signExponent &= 0x7FFF;
        return compareBinary("sqrt", squareRootOf, x87SquareRoot, a, a);
    });
    for (const std::string &difference : found)
        ADD_FAILURE() << difference;
}

TEST(SoftExtended, ComparisonMatchesTheX87)
{
    const auto found = differ(12, [](Operands &operands) -> std::string {
        const SoftExtended a = operands.any();
        SoftExtended b = operands.below(2) != 0 ? operands.partner(a) : operands.any();
        if (operands.below(8) == 0)
            b = operands.below(2) != 0 ? a : negate(a); // equal, or equal but for the sign
        const std::partial_ordering x87 = toLongDouble(a) <=> toLongDouble(b);
        if (compare(a, b) == x87)
            return {};
        return "compare(" + show(a) + ", " + show(b) + ") differs";
    });
    for (const std::string &difference : found)
        ADD_FAILURE() << difference;
}

TEST(SoftExtended, IntegersMatchTheX87)
{
    const auto found = differ(13, [](Operands &operands) -> std::string {
        // Whole values near zero, near 2^31, near 2^63, and any 64 bits.
        std::int64_t n = static_cast<std::int64_t>(operands.next());
        switch (operands.below(4)) {
        case 0: n >>= operands.below(64); break;
        case 1: n = (std::int64_t {1} << 31) + operands.below(9) - 4; break;
        case 2: n = INT64_MIN + operands.below(9); break;
        default: break;
        }
        if (operands.below(2) != 0 && n != INT64_MIN)
            n = -n;
        volatile std::int64_t x = n;
        const SoftExtended expected = fromLongDouble(static_cast<long double>(x));
        if (fromInteger(n).sameBits(expected))
            return {};
        return "fromInteger(" + std::to_string(n) + ") differs";
    });
    for (const std::string &difference : found)
        ADD_FAILURE() << difference;
}

// fistp and fisttp on the same value, with their flags.
struct X87Integer {
    std::int64_t value;
    unsigned flags;
};
X87Integer x87Integer(SoftExtended a, bool towardZero)
{
    volatile long double x = toLongDouble(a);
    const long double loaded = x;
    std::int64_t whole = 0;
    clearStatus();
    if (towardZero)
        asm volatile("fisttpll %0" : "=m"(whole) : "t"(loaded) : "st");
    else
        asm volatile("fistpll %0" : "=m"(whole) : "t"(loaded) : "st");
    return {whole, readStatus()};
}

TEST(SoftExtended, ConversionToIntegerMatchesTheX87)
{
    const auto found = differ(14, [](Operands &operands) -> std::string {
        SoftExtended a = operands.any();
        if (operands.below(2) != 0) {
            // Near whole numbers and halves up to 2^64: k/4 for random k of any width.
            const std::int64_t k = static_cast<std::int64_t>(operands.next()) >> operands.below(64);
            unsigned ignored = 0;
            a = divide(fromInteger(k), fromInteger(std::int64_t {1} << operands.below(4)), ignored);
            if (operands.below(4) == 0)
                a = multiply(a, fromInteger(std::int64_t {1} << operands.below(3)), ignored);
        }
        for (const bool towardZero : {false, true}) {
            unsigned flags = 0;
            const std::int64_t mine = toInteger(a, towardZero, flags);
            const X87Integer expected = x87Integer(a, towardZero);
            if (mine != expected.value || flags != expected.flags)
                return std::string(towardZero ? "fisttp(" : "fistp(") + show(a) + "): x87 " +
                    std::to_string(expected.value) + " flags " + std::to_string(expected.flags) +
                    ", software " + std::to_string(mine) + " flags " + std::to_string(flags);
        }
        return {};
    });
    for (const std::string &difference : found)
        ADD_FAILURE() << difference;
}

TEST(SoftExtended, SinglesMatchTheX87)
{
    const auto found = differ(15, [](Operands &operands) -> std::string {
        // Extended to single: values near single ties, the single denormals and overflow.
        SoftExtended a = operands.any();
        if (operands.below(2) != 0) {
            const std::uint16_t sign = a.signExponent & 0x8000;
            const int biased = 16383 + operands.below(300) - 170;
            a.signExponent = static_cast<std::uint16_t>(sign | std::clamp(biased, 1, 0x7FFE));
            if (operands.below(2) != 0) // a tie or one off at the single's cut
                a.significand = (a.significand & ~((std::uint64_t {1} << 40) - 1)) | std::uint64_t {1} << 39 |
                    static_cast<std::uint64_t>(operands.below(3)) >> 1;
        }
        volatile long double x = toLongDouble(a);
        const long double loaded = x;
        clearStatus();
        volatile float single = static_cast<float>(loaded);
        const unsigned x87Flags = readStatus();
        unsigned flags = 0;
        const float mine = toSingle(a, flags);
        if (std::bit_cast<std::uint32_t>(mine) != std::bit_cast<std::uint32_t>(static_cast<float>(single)) ||
            flags != x87Flags)
            return "toSingle(" + show(a) + ") differs: flags x87 " + std::to_string(x87Flags) +
                ", software " + std::to_string(flags);

        // Single and double to extended: every bit pattern is a case.
        const auto s = static_cast<std::uint32_t>(operands.next());
        const auto d = operands.next() >> (operands.below(2) != 0 ? 0 : 12 + operands.below(40)) |
            (operands.next() & 0x8000'0000'0000'0000);
        volatile float vs = std::bit_cast<float>(s);
        volatile double vd = std::bit_cast<double>(d);
        const float fs = vs;
        const double fd = vd;
        for (const bool isSingle : {true, false}) {
            clearStatus();
            volatile long double widened =
                isSingle ? static_cast<long double>(fs) : static_cast<long double>(fd);
            const unsigned wideFlags = readStatus();
            unsigned softFlags = 0;
            const SoftExtended wide = isSingle ? fromSingle(fs, softFlags) : fromDouble(fd, softFlags);
            if (!wide.sameBits(fromLongDouble(widened)) || softFlags != wideFlags)
                return std::string(isSingle ? "fromSingle(" : "fromDouble(") +
                    std::to_string(isSingle ? s : d) + ") differs: x87 " + show(fromLongDouble(widened)) +
                    ", software " + show(wide);
        }
        return {};
    });
    for (const std::string &difference : found)
        ADD_FAILURE() << difference;
}

TEST(SoftExtended, ConstantsReadByArithmeticAsByTheirImage)
{
    // The path a compiler takes for a long double constant when it cannot bit_cast one.
    const auto found = differ(16, [](Operands &operands) -> std::string {
        SoftExtended a = operands.below(2) != 0 ? operands.finite() : operands.special();
        // Numbers in their proper form only: a pseudo-denormal reads back as its denormal.
        if ((!isFinite(a) && !isInfinite(a)) || (a.biasedExponent() == 0 && (a.significand >> 63) != 0))
            return {};
        if (fromLongDoubleConstant(toLongDouble(a)).sameBits(a))
            return {};
        return "fromLongDoubleConstant(" + show(a) + ") differs";
    });
    for (const std::string &difference : found)
        ADD_FAILURE() << difference;
}

// --- Worked cases, from binary expansions by hand.

struct Worked {
    const char *expression;
    SoftExtended (*evaluate)(unsigned &flags);
    SoftExtended expected;
    unsigned flags;
};

SoftExtended one() { return fromInteger(1); }
SoftExtended smallestNormal() { return bits(0x0001, std::uint64_t {1} << 63); }

const Worked kWorked[] = {
    // 1/3 = 1.0101...b * 2^-2; the 65th bit is 1 and more follow: rounds up.
    {"1 / 3", [](unsigned &f) { return divide(one(), fromInteger(3), f); },
        bits(0x3FFD, 0xAAAA'AAAA'AAAA'AAAB), kInexact},
    // 2^64 + 1: the 1 is half the last unit, a tie; the even neighbour is 2^64.
    {"2^64 + 1", [](unsigned &f) { return add(bits(0x403F, 1ull << 63), one(), f); },
        bits(0x403F, 0x8000'0000'0000'0000), kInexact},
    // 2^64 + 2 + 1: a tie again, now the even neighbour is 2^64 + 4.
    {"2^64 + 2 + 1", [](unsigned &f) { return add(bits(0x403F, 0x8000'0000'0000'0001), one(), f); },
        bits(0x403F, 0x8000'0000'0000'0002), kInexact},
    {"1 / 0", [](unsigned &f) { return divide(one(), fromInteger(0), f); }, bits(0x7FFF, 1ull << 63),
        kZeroDivide},
    {"0 / 0", [](unsigned &f) { return divide(fromInteger(0), fromInteger(0), f); },
        bits(0xFFFF, 0xC000'0000'0000'0000), kInvalid},
    {"sqrt(-1)", [](unsigned &f) { return squareRoot(fromInteger(-1), f); },
        bits(0xFFFF, 0xC000'0000'0000'0000), kInvalid},
    // sqrt(2) = 1.0110101000001001111001100110011111110011101111001100100100100001 0110...b
    {"sqrt(2)", [](unsigned &f) { return squareRoot(fromInteger(2), f); },
        bits(0x3FFF, 0xB504'F333'F9DE'6484), kInexact},
    {"2^16383 * 2", [](unsigned &f) { return multiply(bits(0x7FFE, 1ull << 63), fromInteger(2), f); },
        bits(0x7FFF, 1ull << 63), kOverflow | kInexact},
    // 2^-16382 / 3: the denormal significand 2^63 / 3 = 0x2AAA...AAA,AA... rounds up.
    {"2^-16382 / 3", [](unsigned &f) { return divide(smallestNormal(), fromInteger(3), f); },
        bits(0x0000, 0x2AAA'AAAA'AAAA'AAAB), kUnderflow | kInexact},
    // Exactly half the smallest normal: a denormal with no rounding raises no underflow.
    {"2^-16382 / 2", [](unsigned &f) { return divide(smallestNormal(), fromInteger(2), f); },
        bits(0x0000, 0x4000'0000'0000'0000), 0},
    // The largest denormal plus its last unit is the smallest normal.
    {"denormal + unit", [](unsigned &f) { return add(bits(0, ~0ull >> 1), bits(0, 1), f); }, smallestNormal(),
        0},
    {"inf - inf", [](unsigned &f) { return subtract(bits(0x7FFF, 1ull << 63), bits(0x7FFF, 1ull << 63), f); },
        bits(0xFFFF, 0xC000'0000'0000'0000), kInvalid},
    // A signalling NaN comes out quiet, with invalid.
    {"sNaN + 1", [](unsigned &f) { return add(bits(0x7FFF, 0x8000'0000'0000'0001), one(), f); },
        bits(0x7FFF, 0xC000'0000'0000'0001), kInvalid},
    // An unnormal is no number.
    {"unnormal * 1", [](unsigned &f) { return multiply(bits(0x3FFF, 0x4000'0000'0000'0000), one(), f); },
        bits(0xFFFF, 0xC000'0000'0000'0000), kInvalid},
};

TEST(SoftExtended, WorkedCases)
{
    for (const Worked &c : kWorked) {
        unsigned flags = 0;
        const SoftExtended result = c.evaluate(flags);
        EXPECT_EQ(show(result), show(c.expected)) << c.expression;
        EXPECT_EQ(flags, c.flags) << c.expression;
    }
}

TEST(SoftExtended, WorkedConversions)
{
    unsigned flags = 0;
    // 0.95 is 0.11110011001100110011001|1001...b: the cut falls above a half, up to 0.949999988.
    const SoftExtended ninetyFive = divide(fromInteger(95), fromInteger(100), flags);
    flags = 0;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(toSingle(ninetyFive, flags)), 0x3F73'3333u);
    EXPECT_EQ(flags, unsigned {kInexact});
    flags = 0;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(toSingle(bits(0x407F, 1ull << 63), flags)), 0x7F80'0000u)
        << "2^128";
    EXPECT_EQ(flags, unsigned {kOverflow | kInexact});
    // 2^-150 is half the smallest denormal single: a tie to the even 0.
    flags = 0;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(toSingle(bits(0x3F69, 1ull << 63), flags)), 0u);
    EXPECT_EQ(flags, unsigned {kUnderflow | kInexact});

    const struct {
        SoftExtended x;
        bool towardZero;
        std::int64_t expected;
        unsigned flags;
    } integers[] = {
        {divide(fromInteger(5), fromInteger(2), flags), false, 2, kInexact},
        {divide(fromInteger(-5), fromInteger(2), flags), false, -2, kInexact},
        {divide(fromInteger(7), fromInteger(2), flags), false, 4, kInexact},
        {divide(fromInteger(-27), fromInteger(10), flags), true, -2, kInexact},
        {bits(0x403E, 1ull << 63), false, INT64_MIN, kInvalid}, // 2^63
        {bits(0xC03E, 1ull << 63), true, INT64_MIN, 0},         // -2^63 fits
    };
    for (const auto &c : integers) {
        unsigned f = 0;
        EXPECT_EQ(toInteger(c.x, c.towardZero, f), c.expected) << show(c.x);
        EXPECT_EQ(f, c.flags) << show(c.x);
    }
}

// --- Decimal conversions against the C library: glibc prints an x87 value from its exact
// decimal expansion and reads a decimal text to the nearest x87 value.

// The digits and the point of "%.<count - 1>Le": d.ddde+X is 0,dddd * 10^(X + 1).
SignificantDigits printedByTheCLibrary(SoftExtended x, int count)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", count - 1, std::fabs(toLongDouble(x)));
    SignificantDigits printed;
    const char *at = text;
    for (; *at != 'e'; ++at)
        if (*at >= '0' && *at <= '9')
            printed.digits = printed.digits * 10 + static_cast<std::uint64_t>(*at - '0');
    printed.point = std::atoi(at + 1) + 1;
    return printed;
}

TEST(SoftExtendedDecimal, DigitsAreThoseTheCLibraryPrints)
{
    // Each value may need big integers of 16,000 bits: a fortieth of the operations.
    const std::uint64_t count = std::max<std::uint64_t>(operationsPerKind() / 40, 2000);
    Operands operands(21);
    int shown = 0;
    for (std::uint64_t i = 0; i < count && shown < 5; ++i) {
        SoftExtended x = operands.below(4) == 0 ? operands.special() : operands.finite();
        // The C library prints a pseudo-denormal without its integer bit; the text layer does
        // the same itself.
        if (!isFinite(x) || x.significand == 0 || (x.biasedExponent() == 0 && (x.significand >> 63) != 0))
            continue;
        const int digits = i % 3 == 0 ? 18 : 1 + operands.below(19);
        const SignificantDigits mine = significantDigits(x, digits);
        const SignificantDigits expected = printedByTheCLibrary(x, digits);
        if (mine.digits != expected.digits || mine.point != expected.point) {
            ++shown;
            ADD_FAILURE() << show(x) << " to " << digits << " digits: C library " << expected.digits
                          << " point " << expected.point << ", software " << mine.digits << " point "
                          << mine.point;
        }
    }
}

// The exact decimal expansion of q * 2^e, q below 2^127, |e| a few hundred at most.
std::string exactDecimalText(unsigned __int128 q, int e)
{
    std::vector<std::uint32_t> limbs; // little-endian limbs of 10^9
    for (; q != 0; q /= 1'000'000'000u)
        limbs.push_back(static_cast<std::uint32_t>(q % 1'000'000'000u));
    const auto times = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs) {
            const std::uint64_t v = std::uint64_t {limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v % 1'000'000'000u);
            carry = v / 1'000'000'000u;
        }
        if (carry != 0)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    };
    for (int i = 0; i < e; ++i)
        times(2);
    for (int i = 0; i < -e; ++i)
        times(5); // q * 2^e = q * 5^-e / 10^-e
    std::string digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(limbs[i]);
        digits += std::string(9 - limb.size(), '0') + limb;
    }
    return digits + "e" + std::to_string(e < 0 ? e : 0);
}

SoftExtended readByTheCLibrary(const std::string &text)
{
    return fromLongDouble(std::strtold(text.c_str(), nullptr));
}

TEST(SoftExtendedDecimal, TextsReadAsTheCLibraryReadsThem)
{
    const std::uint64_t count = std::max<std::uint64_t>(operationsPerKind() / 40, 2000);
    Operands operands(22);
    int shown = 0;
    const auto check = [&](const std::string &text) {
        const SoftExtended mine = fromDecimalText(text);
        const SoftExtended expected = readByTheCLibrary(text);
        if (!mine.sameBits(expected) && ++shown <= 5)
            ADD_FAILURE() << "\"" << text << "\": C library " << show(expected) << ", software "
                          << show(mine);
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            // Random digits with a point somewhere and an exponent anywhere in the range and beyond.
            std::string text = operands.below(2) != 0 ? "-" : "";
            for (int n = 1 + operands.below(40); n > 0; --n)
                text += static_cast<char>('0' + operands.below(10));
            text.insert(
                text.size() - static_cast<std::size_t>(operands.below(static_cast<int>(text.size()))), ".");
            if (text.back() == '.' || text.front() == '.' || text.substr(0, 2) == "-.")
                text.insert(text.find('.'), "0");
            text += "e" + std::to_string(operands.below(10000) - 5000);
            check(text);
        } else {
            // The midpoint between an extended value and the next one up, exactly, and a digit
            // above or below it: a tie goes to the even significand.
            const SoftExtended x =
                bits(static_cast<std::uint16_t>(16383 + operands.below(400) - 200), operands.significand());
            if (x.significand == ~std::uint64_t {0})
                continue;
            const int e2 = x.biasedExponent() - 16383 - 63;
            std::string midpoint =
                exactDecimalText((static_cast<unsigned __int128>(x.significand) << 1) | 1, e2 - 1);
            const std::size_t mark = midpoint.find('e');
            std::string digits = midpoint.substr(0, mark);
            const int exponent = std::stoi(midpoint.substr(mark + 1));
            if (digits.size() >= 200) // the reader takes 200 digits at most
                continue;
            check(digits + "e" + std::to_string(exponent));
            // One more digit 1 at the end is above the midpoint.
            check(digits + "1e" + std::to_string(exponent - 1));
            // The last digit less by one is below it.
            std::string below = digits;
            std::size_t at = below.size() - 1;
            for (; below[at] == '0'; --at)
                below[at] = '9';
            --below[at];
            check(below + "e" + std::to_string(exponent));
        }
    }
}

TEST(SoftExtendedDecimal, TenPowersAreTheNearestExtendedValues)
{
    for (int k = 0; k <= 4940; ++k) {
        const SoftExtended expected = readByTheCLibrary("1e" + std::to_string(k));
        ASSERT_TRUE(tenPowerNearest(k).sameBits(expected)) << "10^" << k << ": C library " << show(expected);
    }
}

TEST(SoftExtendedDecimal, WorkedTexts)
{
    // Read while compiling, as the calculations' constants are.
    // 1.05 = 21/20: 21 * 2^61 / 5 = 0x8666...666,66...: below the half, down.
    static_assert(fromDecimalText("1.05").significand == 0x8666'6666'6666'6666);
    static_assert(fromDecimalText("1.05").signExponent == 0x3FFF);
    // 0.1 = 0x1.999...9|99... * 2^-4: above the half, up to ...CD.
    static_assert(fromDecimalText("0.1").significand == 0xCCCC'CCCC'CCCC'CCCD);
    static_assert(fromDecimalText("0.1").signExponent == 0x3FFB);
    // Pi to 36 digits: 0xC90FDAA22168C234C4..., rounded up.
    static_assert(
        fromDecimalText("3.14159265358979323846264338327950288").significand == 0xC90F'DAA2'2168'C235);
    static_assert(fromDecimalText("-2'147'483'648.5").signExponent == 0xC01E);
    // Beyond the range: infinity; below half the least denormal: zero; 2^-16445 itself.
    EXPECT_EQ(show(fromDecimalText("1.2e4932")), "7FFF'8000000000000000");
    EXPECT_EQ(show(fromDecimalText("1e-4952")), "0000'0000000000000000");
    EXPECT_EQ(show(fromDecimalText("3.6452e-4951")), "0000'0000000000000001");
    EXPECT_EQ(show(fromDecimalText("1,5")), "FFFF'C000000000000000") << "no such literal";

    // 1/3 to 18 digits; 2^-16445 = 3.6451995318824746025e-4951 to 3; the largest extended
    // value 1.18973149535723176502e4932 to 19.
    unsigned flags = 0;
    EXPECT_EQ(significantDigits(divide(fromInteger(1), fromInteger(3), flags), 18).digits,
        333'333'333'333'333'333u);
    const SignificantDigits least = significantDigits(bits(0, 1), 3);
    EXPECT_EQ(least.digits, 365u);
    EXPECT_EQ(least.point, -4950);
    const SignificantDigits largest = significantDigits(bits(0x7FFE, ~0ull), 19);
    EXPECT_EQ(largest.digits, 1'189'731'495'357'231'765u);
    EXPECT_EQ(largest.point, 4933);
}

} // namespace
} // namespace toroid::soft

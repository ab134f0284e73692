// Extended arithmetic faults, single stores and the 48-bit real, checked bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "model/Numeric.h"

#include "tests/Raised.h"

namespace toroid {
namespace {

using testing::raised;

struct Fault {
    const char *expression;
    Extended (*evaluate)();
    const char *message;
};

const Fault kFaults[] = {
    {"1 / 0", [] { return Extended(1) / Extended(0); }, kDivByZeroMessage},
    {"-1 / -0", [] { return Extended(-1) / Extended(-0.0L); }, kDivByZeroMessage},
    {"0 / 0", [] { return Extended(0) / Extended(0); }, kInvalidOpMessage},
    {"sqrt(-1)", [] { return sqrt(Extended(-1)); }, kInvalidOpMessage},
    {"sqrt(-tiny)", [] { return sqrt(Extended(-LDBL_TRUE_MIN)); }, kInvalidOpMessage},
    {"1e4000 * 1e4000", [] { return Extended(1e4000L) * 1e4000L; }, kOverflowMessage},
    {"max + max", [] { return Extended(LDBL_MAX) + LDBL_MAX; }, kOverflowMessage},
    {"-max - max", [] { return Extended(-LDBL_MAX) - LDBL_MAX; }, kOverflowMessage},
    {"1e4000 / 1e-4000", [] { return Extended(1e4000L) / 1e-4000L; }, kOverflowMessage},
    // The first fault of the expression names the error.
    {"1e4000 * 1e4000 / 0", [] { return Extended(1e4000L) * 1e4000L / Extended(0); }, kOverflowMessage},
};

TEST(Extended, RaisesAtTheFirstFault)
{
    for (const Fault &f : kFaults)
        EXPECT_EQ(raised<MathError>(f.evaluate), f.message) << f.expression;
}

TEST(Extended, UnderflowAndInexactResultsPassQuietly)
{
    EXPECT_EQ((Extended(1e-4000L) * 1e-4000L).value(), 0.0L);
    EXPECT_EQ((Extended(LDBL_MIN) / 4).value(), LDBL_MIN / 4); // a denormal
    EXPECT_EQ((Extended(LDBL_TRUE_MIN) / 2).value(), 0.0L);    // tie, to even
    const Extended root = sqrt(Extended(-0.0L));
    EXPECT_EQ(root, 0);
    EXPECT_TRUE(std::signbit(root.value()));
}

TEST(Extended, RoundsEachOperationToA64BitSignificand)
{
    EXPECT_EQ((Extended(1) + 0x1p-63L).value(), 1.0L + 0x1p-63L); // lost in double
    EXPECT_EQ((Extended(1) + 0x1p-64L).value(), 1.0L);            // tie, to even
    EXPECT_EQ((Extended(1) + 0x3p-64L).value(), 1.0L + 0x1p-62L); // tie, to even
}

TEST(Extended, NegativeZeroEqualsZero)
{
    EXPECT_EQ(Extended(-0.0L), Extended(0));
    EXPECT_FALSE(Extended(-0.0L) < Extended(0));
    EXPECT_TRUE(Extended(-0.0L) <= Extended(0));
}

struct SingleStore {
    long double value;
    std::uint32_t bits;
};

const SingleStore kSingles[] = {
    {0.95L, 0x3F733333},                                                     // 0.949999988079071
    {-0.95L, 0xBF733333}, {0.1L, 0x3DCCCCCD}, {1.0L + 0x1p-24L, 0x3F800000}, // tie, to even (down)
    {1.0L + 0x3p-24L, 0x3F800002},                                           // tie, to even (up)
    {1.0L + 0x1p-24L + 0x1p-60L, 0x3F800001}, // above the tie; a detour via double would not see it
    {FLT_MAX, 0x7F7FFFFF}, {0x1p128L - 0x1p103L - 0x1p64L, 0x7F7FFFFF}, // just below the tie to infinity
    {1e-40L, 0x000116C2},                                               // denormal
    {1e-46L, 0x00000000},                                               // below half the smallest denormal
};

TEST(ToSingle, RoundsOnceToNearestEven)
{
    for (const SingleStore &s : kSingles)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(toSingle(s.value)), s.bits) << static_cast<double>(s.value);
}

TEST(ToSingle, RaisesOverflowWhenTheRoundedValueIsInfinite)
{
    for (long double value : {1e39L, -1e39L, 0x1p128L - 0x1p103L, 1e4000L})
        EXPECT_EQ(raised<MathError>([&] { toSingle(value); }), kOverflowMessage)
            << static_cast<double>(value);
}

struct Real48Store {
    const char *what;
    long double value;
    long double stored;
};

const Real48Store kReal48s[] = {
    {"exact", 1.0L, 1.0L},
    {"0.1", 0.1L, 0xC.CCCCCCCCDp-7L},
    {"next bit 1: up", 1.0L + 0x1p-40L, 1.0L + 0x1p-39L},
    {"tie away from zero, negative", -(1.0L + 0x1p-40L), -(1.0L + 0x1p-39L)},
    {"next bit 0, later bits 1: down", 1.0L + 0x1p-40L - 0x1p-63L, 1.0L},
    {"carry into the next binade", 2.0L - 0x1p-40L, 2.0L},
    {"smallest", 0x1p-128L, 0x1p-128L},
    {"rounds up to the smallest", 0x1p-128L - 0x1p-169L, 0x1p-128L},
    {"below the smallest", 0x1p-129L, 0.0L},
    {"extended denormal", LDBL_TRUE_MIN, 0.0L},
    {"largest", 0x1p127L - 0x1p87L, 0x1p127L - 0x1p87L},
};

TEST(Real48, KeepsFortyBitsRoundingTiesAwayFromZero)
{
    for (const Real48Store &r : kReal48s)
        EXPECT_EQ(Real48(r.value).value().value(), r.stored) << r.what;
}

TEST(Real48, RaisesOverflowFromTwoToThe127)
{
    for (long double value : {0x1p127L, -0x1p127L, 0x1p127L - 0x1p86L /* rounds up to 2^127 */, 1e4000L})
        EXPECT_EQ(raised<MathError>([&] { (void)Real48(value); }), kOverflowMessage)
            << static_cast<double>(value);
}

} // namespace
} // namespace toroid

// Prints what the number layer makes of many extended values, one line each, so that the
// output of two revisions can be compared byte for byte:
//   numbers COUNT SEED
// Then what the readers make of as many random texts: digits, commas, signs, exponents, spaces.
// The values: random bit patterns (every exponent, and the encodings that are no number),
// values near the ties of rounding to an integer and to decimals, and near the 32-bit limits.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include "model/CalcError.h"
#include "model/NumberText.h"
#include "model/Numeric.h"

namespace {

using namespace toroid;

long double fromBits(std::uint64_t significand, unsigned high)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    bytes[8] = static_cast<unsigned char>(high & 0xFF);
    bytes[9] = static_cast<unsigned char>(high >> 8);
    long double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class Result> void show(const char *name, Result &&result)
{
    std::printf(" %s=", name);
    try {
        const auto value = result();
        if constexpr (std::is_same_v<decltype(value), const std::string>)
            std::printf("\"%s\"", value.c_str());
        else if constexpr (std::is_same_v<decltype(value), const float>)
            std::printf("%a", static_cast<double>(value));
        else if constexpr (std::is_same_v<decltype(value), const long double>)
            std::printf("%La", value);
        else
            std::printf("%d", value);
    } catch (const CalcError &error) {
        std::printf("<%s>", error.message().c_str());
    }
}

void probe(long double x)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x, sizeof bytes);
    for (int i = 9; i >= 0; --i)
        std::printf("%02x", bytes[i]);
    const Extended v(x);
    show("round", [&] { return RoundInt(v); });
    show("trunc", [&] { return TruncInt(v); });
    for (int decimals : {0, 1, 2, 3, 5})
        show("fixed", [&] { return FixedText(v, 5, decimals); });
    show("padded", [&] { return PaddedText(v, 6, 2); });
    show("general3", [&] { return GeneralText(v, 3); });
    show("general15", [&] { return GeneralText(v, 15); });
    show("single", [&] { return toSingle(v); });
    show("real48", [&] { return Real48(v).value().value(); });
    show("sum", [&] { return (v + 1.05L).value(); });
    show("product", [&] { return (v * v).value(); });
    show("quotient", [&] { return (Extended(1.0L) / v).value(); });
    show("divided", [&] { return (v / 0.95L).value(); });
    show("root", [&] { return sqrt(v).value(); });
    show("parsed", [&] { return ParseReal(GeneralText(v, 15)).value(); });
    std::printf("\n");
}

std::string randomText(std::mt19937_64 &random)
{
    static const char kCharacters[] = "0123456789012345678901234567890123456789,,,  -+Ee$.F";
    std::string text;
    // Mostly short texts; some with more digits than 64 bits hold, or a long exponent.
    const int length = static_cast<int>(random() % 8 == 0 ? random() % 40 : random() % 10);
    for (int i = 0; i < length; ++i)
        text += kCharacters[random() % (sizeof kCharacters - 1)];
    if (random() % 4 == 1) {
        // About the 19 digits that 63 bits hold.
        text.clear();
        for (int i = static_cast<int>(15 + random() % 10); i > 0; --i)
            text += static_cast<char>('0' + random() % 10);
        text.insert(random() % text.size(), random() % 2 ? "," : "");
        if (random() % 2)
            text.insert(0, "-");
    }
    if (random() % 4 == 0) {
        text = std::to_string(random() % 100000000);
        if (random() % 2)
            text.insert(random() % text.size(), ",");
        if (random() % 3 == 0)
            text += "E" + std::to_string(static_cast<int>(random() % 10000) - 5000);
    }
    return text;
}

void probeText(const std::string &text)
{
    std::printf("\"%s\"", text.c_str());
    show("real", [&] { return ParseReal(text).value(); });
    show("int", [&] { return ParseInt(text); });
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    std::mt19937_64 random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    for (long i = 0; i < count; ++i) {
        const std::uint64_t r = random();
        switch (i % 4) {
        case 0: { // any bit pattern
            probe(fromBits(r, static_cast<unsigned>(random() & 0xFFFF)));
            break;
        }
        case 1: { // everyday magnitudes, any significand, the leading one perhaps missing
            const unsigned exponent = 16383 - 80 + static_cast<unsigned>(random() % 180);
            const std::uint64_t lead = random() % 64 == 0 ? 0 : std::uint64_t {1} << 63;
            probe(fromBits(r | lead, exponent | ((random() & 1) << 15)));
            break;
        }
        case 2: { // near ties of integers and of decimals: k / 2^j and k / 10^j, nudged
            const long double k =
                static_cast<long double>(static_cast<std::int64_t>(r % 20000001) - 10000000);
            long double x = (random() & 1) ? k / static_cast<long double>(1 << (random() % 9))
                                           : k / static_cast<long double>(std::pow(10.0L, random() % 7));
            const int nudge = static_cast<int>(random() % 5) - 2;
            for (int n = 0; n < nudge; ++n)
                x = std::nextafter(x, 1e9L);
            for (int n = 0; n > nudge; --n)
                x = std::nextafter(x, -1e9L);
            probe(x);
            break;
        }
        default: { // about the 32-bit limits
            const long double edge = (random() & 1) ? 2147483648.0L : -2147483648.0L;
            probe(edge + static_cast<long double>(static_cast<std::int64_t>(r % 9) - 4) * 0.25L);
            break;
        }
        }
    }
    for (long i = 0; i < count; ++i)
        probeText(randomText(random));
}

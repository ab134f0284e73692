// The memory of recent results: a key stands for every byte of its text, at every length it
// takes, and a slot gives back only the result of the key it holds, however keys share slots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/NumberText.h"
#include "model/RecentResults.h"

#include "tests/Reference.h"

namespace toroid {
namespace {

ResultKey keyOf(const std::string &bytes)
{
    ResultKey key;
    EXPECT_TRUE(ResultKey::of(bytes, key)) << bytes.size() << " bytes";
    return key;
}

// Bytes that differ at every position, so that a key reading one byte twice shows.
std::string patternOf(std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += static_cast<char>('A' + i * 7 % 53);
    return bytes;
}

TEST(RecentResults, KeysTakeEveryLengthUpToTheirCapacity)
{
    for (std::size_t size = 0; size <= ResultKey::kBytes; ++size) {
        ResultKey key;
        EXPECT_TRUE(ResultKey::of(patternOf(size), key)) << size;
        EXPECT_EQ(key.size, size);
    }
    // One byte more is not remembered at all.
    ResultKey key;
    EXPECT_FALSE(ResultKey::of(patternOf(ResultKey::kBytes + 1), key));
    EXPECT_FALSE(ResultKey::of(std::string(1000, '7'), key));
}

// Each byte of each length, changed in its lowest and in its highest bit, gives another key;
// and a memory that holds the first text does not answer for the second.
TEST(RecentResults, TextsThatDifferInOneByteHaveDifferentKeys)
{
    for (std::size_t size = 1; size <= ResultKey::kBytes; ++size) {
        const std::string text = patternOf(size);
        const ResultKey key = keyOf(text);
        for (std::size_t at = 0; at < size; ++at) {
            for (const int bit : {0x01, 0x80}) {
                std::string other = text;
                other[at] = static_cast<char>(other[at] ^ bit);
                const ResultKey otherKey = keyOf(other);
                EXPECT_FALSE(otherKey == key) << size << " bytes, byte " << at << ", bit " << bit;
                RecentResults<int, 64> memory;
                memory.remember(key, 1);
                EXPECT_EQ(memory.find(otherKey), nullptr) << size << " bytes, byte " << at;
                ASSERT_NE(memory.find(key), nullptr) << size << " bytes";
                EXPECT_EQ(*memory.find(key), 1);
            }
        }
    }
    // A trailing byte more or less is another text too.
    for (std::size_t size = 0; size < ResultKey::kBytes; ++size)
        EXPECT_FALSE(keyOf(patternOf(size)) == keyOf(patternOf(size + 1))) << size;
}

// Texts whose words read the same and only their sizes differ: one byte repeated 1, 2 or 3
// times; eight bytes repeated once, twice or three times. Whichever of them share a slot,
// none answers for another. The size moves such keys by a few slots of 64, so they meet in
// the smaller memories.
template <std::size_t kSlots> void expectEqualWordsApart()
{
    std::vector<std::vector<std::string>> families;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        families.push_back({one, one + one, one + one + one});
    }
    for (int n = 0; n < 600; ++n) {
        const std::string eight = std::to_string(10'000'000 + n * 7919);
        families.push_back({eight, eight + eight, eight + eight + eight});
    }
    for (const auto &family : families) {
        for (std::size_t held = 0; held < family.size(); ++held) {
            RecentResults<int, kSlots> memory;
            memory.remember(keyOf(family[held]), 1);
            for (std::size_t asked = 0; asked < family.size(); ++asked) {
                if (asked != held) {
                    EXPECT_EQ(memory.find(keyOf(family[asked])), nullptr)
                        << kSlots << " slots, " << family[held] << " held, " << family[asked] << " asked";
                }
            }
        }
    }
}

TEST(RecentResults, KeysOfEqualWordsAndOtherSizesAreApart)
{
    expectEqualWordsApart<2>();
    expectEqualWordsApart<4>();
    expectEqualWordsApart<64>();
}

// A key that falls into an occupied slot replaces what it held: the old key is then unknown
// (and computed again), never answered with the newer key's result; remembered again, it
// comes back with its own.
TEST(RecentResults, AnEvictedKeyIsUnknownUntilRememberedAgain)
{
    RecentResults<int, 4> memory;
    std::vector<ResultKey> keys;
    keys.reserve(40);
    for (int i = 0; i < 40; ++i)
        keys.push_back(keyOf(patternOf(static_cast<std::size_t>(i % 24)) + static_cast<char>('a' + i / 24)));
    int evicted = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            memory.remember(keys[i], static_cast<int>(i));
            ASSERT_NE(memory.find(keys[i]), nullptr) << i;
            EXPECT_EQ(*memory.find(keys[i]), static_cast<int>(i));
            for (std::size_t earlier = 0; earlier < i; ++earlier) {
                const int *known = memory.find(keys[earlier]);
                if (!known)
                    ++evicted;
                else
                    EXPECT_EQ(*known, static_cast<int>(earlier)) << earlier << " after " << i;
            }
        }
    }
    // Four slots cannot hold forty keys.
    EXPECT_GT(evicted, 0);

    memory.forget();
    for (const ResultKey &key : keys)
        EXPECT_EQ(memory.find(key), nullptr);
}

// Through the number layer: texts of every length from 1 to 25 bytes, each followed by the
// texts that differ from it in one digit, read as they read with the memory emptied first,
// however the memory holds or evicts them. Up to 19 digits that is the nearest value to the
// decimal; beyond, the digits accumulate in extended precision.
TEST(RecentResults, EveryTextReadsItsOwnValue)
{
    const std::string digits = "3141592653589793238462643";
    std::vector<std::string> texts;
    for (std::size_t size = 1; size <= digits.size(); ++size) {
        std::string text = digits.substr(0, size);
        if (size > 2)
            text[size / 2] = ',';
        texts.push_back(text);
        for (std::size_t at = 0; at < size; ++at) {
            if (text[at] == ',')
                continue;
            std::string other = text;
            other[at] = static_cast<char>('0' + (other[at] - '0' + 1) % 10);
            texts.push_back(other);
        }
    }
    // Equal words, other sizes.
    for (int n = 0; n < 300; ++n) {
        const std::string eight = std::to_string(10'000'000 + n * 7919);
        texts.insert(texts.end(), {eight, eight + eight, eight + eight + eight});
    }
    std::vector<long double> alone;
    for (const std::string &text : texts) {
        forgetRecentNumbers();
        alone.push_back(ParseReal(text).value());
        if (text.size() <= 19) {
            ASSERT_EQ(alone.back(), reference::parse(text)) << text;
        }
    }
    forgetRecentNumbers();
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(ParseReal(texts[i]).value(), alone[i]) << texts[i] << ", round " << round;
}

} // namespace
} // namespace toroid

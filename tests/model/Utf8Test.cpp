// The one UTF-8 decoder of the form and the driver: well-formed text only, and a fault that
// says what is wrong and where.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Utf8.h"

namespace toroid {
namespace {

TEST(Utf8, TheLimitsOfEachSequenceLength)
{
    // The first and last code point of one, two, three and four bytes, written out by hand.
    struct Case {
        std::string_view bytes;
        char32_t character;
    };
    const Case cases[] = {
        {std::string_view("\x00", 1), 0x0},
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(utf8Decode(c.bytes), std::u32string(1, c.character))
            << static_cast<std::uint32_t>(c.character);
        EXPECT_EQ(utf8Encode(c.character), c.bytes) << static_cast<std::uint32_t>(c.character);
    }
    EXPECT_EQ(utf8Decode("0,5 Ж€"), U"0,5 Ж€");
}

TEST(Utf8, MalformedTextIsAFaultAtItsFirstBadByte)
{
    struct Case {
        std::string_view bytes;
        const char *fault;
        std::size_t offset;
    };
    const Case cases[] = {
        {"\xFF\xFE", "a byte that never occurs in UTF-8", 0},
        {"12\x80", "a continuation byte without a lead byte", 2},
        {"\xC0\xAF", "an overlong sequence", 0},
        {"\xC1\xBF", "an overlong sequence", 0},
        {"\xE0\x9F\xBF", "an overlong sequence", 0},
        {"\xF0\x8F\xBF\xBF", "an overlong sequence", 0},
        {"\xED\xA0\x80", "a surrogate code point", 0},
        {"a\xED\xBF\xBF", "a surrogate code point", 1},
        {"\xF4\x90\x80\x80", "a code point past U+10FFFF", 0},
        {"\xF7\xBF\xBF\xBF", "a code point past U+10FFFF", 0},
        {"\xE2\x82", "a sequence cut short", 0},
        {"\xE2\x82z", "a sequence cut short", 0},
        {"\xD0\xD0\x96", "a sequence cut short", 0},
    };
    for (const Case &c : cases) {
        const std::string expected =
            std::string("not UTF-8: ") + c.fault + " at byte " + std::to_string(c.offset + 1);
        try {
            utf8Check(c.bytes);
            ADD_FAILURE() << "accepted: " << expected;
        } catch (const Utf8Error &error) {
            EXPECT_EQ(error.what(), expected);
            EXPECT_EQ(error.offset(), c.offset) << expected;
        }
        EXPECT_THROW(utf8Decode(c.bytes), Utf8Error) << expected;
    }
}

} // namespace
} // namespace toroid

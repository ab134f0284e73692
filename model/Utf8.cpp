#include "model/Utf8.h"

namespace toroid {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the sequence that starts at `at` and moves `at` past it.
char32_t decodeOne(std::string_view text, std::size_t &at)
{
    const std::size_t start = at;
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    if (isContinuation(lead))
        throw Utf8Error("a continuation byte without a lead byte", start);
    if (lead >= 0xF8)
        throw Utf8Error("a byte that never occurs in UTF-8", start);
    const int extra = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || !isContinuation(static_cast<unsigned char>(text[at])))
            throw Utf8Error("a sequence cut short", start);
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // The shortest form is the only one: two bytes from U+0080, three from U+0800, four from U+10000.
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[extra])
        throw Utf8Error("an overlong sequence", start);
    if (c >= 0xD800 && c <= 0xDFFF)
        throw Utf8Error("a surrogate code point", start);
    if (c > 0x10FFFF)
        throw Utf8Error("a code point past U+10FFFF", start);
    return c;
}

std::string faultText(const char *fault, std::size_t offset)
{
    return std::string("not UTF-8: ") + fault + " at byte " + std::to_string(offset + 1);
}

} // namespace

Utf8Error::Utf8Error(const char *fault, std::size_t offset)
    : std::runtime_error(faultText(fault, offset)), m_offset(offset)
{
}

std::string utf8Encode(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::u32string utf8Decode(std::string_view text)
{
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();)
        characters.push_back(decodeOne(text, at));
    return characters;
}

void utf8Check(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
        decodeOne(text, at);
}

} // namespace toroid

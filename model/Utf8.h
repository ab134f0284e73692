#pragma once

// UTF-8 texts as characters: the fields count and type characters, not bytes.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace toroid {

// A text that is not well-formed UTF-8; the message names the fault and its byte (from 1).
class Utf8Error : public std::runtime_error {
public:
    Utf8Error(const char *fault, std::size_t offset);
    // Offset of the first byte of the faulty sequence, from 0.
    std::size_t offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

std::string utf8Encode(char32_t character);
// Strict: an overlong form, a surrogate, a code point past U+10FFFF, a byte that cannot begin a
// sequence, or a sequence cut short is a Utf8Error.
std::u32string utf8Decode(std::string_view text);
// The same check without keeping the characters.
void utf8Check(std::string_view text);

} // namespace toroid

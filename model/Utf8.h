#pragma once

// UTF-8 texts as characters: the fields count and type characters, not bytes.

#include <string>
#include <string_view>

namespace toroid {

std::string utf8Encode(char32_t character);
// Malformed sequences decode to something, never read past the text.
std::u32string utf8Decode(std::string_view text);

} // namespace toroid

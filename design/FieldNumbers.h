#pragma once

// Reading the numbers of field texts, shared by the handlers of the form.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Edit.h"
#include "model/NumberText.h"

namespace toroid {

// A field's number, at extended precision until it is stored.
inline Extended valueOf(const Edit &field) { return ParseReal(field.text()); }

// A number as the single variable that keeps it.
inline float singleOf(std::string_view text) { return toSingle(ParseReal(text)); }
inline float singleOf(const Edit &field) { return singleOf(field.text()); }

// The 1-based position of the decimal comma in a number text, 0 when it has none.
inline std::int32_t commaPosition(const std::string &text)
{
    const std::size_t comma = text.find(',');
    return comma == std::string::npos ? 0 : static_cast<std::int32_t>(comma) + 1;
}

} // namespace toroid

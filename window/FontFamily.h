#pragma once

// The window's three font families. Apart from Fonts.h, so that the layout table needs no
// toolkit and the browser page can be laid out from it too.

namespace toroid {

enum class FontFamily { Sans, Serif, Mono };

} // namespace toroid

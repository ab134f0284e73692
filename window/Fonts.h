#pragma once

// The window's three font families, all 11 pixels high: the desktop's own faces where it
// has them, otherwise their metric-compatible Liberation counterparts.

class QFont;

namespace toroid {

enum class FontFamily { Sans, Serif, Mono };

QFont formFont(FontFamily family, bool bold = false, bool italic = false);

} // namespace toroid

#pragma once

// The window's three font families, all 11 pixels high: the desktop's own faces where it
// has them, otherwise their metric-compatible Liberation counterparts. The family is the
// window's choice; colour and style are the form's, read from its components.

#include <QPalette>

#include "model/Component.h"
#include "window/FontFamily.h"

class QFont;
class QWidget;

namespace toroid {

QFont formFont(FontFamily family, bool bold = false, bool italic = false);

// A colour of the form as the window draws it; window text is the desktop's colour for `role`.
QColor colourOf(FontColour colour, QPalette::ColorRole role);
// Shows the component's colour and style on its widget, in `family`, with the text drawn in
// `role`; touches the widget only where it differs.
void showFont(QWidget &widget, const Component &component, FontFamily family, QPalette::ColorRole role);

} // namespace toroid

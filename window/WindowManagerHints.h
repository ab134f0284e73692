#pragma once

// What a top-level window tells an X11 window manager beyond what Qt writes for it: the name
// a taskbar shows, and a border that the person cannot resize by dragging while the window
// can still be maximised. Elsewhere than on X11, and before the window is created, these do
// nothing.

#include <QString>

class QWidget;

namespace toroid {

// Writes `name` as the window's icon name, both the desktop's (_NET_WM_ICON_NAME) and the
// older one (WM_ICON_NAME) that window lists still read.
void writeIconName(const QWidget &window, const QString &name);

// Asks for a single fixed border with the system menu, the minimise, maximise and close
// buttons, and no resize handles; `resizable` also allows resizing, for a manager that
// maximises only what it may resize.
void writeFixedBorderHints(const QWidget &window, bool resizable);

// Whether the manager offers to maximise the window; true where no manager tells.
bool managerOffersMaximise(const QWidget &window);

// The ICCCM's compound text of `text` for WM_ICON_NAME: ASCII as it is, other Latin-1
// characters and Cyrillic letters in the right halves of ISO 8859-1 and ISO 8859-5; empty
// when a character has no place there.
//   "Ток" -> ESC - L, 0xC2 0xDE 0xDA;  "a\u00e9" -> "a", 0xE9;  "\u4e2d" -> empty
QByteArray compoundText(const QString &text);

} // namespace toroid

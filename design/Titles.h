#pragma once

// The texts the desktop shows for the program.

namespace toroid {

// The application title: the caption of every message box.
inline constexpr const char *kApplicationTitle = "Расчет тороидального трансформатора";
// The main window's own caption, with the author's credit.
inline constexpr const char *kWindowCaption = "Расчет тороидального трансформатора... © toroid";

} // namespace toroid

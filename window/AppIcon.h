#pragma once

class QIcon;

namespace toroid {

// The program's icon, drawn: a core ring with a winding, as the installed SVG shows it.
QIcon appIcon();

} // namespace toroid

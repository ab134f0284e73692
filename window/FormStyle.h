#pragma once

// The look of the desktop the layout was drawn for: etched group frames whose top line runs
// through the middle of the caption, sunken fields, and focus rectangles on the tab strip,
// the buttons and the radio buttons. The whole application uses it, message boxes included.

namespace toroid {

// Makes the form's style the application's, once; later calls change nothing.
void useFormStyle();

} // namespace toroid

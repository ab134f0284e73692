#pragma once

// The user guide in a window of its own, read from the resources built into the program, so
// it needs no files beside it.

class QWidget;

namespace toroid {

// Shows the guide, without blocking the calculator; one guide window at a time.
void showGuideDialog(QWidget *parent);

} // namespace toroid

#pragma once

// A window with a single fixed border: it keeps its size, and only maximising (or full
// screen) enlarges it, together with the parts inside it that keep their size too.

#include <vector>

#include <QSize>

class QEvent;
class QWidget;

namespace toroid {

struct FixedPart {
    QWidget *widget;
    QSize size;
};

// Call from the window's changeEvent. `parts` lists the window itself and the widgets in it
// that keep their size, each with its size; the window comes first.
void keepFixedUnlessEnlarged(QWidget &window, const QEvent &event, const std::vector<FixedPart> &parts);

} // namespace toroid

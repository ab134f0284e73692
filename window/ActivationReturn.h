#pragma once

// A menu or a dialog of the window holds the activation while it is open, and the desktop may
// tell of that activation late: after the menu has closed, or even after it is gone. The
// window would then be left inactive and its fields without the keyboard, while the form still
// holds one of them focused. While one of these lives, the window's own menu or dialog runs;
// when it ends, the window takes the activation back if it had it before (or an earlier menu
// or dialog of its own had it), and the field the form holds focused gets the keyboard again,
// whatever order the desktop's events come in.

#include <QPointer>

class QWidget;

namespace toroid {

class ActivationReturn {
public:
    // `inside` is any widget of the window.
    explicit ActivationReturn(QWidget &inside);
    ~ActivationReturn();
    ActivationReturn(const ActivationReturn &) = delete;
    ActivationReturn &operator=(const ActivationReturn &) = delete;

private:
    QPointer<QWidget> m_window;
    bool m_wasActive;
};

} // namespace toroid

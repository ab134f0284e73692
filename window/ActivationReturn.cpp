#include "window/ActivationReturn.h"

#include <QApplication>
#include <QWidget>

namespace toroid {

namespace {

// Whether the activation is the window's: it has it, one of its own menus or dialogs has it,
// or it is on its way back to it from an earlier one and no window has it yet.
bool holdsActivation(const QWidget &window)
{
    const QWidget *active = QApplication::activeWindow();
    while (active && active != &window)
        active = active->parentWidget();
    return !QApplication::activeWindow() || active == &window;
}

} // namespace

ActivationReturn::ActivationReturn(QWidget &inside)
    : m_window(inside.window()), m_wasActive(holdsActivation(*m_window))
{
}

ActivationReturn::~ActivationReturn()
{
    // The request queues behind any activation the menu or dialog still has on its way, so
    // the window has the last word.
    if (m_window && m_wasActive && m_window->isVisible())
        m_window->activateWindow();
}

} // namespace toroid

/*
 * Turns keyboard, mouse and focus events on the tab bar into calls on the form model, made through
 * the binding. Tab keys are offered to the binding first, in event(); other keys go on to the
 * arrow handling. The arrow and click handlers skip QTabBar's own, which would change the current
 * tab.
 */
#include "window/TabStrip.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "design/TForm1.h"
#include "window/FormBinding.h"

namespace toroid {

TabStrip::TabStrip(FormBinding &binding, QWidget *parent) : QTabBar(parent), m_binding(binding)
{
    setFocusPolicy(Qt::TabFocus);
    setDrawBase(true);
}

bool TabStrip::event(QEvent *event)
{
    // Caught here because QWidget::event() uses Tab to move the focus before keyPressEvent() would
    // run.
    if (event->type() == QEvent::KeyPress &&
        m_binding.handleTabKey(m_binding.form().pages(), static_cast<QKeyEvent &>(*event)))
        return true;
    return QTabBar::event(event);
}

void TabStrip::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    int delta = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: delta = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: delta = 1; break;
    default: return;
    }
    TForm1 &form = m_binding.form();
    m_binding.performIn(form.pages(), [&] { form.stepPageFromTabStrip(delta); });
}

void TabStrip::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // tabAt() gives -1 beside the tabs.
    const int page = tabAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || page < 0)
        return;
    m_binding.perform([&] { m_binding.form().clickTab(page); });
}

// The wheel does not switch pages.
void TabStrip::wheelEvent(QWheelEvent *event) { event->ignore(); }

void TabStrip::focusInEvent(QFocusEvent *event)
{
    QTabBar::focusInEvent(event);
    m_binding.focusArrived(m_binding.form().pages(), event->reason());
}

} // namespace toroid

#include "window/BoundPushButton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "design/TForm1.h"
#include "window/FormBinding.h"

namespace toroid {

BoundPushButton::BoundPushButton(FormBinding &binding, Button &button, QWidget *parent)
    : QPushButton(QString::fromStdString(button.caption()), parent), m_binding(binding), m_button(button)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_binding.busy())
            m_binding.perform([&] { m_binding.form().click(m_button); });
    });
}

bool BoundPushButton::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        m_binding.handleTabKey(m_button, static_cast<QKeyEvent &>(*event)))
        return true;
    return QPushButton::event(event);
}

void BoundPushButton::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        m_binding.performIn(m_button, [&] { m_binding.form().click(m_button); });
}

void BoundPushButton::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

void BoundPushButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setDown(true);
    m_binding.perform([&] { m_binding.form().click(m_button); });
}

void BoundPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    setDown(false);
}

void BoundPushButton::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void BoundPushButton::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    m_binding.focusArrived(m_button, event->reason());
}

} // namespace toroid

#include "window/BoundRadioButton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "design/TForm1.h"
#include "window/FormBinding.h"

namespace toroid {

BoundRadioButton::BoundRadioButton(FormBinding &binding, RadioButton &radio, QWidget *parent)
    : QRadioButton(QString::fromStdString(radio.caption()), parent), m_binding(binding), m_radio(radio)
{
    // The model clears the partner; the toolkit must not do it on its own.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    // A click that does not come from the mouse or the keyboard (an assistive tool).
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_binding.busy())
            m_binding.perform([&] { m_binding.form().click(m_radio); });
    });
    showModel();
}

void BoundRadioButton::showModel()
{
    if (isChecked() != m_radio.checked())
        setChecked(m_radio.checked());
}

bool BoundRadioButton::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        m_binding.handleTabKey(m_radio, static_cast<QKeyEvent &>(*event)))
        return true;
    return QRadioButton::event(event);
}

void BoundRadioButton::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    TForm1 &form = m_binding.form();
    switch (event->key()) {
    case Qt::Key_Space: m_binding.performIn(m_radio, [&] { form.click(m_radio); }); break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Of a pair, either direction leads to the partner, which the move checks.
        if (RadioButton *partner = m_radio.partner())
            m_binding.perform([&] { form.click(*partner); });
        break;
    default: break;
    }
}

void BoundRadioButton::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

void BoundRadioButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_binding.perform([&] { m_binding.form().click(m_radio); });
}

void BoundRadioButton::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void BoundRadioButton::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void BoundRadioButton::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    m_binding.focusArrived(m_radio, event->reason());
}

} // namespace toroid

#pragma once

// The form's button on screen: a click, Space or Enter presses it through the model, Tab
// goes to the model.

#include <QPushButton>

namespace toroid {

class Button;
class FormBinding;

class BoundPushButton : public QPushButton {
public:
    BoundPushButton(FormBinding &binding, Button &button, QWidget *parent);

    Button &button() const { return m_button; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    FormBinding &m_binding;
    Button &m_button;
};

} // namespace toroid

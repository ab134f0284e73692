#pragma once

// A metal button of the form: a click or Space checks it through the model, the arrow keys
// choose its partner, Tab goes to the model; the check mark always shows the model.

#include <QRadioButton>

namespace toroid {

class FormBinding;
class RadioButton;

class BoundRadioButton : public QRadioButton {
public:
    BoundRadioButton(FormBinding &binding, RadioButton &radio, QWidget *parent);

    RadioButton &radio() const { return m_radio; }
    void showModel();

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
    RadioButton &m_radio;
};

} // namespace toroid

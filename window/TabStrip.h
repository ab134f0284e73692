#pragma once

// The tab strip of `pages`. A click on a tab, the arrow keys and the Tab keys go to the model;
// the strip never switches the page itself.

#include <QTabBar>

namespace toroid {

class FormBinding;

class TabStrip : public QTabBar {
public:
    explicit TabStrip(FormBinding &binding, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    FormBinding &m_binding;
};

} // namespace toroid

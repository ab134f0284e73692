#pragma once

// The page control `pages`: shows the page the model shows. Page switches that reach it
// from elsewhere (an assistive tool) become tab clicks in the model.

#include <QTabWidget>

namespace toroid {

class FormBinding;
class TabStrip;

class PageWidget : public QTabWidget {
public:
    explicit PageWidget(FormBinding &binding, QWidget *parent = nullptr);

    TabStrip &tabStrip() const { return *m_tabStrip; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FormBinding &m_binding;
    TabStrip *m_tabStrip;
};

} // namespace toroid

#include "window/PageWidget.h"

#include <QKeyEvent>

#include "design/TForm1.h"
#include "window/FormBinding.h"
#include "window/TabStrip.h"

namespace toroid {

PageWidget::PageWidget(FormBinding &binding, QWidget *parent)
    : QTabWidget(parent), m_binding(binding), m_tabStrip(new TabStrip(binding))
{
    setTabBar(m_tabStrip);
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        if (!m_binding.busy() && page >= 0 && page != m_binding.form().pages().activePage())
            m_binding.perform([&] { m_binding.form().clickTab(page); });
    });
}

// Keys that the focused control leaves over: Ctrl+Tab goes to the model from the control it
// holds focused; the toolkit's own page keys (Ctrl+PageUp, Ctrl+PageDown) do nothing.
void PageWidget::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    TForm1 &form = m_binding.form();
    if (Component *focused = form.focused())
        m_binding.handleTabKey(*focused, *event);
}

} // namespace toroid

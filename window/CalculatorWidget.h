#pragma once

// The calculator's window: the pages, groups, labels, fields and buttons of the layout table,
// bound to the form. It adds no behaviour of its own beyond the window's: the first activation,
// the fixed size that only maximising changes, and the message boxes and beep the form asks
// for.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QSize>
#include <QRect>
#include <QWidget>

#include "window/MessageKind.h"

namespace toroid {

class FormBinding;
class TForm1;
struct LayoutRow;

class CalculatorWidget : public QWidget {
public:
    explicit CalculatorWidget(TForm1 &form, QWidget *parent = nullptr);
    ~CalculatorWidget() override;

    using BeepHandler = std::function<void()>;
    using MessageHandler = std::function<void(MessageKind kind, const QString &text)>;
    // Without a handler (the default), the desktop's beep and a modal MessageDialog; tests
    // record them instead.
    void setBeepHandler(BeepHandler handler);
    void setMessageHandler(MessageHandler handler);

    // The widget of a component or container, by the form's name; nullptr if none.
    QWidget *widget(const std::string &name) const;
    FormBinding &binding() const { return *m_binding; }
    // Whether the first activation (FormActivate) has run.
    bool activated() const { return m_activated; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The model moves the focus; the toolkit must not.
    bool focusNextPrevChild(bool next) override;

private:
    struct Growing {
        QWidget *widget;
        QRect design;
        QSize parentDesign;
        bool width;
        bool height;
    };

    void build();
    QWidget *create(const LayoutRow &row, QWidget *parent);
    void createGrid();
    void bindPlatform();
    void showMessage(MessageKind kind, const std::string &text);
    void grow(const QObject *parent);
    QString captionOf(const std::string &labelName) const;

    TForm1 &m_form;
    std::unique_ptr<FormBinding> m_binding;
    std::unordered_map<std::string, QWidget *> m_widgets;
    std::unordered_map<std::string, const LayoutRow *> m_rows;
    std::vector<Growing> m_growing;
    BeepHandler m_beep;
    MessageHandler m_message;
    bool m_activated = false;
};

} // namespace toroid

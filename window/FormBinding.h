#pragma once

// Ties the widgets to the form model. Every person's action becomes one model operation
// (perform); afterwards every widget shows the model again: texts, selections, fonts,
// captions, checks, the shown page and the focus. Widgets never change their own state.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QtCore/qnamespace.h>

class QKeyEvent;
class QLabel;
class QTabWidget;
class QWidget;

namespace toroid {

class Component;
class Label;
class TForm1;
class FieldEdit;
class BoundRadioButton;

class FormBinding {
public:
    explicit FormBinding(TForm1 &form);
    FormBinding(const FormBinding &) = delete;
    FormBinding &operator=(const FormBinding &) = delete;

    TForm1 &form() const { return m_form; }

    void addField(FieldEdit &field);
    void addLabel(const Label &label, QLabel &widget);
    void addRadio(BoundRadioButton &radio);
    // Any other component that can hold the focus: the button, the tab strip of `pages`.
    void addFocusTarget(const Component &component, QWidget &widget);
    void setPages(QTabWidget &pages);

    // Runs one model operation, then brings every widget in line with the model.
    void perform(const std::function<void()> &operation);
    // As perform, in a component that first gets the focus as the Tab key gives it, unless
    // it has it: keys reach the model in the control that the model holds focused.
    void performIn(Component &component, const std::function<void()> &operation);
    // Tab, Shift+Tab, Ctrl+Tab and Ctrl+Shift+Tab pressed in `component`: the model moves the
    // focus or switches the page. Returns false for any other key.
    bool handleTabKey(Component &component, const QKeyEvent &event);
    // The toolkit gave `component` the focus. Clicks, keys and page switches move the model's
    // focus themselves, and window activation and popups are no moves inside the window; any
    // other arrival (from an assistive tool, say) is a move by keyboard.
    void focusArrived(Component &component, Qt::FocusReason reason);

    // Shows the model in every widget whose component changed since it was last shown, and in
    // the fields that gained or lost the focus; also called before a message box opens, so
    // that the window behind it shows the state the handler reached.
    void sync();
    // Runs `listener` after every sync, once the widgets show the model: another view of the
    // form (the winder's checks) follows each operation and each box the form opens, and takes
    // no part in them. A listener reads the form and never operates on it. Returns the key
    // that removes it.
    int addSyncListener(std::function<void()> listener);
    void removeSyncListener(int key);
    // True while an operation runs or the widgets are being brought in line: focus and
    // change notifications the toolkit sends then are its own, not the person's.
    bool busy() const { return m_depth > 0 || m_syncing || m_detached; }
    // From now on nothing reaches the form: the widgets are being destroyed.
    void detach() { m_detached = true; }

    QWidget *widgetOf(const Component *component) const;

private:
    // A widget and the change count of its component when it was last shown.
    template <class Widget> struct Shown {
        Widget *widget;
        std::uint64_t changes = ~std::uint64_t {0};
    };
    struct ShownLabel {
        const Label *label;
        QLabel *widget;
        std::uint64_t changes = ~std::uint64_t {0};
    };

    TForm1 &m_form;
    QTabWidget *m_pages = nullptr;
    std::vector<Shown<FieldEdit>> m_fields;
    std::vector<ShownLabel> m_labels;
    std::vector<Shown<BoundRadioButton>> m_radios;
    const Component *m_shownFocus = nullptr;
    std::unordered_map<const Component *, QWidget *> m_focusTargets;
    std::vector<std::pair<int, std::function<void()>>> m_syncListeners;
    int m_lastListenerKey = 0;
    int m_depth = 0;
    bool m_syncing = false;
    bool m_detached = false;
};

} // namespace toroid

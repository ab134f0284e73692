#include "window/FormBinding.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>

#include "design/TForm1.h"
#include "window/BoundRadioButton.h"
#include "window/FieldEdit.h"

namespace toroid {

FormBinding::FormBinding(TForm1 &form) : m_form(form) { }

void FormBinding::addField(FieldEdit &field)
{
    m_fields.push_back({&field});
    m_focusTargets[&field.edit()] = &field;
}

void FormBinding::addLabel(const Label &label, QLabel &widget) { m_labels.push_back({&label, &widget}); }

void FormBinding::addRadio(BoundRadioButton &radio)
{
    m_radios.push_back({&radio});
    m_focusTargets[&radio.radio()] = &radio;
}

void FormBinding::addFocusTarget(const Component &component, QWidget &widget)
{
    m_focusTargets[&component] = &widget;
}

void FormBinding::setPages(QTabWidget &pages) { m_pages = &pages; }

void FormBinding::perform(const std::function<void()> &operation)
{
    if (m_detached)
        return;
    ++m_depth;
    operation();
    --m_depth;
    if (m_depth == 0)
        sync();
}

void FormBinding::performIn(Component &component, const std::function<void()> &operation)
{
    perform([&] {
        if (m_form.focused() != &component)
            m_form.focusByKeyboard(component);
        operation();
    });
}

bool FormBinding::handleTabKey(Component &component, const QKeyEvent &event)
{
    const int key = event.key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Alt+Tab belongs to the desktop.
    if (modifiers & Qt::AltModifier)
        return true;
    const ShiftState shift {
        .shift = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier),
        .ctrl = (modifiers & Qt::ControlModifier) != 0,
    };
    performIn(component, [&] { m_form.pressKey(component, kKeyTab, shift); });
    return true;
}

void FormBinding::focusArrived(Component &component, Qt::FocusReason reason)
{
    if (busy() || reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::PopupFocusReason)
        return;
    // Before the first activation the model has no focus to move.
    if (!m_form.focused() || m_form.focused() == &component)
        return;
    perform([&] { m_form.focusByKeyboard(component); });
}

void FormBinding::sync()
{
    if (m_syncing || m_detached)
        return;
    m_syncing = true;
    // The page first: a focus target must be visible to take the focus.
    if (m_pages && m_pages->currentIndex() != m_form.pages().activePage())
        m_pages->setCurrentIndex(m_form.pages().activePage());
    if (QWidget *target = widgetOf(m_form.focused()); target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
    // A field shows its caret and selection only while it has the focus.
    const Component *focus = m_form.focused();
    for (Shown<FieldEdit> &field : m_fields) {
        const Edit &edit = field.widget->edit();
        const bool focusMoved = (&edit == focus) != (&edit == m_shownFocus);
        if (edit.changeCount() != field.changes || focusMoved) {
            field.changes = edit.changeCount();
            field.widget->showModel();
        }
    }
    m_shownFocus = focus;
    for (ShownLabel &label : m_labels) {
        if (label.label->changeCount() == label.changes)
            continue;
        label.changes = label.label->changeCount();
        const QString caption = QString::fromStdString(label.label->caption());
        if (label.widget->text() != caption)
            label.widget->setText(caption);
    }
    for (Shown<BoundRadioButton> &radio : m_radios) {
        if (radio.widget->radio().changeCount() != radio.changes) {
            radio.changes = radio.widget->radio().changeCount();
            radio.widget->showModel();
        }
    }
    m_syncing = false;
    // A listener may remove itself, or another, while they run: each is looked up by its key.
    std::vector<int> keys;
    for (const auto &listener : m_syncListeners)
        keys.push_back(listener.first);
    for (const int key : keys) {
        const auto it = std::find_if(m_syncListeners.begin(), m_syncListeners.end(),
            [key](const auto &listener) { return listener.first == key; });
        if (it != m_syncListeners.end()) {
            const std::function<void()> listener = it->second;
            listener();
        }
    }
}

int FormBinding::addSyncListener(std::function<void()> listener)
{
    m_syncListeners.emplace_back(++m_lastListenerKey, std::move(listener));
    return m_lastListenerKey;
}

void FormBinding::removeSyncListener(int key)
{
    std::erase_if(m_syncListeners, [key](const auto &listener) { return listener.first == key; });
}

QWidget *FormBinding::widgetOf(const Component *component) const
{
    const auto it = m_focusTargets.find(component);
    return it == m_focusTargets.end() ? nullptr : it->second;
}

} // namespace toroid

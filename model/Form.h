#pragma once

// The windowless form: owns the registry of components, the keyboard focus, the event
// dispatch and the operations a person performs on the window. The scenario driver and the
// Qt window both drive the form only through these operations, so the two cannot disagree.
//
// Every event the platform would dispatch (change, click, key, enter, exit, create,
// activate, page change) goes through dispatch(), the exception barrier: an error ends the
// handler and what it called directly, the report is shown, and the code whose field
// write ran the handler goes on after the write.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/CalcError.h"
#include "model/Component.h"
#include "model/Edit.h"

namespace toroid {

class Form {
public:
    Form();
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;
    virtual ~Form() = default;

    // --- Platform services the window (or the driver) provides. ---
    std::function<void()> onBeep;
    // The program's own message box (no icon, one OK button); returns when it is closed.
    std::function<void(const std::string &text)> onMessage;
    // The exception report (stop icon); the text already ends with its full stop.
    std::function<void(const std::string &text)> onExceptionReport;
    // The clipboard, for the edit fields' own copy, cut and paste.
    std::function<std::string()> clipboardText;
    std::function<void(const std::string &)> setClipboardText;

    void beep();
    void showMessage(const std::string &text);

    // --- Form events. ---
    NotifyEvent onCreate;
    NotifyEvent onActivate;

    // Runs one event handler behind the exception barrier.
    // Returns false when the handler ended with an error.
    template <class Handler> bool dispatch(Handler &&handler)
    {
        ++m_dispatchCount;
        try {
            handler();
            return true;
        } catch (const CalcError &error) {
            reportException(error.message());
            return false;
        } catch (const std::exception &error) {
            reportException(error.what());
            return false;
        }
    }
    // Events dispatched since start; bounds and measures the work of one input.
    std::uint64_t dispatchCount() const { return m_dispatchCount; }

    // --- Components. ---
    void registerComponent(Component &component);
    Component *find(std::string_view name) const;
    const std::vector<Component *> &components() const { return m_components; }
    // The form as the sender of OnCreate and OnActivate.
    Component &self() { return m_self; }
    PageControl &pages() { return m_pages; }
    const PageControl &pages() const { return m_pages; }
    // The components of a page in keyboard order, the tab strip not included.
    void setTabOrder(int page, std::vector<Component *> order);
    const std::vector<Component *> &tabOrder(int page) const { return m_tabOrder.at(page); }

    // Makes this form show what `other`, a form of the same class, shows: every component's
    // text, selection, caption, check and font, the page shown and the focus. Runs no
    // handler; the components stay the same objects, so whatever shows them keeps them.
    void takeStateOf(const Form &other);

    // --- Focus. nullptr before the first activation; &pages() for the tab strip. ---
    Component *focused() const { return m_focused; }
    bool isOnShownPage(const Component &component) const;

    // --- The person's operations. ---
    // Runs OnCreate; the texts are in place and the window is not shown yet.
    void create();
    // First activation: the focus goes to the tab strip, then OnActivate.
    void activate();
    // A click on the tab of `page`: the focus goes to the tab strip; a different page is
    // shown and the page control's OnChange runs.
    void clickTab(int page);
    // The arrow keys while the tab strip has the focus: the neighbouring page, no wrap.
    void stepPageFromTabStrip(int delta);
    // Ctrl+Tab, Ctrl+Shift+Tab: the next or previous page, wrapping, with the focus on its
    // first control.
    void cyclePage(int delta);
    // Focus as the Tab key gives it: OnExit, OnEnter, the whole text selected.
    void focusByKeyboard(Component &component);
    // Focus as a mouse click gives it: no AutoSelect.
    void focusByMouse(Component &component);
    // A left click: focus by mouse, caret to the end of the text, OnClick; on a radio button,
    // checking it (clearing its partner) and OnClick when it was not checked.
    void click(Component &component);
    // One keystroke of a character in the focused edit field:
    // OnKeyDown, OnKeyPress, the edit, OnChange if the text changed, OnKeyUp.
    void typeCharacter(Edit &edit, char32_t character);
    // One keystroke of a named key in the focused component (Tab family, editing and caret
    // keys, Enter). Characters 8 and 13 reach OnKeyPress.
    void pressKey(Component &component, std::uint16_t key, ShiftState shift);
    // The same keystrokes as a window sees them, press and release apart, so that a held key
    // that repeats runs OnKeyUp once, on release. The press runs everything but OnKeyUp;
    // pressCharacter returns the key code to release.
    std::uint16_t pressCharacter(Edit &edit, char32_t character);
    void pressNamedKey(Component &component, std::uint16_t key, ShiftState shift);
    // OnKeyUp in the control that holds the focus when the key is released.
    void releaseKey(std::uint16_t key, ShiftState shift);
    // A paste from the context menu: focus as a click unless focused, then the text over the
    // selection, cut to what MaxLength leaves room for; one OnChange.
    void paste(Edit &edit, std::string_view text);
    // Context menu Cut, Copy, Delete; Select All runs nothing.
    void cut(Edit &edit);
    void copy(Edit &edit);
    void deleteSelection(Edit &edit);

    // Moves the focus to the next (or previous) tab stop of the shown page; the tab strip
    // is the stop before the first control.
    void tabFrom(Component &from, bool backward);

private:
    void reportException(const std::string &message);
    void moveFocus(Component *to, bool autoSelect);
    bool isTabStop(const Component &component) const;
    Component *firstTabStop(int page) const;
    void switchPage(int page, bool focusFirstControl);
    // OnKeyPress, then the edit's own handling of the character it let through.
    void deliverCharacter(Edit &edit, char32_t character);
    // The edit's own handling of a character that OnKeyPress let through.
    void editCharacter(Edit &edit, char32_t character);
    void runKeyDown(Component &component, std::uint16_t &key, ShiftState shift);
    void runKeyUp(Component &component, std::uint16_t key, ShiftState shift);

    FormComponent m_self;
    PageControl m_pages;
    std::vector<Component *> m_components;
    std::unordered_map<std::string, Component *> m_byName;
    std::array<std::vector<Component *>, PageControl::kPageCount> m_tabOrder;
    Component *m_focused = nullptr;
    std::uint64_t m_dispatchCount = 0;
};

} // namespace toroid

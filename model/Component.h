#pragma once

// The components of a windowless form: each has a name, a page and the events the
// calculations bind to. They only hold state; the person's operations (typing, clicking,
// moving the focus) and the event dispatch belong to the Form.

#include <cstdint>
#include <functional>
#include <string>

namespace toroid {

class Form;
class Component;

struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// Virtual key codes of the keys the form reacts to.
enum KeyCode : std::uint16_t {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyRight = 39,
    kKeyInsert = 45,
    kKeyDelete = 46,
};

using NotifyEvent = std::function<void(Component &sender)>;
// The typed character by reference: a handler may replace it, or set it to 0 to swallow it.
using KeyPressEvent = std::function<void(Component &sender, char32_t &key)>;
// The key code by reference: a handler may set it to 0, so that the field ignores the key.
using KeyEvent = std::function<void(Component &sender, std::uint16_t &key, ShiftState shift)>;

enum class FontColour { WindowText, Black, Green, Blue, Navy, Maroon };

struct FontStyle {
    bool bold = false;
    bool italic = false;
    friend bool operator==(FontStyle, FontStyle) = default;
};

// Page of a component on the page control; kNoPage for the window itself.
inline constexpr int kNoPage = -1;

class Component {
public:
    enum class Kind { Form, Edit, Label, RadioButton, Button, PageControl };

    Component(Kind kind) : m_kind(kind) { }
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;
    virtual ~Component() = default;

    Kind kind() const { return m_kind; }
    const std::string &name() const { return m_name; }
    int page() const { return m_page; }
    Form *form() const { return m_form; }

    // Done once by the form that owns the component, before any handler is bound.
    void attach(Form &form, std::string name, int page);

    // How the component's text is drawn: an edit field's text, a label's or a button's
    // caption. The window picks the typeface; the form holds colour and style.
    FontColour fontColour() const { return m_fontColour; }
    FontStyle fontStyle() const { return m_fontStyle; }
    // Changes how the text is drawn; runs no handler.
    void setFontColour(FontColour colour)
    {
        m_fontColour = colour;
        noteChange();
    }
    void setFontStyle(FontStyle style)
    {
        m_fontStyle = style;
        noteChange();
    }

    // Takes the colour and style of `other`'s text; runs no handler.
    void takeLookOf(const Component &other)
    {
        m_fontColour = other.m_fontColour;
        m_fontStyle = other.m_fontStyle;
        noteChange();
    }

    // Counts the changes of what the component shows (text, selection, caption, check, font):
    // a window only needs to show a component again when its count moved.
    std::uint64_t changeCount() const { return m_changeCount; }

protected:
    void noteChange() { ++m_changeCount; }

private:
    std::uint64_t m_changeCount = 0;
    Kind m_kind;
    Form *m_form = nullptr;
    std::string m_name;
    int m_page = kNoPage;
    FontColour m_fontColour = FontColour::WindowText;
    FontStyle m_fontStyle;
};

// The form itself as the sender of its own events (OnCreate, OnActivate).
class FormComponent : public Component {
public:
    FormComponent() : Component(Kind::Form) { }
};

// A component whose text is a caption. Writing a caption runs nothing: none of these has a
// change event.
class CaptionedComponent : public Component {
public:
    const std::string &caption() const { return m_caption; }
    void setCaption(std::string caption)
    {
        m_caption = std::move(caption);
        noteChange();
    }

protected:
    using Component::Component;

private:
    std::string m_caption;
};

class Label : public CaptionedComponent {
public:
    Label() : CaptionedComponent(Kind::Label) { }
};

class RadioButton : public CaptionedComponent {
public:
    RadioButton() : CaptionedComponent(Kind::RadioButton) { }
    bool checked() const { return m_checked; }
    // Checks or clears without running a handler; checking clears the partner.
    void setChecked(bool checked);
    RadioButton *partner() const { return m_partner; }
    // Takes the check of the same button on another form; the partner takes its own.
    void takeCheckOf(const RadioButton &other)
    {
        m_checked = other.m_checked;
        noteChange();
    }
    static void pair(RadioButton &a, RadioButton &b);

    NotifyEvent onClick;

private:
    bool m_checked = false;
    RadioButton *m_partner = nullptr;
};

class Button : public CaptionedComponent {
public:
    Button() : CaptionedComponent(Kind::Button) { }
};

// The page control: one page shown at a time; its tab strip can hold the focus.
class PageControl : public Component {
public:
    static constexpr int kPageCount = 3;

    PageControl() : Component(Kind::PageControl) { }
    int activePage() const { return m_activePage; }
    // Shows the page without running a handler.
    void setActivePage(int page)
    {
        m_activePage = page;
        noteChange();
    }

    // Runs after a page switch, once the new page is shown.
    NotifyEvent onChange;

private:
    int m_activePage = 0;
};

} // namespace toroid

// Turns arbitrary bytes into a person's actions on the main form and checks, after each
// action, that the program is still sound: the cascade ended within a bound of dispatched
// events, every message box and exception report is one the program can show, every
// selection lies in its text, the focus is on the page shown, every number the calculation
// state holds is finite and every number text the program shows reads back as a finite
// number. The same bytes run twice must show the same. Crashes, hangs and undefined
// behaviour are the sanitizers' and libFuzzer's to catch.
//
// The input is a sequence of actions. Each starts with one byte, the action (modulo the
// count of actions), and continues with the action's own bytes; a missing byte reads as 0.
//   0 type      [field] [count] count x [character]
//   1 paste     [field] [count] count x [raw byte]          any bytes, even invalid UTF-8, to a NUL
//   2 long      [field] [count] count x [raw byte]          the bytes repeated to 10,000
//   3 key       [target] [key]                              key: bits 0-2 the key, 3 shift, 4 ctrl,
//                                                           5 Insert instead, 6 pressed and held
//                                                           until a key with bit 7 releases all
//   4 page      [page]
//   5 metal     [which]                                     shows the second page first
//   6 click     [target]
//   7 focus     [target]
//   8 select    [field] [anchor] [caret]
//   9 menu      [field] [which]                             cut, copy, delete, select all
//  10 strip     [direction]                                 arrow keys on the tab strip
//  11 word      [field] [word] [how]                        a number text typed or pasted
// A [field] picks an edit field of the page shown, a [target] any tab stop of it. A
// [character] below 0x80 is itself (control characters included); from 0x80 it takes two
// more bytes and gives a code point up to U+10FFFF.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/TForm1.h"
#include "model/NumberText.h"
#include "model/Utf8.h"

namespace toroid {
namespace {

// No cascade a single action starts comes anywhere near this many events.
constexpr std::uint64_t kEventBound = 100000;
constexpr int kActionBound = 256;
constexpr std::size_t kLongText = 10000;

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "toroid-fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

bool endsWith(std::string_view text, std::string_view tail) { return text.ends_with(tail); }

bool isProgramMessage(std::string_view text)
{
    return text == "Введите напряжение на первичной обмотке" ||
        text == "Введите корректное значение плотности тока в проводнике";
}

bool isExceptionReport(std::string_view text)
{
    if (text == "Floating point division by zero." || text == "Invalid floating point operation." ||
        text == "Floating point overflow.")
        return true;
    // A conversion error quotes the text it could not read.
    if (!text.starts_with('\''))
        return false;
    return endsWith(text, "' is not a valid floating point value.") ||
        endsWith(text, "' is not a valid integer value.");
}

// A text as the trace shows it: quoted, control characters as \xNN.
std::string shown(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
    }
    return out + '"';
}

std::string shown(std::u32string_view characters)
{
    std::string text;
    for (const char32_t c : characters)
        text += utf8Encode(c);
    return shown(std::string_view(text));
}

std::string keyName(std::uint16_t key, ShiftState shift)
{
    std::string name = shift.ctrl ? "ctrl+" : "";
    if (shift.shift)
        name += "shift+";
    switch (key) {
    case kKeyEnter: return name + "Enter";
    case kKeyBackspace: return name + "Backspace";
    case kKeyDelete: return name + "Delete";
    case kKeyTab: return name + "Tab";
    case kKeyHome: return name + "Home";
    case kKeyEnd: return name + "End";
    case kKeyLeft: return name + "Left";
    case kKeyInsert: return name + "Insert";
    default: return name + "Right";
    }
}

const char *const kMenu[] = {"cut", "copy", "delete", "selectall"};

class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) { }
    bool atEnd() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

const char *const kWords[] = {
    "0",
    "1",
    "12",
    "220",
    "0,5",
    ",",
    ",5",
    "5,",
    "1,2,3",
    "1.5",
    "-5",
    "-0",
    "+7",
    "1E4900",
    "1E-4900",
    "1E38",
    "1E39",
    "9E9",
    "2147483648",
    "99999",
    "0,0001",
    "0,00",
    " ",
    "  12 ",
    "$1F",
    "E5",
    "1E",
    "abc",
    "Ом",
    "1,5E2",
    "3,0",
    "0,95",
    "50",
    "00000000000000000000001",
};

class Session {
public:
    Session()
    {
        m_form.onBeep = [this] { m_seen += "beep\n"; };
        m_form.onMessage = [this](const std::string &text) {
            if (!isProgramMessage(text))
                fail("unexpected message: " + text);
            m_seen += "message " + text + "\n";
        };
        m_form.onExceptionReport = [this](const std::string &text) {
            if (!isExceptionReport(text))
                fail("unexpected exception report: " + text);
            m_seen += "error " + text + "\n";
        };
        m_form.clipboardText = [this] { return m_clipboard; };
        m_form.setClipboardText = [this](const std::string &text) { m_clipboard = text; };
        checked("start", [&] { m_form.start(); });
    }

    void run(Bytes &in)
    {
        for (int count = 0; count < kActionBound && !in.atEnd(); ++count)
            act(in);
    }

    // What a person has seen and sees now: the beeps, boxes and reports, then every text.
    std::string seen() const
    {
        std::string all = m_seen;
        for (const Component *component : m_form.components()) {
            if (const auto *edit = dynamic_cast<const Edit *>(component))
                all += edit->name() + " " + edit->text() + "\n";
            else if (const auto *label = dynamic_cast<const Label *>(component))
                all += label->name() + " " + label->caption() + "\n";
        }
        return all;
    }

private:
    int page() const { return m_form.pages().activePage(); }

    // Edit fields of the page shown, in tab order.
    std::vector<Edit *> fields() const
    {
        std::vector<Edit *> edits;
        for (Component *component : m_form.tabOrder(page()))
            if (component->kind() == Component::Kind::Edit)
                edits.push_back(static_cast<Edit *>(component));
        return edits;
    }

    Edit &field(Bytes &in)
    {
        const std::vector<Edit *> edits = fields();
        return *edits[in.next() % edits.size()];
    }

    Component &target(Bytes &in)
    {
        const std::vector<Component *> &order = m_form.tabOrder(page());
        return *order[in.next() % order.size()];
    }

    static char32_t character(Bytes &in)
    {
        const std::uint8_t lead = in.next();
        if (lead < 0x80)
            return lead;
        const std::uint32_t high = lead & 0x7F;
        const std::uint32_t middle = in.next();
        const std::uint32_t low = in.next();
        return static_cast<char32_t>(((high << 16) | (middle << 8) | low) % 0x110000);
    }

    static std::string rawText(Bytes &in)
    {
        std::string text;
        for (int n = in.next(); n > 0; --n)
            text.push_back(static_cast<char>(in.next()));
        return text;
    }

    void typeInto(Edit &edit, std::u32string_view characters)
    {
        m_form.focusByKeyboard(edit);
        for (char32_t c : characters)
            m_form.typeCharacter(edit, c);
    }

    // A paste from the context menu. The clipboard's text ends at a NUL, so none reaches
    // the field.
    void pasteInto(Edit &edit, std::string_view text) { m_form.paste(edit, text.substr(0, text.find('\0'))); }

    void act(Bytes &in)
    {
        const int action = in.next() % 12;
        switch (action) {
        case 0: {
            Edit &edit = field(in);
            std::u32string characters;
            for (int n = in.next() % 32; n > 0; --n)
                characters.push_back(character(in));
            checked("type " + edit.name() + " " + shown(characters), [&] { typeInto(edit, characters); });
            break;
        }
        case 1: {
            Edit &edit = field(in);
            const std::string text = rawText(in);
            checked("paste " + edit.name() + " " + shown(text), [&] { pasteInto(edit, text); });
            break;
        }
        case 2: {
            Edit &edit = field(in);
            std::string pattern = rawText(in);
            if (pattern.empty())
                pattern = "9";
            std::string text;
            while (text.size() < kLongText)
                text += pattern;
            text.resize(kLongText);
            checked("paste " + edit.name() + " " + shown(pattern) + " x " +
                    std::to_string(kLongText / pattern.size()),
                [&] { pasteInto(edit, text); });
            break;
        }
        case 3: {
            Component &to = target(in);
            const std::uint8_t code = in.next();
            static const std::uint16_t keys[] = {
                kKeyEnter, kKeyBackspace, kKeyDelete, kKeyTab, kKeyHome, kKeyEnd, kKeyLeft, kKeyRight};
            const std::uint16_t key = (code & 0x20) ? static_cast<std::uint16_t>(kKeyInsert) : keys[code & 7];
            ShiftState shift {.shift = (code & 8) != 0, .ctrl = (code & 16) != 0};
            // The combinations the keyboard gives: Ctrl with Tab, Enter and Insert (copy),
            // Shift with all but Backspace (Shift+Delete cuts, Shift+Insert pastes).
            if (key != kKeyTab && key != kKeyEnter && key != kKeyInsert)
                shift.ctrl = false;
            if (key == kKeyBackspace || ((key == kKeyEnter || key == kKeyInsert) && shift.ctrl))
                shift.shift = false;
            Component *receiver = &to;
            if (key != kKeyTab && to.kind() != Component::Kind::Edit)
                receiver = &field(in);
            if (code & 0x80) {
                // The keys held so far come up, each in the control that has the focus then.
                checked("release " + std::to_string(m_held.size()) + " keys", [&] {
                    for (const auto &[heldKey, heldShift] : m_held)
                        m_form.releaseKey(heldKey, heldShift);
                    m_held.clear();
                });
                break;
            }
            const bool held = (code & 0x40) != 0 && key != kKeyTab;
            checked((held ? "press " : "key ") + receiver->name() + " " + keyName(key, shift), [&] {
                m_form.focusByKeyboard(*receiver);
                if (!held) {
                    m_form.pressKey(*receiver, key, shift);
                    return;
                }
                m_form.pressNamedKey(*receiver, key, shift);
                m_held.emplace_back(key, shift);
            });
            break;
        }
        case 4: {
            const int to = in.next() % PageControl::kPageCount;
            checked("page " + std::to_string(to + 1), [&] { m_form.clickTab(to); });
            break;
        }
        case 5: {
            RadioButton &radio = in.next() % 2 ? m_form.rbAluminium : m_form.rbCuprum;
            checked("click " + radio.name(), [&] {
                if (page() != radio.page())
                    m_form.clickTab(radio.page());
                m_form.click(radio);
            });
            break;
        }
        case 6: {
            Component &to = target(in);
            checked("click " + to.name(), [&] { m_form.click(to); });
            break;
        }
        case 7: {
            Component &to = target(in);
            checked("focus " + to.name(), [&] { m_form.focusByKeyboard(to); });
            break;
        }
        case 8: {
            Edit &edit = field(in);
            const int anchor = in.next();
            const int caret = in.next();
            checked("select " + edit.name() + " " + std::to_string(anchor) + " " + std::to_string(caret),
                [&] { edit.select(anchor, caret); });
            break;
        }
        case 9: {
            Edit &edit = field(in);
            const int which = in.next() % 4;
            checked(std::string("menu ") + kMenu[which] + " " + edit.name(), [&] {
                if (m_form.focused() != &edit)
                    m_form.focusByMouse(edit);
                if (which == 0)
                    m_form.cut(edit);
                else if (which == 1)
                    m_form.copy(edit);
                else if (which == 2)
                    m_form.deleteSelection(edit);
                else
                    edit.selectAll();
            });
            break;
        }
        case 10: {
            const int delta = in.next() % 2 ? 1 : -1;
            checked(delta > 0 ? "strip Right" : "strip Left", [&] {
                if (m_form.focused() == &m_form.pages())
                    m_form.stepPageFromTabStrip(delta);
            });
            break;
        }
        default: {
            Edit &edit = field(in);
            const std::string_view word = kWords[in.next() % std::size(kWords)];
            const bool typed = in.next() % 2 == 0;
            checked((typed ? "type " : "paste ") + edit.name() + " " + shown(word), [&] {
                if (!typed) {
                    pasteInto(edit, word);
                    return;
                }
                typeInto(edit, utf8Decode(word));
            });
            break;
        }
        }
    }

    // Runs one action and checks what it left. TOROID_FUZZ_TRACE=1 lists the actions in the
    // driver's words, to turn a finding into a scenario.
    template <class Action> void checked(const std::string &name, Action &&action)
    {
        if (m_trace)
            std::fprintf(stderr, "%s\n", name.c_str());
        const std::uint64_t before = m_form.dispatchCount();
        action();
        const std::uint64_t events = m_form.dispatchCount() - before;
        if (events > kEventBound)
            fail(name + ": " + std::to_string(events) + " events");
        for (const Component *component : m_form.components()) {
            const auto *edit = dynamic_cast<const Edit *>(component);
            if (!edit)
                continue;
            const int length = edit->length();
            if (edit->caret() < 0 || edit->caret() > length || edit->anchor() < 0 || edit->anchor() > length)
                fail(name + ": selection outside the text of " + edit->name());
        }
        const Component *focused = m_form.focused();
        if (!focused || !m_form.isOnShownPage(*focused))
            fail(name + ": the focus is not on the page shown");
        checkNumbers(name);
    }

    // Every single of the state is finite, and every number text that only the program writes
    // (the read-only results and the two result labels) reads back as a finite number.
    void checkNumbers(const std::string &name) const
    {
        const CalcState &s = m_form.state();
        for (const float value : {s.Sc, s.So, s.w1, s.Factor, s.U1, s.I1, s.pJ1, s.pJ2, s.Km, s.S1, s.dd1,
                 s.B, s.KPD, s.Kc, s.Build1, s.Rho, s.Density})
            if (!std::isfinite(value))
                fail(name + ": a state number is not finite");
        auto readsBack = [&](const std::string &owner, const std::string &text) {
            try {
                if (std::isfinite(ParseReal(text).value()))
                    return;
            } catch (const ConvertError &) {
            }
            fail(name + ": " + owner + " shows " + shown(text) + ", which is no number");
        };
        for (const Component *component : m_form.components())
            if (const auto *edit = dynamic_cast<const Edit *>(component); edit && edit->readOnly())
                readsBack(edit->name(), edit->text());
        readsBack("lbCulcPower", m_form.lbCulcPower.caption());
        readsBack("edSculc", m_form.edSculc.caption());
    }

    bool m_trace = std::getenv("TOROID_FUZZ_TRACE") != nullptr;
    TForm1 m_form;
    std::string m_clipboard;
    std::string m_seen;
    std::vector<std::pair<std::uint16_t, ShiftState>> m_held;
};

} // namespace
} // namespace toroid

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The same actions twice show the same: nothing depends on memory left from before.
    std::string first;
    for (int run = 0; run < 2; ++run) {
        toroid::Bytes in(data, size);
        toroid::Session session;
        session.run(in);
        if (run == 0)
            first = session.seen();
        else if (session.seen() != first)
            toroid::fail("the same input showed different texts or events the second time");
    }
    return 0;
}

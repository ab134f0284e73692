// Turns arbitrary bytes into a person's actions on the main form and checks, after each
// action, that the program is still sound: the cascade ended within a bound of dispatched
// events, every message box and exception report is one the program can show, every
// selection lies in its text, the focus is on the page shown, every number the calculation
// state holds is finite and every number text the program shows reads back as a finite
// number. At the end of the input two full recalculations (page switches) settle the design;
// when they run without a beep, a box or a report, every core, primary and secondary text
// that the exact reference of tests/Reference.h can work out from the texts and numbers it
// depends on must be that text. The same bytes run twice must show the same. Crashes, hangs
// and undefined behaviour are the sanitizers' and libFuzzer's to catch.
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
#include "tests/Reference.h"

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

// A decimal text that the number layer and the reference read alike: an optional minus, at
// most 18 digits with at most one comma.
bool plainDecimal(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    int digits = 0;
    int commas = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == ',')
            ++commas;
        else
            return false;
    }
    return digits > 0 && digits <= 18 && commas <= 1;
}

// A whole number of at most `digits` digits, no sign.
bool plainWhole(std::string_view text, std::size_t digits)
{
    return !text.empty() && text.size() <= digits &&
        text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether a value rounds or truncates to a 32-bit integer without leaving its range.
bool fitsInt(long double x) { return std::isfinite(x) && x > -2147483648.0L && x < 2147483647.0L; }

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
        settle();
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

    // Two full recalculations, as switching to the parameters and back gives them: after
    // them the texts stand still, and each one the recalculation writes is what its inputs
    // give.
    void settle()
    {
        const std::size_t seenBefore = m_seen.size();
        for (const int to : {1, 0, 1, 0})
            checked(std::string("page ") + std::to_string(to + 1), [&] { m_form.clickTab(to); });
        // A beep, a box or a report stopped a handler somewhere: the texts need not agree.
        if (m_seen.size() == seenBefore)
            compareWithReference();
    }

    void expectText(const std::string &owner, const std::string &shown, const std::string &want) const
    {
        if (shown != want)
            fail(owner + " shows " + quoted(shown) + " where the design gives " + quoted(want));
    }
    static std::string quoted(const std::string &text) { return toroid::shown(std::string_view(text)); }

    void compareWithReference() const
    {
        namespace ref = reference;
        const CalcState &s = m_form.state();
        // The coefficients the recalculation read are those of their fields.
        const std::pair<const Edit *, float> coefficients[] = {{&m_form.edB, s.B}, {&m_form.edU1, s.U1},
            {&m_form.edpJ1, s.pJ1}, {&m_form.edpJ2, s.pJ2}, {&m_form.edKm, s.Km}, {&m_form.edKc, s.Kc},
            {&m_form.edKPD, s.KPD}};
        for (const auto &[field, value] : coefficients)
            if (plainDecimal(field->text()) && ref::single(ref::parse(field->text())) != value)
                fail(field->name() + " shows " + quoted(field->text()) +
                    " but the design holds another value");

        // Core: the texts of the cross-section and window area, the overall power.
        expectText("edSc", m_form.edSc.text(), ref::fixed(s.Sc, 1));
        expectText("edSo", m_form.edSo.text(), ref::fixed(s.So, 1));
        long double t = static_cast<long double>(s.F) * 4.44L;
        t = t * s.KPD * s.B * s.Km * s.Kc;
        t = t * s.Sc * s.So;
        t = t * ((static_cast<long double>(s.pJ1) + s.pJ2) * 0.5L);
        const long double power = t / ((1.0L + s.KPD) * 100.0L);
        if (fitsInt(power))
            expectText("edSr", m_form.edSr.text(), std::to_string(ref::roundInt(power)));
        long double f = 4.44L * s.B;
        f = f * s.F * s.Km * s.Kc * (static_cast<long double>(s.pJ1) + s.pJ2) * 0.5L;
        const float factor = ref::single(f);
        if (factor != 0) {
            const long double area = (1.0L + s.KPD) * 100.0L * s.CulcPower / factor;
            if (fitsInt(area))
                expectText("edSculc", m_form.edSculc.caption(), std::to_string(ref::roundInt(area)));
        }

        // Primary current, from the voltage as typed.
        if (s.U1 != 0 && plainDecimal(m_form.edU1.text()))
            expectText("edI1", m_form.edI1.text(),
                ref::fixed(ref::single(s.CulcPower / ref::parse(m_form.edU1.text()) * 1.05L), 1));

        comparePrimaryWire();
        compareSecondaries();
    }

    // The primary's length, mass and resistance from the core and the wire as shown.
    void comparePrimaryWire() const
    {
        namespace ref = reference;
        const CalcState &s = m_form.state();
        const std::string &D1 = m_form.edD1.text(), &D2 = m_form.edD2.text(), &H = m_form.edH.text();
        const std::string &dd1 = m_form.eddd1.text(), &S1 = m_form.edS1.text(), &w1 = m_form.edw1.text();
        if (!plainWhole(D1, 5) || !plainWhole(D2, 5) || !plainWhole(H, 5) || !plainDecimal(dd1) ||
            !plainDecimal(S1) || !(plainWhole(w1, 9) || (w1.starts_with('-') && plainWhole(w1.substr(1), 9))))
            return;
        const int D = std::stoi(D1), d = std::stoi(D2), h = std::stoi(H);
        const long double dd = ref::real48(ref::parse(dd1));
        if (D == 0 || d == 0 || h == 0 || dd == 0) {
            expectText("Eddl1", m_form.Eddl1.text(), "0");
            expectText("edm1", m_form.edm1.text(), "0");
            return;
        }
        const long double S = ref::real48(ref::parse(S1));
        const long long turns = std::stoll(w1);
        const long double turnLength = ((D - d) * 0.5L + h) * 2.0L * 1.05L;
        const long double around = (d - dd) * 3.14159265358979323846264338327950288L;
        if (!fitsInt(turnLength) || !fitsInt(around))
            return;
        const std::int32_t turnLen = ref::roundInt(turnLength);
        const long double perLayer = ref::roundInt(around) / dd;
        if (!fitsInt(perLayer) || ref::roundInt(perLayer) == 0)
            return;
        const long double layers = turns / (ref::roundInt(perLayer) * 0.95L);
        if (!fitsInt(layers))
            return;
        const float build = ref::single(dd * (ref::roundInt(layers) * 0.7L));
        const long double k = ref::real48((h + build * 2.0L) / h);
        const long long product = turns * turnLen;
        if (product <= -2147483648LL || product >= 2147483648LL || !fitsInt(k * product * 0.001L))
            return;
        if (s.TurnLen != turnLen || s.Build1 != build)
            fail("the design's turn length or primary build is not that of the core and wire shown");
        const std::int32_t length = ref::roundInt(k * product * 0.001L);
        expectText("Eddl1", m_form.Eddl1.text(), std::to_string(length));
        const long double mass = S * s.Density * length;
        if (fitsInt(mass))
            expectText("edm1", m_form.edm1.text(), std::to_string(ref::roundInt(mass)));
        if (S != 0) {
            const long double R = ref::real48(static_cast<long double>(length) * s.Rho / S);
            expectText("edR1", m_form.edR1.text(), ref::padded(ref::parse(ref::general(R, 15)), 2, 3));
        }
    }

    // Each secondary row: turns, section, diameter, and over the primary's build the length,
    // mass and resistance.
    void compareSecondaries() const
    {
        namespace ref = reference;
        const CalcState &s = m_form.state();
        long double sections = 0;
        bool sectionsRead = true;
        for (std::size_t row = 0; row < 7; ++row) {
            const std::string &I2 = m_form.edI2[row].text();
            const std::string &U2 = m_form.edU2[row].text();
            const std::string at = "_" + std::to_string(row + 1);
            if (s.Sc > 0 && s.B > 0 && plainDecimal(U2)) {
                const long double w = ref::parse(U2) * 10000.0L * 1.05L / (4.44L * s.Kc * s.B * s.Sc * s.F);
                if (fitsInt(w))
                    expectText("edw2" + at, m_form.edw2[row].text(), std::to_string(ref::truncInt(w)));
            }
            if (s.pJ2 > 0 && plainDecimal(I2))
                expectText("eds2" + at, m_form.eds2[row].text(), ref::general(ref::parse(I2) / s.pJ2, 3));
            const std::string &section = m_form.eds2[row].text();
            // The section is the program's own text: a general number, perhaps with an exponent.
            if (section.find_first_not_of("0123456789,E-") != std::string::npos || section.empty()) {
                sectionsRead = false;
                continue;
            }
            const long double S = ref::parse(section);
            sections += S;
            expectText("edd2" + at, m_form.edd2[row].text(), ref::general(std::sqrt(S * 1.2738L), 3));
        }
        if (!sectionsRead || s.Build1 == 0 || ref::single(sections * (1.0L / 7.0L)) == 0 ||
            !plainWhole(m_form.edH.text(), 5))
            return;
        const long double h2 = std::stoi(m_form.edH.text()) + s.Build1 * 3.0L;
        if (!fitsInt(h2) || ref::roundInt(h2) == 0)
            return;
        const std::int32_t height = ref::roundInt(h2);
        const float k2 = ref::single((height + s.Build1 * 2.0L) / height);
        for (std::size_t row = 0; row < 7; ++row) {
            const std::string at = "_" + std::to_string(row + 1);
            const std::string &turnsText = m_form.edw2[row].text();
            if (!plainWhole(turnsText, 9) &&
                !(turnsText.starts_with('-') && plainWhole(turnsText.substr(1), 9)))
                continue;
            const long long product = std::stoll(turnsText) * s.TurnLen;
            if (product <= -2147483648LL || product >= 2147483648LL)
                continue;
            const long double length = static_cast<long double>(product) * k2 * 1.1L * 0.001L;
            if (!fitsInt(length))
                continue;
            const std::string lengthText = std::to_string(ref::roundInt(length));
            expectText("eddl2" + at, m_form.eddl2[row].text(), lengthText);
            const long double S = ref::parse(m_form.eds2[row].text());
            const long double mass = S * s.Density * std::stoll(turnsText) * s.TurnLen * k2 * 1.1L * 0.001L;
            if (fitsInt(mass))
                expectText("edm2" + at, m_form.edm2[row].text(), std::to_string(ref::roundInt(mass)));
            if (S != 0)
                expectText("edr2" + at, m_form.edr2[row].text(),
                    ref::general(ref::parse(lengthText) * s.Rho / S, 15));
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

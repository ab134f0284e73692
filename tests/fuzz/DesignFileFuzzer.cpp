// Turns arbitrary bytes into the contents of a design file and opens it over a form that
// already shows a design with a hand edit, as the menu's Open does. Then checks:
// - a refused file has a reason, its message holds no control character, and the form
//   shows exactly what it showed before;
// - an accepted file leaves the form showing, component by component (texts, captions,
//   checks, fonts, the page and the focus), what typing the same texts through the
//   scenario driver into a new form shows, and each box the opening raised came once.
// Crashes, hangs and undefined behaviour are the sanitizers' and libFuzzer's to catch.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "design/TForm1.h"
#include "document/DesignFile.h"
#include "model/CalcError.h"
#include "model/NumberText.h"
#include "model/Utf8.h"
#include "tools/toroid-script/ScriptDriver.h"

namespace toroid {
namespace {

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "toroid-fuzz-design: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The design a person had on screen before opening the file.
const char *const kShownBefore = R"({
    "coefficients": {"B": "1,3", "F": "60", "KPD": "0,92", "Kc": "0,95", "Km": "0,30", "pJ1": "2,5", "pJ2": "3,0"},
    "core": {"D": "160", "d": "80", "h": "60"},
    "format": "toroid-design", "metal": "copper", "primary": {"U": "230"},
    "secondaries": [{"I": "5", "U": "12"}, {"I": "3", "U": "24"}, {"I": "0", "U": "0"}, {"I": "0", "U": "0"},
        {"I": "0", "U": "0"}, {"I": "0", "U": "0"}, {"I": "0,5", "U": "110"}],
    "version": 1,
    "wire": {"diameter": "0", "length": "12", "mass": "0", "resistance": "0", "section": "0,5"}
})";

// Everything a window shows of the form.
std::string shown(const TForm1 &form)
{
    std::ostringstream out;
    for (const Component *component : form.components()) {
        out << component->name() << ' ' << static_cast<int>(component->fontColour())
            << component->fontStyle().bold << component->fontStyle().italic;
        if (component->kind() == Component::Kind::Edit)
            out << " \"" << static_cast<const Edit *>(component)->text() << '"';
        else if (component->kind() == Component::Kind::Label)
            out << " \"" << static_cast<const Label *>(component)->caption() << '"';
        else if (component->kind() == Component::Kind::RadioButton)
            out << (static_cast<const RadioButton *>(component)->checked() ? " checked" : " unchecked");
        out << '\n';
    }
    out << "page " << form.pages().activePage() << " focus "
        << (form.focused() ? form.focused()->name() : std::string("none")) << '\n';
    return out.str();
}

std::string encoded(const std::u32string &characters)
{
    std::string text;
    for (const char32_t character : characters)
        text += utf8Encode(character);
    return text;
}

bool readsAsZero(const std::string &text)
{
    try {
        return text.empty() || ParseReal(text) == 0;
    } catch (const CalcError &) {
        return false;
    }
}

// The design typed through the driver into a new form, the way a person types a number so
// that no text on the way reads as zero: from its first digit other than 0, then Home and
// the characters before it; each field left once typed, wire texts of zero left alone.
void typeThroughDriver(ScriptDriver &driver, const Design &design)
{
    driver.runLine("start");
    TForm1 &form = *driver.form();
    auto toPage = [&](int page) { driver.runLine("page " + std::to_string(page + 1)); };
    if (design.aluminium) {
        toPage(form.rbAluminium.page());
        driver.runLine("click rbAluminium");
    }
    const std::vector<Edit *> fields = designFields(form);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Edit &field = *fields[i];
        const std::string &text = design.texts[i];
        if (field.text() == text || (field.page() == form.edSe4enie.page() && readsAsZero(text)))
            continue;
        if (form.pages().activePage() != field.page())
            toPage(field.page());
        driver.runLine("focus " + field.name());
        const std::u32string characters = utf8Decode(text);
        std::size_t first = 0;
        while (first < characters.size() && !(characters[first] >= '1' && characters[first] <= '9'))
            ++first;
        if (first == characters.size())
            first = 0;
        if (characters.empty())
            driver.runLine("key " + field.name() + " Delete");
        else
            driver.runLine("type " + field.name() + ' ' + quoted(encoded(characters.substr(first))));
        if (first > 0) {
            driver.runLine("key " + field.name() + " Home");
            driver.runLine("type " + field.name() + ' ' + quoted(encoded(characters.substr(0, first))));
        }
        toPage(field.page());
    }
    toPage(0);
}

} // namespace
} // namespace toroid

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace toroid;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    TForm1 form;
    form.start();
    const DesignReading before = parseDesign(QByteArray(kShownBefore), form);
    if (!before.design)
        fail("the design shown before is refused: " + before.problem.toStdString());
    openDesign(form, *before.design);
    form.clickTab(0);
    form.focusByKeyboard(form.edU2[2]);
    form.typeCharacter(form.edU2[2], '7');
    const std::string shownBefore = shown(form);

    const DesignReading reading = parseDesign(bytes, form);
    if (!reading.design) {
        if (reading.problem.isEmpty())
            fail("a file refused without a reason");
        for (const QChar character : openFailureText(QStringLiteral("design.toroid"), reading.problem)) {
            if (character.unicode() < 0x20 || (character.unicode() >= 0x7F && character.unicode() <= 0x9F))
                fail("a control character in the message: " + reading.problem.toStdString());
        }
        if (shown(form) != shownBefore)
            fail("a refused file changed the form");
        return 0;
    }

    const std::vector<FormReport> reports = openDesign(form, *reading.design);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (reports[i] == reports[j])
                fail("a box came twice: " + reports[i].text);
        }
    }

    std::ostringstream out;
    ScriptDriver driver(out);
    try {
        typeThroughDriver(driver, *reading.design);
    } catch (const ScriptError &error) {
        fail(std::string("the driver cannot type an accepted design: ") + error.what());
    }
    const std::string opened = shown(form);
    const std::string typed = shown(*driver.form());
    if (opened != typed) {
        std::istringstream a(opened), b(typed);
        for (std::string lineA, lineB; std::getline(a, lineA) && std::getline(b, lineB);) {
            if (lineA != lineB)
                fail("opened \"" + lineA + "\" but typed \"" + lineB + "\"");
        }
        fail("opened and typed differ");
    }
    return 0;
}

#pragma once

// Designs as a person types them, for the tests of design files and of the design sheet: a
// few designs written out by hand, typed through the scenario driver the way a person edits
// a field, and a comparison of every component of two forms.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "design/TForm1.h"
#include "tests/ScriptRun.h"

namespace toroid::testing {

struct TypedDesign {
    const char *name; // the example file that holds it, or ""
    bool aluminium;
    // Field and text, in the order typed: coefficients, core, primary, secondaries.
    std::vector<std::pair<const char *, const char *>> texts;
    // Wire page fields typed and converted with Enter, in this order.
    std::vector<std::pair<const char *, const char *>> wire;
};

inline const std::vector<TypedDesign> &typedDesigns()
{
    static const std::vector<TypedDesign> designs = {
        {"small-80x40x30.toroid", false,
            {{"edD1", "80"}, {"edD2", "40"}, {"edH", "30"}, {"edU1", "220"}, {"edU2_1", "12"},
                {"edI2_1", "2"}, {"edU2_2", "24"}, {"edI2_2", "0,5"}},
            {}},
        {"large-seven-windings.toroid", false,
            {{"edpJ1", "2,5"}, {"edB", "1,3"}, {"edKPD", "0,92"}, {"edD1", "160"}, {"edD2", "80"},
                {"edH", "60"}, {"edU1", "230"}, {"edU2_1", "12"}, {"edI2_1", "5"}, {"edU2_2", "24"},
                {"edI2_2", "3"}, {"edU2_3", "5"}, {"edI2_3", "2"}, {"edU2_4", "15"}, {"edI2_4", "1"},
                {"edU2_5", "36"}, {"edI2_5", "1,5"}, {"edU2_6", "6,3"}, {"edI2_6", "3"}, {"edU2_7", "110"},
                {"edI2_7", "0,5"}},
            {}},
        {"aluminium-100x50x40.toroid", true,
            {{"edD1", "100"}, {"edD2", "50"}, {"edH", "40"}, {"edU1", "220"}, {"edU2_1", "24"},
                {"edI2_1", "4"}, {"edU2_2", "12"}, {"edI2_2", "2"}},
            {}},
        // Coefficients apart from the metal's, rows with gaps, and the wire page in use.
        {"", true,
            {{"edpJ2", "2,5"}, {"edKc", "0,93"}, {"edKm", "0,35"}, {"edF", "60"}, {"edD1", "60"},
                {"edD2", "35"}, {"edH", "25"}, {"edU1", "127"}, {"edU2_3", "12"}, {"edI2_3", "1"},
                {"edU2_7", "9"}, {"edI2_7", "0,3"}},
            {{"edSe4enie", "1,5"}, {"edDlina", "25"}}},
    };
    return designs;
}

// A person's edit of a field: keep what the text already starts with, select the rest and
// type over it.
inline std::string editLines(TForm1 &form, const std::string &name, const std::string &text)
{
    const auto &field = dynamic_cast<const Edit &>(*form.find(name));
    const std::string &shown = field.text();
    std::size_t kept = 0;
    while (kept < shown.size() && kept < text.size() && shown[kept] == text[kept])
        ++kept;
    if (kept == shown.size() && kept == text.size())
        return {};
    std::ostringstream lines;
    lines << "focus " << name << '\n';
    lines << "select " << name << ' ' << kept << ' ' << shown.size() - kept << '\n';
    if (kept == text.size())
        lines << "key " << name << " Delete\n";
    else
        lines << "type " << name << " \"" << text.substr(kept) << "\"\n";
    return lines.str();
}

// Types the design into the started form of `run`: the metal and coefficients on the second
// page, the core, primary and secondaries on the first, then the wire page.
inline void typeDesign(ScriptRun &run, const TypedDesign &design)
{
    run("page 2");
    if (design.aluminium)
        run("click rbAluminium");
    bool onFirstPage = false;
    for (const auto &[name, text] : design.texts) {
        if (!onFirstPage && run.form().find(name)->page() == 0) {
            run("page 1");
            onFirstPage = true;
        }
        run(editLines(run.form(), name, text));
    }
    if (!onFirstPage)
        run("page 1");
    run("page 3");
    for (const auto &[name, text] : design.wire) {
        run(editLines(run.form(), name, text));
        run(std::string("key ") + name + " Enter");
    }
}

// Every component that differs between the two forms, with both texts; empty when equal.
inline std::string differences(const TForm1 &a, const TForm1 &b)
{
    std::ostringstream out;
    for (const Component *component : a.components()) {
        const Component *other = b.find(component->name());
        if (const auto *edit = dynamic_cast<const Edit *>(component)) {
            const auto &theirs = dynamic_cast<const Edit &>(*other).text();
            if (edit->text() != theirs)
                out << edit->name() << " \"" << edit->text() << "\" \"" << theirs << "\"\n";
        } else if (const auto *label = dynamic_cast<const Label *>(component)) {
            const auto &theirs = dynamic_cast<const Label &>(*other).caption();
            if (label->caption() != theirs)
                out << label->name() << " \"" << label->caption() << "\" \"" << theirs << "\"\n";
        } else if (const auto *radio = dynamic_cast<const RadioButton *>(component)) {
            if (radio->checked() != dynamic_cast<const RadioButton &>(*other).checked())
                out << radio->name() << " checked differs\n";
        }
    }
    return out.str();
}

} // namespace toroid::testing

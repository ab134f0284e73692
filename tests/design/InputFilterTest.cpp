// The key filters as a person meets them: what a keystroke leaves in the field, and the beep.

#include <gtest/gtest.h>

#include <string>

#include "tests/ScriptRun.h"

namespace toroid {
namespace {

int beeps(const std::string &output)
{
    int count = 0;
    for (std::size_t at = output.find("beep"); at != std::string::npos; at = output.find("beep", at + 1))
        ++count;
    return count;
}

struct Keystrokes {
    const char *field;
    const char *before;    // set by the program, caret at the end
    const char *selectAll; // "all" selects the whole text first
    const char *typed;
    const char *after;
    int beeps;
};

// Fields without change handlers, so the filter's effect on the text shows alone.
const Keystrokes kCases[] = {
    {"edI1", "12", "", ".", "12", 0},   // read-only: the filter runs, the edit refuses
    {"edSr", "1,2", "", ".", "1,2", 1}, // a second separator as a point is refused
    {"edSr", "1,2", "", "a", "1,2", 1}, {"edw2_1", "0", "", "-+ E", "0", 4},
    {"edSr", "", "", "x", "", 2}, // and the empty-field rule beeps
};

TEST(DecimalKeyFilter, RefusesEverythingButDigitsCommaBackspaceEnter)
{
    for (const Keystrokes &k : kCases) {
        testing::ScriptRun run;
        run("start");
        run(std::string("set ") + k.field + " \"" + k.before + "\"");
        const std::string out = run(std::string("type ") + k.field + " \"" + k.typed + "\"");
        EXPECT_EQ(beeps(out), k.beeps) << k.field << " " << k.typed;
        Edit &edit = static_cast<Edit &>(*run.form().find(k.field));
        // The empty-field rule of the key-up puts "0" back into an emptied field.
        EXPECT_EQ(edit.text(), std::string(k.after).empty() ? "0" : k.after) << k.field << " " << k.typed;
    }
}

TEST(DecimalKeyFilter, PointBecomesCommaWhileTheTextHasNone)
{
    testing::ScriptRun run;
    run("start");
    run("set edU2_3 \"12\"\nclick edU2_3");
    EXPECT_EQ(beeps(run("type edU2_3 \".\"")), 0);
    EXPECT_EQ(run.form().edU2[2].text(), "12,");
    EXPECT_EQ(run.form().state().CommaPos, 0) << "the position is that of the text before the key";
    run("type edU2_3 \",\"");
    EXPECT_EQ(run.form().edU2[2].text(), "12,,") << "a typed comma always passes";
    EXPECT_EQ(run.form().state().CommaPos, 3);
}

TEST(DecimalKeyFilter, PointOverASelectedCommaIsStillRefused)
{
    testing::ScriptRun run;
    run("start");
    run("set edw2_1 \"1,5\"\nselectall edw2_1");
    EXPECT_EQ(beeps(run("key edw2_1 Enter\ntype edw2_1 \".\"")), 1);
}

TEST(DecimalKeyFilter, ClipboardShortcutsOnlyBeep)
{
    testing::ScriptRun run;
    run("start");
    TForm1 &form = run.form();
    std::string beeped;
    form.onBeep = [&] { beeped += "beep"; };
    form.clipboardText = [] { return std::string("77"); };
    form.focusByKeyboard(form.edU1);
    for (char32_t control : {U'\x03', U'\x16', U'\x18', U'\x1a'})
        form.typeCharacter(form.edU1, control);
    EXPECT_EQ(beeped, "beepbeepbeepbeep");
    EXPECT_EQ(form.edU1.text(), "220");
}

TEST(DigitKeyFilter, CoreDimensionsTakeWholeMillimetres)
{
    testing::ScriptRun run;
    run("start");
    EXPECT_EQ(beeps(run("type edD1 \"8,.\"")), 2);
    EXPECT_EQ(run("key edD1 Enter"), "beep\n");
    EXPECT_EQ(run.form().edD1.text(), "8");
}

TEST(EmptyFieldRule, DeletingTheLastCharacterPutsZeroBackWithABeep)
{
    testing::ScriptRun run;
    run("start");
    run("set edw2_2 \"5\"\nset edI1 \"5\"");
    EXPECT_EQ(run("click edSr\nkey edSr Backspace\nprint edSr"), "edSr \"0\"\n")
        << "a read-only field cannot be emptied by a key";
    const std::string out = run("click edD2\nkey edD2 Backspace");
    EXPECT_EQ(beeps(out), 0) << "the core handler refills the field first";
    EXPECT_EQ(run.form().edD2.text(), "0");
    EXPECT_EQ(run.form().edD2.selLength(), 1);
}

TEST(EditWithoutFilter, FrequencyTakesAnyCharacterAndClipboardShortcuts)
{
    testing::ScriptRun run;
    run("start\npage 2");
    TForm1 &form = run.form();
    std::string clipboard;
    form.clipboardText = [&] { return clipboard; };
    form.setClipboardText = [&](const std::string &text) { clipboard = text; };
    form.onMessage = form.onExceptionReport = [](const std::string &) {};
    form.focusByKeyboard(form.edF);
    form.typeCharacter(form.edF, U'\x03');
    EXPECT_EQ(clipboard, "50");
    clipboard.clear();
    form.typeCharacter(form.edF, U'\x18');
    EXPECT_EQ(clipboard, "50");
    // Ctrl+Backspace gives the delete character, which edits nothing.
    form.edF.setText("60");
    form.typeCharacter(form.edF, U'\x7f');
    EXPECT_EQ(form.edF.text(), "60");
}

// Undo takes back the person's last edit, never across a text the program wrote since.
TEST(EditWithoutFilter, UndoStopsAtTheProgramsWrite)
{
    testing::ScriptRun run;
    run("start\npage 2");
    TForm1 &form = run.form();
    // "0" is no frequency: the handler writes "50" back over the person's edit.
    EXPECT_EQ(run("type edF \"0\""), "");
    ASSERT_EQ(form.edF.text(), "50");
    form.typeCharacter(form.edF, U'\x1a');
    EXPECT_EQ(form.edF.text(), "50");
    run("type edF \"6\"");
    ASSERT_EQ(form.edF.text(), "6");
    form.typeCharacter(form.edF, U'\x1a');
    EXPECT_EQ(form.edF.text(), "50");
}

// A person types or pastes at most MaxLength characters; the frequency has no limit.
TEST(FieldTable, ThePersonEntersAtMostMaxLengthCharacters)
{
    const struct {
        const char *field;
        int page;
        int maxLength;
    } fields[] = {
        {"edD1", 1, 4},
        {"edD2", 1, 4},
        {"edH", 1, 4},
        {"edSc", 1, 5},
        {"edSo", 1, 5},
        {"edScxSo", 1, 5},
        {"edU1", 1, 5},
        {"edU2_1", 1, 5},
        {"edU2_7", 1, 5},
        {"edI2_1", 1, 4},
        {"edI2_7", 1, 4},
        {"edpJ1", 2, 4},
        {"edpJ2", 2, 4},
        {"edB", 2, 4},
        {"edKPD", 2, 4},
        {"edKc", 2, 4},
        {"edKm", 2, 4},
        {"edF", 2, 9},
        {"edSe4enie", 3, 6},
        {"edDiametr", 3, 6},
        {"edDlina", 3, 6},
        {"edMassa", 3, 6},
        {"edSoprotivlenie", 3, 6},
    };
    for (const auto &f : fields) {
        testing::ScriptRun run;
        run("start\npage " + std::to_string(f.page));
        const std::string name = f.field;
        run("focus " + name + "\npaste " + name + " \"111111111\"");
        EXPECT_EQ(static_cast<Edit &>(*run.form().find(name)).text(),
            std::string(static_cast<std::size_t>(f.maxLength), '1'))
            << name;
    }
}

TEST(FieldTable, LabelsShowTheirCaptions)
{
    const struct {
        const char *name;
        const char *caption;
    } labels[] = {
        {"Label42", "D (диаметр тора), [мм]"},
        {"Label43", "d (диаметр окна), [мм]"},
        {"Label44", "h (высота тора), [мм]"},
        {"Label38", "Сечение сердечника (Sc), [см.кв]"},
        {"Label39", "Сечение окна сердечника (So), [см.кв]"},
        {"Label41", "Площадь сердечника (Sc х So), [см.кв]"},
        {"Label46", "Габаритная мощность,[Вт]"},
        {"Label1", "Напряжение, [В]"},
        {"Label2", "Ток, [А]"},
        {"Label3", "Кол-во витков:"},
        {"Label4", "Сечение, [мм.кв]"},
        {"Label5", "Диам.пр-а, [мм]"},
        {"Label12", "Длина.пр-а, [м]"},
        {"Label13", "Масса пр-а, [г]"},
        {"Label14", "Сопр-е пр-а,[Ом]"},
        {"Label30", "Расчетная мощность /КПД, [Вт]"},
        {"Label45", "Расчетная площадь сердечника не менее, [cм.кв]"},
        {"Label51", "Плотность тока в первичной обмотке, [А/мм.кв.]"},
        {"Label52", "Плотность тока во вторичной обмотке, [А/мм.кв.]"},
        {"Label50", "Магн-я.инд-я, [Тл]"},
        {"Label56", "Коэф-т полезного действия:"},
        {"Label47", "Коэф-т заполнения сердечника сталью:"},
        {"Label40", "Коэф-т заполнения окна:"},
        {"Label57", "Частота сети, [Гц]"},
        {"Label18", "Сечение, [мм.кв]"},
        {"Label19", "Диам.пр-а, [мм]"},
        {"Label20", "Длина.пр-а, [м]"},
        {"Label25", "Масса пр-а, [г]"},
        {"Label26", "Сопр-е пр-а, [Ом]"},
    };
    testing::ScriptRun run;
    run("start");
    for (const auto &label : labels)
        EXPECT_EQ(static_cast<Label &>(*run.form().find(label.name)).caption(), label.caption) << label.name;
}

} // namespace
} // namespace toroid

namespace toroid {
namespace {

// Which texts a person can leave in a field by typing, as design files are checked.
TEST(TypedText, TheFieldsOwnFiltersDecide)
{
    TForm1 form;
    struct Case {
        Edit &field;
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {form.edD1, "80", true}, {form.edD1, "8000", true},
        {form.edD1, "80000", false},                           // more than MaxLength 4
        {form.edD1, "8a", false}, {form.edD1, "8,5", false},   // whole millimetres only
        {form.edD1, "", false},                                // the empty field gets "0" back
        {form.edU1, "12,5", true}, {form.edU1, "1,2,3", true}, // a second comma passes the filter
        {form.edU1, "12.5", false},                            // a typed point arrives as a comma
        {form.edU1, "-5", false}, {form.edpJ2, ",", true}, {form.edU2[6], "110", true},
        {form.edI2[0], "0,5", true}, {form.edI2[0], "0,555", false},                      // MaxLength 4
        {form.edKm, "0,30", true}, {form.edF, "50", true}, {form.edF, "пятьдесят", true}, // no filter at all
        {form.edF, "", true}, {form.edF, "5\t0", false},                 // control characters are never typed
        {form.edSe4enie, "1,5", true}, {form.edSoprotivlenie, "", true}, // nothing puts a text back here
        {form.edSe4enie, "1234567", false}, {form.edSc, "6,0", true}, {form.edw1, "1449", false}, // read-only
    };
    for (const Case &c : cases)
        EXPECT_EQ(form.acceptsTypedText(c.field, c.text), c.accepted)
            << c.field.name() << " \"" << c.text << '"';
    EXPECT_FALSE(form.acceptsTypedText(form.edU1, std::string_view("2\0", 2)));
    EXPECT_FALSE(form.acceptsTypedText(form.edF, "\xd0"));    // a cut UTF-8 sequence
    EXPECT_TRUE(form.acceptsTypedText(form.edF, "\xd0\xb0")); // "а"
}

} // namespace
} // namespace toroid

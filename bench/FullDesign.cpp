#include "bench/FullDesign.h"

namespace toroid::bench {

std::unique_ptr<TForm1> startedForm(Seen &seen)
{
    auto form = std::make_unique<TForm1>();
    form->onBeep = [&seen] { ++seen.beeps; };
    form->onMessage = [&seen](const std::string &text) {
        ++seen.messages;
        seen.lastReport = text;
    };
    form->onExceptionReport = [&seen](const std::string &text) {
        ++seen.errors;
        seen.lastReport = text;
    };
    form->start();
    return form;
}

void typeDesign(TForm1 &f)
{
    typeText(f, f.edD1, "80");
    typeText(f, f.edD2, "40");
    typeText(f, f.edH, "30");
    typeText(f, f.edU2[0], "12");
    typeText(f, f.edI2[0], "2");
    typeText(f, f.edU2[1], "24");
    typeText(f, f.edI2[1], "0,5");
    typeText(f, f.edU2[2], "230");
    typeText(f, f.edI2[2], "0,3");
}

std::unique_ptr<TForm1> fullDesign(Seen &seen)
{
    auto form = startedForm(seen);
    typeDesign(*form);
    return form;
}

void typeText(TForm1 &form, Edit &field, std::string_view text)
{
    form.focusByKeyboard(field);
    for (const char c : text)
        form.typeCharacter(field, static_cast<unsigned char>(c));
}

void showPage(TForm1 &form, int page) { form.clickTab(page); }

void wireSample(TForm1 &form)
{
    showPage(form, 2);
    typeText(form, form.edSe4enie, "1,5");
    form.pressKey(form.edSe4enie, kKeyEnter, {});
    typeText(form, form.edDlina, "10");
    form.pressKey(form.edDlina, kKeyEnter, {});
    showPage(form, 2);
}

void retypeLastCharacter(TForm1 &form, Edit &field, char a, char b)
{
    const int length = field.length();
    const char last = field.text().empty() ? '\0' : field.text().back();
    // Selecting runs no handler; the typed character replaces the selection.
    field.select(length - 1, length);
    form.typeCharacter(field, static_cast<unsigned char>(last == a ? b : a));
}

} // namespace toroid::bench

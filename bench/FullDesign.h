#pragma once

// The design every model benchmark starts from, and the person's input as the benchmarks
// give it: a core of 80 x 40 x 30 mm, 220 V on the primary, three secondaries
// (12 V x 2 A, 24 V x 0,5 A, 230 V x 0,3 A), and a wire sample on the third page.

#include <memory>
#include <string>
#include <string_view>

#include "design/TForm1.h"

namespace toroid::bench {

// What the platform services saw while a form ran.
struct Seen {
    int beeps = 0;
    int messages = 0;
    int errors = 0;
    std::string lastReport;
};

// A form with the platform services recording into `seen`, started.
std::unique_ptr<TForm1> startedForm(Seen &seen);

// Types the whole design into a started form, on the main page.
void typeDesign(TForm1 &form);

// A started form with the whole design typed in, on the main page.
std::unique_ptr<TForm1> fullDesign(Seen &seen);

// Types ASCII text into the field as the person does: keyboard focus (the whole text
// selected), then one keystroke a character.
void typeText(TForm1 &form, Edit &field, std::string_view text);

// Shows a page as a click on its tab does (0-based).
void showPage(TForm1 &form, int page);

// The wire sample: 1,5 mm^2 over 10 m, converted, with the focus left on the third page's
// tab strip.
void wireSample(TForm1 &form);

// Replaces the last character of the focused field with `a` or `b`, whichever differs from
// it: one keystroke that always changes the text.
void retypeLastCharacter(TForm1 &form, Edit &field, char a, char b);

} // namespace toroid::bench

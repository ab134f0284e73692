// Key filters shared by families of fields: only keys that can make a number get through.

#include "design/TForm1.h"

namespace toroid {

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;

bool isDigit(char32_t key) { return key >= '0' && key <= '9'; }

} // namespace

// Digits, the decimal comma, Backspace and Enter; a point becomes the comma while the text
// has none. The comma always passes, so a second one can be typed; the parse reports it.
char32_t TForm1::decimalKeyPassed(std::string_view text, char32_t key)
{
    if (key == '.' && text.find(',') == std::string_view::npos)
        key = ',';
    if (key == kBackspace || key == kEnter || key == ',' || isDigit(key))
        return key;
    return 0;
}

void TForm1::decimalKeyFilter(Component &Sender, char32_t &Key)
{
    m_state.CommaPos = 0;
    const std::string &text = static_cast<Edit &>(Sender).text();
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos)
        m_state.CommaPos = characterCount(std::string_view(text).substr(0, comma)) + 1;
    Key = decimalKeyPassed(text, Key);
    if (Key == 0)
        beep();
}

void TForm1::edU1KeyPress(Component &Sender, char32_t &Key) { decimalKeyFilter(Sender, Key); }

void TForm1::edU2_1KeyPress(Component &Sender, char32_t &Key) { decimalKeyFilter(Sender, Key); }

void TForm1::edSe4enieKeyPress(Component &Sender, char32_t &Key) { decimalKeyFilter(Sender, Key); }

char32_t TForm1::digitKeyPassed(char32_t key) { return key == kBackspace || isDigit(key) ? key : 0; }

// The core dimensions are whole millimetres: digits and Backspace only.
void TForm1::edD1KeyPress(Component &, char32_t &Key)
{
    Key = digitKeyPassed(Key);
    if (Key == 0)
        beep();
}

// A field left empty by a key gets "0" back, with a beep.
void TForm1::edU1KeyUp(Component &Sender, std::uint16_t &, ShiftState)
{
    auto &edit = static_cast<Edit &>(Sender);
    if (!edit.text().empty())
        return;
    beep();
    edit.setText("0");
}

void TForm1::edS1KeyDown(Component &, std::uint16_t &, ShiftState) { }

} // namespace toroid

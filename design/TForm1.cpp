#include "design/TForm1.h"

#include <string>

#include "model/Utf8.h"

namespace toroid {

namespace {

using NotifyHandler = void (TForm1::*)(Component &);
using KeyPressHandler = void (TForm1::*)(Component &, char32_t &);
using KeyHandler = void (TForm1::*)(Component &, std::uint16_t &, ShiftState);

constexpr int kMainPage = 0;
constexpr int kParametersPage = 1;
constexpr int kWirePage = 2;

constexpr FontStyle kRegular {};
constexpr FontStyle kItalic {.bold = false, .italic = true};
constexpr FontStyle kBold {.bold = true, .italic = false};

struct FieldRow {
    Edit TForm1::*field;
    const char *name;
    int page;
    const char *startText;
    int maxLength;
    bool readOnly;
    FontColour colour;
    FontStyle style;
    NotifyHandler onChange = nullptr;
    KeyPressHandler onKeyPress = nullptr;
    KeyHandler onKeyDown = nullptr;
    KeyHandler onKeyUp = nullptr;
    NotifyHandler onClick = nullptr;
    NotifyHandler onEnter = nullptr;
    NotifyHandler onExit = nullptr;
};

using C = FontColour;
using T = TForm1;

// Every edit field of the form outside the secondary grid, with its start text, input
// limits, start font and bound handlers.
// clang-format off
const FieldRow kFields[] = {
    // Core group.
    {&T::edD1, "edD1", kMainPage, "0", 4, false, C::Green, kRegular, &T::edHChange, &T::edD1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edD2, "edD2", kMainPage, "0", 4, false, C::Green, kRegular, &T::edHChange, &T::edD1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edH, "edH", kMainPage, "0", 4, false, C::Green, kRegular, &T::edHChange, &T::edD1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edSc, "edSc", kMainPage, "0", 5, false, C::Blue, kRegular, &T::edScChange, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edSo, "edSo", kMainPage, "0", 5, false, C::Blue, kRegular, &T::edSoChange, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edScxSo, "edScxSo", kMainPage, "0", 5, false, C::Blue, kRegular, &T::edScxSoChange, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edSr, "edSr", kMainPage, "0", 5, true, C::Navy, kItalic, nullptr, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    // Primary winding group.
    {&T::edU1, "edU1", kMainPage, "220", 5, false, C::Maroon, kRegular, &T::edU1Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edI1, "edI1", kMainPage, "0", 4, true, C::Blue, kRegular, nullptr, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edw1, "edw1", kMainPage, "0", 7, true, C::Blue, kRegular, &T::edw1Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edS1, "edS1", kMainPage, "0", 4, true, C::Blue, kRegular, &T::edS1Change, &T::edU1KeyPress, &T::edS1KeyDown, &T::edU1KeyUp},
    {&T::eddd1, "eddd1", kMainPage, "0", 4, true, C::Blue, kRegular, &T::eddd1Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::Eddl1, "Eddl1", kMainPage, "0", 4, true, C::Navy, kItalic, &T::eddd1Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edm1, "edm1", kMainPage, "0", 5, true, C::Navy, kItalic, &T::eddd1Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edR1, "edR1", kMainPage, "0", 4, true, C::Navy, kItalic, &T::eddd1Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    // Design coefficients.
    {&T::edpJ1, "edpJ1", kParametersPage, "3,0", 4, false, C::Maroon, kBold, &T::edpJ1Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edpJ2, "edpJ2", kParametersPage, "3,0", 4, false, C::Maroon, kBold, &T::edpJ2Change, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edB, "edB", kParametersPage, "1,2", 4, false, C::Maroon, kRegular, &T::edBChange, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edKPD, "edKPD", kParametersPage, "0,95", 4, false, C::Green, kRegular, &T::edKPDChange, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edKc, "edKc", kParametersPage, "0,95", 4, false, C::Green, kRegular, &T::edKcChange, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edKm, "edKm", kParametersPage, "0,30", 4, false, C::Green, kRegular, &T::edKmChange, &T::edU1KeyPress, nullptr, &T::edU1KeyUp},
    {&T::edF, "edF", kParametersPage, "50", 0, false, C::Green, kRegular, &T::edFChange},
    // Wire calculator.
    {&T::edSe4enie, "edSe4enie", kWirePage, "0", 6, false, C::Green, kRegular, &T::edSe4enieChange, &T::edSe4enieKeyPress, &T::edSe4enieKeyDown, nullptr, nullptr, &T::edSe4enieEnter, &T::edSe4enieExit},
    {&T::edDiametr, "edDiametr", kWirePage, "0", 6, false, C::Navy, kItalic, &T::edDiametrChange, &T::edSe4enieKeyPress, &T::edDiametrKeyDown, nullptr, nullptr, &T::edSe4enieEnter, &T::edSe4enieExit},
    {&T::edDlina, "edDlina", kWirePage, "0", 6, false, C::Navy, kItalic, &T::edDlinaChange, &T::edSe4enieKeyPress, &T::edDlinaKeyDown, nullptr, nullptr, &T::edSe4enieEnter, &T::edSe4enieExit},
    {&T::edMassa, "edMassa", kWirePage, "0", 6, false, C::Navy, kItalic, &T::edMassaChange, &T::edSe4enieKeyPress, &T::edMassaKeyDown, nullptr, nullptr, &T::edSe4enieEnter, &T::edSe4enieExit},
    {&T::edSoprotivlenie, "edSoprotivlenie", kWirePage, "0", 6, false, C::Navy, kItalic, &T::edSoprotivlenieChange, &T::edSe4enieKeyPress, &T::edSoprotivlenieKeyDown, nullptr, nullptr, &T::edSe4enieEnter, &T::edSe4enieExit},
};
// clang-format on

struct GridColumnRow {
    GridColumn TForm1::*column;
    const char *prefix;
    int maxLength;
    bool readOnly;
    FontColour colour;
    FontStyle style;
    NotifyHandler onChange;
    KeyPressHandler onKeyPress;
    NotifyHandler onClick;
    // The first voltage field alone has no click binding.
    int firstClickRow;
};

// clang-format off
const GridColumnRow kGridColumns[] = {
    {&T::edU2, "edU2_", 5, false, C::Green, kRegular, &T::ed2Change, &T::edU2_1KeyPress, &T::ed2Change, 2},
    {&T::edI2, "edI2_", 4, false, C::Green, kRegular, &T::ed2Change, &T::edU2_1KeyPress, &T::ed2Change, 1},
    {&T::edw2, "edw2_", 6, true, C::Blue, kRegular, nullptr, &T::edU1KeyPress, nullptr, 0},
    {&T::eds2, "eds2_", 4, true, C::Blue, kRegular, nullptr, &T::edU1KeyPress, nullptr, 0},
    {&T::edd2, "edd2_", 4, true, C::Blue, kRegular, nullptr, &T::edU1KeyPress, nullptr, 0},
    {&T::eddl2, "eddl2_", 4, true, C::Navy, kItalic, nullptr, &T::edU1KeyPress, nullptr, 0},
    {&T::edm2, "edm2_", 4, true, C::Navy, kItalic, nullptr, &T::edU1KeyPress, nullptr, 0},
    {&T::edr2, "edr2_", 4, true, C::Navy, kItalic, nullptr, &T::edU1KeyPress, nullptr, 0},
};
// clang-format on

struct LabelRow {
    const char *name;
    int page;
    const char *caption;
};

// clang-format off
const LabelRow kLabels[] = {
    // Core group.
    {"Label42", kMainPage, "D (диаметр тора), [мм]"},
    {"Label43", kMainPage, "d (диаметр окна), [мм]"},
    {"Label44", kMainPage, "h (высота тора), [мм]"},
    {"Label38", kMainPage, "Сечение сердечника (Sc), [см.кв]"},
    {"Label39", kMainPage, "Сечение окна сердечника (So), [см.кв]"},
    {"Label41", kMainPage, "Площадь сердечника (Sc х So), [см.кв]"},
    {"Label46", kMainPage, "Габаритная мощность,[Вт]"},
    // Primary winding group.
    {"Label1", kMainPage, "Напряжение, [В]"},
    {"Label2", kMainPage, "Ток, [А]"},
    {"Label3", kMainPage, "Кол-во витков:"},
    {"Label4", kMainPage, "Сечение, [мм.кв]"},
    {"Label5", kMainPage, "Диам.пр-а, [мм]"},
    {"Label12", kMainPage, "Длина.пр-а, [м]"},
    {"Label13", kMainPage, "Масса пр-а, [г]"},
    {"Label14", kMainPage, "Сопр-е пр-а,[Ом]"},
    {"Label30", kMainPage, "Расчетная мощность /КПД, [Вт]"},
    {"Label45", kMainPage, "Расчетная площадь сердечника не менее, [cм.кв]"},
    // Secondary windings: column heads, units, and the "х" between voltage and current.
    {"Label49", kMainPage, "Напр-е:"},
    {"Label59", kMainPage, "[В]"},
    {"Label48", kMainPage, "Ток:"},
    {"Label60", kMainPage, "[А]"},
    {"Label6", kMainPage, "Кол-во в-ов:"},
    {"Label9", kMainPage, "[шт]"},
    {"Label7", kMainPage, "Сечение:"},
    {"Label16", kMainPage, "[мм.кв]"},
    {"Label8", kMainPage, "Диаметр:"},
    {"Label23", kMainPage, "[мм]"},
    {"Label58", kMainPage, "Длина:"},
    {"Label61", kMainPage, "[м]"},
    {"Label10", kMainPage, "Масса:"},
    {"Label11", kMainPage, "[г]"},
    {"Label15", kMainPage, "Сопрот-е:"},
    {"Label17", kMainPage, "[Ом]"},
    {"Label31", kMainPage, "х"},
    {"Label32", kMainPage, "х"},
    {"Label33", kMainPage, "х"},
    {"Label34", kMainPage, "х"},
    {"Label35", kMainPage, "х"},
    {"Label36", kMainPage, "х"},
    {"Label37", kMainPage, "х"},
    // Design coefficients.
    {"Label51", kParametersPage, "Плотность тока в первичной обмотке, [А/мм.кв.]"},
    {"Label52", kParametersPage, "Плотность тока во вторичной обмотке, [А/мм.кв.]"},
    {"Label50", kParametersPage, "Магн-я.инд-я, [Тл]"},
    {"Label56", kParametersPage, "Коэф-т полезного действия:"},
    {"Label47", kParametersPage, "Коэф-т заполнения сердечника сталью:"},
    {"Label40", kParametersPage, "Коэф-т заполнения окна:"},
    {"Label57", kParametersPage, "Частота сети, [Гц]"},
    // Wire calculator.
    {"Label18", kWirePage, "Сечение, [мм.кв]"},
    {"Label19", kWirePage, "Диам.пр-а, [мм]"},
    {"Label20", kWirePage, "Длина.пр-а, [м]"},
    {"Label25", kWirePage, "Масса пр-а, [г]"},
    {"Label26", kWirePage, "Сопр-е пр-а, [Ом]"},
    // Lying on the window under the page control: never seen.
    {"Label53", kNoPage, "Коэф-т заполнения окна:"},
    {"Label54", kNoPage, "Коэф-т заполнения окна:"},
    {"Label55", kNoPage, "Коэф-т заполнения окна:"},
};
// clang-format on

} // namespace

TForm1::TForm1()
{
    // All start texts are in place before any handler is bound, so creating the form runs
    // no handler.
    buildFields();
    buildLabels();
    buildTabOrder();
    onCreate = [this](Component &sender) { FormCreate(sender); };
    onActivate = [this](Component &sender) { FormActivate(sender); };
    pages().onChange = [this](Component &sender) { FormActivate(sender); };
}

void TForm1::start()
{
    create();
    activate();
}

void TForm1::takeStateOf(const TForm1 &other)
{
    Form::takeStateOf(other);
    m_state = other.m_state;
}

bool TForm1::acceptsTypedText(const Edit &field, std::string_view text) const
{
    KeyPressHandler filter = nullptr;
    bool refilledWhenEmpty = false;
    bool found = false;
    for (const FieldRow &row : kFields) {
        if (&(this->*row.field) == &field) {
            filter = row.onKeyPress;
            refilledWhenEmpty = row.onKeyUp == &TForm1::edU1KeyUp;
            found = true;
        }
    }
    for (const GridColumnRow &column : kGridColumns) {
        for (const Edit &edit : this->*column.column) {
            if (&edit == &field) {
                filter = column.onKeyPress;
                refilledWhenEmpty = true;
                found = true;
            }
        }
    }
    if (!found || field.readOnly())
        return false;
    if (text.empty())
        return !refilledWhenEmpty;

    std::u32string characters;
    try {
        characters = utf8Decode(text);
    } catch (const Utf8Error &) {
        return false;
    }
    std::string typed;
    for (const char32_t character : characters) {
        // Backspace and Enter pass the filters, but neither leaves a character behind.
        if (character < 32 || character == 127)
            return false;
        char32_t passed = character;
        if (filter == &TForm1::edD1KeyPress)
            passed = digitKeyPassed(character);
        else if (filter)
            passed = decimalKeyPassed(typed, character);
        if (passed != character)
            return false;
        typed += utf8Encode(character);
    }
    return field.maxLength() == 0 || static_cast<int>(characters.size()) <= field.maxLength();
}

void TForm1::buildFields()
{
    auto notify = [this](NotifyHandler handler) -> NotifyEvent {
        if (!handler)
            return {};
        return [this, handler](Component &sender) { (this->*handler)(sender); };
    };
    auto keyPress = [this](KeyPressHandler handler) -> KeyPressEvent {
        if (!handler)
            return {};
        return [this, handler](Component &sender, char32_t &key) { (this->*handler)(sender, key); };
    };
    auto key = [this](KeyHandler handler) -> KeyEvent {
        if (!handler)
            return {};
        return [this, handler](Component &sender, std::uint16_t &code, ShiftState shift) {
            (this->*handler)(sender, code, shift);
        };
    };
    auto setUp = [this](Edit &edit, std::string name, int page, const char *text, int maxLength,
                     bool readOnly, FontColour colour, FontStyle style) {
        edit.attach(*this, std::move(name), page);
        edit.setText(text);
        edit.setMaxLength(maxLength);
        edit.setReadOnly(readOnly);
        edit.setFontColour(colour);
        edit.setFontStyle(style);
        registerComponent(edit);
    };

    for (const FieldRow &row : kFields) {
        Edit &edit = this->*row.field;
        setUp(edit, row.name, row.page, row.startText, row.maxLength, row.readOnly, row.colour, row.style);
        edit.onChange = notify(row.onChange);
        edit.onKeyPress = keyPress(row.onKeyPress);
        edit.onKeyDown = key(row.onKeyDown);
        edit.onKeyUp = key(row.onKeyUp);
        edit.onClick = notify(row.onClick);
        edit.onEnter = notify(row.onEnter);
        edit.onExit = notify(row.onExit);
    }
    for (const GridColumnRow &column : kGridColumns) {
        GridColumn &fields = this->*column.column;
        for (int row = 1; row <= 7; ++row) {
            Edit &edit = fields[static_cast<std::size_t>(row - 1)];
            setUp(edit, column.prefix + std::to_string(row), kMainPage, "0", column.maxLength,
                column.readOnly, column.colour, column.style);
            edit.onChange = notify(column.onChange);
            edit.onKeyPress = keyPress(column.onKeyPress);
            edit.onKeyUp = key(&TForm1::edU1KeyUp);
            if (column.firstClickRow > 0 && row >= column.firstClickRow)
                edit.onClick = notify(column.onClick);
        }
    }

    rbCuprum.attach(*this, "rbCuprum", kParametersPage);
    rbCuprum.setCaption("Медь");
    rbAluminium.attach(*this, "rbAluminium", kParametersPage);
    rbAluminium.setCaption("Алюминий");
    RadioButton::pair(rbCuprum, rbAluminium);
    rbCuprum.setChecked(true);
    for (RadioButton *radio : {&rbCuprum, &rbAluminium}) {
        // The window's own font.
        radio->setFontColour(C::WindowText);
        radio->setFontStyle(kRegular);
        registerComponent(*radio);
        radio->onClick = notify(&TForm1::rbCuprumClick);
    }

    Button1.attach(*this, "Button1", kWirePage);
    Button1.setCaption("Расчитать");
    // The bold font of its group.
    Button1.setFontColour(C::WindowText);
    Button1.setFontStyle(kBold);
    registerComponent(Button1);
}

void TForm1::buildLabels()
{
    m_labels = std::vector<Label>(std::size(kLabels) + 2);
    std::size_t next = 0;
    auto add = [&](Label &label, const char *name, int page, const char *caption, FontColour colour,
                   FontStyle style) {
        label.attach(*this, name, page);
        label.setCaption(caption);
        label.setFontColour(colour);
        label.setFontStyle(style);
        registerComponent(label);
        m_labelList.push_back(&label);
    };
    // Captions are in the desktop's text colour; the two results the program writes stand out.
    for (const LabelRow &row : kLabels)
        add(m_labels[next++], row.name, row.page, row.caption, C::WindowText, kRegular);
    add(lbCulcPower, "lbCulcPower", kMainPage, "0", C::Maroon, kBold);
    add(edSculc, "edSculc", kMainPage, "0", C::Maroon, kBold);
}

void TForm1::buildTabOrder()
{
    std::vector<Component *> main {&edD1, &edD2, &edH, &edSc, &edSo, &edScxSo, &edSr, &edU1, &edI1, &edw1,
        &edS1, &eddd1, &Eddl1, &edm1, &edR1};
    for (std::size_t row = 0; row < 7; ++row) {
        main.push_back(&edU2[row]);
        main.push_back(&edI2[row]);
    }
    for (GridColumn *column : {&edw2, &eds2, &edd2, &eddl2, &edm2, &edr2}) {
        // In the wire-section column the third and fourth rows come in swapped order.
        const bool swapped = column == &eds2;
        for (std::size_t row = 0; row < 7; ++row) {
            std::size_t visited = row;
            if (swapped && row == 2)
                visited = 3;
            else if (swapped && row == 3)
                visited = 2;
            main.push_back(&(*column)[visited]);
        }
    }
    setTabOrder(kMainPage, std::move(main));
    setTabOrder(kParametersPage, {&edpJ1, &edpJ2, &edB, &edKPD, &edKc, &edKm, &edF, &rbCuprum, &rbAluminium});
    setTabOrder(kWirePage, {&edSe4enie, &edDiametr, &edDlina, &edMassa, &edSoprotivlenie, &Button1});
}

void TForm1::FormCreate(Component &)
{
    // Copper at start; the same single values as the copper choice of the metal buttons.
    m_state.Rho = 0.0175f;
    edpJ1.setText("3,0");
    edpJ2.setText("3,0");
    m_state.Density = 8.9f;
}

} // namespace toroid

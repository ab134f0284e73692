#pragma once

// The main form of the transformer calculator: its fields, their handlers and the
// calculations they run. Knows nothing of the window toolkit: it works on the form model,
// and the window shows what it writes.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "design/CalcState.h"
#include "model/Form.h"

namespace toroid {

// Rows 1 to 7 of the secondary windings grid; element i holds row i + 1.
using GridColumn = std::array<Edit, 7>;

class TForm1 : public Form {
public:
    TForm1();

    CalcState &state() { return m_state; }
    const CalcState &state() const { return m_state; }

    // Start-up as the program runs it: OnCreate, then the first activation.
    void start();

    // Shows what `other` shows and takes its calculation state, running no handler: the
    // fields stay the same objects, so the window bound to them only shows them again.
    void takeStateOf(const TForm1 &other);

    // --- Page "Основные данные": core group. ---
    Edit edD1, edD2, edH, edSc, edSo, edScxSo, edSr;
    // Primary winding group.
    Edit edU1, edI1, edw1, edS1, eddd1, Eddl1, edm1, edR1;
    Label lbCulcPower, edSculc;
    // Secondary windings grid.
    GridColumn edU2, edI2, edw2, eds2, edd2, eddl2, edm2, edr2;

    // --- Page "Дополнительные данные". ---
    Edit edpJ1, edpJ2, edB, edKPD, edKc, edKm, edF;
    RadioButton rbCuprum, rbAluminium;

    // --- Page "Вспомогательный расчет". ---
    Edit edSe4enie, edDiametr, edDlina, edMassa, edSoprotivlenie;
    Button Button1;

    // The captions of the form; the window reads them by name.
    const std::vector<Label *> &labels() const { return m_labelList; }

    // Whether a person typing key by key into the emptied field can leave exactly `text` in
    // it: every character passes the field's key filter unchanged and keeps the text within
    // MaxLength, and the text is not empty where releasing the key puts "0" back. A point
    // fails, as the filter turns it into a comma. Runs no handler and does not beep.
    bool acceptsTypedText(const Edit &field, std::string_view text) const;

    // --- Event handlers. ---
    void FormCreate(Component &Sender);
    void FormActivate(Component &Sender);

    void edHChange(Component &Sender);
    void edScChange(Component &Sender);
    void edSoChange(Component &Sender);
    void edScxSoChange(Component &Sender);
    void edU1Change(Component &Sender);
    void edw1Change(Component &Sender);
    void edS1Change(Component &Sender);
    void eddd1Change(Component &Sender);
    void ed2Change(Component &Sender);

    void edpJ1Change(Component &Sender);
    void edpJ2Change(Component &Sender);
    void edBChange(Component &Sender);
    void edKPDChange(Component &Sender);
    void edKcChange(Component &Sender);
    void edKmChange(Component &Sender);
    void edFChange(Component &Sender);
    void rbCuprumClick(Component &Sender);

    void edU1KeyPress(Component &Sender, char32_t &Key);
    void edU2_1KeyPress(Component &Sender, char32_t &Key);
    void edSe4enieKeyPress(Component &Sender, char32_t &Key);
    void edD1KeyPress(Component &Sender, char32_t &Key);
    void edU1KeyUp(Component &Sender, std::uint16_t &Key, ShiftState Shift);
    void edS1KeyDown(Component &Sender, std::uint16_t &Key, ShiftState Shift);

    void edSe4enieChange(Component &Sender);
    void edDiametrChange(Component &Sender);
    void edDlinaChange(Component &Sender);
    void edMassaChange(Component &Sender);
    void edSoprotivlenieChange(Component &Sender);
    void edSe4enieEnter(Component &Sender);
    void edSe4enieExit(Component &Sender);
    void edMassaExit(Component &Sender);
    void edSe4enieKeyDown(Component &Sender, std::uint16_t &Key, ShiftState Shift);
    void edDiametrKeyDown(Component &Sender, std::uint16_t &Key, ShiftState Shift);
    void edDlinaKeyDown(Component &Sender, std::uint16_t &Key, ShiftState Shift);
    void edMassaKeyDown(Component &Sender, std::uint16_t &Key, ShiftState Shift);
    void edSoprotivlenieKeyDown(Component &Sender, std::uint16_t &Key, ShiftState Shift);

private:
    void ShowSc();
    void ShowSo();
    void CalcGabPower();
    void CalcReqArea();
    void CalcI1();
    void CalcW1();
    void CalcS1();
    void CalcDd1();
    void CalcPrimaryWire();
    void CalcLoadPower();
    void CalcSecondaries();
    void RecalcAll();

    void coreAreaChanged(Edit &field, float &area);
    bool coefficientStands(Edit &field, const char *restoreText);

    void buildFields();
    void buildLabels();
    void buildTabOrder();
    void decimalKeyFilter(Component &Sender, char32_t &Key);
    // What the key filters let through into a field showing `text`: the key, possibly
    // changed, or 0 when refused.
    static char32_t decimalKeyPassed(std::string_view text, char32_t key);
    static char32_t digitKeyPassed(char32_t key);

    CalcState m_state;
    std::vector<Label> m_labels;
    std::vector<Label *> m_labelList;
};

} // namespace toroid

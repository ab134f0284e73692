// The wire calculator page: conversions between the quantities of one round wire.

#include "design/TForm1.h"

namespace toroid {

void TForm1::edSe4enieChange(Component &) {}

void TForm1::edDiametrChange(Component &) {}

void TForm1::edDlinaChange(Component &) {}

void TForm1::edMassaChange(Component &) {}

void TForm1::edSoprotivlenieChange(Component &) {}

void TForm1::edSe4enieEnter(Component &) {}

void TForm1::edSe4enieExit(Component &) {}

void TForm1::edMassaExit(Component &) {}

void TForm1::edSe4enieKeyDown(Component &, std::uint16_t &, ShiftState) {}

void TForm1::edDiametrKeyDown(Component &, std::uint16_t &, ShiftState) {}

void TForm1::edDlinaKeyDown(Component &, std::uint16_t &, ShiftState) {}

void TForm1::edMassaKeyDown(Component &, std::uint16_t &, ShiftState) {}

void TForm1::edSoprotivlenieKeyDown(Component &, std::uint16_t &, ShiftState) {}

} // namespace toroid

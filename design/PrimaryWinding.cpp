// The primary winding: current, turns, wire section and diameter, length, mass, resistance.

#include "design/TForm1.h"

namespace toroid {

void TForm1::edU1Change(Component &) {}

void TForm1::edw1Change(Component &) {}

void TForm1::edS1Change(Component &) {}

void TForm1::eddd1Change(Component &) {}

void TForm1::CalcI1() {}

void TForm1::CalcW1() {}

void TForm1::CalcS1() {}

void TForm1::CalcDd1() {}

void TForm1::CalcPrimaryWire() {}

} // namespace toroid

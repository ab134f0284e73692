// The load power and the table of secondary windings.

#include "design/TForm1.h"

namespace toroid {

void TForm1::ed2Change(Component &) {}

void TForm1::CalcLoadPower() {}

void TForm1::CalcSecondaries() {}

} // namespace toroid

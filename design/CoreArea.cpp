// The area product, the overall power of the core and the area the load requires.

#include "design/TForm1.h"

namespace toroid {

void TForm1::edScChange(Component &) {}

void TForm1::edSoChange(Component &) {}

void TForm1::edScxSoChange(Component &) {}

void TForm1::CalcGabPower() {}

void TForm1::CalcReqArea() {}

} // namespace toroid

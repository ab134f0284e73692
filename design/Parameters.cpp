// The design coefficients, the winding metal and the full recalculation.

#include "design/TForm1.h"

namespace toroid {

void TForm1::FormActivate(Component &) {}

void TForm1::edpJ1Change(Component &) {}

void TForm1::edpJ2Change(Component &) {}

void TForm1::edBChange(Component &) {}

void TForm1::edKPDChange(Component &) {}

void TForm1::edKcChange(Component &) {}

void TForm1::edKmChange(Component &) {}

void TForm1::edFChange(Component &) {}

void TForm1::rbCuprumClick(Component &) {}

void TForm1::RecalcAll() {}

} // namespace toroid

#pragma once

// The design sheet: one A4 page in Russian for the workbench with every input and result
// under its caption and unit as the window shows them, the core drawn to scale with the
// windings' build inside its window, and the winder's checks, each marked as an estimate.
// The same painting serves the PDF file, the printer and the headless run.

#include <QString>

class QPagedPaintDevice;

namespace toroid {

class TForm1;

// Paints the sheet onto the current page of `device`, whose origin is the paper's corner
// and whose resolution is `dotsPerInch`. `source` names the design file, or is empty.
void paintDesignSheet(QPagedPaintDevice &device, int dotsPerInch, const TForm1 &form, const QString &source);

// Writes the sheet as a one-page PDF; returns the problem, empty on success.
QString writeDesignSheetPdf(const QString &path, const TForm1 &form, const QString &source);

} // namespace toroid

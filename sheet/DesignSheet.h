#pragma once

// The design sheet: A4 pages in Russian for the workbench with every input and result
// under its caption and unit as the window shows them, the core drawn to scale with every
// winding's build, the winder's checks and the estimates of losses, temperature and the
// voltages under load, each marked as an estimate.
// The same painting serves the PDF file, the printer and the headless run.

#include <QByteArray>
#include <QString>

#include "sheet/DesignEstimates.h"

class QPagedPaintDevice;

namespace toroid {

class TForm1;

// Paints the sheet onto the current page of `device`, whose origin is the paper's corner
// and whose resolution is `dotsPerInch`. `source` names the design file, or is empty.
void paintDesignSheet(QPagedPaintDevice &device, int dotsPerInch, const TForm1 &form, const QString &source,
    const sheet::CheckSettings &settings = {});

// The sheet as a PDF.
QByteArray designSheetPdf(
    const TForm1 &form, const QString &source, const sheet::CheckSettings &settings = {});

} // namespace toroid

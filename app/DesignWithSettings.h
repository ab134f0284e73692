#pragma once

// A design file as the program keeps it: the design with the settings of the winder's checks.
// The design file keeps the settings as texts; the checks judge them, so a file whose
// settings they do not take is refused as a damaged one is, before the form is touched.

#include <QString>

#include "document/DesignFile.h"
#include "sheet/CheckSettings.h"

namespace toroid {

// The design on the form with `settings`, as the window saves it: a version 2 file.
Design designWithSettings(const TForm1 &form, const sheet::CheckSettings &settings);

struct SettingsOpening {
    DesignOpening opening;
    // As the file keeps them; the defaults for a version 1 file, which has none.
    sheet::CheckSettings settings;
};

// Opens the file at `path` into `form` as openDesignFile does, with the checks' settings it
// keeps. A bad setting refuses the file with the setting named, and the form stays as it was.
SettingsOpening openDesignWithSettings(const QString &path, TForm1 &form);

} // namespace toroid

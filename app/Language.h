#pragma once

// The interface is Russian whatever the desktop's language: Qt's own texts (the file and print
// dialogs, the standard buttons, the command line's help) come from Qt's Russian catalogue,
// and Qt's dialogs write dates and sizes the Russian way.

namespace toroid {

// Installs the catalogue in the running application; false when the catalogue is not there
// (the package qt6-translations-l10n), and Qt's texts stay English.
bool useRussianInterface();

} // namespace toroid

#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace toroid {

bool useRussianInterface()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // One catalogue for the whole run: the command line is read before the window's
    // application exists, and each application instance is given the same catalogue.
    static QTranslator qtTexts;
    static const bool loaded =
        qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded)
        return false;
    QCoreApplication::removeTranslator(&qtTexts);
    return QCoreApplication::installTranslator(&qtTexts);
}

} // namespace toroid

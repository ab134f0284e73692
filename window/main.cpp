// The transformer calculator: the form, its window, FormCreate before the window is shown,
// and FormActivate when the window first becomes active.

#include <QApplication>
#include <QCommandLineParser>

#include "design/TForm1.h"
#include "window/MainWindow.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toroid"));
    QApplication::setApplicationVersion(QStringLiteral(TOROID_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("toroid"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Расчет тороидального трансформатора"));
    options.addHelpOption();
    options.addVersionOption();
    options.process(application);

    toroid::TForm1 form;
    toroid::MainWindow window(form);
    form.create();
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

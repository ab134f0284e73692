// The transformer calculator: the form, its window, FormCreate before the window is shown,
// and FormActivate when the window first becomes active.

#include <QApplication>

#include "design/TForm1.h"
#include "window/MainWindow.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toroid"));
    QGuiApplication::setDesktopFileName(QStringLiteral("toroid"));

    toroid::TForm1 form;
    toroid::MainWindow window(form);
    form.create();
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

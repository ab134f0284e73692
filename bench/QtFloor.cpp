// The floor of the window's figures: the least a Qt Widgets window does, built as the
// calculator is. A line edit and a label that shows what it holds: start-up to the first
// paint, and a key to the repainted label.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(QStringLiteral("30"), &window);
    auto *result = new QLabel(QStringLiteral("30"), &window);
    layout->addWidget(field);
    layout->addWidget(result);
    QObject::connect(field, &QLineEdit::textChanged, result, &QLabel::setText);
    field->setFocus();
    field->end(false);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

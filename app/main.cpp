// The transformer calculator: the form, its window, FormCreate before the window is shown,
// and FormActivate when the window first becomes active. With --sheet it writes the design
// sheet of a design file instead, with --export its table of values, without a window.

#include <cstdio>
#include <cstring>
#include <functional>

#include <QByteArray>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include "design/TForm1.h"
#include "document/DesignFile.h"
#include "document/FileAccess.h"
#include "sheet/DesignCsv.h"
#include "sheet/DesignSheet.h"
#include "app/MainWindow.h"

namespace {

constexpr int kBadUse = 2;

// Whether the command line is about the sheet (rightly or not) or only asks for help or the
// version: none of these needs a display.
bool needsNoDisplay(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--sheet", "-sheet", "--export", "-export", "--output", "-o"}) {
            if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
                return true;
        }
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// Every line on the terminal goes through here: a file's contents or name can hold escape
// sequences, which are spelt out rather than obeyed.
void say(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("toroid: %1\n").arg(toroid::shownInMessage(text))), stderr);
}

int fail(const QString &text)
{
    say(text);
    return kBadUse;
}

// One design file opened as the window opens it, then one file made from the form and
// written whole. The design itself, a pipe or a device is refused before anything is made.
int writeFrom(const QString &designPath, const QString &outputPath, const QString &failure,
    const std::function<QByteArray(const toroid::TForm1 &)> &make)
{
    toroid::TForm1 form;
    form.start();
    const toroid::DesignOpening opening = toroid::openDesignFile(designPath, form);
    if (!opening.opened)
        return fail(opening.failure);
    for (const toroid::FormReport &report : opening.reports)
        say(QString::fromStdString(report.text));
    if (const QString problem = toroid::outputProblem(outputPath, designPath); !problem.isEmpty())
        return fail(failure.arg(outputPath, problem));
    if (const QString problem = toroid::replaceFile(outputPath, make(form), designPath); !problem.isEmpty())
        return fail(failure.arg(outputPath, problem));
    return 0;
}

// The sheet of one design file, as the window would print it after opening the file.
int writeSheet(const QString &designPath, const QString &sheetPath)
{
    return writeFrom(designPath, sheetPath, QStringLiteral("Не удалось записать лист «%1»: %2."),
        [&](const toroid::TForm1 &form) {
            return toroid::designSheetPdf(form, QFileInfo(designPath).fileName());
        });
}

// The design file as a CSV table of every value, with the checks' settings it leaves at
// their defaults.
int writeCsv(const QString &designPath, const QString &csvPath)
{
    return writeFrom(designPath, csvPath, QStringLiteral("Не удалось записать таблицу «%1»: %2."),
        [](const toroid::TForm1 &form) { return toroid::sheet::designCsv(form, {}); });
}

} // namespace

int main(int argc, char *argv[])
{
    if (needsNoDisplay(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("toroid"));
    QApplication::setApplicationVersion(QStringLiteral(TOROID_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.toroid.toroid"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Расчет тороидального трансформатора"));
    const QCommandLineOption help = options.addHelpOption();
    const QCommandLineOption version = options.addVersionOption();
    const QCommandLineOption sheet(QStringLiteral("sheet"),
        QStringLiteral("Записать лист расчета из файла расчета, без окна."), QStringLiteral("расчет.toroid"));
    const QCommandLineOption output(QStringList {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Файл PDF листа расчета или файл CSV таблицы."), QStringLiteral("файл"));
    const QCommandLineOption exportTable(QStringLiteral("export"),
        QStringLiteral("Записать все величины расчета в таблицу CSV, без окна."),
        QStringLiteral("расчет.toroid"));
    options.addOption(sheet);
    options.addOption(exportTable);
    options.addOption(output);
    if (!options.parse(QApplication::arguments()))
        return fail(options.errorText());
    if (options.isSet(help))
        options.showHelp(0);
    if (options.isSet(version))
        options.showVersion();

    if (options.isSet(exportTable)) {
        if (options.isSet(sheet))
            return fail(QStringLiteral("--export и --sheet нельзя задать вместе"));
        if (!options.isSet(output))
            return fail(QStringLiteral("--export требует -o таблица.csv"));
        if (!options.positionalArguments().isEmpty())
            return fail(QStringLiteral("лишние аргументы: %1").arg(options.positionalArguments().join(' ')));
        return writeCsv(options.value(exportTable), options.value(output));
    }
    if (options.isSet(sheet) || options.isSet(output)) {
        if (!options.isSet(sheet))
            return fail(QStringLiteral("-o задает файл листа и нужен вместе с --sheet"));
        if (!options.isSet(output))
            return fail(QStringLiteral("--sheet требует -o лист.pdf"));
        if (!options.positionalArguments().isEmpty())
            return fail(QStringLiteral("лишние аргументы: %1").arg(options.positionalArguments().join(' ')));
        return writeSheet(options.value(sheet), options.value(output));
    }

    toroid::TForm1 form;
    toroid::MainWindow window(form);
    form.create();
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

// The documents keep up with the program: every item of the window's menus and every option
// the command line's help lists is named in the user guide and in the manual page, and the
// driver's options in its manual page and its guide.

#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>

#include "app/MainWindow.h"
#include "design/TForm1.h"

namespace toroid::testing {
namespace {

const QString kSource = QStringLiteral(TOROID_SOURCE_DIR);

QString readText(const QString &relative)
{
    QFile file(kSource + QLatin1Char('/') + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A manual page as its reader sees the words: without font changes, with plain hyphens.
QString manualText(const QString &relative)
{
    QString text = readText(relative);
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return text;
}

// The options a program's help lists: the words with dashes before the description.
QStringList optionsOf(const QString &program)
{
    QProcess process;
    process.start(program, {QStringLiteral("--help")});
    process.waitForFinished(60000);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    QStringList options;
    static const QRegularExpression option(QStringLiteral("--?[a-z][a-z-]*"));
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("  -")))
            continue;
        const QString names = line.trimmed().section(QStringLiteral("  "), 0, 0);
        for (const auto &match : option.globalMatch(names))
            options << match.captured();
    }
    EXPECT_GE(options.size(), 2) << help.toStdString();
    return options;
}

// The texts of every menu and item, without the underlined letter's mark; the files of the
// recent list are the person's, not the program's.
void collectItems(const QWidget &menu, QStringList &items)
{
    for (QAction *action : menu.actions()) {
        if (action->isSeparator() || action->objectName().startsWith(QStringLiteral("actionRecent")))
            continue;
        items << QString(action->text()).remove(QLatin1Char('&'));
        if (action->menu())
            collectItems(*action->menu(), items);
    }
}

TEST(Documents, EveryMenuItemAndOptionIsInTheGuideAndTheManualPage)
{
    TForm1 form;
    MainWindow window(form);
    QStringList items;
    collectItems(*window.menuBar(), items);
    ASSERT_GE(items.size(), 10);
    const QStringList options = optionsOf(QStringLiteral(TOROID_PROGRAM));
    for (const char *expected : {"-h", "--help", "-v", "--version", "--sheet", "-o", "--output"})
        EXPECT_TRUE(options.contains(QString::fromLatin1(expected))) << expected;

    const QString guide = readText(QStringLiteral("docs/guide.md"));
    const QString manual = manualText(QStringLiteral("package/toroid.1"));
    for (const QString &word : items + options) {
        EXPECT_TRUE(guide.contains(word)) << "docs/guide.md lacks " << word.toStdString();
        EXPECT_TRUE(manual.contains(word)) << "package/toroid.1 lacks " << word.toStdString();
    }
}

TEST(Documents, EveryOptionOfTheDriverIsInItsManualPageAndItsGuide)
{
    const QString guide = readText(QStringLiteral("docs/toroid-script.md"));
    const QString manual = manualText(QStringLiteral("package/toroid-script.1"));
    for (const QString &option : optionsOf(QStringLiteral(TOROID_SCRIPT_PROGRAM))) {
        EXPECT_TRUE(manual.contains(option)) << "package/toroid-script.1 lacks " << option.toStdString();
        if (option.startsWith(QStringLiteral("--"))) {
            EXPECT_TRUE(guide.contains(option)) << "docs/toroid-script.md lacks " << option.toStdString();
        }
    }
}

} // namespace
} // namespace toroid::testing

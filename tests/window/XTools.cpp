#include "tests/window/XTools.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace toroid::testing {

bool onX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

std::optional<QString> runXTool(const QString &tool, const QStringList &arguments)
{
    if (!onX() || QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> xprop(const QWidget &window, const QStringList &properties)
{
    return runXTool(QStringLiteral("xprop"),
        QStringList {QStringLiteral("-id"), QString::number(window.winId())} + properties);
}

std::optional<std::string> withoutXTools()
{
    if (!onX() || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        return "needs an X server and xprop (x11-utils)";
    return std::nullopt;
}

std::optional<std::string> withoutWindowManager()
{
    if (auto missing = withoutXTools())
        return missing;
    const auto root = runXTool(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (!root || !root->contains(QStringLiteral("window id")))
        return "needs a window manager (openbox)";
    return std::nullopt;
}

void settle()
{
    QTest::qWait(200);
    QCoreApplication::processEvents();
}

} // namespace toroid::testing

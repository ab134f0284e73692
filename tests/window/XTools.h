#pragma once

// What the X server and the window manager hold for a window, read with the X tools (xprop,
// xwininfo). Each answers nothing where there is no X server or no such tool.

#include <optional>
#include <string>

#include <QString>
#include <QStringList>

class QWidget;

namespace toroid::testing {

bool onX();
std::optional<QString> runXTool(const QString &tool, const QStringList &arguments);
// The named properties of a window, as xprop prints them.
std::optional<QString> xprop(const QWidget &window, const QStringList &properties);
// Why a test of the X properties cannot run here, if it cannot.
std::optional<std::string> withoutXTools();
// Why a test of the window manager's doings cannot run here, if it cannot.
std::optional<std::string> withoutWindowManager();
// Gives the window manager time to act on what a window asked of it.
void settle();

} // namespace toroid::testing

// Writes a picture of each page to the build folder for people to look at; nothing compares
// them.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include "tests/window/WindowScript.h"
#include "window/MainWindow.h"

namespace toroid::testing {
namespace {

TEST(Screenshots, eachPageIsWrittenToTheBuildFolder)
{
    WindowScript script;
    script(R"(start
key pages Tab
type edD1 "80"
key edD1 Tab
type edD2 "40"
key edD2 Tab
type edH "30"
click edU2_1
key edU2_1 Home
key edU2_1 shift+End
type edU2_1 "24"
key edU2_1 Tab
type edI2_1 "1,5"
key edI2_1 Tab)");
    const QString folder = QStringLiteral(TOROID_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int page = 1; page <= 3; ++page) {
        script("page " + std::to_string(page));
        const QString file =
            QStringLiteral("%1/page%2-%3.png").arg(folder).arg(page).arg(QGuiApplication::platformName());
        EXPECT_TRUE(script.window().grab().save(file)) << file.toStdString();
    }
}

} // namespace
} // namespace toroid::testing

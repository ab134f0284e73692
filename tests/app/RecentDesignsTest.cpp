// The list of recent designs read from a settings file that may have been edited by hand:
// only absolute paths count, each once, at most eight, and a folder that is gone is no start.

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "app/RecentDesigns.h"

namespace toroid::testing {
namespace {

void store(const QVariant &designs, const QVariant &folder)
{
    QSettings settings(QStringLiteral("toroid"), QStringLiteral("toroid"));
    settings.setValue(QStringLiteral("recent/designs"), designs);
    settings.setValue(QStringLiteral("recent/folder"), folder);
}

TEST(RecentDesigns, OnlyAbsolutePathsCountEachOnceAndEightAtMost)
{
    QStringList written = {QStringLiteral("relative.toroid"), QString(), QStringLiteral("/designs/a.toroid"),
        QStringLiteral("/designs/./a.toroid"), QStringLiteral("/designs/b/../a.toroid"),
        QStringLiteral("~/c.toroid")};
    for (int i = 1; i <= 10; ++i)
        written << QStringLiteral("/designs/%1.toroid").arg(i);
    store(written, QStringLiteral("/no/such/folder"));
    RecentDesigns recent;
    EXPECT_EQ(recent.paths(),
        (QStringList {QStringLiteral("/designs/a.toroid"), QStringLiteral("/designs/1.toroid"),
            QStringLiteral("/designs/2.toroid"), QStringLiteral("/designs/3.toroid"),
            QStringLiteral("/designs/4.toroid"), QStringLiteral("/designs/5.toroid"),
            QStringLiteral("/designs/6.toroid"), QStringLiteral("/designs/7.toroid")}));
    EXPECT_EQ(recent.folder(), QString());

    // Remembering one already there moves it first; the list stays at eight.
    recent.remember(QStringLiteral("/designs/5.toroid"));
    EXPECT_EQ(recent.paths().mid(0, 3),
        (QStringList {QStringLiteral("/designs/5.toroid"), QStringLiteral("/designs/a.toroid"),
            QStringLiteral("/designs/1.toroid")}));
    EXPECT_EQ(recent.paths().size(), 8);
    recent.remember(QStringLiteral("/elsewhere/new.toroid"));
    EXPECT_EQ(recent.paths().size(), 8);
    EXPECT_EQ(recent.paths().front(), QStringLiteral("/elsewhere/new.toroid"));
    EXPECT_FALSE(recent.paths().contains(QStringLiteral("/designs/7.toroid")));
    recent.forget(QStringLiteral("/designs/a.toroid"));
    EXPECT_FALSE(recent.paths().contains(QStringLiteral("/designs/a.toroid")));

    // Not a list at all, and a folder that is a file or relative.
    QTemporaryDir folder;
    for (const QVariant &odd : {QVariant(12), QVariant(QStringLiteral("relative.toroid")), QVariant()}) {
        store(odd, QStringLiteral("designs"));
        EXPECT_EQ(RecentDesigns().paths(), QStringList()) << odd.toString().toStdString();
        EXPECT_EQ(RecentDesigns().folder(), QString());
    }
    store(QStringLiteral("/designs/single.toroid"), folder.path());
    EXPECT_EQ(RecentDesigns().paths(), QStringList {QStringLiteral("/designs/single.toroid")});
    EXPECT_EQ(RecentDesigns().folder(), folder.path());
    RecentDesigns().clear();
    EXPECT_EQ(RecentDesigns().paths(), QStringList());
}

} // namespace
} // namespace toroid::testing

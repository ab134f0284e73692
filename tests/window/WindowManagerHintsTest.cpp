// The icon name in the ICCCM's compound text: ASCII and Latin-1 as they are, Cyrillic in
// ISO 8859-5 behind its escape sequence, anything else refused.

#include <gtest/gtest.h>

#include <QStringEncoder>

#include "window/WindowManagerHints.h"

namespace toroid::testing {
namespace {

TEST(CompoundText, latinAndCyrillicInTheirHalvesAndNothingElse)
{
    struct Case {
        const char16_t *text;
        QByteArray expected;
    };
    const Case cases[] = {
        // Т U+0422, о U+043E, к U+043A: 0xB0 for А U+0410 onwards.
        {u"Ток", QByteArray("\x1b\x2d\x4c\xc2\xde\xda")},
        // Latin-1 is the right half at the start: no escape.
        {u"a \u00e9", QByteArray("a \xe9")},
        // Ё U+0401 is 0xA1, ж U+0436 is 0xD6, ў U+045E is 0xFE, № is 0xF0; back to Latin-1
        // for é.
        {u"Ёж ў№ \u00e9", QByteArray("\x1b\x2d\x4c\xa1\xd6\x20\xfe\xf0\x20\x1b\x2d\x41\xe9")},
        {u"\u4e2d", QByteArray()},
        {u"\u0401\u4e2d", QByteArray()},
    };
    for (const Case &each : cases)
        EXPECT_EQ(compoundText(QString::fromUtf16(each.text)), each.expected)
            << QString::fromUtf16(each.text).toStdString();
}

TEST(CompoundText, theTitleIsItsIso88595Text)
{
    const QString title = QStringLiteral("Расчет тороидального трансформатора");
    QStringEncoder iso88595("ISO-8859-5");
    if (!iso88595.isValid())
        GTEST_SKIP() << "Qt has no ISO 8859-5 encoder here";
    const QByteArray reference = iso88595.encode(title);
    EXPECT_EQ(compoundText(title), QByteArray("\x1b\x2d\x4c") + reference);
}

} // namespace
} // namespace toroid::testing

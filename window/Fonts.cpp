#include "window/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace toroid {

namespace {

constexpr int kPixelSize = 11; // 8 points at 96 dpi

QString pick(const char *preferred, const char *fallback)
{
    const QString name = QString::fromLatin1(preferred);
    return QFontDatabase::hasFamily(name) ? name : QString::fromLatin1(fallback);
}

QString familyName(FontFamily family)
{
    // Resolved once: the font database does not change while the program runs.
    static const QString resolved[] = {
        pick("MS Sans Serif", "Liberation Sans"),
        pick("MS Serif", "Liberation Serif"),
        pick("Courier New", "Liberation Mono"),
    };
    return resolved[static_cast<int>(family)];
}

} // namespace

QFont formFont(FontFamily family, bool bold, bool italic)
{
    QFont font(familyName(family));
    static const QFont::StyleHint hints[] = {QFont::SansSerif, QFont::Serif, QFont::Monospace};
    font.setStyleHint(hints[static_cast<int>(family)]);
    font.setPixelSize(kPixelSize);
    // Every attribute set explicitly, so that nothing is inherited from a parent's font.
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace toroid

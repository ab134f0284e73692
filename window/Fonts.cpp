#include "window/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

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

QColor colourOf(FontColour colour, QPalette::ColorRole role)
{
    switch (colour) {
    case FontColour::Black: return QColor(0x00, 0x00, 0x00);
    case FontColour::Green: return QColor(0x00, 0x80, 0x00);
    case FontColour::Blue: return QColor(0x00, 0x00, 0xFF);
    case FontColour::Navy: return QColor(0x00, 0x00, 0x80);
    case FontColour::Maroon: return QColor(0x80, 0x00, 0x00);
    case FontColour::WindowText: break;
    }
    return QGuiApplication::palette().color(role);
}

void showFont(QWidget &widget, const Component &component, FontFamily family, QPalette::ColorRole role)
{
    const FontStyle style = component.fontStyle();
    const QFont wanted = formFont(family, style.bold, style.italic);
    if (widget.font() != wanted)
        widget.setFont(wanted);
    const QColor colour = colourOf(component.fontColour(), role);
    if (widget.palette().color(role) != colour) {
        QPalette shades = widget.palette();
        shades.setColor(role, colour);
        widget.setPalette(shades);
    }
}

} // namespace toroid

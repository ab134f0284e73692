/*
 * Writes and reads window properties directly over the X connection that Qt already holds. Each
 * public function that takes a window first asks xWindowOf() for the connection and window id, and
 * gives up quietly when there is none. Property names are turned into atoms on the server, then
 * the values are sent and the connection is flushed. The icon name also needs an encoder from
 * UTF-16 to compound text, which reports characters it cannot hold by an empty result.
 */
#include "window/WindowManagerHints.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace toroid {

namespace {

struct XWindow {
    xcb_connection_t *connection;
    xcb_window_t id;
};

// The window on the X server, if there is one.
std::optional<XWindow> xWindowOf(const QWidget &window)
{
    // The interface pointer is null when Qt runs on a platform other than X11. The created
    // attribute is tested so that the id is read only once the widget has its window.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    return XWindow {x11->connection(), static_cast<xcb_window_t>(window.effectiveWinId())};
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The reply is allocated with malloc, so free() releases it. The 0 makes the server create an
    // atom that does not exist yet; each call waits for a round trip.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
}

void writeText(const XWindow &window, xcb_atom_t property, xcb_atom_t type, const QByteArray &text)
{
    xcb_change_property(window.connection, XCB_PROP_MODE_REPLACE, window.id, property, type, 8,
        static_cast<std::uint32_t>(text.size()), text.constData());
}

// The right half of ISO 8859-5 for a Cyrillic letter or the numero sign; -1 for any other.
int iso8859_5(char16_t character)
{
    // The ranges leave out U+040D, U+0450 and U+045D: their places, 0xAD, 0xF0 and 0xFD, hold the
    // soft hyphen, the numero sign and the section sign. Example: U+0422 gives 0x14 + 0xAE = 0xC2.
    if (character >= 0x0401 && character <= 0x040C)
        return character - 0x0401 + 0xA1;
    if (character >= 0x040E && character <= 0x044F)
        return character - 0x040E + 0xAE;
    if (character >= 0x0451 && character <= 0x045C)
        return character - 0x0451 + 0xF1;
    if (character == 0x045E || character == 0x045F)
        return character - 0x045E + 0xFE;
    if (character == 0x2116)
        return 0xF0;
    return -1;
}

// The Motif window manager hints: which fields count, then the functions and decorations.
constexpr std::uint32_t kMotifFunctions = 1u << 0;
constexpr std::uint32_t kMotifDecorations = 1u << 1;
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimise = 1u << 3;
constexpr std::uint32_t kFunctionMaximise = 1u << 4;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;
constexpr std::uint32_t kDecorationMinimise = 1u << 5;
constexpr std::uint32_t kDecorationMaximise = 1u << 6;

} // namespace

QByteArray compoundText(const QString &text)
{
    // The text starts with Latin-1 in the right half; an escape sequence switches it.
    enum class RightHalf { Latin1, Cyrillic };
    RightHalf current = RightHalf::Latin1;
    QByteArray encoded;
    // Writes an escape sequence only when the half changes, so a run of Cyrillic letters costs
    // one. A later Latin-1 letter switches back with ESC - A; ASCII lies in the left half and
    // needs no switch.
    const auto use = [&](RightHalf wanted) {
        if (current != wanted)
            encoded += wanted == RightHalf::Latin1 ? "\x1b\x2d\x41" : "\x1b\x2d\x4c";
        current = wanted;
    };
    for (const QChar letter : text) {
        const char16_t character = letter.unicode();
        if (character == u'\t' || character == u'\n' || (character >= 0x20 && character < 0x7F)) {
            encoded += static_cast<char>(character);
        } else if (character >= 0xA0 && character <= 0xFF) {
            use(RightHalf::Latin1);
            encoded += static_cast<char>(character);
        } else if (const int code = iso8859_5(character); code >= 0) {
            use(RightHalf::Cyrillic);
            encoded += static_cast<char>(code);
        } else {
            // One character without a place discards the whole text, including what is already
            // encoded. Control characters other than tab and newline end here, as do surrogates,
            // since the loop goes by UTF-16 units.
            return {};
        }
    }
    return encoded;
}

void writeIconName(const QWidget &window, const QString &name)
{
    const auto x = xWindowOf(window);
    if (!x)
        return;
    const xcb_atom_t utf8 = atom(x->connection, "UTF8_STRING");
    writeText(*x, atom(x->connection, "_NET_WM_ICON_NAME"), utf8, name.toUtf8());
    // Compound text, as the ICCCM has it; UTF-8 where that cannot hold the name, as other
    // toolkits do.
    const QByteArray compound = compoundText(name);
    // An empty result means failure only for a name that is not empty; an empty name is written as
    // empty compound text.
    if (!compound.isEmpty() || name.isEmpty())
        writeText(*x, XCB_ATOM_WM_ICON_NAME, atom(x->connection, "COMPOUND_TEXT"), compound);
    else
        writeText(*x, XCB_ATOM_WM_ICON_NAME, utf8, name.toUtf8());
    // xcb buffers requests; without the flush the change could wait until something else sends the
    // buffer.
    xcb_flush(x->connection);
}

void writeFixedBorderHints(const QWidget &window, bool resizable)
{
    const auto x = xWindowOf(window);
    if (!x)
        return;
    // Bit 0 stays clear: in the Motif hints it means all functions, and turns the other bits into
    // exceptions.
    const std::uint32_t functions = kFunctionMove | kFunctionMinimise | kFunctionMaximise | kFunctionClose |
        (resizable ? kFunctionResize : 0);
    const std::uint32_t decorations =
        kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise | kDecorationMaximise;
    // Flags, functions, decorations, input mode, status.
    const std::uint32_t hints[5] = {kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
    const xcb_atom_t motif = atom(x->connection, "_MOTIF_WM_HINTS");
    // Format 32 counts elements, not bytes: five values of 32 bits. The property's type is the
    // same atom as its name.
    xcb_change_property(x->connection, XCB_PROP_MODE_REPLACE, x->id, motif, motif, 32, 5, hints);
    xcb_flush(x->connection);
}

bool managerOffersMaximise(const QWidget &window)
{
    const auto x = xWindowOf(window);
    if (!x)
        return true;
    const xcb_atom_t maximise = atom(x->connection, "_NET_WM_ACTION_MAXIMIZE_VERT");
    // The 64 is a length in 32-bit units, so at most 64 atoms are read.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(x->connection,
            xcb_get_property(x->connection, 0, x->id, atom(x->connection, "_NET_WM_ALLOWED_ACTIONS"),
                XCB_ATOM_ATOM, 0, 64),
            nullptr),
        &std::free);
    // A property that is not set comes back with format 0, which counts as no answer. A list that
    // is present but lacks the action gives false.
    if (!reply || reply->format != 32)
        return true;
    const auto *actions = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes, four to an atom.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int at = 0; at < count; ++at)
        if (actions[at] == maximise)
            return true;
    return false;
}

} // namespace toroid

#include "window/MessageDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "design/Titles.h"

namespace toroid {

namespace {

// The characters kept from each end of a longer text; a box shows a few hundred at most,
// however long the message the form carries.
constexpr qsizetype kShownEnd = 160;

// Room in the title bar beside the caption: the window manager's icon, its close button and
// its margins.
constexpr int kTitleBarRoom = 96;

// A cut between the two halves of a surrogate pair would show a broken character.
qsizetype codePointBoundary(const QString &text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

QScreen *screenOf(const QWidget &box)
{
    const QWidget *parent = box.parentWidget();
    return parent && parent->screen() ? parent->screen() : box.screen();
}

} // namespace

QString boundedMessageText(const QString &text)
{
    if (text.size() <= 2 * kShownEnd + 1)
        return text;
    const qsizetype headEnd = codePointBoundary(text, kShownEnd);
    const qsizetype tailStart = codePointBoundary(text, text.size() - kShownEnd);
    return text.left(headEnd) + QChar(0x2026) + text.mid(tailStart);
}

MessageDialog::MessageDialog(MessageKind kind, const QString &text, QWidget *parent)
    : QDialog(parent,
          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
              Qt::WindowCloseButtonHint),
      m_ok(new QPushButton(QStringLiteral("OK")))
{
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setModal(true);
    setObjectName(
        kind == MessageKind::Report ? QStringLiteral("exceptionReport") : QStringLiteral("message"));

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    if (kind == MessageKind::Report) {
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("icon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        body->addWidget(icon);
    }
    const QString shown = boundedMessageText(text);
    auto *message = new QLabel(shown);
    message->setObjectName(QStringLiteral("text"));
    message->setTextFormat(Qt::PlainText);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const int limit = screenOf(*this)->availableGeometry().width() / 2;
    if (message->fontMetrics().horizontalAdvance(shown) > limit) {
        message->setWordWrap(true);
        message->setFixedWidth(limit);
    }
    body->addWidget(message, 1);

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // However short the text, the box is wide enough for the window manager to show the
    // title whole; title bars use a bold face of about the window's text size.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarRoom;
    layout->addSpacerItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::run()
{
    adjustSize();
    centre();
    m_ok->setFocus();
    exec();
}

void MessageDialog::centre()
{
    const QRect screenArea = screenOf(*this)->availableGeometry();
    // A window's position is that of its frame.
    const QSize framed = frameGeometry().size();
    move(screenArea.center() - QPoint(framed.width() / 2, framed.height() / 2));
}

void MessageDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // The window manager frames the box after it is placed: once the frame is known, the
    // whole framed box goes to the centre of the screen, once.
    if (!m_framed && frameGeometry() != geometry()) {
        m_framed = true;
        centre();
    }
}

void MessageDialog::reject() { m_ok->click(); }

} // namespace toroid

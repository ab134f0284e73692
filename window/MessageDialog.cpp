#include "window/MessageDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "window/Titles.h"

namespace toroid {

MessageDialog::MessageDialog(MessageKind kind, const QString &text, QWidget *parent)
    : QDialog(parent), m_ok(new QPushButton(QStringLiteral("OK")))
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
    auto *message = new QLabel(text);
    message->setObjectName(QStringLiteral("text"));
    message->setTextFormat(Qt::PlainText);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QScreen *shown = parent && parent->screen() ? parent->screen() : screen();
    const int limit = shown->availableGeometry().width() / 2;
    if (message->fontMetrics().horizontalAdvance(text) > limit) {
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::run()
{
    adjustSize();
    const QRect screenArea = (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry();
    move(screenArea.center() - rect().center());
    m_ok->setFocus();
    exec();
}

void MessageDialog::reject() { m_ok->click(); }

} // namespace toroid

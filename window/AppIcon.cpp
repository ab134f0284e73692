#include "window/AppIcon.h"

#include <cmath>
#include <numbers>

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace toroid {

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);

    // The core: a grey steel ring.
    QPainterPath ring;
    ring.addEllipse(QPointF(32, 32), 28, 28);
    ring.addEllipse(QPointF(32, 32), 13, 13);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x48), 1.5));
    painter.setBrush(QColor(0x8a, 0x8f, 0x98));
    painter.drawPath(ring);

    // The winding: copper turns across the ring.
    painter.setPen(QPen(QColor(0xb8, 0x5c, 0x1e), 3.0, Qt::SolidLine, Qt::RoundCap));
    constexpr int kTurns = 14;
    for (int turn = 0; turn < kTurns; ++turn) {
        const double angle = 2 * std::numbers::pi * turn / kTurns;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(QPointF(32, 32) + direction * 11.5, QPointF(32, 32) + direction * 29.5);
    }
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace toroid

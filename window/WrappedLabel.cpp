/*
 * Breaks a caption into lines itself and uses the same lines for measuring and for painting, so
 * the height given to a layout matches what is drawn. The public wrapAtSpaces() does the breaking;
 * shownText() joins its lines with newlines for heightForWidth() and paintEvent().
 */
#include "window/WrappedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace toroid {

namespace {

// No word-wrap flag: the text arrives already broken, and Qt must not break it again.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop;

} // namespace

QStringList wrapAtSpaces(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        // Skipping empty parts makes a run of spaces count as one.
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The first word is taken whatever its width. If "aa bb" fits but "aa bb cc" does not,
            // the lines are "aa bb" and "cc".
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        // Also keeps an empty paragraph, as a blank line.
        lines << line;
    }
    return lines;
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::Alignment(kTextFlags));
}

QStringList WrappedLabel::lines() const
{
    return wrapAtSpaces(text(), fontMetrics(), contentsRect().width());
}

QString WrappedLabel::shownText(int width) const
{
    return wrapAtSpaces(text(), fontMetrics(), width).join(QLatin1Char('\n'));
}

int WrappedLabel::heightForWidth(int width) const
{
    return fontMetrics()
        .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), kTextFlags, shownText(width))
        .height();
}

QSize WrappedLabel::sizeHint() const
{
    const int width = fontMetrics().horizontalAdvance(text());
    return {width, heightForWidth(width)};
}

void WrappedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(
        &painter, area, kTextFlags, palette(), isEnabled(), shownText(area.width()), foregroundRole());
}

} // namespace toroid

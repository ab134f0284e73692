#pragma once

// A label whose caption breaks over lines within its width at spaces only, as the desktop's
// word-wrapped captions do: "/КПД," stays one word. A word wider than the label stays whole.

#include <QLabel>
#include <QStringList>

class QFontMetrics;

namespace toroid {

// The lines of `text` in `width` pixels: as many words on each line as fit, broken at spaces.
QStringList wrapAtSpaces(const QString &text, const QFontMetrics &metrics, int width);

class WrappedLabel : public QLabel {
public:
    WrappedLabel(const QString &text, QWidget *parent);

    QStringList lines() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString shownText(int width) const;
};

} // namespace toroid

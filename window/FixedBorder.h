#pragma once

// A window with a single fixed border: the person can move, minimise, maximise and close it,
// but not resize it by dragging. Only maximising (or full screen) enlarges it, and in the
// normal state it has its design size again, whatever asked for another. The window's least
// size is its design size; the window manager is told that the border cannot be resized, not
// that the window has one size only, which would leave it without a maximise button.

#include <QObject>
#include <QSize>

class QWidget;

namespace toroid {

class FixedBorder : public QObject {
public:
    // Keeps `window` at `size` while it is a top-level window in the normal state.
    FixedBorder(QWidget &window, QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stateChanged();
    void writeHints(bool resizable);
    // Once the events in hand are through, the normal state has the design size again.
    void restoreSizeLater();

    QWidget &m_window;
    QSize m_size;
    bool m_asking = false;
    // What the hints last said.
    bool m_resizable = false;
};

} // namespace toroid

#include "window/FixedSize.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace toroid {

namespace {

bool isEnlargedByState(Qt::WindowStates states)
{
    return states & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

} // namespace

void keepFixedUnlessEnlarged(QWidget &window, const QEvent &event, const std::vector<FixedPart> &parts)
{
    if (event.type() != QEvent::WindowStateChange)
        return;
    const bool fixed = window.minimumSize() == window.maximumSize();
    if (isEnlargedByState(window.windowState()) && fixed) {
        // A window manager does not maximise a window of fixed size either: the limits go
        // first, then the request is made again.
        for (const FixedPart &part : parts) {
            part.widget->setMinimumSize(0, 0);
            part.widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (QWindow *handle = window.windowHandle()) {
            const Qt::WindowStates wanted = handle->windowStates();
            handle->setWindowStates(Qt::WindowNoState);
            handle->setWindowStates(wanted);
        }
    } else if (!isEnlargedByState(window.windowState()) && !fixed) {
        // Once the state has settled: the request made again passes through the normal state.
        QTimer::singleShot(0, &window, [&window, parts] {
            if (isEnlargedByState(window.windowState()) || (window.windowState() & Qt::WindowMinimized))
                return;
            for (const FixedPart &part : parts)
                part.widget->setFixedSize(part.size);
        });
    }
}

} // namespace toroid

#include "window/FixedBorder.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "window/WindowManagerHints.h"

namespace toroid {

namespace {

bool isEnlarged(Qt::WindowStates states) { return states & (Qt::WindowMaximized | Qt::WindowFullScreen); }

bool isNormal(Qt::WindowStates states) { return !isEnlarged(states) && !(states & Qt::WindowMinimized); }

} // namespace

FixedBorder::FixedBorder(QWidget &window, QSize size) : QObject(&window), m_window(window), m_size(size)
{
    window.setMinimumSize(size);
    window.resize(size);
    window.installEventFilter(this);
}

bool FixedBorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window || !m_window.isWindow())
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped, so that the manager frames it so from the start.
        writeIconName(m_window, m_window.windowIconText());
        m_resizable = isEnlarged(m_window.windowState());
        writeFixedBorderHints(m_window, m_resizable);
        break;
    case QEvent::WindowStateChange: stateChanged(); break;
    case QEvent::Resize:
        if (isNormal(m_window.windowState()) && m_window.size() != m_size)
            restoreSizeLater();
        break;
    default: break;
    }
    return false;
}

void FixedBorder::stateChanged()
{
    if (m_asking)
        return;
    const Qt::WindowStates states = m_window.windowState();
    if (!isEnlarged(states)) {
        if (!(states & Qt::WindowMinimized)) {
            writeHints(false);
            restoreSizeLater();
        }
        return;
    }
    // Some managers (openbox among them) maximise only a window they may resize: it may be,
    // while it is maximised. When the manager did not offer to maximise, it has refused the
    // request, which is made again now.
    const bool offered = managerOffersMaximise(m_window);
    writeHints(true);
    QWindow *handle = m_window.windowHandle();
    if (offered || !handle)
        return;
    m_asking = true;
    handle->setWindowStates(Qt::WindowNoState);
    handle->setWindowStates(states);
    m_asking = false;
}

void FixedBorder::writeHints(bool resizable)
{
    // The manager frames the window anew at every change of the hints; activation changes
    // the state too, and must not.
    if (m_resizable == resizable)
        return;
    m_resizable = resizable;
    writeFixedBorderHints(m_window, resizable);
}

void FixedBorder::restoreSizeLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_window.isWindow() && isNormal(m_window.windowState()) && m_window.size() != m_size)
                m_window.resize(m_size);
        },
        Qt::QueuedConnection);
}

} // namespace toroid

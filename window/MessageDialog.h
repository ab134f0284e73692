#pragma once

// The form's modal message box: the application title as caption, the text word-wrapped at
// half the screen width, a stop icon for the exception report and none for the program's own
// messages, and one "OK" button that Enter and Esc both press. A very long text is shown by
// its start and its end.

#include <QDialog>

#include "window/MessageKind.h"

class QPushButton;

namespace toroid {

// The text a box shows for a message: the whole of a short one; of a long one its start and
// its end with an ellipsis between.
QString boundedMessageText(const QString &text);

class MessageDialog : public QDialog {
public:
    MessageDialog(MessageKind kind, const QString &text, QWidget *parent = nullptr);

    // Shows the box centred on the screen and returns when it is closed.
    void run();
    // Esc and the window's close button press the one button.
    void reject() override;

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    void centre();

    QPushButton *m_ok;
    bool m_framed = false;
};

} // namespace toroid

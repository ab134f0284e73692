#pragma once

// The form's modal message box: the application title as caption, the text word-wrapped at
// half the screen width, a stop icon for the exception report and none for the program's own
// messages, and one "OK" button that Enter and Esc both press.

#include <QDialog>

#include "window/MessageKind.h"

class QPushButton;

namespace toroid {

class MessageDialog : public QDialog {
public:
    MessageDialog(MessageKind kind, const QString &text, QWidget *parent = nullptr);

    // Shows the box centred on the screen and returns when it is closed.
    void run();
    // Esc and the window's close button press the one button.
    void reject() override;

private:
    QPushButton *m_ok;
};

} // namespace toroid

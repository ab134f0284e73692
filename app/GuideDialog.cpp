#include "app/GuideDialog.h"

#include <QDialog>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace toroid {

void showGuideDialog(QWidget *parent)
{
    static QPointer<QDialog> shown;
    if (!shown) {
        shown = new QDialog(parent);
        shown->setObjectName(QStringLiteral("guide"));
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->setWindowTitle(QStringLiteral("Руководство"));
        shown->resize(640, 560);
        auto *browser = new QTextBrowser(shown);
        browser->setObjectName(QStringLiteral("guideText"));
        browser->setOpenExternalLinks(true);
        // Images in the guide are named relative to it and come from the same resources.
        browser->setSource(QUrl(QStringLiteral("qrc:/docs/guide.md")), QTextDocument::MarkdownResource);
        auto *layout = new QVBoxLayout(shown);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

} // namespace toroid

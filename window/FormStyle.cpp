#include "window/FormStyle.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace toroid {

namespace {

// The toolkit's classic style draws what the layout's coordinates assume; the proxy marks
// it as the form's own so that it is installed only once.
class FormStyle : public QProxyStyle {
public:
    FormStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) { }

    // The page control's tabs are 22 pixels high, 2 of them over its frame, and its pages sit
    // 4 pixels inside the frame, so that a page of the 523 × 488 control is 515 × 460.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab)
            result.setHeight(kTabHeight);
        return result;
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element == SE_TabWidgetTabContents)
            return QProxyStyle::subElementRect(SE_TabWidgetTabPane, option, widget)
                .adjusted(kPageInset, kPageInset, -kPageInset, -kPageInset);
        return QProxyStyle::subElementRect(element, option, widget);
    }

private:
    static constexpr int kTabHeight = 22;
    static constexpr int kPageInset = 4;
};

} // namespace

void useFormStyle()
{
    if (!dynamic_cast<FormStyle *>(QApplication::style()))
        QApplication::setStyle(new FormStyle);
}

} // namespace toroid

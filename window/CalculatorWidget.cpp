#include "window/CalculatorWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "design/TForm1.h"
#include "window/ActivationReturn.h"
#include "window/AppIcon.h"
#include "window/BoundPushButton.h"
#include "window/BoundRadioButton.h"
#include "window/FieldEdit.h"
#include "window/FixedBorder.h"
#include "window/Fonts.h"
#include "window/FormBinding.h"
#include "window/FormStyle.h"
#include "window/LayoutTable.h"
#include "window/MessageDialog.h"
#include "window/PageWidget.h"
#include "window/TabStrip.h"
#include "design/Titles.h"
#include "window/WrappedLabel.h"

namespace toroid {

namespace {

const QSize kClientSize(kClientWidth, kClientHeight);

void setTextColour(QWidget &widget, const QColor &colour)
{
    QPalette shades = widget.palette();
    shades.setColor(QPalette::WindowText, colour);
    widget.setPalette(shades);
}

} // namespace

CalculatorWidget::CalculatorWidget(TForm1 &form, QWidget *parent)
    : QWidget(parent,
          Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
              Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
              Qt::MSWindowsFixedSizeDialogHint),
      m_form(form), m_binding(std::make_unique<FormBinding>(form))
{
    useFormStyle();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    // The taskbar names the program by its title; the caption carries the credit.
    setWindowIconText(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(appIcon());
    setFont(formFont(FontFamily::Sans));
    // A single fixed border, while the calculator is a window of its own.
    new FixedBorder(*this, kClientSize);
    // The focus is always drawn, as on a desktop that is worked by keyboard: the model moves
    // it, so the toolkit never sees the Tab key that would switch its cues on.
    setAttribute(Qt::WA_KeyboardFocusChange);
    move(kWindowLeft, kWindowTop);
    build();
    bindPlatform();
    m_binding->sync();
}

CalculatorWidget::~CalculatorWidget()
{
    // The widgets refer to the binding, so they go first, and tell the form nothing on the way.
    m_binding->detach();
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // The form may outlive its window.
    m_form.onBeep = {};
    m_form.onMessage = {};
    m_form.onExceptionReport = {};
    m_form.clipboardText = {};
    m_form.setClipboardText = {};
}

void CalculatorWidget::setBeepHandler(BeepHandler handler) { m_beep = std::move(handler); }

void CalculatorWidget::setMessageHandler(MessageHandler handler) { m_message = std::move(handler); }

QWidget *CalculatorWidget::widget(const std::string &name) const
{
    const auto it = m_widgets.find(name);
    return it == m_widgets.end() ? nullptr : it->second;
}

void CalculatorWidget::bindPlatform()
{
    m_form.onBeep = [this] {
        if (m_beep)
            m_beep();
        else
            QApplication::beep();
    };
    m_form.onMessage = [this](const std::string &text) { showMessage(MessageKind::Message, text); };
    m_form.onExceptionReport = [this](const std::string &text) { showMessage(MessageKind::Report, text); };
    m_form.clipboardText = [] { return QGuiApplication::clipboard()->text().toStdString(); };
    m_form.setClipboardText = [](const std::string &text) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    };
}

void CalculatorWidget::showMessage(MessageKind kind, const std::string &text)
{
    // The window behind the box shows what the handler has reached when it opens.
    m_binding->sync();
    const QString shown = QString::fromStdString(text);
    if (m_message) {
        m_message(kind, shown);
        return;
    }
    // The keyboard comes back to the window, to the control that had it; this activation
    // is no first one, so FormActivate does not run.
    const ActivationReturn back(*this);
    MessageDialog box(kind, shown, this);
    box.run();
}

QString CalculatorWidget::captionOf(const std::string &labelName) const
{
    const auto *label = dynamic_cast<const Label *>(m_form.find(labelName));
    return label ? QString::fromStdString(label->caption()) : QString();
}

void CalculatorWidget::build()
{
    for (const LayoutRow &row : layoutRows()) {
        QWidget *parent = row.parent ? m_widgets.at(row.parent) : this;
        QWidget *created = create(row, parent);
        created->setObjectName(QString::fromLatin1(row.name));
        if (row.hint)
            created->setToolTip(QString::fromUtf8(row.hint));
        if (row.flags & kHidden)
            created->hide();
        m_widgets[row.name] = created;
        m_rows[row.name] = &row;

        if (row.flags & (kGrowWidth | kGrowHeight)) {
            const QSize parentDesign =
                row.parent ? QSize(m_rows.at(row.parent)->width, m_rows.at(row.parent)->height) : kClientSize;
            m_growing.push_back({created, QRect(row.left, row.top, row.width, row.height), parentDesign,
                (row.flags & kGrowWidth) != 0, (row.flags & kGrowHeight) != 0});
            parent->installEventFilter(this);
        }
    }
    createGrid();
}

QWidget *CalculatorWidget::create(const LayoutRow &row, QWidget *parent)
{
    const QRect geometry(row.left, row.top, row.width, row.height);
    const QString text = row.text ? QString::fromUtf8(row.text) : QString();

    switch (row.kind) {
    case RowKind::PageControl: {
        auto *pages = new PageWidget(*m_binding, parent);
        pages->setGeometry(geometry);
        m_binding->setPages(*pages);
        m_binding->addFocusTarget(m_form.pages(), pages->tabStrip());
        return pages;
    }
    case RowKind::Page: {
        auto *page = new QWidget;
        // One face colour for the page and its opaque groups.
        page->setAutoFillBackground(true);
        static_cast<PageWidget *>(parent)->addTab(page, text);
        return page;
    }
    case RowKind::Panel: {
        auto *panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(geometry);
        // The caption lies under the group boxes, as it always has.
        auto *caption = new QLabel(text, panel);
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(panel->rect());
        return panel;
    }
    case RowKind::Group: {
        auto *group = new QGroupBox(text, parent);
        // Opaque, so that the panel captions underneath never show.
        group->setAutoFillBackground(true);
        group->setFont(formFont(row.family, (row.flags & kBold) != 0));
        if (row.flags & kBlackCaption)
            setTextColour(*group, Qt::black);
        group->setGeometry(geometry);
        return group;
    }
    case RowKind::Bevel: {
        auto *bevel = new QFrame(parent);
        bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
        bevel->setGeometry(geometry);
        return bevel;
    }
    case RowKind::Label:
    case RowKind::ResultLabel: {
        const auto &label = dynamic_cast<const Label &>(*m_form.find(row.name));
        const QString caption = QString::fromStdString(label.caption());
        QLabel *shown =
            (row.flags & kWordWrap) ? new WrappedLabel(caption, parent) : new QLabel(caption, parent);
        shown->setTextFormat(Qt::PlainText);
        // Only the fields' fonts change while the program runs (they follow the form at every
        // sync); captions, the metal buttons and the button keep the font they start with.
        showFont(*shown, label, row.family, QPalette::WindowText);
        if (row.kind == RowKind::ResultLabel)
            shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else
            shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (row.flags & kOpaque) {
            QPalette shades = shown->palette();
            shades.setColor(QPalette::Window, shades.color(QPalette::Button));
            shown->setPalette(shades);
            shown->setAutoFillBackground(true);
        }
        // A label without a fixed size is as wide as its caption, or as high as its width needs.
        if (row.width == 0)
            shown->setGeometry(QRect(QPoint(row.left, row.top), shown->sizeHint()));
        else if (row.height == 0)
            shown->setGeometry(row.left, row.top, row.width, shown->heightForWidth(row.width));
        else
            shown->setGeometry(geometry);
        m_binding->addLabel(label, *shown);
        return shown;
    }
    case RowKind::Field: {
        auto &edit = dynamic_cast<Edit &>(*m_form.find(row.name));
        auto *field = new FieldEdit(*m_binding, edit, parent);
        field->setGeometry(geometry);
        field->setAccessibleName(captionOf(row.text));
        m_binding->addField(*field);
        return field;
    }
    case RowKind::Radio: {
        auto &radio = dynamic_cast<RadioButton &>(*m_form.find(row.name));
        auto *shown = new BoundRadioButton(*m_binding, radio, parent);
        showFont(*shown, radio, row.family, QPalette::WindowText);
        shown->setGeometry(geometry);
        m_binding->addRadio(*shown);
        return shown;
    }
    case RowKind::Button: {
        auto &button = dynamic_cast<Button &>(*m_form.find(row.name));
        auto *shown = new BoundPushButton(*m_binding, button, parent);
        showFont(*shown, button, row.family, QPalette::ButtonText);
        shown->setGeometry(geometry);
        m_binding->addFocusTarget(button, *shown);
        return shown;
    }
    }
    return nullptr;
}

void CalculatorWidget::createGrid()
{
    QWidget *parent = m_widgets.at(kGridParent);
    for (const GridColumnLayout &column : gridColumns()) {
        const QString head = captionOf(column.headLabel);
        for (int row = 1; row <= 7; ++row) {
            const std::string name = column.prefix + std::to_string(row);
            const int given = column.tops[static_cast<std::size_t>(row - 1)];
            auto &edit = dynamic_cast<Edit &>(*m_form.find(name));
            auto *field = new FieldEdit(*m_binding, edit, parent);
            field->setObjectName(QString::fromStdString(name));
            field->setGeometry(column.left, given != 0 ? given : gridRowTop(row), column.width, 21);
            if (column.hint)
                field->setToolTip(QString::fromUtf8(column.hint));
            field->setAccessibleName(QStringLiteral("%1 %2").arg(head).arg(row));
            m_binding->addField(*field);
            m_widgets[name] = field;
        }
    }
}

bool CalculatorWidget::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // The first activation only: neither a return from another program nor a closed message
    // box runs FormActivate.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        m_binding->perform([this] { m_form.activate(); });
    }
    return handled;
}

bool CalculatorWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        grow(watched);
    return QWidget::eventFilter(watched, event);
}

void CalculatorWidget::grow(const QObject *parent)
{
    for (const Growing &growing : m_growing) {
        if (growing.widget->parent() != parent)
            continue;
        const QSize delta = growing.widget->parentWidget()->size() - growing.parentDesign;
        QRect geometry = growing.design;
        if (growing.width)
            geometry.setWidth(growing.design.width() + delta.width());
        if (growing.height)
            geometry.setHeight(growing.design.height() + delta.height());
        growing.widget->setGeometry(geometry);
    }
}

bool CalculatorWidget::focusNextPrevChild(bool) { return true; }

} // namespace toroid

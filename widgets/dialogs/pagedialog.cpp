#include "widgets/dialogs/pagedialog.h"

#include "widgets/controls/studioframe.h"
#include "widgets/dialogs/widgetinitializer.h"

#include <QBoxLayout>
#include <QPalette>
#include <QStackedWidget>
#include <QToolButton>

// Named: the library is compiled in unity batches.
namespace pagedialog {

constexpr int okButton = 0xA101; // OK, default, straight to accept()
constexpr int okLeadingSpace = 200;
constexpr int rowButtonHeight = 50;

void makeWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

WidgetInitializer *initializer(QWidget *page)
{
    return dynamic_cast<WidgetInitializer *>(page);
}

} // namespace pagedialog

PageDialog::PageDialog(QWidget *parent, const char *name, int buttonPlacement, bool modal, bool withHeader,
                       const char *geometryName, const QSize &defaultSize, Qt::WindowFlags flags)
    : StudioDialog(parent, name, modal, geometryName, defaultSize, flags), m_buttonPlacement(buttonPlacement)
{
    buildLayout(withHeader);
}

PageDialog::PageDialog(QWidget *parent, const char *name, int buttonPlacement, bool modal, bool withHeader,
                       const char *geometryName, int widthInChars, Qt::WindowFlags flags)
    : StudioDialog(parent, name, modal, geometryName, widthInChars, flags), m_buttonPlacement(buttonPlacement)
{
    buildLayout(withHeader);
}

void PageDialog::buildLayout(bool withHeader)
{
    const bool column = m_buttonPlacement == ButtonsInColumn;
    if (withHeader)
        headerFrame();
    StudioFrame *main = mainFrame();
    auto *outer = new QBoxLayout(column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, main);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(5);

    m_pageButtonFrame = new StudioFrame(main, "environment-options-button-frame");
    m_pageButtonFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pageButtonFrame->setLineWidth(1);
    pagedialog::makeWhite(m_pageButtonFrame);
    m_pageButtonLayout =
        new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, m_pageButtonFrame);
    m_pageButtonLayout->setSpacing(0);
    m_pageButtonLayout->setContentsMargins(2, 2, 2, 2);

    m_pageStack = new QStackedWidget(main);
    outer->addWidget(m_pageButtonFrame, 0);
    outer->addWidget(m_pageStack, 100);

    setButtons(pagedialog::okButton, 0, 0, pagedialog::okLeadingSpace);
}

void PageDialog::addPage(const QString &name, QWidget *page)
{
    if (!page || m_buttonsByName.contains(name))
        return;
    auto *button = new QToolButton(m_pageButtonFrame);
    button->setText(QStringLiteral("  ") + name + QStringLiteral("  "));
    button->setCheckable(true);
    button->setAutoRaise(true);
    pagedialog::makeWhite(button);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (m_buttonPlacement == ButtonsInRow)
        button->setMinimumHeight(pagedialog::rowButtonHeight);
    m_pageButtonLayout->addWidget(button);
    if (m_pageStack->indexOf(page) < 0)
        m_pageStack->addWidget(page);
    m_buttonsByName.insert(name, button);
    m_pagesByButton.insert(button, page);
    connect(button, &QToolButton::clicked, this, &PageDialog::pageButtonClicked);
}

QWidget *PageDialog::currentPage() const
{
    return m_pagesByButton.value(m_buttonsByName.value(m_currentPageName));
}

bool PageDialog::canLeaveCurrentPage() const
{
    WidgetInitializer *page = pagedialog::initializer(currentPage());
    return page ? page->canLeave() : true;
}

void PageDialog::showPage(const QString &name)
{
    const QString key = name.simplified();
    QToolButton *button = m_buttonsByName.value(key);
    if (!button)
        return;
    if (button == m_currentPageButton) {
        button->setChecked(true);
        return;
    }
    if (!canLeaveCurrentPage()) {
        button->setChecked(false);
        return;
    }
    if (m_currentPageButton)
        m_currentPageButton->setChecked(false);
    button->setChecked(true);
    QWidget *page = m_pagesByButton.value(button);
    if (WidgetInitializer *initializer = pagedialog::initializer(page); initializer && !initializer->isInitialized()) {
        initializer->setInitialized(true);
        initializer->initialize();
    }
    m_pageStack->setCurrentWidget(page);
    m_currentPageButton = button;
    m_currentPageName = key;
}

void PageDialog::pageButtonClicked()
{
    if (auto *button = qobject_cast<QAbstractButton *>(sender()))
        showPage(button->text());
}

void PageDialog::hideButtons()
{
    m_pageButtonFrame->hide();
}

void PageDialog::accept()
{
    if (canLeaveCurrentPage())
        StudioDialog::accept();
}

void PageDialog::reject()
{
    if (canLeaveCurrentPage())
        StudioDialog::reject();
}

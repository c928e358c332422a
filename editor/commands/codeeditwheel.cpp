// The code editor's wheel: paging with Alt, the text size with Control (and
// its pop-up), horizontal scrolling with Shift or a horizontal wheel, and
// vertical scrolling by the platform's lines per notch with the remainder
// carried from one event to the next.

#include "editor/core/codeeditpointeroperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/core/codeedittextsize.h"
#include "editor/document/codedocument.h"
#include "editor/core/codeeditsettingvalues.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "support/gui/widgethelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

void CodeEditPointerOperations::wheelEvent(QWheelEvent *event)
{
    viewWheelEvent(event);
}

void CodeEditPointerOperations::viewWheelEvent(QWheelEvent *event)
{
    m_parts.languageServer.hideSuggestions();
    const Qt::KeyboardModifiers held = event->modifiers();
    const bool left = event->buttons() & Qt::LeftButton;
    const bool horizontal = event->angleDelta().x() != 0 && event->angleDelta().y() == 0;
    const int delta = horizontal ? event->angleDelta().x() : event->angleDelta().y();
    if ((held & Qt::AltModifier) && !left) {
        event->accept();
        delta >= 0 ? m_parts.view.pageUp() : m_parts.view.pageDown();
        return;
    }
    if (held & Qt::ControlModifier) {
        event->accept();
        if (!codeEditSettings::boolean("Text Editor/Mouse Wheel Adjusts Font Size", false))
            return;
        showTextSizePopup(event->globalPosition().toPoint());
        delta >= 0 ? m_parts.view.increaseTextSize() : m_parts.view.decreaseTextSize();
        return;
    }
    if (((held & Qt::ShiftModifier) && !left) || horizontal) {
        event->accept();
        if (m_parts.viewState.currentView)
            m_parts.viewState.currentView->setLeftColumn(m_parts.viewState.currentView->leftColumn() - delta / 120);
        return;
    }
    event->accept();
    // Alt with the left button held still scrolls; anything else held does
    // nothing.
    if ((held & ~Qt::AltModifier) != Qt::NoModifier || (event->buttons() & ~Qt::LeftButton))
        return;
    const int perNotch = std::max(1, wheelScrollLineCount());
    wheelRemainder += delta;
    const int lines = int(std::trunc(wheelRemainder / 120.0 * perNotch));
    if (lines != 0) {
        wheelRemainder -= int(std::trunc(double(lines) / perNotch * 120.0));
        m_parts.view.scrollWindow(-lines);
    }
}

void CodeEditPointerOperations::setFontSize(int size)
{
    QFont font = m_parts.widget.font();
    size = std::clamp(size, int(CodeEditTextSize::SmallestTextSize), int(CodeEditTextSize::LargestTextSize));
    if (font.pointSize() == size)
        return;
    font.setPointSize(size);
    m_parts.fonts.ownTextSize = true;
    m_parts.view.setFont(font);
    m_parts.textSize.updateIconGutterWidth();
}

void CodeEditPointerOperations::showTextSizePopup(const QPoint &globalPosition)
{
    if (textSizePopup)
        textSizePopup->close();
    auto *popup = new StudioSlider(nullptr, "TextSizePopup", Qt::Popup | Qt::FramelessWindowHint);
    popup->setObjectName(QStringLiteral("TextSizePopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    textSizePopup = popup;
    popup->outerLayout()->setContentsMargins(3, 3, 3, 3);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    popup->setLineWidth(1);
    popup->setBackgroundRole(QPalette::Base);
    popup->setAutoFillBackground(true);
    QSlider *slider = popup->slider();
    slider->setBackgroundRole(QPalette::Base);
    slider->setOrientation(Qt::Horizontal);
    slider->setMinimumSize(100, 20);
    slider->setRange(CodeEditTextSize::SmallestTextSize, CodeEditTextSize::LargestTextSize);
    slider->setPageStep(3);
    slider->setValue(int(m_parts.widget.font().pointSizeF()));
    if (Actions *actions = Actions::current()) {
        if (QAction *command = actions->findCommand(QStringLiteral("EditDecreaseTextSize")))
            popup->decreaseButton()->setIcon(command->icon());
        if (QAction *command = actions->findCommand(QStringLiteral("EditIncreaseTextSize")))
            popup->increaseButton()->setIcon(command->icon());
    }
    QObject::connect(slider, &QSlider::valueChanged, &m_parts.widget, [this](int size) { setFontSize(size); });
    popup->addSeparator();
    auto *save = new QToolButton(popup);
    save->setObjectName(QStringLiteral("TextSizeSave"));
    save->setAutoRaise(true);
    if (QIcon *icon = iconForName(QStringLiteral("FileSave")))
        save->setIcon(*icon);
    save->setToolTip(QObject::tr("Make text size change permanent"));
    popup->rowLayout()->addWidget(save);
    QObject::connect(save, &QToolButton::clicked, &m_parts.widget, [this] { m_parts.textSize.saveTextSize(); });
    popup->move(globalPosition.x() + 10, globalPosition.y() - 40);
    popup->show();
}

void CodeEdit::wheelEvent(QWheelEvent *event)
{
    pointer.wheelEvent(event);
}

void CodeEdit::setFontSize(int size)
{
    pointer.setFontSize(size);
}

// The code editor's wheel: paging with Alt, the text size with Control (and
// its pop-up), horizontal scrolling with Shift or a horizontal wheel, and
// vertical scrolling by the platform's lines per notch with the remainder
// carried from one event to the next.

#include "editor/core/codeeditpointeroperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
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
    CodeEdit &editor = m_editor;
    editor.languageServer.hideSuggestions();
    const Qt::KeyboardModifiers held = event->modifiers();
    const bool left = event->buttons() & Qt::LeftButton;
    const bool horizontal = event->angleDelta().x() != 0 && event->angleDelta().y() == 0;
    const int delta = horizontal ? event->angleDelta().x() : event->angleDelta().y();
    if ((held & Qt::AltModifier) && !left) {
        event->accept();
        delta >= 0 ? editor.pageUp() : editor.pageDown();
        return;
    }
    if (held & Qt::ControlModifier) {
        event->accept();
        if (!codeEditSettings::boolean("Text Editor/Mouse Wheel Adjusts Font Size", false))
            return;
        showTextSizePopup(event->globalPosition().toPoint());
        delta >= 0 ? editor.increaseTextSize() : editor.decreaseTextSize();
        return;
    }
    if (((held & Qt::ShiftModifier) && !left) || horizontal) {
        event->accept();
        if (editor.fields.currentView)
            editor.fields.currentView->setLeftColumn(editor.fields.currentView->leftColumn() - delta / 120);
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
        editor.scrollWindow(-lines);
    }
}

void CodeEditPointerOperations::setFontSize(int size)
{
    CodeEdit &editor = m_editor;
    QFont font = editor.QWidget::font();
    size = std::clamp(size, int(CodeEditTextSize::SmallestTextSize), int(CodeEditTextSize::LargestTextSize));
    if (font.pointSize() == size)
        return;
    font.setPointSize(size);
    editor.fields.ownTextSize = true;
    editor.setFont(font);
    editor.textSize.updateIconGutterWidth();
}

void CodeEditPointerOperations::showTextSizePopup(const QPoint &globalPosition)
{
    CodeEdit &editor = m_editor;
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
    slider->setValue(int(editor.QWidget::font().pointSizeF()));
    if (Actions *actions = Actions::current()) {
        if (QAction *command = actions->findCommand(QStringLiteral("EditDecreaseTextSize")))
            popup->decreaseButton()->setIcon(command->icon());
        if (QAction *command = actions->findCommand(QStringLiteral("EditIncreaseTextSize")))
            popup->increaseButton()->setIcon(command->icon());
    }
    QObject::connect(slider, &QSlider::valueChanged, &m_editor, &CodeEdit::setFontSize);
    popup->addSeparator();
    auto *save = new QToolButton(popup);
    save->setObjectName(QStringLiteral("TextSizeSave"));
    save->setAutoRaise(true);
    if (QIcon *icon = iconForName(QStringLiteral("FileSave")))
        save->setIcon(*icon);
    save->setToolTip(QObject::tr("Make text size change permanent"));
    popup->rowLayout()->addWidget(save);
    QObject::connect(save, &QToolButton::clicked, &editor, &CodeEdit::saveTextSize);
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

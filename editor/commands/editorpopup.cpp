/*
 * Keeps the editors' popup and the data tip in two process-wide guarded pointers, which turn null
 * by themselves when the widget is destroyed. Showing, asking and closing all go through these
 * pointers, so a frame deleted elsewhere simply counts as not shown. A separate key test tells a
 * popup which keys it should give up to the main window.
 */
#include "editor/commands/editorpopup.h"

#include "framework/guibuilder/actions.h"
#include "support/gui/guihost.h"
#include "widgets/menus/studiotooltip.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>

namespace {

QPointer<StudioToolTip> &dataTipFrame()
{
    static QPointer<StudioToolTip> tip;
    return tip;
}

template<typename Frame>
bool isShown(const QPointer<Frame> &frame)
{
    return frame && frame->isVisible();
}

// Hides the frame, deletes it later and forgets it.
template<typename Frame>
void closeFrame(QPointer<Frame> &frame)
{
    if (frame) {
        frame->hide();
        frame->deleteLater();
    }
    // deleteLater() leaves the object alive until the event loop runs, so the pointer is cleared
    // now and the next use starts afresh.
    frame = nullptr;
}

} // namespace

QPointer<QWidget> &editorPopup()
{
    static QPointer<QWidget> popup;
    return popup;
}

bool isEditorPopupVisible()
{
    return isShown(editorPopup());
}

void closeEditorPopup()
{
    closeFrame(editorPopup());
}

bool isWindowShortcutKey(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Shift: case Qt::Key_Meta: case Qt::Key_AltGr:
    case Qt::Key_unknown:
        return false;
    default:
        break;
    }
    // Keypad keys carry an extra modifier that would keep them from matching a command's key.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return true;
    // Shift+F5 has no printable text and is looked up; a plain "a" is typed text and never is.
    const bool typesText = !key.text().isEmpty() && key.text().at(0).isPrint();
    const Actions *table = Actions::current();
    return !typesText && table
        && table->findCommandByKey(QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key()))));
}

void showDataTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &hotRect)
{
    QPointer<StudioToolTip> &tip = dataTipFrame();
    if (!tip) {
        GuiHost *host = guiHost();
        tip = new StudioToolTip(host ? host->mainWindow() : nullptr);
        tip->setObjectName(QStringLiteral("DataTip"));
    }
    tip->showText(globalPos, text, widget, hotRect);
}

StudioToolTip *dataTip()
{
    return dataTipFrame().data();
}

bool isDataTipVisible()
{
    return isShown(dataTipFrame());
}

void closeDataTip()
{
    closeFrame(dataTipFrame());
}

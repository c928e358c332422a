// The key and focus handlers of CodeEdit: bound keys run the editor's
// command slots; the focused editor is the current one of the process.

#include "editor/core/codeedit.h"

#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/codeedittypingrequests.h"

#include <QKeyEvent>

#include <limits>

namespace {

// Digit keys typed while an argument is set append to it; a digit that would
// overflow it is dropped.
void appendArgumentDigit(int &argument, int digit)
{
    if (argument <= (std::numeric_limits<int>::max() - digit) / 10)
        argument = argument * 10 + digit;
}

} // namespace

void CodeEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == 0) {
        event->accept();
        return;
    }
    // Meta and keypad bits take no part in the look-up.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int code = event->key() | int(held);
    const auto binding = keyBindings.constFind(code);
    if (binding == keyBindings.constEnd()) {
        if (argument != 0 && held == Qt::NoModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
            event->accept();
            appendArgumentDigit(argument, event->key() - Qt::Key_0);
            return;
        }
        // Printable text typed without Control or Alt goes into the document.
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !(held & (Qt::ControlModifier | Qt::AltModifier))) {
            event->accept();
            typeText(typed);
            requestCompletionForTyped(*this, typed.at(0));
            // A typed delimiter shows its partner.
            if (options.mateMatchingMode != 0 && delimiters.matchDelimiter(typed.at(0)))
                requestRepaint();
            return;
        }
        event->ignore();
        return;
    }
    event->accept();
    // The binding's text is a slot marker ('1') and the slot's signature; a
    // command this editor does not offer does nothing. The command has read
    // the argument by now.
    invokeEditorSlot(this, binding->mid(1));
    argument = 0;
    if (hasSelection())
        requestRepaint();
}

void CodeEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    codeEditShared().current = this;
    Q_EMIT editorFocused();
}

void CodeEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    argument = 0;
    if (codeEditShared().current == this)
        codeEditShared().current = nullptr;
}

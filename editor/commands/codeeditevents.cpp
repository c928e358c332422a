// The key and focus handlers of CodeEdit: bound keys run the editor's
// command slots; the focused editor is the current one of the process.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditshared.h"

#include <QKeyEvent>
#include <QMetaMethod>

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
        // Printable text typed without Control or Alt goes into the document.
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !(held & (Qt::ControlModifier | Qt::AltModifier))) {
            event->accept();
            beginTransaction(0, 9);
            insertText(typed);
            endTransaction(0);
            // A typed delimiter shows its partner.
            if (options.mateMatchingMode != 0 && matchDelimiter(typed.at(0)))
                requestRepaint();
            return;
        }
        event->ignore();
        return;
    }
    event->accept();
    // The binding's text is a slot marker ('1') and the slot's signature; a
    // command this editor does not offer does nothing.
    const QByteArray signature = binding->mid(1);
    const int index = metaObject()->indexOfMethod(signature.constData());
    if (index >= 0) {
        const QMetaMethod method = metaObject()->method(index);
        if (method.methodType() == QMetaMethod::Slot)
            method.invoke(this, Qt::DirectConnection);
    }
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
    if (codeEditShared().current == this)
        codeEditShared().current = nullptr;
}

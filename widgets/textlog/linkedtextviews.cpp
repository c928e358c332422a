/*
 * Keeps a pair of text logs in step: the view that did not send is found by comparing pointers,
 * then moved or deselected with its signals blocked, so that its own notification cannot bounce
 * back to the sender.
 */
#include "widgets/textlog/linkedtextviews.h"

#include "widgets/textlog/textlogwidget.h"

#include <QSignalBlocker>

namespace linkedtextviews {

TextLogWidget *otherView(TextLogWidget *left, TextLogWidget *right, const QObject *sender)
{
    return sender == right ? left : right;
}

void followScroll(TextLogWidget *left, TextLogWidget *right, const QObject *sender, int column, int line)
{
    TextLogWidget *other = otherView(left, right, sender);
    left->beginUpdate();
    right->beginUpdate();
    {
        const QSignalBlocker blocker(other);
        other->setContentsPos(column, line);
    }
    left->endUpdate(TextLogWidget::RepaintNow);
    right->endUpdate(TextLogWidget::RepaintNow);
}

void clearOtherSelection(TextLogWidget *left, TextLogWidget *right, const QObject *sender)
{
    clearSelectionQuietly(otherView(left, right, sender));
}

void clearSelectionQuietly(TextLogWidget *view)
{
    const QSignalBlocker blocker(view);
    view->beginUpdate();
    // The empty update pair exists for its flag: the selection is reset when the outermost update
    // level closes.
    view->endUpdate(TextLogWidget::ResetSelection);
}

} // namespace linkedtextviews

#pragma once

class QObject;
class TextLogWidget;

// Two text logs shown as a pair (comparisons): scrolling one moves the other
// to the same column and line, and selecting in one clears the other's
// selection. The owner connects both views' contentsMoving and
// selectionChanged signals to its slots and forwards them here with the
// sender.
namespace linkedtextviews {

// The view of the pair that did not send: the left one when the right one
// sent, else the right one.
TextLogWidget *otherView(TextLogWidget *left, TextLogWidget *right, const QObject *sender);
// Moves the other view, its signals blocked, inside an update level on both.
void followScroll(TextLogWidget *left, TextLogWidget *right, const QObject *sender, int column, int line);
// Empties the other view's selection, its signals blocked.
void clearOtherSelection(TextLogWidget *left, TextLogWidget *right, const QObject *sender);
// Empties a view's selection without telling its listeners.
void clearSelectionQuietly(TextLogWidget *view);

} // namespace linkedtextviews

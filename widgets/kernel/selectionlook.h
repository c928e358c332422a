#pragma once

// The one look of a selected row in every list view, tree, list box, chooser
// and target list: the list views' light gradient (a warmer one while the
// view has the focus, a paler one otherwise) under dark text. A light fill
// keeps the coloured text rows carry (match spans, error columns, badges)
// legible, which a saturated style highlight would not.

class QColor;
class QPainter;
class QRect;
class QString;
class StudioLinearGradient;

namespace selectionlook {

const StudioLinearGradient &gradient(bool focused);
QColor textColor(bool focused);
// Fills `rect` with the selection, clipped to it.
void paint(QPainter *painter, const QRect &rect, bool focused);
// Style-sheet rules giving the selected items of `itemSelector` (such as
// "QTreeWidget::item") the same fill and text: the focused look while the
// window is active, the unfocused one otherwise.
QString styleSheetRules(const QString &itemSelector);
// The focused fill as a style-sheet brush (for selection-background-color).
QString styleSheetBrush(bool focused);

} // namespace selectionlook

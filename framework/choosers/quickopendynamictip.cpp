/*
 * Finds the row under the mouse and shows its match's value beside it; empty space and rows of
 * another item type get no tip.
 */
#include "framework/choosers/quickopendynamictip.h"

#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/itemviews/studiolistbox.h"

void QuickOpenDynamicTip::maybeTip(const QPoint &position)
{
    // Installed on the list's viewport; the list is its parent.
    QWidget *watched = parentWidget();
    // The parent may be the list itself or, one level down, its viewport.
    auto *list = qobject_cast<StudioListBox *>(watched);
    if (!list && watched)
        list = qobject_cast<StudioListBox *>(watched->parentWidget());
    if (!list)
        return;
    QListWidgetItem *row = list->itemAt(position);
    const auto *item = dynamic_cast<const MatchListBoxItem *>(row ? list->item(list->row(row)) : nullptr);
    if (!item)
        return;
    tip(list->visualItemRect(row), item->match().value);
}

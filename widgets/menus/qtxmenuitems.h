#pragma once

// Item numbers of the Qt 3 menu interface on QMenu: every entry (its action)
// has a number, given by insertMenuItem or on first request, unique in the
// process and never reused; automatic numbers run from -2 downwards, as the
// Qt 3 menus gave them. Code written against item numbers (highlighted(int),
// activated(int), tips by number) maps them to actions here.

#include <QString>

class QAction;
class QMenu;

namespace QTx {

// Appends a plain entry with the text; its number (`identifier` when it is
// not negative, else a new one).
int insertMenuItem(QMenu *menu, const QString &text, int identifier = -1);
// The number of the entry; a new one for an action that has none.
int menuItemId(QAction *action);
// The entry of `menu` with that number, or null.
QAction *menuItemAction(const QMenu *menu, int identifier);
// The position of that entry among the menu's actions, or -1.
int menuItemIndex(const QMenu *menu, int identifier);

} // namespace QTx

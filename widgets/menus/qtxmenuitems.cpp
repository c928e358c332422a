/*
 * Keeps each entry's number as a dynamic property on its QAction, so no separate table has to
 * follow the menu's changes, and finds entries by scanning the menu's own actions.
 */
#include "widgets/menus/qtxmenuitems.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace qtxmenuitems {

constexpr const char *idProperty = "qtxMenuItemId";

int nextAutomaticId()
{
    // Starts below -1, which the functions here return for a missing menu, action or entry.
    static int next = -2;
    return next--;
}

bool hasId(const QAction *action)
{
    // Asked before reading a number, since a missing property converts to 0 and would pass for an
    // entry numbered 0.
    return action->property(idProperty).isValid();
}

} // namespace qtxmenuitems

namespace QTx {

int insertMenuItem(QMenu *menu, const QString &text, int identifier)
{
    if (!menu)
        return -1;
    QAction *action = menu->addAction(text);
    const int id = identifier >= 0 ? identifier : qtxmenuitems::nextAutomaticId();
    action->setProperty(qtxmenuitems::idProperty, id);
    return id;
}

int menuItemId(QAction *action)
{
    if (!action)
        return -1;
    if (!qtxmenuitems::hasId(action))
        action->setProperty(qtxmenuitems::idProperty, qtxmenuitems::nextAutomaticId());
    return action->property(qtxmenuitems::idProperty).toInt();
}

int menuItemIndex(const QMenu *menu, int identifier)
{
    if (!menu)
        return -1;
    const QList<QAction *> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QAction *action = actions.at(i);
        // The first match wins if entries share a number; submenus are not searched.
        if (qtxmenuitems::hasId(action) && action->property(qtxmenuitems::idProperty).toInt() == identifier)
            return int(i);
    }
    return -1;
}

QAction *menuItemAction(const QMenu *menu, int identifier)
{
    const int index = menuItemIndex(menu, identifier);
    return index < 0 ? nullptr : menu->actions().at(index);
}

} // namespace QTx

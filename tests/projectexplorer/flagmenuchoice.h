#pragma once

// A choice made on the flag strip of a row's context menu as a user makes
// it: a right click on the row pops the menu, its "Fla&g" submenu opens
// beside it and the strip's button of the choice is clicked. A later timer
// closes every popup still open, so that a choice that leaves the menu up
// cannot hang the test.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace flagmenutest {

struct FlagMenuChoice
{
    bool clicked = false; // the submenu opened and its button of the choice was clicked
    bool escaped = false; // a popup was still open when the closing timer ran
};

// Returns once the menu is gone; the closing timer runs closeAfterMs after
// the menu pops.
inline FlagMenuChoice chooseFromFlagMenu(QTreeWidget *view, QTreeWidgetItem *row, const QString &choice,
                                         int closeAfterMs)
{
    FlagMenuChoice result;
    QTimer chooser;
    chooser.setSingleShot(true);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QMenu *flags = nullptr;
        for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
            if (action->menu() && action->menu()->title() == QLatin1String("Fla&g"))
                flags = action->menu();
        }
        if (!flags)
            return;
        flags->popup(menu->geometry().topRight());
        // The buttons show only their fill: the tooltip names the colour.
        for (QToolButton *button : flags->findChildren<QToolButton *>()) {
            if (button->toolTip() == choice && !result.clicked) {
                result.clicked = true;
                button->click();
            }
        }
    });
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        while (QWidget *popup = QApplication::activePopupWidget()) {
            result.escaped = true;
            popup->close();
        }
    });
    view->scrollToItem(row);
    const QPoint at = view->visualItemRect(row).center();
    chooser.start(0);
    closer.start(closeAfterMs);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    return result;
}

} // namespace flagmenutest

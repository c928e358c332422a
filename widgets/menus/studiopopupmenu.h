#pragma once

// The popup menu of the IDE: every window's context menu and the drop-down
// menus of tool buttons. Over the Qt 3 popup menu it adds a caption from the
// GUI strings, item tool tips shown only where they say more than the item
// text, menus that show no key texts, keyboard moves that skip title rows,
// and the Control key that shows the commands' badges while it is held.

#include "widgets/menus/qtxpopupmenu.h"
#include "widgets/menus/qtxtooltip.h"

class QAction;
class StudioPopupMenu;

// The tool-tip watcher of a StudioPopupMenu: shows an item's tool tip when it
// differs from the item's text without "...", mnemonics and outer blanks.
class MenuItemTip : public QTx::ToolTip
{
public:
    explicit MenuItemTip(QWidget *menu);

    // The tip to show for the item, or an empty text for none.
    static QString tipFor(const QAction *action);

protected:
    void maybeTip(const QPoint &position) override;
};

class StudioPopupMenu : public QTx::PopupMenu
{
    Q_OBJECT

public:
    // The window title is the GUI string of the name up to its first ":"
    // followed by ".caption", when that is not empty.
    explicit StudioPopupMenu(QWidget *parent = nullptr, const char *name = nullptr);
    ~StudioPopupMenu() override;

    // With false the menu shows no key texts from its next showing on.
    void setKeepShortcuts(bool keep) { m_keepShortcuts = keep; }
    bool keepShortcuts() const { return m_keepShortcuts; }
    // From now on the menu shows no key texts. The commands keep their keys:
    // a command is one object in every menu, tool bar and key scheme.
    Q_INVOKABLE void removeShortcuts();
    // Whether the menu hides its key texts.
    bool shortcutTextsHidden() const { return m_hideShortcutTexts; }

    virtual void setCheckable(bool checkable) { m_checkable = checkable; }
    bool isCheckable() const { return m_checkable; }
    // Sets the tool tip of the entry with that number; nothing for a number
    // that is not in the menu.
    virtual void setItemToolTip(int identifier, const QString &tip);

    MenuItemTip *itemTip() const { return m_itemTip; }

public Q_SLOTS:
    void conditionallyRemoveAccels();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;

private:
    // Before the menu shows: the IDE's commands in it take the states they
    // have for the widget they will act on.
    void refreshCommands();
    bool activeEntryIsTitle() const;

    bool m_keepShortcuts = true;
    bool m_checkable = false;
    bool m_hideShortcutTexts = false;
    MenuItemTip *m_itemTip = nullptr; // a child of the menu
};

#pragma once

// A command whose tool buttons carry a drop-down menu. In a popup menu it
// becomes a submenu entry; in a tool bar its button gets a separate arrow
// for the menu; elsewhere (strips, panels) the button opens the menu when
// held down, or at once on press for a popup delay of 0. With click-opens-
// menu a plain click opens the menu too and still runs the command.
//
// Qt keeps one popup delay for all buttons (the style's), so the delay is
// kept as the command's value and turned into each button's popup mode:
// a tool-bar button always has the menu-button mode, a delay of 0 gives the
// instant mode (the menu on press, no click), any other delay Qt's delayed
// mode; click-opens-menu keeps the delayed mode so that a click stays a
// click.

#include "widgets/actions/studioaction.h"
#include "widgets/menus/toolbuttonlist.h"

#include <QList>
#include <QPointer>

class QMenu;
class QToolButton;

class DropdownAction : public StudioAction
{
    Q_OBJECT

public:
    // Texts from the GUI strings under `name`.
    DropdownAction(QObject *parent, QMenu *popup, const char *name, bool toggle, bool clickPopsUp,
                   int popupDelay);
    // Texts from the arguments; a click does not open the menu.
    DropdownAction(const QString &text, const QIcon &icon, const QString &menuText, const QKeySequence &key,
                   QObject *parent, QMenu *popup, const char *name, bool toggle, int popupDelay);
    ~DropdownAction() override;

    // A popup menu of the library gets a submenu entry titled with the menu
    // text; a tool bar a button with the menu; other containers as for
    // every command.
    bool addTo(QWidget *container) override;
    // A tool button gets the menu and the popup mode and is remembered
    // until it is destroyed; other widgets are left alone.
    void addedTo(QWidget *actionWidget, QWidget *container) override;

    QMenu *dropdownMenu() const { return m_dropdownMenu.data(); }
    // Not owned; given to every live button.
    void setDropdownMenu(QMenu *menu);
    int popupDelay() const { return m_popupDelay; }
    bool clickPopsUp() const { return m_clickPopsUp; }
    // The live buttons that carry the menu, in the order they were made.
    QList<QToolButton *> dropdownButtons() const;

    // Only the command's tool tip; the buttons keep theirs.
    void setToolTip(const QString &tip) override;
    void setStatusTip(const QString &tip);

public Q_SLOTS:
    // The command's state and every dropdown button's; no enableChanged().
    void setEnabled(bool enabled) override;
    void setVisible(bool visible);
    // Shows the menu of the tool button that sent the signal.
    void popupMenu();

private:
    bool m_clickPopsUp = false;
    int m_popupDelay = 0;
    QPointer<QMenu> m_dropdownMenu;
    ToolButtonList m_dropdownButtons;
};

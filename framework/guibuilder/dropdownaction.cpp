#include "framework/guibuilder/dropdownaction.h"

#include "framework/guibuilder/objectnames.h"
#include "widgets/menus/qtxpopupmenu.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>


DropdownAction::DropdownAction(QObject *parent, QMenu *popup, const char *name, bool toggle, bool clickPopsUp,
                               int popupDelay)
    : StudioAction(parent, name, toggle), m_clickPopsUp(clickPopsUp), m_popupDelay(popupDelay),
      m_dropdownMenu(popup)
{
    registerObjectName(this);
}

DropdownAction::DropdownAction(const QString &text, const QIcon &icon, const QString &menuText,
                               const QKeySequence &key, QObject *parent, QMenu *popup, const char *name,
                               bool toggle, int popupDelay)
    : StudioAction(text, icon, menuText, key, parent, name, toggle), m_clickPopsUp(false),
      m_popupDelay(popupDelay), m_dropdownMenu(popup)
{
    registerObjectName(this);
}

DropdownAction::~DropdownAction() = default;

bool DropdownAction::addTo(QWidget *container)
{
    if (auto *menu = qobject_cast<QTx::PopupMenu *>(container)) {
        auto *entry = new QAction(text(), menu);
        if (m_dropdownMenu)
            entry->setMenu(m_dropdownMenu.data());
        menu->addAction(entry);
        return true;
    }
    if (auto *toolBar = qobject_cast<QToolBar *>(container)) {
        // The tool bar makes the button itself; it still gets the menu.
        const bool added = StudioAction::addTo(toolBar);
        if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(this)))
            addedTo(button, toolBar);
        return added;
    }
    return StudioAction::addTo(container);
}

void DropdownAction::addedTo(QWidget *actionWidget, QWidget *container)
{
    StudioAction::addedTo(actionWidget, container);
    auto *button = qobject_cast<QToolButton *>(actionWidget);
    QObject *object = button;
    if (!button || m_dropdownButtons.contains(object))
        return;
    if (qobject_cast<QToolBar *>(button->parent()))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    else if (m_popupDelay <= 0 && !m_clickPopsUp)
        button->setPopupMode(QToolButton::InstantPopup);
    else
        button->setPopupMode(QToolButton::DelayedPopup);
    button->setMenu(m_dropdownMenu.data());
    m_dropdownButtons.add(button);
    connect(button, &QObject::destroyed, this, [this, object] { m_dropdownButtons.forget(object); });
    if (m_clickPopsUp)
        connect(button, &QToolButton::clicked, this, &DropdownAction::popupMenu);
}

QList<QToolButton *> DropdownAction::dropdownButtons() const
{
    return m_dropdownButtons.live();
}

void DropdownAction::setDropdownMenu(QMenu *menu)
{
    m_dropdownMenu = menu;
    for (QToolButton *button : dropdownButtons())
        button->setMenu(menu);
}

void DropdownAction::setEnabled(bool enabled)
{
    QAction::setEnabled(enabled);
    for (QToolButton *button : dropdownButtons())
        button->setEnabled(enabled);
}

void DropdownAction::setVisible(bool visible)
{
    QAction::setVisible(visible);
    for (QToolButton *button : dropdownButtons())
        button->setVisible(visible);
}

void DropdownAction::setToolTip(const QString &tip)
{
    QAction::setToolTip(tip);
}

void DropdownAction::setStatusTip(const QString &tip)
{
    QAction::setStatusTip(tip);
}

void DropdownAction::popupMenu()
{
    if (auto *button = qobject_cast<QToolButton *>(sender()))
        button->showMenu();
}

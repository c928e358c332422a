#include "widgets/menus/studiopopupmenu.h"

#include "framework/guibuilder/menutitle.h"
#include "project/stringprovider.h"
#include "support/gui/guihost.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/menus/qtxmenuitems.h"
#include "widgets/actions/studioaction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

MenuItemTip::MenuItemTip(QWidget *menu)
    : QTx::ToolTip(menu)
{
}

QString MenuItemTip::tipFor(const QAction *action)
{
    if (!action)
        return QString();
    const QString tip = action->toolTip();
    if (tip.isEmpty())
        return QString();
    QString text = action->text();
    text.remove(QStringLiteral("..."));
    // A single "&" marks a mnemonic; "&&" stands for one "&".
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                plain.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        plain.append(text.at(i));
    }
    return plain.trimmed() == tip ? QString() : tip;
}

void MenuItemTip::maybeTip(const QPoint &position)
{
    auto *menu = qobject_cast<StudioPopupMenu *>(parentWidget());
    if (!menu)
        return;
    const QString tip = tipFor(menu->actionAt(position));
    if (!tip.isEmpty())
        this->tip(QRect(0, 0, menu->width() - 1, menu->height() - 1), tip);
}

StudioPopupMenu::StudioPopupMenu(QWidget *parent, const char *name)
    : QTx::PopupMenu(parent, name)
{
    setBackgroundRole(QPalette::Base);
    if (!QApplication::style()->inherits("QMacStyle")) {
        setContentsMargins(0, 0, 0, 0);
        m_itemTip = new MenuItemTip(this);
    }
    if (name) {
        const QString key = QString::fromLatin1(name).section(QLatin1Char(':'), 0, 0) + QStringLiteral(".caption");
        const StringProvider *strings = StringProvider::instance();
        const QString caption = strings ? strings->string(key) : QString();
        if (!caption.isEmpty())
            setWindowTitle(caption);
    }
    connect(this, &QMenu::aboutToShow, this, &StudioPopupMenu::refreshCommands);
    connect(this, &QMenu::aboutToShow, this, &StudioPopupMenu::conditionallyRemoveAccels);
}

void StudioPopupMenu::refreshCommands()
{
    // The main window works the states of its commands out for the focus
    // some time after the focus moved, and not at all while a popup is up:
    // a context menu opened by the click that moved the focus would show,
    // and obey, the states of the widget that had it before (its Select
    // All off, the key choosing it doing nothing and the menu staying).
    // They are worked out now for the widget the commands act on: the
    // target the menu's owner set, else the focus. A submenu opens within
    // its menu's states.
    if (!QApplication::activePopupWidget())
        guiHost()->updateGUI(ProxyAction::target());
}

StudioPopupMenu::~StudioPopupMenu() = default;

void StudioPopupMenu::conditionallyRemoveAccels()
{
    if (!m_keepShortcuts)
        removeShortcuts();
}

void StudioPopupMenu::removeShortcuts()
{
    if (m_hideShortcutTexts)
        return;
    m_hideShortcutTexts = true;
    update();
}

void StudioPopupMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QTx::PopupMenu::initStyleOption(option, action);
    if (!m_hideShortcutTexts)
        return;
    // The key text follows a tab in the item text.
    const qsizetype tab = option->text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        option->text.truncate(tab);
    option->reservedShortcutWidth = 0;
}

void StudioPopupMenu::setItemToolTip(int identifier, const QString &tip)
{
    const int index = QTx::menuItemIndex(this, identifier);
    if (index < 0 || index >= actions().size())
        return;
    actions().at(index)->setToolTip(tip);
}

bool StudioPopupMenu::activeEntryIsTitle() const
{
    const auto *entry = qobject_cast<const QWidgetAction *>(activeAction());
    return entry && qobject_cast<const MenuTitle *>(entry->defaultWidget());
}

void StudioPopupMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier)
        StudioAction::showMenuBadges(true);
    QTx::PopupMenu::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // One more step moves the highlight past a title row.
        if (activeEntryIsTitle())
            QTx::PopupMenu::keyPressEvent(event);
        break;
    default:
        break;
    }
}

void StudioPopupMenu::keyReleaseEvent(QKeyEvent *event)
{
    // Modifiers are those after the event: releasing Control itself no
    // longer carries the Control modifier, so the key counts too.
    if ((event->modifiers() & Qt::ControlModifier) || event->key() == Qt::Key_Control)
        StudioAction::showMenuBadges(false);
}

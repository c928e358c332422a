// The Targets window's menus: "ConnectMenu" with one checkable entry per
// target, and the context menu of a row or of the empty space.

#include "debugwindows/debugwindowhost.h"
#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "support/gui/widgethelpers.h"
#include "target/loadfilefactory.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactories.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QIcon>

// The menu is emptied and refilled at each call, so names, check marks and numbering follow the
// current rows. Each lambda keeps its row's position in rows(), and
// connectTargetInterfaceByIndex() gets that number, so both have to count the rows in the same
// order.
void TargetWindow::targetMenuAboutToShow()
{
    m_connectMenu->clear();
    int position = 0;
    for (TargetInterfaceListViewItem *row : rows()) {
        QAction *entry = m_connectMenu->addAction(QStringLiteral("%1").arg(row->target()->name()));
        entry->setData(position);
        entry->setCheckable(true);
        entry->setChecked(row->target()->isConnected());
        connect(entry, &QAction::triggered, this, [this, position] { connectTargetInterfaceByIndex(position); });
        ++position;
    }
}

void TargetWindow::contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int)
{
    // The menu lives while it runs: entries of submenus refer to it.
    std::unique_ptr<StudioPopupMenu> menu = contextMenu(item);
    menu->exec(point);
}

// The caller owns the menu, although the window is its parent; deleting it also takes it out of
// the window's children. Without a row it holds only what needs no target: the new target kinds,
// Paste and the Admin submenu.
std::unique_ptr<StudioPopupMenu> TargetWindow::contextMenu(QTreeWidgetItem *item)
{
    auto made = std::make_unique<StudioPopupMenu>(this);
    StudioPopupMenu *menu = made.get();
    TargetInterfaceListViewItem *row = TargetInterfaceListViewItem::of(item);
    // The menu is made before this body and filled through a pointer, so whenever guarded()
    // returns there is a menu to hand out, holding the entries added up to then.
    guarded([&] {
        if (row)
            addTargetEntries(menu, row);
        const TargetInterfaceFactories *factories = debugWindowHost()->targetInterfaceFactory();
        // A null factory registry counts as an empty list of kinds, which leaves out the whole New
        // submenu.
        const QList<QByteArray> names = factories ? factories->typeNames() : QList<QByteArray>();
        if (!names.isEmpty()) {
            QMenu *kinds = menu->addMenu(QStringLiteral("&New Target Interface"));
            for (int i = 0; i < names.size(); ++i) {
                QAction *entry = kinds->addAction(QString::fromLatin1(names.at(i)));
                entry->setData(i);
                connect(entry, &QAction::triggered, this, [this, i] { newTarget(i); });
            }
            // For a row, addTargetEntries() has already added Paste by way of addEditEntries(), so
            // adding it here as well would show it twice.
            if (!row)
                addPasteEntry(menu);
        }
        menu->addSeparator();
        QMenu *admin = menu->addMenu(QStringLiteral("&Admin"));
        admin->addAction(QStringLiteral("Re&store Default Targets"), this, &TargetWindow::restoreDefaultTargets);
        admin->addAction(QStringLiteral("E&xport Target Definitions To XML..."), this,
                         &TargetWindow::exportTargetDefinitions);
        admin->addAction(QStringLiteral("&Import Target Definitions From XML..."), this,
                         &TargetWindow::importTargetDefinitions);
        if (row) {
            menu->addSeparator();
            menu->addAction(action("TargetProperties"));
        }
        // Comes after the last addition so that it is handed the complete menu.
        clearMenuShortcuts(menu);
    });
    return made;
}

// Besides adding entries, this stores what their handlers look up later: the connection choices
// for selectTarget() and the extra texts for executeTargetInterfaceMenuEntry(). The handlers get
// only a number, so it is valid only against the lists of the menu built last.
void TargetWindow::addTargetEntries(QMenu *menu, TargetInterfaceListViewItem *row)
{
    TargetInterface *target = row->target();
    // The connection can be picked only while connectedTarget() gives nothing, and the submenu
    // needs at least two choices, since with one there is nothing to select.
    if (target->hasConnectionProperty() && !connectedTarget()) {
        m_targetConnectionChoices = target->connectionChoices();
        if (m_targetConnectionChoices.size() >= 2) {
            QMenu *choices = menu->addMenu(QStringLiteral("&Select Target Connection"));
            const QString current = target->connection();
            for (int i = 0; i < m_targetConnectionChoices.size(); ++i) {
                QAction *entry = choices->addAction(m_targetConnectionChoices.at(i));
                entry->setData(i);
                // Only the entry of the current connection is made checkable; the others stay
                // plain entries without a mark.
                if (m_targetConnectionChoices.at(i) == current) {
                    entry->setCheckable(true);
                    entry->setChecked(true);
                }
                connect(entry, &QAction::triggered, this, [this, i] { selectTarget(i); });
            }
            m_selectionMenuTarget = target;
        }
    }
    for (const char *name : {"TargetConnectSelected", "ExploreSelectedTarget", "TargetDisconnectSelected",
                             "TargetReconnectSelected"})
        menu->addAction(action(name));
    menu->addSeparator();
    menu->addAction(action("TargetResetSelected"));
    // This one capability bit decides over the whole block: the erase, blank check and lock
    // entries appear together or not at all.
    if (target->capabilities() & 0x100) {
        menu->addSeparator();
        for (const char *name : {"EraseAllConnected", "EraseMemoryRangeConnected", "BlankCheckAllConnected",
                                 "LockAllConnected", "LockMemoryRangeConnected", "UnlockAllConnected",
                                 "UnlockMemoryRangeConnected"})
            menu->addAction(action(name));
    }
    // Extra entries are numbered from 1000. The third one has i = 2 and sends 1002, which
    // executeTargetInterfaceMenuEntry() turns back into index 2 of these texts.
    m_menuEntryTexts = target->extras();
    m_menuEntryTarget = target;
    for (int i = 0; i < m_menuEntryTexts.size(); ++i) {
        QAction *entry = menu->addAction(m_menuEntryTexts.at(i));
        entry->setData(1000 + i);
        connect(entry, &QAction::triggered, this, [this, i] { executeTargetInterfaceMenuEntry(1000 + i); });
    }
    DebugWindowHost *host = debugWindowHost();
    const int state = host->mainWindowState();
    const LoadFileFactory *loadFiles = host->loadFileFactory();
    // All of these conditions have to hold before the host is asked for its upload, download and
    // verify entries. Each of the three may still be null and is then left out by itself. The menu
    // only refers to them: adding an existing action does not transfer its ownership.
    if (state != 2 && state != 3 && loadFiles && !loadFiles->formats.empty() && target->isConnected()) {
        if (QAction *upload = host->targetUploadAction())
            menu->addAction(upload);
        menu->addSeparator();
        if (QMenu *download = host->targetDownloadMenu())
            menu->addAction(download->menuAction());
        if (QMenu *verify = host->targetVerifyMenu())
            menu->addAction(verify->menuAction());
    }
    addEditEntries(menu, row);
}

// Delete and Rename are greyed out while the target is connected. The state is read once, when the
// menu is built.
void TargetWindow::addEditEntries(QMenu *menu, TargetInterfaceListViewItem *row)
{
    const bool connected = row->target()->isConnected();
    menu->addSeparator();
    menu->addAction(*editCopyIcon(), QStringLiteral("&Copy"), this, &TargetWindow::copy);
    addPasteEntry(menu);
    menu->addAction(*actionDeleteIcon(), QStringLiteral("De&lete"), this, &TargetWindow::del)->setEnabled(!connected);
    menu->addAction(QIcon(*renamePixmap()), QStringLiteral("Rena&me"), this, &TargetWindow::rename)
        ->setEnabled(!connected);
    // The text names what the click will do, not the present state: a favourite row offers
    // "Forget".
    menu->addAction(*favoritesIcon(),
                    row->favourite() ? QStringLiteral("Forget &Favorite") : QStringLiteral("Make &Favorite"), this,
                    &TargetWindow::toggleFavorite);
}

// Shared by the row menu and the empty-space menu. Paste is always listed but stays disabled while
// no clipboard type name is stored.
void TargetWindow::addPasteEntry(QMenu *menu)
{
    menu->addAction(*editPasteIcon(), QStringLiteral("&Paste"), this, &TargetWindow::paste)
        ->setEnabled(!m_clipboardTypeName.isEmpty());
}

// The inverse of the numbering in addTargetEntries(). With two texts only 1000 and 1001 pass; 999
// gives index -1 and 1002 gives 2, and both are ignored.
void TargetWindow::executeTargetInterfaceMenuEntry(int id)
{
    const int index = id - 1000;
    if (!m_menuEntryTarget || index < 0 || index >= m_menuEntryTexts.size())
        return;
    guarded([&] { m_menuEntryTarget->executeExtra(m_menuEntryTexts.at(index)); });
}

// The index refers to the choices stored when the submenu was built. If setConnection() throws,
// save() is not reached, so a failed change is not written.
void TargetWindow::selectTarget(int index)
{
    if (!m_selectionMenuTarget || index < 0 || index >= m_targetConnectionChoices.size())
        return;
    guarded([&] {
        m_selectionMenuTarget->setConnection(m_targetConnectionChoices.at(index));
        save();
    });
}

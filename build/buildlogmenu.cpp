// The build log's context menu.

#include "build/buildlog.h"

#include "build/buildhost.h"
#include "build/buildlogitem.h"
#include "build/contextmenurun.h"
#include "icons/iconregistry.h"
#include "project/buildlogentry.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QFileInfo>

#include <memory>

namespace {

// The "&Locate" entry's text: the file name as typed (an '&' in it is no
// mnemonic), and the line from 1 on.
QString locateText(const Bookmark &location)
{
    QString name = QFileInfo(location.url()).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QString text = QStringLiteral("&Locate \"") + name + QLatin1Char('"');
    if (location.line() >= 1)
        text += QStringLiteral(", line ") + QString::number(location.line());
    return text;
}

} // namespace

// The caller must delete the menu if it should go before the log does, which is its parent. A null
// item gives a menu without Copy Line and the locate entry.
QMenu *BuildLog::contextMenu(QTreeWidgetItem *item)
{
    auto *menu = new StudioPopupMenu(this, "build-log-menu");
    if (item)
        menu->addAction(*editCopyIcon(), QStringLiteral("&Copy Line"), this, &BuildLog::copy);
    menu->addAction(QStringLiteral("Copy &All"), this, &BuildLog::copyAll);
    QAction *clearAction = menu->addAction(QStringLiteral("Clea&r"), this, &BuildLog::clear);
    clearAction->setEnabled(!buildHost()->isBuilding());
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Expand All"), this, &BuildLog::expandAll);
    menu->addAction(QStringLiteral("C&ollapse All"), this, &BuildLog::collapseAll);
    auto *row = dynamic_cast<BuildLogItem *>(item);
    if (row && row->entry() && !row->entry()->locationUrl().isEmpty()) {
        menu->addSeparator();
        QAction *locate = menu->addAction(locateText(row->entry()->location()));
        locate->setData(1);
        // The action reads this member when it is triggered, not when the menu is built;
        // activateEntry does nothing if it is null by then.
        m_menuEntry = row->entry();
        connect(locate, &QAction::triggered, this, [this] { activateEntry(m_menuEntry); });
    }
    if (m_main) {
        const QList<QAction *> commands = buildHost()->buildLogCommands();
        if (!commands.isEmpty()) {
            menu->addSeparator();
            // addActions takes no ownership, so the host's commands outlive this menu.
            menu->addActions(commands);
        }
    }
    return menu;
}

void BuildLog::taskContextMenuRequested(QTreeWidgetItem *item, const QPoint &position, int)
{
    // The menu is deleted as soon as run returns, so nothing may keep a pointer to it.
    std::unique_ptr<QMenu> menu(contextMenu(item));
    contextmenurun::run(menu.get(), position);
}

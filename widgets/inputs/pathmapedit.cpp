/*
 * Shows a private copy of the file map as three-column rows. The Delete key and the context menu
 * lead to the same deletion slots, which change the map and then bring the rows in line with it.
 * Deletion identifies a mapping by the text of column 0, so that column must keep the plain source
 * path.
 */
#include "widgets/inputs/pathmapedit.h"

#include "widgets/itemviews/studiolistviewitem.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>

PathMapEdit::PathMapEdit(const DebugSearchFileMap &map, QWidget *parent, const char *name)
    : StudioListView(parent, name), m_map(map)
{
    addColumn(QStringLiteral("Path"));
    addColumn(QString());
    addColumn(QStringLiteral("Mapping"));
    header()->hide();
    setSorting(-1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area this signal's position is in viewport coordinates, so itemAt() takes it
    // unchanged and the viewport maps it to the screen.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QTreeWidgetItem *item = itemAt(pos);
        contextMenuRequested(item, viewport()->mapToGlobal(pos), item ? columnAt(pos.x()) : -1);
    });
    update();
}

PathMapEdit::~PathMapEdit() = default;

// Hides QWidget::update(): a call rebuilds the rows from m_map instead of scheduling a repaint.
// clear() deletes the old items, so an item pointer must not be used after it.
void PathMapEdit::update()
{
    clear();
    QTreeWidgetItem *last = nullptr;
    const QMap<Path, Path> &files = m_map.fileMap();
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString target = it.value().toString();
        last = new StudioListViewItem(this, last, it.key().toString(), QStringLiteral("->"),
                                      target.isEmpty() ? QStringLiteral("[File does not exist]") : target);
    }
    for (const DebugSearchFileMap::RootMapping &root : m_map.rootMappings()) {
        // Both sides are lists of path parts: "a", "b" mapped to "c" shows as "a/b", "->", "c".
        last = new StudioListViewItem(this, last, root.first.join(QLatin1Char('/')), QStringLiteral("->"),
                                      root.second.join(QLatin1Char('/')));
    }
    // The paths are read whole; the header that could widen them is hidden.
    resizeColumnToContents(0);
    resizeColumnToContents(1);
}

// The item only decides whether the single deletion is offered; the action itself works on the
// list's current row.
std::unique_ptr<StudioPopupMenu> PathMapEdit::contextMenu(QTreeWidgetItem *item)
{
    auto menu = std::make_unique<StudioPopupMenu>(this);
    if (item) {
        menu->addAction(QStringLiteral("&Delete Mapping"), this, &PathMapEdit::deleteCurrentMapping);
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Delete &All Mappings"), this, &PathMapEdit::deleteAllMappings);
    return menu;
}

void PathMapEdit::contextMenuRequested(QTreeWidgetItem *item, const QPoint &pos, int column)
{
    Q_UNUSED(column);
    std::unique_ptr<StudioPopupMenu> menu = contextMenu(item);
    // exec() returns once the menu has closed, so the menu may be destroyed at the end of this
    // function.
    menu->exec(pos);
}

void PathMapEdit::deleteCurrentMapping()
{
    QTreeWidgetItem *row = currentItem();
    if (!row)
        return;
    m_map.removeMapping(Path(row->text(0)));
    update();
}

void PathMapEdit::deleteAllMappings()
{
    clear();
    m_map.clear();
}

void PathMapEdit::keyPressEvent(QKeyEvent *event)
{
    StudioListView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        deleteCurrentMapping();
}

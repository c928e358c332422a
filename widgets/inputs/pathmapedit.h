#pragma once

// A list of a debug search file map: one row per file mapping ("[File does
// not exist]" for a file not found) and then one per root mapping. The user
// deletes rows with Delete or the context menu; the editor works on its own
// copy, which the owner reads back when the user accepts.

#include "widgets/inputs/debugsearchfilemap.h"
#include "widgets/itemviews/studiolistview.h"

#include <QPoint>

#include <memory>

class QTreeWidgetItem;
class StudioPopupMenu;

class PathMapEdit : public StudioListView
{
    Q_OBJECT

public:
    explicit PathMapEdit(const DebugSearchFileMap &map, QWidget *parent = nullptr, const char *name = nullptr);
    ~PathMapEdit() override;

    const DebugSearchFileMap &map() const { return m_map; }
    // The context menu for a row (or none): "&Delete Mapping" and a
    // separator over a row, always "Delete &All Mappings".
    std::unique_ptr<StudioPopupMenu> contextMenu(QTreeWidgetItem *item);

public Q_SLOTS:
    void update();
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &pos, int column);
    void deleteCurrentMapping();
    void deleteAllMappings();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    DebugSearchFileMap m_map;
};

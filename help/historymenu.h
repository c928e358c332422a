#pragma once

#include "help/historysortkeys.h"
#include "support/bookmark.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QPointer>

class HistoryManager;
class QAction;

// What a history menu shows of a record: the heading of its group (by the
// field `groupField`), the entry's text (by `itemMode`) and its tool tip.
//   itemMode 0 the title (the URL as the tip), 2 the URL, 3 the shortened
//   path, a tab and the title, 4 the shortened path, 5 the host ("<Computer>"
//   for none), any other the title.
class BookmarkPresenter
{
public:
    BookmarkPresenter(int groupField, int itemMode) : m_groupField(groupField), m_itemMode(itemMode) {}
    virtual ~BookmarkPresenter() = default;

    virtual QString groupText(Bookmark record) const;
    virtual QString itemText(Bookmark record) const;
    virtual QString toolTip(Bookmark record) const;

    int groupField() const { return m_groupField; }
    int itemMode() const { return m_itemMode; }

    // The heading of a site: the host's name without "www.", its last
    // label, a generic second-level label and a leading "zorvik.", then the
    // host in parentheses; "<Computer>" for an address without host.
    static QString siteText(const QString &url);

private:
    int m_groupField;
    int m_itemMode;
};

// A popup menu of the most recent records of one history list, rebuilt
// every time it is about to show: at most `maximumItems` entries in the
// order of `keys`, under headings of the presenter's groups (each once),
// "(No History)" when the list is empty, and the manage action under its
// heading. Choosing an entry hands its record to `linkClicked`. The list,
// the keys and the presenter are not owned and must outlive the menu.
class HistoryMenu : public StudioPopupMenu
{
    Q_OBJECT
public:
    HistoryMenu(HistoryManager *manager, const HistorySortKeys *keys, const BookmarkPresenter *presenter,
                QWidget *parent, const char *name, int maximumItems, QAction *manageAction = nullptr);

    void setMaximumItems(int maximum) { m_maximumItems = maximum; }
    int maximumItems() const { return m_maximumItems; }

public Q_SLOTS:
    void populateMenu();
    // Opens the record at `index` of the list's order; a negative index
    // counts from the end.
    void selectMenuItem(int index);
    void selectMenuAction();

Q_SIGNALS:
    void linkClicked(const Bookmark &record);

private:
    QPointer<HistoryManager> m_manager;
    const HistorySortKeys *m_keys;
    const BookmarkPresenter *m_presenter;
    int m_maximumItems;
    QPointer<QAction> m_manageAction;
};

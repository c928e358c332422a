#pragma once

#include "mainwindow/framework/documents/locateinterface.h"
#include "widgets/itemviews/studiolistview.h"

#include <QList>

class HistoryManager;

// The list of one history list's records. So far it shows the result
// display only: one "Title" column, records by relevance and then title;
// the group and flat views of the history window come later. The view's
// own sorting stays off: rows come in the list's order. Stepping through
// the rows goes from the current row to the next or previous one.
class HistoryListView : public StudioListView, public LocateInterface
{
    Q_OBJECT
public:
    HistoryListView(HistoryManager *manager, QWidget *parent, const char *name);

    HistoryManager *manager() const { return m_manager; }
    // 2 not yet set up, 1 group view, 0 flat view.
    int mode() const { return m_mode; }
    const QList<int> &order() const { return m_order; }

    // The result display: the "Title" column, order (26, 1, 0), filled.
    void showResultDisplay();

    void locateNext() override;
    void locatePrevious() override;

public Q_SLOTS:
    void populate();

private:
    void step(int delta);

    HistoryManager *m_manager;
    int m_mode = 2;
    QList<int> m_fields;
    QList<int> m_order{0, 0, 0};
};

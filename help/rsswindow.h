#pragma once

#include "help/historysortkeys.h"
#include "framework/docking/studiodockwindow.h"

class HistoryListView;
class HistoryManager;
class QComboBox;
class QStackedWidget;
class QToolButton;
class StudioLabel;

// The latest-news window: the news list in a HistoryListView's flat view
// (news rows and their content), grouped by publication date, category or
// channel as "Environment/Latest News/Grouping" says; the grouping combo
// box and the refresh button in its tool bar. Docked at the right. A news
// record opened leaves as `linkClicked(url)`: the main window opens it as a
// link from outside the IDE (untrusted). Drops on the list add nothing.
class RSSWindow : public StudioDockWindow
{
    Q_OBJECT
public:
    static QString groupingKey() { return QStringLiteral("Environment/Latest News/Grouping"); }

    RSSWindow(HistoryManager *news, const QString &title, const QIcon &icon, const char *name,
              QWidget *parent = nullptr, const char *objectName = nullptr, Qt::WindowFlags flags = {});

    QString dockSite(const QString &perspective) const override;
    QString defaultDockSite() const { return QStringLiteral("DockRightMiddle"); }

    HistoryListView *listView() const { return m_list; }
    QComboBox *groupingBox() const { return m_grouping; }
    QToolButton *refreshButton() const { return m_refresh; }
    StudioLabel *messageLabel() const { return m_messageLabel; }

    // The order of the setting's grouping: {12, 1, 0}, {9, 1, 0}, else
    // {16, 1, 0} (also for an unknown index).
    static HistorySortKeys newsOrder(int groupingIndex);
    HistorySortKeys newsOrder() const;

Q_SIGNALS:
    void linkClicked(const QString &url);
    // The strip's refresh button was pressed: the feeds should be read again.
    void refreshRequested();

public Q_SLOTS:
    void settingChanged(const QString &name);

private:
    int groupingIndex() const;

    HistoryListView *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
    StudioLabel *m_messageLabel = nullptr;
    QComboBox *m_grouping = nullptr;
    QToolButton *m_refresh = nullptr;
};

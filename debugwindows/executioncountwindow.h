#pragma once

// The Execution Counts dock window: the debugger's execution samples
// grouped by function, each function row with its total, its share of all
// samples and a bar against the busiest function, opening into one row per
// sampled address. It refills on the display-window events and, with
// "&Auto Refresh" on, once a second while the target runs. A double click
// or Return on an address row shows that address (locateToPC).

#include "framework/docking/defaultsiteddockwindow.h"
#include "debugwindows/displaywindow.h"
#include "editor/companions/executioncountitems.h"
#include "framework/documents/sessionobject.h"

#include <cstdint>

class QTimer;
class QTreeWidgetItem;
class StudioListView;

class ExecutionCountWindow : public DefaultSitedDockWindow<ExecutionCountWindow, DisplayWindow>, public SessionObject, public ExecutionCountHost
{
    Q_OBJECT

public:
    static constexpr int refreshPeriod = 1000;

    ExecutionCountWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                         const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~ExecutionCountWindow() override;


    // The site dockSite() gives a window of the title, also before one is made.

    static QString defaultDockSite(const QString &title, const QString &perspective);
    void updateDisplay() override;
    void start(ProjectElement *project, const QString &configuration) override;
    void switched(ProjectElement *project, const QString &configuration) override;
    void reset() override;
    void addContextMenuItems(QMenu *menu) override;
    void showStatusText(const QString &text) override;

    // Nothing of the window is kept in the session.
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}

    // The rows' scale, kept from the last fill (the rows ask on every paint).
    int largestTotal() const override { return m_largest; }
    QString addressText(quint64 address) const override;

    StudioListView *list() const { return m_list; }
    QTimer *timer() const { return m_timer; }
    bool autoRefreshOn() const { return m_autoRefresh; }
    double sampleTotal() const { return m_total; }

public Q_SLOTS:
    void update();
    void timerUpdate();
    void gotoSource(QTreeWidgetItem *item);
    void autoRefresh();
    void clear();

private:
    StudioListView *m_list = nullptr;
    QTimer *m_timer = nullptr;
    bool m_autoRefresh = false;
    int m_largest = 1;
    double m_total = 0;
};

QWidget *makeExecutionCountWindow(QWidget *parent, const QString &title, const char *windowName);

#pragma once

#include "build/memoryusage.h"
#include "framework/docking/studiodockwindow.h"
#include "project/buildobserver.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

class QPainter;

// Paints a memory gauge at (x, y), w by h: a grey frame without its corner
// pixels, the empty bar inside, and each part in its colour bar at its scaled
// place (parts are placed over 64-bit sizes; a full scale of 0 paints the
// empty bar only).
void paintGauge(QPainter *painter, int x, int y, int w, int h, std::uint64_t fullScale,
                const QList<GaugeSegment> &segments);

// A row of the memory usage window: title and address range on the first
// line, the gauge, then the usage and its share. A segment row with sections
// below shows the memory chip and its open or closed mark.
class MeterListViewItem : public StudioListViewItem
{
public:
    MeterListViewItem(const MemoryUsageRow &row, QTx::ListView *view, QTreeWidgetItem *after);
    MeterListViewItem(const MemoryUsageRow &row, QTreeWidgetItem *parent, QTreeWidgetItem *after);

    const MemoryUsageRow &row() const { return m_row; }
    bool hasSections() const { return m_row.sections; }

    void setup() override;
    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    void paintFocus(QPainter *painter, const QPalette &palette, const QRect &rect) override;
    bool paintsOwnBranchMark() const override { return true; }

private:
    MemoryUsageRow m_row; // children are rows of their own
};

// The list of the memory usage window: a press opens or closes a row, and
// a segment row's context menu shows or hides its sections.
class MemoryUsageListView : public StudioListView
{
    Q_OBJECT

public:
    explicit MemoryUsageListView(QWidget *parent = nullptr);

    // The menu for a row (null when it offers nothing); the caller owns it.
    QMenu *contextMenuFor(QTreeWidgetItem *row);

public Q_SLOTS:
    void mouseButtonPressed(int button, QTreeWidgetItem *row, const QPoint &position, int column);
    void contextMenuRequested(QTreeWidgetItem *row, const QPoint &position, int column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The dock window that shows, after a build, how the output file of the
// active project fills each memory segment. It refreshes when shown while
// stale and at once when invalidated while visible.
class MemoryUsageWindow : public StudioDockWindow, public BuildObserver
{
    Q_OBJECT

public:
    MemoryUsageWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                      const char *objectName = nullptr, Qt::WindowFlags flags = {});

    MemoryUsageListView *listView() const { return m_listView; }
    bool isUpToDate() const { return m_upToDate; }
    QString dockSite(const QString &perspective) const override;
    // A build that completed the program: its use is measured again.
    void buildFinished(int result, bool programBuilt) override;

public Q_SLOTS:
    void invalidate();
    // What the main window calls after a build.
    void reload() { invalidate(); }
    void refreshIfStale();
    void refresh();
    void clear();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(ObjectFileInterface *objectFile);

    MemoryUsageListView *m_listView;
    bool m_upToDate = false;
};

/*
 * Shows the debugger's execution samples as a two-level tree, functions above their sampled
 * addresses, rebuilt from nothing at each fill. updateDisplay reads the counts, keeps the total
 * and the scale that the rows ask for through ExecutionCountHost, and adds the rows while sorting
 * is suspended. Fills come from the display-window events and from a timer that m_autoRefresh
 * governs. That flag outlives a debug session, so start can resume the timer that reset stopped.
 */
#include "debugwindows/executioncountwindow.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/model/executioncounts.h"
#include "icons/images.h"
#include "widgets/itemviews/studiolistview.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

namespace {

constexpr int statusFill = 3873;

} // namespace

ExecutionCountWindow::ExecutionCountWindow(const QString &title, const QIcon &icon, const char *windowName,
                                           QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags, true)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("execution-count-update-timer"));
    connect(m_timer, &QTimer::timeout, this, &ExecutionCountWindow::timerUpdate);

    m_list = new StudioListView(this);
    m_list->addColumn(QStringLiteral("Samples"));
    m_list->addColumn(QStringLiteral("Details"));
    m_list->addColumn(QStringLiteral("Function"));
    m_list->setColumnAlignment(0, Qt::AlignRight);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setSorting(0, false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setRootIsDecorated(false);
    boxLayout()->addWidget(m_list, 0);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { gotoSource(item); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { gotoSource(item); });
    setFocusProxy(m_list);
    setEmptyText(QStringLiteral("No trace data"));
    // The rows get their scale and address texts through this registration, which the destructor
    // takes back.
    setExecutionCountHost(this);
}

ExecutionCountWindow::~ExecutionCountWindow()
{
    // The rows go first, while the host they ask is still registered.
    m_list->clear();
    setExecutionCountHost(nullptr);
}

QString ExecutionCountWindow::defaultDockSite(const QString &, const QString &)
{
    return QStringLiteral("DockBottom");
}

// The text becomes the list's empty message, so updateDisplay clears the rows before it asks for a
// status.
void ExecutionCountWindow::showStatusText(const QString &text)
{
    m_list->setEmptyMessage(text, statusFill, -1.0);
    m_list->viewport()->update();
}

QString ExecutionCountWindow::addressText(quint64 address) const
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    return debugger ? debugger->codeAddressText(address) : QString();
}

// Hides QWidget::update(): called on this class it refills the window instead of scheduling a
// repaint.
void ExecutionCountWindow::update()
{
    updateDisplay();
}

void ExecutionCountWindow::updateDisplay()
{
    m_list->clear();
    showDebugStatus();
    // Null means there is nothing to read; the list stays empty with the status text in it.
    SymbolicDebuggerInterface *debugger = tracingDebugger();
    if (!debugger)
        return;
    const ExecutionCounts counts = readExecutionCounts(*debugger);
    m_total = counts.total;
    // The scale stays at least 1, even when there are no samples.
    m_largest = qMax(1, executionCountScaled(counts.largest, counts.largest));
    // Rows are created first and get their texts afterwards, so sorting waits until the tree is
    // complete.
    m_list->suspendSorting();
    if (!counts.groups.empty())
        m_list->setRootIsDecorated(true);
    // The list starts empty and each function has one group: one row each.
    for (const ExecutionCountGroup &group : counts.groups) {
        auto *row = new TopLevelCountItem(m_list, group.function);
        QTreeWidgetItem *last = nullptr;
        // Each sample row is placed after the one before it, the first with a null predecessor.
        // Counts are 64-bit but a row takes an int, so 3000000000 is held at 2147483647 instead of
        // wrapping.
        for (const ExecutionSample &sample : group.samples)
            last = new EListViewItem(row, last, sample.address, int(qMin<quint64>(sample.count, INT_MAX)),
                                     sample.detail);
        // Scaled against the same largest count as m_largest, which makes the two comparable. The
        // text in column 0 is made from the unscaled totals.
        row->total = executionCountScaled(group.total, counts.largest);
        row->setText(0, executionCountText(group.total, counts.total));
    }
    m_list->resumeSorting();
}

void ExecutionCountWindow::timerUpdate()
{
    // A tick that finds the window hidden does nothing, but the timer keeps running, so a later
    // tick fills it once it is visible. The timer calls from the event loop, hence
    // runWindowAction.
    if (debugWindowHost()->mainWindowState() != 3 && isVisible())
        runWindowAction([this] { updateDisplay(); });
}

void ExecutionCountWindow::autoRefresh()
{
    // The flag is the lasting state: the menu action is made anew for each popup and takes its
    // check mark from it.
    m_autoRefresh = !m_autoRefresh;
    if (m_autoRefresh)
        m_timer->start(refreshPeriod);
    else
        m_timer->stop();
}

void ExecutionCountWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    if (m_autoRefresh)
        m_timer->start(refreshPeriod);
}

void ExecutionCountWindow::switched(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::switched(project, configuration);
    m_list->clear();
}

void ExecutionCountWindow::reset()
{
    // Only the timer stops; m_autoRefresh keeps the user's choice for the next start.
    m_timer->stop();
    m_list->clear();
    DisplayWindow::reset();
}

void ExecutionCountWindow::gotoSource(QTreeWidgetItem *item)
{
    // Only a sample row carries an address. The cast gives null for another kind of row and for a
    // null item, and both are ignored.
    auto *sample = dynamic_cast<EListViewItem *>(item);
    if (!sample)
        return;
    debugWindowHost()->locateToPC(sample->address);
    m_list->setCurrentItem(sample);
    sample->setSelected(true);
}

void ExecutionCountWindow::clear()
{
    m_list->clear();
    // The debugger's own counts are dropped as well, otherwise the next fill would bring the old
    // samples back. Without a debugger only the rows go.
    if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
        debugger->clearExecutionCounts();
}

void ExecutionCountWindow::addContextMenuItems(QMenu *menu)
{
    QAction *refresh = menu->addAction(QStringLiteral("&Auto Refresh"), this, &ExecutionCountWindow::autoRefresh);
    refresh->setCheckable(true);
    refresh->setChecked(m_autoRefresh);
    menu->addAction(QStringLiteral("Clear"), this, &ExecutionCountWindow::clear);
}

QWidget *makeExecutionCountWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new ExecutionCountWindow(title, QIcon(*callStackFramePixmap()), windowName, parent, windowName);
}

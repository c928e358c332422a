/*
 * Keeps a list of expressions as top-level rows of a tree view, with a blank row at the end for
 * typing a new one, and evaluates them through that view. Values are refreshed from
 * updateDisplay() with the host's debug context or from a timer whose period the tool bar combo
 * picks. Adding, renaming and session code all store the file, line and expression on the row
 * itself, so the rows are the sole list of watches. Rows are removed by marking them stale and
 * then sweeping the view, after which the blank row is put back. The window updated last is
 * remembered as the current one for the editor's commands.
 */
#include "debugwindows/watchwindow.h"

#include "debugger/expressions/parserexception.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/model/valuetext.h"
#include "debugwindows/model/watchsession.h"
#include "debugwindows/variableviewitem.h"
#include "framework/docking/widgetstrip.h"
#include "widgets/inputs/studiocombobox.h"

#include <QBoxLayout>
#include <QDomElement>
#include <QPixmap>
#include <QTimer>

namespace {

// One choice of the update combo. The combo is filled in table order, so a combo index is also an
// index into this table, and reordering one without the other would give wrong periods.
struct UpdateEntry
{
    const char *text;
    int period;
};

const UpdateEntry watchUpdateEntries[] = {
    {"Never", 0},          {"Twice a Second", 500}, {"Each Second", 1000},  {"Two Seconds", 2000},
    {"Three Seconds", 3000}, {"Four Seconds", 4000},  {"Five Seconds", 5000},
};

// The fallback for when the window set has no current Watch window. The QPointer turns null when
// the window is destroyed, so it cannot dangle.
QPointer<WatchWindow> &lastWatchWindow()
{
    static QPointer<WatchWindow> window;
    return window;
}

// 3 to 6 for "Watch1Window" to "Watch4Window", else 0.
int watchKindIndex(const char *windowName)
{
    const QString name = QLatin1String(windowName);
    // For example, "Watch3Window" matches at i = 3 and gives 5.
    for (int i = 1; i <= 4; ++i)
        if (name == QStringLiteral("Watch%1Window").arg(i))
            return 2 + i;
    return 0;
}


} // namespace

WatchWindow::WatchWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                         const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags)
{
    auto *rows = new WatchVariableView(this);
    setUpView(rows, QString(), watchKindIndex(windowName));
    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("watch-window-update-timer"));
    // The timer is only made here. It starts once start() or a choice in the combo gives it a
    // period above 0.
    connect(m_updateTimer, &QTimer::timeout, this, [this] { runWindowAction([this] { timerUpdate(); }); });
    connect(rows, &VariableView::rowRenamed, this, [this](VariableViewItem *item, int column, const QString &text) {
        runWindowAction([&] { renamedItem(item, column, text); });
    });
    connect(rows, &QTreeWidget::itemClicked, this, &WatchWindow::clickedItem);
    connect(debugWindowHost(), &DebugWindowHost::fileLinesChanged, this, &WatchWindow::editorLinesChanged);
    // Even a window without watches needs a row to type into, so the blank one is made at once.
    rows->ensureNewExpressionRow();
    rows->setSorting(VariableViewItem::OrderColumn, true);
}

WatchWindow::~WatchWindow() = default;

WatchWindow *WatchWindow::currentWatchWindow()
{
    // The window set's answer comes first. The remembered window is used when there is no set, or
    // when its current window is null or not a WatchWindow.
    if (const DebugWindowSet *set = DebugWindowSet::instance())
        if (auto *window = qobject_cast<WatchWindow *>(set->currentWatchWindow()))
            return window;
    return lastWatchWindow();
}

void WatchWindow::setCurrentWatchWindow(WatchWindow *window)
{
    // Both places are written, so currentWatchWindow() gives the same answer whether or not a
    // window set exists.
    lastWatchWindow() = window;
    if (DebugWindowSet *set = DebugWindowSet::instance())
        set->setCurrentWatchWindow(window);
}

int WatchWindow::updatePeriod(int index)
{
    // An index outside the table, such as -1 from a combo with no current entry, gives 0, which
    // startTimer() takes as no timer.
    return index >= 0 && index < int(std::size(watchUpdateEntries)) ? watchUpdateEntries[index].period : 0;
}

QString WatchWindow::defaultDockSite(const QString &title, const QString &perspective)
{
    // Both the title and the perspective must match: "Watch 1" in any perspective but "Debug" gets
    // the plain site, as do the other titles.
    return title == QLatin1String("Watch 1") && perspective == QLatin1String("Debug")
               ? QStringLiteral("*DockRightMiddle")
               : QStringLiteral("DockRightMiddle");
}

void WatchWindow::setUpToolBar()
{
    m_updateCombo = new StudioComboBox(toolBar(), "watch-window-update-frequency-combo:flat");
    m_updateCombo->setToolTip(QStringLiteral("Real time update frequency"));
    for (const UpdateEntry &entry : watchUpdateEntries)
        m_updateCombo->insertItem(QPixmap(), QLatin1String(entry.text));
    toolBar()->rowLayout()->addWidget(m_updateCombo, 0);
    // Qt emits activated() only when the user picks an entry. Setting the index from a restored
    // session therefore starts no timer; start() reads the combo later.
    connect(m_updateCombo, qOverload<int>(&QComboBox::activated), this, &WatchWindow::comboActivated);
    toolBar()->addSeparator();
    VariableWindow::setUpToolBar();
}

void WatchWindow::updateDisplay()
{
    const DebugWindowHost *host = debugWindowHost();
    const int state = host->mainWindowState();
    // In the other states, or while the target is busy, the rows keep their last values and the
    // current Watch window stays as it was.
    if (host->isTargetBusy() || (state != 2 && state != 3))
        return;
    view()->updateValues(host->currentDebugContext());
    // With several Watch windows refreshed in turn, the last one to get here becomes the target of
    // the editor's watch commands.
    setCurrentWatchWindow(this);
}

void WatchWindow::startTimer(int index)
{
    // Stopping first makes "Never" work: its period is 0, so nothing starts the timer again.
    m_updateTimer->stop();
    if (const int period = updatePeriod(index); period > 0)
        m_updateTimer->start(period);
}

void WatchWindow::start(ProjectElement *, const QString &)
{
    startTimer(m_updateCombo->currentIndex());
}

void WatchWindow::comboActivated(int index)
{
    startTimer(index);
}

void WatchWindow::timerUpdate()
{
    const DebugWindowHost *host = debugWindowHost();
    // A tick is skipped, not put off: the timer keeps running and the next tick tests again. The
    // editing test keeps a refresh from disturbing a cell the user is typing in.
    if (host->mainWindowState() == 3 || !isVisible() || host->isTargetBusy() || view()->isEditing())
        return;
    // No debug context is passed here, unlike in updateDisplay(), and a tick does not make this
    // the current Watch window.
    view()->updateValues(nullptr);
}

QList<VariableViewItem *> WatchWindow::watchRows() const
{
    QList<VariableViewItem *> rows;
    // An empty name marks the blank row, which is left out. The list is a snapshot of pointers, so
    // callers can mark rows while walking it, but must not use it after those rows are deleted.
    for (int i = 0; i < view()->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(view()->topLevelItem(i));
            row && !row->text(VariableViewItem::NameColumn).isEmpty())
            rows << row;
    return rows;
}

void WatchWindow::reset()
{
    m_updateTimer->stop();
    // Values copied out of a row, because the row itself is deleted before its replacement is
    // made. It carries more than a saved session does: the context text, the query flags and the
    // first index.
    struct Record
    {
        WatchDefinition watch;
        QString contextText;
        int format;
        bool pointerQueried, arrayQueried, chosen;
        qint64 firstIndex;
    };
    QList<Record> records;
    for (const VariableViewItem *row : watchRows())
        records.append({{row->contextFile, row->contextLine, row->text(VariableViewItem::NameColumn), row->expression,
                         row->format, row->formatChosen, row->elementCount, row->displayMode, row->listNextField()},
                        row->contextText, row->format, row->pointerQueried, row->arrayQueried,
                        row->formatChosen && row->modeChosen, row->firstIndex});
    VariableView *rows = view();
    // This walks the tree itself and not watchRows(), so the blank row is marked as well. A new
    // one is made at the end.
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<VariableViewItem *>(rows->topLevelItem(i)))
            row->markStale();
    rows->removeStaleItems(rows->topLevelItem(0));
    rows->setCurrentParent(nullptr);
    // The format actions are brought up to date after the removal, since the row they described
    // may be gone.
    rows->updateFormatActions(rows->selectedRow());
    // Each new row is given the one made before it as its predecessor, which keeps the watches in
    // their old order.
    QTreeWidgetItem *previous = nullptr;
    for (const Record &record : std::as_const(records)) {
        const WatchDefinition &watch = record.watch;
        // The value is left empty: a reset keeps what is watched but drops the results.
        auto *row = new VariableViewItem(rows, previous, record.contextText, watch.file, watch.line, watch.name,
                                         watch.expression, QString(), record.format);
        if (record.chosen) {
            row->pointerQueried = record.pointerQueried;
            row->displayMode = watch.displayMode;
            row->arrayQueried = record.arrayQueried;
            row->firstIndex = record.firstIndex;
            row->elementCount = watch.elementCount;
            row->setListNextField(watch.listNextField);
            row->formatChosen = true;
        }
        row->setColumnEditable(VariableViewItem::NameColumn, true);
        previous = row;
    }
    rows->ensureNewExpressionRow();
}

void WatchWindow::addWatch(const Path &file, int line, const QString &name, const QString &expression)
{
    if (expression.isEmpty())
        return;
    VariableView *rows = view();
    // The same expression from another file or line is a separate watch, because it can mean
    // something else there. Only a match of all three selects the existing row.
    for (VariableViewItem *row : watchRows())
        if (row->expression == expression && row->contextFile == file && row->contextLine == line) {
            rows->setCurrentItem(row);
            row->setSelected(true);
            return;
        }
    // With no current parent, the evaluated expression becomes a top-level row and not a child of
    // an expanded one.
    rows->setCurrentParent(nullptr);
    try {
        rows->evaluate(sourceLineContext(file, line), name, expression);
        rows->updateFormatActions(rows->selectedRow());
        for (VariableViewItem *row : watchRows())
            if (row->expression == expression) {
                row->contextFile = file;
                row->contextLine = line;
                row->setColumnEditable(VariableViewItem::NameColumn, true);
            }
    } catch (const ParserException &e) {
        // An expression that cannot be parsed still becomes a watch, with the error text as its
        // value. It keeps its expression, file and line. A rename in progress reuses its own row;
        // otherwise a row is added after the last.
        VariableViewItem *row = m_pendingItem;
        if (!row) {
            row = new VariableViewItem(rows, lastTopLevelItem(rows));
            row->setColumnEditable(VariableViewItem::NameColumn, true);
        }
        row->setText(VariableViewItem::NameColumn, name);
        row->setText(VariableViewItem::ValueColumn, e.text());
        row->state = VariableViewItem::NoValue;
        row->contextFile = file;
        row->contextLine = line;
        row->expression = expression;
        row->format = defaultDisplayRadix();
    }
    // During a rename the blank row is left to renamedItem(), which adds it once applyName() has
    // returned.
    if (!m_pendingItem)
        rows->ensureNewExpressionRow();
}

void WatchWindow::removeWatch(const QString &expression)
{
    // The match is on the expression alone, so watches of it from different files or lines all go.
    for (VariableViewItem *row : watchRows())
        if (row->expression == expression)
            row->markStale();
    // Marking comes first and deleting afterwards in one sweep, so the loop above does not walk
    // over deleted rows.
    view()->removeStaleItems(view()->topLevelItem(0));
    view()->ensureNewExpressionRow();
    view()->updateFormatActions(view()->selectedRow());
}

void WatchWindow::clearWatches()
{
    VariableView *rows = view();
    // A view whose rows may not be deleted keeps its watches.
    if (!(rows->flags() & VariableView::DeletableRows))
        return;
    rows->clear();
    rows->ensureNewExpressionRow();
    rows->updateFormatActions(rows->selectedRow());
}

void WatchWindow::renamedItem(VariableViewItem *item, int column, const QString &text)
{
    VariableView *rows = view();
    // Runs of white space become one space and the ends are trimmed: "  a   + b " is watched as "a
    // + b".
    const QString value = text.simplified();
    // Erasing the name is how a watch is deleted in place. If the blank row itself was erased, a
    // new one replaces it.
    if (value.isEmpty()) {
        delete item;
        rows->ensureNewExpressionRow();
        return;
    }
    // The duplicate test compares the text as typed.
    for (VariableViewItem *row : watchRows())
        if (row->expression == text) {
            rows->setCurrentItem(row);
            // The cell already shows the rejected text, so the name remembered at the last click
            // is put back.
            item->setText(VariableViewItem::NameColumn, m_clickedText);
            debugWindowHost()->showError(QStringLiteral("'%1' already watched").arg(value));
            return;
        }
    // An edit in another column does not change what is watched, so it causes no new evaluation
    // here.
    if (column == VariableViewItem::NameColumn)
        applyName(item, value);
    rows->ensureNewExpressionRow();
}

// A row renamed in place becomes the watch of its new expression: the view
// refills this row instead of making a new one.
void WatchWindow::applyName(VariableViewItem *item, const QString &value)
{
    VariableView *rows = view();
    for (int i = 0; i < item->childCount(); ++i)
        if (auto *child = dynamic_cast<VariableViewItem *>(item->child(i)))
            child->markStale();
    // The old expression's children go before the new one is evaluated, so that none is left under
    // a value it does not belong to. Any that the sweep leaves are deleted by qDeleteAll() below.
    if (item->childCount() > 0)
        rows->removeStaleItems(item->child(0));
    rows->setCurrentParent(nullptr);
    rows->updateFormatActions(rows->selectedRow());
    qDeleteAll(item->takeChildren());
    // The row is offered in two places: the view fills it when evaluation succeeds, and addWatch()
    // finds it as m_pendingItem when parsing fails. Either way the watch keeps its place in the
    // list.
    rows->setSpareRow(item);
    m_pendingItem = item;
    item->setOpen(false);
    item->setExpandable(false);
    // Clears both references on every way out, also when addWatch() throws something other than a
    // ParserException. A pointer left behind would make a later watch overwrite this row.
    struct Clear
    {
        WatchWindow *window;
        ~Clear()
        {
            window->view()->setSpareRow(nullptr);
            window->m_pendingItem = nullptr;
        }
    } clear{this};
    // Copies: the view empties the row before it fills it again.
    const Path file = item->contextFile;
    const int line = item->contextLine;
    addWatch(file, line, value, value);
}

void WatchWindow::clickedItem(QTreeWidgetItem *item, int)
{
    // Remembered before editing starts, because renamedItem() gets only the new text.
    if (item)
        m_clickedText = item->text(VariableViewItem::NameColumn);
}

void WatchWindow::editorLinesChanged(const Path &file, int line, int delta)
{
    bool dropped = false;
    for (VariableViewItem *row : watchRows()) {
        if (!(row->contextFile == file))
            continue;
        int moved = row->contextLine;
        // The helper updates the line number in place and returns false when the watched line was
        // itself deleted.
        if (watchLineAfterEdit(moved, line, delta)) {
            row->contextLine = moved;
        } else {
            // The row is only marked here. It is deleted after the loop, which still holds
            // pointers to the rows.
            row->markStale();
            dropped = true;
        }
    }
    // A watch whose line is gone goes at once, so that the session and the
    // next stop never see it again.
    if (dropped) {
        view()->removeStaleItems(view()->topLevelItem(0));
        view()->ensureNewExpressionRow();
        view()->updateFormatActions(view()->selectedRow());
    }
}

void WatchWindow::setComboText(const QString &text)
{
    const int index = m_updateCombo->findText(text);
    if (index >= 0)
        m_updateCombo->setCurrentIndex(index);
    else
        m_updateCombo->setItemText(m_updateCombo->currentIndex(), text);
}

void WatchWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    WatchSession session;
    session.active = currentWatchWindow() == this;
    session.hasUpdate = true;
    session.update = m_updateCombo->currentText();
    // The blank row is not saved, since watchRows() skips it. Neither are the values, which have
    // to be evaluated anew.
    for (const VariableViewItem *row : watchRows())
        session.watches.append({row->contextFile, row->contextLine, row->text(VariableViewItem::NameColumn),
                                row->expression, row->format, row->formatChosen, row->elementCount,
                                row->displayMode, row->listNextField()});
    WatchSessionCodec::write(document, element, directory, session);
}

void WatchWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &directory)
{
    VariableView *rows = view();
    rows->clear();
    // A null element counts as an empty session: the window ends up with just the blank row, and
    // the combo is left alone.
    const WatchSession session = element.isNull() ? WatchSession() : WatchSessionCodec::read(element, directory);
    if (session.active)
        setCurrentWatchWindow(this);
    if (session.hasUpdate)
        setComboText(session.update);
    QTreeWidgetItem *previous = nullptr;
    for (const WatchDefinition &watch : session.watches) {
        // Nothing is evaluated while restoring. The rows wait with empty values for the next
        // update.
        auto *row = new VariableViewItem(rows, previous, QString(), watch.file, watch.line, watch.name,
                                         watch.expression, QString(), watch.radix);
        // A count of 0 means none was saved, so the row keeps its own default.
        if (watch.elementCount != 0)
            row->elementCount = watch.elementCount;
        if (watch.formatChosen) {
            row->displayMode = watch.displayMode;
            row->setListNextField(watch.listNextField);
            row->formatChosen = true;
        }
        row->setColumnEditable(VariableViewItem::NameColumn, true);
        previous = row;
    }
    rows->ensureNewExpressionRow();
}

#include "build/buildlog.h"

#include "build/buildhost.h"
#include "build/buildlogitem.h"
#include "build/buildloglistview.h"
#include "build/buildlogrowbatch.h"
#include "console/diagnostictextlogwidget.h"
#include "project/buildlogmodel.h"
#include "project/gcclinediagnosticparser.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTextDocument>

// The parser of one build slot as the model asks for it: it reads through
// the parser the main window gave for the slot, or through a parser of its
// own for a slot that was given none.
class BuildLog::SlotParser : public DiagnosticParser
{
public:
    SlotParser(const BuildLog *log, int slot) : m_log(log), m_slot(slot) {}

    bool parse(const QString &line, Bookmark &diagnostic, bool isErrorOutput) override
    {
        DiagnosticParser *target = reader();
        return target->parse(line, diagnostic, isErrorOutput);
    }
    bool ignoreLine(const QString &line) override { return reader()->ignoreLine(line); }
    void setDirectory(const QString &directory) override
    {
        DiagnosticParser::setDirectory(directory);
        reader()->setDirectory(directory);
    }

private:
    DiagnosticParser *reader()
    {
        DiagnosticParser *given = m_slot >= 0 ? m_log->m_slotParsers.value(m_slot) : nullptr;
        DiagnosticParser *target = given ? given : &m_own;
        if (target->toolName() != toolName())
            target->setToolName(toolName());
        return target;
    }

    const BuildLog *m_log;
    int m_slot;
    GccLineDiagnosticParser m_own;
};

BuildLog::BuildLog(QWidget *parent, const char *name)
    : QStackedWidget(parent), m_model(new BuildLogModel(this)),
      m_listView(new BuildLogListView(this, "build-log-list-view")), m_batch(new BuildLogRowBatch(this)),
      m_textView(new DiagnosticTextLogWidget(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_model->setParserFactory([this] { return std::make_unique<SlotParser>(this, m_bindingSlot); });

    m_listView->addColumn(QStringLiteral("Message"));
    m_listView->addColumn(QStringLiteral("Status"));
    m_listView->setSorting(-1);
    m_listView->setRootIsDecorated(false);
    m_listView->setAllColumnsShowFocus(true);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = m_listView->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(1, 30 * m_listView->fontMetrics().averageCharWidth());
    header->hide();
    m_listView->setDecorations(0);
    makeTextPage();
    addWidget(m_listView);
    addWidget(m_textView);
    setCurrentWidget(m_listView);

    connect(m_listView, &BuildLogListView::doubleClicked, this, &BuildLog::taskDoubleClicked);
    connect(m_listView, &BuildLogListView::returnPressed, this, &BuildLog::taskDoubleClicked);
    connect(m_listView, &BuildLogListView::contextMenuRequested, this, &BuildLog::taskContextMenuRequested);
    connect(m_listView, &BuildLogListView::mouseButtonPressed, this, &BuildLog::taskMouseButtonPressed);
    connect(m_listView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (m_syncingSelection)
            return;
        auto *row = dynamic_cast<BuildLogItem *>(current);
        m_model->setSelectedEntry(row ? row->entry() : nullptr);
    });
    const auto openChanged = [this](QTreeWidgetItem *item) {
        if (auto *row = dynamic_cast<BuildLogItem *>(item); row && row->entry())
            m_model->setOpen(row->entry(), item->isExpanded());
        // A row opened shows all its rows.
        if (item->isExpanded() && m_batch->lacksRows(item))
            catchUp();
    };
    connect(m_listView, &QTreeWidget::itemExpanded, this, openChanged);
    connect(m_listView, &QTreeWidget::itemCollapsed, this, openChanged);

    connect(m_batch, &BuildLogRowBatch::due, this, &BuildLog::catchUp);
    // Keys move through the rows as they are: the waiting ones come first.
    connect(m_listView, &BuildLogListView::keyArrived, this, &BuildLog::catchUp);
    connect(m_model, &BuildLogModel::entryAdded, this, &BuildLog::entryAdded);
    connect(m_model, &BuildLogModel::entryChanged, this, &BuildLog::entryChanged);
    connect(m_model, &BuildLogModel::entryAboutToBeRemoved, this, &BuildLog::entryRemoved);
    connect(m_model, &BuildLogModel::selectionChanged, this, &BuildLog::modelSelectionChanged);
    connect(m_model, &BuildLogModel::cleared, this, &BuildLog::modelCleared);
    connect(m_model, &BuildLogModel::buildProgressChanged, this,
            [](int done, int total) { buildHost()->setBuildProgress(done, total); });
}

BuildLog::~BuildLog()
{
    // The rows point at the model's entries: they go first.
    m_batch->clear();
    m_items.clear();
    m_listView->clear();
}

// ---- mirroring the model
//
// Top-level rows are made as their entries come. Every other row waits for
// the next batch (BuildLogRowBatch): the model announces an entry while it
// is still empty, and a row made then would tell the view of each text and
// icon filled in after it (a repaint of the list each), and below an opened
// row would have the tree view lay out all the shown rows again. A batch
// makes the rows full, outside the view, and adds those of one parent with
// one insertion. So the rows of an entry's children are always the first of
// its children, in order, and an entry without a row has none below it. The
// batch comes early when its rows are asked for (a look-up, the selection,
// the first error, Expand All, a key on the list, a row opened), when a
// row's entry ends, and when a new top-level entry (the build's result)
// comes.

// Rows made for entries outside the view, added below one row at once.
class BuildLog::NewRows
{
public:
    NewRows() = default;
    NewRows(const NewRows &) = delete;
    NewRows &operator=(const NewRows &) = delete;
    ~NewRows() { qDeleteAll(m_top); }

    // A row made, below another one made or to be added itself.
    void made(BuildLogItem *row) { m_all.push_back(row); }
    void add(std::unique_ptr<BuildLogItem> row) { m_top.append(row.release()); }
    // Adds the rows as the last children of `parentRow`; those of open
    // entries open once they are in the view.
    void placeBelow(QTreeWidgetItem *parentRow)
    {
        parentRow->addChildren(m_top);
        m_top.clear();
        for (BuildLogItem *row : m_all) {
            if (row->entry()->isOpen())
                row->setExpanded(true);
        }
    }

private:
    QList<QTreeWidgetItem *> m_top;
    std::vector<BuildLogItem *> m_all;
};

BuildLogItem *BuildLog::itemOf(const BuildLogEntry *entry)
{
    BuildLogItem *row = m_items.value(entry);
    if (!row && entry && !m_batch->isEmpty()) {
        catchUp();
        row = m_items.value(entry);
    }
    return row;
}

void BuildLog::entryAdded(BuildLogEntry *entry)
{
    BuildLogEntry *parentEntry = entry->parent();
    if (!parentEntry) {
        catchUp();
        QTreeWidgetItem *previous = m_listView->topLevelItemCount() > 0
                                        ? m_listView->topLevelItem(m_listView->topLevelItemCount() - 1)
                                        : nullptr;
        auto *row = new BuildLogItem(m_listView, previous, entry);
        m_items.insert(entry, row);
        row->refresh();
        if (auto *previousRow = dynamic_cast<BuildLogItem *>(previous))
            previousRow->repaint();
        followEntry(row);
        return;
    }
    // The entry is still empty: the model fills it in after this. Its row
    // is made, full, with the next batch.
    if (BuildLogItem *parentRow = m_items.value(parentEntry))
        m_batch->addParent(parentRow);
}

std::unique_ptr<BuildLogItem> BuildLog::makeRows(BuildLogEntry *entry, NewRows &rows)
{
    auto row = std::make_unique<BuildLogItem>(m_listView, entry);
    m_items.insert(entry, row.get());
    rows.made(row.get());
    row->refresh();
    for (const std::unique_ptr<BuildLogEntry> &child : entry->children())
        row->addChild(makeRows(child.get(), rows).release());
    return row;
}

void BuildLog::catchUp()
{
    if (m_batch->isEmpty())
        return;
    const std::vector<QTreeWidgetItem *> parents = m_batch->takeParents();
    for (QTreeWidgetItem *parent : parents) {
        auto *parentRow = static_cast<BuildLogItem *>(parent);
        const std::vector<std::unique_ptr<BuildLogEntry>> &children = parentRow->entry()->children();
        NewRows rows;
        for (size_t i = size_t(parentRow->childCount()); i < children.size(); ++i)
            rows.add(makeRows(children[i].get(), rows));
        rows.placeBelow(parentRow);
    }
    m_listView->viewport()->update();
    // Laid out now, not at the next paint, so that the next batch waits
    // for as long as this layout took.
    if (!parents.empty() && m_listView->layOutRows())
        m_batch->laidOut(m_listView->lastLayoutNanoseconds());
}

void BuildLog::entryChanged(BuildLogEntry *entry)
{
    BuildLogItem *row = m_items.value(entry);
    if (!row)
        return; // it waits for its batch, which takes the entry as it is then
    const bool wasCard = row->isCard();
    row->refresh();
    if (wasCard != row->isCard())
        row->invalidateHeight();
    // Its counters, and its parent's, are painted from the entries.
    m_batch->requestRepaint();
    if (entry->isFinished() && m_batch->lacksRows(row))
        catchUp();
}

void BuildLog::forgetRows(QTreeWidgetItem *row)
{
    for (int i = 0; i < row->childCount(); ++i)
        forgetRows(row->child(i));
    m_batch->forget(row);
    if (auto *own = dynamic_cast<BuildLogItem *>(row)) {
        m_items.remove(own->entry());
        if (m_menuEntry == own->entry())
            m_menuEntry = nullptr;
    }
}

void BuildLog::entryRemoved(BuildLogEntry *entry)
{
    BuildLogItem *row = m_items.value(entry);
    if (!row)
        return; // a row that waited: it is never made
    forgetRows(row);
    // The rows that go during a build are remarks near the end of their
    // step, which may hold a hundred thousand rows.
    m_listView->deleteItem(row);
    m_batch->requestRepaint();
}

void BuildLog::modelSelectionChanged(BuildLogEntry *entry)
{
    BuildLogItem *row = itemOf(entry);
    m_syncingSelection = true;
    // Selecting scrolls nothing: the log scrolls where it means to (new rows
    // only while the user keeps to the end, located rows always).
    const bool autoScrolls = m_listView->hasAutoScroll();
    m_listView->setAutoScroll(false);
    if (row) {
        m_listView->setCurrentItem(row);
        row->setSelected(true);
    } else {
        m_listView->clearSelection();
        m_listView->setCurrentItem(nullptr);
    }
    m_listView->setAutoScroll(autoScrolls);
    m_syncingSelection = false;
}

void BuildLog::modelCleared()
{
    m_menuEntry = nullptr;
    m_batch->clear();
    m_items.clear();
    m_listView->clear();
}

void BuildLog::followEntry(BuildLogItem *row)
{
    if (row->parent())
        return;
    const QScrollBar *bar = m_listView->verticalScrollBar();
    if (bar->isVisible() && bar->value() < bar->maximum())
        return;
    m_listView->scrollToItem(row);
}

// ---- the interface of the main window

BuildLogSink *BuildLog::sink()
{
    return m_model;
}

bool BuildLog::isActive() const
{
    return m_model->isActive();
}

void BuildLog::setActive(bool active)
{
    m_model->setActive(active);
}

BuildLogEntry *BuildLog::addSuccess(const QString &text, int flags, const QDateTime &start, int stepCount)
{
    if (start.isValid())
        return m_model->addSuccess(text, flags, start, stepCount);
    return m_model->addSuccess(text, flags);
}

BuildLogEntry *BuildLog::addError(const QString &text, int flags)
{
    return m_model->addError(text, flags);
}

BuildLogEntry *BuildLog::addMessage(const QString &text, int flags)
{
    return m_model->addMessage(text, flags);
}

void BuildLog::setCounts(BuildLogEntry *entry, int errors, int warnings, int notes)
{
    if (!entry)
        return;
    entry->setCounts(errors, warnings, notes);
    entryChanged(entry);
}

void BuildLog::endGroup(const QString &result, const QString &badge)
{
    m_model->endGroup(result, badge);
}

int BuildLog::topLevelCount() const
{
    return int(m_model->topLevel().size());
}

int BuildLog::errorCount() const
{
    int sum = 0;
    for (const auto &entry : m_model->topLevel())
        sum += entry->errorCount();
    return sum;
}

int BuildLog::warningCount() const
{
    int sum = 0;
    for (const auto &entry : m_model->topLevel())
        sum += entry->warningCount();
    return sum;
}

int BuildLog::noteCount() const
{
    int sum = 0;
    for (const auto &entry : m_model->topLevel())
        sum += entry->noteCount();
    return sum;
}

void BuildLog::setShowsUnparsedOutput(bool on)
{
    m_model->setShowsUnparsedOutput(on);
}

void BuildLog::setDiagnosticParser(int builderNumber, DiagnosticParser *parser)
{
    if (!parser) {
        m_slotParsers.remove(builderNumber);
        return;
    }
    m_slotParsers.insert(builderNumber, parser);
    // The slot's reader is made now, bound to the slot.
    m_bindingSlot = builderNumber;
    m_model->builderParser(builderNumber);
    m_bindingSlot = -1;
}

StudioListView *BuildLog::listView()
{
    return m_listView;
}

QStringList BuildLog::messagesAt(const Path &file, int line) const
{
    QString tip;
    if (!marginTip(file, line, tip))
        return {};
    return tip.split(QLatin1Char('\n'));
}

QString BuildLog::marginTipForDisplay(const QString &tip)
{
    return Qt::convertFromPlainText(tip, Qt::WhiteSpacePre);
}

QList<QAction *> BuildLog::toolActions() const
{
    const QList<QAction *> commands = buildHost()->buildLogCommands();
    if (commands.size() < 3)
        return commands;
    return {commands.at(0), commands.at(2), commands.at(1)};
}

// ---- slots

void BuildLog::clear()
{
    m_model->clear();
}

void BuildLog::terminated(BuildLogEntry *entry)
{
    m_model->terminated(entry);
}

void BuildLog::setGradient(BuildLogEntry *entry, const StudioLinearGradient &gradient)
{
    m_model->setGradient(entry, gradient.fill());
}

void BuildLog::setPixmap(BuildLogEntry *entry, const QPixmap &pixmap)
{
    if (!entry)
        return;
    if (BuildLogItem *row = itemOf(entry))
        row->setOwnPixmap(pixmap);
    m_model->setPixmap(entry, pixmap.isNull() ? QString() : QStringLiteral("own"));
}

void BuildLog::fileLinesChanged(const Path &path, int line, int delta)
{
    m_model->fileLinesChanged(path, line, delta);
}

void BuildLog::copy()
{
    QTreeWidgetItem *row = m_listView->currentItem();
    if (!row || !row->isSelected())
        return;
    auto *logRow = dynamic_cast<BuildLogItem *>(row);
    QGuiApplication::clipboard()->setText(logRow ? logRow->shownText() : row->text(0));
}

void BuildLog::copyAll()
{
    QGuiApplication::clipboard()->setText(m_model->copyAllText());
}

void BuildLog::showView(int index)
{
    m_viewIndex = index;
    setCurrentWidget(index == 1 ? static_cast<QWidget *>(m_textView) : m_listView);
}

void BuildLog::collapseAll()
{
    m_listView->collapseAll();
}

void BuildLog::expandAll()
{
    catchUp();
    m_listView->expandAll();
}

void BuildLog::showFirst()
{
    if (m_listView->topLevelItemCount() > 0) {
        auto *first = dynamic_cast<BuildLogItem *>(m_listView->topLevelItem(0));
        m_listView->scrollToItem(m_listView->topLevelItem(0));
        if (first)
            m_model->setSelectedEntry(first->entry());
    }
    m_textView->setContentsPos(0, 0);
}

namespace {

// The first error or fatal message below the summary rows, depth first. A
// group takes the kind of what it counted, but is no message (it has no
// location).
BuildLogEntry *firstErrorEntry(const std::vector<std::unique_ptr<BuildLogEntry>> &level)
{
    for (const std::unique_ptr<BuildLogEntry> &entry : level) {
        const bool summary = entry->flags() & BuildLogFlag::SummaryRow;
        const int severity = entry->locationKind();
        if (!summary && entry->isLocated() && (severity ? severity : entry->kind()) >= BuildLogFlag::Error)
            return entry.get();
        if (BuildLogEntry *found = firstErrorEntry(entry->children()))
            return found;
    }
    return nullptr;
}

} // namespace

void BuildLog::showFirstError()
{
    catchUp();
    showFirst();
    BuildLogEntry *error = firstErrorEntry(m_model->topLevel());
    BuildLogItem *row = error ? m_items.value(error) : nullptr;
    if (!row)
        return;
    for (QTreeWidgetItem *up = row->parent(); up; up = up->parent())
        up->setExpanded(true);
    if (row->childCount() > 0)
        row->setExpanded(true);
    // The error is the current row: its text shows without a click, and
    // the keys of the list start from it.
    m_model->setSelectedEntry(error);
    // In the middle of the view, not at its lower edge: the horizontal
    // scroll bar a long message brings once the column is measured would
    // cover a row placed there.
    m_listView->scrollToItem(row, QAbstractItemView::PositionAtCenter);
}

// A row with a place goes there; a card without one opens or closes.
void BuildLog::taskDoubleClicked(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<BuildLogItem *>(item);
    if (!row)
        return;
    if (!row->entry()->locationUrl().isEmpty())
        activateEntry(row->entry());
    else if (row->entry()->childCount() > 0)
        toggle(row);
}

void BuildLog::taskMouseButtonPressed(int button, QTreeWidgetItem *item, const QPoint &position, int column)
{
    auto *row = dynamic_cast<BuildLogItem *>(item);
    if (button != 1 || column != 0 || !row || row->parent() || row->entry()->childCount() == 0)
        return;
    if (mapFromGlobal(position).x() <= 29)
        toggle(row);
}

// The entry's children decide: their rows may be waiting for their batch.
void BuildLog::toggle(BuildLogItem *row)
{
    catchUp();
    row->setExpanded(!row->isExpanded());
}

void BuildLog::resizeEvent(QResizeEvent *event)
{
    QStackedWidget::resizeEvent(event);
    if (QTreeWidgetItem *current = m_listView->currentItem())
        m_listView->scrollToItem(current);
}

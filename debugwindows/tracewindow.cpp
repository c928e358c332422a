/*
 * Shows the debugger's trace records in a list, with tool bar controls for the source, start
 * entry, count, filter and kinds of record. Most controls end in update(), which runs
 * updateDisplay(): it empties the list, hands the source and filter to the debugger, works out the
 * range, seeks there and reads the rows. The statistics menu is rebuilt from the same rows and its
 * buttons point to them, so both are emptied together. The slider and the start field mirror each
 * other, and the slider's signals are blocked where code moves it, or each adjustment would start
 * another update.
 */
#include "debugwindows/tracewindow.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/tracewindowitems.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/dropdownaction.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "settings/macros/studioutilities.h"
#include "support/path.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/qtxpopupmenu.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>
#include <QDomDocument>
#include <QDomElement>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>

namespace {

constexpr int traceStatusFill = 3873;
constexpr int errorRowFill = 61;

// The index of a text is the number that toggleGroup() casts to OptionGroup, so the texts have to
// stand in the order of that enumeration's values, and buildOptions() has to loop over exactly
// this many.
const char *const optionTexts[] = {"Show Calls",           "Show Exceptions", "Show Sleep",
                                   "Show Data Trace",      "Show Execution Trace", "Show Errors",
                                   "Show Instrumentation"};

// A null pointer gives an empty icon, so the action is still made, just without a picture.
QIcon traceIcon(QIcon *icon)
{
    return icon ? *icon : QIcon();
}

QLabel *statisticsLabel(QWidget *parent, const QString &text, const char *name, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// Translates one entry of the Options menu into the record kinds it governs. An option can cover
// several bits: Calls stands for both Call and Return, so the two are shown or hidden together.
quint32 TraceWindow::groupKinds(OptionGroup group)
{
    switch (group) {
    case Calls:
        return TraceKind::Call | TraceKind::Return;
    case Exceptions:
        return TraceKind::ExceptionEntry | TraceKind::ExceptionExit | TraceKind::ExceptionOther;
    case Sleep:
        return TraceKind::Sleep;
    case DataTrace:
        return TraceKind::DataRead | TraceKind::DataWrite;
    case ExecutionTrace:
        return TraceKind::Instruction;
    case Errors:
        return TraceKind::Error;
    case Instrumentation:
        return TraceKind::Instrumentation;
    }
    // Reached only for a value outside the cases above; an empty mask changes nothing when it is
    // added to or removed from m_kindMask.
    return 0;
}

TraceWindow::TraceWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                         const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags, true)
{
    buildToolBar();
    m_traceList = new StudioListView(this, "TraceList");
    m_traceList->setAllColumnsShowFocus(true);
    m_traceList->setDecorations(m_traceList->decorations() | StudioListView::VerticalGrid);
    for (const char *title : {"Timestamp", "Description", "Address", "Symbol", "Entry"})
        m_traceList->addColumn(QLatin1String(title));
    m_traceList->setSorting(-1);
    m_traceList->setRootIsDecorated(false);
    // The user cannot sort by clicking the header, so rows keep the order in which they were read.
    // The locate buttons depend on this, as they take the neighbouring row for the neighbouring
    // trace entry.
    m_traceList->header()->setSectionsClickable(false);
    m_traceList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_traceList->header()->setStretchLastSection(false);
    setTreeWidget(m_traceList);
    boxLayout()->addWidget(m_traceList, 100);
    connect(m_traceList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { runWindowAction([this, item] { gotoSource(item); }); });
    // Activation can come from a double-click as well as from the keyboard. Requiring that no
    // mouse button is down keeps a double-click, which is handled above, from locating the source
    // twice.
    connect(m_traceList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (QApplication::mouseButtons() == Qt::NoButton)
            runWindowAction([this, item] { gotoSource(item); });
    });
    setFocusProxy(m_traceList);
    setEmptyText(QStringLiteral("No trace data"));
}

TraceWindow::~TraceWindow() = default;

// Widgets land on the strip in the order they are created here. Those that go through add() are
// also recorded in m_controls, the list toolBarControls() returns; the two actions and the Options
// menu are not.
void TraceWindow::buildToolBar()
{
    WidgetStrip *strip = toolBar();
    auto add = [this, strip](QWidget *widget) {
        strip->rowLayout()->addWidget(widget);
        m_controls.append(widget);
    };
    m_statisticsMenu = new StudioPopupMenu(this, "trace-statistics");
    m_statisticsButton = new StudioToolButton(strip, "TraceStatistics");
    m_statisticsButton->setAutoRaise(true);
    m_statisticsButton->setIcon(QIcon(*exceptionStatisticsPixmap()));
    m_statisticsButton->setToolTip(QStringLiteral("Exception Statistics"));
    m_statisticsButton->setMenu(m_statisticsMenu);
    m_statisticsButton->setPopupMode(QToolButton::InstantPopup);
    // Gives the menu its disabled placeholder entry, so the button has something to pop up before
    // the first trace is read.
    showNoStatistics();
    add(m_statisticsButton);
    strip->addSpacing(3);
    strip->addSeparator();
    strip->addSpacing(3);

    m_sourceCombo = new StudioComboBox(strip, "TraceSourceCombo:flat");
    m_sourceCombo->setObjectName(QStringLiteral("TraceSourceCombo:flat"));
    m_sourceCombo->setFocusPolicy(Qt::NoFocus);
    connect(m_sourceCombo, qOverload<int>(&QComboBox::activated), this, &TraceWindow::traceSourceChanged);
    add(m_sourceCombo);
    strip->addSpacing(3);
    strip->addSeparator();
    strip->addSpacing(3);

    m_positionSlider = new QSlider(Qt::Horizontal, strip);
    m_positionSlider->setMinimumSize(100, 20);
    m_positionSlider->setRange(0, 100);
    m_positionSlider->setPageStep(10);
    m_positionSlider->setValue(100);
    // Without tracking, a drag reports its value only when the handle is released, so the trace is
    // read once and not at every step on the way.
    m_positionSlider->setTracking(false);
    m_positionSlider->setEnabled(false);
    m_positionSlider->setToolTip(QStringLiteral("Set The Start Trace Entry Number"));
    // Connected only after the starting value is set: the slot writes to the start field, which is
    // not created until further down.
    connect(m_positionSlider, &QSlider::valueChanged, this, &TraceWindow::sliderValueChanged);
    add(m_positionSlider);

    add(new QLabel(QStringLiteral("Start At: "), strip));
    m_startField = new StudioLineEdit(QStringLiteral("-1000"), strip, "TraceStartAt");
    m_startField->setToolTip(QStringLiteral("Start Trace Entry Number To Display"));
    // Wide enough for its numbers at any width of the strip: a squeezed
    // field showed "000" of "-1000".
    m_startField->setFixedWidth(m_startField->fontMetrics().horizontalAdvance(QStringLiteral("-00000000")) + 12);
    // The start field has a slot of its own because the slider has to follow it; the count has no
    // such partner and goes straight to update().
    connect(m_startField, &QLineEdit::returnPressed, this, &TraceWindow::startChanged);
    add(m_startField);
    add(new QLabel(QStringLiteral("Display: "), strip));
    m_countField = new StudioLineEdit(QStringLiteral("1000"), strip, "TraceDisplay");
    m_countField->setToolTip(QStringLiteral("Number Of Trace Entries To Display"));
    m_countField->setFixedWidth(m_startField->maximumWidth());
    connect(m_countField, &QLineEdit::returnPressed, this, &TraceWindow::update);
    add(m_countField);
    strip->addSpacing(10);
    m_totalLabel = new QLabel(QStringLiteral("of 0"), strip);
    add(m_totalLabel);
    strip->addSpacing(3);
    strip->addSeparator();
    strip->addSpacing(3);
    buildNavigation();

    add(new QLabel(QStringLiteral("Filter: "), strip));
    m_filterBox = new TraceFilterBox(strip, "TraceFilter:flat");
    m_filterBox->setObjectName(QStringLiteral("TraceFilter:flat"));
    m_filterBox->setToolTip(QStringLiteral("Filter By Symbol Name"));
    connect(m_filterBox->lineEdit(), &QLineEdit::returnPressed, this, &TraceWindow::update);
    connect(m_filterBox, &TraceFilterBox::filterFlipped, this, &TraceWindow::update);
    add(m_filterBox);
    strip->rowLayout()->addStretch(1);

    // The actions belong to the parent widget if there is one and may then outlive this window.
    // Their connections have the window as receiver, so Qt cuts them when it is destroyed.
    QObject *owner = parentWidget() ? static_cast<QObject *>(parentWidget()) : this;
    m_copyAction = new StudioAction(QStringLiteral("Copy To Clipboard"), traceIcon(editCopyIcon()),
                                    QStringLiteral("Copy To Clipboard"), QKeySequence(), owner,
                                    "RegistersCopyToClipboard");
    m_copyAction->setStatusTip(QStringLiteral("Copies the trace entries to the clipboard"));
    connect(m_copyAction, &StudioAction::activated, this, &TraceWindow::copyToClipboard);
    m_copyAction->addTo(strip);
    m_exportAction = new StudioAction(QStringLiteral("Export to Text Editor"), QIcon(*filePixmap()),
                                      QStringLiteral("Export to Text Editor"), QKeySequence(), owner,
                                      "RegistersExportAsText");
    m_exportAction->setStatusTip(QStringLiteral("Exports the trace entries to a new text editor"));
    connect(m_exportAction, &StudioAction::activated, this, &TraceWindow::exportAsText);
    m_exportAction->addTo(strip);
    strip->addSeparator();
    buildOptions();
}

// The four buttons differ only in picture, tip and slot, so one lambda makes them all and keeps
// the slot as a member pointer. They react when pressed, not when released.
void TraceWindow::buildNavigation()
{
    WidgetStrip *strip = toolBar();
    auto button = [this, strip](QPixmap *pixmap, const char *tip, void (TraceWindow::*slot)()) {
        auto *made = new StudioToolButton(strip);
        made->setAutoRaise(true);
        made->setIcon(QIcon(*pixmap));
        made->setToolTip(QLatin1String(tip));
        connect(made, &QAbstractButton::pressed, this, [this, slot] { runWindowAction([this, slot] { (this->*slot)(); }); });
        strip->rowLayout()->addWidget(made);
        m_controls.append(made);
        return made;
    };
    m_previousSourceButton = button(previousSourceEntryPixmap(), "Locate Previous Source Entry", &TraceWindow::prevPressed);
    strip->addSpacing(1);
    m_nextSourceButton = button(nextSourceEntryPixmap(), "Locate Next Source Entry", &TraceWindow::nextPressed);
    m_previousInstructionButton =
        button(previousInstructionEntryPixmap(), "Locate Previous Instruction Entry", &TraceWindow::prevIPressed);
    strip->addSpacing(1);
    m_nextInstructionButton =
        button(nextInstructionEntryPixmap(), "Locate Next Instruction Entry", &TraceWindow::nextIPressed);
}

// The entries start checked, and toggleGroup() flips its stored flag without looking at the check
// mark. Menu and flags therefore agree only if m_options starts out all true.
void TraceWindow::buildOptions()
{
    m_optionsMenu = new StudioPopupMenu(this, "trace-options");
    for (int group = 0; group < 7; ++group) {
        QAction *entry = m_optionsMenu->addAction(QLatin1String(optionTexts[group]));
        entry->setCheckable(true);
        entry->setChecked(true);
        connect(entry, &QAction::triggered, this, [this, group] { toggleGroup(group); });
    }
    auto *options = new DropdownAction(QStringLiteral("Options"), traceIcon(optionsIcon()), QStringLiteral("Options"),
                                       QKeySequence(), this, m_optionsMenu, nullptr, false, 0);
    options->addTo(toolBar());
}

QList<QWidget *> TraceWindow::toolBarControls() const
{
    return m_controls;
}

QString TraceWindow::defaultDockSite(const QString &, const QString &)
{
    return QStringLiteral("DockBottom");
}

// Returns early if this very text already stands there as a status message without progress, which
// saves a repaint on repeated calls. The negative progress value marks a message that has no
// progress.
void TraceWindow::showStatusText(const QString &text)
{
    if (m_traceList->emptyMessage() == text && m_traceList->emptyMessageFill() == traceStatusFill
        && m_traceList->emptyMessageProgress() < 0)
        return;
    m_traceList->setEmptyMessage(text, traceStatusFill, -1.0);
    m_traceList->viewport()->update();
}

void TraceWindow::setProgressMessage(const QString &text, double fraction)
{
    if (m_traceList->emptyMessage() == text && m_traceList->emptyMessageFill() == 0
        && m_traceList->emptyMessageProgress() == fraction)
        return;
    m_traceList->setEmptyMessage(text, 0, fraction);
    // During progress the viewport is painted at once, so the message moves on even while the
    // caller keeps the event loop waiting. A value outside 0 to 1, such as -1, is no progress and
    // can wait for the next regular paint.
    if (fraction >= 0 && fraction <= 1)
        m_traceList->viewport()->repaint();
    else
        m_traceList->viewport()->update();
}

// The statistics buttons keep pointers to rows that clear() deletes, so the menu has to be reset
// in the same step.
void TraceWindow::clearRows()
{
    m_traceList->clear();
    showNoStatistics();
}

void TraceWindow::clearStatistics()
{
    // The frame is searched for after the entries are cleared, so one that has already gone with
    // its entry is not found and not deleted again. The search goes by object name, which has to
    // match the name given in rebuildStatistics().
    m_statisticsMenu->clear();
    // The grid's buttons hold rows: it goes with the menu's entries.
    const QList<QFrame *> frames =
        m_statisticsMenu->findChildren<QFrame *>(QStringLiteral("TraceStatistics"), Qt::FindDirectChildrenOnly);
    qDeleteAll(frames);
}

void TraceWindow::showNoStatistics()
{
    clearStatistics();
    QAction *none = m_statisticsMenu->addAction(QStringLiteral("(No data)"));
    none->setEnabled(false);
}

// Refills the source box but keeps the user's choice if the debugger still offers it; otherwise
// the first source becomes current. Filling the box does not lead back into traceSourceChanged(),
// because activated is sent only for a choice made by the user. With no sources, the entry "Trace"
// stands in and is also the name the debugger gets.
void TraceWindow::fillSources(SymbolicDebuggerInterface *debugger)
{
    const QString remembered = m_sourceCombo->currentText();
    m_sourceCombo->clear();
    const QStringList sources = debugger->traceSources();
    if (sources.isEmpty()) {
        m_sourceCombo->addItem(QStringLiteral("Trace"));
    } else {
        m_sourceCombo->addItems(sources);
        const int index = int(sources.indexOf(remembered));
        if (index >= 0)
            m_sourceCombo->setCurrentIndex(index);
    }
    debugger->selectTraceSource(m_sourceCombo->currentText());
}

// The order of steps matters: the debugger gets the source and filter before it is asked for a
// count, the range is computed from that count, and the seek has to come before readRows() asks
// for the next record. Without a tracing debugger the list is left empty.
void TraceWindow::updateDisplay()
{
    clearRows();
    showDebugStatus();
    SymbolicDebuggerInterface *debugger = tracingDebugger();
    if (!debugger)
        return;
    fillSources(debugger);
    // Semicolons separate several names: "main;;idle" gives two, as empty parts are dropped, and
    // an empty field gives an empty list.
    debugger->setTraceFilter(m_filterBox->including(),
                             m_filterBox->lineEdit()->text().split(QLatin1Char(';'), Qt::SkipEmptyParts));
    // A negative count is raised to 0 before the conversion; -1 would otherwise turn into
    // 4294967295 entries.
    m_totalEntries = quint32(std::max(0, debugger->traceRecordCount(int(m_kindMask))));
    m_totalLabel->setText(QStringLiteral("of %1").arg(m_totalEntries));
    // The start is read as a signed number because values such as -1000 are allowed. Text that is
    // no number gives 0 in both fields, so an empty count field shows no rows.
    const qint64 startValue = m_startField->text().toLongLong();
    const quint32 count = m_countField->text().toUInt();
    const TraceWindowRange range =
        traceWindowRange(m_totalEntries, startValue, count, m_positionSlider->value() == 100);
    // The field is overwritten only when the range asks for it; otherwise the text stays as the
    // user typed it.
    if (range.rewriteStart)
        setStartEntry(range.start);
    {
        // Moving the slider unblocked would call sliderValueChanged() and, through update(), this
        // method again. A negative slider value means that it stays where it is.
        const QSignalBlocker blocker(m_positionSlider);
        if (range.sliderValue >= 0)
            m_positionSlider->setValue(range.sliderValue);
    }
    m_positionSlider->setEnabled(range.sliderEnabled);
    m_traceList->suspendSorting();
    // The debugger takes an int. A start such as 3000000000 would turn negative, so it is capped
    // at 2147483647.
    debugger->seekTrace(int(m_kindMask), int(std::min<quint32>(range.start, 0x7FFFFFFF)));
    readRows(debugger, range.start, count);
    // Selects the last row read and scrolls to it, so the view opens at the end of the range. An
    // empty list gives no row, and nothing is selected.
    if (QTreeWidgetItem *last = lastTopLevelItem(m_traceList)) {
        m_traceList->setCurrentItem(last);
        m_traceList->scrollToItem(last);
    }
    m_traceList->resumeSorting();
}

void TraceWindow::readRows(SymbolicDebuggerInterface *debugger, quint32 start, quint32 count)
{
    Q_UNUSED(start);
    TraceMeasurer measurer;
    QList<TListViewItem *> rows;
    TListViewItem *previous = nullptr;
    // One record more than shown is read; records that do not read count
    // against the same allowance, so a debugger cannot keep the loop going.
    const quint64 allowance = quint64(count) + 1;
    QStringList fields;
    // With a count of 1000 at most 1001 reads take place, so if three records cannot be read, no
    // more than 998 rows appear. The allowance is 64 bits wide, so adding 1 to the largest count
    // does not wrap to 0.
    for (quint64 reads = 0; reads < allowance && quint32(rows.size()) < count; ++reads) {
        fields.clear();
        if (!debugger->nextTraceRecord(int(m_kindMask), fields))
            break;
        TraceRecord record;
        if (!readTraceRecord(fields, record))
            continue;
        // A zero timestamp leaves the cell blank.
        const QString timestamp = record.timestamp ? formatWithThousandsSeparators(record.timestamp) : QString();
        auto *row = new TListViewItem(record.kind, m_traceList, previous, record.entryNumber, timestamp,
                                      record.address, record.description);
        // A record of a kind outside the mask still gets a row, but it is neither coloured as an
        // error nor measured.
        if (quint32(record.kind) & m_kindMask) {
            if (record.kind == int(TraceKind::Error))
                for (int column = 0; column < m_traceList->columnCount(); ++column)
                    row->setColumnFill(column, errorRowFill);
            // The size before the append is the index this row is about to get. The measurer keeps
            // such indexes for its extremes, and rebuildStatistics() finds the rows by them, so
            // every row made has to be appended, measured or not.
            row->setTicks(measurer.measure(record, int(rows.size())));
        }
        rows.append(row);
        previous = row;
    }
    rebuildStatistics(measurer, rows);
}

// Builds a small table in the statistics menu: titles in grid row 0, a line in row 1 and one row
// per measured name from row 2 on. The minimum and maximum are buttons tied to the rows where they
// occurred, so this has to run after all rows are made.
void TraceWindow::rebuildStatistics(const TraceMeasurer &measurer, const QList<TListViewItem *> &rows)
{
    if (measurer.statistics().empty()) {
        showNoStatistics();
        return;
    }
    clearStatistics();
    auto *frame = new QFrame(m_statisticsMenu);
    // clearStatistics() finds the frame by this name among the menu's direct children, so the name
    // and the parent both have to stay as they are.
    frame->setObjectName(QStringLiteral("TraceStatistics"));
    frame->setAutoFillBackground(true);
    frame->setBackgroundRole(QPalette::Base);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    const char *titles[] = {"Name", "Min", "Max", "Entries", "Mean", "SD"};
    for (int column = 0; column < 6; ++column)
        grid->addWidget(statisticsLabel(frame, QLatin1String(titles[column]), "StatsTitle", Qt::AlignHCenter), 0,
                        column);
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    grid->addWidget(line, 1, 0, 1, 6);
    // An index outside the list gives a null row, so a button may be made with no row to go to.
    auto rowAt = [&rows](int index) { return index >= 0 && index < rows.size() ? rows.at(index) : nullptr; };
    int gridRow = 2;
    for (const auto &[name, stats] : measurer.statistics()) {
        grid->addWidget(statisticsLabel(frame, name, "StatsTitle", Qt::AlignLeft), gridRow, 0);
        grid->addWidget(new TraceFocusButton(frame, stats.minimum, rowAt(stats.minimumRow)), gridRow, 1);
        grid->addWidget(new TraceFocusButton(frame, stats.maximum, rowAt(stats.maximumRow)), gridRow, 2);
        const quint32 numbers[] = {stats.count, stats.average(), stats.deviation()};
        // These three follow the name, minimum and maximum, so they go into columns 3 to 5:
        // Entries, Mean and SD.
        for (int i = 0; i < 3; ++i)
            grid->addWidget(statisticsLabel(frame, formatWithThousandsSeparators(numbers[i]), "StatsLabel",
                                            Qt::AlignRight),
                            gridRow, 3 + i);
        ++gridRow;
    }
    m_statisticsMenu->addAction(new QTx::SingleWidgetAction(frame, m_statisticsMenu));
}

void TraceWindow::update()
{
    runWindowAction([this] { updateDisplay(); });
}

void TraceWindow::reset()
{
    DisplayWindow::reset();
    clearRows();
    m_countField->setBadge(QString());
}

// Hands the remembered setting to the current debugger, if there is one, and puts the start
// controls back to their first values, the last 1000 entries. The list is not read again here: the
// slider is blocked, and setting the field's text does not trigger startChanged().
void TraceWindow::restartTrace()
{
    if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
        debugger->setTraceEnabled(m_traceEnabled);
    {
        const QSignalBlocker blocker(m_positionSlider);
        m_positionSlider->setValue(100);
    }
    m_startField->setText(QStringLiteral("-1000"));
}

void TraceWindow::traceSourceChanged(int)
{
    update();
}

// The slider follows the typed start. Left unblocked, its signal would replace the typed text with
// the entry computed from the slider and update a second time.
void TraceWindow::startChanged()
{
    {
        const QSignalBlocker blocker(m_positionSlider);
        m_positionSlider->setValue(traceSliderForStart(m_startField->text().toLongLong(), m_totalEntries));
    }
    update();
}

// The opposite direction to startChanged(). No blocker is needed, since setText() does not send
// returnPressed.
void TraceWindow::sliderValueChanged(int value)
{
    setStartEntry(traceStartForSlider(value, m_totalEntries));
    update();
}

void TraceWindow::setStartEntry(quint32 entry)
{
    m_startField->setText(QString::number(entry));
}

void TraceWindow::setDisplayCount(quint32 count)
{
    m_countField->setText(QString::number(count));
}

// The range is checked before the number is used as an index into m_options. Only the bits of this
// group change: switching Calls off removes Call and Return from the mask and leaves the other
// kinds as they were.
void TraceWindow::toggleGroup(int group)
{
    if (group < 0 || group >= 7)
        return;
    const quint32 kinds = groupKinds(OptionGroup(group));
    if (m_options[group])
        m_kindMask &= ~kinds;
    else
        m_kindMask |= kinds;
    m_options[group] = !m_options[group];
    update();
}

// Rows without an address have no place to show and are ignored, as are items that are not trace
// rows.
void TraceWindow::gotoSource(QTreeWidgetItem *item)
{
    TListViewItem *row = asTraceRow(item);
    if (!row || row->address() == TraceRecord::noAddress)
        return;
    debugWindowHost()->locateToPC(row->address());
    m_traceList->setCurrentItem(row);
}

// Like gotoSource(), but it also scrolls, because the row was found by searching and may lie
// outside the visible part of the list.
void TraceWindow::moveTo(TListViewItem *row)
{
    if (!row || row->address() == TraceRecord::noAddress)
        return;
    debugWindowHost()->locateToPC(row->address());
    m_traceList->setCurrentItem(row);
    m_traceList->scrollToItem(row);
}

namespace {

// The row after (or before) `row` in list order, while it is a trace row.
TListViewItem *neighbour(TListViewItem *row, bool forward)
{
    if (!forward)
        return row->previousRow();
    QTreeWidget *list = row->treeWidget();
    const int index = list->indexOfTopLevelItem(row);
    // Past the last row topLevelItem() gives null, which ends the callers' loops. The index is
    // tested because -1 + 1 would lead to the first row.
    return index >= 0 ? asTraceRow(list->topLevelItem(index + 1)) : nullptr;
}

} // namespace

// Moves to the nearest instruction that belongs to other source than the selected row. Of what
// lineAt() returns, only the address span is used. If the search reaches the end of the list, the
// selection stays where it is.
void TraceWindow::locateSource(bool forward)
{
    TListViewItem *selected = asTraceRow(m_traceList->currentItem());
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (!selected || !debugger)
        return;
    QString loadFile;
    Path file;
    int line = 0;
    quint64 spanStart = 0;
    quint64 spanEnd = 0;
    // A row without an address is never looked up; it counts as having no known line.
    const bool knowsLine = selected->address() != TraceRecord::noAddress
                           && debugger->lineAt(selected->address(), loadFile, file, line, spanStart, spanEnd);
    for (TListViewItem *candidate = neighbour(selected, forward); candidate;
         candidate = neighbour(candidate, forward)) {
        // With no span to compare against, the search goes just one row on, whatever its kind.
        if (!knowsLine) {
            moveTo(candidate);
            return;
        }
        // The end of the span is exclusive. For a line covering 0x100 to 0x108, an instruction at
        // 0x104 is passed over and one at 0x108 is taken.
        if (candidate->kind() == int(TraceKind::Instruction)
            && (candidate->address() < spanStart || candidate->address() >= spanEnd)) {
            moveTo(candidate);
            return;
        }
    }
}

// Goes by the kind of the row alone, so unlike locateSource() it needs no debugger and may stop
// within the same source line.
void TraceWindow::locateInstruction(bool forward)
{
    TListViewItem *selected = asTraceRow(m_traceList->currentItem());
    if (!selected)
        return;
    for (TListViewItem *candidate = neighbour(selected, forward); candidate;
         candidate = neighbour(candidate, forward))
        if (candidate->kind() == int(TraceKind::Instruction)) {
            moveTo(candidate);
            return;
        }
}

void TraceWindow::prevPressed()
{
    locateSource(false);
}

void TraceWindow::nextPressed()
{
    locateSource(true);
}

void TraceWindow::prevIPressed()
{
    locateInstruction(false);
}

void TraceWindow::nextIPressed()
{
    locateInstruction(true);
}

void TraceWindow::exportAsText()
{
    if (m_traceList->topLevelItemCount() > 0)
        ListViewPrinter::exportToTextEditor(QStringLiteral("Trace"));
}

void TraceWindow::copyToClipboard()
{
    // The class name in the call is needed: without it, this method would call itself.
    if (m_traceList->topLevelItemCount() > 0)
        ListViewPrinter::copyToClipboard();
}

// The check mark shows what the debugger reports, not m_traceEnabled, and is off when there is no
// debugger.
void TraceWindow::addContextMenuItems(QMenu *menu)
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    QAction *enabled = menu->addAction(QStringLiteral("Enabled"), this, &TraceWindow::enabledActivated);
    enabled->setCheckable(true);
    enabled->setChecked(debugger && debugger->isTraceEnabled());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Reset"), this, &TraceWindow::resetActivated);
}

// Flips the debugger's own state and remembers the result, which restartTrace() applies again and
// the session saves. Without a debugger nothing changes, not even the remembered value.
void TraceWindow::enabledActivated()
{
    runWindowAction([this] {
        if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger()) {
            m_traceEnabled = !debugger->isTraceEnabled();
            debugger->setTraceEnabled(m_traceEnabled);
        }
    });
}

void TraceWindow::resetActivated()
{
    runWindowAction([this] {
        if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
            debugger->resetTrace();
        // Called directly and not through update(), since this code already runs inside a window
        // action. The display is refreshed even without a debugger.
        updateDisplay();
    });
}

void TraceWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    QDomElement trace = document.createElement(QStringLiteral("Trace"));
    trace.setAttribute(QStringLiteral("enabled"), m_traceEnabled ? QStringLiteral("Yes") : QStringLiteral("No"));
    element.appendChild(trace);
}

// A session without the element or attribute leaves the setting as it is; any value other than
// exactly "Yes" turns it off. Only the member is set here, and the debugger learns of it in
// restartTrace().
void TraceWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    const QDomElement trace = element.firstChildElement(QStringLiteral("Trace"));
    if (!trace.isNull() && trace.hasAttribute(QStringLiteral("enabled")))
        m_traceEnabled = trace.attribute(QStringLiteral("enabled")) == QLatin1String("Yes");
}

QWidget *makeTraceWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new TraceWindow(title, QIcon(*exceptionStatisticsPixmap()), windowName, parent, windowName);
}

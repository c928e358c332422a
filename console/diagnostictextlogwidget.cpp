/*
 * Build output enters through addPlainOutput(), which tags the log's last line with kind, slot and
 * arrival number, appends the text and then counts and filters the line. The base widget's m_lines
 * stays in arrival order and owns the lines, while m_orderedLines is a second, borrowed view
 * filled for building-thread order. The line access overrides pick between the two, so the indices
 * they take and return belong to the current order. Filter buttons, the order menu and two
 * settings change what is shown, and the locate methods walk it to highlight a diagnostic and emit
 * locateBookmark().
 */
#include "console/diagnostictextlogwidget.h"

#include "console/buildlogsettings.h"
#include "console/diagnosticfilterbuttons.h"
#include "icons/iconregistry.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/path.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/textlog/textlogwidgetscrollbar.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QSpacerItem>

#include <algorithm>

namespace {

const char *const orderKey = "Environment/Build Log/Order";
const char *const cycleKey = "Text Editor/Diagnostic Cycle Mode";

// The order the setting names: 1 "Time", 2 "Building Thread", else 0.
int orderSetting()
{
    const EnvironmentPropertyValue *value = buildlogsettings::setting(orderKey);
    const QString text = value ? value->stringValue() : QString();
    if (text == QLatin1String("Time"))
        return DiagnosticTextLogWidget::OrderByTime;
    return text == QLatin1String("Building Thread") ? DiagnosticTextLogWidget::OrderByBuildingThread
                                                    : DiagnosticTextLogWidget::NoLineOrder;
}

// A missing setting or unknown text gives NoCycleMode, which locateNext() and locatePrevious()
// treat like CycleInOrder, since they test for CycleBySeverity alone.
int cycleSetting()
{
    const EnvironmentPropertyValue *value = buildlogsettings::setting(cycleKey);
    const QString text = value ? value->stringValue() : QString();
    if (text == QLatin1String("Cycle Through Diagnostics In Order"))
        return DiagnosticTextLogWidget::CycleInOrder;
    return text == QLatin1String("Cycle Through Diagnostics By Severity") ? DiagnosticTextLogWidget::CycleBySeverity
                                                                           : DiagnosticTextLogWidget::NoCycleMode;
}

// Building-thread order: lines of different positive slots by slot, all
// others by arrival.
bool sortsBefore(const DiagnosticTextLogLine *a, const DiagnosticTextLogLine *b)
{
    if (b->buildIndex > 0 && a->buildIndex > 0 && a->buildIndex != b->buildIndex)
        return a->buildIndex < b->buildIndex;
    return a->sequence < b->sequence;
}

// The cast is unchecked and relies on createLine() making this log's lines as
// DiagnosticTextLogLine objects. A null line stays null, so callers can test the result.
DiagnosticTextLogLine *diagnosticLine(TextLogWidgetLine *line)
{
    return static_cast<DiagnosticTextLogLine *>(line);
}

} // namespace

DiagnosticTextLogWidget::DiagnosticTextLogWidget(QWidget *parent) : TextLogWidget(parent)
{
    setKeepEscapesOnCopy(false);
    setShowLineIcons(true);
    setShowLineMarkers(true);
}

DiagnosticTextLogWidget::~DiagnosticTextLogWidget() = default;

// ---- the line list in the current order

int DiagnosticTextLogWidget::lineCount() const
{
    return ordered() ? int(m_orderedLines.size()) : TextLogWidget::lineCount();
}

TextLogWidgetLine *DiagnosticTextLogWidget::line(int index) const
{
    if (!ordered())
        return TextLogWidget::line(index);
    return index >= 0 && index < int(m_orderedLines.size()) ? m_orderedLines[size_t(index)] : nullptr;
}

int DiagnosticTextLogWidget::lineIndex(const TextLogWidgetLine *line) const
{
    if (!ordered())
        return TextLogWidget::lineIndex(line);
    if (!line || !static_cast<const DiagnosticTextLogLine *>(line)->inLineOrder)
        return -1;
    const auto found = std::find(m_orderedLines.begin(), m_orderedLines.end(), line);
    return found == m_orderedLines.end() ? -1 : int(found - m_orderedLines.begin());
}

TextLogWidgetLine *DiagnosticTextLogWidget::seekLine(int index)
{
    if (!ordered())
        return TextLogWidget::seekLine(index);
    TextLogWidgetLine *found = line(index);
    if (found)
        m_orderedPosition = index;
    return found;
}

TextLogWidgetLine *DiagnosticTextLogWidget::nextLine()
{
    if (!ordered())
        return TextLogWidget::nextLine();
    if (m_orderedPosition < 0 || m_orderedPosition >= int(m_orderedLines.size()))
        return nullptr;
    // From the last entry the position moves on to the list's size and line() gives null. From
    // there both nextLine() and previousLine() return null until seekLine() sets a position again.
    return line(++m_orderedPosition);
}

TextLogWidgetLine *DiagnosticTextLogWidget::previousLine()
{
    if (!ordered())
        return TextLogWidget::previousLine();
    if (m_orderedPosition <= 0 || m_orderedPosition >= int(m_orderedLines.size()))
        return nullptr;
    return line(--m_orderedPosition);
}

void DiagnosticTextLogWidget::insertOrdered(DiagnosticTextLogLine *line)
{
    // A line entered with the order (the empty last one) moves to the place
    // its arrival number now gives it.
    removeOrdered(line);
    const auto place = std::lower_bound(m_orderedLines.begin(), m_orderedLines.end(), line, sortsBefore);
    const int index = int(place - m_orderedLines.begin());
    m_orderedLines.insert(place, line);
    line->inLineOrder = true;
    // Entries from the insertion point on moved up by one, so the position follows the line it
    // stood on. With position 4, an insert at 2 makes it 5, while an insert at 6 leaves it alone.
    // An unset position, -1, stays unset.
    if (m_orderedPosition >= index)
        ++m_orderedPosition;
}

void DiagnosticTextLogWidget::removeOrdered(TextLogWidgetLine *line)
{
    if (!diagnosticLine(line)->inLineOrder)
        return;
    diagnosticLine(line)->inLineOrder = false;
    const auto found = std::find(m_orderedLines.begin(), m_orderedLines.end(), line);
    if (found == m_orderedLines.end())
        return;
    const int index = int(found - m_orderedLines.begin());
    m_orderedLines.erase(found);
    // The walk loses its place when its own line goes; a later position shifts down, say from 5 to
    // 4 when entry 2 is removed. A line that insertOrdered() moves passes through here as well, so
    // a position on it is lost too.
    if (m_orderedPosition == index)
        m_orderedPosition = -1;
    else if (m_orderedPosition > index)
        --m_orderedPosition;
}

TextLogWidgetLines::iterator DiagnosticTextLogWidget::eraseLines(TextLogWidgetLines::iterator first,
                                                                 TextLogWidgetLines::iterator last)
{
    if (ordered()) {
        // The entries must leave the ordered list while the lines still exist, since
        // removeOrdered() reads each line's flag and the base call takes the lines away. In other
        // orders the list is empty.
        for (auto each = first; each != last; ++each)
            removeOrdered(*each);
    }
    m_removedLines += int(last - first);
    return TextLogWidget::eraseLines(first, last);
}

void DiagnosticTextLogWidget::removeFirstLine()
{
    if (m_lines.isEmpty())
        return;
    if (ordered())
        removeOrdered(m_lines.first());
    // Keeps arrival numbers growing although positions shrink: with 100 lines left and 20 removed,
    // the last line, at index 99, is numbered 99 + 1 + 20 = 120.
    ++m_removedLines;
    TextLogWidget::removeFirstLine();
}

void DiagnosticTextLogWidget::removeLastLine()
{
    // m_removedLines isn't raised, because no remaining line changes its position. If the last of
    // 5 lines goes and none were removed before, the next one echoed in its place is number 5
    // again.
    if (ordered() && !m_lines.isEmpty())
        removeOrdered(m_lines.last());
    TextLogWidget::removeLastLine();
}

void DiagnosticTextLogWidget::aboutToClearLines()
{
    // The ordered pointers have to go before the lines do. Numbering starts again from 0 removed
    // lines, and m_linesCleared tells a running addPlainOutput() that the line it holds is gone.
    forgetOrder();
    m_removedLines = 0;
    m_linesCleared = true;
}

void DiagnosticTextLogWidget::forgetOrder()
{
    // The flags are reset along with the list, because lineIndex(), isFilteredOut() and
    // removeOrdered() go by them; a stale one would claim a place the line no longer has.
    for (DiagnosticTextLogLine *each : m_orderedLines)
        each->inLineOrder = false;
    m_orderedLines.clear();
    m_orderedPosition = -1;
}

TextLogWidgetLine *DiagnosticTextLogWidget::createLine(const QString &text, TextLogStyle style)
{
    return new DiagnosticTextLogLine(text, style);
}

// ---- appending

void DiagnosticTextLogWidget::prepareLine(DiagnosticTextLogLine *line, int buildIndex, int flags,
                                          const Bookmark &diagnostic)
{
    // CommandLineFlag wins when both flags are set. The diagnostic passed in is stored for output
    // lines alone, so stepping and tooltips don't use one given with a command or always-shown
    // line.
    if (flags & CommandLineFlag)
        line->lineType = DiagnosticTextLogLine::LineTypeCommand;
    else if (flags & AlwaysShownFlag)
        line->lineType = DiagnosticTextLogLine::LineTypeAlwaysShown;
    else {
        line->lineType = DiagnosticTextLogLine::LineTypeOutput;
        line->diagnostic = diagnostic;
    }
    // Counted with the lines removed before it, so that a line echoed after
    // trimming still sorts after the older lines it follows.
    line->sequence = lineIndexInList(line) + 1 + m_removedLines;
    line->buildIndex = buildIndex;
    if (ordered())
        insertOrdered(line);
}

// Gives the arrival position in m_lines even in thread order, where lineIndex() would give the
// place in the ordered list; the arrival number must not depend on the order shown.
int DiagnosticTextLogWidget::lineIndexInList(const TextLogWidgetLine *line) const
{
    // The line being echoed is the last one or, once its text is in, the
    // one before the new empty last line: look from the end.
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        if (m_lines.at(i) == line)
            return int(i);
    }
    return -1;
}

void DiagnosticTextLogWidget::addPlainOutput(int buildIndex, const QString &text, int flags,
                                             const Bookmark &diagnostic)
{
    beginUpdate();
    // The log's last line is the empty one that takes the next text, so it is tagged first and
    // filled by appendText() afterwards, whose closing line break starts a new empty last line.
    auto *line = diagnosticLine(lastLine());
    prepareLine(line, buildIndex, flags, diagnostic);
    m_linesCleared = false;
    // Slot 2 turns "foo" into "2> foo", while slot 0 or -1 leaves it bare. The reset sequence at
    // the end keeps colours set in this text from running into the next line.
    appendText((buildIndex >= 1 ? QString::number(buildIndex) + QStringLiteral("> ") : QString()) + text
               + QStringLiteral("\x1b[0m\n"));
    if (m_linesCleared) {
        // An erase sequence in the text cleared the lines, this one with
        // them: what is left of the text stands in the line before the new
        // empty last line.
        line = m_lines.size() >= 2 ? diagnosticLine(m_lines.at(m_lines.size() - 2)) : nullptr;
        // The replacement line was made during the append and has no kind, slot or number yet.
        // Numbering has restarted, so as the first of two lines it becomes number 1.
        if (line)
            prepareLine(line, buildIndex, flags, diagnostic);
    }
    if (line && m_showFilterButtons && m_filterButtons) {
        if (m_filterButtons->countLine(line))
            verticalScrollBar()->update();
        // The empty last line it was may have been hidden by the filter:
        // the verdict on the text decides, both ways.
        const bool hidden = isFilteredOut(line);
        if (hidden != line->isHidden()) {
            // The two states differ here, so the exclusive-or flips the flag to the new verdict,
            // and the hidden count has to move with it.
            line->flags ^= TextLogWidgetLine::Hidden;
            m_hiddenLineCount += hidden ? 1 : -1;
        }
    }
    endUpdate(UpdateRanges);
}

// ---- filtering

bool DiagnosticTextLogWidget::isFilteredOut(TextLogWidgetLine *line)
{
    const DiagnosticTextLogLine *each = diagnosticLine(line);
    // This test comes first so that an always-shown line passes whatever the buttons and the text
    // filter say. After it, a button that hides the line decides before the base filter is asked.
    if (each->lineType == DiagnosticTextLogLine::LineTypeAlwaysShown || (ordered() && !each->inLineOrder))
        return false;
    if (m_filterButtons && m_filterButtons->hides(each))
        return true;
    return TextLogWidget::isFilteredOut(line);
}

void DiagnosticTextLogWidget::applyFilter()
{
    // While clearAllFilters() resets the buttons and the search box, any call this sets off is
    // turned away here, so the lines are filtered once, at the end.
    if (!m_filteringEnabled)
        return;
    TextLogWidget::applyFilter();
    updateClearFiltersButton();
    verticalScrollBar()->update();
}

void DiagnosticTextLogWidget::clearAllFilters()
{
    m_filteringEnabled = false;
    if (m_filterButtons)
        m_filterButtons->showAll();
    if (filterBox())
        filterBox()->lineEdit()->clear();
    m_filteringEnabled = true;
    applyFilter();
}

void DiagnosticTextLogWidget::updateClearFiltersButton()
{
    if (!m_clearFiltersButton)
        return;
    const bool filtered = (m_filterButtons && m_filterButtons->anyHidden())
        || (filterBox() && !filterBox()->lineEdit()->text().isEmpty());
    m_clearFiltersButton->setEnabled(filtered);
}

void DiagnosticTextLogWidget::clear()
{
    if (m_showFilterButtons && m_filterButtons)
        m_filterButtons->resetCounts();
    forgetOrder();
    verticalScrollBar()->update();
    TextLogWidget::clear();
}

// ---- the filter buttons and the order

void DiagnosticTextLogWidget::setShowFilterButtons(bool show)
{
    m_showFilterButtons = show;
    // Passing false clears the flag alone: the buttons stay, but addPlainOutput() stops counting
    // and the context menu loses its settings entries.
    if (!show || m_filterButtons)
        return;
    setTopBarVisible(true);
    makeFilterButtons();
    makeOrderButton();
    // Comes after makeOrderButton(), since setLineOrder() ticks an action and updates the button.
    // It takes effect only if setLineOrderEnabled(true) was called before, as enabling doesn't
    // apply the setting by itself.
    setLineOrder(orderSetting());
    if (EnvironmentPropertyValue *order = buildlogsettings::setting(orderKey))
        connect(order, &EnvironmentPropertyValue::changed, this, &DiagnosticTextLogWidget::lineOrderPropertyChanged);
    m_cycleMode = cycleSetting();
    if (EnvironmentPropertyValue *cycle = buildlogsettings::setting(cycleKey))
        connect(cycle, &EnvironmentPropertyValue::changed, this, &DiagnosticTextLogWidget::cycleOrderPropertyChanged);
    updateContentsMargins();
    layoutScrollBars();
    updateClearFiltersButton();
}

void DiagnosticTextLogWidget::makeFilterButtons()
{
    m_filterButtons = new DiagnosticFilterButtons(m_topBar);
    connect(m_filterButtons, &DiagnosticFilterButtons::buttonToggled, this, &DiagnosticTextLogWidget::applyFilter);
    m_topBarLayout->addWidget(m_filterButtons);
    m_topBarLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_clearFiltersButton = new StudioToolButton(m_topBar);
    m_clearFiltersButton->setAutoRaise(true);
    m_clearFiltersButton->setIcon(*clearAllFiltersIcon());
    m_clearFiltersButton->setToolTip(tr("Clear All Filters"));
    connect(m_clearFiltersButton, &QToolButton::clicked, this, &DiagnosticTextLogWidget::clearAllFilters);
    m_topBarLayout->addWidget(m_clearFiltersButton);
}

void DiagnosticTextLogWidget::makeOrderButton()
{
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    m_orderByTimeAction = new StudioAction(tr("Order By Time"), *orderByTimeIcon(), tr("Order By &Time"),
                                           QKeySequence(), this, nullptr, true);
    m_orderByBuildingThreadAction =
        new StudioAction(tr("Order By Building Thread"), *orderByBuildingThreadIcon(),
                         tr("Order By &Building Thread"), QKeySequence(), this, nullptr, true);
    connect(m_orderByTimeAction, &QAction::toggled, this, &DiagnosticTextLogWidget::setOrderByTime);
    connect(m_orderByBuildingThreadAction, &QAction::toggled, this,
            &DiagnosticTextLogWidget::setOrderByBuildingThread);
    auto *menu = new StudioPopupMenu(this);
    for (StudioAction *action : {m_orderByTimeAction, m_orderByBuildingThreadAction}) {
        group->addAction(action);
        menu->addAction(action);
    }
    m_orderButton = new StudioToolButton(m_topBar);
    m_orderButton->setAutoRaise(true);
    m_orderButton->setMenu(menu);
    m_orderButton->setIcon(*orderByTimeIcon());
    m_orderButton->setToolTip(m_orderByTimeAction->iconText());
    connect(m_orderButton, &QToolButton::clicked, m_orderButton, &StudioToolButton::openPopup);
    m_topBarLayout->addWidget(m_orderButton);
}

void DiagnosticTextLogWidget::setLineOrder(int order)
{
    if (!m_lineOrderEnabled || order == m_lineOrder)
        return;
    beginUpdate();
    forgetOrder();
    StudioAction *chosen = m_orderByTimeAction;
    if (order == OrderByBuildingThread) {
        if (m_lines.size() >= 2) {
            for (TextLogWidgetLine *each : std::as_const(m_lines)) {
                // The empty last line waiting for the next echo comes in with
                // its text, at the place its number then gives it, not
                // before every line as a blank row.
                auto *line = diagnosticLine(each);
                if (each != m_lines.last() || line->sequence >= 0 || !line->text.isEmpty())
                    insertOrdered(line);
            }
        }
        chosen = m_orderByBuildingThreadAction;
    }
    // Set once the list is complete, because ordered() switches line access over to it, and before
    // the action and setting below change. With thread order chosen, setChecked() can lead back
    // here through setOrderByBuildingThread(), and writing the setting through
    // lineOrderPropertyChanged(); both calls end at the first test, as the order already matches.
    m_lineOrder = order;
    // Lines outside the order are never hidden in it (they would count as
    // hidden rows); every line gets the filter's verdict for the new order.
    if (m_filteringEnabled)
        TextLogWidget::applyFilter();
    endUpdate(ResetSelection | UpdateRanges);
    if (chosen) {
        chosen->setChecked(true);
        m_orderButton->setIcon(chosen->icon());
        m_orderButton->setToolTip(chosen->iconText());
    }
    if (orderSetting() != m_lineOrder) {
        if (EnvironmentPropertyValue *setting = buildlogsettings::setting(orderKey)) {
            setting->setStringValue(m_lineOrder == OrderByBuildingThread ? QStringLiteral("Building Thread")
                                    : m_lineOrder == OrderByTime       ? QStringLiteral("Time")
                                                                       : QString());
        }
    }
}

void DiagnosticTextLogWidget::setOrderByTime(bool on)
{
    // The group is exclusive, so picking one action also toggles the other off. Without this test
    // the action being switched off would choose its own order again.
    if (on)
        setLineOrder(OrderByTime);
}

void DiagnosticTextLogWidget::setOrderByBuildingThread(bool on)
{
    if (on)
        setLineOrder(OrderByBuildingThread);
}

void DiagnosticTextLogWidget::lineOrderPropertyChanged()
{
    setLineOrder(orderSetting());
}

void DiagnosticTextLogWidget::cycleOrderPropertyChanged()
{
    m_cycleMode = cycleSetting();
}

void DiagnosticTextLogWidget::addContextMenuItems(QMenu *menu)
{
    if (m_showFilterButtons) {
        // The process's builder records the entries; without one, a builder
        // of this log's own.
        GUIBuilder *builder = GUIBuilder::instance();
        if (!builder) {
            if (!m_menuBuilder) {
                m_menuBuilder = new GUIBuilder();
                m_menuBuilder->setParent(this);
            }
            builder = m_menuBuilder;
        }
        for (const char *key :
             {"Environment/Build Log/Show Command Lines", "Environment/Build Log/Show Errors",
              "Environment/Build Log/Show Warnings", "Environment/Build Log/Show Notes",
              "Environment/Build Log/Show Other Lines"}) {
            if (EnvironmentPropertyValue *setting = buildlogsettings::setting(key))
                builder->addSettingToMenu(menu, setting, QString());
        }
        menu->addSeparator();
    }
    TextLogWidget::addContextMenuItems(menu);
}

// ---- diagnostics under the mouse

int DiagnosticTextLogWidget::lineEndIndex(TextLogWidgetLine *line) const
{
    // With 0 for an empty line, the test index < lineEndIndex(line) in cursorAt() and toolTipAt()
    // fails for every index from 0 on.
    if (!line || line->text.isEmpty())
        return 0;
    return indexForColumn(line, displayColumn(line, int(line->text.size()) - 1), false);
}

QCursor DiagnosticTextLogWidget::cursorAt(const Qt::KeyboardModifiers &modifiers, TextLogWidgetLine *line,
                                          int index)
{
    // Ctrl has to be the sole modifier: Ctrl+Shift falls through to the base cursor.
    if (line && diagnosticLine(line)->hasDiagnostic() && index >= 0 && modifiers == Qt::ControlModifier
        && index < lineEndIndex(line))
        return Qt::PointingHandCursor;
    return TextLogWidget::cursorAt(modifiers, line, index);
}

QString DiagnosticTextLogWidget::toolTipAt(TextLogWidgetLine *line, int index)
{
    if (line && index >= 0 && index < lineEndIndex(line)) {
        const Bookmark &diagnostic = diagnosticLine(line)->diagnostic;
        const Path path(diagnostic.url());
        if (!path.isEmpty())
            return path.toString() + QLatin1Char(':') + QString::number(diagnostic.line()) + QLatin1Char(':')
                + QString::number(diagnostic.column());
    }
    return TextLogWidget::toolTipAt(line, index);
}

void DiagnosticTextLogWidget::selectWordAt(const QPoint &position)
{
    // position.y() is a line index, not a pixel height. A null line takes the base path along with
    // lines that have no diagnostic.
    DiagnosticTextLogLine *each = diagnosticLine(line(position.y()));
    if (!each || !each->hasDiagnostic()) {
        TextLogWidget::selectWordAt(position);
        return;
    }
    // The line is under the mouse already, so it isn't scrolled. The signal follows even when the
    // line was highlighted before, so repeating the double-click announces it again.
    highlightLine(each, false);
    Q_EMIT locateBookmark(each->diagnostic);
}

// ---- stepping through the diagnostics

void DiagnosticTextLogWidget::highlightLine(DiagnosticTextLogLine *line, bool scroll)
{
    if (line == highlightedLine())
        return;
    beginUpdate();
    if (scroll)
        ensureVisible(QPoint(0, lineIndex(line)), 1);
    setHighlightedLine(line);
    endUpdate(0);
}

bool DiagnosticTextLogWidget::locate(int fromIndex, int kind, bool forward)
{
    for (TextLogWidgetLine *each = seekLine(fromIndex); each; each = forward ? nextLine() : previousLine()) {
        DiagnosticTextLogLine *found = diagnosticLine(each);
        if (found->isHidden() || !found->hasDiagnostic() || (kind != AnyKind && found->diagnostic.severity() != kind))
            continue;
        highlightLine(found, true);
        // The walk uses the log's one shared position, and it is over before the signal goes out,
        // so a slot that seeks another line can't derail it.
        Q_EMIT locateBookmark(found->diagnostic);
        return true;
    }
    return false;
}

bool DiagnosticTextLogWidget::locateNextDiagnostic(int fromIndex, int kind)
{
    return locate(fromIndex, kind, true);
}

bool DiagnosticTextLogWidget::locatePreviousDiagnostic(int fromIndex, int kind)
{
    return locate(fromIndex, kind, false);
}

bool DiagnosticTextLogWidget::locateBySeverity(bool forward)
{
    const int end = forward ? 0 : lineCount() - 1;
    auto *current = diagnosticLine(highlightedLine());
    int below = Bookmark::Fatal;
    if (current && current->hasDiagnostic()) {
        const int kind = current->diagnostic.severity();
        // Further lines of the same severity come first. On a warning, forward, the warnings after
        // it are tried, then each lower severity from the start of the log, down to Remark; errors
        // wait for a new round.
        const int from = lineIndex(current) + (forward ? 1 : -1);
        if (from >= 0 && locate(from, kind, forward))
            return true;
        below = kind - 1;
    }
    for (int kind = below; kind >= Bookmark::Remark; --kind) {
        if (locate(end, kind, forward))
            return true;
    }
    return false;
}

bool DiagnosticTextLogWidget::locateNext()
{
    bool found = false;
    if (m_cycleMode == CycleBySeverity) {
        found = locateBySeverity(true);
    } else {
        TextLogWidgetLine *current = highlightedLine();
        // The second search wraps round to the start, so a sole diagnostic that is already
        // highlighted is found and announced again.
        found = (current && locate(lineIndex(current) + 1, AnyKind, true)) || locate(0, AnyKind, true);
    }
    // In severity order this ends a round: with no line highlighted, the next call starts again at
    // Fatal.
    if (!found)
        setHighlightedLine(nullptr);
    return found;
}

bool DiagnosticTextLogWidget::locatePrevious()
{
    bool found = false;
    if (m_cycleMode == CycleBySeverity) {
        found = locateBySeverity(false);
    } else {
        TextLogWidgetLine *current = highlightedLine();
        const int from = current ? lineIndex(current) - 1 : -1;
        found = (from >= 0 && locate(from, AnyKind, false)) || locate(lineCount() - 1, AnyKind, false);
    }
    if (!found)
        setHighlightedLine(nullptr);
    return found;
}

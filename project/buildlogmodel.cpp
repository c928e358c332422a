/*
 * Owns the tree of log entries and keeps it in step with the text lines, the navigation list and
 * the remarks waiting per builder. A line of tool output is first echoed to the text, then parsed;
 * a diagnostic becomes an entry through newEntry() and is counted in every group above it by
 * countUp(). Ending a group settles its status and icon and registers the located entries for
 * navigation. Views learn of each step through signals: an entry is announced while still blank
 * and reported as changed once filled. Deleting single entries has to pass through forgetEntry(),
 * since the model keeps plain pointers to them.
 */
#include "project/buildlogmodel.h"

#include "project/linetracker.h"
#include "support/path.h"

#include <QStringList>

#include <algorithm>
#include <charconv>

namespace {

const QString idleText = QStringLiteral("Idle");

// Looks at direct children only. A deeper failure climbs level by level, as endGroup() and
// terminated() fail a group that has a failed child, so inner groups should be ended before outer
// ones.
bool hasFailedStep(const BuildLogEntry &group)
{
    return std::any_of(group.children().begin(), group.children().end(),
                       [](const auto &child) { return child->isFailed(); });
}

// "<file>(<line>):" before the title of a result row.
QString resultPrefix(const Bookmark &location)
{
    return normalisedPath(location.url()) + QLatin1Char('(') + QString::number(location.line()) + QStringLiteral("):");
}

BuildLogIcon messageIcon(int flags)
{
    // The kind shares the word with style bits, so it must be masked out before it is compared.
    switch (flags & BuildLogFlag::KindMask) {
    case BuildLogFlag::Message:
        return (flags & BuildLogFlag::ApplicationFont) ? BuildLogIcon::AlignLeft : BuildLogIcon::GreenDot;
    case BuildLogFlag::Note: return BuildLogIcon::Note;
    case BuildLogFlag::Warning: return BuildLogIcon::Warning;
    case BuildLogFlag::Error:
    case BuildLogFlag::Fatal: return BuildLogIcon::Error;
    default: return BuildLogIcon::Blank; // remarks and unknown kinds show none
    }
}

} // namespace

BuildLogModel::BuildLogModel(QObject *parent)
    : QObject(parent),
      m_lineTracker(new FileLineTracker(false, this, QStringLiteral("output-log-file-line-tracker")))
{
    setParserFactory(nullptr);
}

BuildLogModel::~BuildLogModel() = default;

// ---- groups

void BuildLogModel::beginGroup(const QString &title)
{
    beginGroup(title, 0, -1);
}

BuildLogEntry *BuildLogModel::beginGroup(const QString &text, int flags)
{
    return beginGroup(text, flags, -1);
}

BuildLogEntry *BuildLogModel::beginGroup(const QString &text, int flags, int builderNumber)
{
    // The new group goes under the current one and then becomes current itself, so two calls in a
    // row nest: the second group is a child of the first.
    BuildLogEntry *entry = openGroup(m_currentGroup, text, flags, builderNumber);
    m_currentGroup = entry;
    applyFill(entry, flags);
    return entry;
}

BuildLogEntry *BuildLogModel::beginGroup(BuildLogEntry *parent, const QString &text, int flags)
{
    return beginGroup(parent, text, flags, -1);
}

BuildLogEntry *BuildLogModel::beginGroup(BuildLogEntry *parent, const QString &text, int flags, int builderNumber)
{
    // Leaves m_currentGroup alone, so a group opened under a given parent does not catch messages
    // meant for the current one; it has to be ended by its entry.
    return openGroup(parent, text, flags, builderNumber);
}

BuildLogEntry *BuildLogModel::openGroup(BuildLogEntry *parent, const QString &text, int flags, int builderNumber)
{
    // The title goes to the text before the row exists. The number -1 of the shorter overloads
    // gives a line without a builder prefix.
    if (flags & BuildLogFlag::Echo)
        addPlainOutput(builderNumber, text, flags, Bookmark());
    BuildLogEntry *entry = newEntry(parent);
    entry->setText(text);
    entry->setFlags(unsigned(flags));
    // Set last, because a new entry has counted nothing and updateIcon() would leave it blank.
    entry->setIcon(BuildLogIcon::GreenDot);
    Q_EMIT entryChanged(entry);
    return entry;
}

void BuildLogModel::endGroup()
{
    endGroup(QString(), QString());
}

void BuildLogModel::endGroup(const QString &result)
{
    endGroup(result, QString());
}

void BuildLogModel::endGroup(const QString &result, const QString &badge)
{
    // Remembered here because the parent becomes current only after the group has ended. Ending a
    // top-level group leaves no current group, and a further call then does nothing, its result
    // text included.
    BuildLogEntry *group = m_currentGroup;
    endGroup(group, result, badge);
    if (group)
        m_currentGroup = group->parent();
}

void BuildLogModel::endGroup(BuildLogEntry *entry)
{
    endGroup(entry, QString(), QString());
}

void BuildLogModel::endGroup(BuildLogEntry *entry, const QString &result)
{
    endGroup(entry, result, QString());
}

void BuildLogModel::endGroup(BuildLogEntry *entry, const QString &result, const QString &badge)
{
    if (!entry)
        return;
    // A group that counts errors, or one of whose steps failed, failed; one
    // whose steps were stopped (another slot's failure ended the build)
    // did not succeed either, although it reported no error of its own.
    const bool stopped = std::any_of(entry->children().begin(), entry->children().end(), [](const auto &child) {
        return child->flags() & BuildLogFlag::Terminated;
    });
    // The order ranks the outcomes: failed before stopped before completed. If failItem() or
    // cancelItem() has ended the entry already, whichever branch is taken changes nothing.
    if (entry->errorCount() > 0 || hasFailedStep(*entry))
        entry->fail();
    else if (stopped)
        entry->terminate();
    else
        entry->complete();
    if (!result.isEmpty()) {
        // Replaces the status just given, so a result such as "3 files built" is shown instead of
        // "Completed" or "Failed".
        entry->setStatusText(result);
        // Both numbers must be read before the append, since textChanged() works by comparing them
        // with the state afterwards.
        const int before = m_text.count();
        const qint64 droppedBefore = m_text.droppedLines();
        m_text.append(QString(result + QLatin1Char('\n')));
        textChanged(before, droppedBefore);
    }
    // A null badge leaves the old one, while an empty but non-null one clears it. "%1" stands for
    // the number of direct children: "%1 items" on a group with three rows becomes "3 items".
    if (!badge.isNull())
        entry->setBadgeText(QString(badge).replace(QStringLiteral("%1"), QString::number(entry->childCount())));
    // Must follow the ending above, since the icon depends on the Terminated bit that fail() and
    // terminate() set.
    showEndIcon(entry);
    Q_EMIT entryChanged(entry);
    registerLocations(entry);
}

// A card keeps its own mark; a step shows how it ended.
void BuildLogModel::showEndIcon(BuildLogEntry *entry)
{
    if (entry->parent() && entry->ownIcon().isEmpty())
        entry->chooseGroupIcon();
}

void BuildLogModel::endGroup(BuildLogEntry *entry, const Bookmark &location)
{
    if (!entry)
        return;
    endGroup(entry, QString(), QString());
    // A group with rows must not be given a location: registerFrom() takes a located entry itself
    // and does not walk below it, so its rows would be left out of the navigation list.
    if (entry->childCount() == 0) {
        entry->setLocation(location);
        Q_EMIT entryChanged(entry);
    }
}

// ---- messages

void BuildLogModel::addMessage(const QString &text)
{
    addMessage(0, m_currentGroup, text, 0);
}

BuildLogEntry *BuildLogModel::addMessage(const QString &text, int flags)
{
    return addMessage(0, m_currentGroup, text, flags);
}

BuildLogEntry *BuildLogModel::addMessage(int builderNumber, BuildLogEntry *parent, const QString &text, int flags)
{
    // A running step's sign of life, never a message.
    if (text == idleText)
        return parent;
    // The text line is written first and carries a location that holds nothing but the kind.
    if (flags & BuildLogFlag::Echo) {
        Bookmark location;
        location.setSeverity(flags & BuildLogFlag::KindMask);
        addPlainOutput(builderNumber, text, flags, location);
    }
    BuildLogEntry *entry = newEntry(parent);
    entry->setText(text);
    entry->setFlags(unsigned(flags));
    // An empty location still marks the row as located, which keeps pruneFrom() from deleting it
    // as an empty group. It must be stored before the row is counted, because count() writes the
    // kind into the location and this call would wipe it out.
    entry->setLocation(Bookmark());
    entry->setIcon(messageIcon(flags));
    // Counting starts at the parent, so a row inside a group keeps its own counters at zero.
    if (!(flags & BuildLogFlag::NoCount)) {
        countUp(parent, flags & BuildLogFlag::KindMask);
        // A warning or an error with no group to count it is counted in
        // its own row: the log's totals (and the status bar's counts) hold
        // it, as they hold one of a build step.
        if (entry->isTopLevelDiagnostic())
            entry->count(flags & BuildLogFlag::KindMask);
    }
    if (flags & BuildLogFlag::Complete)
        entry->complete();
    applyFill(entry, flags);
    Q_EMIT entryChanged(entry);
    return entry;
}

BuildLogEntry *BuildLogModel::addCompleted(BuildLogEntry *parent, const QString &text, int flags)
{
    BuildLogEntry *entry = addMessage(0, parent, text, flags);
    // "Idle" answers the parent without adding: nothing to complete then.
    if (!entry || entry == parent)
        return entry;
    // Has no effect when the Complete flag made addMessage() end the entry already. The status
    // becomes the kind's name for a warning or an error and "Completed" for the rest.
    entry->complete();
    Q_EMIT entryChanged(entry);
    return entry;
}

void BuildLogModel::addError(const QString &text)
{
    addError(m_currentGroup, text, 0);
}

BuildLogEntry *BuildLogModel::addError(const QString &text, int flags)
{
    return addError(m_currentGroup, text, flags);
}

BuildLogEntry *BuildLogModel::addError(BuildLogEntry *parent, const QString &text, int flags)
{
    // The kind is merged in with OR, so the flags passed must not bring a kind of their own; the
    // two would mix into another number.
    return addCompleted(parent, text, flags | BuildLogFlag::Error);
}

void BuildLogModel::addWarning(const QString &text)
{
    addWarning(text, 0);
}

BuildLogEntry *BuildLogModel::addWarning(const QString &text, int flags)
{
    return addCompleted(m_currentGroup, text, flags | BuildLogFlag::Warning);
}

void BuildLogModel::addNote(const QString &text)
{
    addNote(text, 0);
}

BuildLogEntry *BuildLogModel::addNote(const QString &text, int flags)
{
    return addCompleted(m_currentGroup, text, flags | BuildLogFlag::Note);
}

BuildLogEntry *BuildLogModel::addSuccess(const QString &text)
{
    return addSuccess(text, 0);
}

BuildLogEntry *BuildLogModel::addSuccess(const QString &text, int flags)
{
    return addCompleted(m_currentGroup, text, flags);
}

BuildLogEntry *BuildLogModel::addSuccess(const QString &text, int flags, const QDateTime &start, int steps)
{
    BuildLogEntry *entry = addMessage(0, m_currentGroup, text, flags);
    if (!entry || entry == m_currentGroup)
        return entry;
    // The row stands for a task that has already run. complete() stamps the current time as the
    // last update, so start and update together span the task, and all its steps count as done.
    entry->setStartTime(start);
    entry->setTotalSteps(steps);
    entry->setDoneSteps(steps);
    entry->complete();
    Q_EMIT entryChanged(entry);
    return entry;
}

// Counts in the given entry and in each one above it, which is why a top-level entry's counters
// cover its whole subtree. A null start counts nowhere.
void BuildLogModel::countUp(BuildLogEntry *from, int kind)
{
    for (BuildLogEntry *entry = from; entry; entry = entry->parent()) {
        entry->count(kind);
        Q_EMIT entryChanged(entry);
    }
}

void BuildLogModel::applyFill(BuildLogEntry *entry, int flags)
{
    // With both bits set the success fill wins; with neither the entry keeps the fill it has.
    if (flags & BuildLogFlag::SuccessFill)
        entry->setFill(35);
    else if (flags & BuildLogFlag::FailureFill)
        entry->setFill(37);
}

// ---- tool output

void BuildLogModel::setParser(DiagnosticParser *parser)
{
    // The model owns the parser. Without this test, handing in the one already held would delete
    // it and leave the model with a dangling pointer.
    if (parser != m_parser.get())
        m_parser.reset(parser);
}

BuildLogEntry *BuildLogModel::processOutput(const QString &line, bool errorOutput)
{
    return processOutput(0, m_parser.get(), m_currentGroup, line, errorOutput);
}

BuildLogEntry *BuildLogModel::processOutput(int builderNumber, DiagnosticParser *parser, BuildLogEntry *parent,
                                            const QString &line, bool errorOutput)
{
    // Echoed before anything is decided, so the text shows every line, including those that the
    // parser ignores or that arrive without a parser.
    echoLine(builderNumber, line, 0, nullptr);
    if (!parser || parser->ignoreLine(line))
        return nullptr;
    Bookmark location;
    // Nothing is added for a line that yields no diagnostic; the caller gets null, although the
    // line is in the text.
    if (!parser->parse(line, location, errorOutput))
        return nullptr;
    return addProcessedOutput(builderNumber, parent, location);
}

BuildLogEntry *BuildLogModel::addProcessedOutput(int builderNumber, BuildLogEntry *parent,
                                                 const Bookmark &location)
{
    // Where the row is placed and where it is counted can differ: `under` is the place, `parent`
    // the start of the counting.
    BuildLogEntry *under = parent;
    if (parent && location.severity() == Bookmark::Note) {
        // The tool's own lines shown between (a source excerpt) keep the
        // note with its diagnostic.
        BuildLogEntry *last = nullptr;
        // Goes from the newest row backwards, skipping the unparsed ones, and the first other row
        // decides. For an error, two excerpt rows and a note, the note lands below the error. A
        // second note finds the same error again, since the first sits below it and not beside it.
        for (auto it = parent->children().rbegin(); it != parent->children().rend() && !last; ++it) {
            if (!((*it)->flags() & BuildLogFlag::Unparsed))
                last = it->get();
        }
        if (last && (last->locationKind() == Bookmark::Error
                     || last->locationKind() == Bookmark::Warning))
            under = last;
    }
    BuildLogEntry *entry = newEntry(under);
    if (parent && location.title().startsWith(QLatin1StringView("Info:"))
        && parent->messageText().startsWith(QLatin1StringView("Linking"))) {
        // Starts above the linking step, so the groups around it open while the step itself stays
        // as it was.
        for (BuildLogEntry *ancestor = parent->parent(); ancestor; ancestor = ancestor->parent())
            setOpen(ancestor, true);
    }
    // A remark comes before the diagnostic it belongs to, so it waits as a row of its own. The
    // waiting list is kept per builder number, which keeps the remarks of one slot away from the
    // diagnostics of another.
    if (location.severity() == Bookmark::Remark)
        m_pendingRemarks[builderNumber].push_back(entry);
    else
        adoptPendingRemarks(builderNumber, entry);
    entry->setWrap(true);
    Bookmark stored = location;
    // Category and time go into a copy; the caller's location stays as it was passed in.
    stored.setCategory(QStringLiteral("Build Results"));
    stored.setCreated(QDateTime::currentDateTimeUtc());
    // Its identity is made when the record is first asked for
    // (BuildLogEntry::location): most of a large build's never are.
    entry->setText(location.title());
    entry->setLocation(stored);
    entry->count(location.severity());
    // Starting at `under` would do harm: count() would overwrite the error's location kind with
    // that of the note, and the next note would no longer be placed below that error.
    countUp(parent, location.severity()); // a note's warning or error is not counted
    // Only a place with a file, a kind and a real line number can move when the file is edited.
    if (!location.url().isEmpty() && location.severity() > 0 && location.line() > 0)
        m_lineTracker->track(Path(location.url()), location.line());
    // Both signals wait until the entry is filled and counted, since entryAdded was sent while it
    // was still blank.
    Q_EMIT entryChanged(entry);
    Q_EMIT diagnosticAdded(entry);
    return entry;
}

// The remarks of the slot become children of the entry: each is made anew
// under it and the waiting one deleted. A remark that was already on the
// navigation list hands its place to its copy.
void BuildLogModel::adoptPendingRemarks(int builderNumber, BuildLogEntry *entry)
{
    const auto found = m_pendingRemarks.find(builderNumber);
    if (found == m_pendingRemarks.end())
        return;
    // Taken out of the map before the loop, because removeEntry() leads to forgetEntry(), which
    // erases the remark from the lists in the map. Walking the list in place would change it
    // during the loop.
    const std::vector<BuildLogEntry *> remarks = std::move(found->second);
    m_pendingRemarks.erase(found);
    for (BuildLogEntry *remark : remarks) {
        BuildLogEntry *copy = newEntry(entry);
        copy->setText(remark->messageText());
        copy->setLocation(remark->location());
        // Counts in the copy alone. The groups above counted the remark when it arrived, and
        // countUp() would count it twice.
        copy->count(remark->locationKind());
        if (remark->navigationIndex() >= 0) {
            copy->setNavigationIndex(remark->navigationIndex());
            // Has to happen before the removal below, as removeEntry() does not touch the
            // navigation list and the slot would point to a deleted entry. Reusing the slot also
            // leaves the indexes of all other entries valid.
            m_navigation[size_t(remark->navigationIndex())] = copy;
            Q_EMIT entryLocated(copy);
        }
        Q_EMIT entryChanged(copy);
        removeEntry(remark);
    }
}

void BuildLogModel::addPlainOutput(int builderNumber, const QString &text)
{
    addPlainOutput(builderNumber, text, 0, Bookmark());
}

void BuildLogModel::addPlainOutput(int builderNumber, const QString &text, int flags)
{
    addPlainOutput(builderNumber, text, flags, Bookmark());
}

void BuildLogModel::addPlainOutput(int builderNumber, const QString &text, int flags,
                                   const Bookmark &location, DiagnosticToolKind)
{
    echoLine(builderNumber, text, flags, &location);
}

void BuildLogModel::echoLine(int builderNumber, QStringView text, int flags, const Bookmark *location)
{
    // The reset keeps a colour the tool set from leaking into the next line.
    static const QLatin1StringView reset("\x1b[0m");
    char prefix[16];
    qsizetype prefixLength = 0;
    // Builder 3 gives "3> ", while 0 and negative numbers give no prefix. The two places held back
    // from to_chars() are for "> "; an int of ten digits plus these two fits in the buffer.
    if (builderNumber >= 1) {
        const auto written = std::to_chars(prefix, prefix + sizeof prefix - 2, builderNumber);
        written.ptr[0] = '>';
        written.ptr[1] = ' ';
        prefixLength = written.ptr + 2 - prefix;
    }
    // A line flagged both as command and as summary counts as a command.
    const int kind = flags & BuildLogFlag::CommandLine   ? BuildLogTextLine::Command
                     : flags & BuildLogFlag::SummaryLine ? BuildLogTextLine::Summary
                                                         : BuildLogTextLine::Output;
    // Command and summary lines leave the open line's location alone. For output a null location
    // clears it, so that the line does not inherit the place of an earlier one.
    if (kind == BuildLogTextLine::Output) {
        if (location)
            m_text.openLine().setLocation(*location);
        else
            m_text.openLine().clearLocation();
    }
    const int before = m_text.count();
    const qint64 droppedBefore = m_text.droppedLines();
    const QLatin1StringView prefixText(prefix, prefixLength);
    // The pieces are offered separately first, which spares building a joined string. If they are
    // not taken that way, the same line is put together in m_echo, which resize(0) empties without
    // giving up its memory.
    if (!m_text.appendWholeLine(prefixText, text, reset, builderNumber, kind)) {
        m_echo.resize(0);
        m_echo += prefixText;
        m_echo += text;
        m_echo += reset;
        m_echo += QLatin1Char('\n');
        m_text.appendLine(m_echo, builderNumber, kind);
    }
    textChanged(before, droppedBefore);
}

void BuildLogModel::textChanged(int countBefore, qint64 droppedBefore)
{
    // Views hear of the dropped lines first, so they can discard these before they read the new
    // ones.
    if (m_text.droppedLines() != droppedBefore)
        Q_EMIT textLinesDropped();
    // The count alone is not enough: with the text at its limit, one line added and one dropped
    // leaves, say, 1000 lines before and after, and only the number of dropped lines shows the
    // change.
    if (m_text.count() != countBefore || m_text.droppedLines() != droppedBefore)
        Q_EMIT textLinesAppended();
}

BuildLogEntry *BuildLogModel::addResult(const Bookmark &location, int flags)
{
    return addResult(m_currentGroup, location, flags, -1, 0);
}

BuildLogEntry *BuildLogModel::addResult(const Bookmark &location, int flags, int start, int length)
{
    BuildLogEntry *entry = addResult(m_currentGroup, location, flags, -1, 0);
    // The row was added without a highlight, so the shift past the prefix that the other overload
    // applies has to be repeated here.
    const int shift = (flags & BuildLogFlag::ResultRow) ? int(resultPrefix(location).size()) : 0;
    entry->setHighlight(start + shift, length, resultHighlightColor);
    Q_EMIT entryChanged(entry);
    return entry;
}

BuildLogEntry *BuildLogModel::addResult(BuildLogEntry *parent, const Bookmark &location, int flags,
                                        int start, int length)
{
    BuildLogEntry *entry = newEntry(parent);
    entry->setLocation(location);
    QString text = location.title();
    if (flags & BuildLogFlag::ResultRow) {
        const QString prefix = resultPrefix(location);
        text.prepend(prefix);
        // The start counts from the title, not from the row's text. A prefix "a.cpp(12):" has 10
        // characters, so a match at 4 is marked at 14. An unset start is shifted as well, which
        // does not matter as its length is 0.
        start += int(prefix.size());
    }
    entry->setText(text);
    entry->setFlags(unsigned(flags));
    entry->setHighlight(start, length, resultHighlightColor);
    m_lineTracker->track(Path(location.url()), location.line());
    entry->count(location.severity());
    countUp(parent, location.severity());
    // A result can be navigated to at once, whereas a diagnostic joins the list when a group is
    // ended. registerFrom() later passes over the result because it has an index by then.
    appendToNavigation(entry);
    Q_EMIT entryChanged(entry);
    return entry;
}

// ---- entries

BuildLogEntry *BuildLogModel::newEntry(BuildLogEntry *parent)
{
    auto owned = std::make_unique<BuildLogEntry>(parent);
    BuildLogEntry *entry = owned.get();
    if (parent) {
        // The subtrees around it must be walked again when they end.
        for (BuildLogEntry *up = parent; up && up->m_subtreeRegistered; up = up->parent())
            up->m_subtreeRegistered = false;
        // The entry is in the tree before the signal goes out, so a view can find its place.
        // Entries below a parent never move the selection.
        parent->m_children.push_back(std::move(owned));
        Q_EMIT entryAdded(entry);
        return entry;
    }
    // Must be worked out before the entry is added, since it would then be the lowest one itself.
    // The selection follows new top-level entries only while nothing is selected or the lowest
    // visible row is; one placed further up stays where it is.
    const bool follow = !m_selected || m_selected == lowestVisibleEntry();
    m_topLevel.push_back(std::move(owned));
    Q_EMIT entryAdded(entry);
    // Sent after entryAdded, so that views know the row before they are told it is selected.
    if (follow)
        setSelectedEntry(entry);
    return entry;
}

BuildLogEntry *BuildLogModel::lowestVisibleEntry() const
{
    BuildLogEntry *entry = m_topLevel.empty() ? nullptr : m_topLevel.back().get();
    // Goes down through open groups only; a closed one hides its rows and is itself the answer.
    while (entry && entry->isOpen() && entry->childCount() > 0)
        entry = entry->lastChild();
    return entry;
}

void BuildLogModel::setSelectedEntry(BuildLogEntry *entry)
{
    if (entry == m_selected)
        return;
    m_selected = entry;
    Q_EMIT selectionChanged(entry);
}

void BuildLogModel::terminated(BuildLogEntry *entry)
{
    if (!entry)
        return;
    // A step stopped after its tool reported errors failed all the same,
    // and so did a project one of whose steps failed.
    if (entry->errorCount() > 0 || hasFailedStep(*entry))
        entry->fail();
    else
        entry->terminate();
    // An entry that had ended before keeps its status, but its icon is chosen again and the change
    // is reported in either case.
    showEndIcon(entry);
    Q_EMIT entryChanged(entry);
}

void BuildLogModel::failItem(BuildLogEntry *entry)
{
    if (!entry)
        return;
    entry->fail();
    Q_EMIT entryChanged(entry);
    // Without an error of its own the step shows what its tool printed.
    if (entry->errorCount() == 0)
        addUnparsedRows(entry, m_unparsed.failed(entry));
}

void BuildLogModel::cancelItem(BuildLogEntry *entry)
{
    if (!entry)
        return;
    entry->cancel();
    Q_EMIT entryChanged(entry);
}

void BuildLogModel::setGradient(BuildLogEntry *entry, int fill)
{
    if (!entry)
        return;
    entry->setFill(fill);
    Q_EMIT entryChanged(entry);
}

void BuildLogModel::setPixmap(BuildLogEntry *entry, const QString &iconKey)
{
    if (!entry)
        return;
    entry->setOwnIcon(iconKey);
    // With a key set this changes nothing. After an empty key it lets the counters choose again,
    // and the old icon stays if nothing was counted.
    entry->updateIcon();
    Q_EMIT entryChanged(entry);
}

void BuildLogModel::setOpen(BuildLogEntry *entry, bool open)
{
    if (!entry || entry->isOpen() == open)
        return;
    entry->setOpen(open);
    Q_EMIT entryChanged(entry);
}

int BuildLogModel::errorCount() const
{
    // Reads the first top-level entry only, whose counter includes everything below it.
    // collectTotals() is the one that adds up all top-level entries.
    return m_topLevel.empty() ? 0 : m_topLevel.front()->errorCount();
}

int BuildLogModel::warningCount() const
{
    return m_topLevel.empty() ? 0 : m_topLevel.front()->warningCount();
}

int BuildLogModel::noteCount() const
{
    return m_topLevel.empty() ? 0 : m_topLevel.front()->noteCount();
}

void BuildLogModel::setTotalSteps(BuildLogEntry *entry, int count)
{
    // The signal goes out only on a real change, so progress reported twice with the same number
    // causes no repaint.
    if (entry && entry->setTotalSteps(count))
        Q_EMIT entryChanged(entry);
}

void BuildLogModel::setTargetText(BuildLogEntry *entry, const QString &text)
{
    if (!entry || entry->targetText() == text)
        return;
    entry->setTargetText(text);
    Q_EMIT entryChanged(entry);
}

void BuildLogModel::resetSteps(BuildLogEntry *entry, int count)
{
    if (!entry)
        return;
    entry->resetSteps(count);
    Q_EMIT entryChanged(entry);
}

void BuildLogModel::setDoneSteps(BuildLogEntry *entry, int count)
{
    if (entry && entry->setDoneSteps(count))
        Q_EMIT entryChanged(entry);
}

void BuildLogModel::stepDone(BuildLogEntry *entry)
{
    if (entry && entry->stepDone())
        Q_EMIT entryChanged(entry);
}

void BuildLogModel::animateItem(BuildLogEntry *entry)
{
    if (!entry)
        return;
    entry->animate();
    Q_EMIT entryChanged(entry);
}

std::vector<std::unique_ptr<BuildLogEntry>> &BuildLogModel::siblings(BuildLogEntry *entry)
{
    // Gives the list that owns the entry, which is the one to erase from; top-level entries have
    // no parent and belong to the model itself.
    return entry->parent() ? entry->parent()->m_children : m_topLevel;
}

// Deletes an entry (and what is below it) after telling the views, and
// forgets every pointer the model kept to it.
void BuildLogModel::removeEntry(BuildLogEntry *entry)
{
    // Views are told while the entry and its children still exist, then the model drops its
    // pointers, and only the erase destroys them.
    Q_EMIT entryAboutToBeRemoved(entry);
    forgetEntry(entry);
    auto &level = siblings(entry);
    // Searches from the end, where recent entries are. A reverse iterator's base() is one place
    // behind its element, hence the std::next() before converting: for the last element this gives
    // end() - 1.
    const auto found = std::find_if(level.rbegin(), level.rend(), [entry](const auto &e) { return e.get() == entry; });
    if (found != level.rend())
        level.erase(std::next(found).base());
}

void BuildLogModel::forgetEntry(const BuildLogEntry *entry)
{
    // Children first, so that the current group climbs out of the subtree. If B below A is current
    // and A is deleted, B hands over to A and A then to its own parent.
    for (const auto &child : entry->children())
        forgetEntry(child.get());
    if (m_currentGroup == entry)
        m_currentGroup = entry->parent();
    if (m_selected == entry)
        setSelectedEntry(nullptr);
    for (auto &[builder, remarks] : m_pendingRemarks)
        std::erase(remarks, entry);
    m_unparsed.forget(entry);
}

// ---- navigation

void BuildLogModel::appendToNavigation(BuildLogEntry *entry)
{
    // The index is the entry's position in the list; adoptPendingRemarks() uses it to find the
    // slot to hand over.
    entry->setNavigationIndex(int(m_navigation.size()));
    m_navigation.push_back(entry);
    Q_EMIT entryLocated(entry);
}

bool BuildLogModel::firstLocation(Bookmark &location)
{
    m_locationCursor = 0;
    return nextLocation(location);
}

bool BuildLogModel::nextLocation(Bookmark &location)
{
    // At the end of the list, or when it is empty, the caller's location is left untouched.
    if (m_locationCursor < 0 || size_t(m_locationCursor) >= m_navigation.size())
        return false;
    location = m_navigation[size_t(m_locationCursor++)]->location();
    return true;
}

void BuildLogModel::registerLocations(BuildLogEntry *entry)
{
    if (!entry)
        return;
    auto &level = siblings(entry);
    // Looks for the entry from the end, as it is mostly a recent one. The test decrements after
    // comparing, so the unsigned index never runs below zero inside the loop.
    for (size_t i = level.size(); i-- > 0;) {
        if (level[i].get() == entry) {
            // Covers the entry and the siblings after it, not those before it.
            registerFrom(level, i);
            return;
        }
    }
}

// Each located entry joins the list once; a subtree walked before is not
// walked again until something is added below it.
void BuildLogModel::registerFrom(std::vector<std::unique_ptr<BuildLogEntry>> &level, size_t start)
{
    for (size_t i = start; i < level.size(); ++i) {
        BuildLogEntry *entry = level[i].get();
        // What lies below a located entry is not walked, so a note under an error does not join
        // the list here. The others join in the order the log shows them, parents' order before
        // that of later siblings.
        if (entry->isLocated()) {
            if (entry->navigationIndex() < 0)
                appendToNavigation(entry);
        } else if (!entry->m_subtreeRegistered) {
            registerFrom(entry->m_children, 0);
            // Holds until newEntry() adds something below and clears the mark, which spares
            // walking large finished groups again each time a group ends.
            entry->m_subtreeRegistered = true;
        }
    }
}

std::vector<BuildLogEntry *> BuildLogModel::pendingRemarks(int builderNumber) const
{
    const auto found = m_pendingRemarks.find(builderNumber);
    return found == m_pendingRemarks.end() ? std::vector<BuildLogEntry *>() : found->second;
}

bool BuildLogModel::hasPendingRemarks() const
{
    // Slots whose remarks were all deleted stay in the map with an empty list, so the presence of
    // a slot says nothing.
    return std::any_of(m_pendingRemarks.begin(), m_pendingRemarks.end(),
                       [](const auto &slot) { return !slot.second.empty(); });
}

int BuildLogModel::currentLine(const Path &path, int reportedLine) const
{
    return m_lineTracker->line(path, reportedLine);
}

void BuildLogModel::fileLinesChanged(const Path &path, int line, int delta)
{
    m_lineTracker->changed(path, line, delta);
}

// ---- whole log

void BuildLogModel::clear()
{
    m_lineTracker->clear();
    // The plain pointers go before the entries they point to. The selection is reset without its
    // own signal; views get the single one at the end, when everything is empty and consistent.
    m_currentGroup = nullptr;
    m_selected = nullptr;
    m_topLevel.clear();
    m_text.clear();
    m_navigation.clear();
    m_pendingRemarks.clear();
    m_unparsed.clear();
    m_navigationIndex = -1;
    m_locationCursor = 0;
    Q_EMIT cleared();
}

QString BuildLogModel::copyAllText() const
{
    QStringList lines;
    // The lambda gets itself as an argument because it cannot refer to itself by name while it is
    // being defined.
    const auto walk = [&lines](const auto &self, const std::vector<std::unique_ptr<BuildLogEntry>> &level,
                               int depth) -> void {
        for (const auto &entry : level) {
            // Two spaces per level: a row inside a step of a project, at depth 2, is indented by
            // four.
            lines.append(QString(depth * 2, QLatin1Char(' ')) + entry->messageText());
            self(self, entry->children(), depth + 1);
        }
    };
    walk(walk, m_topLevel, 0);
    return lines.join(QLatin1Char('\n'));
}

int BuildLogModel::collectTotals(int &errors, int &warnings, int &notes)
{
    errors = warnings = notes = 0;
    // Top-level entries are enough, since each one already includes the counts from below it.
    for (const auto &entry : m_topLevel) {
        errors += entry->errorCount();
        warnings += entry->warningCount();
        notes += entry->noteCount();
    }
    // Taken before the pruning, so the answer includes top-level entries that are removed just
    // after. The sums are complete by then as well.
    const int count = int(m_topLevel.size());
    if (!m_topLevel.empty())
        pruneEmpty(m_topLevel.front().get());
    return count;
}

void BuildLogModel::pruneEmpty(BuildLogEntry *entry)
{
    if (!entry)
        return;
    auto &level = siblings(entry);
    for (size_t i = 0; i < level.size(); ++i) {
        if (level[i].get() == entry) {
            // Prunes the entry and the siblings after it; started with the first top-level entry,
            // this covers the whole log.
            pruneFrom(level, i);
            return;
        }
    }
}

void BuildLogModel::pruneFrom(std::vector<std::unique_ptr<BuildLogEntry>> &level, size_t start)
{
    size_t i = start;
    while (i < level.size()) {
        BuildLogEntry *entry = level[i].get();
        // Keeps rows with a location and groups with children, and looks below both. A group that
        // loses its last child in this pass is kept, because it was judged before its children
        // were pruned.
        if (entry->isLocated() || entry->childCount() > 0) {
            pruneFrom(entry->m_children, 0);
            ++i;
            continue;
        }
        Q_EMIT entryAboutToBeRemoved(entry);
        forgetEntry(entry);
        // The next entry moves into this position, so the index is not advanced.
        level.erase(level.begin() + qsizetype(i));
    }
}

void BuildLogModel::setTextBudget(qint64 characters)
{
    const int before = m_text.count();
    const qint64 droppedBefore = m_text.droppedLines();
    // A smaller budget can drop lines at once, which is why the same comparison is made here as
    // after an append.
    m_text.setBudget(characters);
    textChanged(before, droppedBefore);
}

// ---- the commands of build slots and the build as a whole

void BuildLogModel::buildProgress(int done, int total)
{
    // Stored before the signal, so that a receiver asking the model finds the new numbers.
    m_progressDone = done;
    m_progressTotal = total;
    Q_EMIT buildProgressChanged(done, total);
}


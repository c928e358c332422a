// Stepping through the build log's diagnostics: in list order or by
// severity, on the tree or the text page, with every location's line
// corrected for the edits made since the build; and the margin tips.

#include "build/buildlog.h"

#include "build/buildhost.h"
#include "build/buildlogitem.h"
#include "build/buildloglistview.h"
#include "build/buildlogsettings.h"
#include "console/diagnostictextlogwidget.h"
#include "project/buildlogmodel.h"
#include "support/path.h"

namespace {

bool hasUrl(const BuildLogEntry *entry)
{
    return !entry->locationUrl().isEmpty();
}

} // namespace

Bookmark BuildLog::correctedLocation(const BuildLogEntry *entry) const
{
    Bookmark location = entry->location();
    const int reported = location.line();
    const int current = reported > 0 ? m_model->currentLine(Path(location.url()), reported) : 0;
    if (current > 0) {
        location.setLine(current);
    } else {
        location.setLine(0);
        location.setColumn(-1);
        location.setLength(-1);
    }
    return location;
}

void BuildLog::locateEntry(int index)
{
    // Set before the range check on purpose of the callers' -1: a step past either end also has to
    // reach the model, though nothing is located then.
    m_model->setCurrentNavigationIndex(index);
    const auto &list = m_model->navigationList();
    if (index < 0 || index >= int(list.size()))
        return;
    BuildLogEntry *entry = list[size_t(index)];
    m_model->setSelectedEntry(entry);
    // An entry may have no row in the tree; its location is still sent out.
    if (BuildLogItem *row = itemOf(entry))
        m_listView->scrollToItem(row);
    Q_EMIT locateBookmark(correctedLocation(entry));
}

// Looks for the kind from the given index to the end of the list, then for each lower kind over
// the whole list, down to kind 1. With kind 3, start 5 and 8 entries, it tries 5 to 7 for kind 3,
// then 0 to 7 for kind 2, then for kind 1. Entries before the start are not tried for the first
// kind.
int BuildLog::findNextOfKind(int kind, int from) const
{
    const auto &list = m_model->navigationList();
    for (; kind > 0; --kind, from = 0) {
        for (int i = qMax(0, from); i < int(list.size()); ++i) {
            if (list[size_t(i)]->locationKind() == kind && hasUrl(list[size_t(i)]))
                return i;
        }
    }
    return -1;
}

int BuildLog::findPreviousOfKind(int kind, int from) const
{
    const auto &list = m_model->navigationList();
    for (; kind > 0; --kind, from = int(list.size()) - 1) {
        // The loop's step still runs after this, so the next lower kind starts at the last entry.
        // A start of -1 likewise finds nothing for its own kind and moves on.
        if (from >= int(list.size()))
            continue; // a start outside the list ends this kind's scan
        for (int i = from; i >= 0; --i) {
            if (list[size_t(i)]->locationKind() == kind && hasUrl(list[size_t(i)]))
                return i;
        }
    }
    return -1;
}

void BuildLog::locateNext()
{
    if (currentWidget() == m_textView) {
        m_textView->locateNext();
        return;
    }
    const auto &list = m_model->navigationList();
    const int size = int(list.size());
    const int current = m_model->currentNavigationIndex();
    int target = current;
    if (size > 0) {
        if (!buildlogsettings::listCyclesBySeverity()) {
            // In a list of 4, index 3 gives -1, which ends the stepping, and index -1 gives 0, the
            // first entry. This order also stops at entries without a URL, which the search by
            // kind skips.
            target = current + 1 == size ? -1 : current + 1;
        } else {
            const bool listed = current >= 0 && current < size;
            // With no current entry in the list the search starts at kind 5 and works down.
            const int kind = listed ? list[size_t(current)]->locationKind() : 5;
            target = kind == 0 ? -1 : findNextOfKind(kind, current + 1);
        }
    }
    locateEntry(target);
    if (target < 0)
        reportEnd(true);
}

void BuildLog::locatePrevious()
{
    if (currentWidget() == m_textView) {
        m_textView->locatePrevious();
        return;
    }
    const auto &list = m_model->navigationList();
    const int size = int(list.size());
    const BuildLogEntry *selected = m_model->selectedEntry();
    // Stepping back starts from the selected entry, not from the model's current index. Without a
    // selection it starts at the list's size, so in a list of 4 the first step back goes to 3;
    // from entry 0 it gives -1.
    const int p = selected && selected->navigationIndex() >= 0 ? selected->navigationIndex() : size;
    int target = -1;
    if (size > 0) {
        if (!buildlogsettings::listCyclesBySeverity()) {
            target = p - 1;
        } else {
            const int current = m_model->currentNavigationIndex();
            const bool listed = current >= 0 && current < size;
            const int kind = listed ? list[size_t(current)]->locationKind() : 5;
            target = kind == 0 ? -1 : findPreviousOfKind(kind, p - 1);
        }
    }
    locateEntry(target);
    if (target < 0)
        reportEnd(false);
}

void BuildLog::reportEnd(bool next)
{
    if (m_main) {
        Q_EMIT note(next ? QStringLiteral("No more errors") : QStringLiteral("No previous errors"));
        closeEditorFindBox();
    } else {
        Q_EMIT note(next ? QStringLiteral("No more tags") : QStringLiteral("No previous tags"));
    }
    // locateEntry leaves the selection alone for -1, so it is dropped here; the next step back
    // then starts from the end of the list again.
    m_model->setSelectedEntry(nullptr);
}

void BuildLog::activateEntry(BuildLogEntry *entry)
{
    if (!entry || !hasUrl(entry))
        return;
    const auto &list = m_model->navigationList();
    const auto found = std::find(list.begin(), list.end(), entry);
    // An entry outside the navigation list is still located, but the stepping position stays where
    // it was.
    if (found != list.end())
        m_model->setCurrentNavigationIndex(int(found - list.begin()));
    Q_EMIT locateBookmark(correctedLocation(entry));
}

void BuildLog::closeEditorFindBox()
{
    buildHost()->closeEditorFindBox();
}

bool BuildLog::marginTip(const Path &path, int line, QString &tip) const
{
    tip.clear();
    QStringList messages;
    for (const BuildLogEntry *entry : m_model->navigationList()) {
        const Bookmark &location = entry->location();
        if (location.url().isEmpty() || Path(location.url()) != path)
            continue;
        int at = location.line();
        if (at >= 0)
            at = m_model->currentLine(path, at);
        // Several entries with the same title on one line give it once.
        if (at == line && !messages.contains(location.title()))
            messages.append(location.title());
    }
    tip = messages.join(QLatin1Char('\n'));
    return !tip.isEmpty();
}

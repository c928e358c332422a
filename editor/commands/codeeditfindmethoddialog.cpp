/*
 * Turns the (line, name) pairs of a document into rows that can be narrowed, and a picked row back
 * into a place in the editor. The mode chooses one of two matchers; it builds its entries once and
 * answers a filter text with a new, sorted list of matches. A match carries the zero-based line
 * and the text to select, so syncItem and itemClicked work from the row alone, without going back
 * to the entries.
 */
#include "editor/commands/codeeditfindmethoddialog.h"

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "languageserver/server.h"
#include "icons/images.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace findmethod {

QList<FindMethodEntry> makeEntries(const QList<QPair<int, QString>> &source, bool methods)
{
    QList<FindMethodEntry> entries;
    entries.reserve(source.size());
    for (const auto &[line, name] : source) {
        FindMethodEntry entry;
        entry.line = line;
        if (methods) {
            entry.texts[1] = name;
            entry.texts[2] = name;
        } else {
            entry.texts[0] = name;
            entry.texts[2] = QStringLiteral("#include ") + name;
        }
        entries.append(entry);
    }
    return entries;
}

// The matches sorted by their key, then by shown text ignoring case.
void sortMatches(QList<MatchIterator::Match> &matches)
{
    // The sort is stable, so functions of the same name, such as overloads, stay in the order of
    // the source list. makeMatch sets no rank, which leaves the text to decide here.
    std::stable_sort(matches.begin(), matches.end(), [](const MatchIterator::Match &a, const MatchIterator::Match &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.text.toLower() < b.text.toLower();
    });
}

// The filter must already be in lower case, since only highlightIn is lowered here. The line stays
// zero-based in the match.
MatchIterator::Match makeMatch(const QString &shown, const QString &highlightIn, const QString &filter,
                               const QString &select, int line, const QPixmap *icon)
{
    MatchIterator::Match match;
    match.text = shown;
    match.value = select;
    match.index = line;
    // The range is the start and length of the first occurrence: "edit" in "CodeEdit::paint" gives
    // {4, 4}. An empty filter gives {0, 0}, and a filter that does not occur gives a start of -1.
    match.ranges.append({int(highlightIn.toLower().indexOf(filter)), int(filter.size())});
    if (icon)
        match.icon = *icon;
    return match;
}

} // namespace findmethod

MethodMatcher::MethodMatcher(const QList<QPair<int, QString>> &entries)
    : m_entries(findmethod::makeEntries(entries, true))
{
}

QList<MatchIterator::Match> MethodMatcher::matches(const QString &filter)
{
    const QString lowerFilter = filter.toLower();
    QList<Match> found;
    for (const FindMethodEntry &entry : std::as_const(m_entries)) {
        // An empty filter is contained in every name, so the whole list shows before anything is
        // typed.
        if (!entry.texts[1].toLower().contains(lowerFilter))
            continue;
        found.append(findmethod::makeMatch(entry.texts[2], entry.texts[1], lowerFilter, entry.texts[1], entry.line,
                                           functionPixmap()));
    }
    findmethod::sortMatches(found);
    return found;
}

IncludesMatcher::IncludesMatcher(const QList<QPair<int, QString>> &entries)
    : m_entries(findmethod::makeEntries(entries, false))
{
}

QList<MatchIterator::Match> IncludesMatcher::matches(const QString &filter)
{
    const QString lowerFilter = filter.toLower();
    QList<Match> found;
    for (const FindMethodEntry &entry : std::as_const(m_entries)) {
        // The test uses the name as written, not the simplified one: with two spaces in "a  b.h",
        // the filter "a  b" keeps the row although the row shows "a b.h".
        if (!entry.texts[0].toLower().contains(lowerFilter))
            continue;
        // The highlight is found in what the row shows.
        const QString shown = entry.texts[0].simplified();
        Match match = findmethod::makeMatch(shown, shown, lowerFilter, entry.texts[2], entry.line, preprocessorPixmap());
        // Simplifying may join what the filter spans: no highlight then.
        if (match.ranges.first().first < 0)
            match.ranges.clear();
        found.append(match);
    }
    findmethod::sortMatches(found);
    return found;
}

// Any mode other than 1 builds the include matcher. The cast gives both branches of the
// conditional one type, as the two matcher classes share only their base.
CodeEditFindMethodDialog::CodeEditFindMethodDialog(int mode, CodeEdit *editor,
                                                   const QList<QPair<int, QString>> &entries, QWidget *parent,
                                                   const char *name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(mode == 1 ? static_cast<MatchIterator *>(new MethodMatcher(entries))
                                      : new IncludesMatcher(entries),
                          parent, name, flags, true), m_editor(editor),
      m_methods(mode == 1)
{
    searchBox()->setHintText(mode == 1 ? tr("Search Methods") : tr("Search Includes"));
    // Stands in the badge until syncItem writes a position over it.
    lineEdit()->setBadge(tr("Working"));
}

CodeEditFindMethodDialog::~CodeEditFindMethodDialog() = default;

void CodeEditFindMethodDialog::itemClicked(QTx::ListBoxItem *item)
{
    const MatchIterator::Match *match = matchOf(item);
    if (!match)
        return;
    // Copied before the pop-up closes, so that nothing below depends on a pointer into its list.
    const MatchIterator::Match chosen = *match;
    // Closes the host's active menu too when the chooser sits in one.
    closeWithMenu(this);
    if (!m_editor)
        return;
    if (m_methods) {
        if (!editorHost()->goToBookmarkWithSnapback(m_editor->path(), chosen.index + 1, -1, chosen.value))
            m_editor->gotoLineAndSelect(chosen.index + 1, chosen.value);
        return;
    }
    // The definition of the include line opens when the server answers;
    // without a running server nothing is asked.
    if (m_editor->server && m_editor->server->isRunning())
        editorHost()->requestDefinition(CodeEditBufferPosition(chosen.index, 0), m_editor->path(),
                                        m_editor->server);
}

// An index whose row has no match leaves the badge and the editor as they are. The total is that
// of the narrowed list: index 0 of 12 rows shows "1 of 12".
void CodeEditFindMethodDialog::syncItem(int index)
{
    const MatchIterator::Match *match = matchOf(listBox()->item(index));
    if (!match)
        return;
    lineEdit()->setBadge(QStringLiteral("%1 of %2").arg(index + 1).arg(listBox()->count()));
    if (m_editor)
        m_editor->gotoLineAndSelect(match->index + 1, match->value);
}

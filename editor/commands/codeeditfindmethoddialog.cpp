#include "editor/commands/codeeditfindmethoddialog.h"

#include "editor/core/codeedit.h"
#include "icons/images.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <algorithm>

FindMethodMatcher::FindMethodMatcher(bool methods, const QList<QPair<int, QString>> &entries)
    : m_methods(methods), m_entries(entries)
{
}

QList<MatchIterator::Match> FindMethodMatcher::matches(const QString &filter)
{
    const QString lowerFilter = filter.toLower();
    QList<Match> found;
    for (const auto &[line, name] : m_entries) {
        // An include shows its name with white space simplified, and its
        // highlight is found in what it shows.
        const QString shown = m_methods ? name : name.simplified();
        const qsizetype at = shown.toLower().indexOf(lowerFilter);
        if (at < 0)
            continue;
        Match match;
        match.text = shown;
        match.value = m_methods ? name : QStringLiteral("#include ") + name;
        match.index = line;
        match.ranges.append({int(at), int(lowerFilter.size())});
        const QPixmap *icon = m_methods ? functionPixmap() : preprocessorPixmap();
        if (icon)
            match.icon = *icon;
        found.append(match);
    }
    std::stable_sort(found.begin(), found.end(), [](const Match &a, const Match &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.text.toLower() < b.text.toLower();
    });
    return found;
}

CodeEditFindMethodDialog::CodeEditFindMethodDialog(int mode, CodeEdit *editor,
                                                   const QList<QPair<int, QString>> &entries, QWidget *parent,
                                                   const char *name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(new FindMethodMatcher(mode == 1, entries), parent, name, flags, true), m_editor(editor),
      m_methods(mode == 1)
{
    searchBox()->setHintText(mode == 1 ? tr("Search Methods") : tr("Search Includes"));
    lineEdit()->setBadge(tr("Working"));
}

CodeEditFindMethodDialog::~CodeEditFindMethodDialog() = default;

void CodeEditFindMethodDialog::showEntry(const MatchIterator::Match &match)
{
    if (!m_editor)
        return;
    const CodeEditLine *line = m_editor->buffer.lineAt(match.index);
    const qsizetype at = line ? line->text.indexOf(match.value) : -1;
    if (at < 0) {
        m_editor->restoreCaret(CodeEditBufferPosition(match.index, 0));
    } else {
        const CodeEditBufferPosition start(match.index, int(at));
        m_editor->setSelection(
            CodeEditSelection{start, CodeEditBufferPosition(match.index, int(at + match.value.size()))}, true);
    }
    m_editor->ensureCaretVisible(true);
}

void CodeEditFindMethodDialog::itemClicked(QTx::ListBoxItem *item)
{
    const MatchIterator::Match *match = matchOf(item);
    if (!match)
        return;
    const MatchIterator::Match chosen = *match;
    close();
    // Opening an included file needs the language server's answer, which
    // the editor does not ask for yet: choosing an include only closes.
    if (m_methods)
        showEntry(chosen);
}

void CodeEditFindMethodDialog::syncItem(int index)
{
    const MatchIterator::Match *match = matchOf(listBox()->item(index));
    if (!match)
        return;
    lineEdit()->setBadge(QStringLiteral("%1 of %2").arg(index + 1).arg(listBox()->count()));
    showEntry(*match);
}

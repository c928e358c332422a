/*
 * Turns index records into scored results and result rows. HelpIndexList maps each lower-cased
 * word to a HelpIndexWord, whose pages hold a contents id and a count; addResults() finds the
 * entries of those pages and merges their counts by URL through addHelpSearchResult(). That
 * function needs the list in URL order and keeps it so, until showResults() sorts by score, makes
 * the rows and empties the list. Page entries are borrowed pointers, checked against the
 * generation of the ContentsListView before use.
 */
#include "help/help/helpsearch.h"

#include "help/help/contentslistview.h"
#include "help/help/helpindexreader.h"
#include "icons/iconregistry.h"

#include <QHeaderView>
#include <QIcon>

#include <algorithm>
#include <limits>

bool isSearchWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '!': case '#': case '$': case '%': case '&': case '-': case '/': case '@': case '\\': case '_':
        return true;
    default:
        return false;
    }
}

QStringList splitSearchWords(const QString &text)
{
    QStringList words;
    qsizetype start = -1;
    // One step past the end closes a word that runs to the end of the text: in "a+b1", i = 4
    // counts as no word character and appends mid(2, 2), which is "b1".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool word = i < text.size() && isSearchWordCharacter(text.at(i));
        if (word && start < 0)
            start = i;
        else if (!word && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

void addHelpSearchResult(QList<HelpSearchResult> &results, const QString &title, const QString &url, int count)
{
    // The results must be in URL order on entry, or the binary search misses an entry and its URL
    // gets a second one.
    auto at = std::lower_bound(results.begin(), results.end(), url, HelpSearchResult::urlLess);
    if (at == results.end() || at->url != url)
        at = results.insert(at, HelpSearchResult{title, url, 0, 0});
    // Counts come from the index file: a hostile one must not overflow.
    at->score = int(std::clamp<qint64>(qint64(at->score) + count, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max()));
    at->matches += at->matches < std::numeric_limits<int>::max() ? 1 : 0;
}

// ---- pages and words

ContentsListViewItem *HelpIndexPage::item(const ContentsListView &contents)
{
    // Entries went since the page looked: the kept one may be one of them.
    if (m_generation != contents.generation() || !m_item) {
        // A failed lookup leaves m_item null, so the next call looks again even in the same
        // generation.
        m_item = contents.itemForId(m_id);
        m_generation = contents.generation();
    }
    return m_item;
}

void HelpIndexPage::setItem(ContentsListViewItem *entry, const ContentsListView &contents)
{
    m_item = entry;
    m_generation = contents.generation();
}

void HelpIndexWord::addPage(ContentsListViewItem *entry, const ContentsListView &contents)
{
    for (const std::unique_ptr<HelpIndexPage> &page : m_pages) {
        // Goes through item(), so a pointer from an older generation is looked up again before it
        // is compared.
        if (page->item(contents) == entry) {
            page->setCount(page->count() + 1);
            return;
        }
    }
    auto page = std::make_unique<HelpIndexPage>(entry->id().value_or(0), 1);
    // Without this the page would be looked up by its id, which is 0 for an entry that has none.
    page->setItem(entry, contents);
    m_pages.push_back(std::move(page));
}

void HelpIndexWord::addResults(QList<HelpSearchResult> &results, const ContentsListView &contents)
{
    // Pages that share a URL are merged: counts 2 and 3 end as score 5 with 2 matches.
    for (const std::unique_ptr<HelpIndexPage> &page : m_pages) {
        if (ContentsListViewItem *entry = page->item(contents))
            addHelpSearchResult(results, entry->title(), entry->url(true), page->count());
    }
}

// ---- the index

HelpIndexWord *HelpIndexList::find(const QString &word) const
{
    const auto found = m_words.find(word.toLower());
    return found == m_words.end() ? nullptr : found->second.get();
}

HelpIndexWord &HelpIndexList::addWord(const QString &word)
{
    std::unique_ptr<HelpIndexWord> &record = m_words[word.toLower()];
    if (!record)
        record = std::make_unique<HelpIndexWord>(word.toLower());
    return *record;
}

void HelpIndexList::read(HelpIndexReader &reader)
{
    const qint32 words = reader.count(HelpIndexReader::wordBytes, "index words");
    for (qint32 i = 0; i < words && !reader.stopped(); ++i) {
        if (!reader.takeWord())
            break;
        auto record = std::make_unique<HelpIndexWord>(reader.string().toLower());
        const qint32 pages = reader.count(HelpIndexReader::pageBytes, "pages of a word");
        for (qint32 p = 0; p < pages && !reader.stopped(); ++p) {
            // Two statements, because the arguments of a call are evaluated in no fixed order and
            // the id comes first in the data.
            const qint32 id = reader.int32();
            const qint32 count = reader.int32();
            record->appendPage(id, count);
        }
        // A word the reading stopped in is left out whole.
        if (reader.stopped())
            break;
        const QString key = record->word();
        // Replacing a record destroys the old one, and with it what find() or addWord() returned
        // for that word.
        m_words[key] = std::move(record);
    }
}

// ---- the result list

HelpSearchListItem::HelpSearchListItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &title,
                                       const QString &url, const QString &score)
    : StudioListViewItem(view, after, title, url, score)
{
    setPixmap(0, iconForName(QStringLiteral("EditFind"))->pixmap(16, 16));
}

HelpSearchListItem::HelpSearchListItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &title,
                                       const QString &url, const QString &score)
    : StudioListViewItem(parent, after, title, url, score)
{
    setPixmap(0, iconForName(QStringLiteral("EditFind"))->pixmap(16, 16));
}

HelpSearchList::HelpSearchList(QWidget *parent, const char *name) : StudioListView(parent, name)
{
    addColumn(QStringLiteral("Topic"));
    header()->hide();
    setSorting(-1);
    header()->setStretchLastSection(true);
    setAllColumnsShowFocus(true);
    setItemMargin(1);
}

void HelpSearchList::showResults()
{
    // Stable, so results of equal score stay in URL order.
    std::stable_sort(m_results.begin(), m_results.end(), HelpSearchResult::scoreGreater);
    QTreeWidgetItem *after = nullptr;
    for (const HelpSearchResult &result : std::as_const(m_results))
        after = new HelpSearchListItem(this, after, result.title, result.url, QString::number(result.score, 16));
    // The list is now in score order, which the binary search of addHelpSearchResult() cannot use;
    // the next search has to start from an empty one.
    m_results.clear();
}

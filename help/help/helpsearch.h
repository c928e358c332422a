#pragma once

// The word search of the help: the word index the help index files bring
// (lower-cased words to the pages they occur on, with counts), the results
// merged by URL and scored by the occurrences, and the list that shows them
// best first.

#include "framework/documents/spotlightinterface.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class ContentsListView;
class ContentsListViewItem;
class HelpIndexReader;

// ASCII letters and digits and ! # $ % & - / @ \ _.
bool isSearchWordCharacter(QChar c);
// The maximal runs of word characters, in order, repeats kept.
QStringList splitSearchWords(const QString &text);

struct HelpSearchResult
{
    QString title;
    QString url;
    int score = 0;
    int matches = 0;

    static bool scoreGreater(const HelpSearchResult &a, const HelpSearchResult &b) { return a.score > b.score; }
    static bool scoreLess(const HelpSearchResult &a, const HelpSearchResult &b) { return a.score < b.score; }
    static bool urlLess(const HelpSearchResult &a, const QString &url) { return a.url < url; }
};

// The result of `url` (made at its place in URL order when new) gains the
// count and one match; the first title seen for a URL stays.
void addHelpSearchResult(QList<HelpSearchResult> &results, const QString &title, const QString &url, int count);

// One page of a word: a contents entry by id, found on first use and kept
// until entries of the contents go.
class HelpIndexPage
{
public:
    HelpIndexPage(qint32 id, qint32 count) : m_id(id), m_count(count) {}

    qint32 id() const { return m_id; }
    qint32 count() const { return m_count; }
    void setCount(qint32 count) { m_count = count; }
    ContentsListViewItem *item(const ContentsListView &contents);
    // A page built in memory knows its entry.
    void setItem(ContentsListViewItem *entry, const ContentsListView &contents);

private:
    qint32 m_id;
    qint32 m_count;
    ContentsListViewItem *m_item = nullptr;
    quint64 m_generation = 0;
};

class HelpIndexWord
{
public:
    explicit HelpIndexWord(const QString &word) : m_word(word) {}

    QString word() const { return m_word; }
    const std::vector<std::unique_ptr<HelpIndexPage>> &pages() const { return m_pages; }
    void appendPage(qint32 id, qint32 count) { m_pages.push_back(std::make_unique<HelpIndexPage>(id, count)); }
    // One more occurrence on the entry's page (a new page of count 1).
    void addPage(ContentsListViewItem *entry, const ContentsListView &contents);
    // Each page with an entry adds its title, URL and count.
    void addResults(QList<HelpSearchResult> &results, const ContentsListView &contents);

private:
    QString m_word;
    std::vector<std::unique_ptr<HelpIndexPage>> m_pages;
};

class HelpIndexList : public SpotlightInterface
{
public:
    explicit HelpIndexList(const ContentsListView &contents) : m_contents(contents) {}

    // The word whose key is the lower-cased word; no partial matching.
    HelpIndexWord *find(const QString &word) const;
    // Reads the word records of an index file; a later record of a word
    // replaces the earlier one.
    void read(HelpIndexReader &reader);
    // The record of a word, made empty when new (building an index in
    // memory; the IDE reads its indexes from files).
    HelpIndexWord &addWord(const QString &word);
    void clear() { m_words.clear(); }
    int size() const { return int(m_words.size()); }
    // The index adds nothing to the studio search.
    void spotlightFind(const QString &, HistoryManager *) override {}
    const ContentsListView &contents() const { return m_contents; }

private:
    const ContentsListView &m_contents;
    std::map<QString, std::unique_ptr<HelpIndexWord>> m_words;
};

class HelpSearchListItem : public StudioListViewItem
{
public:
    HelpSearchListItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &title, const QString &url,
                       const QString &score);
    HelpSearchListItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &title, const QString &url,
                       const QString &score);
};

class HelpSearchList : public StudioListView
{
    Q_OBJECT

public:
    explicit HelpSearchList(QWidget *parent = nullptr, const char *name = nullptr);

    QList<HelpSearchResult> &results() { return m_results; }
    // Best score first, one row each; then the results are discarded.
    void showResults();

private:
    QList<HelpSearchResult> m_results;
};

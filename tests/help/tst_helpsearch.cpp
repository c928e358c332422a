// The help's searches: search words cut from the typed text, word records
// found whatever the case, scores summed over words and merged by URL,
// hits listed best first with their hexadecimal scores, and the title
// search of the studio search, which keeps no entry that was deleted.

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsearch.h"
#include "help/historymanager.h"
#include "tests/guitest.h"

#include <QTest>

#include <limits>
#include <QWidget>

namespace {

// Builds a help window with nothing in it, then lets a test fill the contents and the word index
// by hand. Members are destroyed in reverse order, so window goes before parent and takes itself
// off the parent's child list; the other way round, parent would delete a member it does not own
// on the heap.
struct Window
{
    QWidget parent;
    HelpContentsWindow window{QStringLiteral("&Contents"), QIcon(), "HelpContentsWindow", &parent, "$ide_help_window"};
    ContentsListView *contents() { return window.contentsView(); }
    // A top-level book with pages; each page gets the next id.
    ContentsListViewItem *page(const QString &title, const QString &url)
    {
        // The book is made with the first page and then reused. Nothing resets m_book, so page()
        // may be called only while the contents have not been cleared.
        if (!m_book)
            m_book = new ContentsListViewItem(contents(), QStringLiteral("Book"), QString(), QString());
        auto *entry = m_book->createChild(title, url, QString());
        // The counter is raised before use, so the first page gets 1 and no page gets 0 from here.
        entry->setId(++m_lastId);
        return entry;
    }
    // Returns a reference into the window's own index. scoresAndOrder goes on using its first
    // reference after a second word is added, so adding a word must not move the records already
    // there.
    HelpIndexWord &word(const QString &text) { return window.indexList().addWord(text); }
    // The rows of the search list: title and hidden score column.
    QStringList hits() const
    {
        QStringList rows;
        const HelpSearchList *list = window.searchList();
        // Joins the title and column 2, so a hit named Many with a score of 26 becomes "Many=1a".
        // The rows keep the order in which the list shows them.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.append(list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(2));
        return rows;
    }

private:
    ContentsListViewItem *m_book = nullptr;
    qint32 m_lastId = 0;
};

QStringList recordTitles(HistoryManager &results)
{
    QStringList titles;
    for (const Bookmark &record : results.items({0, 0, 0}, 9999))
        titles.append(record.title());
    // Sorting makes the comparison independent of the order in which the entries were recorded.
    titles.sort();
    return titles;
}

} // namespace

class TestHelpSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("separators") << "a+b printf()" << QStringList{"a", "b", "printf"};
        // The number sign and the dollar belong to words and the brackets do not, so "$(" ends a
        // word that is just "$".
        QTest::newRow("word characters") << "#define $(Macro)" << QStringList{"#define", "$", "Macro"};
        QTest::newRow("the ten signs") << "!#$%&-/@\\_ x" << QStringList{"!#$%&-/@\\_", "x"};
        // The escaped bytes are UTF-8 for two accented letters. Each of them cuts the word like a
        // blank would, which leaves four pieces.
        QTest::newRow("non-ASCII letters separate") << QString::fromUtf8("caf\xc3\xa9s na\xc3\xafve")
                                                    << QStringList{"caf", "s", "na", "ve"};
        // The splitter must not drop repeats, because windowSearch expects a word typed twice to
        // count twice.
        QTest::newRow("repeats kept") << "flash flash" << QStringList{"flash", "flash"};
        // Separators alone give an empty list, not a list holding an empty word; doSearch then has
        // nothing to look up.
        QTest::newRow("only separators") << "++" << QStringList();
    }

    void searchWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(splitSearchWords(text), words);
    }

    // Expected sums: the first page has 3 for flash and 2 for erase, so 5; the second has 4 for
    // erase only; the third has 26 for flash, written 1a in hexadecimal. The order has to come
    // from the numbers: sorted downwards as text, "1a" would end up below "5" and "4".
    void scoresAndOrder()
    {
        Window w;
        ContentsListViewItem *three = w.page(QStringLiteral("Three and two"), QStringLiteral("a.htm"));
        ContentsListViewItem *four = w.page(QStringLiteral("Four"), QStringLiteral("b.htm"));
        ContentsListViewItem *many = w.page(QStringLiteral("Many"), QStringLiteral("c.htm"));
        HelpIndexWord &flash = w.word(QStringLiteral("flash"));
        // Each call counts one more occurrence of the word on the page, so three calls give a
        // count of 3.
        for (int i = 0; i < 3; ++i)
            flash.addPage(three, *w.contents());
        HelpIndexWord &erase = w.word(QStringLiteral("erase"));
        erase.addPage(three, *w.contents());
        erase.addPage(three, *w.contents());
        for (int i = 0; i < 4; ++i)
            erase.addPage(four, *w.contents());
        for (int i = 0; i < 26; ++i)
            flash.addPage(many, *w.contents());

        w.window.doSearch(QStringLiteral("flash erase"));
        QVERIFY(w.window.showsSearchList());
        QCOMPARE(w.hits(), (QStringList{"Many=1a", "Three and two=5", "Four=4"}));
        QCOMPARE(w.window.searchList()->topLevelItem(0)->text(1), many->url(true));
        // The best hit is selected at once, without any action of the user.
        QVERIFY(w.window.searchList()->topLevelItem(0)->isSelected());
        // The merged results are gone from the list object once its rows have been made.
        QVERIFY(w.window.searchList()->results().isEmpty());
    }

    // The result list is kept in URL order: the page ending in a is added second and still stands
    // first. For equal URLs the title of the first addition stays, the scores add up (2 + 3 = 5)
    // and matches counts the additions.
    void pagesOfOneUrlMerge()
    {
        QList<HelpSearchResult> results;
        addHelpSearchResult(results, QStringLiteral("first"), QStringLiteral("file:///b"), 2);
        addHelpSearchResult(results, QStringLiteral("other"), QStringLiteral("file:///a"), 1);
        addHelpSearchResult(results, QStringLiteral("second"), QStringLiteral("file:///b"), 3);
        QCOMPARE(results.size(), 2);
        QCOMPARE(results.at(0).url, QStringLiteral("file:///a"));
        QCOMPARE(results.at(1).title, QStringLiteral("first"));
        QCOMPARE(results.at(1).score, 5);
        QCOMPARE(results.at(1).matches, 2);
        // Counts read from an index file stop at the largest score.
        const int huge = std::numeric_limits<int>::max() / 2 + 1;
        // huge is 1073741824. The first addition gives 1073741829, which still fits; the second
        // would pass 2147483647 and has to stop there, and the third must leave the maximum as it
        // is.
        for (int i = 0; i < 3; ++i)
            addHelpSearchResult(results, QStringLiteral("first"), QStringLiteral("file:///b"), huge);
        QCOMPARE(results.at(1).score, std::numeric_limits<int>::max());
    }

    void windowSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("hits");
        QTest::addColumn<bool>("searchListShown");
        QTest::newRow("upper case finds the lower-case word") << "FLASH" << QStringList{"Flashing=2"} << true;
        // The page has a count of 2, and each of the two typed words adds it: 2 + 2 = 4.
        QTest::newRow("a word twice doubles its score") << "flash flash" << QStringList{"Flashing=4"} << true;
        QTest::newRow("an unknown word adds nothing") << "flash nothing" << QStringList{"Flashing=2"} << true;
        QTest::newRow("no words: the contents again") << "++" << QStringList() << false;
    }

    void windowSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, hits);
        QFETCH(bool, searchListShown);
        Window w;
        ContentsListViewItem *page = w.page(QStringLiteral("Flashing"), QStringLiteral("flash.htm"));
        HelpIndexWord &flash = w.word(QStringLiteral("flash"));
        flash.addPage(page, *w.contents());
        flash.addPage(page, *w.contents());
        w.window.doSearch(text);
        QCOMPARE(w.window.showsSearchList(), searchListShown);
        // Without words the contents are shown instead, so there are no rows to compare.
        if (searchListShown)
            QCOMPARE(w.hits(), hits);
    }

    // A text without words shows the contents; the hits stay listed.
    void noWordsKeepTheOldHits()
    {
        Window w;
        w.word(QStringLiteral("flash")).addPage(w.page(QStringLiteral("Flashing"), QStringLiteral("f.htm")), *w.contents());
        w.window.doSearch(QStringLiteral("flash"));
        w.window.doSearch(QStringLiteral("++"));
        QVERIFY(!w.window.showsSearchList());
        QCOMPARE(w.hits(), QStringList{QStringLiteral("Flashing=1")});
    }

    void titleSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("recorded");
        // "Settings without a page" contains the text too, but it has no URL and so leaves no
        // record.
        QTest::newRow("numbers stripped") << "setting" << QStringList{"Setting up"};
        QTest::newRow("case ignored") << "SETUP" << QStringList{"Setup  wizard"};
        // Only a number in front of a title is stripped; the one at the end of "Version 2.0"
        // stays.
        QTest::newRow("empty: every entry with a URL")
            << "" << QStringList{"Setting up", "Setup  wizard", "Version 2.0"};
    }

    void titleSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, recorded);
        Window w;
        w.page(QStringLiteral("2.1 Setting up"), QStringLiteral("setting.htm"));
        w.page(QStringLiteral("Settings without a page"), QString());
        w.page(QStringLiteral("3. Setup  wizard "), QStringLiteral("wizard.htm"));
        w.page(QStringLiteral("Version 2.0"), QStringLiteral("version.htm"));
        HistoryManager results(QString(), 0);
        w.window.search(text, &results);
        // Blanks inside are single after simplifying.
        for (QString &title : recorded)
            title = title.simplified();
        QCOMPARE(recordTitles(results), recorded);
        for (const Bookmark &record : results.items({0, 0, 0}, 9999)) {
            QCOMPARE(record.channel(), QStringLiteral("Contents"));
            QCOMPARE(record.severity(), 1);
            QCOMPARE(record.line(), -1);
        }
    }

    // Entries go while the word index keeps its pages: the pages look their
    // entries up again (under the address sanitizer a kept pointer would be
    // a use after free).
    void deletedEntriesAreLookedUpAgain()
    {
        Window w;
        ContentsListViewItem *first = w.page(QStringLiteral("First"), QStringLiteral("first.htm"));
        HelpIndexWord &word = w.word(QStringLiteral("flash"));
        // The page is stored by id and count alone, without an entry, so addResults has to find
        // the entry through the contents.
        word.appendPage(first->id().value_or(0), 3);
        QList<HelpSearchResult> results;
        word.addResults(results, *w.contents());
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().url, first->url(true));

        // The word still holds its page, but no entry answers to the id any more, so the page
        // gives no result.
        delete first;
        results.clear();
        word.addResults(results, *w.contents());
        QVERIFY(results.isEmpty());

        // A new entry with the id is found.
        ContentsListViewItem *again = w.page(QStringLiteral("Again"), QStringLiteral("again.htm"));
        // page() gave the new entry the next id, 2. It is replaced by the id the word still holds,
        // which makes the old page point to the new entry.
        again->setId(word.pages().front()->id());
        word.addResults(results, *w.contents());
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().title, QStringLiteral("Again"));

        w.contents()->clear();
        results.clear();
        word.addResults(results, *w.contents());
        QVERIFY(results.isEmpty());
        HistoryManager titles(QString(), 0);
        // An empty text would record each entry that has a URL, so an empty list shows that the
        // contents really hold none.
        w.window.search(QString(), &titles);
        QVERIFY(titles.items({0, 0, 0}, 9999).isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestHelpSearch)
#include "tst_helpsearch.moc"

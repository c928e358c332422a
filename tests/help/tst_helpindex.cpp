// Help index files read into the contents and the word index: the entries
// with their URLs resolved against the file's folder, the quick links, the
// word records of later files replacing earlier ones, the index file of a
// help directory, and damaged files, which stop the reading at once, keep
// what came before and say so in one line of the diagnostic log.

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpindexreader.h"
#include "help/help/helpsearch.h"
#include "help/help/helpsystem.h"
#include "tests/guitest.h"
#include "tests/help/helpindexfiles.h"
#include "tests/settings/diagnosticsfixture.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// The parent is declared first and so outlives the help system built on it. Each test has its own
// instance, so contents, word index and quick links start empty.
struct Help
{
    QWidget parent;
    HelpSystem system{&parent};
    ContentsListView *contents() const { return system.contentsWindow()->contentsView(); }
    HelpIndexList &index() const { return system.contentsWindow()->indexList(); }
    // Null when there is no such row, so a test that reads a damaged or missing file has to check
    // the count first.
    ContentsListViewItem *top(int i) const { return dynamic_cast<ContentsListViewItem *>(contents()->topLevelItem(i)); }
};

// The titles of the entries in display order, each indented by its depth.
QStringList titles(const ContentsListView *view)
{
    QList<ContentsListViewItem *> entries;
    view->collectItems(view->topLevelItemCount() ? view->topLevelItem(0) : nullptr, entries);
    QStringList out;
    // An entry at depth 1 gets one blank, so First below Manual comes out as " First". The
    // expected lists thus check the nesting along with the titles.
    for (const ContentsListViewItem *entry : entries)
        out.append(QString(entry->depth(), QLatin1Char(' ')) + entry->title());
    return out;
}

} // namespace

class TestHelpIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

    // Returns the path, or an empty string if the file could not be written, which callers check
    // before reading. The directory is shared by all tests of the class and its files stay until
    // the end, so each test needs file names of its own.
    QString written(const char *name, const QByteArray &json)
    {
        const QString path = m_files.filePath(QLatin1String(name));
        return helpindexfiles::write(path, json) ? path : QString();
    }

private Q_SLOTS:
    void oneEntryFile()
    {
        // The JSON only describes the index; the helper writes the file that the reader
        // understands.
        const QString path = written("manual.bin", R"({"root": {"title": "Manual", "url": "index.htm", "id": 1}})");
        QVERIFY(!path.isEmpty());
        Help help;
        help.system.readIndexFile(path, nullptr);
        QCOMPARE(help.contents()->topLevelItemCount(), 1);
        ContentsListViewItem *manual = help.top(0);
        QCOMPARE(manual->title(), QStringLiteral("Manual"));
        // The file gives just "index.htm"; the folder in front is that of the index file.
        QCOMPARE(manual->url(false), m_files.path() + QStringLiteral("/index.htm"));
        QCOMPARE(manual->id(), std::optional<qint32>(1));
        // The root of an index file comes up open and in the title style, with no action by the
        // user.
        QVERIFY(manual->isExpanded());
        QCOMPARE(manual->style(), int(StudioListViewItem::TitleStyle));
        // The file has no word section and no quick links, and that is not an error.
        QCOMPARE(help.index().size(), 0);
        QVERIFY(help.system.quickLinks().isEmpty());
    }

    // (moc reads "//" and "#" inside raw strings as a comment and a
    // directive: the JSON writes them escaped.)
    void urlsResolvedAgainstTheFolder()
    {
        const QString path = written("urls.bin", R"({"root": {"title": "Manual", "url": "", "id": 1, "children": [
            {"title": "web", "url": "http:\/\/example.com/a.htm", "id": 2},
            {"title": "secure", "url": "https:\/\/example.com/b.htm", "id": 3},
            {"title": "none", "url": null, "id": 4},
            {"title": "local", "url": "sub/c.htm\u0023top", "id": 5}]}})");
        QVERIFY(!path.isEmpty());
        Help help;
        help.system.readIndexFile(path, nullptr);
        ContentsListViewItem *root = help.top(0);
        // An empty URL stays empty. Joined with the folder it would become the folder's own
        // address, and the heading would look like a page.
        QCOMPARE(root->url(false), QString());
        QCOMPARE(root->childCount(), 4);
        // The cast is unchecked, which holds because the reader creates the children as contents
        // entries.
        const auto child = [root](int i) { return static_cast<ContentsListViewItem *>(root->child(i)); };
        QCOMPARE(child(0)->url(false), QStringLiteral("http://example.com/a.htm"));
        QVERIFY(child(0)->isExternal());
        QCOMPARE(child(1)->url(false), m_files.path() + QStringLiteral("/https://example.com/b.htm"));
        QVERIFY(!child(1)->isExternal());
        // A null URL ends up the same as an empty one.
        QCOMPARE(child(2)->url(false), QString());
        // The anchor survives the joining with the folder.
        QCOMPARE(child(3)->url(false), m_files.path() + QStringLiteral("/sub/c.htm#top"));
        QCOMPARE(child(3)->style(), int(StudioListViewItem::LinkStyle));
        QCOMPARE(help.contents()->itemForId(5), child(3));
    }

    void quickLinksAppendedOnEveryReading()
    {
        const QString path = written("links.bin", R"({"quicklinks": [["Start", "start.htm"], ["Tips", null]],
            "root": {"title": "Manual"}})");
        QVERIFY(!path.isEmpty());
        Help help;
        help.system.readIndexFile(path, nullptr);
        // The same file is read a second time on purpose: nothing recognises it as already read.
        help.system.readIndexFile(path, nullptr);
        const QList<HelpQuickLink> links = help.system.quickLinks();
        // Two links from each of two readings. Index 2 is therefore the first link of the second
        // reading.
        QCOMPARE(links.size(), 4);
        QCOMPARE(links.at(2).text, QStringLiteral("Start"));
        // Unlike the URLs of entries, that of a quick link stays as the file has it, without the
        // folder.
        QCOMPARE(links.at(2).url, QStringLiteral("start.htm"));
        QCOMPARE(links.at(3).url, QString());
        // The contents grow in the same way, with one more root for each reading.
        QCOMPARE(help.contents()->topLevelItemCount(), 2);
    }

    void laterWordRecordsReplaceEarlierOnes()
    {
        const QString first = written("first.bin", R"({"root": {"title": "One", "url": "one.htm", "id": 1},
            "words": [{"word": "Flash", "pages": [[1, 3]]}, {"word": "erase", "pages": [[1, 1]]}]})");
        const QString second = written("second.bin", R"({"root": {"title": "Two", "url": "two.htm", "id": 2},
            "words": [{"word": "flash", "pages": [[2, 7]]}]})");
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        Help help;
        help.system.readIndexFile(first, nullptr);
        help.system.readIndexFile(second, nullptr);
        // The files spell the word "Flash" and "flash" and the lookup uses capitals; all three
        // mean the same record.
        HelpIndexWord *flash = help.index().find(QStringLiteral("FLASH"));
        QVERIFY(flash);
        // The later record replaces the whole page list and is not merged into it. Page 1 with
        // count 3 is gone, and only page 2 with count 7 is left.
        QCOMPARE(int(flash->pages().size()), 1);
        QCOMPARE(flash->pages().front()->id(), 2);
        QCOMPARE(flash->pages().front()->count(), 7);
        // A word that the second file does not mention keeps its earlier record.
        QVERIFY(help.index().find(QStringLiteral("erase")));
        // Only whole words are found, so the beginning of one gives null.
        QVERIFY(!help.index().find(QStringLiteral("fla")));
    }

    void indexFileOfAHelpDirectory_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "/opt/help/doc" << "/opt/help/doc.bin";
        QTest::newRow("with a suffix") << "/opt/help/doc.old" << "/opt/help/doc.bin";
        // Everything from the first dot of the last path component is dropped, not just the last
        // suffix: doc.v1.old becomes doc and then doc.bin.
        QTest::newRow("two dots") << "/opt/help/doc.v1.old" << "/opt/help/doc.bin";
    }

    void indexFileOfAHelpDirectory()
    {
        QFETCH(QString, directory);
        QFETCH(QString, file);
        // A matter of names alone: none of these directories has to exist.
        QCOMPARE(HelpSystem::indexFilePath(directory), file);
    }

    void initializeReadsTheDirectoriesThatHaveFiles()
    {
        // The index lies beside the place the help directory would have, as guide.bin next to
        // guide. The directory itself is never created.
        QVERIFY(!written("guide.bin", R"({"root": {"title": "Guide"}})").isEmpty());
        Help help;
        help.system.addHelpDirectory(m_files.filePath(QStringLiteral("missing")));
        help.system.addHelpDirectory(m_files.filePath(QStringLiteral("guide")));
        help.system.addHelpDirectory(m_files.filePath(QStringLiteral("guide")));
        // Three calls leave two entries: the repeated directory is taken once, and the missing one
        // is listed because files are looked for only on initialize.
        QCOMPARE(help.system.helpDirectories().size(), 2);
        help.system.initialize();
        // A second call must not read the files again, or Guide would appear twice.
        help.system.initialize();
        QCOMPARE(titles(help.contents()), QStringList{QStringLiteral("Guide")});
    }

    void quickLinksFromADocument()
    {
        QDomDocument document;
        // The element c has no quicklink attribute but a child that has one, so the walk must go
        // below elements that give no link themselves. The element b has no url and gives an empty
        // one.
        QVERIFY(document.setContent(QByteArrayLiteral(
            "<r><a quicklink='A' url='a.htm'><b quicklink='B'/></a><c><d quicklink='D' url='d.htm'/></c></r>")));
        Help help;
        // From <a>: it, its children and its following siblings.
        help.system.readQuickLinks(document.documentElement().firstChild());
        QStringList seen;
        for (const HelpQuickLink &link : help.system.quickLinks())
            seen.append(link.text + QLatin1Char('=') + link.url);
        // Links come in document order, a parent before its children. The extra parentheses keep
        // the macro from splitting the list at its commas.
        QCOMPARE(seen, (QStringList{"A=a.htm", "B=", "D=d.htm"}));
    }

    // Damaged files stop where they go wrong; what came before stays.
    void damagedFiles_data()
    {
        // Beside the JSON each row names the entries and words that must survive the damage. Keys
        // such as count, wordcount, raw, tail and cut make the helper write a file that
        // contradicts itself.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("words");
        const QStringList manual{QStringLiteral("Manual")};
        // The count is the largest signed 32 bit number. Reserving room or looping for that many
        // records would exhaust memory or time.
        QTest::newRow("a word count with nothing after it")
            << QByteArray(R"({"root": {"title": "Manual", "id": 1}, "wordcount": 2147483647})") << manual
            << QStringList();
        QTest::newRow("a child count the file cannot hold")
            << QByteArray(R"({"root": {"title": "Manual", "id": 1, "count": 2147483647}})") << manual
            << QStringList();
        // The tail supplies only a few bytes, far fewer than the string's length claims.
        QTest::newRow("a string of 0xFFFFFFFE bytes")
            << QByteArray(R"({"root": {"title": "Manual", "count": 2, "raw": "00000000fffffffe"},
                             "tail": "0000000000000000000000000000000000000000000000000000000000000000"})")
            << manual << QStringList();
        // Text is stored in units of two bytes, so a length of 3 cannot be right. The word count
        // of 2 leads the reader on to this string after the whole record for "x", which is kept.
        QTest::newRow("a string of an odd byte count")
            << QByteArray(R"({"root": {"title": "Manual", "count": 1, "children": [{"title": "First"}]},
                             "words": [{"word": "x", "pages": [[1, 1]]}], "wordcount": 2,
                             "tail": "000000030041004200"})")
            << (QStringList{"Manual", " First"}) << QStringList{QStringLiteral("x")};
        // Read by recursion without a limit, this depth could overflow the stack. The expected
        // entries are left empty because damagedFiles checks this row in its own way.
        QTest::newRow("100,000 nested entries")
            << QByteArray(R"({"nest": 100000})") << QStringList() << QStringList();
        // The record for "alpha" is complete and stays. "beta" is cut off, and no half-filled
        // record of it may be left in the index.
        QTest::newRow("a file cut inside a word record")
            << QByteArray(R"({"root": {"title": "Manual", "id": 1}, "words": [
                             {"word": "alpha", "pages": [[1, 2]]}, {"word": "beta", "pages": [[1, 3], [1, 4]]}],
                             "cut": 74})")
            << manual << QStringList{QStringLiteral("alpha")};
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, words);
        const QString path = written("damaged.bin", json);
        QVERIFY(!path.isEmpty());
        Help help;
        QElapsedTimer clock;
        clock.start();
        const QStringList logged = loggedLines([&] { help.system.readIndexFile(path, nullptr); });
        // The time limit catches a reader that works through a claimed count after the data has
        // ended.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        // One line for each damaged file, however deep in the nesting the reading stopped. It has
        // to name the file, or the user could not tell which one is damaged.
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(path), qPrintable(logged.first()));
        if (QByteArray(QTest::currentDataTag()).startsWith("100,000")) {
            // The 64 levels the reading allows.
            const QStringList read = titles(help.contents());
            // Levels count from 0, so 64 entries end with "level 63". Trimming removes the
            // indentation that titles() puts in front.
            QCOMPARE(read.size(), HelpIndexReader::maximumDepth);
            QCOMPARE(read.last().trimmed(), QStringLiteral("level 63"));
        } else {
            QCOMPARE(titles(help.contents()), entries);
        }
        for (const QString &word : words)
            QVERIFY2(help.index().find(word), qPrintable(word));
        // Together with the lookups above this shows that the index holds the expected words and
        // nothing else.
        QCOMPARE(help.index().size(), int(words.size()));
    }

};

TESSARY_GUI_TEST_MAIN(TestHelpIndex)
#include "tst_helpindex.moc"

// History menus: the most recent records of a list under the headings of
// their groups, "(No History)" for an empty list, the manage action, the
// presenters' headings, site texts and entry texts, choosing an entry, and
// the entries' tool tips.

#include "help/historymanager.h"
#include "help/historymenu.h"
#include "framework/guibuilder/menutitle.h"
#include "support/bookmark.h"
#include "tests/guitest.h"
#include "tests/help/historysettings.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

namespace {

// The menu's rows: headings in brackets, entries as their text.
QStringList rows(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions()) {
        // The cast gives null for an ordinary action, which tells headings from entries. A
        // disabled entry gets " (off)" after its text, so a placeholder that can't be chosen
        // compares unequal to a real entry of the same words.
        if (auto *heading = qobject_cast<MenuTitleAction *>(action))
            texts.append(QLatin1Char('[') + heading->title()->text() + QLatin1Char(']'));
        else
            texts.append(action->isEnabled() ? action->text() : action->text() + QStringLiteral(" (off)"));
    }
    return texts;
}

Bookmark record(const QString &url, const QString &title)
{
    return Bookmark(url, -1, -1, title, 0, 0, 0, QString(), 0);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the table for the slot of the same name without that ending.
class TestHistoryMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        m_settings.start();
    }
    void cleanupTestCase() { m_settings.stop(); }

    // Five of twelve records, headings only for the groups among them.
    void firstRecordsUnderTheirHeadings()
    {
        HistoryManager list(QString(), 1);
        for (int i = 0; i < 12; ++i) {
            // Zero padding makes the order by title agree with the order of i; unpadded, "page 10"
            // would sort before "page 2".
            Bookmark entry = record(QStringLiteral("/doc/%1.htm").arg(i, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("page %1").arg(i, 2, 10, QLatin1Char('0')));
            // Ratings 1, 1, 2, 2, 3, 3, ...: the first five hold three groups.
            entry.setRating(i / 2 + 1);
            list.store(entry);
        }
        const HistorySortKeys keys{TitleField, 0, 0};
        const BookmarkPresenter presenter(RatingField, 0);
        // The menu takes the addresses of the list, the keys and the presenter, so these are
        // declared before it and outlive it. The 5 limits entries, not actions: five records and
        // three headings make eight actions.
        HistoryMenu menu(&list, &keys, &presenter, nullptr, nullptr, 5);
        menu.populateMenu();
        // Page 05 has rating 3 as well (5 / 2 + 1), but it is the sixth record and past the limit,
        // so the last group shows one entry.
        QCOMPARE(rows(menu), (QStringList{"[1 Star]", "page 00", "page 01", "[2 Star]", "page 02", "page 03",
                                          "[3 Star]", "page 04"}));
        // The tool tip of mode 0 is the address; the data the index.
        QAction *entry = menu.actions().at(1);
        QCOMPARE(entry->toolTip(), QStringLiteral("/doc/00.htm"));
        QSignalSpy chosen(&menu, &HistoryMenu::linkClicked);
        // Positions count the headings too: 0 is "[1 Star]" and 3 is "[2 Star]", so 4 is page 02.
        menu.actions().at(4)->trigger();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).value<Bookmark>().title(), QStringLiteral("page 02"));
        // selectMenuItem() counts the records of the whole sorted list and not only the five
        // shown: -1 picks the last of twelve, page 11, which has no entry in the menu.
        menu.selectMenuItem(-1);
        QCOMPARE(chosen.at(1).at(0).value<Bookmark>().title(), QStringLiteral("page 11"));
        // The last index is 11, so 12 emits nothing and the count stays at 2.
        menu.selectMenuItem(12);
        QCOMPARE(chosen.count(), 2);
    }

    // Opening the menu rebuilds it from the list.
    void rebuiltWhenShown()
    {
        HistoryManager list(QString(), 1);
        const HistorySortKeys keys{TitleField, 0, 0};
        const BookmarkPresenter presenter(0, 1);
        QAction manage(QStringLiteral("Favorites..."));
        HistoryMenu menu(&list, &keys, &presenter, nullptr, "FavoritesMenu", 10, &manage);
        Q_EMIT menu.aboutToShow();
        // The manage action was handed over, yet an empty list leaves it and its heading out.
        QCOMPARE(rows(menu), QStringList{"(No History) (off)"});
        Bookmark one = record(QStringLiteral("https://example.org/"), QStringLiteral("Example"));
        list.store(one);
        Q_EMIT menu.aboutToShow();
        QCOMPARE(rows(menu), (QStringList{"[Example]", "Example", "[Manage Favorites...  ]", "Favorites..."}));
    }

    void headings_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("heading");
        QTest::newRow("two stars") << 3 << "/a" << "2 Star";
        QTest::newRow("hits") << 6 << "/a" << "7";
        QTest::newRow("category") << 9 << "/a" << "Uncategorized";
        QTest::newRow("pin") << 10 << "/a" << "Unpinned";
        QTest::newRow("title") << 1 << "/a" << "Title";
        QTest::newRow("no field") << 0 << "/a" << "Title";
        // The name is the label left of the endings, here "co" and "uk", followed by the whole
        // host in parentheses.
        QTest::newRow("site, country") << 11 << "https://www.example.co.uk/x" << "example (www.example.co.uk)";
        QTest::newRow("site, plain") << 11 << "https://example.com/" << "example (example.com)";
        // With no dot in the host the name stays empty, and the heading starts with the space
        // before the parenthesis.
        QTest::newRow("site, dotless host") << 11 << "http://host/x" << " (host)";
        QTest::newRow("site, the maker's") << 11 << "https://zorvik.example.com/" << "example (zorvik.example.com)";
        QTest::newRow("site, the maker's alone") << 11 << "https://zorvik.com/" << "zorvik (zorvik.com)";
        QTest::newRow("site, generic only once") << 11 << "https://a.org.com/" << "a (a.org.com)";
        QTest::newRow("site, a file") << 11 << "/work/a.c" << "<Computer>";
    }

    void headings()
    {
        QFETCH(int, field);
        QFETCH(QString, url);
        QFETCH(QString, heading);
        Bookmark entry = record(url, QStringLiteral("Title"));
        entry.setRating(2);
        entry.setHits(7);
        QCOMPARE(BookmarkPresenter(field, 0).groupText(entry), heading);
    }

    void entryTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("title with the address as tip") << 0 << "main" << "https://example.org/src/main.c";
        QTest::newRow("title") << 1 << "main" << "";
        QTest::newRow("address") << 2 << "https://example.org/src/main.c" << "";
        QTest::newRow("host") << 5 << "example.org" << "";
        QTest::newRow("other modes: title") << 9 << "main" << "";
    }

    void entryTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        const Bookmark entry = record(QStringLiteral("https://example.org/src/main.c"), QStringLiteral("main"));
        const BookmarkPresenter presenter(0, mode);
        QCOMPARE(presenter.itemText(entry), text);
        QCOMPARE(presenter.toolTip(entry), tip);
    }

    // Paths: the file name first, a tab and the title in mode 3.
    void pathTexts()
    {
        const Bookmark entry = record(QStringLiteral("/work/blinky/src/main.c"), QStringLiteral("Blinky"));
        const QString path = BookmarkPresenter(0, 4).itemText(entry);
        QVERIFY2(path.startsWith(QLatin1String("main.c")), qPrintable(path));
        // Mode 4's text is fixed only at its start, so mode 3 is checked against that same text
        // plus a tab and the title.
        QCOMPARE(BookmarkPresenter(0, 3).itemText(entry), path + QStringLiteral("\tBlinky"));
        QCOMPARE(BookmarkPresenter(0, 5).itemText(entry), QStringLiteral("<Computer>"));
    }

    // Entry tips say something only when they say more than the entry.
    void entryTips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("shown");
        // Text and tip are compared without the mnemonic's '&' and the dots, so "&Open..." equals
        // "Open" and no tip is shown.
        QTest::newRow("the text again") << "&Open..." << "Open" << "";
        QTest::newRow("a longer tip") << "&Open..." << "Open a file of the solution" << "Open a file of the solution";
        QTest::newRow("a doubled ampersand") << "Save && Close" << "Save & Close" << "";
        QTest::newRow("no tip") << "&Open..." << "" << "";
    }

    void entryTips()
    {
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, shown);
        QAction action(text);
        action.setToolTip(tip);
        // QAction::toolTip() falls back on the action's text when no tip is set, so this row too
        // must not repeat the entry.
        if (tip.isEmpty())
            action.setToolTip(QString());
        QCOMPARE(MenuItemTip::tipFor(&action), tip.isEmpty() ? QString() : shown);
    }

private:
    helptest::HistorySettings m_settings;
};

// The class has Q_OBJECT but is declared in a .cpp file, so moc's output is included below;
// without it the meta-object code would be missing at link time.
TESSARY_GUI_TEST_MAIN(TestHistoryMenu)
#include "tst_historymenu.moc"

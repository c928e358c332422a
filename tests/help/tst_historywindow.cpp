// The History window over a history list: its construction (one "Title"
// column, no group rows, the hidden tool bar), the group rows of the first
// key, the delayed refill that waits until the window is shown, removals
// with their questions, pin and rating presses and digit keys, header
// clicks, drops of text, opening rows and the waypoint side.

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "help/historywindow.h"
#include "help/rsstip.h"
#include "framework/docking/widgetstrip.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/bookmark.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/help/historysettings.h"

#include <QClipboard>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

Bookmark place(const QString &url, const QString &title, bool pinned = false)
{
    // The constructor call leaves the pin to the setter, so records are unpinned unless the third
    // argument asks for it.
    Bookmark record(url, -1, -1, title, 0, 0, 0, QString(), 0);
    record.setPinned(pinned);
    return record;
}

// Children are not visited: in a grouped view the result holds the group headings alone, in an
// ungrouped or flat one the records too.
QStringList topLevelTexts(const HistoryListView *list)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts.append(list->topLevelItem(row)->text(0));
    return texts;
}

QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    // Separators have no text worth comparing, so they become "-"; one at the very top of a menu
    // shows up as well.
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The record of the list's only record (an empty one otherwise).
Bookmark onlyRecord(const HistoryManager &list)
{
    // Several records give the same empty result as none, so a test that stored one too many sees
    // empty texts and not those of whichever record comes first.
    const QList<Bookmark> all = list.items({}, 0);
    return all.size() == 1 ? all.first() : Bookmark();
}

} // namespace

// The test slots that build a window declare its list first. The window gets the list's address,
// and as locals die in reverse order, the list is still there when the window is destroyed.
class TestHistoryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        m_settings.start();
    }
    void cleanupTestCase() { m_settings.stop(); }

    void newWindowShowsOneTitleColumn()
    {
        HistoryManager list(QString(), 1);
        // Stored in the order b, a, so that the rows "a", "b" below prove sorting by title and not
        // the order of storing.
        Bookmark a = place(QStringLiteral("/b.c"), QStringLiteral("b"));
        Bookmark b = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.store(a);
        list.store(b);
        HistoryWindow window(&list, QStringLiteral("&History"), QIcon(), "HistoryWindow");
        HistoryListView *view = window.listView();
        QCOMPARE(view->columnCount(), 1);
        QCOMPARE(view->headerItem()->text(0), QStringLiteral("Title"));
        QCOMPARE(view->mode(), 1);
        // A first key of 0 means no grouping; the second key, 1, sorts by title.
        QCOMPARE(view->order(), (HistorySortKeys{0, 1, 0}));
        // No group rows: both records at top level, by title.
        QCOMPARE(topLevelTexts(view), (QStringList{"a", "b"}));
        QCOMPARE(window.defaultDockSite(), QStringLiteral("DockLeftMiddle"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockLeftMiddle"));
        QVERIFY(window.hasToolBar());
        // isHidden() asks for the tool bar's own state. isVisible() would be false here in any
        // case, because the window itself is not shown.
        QVERIFY(window.toolBar()->isHidden());
        QStringList buttons;
        // findChildren() also returns the children of a hidden widget, so the buttons can be read
        // although the tool bar is out of sight.
        for (const QToolButton *button : window.toolBar()->findChildren<QToolButton *>())
            buttons.append(button->text());
        QCOMPARE(buttons, (QStringList{"Flat View", "Group View"}));
        // The delete question's setting drops the '&' of the title.
        QCOMPARE(window.autoconfirmDelete()->propertyValue(), QStringLiteral("Yes"));
        // Mode 1 is already the group view, so asking for it again has to leave the single column
        // as it is.
        window.groupView();
        QCOMPARE(view->columnCount(), 1);
    }

    // With key 0 every row is a top-level link row; with key 10 the rows
    // fall under "Pinned" and "Unpinned".
    void groupRowsOfTheFirstKey()
    {
        HistoryManager list(QString(), 1);
        // The pinned records are stored with an unpinned one between them, so that only grouping
        // can bring p1 and p2 together.
        for (auto [title, pinned] : {std::pair{"p1", true}, {"u1", false}, {"p2", true}}) {
            Bookmark record = place(QStringLiteral("/") + QLatin1String(title), QLatin1String(title), pinned);
            list.store(record);
        }
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        HistoryListView *view = window.listView();
        QCOMPARE(view->topLevelItemCount(), 3);
        for (int row = 0; row < 3; ++row)
            QVERIFY(HistoryListView::linkRow(view->topLevelItem(row)));
        // The arguments are the fields of the columns, the group-by choices and the sort keys. Key
        // 10 groups by the pin, and key 1 then orders the rows of a group by title, which puts p1
        // before p2.
        window.setGroupSettings({0}, {0, 10}, HistorySortKeys{10, 1, 0});
        window.groupView();
        QCOMPARE(topLevelTexts(view), (QStringList{"Pinned", "Unpinned"}));
        // linkRow() gives null for a heading, which is how callers tell a group row from a
        // record's row.
        QVERIFY(!HistoryListView::linkRow(view->topLevelItem(0)));
        QCOMPARE(view->topLevelItem(0)->childCount(), 2);
        QCOMPARE(view->topLevelItem(0)->child(0)->text(0), QStringLiteral("p1"));
        QCOMPARE(view->topLevelItem(1)->child(0)->text(0), QStringLiteral("u1"));
        // The flat view: headings between the rows, no parents.
        window.setFlatSortKeys(HistorySortKeys{10, 1, 0});
        // The flat view has sort keys of its own, set apart from those of the group view. Its
        // headings are top-level items like the records, so two headings and three records make
        // five rows.
        window.flatView();
        QCOMPARE(view->mode(), 0);
        QCOMPARE(topLevelTexts(view), (QStringList{"Pinned", "p1", "p2", "Unpinned", "u1"}));
    }

    // Header clicks: section 0 cycles through the group-by choices.
    void headerClicksCycleTheGrouping_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QList<int>>("primaries");
        QTest::newRow("only no grouping") << QList<int>{0} << QList<int>{0, 0, 0};
        // Each click moves the first key on to the next choice and wraps at the end: starting from
        // 0, four clicks give 10, 9, 0 and 10 again. With 0 as the only choice, as in the row
        // above, clicks change nothing.
        QTest::newRow("pin and category") << QList<int>{0, 10, 9} << QList<int>{10, 9, 0, 10};
    }

    void headerClicksCycleTheGrouping()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QList<int>, primaries);
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        window.setGroupSettings({0, 3}, choices, HistorySortKeys{0, 1, 0});
        window.groupView();
        window.show();
        QHeaderView *header = window.listView()->header();
        // The positions of the sections are asked for in the loop below, so the window has to be
        // laid out and on screen before the first click.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int primary : primaries) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
            // Only the first key follows the clicks; the second and third stay at 1 and 0.
            QCOMPARE(window.listView()->order(), (HistorySortKeys{primary, 1, 0}));
        }
        // Another section sorts by its own field.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        // The columns were set to the fields {0, 3}, so section 1 stands for field 3 and that
        // becomes the first key.
        QCOMPARE(window.listView()->order(), (HistorySortKeys{3, 1, 0}));
    }

    // A change while hidden refills nothing; shown, the window refills 400 ms
    // later and selects the current bookmark again.
    void hiddenWindowsRefillWhenShown()
    {
        HistoryManager list(QString(), 1);
        Bookmark first = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.store(first);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        // The selection is made before the second record arrives, so that the refill at the end
        // has a bookmark to come back to.
        window.selectBookmark(first);
        Bookmark second = place(QStringLiteral("/b.c"), QStringLiteral("b"));
        list.store(second);
        // 600 ms is longer than the refill's delay of 400 ms. A count still at 1 afterwards
        // therefore means that the hidden window held the refill back, and not that it was merely
        // not due yet.
        QTest::qWait(600);
        QCOMPARE(window.listView()->topLevelItemCount(), 1);
        QVERIFY(window.updatePending());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window starts the delay and does not refill at once, so right after the
        // exposure the old single row is still there.
        QCOMPARE(window.listView()->topLevelItemCount(), 1);
        // Polling up to two seconds lets the test go on as soon as the refill has come and leaves
        // room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(window.listView()->topLevelItemCount(), 2, 2000);
        QVERIFY(!window.updatePending());
        // The record stored last is "b", so finding "a" here shows that the refill restores the
        // selection and does not jump to the newest record.
        auto *selected = HistoryListView::linkRow(window.listView()->currentItem());
        QVERIFY(selected);
        QCOMPARE(selected->bookmark().title(), QStringLiteral("a"));
    }

    // Presses in the rating column rate by 16 pixels a star from the left
    // edge of section 1; presses in the pin column pin and unpin.
    void ratingAndPinPresses_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("rating");
        // This press lands in column 0, where the check expects the old rating of 2 and does not
        // use the 0 given here.
        QTest::newRow("left of section 1") << -3 << 0;
        QTest::newRow("at its edge") << 1 << 0;
        QTest::newRow("one star") << 16 << 1;
        // 50 / 16 is 3 with a remainder, and the remainder is dropped.
        QTest::newRow("three stars") << 50 << 3;
        QTest::newRow("80 pixels") << 80 << 5;
        // 150 / 16 would be 9, so the result is held at the top rating of 5.
        QTest::newRow("far right") << 150 << 5;
    }

    void ratingAndPinPresses()
    {
        QFETCH(int, offset);
        QFETCH(int, rating);
        HistoryManager list(QString(), 1);
        Bookmark record = place(QStringLiteral("https://example.org/"), QStringLiteral("Example"));
        // The start value 2 is not the expected result of any press in the rating column (0, 1, 3
        // or 5), so those presses pass only if they really change the rating.
        record.setRating(2);
        list.store(record);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        // The fields 1, 3 and 10 make section 0 the title, section 1 the rating and section 2 the
        // pin.
        window.setGroupSettings({1, 3, 10}, {0}, HistorySortKeys{0, 1, 0});
        window.groupView();
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HistoryListView *view = window.listView();
        QHeaderView *header = view->header();
        header->resizeSection(0, 120);
        // 160 pixels keep the farthest offset, 150, inside section 1, and 120 + 160 leaves room
        // for the pin column in a window 400 wide.
        header->resizeSection(1, 160);
        QTreeWidgetItem *row = view->topLevelItem(0);
        const int y = view->visualItemRect(row).center().y();
        const int start = header->sectionViewportPosition(1);
        // Negative offsets land in column 0: measured the same, no rating.
        const int column = offset < 0 ? 0 : 1;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(start + offset, y));
        QCOMPARE(onlyRecord(list).rating(), column == 1 ? rating : 2);
        // The pin column toggles the pin.
        const QPoint pin(header->sectionViewportPosition(2) + 5, view->visualItemRect(view->topLevelItem(0)).center().y());
        // The point above was measured on topLevelItem(0) again and not on row: the rating press
        // changed the list, and the view may have rebuilt its items since. The record was stored
        // unpinned, so one press must pin it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pin);
        QVERIFY(onlyRecord(list).pinned());
    }

    void digitKeysRateTheSelection()
    {
        HistoryManager list(QString(), 1);
        Bookmark web = place(QStringLiteral("https://example.org/"), QStringLiteral("Example"));
        list.store(web);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HistoryListView *view = window.listView();
        // The keys act on the current row. It is set once, before the loop, so the selection has
        // to survive the change that each rating makes to the list.
        view->setCurrentItem(view->topLevelItem(0));
        view->setFocus();
        // The 0 between two real ratings checks that a rating can be cleared again, and the
        // closing 5 is the value that must still stand after the key '6'.
        for (int digit : {4, 0, 5}) {
            QTest::keyClick(view, char('0' + digit));
            QCOMPARE(onlyRecord(list).rating(), digit);
        }
        QTest::keyClick(view, '6');
        QCOMPARE(onlyRecord(list).rating(), 5);
    }

    // Nothing to remove asks nothing; all pinned asks and removes nothing.
    void removalsAndTheirQuestions_data()
    {
        QTest::addColumn<QList<bool>>("pins");
        QTest::addColumn<bool>("unpinnedOnly");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("left");
        QTest::newRow("all, empty list") << QList<bool>{} << false << false << 0;
        QTest::newRow("unpinned, empty list") << QList<bool>{} << true << false << 0;
        QTest::newRow("unpinned, all pinned") << QList<bool>{true, true} << true << true << 2;
        // One of the three records is pinned, so one is left.
        QTest::newRow("unpinned, mixed") << QList<bool>{true, false, false} << true << true << 1;
        QTest::newRow("all, mixed") << QList<bool>{true, false} << false << true << 0;
    }

    void removalsAndTheirQuestions()
    {
        QFETCH(QList<bool>, pins);
        QFETCH(bool, unpinnedOnly);
        QFETCH(bool, asks);
        QFETCH(int, left);
        HistoryManager list(QString(), 1);
        // One record is stored for each flag in pins. The number goes into both address and title,
        // so that no two records are alike.
        for (int i = 0; i < pins.size(); ++i) {
            Bookmark record = place(QStringLiteral("/%1.c").arg(i), QStringLiteral("r%1").arg(i), pins.at(i));
            list.store(record);
        }
        HistoryWindow window(&list, QStringLiteral("Fav&orites"), QIcon(), "HistoryWindow");
        // The question runs inside the removal call, so the answer must be set up before it. The
        // answer 1 is the one that lets the removal go ahead.
        frameworktest::MessageBoxAnswer answer(1, asks ? 10000 : 500);
        if (unpinnedOnly)
            window.removeUnpinnedBookmarks();
        else
            window.removeAllBookmarks();
        QCOMPARE(answer.answered(), asks);
        QCOMPARE(list.items({}, 0).size(), left);
        // Where no box came up there is no heading or text to compare.
        if (!asks)
            return;
        // The trailing space belongs to the word: "all unpinned bookmarks" against "all
        // bookmarks". The title "Fav&orites" has to reach the message without its mnemonic mark.
        const QString which = unpinnedOnly ? QStringLiteral("unpinned ") : QString();
        QCOMPARE(answer.heading(), unpinnedOnly ? QStringLiteral("Delete unpinned bookmarks")
                                                : QStringLiteral("Delete all bookmarks"));
        QCOMPARE(answer.text(), QStringLiteral("Are you sure you wish to delete all ") + which
                                    + QStringLiteral("bookmarks from the Favorites list?"));
    }

    // With the show-again setting off the answer 1 is taken unasked.
    void removalWithoutTheQuestion()
    {
        HistoryManager list(QString(), 1);
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.store(record);
        HistoryWindow window(&list, QStringLiteral("Quiet"), QIcon(), "HistoryWindow");
        window.autoconfirmDelete()->setPropertyValue(QStringLiteral("No"));
        // An answer is set up here as well, so that answered() can show that no box appeared.
        frameworktest::MessageBoxAnswer answer(1, 500);
        window.removeAllBookmarks();
        QVERIFY(!answer.answered());
        QVERIFY(list.isEmpty());
    }

    // Dropped text: a note in "Inbox" unless the first line is a web address.
    void droppedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("a note") << "Buy a probe\nthe one with SWD" << QString();
        // Only the first line becomes the address; the second stays in the content with it.
        QTest::newRow("a web address") << "https://example.org\nthe vendor's page" << "https://example.org";
        // Being a link is not enough: the "action" and "file" schemes are stored as plain notes
        // with an empty address, and their text is kept unchanged.
        QTest::newRow("an IDE link") << "action://Build\nbuild it" << QString();
        QTest::newRow("a file") << "file:///etc/passwd\nsecret" << QString();
    }

    void droppedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The drag events keep only a pointer to the data, so it is declared before them and lives
        // until both have been handled.
        QMimeData data;
        data.setText(text);
        QWidget *viewport = window.listView()->viewport();
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Item views get their drag and drop events through the viewport, so they are sent there.
        // The enter event comes first, as in a real drag, and must be accepted for a drop to
        // follow.
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
        const Bookmark record = onlyRecord(list);
        // The title is the text up to the first line break, "Buy a probe" in the first row, while
        // the content keeps the text whole.
        QCOMPARE(record.title(), text.section(QLatin1Char('\n'), 0, 0));
        QCOMPARE(record.content(), text);
        QCOMPARE(record.url(), url);
        QCOMPARE(record.category(), QStringLiteral("Inbox"));
        // The new row is there as soon as the drop returns, without waiting for the delayed
        // refill.
        QCOMPARE(window.listView()->topLevelItemCount(), 1);
    }

    // Pasted text takes the drop's way; a text over 1 MiB is cut.
    void pastedText()
    {
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        // The first line with its break is 12 characters and the rest 2 * 1024 * 1024, so the text
        // is clearly over the limit.
        QString text = QStringLiteral("A long note\n") + QString(2 * 1024 * 1024, QLatin1Char('x'));
        QApplication::clipboard()->setText(text);
        window.listView()->paste();
        const Bookmark record = onlyRecord(list);
        QCOMPARE(record.title(), QStringLiteral("A long note"));
        // The limit counts QString's 16-bit characters, not bytes, and includes the title line.
        QCOMPARE(record.content().size(), 1024 * 1024);
        // The cut takes away the end: what is stored must be the beginning of the pasted text.
        QVERIFY(text.startsWith(record.content()));
        QVERIFY(record.url().isEmpty());
    }

    // The empty-list message: the text, style 0xF21, no progress.
    void emptyText()
    {
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        window.setEmptyText(QStringLiteral("No waypoints"));
        // The caller gives only the text; the fill and the progress checked below are the window's
        // own choice.
        QCOMPARE(window.listView()->emptyMessage(), QStringLiteral("No waypoints"));
        QCOMPARE(window.listView()->emptyMessageFill(), 0xF21);
        QCOMPARE(window.listView()->emptyMessageProgress(), -1.0);
    }

    // Return and double clicks open a row through locateBookmark with
    // recording off; locateNext selects and opens the next row.
    void openingRows()
    {
        HistoryManager list(QString(), 1);
        for (const char *name : {"a", "b"}) {
            Bookmark record = place(QStringLiteral("/%1.c").arg(QLatin1String(name)), QLatin1String(name));
            list.store(record);
        }
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        QStringList opened;
        QList<bool> recording;
        // The list's recording state is noted while the signal is being handled, because it is
        // switched back on by the time the call that opened the row returns.
        connect(&window, &HistoryWindow::locateBookmark, this, [&](const Bookmark &record) {
            opened.append(record.title());
            recording.append(list.isEnabled());
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HistoryListView *view = window.listView();
        view->setFocus();
        view->setCurrentItem(view->topLevelItem(1));
        QTest::keyClick(view, Qt::Key_Return);
        // contains() is used because the test does not settle how many times the row is opened,
        // only that it is.
        QVERIFY(opened.contains(QStringLiteral("b")));
        QCOMPARE(window.currentBookmark().title(), QStringLiteral("b"));
        opened.clear();
        recording.clear();
        // A click opens a link row of column 0; the double click that
        // follows opens it with recording off.
        const QPoint first = view->visualItemRect(view->topLevelItem(0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(opened, QStringList{"a"});
        // QTest::mouseDClick() sends an ordinary press and release ahead of the double click, so
        // "a" may be opened more than once and with recording still on. The checks therefore look
        // for one opening with recording off among them.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first);
        QVERIFY(opened.contains(QStringLiteral("a")));
        QVERIFY(recording.contains(false));
        QVERIFY(list.isEnabled());
        opened.clear();
        // Starting from row 0, the step must lead to row 1 and open "b" exactly once.
        view->setCurrentItem(view->topLevelItem(0));
        window.locateNext();
        QCOMPARE(opened, QStringList{"b"});
        QCOMPARE(view->currentItem(), view->topLevelItem(1));
    }

    // The context menu: the record's entries, then the list's.
    void contextMenus()
    {
        HistoryManager list(QString(), 1);
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.store(record);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        QStringList shown;
        // The runner takes the place of popping the menu up, which would wait for a user. The
        // texts are copied during the call, so nothing depends on how long the menu lives.
        window.setMenuRunner([&](QMenu *menu, const QPoint &) { shown = menuTexts(menu); });
        window.contextMenuRequested(window.listView()->topLevelItem(0), QPoint(), 0);
        QCOMPARE(shown, (QStringList{"&Open", "&Edit...", "&Remove", "-", "Remove &All", "Remove &Unpinned"}));
        window.contextMenuRequested(nullptr, QPoint(), 0);
        // Without a row the record's three entries are missing, but the separator in front of the
        // list's entries stays.
        QCOMPARE(shown, (QStringList{"-", "Remove &All", "Remove &Unpinned"}));
        window.listView()->setCurrentItem(window.listView()->topLevelItem(0));
        // Removing one record works on the current row and, unlike the two removals of many, is
        // expected to go through without a question.
        window.removeBookmark();
        QVERIFY(list.isEmpty());
    }

    // Diagnostics: only a severity of 1 or more is kept.
    void recordDiagnostic()
    {
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        window.show();
        QSignalSpy changed(&list, &HistoryManager::changed);
        Bookmark plain = place(QStringLiteral("/a.c"), QStringLiteral("plain"));
        // The plain record has no severity set, so it must neither be stored nor announce a
        // change.
        window.recordDiagnostic(plain);
        QCOMPARE(changed.count(), 0);
        Bookmark warning = place(QStringLiteral("/a.c"), QStringLiteral("warning"));
        warning.setSeverity(3);
        window.recordDiagnostic(warning);
        QCOMPARE(window.listView()->topLevelItemCount(), 1);
        window.clearHistory();
        QVERIFY(list.isEmpty());
        // One change comes from storing the warning and one from clearing the list.
        QCOMPARE(changed.count(), 2);
    }

    // The list's tool tip: the address over the title, the rating's hint,
    // the pin column's text by the kind of address.
    void tipsOverTheList_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("tip");
        QTest::newRow("title") << "https://example.org/a" << 0 << "https://example.org/a";
        QTest::newRow("rating") << "https://example.org/a" << 1 << "Set rating for this item";
        QTest::newRow("pin of a page") << "https://example.org/a" << 2 << "Pin item to the dashboard";
        // The address decides the text: one ending in ".rss" counts as a feed, the page in the row
        // above does not.
        QTest::newRow("pin of a feed") << "https://example.org/news.rss" << 2 << "Subscribe to feed";
    }

    void tipsOverTheList()
    {
        QFETCH(QString, url);
        QFETCH(int, column);
        QFETCH(QString, tip);
        HistoryManager list(QString(), 1);
        Bookmark record = place(url, QStringLiteral("Page"));
        list.store(record);
        HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        window.setGroupSettings({1, 3, 10}, {0}, HistorySortKeys{0, 1, 0});
        window.groupView();
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.tip());
        HistoryListView *view = window.listView();
        const QRect row = view->visualItemRect(view->topLevelItem(0));
        // The column number is also the section number, since the fields 1, 3 and 10 are set below
        // as title, rating and pin; 4 pixels in from the left edge lies inside the section.
        const QPoint at(view->header()->sectionViewportPosition(column) + 4, row.center().y());
        const auto [rect, text] = window.tip()->tipAt(at);
        QCOMPARE(text, tip);
        // The rectangle says where the tip holds, so it must contain the point that was asked
        // about.
        QVERIFY(rect.contains(at));
    }

    // The destructor leaves the list alone.
    void windowLeavesItsList()
    {
        HistoryManager list(QString(), 1);
        {
            // The inner block ends the window's life while the list lives on. Storing a record
            // afterwards announces a change, which must no longer reach the destroyed window.
            HistoryWindow window(&list, QStringLiteral("History"), QIcon(), "HistoryWindow");
        }
        Bookmark record = place(QStringLiteral("/a.c"), QStringLiteral("a"));
        list.store(record);
        QCOMPARE(list.items({}, 0).size(), 1);
    }

    // The waypoint side: the caret followed like a browser's history.
    void waypointsFollowTheCaret()
    {
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("Waypoints"), QIcon(), "WaypointList");
        window.trackWaypoint(place(QStringLiteral("/a.c"), QStringLiteral("a")));
        QCOMPARE(list.items({}, 0).size(), 1);
        // An unpinned current waypoint trails the caret.
        window.trackWaypoint(place(QStringLiteral("/a.c"), QStringLiteral("a2")));
        // onlyRecord() would give an empty title for two records, so this also shows that "a2"
        // replaced "a" and was not added beside it.
        QCOMPARE(onlyRecord(list).title(), QStringLiteral("a2"));
        Bookmark current = window.currentWaypoint();
        current.setPinned(true);
        // currentWaypoint() is edited as a local copy, so the pin counts only once the copy is
        // stored. That updates the record in place: with "b" added below, the list holds two
        // records and not three.
        list.store(current);
        window.selectBookmark(current);
        // The current waypoint is pinned now and may not trail the caret, so this place becomes a
        // record of its own.
        window.trackWaypoint(place(QStringLiteral("/b.c"), QStringLiteral("b")));
        QCOMPARE(list.items({}, 0).size(), 2);
        QCOMPARE(window.previousWaypoint().title(), QStringLiteral("a2"));
        // "b" is the newest waypoint, so there is nothing after it, and the answer is a bookmark
        // without an address.
        QVERIFY(window.nextWaypoint().url().isEmpty());
        QCOMPARE(window.previousPinnedWaypoint().title(), QStringLiteral("a2"));
        // While the list is disabled, following the caret records nothing, and the count stays at
        // 2.
        list.setEnabled(false);
        window.trackWaypoint(place(QStringLiteral("/c.c"), QStringLiteral("c")));
        QCOMPARE(list.items({}, 0).size(), 2);
    }

private:
    // One settings object serves the whole run: initTestCase() starts it before the first test,
    // and cleanupTestCase() stops it after the last.
    helptest::HistorySettings m_settings;
};

TESSARY_GUI_TEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"

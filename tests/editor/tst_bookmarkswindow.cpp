// The Bookmarks window over a code editor: the marks it writes into the
// editor's line flags, going to a row by double click and Return, its
// context menu, deleting everything with and without the question, the
// session element it writes and reads back, and the default fill.

#include "editor/companions/bookmarkswindow.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/kernel/bookmarkfill.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/itemviews/bookmarklistview.h"
#include "widgets/menus/qtxpopupmenu.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Bit 0 says that a line is marked, and the five bits from bit 5 up hold its fill, so the mask is
// 0x3E1. Fill 5 on a marked line reads 0x1 | 0xA0 = 0xA1. Five bits hold 0 to 31, which is why the
// session test uses a colour of 1000 as one that does not fit.
constexpr quint32 markBits = 0x1 | (0x1F << 5);

// Builds an editor on eight lines, indexed 0 to 7, without reading a file. The path is what ties
// the editor to the window: a test hands the same path to setBookmark() and then looks for the
// mark in this buffer, so the editor must stay alive until those checks are done.
std::unique_ptr<CodeEdit> makeEditor(const QString &path)
{
    auto editor = std::make_unique<CodeEdit>();
    inspect(*editor).buffer().setLines(editortest::numberedTexts(8));
    inspect(*editor).document().setPath(Path(path));
    return editor;
}

// The window has no parent and belongs to the caller. The fixed size gives the mouse tests room
// for their rows and columns. The third argument stays the same whatever the title is, so two
// windows made here can differ in their title alone.
std::unique_ptr<BookmarksWindow> makeWindow(const QString &title = QStringLiteral("Bookmarks"))
{
    auto window = std::make_unique<BookmarksWindow>(title, QIcon(), "BookmarksWindow");
    window->resize(500, 300);
    return window;
}

// Flattens a menu into strings so that one comparison covers its entries and their order. A
// separator becomes "-", a submenu its text with " >", the colour palette "palette", and a plain
// command its object name. A submenu is not entered; the caller passes it in again to see its
// entries.
QStringList menuEntries(const QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries.append(QStringLiteral("-"));
        else if (action->menu())
            entries.append(action->text() + QStringLiteral(" >"));
        else if (qobject_cast<QTx::SingleWidgetAction *>(action))
            entries.append(QStringLiteral("palette"));
        else
            entries.append(action->objectName());
    }
    return entries;
}

} // namespace

class TestBookmarksWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The settings are replaced first, so that the command table and the windows created later
        // work on the temporary ones.
        m_settings = std::make_unique<editortest::TemporarySettings>();
        m_commands = std::make_unique<QObject>();
        // The context menu's commands come from the command table.
        new Actions(m_commands.get());
    }
    // Runs before each data row as well as each plain test. The default-fill tests change this
    // shared setting, and other tests count on fill 0 turning into Green, which is 5, so the value
    // is put back here.
    void init() { editortest::setSetting("Environment/Bookmark Default Fill", QStringLiteral("Green")); }

    // Setting, replacing and removing change only the mark bits of the line.
    void marks_data()
    {
        // The expected value holds the mark bits alone; marks() adds the line's other flags. Fill
        // 1 gives 0x21 and fill 25 gives 0x321. Fill 0 asks for the default, which init() has set
        // to Green, so it gives the bits of fill 5, 0xA1.
        QTest::addColumn<int>("fill");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("red") << 1 << quint32(0x1 | (1 << 5));
        QTest::newRow("last flag colour") << 25 << quint32(0x1 | (25 << 5));
        QTest::newRow("default") << 0 << quint32(0x1 | (5 << 5));
    }
    // Takes one line through setting, replacing and removing, and compares the whole flag word
    // after each step, so a stray change to a neighbouring bit shows up as well as a wrong mark.
    void marks()
    {
        QFETCH(int, fill);
        QFETCH(quint32, expected);
        auto editor = makeEditor(QStringLiteral("/tmp/bookmarkswindow-marks.c"));
        auto window = makeWindow();
        // Together 0x8412, with no bit in common with markBits. Bits 4 and 10 lie directly on
        // either side of the fill bits, so a fill written one place too low or too high would
        // disturb them or be missed.
        const quint32 others = 0x2 | 0x10 | 0x400 | 0x8000;
        // The line starts with an old fill of 7 but without the mark bit. Setting fill 9 must
        // replace these bits: merging them would give 7 | 9 = 15 and fail the next comparison.
        inspect(*editor).buffer().setLineFlags(3, others | (7 << 5));
        // The arguments after the path are line, column, number and fill. The flag word becomes
        // 0x8412 | 0x1 | 0x120 = 0x8533.
        window->setBookmark(editor->path(), 3, 2, 0, 9);
        QCOMPARE(inspect(*editor).buffer().lineFlags(3), (others & ~markBits) | 0x1 | (9 << 5));
        // Replaced on the same line: one row, the new fill.
        window->setBookmark(editor->path(), 3, 4, 0, fill);
        // The second call used column 4 instead of 2 and still left one row, so a bookmark is
        // identified by its path and line, not by its column.
        QCOMPARE(window->items().size(), 1);
        QCOMPARE(inspect(*editor).buffer().lineFlags(3), (others & ~markBits) | expected);
        // The row carries the text of the marked line, taken from the open editor. The index
        // counts from 0, so index 3 is the fourth line.
        QCOMPARE(window->items().first()->extra(), QStringLiteral("line 3"));
        window->removeBookmark(editor->path(), 3);
        QVERIFY(window->items().isEmpty());
        // Removing clears the fill together with bit 0 and leaves 0x8412, as if the line had not
        // been marked.
        QCOMPARE(inspect(*editor).buffer().lineFlags(3), others & ~markBits);
        // Beyond the file's end: a row, no mark anywhere.
        window->setBookmark(editor->path(), 40, 0, 0, 5);
        QCOMPARE(window->items().size(), 1);
        QVERIFY(editortest::bookmarkedLines(*editor).isEmpty());
    }

    void goToRow_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("double click") << false;
        QTest::newRow("Return") << true;
    }
    void goToRow()
    {
        QFETCH(bool, byKey);
        auto window = makeWindow();
        // No editor is made for this path. Going to a row is tested as a request sent out by
        // signal, so the file need not be open.
        window->setBookmark(Path(QStringLiteral("/tmp/bookmarkswindow-other.c")), 6, 2, 0, 5);
        window->show();
        // The row's rectangle is used for the mouse events below, so the window has to be on
        // screen and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The spy is attached after the bookmark is set, so it counts what the click or the key
        // causes and nothing earlier.
        QSignalSpy located(window.get(), &BookmarksWindow::locateBookmark);
        BookmarkListView *list = window->listView();
        QTreeWidgetItem *row = list->topLevelItem(0);
        if (byKey) {
            list->setFocus();
            // Return works on the current row, so one has to be chosen before the key is sent.
            list->setCurrentItem(row);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // visualItemRect() answers in viewport coordinates, which is why the mouse events go
            // to the viewport and not to the list itself.
            const QPoint point = list->visualItemRect(row).center();
            // As a user's double click arrives: press, release, double click, release.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
        }
        // Exactly one request per gesture. The single click that opens a double click must not
        // send one of its own, which would make two.
        QCOMPARE(located.size(), 1);
        const Bookmark record = located.first().first().value<Bookmark>();
        QCOMPARE(record.line(), 7);
        QCOMPARE(record.column(), 3);
        QCOMPARE(record.title(), QStringLiteral("At ''"));
        QCOMPARE(window->current(), window->items().first());
    }

    void contextMenu_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("entries");
        // The column under the pointer picks the menu. Column 0 shows the fill and offers the
        // palette directly; the other two share the command menu, where the palette sits in a
        // submenu.
        QTest::newRow("fill column") << 0 << QStringList{"palette"};
        QTest::newRow("file column") << 1
                                     << QStringList{"BookmarkDelete", "BookmarkGoTo", "-", "BookmarkClearAll",
                                                    "Fla&g >"};
        QTest::newRow("text column") << 2
                                     << QStringList{"BookmarkDelete", "BookmarkGoTo", "-", "BookmarkClearAll",
                                                    "Fla&g >"};
    }
    void contextMenu()
    {
        QFETCH(int, column);
        QFETCH(QStringList, entries);
        auto window = makeWindow();
        window->setBookmark(Path(QStringLiteral("/tmp/bookmarkswindow-menu.c")), 1, 0, 0, 5);
        QAction *remove = Actions::current()->findCommand(QStringLiteral("BookmarkDelete"));
        QVERIFY(remove);
        // This action is shared by the whole test run, and init() does not take the key away
        // again. The key is set here so that the check after the menu has something to lose.
        remove->setShortcut(QKeySequence(Qt::Key_Delete));
        QStringList shown;
        QStringList flagMenu;
        // The runner takes the place of showing the menu, so the test does not block on a popup.
        // The names are copied inside the callback, and no pointer to the menu is used after it
        // returns.
        window->setMenuRunner([&](QMenu *menu, const QPoint &) {
            shown = menuEntries(menu);
            for (QAction *action : menu->actions()) {
                if (action->menu())
                    flagMenu = menuEntries(action->menu());
            }
        });
        // Calls the handler directly with the row and column. The point has no influence here,
        // since the runner ignores it.
        window->bookmarkContextMenuRequested(window->items().first(), QPoint(10, 10), column);
        QCOMPARE(shown, entries);
        if (column != 0)
            QCOMPARE(flagMenu, QStringList{"palette"});
        // The menu hid the key texts; the command keeps its key.
        QCOMPARE(remove->shortcut(), QKeySequence(Qt::Key_Delete));
        // No row: no menu.
        shown.clear();
        window->bookmarkContextMenuRequested(nullptr, QPoint(10, 10), column);
        QVERIFY(shown.isEmpty());
    }

    // A right click on a row (the event arrives at the viewport, below the
    // header) opens the menu of that row: Delete there removes that row.
    void rightClickActsOnTheRowUnderThePointer_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::newRow("first row") << 0;
        QTest::newRow("second row") << 1;
        QTest::newRow("third row") << 2;
    }
    void rightClickActsOnTheRowUnderThePointer()
    {
        QFETCH(int, clicked);
        auto window = makeWindow();
        const Path path(QStringLiteral("/tmp/bookmarkswindow-rows.c"));
        for (int line : {1, 3, 5})
            window->setBookmark(path, line, 0, 0, 5);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        BookmarkListView *list = window->listView();
        // The header shifts the viewport down inside the list. Without a visible header both
        // coordinate systems would agree vertically, and a missing conversion would not be
        // noticed.
        QVERIFY(!list->isHeaderHidden());
        QTreeWidgetItem *row = list->topLevelItem(clicked);
        // Read before the event is sent, because the click deletes this row and the pointer must
        // not be used afterwards.
        const int chosen = static_cast<BookmarkItem *>(row)->line();
        // Stands in for choosing Delete while the menu is open. deleteBookmark() is given no row,
        // so the result shows which row the right click made the target.
        window->setMenuRunner([&](QMenu *, const QPoint &) { window->deleteBookmark(); });
        // Four pixels into column 2, and so outside the fill column with its palette menu. The
        // height is the middle of the chosen row.
        const QPoint at(list->columnViewportPosition(2) + 4, list->visualItemRect(row).center().y());
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        // sendEvent() returns after the event has been handled, so the deletion is complete when
        // the remaining lines are collected.
        QApplication::sendEvent(list->viewport(), &click);
        QList<int> left;
        for (BookmarkItem *item : window->items())
            left << item->line();
        QCOMPARE(left.size(), 2);
        QVERIFY(!left.contains(chosen));
    }

    // No row is picked before the flag is set, so the bookmark just added must be the one it
    // applies to. The name "Red" has to reach both places that hold the fill: the row as 1 and the
    // editor's line as 0x21.
    void flagFromThePalette()
    {
        auto editor = makeEditor(QStringLiteral("/tmp/bookmarkswindow-flag.c"));
        auto window = makeWindow();
        window->setBookmark(editor->path(), 2, 0, 0, 5);
        window->setBookmarkFlag(QStringLiteral("Red"));
        QCOMPARE(window->items().first()->color(), 1);
        QCOMPARE(inspect(*editor).buffer().lineFlags(2) & markBits, quint32(0x1 | (1 << 5)));
    }

    // Two titles that differ in their "&" share the setting; with it off
    // everything goes without a question; an empty list asks nothing.
    void clearAllBookmarks()
    {
        auto window = makeWindow(QStringLiteral("&Bookmarks"));
        auto plain = makeWindow(QStringLiteral("Bookmarks"));
        QCOMPARE(window->autoconfirmDeleteKey(), QStringLiteral("Windows/Bookmarks/Autoconfirm Delete"));
        QCOMPARE(plain->autoconfirmDeleteKey(), window->autoconfirmDeleteKey());
        int questions = 0;
        // A modal question can hold up the code that asked it, so the answer has to come from a
        // timer. It looks for an active modal dialog every 20 ms, counts it and rejects it. A
        // rejected dialog closes, so one question is counted once. The counter is declared before
        // the timer and outlives it.
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&questions] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++questions;
                dialog->reject();
            }
        });
        watcher.start(20);
        window->clearAllBookmarks();
        QCOMPARE(questions, 0);
        window->setBookmark(Path(QStringLiteral("/tmp/bookmarkswindow-all.c")), 1, 0, 0, 5);
        window->clearAllBookmarks();
        QTRY_COMPARE(questions, 1);
        // Rejecting the question must leave the bookmark in place.
        QCOMPARE(window->items().size(), 1);
        // This value turns the question off, so the next call empties the list at once and the
        // count stays at 1.
        window->autoconfirmDelete()->setPropertyValue(QStringLiteral("No"));
        window->clearAllBookmarks();
        QCOMPARE(questions, 1);
        QVERIFY(window->items().isEmpty());
    }

    // Saves three bookmarks, adds hand-made elements to the saved ones and restores the lot into a
    // second window. The bookmarks cover an open file, a negative number that is looked up at the
    // end, and a file with no editor whose column and number are both -1.
    void sessionRoundTrip()
    {
        auto editor = makeEditor(QStringLiteral("/tmp/bookmarkswindow-session.c"));
        auto window = makeWindow();
        window->setBookmark(editor->path(), 1, 3, 0, 13);
        window->setBookmark(editor->path(), 4, 0, -9, 5);
        window->setBookmark(Path(QStringLiteral("/tmp/bookmarkswindow-closed.c")), 12, -1, -1, 1);
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("BookmarksWindow"));
        document.appendChild(element);
        window->saveSessionState(document, element, QString());
        // Each row becomes one string of text, path, line, column, number and colour, so that a
        // single comparison covers all six. The rows are later searched for by content, so their
        // order is not part of the test.
        QStringList before;
        for (const BookmarkItem *item : window->items())
            before.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(item->extra(), item->path())
                              .arg(item->line())
                              .arg(item->column())
                              .arg(item->number())
                              .arg(item->color()));
        const QDomElement first = element.firstChildElement();
        QCOMPARE(first.tagName(), QStringLiteral("BookmarkItem"));
        // The stored property of QObject and the item's six (the DOM keeps
        // no order of attributes to check).
        const QDomNamedNodeMap attributes = first.attributes();
        for (const char *name : {"objectName", "extra", "path", "line", "column", "number", "color"})
            QVERIFY2(first.hasAttribute(QLatin1String(name)), name);
        // Together with the loop over the names this means exactly those seven attributes: a
        // property added to the item would change what is stored and fail here.
        QCOMPARE(attributes.count(), 7);

        // Another window restores the same rows, marks and all; a child of
        // another kind adds none, and a fill the flags cannot hold is none.
        QDomElement stray = document.createElement(QStringLiteral("ProjectSessionItem"));
        element.appendChild(stray);
        // Column and number are left out on purpose, to show the values a row gets without them:
        // -1 and 0.
        QDomElement wide = document.createElement(QStringLiteral("BookmarkItem"));
        wide.setAttribute(QStringLiteral("path"), editor->path().toString());
        wide.setAttribute(QStringLiteral("line"), QStringLiteral("6"));
        wide.setAttribute(QStringLiteral("color"), QStringLiteral("1000"));
        element.appendChild(wide);
        // Rows that mark no line are dropped: no file, a line before the first.
        QDomElement pathless = document.createElement(QStringLiteral("BookmarkItem"));
        pathless.setAttribute(QStringLiteral("line"), QStringLiteral("2"));
        element.appendChild(pathless);
        QDomElement negative = document.createElement(QStringLiteral("BookmarkItem"));
        negative.setAttribute(QStringLiteral("path"), editor->path().toString());
        negative.setAttribute(QStringLiteral("line"), QStringLiteral("-3"));
        element.appendChild(negative);
        window.reset();
        // A flag outside the mark bits, on the line of the oversized colour. Shifted unchecked,
        // 1000 << 5 = 0x7D00 would spill past the fill bits into other flags.
        inspect(*editor).buffer().setLineFlags(6, 0x2);
        auto again = makeWindow();
        again->restoreSessionState(document, element, QString());
        QStringList after;
        for (const BookmarkItem *item : again->items())
            after.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                             .arg(item->extra(), item->path())
                             .arg(item->line())
                             .arg(item->column())
                             .arg(item->number())
                             .arg(item->color()));
        // Seven elements go in: three saved and four added. Of the added ones just the oversized
        // colour yields a row, so four rows come out.
        QCOMPARE(after.size(), before.size() + 1);
        for (const QString &row : before)
            QVERIFY2(after.contains(row), qPrintable(row + QStringLiteral(" in ") + after.join(QLatin1Char(' '))));
        QVERIFY(after.contains(QStringLiteral("|%1|6|-1|0|0").arg(editor->path().toString())));
        QCOMPARE(editortest::bookmarkedLines(*editor), (QList<int>{1, 4}));
        QCOMPARE(inspect(*editor).buffer().lineFlags(6), quint32(0x2));
        QCOMPARE(again->bookmarkByNumber(-9)->line(), 4);
    }

    void defaultFill_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("fill");
        // The names are matched with regard to case: "green" is not recognised and ends up as 0,
        // the same as "Clear".
        QTest::newRow("Green") << "Green" << 5;
        QTest::newRow("green") << "green" << 0;
        QTest::newRow("Clear") << "Clear" << 0;
    }
    void defaultFill()
    {
        QFETCH(QString, setting);
        QFETCH(int, fill);
        editortest::setSetting("Environment/Bookmark Default Fill", setting);
        auto editor = makeEditor(QStringLiteral("/tmp/bookmarkswindow-default.c"));
        auto window = makeWindow();
        // Fill 0 asks for the default, which is looked up when the bookmark is set, so the setting
        // has to be stored before this call.
        window->setBookmark(editor->path(), 2, 0, 0, 0);
        QCOMPARE(window->items().first()->color(), fill);
        // With no fill the row is still listed, but the editor's line carries no mark.
        QCOMPARE(editortest::bookmarkedLines(*editor), fill ? QList<int>{2} : QList<int>{});
    }

    // The hidden default-fill button: registered for the GUI definitions,
    // its palette stores the chosen fill, its icon follows the setting and
    // no other.
    void defaultFillButton()
    {
        auto window = makeWindow();
        QToolButton *button = window->defaultFillButton();
        QVERIFY(button);
        QVERIFY(button->isHidden());
        QCOMPARE(button->toolTip(), QStringLiteral("Default Bookmark Fill"));
        // Earlier tests created windows with a button of their own. The name must lead to the
        // button of the window that exists now.
        QCOMPARE(GUIBuilder::lookupWidget(QStringLiteral("DefaultBookmarkWidget")), button);
        QVERIFY(button->menu());
        // Icons have no useful equality, so the pixels are compared at 16 by 16 against the pixmap
        // for the fill number.
        const auto iconOf = [](int fill) { return bookmarkFillPixmap(fill)->toImage(); };
        QCOMPARE(button->icon().pixmap(16, 16).toImage(), iconOf(5));
        window->setDefaultBookmarkFill(QStringLiteral("Blue"));
        QCOMPARE(environmentSettings->setting(QStringLiteral("Environment/Bookmark Default Fill"))->propertyValue(),
                 QStringLiteral("Blue"));
        // Blue is fill 8. The test does not report the change itself: storing the setting has to
        // reach the button on its own.
        QCOMPARE(button->icon().pixmap(16, 16).toImage(), iconOf(8));
        // Another setting leaves the icon alone.
        window->settingChanged(QStringLiteral("Environment/Other"));
        QCOMPARE(button->icon().pixmap(16, 16).toImage(), iconOf(8));
    }

private:
    // Members are destroyed in reverse order, so the commands go before the temporary settings
    // they were created under.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    std::unique_ptr<QObject> m_commands;
};

TESSARY_GUI_TEST_MAIN(TestBookmarksWindow)
#include "tst_bookmarkswindow.moc"

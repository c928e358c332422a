// The bookmark commands of the code editor and the bookmark registry behind
// them: marks in the lines' flag words, moving between bookmarked lines with
// wrap-around, toggling, and hiding the markers while the registry keeps
// its entries.

#include "editor/companions/bookmarkswindow.h"
#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QTest>

#include <memory>

namespace {

using Position = CodeEditBufferPosition;
using Selection = CodeEditSelection;

// An editor of six lines "line 0" .. "line 5", named as a file so that the
// registry finds it.
std::unique_ptr<CodeEdit> makeEditor()
{
    // The path only names the document; nothing is written to it. Without a path, toggling a
    // bookmark marks the line but leaves no registry entry, as documentWithoutFile() shows.
    auto editor = std::make_unique<CodeEdit>();
    inspect(*editor).buffer().setLines(editortest::numberedTexts(6));
    inspect(*editor).document().setPath(Path(QStringLiteral("/tmp/bookmarks-fixture.c")));
    return editor;
}

// Sets the marks through the registry, so each line gets an entry as well as its flags. The last
// argument is the fill, 5, which clearAllKeepsTheRegistry() reads back from the flag word.
void bookmarkLines(CodeEdit &editor, const QList<int> &lines)
{
    for (int line : lines)
        bookmarksWindow()->setBookmark(editor.path(), line, 0, 0, 5);
}

// Calls the command by name through the meta-object system, so it must be a slot or invokable
// without arguments. A misspelt name fails the test at run time instead of the build. QVERIFY2
// returns from this helper alone, so the caller still runs on.
void runCommand(CodeEdit &editor, const QString &command)
{
    QVERIFY2(QMetaObject::invokeMethod(&editor, command.toLatin1().constData()), qPrintable(command));
}

} // namespace

// One bookmarks window serves the whole run, so entries would carry over from test to test if
// init() did not clear them.
class EditorBookmarksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The temporary settings come first so that they are in place when the window is built.
        m_settings = std::make_unique<editortest::TemporarySettings>();
        m_bookmarks = std::make_unique<BookmarksWindow>(QStringLiteral("Bookmarks"), QIcon(), "BookmarksWindow");
    }
    // Runs before each test function and each data row. The default fill is set again because
    // toggle() changes it.
    void init()
    {
        bookmarksWindow()->clearAllBookmarks(true);
        editortest::setSetting("Environment/Bookmark Default Fill", QStringLiteral("Green"));
    }

    void markBitsAndFill()
    {
        auto editor = makeEditor();
        // Two unrelated flags, 0x402 together, which must survive each change to the bookmark.
        inspect(*editor).buffer().setLineFlags(2, 0x2 | 0x400);
        bookmarksWindow()->setBookmark(editor->path(), 2, 3, 0, 23);
        // Bit 0x1 is the mark and the fill sits from bit 5 up: 23 << 5 is 0x2E0, so the whole word
        // is 0x6E3.
        QCOMPARE(inspect(*editor).buffer().lineFlags(2), quint32(0x2 | 0x400 | 0x1 | (23 << 5)));
        QCOMPARE(bookmarksWindow()->items().size(), 1);
        QCOMPARE(bookmarksWindow()->items().first()->extra(), QStringLiteral("line 2"));
        // The same file and line: one entry, the newer.
        bookmarksWindow()->setBookmark(editor->path(), 2, 4, 0, 1);
        QCOMPARE(bookmarksWindow()->items().size(), 1);
        QCOMPARE(bookmarksWindow()->items().first()->column(), 4);
        // The old fill must be cleared before the new one goes in. Merely combining 23 with 1
        // would leave 23, since that bit is already set; the right word is 0x423.
        QCOMPARE(inspect(*editor).buffer().lineFlags(2), quint32(0x2 | 0x400 | 0x1 | (1 << 5)));
        bookmarksWindow()->removeBookmark(editor->path(), 2);
        QVERIFY(bookmarksWindow()->items().isEmpty());
        QCOMPARE(inspect(*editor).buffer().lineFlags(2), quint32(0x2 | 0x400));
        // Lines outside the document are left alone.
        BookmarksWindow::markBookmarkLine(editor.get(), -1, 5);
        // The lines run from 0 to 5, so -1 and 6 are the nearest invalid numbers on either side.
        BookmarksWindow::markBookmarkLine(editor.get(), 6, 5);
        QVERIFY(editortest::bookmarkedLines(*editor).isEmpty());
    }

    void findFlaggedLine_data()
    {
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("found");
        QTest::newRow("from a marked line") << QList<int>{2} << 2 << 1 << 2;
        QTest::newRow("forwards") << QList<int>{1, 4} << 2 << 1 << 4;
        QTest::newRow("backwards") << QList<int>{1, 4} << 3 << -1 << 1;
        QTest::newRow("none ahead") << QList<int>{1} << 2 << 1 << -1;
        QTest::newRow("from past the end") << QList<int>{5} << 6 << -1 << -1;
        QTest::newRow("from before the start") << QList<int>{0} << -1 << 1 << -1;
    }
    void findFlaggedLine()
    {
        QFETCH(QList<int>, marked);
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(int, found);
        auto editor = makeEditor();
        bookmarkLines(*editor, marked);
        QCOMPARE(inspect(*editor).buffer().findFlaggedLine(from, step), found);
        // Reading the flags of a line that does not exist gives 0.
        QCOMPARE(inspect(*editor).buffer().lineFlags(99), quint32(0));
    }

    void singleBookmarkOnCaretLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("next") << QStringLiteral("bookmarkNext");
        QTest::newRow("previous") << QStringLiteral("bookmarkPrev");
    }
    // The only bookmark is on the caret's own line, so both directions come round to it again. The
    // caret still moves, from column 4 to column 0.
    void singleBookmarkOnCaretLine()
    {
        QFETCH(QString, command);
        auto editor = makeEditor();
        editor->setCaretPosition(Position(3, 4));
        editor->bookmarkToggle();
        QCOMPARE(editortest::bookmarkedLines(*editor), QList<int>{3});
        runCommand(*editor, command);
        QCOMPARE(inspect(*editor).caret().position(), Position(3, 0));
    }

    void withoutBookmarksNothingMoves_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("next") << QStringLiteral("bookmarkNext");
        QTest::newRow("previous") << QStringLiteral("bookmarkPrev");
        QTest::newRow("first") << QStringLiteral("bookmarkFirst");
        QTest::newRow("last") << QStringLiteral("bookmarkLast");
    }
    // With no target the commands must leave the selection too, including next and previous, which
    // drop it when they do move.
    void withoutBookmarksNothingMoves()
    {
        QFETCH(QString, command);
        auto editor = makeEditor();
        editor->setSelection(Selection{Position(2, 1), Position(2, 5)}, true);
        runCommand(*editor, command);
        QCOMPARE(inspect(*editor).caret().position(), Position(2, 5));
        QCOMPARE(inspect(*editor).caret().selectionAnchor(), Position(2, 1));
        QCOMPARE(inspect(*editor).caret().selectionEnd(), Position(2, 5));
    }

    void toggle_data()
    {
        QTest::addColumn<QString>("defaultFill");
        QTest::addColumn<bool>("marked");
        QTest::newRow("default fill") << QStringLiteral("Green") << true;
        // A setting that names no fill removes rather than adds.
        QTest::newRow("names no fill") << QStringLiteral("Not a colour") << false;
    }
    void toggle()
    {
        QFETCH(QString, defaultFill);
        QFETCH(bool, marked);
        auto editor = makeEditor();
        // Written after init() has set "Green", so it replaces that value for this row.
        editortest::setSetting("Environment/Bookmark Default Fill", defaultFill);
        editor->setCaretPosition(Position(1, 2));
        editor->bookmarkToggle();
        QCOMPARE(editortest::bookmarkedLines(*editor), marked ? QList<int>{1} : QList<int>{});
        QCOMPARE(bookmarksWindow()->items().size(), marked ? 1 : 0);
        // In the first row this removes the mark just set; in the second there was none, and the
        // line must stay unmarked.
        editor->bookmarkToggle();
        QVERIFY(editortest::bookmarkedLines(*editor).isEmpty());
        QVERIFY(bookmarksWindow()->items().isEmpty());
    }

    void documentWithoutFile()
    {
        // Marked on the lines, without an entry the registry could not place.
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(3));
        editor.setCaretPosition(Position(1, 0));
        editor.bookmarkToggle();
        QCOMPARE(editortest::bookmarkedLines(editor), QList<int>{1});
        QVERIFY(bookmarksWindow()->items().isEmpty());
        // The registry holds no entry for this document, so the toggle has to learn from the
        // line's own flags that it is marked.
        editor.bookmarkToggle();
        QVERIFY(editortest::bookmarkedLines(editor).isEmpty());
        // Every line contains "line", so all three are marked, again without a path.
        editor.markAll(FindParameters{0, 0, QStringLiteral("line"), QString(), QString(), QString()});
        QCOMPARE(editortest::bookmarkedLines(editor), (QList<int>{0, 1, 2}));
    }

    void clearAllKeepsTheRegistry()
    {
        auto editor = makeEditor();
        bookmarkLines(*editor, {1, 4});
        editor->bookmarkClearAll();
        QVERIFY(editortest::bookmarkedLines(*editor).isEmpty());
        // Clearing hides the marks in the editor, but both entries remain in the registry.
        QCOMPARE(bookmarksWindow()->bookmarksInFile(editor->path()).size(), 2);
        // The fills stay in the flag words; applying shows the marks again.
        QCOMPARE(inspect(*editor).buffer().lineFlags(4) & CodeEditLine::BookmarkFillMask, quint32(5 << 5));
        bookmarksWindow()->applyBookmarks(editor.get());
        QCOMPARE(editortest::bookmarkedLines(*editor), (QList<int>{1, 4}));
    }

    void selectionKeptOrDropped_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<bool>("selectionKept");
        QTest::newRow("first") << QStringLiteral("bookmarkFirst") << Position(1, 0) << true;
        QTest::newRow("last") << QStringLiteral("bookmarkLast") << Position(4, 0) << true;
        QTest::newRow("next") << QStringLiteral("bookmarkNext") << Position(4, 0) << false;
        QTest::newRow("previous") << QStringLiteral("bookmarkPrev") << Position(1, 0) << false;
    }
    void selectionKeptOrDropped()
    {
        QFETCH(QString, command);
        QFETCH(Position, caret);
        QFETCH(bool, selectionKept);
        auto editor = makeEditor();
        bookmarkLines(*editor, {1, 4});
        editor->setSelection(Selection{Position(2, 0), Position(3, 2)}, true);
        runCommand(*editor, command);
        QCOMPARE(inspect(*editor).caret().position(), caret);
        QCOMPARE(editor->hasSelection(), selectionKept);
        if (selectionKept) {
            QCOMPARE(inspect(*editor).caret().selectionAnchor(), Position(2, 0));
            QCOMPARE(inspect(*editor).caret().selectionEnd(), Position(3, 2));
        }
    }

    void wrapping_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Position>("start");
        QTest::addColumn<Position>("caret");
        QTest::newRow("next wraps to the first") << QStringLiteral("bookmarkNext") << Position(4, 2) << Position(1, 0);
        QTest::newRow("next ahead") << QStringLiteral("bookmarkNext") << Position(1, 2) << Position(3, 0);
        QTest::newRow("previous wraps to the last")
            << QStringLiteral("bookmarkPrev") << Position(0, 2) << Position(3, 0);
        QTest::newRow("previous behind") << QStringLiteral("bookmarkPrev") << Position(3, 2) << Position(1, 0);
    }
    void wrapping()
    {
        QFETCH(QString, command);
        QFETCH(Position, start);
        QFETCH(Position, caret);
        auto editor = makeEditor();
        bookmarkLines(*editor, {1, 3});
        editor->setCaretPosition(start);
        runCommand(*editor, command);
        QCOMPARE(inspect(*editor).caret().position(), caret);
    }

private:
    // Declared before the window so that it is destroyed after it.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    std::unique_ptr<BookmarksWindow> m_bookmarks;
};

TESSARY_GUI_TEST_MAIN(EditorBookmarksTest)
#include "tst_editorbookmarks.moc"

// The incremental find bar and the find pop-up of the code editor: the
// bar's initial text, its badge and buttons, its searches from where the
// find began, the pop-up over the function list, and what keeps either from
// opening.

#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditfindmethoddialog.h"
#include "editor/commands/editorpopup.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeedit.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/menus/studiotoolbutton.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using Position = CodeEditBufferPosition;
using Selection = CodeEditSelection;

// Fills the buffer directly through the inspector and shows the editor, so that the bars and
// pop-ups the tests open have a visible parent. The caller owns the result, and the editor goes
// when the test body returns, even after a failed check.
std::unique_ptr<CodeEdit> makeEditor(const QStringList &lines)
{
    auto editor = std::make_unique<CodeEdit>();
    inspect(*editor).buffer().setLines(lines);
    editor->resize(400, 300);
    editor->show();
    return editor;
}

// The badge belongs to the line edit inside the bar's search box, so the text is read through
// both.
QString badgeOf(const CodeEditFindIncrementalDialog *bar)
{
    return bar->searchBox()->lineEdit()->badgeText();
}

// Finds the pop-up by searching the editor's descendants, so it must be a child of the editor
// somewhere in the object tree. The answer is null when there is none.
CodeEditFindMethodDialog *openPopup(const CodeEdit &editor)
{
    return editor.findChild<CodeEditFindMethodDialog *>();
}

} // namespace

// Each test builds its own editor, calls findIncremental() or findMethod() on it and reads the
// outcome from the bar, the pop-up or the caret. The keystroke recorder and the slot for the
// suggestion popup are shared between the tests, so a test must not rely on what an earlier one
// left there.
class IncrementalFindTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    // A failed check returns from a test before its own cancel(), and a recorder left running
    // would keep the bar and the pop-up of the next tests from opening.
    void init() { keystrokeRecorder().cancel(); }

    void initialText_data()
    {
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<QString>("text");
        // Line -1 marks a row without a selection; the test body looks at first.line before it
        // selects anything.
        const Selection none{Position(-1, -1), Position(-1, -1)};
        // Columns 0 to 6 of "alpha beta" take in the blank at column 5, and the expected text
        // keeps it: a selection is used untrimmed.
        QTest::newRow("selection on one line") << Selection{Position(0, 0), Position(0, 6)} << Position(0, 0)
                                               << QStringLiteral("alpha ");
        // Column 7 lies inside "gamma", which starts at column 5; the whole word is taken, not the
        // part after the caret.
        QTest::newRow("word at the caret") << none << Position(1, 7) << QStringLiteral("gamma");
        // A selection that crosses a line break gives an empty text, and no word near the caret is
        // taken in its place.
        QTest::newRow("selection over lines") << Selection{Position(0, 2), Position(1, 3)} << Position(0, 0)
                                              << QString();
        // Column 5 is the blank directly after "alpha". A word that ends at the caret does not
        // count as the word at the caret.
        QTest::newRow("caret on white space") << none << Position(0, 5) << QString();
    }
    void initialText()
    {
        QFETCH(Selection, selection);
        QFETCH(Position, caret);
        QFETCH(QString, text);
        auto editor = makeEditor({QStringLiteral("alpha beta"), QStringLiteral("beta gamma")});
        editor->setCaretPosition(caret);
        if (selection.first.line >= 0)
            editor->setSelection(selection, true);
        editor->findIncremental();
        QVERIFY(inspect(*editor).fields().incrementalFindBar);
        QCOMPARE(inspect(*editor).fields().incrementalFindBar->findEdit()->text(), text);
        delete inspect(*editor).fields().incrementalFindBar.data();
    }

    void badgeAndButtons_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("buttons");
        // Column 6 is inside the second "ab" of the first line, so the search text is "ab". Two
        // matches on the first line and three on the second make five, and the caret's own match
        // is number 2.
        QTest::newRow("second of five")
            << QStringList{QStringLiteral("ab x ab"), QStringLiteral("ab ab ab")} << Position(0, 6)
            << QStringLiteral("2 of 5") << true;
        // With a single match there is nowhere else to go, so both buttons are off although the
        // text was found.
        QTest::newRow("the only match") << QStringList{QStringLiteral("ab x")} << Position(0, 0)
                                        << QStringLiteral("1 of 1") << false;
    }
    void badgeAndButtons()
    {
        QFETCH(QStringList, lines);
        QFETCH(Position, caret);
        QFETCH(QString, badge);
        QFETCH(bool, buttons);
        auto editor = makeEditor(lines);
        // The caret goes in place before the bar opens, because both the initial text and the
        // number in the badge come from it.
        editor->setCaretPosition(caret);
        editor->findIncremental();
        CodeEditFindIncrementalDialog *bar = inspect(*editor).fields().incrementalFindBar;
        QVERIFY(bar);
        QCOMPARE(badgeOf(bar), badge);
        QCOMPARE(bar->findNextButton()->isEnabled(), buttons);
        QCOMPARE(bar->findPreviousButton()->isEnabled(), buttons);
        delete bar;
    }

    void textNotInTheDocument()
    {
        auto editor = makeEditor({QStringLiteral("ab ab")});
        editor->findIncremental();
        CodeEditFindIncrementalDialog *bar = inspect(*editor).fields().incrementalFindBar;
        // Text set through setSearchText() and found nowhere gives "0 of 0", while the same
        // situation reached through the edit field gives "No match" in the next test.
        bar->setSearchText(QStringLiteral("zz"));
        QCOMPARE(badgeOf(bar), QStringLiteral("0 of 0"));
        QCOMPARE(bar->matchCount(), 0);
        QVERIFY(!inspect(*editor).search().hasHighlightPattern());
        QVERIFY(!bar->findNextButton()->isEnabled());
        delete bar;
    }

    void typingSearchesFromTheStart()
    {
        auto editor = makeEditor({QStringLiteral("ab x"), QStringLiteral("ab ab")});
        // The caret stands on the "x", past the first "ab", so a search that starts here has to
        // skip the match at (0, 0).
        editor->setCaretPosition(Position(0, 3));
        editor->findIncremental();
        CodeEditFindIncrementalDialog *bar = inspect(*editor).fields().incrementalFindBar;
        bar->findEdit()->setText(QStringLiteral("ab"));
        QCOMPARE((Selection{inspect(*editor).caret().selectionAnchor(), inspect(*editor).caret().selectionEnd()}),
                 (Selection{Position(1, 0), Position(1, 2)}));
        QCOMPARE(badgeOf(bar), QStringLiteral("2 of 3"));
        // Going on from the match at (1, 0) also moves the place later searches start from, to (1,
        // 1). That is why the failed search below returns there and not to (0, 3).
        bar->findNext();
        QCOMPARE(inspect(*editor).caret().selectionAnchor(), Position(1, 3));
        QCOMPARE(badgeOf(bar), QStringLiteral("3 of 3"));
        // Not in the document: back where the search started (just past the
        // start of the match next left), nothing shaded.
        bar->findEdit()->setText(QStringLiteral("abq"));
        QCOMPARE(badgeOf(bar), QStringLiteral("No match"));
        QVERIFY(!editor->hasSelection());
        QCOMPARE(inspect(*editor).caret().position(), Position(1, 1));
        QVERIFY(!inspect(*editor).search().hasHighlightPattern());
        delete bar;
    }

    void notOpenedWhileRecording_data()
    {
        QTest::addColumn<bool>("bar");
        QTest::newRow("incremental bar") << true;
        QTest::newRow("find pop-up") << false;
    }
    void notOpenedWhileRecording()
    {
        QFETCH(bool, bar);
        auto editor = makeEditor({QStringLiteral("word")});
        // The list gets an entry, so that the recorder is the one thing that differs between the
        // refused call and the later one that opens the pop-up.
        inspect(*editor).fields().functionList = {{0, QStringLiteral("word")}};
        keystrokeRecorder().start();
        if (bar)
            editor->findIncremental();
        else
            editor->findMethod();
        QVERIFY(!inspect(*editor).fields().incrementalFindBar);
        QVERIFY(!openPopup(*editor));
        // Paused, the recorder no longer holds them back.
        keystrokeRecorder().pause();
        if (bar)
            editor->findIncremental();
        else
            editor->findMethod();
        // The bar is a guarded pointer and the pop-up a plain one, so both are turned into bool
        // for the conditional.
        QVERIFY(bar ? bool(inspect(*editor).fields().incrementalFindBar) : openPopup(*editor) != nullptr);
        keystrokeRecorder().cancel();
    }

    void popupGoesToTheChosenLine()
    {
        auto editor = makeEditor({QStringLiteral("int x;"), QStringLiteral("void deinit()"),
                                  QStringLiteral("void Init()"), QStringLiteral("int main()")});
        inspect(*editor).fields().functionList = {{1, QStringLiteral("deinit")},
                                                  {2, QStringLiteral("Init")},
                                                  {3, QStringLiteral("main")}};
        editor->findMethod();
        CodeEditFindMethodDialog *popup = openPopup(*editor);
        QVERIFY(popup);
        QCOMPARE(popup->listBox()->count(), 3);
        // "ini" is in "deinit" and, apart from case, in "Init", but not in "main". The filter
        // therefore matches anywhere in the name and ignores case, which leaves two rows.
        popup->lineEdit()->setText(QStringLiteral("ini"));
        popup->refresh(true);
        QCOMPARE(popup->listBox()->count(), 2);
        popup->itemClicked(popup->listBox()->item(1));
        QCOMPARE(editor->selectedText(), QStringLiteral("Init"));
        QCOMPARE(inspect(*editor).caret().position().line, 2);
    }

    void openingClosesTheSuggestionPopup_data()
    {
        QTest::addColumn<bool>("bar");
        QTest::newRow("incremental bar") << true;
        QTest::newRow("find pop-up") << false;
    }
    void openingClosesTheSuggestionPopup()
    {
        QFETCH(bool, bar);
        auto editor = makeEditor({QStringLiteral("word")});
        QPointer<QWidget> suggestions = new QWidget(editor.get());
        editorPopup() = suggestions;
        suggestions->show();
        if (bar)
            editor->findIncremental();
        else
            editor->findMethod();
        // The shared slot is emptied at once and the widget hidden, but the widget still exists at
        // this point: its deletion is deferred.
        QVERIFY(!editorPopup());
        QVERIFY(suggestions && !suggestions->isVisible());
        QTest::qWait(0);
        // Deferred deletions normally wait for control to return to an event loop, which does not
        // happen inside a test body, so they are sent by hand before the guarded pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!suggestions);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

// Q_OBJECT is used in a source file here, so the generated .moc has to be included after the
// class.
TESSARY_GUI_TEST_MAIN(IncrementalFindTest)
#include "tst_incrementalfind.moc"

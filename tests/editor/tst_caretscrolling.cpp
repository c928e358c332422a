// Placing the caret and keeping it in view: clamping, the preferred column,
// the scrolling with margins and centring, folds that hide the caret, the
// scroll commands, the caret blink, and an editor that was never shown.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

using Position = CodeEditBufferPosition;

} // namespace

// These tests put a caret into a small in-memory document and check where it ends up, what the
// view scrolls to and whether the caret is drawn. Each test builds its own CodeEdit and fills it
// through inspect(), which also sets state directly where going through a command would blur the
// result. Tests that depend on the number of visible rows call showWithRows() before they set the
// top line or the caret. Settings in codeEditShared() outlive the editors, so init() resets the
// switches that could carry over from one test to the next.
class CaretScrollingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    // testCaretVisible() switches the margins on for some rows, and a switch left on would shift
    // the top lines that later rows and scrollCommands() expect.
    void init()
    {
        codeEditShared().marginsEnabled = false;
        codeEditShared().overwrite = false;
    }

    // Positions are line first, then column. The preferred column keeps what was asked for even
    // when the caret cannot go there: column 10 on "abc" gives a caret at 3 and a preferred column
    // of 10. Virtual space and block mode (mode 1) both let the caret stand past the end of the
    // text.
    void placing_data()
    {
        QTest::addColumn<bool>("virtualSpace");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Position>("target");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<int>("preferred");
        QTest::newRow("clamped to the line") << false << 0 << Position(0, 10) << Position(0, 3) << 10;
        QTest::newRow("virtual space") << true << 0 << Position(0, 10) << Position(0, 10) << 10;
        QTest::newRow("block mode") << false << 1 << Position(0, 10) << Position(0, 10) << 10;
        QTest::newRow("below the last row") << false << 0 << Position(7, 2) << Position(2, 2) << 2;
        QTest::newRow("negative line") << false << 0 << Position(-4, 1) << Position(0, 1) << 1;
    }
    void placing()
    {
        QFETCH(bool, virtualSpace);
        QFETCH(int, mode);
        QFETCH(Position, target);
        QFETCH(Position, caret);
        QFETCH(int, preferred);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("abc"), QStringLiteral("defgh"), QStringLiteral("ij")});
        QVERIFY(editortest::showWithRows(editor, 10));
        // Both settings have to be in place before setCaretPosition(), because they decide whether
        // the column is clamped.
        inspect(editor).fields().options.virtualSpace = virtualSpace;
        inspect(editor).caret().storeSelectionMode(mode);
        editor.setCaretPosition(target);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(inspect(editor).caret().preferredColumn(), preferred);
    }

    void ownPositionOpensNoTransaction()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("abc")});
        editor.setCaretPosition(Position(0, 3));
        // The spy is attached after the first placement, so a transaction finished by that one is
        // not counted. The caret already stands at column 3, the end of "abc", which is also where
        // column 7 is clamped to.
        QSignalSpy finished(&editor, &CodeEdit::finished);
        editor.setCaretPosition(Position(0, 7));   // clamped to where it is
        QVERIFY(finished.isEmpty());
        // The preferred column still follows the request, from 3 to 7, although the caret has not
        // moved and no transaction has finished.
        QCOMPARE(inspect(editor).caret().preferredColumn(), 7);
        QCOMPARE(inspect(editor).caret().position(), Position(0, 3));
    }

    void neverShownEditorKeepsCaretInside_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("line 0") << 0;
        QTest::newRow("line 5") << 5;
    }
    // The editor is neither shown nor sized here, so placing the caret has to work without a
    // useful number of visible rows.
    void neverShownEditorKeepsCaretInside()
    {
        QFETCH(int, line);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("only")});
        editor.setCaretPosition(Position(line, 2));
        QCOMPARE(inspect(editor).caret().position(), Position(0, 2));
    }

    void testCaretVisible_data()
    {
        QTest::addColumn<bool>("margins");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<int>("newTop");
        QTest::newRow("margins 3/3") << true << 20 << 100 << 118 << false << 102;
        QTest::newRow("margins 3/3 centred") << true << 20 << 100 << 118 << true << 108;
        QTest::newRow("far below centred") << false << 20 << 100 << 160 << true << 150;
        // Row 121 is two rows below the view. Although centring is asked for, the view moves by
        // just those two rows, 121 - 19 = 102, where centring would give 111.
        QTest::newRow("just below") << false << 20 << 100 << 121 << true << 102;
        QTest::newRow("inside") << false << 20 << 100 << 110 << true << 100;
    }
    void testCaretVisible()
    {
        QFETCH(bool, margins);
        QFETCH(int, rows);
        QFETCH(int, top);
        QFETCH(int, row);
        QFETCH(bool, centre);
        QFETCH(int, newTop);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(300));
        QVERIFY(editortest::showWithRows(editor, rows));
        codeEditShared().marginsEnabled = margins;
        codeEditShared().topMargin = 3;
        codeEditShared().bottomMargin = 3;
        // The expected values are measured from this top line, so it has to be set before the
        // caret is stored and the scrolling is tested.
        editor.setTopLine(top);
        // Centring centres the caret's row: the caret is where the match is.
        inspect(editor).caret().storePosition(Position(row, 0));
        editor.testCaretVisible(Position(row, 0), centre);
        QCOMPARE(editor.topLine(), newTop);
    }

    // One call to ensureCaretVisible() has to open both collapsed folds. Opening just one of them
    // would leave an entry in the collapsed list and fail the check, which looks at the end state
    // and not at the order.
    void nestedFoldsExpandInnerFirst()
    {
        CodeEdit editor;
        editortest::setFoldedDocument(editor, QStringLiteral("0a1b2222110"));
        editortest::setCollapsed(editor, 0, {1, 3});
        inspect(editor).caret().storePosition(Position(5, 0));
        editor.ensureCaretVisible();
        QVERIFY(editortest::collapsedList(editor, 0).isEmpty());
    }

    // The row names are the commands, but the flag picks the call. Scrolling up moves the text up,
    // so the top line grows from 20 to 21.
    void scrollCommands_data()
    {
        QTest::addColumn<bool>("pullCaret");
        QTest::newRow("scrollUp") << false;
        QTest::newRow("lineScrollUp") << true;
    }
    void scrollCommands()
    {
        QFETCH(bool, pullCaret);
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(100));
        QVERIFY(editortest::showWithRows(editor, 10));
        editor.setTopLine(20);
        editor.setCaretPosition(Position(20, 3));
        if (pullCaret)
            editor.lineScrollUp();
        else
            editor.scrollUp();
        QCOMPARE(editor.topLine(), 21);
        QCOMPARE(inspect(editor).caret().position(), pullCaret ? Position(21, 3) : Position(20, 3));
    }

    // The first row loses a space, a tab and a space, but keeps the blank between x and y. The
    // second has nothing to remove.
    void removeLeadingWhitespace_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("result");
        QTest::newRow("blanks") << QStringLiteral(" \t x y") << QStringLiteral("x y");
        QTest::newRow("none") << QStringLiteral("xyz") << QStringLiteral("xyz");
    }
    void removeLeadingWhitespace()
    {
        QFETCH(QString, line);
        QFETCH(QString, result);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("first"), line});
        // Column 3 is right behind the blanks in one row and at the end of "xyz" in the other.
        // Both must end at column 0, so the caret goes to the line start even when the text stays
        // as it is.
        editor.setCaretPosition(Position(1, 3));
        editor.removeLeadingWhitespace(1);
        QCOMPARE(inspect(editor).buffer().lineAt(1)->text, result);
        QCOMPARE(inspect(editor).caret().position(), Position(1, 0));
        QVERIFY(!editor.hasSelection());
    }

    // The numbers are values of insertCaretStyle: 6 must toggle on a blink, 2 must stay drawn.
    void blink_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("blinking") << 6 << true;
        QTest::newRow("steady") << 2 << false;
    }
    // The slot is called directly and no event loop runs in between, so the result does not depend
    // on timing.
    void blink()
    {
        QFETCH(int, style);
        QFETCH(bool, toggles);
        CodeEdit editor;
        inspect(editor).fields().options.insertCaretStyle = style;
        inspect(editor).fields().caretShown = false;
        editor.caretOn();
        QVERIFY(inspect(editor).fields().caretShown);
        editor.blinkSlot();
        // After one blink a blinking caret is hidden and a steady one still shown. The second
        // blink brings both to the shown state again.
        QCOMPARE(inspect(editor).fields().caretShown, !toggles);
        editor.blinkSlot();
        QVERIFY(inspect(editor).fields().caretShown);
        editor.caretOff();
        QVERIFY(!inspect(editor).fields().caretShown);
        // Once caretOff() has run, a late blink must not bring the caret back, not even with the
        // blinking style.
        editor.blinkSlot();
        QVERIFY(!inspect(editor).fields().caretShown);
    }
};

// The class is declared in a .cpp, so the moc output has to be included below it. It holds the
// meta-object in which Qt Test finds the slots.
TESSARY_GUI_TEST_MAIN(CaretScrollingTest)
#include "tst_caretscrolling.moc"

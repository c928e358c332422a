// The caret model on a document without an editor: where a placement lands
// (clamped into the document and into its line), the selection's ends and
// block mode, and what the model tells the view and the edit brackets.

#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codedocument.h"
#include "tests/guitest.h"

#include <QTest>

using Position = CodeEditBufferPosition;

namespace {

// The expected columns below follow from these lengths: 3, 3, 0 and 9 characters, with 3 as the
// last line index. The tab in the second line counts as one character in the buffer but as several
// columns on display, which the block mode rows rely on.
const QStringList source{QStringLiteral("abc"), QStringLiteral("a\tb"), QString(), QStringLiteral("last line")};

// What the model asked of the brackets and the view, in order.
class Recorder : public CodeEditBrackets, public CodeEditCaretView
{
public:
    // The arguments are dropped; the tests look at when a bracket opens, not at what it was opened
    // with.
    void beginTransaction(int, int) override { calls.append(QStringLiteral("begin")); }
    // The flags are kept in hexadecimal because they tell one kind of change from another: a plain
    // move ends with 0x180000, a selection with 0x2.
    void endTransaction(int flags) override { calls.append(QStringLiteral("end 0x%1").arg(flags, 0, 16)); }
    void requestRepaint() override { calls.append(QStringLiteral("repaint")); }
    int caretViewRows() const override { return rows; }
    void repaintCaretLines() override { calls.append(QStringLiteral("caret lines")); }
    void ensureCaretVisible(bool centre) override
    {
        calls.append(centre ? QStringLiteral("centre") : QStringLiteral("visible"));
    }
    void caretLineChanged() override { calls.append(QStringLiteral("line changed")); }
    void updateSelectionHighlight() override { calls.append(QStringLiteral("highlight")); }

    // Zero stands for a view without rows. A placement row sets 10 instead, to show that the
    // clamping gives the same result with a real view height.
    int rows = 0;
    QStringList calls;
};

// Puts a caret model together without an editor. The order of the members matters: the coordinates
// are built from the document and the state, and the caret from those and the recorder, so each
// must be declared after what it uses. The text is filled in once the members exist, so the caret
// is created on a buffer that does not hold it yet.
class CaretFixture
{
public:
    CaretFixture() { document.buffer().setLines(source); }

    CodeDocument document;
    CodeEditState state;
    Recorder recorder;
    CodeEditCoordinates coordinates{document.buffer(), state.settings(), state.viewState()};
    // The recorder is passed twice, once as the brackets and once as the view, so both kinds of
    // call end up in one list and their order can be compared.
    CodeEditCaret caret{state.settings(), state.displayFlags(), document.buffer(), coordinates, recorder, recorder};
};

} // namespace

class CaretModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Positions are line first, then column, both from 0. The line is brought into the document
    // first, and the column is then measured against the line reached.
    void placement_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("virtualSpace");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<Position>("target");
        QTest::addColumn<Position>("expected");
        QTest::newRow("inside a line") << 0 << 0 << false << false << Position(1, 2) << Position(1, 2);
        QTest::newRow("past the line's end") << 0 << 0 << false << false << Position(0, 10) << Position(0, 3);
        QTest::newRow("negative column") << 0 << 0 << false << false << Position(1, -4) << Position(1, 0);
        QTest::newRow("empty line") << 0 << 0 << false << false << Position(2, 5) << Position(2, 0);
        // Line -5 becomes 0. Column 2 stays, as it fits into the three characters of "abc".
        QTest::newRow("above the document") << 0 << 0 << false << false << Position(-5, 2) << Position(0, 2);
        QTest::newRow("below the document") << 0 << 0 << false << false << Position(99, 1) << Position(3, 1);
        QTest::newRow("below the document, past its end")
            << 0 << 0 << false << false << Position(99, 50) << Position(3, 9);
        QTest::newRow("below, with a view of ten rows")
            << 10 << 0 << false << false << Position(99, 50) << Position(3, 9);
        QTest::newRow("block mode keeps the column") << 0 << 1 << false << false << Position(0, 10) << Position(0, 10);
        // Block mode frees the column but not the line: 99 still becomes 3, while 12 stays
        // although the line ends at 9.
        QTest::newRow("block mode, still into the document")
            << 0 << 1 << false << false << Position(99, 12) << Position(3, 12);
        QTest::newRow("exact keeps the column") << 0 << 0 << false << true << Position(0, 10) << Position(0, 10);
        QTest::newRow("virtual space keeps the column")
            << 0 << 0 << true << false << Position(0, 10) << Position(0, 10);
    }

    // A placement lands inside the document, and in stream mode inside
    // its line, unless virtual space or an exact placement allows beyond.
    void placement()
    {
        QFETCH(int, rows);
        QFETCH(int, mode);
        QFETCH(bool, virtualSpace);
        QFETCH(bool, exact);
        QFETCH(Position, target);
        CaretFixture fixture;
        fixture.recorder.rows = rows;
        // Mode and virtual space have to be set before the caret is placed, because the placement
        // reads them to decide whether the column is cut.
        fixture.caret.storeSelectionMode(mode);
        fixture.state.options.virtualSpace = virtualSpace;
        fixture.caret.setPosition(target, exact);
        QTEST(fixture.caret.position(), "expected");
        QVERIFY(fixture.caret.position().line >= 0);
    }

    void announcements_data()
    {
        QTest::addColumn<Position>("target");
        QTest::addColumn<bool>("blinking");
        QTest::addColumn<QStringList>("calls");
        // The caret starts at (0, 1), so this target is no move, and not even an empty bracket may
        // be opened.
        QTest::newRow("same place: nothing") << Position(0, 1) << false << QStringList{};
        QTest::newRow("along the line") << Position(0, 3) << false
                                        << QStringList{"begin", "visible", "end 0x180000"};
        // The view hears of the new line after it was told to show the caret, and both happen
        // before the bracket closes.
        QTest::newRow("to another line")
            << Position(3, 0) << false << QStringList{"begin", "visible", "line changed", "end 0x180000"};
        // One repaint takes the caret away at the old place and one draws it at the new, both
        // before the view is told to show it.
        QTest::newRow("blinking: the caret rows twice")
            << Position(0, 2) << true << QStringList{"begin", "caret lines", "caret lines", "visible", "end 0x180000"};
    }

    // A move runs in one bracket; the view is told to show the caret, and
    // of a new line; a blinking caret is hidden and shown again.
    void announcements()
    {
        QFETCH(Position, target);
        QFETCH(bool, blinking);
        CaretFixture fixture;
        // Sets the starting point without a call to the view or the brackets. The list is not
        // cleared afterwards, so a recorded call here would fail the row that expects none.
        fixture.caret.storePosition(Position(0, 1));
        fixture.state.caretBlinking = blinking;
        fixture.caret.setPosition(target);
        QTEST(fixture.recorder.calls, "calls");
        // Holds for the row without a move too: whatever the placement did, the caret must not be
        // left hidden.
        QVERIFY(fixture.state.caretShown);
    }

    void selection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("leaveBlockMode");
        QTest::addColumn<CodeEditSelection>("selection");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<int>("modeAfter");
        QTest::addColumn<bool>("selecting");
        QTest::newRow("forward") << 0 << true << CodeEditSelection{{0, 1}, {1, 2}} << Position(1, 2) << 0 << true;
        // The ends stay in the order given, (3, 4) before (0, 1); they are not sorted. The caret
        // goes to whichever lies later in the text, here the first of the two.
        QTest::newRow("backward: the caret at the later end")
            << 0 << true << CodeEditSelection{{3, 4}, {0, 1}} << Position(3, 4) << 0 << true;
        // The last argument of setSelection() decides: true drops from mode 1 to 0, while false,
        // as in the next row, stays in block mode.
        QTest::newRow("block mode left") << 1 << true << CodeEditSelection{{0, 0}, {3, 2}} << Position(3, 2) << 0
                                         << true;
        QTest::newRow("block mode kept") << 1 << false << CodeEditSelection{{0, 0}, {3, 2}} << Position(3, 2) << 1
                                         << true;
        // Both ends have column 2, so the block spans four lines and contains no text.
        // isSelecting() is false for it, although hasSelection() is still true.
        QTest::newRow("block of no width selects nothing")
            << 1 << false << CodeEditSelection{{0, 2}, {3, 2}} << Position(3, 2) << 1 << false;
    }

    // Both ends set, the caret at the later one, the marks refreshed once
    // the caret is there.
    void selection()
    {
        QFETCH(int, mode);
        QFETCH(bool, leaveBlockMode);
        QFETCH(CodeEditSelection, selection);
        CaretFixture fixture;
        fixture.caret.storeSelectionMode(mode);
        fixture.caret.setSelection(selection, leaveBlockMode);
        // The selection comes back exactly as given, also when it runs backward.
        QCOMPARE(fixture.caret.selection(), selection);
        QTEST(fixture.caret.position(), "caret");
        QTEST(fixture.caret.selectionMode(), "modeAfter");
        QTEST(fixture.caret.isSelecting(), "selecting");
        QVERIFY(fixture.caret.hasSelection());
        // The calls between the first and the last two are left open, since they depend on how the
        // caret moved. What is fixed is that the highlight comes last inside the bracket.
        QCOMPARE(fixture.recorder.calls.first(), QStringLiteral("begin"));
        QCOMPARE(fixture.recorder.calls.mid(fixture.recorder.calls.size() - 2),
                 (QStringList{"highlight", "end 0x2"}));
    }

    // Each row names a series of steps and the state after them. The model keeps two pairs of
    // ends: positions in the buffer, and display positions in which a tab counts with its full
    // width.
    void selectionEnds_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<Position>("anchor");
        QTest::addColumn<Position>("end");
        QTest::addColumn<Position>("anchorDisplay");
        QTest::addColumn<Position>("endDisplay");
        QTest::addColumn<int>("mode");
        // Stands for an end that is not set.
        const Position none(-1, -1);
        // "select" is (0, 1) to (1, 2), the end after the tab of "a\tb",
        // which shows at column 4.
        QTest::newRow("stream selection") << "select" << Position(0, 1) << Position(1, 2) << none << none << 0;
        // With a tab size of 4, "a" takes column 0 and the tab reaches up to column 4. Buffer
        // column 2, just after the tab, is therefore shown at 4, and column 3 at 5.
        QTest::newRow("selected in block mode") << "block select" << Position(0, 1) << Position(1, 2) << Position(0, 1)
                                                << Position(1, 4) << 1;
        QTest::newRow("entering block mode") << "select block" << Position(0, 1) << Position(1, 2) << Position(0, 1)
                                             << Position(1, 4) << 1;
        QTest::newRow("leaving block mode keeps the display ends")
            << "select block stream" << Position(0, 1) << Position(1, 2) << Position(0, 1) << Position(1, 4) << 0;
        // The selection is set while block mode is on, so it gets display ends, even though the
        // same call then leaves the mode.
        QTest::newRow("selecting out of block mode")
            << "block selectStream" << Position(0, 1) << Position(1, 2) << Position(0, 1) << Position(1, 4) << 0;
        QTest::newRow("moving end in block mode")
            << "select block moveEnd" << Position(0, 1) << Position(1, 3) << Position(0, 1) << Position(1, 5) << 1;
        // In stream mode moving the end does not create display ends; compare the row above, where
        // the same step moves the display end to 5.
        QTest::newRow("moving end in stream mode")
            << "select moveEnd" << Position(0, 1) << Position(1, 3) << none << none << 0;
        QTest::newRow("cleared stream selection") << "select clear" << none << none << none << none << 0;
        // Clearing resets the mode along with both pairs of ends, so the next selection starts as
        // a stream.
        QTest::newRow("cleared block selection leaves block mode")
            << "select block clear" << none << none << none << none << 0;
        // The reverse direction: the ends are given as display positions, and column 5 is turned
        // back into buffer column 3.
        QTest::newRow("block from display ends")
            << "storeBlock" << Position(0, 1) << Position(1, 3) << Position(0, 1) << Position(1, 5) << 1;
    }

    // The exact ends and mode the model keeps after each way of setting them.
    void selectionEnds()
    {
        QFETCH(QString, steps);
        CaretFixture fixture;
        // Must be set before the steps run, because the display columns in the table are worked
        // out for a tab of 4.
        fixture.state.options.tabSize = 4;
        const CodeEditSelection selected{{0, 1}, {1, 2}};
        // The steps run in order on one fixture, so each builds on the state the one before it
        // left. An unknown word fails the test, so a typing error in the table cannot pass as a
        // step that does nothing.
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("select"))
                fixture.caret.setSelection(selected, false);
            else if (step == QLatin1String("selectStream"))
                fixture.caret.setSelection(selected, true);
            else if (step == QLatin1String("block"))
                fixture.caret.enterBlockMode();
            else if (step == QLatin1String("stream"))
                fixture.caret.leaveBlockMode();
            else if (step == QLatin1String("moveEnd"))
                fixture.caret.setSelectionEndpoint(1, Position(1, 3));
            else if (step == QLatin1String("clear"))
                fixture.caret.clearSelection();
            else if (step == QLatin1String("storeBlock"))
                fixture.caret.storeBlockSelection({{0, 1}, {1, 5}});
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        QTEST(fixture.caret.selectionAnchor(), "anchor");
        QTEST(fixture.caret.selectionEnd(), "end");
        QTEST(fixture.caret.anchorDisplay(), "anchorDisplay");
        QTEST(fixture.caret.endDisplay(), "endDisplay");
        QTEST(fixture.caret.selectionMode(), "mode");
    }

    void restore_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<CodeEditSelection>("selection");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("stream selection cleared") << 0 << CodeEditSelection{{0, 0}, {0, 2}} << true;
        QTest::newRow("block selection cleared") << 1 << CodeEditSelection{{0, 0}, {3, 2}} << true;
        // hasSelection() is true for this block before the call and must remain so afterwards,
        // although the caret moves away from it.
        QTest::newRow("block of no width kept") << 1 << CodeEditSelection{{0, 2}, {3, 2}} << false;
    }

    // Putting the caret back drops a selection with content (and repaints
    // it), never one a block of no width keeps for typing on its rows.
    void restore()
    {
        QFETCH(int, mode);
        QFETCH(CodeEditSelection, selection);
        QFETCH(bool, cleared);
        CaretFixture fixture;
        fixture.caret.storeSelectionMode(mode);
        fixture.caret.setSelection(selection, false);
        // Setting the selection has recorded a highlight of its own. Without clearing, the check
        // for a block that is kept would find that one.
        fixture.recorder.calls.clear();
        fixture.caret.restore(Position(1, 1));
        // The caret moves in each case; the rows differ in what happens to the selection.
        QCOMPARE(fixture.caret.position(), Position(1, 1));
        QCOMPARE(fixture.caret.hasSelection(), !cleared);
        // Repainting is tied to dropping the selection: when the block is kept, neither a repaint
        // nor a highlight update may be asked for.
        QCOMPARE(fixture.recorder.calls.contains(QStringLiteral("repaint")), cleared);
        QCOMPARE(fixture.recorder.calls.contains(QStringLiteral("highlight")), cleared);
        if (cleared)
            QCOMPARE(fixture.caret.selectionAnchor(), Position(-1, -1));
    }
};

TESSARY_GUI_TEST_MAIN(CaretModelTest)
#include "tst_caretmodel.moc"

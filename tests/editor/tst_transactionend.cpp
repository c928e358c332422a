// The end of an edit bracket built on a document without an editor: the
// selection flags every end applies and the repaint when only the caret
// moved, as the calls it makes on a recording stand-in for the editor
// (bareparts.h).

#include "tests/editor/bareparts.h"
#include "tests/guitest.h"

#include <QTest>

using bareparts::Ends;
using bareparts::noSelection;
using bareparts::Position;
using EndFixture = bareparts::Fixture;

// Qt Test runs each test once per row of the data function that shares its name plus "_data".
// Every row builds its own fixture, so state set for one row does not reach the next.
class TransactionEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelFlags_data()
    {
        QTest::addColumn<Ends>("selection");
        QTest::addColumn<bool>("block");
        QTest::addColumn<int>("flags");
        QTest::addColumn<Ends>("after");
        QTest::addColumn<QStringList>("calls");
        const Ends stream{Position(0, 1), Position(0, 3)};
        // Both ends sit at column 2 on rows 0 to 2, so this block has height but no width. That
        // makes it a column caret, which 0x10 must leave alone.
        const Ends column{Position(0, 2), Position(2, 2)};
        // The first end stays at (0, 1) and the second goes from (0, 3) to the caret at (1, 2).
        QTest::newRow("0x08 takes the moving end to the caret")
            << stream << false << 0x08 << Ends{Position(0, 1), Position(1, 2)} << QStringList{"highlight"};
        QTest::newRow("0x10 clears a stream selection")
            << stream << false << 0x10 << noSelection << QStringList{"highlight", "repaint"};
        QTest::newRow("0x10 keeps a column caret") << column << true << 0x10 << column << QStringList{};
        QTest::newRow("0x10 without a selection") << noSelection << false << 0x10 << noSelection << QStringList{};
        // The selection is expected back unchanged: the flag only shows up as a request to the
        // view.
        QTest::newRow("0x800 asks the view to drop a block over rows")
            << column << true << 0x800 << column << QStringList{"clear block"};
        QTest::newRow("no flags") << stream << false << 0 << stream << QStringList{};
    }
    void levelFlags()
    {
        QFETCH(Ends, selection);
        QFETCH(bool, block);
        QFETCH(int, flags);
        QFETCH(Ends, after);
        QFETCH(QStringList, calls);
        // The caret at (1, 2) matches no end of either selection, so an end moved to it cannot
        // pass for an untouched one.
        EndFixture fixture(Position(1, 2), selection, block);
        fixture.end.applyLevelFlags(flags);
        QCOMPARE(fixture.selection(), after);
        // Comparing whole lists also catches extra calls and a changed order; an empty list
        // demands silence.
        QCOMPARE(fixture.editor.calls, calls);
    }

    void caretMoveOnly_data()
    {
        QTest::addColumn<Position>("before");
        QTest::addColumn<bool>("blinking");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("blinking and shown") << Position(0, 0) << true << true
                                            << QStringList{"caret lines", "blink on"};
        // A hidden caret leaves no lines to paint, yet the blink still restarts.
        QTest::newRow("blinking, hidden now") << Position(0, 0) << true << false << QStringList{"blink on"};
        QTest::newRow("not blinking") << Position(0, 0) << false << true << QStringList{"caret lines", "blink off"};
        // The old position equals the fixture's caret, so nothing is called although both flags
        // are set.
        QTest::newRow("caret still") << Position(1, 2) << true << true << QStringList{};
    }
    // Without a flag that repaints it all, only the caret lines are painted
    // again and the blink restarts as it was.
    void caretMoveOnly()
    {
        QFETCH(Position, before);
        QFETCH(bool, blinking);
        QFETCH(bool, shown);
        QFETCH(QStringList, calls);
        EndFixture fixture(Position(1, 2), noSelection, false);
        fixture.state.caretAtBegin = before;
        fixture.state.caretBlinking = blinking;
        fixture.state.caretShown = shown;
        fixture.state.updateFlags = 0;
        fixture.end.repaintAtEnd();
        QCOMPARE(fixture.editor.calls, calls);
        // After a move, both saved caret flags must end up false, even in rows that set them to
        // true. The row with a still caret is left out of this check.
        if (before != Position(1, 2)) {
            QVERIFY(!fixture.state.caretBlinking);
            QVERIFY(!fixture.state.caretShown);
        }
    }
};

TESSARY_GUI_TEST_MAIN(TransactionEndTest)
#include "tst_transactionend.moc"

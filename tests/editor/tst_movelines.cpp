// Moving the lines of the selection or of the caret one visible line up or
// down: the block passes a collapsed fold whole, a collapsed fold in the
// block travels with it, the caret and the selection follow the text, one
// undo puts all back, and a document that may not be changed stays as it is.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Position = CodeEditBufferPosition;
const Position none(-1, -1);

// The document: "line 0" to "line 7" with the fold levels of `levels` and
// the collapsed folds, shown with room for all rows.
void prepare(CodeEdit &editor, const QString &levels, const QList<int> &collapsed, Position anchor, Position end,
             Position caret)
{
    editortest::setFoldedDocument(editor, levels);
    editortest::setCollapsed(editor, 0, collapsed);
    QVERIFY(editortest::showWithRows(editor, 20));
    if (anchor != none)
        editor.setSelection({anchor, end}, true);
    else
        editor.setCaretPosition(caret);
    QCOMPARE(inspect(editor).caret().position(), caret);
}

// The lines in the order of the original line numbers.
QStringList texts(const QList<int> &order)
{
    QStringList lines;
    for (const int line : order)
        lines.append(QStringLiteral("line %1").arg(line));
    return lines;
}

} // namespace

class MoveLinesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        codeEditShared().marginsEnabled = false;
    }

    void moves_data()
    {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QList<int>>("collapsed");
        QTest::addColumn<Position>("anchor");
        QTest::addColumn<Position>("end");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<Position>("movedAnchor");
        QTest::addColumn<Position>("movedEnd");
        QTest::addColumn<Position>("movedCaret");
        QTest::addColumn<QList<int>>("movedCollapsed");
        const QString flat = QStringLiteral("00000000");
        const QString folded = QStringLiteral("00a11100");   // lines 2 to 5 a fold
        const QList<int> same{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("caret on line 0 up") << flat << QList<int>{} << none << none << Position(0, 1) << true << same
                                            << none << none << Position(0, 1) << QList<int>{};
        QTest::newRow("caret line up") << flat << QList<int>{} << none << none << Position(3, 2) << true
                                       << QList<int>{0, 1, 3, 2, 4, 5, 6, 7} << none << none << Position(2, 2)
                                       << QList<int>{};
        QTest::newRow("selection ending at column 0 up")
            << flat << QList<int>{} << Position(4, 0) << Position(6, 0) << Position(6, 0) << true
            << QList<int>{0, 1, 2, 4, 5, 3, 6, 7} << Position(3, 0) << Position(5, 0) << Position(5, 0)
            << QList<int>{};
        QTest::newRow("selection ending inside a line up")
            << flat << QList<int>{} << Position(4, 2) << Position(6, 0) << Position(6, 0) << true
            << QList<int>{0, 1, 2, 4, 5, 6, 3, 7} << Position(3, 2) << Position(5, 0) << Position(5, 0)
            << QList<int>{};
        QTest::newRow("selection down") << flat << QList<int>{} << Position(4, 0) << Position(6, 0) << Position(6, 0)
                                        << false << QList<int>{0, 1, 2, 3, 6, 4, 5, 7} << Position(5, 0)
                                        << Position(7, 0) << Position(7, 0) << QList<int>{};
        QTest::newRow("up over a collapsed fold")
            << folded << QList<int>{2} << none << none << Position(6, 0) << true << QList<int>{0, 1, 6, 2, 3, 4, 5, 7}
            << none << none << Position(2, 0) << QList<int>{3};
        QTest::newRow("down over a collapsed fold")
            << folded << QList<int>{2} << none << none << Position(1, 3) << false
            << QList<int>{0, 2, 3, 4, 5, 1, 6, 7} << none << none << Position(5, 3) << QList<int>{1};
        QTest::newRow("caret on a collapsed fold moves it whole")
            << folded << QList<int>{2} << none << none << Position(2, 0) << false
            << QList<int>{0, 1, 6, 2, 3, 4, 5, 7} << none << none << Position(3, 0) << QList<int>{3};
        QTest::newRow("block at the last line down") << flat << QList<int>{} << Position(5, 0) << Position(7, 3)
                                                     << Position(7, 3) << false << same << Position(5, 0)
                                                     << Position(7, 3) << Position(7, 3) << QList<int>{};
    }
    void moves()
    {
        QFETCH(QString, levels);
        QFETCH(QList<int>, collapsed);
        QFETCH(Position, anchor);
        QFETCH(Position, end);
        QFETCH(Position, caret);
        QFETCH(bool, up);
        QFETCH(QList<int>, order);
        QFETCH(Position, movedAnchor);
        QFETCH(Position, movedEnd);
        QFETCH(Position, movedCaret);
        QFETCH(QList<int>, movedCollapsed);
        CodeEdit editor;
        prepare(editor, levels, collapsed, anchor, end, caret);
        const std::size_t steps = inspect(editor).document().undoHistory().undoSteps().size();
        up ? editor.moveSelectedLineUp() : editor.moveSelectedLineDown();
        QCOMPARE(editortest::lineTexts(editor), texts(order));
        QCOMPARE(inspect(editor).caret().position(), movedCaret);
        QCOMPARE(inspect(editor).caret().selectionAnchor(), movedAnchor);
        QCOMPARE(inspect(editor).caret().selectionEnd(), movedEnd);
        QCOMPARE(editortest::collapsedList(editor, 0), movedCollapsed);
        if (order == QList<int>{0, 1, 2, 3, 4, 5, 6, 7}) {
            QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), steps);
            return;
        }
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), steps + 1);
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, 4);
        // One undo puts back the text, the folds, the selection and the caret.
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), texts({0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(inspect(editor).caret().selectionAnchor(), anchor);
        QCOMPARE(inspect(editor).caret().selectionEnd(), end);
        QCOMPARE(editortest::collapsedList(editor, 0), collapsed);
    }

    // A moved block keeps the fold marks and levels of its lines: the moved
    // fold is still a collapsed fold of the same lines.
    void collapsedFoldMovesIntact()
    {
        CodeEdit editor;
        prepare(editor, QStringLiteral("00a11100"), {2}, none, none, Position(6, 0));
        editor.moveSelectedLineUp();
        QVERIFY(inspect(editor).buffer().lineAt(3)->startsFold());
        QVERIFY(inspect(editor).buffer().isCollapsed(3, 0));
        QCOMPARE(inspect(editor).buffer().foldBodyLength(3), 3);
        for (int line = 4; line <= 6; ++line)
            QVERIFY(inspect(editor).folding().isHiddenInCollapsedFold(line, 0));
        QVERIFY(!inspect(editor).folding().isHiddenInCollapsedFold(2, 0));
    }

    // A document that may not be changed moves nothing and records nothing:
    // the caret and the selection stay on the text they were on.
    void documentThatMayNotChange_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("up");
        QTest::newRow("never editable, up") << int(Edit::NeverEditable) << true;
        QTest::newRow("never editable, down") << int(Edit::NeverEditable) << false;
        QTest::newRow("not writable, up") << int(Edit::NotWritable) << true;
    }
    void documentThatMayNotChange()
    {
        QFETCH(int, state);
        QFETCH(bool, up);
        CodeEdit editor;
        prepare(editor, QStringLiteral("00000000"), {}, Position(4, 1), Position(5, 2), Position(5, 2));
        editor.setModState(Edit::ModState(state));
        up ? editor.moveSelectedLineUp() : editor.moveSelectedLineDown();
        QCOMPARE(editortest::lineTexts(editor), texts({0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(inspect(editor).caret().position(), Position(5, 2));
        QCOMPARE(inspect(editor).caret().selectionAnchor(), Position(4, 1));
        QCOMPARE(inspect(editor).caret().selectionEnd(), Position(5, 2));
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
    }
};


TESSARY_GUI_TEST_MAIN(MoveLinesTest)
#include "tst_movelines.moc"

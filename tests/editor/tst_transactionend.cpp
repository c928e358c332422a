// The end of an edit bracket built on a document without an editor: the
// selection flags every end applies and the repaint when only the caret
// moved, as the calls it makes on a recording stand-in for the editor.

#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditdelimitermatcher.h"
#include "editor/core/codeeditfolding.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeeditstatusline.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/core/codeedittransactionend.h"
#include "editor/document/codedocument.h"
#include "tests/guitest.h"

#include <QTest>

using Position = CodeEditBufferPosition;
using Ends = QPair<Position, Position>;

namespace {

const Ends noSelection{Position(-1, -1), Position(-1, -1)};

// The calls the bracket's end made of the editor, in order: "repaint",
// "highlight", "caret lines", "blink on"/"blink off", "clear block".
class RecordingEditor : public CodeEditBrackets, public CodeEditCaretView, public CodeEditTransactionView,
                        public CodeEditSearchView, public CodeEditStatusLine, public CodeEditLanguageServerHost,
                        public LanguageServer::TextDocumentInterface
{
public:
    // The brackets, as the editor's repaints.
    void beginTransaction(int, int) override {}
    void endTransaction(int) override {}
    void requestRepaint() override { calls.append(QStringLiteral("repaint")); }
    // The caret's views.
    int caretViewRows() const override { return 0; }
    void repaintCaretLines() override { calls.append(QStringLiteral("caret lines")); }
    void ensureCaretVisible(bool) override {}
    void caretLineChanged() override {}
    void updateSelectionHighlight() override { calls.append(QStringLiteral("highlight")); }
    // The views of the bracket's end.
    void setTopLine(int row) override { calls.append(QStringLiteral("top %1").arg(row)); }
    void setLeftColumn(int column) override { calls.append(QStringLiteral("left %1").arg(column)); }
    bool setCaretEnabled(bool enabled) override
    {
        calls.append(enabled ? QStringLiteral("blink on") : QStringLiteral("blink off"));
        return false;
    }
    void clearMultiLineBlockSelection() override { calls.append(QStringLiteral("clear block")); }
    // What the search and the language server would ask; the end never does.
    bool checkEditable() override { return true; }
    void ensurePosition(const CodeEditBufferPosition &) override {}
    void lineCountChanged(int, int) override {}
    void recordAction(std::unique_ptr<CodeEditAction>) override {}
    void showStatus(Kind, const QString &) override {}
    LanguageServer::TextDocumentInterface &textDocument() override { return *this; }
    QWidget &widget() override { return m_widget; }
    CodeEditParser *parser() const override { return nullptr; }
    bool isSelecting() const override { return false; }
    void setCaretPosition(const CodeEditBufferPosition &) override {}
    void insertTextAt(const CodeEditBufferPosition &, const QString &, bool) override {}
    void deleteText(const CodeEditBufferPosition &, const CodeEditBufferPosition &, bool) override {}
    bool viewTipEvent(QHelpEvent *, QWidget *) override { return false; }
    CodeEditSignatureAndSuggestionPopup *suggestionPopup() override { return nullptr; }
    void showTip(const QPoint &, const QString &, QWidget *, const QRect &, const CodeEditBufferPosition &) override {}
    void semanticTokensRefresh() override {}

    QStringList calls;

private:
    QWidget m_widget;
};

// Three lines and the parts a bracket's end works on, with the caret at
// `caret` and the selection `selection` (block mode when `block`).
class EndFixture
{
public:
    EndFixture(const Position &caretAt, const Ends &selection, bool block)
    {
        document.buffer().setLines({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        state.options.mateMatchingMode = 0;
        caret.storePosition(caretAt);
        if (selection != noSelection) {
            caret.setSelectionEndpoint(0, selection.first);
            caret.setSelectionEndpoint(1, selection.second);
        }
        if (block)
            caret.enterBlockMode();
        editor.calls.clear();
    }
    Ends selection() const { return {caret.anchor(), caret.selectionEnd()}; }

    RecordingEditor editor;
    CodeDocument document;
    CodeEditState state;
    CodeEditPaintState paintState;
    CodeEditLanguageServerState serverState;
    CodeEditCoordinates coordinates{document.buffer(), state};
    CodeEditTextMetrics metrics{document.buffer(), state, coordinates, [] { return 8; }};
    CodeEditSelectionQueries selectionQueries{state, document.buffer(), coordinates};
    CodeEditCaret caret{state, document.buffer(), coordinates, selectionQueries, editor, editor};
    CodeEditSearch search{{document.buffer(), caret, state, selectionQueries, editor, editor, editor}};
    CodeEditFolding folding{document.buffer(), state, caret, paintState, editor};
    CodeEditDelimiterMatcher delimiters{document.buffer(), state, caret, paintState, coordinates};
    CodeEditLanguageServerOperations languageServer{document, state, caret, serverState, coordinates, metrics,
                                                    editor, editor};
    CodeEditTransactionEnd end{{document, state, caret, coordinates, metrics, selectionQueries, search, folding,
                                delimiters, paintState, languageServer, editor, editor, editor}};
};

} // namespace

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
        const Ends column{Position(0, 2), Position(2, 2)};
        QTest::newRow("0x08 takes the moving end to the caret")
            << stream << false << 0x08 << Ends{Position(0, 1), Position(1, 2)} << QStringList{"highlight"};
        QTest::newRow("0x10 clears a stream selection")
            << stream << false << 0x10 << noSelection << QStringList{"highlight", "repaint"};
        QTest::newRow("0x10 keeps a column caret") << column << true << 0x10 << column << QStringList{};
        QTest::newRow("0x10 without a selection") << noSelection << false << 0x10 << noSelection << QStringList{};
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
        EndFixture fixture(Position(1, 2), selection, block);
        fixture.end.applyLevelFlags(flags);
        QCOMPARE(fixture.selection(), after);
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
        QTest::newRow("blinking, hidden now") << Position(0, 0) << true << false << QStringList{"blink on"};
        QTest::newRow("not blinking") << Position(0, 0) << false << true << QStringList{"caret lines", "blink off"};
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
        if (before != Position(1, 2)) {
            QVERIFY(!fixture.state.caretBlinking);
            QVERIFY(!fixture.state.caretShown);
        }
    }
};

TESSARY_GUI_TEST_MAIN(TransactionEndTest)
#include "tst_transactionend.moc"

// The editor's parts built on a document without an editor: the folds over
// the document's lines, bracketed through a recording stand-in for the
// editor; the delimiter matcher over the lines, the caret and the paint
// state; the margin widths of the text metrics; and the display options'
// repaints and fold margin.

#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditdelimitermatcher.h"
#include "editor/core/codeeditdisplayoptions.h"
#include "editor/core/codeeditfolding.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/document/codedocument.h"
#include "tests/editor/testparser.h"
#include "tests/editor/stillcaretview.h"
#include "tests/guitest.h"

#include <QTest>

#include <vector>

using Position = CodeEditBufferPosition;

namespace {

// Folds start on lines 0 (outer, to line 6), 1 and 4 (inner).
const QStringList source{
    QStringLiteral("f() {"), QStringLiteral("  if (a) {"), QStringLiteral("    x;"), QStringLiteral("  }"),
    QStringLiteral("  if (b) {"), QStringLiteral("  }"), QStringLiteral("}"), QStringLiteral("g();"),
};

// What the parts asked of the editor, in order: "begin", "end FLAGS", "repaint".
class RecordingBrackets : public CodeEditBrackets
{
public:
    // The arguments are dropped: the tests check the order and nesting of the calls, not what a
    // bracket covers.
    void beginTransaction(int, int) override { calls.append(QStringLiteral("begin")); }
    // The flags are kept in hexadecimal, so an expected "end 0x1802" can be compared as text.
    void endTransaction(int flags) override { calls.append(QStringLiteral("end 0x%1").arg(flags, 0, 16)); }
    void requestRepaint() override { calls.append(QStringLiteral("repaint")); }
    QStringList calls;
};

// The fold margin of a stand-in editor: the widths it was given.
class RecordingFoldMargin : public CodeEditFoldMargin
{
public:
    bool foldingAvailable() const override { return available; }
    // Adds to a list instead of keeping the last width, so a test also sees how often the margin
    // was set.
    void setFoldMarginWidth(int width) override { widths.append(width); }
    bool available = true;
    QList<int> widths;
};

// A document with the test parser, coloured by the metrics as an editor
// colours it, and the state the parts read.
class PartsFixture
{
public:
    // The order counts: the lines and the parser have to be there, and the styler set, before
    // updateColouring() goes over the document. The fold tests depend on this pass, as it gathers
    // the fold counts.
    explicit PartsFixture(const QStringList &lines)
    {
        buffer().setLines(lines);
        buffer().parser = &parser;
        // The styler captures this, so a fixture must stay where it was built and not be copied or
        // moved.
        buffer().setLineStyler([this](CodeEditParser *lineParser, CodeEditLine *line, CodeEditFoldCounts *counts) {
            metrics.styleLine(lineParser, line, state.options.tabSize, false, counts);
        });
        buffer().updateColouring(state.options.foldOptions);
    }
    CodeEditBuffer &buffer() { return document.buffer(); }

    // The members below are wired to each other by reference, and C++ builds them in the order of
    // declaration. The document and the state come first, the coordinates before the metrics and
    // the caret, and the brackets and the caret's view before the caret. Moving a line up can hand
    // a part an object that is not built yet.
    editortest::TestParser parser;
    CodeDocument document;
    CodeEditState state;
    CodeEditPaintState paintState;
    RecordingBrackets brackets;
    CodeEditCoordinates coordinates{document.buffer(), state.settings(), state.viewState()};
    // The function at the end supplies the number of address digits, fixed at 8 here;
    // lineNumberWidth builds its own metrics to vary it.
    CodeEditTextMetrics metrics{document.buffer(), state.settings(), state.fonts(), state.viewState(),
                                state.displayFlags(), coordinates, [] { return 8; }};
    StillCaretView caretView;
    CodeEditCaret caret{state.settings(), state.displayFlags(), document.buffer(), coordinates, brackets, caretView};
    CodeEditSelectionQueries selection{caret, document.buffer(), coordinates};
};

} // namespace

// Each test builds a fresh PartsFixture and then the one part it examines on top of it, so
// collapsed folds, the caret and the recorded calls do not carry over from row to row.
class EditorPartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lines refer to the source text above: folds start on 0, 1 and 4. A row with an empty
    // call list means that the request must leave the editor alone altogether.
    void expandFoldAt_data()
    {
        QTest::addColumn<std::vector<int>>("collapsed");
        QTest::addColumn<int>("line");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::addColumn<QStringList>("calls");
        const QStringList bracketed{"begin", "repaint", "end 0x1802"};
        QTest::newRow("outer fold") << std::vector<int>{0, 4} << 0 << std::vector<int>{4} << bracketed;
        QTest::newRow("inner fold") << std::vector<int>{0, 4} << 4 << std::vector<int>{0} << bracketed;
        QTest::newRow("fold start not collapsed") << std::vector<int>{0} << 1 << std::vector<int>{0} << QStringList{};
        QTest::newRow("line starts no fold") << std::vector<int>{0} << 2 << std::vector<int>{0} << QStringList{};
        // The source has eight lines; a line number beyond them is ignored rather than looked up.
        QTest::newRow("past the end") << std::vector<int>{0} << 99 << std::vector<int>{0} << QStringList{};
    }

    // Expanding goes through one bracket of the editor, or none at all.
    void expandFoldAt()
    {
        QFETCH(std::vector<int>, collapsed);
        QFETCH(int, line);
        QFETCH(std::vector<int>, expected);
        QFETCH(QStringList, calls);
        PartsFixture fixture(source);
        CodeEditFolding folding(fixture.buffer(), fixture.state, fixture.caret, fixture.paintState, fixture.brackets);
        fixture.buffer().collapsed[0] = collapsed;
        // The index of collapsed is the view. View 1 has the same folds collapsed, to show that
        // expanding in view 0 does not reach it.
        fixture.buffer().collapsed[1] = {0, 1, 4};
        folding.expandFoldAt(line, 0);
        QCOMPARE(fixture.buffer().collapsed[0], expected);
        QCOMPARE(fixture.buffer().collapsed[1], (std::vector<int>{0, 1, 4}));
        QCOMPARE(fixture.brackets.calls, calls);
    }

    void hiddenAndCollapsed_data()
    {
        QTest::addColumn<std::vector<int>>("collapse");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("inside the outer fold") << std::vector<int>{0} << 5 << true;
        // A collapsed fold's first line remains visible; hiding begins with the line after it.
        QTest::newRow("the outer fold's start") << std::vector<int>{0} << 0 << false;
        QTest::newRow("after the outer fold") << std::vector<int>{0} << 7 << false;
        QTest::newRow("inner fold's body") << std::vector<int>{4} << 5 << true;
        QTest::newRow("beside a collapsed inner fold") << std::vector<int>{1} << 4 << false;
        QTest::newRow("collapsed twice stays one") << std::vector<int>{1, 1} << 2 << true;
    }

    // Collapsing keeps the view's list sorted and free of repeats; the other
    // view keeps its own.
    void hiddenAndCollapsed()
    {
        QFETCH(std::vector<int>, collapse);
        QFETCH(int, line);
        QFETCH(bool, hidden);
        PartsFixture fixture(source);
        CodeEditFolding folding(fixture.buffer(), fixture.state, fixture.caret, fixture.paintState, fixture.brackets);
        // Only view 1 is changed. View 0 stays empty, which is why the same line must not be
        // hidden there.
        for (const int start : collapse)
            folding.setCollapsed(start, 1, true);
        QVERIFY(std::is_sorted(fixture.buffer().collapsed[1].begin(), fixture.buffer().collapsed[1].end()));
        // adjacent_find sees only equal neighbours, so it proves the list free of repeats only
        // because the list was found sorted just before.
        QVERIFY(std::adjacent_find(fixture.buffer().collapsed[1].begin(), fixture.buffer().collapsed[1].end())
                == fixture.buffer().collapsed[1].end());
        QCOMPARE(folding.isHiddenInCollapsedFold(line, 1), hidden);
        QVERIFY(!folding.isHiddenInCollapsedFold(line, 0));
        // Unlike expandFoldAt(), setCollapsed() changes the list without a bracket or a repaint.
        QVERIFY(fixture.brackets.calls.isEmpty());
    }

    // Expanding every fold brackets each view's change inside one outer bracket.
    void expandAllFolds()
    {
        PartsFixture fixture(source);
        CodeEditFolding folding(fixture.buffer(), fixture.state, fixture.caret, fixture.paintState, fixture.brackets);
        fixture.buffer().collapsed[0] = {0, 4};
        fixture.buffer().collapsed[1] = {1};
        folding.expandAllFolds();
        QVERIFY(fixture.buffer().collapsed[0].empty());
        QVERIFY(fixture.buffer().collapsed[1].empty());
        // Read as nesting: one outer pair that ends with flags 0, and in it one pair with 0x1802
        // for each of the two views. No separate repaint is asked for, in contrast to expanding a
        // single fold.
        QCOMPARE(fixture.brackets.calls,
                 (QStringList{"begin", "begin", "end 0x1802", "begin", "end 0x1802", "end 0x0"}));
    }

    // A found pair is given by its outer sides: an opening delimiter by the position before it, a
    // closing one by the position behind it, so both lie within the range.
    void findMatchingDelimiter_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<bool>("found");
        QTest::addColumn<Position>("from");
        QTest::addColumn<Position>("to");
        QTest::newRow("forward over lines") << source << Position(0, 4) << true << Position(0, 4) << Position(6, 1);
        // The same pair from the other end: from is the side where the search began, so the two
        // positions change places and are not sorted.
        QTest::newRow("backward to the outer") << source << Position(6, 0) << true << Position(6, 1) << Position(0, 4);
        // The caret at column 1 is not next to the brace at column 2, yet that brace is taken. Its
        // far side is (3, 3), and the partner stands at column 9 of "  if (a) {".
        QTest::newRow("nearest brace on an inner line") << source << Position(3, 1) << true << Position(3, 3)
                                                        << Position(1, 9);
        QTest::newRow("brace in a comment skipped") << QStringList{"{ /* } */", "}"} << Position(0, 0) << true
                                                    << Position(0, 0) << Position(1, 1);
        // A delimiter inside a comment is no starting point, and the search does not go on to the
        // brace behind the comment either.
        QTest::newRow("caret in a comment") << QStringList{"/* { */ {", "}"} << Position(0, 3) << false
                                            << Position(0, 0) << Position(0, 0);
        // When nothing is found, both positions are expected to be (0, 0), as they were before the
        // call.
        QTest::newRow("no partner") << QStringList{"{", "x"} << Position(0, 0) << false << Position(0, 0)
                                    << Position(0, 0);
    }

    // The matcher reads the caret from the state and the lines from the
    // document, and without a view walks the whole document.
    void findMatchingDelimiter()
    {
        QFETCH(QStringList, lines);
        QFETCH(Position, caret);
        QFETCH(bool, found);
        PartsFixture fixture(lines);
        // The state is passed three times because it fills three separate parameters of the
        // matcher; they must come from one object to agree with the fixture's caret.
        CodeEditDelimiterMatcher matcher(fixture.buffer(), fixture.state, fixture.state, fixture.state, fixture.caret,
                                         fixture.paintState, fixture.coordinates);
        fixture.caret.storePosition(caret);
        Position from;
        Position to;
        QCOMPARE(matcher.findMatchingDelimiter(from, to, true), found);
        QTEST(from, "from");
        QTEST(to, "to");
    }

    // A shown match lands in the paint state, the earlier delimiter first.
    void matchDelimiterFillsPaintState()
    {
        PartsFixture fixture(source);
        CodeEditDelimiterMatcher matcher(fixture.buffer(), fixture.state, fixture.state, fixture.state, fixture.caret,
                                         fixture.paintState, fixture.coordinates);
        // Mode 1 turns the matching on; the end of the test sets 0 and expects the same call to be
        // refused.
        fixture.state.options.mateMatchingMode = 1;
        fixture.state.options.mateMatchOffScreen = true;
        fixture.caret.storePosition(Position(6, 0));
        QVERIFY(matcher.matchDelimiter(QLatin1Char('}')));
        QVERIFY(fixture.state.delimiterMatchShown);
        // The shown match holds the positions of the delimiters themselves: the closing brace is
        // (6, 0) here, whereas findMatchingDelimiter() gives (6, 1) for it.
        QCOMPARE(fixture.paintState.match.first, Position(0, 4));
        QCOMPARE(fixture.paintState.match.second, Position(6, 0));
        fixture.state.options.mateMatchingMode = 0;
        QVERIFY(!matcher.matchDelimiter(QLatin1Char('}')));
    }

    // Belongs to lineNumberWidth at the end of the class; Qt Test pairs the two by name. A digit
    // is 10 pixels wide in that test, so the expected widths read as digits times ten.
    void lineNumberWidth_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("addressDigits");
        QTest::addColumn<int>("expected");
        QTest::newRow("no numbers") << 0 << 10 << 8 << 0;
        // Ten lines need only two digits, but the column has room for at least four: 4 * 10 = 40.
        // The 8 address digits play no part in this mode.
        QTest::newRow("few lines, four digits") << 1 << 10 << 8 << 40;
        // The number 1000 has four digits, yet the column already widens to six: 6 * 10 = 60.
        QTest::newRow("a thousand lines, six") << 1 << 1000 << 8 << 60;
        // Mode 5 takes the digits from the function and adds 5 pixels: 12 * 10 + 5 = 125. With no
        // digits the 5 pixels remain, as the next row shows.
        QTest::newRow("addresses of the view") << 5 << 10 << 12 << 125;
        QTest::newRow("addresses, no digits") << 5 << 10 << 0 << 5;
    }

    void displayOptionRepaints_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("sameValue");
        QTest::addColumn<QStringList>("calls");
        const QStringList repaint{"repaint"};
        // The option is an index into the setters of displayOptionRepaints, so this limit has to
        // match the length of that array.
        for (int option = 0; option < 4; ++option) {
            QTest::addRow("option %d changed", option) << option << false << repaint;
            QTest::addRow("option %d unchanged", option) << option << true << QStringList{};
        }
    }

    // A setter repaints through the editor only when its value changes.
    void displayOptionRepaints()
    {
        QFETCH(int, option);
        QFETCH(bool, sameValue);
        PartsFixture fixture(source);
        RecordingFoldMargin margin;
        CodeEditDisplayOptions options(fixture.state, fixture.state, fixture.state, fixture.caret, fixture.paintState,
                                       fixture.buffer(), fixture.brackets, margin);
        // Each entry either writes back the value just read or writes a new one. A new value has
        // to differ from the one in a fresh state, or the row that expects a repaint would see
        // none.
        const std::function<void(bool)> setters[] = {
            [&](bool same) { options.setIconGutterWidth(same ? options.iconGutterWidth() : 16); },
            [&](bool same) { options.setInactiveCodeAlpha(same ? options.inactiveCodeAlpha() : 90); },
            [&](bool same) { options.setHighlightBookmarkedLines(same ? options.highlightBookmarkedLines() : 2); },
            [&](bool same) { options.setSelectionOpacity(same ? options.selectionOpacity() : 0.5); },
        };
        setters[option](sameValue);
        // The whole list is compared, so a second repaint for one change would fail as well.
        QTEST(fixture.brackets.calls, "calls");
    }

    void foldMarginAndCaret_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<int>("width");
        QTest::addColumn<QChar>("character");
        // Column 2 of "  if (a) {" is the i, and a space width of 4 gives 2 * 4 + 1 = 9.
        QTest::newRow("folding available") << true << Position(1, 2) << 9 << QChar('i');
        QTest::newRow("no folding") << false << Position(0, 4) << 0 << QChar('{');
        // "g();" has four characters, so column 4 is just behind the last one, where a caret may
        // stand but no character is. The result is a null QChar, as it is for a line past the
        // document.
        QTest::newRow("caret past the line") << true << Position(7, 4) << 9 << QChar();
        QTest::newRow("caret past the document") << true << Position(40, 0) << 9 << QChar();
    }

    // The fold margin is twice the space width plus one while the editor has
    // folding; the caret's character comes from the document.
    void foldMarginAndCaret()
    {
        QFETCH(bool, available);
        QFETCH(Position, caret);
        PartsFixture fixture(source);
        RecordingFoldMargin margin;
        margin.available = available;
        CodeEditDisplayOptions options(fixture.state, fixture.state, fixture.state, fixture.caret, fixture.paintState,
                                       fixture.buffer(), fixture.brackets, margin);
        // Set before updateFoldMarginWidth(), which works out the margin from it.
        fixture.state.spaceWidth = 4;
        fixture.caret.storePosition(caret);
        options.updateFoldMarginWidth();
        QFETCH(int, width);
        // Exactly one width is handed over, and without folding that is a 0: the margin is told to
        // close rather than left as it was.
        QCOMPARE(margin.widths, QList<int>{width});
        QTEST(options.characterAtCaret(), "character");
    }

    // The address column's width follows the digits the owner gives.
    void lineNumberWidth()
    {
        QFETCH(int, mode);
        QFETCH(int, lineCount);
        QFETCH(int, addressDigits);
        QFETCH(int, expected);
        PartsFixture fixture(QStringList(lineCount, QStringLiteral("x")));
        // Built anew because the fixture's own metrics have the address digits fixed.
        const CodeEditTextMetrics metrics(fixture.buffer(), fixture.state, fixture.state, fixture.state, fixture.state,
                                          fixture.coordinates,
                                          [addressDigits] { return addressDigits; });
        // Set after the metrics were built: they refer to the state and read it when asked, so
        // later changes count.
        fixture.state.paintedLineNumberMode = mode;
        fixture.state.digitWidth = 10;
        fixture.state.iconGutterWidth = 3;
        fixture.state.foldGutterWidth = 7;
        QCOMPARE(metrics.lineNumberWidth(), expected);
        // The whole margin is the number column plus the icon gutter of 3 and the fold gutter of
        // 7; with four digits that is 40 + 10 = 50.
        QCOMPARE(metrics.marginWidth(), expected + 10);
    }
};

TESSARY_GUI_TEST_MAIN(EditorPartsTest)
#include "tst_editorparts.moc"

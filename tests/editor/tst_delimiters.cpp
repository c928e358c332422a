// The delimiter commands over a parser that marks strings and comments as no
// code: the nearest-delimiter tie rule, skipped strings and inactive lines,
// the beep when nothing is found, selecting to the partner from either end,
// the enclosing brace block, tied braces, and the matcher's speed over a
// long file with and without the view's limit.

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/keyboardtest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QElapsedTimer>

namespace {

using keyboardtest::None;
using keyboardtest::Position;
using Ends = QPair<Position, Position>;

// Counts the lines the matcher asks about.
class CountingParser : public editortest::TestParser
{
public:
    // The count goes up before the question is handed on, and the answer is the base parser's own,
    // so counting does not alter what the matcher finds. The qualified call is needed: an
    // unqualified one would call this override again without end.
    bool isCode(const CodeEditLine *line, int column) override
    {
        ++questions;
        return TestParser::isCode(line, column);
    }
    int questions = 0;
};

// Generous bound over the 200 ms the unlimited search must take (10x, for
// slow machines).
constexpr qint64 MatchBudgetMs = 2000;

} // namespace

// match() drives the commands by name and checks caret, selection, beeps and recorded keystrokes
// together, so a row states the whole visible effect of a command. The other tests call single
// operations directly, where a prepared selection, a preset flag or a line count matters.
class DelimitersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { keyboardtest::resetShared(); }

    void match_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("inactiveLine");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<Ends>("selection");
        QTest::addColumn<int>("beeps");
        // The caret at column 9 has "(" right before it at 8 and ")" right after "b" at 10. The
        // one before wins, so the caret goes past its partner at 10, to column 11.
        QTest::newRow("equally near: the one before wins")
            << QStringList{"f(a[i], (b))"} << -1 << Position(0, 9) << "matchDelimiter" << Position(0, 11)
            << Ends{None, None} << 0;
        // The caret stands on the commented parenthesis at column 5. The ")" in code at column 11
        // has no partner in code either, so the caret stays put and the host beeps once.
        QTest::newRow("inside a comment: nothing, a beep")
            << QStringList{"a /* ( */ b)"} << -1 << Position(0, 5) << "matchDelimiter" << Position(0, 5)
            << Ends{None, None} << 1;
        // The ")" at column 3 is inside the string. The real partner is at column 8, which puts
        // the caret at 9.
        QTest::newRow("a parenthesis in a string is skipped")
            << QStringList{"f(\")\", x)"} << -1 << Position(0, 1) << "matchDelimiter" << Position(0, 9)
            << Ends{None, None} << 0;
        QTest::newRow("an inactive line holds no partner")
            << QStringList{"f(", ")", ")"} << 1 << Position(0, 1) << "matchDelimiter" << Position(2, 1)
            << Ends{None, None} << 0;
        QTest::newRow("no delimiter on the line") << QStringList{"abc"} << -1 << Position(0, 1) << "matchDelimiter"
                                                  << Position(0, 1) << Ends{None, None} << 1;
        QTest::newRow("extend from an opening brace")
            << QStringList{"{ab}"} << -1 << Position(0, 0) << "matchDelimiterExtend" << Position(0, 4)
            << Ends{Position(0, 0), Position(0, 4)} << 0;
        // The ends are not sorted: the selection starts where the caret was, at 4, and ends at the
        // partner, at 0.
        QTest::newRow("extend from a closing brace")
            << QStringList{"{ab}"} << -1 << Position(0, 4) << "matchDelimiterExtend" << Position(0, 0)
            << Ends{Position(0, 4), Position(0, 0)} << 0;
        const QStringList function{"f() {", "  if (x) {", "    y;", "  }", "}"};
        // The block runs backwards, from behind its closing brace at (3, 3) to its opening brace
        // at (1, 9), and the caret stays at the start of that selection, not at its end.
        QTest::newRow("select the innermost block") << function << -1 << Position(2, 4) << "selectBlock"
                                                    << Position(3, 3) << Ends{Position(3, 3), Position(1, 9)} << 0;
        // The caret at (1, 2) is on the inner block's first line but before its brace at column 9,
        // so the inner block does not enclose it and the outer one is taken.
        QTest::newRow("select the outer block") << function << -1 << Position(1, 2) << "selectBlock"
                                                << Position(4, 1) << Ends{Position(4, 1), Position(0, 4)} << 0;
        // Without a block and without a selection to restore, the caret goes to the start of the
        // text with an empty selection, and there is no beep.
        QTest::newRow("select a block without a brace") << QStringList{"abc"} << -1 << Position(0, 2)
                                                        << "selectBlock" << Position(0, 0)
                                                        << Ends{Position(0, 0), Position(0, 0)} << 0;
    }
    void match()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, inactiveLine);
        QFETCH(Position, start);
        QFETCH(QString, command);
        QFETCH(Position, caret);
        QFETCH(Ends, selection);
        QFETCH(int, beeps);
        keyboardtest::RecordingHost host;
        editortest::TestParser parser;
        CodeEdit editor;
        editor.setParser(&parser);
        keyboardtest::prepare(editor, lines, start);
        if (inactiveLine >= 0)
            inspect(editor).buffer().lineAt(inactiveLine)->flags |= CodeEditLine::InactiveCode;
        inspect(editor).buffer().updateColouring(0);
        // The recorder runs around the command alone, so nothing done while preparing the editor
        // can add to the count.
        keystrokeRecorder().start();
        keyboardtest::run(editor, command);
        keystrokeRecorder().stop();
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(keyboardtest::selection(editor), selection);
        QCOMPARE(host.beeps, beeps);
        const int recorded = command == QLatin1String("matchDelimiter")         ? 110
                             : command == QLatin1String("matchDelimiterExtend") ? 111
                                                                                : -1;
        // A recorded value below zero, as for selectBlock, expects no keystroke; the two matching
        // commands expect exactly one, even in the rows where they find nothing and beep.
        QCOMPARE(keystrokeRecorder().keystrokes().size(), recorded < 0 ? 0 : 1);
        editor.setParser(nullptr);
    }

    // With a selection, the block around its start is selected; without an
    // enclosing block the selection comes back.
    void selectBlockKeepsASelectionWithoutBlock()
    {
        editortest::TestParser parser;
        CodeEdit editor;
        editor.setParser(&parser);
        keyboardtest::prepare(editor, {QStringLiteral("abc def")}, Position(0, 1));
        editor.setSelection(CodeEditSelection{Position(0, 1), Position(0, 5)}, true);
        editor.selectBlock();
        QCOMPARE(keyboardtest::selection(editor), (Ends{Position(0, 1), Position(0, 5)}));
        editor.setParser(nullptr);
    }

    // A match is shown for one or two ranges; an empty list and a list of three both leave nothing
    // shown.
    void tieBraces_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << true;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("three") << 3 << false;
    }
    void tieBraces()
    {
        QFETCH(int, entries);
        QFETCH(bool, shown);
        CodeEdit editor;
        keyboardtest::prepare(editor, {QStringLiteral("{ x }")});
        QList<CodeEditSelection> ranges;
        for (int entry = 0; entry < entries; ++entry)
            ranges.append(CodeEditSelection{Position(0, entry), Position(0, entry + 1)});
        // The flag starts as the opposite of the expected value, so tieBraces() has to change it
        // in every row, including those that end with nothing shown.
        inspect(editor).fields().delimiterMatchShown = !shown;
        editor.tieBraces(ranges);
        QCOMPARE(inspect(editor).fields().delimiterMatchShown, shown);
        if (entries == 2)
            QCOMPARE(inspect(editor).paintState().match.secondStart, Position(0, 1));
    }

    // A partner 90,000 lines away is found quickly; the live search, limited
    // to the view, stops after the visible rows.
    void longFile()
    {
        QStringList lines{QStringLiteral("(")};
        while (lines.size() < 90000)
            lines.append(QStringLiteral("()"));
        lines.append(QStringLiteral(")"));
        while (lines.size() < 100000)
            lines.append(QStringLiteral("x"));
        CountingParser parser;
        CodeEdit editor;
        editor.setParser(&parser);
        keyboardtest::prepare(editor, lines, Position(0, 0), 10);
        inspect(editor).buffer().updateColouring(0);

        // Preparing and colouring the editor may already have asked the parser, so the count
        // starts again right before the limited search.
        parser.questions = 0;
        Position from;
        Position to;
        bool found = false;
        inspect(editor).commandOperations().findMatchingDelimiter(&from, &to, true, &found);
        QVERIFY(!found);
        // Two delimiters a line, over the visible rows + 1 and the caret line.
        QVERIFY2(parser.questions <= 2 * (10 + 2) + 1, qPrintable(QString::number(parser.questions)));

        QElapsedTimer timer;
        timer.start();
        inspect(editor).commandOperations().findMatchingDelimiter(&from, &to, false, &found);
        QVERIFY2(timer.elapsed() < MatchBudgetMs, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(found);
        QCOMPARE(from, Position(0, 0));
        // The far end lies behind the closing parenthesis, at column 1, while the near end lies on
        // the opening one, at column 0.
        QCOMPARE(to, Position(90000, 1));
        editor.setParser(nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(DelimitersTest)
#include "tst_delimiters.moc"

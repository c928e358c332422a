// Delimiter matching: the connector colour of aligned and misaligned brace
// pairs, delimiters in comments and on inactive lines, partners off the
// visible rows, and the matching modes at the end of a transaction.

#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QTest>

using editortest::TestParser;
using Position = CodeEditBufferPosition;

namespace {

// The two colours differ from each other and from an invalid QColor, so comparing the match's
// connector colour tells which scheme entry was taken.
const QColor Connector(0, 0, 200);
const QColor Misaligned(200, 0, 0);

// Puts a scheme in effect whose connector entries (23, 24) are given.
void setConnectorColours(const QColor &connector, const QColor &misaligned)
{
    // The scheme goes into a shared instance and outlives the test that set it, so init() puts the
    // usual pair back before the next data row.
    ColorScheme scheme;
    scheme.entries[23].color = connector;
    scheme.entries[24].color = misaligned;
    ColorSchemes::instance().setCurrentScheme(scheme);
}

// An editor over the lines with the test parser, coloured, caret placed.
void prepare(CodeEdit &editor, TestParser &parser, const QStringList &lines, const Position &caret)
{
    // With an indent of 4, a brace at column 4 stands on an indent step and one at column 3 does
    // not. The rows of connectorColour() depend on this.
    inspect(editor).fields().options.indentSize = 4;
    // Partners outside the view count from here on. partnerOffScreen() sets the option again after
    // this call, so a change here does not reach its rows.
    inspect(editor).fields().options.mateMatchOffScreen = true;
    inspect(editor).buffer().setLines(lines);
    editor.setParser(&parser);
    inspect(editor).folding().refreshFoldsBeforePaint();
    editor.setCaretPosition(caret, true);
}

} // namespace

// Qt Test calls init() before each data row, and a row builds its own editor and parser, so rows
// do not see one another's matches. The tests trigger the matcher, then read the stored match from
// paintState() and delimiterMatchShown instead of looking at pixels.
class DelimiterMatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { setConnectorColours(Connector, Misaligned); }

    void connectorColour_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("misalignedValid");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("aligned at 4") << QStringList{"    {", "        x;", "    }"} << true << Connector;
        QTest::newRow("one column off") << QStringList{"    {", "        x;", "     }"} << true << Misaligned;
        // Both braces stand at column 3. They agree with each other, but 3 is no multiple of the
        // indent 4, so the pair still counts as misaligned.
        QTest::newRow("aligned off the indent") << QStringList{"   {", "x;", "   }"} << true << Misaligned;
        // The columns 4 and 5 differ as in "one column off", but with no valid misaligned colour
        // to use the connector keeps its normal one.
        QTest::newRow("misaligned invalid") << QStringList{"    {", "x;", "     }"} << false << Connector;
        // The opening brace at column 4 follows other text on its line. Such a pair is not judged
        // by its columns, so the closing brace at column 5 changes nothing.
        QTest::newRow("not alone") << QStringList{"f() {", "x;", "     }"} << true << Connector;
    }

    void connectorColour()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, misalignedValid);
        QFETCH(QColor, expected);
        setConnectorColours(Connector, misalignedValid ? Misaligned : QColor());
        CodeEdit editor;
        TestParser parser;
        const int column = int(lines.last().indexOf(QLatin1Char('}')));
        // The caret goes just behind the closing brace, where typing it would have left it: for a
        // brace at column 4 that is (2, 5).
        prepare(editor, parser, lines, Position(2, column + 1));
        QVERIFY(inspect(editor).delimiters().matchDelimiter(QLatin1Char('}')));
        QCOMPARE(inspect(editor).paintState().match.connectorColor, expected);
        // The match is stored in document order: first is the opening brace even though the search
        // set out from the closing one.
        QCOMPARE(inspect(editor).paintState().match.first, Position(0, int(lines.first().indexOf(QLatin1Char('{')))));
        QCOMPARE(inspect(editor).paintState().match.second, Position(2, column));
    }

    void notMatched_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("inactiveLine");
        QTest::newRow("in a comment") << QStringList{"{", "/* } */"} << -1;
        QTest::newRow("inactive line") << QStringList{"{", "}"} << 1;
    }

    void notMatched()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, inactiveLine);
        CodeEdit editor;
        TestParser parser;
        prepare(editor, parser, lines, Position(1, int(lines.at(1).indexOf(QLatin1Char('}')))));
        // The flag belongs to a line object, so it can be set only after prepare() has filled the
        // buffer.
        if (inactiveLine >= 0)
            inspect(editor).buffer().lineAt(inactiveLine)->flags |= CodeEditLine::InactiveCode;
        QVERIFY(!inspect(editor).delimiters().matchDelimiter(QLatin1Char('}')));
        QVERIFY(!inspect(editor).fields().delimiterMatchShown);
        // Nor is a brace in a comment a partner of a brace in code.
        CodeEditBufferPosition from, to;
        // The search now starts at the opening brace in active code and runs forward, so both rows
        // are checked from the other end as well.
        editor.setCaretPosition(Position(0, 0), true);
        QVERIFY(!inspect(editor).delimiters().findMatchingDelimiter(from, to, false));
    }

    void partnerOffScreen_data()
    {
        QTest::addColumn<bool>("offScreen");
        QTest::newRow("within the view only") << false;
        QTest::newRow("off screen allowed") << true;
    }

    void partnerOffScreen()
    {
        QFETCH(bool, offScreen);
        CodeEdit editor;
        TestParser parser;
        QStringList lines{"{"};
        for (int index = 0; index < 200; ++index)
            lines.append(QStringLiteral("x;"));
        lines.append(QStringLiteral("}"));
        prepare(editor, parser, lines, Position(0, 0));
        editor.resize(400, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // This has to follow prepare(), which turns the option on. The search result must then
        // equal the option: same text, same caret, different limit.
        inspect(editor).fields().options.mateMatchOffScreen = offScreen;
        QCOMPARE(inspect(editor).delimiters().matchDelimiter(QLatin1Char('{')), offScreen);
        if (offScreen)
            QCOMPARE(inspect(editor).paintState().match.second, Position(201, 0));
    }

    void modeDecidesMatchingAfterTransactions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("matched");
        QTest::newRow("mode 2") << 2 << true;
        QTest::newRow("mode 1") << 1 << false;
        QTest::newRow("mode 0") << 0 << false;
    }

    void modeDecidesMatchingAfterTransactions()
    {
        QFETCH(int, mode);
        QFETCH(bool, matched);
        CodeEdit editor;
        TestParser parser;
        prepare(editor, parser, {"a { b }"}, Position(0, 0));
        inspect(editor).fields().options.mateMatchingMode = mode;
        editor.beginTransaction(0, 0);
        // The caret lands on the opening brace at column 2 while the transaction is open, so it is
        // endTransaction() that decides by the mode whether to match it with column 6.
        editor.setCaretPosition(Position(0, 2));
        editor.endTransaction();
        QCOMPARE(inspect(editor).fields().delimiterMatchShown, matched);
        if (matched) {
            QCOMPARE(inspect(editor).paintState().match.first, Position(0, 2));
            QCOMPARE(inspect(editor).paintState().match.second, Position(0, 6));
        }
        // Typing never matches in mode 0.
        QCOMPARE(inspect(editor).delimiters().matchDelimiter(QLatin1Char('{')), mode != 0);
    }

    void typedDelimiterShowsItsPartner_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 1") << 1;
        QTest::newRow("mode 0") << 0;
    }

    void typedDelimiterShowsItsPartner()
    {
        QFETCH(int, mode);
        CodeEdit editor;
        TestParser parser;
        prepare(editor, parser, {"{", "    x;", "y"}, Position(2, 0));
        inspect(editor).fields().options.mateMatchingMode = mode;
        // Placing the caret in prepare() may already have set this, so it is cleared to make sure
        // the result comes from the key typed next.
        inspect(editor).fields().delimiterMatchShown = false;
        QTest::keyClicks(&editor, QStringLiteral("}"));
        QCOMPARE(editortest::lineTexts(editor).last(), QStringLiteral("}y"));
        QCOMPARE(inspect(editor).fields().delimiterMatchShown, mode != 0);
        if (mode != 0)
            QCOMPARE(inspect(editor).paintState().match.first, Position(0, 0));
    }
};

TESSARY_GUI_TEST_MAIN(DelimiterMatchTest)
#include "tst_delimitermatch.moc"

// The line, window and document moves, paging, the word selection commands
// and the width of styled text, driven by their keys where a key is bound;
// and a line of a million characters that the moves and the measure must
// cross quickly.

#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/keyboardtest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QElapsedTimer>
#include <QFontMetricsF>

namespace {

using keyboardtest::None;
using keyboardtest::Position;
using Ends = QPair<Position, Position>;

// Generous bound for the long-line operations: 10 x the 50 ms they must
// take, so slow machines stay green.
constexpr qint64 LongLineBudgetMs = 500;

} // namespace

// Each case builds a fresh CodeEdit, loads its lines and start caret with keyboardtest::prepare(),
// runs commands by key or name, then compares the caret, the selection or the text with the
// expected values. Qt Test pairs each slot with the _data slot of the same name and calls it once
// per row. Positions are zero-based line and column, and a selection is the pair anchor then
// caret, with None twice meaning no selection. The width test and the long-line test also reach
// into the editor through inspect(), since they need its fonts, its buffer and textWidth().
class MovementPagingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every data row as well as before each plain test, so rows don't
    // depend on the order they run in.
    void init() { keyboardtest::resetShared(); }

    // The commands of a row run in sequence on one editor, and only the state after the last one
    // is compared.
    void lineMoves_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<Ends>("selection");
        // Four blanks put the start of the text at column 4. Home goes there from column 6, then
        // to 0, then back to 4, so the three rows check one toggle at successive steps.
        const QStringList indented{QStringLiteral("    xyz")};
        QTest::newRow("toggle from 6 to the text") << indented << Position(0, 6) << QStringList{"Home"}
                                                   << Position(0, 4) << Ends{None, None};
        QTest::newRow("toggle again to 0") << indented << Position(0, 6) << QStringList{"Home", "Home"}
                                           << Position(0, 0) << Ends{None, None};
        QTest::newRow("and back to the text") << indented << Position(0, 6) << QStringList{"Home", "Home", "Home"}
                                              << Position(0, 4) << Ends{None, None};
        const QStringList blank{QStringLiteral("      "), QStringLiteral("x")};
        // On a line of six blanks the two commands part ways from the same start: textStart goes
        // to column 0, lineStartFirstNonSpace to the line's end at 6.
        QTest::newRow("textStart on blanks") << blank << Position(0, 3) << QStringList{"textStart"}
                                             << Position(0, 0) << Ends{None, None};
        QTest::newRow("first non-space on blanks") << blank << Position(0, 3) << QStringList{"lineStartFirstNonSpace"}
                                                   << Position(0, 6) << Ends{None, None};
        const QStringList text{QStringLiteral("abcdef"), QStringLiteral("ghi")};
        QTest::newRow("end extend starts at the caret") << text << Position(0, 1) << QStringList{"Shift+End"}
                                                        << Position(0, 6) << Ends{Position(0, 1), Position(0, 6)};
        // The caret goes 1, 2, 1, 0 while the anchor stays at 1. Shift+End must then select from 1
        // to 6; an anchor taken afresh from the caret would give 0 to 6.
        QTest::newRow("end extend keeps the anchor")
            << text << Position(0, 1) << QStringList{"Shift+Right", "Shift+Left", "Shift+Left", "Shift+End"}
            << Position(0, 6) << Ends{Position(0, 1), Position(0, 6)};
        QTest::newRow("document end drops the selection") << text << Position(0, 1)
                                                          << QStringList{"Shift+Right", "Ctrl+End"} << Position(1, 3)
                                                          << Ends{None, None};
        // Shift+Right has already moved the caret to column 2, so an anchor of 1 in the result
        // shows that the extending move reuses the existing selection's anchor instead of starting
        // a new one.
        QTest::newRow("document end extend keeps the anchor")
            << text << Position(0, 1) << QStringList{"Shift+Right", "Ctrl+Shift+End"} << Position(1, 3)
            << Ends{Position(0, 1), Position(1, 3)};
        // The anchor (1, 2) lies after the caret (0, 0) here. The pair keeps its direction and
        // isn't sorted, so expected values must be written anchor first.
        QTest::newRow("document start extend") << text << Position(1, 2) << QStringList{"Ctrl+Shift+Home"}
                                               << Position(0, 0) << Ends{Position(1, 2), Position(0, 0)};
        // The caret may stand past the end of a line: column 9 on a four-character line.
        // limitCursor pulls it back to the line's length, 4, and leaves a column already inside
        // the line alone, as the next row shows.
        QTest::newRow("limit from 9 to 4") << QStringList{"abcd"} << Position(0, 9) << QStringList{"limitCursor"}
                                           << Position(0, 4) << Ends{None, None};
        QTest::newRow("limit at 2 stays") << QStringList{"abcd"} << Position(0, 2) << QStringList{"limitCursor"}
                                          << Position(0, 2) << Ends{None, None};
        // A line holding only blanks counts as ending at column 0, not at 3, while "  de" in the
        // next row ends at 4 with its indent counted.
        QTest::newRow("next end onto a blank line")
            << QStringList{"abc", "   ", "x"} << Position(0, 1) << QStringList{"lineNextEnd"} << Position(1, 0)
            << Ends{None, None};
        QTest::newRow("next end onto text") << QStringList{"abc", "  de", "x"} << Position(0, 1)
                                            << QStringList{"lineNextEnd"} << Position(1, 4) << Ends{None, None};
    }
    void lineMoves()
    {
        // QFETCH looks a column up by the variable's name and type, so both must match the
        // addColumn() call in the _data slot.
        QFETCH(QStringList, lines);
        QFETCH(Position, start);
        QFETCH(QStringList, commands);
        QFETCH(Position, caret);
        QFETCH(Ends, selection);
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, start);
        keyboardtest::runAll(editor, commands);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(keyboardtest::selection(editor), selection);
    }

    // Top and bottom of the window go to the first non-blank character of
    // the top or bottom row's line; the extending forms select from the
    // caret.
    void windowMoves_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<Ends>("selection");
        QTest::newRow("top") << "Alt+Home" << Position(5, 2) << Ends{None, None};
        QTest::newRow("top extend") << "Alt+Shift+Home" << Position(5, 2) << Ends{Position(12, 3), Position(5, 2)};
        QTest::newRow("bottom") << "Alt+End" << Position(14, 2) << Ends{None, None};
        QTest::newRow("bottom extend") << "Alt+Shift+End" << Position(14, 2) << Ends{Position(12, 3), Position(14, 2)};
    }
    void windowMoves()
    {
        QFETCH(QString, command);
        QFETCH(Position, caret);
        QFETCH(Ends, selection);
        QStringList lines;
        for (int line = 0; line < 30; ++line)
            lines.append(QStringLiteral("  text %1").arg(line));
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, Position(12, 3), 10);
        editor.setTopLine(5);
        QCOMPARE(editor.topLine(), 5);
        keyboardtest::run(editor, command);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(keyboardtest::selection(editor), selection);
        // The move must stay within the visible rows and not scroll them.
        QCOMPARE(editor.topLine(), 5);
    }

    void paging_data()
    {
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<Ends>("selection");
        QTest::newRow("down on the last screen clamps to the last line")
            << Position(25, 3) << "PgDown" << Position(29, 3) << Ends{None, None};
        QTest::newRow("down by a screen") << Position(2, 3) << "PgDown" << Position(12, 3) << Ends{None, None};
        QTest::newRow("up by a screen") << Position(25, 3) << "PgUp" << Position(15, 3) << Ends{None, None};
        QTest::newRow("up at the top stops at row 0") << Position(4, 3) << "PgUp" << Position(0, 3)
                                                      << Ends{None, None};
        QTest::newRow("up extend starts a selection") << Position(25, 3) << "Shift+PgUp" << Position(15, 3)
                                                      << Ends{Position(25, 3), Position(15, 3)};
    }
    void paging()
    {
        QFETCH(Position, start);
        QFETCH(QString, command);
        QFETCH(Position, caret);
        QFETCH(Ends, selection);
        QStringList lines;
        // The number is padded to two digits, so every line has seven characters and column 3
        // exists on whichever line the caret lands.
        for (int line = 0; line < 30; ++line)
            lines.append(QStringLiteral("line %1").arg(line, 2, 10, QLatin1Char('0')));
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, start, 10);
        keyboardtest::run(editor, command);
        QCOMPARE(inspect(editor).caret().position(), caret);
        QCOMPARE(keyboardtest::selection(editor), selection);
    }

    // A short last line: the column that vertical moves remember survives
    // paging onto it and back.
    void pagingKeepsThePreferredColumn()
    {
        QStringList lines;
        for (int line = 0; line < 30; ++line)
            lines.append(line == 29 ? QStringLiteral("x") : QStringLiteral("line %1").arg(line));
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, Position(25, 5), 10);
        keyboardtest::press(editor, QStringLiteral("PgDown"));
        QCOMPARE(inspect(editor).caret().position(), Position(29, 1));
        keyboardtest::press(editor, QStringLiteral("PgUp"));
        // Only the column is compared. The way down was cut short at four lines, from 25 to 29, so
        // a full page up doesn't lead back to the starting line.
        QCOMPARE(inspect(editor).caret().position().column, 5);
    }

    // The result column holds the text expected afterwards. For the selecting commands it equals
    // the input, which checks that they leave the text alone.
    void words_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<Ends>("selection");
        // Column 7 is the end of the line, with no character under the caret, and the word that
        // ends there is taken.
        QTest::newRow("after the last word") << QStringList{"foo bar"} << Position(0, 7) << "selectWord"
                                             << QStringList{"foo bar"} << Ends{Position(0, 4), Position(0, 7)};
        // Column 4 is one blank away from both "foo", which ends at 3, and "bar", which starts at
        // 5. The following word wins; the next row shows the fallback to the previous word when
        // only blanks follow.
        QTest::newRow("between words the next one") << QStringList{"foo  bar"} << Position(0, 4) << "selectWord"
                                                    << QStringList{"foo  bar"} << Ends{Position(0, 5), Position(0, 8)};
        QTest::newRow("only blanks follow: the previous") << QStringList{"foo   "} << Position(0, 4) << "selectWord"
                                                          << QStringList{"foo   "}
                                                          << Ends{Position(0, 0), Position(0, 3)};
        QTest::newRow("punctuation alone") << QStringList{"a + b"} << Position(0, 2) << "selectWord"
                                           << QStringList{"a + b"} << Ends{Position(0, 2), Position(0, 3)};
        // The caret is between the two blanks, and the word after it, "cd", is deleted. All blanks
        // around it stay, two before and one after, so three remain between "ab" and "ef".
        QTest::newRow("delete between two spaces") << QStringList{"ab  cd ef"} << Position(0, 3) << "deleteWord"
                                                   << QStringList{"ab   ef"} << Ends{None, None};
        QTest::newRow("select all") << QStringList{"ab", "cde"} << Position(0, 1) << "Ctrl+A"
                                    << QStringList{"ab", "cde"} << Ends{Position(0, 0), Position(1, 3)};
        // The selection ends at column 0 of the next line, so it includes the line break, unlike
        // one that stops at column 2.
        QTest::newRow("select line") << QStringList{"ab", "cde"} << Position(0, 1) << "selectLine"
                                     << QStringList{"ab", "cde"} << Ends{Position(0, 0), Position(1, 0)};
    }
    void words()
    {
        QFETCH(QStringList, lines);
        QFETCH(Position, start);
        QFETCH(QString, command);
        QFETCH(QStringList, result);
        QFETCH(Ends, selection);
        CodeEdit editor;
        keyboardtest::prepare(editor, lines, start);
        // This row calls selectAll() directly; the other commands go through the keyboardtest
        // helper.
        if (command == QLatin1String("Ctrl+A"))
            editor.selectAll();
        else
            keyboardtest::run(editor, command);
        QCOMPARE(editortest::lineTexts(editor), result);
        QCOMPARE(keyboardtest::selection(editor), selection);
    }

    void selectWordOnAnEmptyLineDropsTheSelection()
    {
        CodeEdit editor;
        keyboardtest::prepare(editor, {QString(), QStringLiteral("abc")}, Position(1, 0));
        keyboardtest::press(editor, QStringLiteral("Shift+End"));
        // Makes sure there is a selection to lose; without it the final check could pass on an
        // editor that never selected anything.
        QVERIFY(editor.isSelecting());
        editor.setCaretPosition(Position(0, 0));
        editor.selectWord();
        QCOMPARE(keyboardtest::selection(editor), (Ends{None, None}));
    }

    // A proportional font: the first style run (bold braces) is measured in
    // the bold font, and columns past the end add a space width each.
    void textWidthOfStyledRuns()
    {
        ColorScheme scheme = ColorSchemes::instance().currentScheme();
        scheme.entries[editortest::TestParser::Operator].effects = ColorSchemeEntry::Bold;
        // The scheme object is shared by the whole program, so the bold operator style isn't
        // confined to this editor.
        ColorSchemes::instance().setCurrentScheme(scheme);
        // Declared before the editor so that it is destroyed after it. The editor holds a pointer
        // to this local parser, and a failing QCOMPARE returns early, before the
        // setParser(nullptr) at the end.
        editortest::TestParser parser;
        CodeEdit editor;
        inspect(editor).fields().options.fontRendering = 2;
        QFont proportional(QStringLiteral("DejaVu Sans"), 12);
        editor.setFont(proportional);
        inspect(editor).fields().options.fontRendering = 2;
        keyboardtest::prepare(editor, {QStringLiteral("{{{abc")});
        editor.setParser(&parser);
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        // The expected widths come from the editor's own style fonts, index 1 for bold and 0 for
        // plain, so the test doesn't depend on which font the platform really supplies.
        const QFontMetricsF bold(inspect(editor).fields().styleFonts[1]);
        const QFontMetricsF plain(inspect(editor).fields().styleFonts[0]);
        QCOMPARE(inspect(editor).commandOperations().textWidth(line, 3, nullptr, 0),
                 bold.horizontalAdvance(QStringLiteral("{{{")));
        // Each run is measured as one string in its own font, three braces in bold and then "abc"
        // in plain, and the two widths are added.
        const double whole = bold.horizontalAdvance(QStringLiteral("{{{")) + plain.horizontalAdvance(QStringLiteral("abc"));
        QCOMPARE(inspect(editor).commandOperations().textWidth(line, 6, nullptr, 0), whole);
        double characterWidth = 0;
        // The line has six characters, so column 9 lies three past the end and adds three plain
        // spaces. The optional out parameter then receives the width of the last column, here a
        // space.
        QCOMPARE(inspect(editor).commandOperations().textWidth(line, 9, &characterWidth, 0),
                 whole + 3 * plain.horizontalAdvance(QLatin1Char(' ')));
        QCOMPARE(characterWidth, plain.horizontalAdvance(QLatin1Char(' ')));
        // The start column is taken off at the fixed character width.
        QCOMPARE(inspect(editor).commandOperations().textWidth(line, 6, nullptr, 2),
                 whole - 2 * inspect(editor).fields().spaceWidth);
        editor.setParser(nullptr);
    }

    // Bad input: one line of a million characters. The moves, typing at its
    // end and measuring its last column stay quick.
    void millionCharacterLine_data()
    {
        // "type" and "width" are not keys but markers that the test function branches on; the
        // other values are pressed as they stand.
        QTest::addColumn<QString>("command");
        QTest::newRow("End") << "End";
        QTest::newRow("Home") << "Home";
        QTest::newRow("word right") << "Alt+Right";
        QTest::newRow("word left") << "Alt+Left";
        QTest::newRow("typing at the end") << "type";
        QTest::newRow("width of the last column") << "width";
    }
    void millionCharacterLine()
    {
        QFETCH(QString, command);
        QString text;
        text.reserve(1000000);
        // The text repeats "word0 " to "word999 ", which gives the word moves real boundaries. The
        // last piece may overshoot, so the text is cut to exactly 1000000 characters afterwards.
        for (int word = 0; text.size() < 1000000; ++word)
            text += QStringLiteral("word%1 ").arg(word % 1000);
        text.truncate(1000000);
        CodeEdit editor;
        // Starting in the middle leaves half a million characters on either side for End and Home
        // to cross.
        keyboardtest::prepare(editor, {text}, Position(0, 500000));
        // The caret is brought to the end before the timer starts, so the time of this move isn't
        // charged to the typing or the measuring.
        if (command == QLatin1String("type") || command == QLatin1String("width"))
            keyboardtest::press(editor, QStringLiteral("End"));
        QElapsedTimer timer;
        timer.start();
        if (command == QLatin1String("type"))
            keyboardtest::type(editor, QStringLiteral("x"));
        else if (command == QLatin1String("width"))
            QVERIFY(inspect(editor).commandOperations().textWidth(inspect(editor).buffer().lineAt(0), 1000000,
                                                                  nullptr, 0) > 0);
        else
            keyboardtest::press(editor, command);
        // The message reads the timer again, so the figure printed on failure can be slightly
        // above the one that was compared.
        QVERIFY2(timer.elapsed() < LongLineBudgetMs, qPrintable(QString::number(timer.elapsed())));
        // Checks that the character really went in, so that typing can't pass as quick by doing
        // nothing.
        if (command == QLatin1String("type"))
            QCOMPARE(inspect(editor).buffer().lineAt(0)->text.size(), 1000001);
    }
};

// The .moc file has to be included here because the Q_OBJECT class is defined in a source file and
// not in a header.
TESSARY_GUI_TEST_MAIN(MovementPagingTest)
#include "tst_movementpaging.moc"

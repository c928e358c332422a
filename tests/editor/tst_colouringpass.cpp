// The colouring pass: which lines a change recolours, the carried comment
// state, fold marks and levels of nested braces, collapsed folds that lose
// their opening brace, an editor without a parser, and the shared styled
// buffer's growth for long display texts.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditparserregistry.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditstyledtext.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QTest>

using editortest::TestParser;
using Position = CodeEditBufferPosition;

namespace {

// A document of `count` lines "int xN;" coloured once by the parser.
void setPlainDocument(CodeEdit &editor, TestParser &parser, int count)
{
    // Each text is unique because it carries its own index, as in "int x0;" and "int x1;", which
    // parsedLines needs to map a text back to one line. The pass run at the end leaves every line
    // coloured, and clearing the counters after it means a test sees just the parsing its own
    // edits cause.
    QStringList texts;
    for (int index = 0; index < count; ++index)
        texts.append(QStringLiteral("int x%1;").arg(index));
    inspect(editor).buffer().setLines(texts);
    editor.setParser(&parser);
    inspect(editor).folding().refreshFoldsBeforePaint();
    parser.calls = 0;
    parser.parsed.clear();
}

// The indexes of the lines whose texts the parser parsed, in order.
QList<int> parsedLines(const CodeEdit &editor, const TestParser &parser)
{
    // The parser records texts, not positions, so each text is looked up in the buffer as it is
    // now and the first match wins. With duplicate lines the index would be that of the first
    // copy, and a text no longer in the buffer is skipped silently.
    QList<int> indexes;
    for (const QString &text : parser.parsed) {
        for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index) {
            if (inspect(editor).buffer().lineAt(index)->text == text) {
                indexes.append(index);
                break;
            }
        }
    }
    return indexes;
}

// Both ends are included, so range(9, 40) gives 32 values; a last below first gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> values;
    for (int value = first; value <= last; ++value)
        values.append(value);
    return values;
}

} // namespace

// Every test builds its own editor and parser, so no document state passes between them. A slot
// ending in _data supplies the rows that the slot of the same name reads with QFETCH. Since the
// Q_OBJECT class sits in a .cpp file, the moc output has to be included after it.
class ColouringPassTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blockCommentRecoloursUpToItsEnd()
    {
        CodeEdit editor;
        TestParser parser;
        setPlainDocument(editor, parser, 1000);
        inspect(editor).buffer().lineAt(40)->replaceText(QStringLiteral("int x40; */"));
        inspect(editor).buffer().changed = true;
        inspect(editor).folding().refreshFoldsBeforePaint();
        parser.calls = 0;
        parser.parsed.clear();

        // Opening the comment on line 10: the line before it gives the
        // entering state; then line 10 up to the closing line 40.
        editor.insertTextAt(Position(10, 0), QStringLiteral("/* "), false);
        inspect(editor).folding().refreshFoldsBeforePaint();
        QCOMPARE(parsedLines(editor, parser), range(9, 40));
        QCOMPARE(inspect(editor).buffer().lineAt(25)->parserState, 1);
        QCOMPARE(inspect(editor).buffer().lineAt(41)->parserState, 0);

        parser.parsed.clear();
        inspect(editor).editOperations().deleteText(Position(10, 0), Position(10, 3), false);
        inspect(editor).folding().refreshFoldsBeforePaint();
        QCOMPARE(parsedLines(editor, parser), range(9, 40));
        QCOMPARE(inspect(editor).buffer().lineAt(25)->parserState, 0);
    }

    void editInsideOneLineParsesLittle()
    {
        CodeEdit editor;
        TestParser parser;
        setPlainDocument(editor, parser, 1000);
        editor.insertTextAt(Position(500, 3), QStringLiteral("eger"), false);
        inspect(editor).folding().refreshFoldsBeforePaint();
        // The line before gives the state, the edited line is styled, and
        // its successor's stored state still holds: the pass stops there.
        QCOMPARE(parsedLines(editor, parser), QList<int>({499, 500}));
        // Nothing changed since: nothing is parsed.
        parser.parsed.clear();
        inspect(editor).folding().refreshFoldsBeforePaint();
        // The raw list is compared here, since parsedLines would leave out a text it can't find in
        // the buffer.
        QCOMPARE(parser.parsed, QStringList());
    }

    // Changes made before one pass: the pass starts no later than the
    // first line any of them touched, however they came about. The probe
    // line lies below a comment one of them opened.
    void everyChangeBeforeAPassIsColoured_data()
    {
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("probe");
        QTest::newRow("a later line first, then an earlier one") << 0 << 900;
        QTest::newRow("lines removed above a changed line") << 1 << 460;
        QTest::newRow("a line changed directly, then one below it") << 2 << 900;
    }

    void everyChangeBeforeAPassIsColoured()
    {
        QFETCH(int, changes);
        QFETCH(int, probe);
        CodeEdit editor;
        TestParser parser;
        setPlainDocument(editor, parser, 1000);
        switch (changes) {
        case 0:
            editor.insertTextAt(Position(800, 0), QStringLiteral("/* "), false);
            editor.insertTextAt(Position(10, 0), QStringLiteral("long "), false);
            break;
        case 1:
            editor.insertTextAt(Position(550, 0), QStringLiteral("/* "), false);
            inspect(editor).buffer().removeLines(100, 200);
            break;
        default:
            inspect(editor).buffer().lineAt(5)->replaceText(QStringLiteral("/* int x5;"));
            inspect(editor).buffer().changed = true;
            editor.insertTextAt(Position(10, 0), QStringLiteral("long "), false);
            break;
        }
        inspect(editor).folding().refreshFoldsBeforePaint();
        QCOMPARE(inspect(editor).buffer().lineAt(probe)->parserState, 1);
        QCOMPARE(inspect(editor).buffer().lineAt(3)->parserState, 0);
        for (int index = 0; index < inspect(editor).buffer().lineCount(); ++index)
            QVERIFY2(!(inspect(editor).buffer().lineAt(index)->flags & CodeEditLine::NeedsColouring),
                     qPrintable(QString::number(index)));
        // Nothing waits any more: a further pass parses nothing.
        parser.parsed.clear();
        inspect(editor).folding().refreshFoldsBeforePaint();
        QCOMPARE(parser.parsed, QStringList());
    }

    void foldMarksAndLevels_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<int>>("marks");
        // The value for inside is both other bits together, 0x400 | 0x800 = 0xC00. The marks must
        // therefore be compared as a whole masked field, as testing the start bit alone would also
        // match an inside line.
        const int start = 0x400, end = 0x800, inside = 0xC00;
        // A level is the depth on entering the line: "f() {" is at 0 and the line after it at 1. A
        // closing line still has the level of the block it ends, so "  }" is at 2 and the last "}"
        // at 1.
        QTest::newRow("nested") << QStringList{"f() {", "  if (a) {", "    b;", "  }", "}", "c;"}
                                << QList<int>{0, 1, 2, 2, 1, 0} << QList<int>{start, start, inside, end, end, 0};
        // The opening and closing braces cancel out within the line, so there is nothing to fold
        // and no mark.
        QTest::newRow("one line pair") << QStringList{"{ }", "x;"} << QList<int>{0, 0} << QList<int>{0, 0};
        // A stray closing brace at level 0 ends nothing and stays at 0.
        QTest::newRow("stray close") << QStringList{"}", "{", "}"} << QList<int>{0, 0, 1}
                                     << QList<int>{0, start, end};
        QTest::newRow("brace in comment") << QStringList{"/* { */", "x;"} << QList<int>{0, 0} << QList<int>{0, 0};
    }

    void foldMarksAndLevels()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, levels);
        QFETCH(QList<int>, marks);
        CodeEdit editor;
        TestParser parser;
        inspect(editor).buffer().setLines(texts);
        editor.setParser(&parser);
        inspect(editor).folding().refreshFoldsBeforePaint();
        for (int index = 0; index < texts.size(); ++index) {
            const CodeEditLine *line = inspect(editor).buffer().lineAt(index);
            QCOMPARE(line->foldLevel, levels.at(index));
            // The mask strips the line's other flags, which share the same field, before the
            // comparison.
            QCOMPARE(int(line->flags & CodeEditLine::FoldMarkMask), marks.at(index));
        }
    }

    void removedOpeningBraceDropsCollapsedFolds_data()
    {
        QTest::addColumn<bool>("adjust");
        QTest::newRow("adjusting") << true;
        QTest::newRow("not adjusting") << false;
    }

    void removedOpeningBraceDropsCollapsedFolds()
    {
        QFETCH(bool, adjust);
        CodeEdit editor;
        TestParser parser;
        inspect(editor).buffer().setLines({"a {", "  b;", "}", "c {", "  d;", "}"});
        editor.setParser(&parser);
        inspect(editor).folding().refreshFoldsBeforePaint();
        // Lists 0 and 1 get the same collapsed folds, on the lines with opening braces, so the
        // test can show that both are adjusted alike.
        editortest::setCollapsed(editor, 0, {0, 3});
        editortest::setCollapsed(editor, 1, {0, 3});
        inspect(editor).buffer().setLineText(0, QStringLiteral("a"));
        inspect(editor).buffer().adjustFolds = adjust;
        inspect(editor).folding().refreshFoldsBeforePaint();
        const QList<int> expected = adjust ? QList<int>{3} : QList<int>{0, 3};
        QCOMPARE(editortest::collapsedList(editor, 0), expected);
        QCOMPARE(editortest::collapsedList(editor, 1), expected);
    }

    void withoutParserNothingIsColoured()
    {
        CodeEdit editor;
        editortest::setFoldedDocument(editor, QStringLiteral("0a110"));
        inspect(editor).buffer().lineAt(1)->replaceText(QStringLiteral("/* {"));
        inspect(editor).buffer().changed = true;
        inspect(editor).folding().refreshFoldsBeforePaint();
        // TestParser would give this text no mark, as its brace lies in a comment. Finding
        // FoldStart here shows that a pass without a parser leaves existing marks alone.
        QCOMPARE(inspect(editor).buffer().lineAt(1)->flags & CodeEditLine::FoldMarkMask,
                 quint32(CodeEditLine::FoldStart));
        QCOMPARE(inspect(editor).buffer().lineAt(2)->parserState, -1);
        // The line goes on waiting for colour, so the flag isn't cleared by a pass that had no
        // parser to run.
        QVERIFY(inspect(editor).buffer().lineAt(2)->flags & CodeEditLine::NeedsColouring);
        // Styling copies the display text unchanged.
        QCOMPARE(inspect(editor).metrics().styleLine(nullptr, inspect(editor).buffer().lineAt(1), 4, false).toString(),
                 QStringLiteral("/* {"));
    }

    void styledTextMarksRuns()
    {
        CodeEdit editor;
        TestParser parser;
        inspect(editor).buffer().setLines({QStringLiteral("a\"s\"{")});
        editor.setParser(&parser);
        const QString styled =
            inspect(editor).metrics().styleLine(&parser, inspect(editor).buffer().lineAt(0), 4, false).toString();
        const QChar marker(CodeEditStyledText::Marker);
        // A style change takes two characters, the marker and then a value, placed before the run
        // it applies to. The leading "a" has none, so 5 characters of text become 9.
        QCOMPARE(styled, QString(QStringLiteral("a") + marker + QChar(29) + QStringLiteral("\"s\"") + marker + QChar(7)
                                 + QStringLiteral("{")));
    }

    void longTabLineStaysInsideTheBuffer()
    {
        // 200 tabs at tab size 8 with white space shown: 1,600 display
        // cells from 200 characters.
        CodeEdit editor;
        // Both options are set before the parser is attached and the line displayed, and they
        // match the 8 and true passed to the metrics calls below.
        inspect(editor).fields().options.tabSize = 8;
        inspect(editor).fields().options.viewWhiteSpace = true;
        TestParser parser;
        inspect(editor).buffer().setLines({QString(200, QLatin1Char('\t')) + QStringLiteral("{ \"x\" }")});
        editor.setParser(&parser);
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        const QString display = inspect(editor).metrics().displayText(line, 8, true);
        // The tabs give 200 * 8 = 1600 cells and the tail "{ \"x\" }" adds 7 characters.
        QCOMPARE(display.size(), 1600 + 7);
        // A shown tab is one visible character followed by spaces up to its width. Index 1600
        // holds the brace, so 1601 is the first real space, which is drawn as a dot and so differs
        // from tab filling.
        QCOMPARE(display.at(0), QChar(0x00BB));
        QCOMPARE(display.at(1), QLatin1Char(' '));
        QCOMPARE(display.at(1601), QChar(0x00B7));
        const CodeEditStyledText &styled = inspect(editor).metrics().styleLine(&parser, line, 8, true);
        // For 1607 display characters this asks for at least 6438 units, which leaves room for
        // style markers between the runs.
        QVERIFY(styled.capacity() >= 4 * display.size() + 10);
        QVERIFY(styled.length() < styled.capacity());
        // The terminating zero sits at index length(), outside the counted text, which is why the
        // length must stay strictly below the capacity.
        QCOMPARE(styled.data()[styled.length()], ushort(0));
        editor.resize(600, 200);
        editor.show();
        // Grabbing renders the widget, so the long line also goes through the real paint path.
        QVERIFY(!editor.grab().isNull());
    }

    void bufferGrowsByDoublingPastItsCapacity()
    {
        // A parser that writes more than the usual room gets a bigger
        // buffer, never a write past its end.
        CodeEditStyledText out;
        out.begin(1);
        // The capacity is read once, before the loop, because it grows while markers are appended
        // and would otherwise move the loop's bound.
        const int capacity = out.capacity();
        for (int index = 0; index < 10 * capacity; ++index)
            out.appendMarker(1);
        out.terminate();
        // Each marker takes two units, so 10 * capacity calls write 20 * capacity units; the
        // terminator isn't counted.
        QCOMPARE(out.length(), 20 * capacity);
        QVERIFY(out.capacity() > out.length());
        QCOMPARE(out.data()[out.length()], ushort(0));
    }

    void registryLooksUpFileNamesFirst()
    {
        auto &registry = CodeEditParserRegistry::instance();
        // Ownership of the parser moves into the call, and the returned pointer is kept just to
        // compare with later lookups.
        CodeEditParser *c = registerCodeEditParser({QStringLiteral("C"), QStringLiteral("h")}, {}, QStringLiteral("C"),
                                                   std::make_unique<TestParser>());
        CodeEditParser *make = registerCodeEditParser({QStringLiteral("cmake")}, {QStringLiteral("CMakeLists.txt")},
                                                      QStringLiteral("CMake"), std::make_unique<TestParser>());
        QCOMPARE(registry.parserFor(QStringLiteral("/src/main.c")), c);
        // Extensions match whatever their case: "H" finds the registered "h", and "c" above finds
        // "C".
        QCOMPARE(registry.parserFor(QStringLiteral("/src/MAIN.H")), c);
        QCOMPARE(registry.parserFor(QStringLiteral("/src/CMakeLists.txt")), make);
        // Whole file names are compared with case. This one fails to match, and its extension
        // "txt" isn't registered here either, so the lookup gives nullptr.
        QCOMPARE(registry.parserFor(QStringLiteral("/src/cmakelists.txt")), nullptr);
        QCOMPARE(registry.parserFor(QStringLiteral("/src/notes.txt")), nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(ColouringPassTest)
#include "tst_colouringpass.moc"

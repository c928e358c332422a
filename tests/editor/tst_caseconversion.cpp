// Case and tab conversions: the case transforms of a selection, a word and
// a block, camel and split case, a character whose case form has another
// length, tabify and untabify of lines (also against expand and unexpand
// of coreutils on a generated file), and the caret kept on its screen
// column.

#include "editor/commands/codeeditlinelayout.h"
#include "editor/core/codeedit.h"
#include "editor/document/codeedittransaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using editortest::lineTexts;

namespace {

using Position = CodeEditBufferPosition;

// Case and tab conversions are checked at two levels: the text functions of CodeEditLineLayout on
// plain strings, and the editor commands on a document, with their effect on selection, caret and
// undo history. A command test fills the editor here, places a caret or a selection, runs the
// command and compares the lines. The tab size is fixed at 4, and the expected results of the tab
// tests depend on it. A last test compares tabify and untabify with the coreutils programs on
// generated lines.
void setDocument(CodeEdit &editor, const QStringList &lines, bool useTabs = true)
{
    inspect(editor).fields().options.tabSize = 4;
    inspect(editor).fields().options.useTabs = useTabs;
    inspect(editor).buffer().setLines(lines);
}

// The mode is stored before the selection it applies to, and the caret then goes to the
// selection's end. The selection has to survive that last move, since the caller converts it right
// afterwards.
void selectStream(CodeEdit &editor, const Position &anchor, const Position &end)
{
    inspect(editor).caret().storeSelectionMode(0);
    inspect(editor).caret().storeSelection({anchor, end});
    editor.setCaretPosition(end, true);
}

// The output of a coreutils filter over the text.
QString filtered(const QString &program, const QStringList &arguments, const QString &input)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start gives a null string, so the caller's comparison fails instead
    // of waiting for output.
    if (!process.waitForStarted(10000))
        return QString();
    process.write(input.toUtf8());
    // The filters read until the end of their input. Without closing the channel they would go on
    // waiting for more, and waitForFinished() would run into its time limit.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The undo checks count on a new editor in each test and on setDocument() recording nothing: the
// first step in the history is then the command's own.
class CaseConversionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transforms_data()
    {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("converted");
        QTest::newRow("upper") << "upper" << "0xff + 0Xab" << "0XFF + 0XAB";
        // The prefix of a hex number ends up as a small x whatever it was before, so 0Xab becomes
        // 0xAB, while plain upper case turns both prefixes into 0X.
        QTest::newRow("upper hex") << "hex" << "0xff + 0Xab" << "0xFF + 0xAB";
        // U+01C5 is a title case character, neither upper nor lower. Switching turns it into the
        // upper case form U+01C4, and the digit stays as it is.
        QTest::newRow("switched") << "switch" << QStringLiteral("aB1\u01c5") << QStringLiteral("Ab1\u01c4");
        // An underscore disappears when the character after it can be joined on. Of the two in the
        // middle the first stays and the second goes with the b raised; the last one has nothing
        // behind it and stays.
        QTest::newRow("camel") << "camel" << "foo__bar_" << "foo_Bar_";
        // A leading underscore counts too, so _foo becomes Foo. A digit has no case, so foo_1 just
        // loses its underscore.
        QTest::newRow("camel leading") << "camel" << "_foo foo_1" << "Foo foo1";
        QTest::newRow("split") << "split" << "aBC" << "a_bC";
        // A capital is split off when a small letter stands before it. The W of ABCWidget follows
        // another capital, so the word stays whole, just as the C of aBC is left alone above.
        QTest::newRow("split words") << "split" << "fooBar FooBar ABCWidget" << "foo_bar Foo_bar ABCWidget";
        // Characters whose case forms are longer keep their own form, so the
        // length never changes.
        QTest::newRow("sharp s") << "upper" << QStringLiteral("stra\u00dfe") << QStringLiteral("STRA\u00dfE");
        // This character takes two QChars. Converting one QChar at a time would leave it
        // unchanged, so the pair has to be converted as one code point.
        QTest::newRow("outside the basic plane") << "upper" << QStringLiteral("\U00010428x")
                                                 << QStringLiteral("\U00010400X");
    }
    void transforms()
    {
        QFETCH(QString, transform);
        QFETCH(QString, text);
        QFETCH(QString, converted);
        using L = CodeEditLineLayout;
        // The last branch takes any other name as a split, so a row for a new transform needs its
        // own branch here.
        const QString result = transform == "upper" ? L::upperCase(text)
            : transform == "hex"                     ? L::upperCaseHex(text)
            : transform == "switch"                  ? L::switchedCase(text)
            : transform == "camel"                   ? L::camelCase(text)
                                                     : L::splitCase(text);
        QCOMPARE(result, converted);
    }

    void wordStaysSelected()
    {
        CodeEdit editor;
        setDocument(editor, {QStringLiteral("call someName();")});
        // Column 8 lies inside someName, which spans columns 5 to 13. With nothing selected the
        // command takes the word around the caret and leaves it selected.
        editor.setCaretPosition(Position(0, 8));
        editor.uppercase();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("call SOMENAME();")});
        QCOMPARE(editor.selectedText(), QStringLiteral("SOMENAME"));
        QCOMPARE(CodeEditEditOperations::transactionDescription(
                     inspect(editor).document().undoHistory().undoSteps().front()->kind),
                 QStringLiteral("Make Uppercase"));
    }

    // A replacement recorded with the text's own length: undo gives back
    // every character of the line.
    void sharpSUndoesExactly()
    {
        CodeEdit editor;
        setDocument(editor, {QStringLiteral("x stra\u00dfe y")});
        // Columns 2 to 8 cover the six characters of the word. If the sharp s became two letters,
        // the new text would be seven long and an undo that counts six would leave one behind.
        selectStream(editor, Position(0, 2), Position(0, 8));
        editor.uppercase();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("x STRA\u00dfE y")});
        editor.undo();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("x stra\u00dfe y")});
        // The same in a block, where the rows are overwritten in place.
        inspect(editor).caret().storeSelectionMode(1);
        // A block is described twice, by its display ends and by its buffer selection. The line
        // has no tabs, so the columns are the same in both.
        inspect(editor).caret().storeDisplayEnds({Position(0, 2), Position(0, 8)});
        inspect(editor).caret().storeSelection({Position(0, 2), Position(0, 8)});
        editor.uppercase();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("x STRA\u00dfE y")});
        editor.undo();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("x stra\u00dfe y")});
    }

    void blockUpperCaseKeepsTheBlock()
    {
        CodeEdit editor;
        setDocument(editor, {QStringLiteral("abcdef"), QStringLiteral("ghijkl")}, false);
        inspect(editor).caret().storeSelectionMode(1);
        inspect(editor).caret().storeDisplayEnds({Position(1, 4), Position(0, 1)});
        inspect(editor).caret().storeSelection({Position(1, 4), Position(0, 1)});
        editor.uppercase();
        QCOMPARE(lineTexts(editor), (QStringList{QStringLiteral("aBCDef"), QStringLiteral("gHIJkl")}));
        QCOMPARE(inspect(editor).caret().selectionMode(), 1);
        QCOMPARE(inspect(editor).caret().anchorDisplay(), Position(1, 4));
        QCOMPARE(inspect(editor).caret().endDisplay(), Position(0, 1));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
    }

    void camelAndSplitClearTheSelection()
    {
        CodeEdit editor;
        setDocument(editor, {QStringLiteral("x = foo__bar_;")});
        // Column 6 is inside foo__bar_, so the word is found without a selection. Unlike
        // uppercase(), the command leaves nothing selected, and its undo step has kind 0.
        editor.setCaretPosition(Position(0, 6));
        editor.camelcase();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("x = foo_Bar_;")});
        QVERIFY(!editor.hasSelection());
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, 0);
    }

    // The command converts the character behind the caret and steps over it. That leaves the caret
    // at the end of the line, where switchCaseCharacter() finds no character and must not fall
    // back on the B before it.
    void characterAtCaret()
    {
        CodeEdit editor;
        setDocument(editor, {QStringLiteral("ab")});
        editor.setCaretPosition(Position(0, 1));
        editor.uppercaseCharacter();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("aB")});
        QCOMPARE(inspect(editor).caret().position(), Position(0, 2));
        editor.switchCaseCharacter();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("aB")});
    }

    // Stops are at columns 4, 8 and so on. In "a   b" the blanks run from column 1 to 4 and become
    // one tab; in "ab x" the blank ends at 3, short of a stop, and stays. The seven blanks after
    // the x reach column 8 and need two tabs.
    void tabs_data()
    {
        QTest::addColumn<bool>("tabify");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("converted");
        QTest::newRow("spaces to a tab") << true << "a   b" << "a\tb";
        QTest::newRow("indentation") << true << "    x" << "\tx";
        QTest::newRow("short of a stop") << true << "ab x" << "ab x";
        QTest::newRow("tabs to spaces") << false << "\t\tx" << "        x";
        // The tab starts at column 2, so it becomes two spaces, not four.
        QTest::newRow("tab after text") << false << "ab\tx" << "ab  x";
        QTest::newRow("trailing run") << true << "x       " << "x\t\t";
    }
    void tabs()
    {
        QFETCH(bool, tabify);
        QFETCH(QString, line);
        QFETCH(QString, converted);
        CodeEdit editor;
        setDocument(editor, {line});
        if (tabify)
            editor.tabify(0, 0);
        else
            editor.untabify(0, 0);
        QCOMPARE(lineTexts(editor), QStringList{converted});
        // An unchanged line records nothing.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().empty(), converted == line);
        // A converted line has left a step to look at. For the unchanged row the list is empty,
        // and front() must not be called on it.
        if (converted != line) {
            QCOMPARE(CodeEditEditOperations::transactionDescription(
                         inspect(editor).document().undoHistory().undoSteps().front()->kind),
                     tabify ? QStringLiteral("Tabify") : QStringLiteral("Untabify"));
        }
    }

    // Lines already right record nothing; ranges outside the document or
    // backwards convert nothing.
    void tabRanges()
    {
        CodeEdit editor;
        setDocument(editor, {QStringLiteral("\tx"), QStringLiteral("    y"), QStringLiteral("z")});
        editor.tabify(0, 2);
        // Only the middle line changes, and its replacement takes two actions. Recording the other
        // two lines as well would raise the count.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->actions.size(), std::size_t(2));
        QCOMPARE(lineTexts(editor), (QStringList{"\tx", "\ty", "z"}));
        inspect(editor).buffer().setLines({QStringLiteral("    y"), QStringLiteral("    y")});
        // The list still holds the step of the first tabify(). It is cleared so that the final
        // check sees just the three calls below.
        inspect(editor).document().undoHistory().clearUndoList();
        editor.tabify(5, 3);
        editor.tabify(-1, 10);
        editor.tabify(1, 0);
        QCOMPARE(lineTexts(editor), (QStringList{"    y", "    y"}));
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
    }

    void caretKeepsItsScreenColumn()
    {
        CodeEdit editor;
        setDocument(editor, {QStringLiteral("a       b")});
        editor.setCaretPosition(Position(0, 8));
        // Taken before the conversion, because the buffer column changes: the b moves from column
        // 8 to 3, while on screen it stays at column 8.
        const Position display =
            inspect(editor).coordinates().bufferToDisplayPosition(inspect(editor).caret().position());
        editor.tabify();
        QCOMPARE(lineTexts(editor), QStringList{QStringLiteral("a\t\tb")});
        QCOMPARE(inspect(editor).coordinates().bufferToDisplayPosition(inspect(editor).caret().position()), display);
    }

    // Untabify against expand -t 4 and tabify of the indentation against
    // unexpand --first-only -t 4 on 2,000 generated lines.
    void againstCoreutils()
    {
        if (!testrequire::requireProgram(QStringLiteral("expand"), QStringLiteral("coreutils")).size()
            || !testrequire::requireProgram(QStringLiteral("unexpand"), QStringLiteral("coreutils")).size())
            return;
        // The fixed seed generates the same lines in each run, so a failure can be repeated.
        QRandomGenerator random(157);
        QStringList mixed;
        QStringList indented;
        // Pieces of one to three spaces are mixed with tabs, so runs end on tab stops as well as
        // between them and spaces also come before tabs.
        static const QStringList blanks = {" ", "\t", "  ", "   "};
        for (int index = 0; index < 2000; ++index) {
            QString indent;
            for (int piece = random.bounded(5); piece > 0; --piece)
                indent += blanks[random.bounded(int(blanks.size()))];
            QString words;
            for (int word = random.bounded(1, 4); word > 0; --word)
                words += QStringLiteral("w%1").arg(random.bounded(1000)) + blanks[random.bounded(int(blanks.size()))];
            mixed.append(indent + words + QStringLiteral("end"));
            // The indented lines have no blanks after the indentation. unexpand --first-only
            // leaves later blanks alone, while tabify() converts them too, so the two would differ
            // on the mixed lines.
            indented.append(indent + QStringLiteral("x%1;").arg(index));
        }
        CodeEdit editor;
        setDocument(editor, mixed);
        editor.untabify(0, int(mixed.size()) - 1);
        // join() puts line ends between the lines only, so the last one is added on both sides of
        // the comparison.
        const QString expanded = filtered(QStringLiteral("expand"), {QStringLiteral("-t"), QStringLiteral("4")},
                                          mixed.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QCOMPARE(lineTexts(editor).join(QLatin1Char('\n')) + QLatin1Char('\n'), expanded);

        setDocument(editor, indented);
        // The same editor is used again. The untabify step belongs to the lines just replaced, and
        // undoAll() below must not run into it.
        inspect(editor).document().undoHistory().clearUndoHistory();
        editor.tabify(0, int(indented.size()) - 1);
        const QString unexpanded =
            filtered(QStringLiteral("unexpand"), {QStringLiteral("--first-only"), QStringLiteral("-t"), QStringLiteral("4")},
                     indented.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QCOMPARE(lineTexts(editor).join(QLatin1Char('\n')) + QLatin1Char('\n'), unexpanded);
        editor.undoAll();
        QCOMPARE(lineTexts(editor), indented);
    }
};

TESSARY_GUI_TEST_MAIN(CaseConversionTest)
#include "tst_caseconversion.moc"

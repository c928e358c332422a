// Completion entries: the language-server entry's image kinds and snippet
// expansion (the protocol's snippet grammar, the one-line rule for marks,
// the final stop, the replaced word) and the template entry's expansion,
// through an editor and on the bare parts an entry applies to.

#include "editor/commands/codeeditsnippet.h"
#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/guibuilder.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/bareparts.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"

#include <QTest>

using editortest::setSetting;
using lspeditortest::marks;

namespace {

// Members are built in the order declared and destroyed in reverse, so the editor goes before the
// builder and the settings it ran under. A test that needs another setting or option changes it
// after the fixture is built and before it accepts an entry.
struct Fixture
{
    explicit Fixture(const QStringList &lines)
    {
        // With the setting off, an entry replaces only the range it was given.
        // replacesExistingWord() turns it back on for its own case.
        setSetting("Text Editor/Completion Replaces Existing Word", QStringLiteral("false"));
        inspect(editor).buffer().setLines(lines);
        editor.resize(600, 300);
        editor.show();
    }
    // The destructor's body runs before the members are destroyed, so the shared popup goes while
    // the editor still exists. Deleting a null instance does nothing.
    ~Fixture() { delete CodeEditSignatureAndSuggestionPopup::instance(); }

    editortest::TemporarySettings settings;
    GUIBuilder builder;
    CodeEdit editor;
};

// Joins the marks of one line with single spaces, so the whole set compares as one string, such as
// "2+1:0 4+1:2147483647". A line without marks gives an empty string, which is what the rows
// without placeholders expect.
QString marksText(const CodeEdit &editor, int line)
{
    return marks(editor, line, 1).join(QLatin1Char(' '));
}

// The parts an entry applies to on the given lines, without an editor; the
// caret at `caret`.
struct PartsFixture
{
    // The lines go in before the caret is stored, so that the position refers to text that is
    // already there: column 6 exists only once "    fo" is in the buffer.
    PartsFixture(const QStringList &lines, const CodeEditBufferPosition &caret)
    {
        setSetting("Text Editor/Completion Replaces Existing Word", QStringLiteral("false"));
        parts.document.buffer().setLines(lines);
        parts.caret.storePosition(caret);
        parts.editText();
    }

    editortest::TemporarySettings settings;
    // The caret at 0,0 is only a starting value; the constructor's body stores the wanted one once
    // the buffer has its lines.
    bareparts::Fixture parts{CodeEditBufferPosition(0, 0), bareparts::noSelection, false};
};

// One row of the snippet table, read by the tests that run it on the
// editor and on its bare parts.
struct SnippetRow
{
    QString line;
    QString insertText;
    int from = 0;
    int to = 0;
    QStringList lines;
    // Index into the lines after the expansion, not before it: the row whose first placeholder is
    // on the second line has 1 here, though its document starts with one line.
    int markLine = 0;
    QString expectedMarks;
    QString selected;
    CodeEditBufferPosition caret;
};

// QFETCH looks a column up by the name of the variable it declares, so these names must match the
// ones in snippet_data(). The return fills the struct by position: a new field has to go into the
// struct and into this list at the same place, and two neighbours of the same type, such as from
// and to, could be swapped without an error from the compiler.
SnippetRow fetchSnippetRow()
{
    QFETCH(QString, line);
    QFETCH(QString, insertText);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, lines);
    QFETCH(int, markLine);
    QFETCH(QString, expectedMarks);
    QFETCH(QString, selected);
    QFETCH(int, caretLine);
    QFETCH(int, caretColumn);
    return {line, insertText, from, to, lines, markLine, expectedMarks, selected, {caretLine, caretColumn}};
}

} // namespace

// Qt Test runs the private slots as tests and takes a slot ending in _data as the source of rows
// for its namesake. The OnParts tests borrow the rows of their editor twins, so a row added to one
// table must hold for both ways of applying an entry.
class SuggestionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languageServerEntry_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("image");
        QTest::addColumn<bool>("callable");
        QTest::newRow("text") << 1 << 15 << false;
        QTest::newRow("method") << 2 << 12 << true;
        QTest::newRow("function") << 3 << 12 << true;
        // A constructor shares image 11 with the class and is not callable, unlike the method and
        // the function above it.
        QTest::newRow("constructor") << 4 << 11 << false;
        QTest::newRow("field") << 5 << 13 << false;
        QTest::newRow("variable") << 6 << 13 << false;
        QTest::newRow("class") << 7 << 11 << false;
        QTest::newRow("module") << 9 << 14 << false;
        QTest::newRow("value") << 12 << 11 << false;
        QTest::newRow("enum") << 13 << 13 << false;
        QTest::newRow("keyword") << 14 << 11 << false;
        // The protocol numbers its kinds from 1, so 0 and -3 name none. They must still give an
        // image, the same 11 that several real kinds have.
        QTest::newRow("zero") << 0 << 11 << false;
        QTest::newRow("negative") << -3 << 11 << false;
    }
    void languageServerEntry()
    {
        QFETCH(int, kind);
        QFETCH(int, image);
        QFETCH(bool, callable);
        // Only the kind varies between rows; the two results are read straight from the entry,
        // without an editor.
        const CodeEditLanguageServerSuggestion entry(kind, QStringLiteral("l"), QStringLiteral("d"), QString(), {}, 0);
        QCOMPARE(entry.iconKind(), image);
        QCOMPARE(entry.isCallable(), callable);
    }

    void templateEntry()
    {
        // The label is made from the second string, with the angle brackets turned into entities
        // so that "<T>" shows as text and is not taken for a tag. The empty body must not disturb
        // this.
        const CodeEditTemplateSuggestion entry(3, 0, {QStringLiteral("vec"), QStringLiteral("vector<T> <a>"), QString()});
        QCOMPARE(entry.label(), QStringLiteral("vector&lt;T&gt; &lt;a&gt;"));
        QCOMPARE(entry.iconKind(), 16);
        QVERIFY(!entry.isCallable());
        QVERIFY(entry.detail().isEmpty());
    }

    // Applying an entry on the given line: the lines after, the marks of
    // the placeholder line (start+length:value), the selection and caret.
    void snippet_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("insertText");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("markLine");
        QTest::addColumn<QString>("expectedMarks");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        // The mark of the final stop carries the largest int as its value, where the other marks
        // carry 0. It is one long even at the end of a line, where no character lies under it.
        const QString fin = QStringLiteral(":2147483647");
        // Columns count from the start of the line, not of the insertion. "foo(" starts at 4, so
        // "int a" is at 8 and, after ", ", "int b" at 15. Without a $0 the final stop follows the
        // text, at 21. The caret ends up behind the selected first placeholder, at 8 + 5 = 13.
        QTest::newRow("two placeholders") << QStringLiteral("    fo") << QStringLiteral("foo(${1:int a}, ${2:int b})")
                                          << 4 << 6 << QStringList{QStringLiteral("    foo(int a, int b)")} << 0
                                          << (QStringLiteral("8+5:0 15+5:0 21+1") + fin) << QStringLiteral("int a")
                                          << 0 << 13;
        // With no other stop to visit no marks are set; the caret simply goes to the place of $0,
        // after the seven characters of "return ".
        QTest::newRow("final stop only") << QString() << QStringLiteral("return $0;") << 0 << 0
                                         << QStringList{QStringLiteral("return ;")} << 0 << QString() << QString() << 0
                                         << 7;
        // The caret takes the first final stop, after "a". The second leaves no text and has no
        // effect.
        QTest::newRow("second final ignored") << QString() << QStringLiteral("a$0b${0}c") << 0 << 0
                                              << QStringList{QStringLiteral("abc")} << 0 << QString() << QString()
                                              << 0 << 1;
        // Only the first line with a placeholder gets marks, so "y" has none. The text ends at
        // column 1 of the second line; the final stop keeps that column but sits on the first
        // line, and so comes before the placeholder at 2.
        QTest::newRow("later lines plain") << QString() << QStringLiteral("f(${1:x})\n${2:y}") << 0 << 0
                                           << QStringList{QStringLiteral("f(x)"), QStringLiteral("y")} << 0
                                           << (QStringLiteral("1+1") + fin + QStringLiteral(" 2+1:0"))
                                           << QStringLiteral("x") << 0 << 3;
        // The first line has no placeholder, so the marks go on the second. "z" on the third gets
        // none, and the final stop takes column 1 from the end of "z".
        QTest::newRow("placeholders from the second line") << QString() << QStringLiteral("{\n${1:x} ${2:y}\n${3:z}")
                                                           << 0 << 0
                                                           << QStringList{QStringLiteral("{"), QStringLiteral("x y"),
                                                                          QStringLiteral("z")}
                                                           << 1 << (QStringLiteral("0+1:0 1+1") + fin + QStringLiteral(" 2+1:0"))
                                                           << QStringLiteral("x") << 1 << 1;
        // The protocol's other forms.
        QTest::newRow("bare tab stops") << QString() << QStringLiteral("a($1, ${2})") << 0 << 0
                                        << QStringList{QStringLiteral("a(, )")} << 0
                                        << (QStringLiteral("2+0:0 4+0:0 5+1") + fin) << QString() << 0 << 2;
        // Only the outer placeholder gets a mark, over all eleven characters of "outer inner". The
        // inner one adds its text but is no stop of its own.
        QTest::newRow("nested placeholders") << QString() << QStringLiteral("${1:outer ${2:inner}}!") << 0 << 0
                                             << QStringList{QStringLiteral("outer inner!")} << 0
                                             << (QStringLiteral("0+11:0 12+1") + fin) << QStringLiteral("outer inner")
                                             << 0 << 11;
        // The first option goes in as the placeholder's text. The escaped comma belongs to the
        // option "two,three" and does not split it.
        QTest::newRow("choice") << QString() << QStringLiteral("${1|one,two\\,three|}") << 0 << 0
                                << QStringList{QStringLiteral("one")} << 0 << (QStringLiteral("0+3:0 3+1") + fin)
                                << QStringLiteral("one") << 0 << 3;
        // No variable is given a value, not even one the protocol names: the default "def" goes in
        // where there is one and nothing otherwise, also for the form with a transformation. That
        // leaves the three hyphens and "def", six characters, with the caret behind them.
        QTest::newRow("variables") << QString() << QStringLiteral("$TM_FILENAME-${TM_LINE:def}-${NAME}-${V/a/b/g}")
                                   << 0 << 0 << QStringList{QStringLiteral("-def--")} << 0 << QString() << QString()
                                   << 0 << 6;
        QTest::newRow("escapes") << QString() << QStringLiteral("\\$1 \\} \\\\ ${1:a\\}b}") << 0 << 0
                                 << QStringList{QStringLiteral("$1 } \\ a}b")} << 0
                                 << (QStringLiteral("7+3:0 10+1") + fin) << QStringLiteral("a}b") << 0 << 10;
        // A dollar or an opening that never becomes a complete form stays as typed, including the
        // number and colon of the last one. All 21 characters remain and the caret goes behind
        // them.
        QTest::newRow("malformed kept") << QString() << QStringLiteral("cost $ ${ ${x ${1:abc") << 0 << 0
                                        << QStringList{QStringLiteral("cost $ ${ ${x ${1:abc")} << 0 << QString()
                                        << QString() << 0 << 21;
        // A hyphen can start neither a number nor a variable name, so the dollar before it is
        // plain text.
        QTest::newRow("text after a dollar kept") << QString() << QStringLiteral("a$-b") << 0 << 0
                                                  << QStringList{QStringLiteral("a$-b")} << 0 << QString() << QString()
                                                  << 0 << 4;
        // The final stop stays on the placeholder line when a longer later
        // line holds the caret.
        QTest::newRow("final stop held to its line") << QString() << QStringLiteral("f(${1:x})\nlonger line")
                                                     << 0 << 0
                                                     << QStringList{QStringLiteral("f(x)"), QStringLiteral("longer line")}
                                                     << 0 << (QStringLiteral("2+1:0 4+1") + fin) << QStringLiteral("x")
                                                     << 0 << 3;
        // A mark is a start and a length on a single line, so a placeholder holding a line feed
        // gets none. Nothing is selected either, and the caret goes to the end of the text, behind
        // "bc".
        QTest::newRow("placeholder over two lines") << QString() << QStringLiteral("${1:a\nb}c") << 0 << 0
                                                    << QStringList{QStringLiteral("a"), QStringLiteral("bc")} << 0
                                                    << QString() << QString() << 1 << 2;
    }
    void snippet()
    {
        const SnippetRow row = fetchSnippetRow();
        Fixture fixture({row.line});
        // The range says what is replaced, so the test needs no caret of its own. Kind and label
        // play no part in what is expected.
        CodeEditLanguageServerSuggestion entry(3, QStringLiteral("f"), QString(), row.insertText,
                                               {{0, row.from}, {0, row.to}}, 0);
        entry.accept(&fixture.editor);
        QCOMPARE(editortest::lineTexts(fixture.editor), row.lines);
        // A bare stop such as $1 shows up here with length 0: "a($1, ${2})" gives "2+0:0 4+0:0
        // 5+1:2147483647".
        QCOMPARE(marksText(fixture.editor, row.markLine), row.expectedMarks);
        QCOMPARE(fixture.editor.selectedText(), row.selected);
        QCOMPARE(inspect(fixture.editor).caret().position(), row.caret);
        // One undo step takes it all back.
        fixture.editor.undo();
        // Expansion, marks and selection may take several steps inside, but they must form one for
        // the user: a single undo has to restore the line as it was before the entry.
        QCOMPARE(editortest::lineTexts(fixture.editor), QStringList{row.line});
    }

    // The same expansions on the bare parts.
    void snippetOnParts_data() { snippet_data(); }
    void snippetOnParts()
    {
        const SnippetRow row = fetchSnippetRow();
        // There is no editor to take a caret from, so it is put at the end of the replaced range,
        // where it would be after typing the word.
        PartsFixture fixture({row.line}, CodeEditBufferPosition(0, row.to));
        bareparts::Fixture &parts = fixture.parts;
        const CodeEditLanguageServerSuggestion entry(3, QStringLiteral("f"), QString(), row.insertText,
                                                     {{0, row.from}, {0, row.to}}, 0);
        entry.applyTo(parts.suggestionParts());
        QCOMPARE(parts.lines(), row.lines);
        QCOMPARE(marks(parts.document.buffer(), row.markLine, 1).join(QLatin1Char(' ')), row.expectedMarks);
        QCOMPARE(parts.selectionQueries.selectedText(), row.selected);
        QCOMPARE(parts.caret.position(), row.caret);
        // The state points at the line object that carries the marks, and is null when the
        // expansion left none. The comparison is by pointer, so another line with equal text would
        // not pass.
        QCOMPARE(parts.state.snippetLine,
                 row.expectedMarks.isEmpty() ? nullptr : parts.document.buffer().lineAt(row.markLine));
    }

    // A plain-text item goes in as it is, dollar signs and all.
    void plainTextItem()
    {
        Fixture fixture({QString()});
        CodeEditLanguageServerSuggestion entry(6, QStringLiteral("v"), QString(), QStringLiteral("a$1${2:b}\\$"),
                                               {{0, 0}, {0, 0}}, 0);
        // Set after construction because the constructor does not take it, and before accept(),
        // which depends on it: otherwise $1 and ${2:b} would be read as stops.
        entry.plainText = true;
        entry.accept(&fixture.editor);
        QCOMPARE(editortest::lineTexts(fixture.editor), QStringList{QStringLiteral("a$1${2:b}\\$")});
        QVERIFY(marksText(fixture.editor, 0).isEmpty());
        // The caret goes behind the whole text. It has eleven characters, as the doubled backslash
        // in the source is a single one.
        QCOMPARE(inspect(fixture.editor).caret().position(), CodeEditBufferPosition(0, 11));
    }

    // A line feed followed by n spaces indents by n steps from the start
    // column.
    void lineFeedIndentation()
    {
        Fixture fixture({QStringLiteral("  ")});
        // A step of 4 differs from the two spaces in the snippet, so a result that only copied
        // those spaces would show.
        inspect(fixture.editor).fields().options.indentSize = 4;
        inspect(fixture.editor).fields().options.useTabs = false;
        CodeEditLanguageServerSuggestion entry(3, QStringLiteral("f"), QString(), QStringLiteral("{\n  x\n}"),
                                               {{0, 2}, {0, 2}}, 0);
        entry.accept(&fixture.editor);
        // The entry starts at column 2. The two spaces before "x" mean two steps of 4, and 2 + 2 *
        // 4 gives the ten spaces; "}" has none and lands on the start column.
        QCOMPARE(editortest::lineTexts(fixture.editor),
                 (QStringList{QStringLiteral("  {"), QString(10, QLatin1Char(' ')) + QLatin1Char('x'),
                              QStringLiteral("  }")}));
    }

    void replacesExistingWord()
    {
        Fixture fixture({QStringLiteral("printf")});
        // The range covers only "prin", up to the caret. With the setting on the "tf" behind the
        // caret goes as well; left in place it would make "printftf". It overrides the value
        // written by the fixture, so it has to come after it.
        setSetting("Text Editor/Completion Replaces Existing Word", QStringLiteral("true"));
        fixture.editor.setCaretPosition({0, 4});
        CodeEditLanguageServerSuggestion entry(3, QStringLiteral("printf"), QString(), QStringLiteral("printf"),
                                               {{0, 0}, {0, 4}}, 0);
        entry.accept(&fixture.editor);
        QCOMPARE(editortest::lineTexts(fixture.editor), QStringList{QStringLiteral("printf")});
    }

    // A second snippet moves the snippet line; the caret left the first
    // line, which ended that snippet.
    void secondSnippetMovesTheLine()
    {
        Fixture fixture({QString(), QString(), QString()});
        CodeEditLanguageServerSuggestion first(3, QStringLiteral("f"), QString(), QStringLiteral("f(${1:a})"),
                                               {{0, 0}, {0, 0}}, 0);
        first.accept(&fixture.editor);
        CodeEditLanguageServerSuggestion second(3, QStringLiteral("g"), QString(), QStringLiteral("g(${1:b})"),
                                                {{2, 0}, {2, 0}}, 0);
        second.accept(&fixture.editor);
        // The editor holds one snippet line at a time, so the pointer has to move to the new line
        // and the marks of the old one have to go with it.
        QCOMPARE(inspect(fixture.editor).fields().snippetLine, inspect(fixture.editor).buffer().lineAt(2));
        QVERIFY(marksText(fixture.editor, 0).isEmpty());
        QCOMPARE(marksText(fixture.editor, 2), QStringLiteral("2+1:0 4+1:2147483647"));
    }

    // Marks go in start order; a null mark is ignored.
    void addAnnotation()
    {
        CodeEditLine line(QStringLiteral("abcdef"));
        line.addAnnotation(std::make_unique<CodeEditLineSnippetAnnotation>(4, 1, 0));
        line.addAnnotation(nullptr);
        line.addAnnotation(std::make_unique<CodeEditLineSnippetAnnotation>(1, 1, 0));
        // Has the same start as the first mark added. The checks below expect this one, of length
        // 2, before the one of length 1, so a mark does not simply go behind those with an equal
        // start.
        line.addAnnotation(std::make_unique<CodeEditLineSnippetAnnotation>(4, 2, 0));
        // A failed QVERIFY leaves the test at once, so the lines below may dereference the
        // pointer.
        QVERIFY(line.annotations);
        QCOMPARE(int(line.annotations->items.size()), 3);
        QCOMPARE(line.annotations->items[0]->start, 1);
        QCOMPARE(line.annotations->items[1]->length, 2);
        QCOMPARE(line.annotations->items[2]->length, 1);
    }

    // The reader's places: numbers and offsets into the plain text.
    void places()
    {
        // The plain text is "ab". Place 1 covers 0 to 2 and place 2, inside it, starts at 1; $3
        // and ${0} are empty and lie at 2, the end. Places are listed in the order they open, so 1
        // comes before 2 although 2 closes first.
        const CodeEditSnippetText text = parseCodeEditSnippet(QStringLiteral("${1:a${2:b}}$3${0}"));
        QCOMPARE(text.text, QStringLiteral("ab"));
        QCOMPARE(text.places.size(), 4);
        QCOMPARE(text.places[0].number, 1);
        QCOMPARE(text.places[0].end, 2);
        QVERIFY(text.places[0].outermost);
        QCOMPARE(text.places[1].number, 2);
        QCOMPARE(text.places[1].begin, 1);
        QVERIFY(!text.places[1].outermost);
        QCOMPARE(text.places[3].number, 0);
        QCOMPARE(text.places[3].begin, 2);
        // Nesting past the bound stays text; nothing is lost.
        QString deep;
        for (int level = 0; level < 40; ++level)
            deep += QStringLiteral("${1:");
        // As many closing braces as openings, so the text is well formed and only its depth is out
        // of the ordinary.
        deep += QStringLiteral("x") + QString(40, QLatin1Char('}'));
        QVERIFY(parseCodeEditSnippet(deep).text.contains(QLatin1Char('x')));
        // Unclosed nesting is read once per place and depth, not again for
        // every enclosing attempt (which took exponential time).
        QString open;
        // Each round opens a placeholder and, inside it, a choice, and closes neither. With 200
        // rounds a reader that started over at each opening would not finish, and as nothing is
        // complete the text must come back unchanged.
        for (int level = 0; level < 200; ++level)
            open += QStringLiteral("${1:${2|a,b");
        QCOMPARE(parseCodeEditSnippet(open).text, open);
    }

    // Template bodies: the caret at the marker, later lines indented by the
    // caret column, the body's final line feed kept.
    void templateExpansion_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        // The body replaces "for", which starts at column 1, so later lines get one space and the
        // caret lands behind " for (", at 6. The empty line after the final line feed gets no
        // indentation.
        QTest::newRow("for loop") << QStringLiteral("for (|;;)\n{\n}\n")
                                  << QStringList{QStringLiteral(" for (;;)"), QStringLiteral(" {"),
                                                 QStringLiteral(" }"), QString()}
                                  << 0 << 6;
        // An empty line inside the body is indented like the others, unlike the one after a final
        // line feed. The marker on the third line puts the caret behind " b".
        QTest::newRow("marker after an empty line") << QStringLiteral("a\n\nb|")
                                                    << QStringList{QStringLiteral(" a"), QStringLiteral(" "),
                                                                   QStringLiteral(" b")}
                                                    << 2 << 2;
        // A marker first on its line places the caret at that place too.
        QTest::newRow("marker first on its line") << QStringLiteral("{\n|x\n}")
                                                  << QStringList{QStringLiteral(" {"), QStringLiteral(" x"),
                                                                 QStringLiteral(" }")}
                                                  << 1 << 1;
        // The first marker sets the caret, at column 2 behind " x"; the second is only taken out.
        QTest::newRow("every marker removed") << QStringLiteral("x|y|z") << QStringList{QStringLiteral(" xyz")} << 0
                                              << 2;
        // Without a marker the caret goes to the end of the inserted text: one space and three
        // letters make column 4.
        QTest::newRow("no marker") << QStringLiteral("xyz") << QStringList{QStringLiteral(" xyz")} << 0 << 4;
    }
    void templateExpansion()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, lines);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        Fixture fixture({QStringLiteral(" for")});
        // The caret stands right behind the typed "for". The space before it is not part of the
        // word and must survive, which is why the expected lines start with one.
        fixture.editor.setCaretPosition({0, 4});
        CodeEditTemplateSuggestion entry(3, 0, {QStringLiteral("for"), QStringLiteral("for"), body});
        entry.accept(&fixture.editor);
        QCOMPARE(editortest::lineTexts(fixture.editor), lines);
        QCOMPARE(inspect(fixture.editor).caret().position(), CodeEditBufferPosition(caretLine, caretColumn));
        // One undo has to bring back the typed word too, not just remove the body.
        fixture.editor.undo();
        QCOMPARE(editortest::lineTexts(fixture.editor), QStringList{QStringLiteral(" for")});
    }

    void templateOnParts_data() { templateExpansion_data(); }
    void templateOnParts()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, lines);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        // The same starting point as in templateExpansion(), with the caret handed to the fixture
        // because there is no editor to set it on.
        PartsFixture fixture({QStringLiteral(" for")}, CodeEditBufferPosition(0, 4));
        const CodeEditTemplateSuggestion entry(3, 0, {QStringLiteral("for"), QStringLiteral("for"), body});
        entry.applyTo(fixture.parts.suggestionParts());
        QCOMPARE(fixture.parts.lines(), lines);
        QCOMPARE(fixture.parts.caret.position(), CodeEditBufferPosition(caretLine, caretColumn));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included here, after the class it
// refers to.
TESSARY_GUI_TEST_MAIN(SuggestionsTest)
#include "tst_suggestions.moc"

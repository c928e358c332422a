// Going to lines and placing the caret: the Go To Line dialog's question,
// lines and columns (1-based) with the first non-blank fallback, a text
// looked for on a line and the next, the highlights left behind, positions
// beyond the document, the word at the caret and its rectangle on screen.

#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeedit.h"
#include "languageserver/position.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using Position = CodeEditBufferPosition;

// Answers the Go To Line question with a given number and keeps what was
// asked.
class AnsweringEdit : public CodeEdit
{
public:
    // Its questions are answered by the members below.
    AnsweringEdit() { setQuestions(std::make_unique<Questions>(*this)); }

    // Reached through the Questions object below. The answer goes back whatever the limits are, so
    // a row may reply with any number and the limits are checked afterwards from what was kept.
    std::optional<int> askInteger(const QString &title, const QString &label, int value, int minimum,
                                  int maximum)
    {
        asked = QStringList{title, label};
        // The order is value, minimum, maximum; the test compares the list by position.
        range = {value, minimum, maximum};
        return answer;
    }
    // An empty optional stands for a cancelled dialog, and it is also the state before a test sets
    // a number.
    std::optional<int> answer;
    QStringList asked;
    QList<int> range;

private:
    // Adapter between the editor's question interface and the recording members. The editor
    // receives it through a unique_ptr in its constructor, and it only refers back to that same
    // editor, so it needs no data of its own.
    struct Questions : CodeEditQuestions
    {
        explicit Questions(AnsweringEdit &edit) : CodeEditQuestions(&edit), edit(edit) {}
        std::optional<int> askInteger(const QString &title, const QString &label, int value, int minimum,
                                      int maximum) override
        {
            return edit.askInteger(title, label, value, minimum, maximum);
        }
        // A reference, not a copy: the answer is read when the question is asked, so a test can
        // set it after the editor has been built.
        AnsweringEdit &edit;
    };
};

// Line 5 (1-based) starts with blanks; "needle" is on line 6 only.
const QStringList tenLines{
    QStringLiteral("one"),     QStringLiteral("two"),           QStringLiteral("three"),
    QStringLiteral("four"),    QStringLiteral("    five here"), QStringLiteral("six needle"),
    QStringLiteral("seven"),   QStringLiteral("eight"),         QStringLiteral("nine"),
    QStringLiteral("    ten")};

// Builds a shown editor without a parent, so the returned pointer is its sole owner. The template
// argument lets the dialog test get an AnsweringEdit, while a plain call yields a CodeEdit.
template<typename Editor = CodeEdit>
std::unique_ptr<Editor> makeEditor(const QStringList &lines = tenLines)
{
    auto editor = std::make_unique<Editor>();
    // The text goes straight into the buffer before the widget is shown, so no typing or loading
    // is involved in what the tests see.
    inspect(*editor).buffer().setLines(lines);
    editor->resize(500, 300);
    editor->show();
    return editor;
}

// Turns the highlight into a string that a table can hold. No pattern reads as an empty string,
// which is why rows that expect no highlight have "" in that column.
QString highlightText(const CodeEdit &editor)
{
    return inspect(editor).search().hasHighlightPattern() ? inspect(editor).search().highlightPattern().pattern()
                                                          : QString();
}

} // namespace

// For a test with a table, Qt Test first runs the function ending in _data and then the test
// itself once per row. Columns are looked up by name, so the names in QFETCH and QTEST must match
// those in addColumn, as must the types.
class GotoPlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the settings object exists before any editor is created.
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }

    void gotoLineDialog_data()
    {
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<Position>("caret");
        // The buffer has ten lines, yet 11 is a permitted answer. It ends on index 9, "    ten",
        // whose first non-blank is column 4.
        QTest::newRow("one past the end lands on the last line") << std::optional<int>(11) << Position(9, 4);
        QTest::newRow("line 5 at its first non-blank") << std::optional<int>(5) << Position(4, 4);
        // The expected caret is the one the test sets beforehand: cancelling must not move it, not
        // even to the first non-blank of its line.
        QTest::newRow("cancelled") << std::optional<int>() << Position(2, 1);
    }
    void gotoLineDialog()
    {
        QFETCH(std::optional<int>, answer);
        auto editor = makeEditor<AnsweringEdit>();
        editor->setCaretPosition(Position(2, 1));
        editor->answer = answer;
        // Calls the overload without arguments by name, as a menu or key binding could.
        // invokeMethod returns false when the meta-object has no such method, so this also checks
        // that the name stays invokable.
        QVERIFY(QMetaObject::invokeMethod(editor.get(), "gotoLine"));
        QCOMPARE(editor->asked, (QStringList{QStringLiteral("Go To Line"), QStringLiteral("Enter line number")}));
        // The proposed value is the caret's line counted from 1: index 2 gives 3. The maximum is
        // the line count plus one, 10 + 1 = 11.
        QCOMPARE(editor->range, (QList<int>{3, 1, 11}));
        QTEST(inspect(*editor).caret().position(), "caret");
    }

    void lineAndColumn_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<Position>("caret");
        QTest::newRow("column 0 is clamped to the line start") << 5 << 0 << Position(4, 0);
        QTest::newRow("a negative column goes to the first non-blank") << 5 << -1 << Position(4, 4);
        QTest::newRow("1-based column") << 6 << 3 << Position(5, 2);
        // "one" has three characters, so column 50 ends at 3, just after the last one.
        QTest::newRow("column beyond the line end") << 1 << 50 << Position(0, 3);
        QTest::newRow("line beyond the document") << 40 << 2 << Position(9, 1);
        QTest::newRow("line 0") << 0 << 1 << Position(0, 0);
        QTest::newRow("negative line") << -7 << -1 << Position(0, 0);
    }
    void lineAndColumn()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        auto editor = makeEditor();
        // With virtual space the caret may stand past a line's end, so the row with column 50
        // passes only if gotoLine itself cuts the column to the line length.
        inspect(*editor).fields().options.virtualSpace = true; // the clamp is the placement's own
        editor->gotoLine(line, column);
        QTEST(inspect(*editor).caret().position(), "caret");
        QVERIFY(!editor->hasSelection());
    }

    void gotoLineSlotTakesFirstNonBlank()
    {
        auto editor = makeEditor();
        QVERIFY(QMetaObject::invokeMethod(editor.get(), "gotoLine", Q_ARG(int, 10)));
        QCOMPARE(inspect(*editor).caret().position(), Position(9, 4));
    }

    void lineAndText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("on the next line only") << "needle" << Position(5, 4) << "needle";
        QTest::newRow("on the line itself") << "here" << Position(4, 9) << "here";
        // "seven" does exist, but at index 6, two lines below the start. The search must not reach
        // that far, so the caret falls back to the first non-blank and nothing is highlighted.
        QTest::newRow("on neither line") << "seven" << Position(4, 4) << "";
        QTest::newRow("case-sensitive") << "NEEDLE" << Position(4, 4) << "";
        QTest::newRow("empty text") << "" << Position(4, 4) << "";
    }
    void lineAndText()
    {
        QFETCH(QString, text);
        auto editor = makeEditor();
        editor->gotoLine(5, text);
        QTEST(inspect(*editor).caret().position(), "caret");
        QTEST(highlightText(*editor), "highlight");
        // The highlight from this overload matches parts of words too, unlike the one that
        // putCursorOn(column, length) leaves.
        QVERIFY(!inspect(*editor).search().highlightWholeWords());
    }

    void lineColumnAndText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<QString>("highlight");
        // The same column 3 means two things: with a text it is taken as it stands, without one it
        // is reduced to 2. "xyz" occurs nowhere in the buffer and is still set as the highlight,
        // which shows that the position does not depend on finding it.
        QTest::newRow("a text: the column is 0-based, no search") << "xyz" << Position(4, 3) << "xyz";
        QTest::newRow("no text: the column is 1-based") << "" << Position(4, 2) << "";
    }
    void lineColumnAndText()
    {
        QFETCH(QString, text);
        auto editor = makeEditor();
        editor->gotoLine(5, 3, text);
        QTEST(inspect(*editor).caret().position(), "caret");
        QTEST(highlightText(*editor), "highlight");
    }

    // A negative column with a text turns the search back on. The expected line is what proves it:
    // without the search the caret would be at (4, 4), not (5, 4).
    void lineColumnAndTextNegativeColumnSearches()
    {
        auto editor = makeEditor();
        editor->gotoLine(5, -1, QStringLiteral("needle"));
        QCOMPARE(inspect(*editor).caret().position(), Position(5, 4));
    }

    void gotoLineAndSelect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Position>("anchor");
        QTest::addColumn<Position>("caret");
        // The selection runs from the start of the match to behind it: 4 plus the six letters of
        // "needle" is 10, and the caret stands at that end.
        QTest::newRow("on the next line") << "needle" << Position(5, 4) << Position(5, 10);
        // An anchor of (-1, -1) stands for no selection; the test body uses its negative line to
        // skip the selection checks.
        QTest::newRow("not found") << "absent" << Position(-1, -1) << Position(4, 4);
    }
    void gotoLineAndSelect()
    {
        QFETCH(QString, text);
        QFETCH(Position, anchor);
        auto editor = makeEditor();
        // A highlight is set beforehand because this function, unlike gotoLine with a text, must
        // leave it alone whether or not the text is found.
        inspect(*editor).search().setHighlightPattern(QStringLiteral("kept"), false, true);
        inspect(*editor).placement().gotoLineAndSelect(5, text);
        QCOMPARE(inspect(*editor).caret().selectionAnchor(), anchor);
        QTEST(inspect(*editor).caret().position(), "caret");
        if (anchor.line >= 0) {
            QCOMPARE(inspect(*editor).caret().selectionEnd(), inspect(*editor).caret().position());
            QCOMPARE(inspect(*editor).caret().selectionMode(), 0);
        }
        QCOMPARE(highlightText(*editor), QStringLiteral("kept"));
    }

    void goToServerPosition_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        QTest::addColumn<Position>("caret");
        // Server positions count from 0, so nothing is subtracted, in contrast to gotoLine.
        QTest::newRow("0-based") << 5 << 4 << Position(5, 4);
        // The last line, "    ten", is seven characters long, hence column 7 on index 9.
        QTest::newRow("beyond the end is clamped") << 99 << 99 << Position(9, 7);
        QTest::newRow("negative") << -2 << -5 << Position(0, 0);
    }
    void goToServerPosition()
    {
        QFETCH(int, line);
        QFETCH(int, character);
        auto editor = makeEditor();
        LanguageServer::Position position;
        position.line = line;
        position.character = character;
        inspect(*editor).placement().goTo(position);
        QTEST(inspect(*editor).caret().position(), "caret");
    }

    void putCursorOnColumn()
    {
        auto editor = makeEditor();
        // The call under test names no line and works on the caret's. Both ends of this selection
        // are on index 5, so that is the line, and there is a selection to be dropped.
        editor->setSelection(CodeEditSelection{Position(5, 0), Position(5, 3)}, true);
        // The arguments are a start column and a length: column 4 with six characters covers
        // "needle", which becomes the highlight.
        inspect(*editor).placement().putCursorOn(4, 6);
        QCOMPARE(inspect(*editor).caret().position(), Position(5, 4));
        QVERIFY(!editor->hasSelection());
        QCOMPARE(highlightText(*editor), QStringLiteral("needle"));
        QVERIFY(inspect(*editor).search().highlightWholeWords());
        QVERIFY(inspect(*editor).fields().caretBlinking);
    }

    void putCursorOnText_data()
    {
        QTest::addColumn<Position>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Position>("caret");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("on the caret line") << Position(5, 0) << "needle" << Position(5, 4) << "needle";
        // The caret starts one line below the match, so the line before it is searched as well as
        // its own.
        QTest::newRow("on the line before") << Position(6, 0) << "needle" << Position(5, 4) << "needle";
        // The text begins with a full stop. The caret still moves to column 1 of "a.bc", but the
        // earlier highlight "old" stays.
        QTest::newRow("punctuation moves, no highlight") << Position(0, 0) << ".b" << Position(0, 1) << "old";
        // "needle" is three lines below the caret, out of reach, so neither the caret nor the
        // highlight changes.
        QTest::newRow("not found: nothing") << Position(2, 1) << "needle" << Position(2, 1) << "old";
    }
    void putCursorOnText()
    {
        QFETCH(Position, start);
        QFETCH(QString, text);
        auto editor = makeEditor({QStringLiteral("a.bc"), QStringLiteral("x"), QStringLiteral("y"),
                                  QStringLiteral("z"), QStringLiteral("w"), QStringLiteral("six needle"),
                                  QStringLiteral("seven")});
        editor->setCaretPosition(start);
        inspect(*editor).search().setHighlightPattern(QStringLiteral("old"), true, true);
        inspect(*editor).placement().putCursorOn(text);
        QTEST(inspect(*editor).caret().position(), "caret");
        QTEST(highlightText(*editor), "highlight");
    }

    void wordAtCaret_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("word");
        QTest::newRow("on b of a.bc") << "a.bc" << 2 << "bc";
        // From the last letter the word is still found whole, so the search extends to the left as
        // well as to the right.
        QTest::newRow("on c of a.bc") << "a.bc" << 3 << "bc";
        // A punctuation character counts as a word of its own and does not join "a" with "bc".
        QTest::newRow("on the full stop") << "a.bc" << 1 << ".";
        QTest::newRow("at the line start") << "a.bc" << 0 << "a";
        QTest::newRow("on a space") << "ab cd" << 2 << "";
        // Column 2 of "ab" is behind the last letter. There is no character under the caret, and
        // the word to its left is not taken instead.
        QTest::newRow("past the end") << "ab" << 2 << "";
        QTest::newRow("underscore and digits") << "x = _a1b;" << 6 << "_a1b";
        QTest::newRow("letters beyond ASCII") << "(\u00e9t\u00e9)" << 2 << "\u00e9t\u00e9";
    }
    void wordAtCaret()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        auto editor = makeEditor({line});
        editor->setCaretPosition(Position(0, column));
        QTEST(inspect(*editor).placement().wordAtCaret(), "word");
    }

    // The lines must come back unchanged: the empty one is kept and the tab is not expanded into
    // blanks.
    void lines()
    {
        auto editor = makeEditor({QStringLiteral("a"), QString(), QStringLiteral("\tc")});
        QCOMPARE(inspect(*editor).placement().lines(),
                 (QStringList{QStringLiteral("a"), QString(), QStringLiteral("\tc")}));
    }

    void wordRectOffAWord()
    {
        auto editor = makeEditor({QStringLiteral("ab  cd")});
        QCOMPARE(inspect(*editor).placement().wordRect(Position(0, 2)), QRect(0, 0, -1, -1));
        QCOMPARE(inspect(*editor).placement().wordRect(Position(0, 9)), QRect(0, 0, -1, -1));
        QCOMPARE(inspect(*editor).placement().wordRect(Position(7, 0)), QRect(0, 0, -1, -1));
    }

    // The rectangle matches the pixels that the word's highlight changes.
    void wordRectMatchesThePaintedWord_data()
    {
        QTest::addColumn<int>("lineNumberMode");
        QTest::newRow("no line numbers") << 0;
        QTest::newRow("line numbers") << 1;
    }
    void wordRectMatchesThePaintedWord()
    {
        QFETCH(int, lineNumberMode);
        ColorScheme scheme;
        // A colour that stands out, so that painting the highlight is sure to change pixels.
        scheme.entries[19].color = QColor(255, 0, 255); // the find highlight
        ColorSchemes::instance().setCurrentScheme(scheme);
        QWidget parent;
        parent.resize(520, 320);
        auto *editor = new CodeEdit(&parent);
        // The leading tab makes the word's left edge depend on the tab width and not just on the
        // number of characters before it.
        inspect(editor).buffer().setLines({QStringLiteral("first line"), QStringLiteral("\tint counter = 1;")});
        editor->setLineNumberMode(lineNumberMode);
        editor->setGeometry(0, 0, 500, 300);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Column 5 is where "counter" starts and where putCursorOn puts the caret. As the caret is
        // there already, the two images differ by the highlight and not by a caret that moved to
        // another line.
        editor->setCaretPosition(Position(1, 5));
        editor->caretOff();
        const QImage before = parent.grab().toImage();
        inspect(editor).placement().putCursorOn(5, 7);
        // The caret is switched off again because putCursorOn starts its blinking; a visible caret
        // would count as a changed pixel.
        editor->caretOff();
        // repaint() paints at once, whereas update() would wait for the event loop and the image
        // could be taken too early.
        inspect(editor).fields().currentView->repaint();
        const QImage after = parent.grab().toImage();
        // Starts empty and grows to the bounding box of the differing pixels; uniting an empty
        // rectangle with a pixel gives that pixel.
        QRect changed;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(changed.isValid(), "the highlight changed no pixel");
        const QRect word = inspect(editor).placement().wordRect(Position(1, 7));
        const qreal ratio = parent.devicePixelRatioF();
        // The image is in device pixels and wordRect in logical ones. At ratio 2 a word from 40 to
        // 95 covers pixels 80 to 191, and 191 / 2 rounds to 96; hence the tolerance of one pixel
        // below.
        const QRect painted(QPoint(qRound(changed.left() / ratio), qRound(changed.top() / ratio)),
                            QPoint(qRound(changed.right() / ratio), qRound(changed.bottom() / ratio)));
        QVERIFY2(std::abs(word.left() - painted.left()) <= 1 && std::abs(word.right() - painted.right()) <= 1
                     && std::abs(word.top() - painted.top()) <= 1 && std::abs(word.bottom() - painted.bottom()) <= 1,
                 qPrintable(QStringLiteral("word %1,%2 %3x%4 painted %5,%6 %7x%8")
                                .arg(word.x()).arg(word.y()).arg(word.width()).arg(word.height())
                                .arg(painted.x()).arg(painted.y()).arg(painted.width()).arg(painted.height())));
        ColorSchemes::instance().setCurrentScheme(ColorScheme());
    }

private:
    // Held by the test object, so it outlives the editors, which are local to the test functions.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};


TESSARY_GUI_TEST_MAIN(GotoPlacementTest)
#include "tst_gotoplacement.moc"

// The code editor's clipboard commands run by name as the command table
// runs them: appending copies, block copies pasted as blocks until another
// copy, pasting into a column, repeat counts, line ends, the paste-as
// transformations (the string literal compiled by gcc), cutting lines and
// bookmarked lines, the clipboard ring, and the block kind seen by another
// program through the X clipboard.

#include "editor/companions/memoryclipboardring.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditline.h"
#include "widgets/kernel/studioclipboard.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"
#include "tests/widgets/xclip.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

using Position = CodeEditBufferPosition;
using editortest::lineTexts;

// Calls the command by its bare name through the meta-object system, so it must be a slot or
// invokable method without required arguments. The direct connection makes its effects visible
// when this returns. A failed QVERIFY2 leaves only this helper: the calling test is marked as
// failed but runs on.
void run(CodeEdit &editor, const char *command)
{
    QVERIFY2(QMetaObject::invokeMethod(&editor, command, Qt::DirectConnection), command);
}

QString clipboardText()
{
    return QApplication::clipboard()->text();
}

// The end is exclusive: (0, 0) to (0, 3) in "one two" selects "one".
void selectStream(CodeEdit &editor, const Position &from, const Position &to)
{
    editor.setSelection(CodeEditSelection{from, to}, true);
}

// A block selection between two display positions (no tabs: the same as
// buffer positions).
void selectBlock(CodeEdit &editor, const Position &from, const Position &to)
{
    // The block is stored twice, as display ends and as buffer selection, and the caret moves
    // last. Both rows belong to the block while the right column does not: (0, 2) to (1, 4) over
    // "ab12" and "cd34" covers "12" and "34". A corner may lie beyond the end of a short line.
    inspect(editor).caret().storeSelectionMode(1);
    inspect(editor).caret().storeDisplayEnds({from, to});
    inspect(editor).caret().storeSelection({from, to});
    editor.setCaretPosition(to);
}

// The flag is added to those the line already has, so other line flags survive. Lines count from
// 0.
void bookmark(CodeEdit &editor, const QList<int> &lines)
{
    for (int line : lines)
        inspect(editor).buffer().setLineFlags(line,
                                              inspect(editor).buffer().lineFlags(line) | CodeEditLine::Bookmarked);
}

} // namespace

// Editors are local to each test, but the clipboard, the shared copy and cut actions, the settings
// and the clipboard ring outlive them. init() puts those the tests depend on back to a known state
// before each test and each data row, so a test that needs another value sets it after that.
class ClipboardTest : public QObject
{
    Q_OBJECT

private:
    // True only for Qt's X11 platform plugin; on others, such as offscreen, no other program can
    // see the clipboard through X.
    bool onX11() const { return QGuiApplication::platformName() == QLatin1String("xcb"); }

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void init()
    {
        editortest::setSetting("Text Editor/Cut Blank Lines", QStringLiteral("false"));
        // These two belong to all editors together, so a value left by one test would change what
        // copy and cut do without a selection in the next.
        codeEditShared().copyAction = 0;
        codeEditShared().cutAction = 0;
        // Marks an untouched clipboard: a test that still reads "before" knows that the command
        // stored nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        m_ring.clear();
        // Installed anew each time, because copiesFeedTheDefaultRing takes the ring out while it
        // runs.
        setClipboardRing(&m_ring);
    }
    // The ring is a member of this object, so the global pointer to it must not stay behind when
    // the object goes.
    void cleanupTestCase() { setClipboardRing(nullptr); }

    void copyWithoutSelection_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("action 0 does nothing") << 0 << "before" << QStringList();
        QTest::newRow("action 1 copies the line") << 1 << "alpha beta\n"
                                                  << QStringList{QStringLiteral("Line copied to clipboard")};
        QTest::newRow("action 2 copies the word") << 2 << "beta"
                                                  << QStringList{QStringLiteral("Selection copied to clipboard")};
    }
    void copyWithoutSelection()
    {
        QFETCH(int, action);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("alpha beta")});
        // Column 7 lies inside beta, which covers columns 6 to 9, so the word action copies
        // "beta". The line action copies the whole text and adds a line break.
        editor.setCaretPosition(Position(0, 7));
        codeEditShared().copyAction = action;
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "copy");
        QTEST(clipboardText(), "clipboard");
        // All messages are collected, so a surplus one fails the comparison as well as a missing
        // one; action 0 must show none.
        QStringList shown;
        for (const auto &message : messages)
            shown.append(message.at(0).toString());
        QTEST(shown, "messages");
    }

    void copyLinkUnderTheCaret_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("clipboard");
        // The link starts at column 4 and is 6 long, so it covers columns 4 to 9. Column 4 still
        // hits it and column 10 no longer does.
        QTest::newRow("on the link") << 7 << "https://example.org/a?b=1";
        QTest::newRow("its first character") << 4 << "https://example.org/a?b=1";
        QTest::newRow("just past it") << 10 << "before";
        QTest::newRow("before it") << 2 << "before";
    }
    void copyLinkUnderTheCaret()
    {
        QFETCH(int, column);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("see link here")});
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        // A fresh line has no annotation container, so one is made here; the line then owns it and
        // the link inside. The clipboard gets the link's url, not the text it covers.
        line->annotations = std::make_unique<CodeEditLineAnnotations>();
        auto link = std::make_unique<CodeEditLineParserLinkAnnotation>();
        link->start = 4;
        link->length = 6;
        link->url = QUrl(QStringLiteral("https://example.org/a?b=1"));
        line->annotations->items.push_back(std::move(link));
        editor.setCaretPosition(Position(0, column));
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "copyLink");
        QTEST(clipboardText(), "clipboard");
        // A message belongs to a real copy: with no link under the caret there is neither new text
        // nor a message.
        QCOMPARE(messages.count(), clipboardText() == QLatin1String("before") ? 0 : 1);
    }

    void wordActionOnABlankLineStops_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("copy") << "copy";
        QTest::newRow("cut") << "cut";
    }
    void wordActionOnABlankLineStops()
    {
        QFETCH(QString, command);
        codeEditShared().copyAction = 2;
        codeEditShared().cutAction = 2;
        CodeEdit editor;
        // The first line has no word at the caret. The x on the next line shows that the search
        // for a word does not run on across the line end, and for cut that nothing is removed.
        inspect(editor).buffer().setLines({QStringLiteral("    "), QStringLiteral("x")});
        editor.setCaretPosition(Position(0, 2));
        run(editor, command.toLatin1().constData());
        QCOMPARE(clipboardText(), QStringLiteral("before"));
        QCOMPARE(lineTexts(editor), (QStringList{"    ", "x"}));
    }

    void blankSelectionKeepsTheClipboard()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("a    b")});
        // Selects just the four spaces between a and b. The clipboard keeps its old text, yet the
        // signal and the message still come, so neither proves that the clipboard changed.
        selectStream(editor, Position(0, 1), Position(0, 5));
        QSignalSpy copied(&editor, &CodeEdit::textCopied);
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "copy");
        QCOMPARE(clipboardText(), QStringLiteral("before"));
        QCOMPARE(copied.count(), 1);
        QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("Selection copied to clipboard"));
    }

    void appendJoinsWithoutABreak()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("one two"), QStringLiteral("three")});
        selectStream(editor, Position(0, 0), Position(0, 3));
        run(editor, "copy");
        // Columns 4 and 5 give "tw" in the first line and, as "three" ends after column 4, only
        // "e" in the second. Appended directly to "one" this makes "onetw\ne".
        selectBlock(editor, Position(0, 4), Position(1, 6));
        QSignalSpy copied(&editor, &CodeEdit::textCopied);
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "copyAppend");
        QCOMPARE(clipboardText(), QStringLiteral("onetw\ne"));
        // The signal carries the added piece alone, not the joined text. QSignalSpy's value(0)
        // gives an empty entry when nothing was emitted, so a missing signal fails the comparison
        // and does not index out of range.
        QCOMPARE(copied.value(0).value(0).toString(), QStringLiteral("tw\ne"));
        QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("Selection appended to clipboard"));
        // The kind follows the latest piece: the stream text "one" came first, but after the
        // appended block the whole counts as a block.
        QCOMPARE(StudioClipboard::instance()->contentKind(), studioClipboardBlockKind);
    }

    void blockCopyPastesAsBlockUntilAnotherCopy()
    {
        CodeEdit editor;
        inspect(editor).fields().options.useTabs = false;
        inspect(editor).buffer().setLines({QStringLiteral("ab12"), QStringLiteral("cd34"), QStringLiteral("xxxx"),
                                           QStringLiteral("yyyy")});
        selectBlock(editor, Position(0, 2), Position(1, 4));
        run(editor, "copy");
        QCOMPARE(clipboardText(), QStringLiteral("12\n34"));
        editor.clearSelection();
        // From (2, 1) the block's rows go into successive lines at column 1, so xxxx becomes
        // x12xxx and yyyy becomes y34yyy, and no line is added.
        editor.setCaretPosition(Position(2, 1));
        run(editor, "paste");
        QCOMPARE(lineTexts(editor), (QStringList{"ab12", "cd34", "x12xxx", "y34yyy"}));
        // Another copy of the same text forgets the block.
        QApplication::clipboard()->setText(QStringLiteral("12\n34"));
        QCOMPARE(StudioClipboard::instance()->contentKind(), 0);
        // The block paste left a column caret over its rows: a click drops it.
        editor.clearSelection();
        editor.setCaretPosition(Position(0, 0));
        run(editor, "paste");
        // The same text now goes in as a stream: its break splits the first line, which leaves
        // "12" and then "34" in front of the old ab12.
        QCOMPARE(lineTexts(editor), (QStringList{"12", "34ab12", "cd34", "x12xxx", "y34yyy"}));
    }

    void pasteIntoAZeroWidthBlock()
    {
        CodeEdit editor;
        inspect(editor).fields().options.useTabs = false;
        inspect(editor).buffer().setLines({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff"});
        QApplication::clipboard()->setText(QStringLiteral("X"));
        // Both corners are in column 2, so the block has rows 0 to 4 but no width. The single X is
        // repeated in each of these five rows, and ffff below stays as it was.
        selectBlock(editor, Position(0, 2), Position(4, 2));
        run(editor, "paste");
        QCOMPARE(lineTexts(editor), (QStringList{"aaXaa", "bbXbb", "ccXcc", "ddXdd", "eeXee", "ffff"}));
    }

    void pasteRepeatsByTheArgument()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QString()});
        QApplication::clipboard()->setText(QStringLiteral("ab"));
        // Sets the repeat count to 3 for the next command. Paste uses it up and leaves 0, so the
        // second paste inserts "ab" once more: three and one make "abababab".
        run(editor, "setArgument3");
        run(editor, "paste");
        QCOMPARE(lineTexts(editor), QStringList{"ababab"});
        // Each repetition is an undo step of its own.
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(3));
        QCOMPARE(inspect(editor).fields().argument, 0);
        run(editor, "paste");
        QCOMPARE(lineTexts(editor), QStringList{"abababab"});
    }

    void pasteLineEnds_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << "a\r\nb\r\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("lone CR") << "a\rb" << QStringList{"a", "b"};
        // CR LF counts as one break and a lone CR as another, so "a\r\n\rb\n" has three breaks and
        // gives four lines, the second and the last of them empty.
        QTest::newRow("mixed") << "a\r\n\rb\n" << QStringList{"a", "", "b", ""};
    }
    void pasteLineEnds()
    {
        QFETCH(QString, clipboard);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QString()});
        QApplication::clipboard()->setText(clipboard);
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "paste");
        QTEST(lineTexts(editor), "lines");
        QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("Inserted from the clipboard"));
    }

    void emptyClipboardPastesNothing()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        QApplication::clipboard()->clear();
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "paste");
        QCOMPARE(lineTexts(editor), QStringList{"x"});
        // An empty paste must not leave an undo step behind that would undo nothing.
        QVERIFY(inspect(editor).document().undoHistory().undoSteps().empty());
        QCOMPARE(messages.count(), 0);
    }

    void transformations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("string");
        QTest::addColumn<QString>("comment");
        QTest::newRow("quote and backslash over two lines")
            << "a\"b\nc\\d" << "\"a\\\"b\\nc\\\\d\"" << "/*a\"b\nc\\d*/";
        // A comment end inside the text would close the comment early, so its slash is turned into
        // a second star. In a string it needs no change.
        QTest::newRow("a comment end") << "x */ y" << "\"x */ y\"" << "/*x ** y*/";
        // In C a \x escape takes in every hex digit that follows, so \x01 directly before 2 would
        // read as one character. The literal is therefore closed and opened again between them;
        // the compiler joins the two halves.
        QTest::newRow("tab, CR and a control character")
            << "\t\r\x01" "2" << "\"\\t\\r\\x01\" \"2\"" << "/*\t\r\x01" "2*/";
        QTest::newRow("empty") << "" << "\"\"" << "/**/";
    }
    void transformations()
    {
        QFETCH(QString, text);
        QTEST(CodeEditClipboardOperations::makeString(text), "string");
        QTEST(CodeEditClipboardOperations::makeComment(text), "comment");
    }

    void pasteAsCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("line");
        QTest::newRow("string") << "pasteAsString" << "\"<a> & \\\"b\\\"\"";
        QTest::newRow("comment") << "pasteAsComment" << "/*<a> & \"b\"*/";
        // The ampersand of the text becomes &amp; while those of the new entities stay single;
        // replacing it after the angle brackets would give &amp;lt; here.
        QTest::newRow("HTML") << "pasteAsHTML" << "&lt;a&gt; &amp; &quot;b&quot;";
    }
    void pasteAsCommands()
    {
        QFETCH(QString, command);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QString()});
        QApplication::clipboard()->setText(QStringLiteral("<a> & \"b\""));
        run(editor, command.toLatin1().constData());
        QTEST(inspect(editor).buffer().lineText(0), "line");
    }

    // gcc compiles the literal of a random text; the program prints it back.
    void stringLiteralCompilesToTheText()
    {
        const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
        REQUIRE_TOOL(gcc, "gcc", "gcc");
        // The letters a, b and f and the digits 1 and 7 are hex digits, which would lengthen a \x
        // escape in front of them, and the characters beyond ASCII need more than one byte in
        // UTF-8. There is no NUL, at which fputs would stop.
        const QString alphabet = QStringLiteral("ab1\"\\\t\r\n\x01\x1f\x7f" "f7 ?\u00e9\u20ac\u00b7'");
        QString text;
        // The fixed seed gives the same text on every run, so a failure can be repeated.
        QRandomGenerator random(160);
        for (int index = 0; index < 400; ++index)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        // Makes certain that a control character followed by hex digits occurs, whatever the
        // random part holds.
        text += QStringLiteral("\x02" "ab");
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QFile source(directory.filePath(QStringLiteral("literal.c")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // fputs prints the text as it is: it gives percent signs no meaning, as printf would, and
        // adds no line break, as puts would.
        const QByteArray program = "#include <stdio.h>\nint main(void) { fputs(" + CodeEditClipboardOperations::makeString(text).toUtf8()
                                 + ", stdout); return 0; }\n";
        QVERIFY(source.write(program) == program.size());
        source.close();
        const QString binary = directory.filePath(QStringLiteral("literal"));
        QProcess compile;
        // With -Werror even a warning about the literal, such as an escape out of range, fails the
        // test, and gcc's messages become the failure text.
        compile.start(gcc, {QStringLiteral("-Wall"), QStringLiteral("-Werror"), QStringLiteral("-o"), binary,
                            source.fileName()});
        QVERIFY(compile.waitForFinished(60000));
        QVERIFY2(compile.exitCode() == 0, compile.readAllStandardError().constData());
        QProcess runProgram;
        runProgram.start(binary, QStringList());
        QVERIFY(runProgram.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(runProgram.readAllStandardOutput()), text);
    }

    void cutLineWithoutFinalBreak()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("first"), QStringLiteral("last")});
        editor.setCaretPosition(Position(1, 2));
        QSignalSpy cut(&editor, &CodeEdit::textCut);
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "cutLines");
        // The last line has no break of its own, but the cut text gets one, so it pastes back as a
        // whole line.
        QCOMPARE(clipboardText(), QStringLiteral("last\n"));
        QCOMPARE(cut.value(0).value(0).toString(), QStringLiteral("last\n"));
        QCOMPARE(lineTexts(editor).value(0), QStringLiteral("first"));
        QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("Line cut to clipboard"));
        editor.undo();
        QCOMPARE(lineTexts(editor), (QStringList{"first", "last"}));
    }

    void cutMarkedLines()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(8));
        bookmark(editor, {2, 5, 6});
        editor.setCaretPosition(Position(7, 3));
        selectStream(editor, Position(3, 0), Position(4, 2));
        run(editor, "cutMarked");
        QCOMPARE(lineTexts(editor), (QStringList{"line 0", "line 1", "line 3", "line 4", "line 7"}));
        QCOMPARE(inspect(editor).caret().position(), Position(0, 0));
        QVERIFY(!editor.hasSelection());
        // The marked lines are joined in document order, each with its own break, though they were
        // not adjacent. A single undo brings all of them back.
        QCOMPARE(clipboardText(), QStringLiteral("line 2\nline 5\nline 6\n"));
        QVERIFY(editortest::bookmarkedLines(editor).isEmpty());
        editor.undo();
        QCOMPARE(lineTexts(editor), editortest::numberedTexts(8));
    }

    void copyMarkedWithoutBookmarks_data()
    {
        QTest::addColumn<QString>("cutBlankLines");
        QTest::addColumn<QString>("clipboard");
        // Without bookmarks the copied text is empty. With the setting off it is not stored and
        // "before" remains; with it on the empty text replaces the clipboard. The message is the
        // same in both cases.
        QTest::newRow("blank lines off") << "false" << "before";
        QTest::newRow("blank lines on") << "true" << "";
    }
    void copyMarkedWithoutBookmarks()
    {
        QFETCH(QString, cutBlankLines);
        editortest::setSetting("Text Editor/Cut Blank Lines", cutBlankLines);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("a"), QStringLiteral("b")});
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "copyMarked");
        QTEST(clipboardText(), "clipboard");
        QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("Marked lines copied to clipboard"));
    }

    void copyMarkedLines()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines(editortest::numberedTexts(4));
        bookmark(editor, {1, 3});
        run(editor, "copyMarked");
        QCOMPARE(clipboardText(), QStringLiteral("line 1\nline 3\n"));
        // Unlike cutting, copying leaves the bookmarks in place.
        QCOMPARE(editortest::bookmarkedLines(editor), (QList<int>{1, 3}));
    }

    void cycleTheRing()
    {
        // X is added last, so it is the newest entry and the first to be inserted.
        m_ring.addClipboardItem(QStringLiteral("Y"));
        m_ring.addClipboardItem(QStringLiteral("X"));
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("[]")});
        editor.setCaretPosition(Position(0, 1));
        run(editor, "cycleClipboardRing");
        QCOMPARE(lineTexts(editor), QStringList{"[X]"});
        // The second call replaces the text the first one inserted instead of adding to it: X
        // gives way to the older Y, which stays selected and also becomes the clipboard's text.
        // With two entries the third call comes round to X again.
        run(editor, "cycleClipboardRing");
        QCOMPARE(lineTexts(editor), QStringList{"[Y]"});
        QCOMPARE(editor.selectedText(), QStringLiteral("Y"));
        QCOMPARE(clipboardText(), QStringLiteral("Y"));
        run(editor, "cycleClipboardRing");
        QCOMPARE(lineTexts(editor), QStringList{"[X]"});
        QCOMPARE(clipboardText(), QStringLiteral("X"));
    }

    void cycleAnEmptyRing()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("ab")});
        run(editor, "cycleClipboardRing");
        QCOMPARE(lineTexts(editor), QStringList{"ab"});
        // The editor is unchanged, but the clipboard does not keep "before": it ends up empty.
        QCOMPARE(clipboardText(), QString());
    }

    void pasteAllJoinsTheRing()
    {
        m_ring.addClipboardItem(QStringLiteral("one "));
        m_ring.addClipboardItem(QStringLiteral("two"));
        CodeEdit editor;
        inspect(editor).buffer().setLines({QString()});
        QSignalSpy messages(&editor, &CodeEdit::message);
        run(editor, "pasteAll");
        // The entries are joined from the oldest to the newest with nothing between them; the
        // space comes from the first entry itself.
        QCOMPARE(lineTexts(editor), QStringList{"one two"});
        QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("Inserted from the clipboard ring"));
    }

    // Without an installed ring the editor's copies and cuts fill the
    // in-memory one.
    void copiesFeedTheDefaultRing()
    {
        setClipboardRing(nullptr);
        // With no ring installed clipboardRing() gives the built-in one, and the cast relies on
        // that being a MemoryClipboardRing. Earlier copies may have filled it, so it is cleared
        // first.
        auto *ring = static_cast<MemoryClipboardRing *>(clipboardRing());
        ring->clear();
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("one two")});
        selectStream(editor, Position(0, 0), Position(0, 3));
        run(editor, "copy");
        selectStream(editor, Position(0, 4), Position(0, 7));
        run(editor, "cut");
        QCOMPARE(ring->entries(), (QStringList{"one", "two"}));
        ring->clear();
        setClipboardRing(&m_ring);
        // With a ring installed the editor does not add its copies to it, so m_ring stays empty.
        run(editor, "copyLines");
        QCOMPARE(m_ring.entries(), QStringList());
    }

    void ringRules()
    {
        editortest::setSetting("Environment/Clipboard Ring/Max Entries", QStringLiteral("5"));
        MemoryClipboardRing ring;
        // Only the first "1" is kept: the repeated entry, the lone line breaks and the empty text
        // are all refused.
        for (const QString &text : {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("\n"),
                                    QStringLiteral("\r"), QString()})
            ring.addClipboardItem(text);
        QCOMPARE(ring.entries(), QStringList{"1"});
        for (int index = 2; index <= 7; ++index)
            ring.addClipboardItem(QString::number(index));
        // Six entries remain with the setting at 5. Nothing is lost up to "6"; adding "7" pushes
        // out the oldest, "1".
        QCOMPARE(ring.entries(), (QStringList{"2", "3", "4", "5", "6", "7"}));
        QCOMPARE(ring.currentText(), QStringLiteral("7"));
    }

    void convertBlockToString()
    {
        CodeEdit editor;
        inspect(editor).fields().options.useTabs = false;
        inspect(editor).buffer().setLines({QStringLiteral("ab\"cd"), QStringLiteral("ef\\gh")});
        selectBlock(editor, Position(0, 1), Position(1, 3));
        run(editor, "convertToString");
        // The block is taken as running text from its first corner to its last, not as columns 1
        // and 2 of each row. The part from b to the backslash, line break included, becomes one
        // literal, so the two lines become one with a before it and gh after it.
        QCOMPARE(lineTexts(editor), QStringList{"a\"b\\\"cd\\nef\\\\\"gh"});
        QVERIFY(!editor.hasSelection());
    }

    void swapAnchors()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("abcdef")});
        selectStream(editor, Position(0, 1), Position(0, 4));
        run(editor, "swapAnchors");
        // The caret goes to the start at column 1 and the anchor to column 4, while the selected
        // text stays "bcd".
        QCOMPARE(inspect(editor).caret().position(), Position(0, 1));
        QCOMPARE(editor.selectedText(), QStringLiteral("bcd"));
        QCOMPARE(inspect(editor).caret().selectionAnchor(), Position(0, 4));
    }

    void readOnlyEditorCopiesButDoesNotCut()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("keep")});
        editor.setModState(Edit::NeverEditable);
        selectStream(editor, Position(0, 0), Position(0, 4));
        run(editor, "cut");
        // A cut that may not remove the text does not copy it either, so the clipboard is
        // untouched.
        QCOMPARE(clipboardText(), QStringLiteral("before"));
        run(editor, "copy");
        QCOMPARE(clipboardText(), QStringLiteral("keep"));
        run(editor, "paste");
        QCOMPARE(lineTexts(editor), QStringList{"keep"});
    }

    // Under a real X server another program's copy carries no block kind,
    // and another program reads the kind of a block copy.
    void blockKindThroughTheXClipboard()
    {
        if (!onX11())
            QSKIP("needs an X server: see the test editor_clipboard_x11");
        REQUIRE_TOOL(QStandardPaths::findExecutable(QStringLiteral("xclip")), "xclip", "xclip");
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("ab12"), QStringLiteral("cd34")});
        selectBlock(editor, Position(0, 2), Position(1, 4));
        run(editor, "copy");
        QString failure;
        // This process owns the X selection after the copy, and xclip asks it for the kind under
        // its own type name, where it is passed as decimal text.
        const QByteArray kind = xcliptest::runXclip(
            {"-selection", "clipboard", "-t", "application/x-studio-clipboard-kind", "-o"}, QByteArray(), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(kind, QByteArray::number(studioClipboardBlockKind));
        xcliptest::runXclip({"-selection", "clipboard", "-i"}, QByteArray("12\n34"), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // xclip now owns the selection and offers plain text without a kind. The change of owner
        // reaches this process as an X event, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(StudioClipboard::instance()->contentKind(), 0, xcliptest::toolTimeout);
        editor.clearSelection();
        editor.setCaretPosition(Position(0, 0));
        run(editor, "paste");
        QCOMPARE(lineTexts(editor), (QStringList{"12", "34ab12", "cd34"}));
        // Takes the selection back, since an xclip that supplied the text stays in the background
        // until another program owns it.
        StudioClipboard::instance()->setText(QStringLiteral("ours again"), 0);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    // init() installs this ring by its address and empties it, so each test starts with no
    // entries.
    MemoryClipboardRing m_ring;
};

TESSARY_GUI_TEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"

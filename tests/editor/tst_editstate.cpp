// The write state of a code editor (the edit check, the read-only toggle of
// the file), the tidy command of XML documents, the fold margin, the
// highlight of the selected text, the help request, and loading and saving
// a file.

#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/filetest.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using Position = CodeEditBufferPosition;

// Gives the permission bits, including set-user-ID, set-group-ID and sticky, with the file type
// masked off so the result compares directly with values such as 0644. If the file can't be
// examined the result is 0, which matches none of the modes expected here.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Creates the file or empties an existing one. A short write counts as failure, so a test that
// wraps this in QVERIFY doesn't go on with a truncated file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The tests set the document's path or lines directly where no file is needed, and use a temporary
// directory where the disk itself is compared. Two guards against change are covered: a file that
// is not writable, where the editor asks through readOnlyFileEdit, and a document that is never
// editable, which setReadOnly() leaves alone unless forced.
class EditStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setReadOnly_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("requested");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("result");
        QTest::newRow("never editable kept") << 2 << 0 << false << 2;
        QTest::newRow("never editable forced") << 2 << 0 << true << 0;
        QTest::newRow("writable to not writable") << 0 << 1 << false << 1;
    }
    void setReadOnly()
    {
        QFETCH(int, initial);
        QFETCH(int, requested);
        QFETCH(bool, force);
        QFETCH(int, result);
        CodeEdit editor;
        // Written directly, so the starting state does not depend on the method under test.
        inspect(editor).fields().modState = Edit::ModState(initial);
        editor.setReadOnly(Edit::ModState(requested), force);
        QCOMPARE(int(inspect(editor).fields().modState), result);
    }

    // There are two ways to an edit in a file that is not writable: the option allows it while the
    // state stays as it is, or a receiver of the signal changes the state. Without either the text
    // must not change.
    void editNotWritable_data()
    {
        QTest::addColumn<bool>("editReadOnly");
        QTest::addColumn<bool>("receiverUnlocks");
        QTest::addColumn<bool>("edited");
        QTest::newRow("refused") << false << false << false;
        QTest::newRow("setting allows") << true << false << true;
        QTest::newRow("receiver made it writable") << false << true << true;
    }
    void editNotWritable()
    {
        QFETCH(bool, editReadOnly);
        QFETCH(bool, receiverUnlocks);
        QFETCH(bool, edited);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("text")});
        inspect(editor).fields().modState = Edit::NotWritable;
        inspect(editor).fields().options.editReadOnly = editReadOnly;
        if (receiverUnlocks) {
            // The receiver runs inside insertText(), as a direct connection in the same thread.
            // The insertion succeeds only because the state is looked at again after the signal; a
            // value remembered from before would refuse it.
            QObject::connect(&editor, &CodeEdit::readOnlyFileEdit, &editor,
                             [&editor] { editor.setReadOnly(Edit::Writable, false); });
        }
        QSignalSpy asked(&editor, &CodeEdit::readOnlyFileEdit);
        editor.insertText(QStringLiteral("A"));
        QVERIFY(!asked.isEmpty());
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text == QLatin1String("Atext"), edited);
        QCOMPARE(editor.canUndo(), edited);
        // Every refused or allowed edit asks again while the file is not writable.
        asked.clear();
        editor.insertText(QStringLiteral("B"));
        // Once the receiver has made the file writable there is nothing left to ask. In the other
        // two rows the state is still not writable, so the signal comes again, even where the
        // setting lets the edit through.
        QCOMPARE(asked.isEmpty(), receiverUnlocks);
    }

    void toggleReadOnly()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.txt"));
        QVERIFY(writeFile(path, "text\n"));
        // The mode of a new file depends on the umask, so it is set explicitly to give the
        // comparisons below a known start.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        CodeEdit editor;
        QVERIFY(editor.load(Path(path), QStringLiteral("Default")));
        editor.toggleReadOnly();
        // The toggle changes the file on disk and the editor's state together: here the write bit
        // goes and the state becomes NotWritable.
        QCOMPARE(modeOf(path), mode_t(0444));
        QCOMPARE(int(inspect(editor).fields().modState), int(Edit::NotWritable));
        editor.toggleReadOnly();
        // The write bit returns for the owner alone, 0444 to 0644, and not for group or others.
        QCOMPARE(modeOf(path), mode_t(0644));
        QCOMPARE(int(inspect(editor).fields().modState), int(Edit::Writable));
    }

    // Without a path there is no file whose mode could change, so the state stays Writable and
    // finished is not emitted.
    void toggleReadOnlyUntitled()
    {
        CodeEdit editor;
        QSignalSpy finished(&editor, &CodeEdit::finished);
        editor.toggleReadOnly();
        QVERIFY(finished.isEmpty());
        QCOMPARE(int(inspect(editor).fields().modState), int(Edit::Writable));
    }

    // The ending is compared with its case: "xml" and "KWP" are accepted, "XML" is not. Only the
    // last suffix counts, so a.xml.txt is refused, and a name that merely reads "xml" has no
    // suffix at all.
    void canTidy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tidyable");
        QTest::newRow("xml") << QStringLiteral("a.xml") << true;
        QTest::newRow("XML") << QStringLiteral("a.XML") << false;
        QTest::newRow("KWP") << QStringLiteral("a.KWP") << true;
        QTest::newRow("qxproject") << QStringLiteral("a.qxproject") << true;
        QTest::newRow("txt") << QStringLiteral("a.xml.txt") << false;
        QTest::newRow("no suffix") << QStringLiteral("xml") << false;
    }
    void canTidy()
    {
        QFETCH(QString, name);
        QFETCH(bool, tidyable);
        CodeEdit editor;
        // The path is only assigned; no file is created, so the answer comes from the name.
        inspect(editor).document().setPath(Path(QStringLiteral("/tmp/") + name));
        QCOMPARE(editor.canTidyDocument(), tidyable);
    }

    void tidy_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("kept");
        QTest::newRow("non-Latin-1 text") << QStringLiteral("<a><b>\u03a9 \u65e5\u672c</b><c x=\"1\"/></a>")
                                          << QStringLiteral("\u03a9 \u65e5\u672c");
        // The declaration names Latin-1, but the text holds a euro sign, which that encoding
        // lacks. The editor's text is already Unicode, so it must not be squeezed through the
        // declared encoding on its way through the tidy step.
        QTest::newRow("Latin-1 declaration")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>  <b>caf\u00e9 \u20ac</b></a>")
            << QStringLiteral("caf\u00e9 \u20ac");
    }
    void tidy()
    {
        QFETCH(QString, document);
        QFETCH(QString, kept);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("tidy.xml"));
        CodeEdit editor;
        inspect(editor).document().setPath(Path(path));
        inspect(editor).buffer().setLines(document.split(QLatin1Char('\n')));
        const QStringList before = editortest::lineTexts(editor);
        editor.tidyDocument();
        const QStringList after = editortest::lineTexts(editor);
        QVERIFY(after != before);
        QVERIFY(after.join(QLatin1Char('\n')).contains(kept));
        // Looks for a whole line, not a part of one: the element has to stand alone on its line,
        // indented by two spaces.
        QVERIFY(after.contains(QStringLiteral("  <b>") + kept + QStringLiteral("</b>")));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, 23);
        // The tidied text is well-formed for a real parser, in UTF-8.
        QVERIFY(writeFile(path, after.join(QLatin1Char('\n'))
                                    .replace(QLatin1String("ISO-8859-1"), QLatin1String("UTF-8"))
                                    .toUtf8()));
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        if (xmllint.isEmpty())
            return;
        QProcess lint;
        // With --noout the tool prints no document, and its exit code tells whether the file could
        // be parsed.
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        QVERIFY(lint.waitForFinished(30000));
        QCOMPARE(lint.exitCode(), 0);
        // The whole rewrite is one step, so a single undo brings back the original lines.
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), before);
    }

    // The inner element is never closed. The text must stay as it is, and no empty step may appear
    // in the history.
    void tidyNotWellFormed()
    {
        CodeEdit editor;
        inspect(editor).document().setPath(Path(QStringLiteral("/tmp/broken.xml")));
        const QStringList texts{QStringLiteral("<a>"), QStringLiteral("  <b></a>")};
        inspect(editor).buffer().setLines(texts);
        editor.tidyDocument();
        QCOMPARE(editortest::lineTexts(editor), texts);
        QVERIFY(!editor.canUndo());
    }

    void foldMarginWidth()
    {
        CodeEdit editor;
        editortest::setFoldedDocument(editor, QStringLiteral("0a11a110"));
        // A width other than 0 comes first, so that the next call with 0 is a real change.
        editor.setFoldMarginWidth(9);
        editortest::setCollapsed(editor, 0, {1, 4});
        editortest::setCollapsed(editor, 1, {4});
        // Going from 9 to 0 opens the folds of both views. Without the margin there would be no
        // fold marks left to open them with.
        editor.setFoldMarginWidth(0);
        QVERIFY(editortest::collapsedList(editor, 0).isEmpty());
        QVERIFY(editortest::collapsedList(editor, 1).isEmpty());
        editortest::setCollapsed(editor, 0, {1});
        // The width is already 0, so nothing changes and the fold made meanwhile stays closed.
        // Unfolding belongs to the change of width, not to the value 0.
        editor.setFoldMarginWidth(0);
        QCOMPARE(editortest::collapsedList(editor, 0), QList<int>{1});
    }

    void highlightSelectedText_data()
    {
        QTest::addColumn<Position>("end");
        QTest::addColumn<QString>("matched");
        QTest::addColumn<QString>("unmatched");
        // Columns 1 to 4 of the first line are "a+b". Taken as a regular expression this would
        // match "aab" and not itself, so the pair of texts shows that the selection is escaped.
        QTest::newRow("literal") << Position(0, 4) << QStringLiteral("a+b") << QStringLiteral("aab");
        // An empty "matched" marks the case where no pattern is expected: a selection that runs
        // over a line end highlights nothing.
        QTest::newRow("two lines") << Position(1, 1) << QString() << QStringLiteral("a+b");
    }
    void highlightSelectedText()
    {
        QFETCH(Position, end);
        QFETCH(QString, matched);
        QFETCH(QString, unmatched);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("xa+b aab"), QStringLiteral("a+b")});
        editor.setHighlightAllSelectedText(true);
        editor.setSelection({Position(0, 1), end}, true);
        QCOMPARE(inspect(editor).search().hasHighlightPattern(), !matched.isEmpty());
        if (!matched.isEmpty())
            QVERIFY(inspect(editor).search().highlightPattern().match(matched).hasMatch());
        // Passes when there is no pattern at all, and otherwise demands that the pattern rejects
        // the text.
        QVERIFY(!inspect(editor).search().hasHighlightPattern()
                || !inspect(editor).search().highlightPattern().match(unmatched).hasMatch());
    }

    void helpText_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("text");
        // Columns 2 to 9 include the bracket, which shows that a selection is passed on as it
        // stands. Without one, the word around the caret at column 5 ends before the bracket.
        QTest::newRow("selection") << true << QStringLiteral("printf(");
        QTest::newRow("word at caret") << false << QStringLiteral("printf");
    }
    void helpText()
    {
        QFETCH(bool, select);
        QFETCH(QString, text);
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("  printf(\"x\");")});
        if (select)
            editor.setSelection({Position(0, 2), Position(0, 9)}, true);
        else
            editor.setCaretPosition(Position(0, 5));
        // help is both a function without arguments and a signal with a text, so the overload has
        // to be named for the spy.
        QSignalSpy help(&editor, qOverload<const QString &>(&CodeEdit::help));
        editor.help();
        QCOMPARE(help.size(), 1);
        QCOMPARE(help.first().first().toString(), text);
    }

    void loadAndSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("saved");
        // A line break at the end of the file shows up as an empty last line, which is how it gets
        // written again on saving. The CR row has no break at the end and therefore no such line.
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two", ""}
                               << QByteArray("xone\r\ntwo\r\n");
        QTest::newRow("CR") << QByteArray("one\rtwo") << QStringList{"one", "two"} << QByteArray("xone\rtwo");
        // The mark is not part of the first line's text, yet the typed "x" lands after it in the
        // saved bytes. A hex escape runs on over hex digits, so the letter after \xBF must not be
        // one; "o" and "x" are not.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFone\n\xC3\xA9") << QStringList{"one", "\u00e9"}
                                         << QByteArray("\xEF\xBB\xBFxone\n\xC3\xA9");
    }
    void loadAndSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, saved);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.c"));
        QVERIFY(writeFile(path, bytes));
        CodeEdit editor;
        QVERIFY(editor.load(Path(path), QStringLiteral("Default")));
        QCOMPARE(editortest::lineTexts(editor), lines);
        QVERIFY(!editor.isModified());
        // After loading, the editor's stamp equals that of the file on disk, so the file doesn't
        // look changed by someone else.
        QCOMPARE(editor.fileStamp(), FileStamp::of(path));
        editor.insertText(QStringLiteral("x"));
        QVERIFY(editor.isModified());
        QVERIFY(editor.save());
        QVERIFY(!editor.isModified());
        // The editor's own save is the file it knows.
        QCOMPARE(editor.fileStamp(), FileStamp::of(path));
        // The file's own mark and line ending are written again.
        QCOMPARE(filetest::readFile(path), saved);
    }

    void saveOntoDirectoryFails()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.c"));
        QVERIFY(writeFile(path, "old\n"));
        CodeEdit editor;
        QVERIFY(editor.load(Path(path), QStringLiteral("Default")));
        // The name has to be free before a directory can take it. The editor still holds the text
        // loaded from the old file.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("file.c")));
        // A file inside the directory reveals a save that clears the way by removing or replacing
        // what stands at the path.
        const QString inside = path + QStringLiteral("/kept.txt");
        QVERIFY(writeFile(inside, "kept"));
        editor.insertText(QStringLiteral("new "));
        // The answer must be queued before save() is called, because the error message is shown
        // during that call and would otherwise wait for a user.
        filetest::QueuedAnswers answers({StudioDialog::Ok});
        QVERIFY(!editor.save());
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Can't write file")});
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QFile::exists(inside));
        // After a failed save the document still counts as modified, so the typed text is not
        // taken for stored.
        QVERIFY(editor.isModified());
    }
};

TESSARY_GUI_TEST_MAIN(EditStateTest)
#include "tst_editstate.moc"

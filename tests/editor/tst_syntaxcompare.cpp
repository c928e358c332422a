// The syntax check (the XML checker against xmllint, the caret on the
// error, the build tool through the host), the comparison with the disk
// copy (against diff), the document line reader, the markup commands and
// the quick view editor.

#include "editor/commands/codeeditdocumentreader.h"
#include "editor/commands/codesyntaxchecker.h"
#include "editor/commands/quickcodeedit.h"
#include "editor/commands/textfilelines.h"
#include "editor/companions/diffdialog.h"
#include "editor/companions/diffdisplaywidget.h"
#include "editor/core/editorhost.h"
#include "project/projectelement.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opening for writing only empties an existing file first. The file is closed on return, so
// callers can read it or pass it to another program at once. The checks end only this function
// when they fail; the test is marked as failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// xmllint --noout's verdict on a file.
bool xmllintAccepts(const QString &program, const QString &path)
{
    QProcess process;
    process.start(program, {QStringLiteral("--noout"), path});
    process.waitForFinished(10000);
    // xmllint reports a rejected file by an exit code other than 0. A run that crashed counts as a
    // rejection whatever its code.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The number of change hunks of `diff` between two files.
int diffHunks(const QString &program, const QString &left, const QString &right)
{
    QProcess process;
    process.start(program, {left, right});
    process.waitForFinished(10000);
    int hunks = 0;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // In diff's normal format a hunk starts with a line such as "6c6" or "31d30", while the
        // lines of text start with "<" or ">" and the separator with "-". A digit in the first
        // column therefore marks one hunk. The check for an empty line must come first, as at(0)
        // needs a character.
        if (!line.isEmpty() && line.at(0) >= '0' && line.at(0) <= '9')
            ++hunks;
    }
    return hunks;
}

// Keeps the compare dialog's contents instead of running it.
class CompareEdit : public CodeEdit
{
public:
    // Its questions are answered by the members below.
    CompareEdit() { setQuestions(std::make_unique<Questions>(*this)); }

    // Copies what the tests look at while the dialog exists, and returns without running it, so no
    // modal loop waits for a user. With another kind of dialog it stops at the check, and the
    // members keep their starting values.
    void runCompareDialog(QDialog &dialog)
    {
        auto *diff = qobject_cast<DiffDialog *>(&dialog);
        QVERIFY(diff);
        caption = dialog.windowTitle();
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels.append(label->text());
        left = diff->display()->leftLines();
        right = diff->display()->rightLines();
        differences = diff->display()->differenceCount();
        modal = dialog.isModal();
    }
    QString caption;
    QStringList labels;
    QStringList left;
    QStringList right;
    // No real count is negative, so a test that expects 0 differences fails if the dialog was
    // never reached.
    int differences = -1;
    bool modal = false;

private:
    // The editor asks its questions through this object. It is handed over as a unique_ptr in the
    // constructor and refers back to its owner, so it must not be used after the editor is gone.
    struct Questions : CodeEditQuestions
    {
        explicit Questions(CompareEdit &edit) : CodeEditQuestions(&edit), edit(edit) {}
        void runCompareDialog(QDialog &dialog) override { edit.runCompareDialog(dialog); }
        // Refers to the derived class, as the base's editor pointer would not give access to
        // runCompareDialog().
        CompareEdit &edit;
    };
};

// Stands in for the program around the editor: it knows a single project file and at most one open
// editor, and writes down syntax checks instead of running them. It is the current host from
// construction to destruction, so only one should exist at a time, and it has to be there before
// an editor is asked about its project.
class ProjectHost : public EditorHost
{
public:
    explicit ProjectHost(CodeEdit *open = nullptr) : open(open) { setEditorHost(this); }
    // Clears the host and does not bring back an earlier one.
    ~ProjectHost() override { setEditorHost(nullptr); }
    ProjectElement *elementForFile(const Path &path) override
    {
        // Compares the name only, so a main.c in any temporary folder belongs to the project, and
        // other.c beside it does not.
        return path.fileName() == QLatin1String("main.c") ? &element : nullptr;
    }
    bool canCheckSyntax(ProjectElement *asked) override { return asked == &element; }
    void runSyntaxChecker(ProjectElement *asked) override
    {
        // An element other than the project's own leaves a different entry, so a wrong one shows
        // in the list instead of passing unseen.
        calls.append(asked == &element ? QStringLiteral("check main.c") : QStringLiteral("check other"));
    }
    CodeEdit *findEditor(const Path &path) override
    {
        return open && open->path() == path ? open : nullptr;
    }
    // Told apart by its address, here and in the methods above, so it has to stay the same object
    // for as long as the host lives.
    ProjectElement element{nullptr, nullptr, QStringLiteral("main.c")};
    CodeEdit *open;
    QStringList calls;
};

} // namespace

class SyntaxCompareTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The XML checker's verdict equals xmllint's, except for the entity of
    // HTML that no document declares: xmllint rejects such a file, the
    // checker takes the reference as text (HTML files hold them).
    void xmlVerdicts_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("xmllintDiffers");
        // The stream operator of a Qt Test row turns a character literal into a QString, so "xml"
        // fits a QString column. The byte column gets no such help and needs the QByteArray
        // written out.
        QTest::newRow("empty document") << "xml" << QByteArray() << false;
        QTest::newRow("well formed") << "xml" << QByteArray("<a x=\"1\"><b/>text</a>\n") << false;
        QTest::newRow("unclosed tag") << "xml" << QByteArray("<root>\n  <a>\n    <b>\n</root>\n") << false;
        QTest::newRow("mismatched tags") << "xml" << QByteArray("<a><b></a></b>\n") << false;
        QTest::newRow("second root") << "xml" << QByteArray("<a/>\n<b/>\n") << false;
        // The entity x is declared in the document itself, &amp; is built into XML and &#65; is a
        // character reference, so none of the three may be reported.
        QTest::newRow("declared entity") << "xml"
                                         << QByteArray("<!DOCTYPE a [<!ENTITY x \"y\">]>\n<a>&x;&amp;&#65;</a>\n")
                                         << false;
        // The checker lets the reference pass but still finds the unclosed <b>, so both reject the
        // text, if for different reasons.
        QTest::newRow("undeclared entity outside HTML is still an error after a bad tag")
            << "xml" << QByteArray("<a>&nbsp;<b></a>\n") << false;
        QTest::newRow("&nbsp; in an .html file: valid here, rejected by xmllint")
            << "html" << QByteArray("<html><body>a&nbsp;b&middot;c</body></html>\n") << true;
    }
    void xmlVerdicts()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, text);
        QFETCH(bool, xmllintDiffers);
        // An empty path means the program was not found, and the test ends before it compares
        // anything.
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        if (xmllint.isEmpty())
            return;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.") + extension);
        writeBytes(path, text);
        CodeSyntaxXMLChecker checker;
        QString message;
        // The checker gets the text from memory while xmllint reads the file, both from the same
        // bytes. The line and column are not wanted here, so null is passed for them.
        const bool valid = checker.check(QString::fromUtf8(text), &message, nullptr, nullptr, 0);
        // Comparing two bools with != turns the verdict around when the row says the two differ:
        // for the .html row xmllint gives false, false != true is true, and the checker has to
        // accept.
        QCOMPARE(valid, xmllintAccepts(xmllint, path) != xmllintDiffers);
        if (valid)
            QCOMPARE(message, QStringLiteral("Valid Syntax"));
        else
            QVERIFY(!message.isEmpty());
    }

    // The references go, the positions stay.
    void blankedReferencesKeepPositions()
    {
        // The six characters of "&nbsp;" become six spaces, so "b" stays at column 7 and an error
        // found in the blanked text has the right column in the original. "&lt;" and the numeric
        // reference need no declaration and stay.
        QCOMPARE(blankUndeclaredEntityReferences(QStringLiteral("a&nbsp;b&lt;&#160;")),
                 QStringLiteral("a      b&lt;&#160;"));
    }

    void namespaceOptions_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("namespaces");
        QTest::newRow("0") << 0 << false;
        // 14 and 15 differ in the lowest bit alone, and that is enough to turn namespaces on.
        QTest::newRow("14") << 14 << false;
        QTest::newRow("15") << 15 << true;
        QTest::newRow("31") << 31 << true;
    }
    void namespaceOptions()
    {
        QFETCH(int, options);
        QFETCH(bool, namespaces);
        CodeSyntaxXMLChecker checker(options);
        QCOMPARE(checker.processesNamespaces(), namespaces);
        // Built without options, so whatever it does comes from the options passed to check().
        CodeSyntaxXMLChecker later;
        // An undeclared prefix is an error only with namespaces processed.
        const bool valid = later.check(QStringLiteral("<p:a/>"), nullptr, nullptr, nullptr, options);
        // With 0 passed to check() the checker stays as it was built, without namespaces. With 15
        // the prefix p in "<p:a/>" is undeclared and the text is rejected; with 14 the name is
        // taken as a whole and the text is valid.
        QCOMPARE(later.processesNamespaces(), options != 0 && namespaces);
        QCOMPARE(valid, !(options != 0 && namespaces));
    }

    // The editor's command: the message, or the error with the caret on
    // the reported line and column (both from 1).
    void checkSyntaxCommand()
    {
        editortest::TemporarySettings settings;
        // Registered before the path is set, because right after that the editor is expected to
        // have a checker for the .xml file.
        registerXmlSyntaxChecker();
        CodeEdit editor;
        editor.setPath(Path(QStringLiteral("/tmp/doc.xml")), false);
        QVERIFY(editor.syntaxChecker());
        QVERIFY(editor.canCheckSyntax());
        QSignalSpy messages(&editor, &CodeEdit::message);
        QSignalSpy errors(&editor, &CodeEdit::error);
        inspect(editor).buffer().setLines({QStringLiteral("<a>"), QStringLiteral("  <b/>"), QStringLiteral("</a>")});
        // Away from the start of the document, so that a caret moved by a successful check would
        // show.
        editor.setCaretPosition({1, 3});
        editor.checkSyntax();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("No syntax errors detected"));
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(1, 3));
        const QString broken = QStringLiteral("<root>\n  <a>\n    <b>\n</root>");
        inspect(editor).buffer().setLines(broken.split(QLatin1Char('\n')));
        QString message;
        int line = 0;
        int column = 0;
        // Asks the checker directly for the expected message and place, so the test does not
        // depend on the wording of the XML reader.
        CodeSyntaxXMLChecker().check(broken, &message, &line, &column, 0);
        editor.checkSyntax();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Syntax error: ") + message);
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(line - 1, column - 1));
        // The comparison above holds for any place the two agree on. This one also demands that it
        // is near the fault: <b> is opened on the third line and the wrong closing tag follows on
        // the fourth.
        QVERIFY(inspect(editor).caret().position().line >= 2);
        // An empty document has no root element.
        inspect(editor).buffer().setLines({QString()});
        // The error count goes from 1 to 2, so an empty document is reported and not passed over.
        editor.checkSyntax();
        QCOMPARE(errors.size(), 2);
    }

    // A C file of the solution is saved, then handed to the build tool; a
    // file outside it is neither.
    void solutionFileSavesFirst()
    {
        editortest::TemporarySettings settings;
        // Must exist before the editor is asked whether it can check syntax, as the answer for a C
        // file comes from the host.
        ProjectHost host;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("main.c"));
        writeBytes(path, "int a;\n");
        CodeEdit editor;
        QVERIFY(editor.load(Path(path)));
        QVERIFY(editor.canCheckSyntax());
        editor.insertText(QStringLiteral("static "));
        // Written into the host's own list, so that the save and the check appear in the order
        // they happened.
        connect(&editor, &CodeEdit::saved, this, [&host] { host.calls.append(QStringLiteral("saved")); });
        editor.checkSyntax();
        QCOMPARE(host.calls, (QStringList{"saved", "check main.c"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read back from the disk, to show that the build tool would see the edit and not the old
        // text.
        QCOMPARE(file.readAll(), QByteArray("static int a;\n"));
        CodeEdit other;
        other.setPath(Path(folder.filePath(QStringLiteral("other.c"))), false);
        // The host gives no element for other.c, so there is nothing to hand to the build tool,
        // and checkSyntax() below adds no entry.
        QVERIFY(!other.canCheckSyntax());
        other.checkSyntax();
        QCOMPARE(host.calls.size(), 2);
    }

    void compareToDisk_data()
    {
        QTest::addColumn<QByteArray>("disk");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("edits");
        QTest::newRow("LF file ending in a line feed, unchanged") << QByteArray("a\nb\nc\n") << "" << 0;
        // The length is given because the bytes contain zeros, at which a plain literal would end.
        // The literal is split after the byte order mark because "a" is a hex digit and would be
        // read as part of the escape before it.
        QTest::newRow("UTF-16 file, unchanged")
            << QByteArray("\xff\xfe" "a\0\xe9\0\n\0b\0", 10) << "" << 0;
        QTest::newRow("three edits far apart") << QByteArray() << "" << 3;
    }
    void compareToDisk()
    {
        QFETCH(QByteArray, disk);
        QFETCH(QString, codec);
        QFETCH(int, edits);
        editortest::TemporarySettings settings;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("f.txt"));
        // An empty column does not mean an empty file here: it asks for sixty numbered lines,
        // enough to keep the three edits apart.
        if (disk.isEmpty()) {
            for (int n = 0; n < 60; ++n)
                disk += "line " + QByteArray::number(n) + '\n';
        }
        writeBytes(path, disk);
        CompareEdit editor;
        QVERIFY(editor.load(Path(path)));
        if (edits) {
            editor.setCaretPosition({5, 0});
            editor.insertText(QStringLiteral("changed "));
            editor.setCaretPosition({30, 0});
            editor.insertText(QStringLiteral("new line\n"));
            editor.setSelection({{50, 0}, {51, 0}}, true);
            editor.deleteSelection();
        }
        editor.compareToDisk();
        QCOMPARE(editor.caption, QStringLiteral("File Difference"));
        QVERIFY(editor.labels.contains(QStringLiteral("Comparing editor copy of f.txt and disk copy")));
        QVERIFY(editor.labels.contains(QStringLiteral("f.txt (in editor)")));
        QVERIFY(editor.labels.contains(QStringLiteral("f.txt (on disk)")));
        QVERIFY(editor.modal);
        // Taken from the buffer, not from the file, so the left side has to show the edits that
        // were not saved.
        QStringList own;
        for (const auto &line : inspect(editor).buffer().lines)
            own.append(line->text);
        QCOMPARE(editor.left, own);
        QCOMPARE(editor.right, readTextFileLines(path));
        if (edits == 0) {
            // The final line feed and the UTF-16 encoding must not count as differences when
            // nothing was edited.
            QCOMPARE(editor.differences, 0);
            return;
        }
        const QString diff = testrequire::requireProgram(QStringLiteral("diff"), QStringLiteral("diffutils"));
        if (diff.isEmpty())
            return;
        const QString copy = folder.filePath(QStringLiteral("editor.txt"));
        // The editor keeps an empty last line for a final line feed, so joining the lines gives
        // that line feed back. Without it diff would report one more hunk at the end.
        writeBytes(copy, own.join(QLatin1Char('\n')).toUtf8());
        // Each edit is one hunk, three in all: a changed line (6c6), a line only the editor has
        // (31d30) and a line only the disk has (50a50).
        QCOMPARE(editor.differences, diffHunks(diff, copy, path));
    }

    // An untitled document: the disk side is empty.
    void missingFileGivesEmptyRightSide()
    {
        editortest::TemporarySettings settings;
        CompareEdit editor;
        editor.setPath(Path(QStringLiteral("/nonexistent/dir/g.c")), false);
        inspect(editor).buffer().setLines({QStringLiteral("x"), QStringLiteral("y")});
        editor.compareToDisk();
        QVERIFY(editor.right.isEmpty());
        QCOMPARE(editor.left, (QStringList{"x", "y"}));
        // Two lines without a counterpart make one difference, so the count is of runs of lines,
        // not of lines.
        QCOMPARE(editor.differences, 1);
    }

    void documentReader()
    {
        editortest::TemporarySettings settings;
        QTemporaryDir folder;
        const QString openPath = folder.filePath(QStringLiteral("open.txt"));
        writeBytes(openPath, "one\ntwo\n");
        CodeEdit open;
        QVERIFY(open.load(Path(openPath)));
        open.setCaretPosition({0, 0});
        // The edit is not saved, so the text tells whether the reader took the lines from the
        // editor or from the disk.
        open.insertText(QStringLiteral("edited "));
        // Hands out the open editor by its path, which is how a reader given only a path comes to
        // use it.
        ProjectHost host(&open);
        // Reads until readLine() returns false. This uses the reader up, so each one is read only
        // once below.
        auto readAll = [](CodeEditDocumentReader &reader) {
            QStringList lines;
            QString line;
            while (reader.readLine(line))
                lines.append(line);
            return lines;
        };
        CodeEditDocumentReader fromEditor{Path(openPath)};
        QCOMPARE(fromEditor.editor(), &open);
        // The final line feed of the document gives an empty third line, as in the editor's
        // buffer. The file read next has no final line feed and gives just its two lines.
        QCOMPARE(readAll(fromEditor), (QStringList{"edited one", "two", ""}));
        // A file in UTF-16 is read in its encoding.
        const QString utf16 = folder.filePath(QStringLiteral("wide.txt"));
        writeBytes(utf16, QByteArray("\xff\xfe" "c\0\xe9\0\n\0d\0", 10));
        CodeEditDocumentReader fromFile{Path(utf16)};
        QVERIFY(!fromFile.editor());
        QCOMPARE(readAll(fromFile), (QStringList{QStringLiteral("c\u00e9"), QStringLiteral("d")}));
        CodeEditDocumentReader missing{Path(folder.filePath(QStringLiteral("none.txt")))};
        // A file that does not exist reads as one without lines.
        QCOMPARE(readAll(missing), QStringList());
        // The tab size of the file's language mode, as the editor of it has.
        QCOMPARE(fromFile.tabSize(), inspect(open).fields().options.tabSize);
        // The cast picks the constructor that takes an editor. Without an editor there are no
        // lines, and the tab size falls back to 8.
        CodeEditDocumentReader nothing(static_cast<CodeEdit *>(nullptr));
        QCOMPARE(readAll(nothing), QStringList());
        QCOMPARE(nothing.tabSize(), 8);
    }

    void markup()
    {
        editortest::TemporarySettings settings;
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("say hello now")});
        editor.setSelection({{0, 4}, {0, 9}}, true);
        editor.setCaretPosition({0, 9});
        editor.bold();
        // The tags go around the selected columns 4 to 9, and the undo that follows has to take
        // both out in one step.
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("say <b>hello</b> now"));
        editor.undo();
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("say hello now"));
        editor.clearSelection();
        editor.setCaretPosition({0, 6});
        // Nothing is selected now, so the command takes the word around the caret: column 6 lies
        // inside "hello".
        editor.heading2();
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("say <h2>hello</h2> now"));
        inspect(editor).buffer().setLines({QStringLiteral("a   b")});
        editor.clearSelection();
        editor.setCaretPosition({0, 2});
        // The caret is between spaces and touches no word, so an empty pair goes in at column 2.
        // The caret lands between the tags, at 2 + 4 = 6, ready for typing.
        editor.listItem();
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("a <li></li>  b"));
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(0, 6));
        // The rule keeps the selected text and goes in at the caret.
        inspect(editor).buffer().setLines({QStringLiteral("keep this")});
        editor.setSelection({{0, 0}, {0, 4}}, true);
        editor.setCaretPosition({0, 4});
        // Unlike the paired tags, this one does not wrap the selection. It also has to end the
        // selection, so that the next typed key does not replace "keep".
        editor.horizontalLine();
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("keep<hr/> this"));
        QVERIFY(!editor.hasSelection());
    }

    void quickCodeEdit_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("plain") << int(Qt::NoModifier);
        QTest::newRow("Shift") << int(Qt::ShiftModifier);
        QTest::newRow("Control") << int(Qt::ControlModifier);
    }
    void quickCodeEdit()
    {
        QFETCH(int, modifiers);
        editortest::TemporarySettings settings;
        QDialog dialog;
        auto *editor = new QuickCodeEdit(&dialog, &dialog);
        inspect(editor).buffer().setLines({QStringLiteral("abc")});
        editor->setReadOnly(Edit::NeverEditable, true);
        dialog.show();
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // Space closes the dialog with or without a modifier. The check below makes sure it is not
        // typed into the text as well.
        QTest::keyClick(editor, Qt::Key_Space, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("abc"));
        // Editing keys change nothing; movement still works.
        QTest::keyClick(editor, Qt::Key_Right);
        // Delete and a letter would both alter "abc" in an editable editor. The caret at 1
        // afterwards comes from the Right key alone.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_X);
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QStringLiteral("abc"));
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(0, 1));
        // A right click shows no menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(80, 5), editor->mapToGlobal(QPoint(80, 5)));
        QApplication::sendEvent(editor, &event);
        // An accepted event goes no further; an ignored one would be passed on to the parent
        // dialog.
        QVERIFY(event.isAccepted());
        QVERIFY(!QApplication::activePopupWidget());
        // The menu must not even be created, which is more than its not being visible.
        QVERIFY(!inspect(editor).tools().contextMenu);
    }
};

TESSARY_GUI_TEST_MAIN(SyntaxCompareTest)
#include "tst_syntaxcompare.moc"

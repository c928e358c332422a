/*
 * Drives a whole studio window to check its bookkeeping of editors and its reading of text files.
 * Editors are added directly or opened from files in a temporary directory, then looked up by
 * path, suffix or kind, and their signals are followed to the status bar and to observers.
 * Observers and tip sources are found by name through LaterObjects, a process-wide registry, so a
 * stack object registered there is replaced by nullptr before its function ends. ProxyAction's
 * target is shared in the same way and is reset too. Where a function has a window, the settings
 * object is created first and so outlives it.
 */
#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/editobserver.h"
#include "framework/documents/editortipsources.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/qundowidget.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/menus/qtxpopupmenu.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QToolButton>

namespace {

// An Outline window that follows only the end of edits: the other
// observations keep their defaults.
class PartialOutline : public QObject, public EditObserver
{
public:
    // Compared with 1 after a single finished() signal, so an editor connected twice would show up
    // here as 2.
    int finished = 0;
    void editorSaved(Edit *) override {}
    void editingFinished(Edit *) override { ++finished; }
};

// The Breakpoints window and the Build log as margin-tip sources.
class TipSources : public QObject, public BreakpointTipSource, public BuildMessageSource
{
public:
    QMap<int, QString> breakpoints;
    QMap<int, QStringList> messages;
    // The path is ignored, so an editor without a file gets tips too. A line without an entry
    // yields an empty string, which stands for "no tip here".
    QString breakpointTip(const Path &, int line) const override { return breakpoints.value(line); }
    QStringList messagesAt(const Path &, int line) const override { return messages.value(line); }
};

} // namespace

class TestEditorRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Emits the editor's signals by hand after addEditor() and counts what arrives. Exact counts
    // matter: a connection made twice passes a "did it arrive" check but not a comparison with 1.
    void addEditorConnectsOnceAndPlaces()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PartialOutline outline;
        LaterObjects::instance().registerObject(QStringLiteral("OutlineWindow"), &outline);
        // A string-based connect with a misspelt signal or slot compiles and merely warns at run
        // time. From here on such a warning fails the test, so this has to stand before the editor
        // is created and added.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect|No such (signal|slot)")));
        auto *editor = new CodeEdit(&window);
        window.addEditor(editor, nullptr);
        QCOMPARE(window.codeEditors(), QList<CodeEdit *>{editor});
        QCOMPARE(window.mainWindowGroup()->activeWidget(), editor);
        // Focus arrives through the event loop, so the comparison is retried instead of made once.
        QTRY_COMPARE(QApplication::focusWidget(), editor);

        // An editor's message reaches the status bar too.
        Q_EMIT editor->message(QStringLiteral("Saved main.c"));
        QCOMPARE(window.studioStatusBar()->messageText(), QStringLiteral("Saved main.c"));
        Q_EMIT editor->error(QStringLiteral("Cannot save"));
        QCOMPARE(window.studioStatusBar()->messageText(), QStringLiteral("Cannot save"));
        Q_EMIT editor->finished();
        QCOMPARE(outline.finished, 1);
        QCOMPARE(window.editInfoUpdates, 1);
        // The spy starts here, after addEditor(), so line counts announced while the editor was
        // being set up are not included.
        QSignalSpy lines(&window, &StudioWindow::fileLinesChanged);
        Q_EMIT editor->numberOfLinesChanged(1, 1);
        QCOMPARE(lines.size(), 1);

        // A plain delete without a turn of the event loop: the window has to drop its pointer
        // during the destructor, or codeEditors() would hand out a dangling one.
        delete editor;
        QVERIFY(window.codeEditors().isEmpty());
        // The outline lives on this function's stack. Taking it out of the registry keeps later
        // lookups from reaching a destroyed object.
        LaterObjects::instance().registerObject(QStringLiteral("OutlineWindow"), nullptr);
    }

    void editorDeletionRaisesGeneration()
    {
        StudioSettings settings;
        TestStudioWindow window;
        const int before = window.editorGeneration();
        // The editor is created and deleted without addEditor(). The number rises by exactly one
        // over both steps, so code that remembers it can tell that an editor has gone, even an
        // unregistered one.
        delete new CodeEdit(&window);
        QCOMPARE(window.editorGeneration(), before + 1);
    }

    void findEditorThroughSymbolicLink()
    {
        StudioSettings settings;
        QTemporaryDir directory;
        TestStudioWindow window;
        const Path target = writeTestFile(directory, QStringLiteral("target.c"), "int t;\n");
        const QString link = directory.filePath(QStringLiteral("link.c"));
        // QFile::link() makes the second name point to the first. The editor is opened under
        // link.c and searched for as target.c, so comparing the two paths as text would not find
        // it.
        QVERIFY(QFile::link(target.toString(), link));
        CodeEdit *editor = window.openTextFile(Path(link), 0);
        QVERIFY(editor);
        QCOMPARE(window.findEditor(target), static_cast<Edit *>(editor));
        QCOMPARE(window.findEditor(Path(directory.filePath(QStringLiteral("none.c")))), nullptr);
    }

    void fileTextLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // CR LF counts as one line end, and a lone CR or LF as one each. The text ends with a line
        // end, so an empty fourth entry follows "c"; the next row has no final line end and gets
        // no such entry.
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\rc\n")
                                         << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                        QStringLiteral("c"), QString()};
        QTest::newRow("no final line end") << QByteArray("x\ny") << QStringList{QStringLiteral("x"),
                                                                                QStringLiteral("y")};
        // The length is given because the bytes contain zeros, at which a plain C string would
        // stop. The literal is split after \xFE since the letter a would otherwise be read as
        // another hex digit. Eight bytes make four units: the mark, "a", a line feed and U+00E9;
        // the mark does not appear in the lines.
        QTest::newRow("UTF-16 with mark") << QByteArray("\xFF\xFE" "a\0\n\0\xE9\0", 8)
                                          << QStringList{QStringLiteral("a"), QString(QChar(0xE9))};
        QTest::newRow("UTF-8") << QByteArray("\xC3\xA9t\xC3\xA9") << QStringList{QStringLiteral("\u00e9t\u00e9")};
        // 0xE9 opens a three-byte sequence in UTF-8, but "t" cannot continue one. The bytes are
        // therefore invalid as UTF-8 and are taken one by one as Latin-1.
        QTest::newRow("Latin-1 fallback") << QByteArray("\xE9t\xE9")
                                          << QStringList{QStringLiteral("\u00e9t\u00e9")};
    }

    void fileTextLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        StudioSettings settings;
        QTemporaryDir directory;
        TestStudioWindow window;
        const Path path = writeTestFile(directory, QStringLiteral("lines.txt"), bytes);
        // The old entry proves that the list is replaced and not appended to.
        QStringList read{QStringLiteral("stale")};
        // A null result means that no editor has the file open and that the lines were read from
        // the disk.
        QCOMPARE(window.fileTextLines(path, read), nullptr);
        QCOMPARE(read, lines);
    }

    // The return value and the list exclude each other. A missing file gives null and an empty
    // list; an open file gives its editor and an empty list, so the caller has to take the text
    // from the editor. fileLines() hides that difference and returns the lines for the open file
    // as well.
    void fileTextLinesOfOpenOrMissingFile()
    {
        StudioSettings settings;
        QTemporaryDir directory;
        TestStudioWindow window;
        QStringList read{QStringLiteral("stale")};
        QCOMPARE(window.fileTextLines(Path(directory.filePath(QStringLiteral("missing"))), read), nullptr);
        QVERIFY(read.isEmpty());
        const Path path = writeTestFile(directory, QStringLiteral("open.c"), "one\ntwo\n");
        CodeEdit *editor = window.openTextFile(path, 0);
        QCOMPARE(window.fileTextLines(path, read), editor);
        QVERIFY(read.isEmpty());
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        QCOMPARE(window.fileLines(path), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QString()}));
    }

    void fileCodecName()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // No such file is created: the answer comes from the project tree, not from the disk.
        const Path path(QStringLiteral("/w/p/latin.c"));
        QCOMPARE(window.fileCodecName(path), QStringLiteral("Default"));

        SolutionTree tree;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        // The file element holds just "latin.c"; this directory is what makes it match
        // /w/p/latin.c.
        tree.set(project, commonConfiguration, QStringLiteral("project_directory"), QStringLiteral("/w/p"));
        ProjectElement *file = tree.add(project, QStringLiteral("file"));
        file->setFileName(QStringLiteral("latin.c"));
        tree.set(file, commonConfiguration, QStringLiteral("file_codec"), QStringLiteral("ISO-8859-1"));
        tree.system.refreshSolution();
        window.useProjectSystem(&tree.system);
        QCOMPARE(window.fileCodecName(path), QStringLiteral("ISO-8859-1"));
        // A file in the project's directory without an element of its own gets the default: the
        // codec belongs to the file element, not to the folder.
        QCOMPARE(window.fileCodecName(Path(QStringLiteral("/w/p/other.c"))), QStringLiteral("Default"));
        // The tree is declared after the window and is therefore destroyed before it, so the
        // window has to let go of the project system first.
        window.useProjectSystem(nullptr);
    }

    void isTextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        // Control bytes are judged one by one: 0x1A at the end is accepted, as are tab and form
        // feed below, while the escape byte 0x1B makes the file binary.
        QTest::newRow("end-of-file mark") << QByteArray("text\r\n\x1A") << true;
        QTest::newRow("zero byte") << QByteArray("te\0xt", 5) << false;
        QTest::newRow("UTF-8 letters") << QByteArray("gr\xC3\xBC\xC3\x9F" "e\n") << true;
        // These bytes begin with the same FF FE that fileTextLines() accepts as a UTF-16 mark, yet
        // this check does not count the file as text.
        QTest::newRow("invalid high bytes") << QByteArray("\xFF\xFE\xFD") << false;
        QTest::newRow("tab and form feed") << QByteArray("a\tb\f") << true;
        QTest::newRow("escape") << QByteArray("a\x1B[0m") << false;
        // The check looks at the first 8 KiB only: a large file is not read
        // to its end for the answer.
        QTest::newRow("a zero byte past the bytes looked at") << QByteArray(8192, 'a') + QByteArray(1, '\0') << true;
        // The zero stands at offset 8191, the last of the 8192 bytes looked at. One byte further,
        // as in the row before, it goes unseen.
        QTest::newRow("a zero byte just inside them") << QByteArray(8191, 'a') + QByteArray(1, '\0') << false;
        // A letter the end of those bytes cuts in two is no invalid byte.
        QTest::newRow("a UTF-8 letter cut where the look ends")
            << QByteArray(8191, 'a') + QByteArray("\xC3\xBC") << true;
        // E2 and 82 fill offsets 8190 and 8191 and AC falls outside, so a sequence may lack its
        // last byte at the cut.
        QTest::newRow("a three-byte letter cut after two")
            << QByteArray(8190, 'a') + QByteArray("\xE2\x82\xAC") << true;
        // 0xFF cannot begin a UTF-8 letter, so the allowance for a letter cut in two must not
        // excuse it at offset 8191.
        QTest::newRow("an invalid byte at the end of the look") << QByteArray(8191, 'a') + QByteArray("\xFF\xFF")
                                                                << false;
    }

    void isTextFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        QTemporaryDir directory;
        QCOMPARE(StudioWindow::isTextFile(writeTestFile(directory, QStringLiteral("f"), bytes)), text);
        // A missing file counts as text, so a caller cannot use this answer to learn whether the
        // file exists.
        QVERIFY(StudioWindow::isTextFile(Path(directory.filePath(QStringLiteral("missing")))));
    }

    // What is no regular file is not looked into, and counts as text: the
    // check opens nothing that blocks or acts (a pipe with no writer, a
    // device) and answers at once.
    void isTextFileOfNoRegularFile_data()
    {
        QTest::addColumn<QString>("stands");
        QTest::newRow("a pipe with no writer") << "pipe";
        QTest::newRow("a link to /dev/zero") << "device link";
        QTest::newRow("a folder") << "folder";
    }

    void isTextFileOfNoRegularFile()
    {
        QFETCH(QString, stands);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("f"));
        // Opening a pipe for reading blocks until a writer appears, so a check that opened it
        // would hang here instead of failing.
        if (stands == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (stands == QLatin1String("device link"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            QVERIFY(QDir().mkdir(path));
        // The link is the telling case: reading /dev/zero would deliver zero bytes, which make a
        // file binary, so "text" shows that the target was not read.
        QVERIFY(StudioWindow::isTextFile(Path(path)));
    }

    // The suffix is compared with regard to case. The lookup by kind accepts a bare file name for
    // an editor opened under a full path, but the kind has to match as well: the same editor's own
    // path with kind 2 finds nothing.
    void suffixAndKindLookups()
    {
        StudioSettings settings;
        QTemporaryDir directory;
        TestStudioWindow window;
        CodeEdit *editor = window.openTextFile(writeTestFile(directory, QStringLiteral("main.c"), "x\n"), 0);
        QCOMPARE(window.findCodeEditBySuffix(QStringLiteral("/main.c")), editor);
        QCOMPARE(window.findCodeEditBySuffix(QStringLiteral("/MAIN.C")), nullptr);
        QCOMPARE(window.findCodeEditByKind(Path(QStringLiteral("main.c")), 0), editor);
        QCOMPARE(window.findCodeEditByKind(editor->path(), 2), nullptr);
        QCOMPARE(window.findCodeEdit(editor->path(), 0), editor);
    }

    void marginTipPrefersBreakpoint()
    {
        StudioSettings settings;
        TestStudioWindow window;
        TipSources sources;
        sources.breakpoints.insert(5, QStringLiteral("Breakpoint at main.c:5"));
        sources.messages.insert(5, {QStringLiteral("warning: unused")});
        sources.messages.insert(7, {QStringLiteral("error: one"), QStringLiteral("error: two")});
        LaterObjects::instance().registerObject(QStringLiteral("BreakpointsWindow"), &sources);
        LaterObjects::instance().registerObject(QStringLiteral("BuildLog"), &sources);
        auto *editor = new CodeEdit(&window);
        window.marginTipRequested(editor, 4);
        QCOMPARE(inspect(editor).fields().tipText, QStringLiteral("Breakpoint at main.c:5"));
        // Emptied so that the next comparison cannot pass on text left from the first request.
        inspect(editor).fields().tipText.clear();
        window.marginTipRequested(editor, 6);
        QCOMPARE(inspect(editor).fields().tipText, QStringLiteral("error: one\nerror: two"));
        // Key 9 has no entry in either map. The request then leaves the editor's tip text as it
        // was and does not clear it.
        window.marginTipRequested(editor, 8);
        QCOMPARE(inspect(editor).fields().tipText, QStringLiteral("error: one\nerror: two"));
        // Nothing is compared afterwards: the request has to return without touching the null
        // editor.
        window.marginTipRequested(nullptr, 4);
        LaterObjects::instance().registerObject(QStringLiteral("BreakpointsWindow"), nullptr);
        LaterObjects::instance().registerObject(QStringLiteral("BuildLog"), nullptr);
    }

    void undoListUndoesUpToTheChosenRow()
    {
        StudioSettings settings;
        TestStudioWindow window;
        auto *editor = new CodeEdit(&window);
        window.addEditor(editor, nullptr);
        // Four steps: cut, paste, delete, indent (the kinds name them).
        for (const int kind : {1, 2, 3, 6}) {
            // Each transaction becomes one undo step, and its kind supplies the text of the row in
            // the list.
            editor->beginTransaction(0, kind);
            editor->insertTextAt(CodeEditBufferPosition(0, 0), QStringLiteral("x"), true);
            editor->endTransaction();
        }
        // The undo list is filled for the current target, so it has to be set before the menu is
        // about to show.
        ProxyAction::setTarget(editor);
        // The qualified name calls StudioWindow's own function directly, without virtual dispatch
        // to an override in the test window.
        window.StudioWindow::undoMenuAboutToShow();
        auto *button = window.findChild<QToolButton *>(QStringLiteral("EditUndoMultiple"));
        QVERIFY(button && button->menu());
        auto *box = button->menu()->findChild<QUndoWidget *>();
        QVERIFY(box);
        QCOMPARE(box->verb(), QStringLiteral("Undo"));
        QCOMPARE(box->label()->text(), QStringLiteral("Undo 1 Action"));
        QStringList rows;
        for (int row = 0; row < box->listBox()->count(); ++row)
            rows << box->listBox()->item(row)->text();
        // The newest step comes first, the reverse of the order in which the steps were made.
        QCOMPARE(rows, (QStringList{QStringLiteral("Indent"), QStringLiteral("Delete"), QStringLiteral("Paste"),
                                    QStringLiteral("Cut")}));
        // Choosing a row undoes it and the rows above it. Row 2 is "Paste", so Indent, Delete and
        // Paste are undone, three steps that move to the redo side, and Cut remains.
        Q_EMIT box->listBox()->selected(2);
        QCOMPARE(int(inspect(editor).document().undoHistory().undoSteps().size()), 1);
        QCOMPARE(int(inspect(editor).document().undoHistory().redoSteps().size()), 3);
        ProxyAction::setTarget(nullptr);
    }

    // A left-button release over a row selects it and closes the menu
    // holding the list; other buttons and empty space do nothing.
    void listReleaseSelectsAndClosesMenu()
    {
        QMenu menu;
        auto *box = new QUndoWidget(&menu, QStringLiteral("Redo"));
        for (const char *row : {"Cut", "Paste", "Delete"})
            box->listBox()->addItem(QLatin1String(row));
        menu.addAction(new QTx::SingleWidgetAction(box, &menu));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(box->label()->text(), QStringLiteral("Redo 1 Action"));
        QCOMPARE(box->listBox()->focusPolicy(), Qt::NoFocus);
        QSignalSpy selected(box->listBox(), &QMyListBox::selected);
        QWidget *viewport = box->listBox()->viewport();
        // The rectangle is in viewport coordinates, which is why the events go to the viewport. It
        // is taken after the menu is exposed, when the list has been laid out.
        const QPoint second = box->listBox()->visualItemRect(box->listBox()->item(1)).center();
        QTest::mouseRelease(viewport, Qt::RightButton, {}, second);
        // Two pixels above the lower edge lies below the third row, so this release hits no item.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(second.x(), viewport->height() - 2));
        QVERIFY(selected.isEmpty());
        QVERIFY(menu.isVisible());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, second);
        QCOMPARE(selected.size(), 1);
        // The signal carries the row's index counted from 0, here 1 for "Paste".
        QCOMPARE(selected.at(0).at(0).toInt(), 1);
        QTRY_VERIFY(!menu.isVisible());
    }
};

TESSARY_GUI_TEST_MAIN(TestEditorRegistry)
#include "tst_editorregistry.moc"

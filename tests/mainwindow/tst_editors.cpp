/*
 * Checks how the studio window opens, reuses, places and locates editors, which of them counts as
 * active, and what follows when one gets the focus. A typical function writes a file into a
 * temporary directory, hands its path to the window, and reads back the editor's caret, icon, area
 * or state. Some state outlives a single window: the ProxyAction target, which init() resets, the
 * file history, and the running number of untitled editors, which ties one function to the order
 * of the calls. A message box holds up the call that raises it, so its answer is prepared
 * beforehand.
 */
#include "editor/core/codeedit.h"
#include "help/historymanager.h"
#include "icons/images.h"
#include "framework/docking/hud.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "languageserver/protocolnames.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>


namespace {

// Records the heading and the text of the message box it answers.
class MessageAnswer : public guitest::ModalAnswer
{
public:
    MessageAnswer() : guitest::ModalAnswer(1) {}
    QString heading;

protected:
    // A modal widget of another class leaves both strings empty, so the comparisons in the test
    // fail instead of matching by accident. The text goes into the base class's m_text and is read
    // back through text().
    void record(QWidget *modal) override
    {
        if (auto *box = qobject_cast<StudioMessageBox *>(modal)) {
            m_text = box->text();
            heading = box->titleLabel()->text();
        }
    }
};

// Adds up the hits instead of counting records, so two openings give 2 whether the history keeps
// one record with two hits or two records with one each.
int totalHits(HistoryManager *history)
{
    int hits = 0;
    for (const Bookmark &record : history->items({}, -1))
        hits += record.hits();
    return hits;
}

// Text files in a temporary directory.
struct Files
{
    // Removed with its contents when the struct is destroyed. The functions declare Files before
    // the window, so the window and its editors go first, while their files still exist.
    QTemporaryDir directory;

    Path make(const QString &name, const QByteArray &content = "int a;\n")
    {
        return writeTestFile(directory, name, content);
    }
};

} // namespace

class TestEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this before each test function. The target is static, and a failed comparison
    // returns from a function before its own reset, which would leave a pointer to an editor
    // destroyed with its window.
    void init() { ProxyAction::setTarget(nullptr); }

    void openingTwiceGivesTheSameEditor()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        // The history is shared by the whole process. Without this, openings from elsewhere would
        // be added to the two hits expected below.
        fileHistory->clear();
        const Path path = files.make(QStringLiteral("a.c"));
        CodeEdit *first = window.openTextFile(path, 0);
        QVERIFY(first);
        // Created after the first load, so it would record just a second one. None may happen: a
        // reload would throw away unsaved text.
        QSignalSpy loads(first, &CodeEdit::loaded);
        CodeEdit *second = window.openTextFile(path, 0);
        QCOMPARE(second, first);
        QCOMPARE(loads.size(), 0);
        QCOMPARE(window.codeEditors().size(), 1);
        // The second call loaded nothing, yet it counts as a visit to the file.
        QCOMPARE(totalHits(fileHistory), 2);
    }

    // A path has at most one kind of editor. Opening it as text while a binary editor has it shows
    // a message, returns null, registers no code editor and moves the focus to the editor that is
    // there.
    void fileOpenInAnotherKindOfEditor()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        window.show();
        const Path path = files.make(QStringLiteral("image.bin"));
        auto *binary = new TestBinaryEdit(path);
        window.addEditor(binary, nullptr);
        auto *other = new QLineEdit;
        window.bottomLeftGroup()->addWidget(other, PageActiveWithFocus);
        // The focus is moved to another area first; otherwise the last comparison could hold
        // without openTextFile() having done anything.
        other->setFocus();

        // Has to exist before the call below, which does not return until its message box is
        // closed.
        MessageAnswer answer;
        QCOMPARE(window.openTextFile(path, 0), nullptr);
        QVERIFY(answer.answered());
        QCOMPARE(answer.heading, QStringLiteral("Cannot open image.bin"));
        QCOMPARE(answer.text(), QStringLiteral("The file is open in another type of editor.  Files can only be "
                                               "opened as\none type at a time. Close the existing editor and try "
                                               "again."));
        QCOMPARE(window.codeEditors().size(), 0);
        // The window's focus goes to the editor (the box took the
        // activation, which the platform may not hand back).
        QCOMPARE(window.focusWidget(), binary);
    }

    void closingEditorIsNotReused()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        const Path path = files.make(QStringLiteral("b.c"));
        CodeEdit *first = window.openTextFile(path, 0);
        QVERIFY(first);
        // Closing asks for a deletion that is carried out later, so the closed editor may still be
        // around when the same path is opened again. The lookup has to pass over it, or the caller
        // would get an editor that is about to vanish.
        first->close(true);
        CodeEdit *second = window.openTextFile(path, 0);
        QVERIFY(second && second != first);
    }

    void unloadableFileLeavesNoEditor()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        const Path missing(files.directory.filePath(QStringLiteral("missing.c")));
        // The editor reports the file it cannot read.
        MessageBoxAnswerQueue::clear();
        // The answer is queued ahead because the box comes up inside openTextFile(). The queue is
        // static, hence the clearing before and after.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QCOMPARE(window.openTextFile(missing, 0), nullptr);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't read file")});
        MessageBoxAnswerQueue::clear();
        QVERIFY(window.codeEditors().isEmpty());
        // No editor but the Disassembly window's view.
        QList<CodeEdit *> editors = window.findChildren<CodeEdit *>();
        editors.removeIf([](const CodeEdit *editor) { return editor->inherits("DisassemblyCodeEdit"); });
        // codeEditors() lists registered editors only. Searching the window's children as well
        // catches one that was created for the failed load and then left behind.
        QCOMPARE(editors.size(), 0);
    }

    // The given icon, else the type's, else the plain file icon.
    void iconOrder()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        QPixmap given(8, 8);
        given.fill(Qt::red);
        // The suffix .c has an icon of its own, so a red icon proves that the given one goes
        // first.
        CodeEdit *withGiven = window.openTextFile(files.make(QStringLiteral("given.c")), 0, QString(), given);
        QCOMPARE(withGiven->windowIcon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));

        const Path typed = files.make(QStringLiteral("typed.c"));
        FileType *type = window.fileTypes().fileType(typed, false);
        QVERIFY(type);
        CodeEdit *withType = window.openTextFile(typed, 0);
        // Pixmaps cannot be compared directly, so both are turned into images and compared by
        // their pixels.
        QCOMPARE(withType->windowIcon().pixmap(16, 16).toImage(), type->pixmap()->toImage());

        const Path plain = files.make(QStringLiteral("plain.unknownsuffix"));
        // Guards the last case: if the suffix belonged to a known type, the plain icon would not
        // be what is tested.
        QVERIFY(!window.fileTypes().fileType(plain, false));
        CodeEdit *withPlain = window.openTextFile(plain, 0);
        QCOMPARE(withPlain->windowIcon().pixmap(16, 16).toImage(), filePixmap()->toImage());
    }

    void writeStateIsForced()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        // The file in the temporary directory is an ordinary one written by the test itself, so
        // the read-only state comes from the argument and not from the disk.
        CodeEdit *editor = window.openTextFile(files.make(QStringLiteral("c.c")), Edit::NeverEditable);
        QCOMPARE(inspect(editor).fields().modState, Edit::NeverEditable);
        QVERIFY(editor->isReadOnly());
    }

    void editorGoesToTheGivenOrMainArea()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        CodeEdit *main = window.openTextFile(files.make(QStringLiteral("d.c")), 0);
        QCOMPARE(StudioWindow::windowGroupOf(main), window.mainWindowGroup());
        // The empty strings and pixmap merely fill the places before the area. With an area given,
        // the editor goes there and becomes its active page; without one, as above, it goes to the
        // main area.
        CodeEdit *bottom = window.openTextFile(files.make(QStringLiteral("e.c")), 0, QString(), QPixmap(),
                                               window.bottomLeftGroup());
        QCOMPARE(StudioWindow::windowGroupOf(bottom), window.bottomLeftGroup());
        QCOMPARE(window.bottomLeftGroup()->activeWidget(), bottom);
    }

    // The running number is shared by every template (the first test of
    // the process to make untitled editors starts it at 1).
    void untitledEditorsCountOn()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QStringList names;
        // %1 is replaced by the running number, so three calls give File1.txt to File3.txt.
        for (int i = 0; i < 3; ++i)
            names << window.newTextEditor(QStringLiteral("File%1.txt"))->path().toString();
        QCOMPARE(names, (QStringList{QStringLiteral("File1.txt"), QStringLiteral("File2.txt"),
                                     QStringLiteral("File3.txt")}));
        CodeEdit *script = window.newTextEditor(QStringLiteral("Script%1.js"));
        // The number goes on at 4 although the template is new. Making an untitled editor in an
        // earlier function would shift the numbers here.
        QCOMPARE(script->path().toString(), QStringLiteral("Script4.js"));
        QCOMPARE(script->windowIconText(), QStringLiteral("Script4.js"));
    }

    // The second argument is a column and the third a line, both counted from 1, while the caret
    // counts from 0. A line of 0 means "no place given": the file is opened or found and the caret
    // stays where it is.
    void locateTextEditor()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        QByteArray text;
        for (int i = 1; i <= 20; ++i)
            text += "line " + QByteArray::number(i) + " of the file\n";
        const Path path = files.make(QStringLiteral("long.c"), text);
        CodeEdit *editor = window.locateTextEditor(path, 0, 0);
        QCOMPARE(inspect(editor).caret().position().line, 0);
        QCOMPARE(inspect(editor).caret().position().column, 0);
        editor->setCaretPosition(CodeEditBufferPosition(3, 2));
        QCOMPARE(window.locateTextEditor(path, 7, 0), editor);
        QCOMPARE(inspect(editor).caret().position().line, 3);
        window.locateTextEditor(path, 5, 12);
        QCOMPARE(inspect(editor).caret().position().line, 11);
        QCOMPARE(inspect(editor).caret().position().column, 4);
    }

    void activeCodeEditOfMainArea()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CodeEdit *editor = window.openTextFile(files.make(QStringLiteral("f.c")), 0);
        HUD *frame = window.newFloatingFrame(&window);
        auto *floating = new QLineEdit;
        frame->middleGroup()->addWidget(floating, PageActiveWithFocus);
        frame->show();
        floating->activateWindow();
        floating->setFocus();
        // The frame is a window of its own, so activation and focus come through the event loop
        // and have to be waited for. The calls below need the focus to be outside the main area.
        QTRY_COMPARE(QApplication::focusWidget(), floating);
        // With the focus in a floating line edit, 1 lets the search fall back to the editor of the
        // main area, while 0 gives null.
        QCOMPARE(window.activeCodeEdit(1), editor);
        QCOMPARE(window.activeCodeEdit(0), nullptr);

        // The proxy target comes first.
        CodeEdit *other = window.openTextFile(files.make(QStringLiteral("g.c")), 0, QString(), QPixmap(),
                                              window.bottomLeftGroup());
        ProxyAction::setTarget(editor);
        // The other editor was opened last, in another area, and the argument is 0, yet the target
        // is returned.
        QCOMPARE(window.activeCodeEdit(0), editor);
        QCOMPARE(window.activeEditor(false), static_cast<Edit *>(editor));
        ProxyAction::setTarget(nullptr);
        Q_UNUSED(other);
    }

    void goToLocation()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        const Path path = files.make(QStringLiteral("h.c"), "a\nbb\nccc\ndddd\n");
        CodeEdit *editor = window.openTextFile(path, 0);
        LanguageServer::Position position;
        position.line = 2;
        position.character = 1;
        ProxyAction::setTarget(editor);
        // An empty address means the current editor, which is why the target has to be set first.
        QCOMPARE(window.goToLocation(position, QString()), editor);
        QCOMPARE(inspect(editor).caret().position().line, 2);
        QCOMPARE(inspect(editor).caret().position().column, 1);
        // With the target gone, the next call has to find its file by the address alone. That file
        // is not open yet, so it is opened on the way.
        ProxyAction::setTarget(nullptr);

        const Path other = files.make(QStringLiteral("i.c"), "x\ny\n");
        position.line = 1;
        position.character = 0;
        CodeEdit *opened = window.goToLocation(position, LanguageServer::pathToUri(other));
        QVERIFY(opened && opened != editor);
        QCOMPARE(opened->path(), other);
        QCOMPARE(inspect(opened).caret().position().line, 1);
    }

    // The project is switched when the state is 2 or 3 or the window is busy, and in addition the
    // setting is on, switching is allowed and exactly one project owns the file. The first three
    // rows meet this, and the other five each break one part of it.
    void editorFocusedSwitchesProjectOnlyWhenAllowed_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<bool>("switched");
        QTest::newRow("debugging") << 3 << false << true << true << true << true;
        QTest::newRow("running") << 2 << false << true << true << true << true;
        // State 0 alone does not switch, as the next row shows; being busy makes up for it.
        QTest::newRow("busy while idle") << 0 << true << true << true << true << true;
        QTest::newRow("idle") << 0 << false << true << true << true << false;
        QTest::newRow("building") << 1 << false << true << true << true << false;
        QTest::newRow("setting off") << 3 << false << false << true << true << false;
        QTest::newRow("switching not allowed") << 3 << false << true << false << true << false;
        QTest::newRow("no single owner") << 3 << false << true << true << false << false;
    }

    void editorFocusedSwitchesProjectOnlyWhenAllowed()
    {
        QFETCH(int, state);
        QFETCH(bool, busy);
        QFETCH(bool, setting);
        QFETCH(bool, allowed);
        QFETCH(bool, owned);
        QFETCH(bool, switched);
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        TestProjectWindow project;
        settings.set(QStringLiteral("Environment/Debugger/Switch Project"),
                     setting ? QStringLiteral("Yes") : QStringLiteral("No"));
        CodeEdit *editor = window.openTextFile(files.make(QStringLiteral("j.c")), 0);
        window.setState(state);
        window.busy = busy;
        window.setProjectSwitchAllowed(allowed);
        // Two owners leave it open which project is meant, so no switch may follow.
        window.owningProjects = owned ? 1 : 2;
        // Opening the editor may already have reported a focus or switched a project. Both lists
        // are emptied right before the call so that they hold its effects alone.
        window.switchedProjects.clear();
        project.focusedFiles.clear();
        window.editorFocused(editor);
        // The project window is told of the focused file in all rows, including those without a
        // switch.
        QCOMPARE(project.focusedFiles, QStringList{editor->path().toString()});
        QCOMPARE(window.switchedProjects.size(), switched ? 1 : 0);
    }

    void nothingWhileTheDisplayIsOff()
    {
        StudioSettings settings;
        Files files;
        TestStudioWindow window;
        TestProjectWindow project;
        CodeEdit *editor = window.openTextFile(files.make(QStringLiteral("k.c")), 0);
        // Emptied after the file is opened and before the display goes off, so an entry can come
        // only from the call to editorFocused() below.
        project.focusedFiles.clear();
        window.setDisplayEnabled(false);
        window.editorFocused(editor);
        QVERIFY(project.focusedFiles.isEmpty());
    }

    // One switch governs three things: the window's repainting and the recording of the file and
    // browser histories. The histories are shared by the process, so they have to be enabled again
    // before the function ends.
    void displaySwitchesUpdatesAndHistories()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QVERIFY(window.displayEnabled());
        window.setDisplayEnabled(false);
        QVERIFY(!window.updatesEnabled());
        QVERIFY(!fileHistory->isEnabled());
        QVERIFY(!browserHistory->isEnabled());
        // Read after switching off, so the comparison below counts what switching on causes:
        // exactly one update to catch up.
        const int updates = window.updateCalls;
        window.setDisplayEnabled(true);
        QVERIFY(window.updatesEnabled());
        QVERIFY(fileHistory->isEnabled());
        QVERIFY(browserHistory->isEnabled());
        QCOMPARE(window.updateCalls, updates + 1);
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so moc's output has to be included after
// it.
TESSARY_GUI_TEST_MAIN(TestEditors)
#include "tst_editors.moc"

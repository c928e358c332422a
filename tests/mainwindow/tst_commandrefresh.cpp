/*
 * Builds a studio window, lets its refresh run and checks which commands of the shared
 * commandTable end up enabled and which texts the status fields, undo commands and window menu
 * show. Fake widgets stand in for the real ones: an editor answers from a set of command codes,
 * while the others answer through Qt slots and Boolean properties. A typical test waits until the
 * window is active, adds and focuses a widget, calls updateGUI and then reads the command by name,
 * so a change to a fake shows only after another refresh. The remembered casts and the focus chain
 * are also called directly, without going through a refresh.
 */
#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/abbreviatepath.h"
#include "framework/documents/edit.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/rememberedcast.h"
#include "mainwindow/studiowindow/studiofocuschain.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/textlog/textlogwidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

namespace {

// An editor that can carry out the commands of its set.
class SetEditor : public QWidget, public Edit
{
public:
    // With the default empty set the editor refuses every command code. In the initializer the
    // name in the parentheses is the parameter, which is moved into the member of the same name.
    explicit SetEditor(const QString &path, QSet<int> commands = {}) : m_path(path), commands(std::move(commands))
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    Path path() const override { return m_path; }
    // Any state other than Writable counts as read-only, and the flag beside it is ignored.
    void setReadOnly(ModState state, bool) override { readOnly = state != Writable; }
    bool load(const Path &) override { return true; }
    bool isModified() const override { return false; }
    bool isReadOnly() const override { return readOnly; }
    void setUnmodified() override {}
    bool save() override { return true; }
    bool close(bool) override { return true; }
    void setTitle(const QString &title) override { setWindowTitle(title); }
    bool isCommandEnabled(int command) const override { return commands.contains(command); }
    // A fixed text, so that statusFields can find exactly this string in the caret position label.
    QString statusText() const override { return QStringLiteral("Ln 3 Col 7"); }

    Path m_path;
    // Public so that a test can swap the set between two refreshes; isCommandEnabled looks the
    // code up afresh on each call.
    QSet<int> commands;
    bool readOnly = false;
};

// The Project window as the refresh sees it: capabilities as properties
// and the slots the clipboard commands reach.
class ProjectWidget : public QLineEdit, public ProjectWindowInterface
{
    Q_OBJECT
    Q_PROPERTY(bool canCut MEMBER canCut)
    Q_PROPERTY(bool canCopy MEMBER canCopy)
    Q_PROPERTY(bool canPaste MEMBER canPaste)
    Q_PROPERTY(bool canRename MEMBER canRename)
    Q_PROPERTY(bool canDelete MEMBER canDelete)
    Q_PROPERTY(bool canUndo MEMBER canUndo)
    Q_PROPERTY(bool canRedo MEMBER canRedo)
public:
    explicit ProjectWidget(QWidget *parent) : QLineEdit(parent)
    {
        // Registration under this name is done as soon as the widget is constructed, so a test has
        // only to create one to have a Project window.
        LaterObjects::instance().registerObject(QStringLiteral("ProjectWindow"), this);
    }
    ProjectElement *activeProject() const override { return nullptr; }
    ProjectElement *currentElement() const override { return nullptr; }
    void editorFocused(const Path &) override {}
    void sourceControlStatusArrived(const QString &, const SourceControlFileStatus &, const QString &) override {}

    // Everything starts out refused. The properties are declared with MEMBER, so a plain
    // assignment to a field is what a property read sees next, but no signal announces it.
    bool canCut = false, canCopy = false, canPaste = false, canRename = false, canDelete = false;
    bool canUndo = false, canRedo = false;

public Q_SLOTS:
    // The bodies stay empty because what matters here is that the slots exist in the meta-object.
    // QLineEdit has del() as an ordinary method, not a slot, so it has to be declared again here
    // to be found by signature.
    void del() {}
    void rename() {}
    void undo() {}
    void redo() {}
};

// A widget offering commands through its slots, deleting and renaming only
// while its properties allow.
class OfferingWidget : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool canDelete MEMBER canDelete)
    Q_PROPERTY(bool canRename MEMBER canRename)
public:
    using QLineEdit::QLineEdit;
    // The two start with opposite values, so a single refresh shows one command allowed and one
    // refused. find() has no property beside it and is therefore offered by the slot alone.
    bool canDelete = true;
    bool canRename = false;
public Q_SLOTS:
    void del() {}
    void rename() {}
    void find() {}
};

// False for a name the table lacks as well as for a disabled command. A check that a command is
// off therefore means something only if the name exists, which editorRows verifies first.
bool enabled(const QString &name)
{
    QAction *command = commandTable->findCommand(name);
    return command && command->isEnabled();
}

// Most callers use the result without a null check, so the name must be one the table knows.
QAction *command(const char *name)
{
    return commandTable->findCommand(QLatin1String(name));
}

// The window shown and active, so that widgets can take the focus.
struct ShownWindow
{
    // Declared before the window, so it is constructed first and destroyed last, and the settings
    // exist for the whole life of the window.
    StudioSettings settings;
    TestStudioWindow window;
    ShownWindow()
    {
        window.show();
        window.activateWindow();
    }
    // Runs the event loop until the window is active and gives false on a timeout. Tests check it
    // before going on, because Qt gives the keyboard focus only to widgets of the active window.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    // Pending events are handled before returning, so that what the focus change has queued is
    // done by the time a test calls for a refresh.
    void focus(QWidget *widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    // A new text editor of the window, focused.
    CodeEdit *focusedTextEditor(const QString &nameTemplate)
    {
        CodeEdit *editor = window.newTextEditor(nameTemplate);
        // A null editor is handed back without being focused, so the caller's QVERIFY fails
        // instead of focus() dereferencing it.
        if (editor)
            focus(editor);
        return editor;
    }
};

// Classes for the remembered casts: two interfaces, a class with both,
// one with a second copy of an interface, and a base whose constructor
// casts the object it is building.
struct Shape
{
    // The virtual destructor makes the type polymorphic, which dynamic_cast needs, and lets the
    // unique_ptr<Shape> vectors delete derived objects properly.
    virtual ~Shape() = default;
};
struct Named
{
    virtual ~Named() = default;
    int label = 0;
};
// The Shape and Named parts each carry their own virtual table pointer on the usual ABIs, so a
// cast between them has to move the address and not just change the type.
struct Square : Shape, Named
{
};
// Has no Named part, so a cast to Named answers null.
struct Circle : Shape
{
};
// Two Named parts: the cast from a Shape is ambiguous and answers null.
struct NamedLeft : Named
{
};
struct NamedRight : Named
{
};
struct DoublyNamed : Shape, NamedLeft, NamedRight
{
};
// While this constructor runs, the dynamic type is Probe even if a LabelledProbe is being built,
// so the cast must find no Named part. The flag starts as true, so false proves that the
// constructor stored its result.
struct Probe : Shape
{
    Probe() { namedWhileBuilt = rememberedCast<Named>(static_cast<Shape *>(this)) != nullptr; }
    bool namedWhileBuilt = true;
};
// Probe is listed first and so is constructed before the Named part; once the object is complete,
// the same cast from Shape succeeds.
struct LabelledProbe : Probe, Named
{
};
// More classes than the casts keep answers for.
template <int N>
struct Numbered : Circle, Named
{
};

// The fold expression adds one object per index, from left to right. Indices 0 to 11 give
// Numbered<0> to Numbered<11>, twelve distinct classes and not twelve objects of one class.
template <int... N>
std::vector<std::unique_ptr<Shape>> numberedShapes(std::integer_sequence<int, N...>)
{
    std::vector<std::unique_ptr<Shape>> shapes;
    (shapes.push_back(std::make_unique<Numbered<N>>()), ...);
    return shapes;
}

} // namespace

// Qt Test calls each private slot as a test. A slot whose name ends in _data fills the rows for
// its namesake, which then runs once per row and builds its window and widgets anew each time.
class TestCommandRefresh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dialogFocusChangesNothing()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        // Both commands are switched on by hand, so a refresh that touched them would be noticed.
        command("EditCut")->setEnabled(true);
        command("EditFind")->setEnabled(true);
        // Declared after the window, so it is destroyed first and leaves its parent's child list;
        // otherwise the window would try to delete an object that lives on the stack.
        QDialog dialog(&shown.window);
        auto *field = new QLineEdit(&dialog);
        shown.window.updateGUI(field);
        QVERIFY(enabled("EditCut"));
        QVERIFY(enabled("EditFind"));
        // The same refresh outside a dialog does switch them off.
        auto *plain = new QLabel(&shown.window);
        shown.window.updateGUI(plain);
        QVERIFY(!enabled("EditCut"));
    }

    void projectWindowFocused()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *projects = new ProjectWidget(&shown.window);
        projects->show();
        // Nothing offers Cut Lines outside an editor; the Project window
        // leaves it as it was.
        shown.window.updateGUI(new QLabel(&shown.window));
        QVERIFY(!enabled("EditCutLines"));
        shown.focus(projects);
        QCOMPARE(QApplication::focusWidget(), projects);
        // canDelete is set opposite to the other two, so neither a refresh that enables everything
        // nor one that disables everything can pass either round.
        for (bool on : {true, false}) {
            projects->canUndo = on;
            projects->canCut = on;
            projects->canDelete = !on;
            shown.window.updateGUI(nullptr);
            QCOMPARE(enabled("EditUndo"), on);
            QCOMPARE(enabled("EditCut"), on);
            QCOMPARE(enabled("EditDelete"), !on);
            QVERIFY(!enabled("EditCutLines"));
        }
        // Deleting a child takes it out of its parent's list, so the window does not delete it a
        // second time when it goes.
        delete projects;
    }

    void editorRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        // Each row pairs a command name with the code that the editor's set must contain for it to
        // be enabled. Several names may depend on one code: EditUppercase, EditCamelcase and
        // EditConvertToHTML all use 94, and EditCollapseFold shares 139 with its recursive form.
        const QList<QPair<const char *, int>> rows{
            {"EditCut", 11}, {"EditCopy", 17}, {"EditPaste", 31}, {"EditPasteAll", 35}, {"EditCutAppend", 12},
            {"EditCopyAppend", 18}, {"EditCutLines", 13}, {"EditCutLinesAppend", 14}, {"EditCopyLines", 19},
            {"EditCopyLinesAppend", 20}, {"EditCutMarked", 15}, {"EditCutMarkedAppend", 16},
            {"EditCopyMarked", 21}, {"EditCopyMarkedAppend", 22}, {"EditShowSuggestions", 120},
            {"EditMatchDelimiter", 110}, {"EditMatchDelimiterExtend", 111}, {"EditTabify", 92},
            {"EditUntabify", 93}, {"EditUppercase", 94}, {"EditLowercase", 95}, {"EditUppercaseHex", 96},
            {"EditSwitchcase", 97}, {"EditCamelcase", 94}, {"EditSplitcase", 95}, {"EditConvertToHTML", 94},
            {"EditConvertToString", 95}, {"EditAlignLeft", 98}, {"EditAlignRight", 99}, {"EditCenter", 100},
            {"EditComment", 74}, {"EditUncomment", 75}, {"EditToggleComment", 76}, {"EditSortAscending", 77},
            {"EditSortDescending", 78}, {"EditTransposeWords", 119}, {"EditTransposeLines", 118},
            {"EditIndent", 90}, {"EditOutdent", 91}, {"EditUndo", 42}, {"EditUndoAll", 44}, {"EditRedo", 43},
            {"EditRedoAll", 45}, {"EditDeleteTrailingWhitespace", 124}, {"EditColumnTidy", 125},
            {"EditFormat", 126}, {"EditQuickFix", 153}, {"EditFind", 24}, {"EditFindNextSelected", 26},
            {"EditFindNext", 25}, {"EditFindPrev", 27}, {"EditReplace", 28}, {"FileSave", 2}, {"FileSaveAs", 3},
            {"FileSaveCopyAs", 4}, {"FileSaveAndClose", 5}, {"FilePrint", 6}, {"BookmarkToggle", 103},
            {"EditToggleVisibleWhitespace", 121}, {"EditToggleColumnGuide", 122}, {"EditExpandFold", 136},
            {"EditExpandFoldRecursively", 137}, {"EditExpandAllFolds", 138}, {"EditCollapseFold", 139},
            {"EditCollapseFoldRecursively", 139}, {"EditCollapseAllFolds", 141},
            {"EditCollapseLevel1Folds", 142}, {"EditCollapseLevel5Folds", 146}, {"EditCollapseLevel9Folds", 150},
            {"EditToggleFold", 151}, {"EditToggleAllFolds", 152}, {"EditToggleSplitWindow", 123},
            {"EditToggleReadOnly", 131}, {"ToolCheckSyntax", 132}, {"ToolTidyDocument", 133}};
        for (const auto &row : rows)
            QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
    }
    void editorRows()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        ShownWindow shown;
        QVERIFY(shown.ready());
        QVERIFY(commandTable->findCommand(name));
        auto *editor = new SetEditor(QStringLiteral("/src/a.c"), {code});
        shown.window.addEditor(editor, nullptr);
        shown.focus(editor);
        shown.window.updateGUI(nullptr);
        QVERIFY(enabled(name));
        // The set is not empty but holds a code no row uses, for example 1011 in place of 11 for
        // EditCut. The largest code in the table is 153, so the sum never meets another row.
        editor->commands = {code + 1000};
        shown.window.updateGUI(nullptr);
        QVERIFY(!enabled(name));
        // Without an editor and nothing offering the command, it is off.
        editor->commands = {code};
        // The editor allows the code again at this point, so a command found off below is off
        // because the focus has left the editor, not because of its set.
        auto *plain = new QLineEdit(&shown.window);
        plain->show();
        shown.focus(plain);
        shown.window.updateGUI(nullptr);
        // QLineEdit has undo, redo and clipboard slots of its own, so the state of these commands
        // depends on the line edit and is not checked here.
        const QStringList offeredByLineEdit{"EditCut", "EditCopy", "EditPaste", "EditUndo", "EditRedo", "EditUndoAll",
                                            "EditRedoAll"};
        if (!offeredByLineEdit.contains(name))
            QVERIFY(!enabled(name));
    }

    void focusChainRows()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *offering = new OfferingWidget(&shown.window);
        offering->show();
        shown.focus(offering);
        shown.window.updateGUI(nullptr);
        // With canDelete true both EditDelete and EditRemove are on, while canRename false keeps
        // EditRename off although the slot exists. EditFind needs only the slot, and EditReplace
        // has none to reach.
        QVERIFY(enabled("EditDelete"));
        QVERIFY(enabled("EditRemove"));
        QVERIFY(!enabled("EditRename"));
        QVERIFY(enabled("EditFind"));
        QVERIFY(!enabled("EditReplace"));
        offering->canDelete = false;
        offering->canRename = true;
        shown.window.updateGUI(nullptr);
        QVERIFY(!enabled("EditDelete"));
        QVERIFY(enabled("EditRename"));
        // A child of the offering widget reaches its slots.
        auto *child = new QLineEdit(offering);
        child->show();
        // The child is a plain QLineEdit with neither rename() nor find(), so both answers below
        // have to come from its parent.
        shown.focus(child);
        shown.window.updateGUI(nullptr);
        QVERIFY(enabled("EditRename"));
        QVERIFY(enabled("EditFind"));
    }

    // A text log's context menu, opened while another widget of the window
    // has the focus (the click that opens it moves the focus, and the
    // window's refresh follows a focus change only later, never while a
    // popup is up), shows the IDE's commands in it as they are for the log
    // they act on: its Select All on, though the widget that had the focus
    // offers none, and its key chooses it, which closes the menu.
    void logMenuShowsTheLogsCommands()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *elsewhere = new QLabel(QStringLiteral("no text to select"), &shown.window);
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        elsewhere->show();
        auto *log = new TextLogWidget(&shown.window);
        log->setGeometry(0, 200, 300, 100);
        log->appendText(QStringLiteral("Reported error: no template for project Blinky"));
        log->show();
        // The command as the IDE's strings name it: the log's menu takes it
        // in place of an action of its own.
        QAction *selectAll = command("EditSelectAll");
        selectAll->setText(QStringLiteral("Select &All"));
        shown.focus(elsewhere);
        shown.window.updateGUI(nullptr);
        QVERIFY(!selectAll->isEnabled());
        const QSignalSpy chosen(selectAll, &QAction::triggered);
        bool offered = false;
        bool closedByKey = false;
        // Queued before the event is sent, because sendEvent returns only after the menu has
        // closed; the checks run in the event loop of the open menu. If no popup is up, both flags
        // stay false and the test fails below.
        QTimer::singleShot(0, log, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            offered = menu->actions().contains(selectAll) && selectAll->isEnabled();
            // A plain letter typed in an open QMenu chooses the entry with that mnemonic, here the
            // A of "Select &All".
            QTest::keyClick(menu, Qt::Key_A);
            closedByKey = !menu->isVisible();
            // If the key did not close the menu, it is closed here, so that sendEvent can return
            // and the test fails rather than hangs.
            if (!closedByKey)
                menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), log->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(log, &event);
        QVERIFY(offered);
        QVERIFY(closedByKey);
        QCOMPARE(chosen.count(), 1);
    }

    void languageServerCommandsNeedAServer()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        CodeEdit *editor = shown.focusedTextEditor(QStringLiteral("Untitled%1.c"));
        QVERIFY(editor);
        shown.window.updateGUI(editor);
        // The loop covers several commands, so the name is passed as the message to tell which one
        // failed.
        for (const char *name : {"EditGoToDefinition", "EditFindReferences", "EditRenameSymbol", "EditFindMethod"})
            QVERIFY2(!enabled(QLatin1String(name)), name);
    }

    void statusFields()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *writeMode = shown.window.findChild<QLabel *>(QStringLiteral("WriteMode"));
        auto *position = shown.window.findChild<TextIconLabel *>(QStringLiteral("CaretPosition"));
        QVERIFY(writeMode && position);
        auto *editor = new SetEditor(QStringLiteral("/src/main.c"));
        shown.window.addEditor(editor, nullptr);
        shown.focus(editor);
        shown.window.updateGUI(nullptr);
        QCOMPARE(writeMode->text(), QStringLiteral("R+W"));
        QCOMPARE(position->text(0), QStringLiteral("Ln 3 Col 7"));
        // The argument is the file name without its directory: /src/main.c gives main.c.
        QCOMPARE(qobject_cast<StudioAction *>(command("FileSave"))->menuTextArgument(), QStringLiteral("main.c"));
        editor->readOnly = true;
        shown.window.updateGUI(nullptr);
        QCOMPARE(writeMode->text(), QStringLiteral("R/O"));
        auto *plain = new QLabel(&shown.window);
        // The editor is still open and still has the focus; only the widget handed to the refresh
        // differs. The fields therefore follow that widget and fall back to their texts for no
        // editor.
        shown.window.updateGUI(plain);
        QCOMPARE(writeMode->text(), QString());
        QCOMPARE(position->text(0), QStringLiteral("(No editor)"));
        QCOMPARE(qobject_cast<StudioAction *>(command("FileSaveAs"))->menuTextArgument(), QString());
    }

    void fileCloseFollowsTheArea()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *editor = new SetEditor(QStringLiteral("/src/main.c"));
        shown.window.addEditor(editor, nullptr);
        shown.focus(editor);
        shown.window.updateGUI(nullptr);
        QVERIFY(enabled("FileClose"));
        auto *outside = new QLineEdit(&shown.window);
        // The line edit is passed in without being focused, and the editor remains open, so
        // FileClose depends on where the given widget sits and not on whether an editor exists.
        shown.window.updateGUI(outside);
        QVERIFY(!enabled("FileClose"));
    }

    void windowMenu_data()
    {
        QTest::addColumn<int>("editors");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("listed");
        // The rows try both ends of the setting: 99 lists 20 of 25 editors and 2 still lists 3.
        // With 2 editors and a setting of 9, the number of editors decides. An empty setting is
        // not written at all.
        QTest::newRow("none") << 0 << QString() << 0;
        QTest::newRow("25 editors") << 25 << QStringLiteral("99") << 20;
        QTest::newRow("setting 2") << 25 << QStringLiteral("2") << 3;
        QTest::newRow("fewer than the setting") << 2 << QStringLiteral("9") << 2;
    }
    void windowMenu()
    {
        QFETCH(int, editors);
        QFETCH(QString, setting);
        QFETCH(int, listed);
        StudioSettings settings;
        if (!setting.isEmpty())
            settings.set(QStringLiteral("Environment/Max Window Menu Items"), setting);
        // The window is created after the setting is written and is never shown. That is enough,
        // because the visibility read below is a flag of each action and not of a widget on
        // screen.
        TestStudioWindow window;
        QList<SetEditor *> made;
        for (int i = 0; i < editors; ++i) {
            made << new SetEditor(QStringLiteral("/home/user/projects/firmware/source/module%1.c").arg(i));
            window.addEditor(made.last(), nullptr);
        }
        // value(1) gives a null pointer when there are fewer than two editors, as in the row
        // "none", where made[1] would be out of range.
        window.refreshWindowActions(made.value(1));
        int visible = 0;
        for (StudioAction *action : showWindowActions)
            visible += action->isVisible() ? 1 : 0;
        QCOMPARE(visible, listed);
        QCOMPARE(noOpenEditorsAction->isVisible(), listed == 0);
        QCOMPARE(noOpenEditorsAction->text(), QStringLiteral("(No Open Editors)"));
        // The entry at index 1 is inspected, so at least two must be listed. It belongs to the
        // editor passed to the refresh, which is why it is checked and entry 0 is not.
        if (listed > 1) {
            const QString path = made[1]->path().toString();
            QCOMPARE(showWindowActions[1]->text(), abbreviatePath(path, 1, 40));
            QCOMPARE(showWindowActions[1]->toolTip(),
                     QStringLiteral("Activates the window containing ") + abbreviatePath(path, 0, 40) + '.');
            QVERIFY(showWindowActions[1]->isChecked());
            QVERIFY(!showWindowActions[0]->isChecked());
        }
    }

    void undoTexts()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        CodeEdit *editor = shown.focusedTextEditor(QStringLiteral("Untitled%1.txt"));
        QVERIFY(editor);
        shown.window.updateEditInfo(editor);
        // Nothing has been typed yet, so there is no step to name. The menu text carries the
        // mnemonic ampersand, the tool tip does not.
        QCOMPARE(command("EditUndo")->toolTip(), QStringLiteral("Can't undo"));
        QCOMPARE(command("EditUndo")->text(), QStringLiteral("Can't &Undo"));
        QCOMPARE(command("EditRedo")->text(), QStringLiteral("Can't &Redo"));
        auto *insertMode = shown.window.findChild<QLabel *>(QStringLiteral("InsertMode"));
        QCOMPARE(insertMode->text(), QStringLiteral("INS"));
        editor->typeText(QStringLiteral("x"));
        shown.window.updateEditInfo(editor);
        // The expected wording is derived from the step that typing has just recorded, so the test
        // holds whatever that kind of step is called. front() needs a history that is not empty,
        // which the typed letter provides.
        const QString step = CodeEditEditOperations::transactionDescription(
            inspect(editor).document().undoHistory().undoSteps().front()->kind);
        QCOMPARE(command("EditUndo")->toolTip(), QStringLiteral("Undo ") + step);
        QCOMPARE(command("EditUndo")->text(), QStringLiteral("&Undo ") + step);
        editor->setOverwrite(true);
        shown.window.updateEditInfo(editor);
        QCOMPARE(insertMode->text(), QStringLiteral("OVR"));
        editor->setOverwrite(false);
    }

    // Each remembered cast answers what dynamic_cast answers, asked again
    // after other classes, for more classes than it keeps, and while an
    // object is being built (its base's class is the one that counts then).
    void rememberedCastsAnswerAsDynamicCast()
    {
        std::vector<std::unique_ptr<Shape>> shapes = numberedShapes(std::make_integer_sequence<int, 12>());
        shapes.push_back(std::make_unique<Square>());
        shapes.push_back(std::make_unique<Circle>());
        shapes.push_back(std::make_unique<DoublyNamed>());
        shapes.push_back(std::make_unique<LabelledProbe>());
        // There are 16 classes in the list, so from the second round on each one is asked again
        // after the 15 others have been.
        for (int round = 0; round < 3; ++round) {
            for (const auto &shape : shapes) {
                Named *expected = dynamic_cast<Named *>(shape.get());
                QCOMPARE(rememberedCast<Named>(shape.get()), expected);
                // The way back from Named must reach the very address the Shape pointer started
                // from. Objects without a single Named part have nothing to cast back.
                if (expected)
                    QCOMPARE(rememberedCast<Shape>(expected), shape.get());
            }
        }
        QCOMPARE(rememberedCast<Named>(static_cast<Shape *>(nullptr)), static_cast<Named *>(nullptr));
        // Index 14 is the DoublyNamed: 0 to 11 are the numbered classes, 12 is Square and 13 is
        // Circle.
        QVERIFY(!dynamic_cast<Named *>(shapes[14].get()));
        // By the second pass a finished LabelledProbe has already answered with a Named part, and
        // the cast made during construction must still answer null.
        for (int built = 0; built < 2; ++built) {
            LabelledProbe probe;
            QVERIFY(!probe.namedWhileBuilt);
            QCOMPARE(rememberedCast<Named>(static_cast<Shape *>(&probe)), static_cast<Named *>(&probe));
        }
    }

    // The find commands that the language-server step decides are set once
    // per refresh: an editor that can find the previous function, without a
    // server, leaves the command off and a second refresh announces nothing.
    void languageServerCommandsAreSetOnce()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *editor = new SetEditor(QStringLiteral("/src/a.c"), {29, 30});
        shown.window.addEditor(editor, nullptr);
        shown.focus(editor);
        QAction *previous = command("EditFindPrevFunction");
        QVERIFY(previous);
        shown.window.updateGUI(nullptr);
        QVERIFY(!previous->isEnabled());
        // Attached after the first refresh, so only the second one is counted. QAction emits
        // changed() at each real change of state, so switching on and off again within one refresh
        // would give 2 signals although the final state looks the same.
        QSignalSpy changes(previous, &QAction::changed);
        shown.window.updateGUI(nullptr);
        QCOMPARE(changes.size(), 0);
        QVERIFY(!previous->isEnabled());
    }

    // The focus chain's questions: the focus widget or an ancestor with the
    // slot answers (its Boolean property, when it has one, has the last
    // word); a command target given answers alone. Slots are named with or
    // without the leading slot code.
    void focusChainAnswers_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<bool>("canDelete");
        QTest::addColumn<int>("target"); // 0 none, 1 an offering widget off the chain, 2 a plain one
        QTest::addColumn<bool>("found"); // the chain offers the slot
        QTest::addColumn<bool>("enabled");
        QTest::newRow("allowed by its property") << QByteArray("del()") << QByteArray("canDelete") << true << 0
                                                 << true << true;
        QTest::newRow("refused by its property") << QByteArray("del()") << QByteArray("canDelete") << false << 0
                                                 << true << false;
        // The leading 1 is what Qt's SLOT() macro puts before a signature, and the blank inside
        // the parentheses must not matter either.
        QTest::newRow("slot code and blanks") << QByteArray("1del( )") << QByteArray("canDelete") << true << 0 << true
                                              << true;
        // canDelete is true here but does not count: canRename is the property asked, and it keeps
        // its initial false.
        QTest::newRow("other property false") << QByteArray("rename()") << QByteArray("canRename") << true << 0
                                              << true << false;
        QTest::newRow("no property asked") << QByteArray("find()") << QByteArray() << false << 0 << true << true;
        QTest::newRow("property it lacks") << QByteArray("find()") << QByteArray("canFind") << false << 0 << true
                                           << true;
        QTest::newRow("nobody has the slot") << QByteArray("launch()") << QByteArray() << true << 0 << false << false;
        // The focused widget would allow the command, but the given target has canDelete false.
        // The slot is still found, because that lookup takes no target.
        QTest::newRow("target refuses") << QByteArray("del()") << QByteArray("canDelete") << true << 1 << true
                                        << false;
        // The target has no find(), and the focus chain, which has one, is not used as a fallback.
        QTest::newRow("target lacks the slot") << QByteArray("find()") << QByteArray() << true << 2 << true << false;
    }

    void focusChainAnswers()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, property);
        QFETCH(bool, canDelete);
        QFETCH(int, target);
        QFETCH(bool, found);
        // This local hides the function enabled() for the rest of the test.
        QFETCH(bool, enabled);
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *offering = new OfferingWidget(&shown.window);
        offering->canDelete = canDelete;
        auto *inner = new QWidget(offering);
        // The focus goes to a bare QWidget without these slots or properties, so whatever the
        // chain finds comes from its parent.
        inner->setFocusPolicy(Qt::StrongFocus);
        offering->show();
        shown.focus(inner);
        QTRY_COMPARE(QApplication::focusWidget(), inner);
        OfferingWidget refusing;
        refusing.canDelete = false;
        QWidget plain;
        QObject *targets[] = {nullptr, &refusing, &plain};
        // An empty column becomes a null pointer, which means that no property is asked.
        const char *propertyName = property.isEmpty() ? nullptr : property.constData();

        QCOMPARE(StudioFocusChain::focusObjectWithSlot(slot.constData()), found ? offering : nullptr);
        QAction action;
        // The action starts in the opposite state, so the call has to set it; a call that only
        // returned the right answer would fail.
        action.setEnabled(!enabled);
        QCOMPARE(StudioFocusChain::enableByFocusSlot(targets[target], &action, slot.constData(), propertyName),
                 enabled);
        QCOMPARE(action.isEnabled(), enabled);
        if (!target) {
            action.setEnabled(!enabled);
            QCOMPARE(StudioFocusChain::enableByFocusSlot(&action, slot.constData(), propertyName), enabled);
            QCOMPARE(action.isEnabled(), enabled);
        }
        // canRename is false at this point, so the search goes by whether the property exists and
        // not by its value.
        QCOMPARE(StudioFocusChain::focusObjectWithProperty("canRename"), offering);
        QCOMPARE(StudioFocusChain::focusObjectWithProperty("noSuchProperty"), nullptr);
        // Without a slot nothing is enabled.
        QVERIFY(!StudioFocusChain::enableByFocusSlot(nullptr, &action, nullptr, nullptr));
        QVERIFY(!action.isEnabled());
    }

    // A signature the caller builds is answered by its text, also where an
    // earlier signature with another text stood.
    void focusChainReadsTheSignatureText()
    {
        ShownWindow shown;
        QVERIFY(shown.ready());
        auto *offering = new OfferingWidget(&shown.window);
        offering->show();
        shown.focus(offering);
        QTRY_COMPARE(QApplication::focusWidget(), offering);
        QByteArray signature("find()");
        QCOMPARE(StudioFocusChain::focusObjectWithSlot(signature.constData()), offering);
        // The same buffer is overwritten, so the pointer stays equal while the text changes. An
        // answer remembered by address alone would still return the offering widget here.
        qstrcpy(signature.data(), "zzzz()");
        QCOMPARE(StudioFocusChain::focusObjectWithSlot(signature.constData()), nullptr);
        // Shorter than the text before it, and the terminator copied along ends the signature
        // after 5 characters, although the byte array still has size 6.
        qstrcpy(signature.data(), "del()");
        QCOMPARE(StudioFocusChain::focusObjectWithSlot(signature.constData()), offering);
    }

    void packageDirectoryAppliedOnce()
    {
        struct Window : TestStudioWindow
        {
            // Replaces the real work with a counter, so the test sees how often the refresh asks
            // for it.
            void updatePackageDirectory() override { ++applied; }
            int applied = 0;
        };
        StudioSettings settings;
        Window window;
        window.updateGUI(nullptr);
        QCOMPARE(window.applied, 0);
        // Nothing is applied until this mark is set. The first refresh after it applies the
        // directory and uses the mark up, so the second adds nothing and the count stays 1.
        window.invalidatePackageDirectory();
        window.updateGUI(nullptr);
        window.updateGUI(nullptr);
        QCOMPARE(window.applied, 1);
    }
};

// The moc include that follows is required because classes with Q_OBJECT are declared in this
// .cpp; their generated meta-object code must be compiled together with them.
TESSARY_GUI_TEST_MAIN(TestCommandRefresh)
#include "tst_commandrefresh.moc"

// The code editor's menus: the context menu's entries per state (built and
// looked at instead of run), the word in the commands' menu texts, the
// go-to menus of breakpoints and bookmarks, the margin presses and the
// margin menu of the GUI definition.

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditparserregistry.h"
#include "editor/parsers/codeeditcparser.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/debugwindowsrecorder.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/fakeeditordebugger.h"
#include "tests/editor/lspeditortest.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"
#include "widgets/actions/commandaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>

using editortest::RecordingEditorHost;

namespace {

// The tests compare wordArguments() with lists of nine equal strings, so a name added or dropped
// here has to change the 9 in those comparisons too.
const char *const wordCommands[] = {"DebugQuickWatch",    "DebugAddToWatch",   "DebugDeleteWatch",
                                    "ToolFindInFiles",    "SetExpressionBreakpoint", "EditFindReferences",
                                    "EditFindInDocument", "EditFindInProject", "EditFindInSolution"};

// The entries of a menu: a command by its name, a sub-menu by its title and
// ">", a separator "-", a widget "[widget]", any other entry by its text.
QStringList entries(const QMenu *menu)
{
    QStringList list;
    for (QAction *action : menu->actions()) {
        // The first test that fits decides, so a sub-menu or widget action that also has an object
        // name is still listed by its title or as "[widget]". An entry that appears in an expected
        // list by its text, such as "Edit Breakpoint...", is an action without an object name.
        if (action->isSeparator())
            list << QStringLiteral("-");
        else if (action->menu())
            list << action->menu()->title() + QLatin1Char('>');
        else if (qobject_cast<QWidgetAction *>(action))
            list << QStringLiteral("[widget]");
        else if (!action->objectName().isEmpty())
            list << action->objectName();
        else
            list << action->text();
    }
    return list;
}

// Looks only at the menu's direct entries and compares the title as it was set, with its "&". The
// result is null when no title fits, and the menu passed in must not be null.
QMenu *subMenu(const QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    }
    return nullptr;
}

// Reads the word from the command table itself rather than from a menu, in the order of
// wordCommands. Actions::current() must exist by then, which initTestCase sees to.
QStringList wordArguments()
{
    QStringList arguments;
    for (const char *name : wordCommands) {
        auto *action = qobject_cast<CommandAction *>(Actions::current()->findCommand(QLatin1String(name)));
        // A command that the table does not know yields "?", which equals neither a quoted word
        // nor an empty string, so the comparison fails with a readable list instead of a null
        // access.
        arguments << (action ? action->menuTextArgument() : QStringLiteral("?"));
    }
    return arguments;
}

// Looks at each menu it is asked to run: its entries, those of its
// sub-menus by title, and the word arguments while it runs.
class MenuEdit : public CodeEdit
{
public:
    // Its questions are answered by the members below.
    MenuEdit() { setQuestions(std::make_unique<Questions>(*this)); }

    // Stands in for the blocking popup. It keeps strings, not pointers to actions, so the tests
    // can look at the results after the editor has finished with the menu.
    void runMenu(QMenu *menu, const QPoint &)
    {
        ++runs;
        shown = entries(menu);
        // Cleared so that a second run does not keep sub-menus of the first one.
        sub.clear();
        for (QAction *action : menu->actions()) {
            if (action->menu())
                sub.insert(action->menu()->title(), entries(action->menu()));
        }
        // This has to be read here: once the menu has finished, the editor empties the arguments
        // again, as contextMenuWithoutServer checks.
        arguments = wordArguments();
    }
    // Tells a menu that was not run from one that ran with no entries; suppressedOnce and
    // altAndFoldPresses rest on it.
    int runs = 0;
    QStringList shown;
    QMap<QString, QStringList> sub;
    QStringList arguments;

private:
    // Passes the editor's request to run a menu on to MenuEdit. The editor is handed this object
    // as a unique_ptr, while the object refers back to the editor by plain reference.
    struct Questions : CodeEditQuestions
    {
        explicit Questions(MenuEdit &edit) : CodeEditQuestions(&edit), edit(edit) {}
        void runMenu(QMenu *menu, const QPoint &at) override { edit.runMenu(menu, at); }
        MenuEdit &edit;
    };
};

// Registers itself as both the GUI host and the editor host for as long as it lives. It has to be
// made before the editor under test and go after it, so that the editor finds a host throughout;
// declaring it first in the test function gives that order.
class DebugGuiHost : public WindowOnlyGuiHost, public EditorHost
{
public:
    DebugGuiHost()
    {
        setGuiHost(this);
        setEditorHost(this);
    }
    // Both registrations are taken back, in reverse order, so no pointer to a destroyed host stays
    // behind for the next test row.
    ~DebugGuiHost() override
    {
        setEditorHost(nullptr);
        setGuiHost(nullptr);
    }
    // Null is how the editor learns that there is no debugger. The flag is read on each call, so a
    // test can set it after construction.
    EditorDebugger *editorDebugger() override { return withDebugger ? &m_debugger : nullptr; }
    int mainWindowState() const override { return state; }
    bool withDebugger = false;
    // The test rows use 0 without a debugger, 2 for a running program and 3 for a stopped one.
    int state = 0;

private:
    editortest::FakeEditorDebugger m_debugger;
};

// Sends the event directly instead of posting it, so the menu has been built, run and finished
// when this returns.
void openContextMenu(CodeEdit &editor)
{
    // 20 pixels right of the margin and 5 below the top edge is over the text. A point inside the
    // margin would ask for the margin menu instead. The margin's width is read at each call
    // because tests change the gutters first.
    const QPoint inText(inspect(editor).metrics().marginWidth() + 20, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inText, editor.mapToGlobal(inText));
    QApplication::sendEvent(&editor, &event);
}

// The entries that close the menu in each row of contextMenuWithoutServer, whatever the word or
// the debugger's state. Commands appear by object name, the disk comparison by its text.
const QStringList tail{"-", "ToolCheckSyntax", "Compare To Dis&k Copy", "-", "EditCut", "EditCopy", "EditPaste",
                       "-", "Option&s>"};

QStringList withTail(QStringList head)
{
    return head + tail;
}

} // namespace

// The tests share one command table and one process, so what one leaves behind is seen by the
// next. Qt Test runs the slots in the order of their declaration, and that order matters here: a
// parser registered by one test stays known to those after it.
class EditorMenusTest : public QObject
{
    Q_OBJECT

private:
    QWidget m_window;
    Actions *m_table = nullptr;

private Q_SLOTS:
    // The commands are made once, before the first test, since both the context menus and
    // wordArguments() look them up in the current table.
    void initTestCase() { m_table = new Actions(&m_window); }

    // Each row gives a line, the caret's column in it and the debugger's state, and expects the
    // whole menu plus the word that the commands carry while it runs.
    void contextMenuWithoutServer_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("withDebugger");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("argument");
        // Column 6 lies inside "counter", which starts at column 4, so the word is the whole
        // identifier and not the part behind the caret. The argument includes the quotation marks.
        QTest::newRow("no server") << "int counter;" << 6 << 0 << false
                                   << withTail({"-", "Find E&xtras>", "-", "BreakpointToggle", "-",
                                                "DebugAddToWatch", "SetExpressionBreakpoint"})
                                   << "\"counter\"";
        // Column 2 has a space on either side, so there is no word. The entries that act on a
        // word, with the Find Extras sub-menu, are then left out together with their separators,
        // and the argument is empty.
        QTest::newRow("empty word") << "a   b" << 2 << 0 << false << withTail({"-", "BreakpointToggle"})
                                    << QString();
        // The letters a to t make 20 and the u is the 21st, so the text is cut to a to t with
        // three dots added. One character over the limit is enough to be shortened.
        QTest::newRow("21 characters: 20 and ...")
            << "abcdefghijklmnopqrstu" << 3 << 0 << false
            << withTail({"-", "Find E&xtras>", "-", "BreakpointToggle", "-", "DebugAddToWatch",
                         "SetExpressionBreakpoint"})
            << "\"abcdefghijklmnopqrst...\"";
        // State 3 with a debugger is the fullest menu: running to the cursor and setting or
        // showing the next statement are offered only in this row.
        QTest::newRow("debugging stopped")
            << "int counter;" << 6 << 3 << true
            << withTail({"-", "Find E&xtras>", "-", "BreakpointToggle", "Edit Breakpoint...", "Debug.RunToCursor",
                         "Debug.SetNextStatement", "Debug.ShowNextStatement", "-", "DebugQuickWatch",
                         "DebugAddToWatch", "SetExpressionBreakpoint", "DebugLocateMemory", "Go To Disassembly"})
            << "\"counter\"";
        // With state 2 those three entries go, while editing the breakpoint, the watches, the
        // memory and the disassembly stay.
        QTest::newRow("debugging and running")
            << "int counter;" << 6 << 2 << true
            << withTail({"-", "Find E&xtras>", "-", "BreakpointToggle", "Edit Breakpoint...", "-",
                         "DebugQuickWatch", "DebugAddToWatch", "SetExpressionBreakpoint", "DebugLocateMemory",
                         "Go To Disassembly"})
            << "\"counter\"";
    }
    void contextMenuWithoutServer()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(int, state);
        QFETCH(bool, withDebugger);
        QFETCH(QStringList, expected);
        QFETCH(QString, argument);
        editortest::TemporarySettings settings;
        // Declared before the editor, so it is registered when the editor is built and still there
        // when the editor is destroyed.
        DebugGuiHost gui;
        gui.state = state;
        gui.withDebugger = withDebugger;
        MenuEdit editor;
        // The text goes in before the caret, so that the line and column exist when the caret is
        // set.
        inspect(editor).buffer().setLines({line});
        editor.setCaretPosition({0, column});
        editor.resize(400, 200);
        openContextMenu(editor);
        QCOMPARE(editor.runs, 1);
        QCOMPARE(editor.shown, expected);
        // All nine commands get the word, also those that this menu does not list, such as
        // DebugDeleteWatch.
        QCOMPARE(editor.arguments, QStringList(9, argument));
        // After the run the word must be gone from the commands, or their texts elsewhere would go
        // on naming it.
        QCOMPARE(wordArguments(), QStringList(9, QString()));
        // The editor must not hold on to a menu that has finished.
        QVERIFY(!inspect(editor).tools().contextMenu);
        // Without a word there is no Find Extras sub-menu to look at. The map's value() gives an
        // empty list for an absent title, so an absent sub-menu fails the comparison rather than
        // crashing.
        if (!argument.isEmpty())
            QCOMPARE(editor.sub.value(QStringLiteral("Find E&xtras")),
                     (QStringList{"EditFindInSolution", "EditFindInProject", "EditFindInDocument"}));
        // No parser is registered yet: no highlighting choice.
        QVERIFY(!editor.sub.value(QStringLiteral("Option&s")).contains(QStringLiteral("Syntax &Highlighting>")));
        // mid(0, 1) takes the first entry and copes with an empty list, where first() would not.
        QCOMPARE(editor.sub.value(QStringLiteral("Option&s")).mid(0, 1), QStringList{"EditToggleVisibleWhitespace"});
        QVERIFY(editor.sub.value(QStringLiteral("Option&s")).contains(QStringLiteral("Line &Endings>")));
    }

    // A running server: the C parser adds the navigation entries and Find
    // References; another parser keeps Rename Symbol only.
    void contextMenuWithServer_data()
    {
        // Only the start of the menu is given here; contextMenuWithoutServer covers the entries
        // that close it.
        QTest::addColumn<bool>("cParser");
        QTest::addColumn<QStringList>("head");
        // The two dashes in a row are two separator actions with nothing between them. entries()
        // lists each action, even where a menu on the screen would draw a single line.
        QTest::newRow("clangd with the C parser")
            << true
            << QStringList{"EditGoToDefinition", "EditGoToDeclaration", "Go to &Included File>", "Go to &Function>",
                           "-", "EditQuickFix", "-", "-", "EditFindReferences", "EditRenameSymbol", "Find E&xtras>"};
        QTest::newRow("another parser") << false << QStringList{"-", "EditRenameSymbol", "Find E&xtras>"};
    }
    void contextMenuWithServer()
    {
        QFETCH(bool, cParser);
        QFETCH(QStringList, head);
        // The session serves to get a running server. Its own editor does not record menus, so a
        // MenuEdit with the same text borrows the server.
        lspeditortest::EditorSession session(QStringLiteral("formatting.json"), QStringLiteral("int counter;\n"));
        QVERIFY(session.open());
        CodeEdit &opened = *session.editor;
        auto editor = std::make_unique<MenuEdit>();
        inspect(*editor).buffer().setLines({QStringLiteral("int counter;")});
        editor->server = opened.server;
        CodeEditCParser c(false);
        editortest::TestParser other;
        // The two parsers have different classes, and the conditional operator needs one common
        // type, hence the cast to the base pointer.
        editor->setParser(cParser ? static_cast<CodeEditParser *>(&c) : &other);
        // A fold margin would bring in the Folding sub-menu, which is not part of what is compared
        // here.
        editor->setFoldMarginWidth(0);
        editor->setCaretPosition({0, 6});
        editor->resize(400, 200);
        openContextMenu(*editor);
        QCOMPARE(editor->shown.mid(0, head.size()), head);
        // The server is borrowed from the session, and the parsers are locals declared after the
        // editor, so they are destroyed before it. Both are detached here so that the editor's
        // destructor does not meet a dead parser.
        editor->server = nullptr;
        editor->setParser(nullptr);
    }

    // The folding margin adds "Folding" with its commands in order.
    void foldingSubMenu()
    {
        editortest::TemporarySettings settings;
        MenuEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        // No parser is set in this test; the margin's width alone brings in the sub-menu.
        editor.setFoldMarginWidth(9);
        editor.resize(400, 200);
        openContextMenu(editor);
        QCOMPARE(editor.sub.value(QStringLiteral("Folding")),
                 (QStringList{"EditExpandFold", "EditExpandFoldRecursively", "EditExpandAllFolds", "EditCollapseFold",
                              "EditCollapseFoldRecursively", "EditCollapseAllFolds", "EditToggleFold",
                              "EditToggleAllFolds"}));
    }

    // Registered last: "&None" leads the highlighting choices and is
    // checked for plain text.
    void syntaxHighlightingMenu()
    {
        editortest::TemporarySettings settings;
        // Nothing takes this registration back. contextMenuWithoutServer expects no highlighting
        // choice, so it has to stay declared before this test.
        registerCodeEditParser({QStringLiteral("menutest")}, {}, QStringLiteral("Menu Test"),
                               std::make_unique<editortest::TestParser>());
        MenuEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        editor.resize(400, 200);
        // Built without being run, so the test can walk the live actions and read their data and
        // check marks, which MenuEdit's string lists do not keep. The test must then finish the
        // menu itself.
        QMenu *menu = inspect(editor).tools().buildContextMenu();
        QMenu *highlighting = subMenu(subMenu(menu, QStringLiteral("Option&s")), QStringLiteral("Syntax &Highlighting"));
        QVERIFY(highlighting);
        const QList<QAction *> choices = highlighting->actions();
        QCOMPARE(choices.first()->text(), QStringLiteral("&None"));
        QCOMPARE(choices.first()->data().toInt(), 0x9999);
        // The editor has no parser, so "&None" is the current choice.
        QVERIFY(choices.first()->isChecked());
        QVERIFY(entries(highlighting).contains(QStringLiteral("Menu Test")));
        QMenu *endings = subMenu(subMenu(menu, QStringLiteral("Option&s")), QStringLiteral("Line &Endings"));
        // Qt shows the part of an entry's text behind a tab in the shortcut column; the comparison
        // sees the whole text, tab included.
        QCOMPARE(entries(endings), (QStringList{"&Windows\t(CR+LF)", "&Unix\t(LF)", "&OS-9\t(CR)"}));
        // Does what the editor does after a run, including emptying the word arguments, which the
        // next line checks. The sub-menus found above are not used after this call.
        inspect(editor).tools().finishContextMenu(menu);
        QCOMPARE(wordArguments(), QStringList(9, QString()));
    }

    // A right click that ran a bound action swallows the next menu only.
    void suppressedOnce()
    {
        editortest::TemporarySettings settings;
        MenuEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        editor.resize(400, 200);
        // Set by hand in place of the right click. The first request must use the flag up: if it
        // stayed set, the second request would leave the count at 0.
        inspect(editor).pointer().suppressContextMenu = true;
        openContextMenu(editor);
        QCOMPARE(editor.runs, 0);
        openContextMenu(editor);
        QCOMPARE(editor.runs, 1);
    }

    void breakpointMenu_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QList<int>{0, 0, 0} << QStringList{"(No Breakpoints)", "-", "BreakpointDeleteAll"};
        QTest::newRow("states 1, 2 and 3")
            << QList<int>{1, 2, 3} << QStringList{"Line 3", "Line 5", "Line 8", "-", "BreakpointDeleteAll"};
    }
    void breakpointMenu()
    {
        QFETCH(QList<int>, states);
        QFETCH(QStringList, expected);
        editortest::TemporarySettings settings;
        RecordingEditorHost host;
        const QString path = QStringLiteral("/src/b.c");
        const int lines[] = {3, 5, 8};
        // Writing the state creates the entry even for 0, so the "none" row checks that entries
        // with state 0 are passed over, not that the list is empty.
        for (int n = 0; n < 3; ++n)
            host.windows.breakpoints[{path, lines[n]}].state = states[n];
        CodeEdit editor;
        // The path has to equal the one in the breakpoints' keys, or the menu would find none for
        // this editor.
        editor.setPath(Path(path), false);
        inspect(editor).buffer().setLines(QStringList(10, QStringLiteral("x;")));
        // Called directly, as the menu would on opening, so that it is filled without being shown.
        editor.gotoBreakpointMenuAboutToShow();
        QCOMPARE(entries(inspect(editor).fields().gotoBreakpointMenu), expected);
        // The placeholder in brackets is information only and must not be selectable.
        if (expected.first().startsWith(QLatin1Char('(')))
            QVERIFY(!inspect(editor).fields().gotoBreakpointMenu->actions().first()->isEnabled());
    }

    // Highlighting line 40's entry centres it in the view; choosing it moves
    // the caret there.
    void bookmarkMenuPreview()
    {
        editortest::TemporarySettings settings;
        CodeEdit editor;
        inspect(editor).buffer().setLines(QStringList(100, QStringLiteral("text")));
        inspect(editor).buffer().lineAt(39)->flags |= CodeEditLine::Bookmarked;
        editor.resize(400, 200);
        // The number of visible rows depends on the laid-out view, so the editor has to be on the
        // screen first.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.gotoBookmarkMenuAboutToShow();
        QCOMPARE(entries(inspect(editor).fields().gotoBookmarkMenu), (QStringList{"Line 40", "-", "BookmarkClearAll"}));
        QAction *entry = inspect(editor).fields().gotoBookmarkMenu->actions().first();
        Q_EMIT inspect(editor).fields().gotoBookmarkMenu->hovered(entry);
        const int rows = editor.view(0)->visibleRows();
        // With 0 or 1 rows, half of them is 0 and a line moved to the top would look the same as a
        // centred one.
        QVERIFY(rows > 2);
        QCOMPARE(editor.topLine(), 39 - rows / 2);
        entry->trigger();
        QCOMPARE(inspect(editor).caret().position().line, 39);
        editor.clearSelection();
        inspect(editor).fields().gotoBookmarkMenu->clear();
        // Filled once while the bookmark still exists and again after it is removed. The full
        // comparison below then also shows that filling replaces the old entries instead of adding
        // to them.
        editor.gotoBookmarkMenuAboutToShow();
        // Clears this one bit and leaves the line's other flags as they are.
        inspect(editor).buffer().lineAt(39)->flags &= ~quint32(CodeEditLine::Bookmarked);
        editor.gotoBookmarkMenuAboutToShow();
        QCOMPARE(entries(inspect(editor).fields().gotoBookmarkMenu),
                 (QStringList{"(No Bookmarks)", "-", "BookmarkClearAll"}));
    }

    // Presses in the icon margin: Control cycles 0/2 -> 1, 1 -> 2 and keeps
    // others; a plain press sets 1 on none and removes any other.
    void marginPresses_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("next");
        for (const bool control : {true, false}) {
            // Both tables are indexed by the present state: with Control, state 2 gives
            // controlNext[2] = 1, and a plain press gives plainNext[2] = 0.
            const int controlNext[] = {1, 2, 1, 3};
            const int plainNext[] = {1, 0, 0, 0};
            for (int state = 0; state < 4; ++state) {
                QTest::addRow("%s state %d", control ? "Control" : "plain", state)
                    << control << state << (control ? controlNext[state] : plainNext[state]);
            }
        }
    }
    void marginPresses()
    {
        QFETCH(bool, control);
        QFETCH(int, state);
        QFETCH(int, next);
        editortest::TemporarySettings settings;
        // Has to be stored before readSettings() below, which is where the editor takes it over.
        editortest::setSetting("Text Editor/Icon Gutter", QStringLiteral("true"));
        RecordingEditorHost host;
        const QString path = QStringLiteral("/src/m.c");
        host.windows.breakpoints[{path, 3}].state = state;
        CodeEdit editor;
        editor.setPath(Path(path), false);
        editor.readSettings();
        inspect(editor).buffer().setLines(QStringList(6, QStringLiteral("x;")));
        editor.resize(400, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The press is at x = 2, which is in the icon gutter only if the gutter has a width.
        QVERIFY(inspect(editor).fields().iconGutterWidth > 0);
        const QPointF point(2, 2 * inspect(editor).fields().lineHeight + 2);
        QMouseEvent press(QEvent::MouseButtonPress, point, editor.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          control ? Qt::ControlModifier : Qt::NoModifier);
        inspect(editor).tools().marginMousePressEvent(&press);
        // Exactly one call is expected, even where the state stays the same: Control on state 3
        // still sends "set /src/m.c 3 3".
        QCOMPARE(host.windows.calls, QStringList{QStringLiteral("set /src/m.c 3 %1").arg(next)});
    }

    // Alt below the last line stores the line and shows no palette; the
    // folding margin on a line that starts no fold does nothing.
    void altAndFoldPresses()
    {
        editortest::TemporarySettings settings;
        editortest::TestParser parser;
        RecordingEditorHost host;
        MenuEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("a {"), QStringLiteral("  b;"), QStringLiteral("}")});
        editor.setParser(&parser);
        editor.setFoldMarginWidth(9);
        // The fold press below needs to know where folds start, and this works it out without
        // waiting for a paint.
        inspect(editor).folding().refreshFoldsBeforePaint();
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Row 10 in a document of three lines.
        const QPointF below(2, 10 * inspect(editor).fields().lineHeight + 2);
        QMouseEvent alt(QEvent::MouseButtonPress, below, editor.mapToGlobal(below), Qt::LeftButton, Qt::LeftButton,
                        Qt::AltModifier);
        inspect(editor).tools().marginMousePressEvent(&alt);
        // The row under the mouse is stored as it is, counted from 0 and not limited to the
        // document.
        QCOMPARE(CodeEditToolCommands::bookmarkTargetLine(), 10);
        QCOMPARE(editor.runs, 0);
        const QPointF onLine(2, 1 * inspect(editor).fields().lineHeight + 2);
        QMouseEvent altOnLine(QEvent::MouseButtonPress, onLine, editor.mapToGlobal(onLine), Qt::LeftButton,
                              Qt::LeftButton, Qt::AltModifier);
        inspect(editor).tools().marginMousePressEvent(&altOnLine);
        QCOMPARE(CodeEditToolCommands::bookmarkTargetLine(), 1);
        QCOMPARE(editor.runs, 1);
        QCOMPARE(editor.shown, QStringList{"[widget]"});
        // The folding margin lies to the right of the icon gutter and the line numbers; 2 more
        // pixels reach into its width of 9.
        const int foldX = inspect(editor).fields().iconGutterWidth + inspect(editor).metrics().lineNumberWidth() + 2;
        for (const int line : {1, 0}) {
            const QPointF point(foldX, line * inspect(editor).fields().lineHeight + 2);
            QMouseEvent press(QEvent::MouseButtonPress, point, editor.mapToGlobal(point), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            inspect(editor).tools().marginMousePressEvent(&press);
            QCOMPARE(inspect(editor).buffer().collapsed[0], line == 1 ? std::vector<int>{} : std::vector<int>{0});
        }
        // Neither the Alt presses nor the fold presses may reach the breakpoints.
        QVERIFY(host.windows.calls.isEmpty());
        editor.setParser(nullptr);
    }

    // The margin menu is the GUI definition's "CodeEditMarginMenu".
    void marginMenuFromDefinition()
    {
        editortest::TemporarySettings settings;
        editortest::setSetting("Text Editor/Icon Gutter", QStringLiteral("true"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("gui.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<gui><messagescheme name=\"English\"/><definemenu name=\"CodeEditMarginMenu\">"
                   "<item name=\"BreakpointToggle\"/><separator/><item name=\"BookmarkToggle\"/>"
                   "</definemenu></gui>");
        // Closing writes the buffered text out, so that the builder reads the complete definition
        // from the path.
        file.close();
        GUIBuilder builder;
        QVERIFY(builder.loadDefinition(path));
        MenuEdit editor;
        editor.readSettings();
        inspect(editor).buffer().setLines({QStringLiteral("x")});
        editor.resize(400, 200);
        // The event is at x = 1, which has to fall inside the margin for the margin menu to be
        // asked for.
        QVERIFY(inspect(editor).metrics().marginWidth() > 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 3), editor.mapToGlobal(QPoint(1, 3)));
        QApplication::sendEvent(&editor, &event);
        QCOMPARE(editor.runs, 1);
        QCOMPARE(editor.shown, (QStringList{"BreakpointToggle", "-", "BookmarkToggle"}));
    }
};

TESSARY_GUI_TEST_MAIN(EditorMenusTest)
#include "tst_editormenus.moc"

// The source-line and expression breakpoint dialogs driven by key and mouse
// events, and the Breakpoints window's commands that run them (new, edit,
// ignore count, properties) through a dialog runner the test answers, over
// a recording debugger.

#include "debugwindows/breakpointdialogs.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointproperties.h"
#include "debugwindows/breakpointwindow.h"
#include "project/propertyclass.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"
#include "tests/debugwindows/breakpointtestrig.h"
#include "tests/standard/standardtree.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QDir>
#include <QTest>

using namespace breakpointtest;

namespace {

// Sends real key and mouse events to the breakpoint dialogs and checks what the Breakpoints window
// does with their answers. A test builds a WindowRig, usually fills its debugger a with fixed
// lists through fillDebugger, then compares list, box and row texts. For window commands it
// installs a dialog runner, a callback that receives the dialog the command built, works it as a
// user would and returns Accepted or Rejected, so no modal loop waits for input. Results are then
// read from the window's rows and from rig.log, the ordered calls to the debugger. That log also
// records setup calls, so tests clear it before the command whose calls they compare.
const Path mainFile(QStringLiteral("/src/main.c"));

// Takes column 0 of the top-level rows in list order. Hidden rows would be counted too, so an
// expected shorter list means that the filter removed rows rather than hiding them.
QStringList listTexts(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Lists all entries and not just the current one, so a test can tell a refilled box from one whose
// selection merely moved. An empty box gives an empty list.
QStringList boxTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Clicks a row by its position in the list as currently filtered. A failed check leaves only this
// helper: the test is marked as failed, but the caller runs on with nothing clicked.
void clickRow(QTreeWidget *list, int index)
{
    QWidget *dialog = list->window();
    // A row has a usable rectangle only after its window has been laid out. A dialog handed to a
    // runner has not been shown yet, so it is shown here; one that is already visible keeps its
    // size.
    if (!dialog->isVisible()) {
        dialog->resize(400, 400);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }
    QTreeWidgetItem *row = list->topLevelItem(index);
    QVERIFY(row);
    // visualItemRect answers in viewport coordinates, so the viewport must receive the event. Sent
    // to the list itself, the point would be off by the frame and any header.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
}

// The order of these lists matters, because tests pick entries by index: file row 0 is main.c, and
// index 2 of its lines is 12. Call it before a dialog is built, since the dialogs already show
// their lists on construction.
void fillDebugger(ScriptedDebugger &debugger)
{
    debugger.files = {QStringLiteral("/src/main.c"), QStringLiteral("/src/mainloop.c"), QStringLiteral("/src/util.c")};
    debugger.lines.insert(QStringLiteral("/src/main.c"), {3, 4, 12});
    // util.c gets no lines of its own, which gives pickingAFile a file whose line box must end up
    // empty.
    debugger.lines.insert(QStringLiteral("/src/mainloop.c"), {7});
    debugger.functions = {QStringLiteral("main"), QStringLiteral("twice"), QStringLiteral("add")};
    debugger.dataSymbols = {QStringLiteral("counter"), QStringLiteral("arr")};
    debugger.triggers = {QStringLiteral("Read"), QStringLiteral("Write")};
    debugger.actions = {QStringLiteral("Break"), QStringLiteral("Trace")};
    // The hardware units depend on the action: Break offers U1 and U2, Trace only T1. A hardware
    // box showing the wrong action's units is therefore visible in its texts.
    debugger.actionArguments.insert(QStringLiteral("Break"), {QStringLiteral("U1"), QStringLiteral("U2")});
    debugger.actionArguments.insert(QStringLiteral("Trace"), {QStringLiteral("T1")});
}

// The file and line go into the record before the state is set, so whatever the state change
// starts, such as placing the breakpoint while debugging, already finds the complete position.
BreakpointListItem *addRow(BreakpointWindow &window, const Path &file, int line)
{
    BreakpointListItem *row = window.newBreakpointRow();
    row->record().file = file;
    row->record().line = line;
    row->setState(BreakpointEnabled);
    return row;
}

} // namespace

class TestBreakpointDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each keystroke filters the file list; the filter is a prefix
    // wildcard, case-sensitive.
    void typingFilters()
    {
        WindowRig rig;
        rig.debugWithA();
        fillDebugger(*rig.a);
        // The capital M makes this entry the probe for case: it is listed at first and must vanish
        // with the first small m.
        rig.a->files << QStringLiteral("Main.h");
        // Without the directory the names begin with the letters typed below. With full paths the
        // prefix filter would drop every entry at the first m.
        rig.a->files.replaceInStrings(QStringLiteral("/src/"), QString());
        SourceCodeBreakpointDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Debugger"));
        QCOMPARE(listTexts(dialog.list()), (QStringList{"main.c", "mainloop.c", "util.c", "Main.h"}));
        // The keys add up in the edit, so the filters tried are m, ma, mai, main and mainl. Only
        // the last one tells main.c from mainloop.c.
        const QList<QPair<char, QStringList>> steps{
            {'m', {"main.c", "mainloop.c"}}, {'a', {"main.c", "mainloop.c"}}, {'i', {"main.c", "mainloop.c"}},
            {'n', {"main.c", "mainloop.c"}}, {'l', {"mainloop.c"}}};
        for (const auto &[key, expected] : steps) {
            QTest::keyClick(dialog.fileEdit(), key);
            QCOMPARE(listTexts(dialog.list()), expected);
        }
        QTest::keyClick(dialog.fileEdit(), 'x');
        QVERIFY(listTexts(dialog.list()).isEmpty());
        dialog.fileEdit()->clear();
        // The star lets the match begin anywhere, so *.h finds Main.h although the name starts
        // with other characters. The edit is cleared first, or the keys would be appended to
        // mainlx.
        QTest::keyClicks(dialog.fileEdit(), QStringLiteral("*.h"));
        QCOMPARE(listTexts(dialog.list()), QStringList{"Main.h"});
    }

    // A picked file goes into the edit without filtering again; the line
    // box is refilled from scratch for each file.
    void pickingAFile()
    {
        WindowRig rig;
        rig.debugWithA();
        fillDebugger(*rig.a);
        SourceCodeBreakpointDialog dialog(nullptr);
        dialog.resize(400, 400);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickRow(dialog.list(), 0);
        QCOMPARE(dialog.fileEdit()->text(), QStringLiteral("/src/main.c"));
        // Used as a filter, the text /src/main.c would leave one row. All three still being there
        // shows that setting the edit from a click does not filter.
        QCOMPARE(listTexts(dialog.list()).size(), 3);
        QCOMPARE(boxTexts(dialog.lineBox()), (QStringList{"3", "4", "12"}));
        clickRow(dialog.list(), 1);
        QCOMPARE(boxTexts(dialog.lineBox()), QStringList{"7"});
        clickRow(dialog.list(), 2);
        // util.c has no lines, so the 7 from mainloop.c must be cleared away and not left standing
        // for the wrong file.
        QVERIFY(boxTexts(dialog.lineBox()).isEmpty());
        QCOMPARE(dialog.fileEdit()->text(), QStringLiteral("/src/util.c"));
    }

    // The hardware box follows the action and the check box.
    void actionAndHardware()
    {
        WindowRig rig;
        rig.debugWithA();
        fillDebugger(*rig.a);
        // False selects data mode, in which the list offers the debugger's data symbols; true
        // would offer its functions.
        ExpressionBreakpointDialog dialog(nullptr, false);
        // Default is put in front of the debugger's own triggers. It stands for no trigger and is
        // stored as an empty text, as newBreakpoints checks.
        QCOMPARE(boxTexts(dialog.triggerBox()), (QStringList{"Default", "Read", "Write"}));
        QCOMPARE(listTexts(dialog.list()), (QStringList{"counter", "arr"}));
        QVERIFY(!dialog.actionBox()->isEnabled());
        QVERIFY(!dialog.hardwareBox()->isEnabled());
        // The hardware box is filled for the first action, Break, even while it is disabled, so
        // ticking the check box has valid units to show at once.
        QCOMPARE(boxTexts(dialog.hardwareBox()), (QStringList{"U1", "U2"}));
        dialog.hardwareCheck()->click();
        QVERIFY(dialog.actionBox()->isEnabled());
        QVERIFY(dialog.hardwareBox()->isEnabled());
        dialog.actionBox()->setFocus();
        // Down moves the action from Break to Trace, which must replace U1 and U2 by T1. Going
        // back up must bring the two units back without keeping T1.
        QTest::keyClick(dialog.actionBox(), Qt::Key_Down);
        QCOMPARE(dialog.actionBox()->currentText(), QStringLiteral("Trace"));
        QCOMPARE(boxTexts(dialog.hardwareBox()), QStringList{"T1"});
        QTest::keyClick(dialog.actionBox(), Qt::Key_Up);
        QCOMPARE(boxTexts(dialog.hardwareBox()), (QStringList{"U1", "U2"}));
        dialog.hardwareCheck()->click();
        QVERIFY(!dialog.actionBox()->isEnabled());
    }

    // The rig has not started a debugger, so both dialogs must open with nothing to ask. Only the
    // built-in Default trigger remains, and the other lists are empty.
    void withoutDebugger()
    {
        WindowRig rig;
        ExpressionBreakpointDialog function(nullptr, true);
        QCOMPARE(boxTexts(function.triggerBox()), QStringList{"Default"});
        QVERIFY(listTexts(function.list()).isEmpty());
        QVERIFY(boxTexts(function.actionBox()).isEmpty());
        SourceCodeBreakpointDialog source(nullptr);
        QVERIFY(listTexts(source.list()).isEmpty());
    }

    // A debugger error while the dialog lists ends as the host's error text.
    void listErrorsStayInside()
    {
        WindowRig rig;
        rig.debugWithA();
        // Set before the dialog is built, because the constructor already asks for the list. That
        // gives the first error, and the key press asks again and gives the second.
        rig.a->listsThrow = true;
        SourceCodeBreakpointDialog dialog(nullptr);
        QTest::keyClick(dialog.fileEdit(), 'm');
        QCOMPARE(rig.host.calls, (QStringList{"showError lists lost", "showError lists lost"}));
        QVERIFY(listTexts(dialog.list()).isEmpty());
    }

    // The entries column holds the box's contents after the call. A known text is merely selected;
    // an unknown one goes into the edit of an editable box, but overwrites the current entry of a
    // fixed one.
    void comboText_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("entry") << false << "b" << "b" << QStringList{"a", "b"};
        // B must not be taken for the entry b. It stays as typed text and the entries are left
        // alone.
        QTest::newRow("case-sensitive") << true << "B" << "B" << QStringList{"a", "b"};
        QTest::newRow("not editable replaces") << false << "c" << "c" << QStringList{"c", "b"};
    }
    void comboText()
    {
        QFETCH(bool, editable);
        QFETCH(QString, text);
        QComboBox box;
        box.setEditable(editable);
        // Adding items to an empty box makes the first one current. That is why c replaces a and
        // leaves b in place.
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        setComboText(&box, text);
        QTEST(box.currentText(), "current");
        QTEST(boxTexts(&box), "entries");
    }

    // A program file whose symbols fail to load opens no dialog and is not
    // kept as the loaded one, so nothing unloads it later.
    void failedSymbolLoad()
    {
        WindowRig rig;
        // Names a current debugger without starting a session. This is the case in which the
        // window loads the program file itself; once debugging runs it does not.
        rig.host.currentDebugger = rig.a.get();
        rig.a->loadThrows = true;
        BreakpointWindow &window = *rig.window;
        window.setProgramFileLookup([] { return Path(QStringLiteral("/w/prog.elf")); });
        bool dialogRan = false;
        window.setDialogRunner([&](QDialog *) {
            dialogRan = true;
            return int(QDialog::Rejected);
        });
        window.newSourceCodeBreakpoint();
        QVERIFY(!dialogRan);
        // The attempt is logged, but no unload follows it. A failed load must not be remembered,
        // or a later unload would name a file that was never loaded.
        QCOMPARE(rig.log, QStringList{"A load /w/prog.elf"});
        QVERIFY(window.symbolFile().isEmpty());
    }

    // New breakpoints from the dialogs, accepted and cancelled; the program
    // file is loaded exactly while a dialog runs.
    void newBreakpoints()
    {
        WindowRig rig;
        rig.host.currentDebugger = rig.a.get();
        fillDebugger(*rig.a);
        BreakpointWindow &window = *rig.window;
        window.setProgramFileLookup([] { return Path(QStringLiteral("/w/prog.elf")); });
        QStringList seenWhileRunning;
        bool accept = true;
        window.setDialogRunner([&](QDialog *dialog) {
            // Copies the log while the dialog is open. Compared afterwards, it shows that the load
            // came before the dialog and that the unload had not happened yet.
            seenWhileRunning = rig.log;
            if (auto *source = qobject_cast<SourceCodeBreakpointDialog *>(dialog)) {
                QTest::keyClicks(source->fileEdit(), QStringLiteral("/src/main"));
                clickRow(source->list(), 0);
                source->lineBox()->setCurrentIndex(2);
                // With hardware on, the boxes' first entries count, which adds Break and U1 to the
                // row's text although the runner never chose them.
                source->hardwareCheck()->setChecked(true);
            } else if (auto *expression = qobject_cast<ExpressionBreakpointDialog *>(dialog)) {
                // The typed start leaves one row in either mode: tw leaves twice of the functions,
                // and co leaves counter of the data symbols.
                QTest::keyClicks(expression->expressionEdit(),
                                 expression->isFunction() ? QStringLiteral("tw") : QStringLiteral("co"));
                clickRow(expression->list(), 0);
            }
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        window.newSourceCodeBreakpoint();
        QCOMPARE(seenWhileRunning, QStringList{"A load /w/prog.elf"});
        QCOMPARE(rig.log, (QStringList{"A load /w/prog.elf", "A unload /w/prog.elf"}));
        QVERIFY(window.symbolFile().isEmpty());
        BreakpointListItem *source = window.allRows().value(0);
        QVERIFY(source);
        QCOMPARE(source->text(0), QStringLiteral("main.c, line 12 - Break - U1"));
        // State 1 is enabled and 2 is disabled; a new breakpoint from an accepted dialog starts
        // enabled.
        QCOMPARE(int(source->state()), 1);

        window.newFunctionBreakpoint();
        BreakpointListItem *function = window.allRows().value(1);
        QVERIFY(function);
        QCOMPARE(function->record().expression, QStringLiteral("twice"));
        QVERIFY(function->record().isFunctionBreakpoint);
        QVERIFY(function->record().trigger.isEmpty());

        // The runner holds this variable by reference, so the change turns the next answers into
        // Rejected. The program file must still be loaded and unloaded once, while the two rows
        // stay as they are.
        accept = false;
        rig.log.clear();
        window.newDataBreakpoint();
        QCOMPARE(rig.log, (QStringList{"A load /w/prog.elf", "A unload /w/prog.elf"}));
        QCOMPARE(window.allRows().size(), 2);

        // While debugging no program file is loaded.
        rig.debugWithA();
        // Cleared after debugging has started, so that only calls made by the next command can
        // appear in the log.
        rig.log.clear();
        window.newSourceCodeBreakpoint();
        QVERIFY(!rig.log.contains(QStringLiteral("A load /w/prog.elf")));
    }

    // The program file the dialogs load, by the project's type.
    void programFile_data()
    {
        // Where outputFile is true, the expected path is worked out by the project system in the
        // test, and the file column stays unused.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("symbols");
        QTest::addColumn<bool>("outputFile");
        QTest::addColumn<QString>("file");
        // A plain executable ignores the symbols setting and uses its own output, even though
        // another file is named here.
        QTest::newRow("executable") << "Executable" << "/w/app/other.elf" << true << "";
        // The macro is expanded before the path is returned: with the project in /w/app,
        // $(ProjectDir)/syms.elf becomes /w/app/syms.elf.
        QTest::newRow("external with symbols file") << "Externally Built Executable" << "$(ProjectDir)/syms.elf"
                                                    << false << "/w/app/syms.elf";
        QTest::newRow("external without") << "Externally Built Executable" << "" << true << "";
        // A library cannot be the program being debugged, so the answer is empty even when a
        // symbols file is set.
        QTest::newRow("library") << "Library" << "/w/app/syms.elf" << false << "";
    }
    void programFile()
    {
        QFETCH(QString, type);
        QFETCH(QString, symbols);
        QFETCH(bool, outputFile);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("app"), type);
        // For an empty column the property is left unset instead of being stored as an empty text.
        if (!symbols.isEmpty())
            tree.set(project, QStringLiteral("external_debug_symbols_file_name"), symbols);
        // What an externally built project produces.
        tree.set(project, QStringLiteral("external_build_file_name"), QStringLiteral("/w/app/built.elf"));
        const QString configuration = QStringLiteral("Debug");
        const Path file = breakpointProgramFile(&tree.system, project, configuration);
        if (outputFile) {
            // Absolute: the project's own directory, not the working one.
            const QString output = tree.system.outputFilePath(project, configuration, 1);
            QVERIFY(QDir::isAbsolutePath(output));
            QCOMPARE(file, Path(output));
        } else {
            QTEST(file.toString(), "file");
        }
        // A null project is allowed and gives an empty path.
        QVERIFY(breakpointProgramFile(&tree.system, nullptr, configuration).isEmpty());
    }

    // An accepted dialog with an empty expression makes nothing.
    void emptyExpressionMakesNothing()
    {
        WindowRig rig;
        rig.window->setDialogRunner([](QDialog *) { return int(QDialog::Accepted); });
        rig.window->newDataBreakpoint();
        QVERIFY(rig.window->allRows().isEmpty());
        // The source dialog differs from the expression dialog here: accepted untouched, it does
        // make a row. With neither file nor expression, that row is shown as disassembly.
        rig.window->newSourceCodeBreakpoint();
        QCOMPARE(rig.window->allRows().value(0)->text(0), QStringLiteral("disassembly"));
    }

    // Editing a placed breakpoint while debugging: the old row goes, a copy
    // with the new values takes its place in the same group.
    void editPlacedBreakpoint()
    {
        WindowRig rig;
        rig.debugWithA();
        fillDebugger(*rig.a);
        BreakpointWindow &window = *rig.window;
        // The group is made active before the row is added, so the row lands in Set. The edited
        // copy can then be checked for having kept it.
        window.setActiveGroup(window.createGroup(QStringLiteral("Set")));
        BreakpointListItem *row = addRow(window, mainFile, 3);
        rig.log.clear();
        QString expectedLine = QStringLiteral("3");
        window.setDialogRunner([&](QDialog *dialog) {
            auto *source = qobject_cast<SourceCodeBreakpointDialog *>(dialog);
            if (!source)
                return int(QDialog::Rejected);
            // The dialog opens on the row's file and line.
            [&] {
                QCOMPARE(source->fileEdit()->text(), QStringLiteral("/src/main.c"));
                QCOMPARE(source->lineBox()->currentText(), expectedLine);
            }();
            source->lineBox()->setCurrentIndex(2);
            return int(QDialog::Accepted);
        });
        // The log expected below fixes the order: the breakpoint at the new line is set first, and
        // the one at the old line is deleted afterwards.
        window.editBreakpoint(mainFile, 3);
        const QList<BreakpointListItem *> rows = window.allRows();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first() != row);
        QCOMPARE(rows.first()->text(0), QStringLiteral("main.c, line 12"));
        QCOMPARE(rows.first()->groupName(), QStringLiteral("Set"));
        QVERIFY(rows.first()->isSelected());
        // The old row leaves the window but is still held in the deleted list, so comparing its
        // pointer with the new row's above is meaningful.
        QVERIFY(window.deletedBreakpoints().contains(row));
        // The unit box keeps the first kind of the first action, as the dialog showed it.
        QCOMPARE(rig.log, (QStringList{"A source main.c:12 U1 in prog.elf", "A delete main.c:3"}));

        // Editing a line without a breakpoint makes one.
        expectedLine = QStringLiteral("4");
        window.editBreakpoint(mainFile, 4);
        QCOMPARE(window.allRows().size(), 2);
    }

    // A function breakpoint opens the dialog in function mode; cancelling
    // changes nothing.
    void editExpressionBreakpoint()
    {
        WindowRig rig;
        rig.debugWithA();
        fillDebugger(*rig.a);
        BreakpointWindow &window = *rig.window;
        BreakpointListItem *row = window.newBreakpointRow();
        row->record().expression = QStringLiteral("twice");
        row->record().isFunctionBreakpoint = true;
        row->record().useHardware = true;
        row->record().action = QStringLiteral("Trace");
        row->record().hardware = QStringLiteral("T1");
        // The state comes after all fields, for the same reason as in addRow: it may hand the
        // breakpoint to the debugger.
        row->setState(BreakpointEnabled);
        // editBreakpoint without arguments works on the selected row, so the row has to be shown
        // first.
        window.showRow(row);
        rig.log.clear();
        // The runner only collects what it saw, and the checks follow after the command. If no
        // expression dialog came up, function stays false and the test fails there.
        bool function = false;
        QStringList hardware;
        window.setDialogRunner([&](QDialog *dialog) {
            auto *expression = qobject_cast<ExpressionBreakpointDialog *>(dialog);
            function = expression && expression->isFunction();
            if (expression)
                hardware = boxTexts(expression->hardwareBox());
            return int(QDialog::Rejected);
        });
        window.editBreakpoint();
        QVERIFY(function);
        // The units must belong to the row's action, Trace. A dialog that filled the box for the
        // first action would show U1 and U2.
        QCOMPARE(hardware, QStringList{"T1"});
        QVERIFY(rig.log.isEmpty());
        QCOMPARE(window.allRows().value(0), row);
    }

    // Ignore count 3 while debugging replaces the debugger's breakpoint.
    void ignoreCount()
    {
        WindowRig rig;
        rig.debugWithA();
        BreakpointWindow &window = *rig.window;
        window.showRow(addRow(window, mainFile, 12));
        rig.log.clear();
        window.setDialogRunner([&](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            if (!input)
                return int(QDialog::Rejected);
            // A failing QCOMPARE returns without a value, which does not compile in a runner that
            // returns int. The inner lambda returns nothing and so can hold the checks; the runner
            // goes on after it.
            [&] {
                QCOMPARE(input->windowTitle(), QStringLiteral("Breakpoint"));
                QCOMPARE(input->labelText(), QStringLiteral("Ignore Count:"));
                QCOMPARE(input->intMinimum(), 0);
                QCOMPARE(input->intMaximum(), 2147483647);
            }();
            // No negative counts.
            input->setIntValue(-4);
            // The input has a minimum of 0, so -4 becomes 0. The value is read before 3 is set,
            // and a wrong one is reported by cancelling, which makes the later log check fail.
            const int clamped = input->intValue();
            input->setIntValue(3);
            if (clamped != 0)
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
        window.setIgnoreCount();
        QCOMPARE(rig.log, (QStringList{"A source main.c:12 count=3 in prog.elf", "A delete main.c:12"}));
        BreakpointListItem *copy = window.allRows().value(0);
        QCOMPARE(copy->record().ignoreCount, 3u);
        // The record holds the wanted count and the debugger's breakpoint the running one. Both
        // must be 3 right after placing.
        QCOMPARE(copy->currentDebuggerBreakpoint()->currentIgnoreCount(), 3u);
        rig.log.clear();
        // Resetting places the breakpoint again with the record's count and deletes the running
        // one, so the same two calls appear as for setting the count.
        window.resetIgnoreCount();
        QCOMPARE(rig.log, (QStringList{"A source main.c:12 count=3 in prog.elf", "A delete main.c:12"}));
    }

    // The values of the properties dialog: order, texts, read-only flags.
    void propertyValues()
    {
        WindowRig rig;
        rig.debugWithA();
        fillDebugger(*rig.a);
        rig.a->outcomes.insert(QStringLiteral("main.c:12"), QString());
        // Set before the row is added, because adding it while debugging places it. The value
        // comes back in lower-case hex, as 0x1a2b.
        rig.a->addresses.insert(QStringLiteral("main.c:12"), 0x1A2B);
        BreakpointWindow &window = *rig.window;
        BreakpointListItem *row = addRow(window, mainFile, 12);
        row->record().stopAll = true;
        // The caller owns the returned list. It describes the row at the time of the call and is
        // fetched again below once debugging has stopped.
        std::unique_ptr<PropertyValueList> values = window.breakpointPropertyValues(row);
        QStringList shown;
        for (const PropertyValue *value : *values)
            shown << value->propertyClass()->name() + QLatin1Char('=') + value->stringValue()
                         + (value->isReadOnly() ? QStringLiteral(" (ro)") : QString());
        QCOMPARE(shown, (QStringList{"filename=/src/main.c", "linenumber=12", "count=0", "useHW=No", "hardware=",
                                     "expression=", "trigger=", "action=", "permanent=No (ro)", "stopAll=Yes",
                                     "currentcount=0 (ro)", "currentaddress=0x1a2b (ro)", "currentsize=2 (ro)"}));
        const BreakpointPropertyDefinitions &definitions = window.propertyDefinitions();
        QCOMPARE(definitions.find(QStringLiteral("trigger"))->choiceValues(), (QStringList{"Default", "Read", "Write"}));
        QCOMPARE(definitions.find(QStringLiteral("action"))->choiceValues(), (QStringList{"Break", "Trace"}));
        // The row has no action yet, so there are no hardware units to choose from, although the
        // debugger offers some for both of its actions.
        QCOMPARE(definitions.find(QStringLiteral("hardware"))->choiceValues(), QStringList{});
        QCOMPARE(definitions.find(QStringLiteral("useHW"))->type(), int(PropertyClass::Boolean));
        QCOMPARE(definitions.find(QStringLiteral("currentreason"))->group(), QStringLiteral("Current"));
        QCOMPARE(definitions.find(QStringLiteral("count"))->shortDescription(), QStringLiteral("Ignore Count"));
        // The placed row listed 13 values. The definitions also cover values that are not shown in
        // every state, such as currentreason.
        QCOMPARE(definitions.all().size(), size_t(15));
        // A null row gives an empty list and not a null pointer, so callers may use the result
        // without a check.
        QVERIFY(window.breakpointPropertyValues(nullptr)->isEmpty());

        // Not placed: the reason instead of the current values.
        rig.stopDebugging();
        row->record().message = QStringLiteral("no code");
        values = window.breakpointPropertyValues(row);
        QCOMPARE(values->last()->propertyClass()->name(), QStringLiteral("currentreason"));
        QCOMPARE(values->last()->stringValue(), QStringLiteral("no code"));
        // A value written goes through to the row.
        values->at(1)->setStringValue(QStringLiteral("40"));
        // Index 1 is linenumber, second in the order compared above. The row's text follows the
        // write with no further call.
        QCOMPARE(row->text(0), QStringLiteral("main.c, line 40"));
    }

    // Cancelling the properties dialog of a disabled breakpoint leaves it
    // disabled and as it was, even after a value was written; OK enables it.
    void propertiesDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancelled") << false << 2 << "main.c, line 12";
        QTest::newRow("accepted") << true << 1 << "main.c, line 30";
    }
    void propertiesDialog()
    {
        QFETCH(bool, accept);
        WindowRig rig;
        BreakpointWindow &window = *rig.window;
        BreakpointListItem *row = addRow(window, mainFile, 12);
        // addRow leaves the row enabled, so it is disabled here to make the two outcomes differ:
        // cancelling must keep 2, while OK must turn it into 1.
        row->setState(BreakpointDisabled);
        window.showRow(row);
        QString title;
        window.setDialogRunner([&](QDialog *dialog) {
            title = dialog->windowTitle();
            auto *view = dialog->findChild<PropertyListView *>();
            if (!view)
                return int(QDialog::Rejected);
            // Walks the tree at all depths, because properties may sit below group rows. The cast
            // passes over rows that carry no property.
            for (QTreeWidgetItemIterator it(view); *it; ++it)
                if (auto *item = dynamic_cast<PropertyListViewItem *>(*it))
                    if (item->propertyValue()->propertyClass()->name() == QLatin1String("linenumber"))
                        item->propertyValue()->setStringValue(QStringLiteral("30"));
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        window.breakpointProperties();
        QCOMPARE(title, QStringLiteral("Breakpoint Properties"));
        // The row is fetched again instead of reusing the earlier pointer, since a command may put
        // a copy in its place.
        BreakpointListItem *now = window.allRows().value(0);
        QTEST(int(now->state()), "state");
        QTEST(now->text(0), "text");
    }

    // No dialog for an exception row or without a selection.
    void propertiesNeedABreakpointRow()
    {
        WindowRig rig;
        int runs = 0;
        rig.window->setDialogRunner([&](QDialog *) {
            ++runs;
            return int(QDialog::Rejected);
        });
        // Nothing is selected yet, so the first call must return without a dialog. The second is
        // made with an exception row selected, and both share the counter.
        rig.window->breakpointProperties();
        BreakpointGroupItem *group = rig.window->createGroup(QStringLiteral("C++ Exceptions"));
        auto *exception = new BreakpointListItem(group, false);
        exception->record().expression = QStringLiteral("throw");
        rig.window->showRow(exception);
        rig.window->breakpointProperties();
        QCOMPARE(runs, 0);
    }
};

// Widgets need a full GUI application object, which this main creates before the tests run.
QTEST_MAIN(TestBreakpointDialogs)
#include "tst_breakpointdialogs.moc"

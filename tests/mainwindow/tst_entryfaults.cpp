// Menu entries of the product window on the converted sample that acted on
// the wrong object or reported success for nothing, fired through the
// command table as a menu does: batch builds with an empty set, Project >
// Delete with the caret in an editor, Delete and Undo then Save, Undo All
// in the Project Explorer, the Forth console's editor words, the GDB row
// of the Targets window and Program..., and the static analyser.

#include "tests/codeeditinspector.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/consoletyping.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/mainwindow/producttest.h"
#include "tests/testrequire.h"

#include "build/buildlog.h"
#include "build/buildlogitem.h"
#include "build/buildloglistview.h"
#include "console/fsconsole.h"
#include "debugwindows/targetwindow.h"
#include "debugwindows/targetwindowitems.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "help/help/helpcontentswindow.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactories.h"
#include "debugwindows/debugwindowhost.h"
#include "widgets/actions/commandaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

const QString batchSetPlace = QStringLiteral("Project > Batch Build Configurations");

CommandAction *tableEntry(const char *name)
{
    return qobject_cast<CommandAction *>(commandTable->findCommand(QLatin1String(name)));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString statusField(QWidget *window, const char *name)
{
    auto *label = window->findChild<TextIconLabel *>(QLatin1String(name));
    return label ? label->text(0) : QString();
}

// The window shown and active, the keyboard focus in its editor (main.c's).
bool focusTheEditor(LumoraWindow *window)
{
    window->show();
    if (!QTest::qWaitForWindowActive(window) || !window->editor())
        return false;
    window->editor()->setFocus();
    return QTest::qWaitFor([window] { return QApplication::focusWidget() == window->editor(); });
}

QStringList childNames(const ProjectElement *parent)
{
    QStringList names;
    for (const ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement())
        names.append(child->displayName());
    return names;
}

bool isChildOf(const ProjectElement *parent, const ProjectElement *element)
{
    for (const ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child == element)
            return true;
    }
    return false;
}

// The texts of a popup menu's entries, "(off)" after a disabled one.
QStringList entryTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *entry : menu.actions()) {
        if (!entry->isSeparator())
            texts << entry->text() + (entry->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return texts;
}

} // namespace

class TestEntryFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        MessageBoxAnswerQueue::clear();
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->started, qPrintable(m_product->error));
    }
    void cleanup()
    {
        m_product.reset();
        MessageBoxAnswerQueue::clear();
    }

    // The sample's batch set is empty: every batch entry is disabled and
    // says where the set is chosen; a batch started anyway is refused with
    // that text and builds nothing ("Built OK" never shows).
    void batchBuildWithEmptySet_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("kind");
        for (const auto &[name, kind] : {std::pair{"BuildBatchBuildSolution", 3}, {"BuildBatchRebuildSolution", 4},
                                         {"BuildBatchCleanSolution", 5}, {"ExportBatchBuildSolution", 6},
                                         {"BuildBatchBuildProject", 11}, {"ExportBatchBuildProject", 14}})
            QTest::newRow(name) << QString::fromLatin1(name) << kind;
    }
    void batchBuildWithEmptySet()
    {
        QFETCH(QString, command);
        QFETCH(int, kind);
        LumoraWindow *window = m_product->window();
        QAction *entry = commandTable->findCommand(command);
        QVERIFY(entry);
        QVERIFY(!entry->isEnabled());
        QVERIFY2(entry->statusTip().contains(batchSetPlace), qPrintable(entry->statusTip()));
        const int editors = window->editors().size();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        window->builds()->build(kind);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Batch build"});
        QVERIFY(!window->builds()->hasBuilt());
        QVERIFY(!window->builds()->buildRunning());
        QCOMPARE(window->editors().size(), editors);
        QVERIFY(window->statusBar()->currentMessage().contains(batchSetPlace));
        QVERIFY(!statusField(window, "BuildResults").contains(QLatin1String("Built OK")));
    }

    // Project > Delete with the caret in main.c (the Project Explorer's
    // current row follows it) is off, saying where the item is chosen:
    // main.c stays in the project, its text and file as they were. With
    // the focus on main.c's row in the Project Explorer it removes the
    // file from the project, and Edit > Undo brings it back.
    void projectDeleteActsOnTheProjectExplorersChoice()
    {
        LumoraWindow *window = m_product->window();
        QVERIFY(focusTheEditor(window));
        CodeEdit *editor = window->editor();
        const QString path = editor->path().toString();
        const QString text = inspect(editor).buffer().wholeText();
        const QByteArray bytes = fileBytes(path);
        ProjectElement *source = window->projectWindow()->currentElement();
        QVERIFY(source && path.endsWith(source->fileName().section(QLatin1Char('/'), -1)));
        ProjectElement *folder = source->parentElement();
        QVERIFY(folder);
        CommandAction *remove = tableEntry("ProjectExplorerDelete");
        QVERIFY(remove);
        QVERIFY(!remove->isEnabled());
        QVERIFY2(remove->statusTip().contains(QLatin1String("chosen in the Project Explorer")),
                 qPrintable(remove->statusTip()));
        remove->activate();
        QApplication::processEvents();
        QVERIFY(isChildOf(folder, source));
        QCOMPARE(inspect(editor).buffer().wholeText(), text);
        QVERIFY(!editor->isModified());
        QCOMPARE(fileBytes(path), bytes);
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());

        // The same row chosen in the Project Explorer.
        auto *projects = qobject_cast<QWidget *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
        QVERIFY(projects);
        auto *tree = projects->findChild<QTreeWidget *>();
        QVERIFY(tree);
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        QCOMPARE(window->projectWindow()->currentElement(), source);
        QVERIFY2(remove->isEnabled(), qPrintable(remove->statusTip()));
        remove->activate();
        QApplication::processEvents();
        QVERIFY(!isChildOf(folder, source));
        window->updateGUI();
        CommandAction *undo = tableEntry("EditUndo");
        QVERIFY(undo && undo->isEnabled());
        undo->activate();
        QApplication::processEvents();
        QVERIFY(isChildOf(folder, source));
    }

    // Project Explorer > Delete of an item, Edit > Undo and File > Save
    // All write the solution file byte for byte as it was: the item is back
    // where it stood (main.c before led.c, the order the link takes).
    // Meanwhile Edit's Undo and Redo rows name the removal they take back
    // and forward, and read "Can't" only while they are off.
    void removeUndoSaveKeepsTheSolution_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("main.c") << false;
        QTest::newRow("its folder, confirmed") << true;
    }
    void removeUndoSaveKeepsTheSolution()
    {
        QFETCH(bool, folder);
        LumoraWindow *window = m_product->window();
        QVERIFY(focusTheEditor(window));
        CodeEdit *editor = window->editor();
        // The solution as the IDE writes it (its templates expanded), saved
        // as though changed.
        QVERIFY(window->projectSystem() && window->projectSystem()->solution());
        window->projectSystem()->solution()->setModified(true);
        CommandAction *save = tableEntry("FileSaveAll");
        QVERIFY2(save && save->isEnabled(), save ? qPrintable(save->statusTip()) : "no command");
        save->activate();
        QApplication::processEvents();
        const QByteArray before = fileBytes(m_product->solution);
        auto *projects = qobject_cast<ProjectWindow *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
        QVERIFY(projects);
        ProjectElement *source = projects->currentElement();
        QVERIFY(source && source->displayName() == QLatin1String("main.c"));
        ProjectElement *removed = folder ? source->parentElement() : source;
        const QString name = removed->displayName();
        ProjectElement *parent = removed->parentElement();
        QVERIFY(parent);
        const QStringList order = childNames(parent);
        QCOMPARE(order.first(), name);
        QTreeWidget *tree = projects->listView();
        tree->setCurrentItem(projects->itemOf(removed));
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        if (folder)
            MessageBoxAnswerQueue::push({StudioDialog::Yes});
        CommandAction *remove = tableEntry("ProjectExplorerDelete");
        QVERIFY2(remove && remove->isEnabled(), remove ? qPrintable(remove->statusTip()) : "no command");
        remove->activate();
        QApplication::processEvents();
        QVERIFY(!childNames(parent).contains(name));

        CommandAction *undo = tableEntry("EditUndo");
        CommandAction *redo = tableEntry("EditRedo");
        QVERIFY(undo && redo);
        const QString step = QStringLiteral("Remove '%1'").arg(name);
        const auto rows = [&] {
            return QStringList{undo->text() + (undo->isEnabled() ? QString() : QStringLiteral(" (off)")),
                               redo->text() + (redo->isEnabled() ? QString() : QStringLiteral(" (off)"))};
        };
        QCOMPARE(rows(), (QStringList{"&Undo " + step, "Can't &Redo (off)"}));
        undo->activate();
        QApplication::processEvents();
        QCOMPARE(childNames(parent), order);
        QCOMPARE(rows(), (QStringList{"Can't &Undo (off)", "&Redo " + step}));
        redo->activate();
        QApplication::processEvents();
        QVERIFY(!childNames(parent).contains(name));
        QCOMPARE(rows(), (QStringList{"&Undo " + step, "Can't &Redo (off)"}));
        undo->activate();
        QApplication::processEvents();
        QCOMPARE(childNames(parent), order);

        // Back in the editor, the rows name its own history again.
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        window->updateGUI();
        QCOMPARE(rows(), (QStringList{"Can't &Undo (off)", "Can't &Redo (off)"}));

        QVERIFY2(save->isEnabled(), qPrintable(save->statusTip()));
        save->activate();
        QApplication::processEvents();
        QCOMPARE(fileBytes(m_product->solution), before);
        QCOMPARE(MessageBoxAnswerQueue::log(), folder ? QStringList{"Confirm removal"} : QStringList());
    }

    // Edit > Undo All and Redo All with the Project Explorer focused take
    // back and make again its tree edits, never the changes of the editor
    // behind it (the editor of main.c, typed in first).
    void undoAllInTheTreeLeavesTheEditor()
    {
        LumoraWindow *window = m_product->window();
        QVERIFY(focusTheEditor(window));
        CodeEdit *editor = window->editor();
        editor->insertText(QStringLiteral("typed "));
        const QString typed = inspect(editor).buffer().wholeText();
        auto *projects = qobject_cast<ProjectWindow *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
        QVERIFY(projects);
        ProjectElement *source = projects->currentElement();
        QVERIFY(source && source->parentElement());
        ProjectElement *folder = source->parentElement();
        const QStringList order = childNames(folder);
        QTreeWidget *tree = projects->listView();
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        CommandAction *remove = tableEntry("ProjectExplorerDelete");
        QVERIFY2(remove && remove->isEnabled(), remove ? qPrintable(remove->statusTip()) : "no command");
        remove->activate();
        QApplication::processEvents();
        QVERIFY(!isChildOf(folder, source));
        CommandAction *undoAll = tableEntry("EditUndoAll");
        QVERIFY2(undoAll && undoAll->isEnabled(), undoAll ? qPrintable(undoAll->statusTip()) : "no command");
        undoAll->activate();
        QApplication::processEvents();
        QCOMPARE(childNames(folder), order);
        QCOMPARE(inspect(editor).buffer().wholeText(), typed);
        CommandAction *redoAll = tableEntry("EditRedoAll");
        QVERIFY2(redoAll && redoAll->isEnabled(), redoAll ? qPrintable(redoAll->statusTip()) : "no command");
        redoAll->activate();
        QApplication::processEvents();
        QVERIFY(!isChildOf(folder, source));
        QCOMPARE(inspect(editor).buffer().wholeText(), typed);
    }

    // Project Explorer: Delete main.c, Edit > Undo, then a new edit (the
    // removal of its folder, confirmed, or a paste of main.c's copy into
    // the folder): Edit > Redo is off, and names no step of the tree that
    // the new edit changed (it offered "Redo Remove 'main.c'").
    void newEditDropsTheStepsToRedo_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("removal of another item") << "remove";
        QTest::newRow("addition") << "paste";
    }
    void newEditDropsTheStepsToRedo()
    {
        QFETCH(QString, edit);
        LumoraWindow *window = m_product->window();
        QVERIFY(focusTheEditor(window));
        auto *projects = qobject_cast<ProjectWindow *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
        QVERIFY(projects);
        ProjectElement *source = projects->currentElement();
        QVERIFY(source && source->displayName() == QLatin1String("main.c"));
        ProjectElement *folder = source->parentElement();
        QVERIFY(folder && folder->parentElement());
        QTreeWidget *tree = projects->listView();
        tree->setCurrentItem(projects->itemOf(source));
        tree->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tree));
        const auto run = [](const char *name) {
            CommandAction *command = tableEntry(name);
            if (!command || !command->isEnabled())
                return QStringLiteral("%1 is off: %2").arg(QLatin1String(name), command ? command->statusTip() : "none");
            command->activate();
            QApplication::processEvents();
            return QString();
        };
        if (edit == QLatin1String("paste"))
            QCOMPARE(run("EditCopy"), QString());
        QCOMPARE(run("ProjectExplorerDelete"), QString());
        QVERIFY(!isChildOf(folder, source));
        QCOMPARE(run("EditUndo"), QString());
        QVERIFY(isChildOf(folder, source));
        CommandAction *redo = tableEntry("EditRedo");
        QVERIFY(redo);
        QCOMPARE(redo->text(), QStringLiteral("&Redo Remove 'main.c'"));

        if (edit == QLatin1String("remove")) {
            tree->setCurrentItem(projects->itemOf(folder));
            MessageBoxAnswerQueue::push({StudioDialog::Yes});
            QCOMPARE(run("ProjectExplorerDelete"), QString());
            QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Confirm removal"});
        } else {
            const int children = childNames(folder).size();
            tree->setCurrentItem(projects->itemOf(folder));
            // main.c is in the project already: added again, once agreed.
            MessageBoxAnswerQueue::push({StudioDialog::Yes});
            QCOMPARE(run("EditPaste"), QString());
            QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"File exists in project"});
            QCOMPARE(childNames(folder).size(), children + 1);
        }
        window->updateGUI();
        QVERIFY2(!redo->isEnabled(), qPrintable(redo->text()));
        QCOMPARE(redo->text(), QStringLiteral("Can't &Redo"));
        // Undo takes back the new edit, and only then main.c's removal is
        // the one to make again.
        QCOMPARE(run("EditUndo"), QString());
        QVERIFY(isChildOf(folder->parentElement(), folder));
        QVERIFY(isChildOf(folder, source));
        QVERIFY(redo->isEnabled());
        QVERIFY2(redo->text() != QStringLiteral("&Redo Remove 'main.c'"), qPrintable(redo->text()));
    }

    // File > Save All of the changed solution while its folder refuses the
    // file a save writes first (a directory stands at each name the
    // temporary file may take): the box says why in the system's words,
    // and so do the window's message and an error row of the Output's
    // build log after Cancel, or after Overwrite has failed again.
    void failedSolutionSaveSaysWhy_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("Cancel") << int(StudioDialog::Cancel);
        QTest::newRow("Overwrite, which fails again") << int(StudioDialog::Overwrite);
    }
    void failedSolutionSaveSaysWhy()
    {
        QFETCH(int, button);
        LumoraWindow *window = m_product->window();
        QVERIFY(focusTheEditor(window));
        ProjectSystem *system = window->projectSystem();
        QVERIFY(system && system->solution());
        system->solution()->setModified(true);
        const QFileInfo solution(m_product->solution);
        const QByteArray before = fileBytes(solution.filePath());
        for (int slot = 1; slot <= 8; ++slot)
            QVERIFY(QDir(solution.absolutePath()).mkdir(QStringLiteral(".%1.saving-%2").arg(solution.fileName()).arg(slot)));
        const QString why = QString::fromLocal8Bit(std::strerror(EEXIST));
        frameworktest::MessageBoxAnswer answer(button);
        CommandAction *save = tableEntry("FileSaveAll");
        QVERIFY2(save && save->isEnabled(), save ? qPrintable(save->statusTip()) : "no command");
        save->activate();
        QApplication::processEvents();
        QVERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Cannot save solution"));
        QVERIFY2(answer.text().contains(solution.fileName()) && answer.text().endsWith(QStringLiteral(": ") + why + u'.'),
                 qPrintable(answer.text()));
        const QString message = window->statusBar()->currentMessage();
        QVERIFY2(message.startsWith(QStringLiteral("Cannot save ")) && message.contains(solution.fileName())
                     && message.endsWith(QStringLiteral(": ") + why),
                 qPrintable(message));
        QCOMPARE(buildLogErrors().filter(message).size(), 1);
        QCOMPARE(fileBytes(solution.filePath()), before);
    }

    // main.c, then the Forth console focused: the editor words act on the
    // editor last active in the editor area.
    void forthEditorWordsReachTheEditor()
    {
        LumoraWindow *window = m_product->window();
        CodeEdit *editor = window->editor();
        QVERIFY(editor);
        editor->setFocus();
        QApplication::processEvents();
        const QString before = inspect(editor).buffer().wholeText();
        CommandAction *show = tableEntry("ShowForthConsole");
        QVERIFY(show);
        show->activate();
        QApplication::processEvents();
        auto *console = window->findChild<FSConsole *>();
        QVERIFY(console);
        console->setFocus();
        QApplication::processEvents();
        consoletest::typeLine(console, QStringLiteral("S\" x\" EDIT-INSERT"));
        QCOMPARE(inspect(editor).buffer().wholeText().size(), before.size() + 1);
        QCOMPARE(inspect(editor).buffer().wholeText().count(QLatin1Char('x')), before.count(QLatin1Char('x')) + 1);
        QVERIFY(editor->isModified());
    }

    // A new GDB row is not connected until the window connects it: no
    // badge, renamed and deleted through its menu; connected, it shows
    // the badge and keeps its name. Program... follows one rule: the GDB
    // target has no memory to program, connected or not.
    void gdbTargetRowFollowsTheConnection()
    {
        LumoraWindow *window = m_product->window();
        TargetWindow *targets = TargetWindow::instance();
        QVERIFY(targets);
        QCOMPARE(statusField(window, "TargetStatus"), QStringLiteral(" Disconnected (GDB)"));
        const QList<QByteArray> kinds = debugWindowHost()->targetInterfaceFactory()->typeNames();
        const int rowsBefore = targets->rows().size();
        targets->newTarget(int(kinds.indexOf("GDB")));
        QCOMPARE(targets->rows().size(), rowsBefore + 1);
        TargetInterfaceListViewItem *row = targets->rows().last();
        targets->list()->setCurrentItem(row);
        QCOMPARE(row->badgeText(0, 0), QString());
        const std::unique_ptr<StudioPopupMenu> menu = targets->contextMenu(row);
        QVERIFY(menu);
        const QStringList texts = entryTexts(*menu);
        QVERIFY2(texts.contains(QStringLiteral("De&lete")) && texts.contains(QStringLiteral("Rena&me")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        CommandAction *program = tableEntry("ProgramConnectedTarget");
        QVERIFY(program);
        window->refreshState();
        QVERIFY(!program->isEnabled());

        row->setText(0, QStringLiteral("Host gdb"));
        targets->itemRenamed(row, 0);
        QCOMPARE(row->target()->name(), QStringLiteral("Host gdb"));

        window->connectTargetInterface(row->target(), false, window->projectWindow()->activeProject(),
                                       window->buildConfiguration());
        QVERIFY(row->target()->isConnected());
        QCOMPARE(row->badgeText(0, 0), QStringLiteral("Connected"));
        window->refreshState();
        QVERIFY(!program->isEnabled());
        window->connectTargetInterface(nullptr, false, nullptr, QString());
        QVERIFY(!row->target()->isConnected());
        QCOMPARE(row->badgeText(0, 0), QString());

        MessageBoxAnswerQueue::push({StudioDialog::Yes});
        targets->list()->setCurrentItem(row);
        targets->del();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"About to delete Host gdb"});
        QCOMPARE(targets->rows().size(), rowsBefore);
    }

    // Build > Selection > Analyze Selection on main.c runs Debian's
    // clang-tidy through the installation's link and shows its findings.
    void analyzeSelectionRunsClangTidy()
    {
        if (testrequire::requireProgram("clang-tidy").isEmpty())
            return;
        LumoraWindow *window = m_product->window();
        CodeEdit *editor = window->editor();
        QVERIFY(editor);
        // A finding every check set reports: a value stored and never read.
        editor->setFocus();
        editor->insertText(QStringLiteral("static int unusedStore(void) { int v = 1; v = 2; return 0; }\n"));
        QVERIFY(window->builds()->saveAll());
        ProjectWindowInterface *projects = window->projectWindow();
        QVERIFY(projects && projects->currentElement());
        QCOMPARE(QFileInfo(projects->currentElement()->fileName()).fileName(), editor->path().fileName());
        CommandAction *analyse = tableEntry("AnalyzeSelection");
        QVERIFY(analyse);
        QVERIFY(analyse->isEnabled());
        analyse->activate();
        QApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!window->builds()->buildRunning(), 120000);
        const QString log = buildLogText();
        QVERIFY2(!log.contains(QLatin1String("Error starting process")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("[clang-analyzer-deadcode.DeadStores]")), qPrintable(log));
    }

    // A failed build of the sample, of the active project and of the
    // solution (its two projects compile main.c side by side): the Output
    // window opens the rows down to the first error (shown once) and makes
    // it the current row, in view; every step with errors reads "Failed",
    // no card under the failure reads "Completed", the exit status line
    // counts as no error, and a double click on a closed card opens it.
    void failedBuildShowsItsFirstError_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("project, undeclared name")
            << QStringLiteral("BuildBuildProject") << QStringLiteral("int broken = not_declared_anywhere;")
            << QStringLiteral("not_declared_anywhere");
        QTest::newRow("solution, syntax error") << QStringLiteral("BuildBuildSolution") << QStringLiteral("int x = ;")
                                                << QStringLiteral("expected expression");
    }
    void failedBuildShowsItsFirstError()
    {
        QFETCH(QString, command);
        QFETCH(QString, line);
        QFETCH(QString, errorText);
        if (testrequire::requireProgram("arm-none-eabi-gcc", QStringLiteral("gcc-arm-none-eabi")).isEmpty())
            return;
        LumoraWindow *window = m_product->window();
        CodeEdit *editor = window->editor();
        QVERIFY(editor);
        editor->setFocus();
        editor->insertText(line + QLatin1Char('\n'));
        QVERIFY(window->builds()->saveAll());
        CommandAction *build = qobject_cast<CommandAction *>(commandTable->findCommand(command));
        QVERIFY(build && build->isEnabled());
        build->activate();
        QApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!window->builds()->buildRunning(), 120000);
        QCOMPARE(window->builds()->lastBuildResult(), int(StudioBuildCommands::Failed));

        const QStringList errors = buildLogErrors();
        QVERIFY2(!errors.filter(errorText).isEmpty(), qPrintable(buildLogText()));
        QVERIFY2(errors.filter(QStringLiteral("exit status")).isEmpty(), qPrintable(buildLogText()));
        const BuildLogModel *model = registeredBuildLogModel();
        QVERIFY(model && !model->topLevel().empty());
        // The result row counts the compiler's errors, not the exit status.
        QCOMPARE(model->topLevel().back()->errorCount(), errors.filter(errorText).size());
        for (const BuildLogEntry *entry : buildLogEntries()) {
            if (entry->childCount() == 0)
                continue;
            const QString row = entry->messageText() + QStringLiteral(": ") + entry->statusText();
            // A card (a project, the result) under the failure.
            if (!entry->parent())
                QVERIFY2(entry->statusText() != QLatin1String("Completed"), qPrintable(row));
            // A step or project that counted errors failed, stopped or not.
            if (entry->errorCount() > 0)
                QVERIFY2(entry->statusText() == QLatin1String("Failed"), qPrintable(row));
        }
        const BuildLogEntry *card = model->topLevel().back().get();
        QCOMPARE(card->messageText(), QStringLiteral("Build failed"));
        QCOMPARE(card->statusText(), QStringLiteral("Failed"));

        auto *log = window->findChild<BuildLog *>();
        QVERIFY(log);
        const BuildLogEntry *error = nullptr;
        for (const BuildLogEntry *entry : buildLogEntries()) {
            if (!error && entry->messageText().contains(errorText))
                error = entry;
        }
        QVERIFY(error && error->parent());
        QCOMPARE(error->parent()->messageText(), QStringLiteral("Compiling 'main.c'"));
        QCOMPARE(error->parent()->statusText(), QStringLiteral("Failed"));
        BuildLogItem *row = log->itemOf(error);
        QVERIFY(row);
        for (QTreeWidgetItem *up = row->parent(); up; up = up->parent())
            QVERIFY2(up->isExpanded(), qPrintable(up->text(0)));
        // The error's row is current and lies in the list's view: no click
        // is needed to read it.
        QTreeWidget *list = log->listViewWidget();
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentItem(), static_cast<QTreeWidgetItem *>(row));
        QVERIFY(row->isSelected());
        const QRect shown = list->visualItemRect(row);
        QVERIFY2(!shown.isEmpty() && list->viewport()->rect().contains(shown.topLeft()),
                 qPrintable(QStringLiteral("row at %1,%2 of a view %3 high")
                                .arg(shown.x()).arg(shown.y()).arg(list->viewport()->height())));
        // Only the way to the first error is opened.
        int openTopLevel = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            openTopLevel += list->topLevelItem(i)->isExpanded() ? 1 : 0;
        QCOMPARE(openTopLevel, 1);

        QTreeWidgetItem *top = row;
        while (top->parent())
            top = top->parent();
        top->setExpanded(false);
        log->taskDoubleClicked(top);
        QVERIFY(top->isExpanded());
        log->taskDoubleClicked(top);
        QVERIFY(!top->isExpanded());
    }

    // The Project window's Open With for a file row lists the built-in
    // tools of the file: Disassembler on an Intel hex file opens the
    // load-file view.
    void openWithListsTheToolsOfAFileRow()
    {
        LumoraWindow *window = m_product->window();
        const QString hex = QFileInfo(m_product->solution).dir().filePath(QStringLiteral("image.hex"));
        QFile file(hex);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(":0400000001020304F2\n:00000001FF\n");
        file.close();
        const int editors = window->editors().size();
        projectExplorerHost()->setToolsFile(Path(hex));
        std::unique_ptr<QMenu> menu(projectExplorerHost()->openWithMenu(nullptr, Path(hex), false));
        QVERIFY(menu);
        QAction *disassembler = nullptr;
        QStringList texts;
        for (QAction *entry : menu->actions()) {
            texts << entry->text();
            if (entry->objectName() == QLatin1String("Tool.Disassembler"))
                disassembler = entry;
        }
        QVERIFY2(disassembler, qPrintable(texts.join(QLatin1Char('|'))));
        disassembler->trigger();
        QApplication::processEvents();
        QCOMPARE(window->editors().size(), editors + 1);
        QCOMPARE(QFileInfo(dynamic_cast<QWidget *>(window->editors().last())->windowTitle()).fileName().left(9),
                 QStringLiteral("image.hex"));
    }

    // Started as the program starts it, with no focus given by a test or a
    // click: the visible editor tab is current, the status bar shows its
    // caret, Save names its file, and the other entries on the current
    // document (Close, Print Preview, Copy Full Path, Add to Favorites)
    // are enabled and act on it.
    void visibleEditorIsCurrentAfterStart()
    {
        m_product.reset();
        QTemporaryDir work;
        const QString solution = producttest::convertSample(work);
        QVERIFY(!solution.isEmpty());
        ProductStartup startup;
        startup.createWindow();
        QString error;
        QVERIFY2(startup.openSolution(solution, error) == SolutionOpening::Loaded, qPrintable(error));
        startup.finishStartup();
        QApplication::processEvents();
        LumoraWindow *window = startup.window();
        QVERIFY(window && window->editor());
        QCOMPARE(window->activeGroupWidget(true), static_cast<QWidget *>(window->editor()));
        QCOMPARE(statusField(window, "CaretPosition"), window->editor()->statusText());
        CommandAction *save = tableEntry("FileSave");
        QVERIFY(save);
        QVERIFY(save->menuTextArgument() == window->editor()->path().fileName());
        // Nothing of the window has the focus, as on a display whose window
        // manager gave it none yet.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QCOMPARE(QApplication::focusWidget(), nullptr);
        window->updateGUI();
        QVERIFY(save->menuTextArgument() == window->editor()->path().fileName());
        for (const char *name : {"FileClose", "FilePrintPreview", "FileCopyFullPath", "AddToFavorites"}) {
            CommandAction *entry = tableEntry(name);
            QVERIFY2(entry && entry->isEnabled(), qPrintable(entry ? name + QStringLiteral(": ") + entry->statusTip()
                                                                   : QString::fromLatin1(name)));
        }
        QApplication::clipboard()->clear();
        tableEntry("FileCopyFullPath")->activate();
        QCOMPARE(QApplication::clipboard()->text(), window->editor()->path().toString());
        // Help > Help with the caret on "#include" does what F1 does there:
        // the Contents window.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QCOMPARE(inspect(window->editor()).buffer().lineText(0), QStringLiteral("#include \"led.h\""));
        QCOMPARE(window->editor()->caretModel().position(), CodeEditBufferPosition(0, 0));
        HelpContentsWindow *contents = HelpContentsWindow::instance();
        QVERIFY(contents);
        QVERIFY(!contents->isVisibleTo(window));
        tableEntry("HelpF1Help")->activate();
        QTRY_VERIFY(contents->isVisibleTo(window));
    }

    // A target error (a lost connection, a failed connect) is kept as an
    // error row of the log the Output window shows, never dropped for want
    // of a separate target view.
    void targetErrorIsLogged()
    {
        LumoraWindow *window = m_product->window();
        const QString text = QStringLiteral("probe lost: cable pulled");
        window->logTargetError(text);
        QApplication::processEvents();
        QCOMPARE(buildLogErrors().filter(text).size(), 1);
    }

private:
    std::unique_ptr<producttest::Product> m_product;
};

TESSARY_GUI_TEST_MAIN(TestEntryFaults)
#include "tst_entryfaults.moc"

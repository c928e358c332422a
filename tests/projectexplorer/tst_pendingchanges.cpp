// The Pending Changes window over a Project window connected to a scripted
// provider, with the IDE's command table and GUI definition: rows made and
// removed by the rows' status updates (a row keeps its first copy), the
// empty list, the commands enabled by the selection, double clicks that
// compare, the row menu, running operations on the selected rows and the
// shift-click of a tool button.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/scriptedprovider.h"

#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "projectexplorer/core/sourcecontroloperation.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"
#include "projectexplorer/tree/projectitem.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QSignalMapper>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace scstatustest;

namespace {

using F = SourceControlFileStatus;
using S = SourceControlStatus;
using Op = SourceControlOperation;

// What the window handed on: "run <code> <paths>" and "compare <path> <revision>".
struct Recorder {
    QStringList calls;
    static QString paths(const QList<ProjectItem *> &items)
    {
        QStringList names;
        for (const ProjectItem *item : items)
            names.append(item->sourceControlStatus().relativePath);
        return names.join(QLatin1Char(','));
    }
};

// The files of the solution, by relative path, with their answers.
struct FileAnswer {
    const char *path;
    int flags;
};
const FileAnswer solutionFiles[] = {
    {"mod.c", F::controlled | F::modified},
    {"src/add.c", F::controlled | F::added},
    {"conflict.c", F::controlled | F::inConflict},
    {"clean.c", F::controlled},
    {"old.c", F::controlled | F::updateAvailable},
};

// The connected Project window with its files answered at once, the
// command table and the GUI definition, and the Pending Changes window
// made before the statuses arrive.
struct PendingFixture {
    ConnectedFixture f;
    QWidget owner;
    GUIBuilder builder;
    std::unique_ptr<Actions> table;
    std::unique_ptr<PendingChangesWindow> pending;
    QHash<QString, ProjectElement *> files;
    Recorder recorder;

    PendingFixture(projecttreetest::EnvironmentFixture *environment,
                   PendingChangesWindow::CommandLookup lookup = PendingChangesWindow::CommandLookup(),
                   bool record = true)
        : f(environment)
    {
        builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"));
        table = std::make_unique<Actions>(&owner);
        ProjectElement *project = f.addProject(QStringLiteral("P"));
        for (const FileAnswer &file : solutionFiles) {
            files.insert(QLatin1String(file.path), f.addFile(project, QLatin1String("/w/") + QLatin1String(file.path)));
            f.provider.known.insert(file.path);
            f.provider.answers[file.path] = {file.flags, "M", "7", "9", "ann"};
        }
        pending = std::make_unique<PendingChangesWindow>(QStringLiteral("Pending Changes"), QIcon(),
                                                         "PendingChangesWindow", nullptr, "PendingChangesWindow",
                                                         Qt::WindowFlags(), std::move(lookup));
        if (!record)
            return;
        pending->setOperationRunner([this](int code, const QList<ProjectItem *> &items) {
            recorder.calls.append(QStringLiteral("run %1 %2").arg(code).arg(Recorder::paths(items)));
        });
        pending->setComparer([this](ProjectItem *item, const QString &revision) {
            recorder.calls.append(QStringLiteral("compare %1 %2").arg(item->sourceControlStatus().relativePath, revision));
        });
    }
    ~PendingFixture() { pending.reset(); }

    void connectAndSettle()
    {
        f.connect();
        QVERIFY(f.settle());
    }
    PendingChangesListView *list() const { return pending->listView(); }
    QStringList rowPaths() const
    {
        QStringList paths;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            paths.append(list()->topLevelItem(i)->text(3));
        return paths;
    }
    void select(const QStringList &paths)
    {
        list()->clearSelection();
        for (const QString &path : paths)
            pending->row(path)->setSelected(true);
    }
    // The selected rows' paths, top to bottom.
    QStringList selectedInRowOrder() const
    {
        QStringList paths;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->isSelected())
                paths.append(static_cast<PendingChangesItem *>(list()->topLevelItem(i))->relativePath());
        return paths;
    }
    // The codes whose window command is enabled.
    QList<int> enabledCodes() const
    {
        QList<int> codes;
        for (int code = 0; code < PendingChangesWindow::OperationSlots; ++code)
            if (StudioAction *action = pending->operationAction(code); action && action->isEnabled())
                codes.append(code);
        return codes;
    }
    ProjectItem *item(const QString &path) const { return f.row(files.value(path)); }
};

QList<int> variantsOf(std::initializer_list<int> operations)
{
    QList<int> codes;
    for (const int variant : Op::Variants)
        for (const int operation : operations)
            codes.append(operation | variant);
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

class TestPendingChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<projecttreetest::EnvironmentFixture>(); }
    void cleanupTestCase() { m_environment.reset(); }

    // The window's frame: docked at the bottom, the list's columns and
    // behaviour, the log command, the 36 copies under their names.
    void frame()
    {
        PendingFixture p(m_environment.get());
        QCOMPARE(p.pending->dockSite(QStringLiteral("Standard")), QStringLiteral("DockBottom"));
        QCOMPARE(PendingChangesWindow::instance(), p.pending.get());
        QTreeWidgetItem *header = p.list()->headerItem();
        QCOMPARE((QStringList{header->text(0), header->text(1), header->text(2), header->text(3)}),
                 (QStringList{"Name", "Status", "Author", "Path"}));
        QCOMPARE(p.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(p.list()->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!p.list()->isSortingEnabled());
        QVERIFY(p.list()->columnLines());
        QCOMPARE(p.list()->contextMenuPolicy(), Qt::CustomContextMenu);
        StudioAction *log = p.pending->showLogAction();
        QCOMPARE(log->objectName(), QStringLiteral("VersionControlShowLog"));
        QCOMPARE(log->text(), QStringLiteral("&Show Source Control Log"));
        QCOMPARE(log->statusTip(), QStringLiteral("Shows the source control log."));
        QVERIFY(log->shortcut().isEmpty());
        for (const char *name : {"Commit", "CommitImmediate", "CommitRecursive", "GetImmediateRecursive"}) {
            const QString objectName = QLatin1String("PendingChanges") + QLatin1String(name);
            bool found = false;
            for (int code = 0; code < PendingChangesWindow::OperationSlots; ++code)
                if (StudioAction *action = p.pending->operationAction(code); action && action->objectName() == objectName) {
                    found = true;
                    QCOMPARE(action->text(), p.table->sourceControlCommand(code)->text());
                    QVERIFY(action->shortcut().isEmpty());
                }
            QVERIFY2(found, qPrintable(objectName));
        }
        QCOMPARE(p.pending->operationAction(Op::Commit)->shiftAction(), p.pending->operationAction(Op::Commit | Op::Immediate));
        QCOMPARE(p.pending->operationAction(9), nullptr);
    }

    // An empty list says "No Changes" and every command is disabled.
    void emptyList()
    {
        PendingFixture p(m_environment.get());
        QCOMPARE(p.list()->topLevelItemCount(), 0);
        QCOMPARE(p.list()->emptyMessage(), QStringLiteral("No Changes"));
        QCOMPARE(p.enabledCodes(), QList<int>());
        p.connectAndSettle();
        p.list()->clearSelection();
        QCOMPARE(p.enabledCodes(), QList<int>());
    }

    // Which records list a file: a pending change of a controlled file
    // does, anything else does not (and removes the path's row).
    void recordsThatListAFile_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("listed");
        QTest::newRow("modified") << int(S::Controlled) << (F::controlled | F::modified) << true;
        QTest::newRow("update available") << int(S::Controlled) << (F::controlled | F::updateAvailable) << true;
        QTest::newRow("in conflict") << int(S::Controlled) << (F::controlled | F::inConflict) << true;
        QTest::newRow("removed") << int(S::Controlled) << (F::controlled | F::removed) << true;
        QTest::newRow("added") << int(S::Controlled) << (F::controlled | F::added) << true;
        QTest::newRow("clean") << int(S::Controlled) << int(F::controlled) << false;
        QTest::newRow("locked only") << int(S::Controlled) << (F::controlled | F::locked) << false;
        QTest::newRow("not controlled") << int(S::NotControlled) << int(F::modified) << false;
        QTest::newRow("unknown") << int(S::UnknownAtPresent) << int(F::modified) << false;
    }
    void recordsThatListAFile()
    {
        QFETCH(int, state);
        QFETCH(int, flags);
        QFETCH(bool, listed);
        PendingFixture p(m_environment.get());
        S record;
        record.state = state;
        record.flags = flags;
        record.relativePath = QStringLiteral("src/x.c");
        p.pending->updateStatus(record);
        QCOMPARE(p.pending->row(record.relativePath) != nullptr, listed);
        S modified = record;
        modified.state = S::Controlled;
        modified.flags = F::controlled | F::modified;
        p.pending->updateStatus(modified);
        p.pending->updateStatus(record);
        QCOMPARE(p.pending->row(record.relativePath) != nullptr, listed);
        QCOMPARE(p.list()->topLevelItemCount(), listed ? 1 : 0);
    }

    // The rows follow the Project window's answers: the changed files
    // listed with their record's texts; a file that becomes clean leaves;
    // a row that exists keeps its first copy.
    void rowsFollowTheStatusUpdates()
    {
        PendingFixture p(m_environment.get());
        p.connectAndSettle();
        QStringList paths = p.rowPaths();
        paths.sort();
        QCOMPARE(paths, (QStringList{"trunk/conflict.c", "trunk/mod.c", "trunk/old.c", "trunk/src/add.c"}));
        PendingChangesItem *added = p.pending->row(QStringLiteral("src/add.c"));
        QVERIFY(added);
        QCOMPARE((QStringList{added->text(0), added->text(1), added->text(2)}), (QStringList{"add.c", "Added", "ann"}));
        QVERIFY(!added->icon(0).isNull());
        QVERIFY(!added->icon(1).isNull());

        p.f.w()->sourceControl().applySourceControlStatus(QStringLiteral("mod.c"), {F::controlled, "", "8", "8", "bob"});
        QCOMPARE(p.pending->row(QStringLiteral("mod.c")), nullptr);
        const QByteArray author = "carl";
        p.f.w()->sourceControl().applySourceControlStatus(QStringLiteral("src/add.c"),
                                          {F::controlled | F::modified | F::locked, "", "", "", author.constData()});
        QCOMPARE(p.pending->row(QStringLiteral("src/add.c")), added);
        QCOMPARE(added->text(1), QStringLiteral("Added"));
        QCOMPARE(added->text(2), QStringLiteral("ann"));
        QCOMPARE(added->status().flags, F::controlled | F::added);
        // The window's own row meanwhile shows the new state.
        QCOMPARE(p.item(QStringLiteral("src/add.c"))->sourceControlStatus().statusText, QStringLiteral("Modified"));

        p.f.w()->clear();
        QCOMPARE(p.list()->topLevelItemCount(), 0);
        QCOMPARE(p.pending->row(QStringLiteral("conflict.c")), nullptr);
    }

    // The selection enables the commands some selected file admits, every
    // variant of an operation alike; rows whose files left the tree enable
    // nothing and hand no item on.
    void selectionEnablesTheCommands_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("removedFromTree");
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<QList<int>>("off");
        QTest::newRow("modified") << QStringList{"mod.c"} << QStringList() << variantsOf({Op::Commit, Op::Revert})
                                  << variantsOf({Op::Resolved, Op::Add, Op::Lock});
        QTest::newRow("conflict") << QStringList{"conflict.c"} << QStringList()
                                  << variantsOf({Op::Revert, Op::Resolved}) << variantsOf({Op::Commit});
        QTest::newRow("either") << QStringList{"mod.c", "conflict.c"} << QStringList()
                                << variantsOf({Op::Commit, Op::Resolved}) << variantsOf({Op::Add});
        QTest::newRow("files gone") << QStringList{"mod.c", "conflict.c"} << QStringList{"mod.c", "conflict.c"}
                                    << QList<int>() << variantsOf({Op::Commit, Op::Update, Op::Revert, Op::Lock,
                                                                  Op::Unlock, Op::Add, Op::Remove, Op::Resolved,
                                                                  Op::Get});
    }
    void selectionEnablesTheCommands()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, removedFromTree);
        QFETCH(QList<int>, on);
        QFETCH(QList<int>, off);
        PendingFixture p(m_environment.get());
        p.connectAndSettle();
        for (const QString &path : removedFromTree)
            delete p.item(path);
        p.select(selected);
        const QList<int> enabled = p.enabledCodes();
        for (int code : on)
            QVERIFY2(enabled.contains(code), qPrintable(QString::number(code)));
        for (int code : off)
            QVERIFY2(!enabled.contains(code), qPrintable(QString::number(code)));
        QCOMPARE(p.pending->selectedItems().size(), selected.size() - removedFromTree.size());
    }

    // Double clicks compare: a modified file with its working revision
    // (empty), an added or conflicting one with "HEAD"; a row whose file
    // left the tree compares nothing.
    void doubleClickCompares_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("modified") << "mod.c" << false << QStringList{"compare mod.c "};
        QTest::newRow("added") << "src/add.c" << false << QStringList{"compare src/add.c HEAD"};
        QTest::newRow("conflict") << "conflict.c" << false << QStringList{"compare conflict.c HEAD"};
        QTest::newRow("update available") << "old.c" << false << QStringList{"compare old.c HEAD"};
        QTest::newRow("file gone") << "mod.c" << true << QStringList();
    }
    void doubleClickCompares()
    {
        QFETCH(QString, path);
        QFETCH(bool, gone);
        QFETCH(QStringList, calls);
        PendingFixture p(m_environment.get());
        p.connectAndSettle();
        if (gone)
            delete p.item(path);
        p.pending->show();
        PendingChangesItem *row = p.pending->row(path);
        const QRect cell = p.list()->visualItemRect(row);
        QTest::mouseClick(p.list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(p.list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(p.recorder.calls, calls);
    }

    // A command the table lacks makes no copy, no button and no menu
    // entry; the other commands are enabled as before.
    void missingCommandGivesNoAction()
    {
        const QList<int> missing{Op::Revert, Op::Revert | Op::Immediate, Op::Lock};
        PendingFixture p(m_environment.get(), [&missing](int code) -> StudioAction * {
            const Actions *table = Actions::current();
            return missing.contains(code) || !table ? nullptr : table->sourceControlCommand(code);
        });
        for (int code : missing)
            QCOMPARE(p.pending->operationAction(code), nullptr);
        QStringList buttons;
        for (const QToolButton *button : p.pending->toolBar()->findChildren<QToolButton *>())
            buttons.append(button->objectName());
        QVERIFY(buttons.contains(QStringLiteral("ToolButton-PendingChangesCommit")));
        QVERIFY(!buttons.contains(QStringLiteral("ToolButton-PendingChangesRevert")));
        QVERIFY(p.pending->operationMapper()->mapping(Op::Revert) == nullptr);
        p.connectAndSettle();
        p.select({QStringLiteral("mod.c")});
        QVERIFY(p.enabledCodes().contains(Op::Revert | Op::Recursive));
        QVERIFY(!p.enabledCodes().contains(Op::Revert));
        const std::unique_ptr<StudioPopupMenu> menu(p.pending->createContextMenu());
        QStringList names;
        for (const QAction *action : menu->actions())
            names.append(action->objectName());
        QVERIFY(!names.contains(QStringLiteral("PendingChangesRevert")));
        QVERIFY(!names.contains(QStringLiteral("PendingChangesLock")));
    }

    // The row menu: Commit, Update, Revert | Resolved | Lock, Unlock | Add,
    // Remove, showing no key texts.
    void contextMenuOrder()
    {
        PendingFixture p(m_environment.get());
        const std::unique_ptr<StudioPopupMenu> menu(p.pending->createContextMenu());
        QStringList names;
        for (const QAction *action : menu->actions())
            names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName().remove(QStringLiteral("PendingChanges")));
        QCOMPARE(names, (QStringList{"Commit", "Update", "Revert", "|", "Resolved", "|", "Lock", "Unlock", "|", "Add",
                                     "Remove"}));
        QVERIFY(menu->shortcutTextsHidden());
    }

    // A command of the window runs its operation on the selected rows'
    // items in row order; the shift-click of a tool button runs the
    // Immediate form.
    void runsOnTheSelectedItems_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("call");
        QTest::newRow("commit") << "Commit" << false << "run 0 ";
        QTest::newRow("shift-click commit") << "Commit" << true << "run 32 ";
        QTest::newRow("shift-click revert") << "Revert" << true << "run 34 ";
    }
    void runsOnTheSelectedItems()
    {
        QFETCH(QString, button);
        QFETCH(bool, shift);
        QFETCH(QString, call);
        PendingFixture p(m_environment.get());
        p.connectAndSettle();
        p.pending->show();
        p.select({QStringLiteral("conflict.c"), QStringLiteral("mod.c")});
        auto *tool = p.pending->toolBar()->findChild<QToolButton *>(QStringLiteral("ToolButton-PendingChanges") + button);
        QVERIFY(tool);
        QVERIFY(tool->isEnabled());
        QTest::mouseClick(tool, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
        // The items come in the list's row order, whatever the order of selecting.
        QCOMPARE(p.recorder.calls, QStringList{call + p.selectedInRowOrder().join(QLatin1Char(','))});
    }

    // Shift+Down extends the selection row by row; the commands follow.
    void rowsSelectedWithShiftDown()
    {
        PendingFixture p(m_environment.get());
        p.connectAndSettle();
        p.pending->show();
        p.list()->setFocus();
        p.list()->setCurrentItem(p.list()->topLevelItem(0));
        QCOMPARE(p.pending->selectedItems().size(), 1);
        QTest::keyClick(p.list(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(p.list(), Qt::Key_Down, Qt::ShiftModifier);
        QStringList paths;
        for (const ProjectItem *item : p.pending->selectedItems())
            paths.append(item->sourceControlStatus().relativePath);
        QStringList firstThree;
        for (int i = 0; i < 3; ++i)
            firstThree.append(static_cast<PendingChangesItem *>(p.list()->topLevelItem(i))->relativePath());
        QCOMPARE(paths, firstThree);
        QCOMPARE(p.selectedInRowOrder(), firstThree);
        p.pending->runVCS(Op::Update | Op::Recursive);
        QCOMPARE(p.recorder.calls, QStringList{"run 17 " + firstThree.join(QLatin1Char(','))});
    }

    // Without the seams the window's calls reach the Project window: the
    // double click's comparison asks the provider for the row's latest
    // revision, the Immediate Commit commits the selected file; the
    // provider refuses both, and each failure is shown.
    void callsReachTheProjectWindow()
    {
        PendingFixture p(m_environment.get(), PendingChangesWindow::CommandLookup(), false);
        p.connectAndSettle();
        p.pending->show();
        PendingChangesItem *row = p.pending->row(QStringLiteral("mod.c"));
        const QPoint centre = p.list()->visualItemRect(row).center();
        QTest::mouseClick(p.list()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(p.list()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(p.f.ui.boxes.size(), 1);
        QCOMPARE(p.f.ui.boxes.front().text, QStringLiteral("Source control operation failed"));
        p.select({QStringLiteral("mod.c")});
        modalkeys::ModalKeys none({});
        p.pending->operationAction(Op::Commit | Op::Immediate)->activate();
        QCOMPARE(none.unexpected(), 0);
        QCOMPARE(p.f.ui.boxes.size(), 2);
        QVERIFY2(p.f.ui.boxes.back().text.contains(QStringLiteral("mod.c")), qPrintable(p.f.ui.boxes.back().text));
    }

private:
    std::unique_ptr<projecttreetest::EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestPendingChanges)
#include "tst_pendingchanges.moc"

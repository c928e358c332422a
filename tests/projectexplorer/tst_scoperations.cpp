// Source-control operations of the Project window: which rows admit which
// operation, the Recursive commands' file counts, when the file dialog is
// shown, what reaches the provider, and how failures, cancels and long
// runs end.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/operationprovider.h"
#include "tests/projectexplorer/scriptedprovider.h"

#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecontroloperation.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace projecttreetest;
using namespace scoperationstest;

namespace {

using F = SourceControlFileStatus;
using S = SourceControlStatus;
using Op = SourceControlOperation;

// Flag word of a plain controlled file. Tests add further bits to it, as in c | F::modified. It
// goes into the flags column, while the capital C used later goes into the state column.
constexpr int c = F::controlled;
// Queued in f.ui.answers to reply to a failure box; after this answer the run goes on to the next
// file.
constexpr int okAnswer = 1;
// Queued to stop a run at a failure box. The failure test also expects this code as the box's
// default and escape code.
constexpr int cancelAnswer = 0x302;

// The operations the record admits, by name, in code order.
QString admitted(const S &record, const QString &file, const SourceControlOperationContext &context)
{
    // Names are collected by rising operation code, so the expected strings in the data rows must
    // use that order too. A record that admits nothing gives an empty string.
    QStringList names;
    for (int operation = 0; operation < Op::Count; ++operation)
        if (canPerform(operation, record, file, context))
            names.append(operationName(operation));
    return names.join(QLatin1Char(' '));
}

// The multi-file dialog that is open now.
SourceCodeControlMultiDialog *openDialog(QWidget *modal)
{
    // The cast gives null for a modal widget of another type, so handlers check the result before
    // using it.
    return qobject_cast<SourceCodeControlMultiDialog *>(modal);
}

// Status text of the log entry found for the group. A missing group gives "(no group)", so a
// failed comparison tells it apart from a group whose status text is empty.
QString groupResult(const QString &group)
{
    const BuildLogEntry *entry = scstatustest::findEntry(scstatustest::versionControlLog(), group);
    return entry ? entry->statusText() : QStringLiteral("(no group)");
}

// Checks only that an entry exists. Since init() clears the log, a match comes from the current
// test or data row.
bool logHas(const QString &prefix)
{
    return scstatustest::findEntry(scstatustest::versionControlLog(), prefix) != nullptr;
}

} // namespace

// Most tests that run an operation follow one order: build a fixture and its tree, set the
// provider's flags, connect, forget the calls made so far, select a row, run, then compare the
// recorded calls and the log. Flags are keyed by the path relative to the fixture's root, such as
// src/a.c for /w/src/a.c.
class TestSourceControlOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Built once and lent to the fixture of each test, so settings changed by one test are still
    // there for the next until init() resets them.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();

    void admittedOperations_data();
    void admittedOperations();
    void recursiveCommandsCountFiles_data();
    void recursiveCommandsCountFiles();
    void lockingNeedsProviderSupport();
    void dialogShownOrSkipped_data();
    void dialogShownOrSkipped();
    void operationCallsProvider_data();
    void operationCallsProvider();
    void commentIsSimplified_data();
    void commentIsSimplified();
    void nothingAdmittedCallsNoProvider();
    void everyRowUntickedStillFramesTheRun();
    void failureAnsweredOkThenCancel();
    void postMultiFailureHidesPasswords();
    void longRunLetsTimersRun();

private:
    // Plain pointers to elements made through the fixture; nothing here frees them. The files keep
    // the order of the list given to makeTree, so files.at(1) is the second path passed in.
    struct Tree
    {
        ProjectElement *project = nullptr;
        ProjectElement *folder = nullptr;
        QList<ProjectElement *> files;
    };
    // A project P with a folder "src" holding the files (relative to /w).
    static Tree makeTree(OperationsFixture &f, const QStringList &files);
    // Passed to the fixtures as a raw pointer. They are locals of the test functions, so this
    // outlives them.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// QtTest calls this before each test function and again before each data row. The log and the
// immediate settings belong to the shared SourceControl instance and would otherwise carry over.
void TestSourceControlOperations::init()
{
    ProjectWindowSourceControl::forgetHungProviders();
    SourceControl::instance().clearLog();
    // The row that unticks "show again" leaves the Commit setting true. Without this reset a later
    // test that waits for the dialog would run straight through and count no answered dialog.
    for (int operation = 0; operation < Op::Count; ++operation)
        SourceControl::instance().immediateSetting(operation)->setValue(false);
    // An empty merge command is the starting point for the check that SourceControlMerge is
    // disabled on a file row.
    m_environment->setList(QStringLiteral("Environment/Source Code Control/MergeCommand"), {});
}

// The folder is named "src" whatever the paths say, so callers pass paths that start with src/.
// The element gets the full path, /w/src/a.c for instance, while the provider's flags use src/a.c.
TestSourceControlOperations::Tree TestSourceControlOperations::makeTree(OperationsFixture &f, const QStringList &files)
{
    Tree tree;
    tree.project = f.addProject(QStringLiteral("P"));
    tree.folder = f.window.tree.add(tree.project, QStringLiteral("folder"), QStringLiteral("src"));
    for (const QString &file : files)
        tree.files.append(f.addFile(tree.folder, QStringLiteral("/w/") + file));
    return tree;
}

// ---- which rows admit which operation

void TestSourceControlOperations::admittedOperations_data()
{
    // The columns are the record's state and flags, the two context values, whether the file
    // exists on disk, and the names admitted() should return.
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("locking");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("expected");
    // An int copy, because the column is declared as int and QtTest checks the type of a streamed
    // value. The other states are wrapped in int() for the same reason.
    const int C = S::Controlled;
    QTest::newRow("clean") << C << c << false << true << true << "Remove Get";
    QTest::newRow("clean, locking") << C << c << true << true << true << "Lock Remove Get";
    QTest::newRow("locked, locking") << C << (c | F::locked) << true << true << true << "Unlock Remove Get";
    QTest::newRow("locked, no locking") << C << (c | F::locked) << false << true << true << "Remove Get";
    // A modified file can be committed or reverted but not removed, unlike the clean one.
    QTest::newRow("modified") << C << (c | F::modified) << false << true << true << "Commit Revert Get";
    // The conflict takes Commit away and brings Resolved. Remove is missing because of the
    // modified bit: the next row has the conflict alone and does admit it.
    QTest::newRow("conflict and modified")
        << C << (c | F::inConflict | F::modified) << false << true << true << "Revert Resolved Get";
    QTest::newRow("conflict alone") << C << (c | F::inConflict) << false << true << true << "Revert Remove Resolved Get";
    QTest::newRow("added") << C << (c | F::added) << false << true << true << "Commit Revert Remove Get";
    QTest::newRow("removed") << C << (c | F::removed) << false << true << true << "Commit Revert Remove Get";
    QTest::newRow("update available") << C << (c | F::updateAvailable) << false << true << true << "Update Remove Get";
    QTest::newRow("controlled file gone: Add stays off") << C << c << false << true << false << "Remove Get";
    // With the row below, this shows that Add depends on the file being on disk: the same record
    // admits nothing once the file is gone.
    QTest::newRow("not controlled, file there") << int(S::NotControlled) << 0 << true << true << true << "Add";
    QTest::newRow("not controlled, file gone") << int(S::NotControlled) << 0 << true << true << false << "";
    // The flags alone would admit Commit, Revert and Get, as in the "modified" row. The state
    // overrules them, here and in the next row.
    QTest::newRow("not controllable") << int(S::NotControllable) << (c | F::modified) << true << true << true << "";
    QTest::newRow("unknown at present") << int(S::UnknownAtPresent) << (c | F::modified) << true << true << true << "";
    // Without a connection nothing is admitted, even for a record and file that would otherwise
    // qualify; the next row shows the same for Add.
    QTest::newRow("not connected") << C << (c | F::modified) << true << false << true << "";
    QTest::newRow("not connected, not controlled") << int(S::NotControlled) << 0 << true << false << true << "";
}

void TestSourceControlOperations::admittedOperations()
{
    QFETCH(int, state);
    QFETCH(int, flags);
    QFETCH(bool, locking);
    QFETCH(bool, connected);
    QFETCH(bool, fileExists);
    QFETCH(QString, expected);
    QTemporaryDir directory;
    // The path lies in a fresh temporary directory, so the file exists only in the rows that ask
    // for it. An empty file is enough.
    const QString file = directory.filePath(QStringLiteral("a.c"));
    if (fileExists) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    S record;
    record.state = state;
    record.flags = flags;
    record.relativePath = QStringLiteral("a.c");
    const SourceControlOperationContext context{connected, locking};
    QCOMPARE(admitted(record, file, context), expected);
    // The variant bits never change the answer.
    for (int operation = 0; operation < Op::Count; ++operation)
        for (int variant : Op::Variants)
            QCOMPARE(canPerform(operation | variant, record, file, context), canPerform(operation, record, file, context));
    // Code 9 belongs to no operation: it must be refused for every record in the table, and its
    // name must be empty.
    QVERIFY(!canPerform(9, record, file, context));
    QCOMPARE(operationName(9), QString());
}

// ---- the commands of the current row

void TestSourceControlOperations::recursiveCommandsCountFiles_data()
{
    // All three files exist in every row; only the modified ones vary. The label therefore has to
    // count the files that admit the operation, not the folder's children, and it uses the
    // singular for one.
    QTest::addColumn<QStringList>("modified");
    QTest::addColumn<QString>("label");
    QTest::newRow("three files") << QStringList{"src/a.c", "src/b.c", "src/c.c"} << "(3 files)";
    QTest::newRow("one file") << QStringList{"src/b.c"} << "(1 file)";
    QTest::newRow("none") << QStringList{} << "";
}

void TestSourceControlOperations::recursiveCommandsCountFiles()
{
    QFETCH(QStringList, modified);
    QFETCH(QString, label);
    OperationsFixture f(m_environment.get());
    const Tree tree = makeTree(f, {"src/a.c", "src/b.c", "src/c.c"});
    // A modified file outside the folder is not counted.
    ProjectElement *other = f.window.tree.add(tree.project, QStringLiteral("folder"), QStringLiteral("lib"));
    f.addFile(other, QStringLiteral("/w/lib/d.c"));
    f.provider.flags["lib/d.c"] = c | F::modified;
    for (const QString &file : modified)
        f.provider.flags[file.toLatin1()] = c | F::modified;
    QVERIFY(f.connect());

    f.w()->listView()->setCurrentItem(f.row(tree.folder));
    f.w()->updateSourceControlCommands();
    const bool any = !modified.isEmpty();
    // The dialog and the immediate variant must agree: enabled with a count when at least one file
    // below admits Commit, otherwise disabled with an empty label.
    for (int code : {Op::Commit | Op::Recursive, Op::Commit | Op::Recursive | Op::Immediate}) {
        QCOMPARE(f.command(code)->isEnabled(), any);
        QCOMPARE(f.argument(code), label);
    }
    // The folder itself has no status: the plain commands stay off.
    QVERIFY(!f.command(Op::Commit)->isEnabled());
    QVERIFY(!f.command(Op::Commit | Op::Immediate)->isEnabled());
    // Three clean or modified files all admit Get.
    QCOMPARE(f.argument(Op::Get | Op::Recursive), QStringLiteral("(3 files)"));

    // A modified file row: its own commands, Compare, and no argument left.
    f.w()->listView()->setCurrentItem(f.row(tree.files.at(1)));
    // Command states are refreshed by this call, so it follows each change of row or connection
    // before anything is compared.
    f.w()->updateSourceControlCommands();
    // The selected row is src/b.c, which is modified in the first two data rows and clean in
    // "none". Commit and Compare must follow that, while the history command below stays enabled
    // either way.
    QCOMPARE(f.command(Op::Commit)->isEnabled(), modified.contains(QStringLiteral("src/b.c")));
    QCOMPARE(f.window.host.commands.value(QStringLiteral("SourceControlCompare"))->isEnabled(),
             modified.contains(QStringLiteral("src/b.c")));
    QVERIFY(!f.window.host.commands.value(QStringLiteral("SourceControlMerge"))->isEnabled());
    QVERIFY(f.window.host.commands.value(QStringLiteral("SourceControlShowHistory"))->isEnabled());

    // Disconnected: every operation command off, the labels emptied.
    f.w()->state().sourceControlConnected = false;
    f.w()->listView()->setCurrentItem(f.row(tree.folder));
    f.w()->updateSourceControlCommands();
    for (int operation = 0; operation < Op::Count; ++operation)
        for (int variant : Op::Variants) {
            QVERIFY(!f.command(operation | variant)->isEnabled());
            if (variant & Op::Recursive)
                QCOMPARE(f.argument(operation | variant), QString());
        }
}

void TestSourceControlOperations::lockingNeedsProviderSupport()
{
    OperationsFixture f(m_environment.get());
    const Tree tree = makeTree(f, {"src/a.c", "src/b.c"});
    // One clean and one locked file: a.c can only qualify for Lock and b.c only for Unlock.
    f.provider.flags["src/b.c"] = c | F::locked;
    QVERIFY(f.connect());
    for (bool locking : {false, true}) {
        // Changed after connecting, so the commands have to take up the provider's new answer at
        // the next update, without a reconnect.
        f.provider.locking = locking;
        for (int i = 0; i < 2; ++i) {
            f.w()->listView()->setCurrentItem(f.row(tree.files.at(i)));
            f.w()->updateSourceControlCommands();
            QCOMPARE(f.command(Op::Lock)->isEnabled(), locking && i == 0);
            QCOMPARE(f.command(Op::Unlock)->isEnabled(), locking && i == 1);
        }
        f.w()->listView()->setCurrentItem(f.row(tree.folder));
        f.w()->updateSourceControlCommands();
        // Only the clean a.c admits Lock, so the folder counts one file. Without locking support
        // the label is empty.
        QCOMPARE(f.argument(Op::Lock | Op::Recursive), locking ? QStringLiteral("(1 file)") : QString());
        QCOMPARE(f.command(Op::Unlock | Op::Recursive)->isEnabled(), locking);
    }
}

// ---- running an operation

void TestSourceControlOperations::dialogShownOrSkipped_data()
{
    // The setting column is the stored "immediate" value before the run and settingAfter the value
    // expected after it. The dialog is skipped if either the Immediate bit or the setting asks for
    // it.
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("untickShowAgain");
    QTest::addColumn<bool>("settingAfter");
    // The Immediate bit skips the dialog for this run alone; the stored setting stays false.
    QTest::newRow("immediate command") << (Op::Commit | Op::Immediate) << false << false << false << false;
    QTest::newRow("immediate recursive command")
        << (Op::Commit | Op::Immediate | Op::Recursive) << false << false << false << false;
    QTest::newRow("setting true, plain") << int(Op::Commit) << true << false << false << true;
    QTest::newRow("setting true, recursive") << (Op::Commit | Op::Recursive) << true << false << false << true;
    QTest::newRow("dialog, show-again kept") << int(Op::Commit) << false << true << false << false;
    // The stored value is the opposite of the check box: unticking "show again" turns the
    // immediate setting on.
    QTest::newRow("dialog, show-again unticked") << int(Op::Commit) << false << true << true << true;
}

void TestSourceControlOperations::dialogShownOrSkipped()
{
    QFETCH(int, operation);
    QFETCH(bool, setting);
    QFETCH(bool, dialog);
    QFETCH(bool, untickShowAgain);
    QFETCH(bool, settingAfter);
    OperationsFixture f(m_environment.get());
    const Tree tree = makeTree(f, {"src/a.c", "src/b.c"});
    for (const char *file : {"src/a.c", "src/b.c"})
        f.provider.flags[file] = c | F::modified;
    QVERIFY(f.connect());
    EnvironmentPropertyValue *immediate = SourceControl::instance().immediateSetting(Op::Commit);
    immediate->setValue(setting);
    // Drops whatever was recorded while connecting, so the comparison below sees the run's own
    // calls.
    f.provider.forgetCalls();

    bool showAgainOffered = false;
    bool heldDuringDialog = false;
    // Set up before the run because the dialog is modal and runSourceControlOperation does not
    // return until it closes. A failed QVERIFY leaves only the lambda, so results are kept in
    // captured variables and checked afterwards.
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        SourceCodeControlMultiDialog *open = openDialog(modal);
        QVERIFY(open);
        heldDuringDialog = f.w()->sourceControl().sourceControlLockHeld();
        showAgainOffered = open->checkBox() != nullptr;
        if (untickShowAgain && open->checkBox())
            open->checkBox()->setChecked(false);
        open->accept();
    }});
    ProjectElement *target = (operation & Op::Recursive) ? tree.folder : tree.files.first();
    f.w()->listView()->setCurrentItem(f.row(target));
    f.w()->runSourceControlOperation(operation);

    // In the rows without a dialog the handler is still supplied but must stay unused, giving 0
    // answered.
    QCOMPARE(keys.answered(), dialog ? 1 : 0);
    QCOMPARE(keys.unexpected(), 0);
    if (dialog) {
        QVERIFY(showAgainOffered);
        QVERIFY(heldDuringDialog);
    }
    QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
    // The recorded text of a commit is the path, a space and the comment. An empty comment leaves
    // the trailing space, so it belongs in these strings.
    const QStringList expected = (operation & Op::Recursive)
                                     ? QStringList{"beginMultiple", "commit src/a.c ", "commit src/b.c ", "endMultiple"}
                                     : QStringList{"beginMultiple", "commit src/a.c ", "endMultiple"};
    QCOMPARE(f.provider.operations(), expected);
    QCOMPARE(immediate->booleanValue(), settingAfter);
    QVERIFY(logHas(QStringLiteral("Commit complete")));
    QVERIFY(!logHas(QStringLiteral("Commit cancelled")));
    // The worked-on rows ask for their status again.
    QVERIFY(f.row(tree.files.first())->hasRefreshFlags(RefreshSourceControl));
}

void TestSourceControlOperations::operationCallsProvider_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("call");
    // Commit and lock pass a comment to the provider and so end in a space when it is empty; the
    // other calls have the path alone.
    QTest::newRow("commit") << int(Op::Commit) << (c | F::modified) << "commit src/a.c ";
    QTest::newRow("update") << int(Op::Update) << (c | F::updateAvailable) << "update src/a.c";
    QTest::newRow("get calls update") << int(Op::Get) << c << "update src/a.c";
    QTest::newRow("revert") << int(Op::Revert) << (c | F::added) << "revert src/a.c";
    QTest::newRow("lock") << int(Op::Lock) << c << "lock src/a.c ";
    QTest::newRow("unlock") << int(Op::Unlock) << (c | F::locked) << "unlock src/a.c";
    // Flags of 0, without the controlled bit, make the provider report a file that can be added.
    QTest::newRow("add a not-controlled file") << int(Op::Add) << 0 << "add src/a.c";
    QTest::newRow("remove") << int(Op::Remove) << c << "remove src/a.c";
    QTest::newRow("resolved") << int(Op::Resolved) << (c | F::inConflict) << "resolved src/a.c";
}

void TestSourceControlOperations::operationCallsProvider()
{
    QFETCH(int, operation);
    QFETCH(int, flags);
    QFETCH(QString, call);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("src")));
    QFile file(root.filePath(QStringLiteral("src/a.c")));
    QVERIFY(file.open(QIODevice::WriteOnly)); // Add needs the file on disk
    file.close();
    // The real directory replaces the default root, so the file's relative path is still src/a.c
    // and matches the flag key.
    OperationsFixture f(m_environment.get(), root.path());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *element = f.addFile(project, file.fileName());
    f.provider.flags["src/a.c"] = flags;
    // On for all rows, since Lock and Unlock are not admitted without it; the other operations do
    // not depend on it.
    f.provider.locking = true;
    QVERIFY(f.connect());
    f.provider.forgetCalls();
    f.w()->listView()->setCurrentItem(f.row(element));
    f.w()->runSourceControlOperation(operation | Op::Immediate);
    QCOMPARE(f.provider.operations(), (QStringList{"beginMultiple", call, "endMultiple"}));
    // The log names the operation chosen, not the provider call: Get logs "Get complete" although
    // the provider is asked to update.
    QVERIFY(logHas(operationName(operation) + QStringLiteral(" complete")));
}

void TestSourceControlOperations::commentIsSimplified_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("call");
    QTest::newRow("blanks only") << int(Op::Commit) << "   \t " << "commit src/a.c ";
    // Outer blanks go and inner runs shrink to one space, so "  fix   the  bug " reaches the
    // provider as "fix the bug". Input of blanks only becomes an empty comment.
    QTest::newRow("inner blanks folded") << int(Op::Commit) << "  fix   the  bug " << "commit src/a.c fix the bug";
    QTest::newRow("lock, blanks only") << int(Op::Lock) << "  " << "lock src/a.c ";
    QTest::newRow("lock with a reason") << int(Op::Lock) << "mine " << "lock src/a.c mine";
}

void TestSourceControlOperations::commentIsSimplified()
{
    QFETCH(int, operation);
    QFETCH(QString, typed);
    QFETCH(QString, call);
    OperationsFixture f(m_environment.get());
    const Tree tree = makeTree(f, {"src/a.c"});
    // Being modified admits Commit, and the locking support set next admits Lock, so one file
    // serves both kinds of row.
    f.provider.flags["src/a.c"] = c | F::modified;
    f.provider.locking = true;
    QVERIFY(f.connect());
    f.provider.forgetCalls();
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        SourceCodeControlMultiDialog *open = openDialog(modal);
        QVERIFY(open && open->commentEdit());
        QTest::keyClicks(open->commentEdit(), typed);
        open->accept();
    }});
    f.w()->listView()->setCurrentItem(f.row(tree.files.first()));
    f.w()->runSourceControlOperation(operation);
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(f.provider.operations(), (QStringList{"beginMultiple", call, "endMultiple"}));
}

void TestSourceControlOperations::nothingAdmittedCallsNoProvider()
{
    OperationsFixture f(m_environment.get());
    const Tree tree = makeTree(f, {"src/a.c", "src/b.c"}); // both clean
    QVERIFY(f.connect());
    f.provider.forgetCalls();
    // With no handlers listed, a dialog that opened would count as unexpected. The run must end
    // before showing one.
    modalkeys::ModalKeys keys({});
    f.w()->listView()->setCurrentItem(f.row(tree.folder));
    f.w()->runSourceControlOperation(Op::Commit | Op::Recursive);
    QCOMPARE(keys.unexpected(), 0);
    // The provider is not even asked to begin a batch, unlike a run whose dialog was accepted with
    // no row ticked.
    QCOMPARE(f.provider.operations(), QStringList());
    // The run still leaves a "Commit complete" group, whose status text says that there was
    // nothing to do.
    QCOMPARE(groupResult(QStringLiteral("Commit complete")), QStringLiteral("Nothing to do"));
    QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
}

void TestSourceControlOperations::everyRowUntickedStillFramesTheRun()
{
    OperationsFixture f(m_environment.get());
    const Tree tree = makeTree(f, {"src/a.c", "src/b.c", "src/c.c"});
    for (const char *file : {"src/a.c", "src/b.c", "src/c.c"})
        f.provider.flags[file] = c | F::modified;
    QVERIFY(f.connect());
    f.provider.forgetCalls();
    int unticked = 0;
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        SourceCodeControlMultiDialog *open = openDialog(modal);
        QVERIFY(open);
        QTreeWidget *list = open->fileList();
        list->setFocus();
        // Starting from the first item lets the Space and Down pairs visit each row once: Space
        // toggles the check box and Down moves on.
        list->setCurrentItem(list->topLevelItem(0));
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTest::keyClick(list, Qt::Key_Space);
            QTest::keyClick(list, Qt::Key_Down);
        }
        // Counted while the dialog is still open, because its items may not outlast it. Each
        // comparison adds 1 for an unticked row.
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            unticked += list->topLevelItem(row)->checkState(0) == Qt::Unchecked;
        open->accept();
    }});
    f.w()->listView()->setCurrentItem(f.row(tree.folder));
    f.w()->runSourceControlOperation(Op::Commit | Op::Recursive);
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(unticked, 3);
    // Accepting the dialog starts the batch, so begin and end are called with no commit between
    // them, and the run counts as complete rather than cancelled.
    QCOMPARE(f.provider.operations(), (QStringList{"beginMultiple", "endMultiple"}));
    QVERIFY(logHas(QStringLiteral("Commit complete")));
    QVERIFY(!logHas(QStringLiteral("Commit cancelled")));
}

void TestSourceControlOperations::failureAnsweredOkThenCancel()
{
    OperationsFixture f(m_environment.get());
    const QStringList files{"src/a.c", "src/b.c", "src/c.c", "src/d.c"};
    const Tree tree = makeTree(f, files);
    for (const QString &file : files)
        f.provider.flags[file.toLatin1()] = c | F::modified;
    // The second and third commits fail. The entries leave out the trailing space that the
    // recorded calls have.
    f.provider.failing = {QStringLiteral("commit src/b.c"), QStringLiteral("commit src/c.c")};
    f.provider.output = "svn: E160028: out of date";
    QVERIFY(f.connect());
    f.provider.forgetCalls();
    // Used in order: OK at b.c lets the run go on to c.c, and cancel there stops it, so d.c is
    // never tried.
    f.ui.answers = {okAnswer, cancelAnswer};
    QList<bool> heldDuringBox;
    // Called while a box is up, which allows the lock to be sampled in the middle of the run.
    f.ui.onBox = [&] { heldDuringBox.append(f.w()->sourceControl().sourceControlLockHeld()); };
    f.w()->listView()->setCurrentItem(f.row(tree.folder));
    f.w()->runSourceControlOperation(Op::Commit | Op::Recursive | Op::Immediate);
    // endMultiple still closes the batch after a cancel, though src/d.c was skipped.
    QCOMPARE(f.provider.operations(), (QStringList{"beginMultiple", "commit src/a.c ", "commit src/b.c ",
                                                   "commit src/c.c ", "endMultiple"}));
    QCOMPARE(f.ui.boxes.size(), 2);
    QCOMPARE(f.ui.boxes.at(0).text, QStringLiteral("Commit failed on /w/src/b.c"));
    QCOMPARE(f.ui.boxes.at(0).detail,
             QStringLiteral("Command:\n\nsvn commit\n\nReturned:\n\nsvn: E160028: out of date"));
    QCOMPARE(f.ui.boxes.at(0).defaultCode, cancelAnswer);
    QCOMPARE(f.ui.boxes.at(0).escapeCode, cancelAnswer);
    QCOMPARE(f.ui.boxes.at(1).text, QStringLiteral("Commit failed on /w/src/c.c"));
    // The lock is held through the failure boxes.
    QCOMPARE(heldDuringBox, (QList<bool>{true, true}));
    QVERIFY(logHas(QStringLiteral("Commit cancelled")));
    QVERIFY(!logHas(QStringLiteral("Commit complete")));
    QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
}

void TestSourceControlOperations::postMultiFailureHidesPasswords()
{
    OperationsFixture f(m_environment.get());
    const Tree tree = makeTree(f, {"src/a.c"});
    f.provider.flags["src/a.c"] = c | F::modified;
    QVERIFY(f.connect());
    // The stored login's password and one the runner was told about.
    f.w()->state().sourceControlLogin.set(QStringLiteral("ann"), QStringLiteral("s3cret"));
    f.system->addSecret(QStringLiteral("t0ken"));
    f.provider.command = "svn commit --password s3cret --token t0ken";
    f.provider.output = "svn: E170001: s3cret rejected (t0ken)";
    f.provider.failing = {QStringLiteral("commit src/a.c")};
    // Makes the closing call fail as well, so the masked text is tested in two places: the failure
    // box of the commit and the log group of the batch end.
    f.provider.endMultipleAnswer = false;
    f.ui.answers = {okAnswer};
    f.w()->listView()->setCurrentItem(f.row(tree.files.first()));
    f.w()->runSourceControlOperation(Op::Commit | Op::Immediate);
    // The failed end of the batch adds no second box; it shows up only as the log group checked
    // below.
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes.first().detail, QStringLiteral("Command:\n\nsvn commit --password ******** --token ********\n\n"
                                                        "Returned:\n\nsvn: E170001: ******** rejected (********)"));
    QCOMPARE(groupResult(QStringLiteral("Commit post-multi failed")),
             QStringLiteral("svn commit --password ******** --token ******** returned svn: E170001: ******** rejected (********)"));
    QVERIFY(!logHas(QStringLiteral("Commit complete")));
    // Goes through the whole log, since a secret could also appear in a line outside the group
    // just compared.
    for (const QString &line : scstatustest::logLines(scstatustest::versionControlLog()))
        QVERIFY2(!line.contains(QLatin1String("s3cret")) && !line.contains(QLatin1String("t0ken")), qPrintable(line));
    f.system->removeSecret(QStringLiteral("t0ken"));
}

void TestSourceControlOperations::longRunLetsTimersRun()
{
    OperationsFixture f(m_environment.get());
    QStringList files;
    // Zero-padded numbers, f000 to f400, make name order equal to index order. With 401 files the
    // 400th is not the last, so the second pause falls inside the run.
    for (int i = 0; i < 401; ++i)
        files.append(QStringLiteral("src/f%1.c").arg(i, 3, 10, QLatin1Char('0')));
    const Tree tree = makeTree(f, files);
    for (const QString &file : std::as_const(files))
        f.provider.flags[file.toLatin1()] = c | F::modified;
    QVERIFY(f.connect());

    int commits = 0;
    QList<int> timerAt;
    QTimer due;
    due.setSingleShot(true);
    // Stores the number of commits made when the timer fires, which shows where in the run events
    // were processed.
    QObject::connect(&due, &QTimer::timeout, [&] { timerAt.append(commits); });
    f.provider.onCall = [&](const QString &call) {
        if (!call.startsWith(QLatin1String("commit")))
            return;
        ++commits;
        // A zero timer fires only once events are processed. Started at commit 2 it waits until
        // 199 commits are done, and started at 250 it waits until 399, which gives the list
        // expected below.
        if (commits == 2 || commits == 250)
            due.start(0); // due while the run goes on
    };
    f.w()->listView()->setCurrentItem(f.row(tree.folder));
    f.w()->runSourceControlOperation(Op::Commit | Op::Recursive | Op::Immediate);
    // Cancels a timer still pending after the run, so it cannot fire later and add another entry.
    due.stop();
    QCOMPARE(commits, 401);
    // Events ran before the 200th row and before the 400th, and only then.
    QCOMPARE(timerAt, (QList<int>{199, 399}));
    QVERIFY(logHas(QStringLiteral("Commit complete")));
}

// Supplies main() with an application object and runs the slots above. The .moc include that
// follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSourceControlOperations)
#include "tst_scoperations.moc"

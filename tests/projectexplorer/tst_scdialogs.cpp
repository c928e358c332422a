// The source-control dialogs: the shared frame (caption, object and
// settings names, modality, title band, buttons), the login dialog's
// fields, the multi-file dialog per operation with its rows, the branch
// dialog's provider calls and failure boxes, and the differs dialog's
// results.

#include "tests/guitest.h"
#include "tests/projectexplorer/projecttreefixture.h"

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/core/sourcecontrolnullprovider.h"
#include "projectexplorer/sourcecontrol/sourcecodecontroldifferentdialog.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolswitchbranchdialog.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "widgets/inputs/studiocombobox.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolsettingsdialog.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/studiolineedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The label whose buddy is `field`.
QLabel *labelFor(QWidget *dialog, QWidget *field)
{
    // The search covers all descendants, so the label is found even when it sits in a nested
    // container.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->buddy() == field)
            return label;
    // Null means that no label has this field as its buddy. The callers read the label's text
    // straight away, so a field passed here needs one.
    return nullptr;
}

// A solution with three files whose rows carry source-control records.
struct FileRows {
    projecttreetest::RecordingTreeHost host;
    SolutionTree tree;
    // Members are destroyed in reverse order, so the view and its rows go before the solution tree
    // they were built from. Keep the tree declared first.
    ProjectListView view;
    QList<ProjectItem *> files;

    FileRows()
    {
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        // Paths and states are matched by index: main.c is Modified, domain.h is Added and util.c
        // is Clean. The tests count on this order when they pick a row by number.
        const QStringList paths{QStringLiteral("src/app/main.c"), QStringLiteral("domain.h"),
                                QStringLiteral("lib/util.c")};
        const QStringList states{QStringLiteral("Modified"), QStringLiteral("Added"), QStringLiteral("Clean")};
        for (const QString &path : paths)
            tree.add(project, QStringLiteral("file"))->setFileName(QStringLiteral("/w/") + path);
        // The row returned is the solution's; the project is its only child, so child(0) is the
        // project row that holds the files.
        ProjectItem *top = projecttreetest::addRows(&view, nullptr, tree.solution);
        ProjectItem *projectRow = static_cast<ProjectItem *>(top->child(0));
        for (int i = 0; i < projectRow->childCount(); ++i) {
            auto *file = static_cast<ProjectItem *>(projectRow->child(i));
            file->sourceControlStatus().relativePath = paths.value(i);
            file->sourceControlStatus().statusText = states.value(i);
            file->sourceControlStatus().state = SourceControlStatus::Controlled;
            // Row 0 gets controlled and modified, row 1 controlled and added, row 2 controlled
            // alone. That difference is what gives the modified and the clean file different
            // status icons.
            file->sourceControlStatus().flags = SourceControlFileStatus::controlled
                                                | (i == 0 ? SourceControlFileStatus::modified : 0)
                                                | (i == 1 ? SourceControlFileStatus::added : 0);
            files.append(file);
        }
    }
};

// The repository path becomes the front of the path column: "trunk" and the relative path
// "domain.h" are shown as "trunk/domain.h".
SourceControlConnection trunk()
{
    SourceControlConnection connection;
    connection.workingCopyRoot = QStringLiteral("/w");
    connection.repositoryRoot = QStringLiteral("svn://host/repo");
    connection.repositoryPath = QStringLiteral("trunk");
    return connection;
}

// Gives a point in viewport coordinates, so the click must be sent to the tree's viewport and not
// to the tree. With a row rectangle at (0, 20), 20 high, and a column at x 100, 60 wide, the
// result is (130, 30).
QPoint cellCentre(QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    return tree->visualItemRect(item).adjusted(tree->columnViewportPosition(column), 0, 0, 0).topLeft()
           + QPoint(tree->columnWidth(column) / 2, tree->visualItemRect(item).height() / 2);
}

// A provider with branches that records the branch calls; the calls named
// in `failing` answer false. Its last command and output carry the login's
// password, as a provider that echoes its command line would.
class BranchProvider : public NullSourceControlProvider
{
public:
    QStringList calls;
    // Holds method names, not branch names: "deleteBranch" makes the deletion of whichever branch
    // fail.
    QStringList failing;
    // The pointers are handed out as they are, so the texts must outlive whoever uses the list;
    // string literals do.
    std::vector<const char *> names{"trunk", "feature"};
    const char *current = "trunk";
    // lastCommand() returns a pointer into this string, so a test that wants another text sets it
    // before the dialog makes its calls.
    std::string command = "svn switch --username ann --password hunter2 ^/x";
    std::string output = "svn: E170001: hunter2 rejected";

    const char *branches(SourceControlTextList &list) override
    {
        // Records how many entries the list held on arrival, so "branches 0" shows that the dialog
        // passed an empty list.
        calls.append(QStringLiteral("branches %1").arg(list.size()));
        list.insert(list.end(), names.begin(), names.end());
        // The current branch travels as the return value, separate from the list of names, and
        // need not be one of them.
        return current;
    }
    bool createBranch(const char *name) override { return note("createBranch", name); }
    bool deleteBranch(const char *name) override { return note("deleteBranch", name); }
    bool switchBranch(const char *name) override { return note("switchBranch", name); }
    const char *lastCommand() override { return command.c_str(); }
    const char *lastOutput() override { return output.c_str(); }

private:
    bool note(const char *call, const char *name)
    {
        // Recorded before the answer is worked out, so a call that fails is in the list as well.
        calls.append(QString::fromLatin1(call) + QLatin1Char(' ') + QString::fromLatin1(name));
        return !failing.contains(QString::fromLatin1(call));
    }
};

// The branch provider as the current one, a runner that knows the
// password as a secret, and the recording user interface for the boxes.
struct CurrentBranchProvider {
    // The globals set in the constructor point at these members. Create this object before the
    // dialog, so that it is destroyed after it, and have only one alive at a time.
    BranchProvider provider;
    RecordingSourceControlUi ui;
    SourceCodeControlSystem system{QString(), nullptr};

    CurrentBranchProvider()
    {
        sourceCodeControlSystem = &system;
        currentSourceControlInterface = &provider;
        SourceControl::instance().setUi(&ui);
    }
    ~CurrentBranchProvider()
    {
        // The SourceControl singleton outlives this object, so its pointer to the recording
        // interface must be taken back here. The two globals are cleared for the same reason, and
        // branchDialogWithoutProvider() depends on finding them null.
        SourceControl::instance().setUi(nullptr);
        currentSourceControlInterface = nullptr;
        sourceCodeControlSystem = nullptr;
    }
};

} // namespace

// The dialogs are built on the stack without a parent and mostly examined before they are shown; a
// test shows the dialog and waits for its window only when it sends real clicks or keys. Results
// are read back through the same accessors that callers use.
class TestScDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<projecttreetest::EnvironmentFixture>(); }
    void loginDialog();
    void loginDialogTyped();
    void multiDialog_data();
    void multiDialog();
    void multiDialogRows();
    void multiDialogDoubleClick_data();
    void multiDialogDoubleClick();
    void branchDialog();
    void branchDialogWithoutProvider();
    void branchDialogAccept_data();
    void branchDialogAccept();
    void branchDialogPasswords();
    void differentDialog_data();
    void differentDialog();

private:
    std::unique_ptr<projecttreetest::EnvironmentFixture> m_environment;
};

void TestScDialogs::loginDialog()
{
    const SourceControlLogin login{"ann", "s3cret"};
    SourceCodeControlSettingsDialog dialog(nullptr, login, QStringLiteral("Subversion"));
    QCOMPARE(dialog.objectName(), QStringLiteral("SourceCodeControlSettingsDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Source Control"));
    QVERIFY(dialog.isModal());
    QVERIFY(dialog.windowFlags() & Qt::WindowTitleHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowSystemMenuHint);
    QVERIFY(dialog.titleLabel());
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Configure Subversion source control"));
    QVERIFY(dialog.geometryValue());
    // Only part of the settings class name is required, so whatever stands before or after it is
    // left open.
    QVERIFY(dialog.geometryValue()->propertyClass()->name().contains(
        QLatin1String("Source Code Control Settings Dialog")));

    StudioLineEdit *user = dialog.userNameEdit();
    StudioLineEdit *password = dialog.passwordEdit();
    QCOMPARE(user->objectName(), QStringLiteral("VCSLoginUserName:flat"));
    QCOMPARE(password->objectName(), QStringLiteral("VCSLoginPassword:flat"));
    QCOMPARE(user->text(), QStringLiteral("ann"));
    QCOMPARE(user->echoMode(), QLineEdit::Normal);
    QCOMPARE(password->text(), QStringLiteral("s3cret"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // displayText() is what the field draws, while text() still returns the real password; both
    // must hold for the field to hide the password and yet hand it back.
    QVERIFY(password->displayText() != QStringLiteral("s3cret"));
    QVERIFY(!password->displayText().contains(QLatin1String("s3cret")));
    QCOMPARE(labelFor(&dialog, user)->text(), QStringLiteral("Username:"));
    QCOMPARE(labelFor(&dialog, password)->text(), QStringLiteral("Password:"));

    QCOMPARE(dialog.buttonCount(), 2);
    QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("Login"));
    QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));
    // Return therefore means Login, and index 1, Cancel, is the answer given by Escape.
    QVERIFY(dialog.buttonAt(0)->isDefault());
    QCOMPARE(dialog.escapeButtonIndex(), 1);
    QVERIFY(!dialog.checkBox());
    // focusWidget() is also set on a window that was never shown: it is the child that will get
    // the keys once the window is active.
    QCOMPARE(dialog.focusWidget(), user);
}

// Typed texts are what the caller reads back after Login.
void TestScDialogs::loginDialogTyped()
{
    SourceCodeControlSettingsDialog dialog(nullptr, SourceControlLogin{}, QStringLiteral("P"));
    dialog.show();
    // Waiting for the window lets the layout finish, so the click in the middle of the button
    // lands on it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.userNameEdit(), QStringLiteral("bob"));
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("pw"));
    QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
    // The dialog was opened with show() and not exec(), so the outcome is read from result().
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.userName(), QStringLiteral("bob"));
    QCOMPARE(dialog.password(), QStringLiteral("pw"));
}

void TestScDialogs::multiDialog_data()
{
    // The operation is passed as a plain number. Only Commit and Lock take a comment, and
    // showAgain varies between rows so that dialogs with and without the check box are both
    // covered.
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("showAgain");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("comment");
    QTest::newRow("commit") << 0 << true << "Commit" << true;
    QTest::newRow("update") << 1 << true << "Update" << false;
    QTest::newRow("revert") << 2 << false << "Revert" << false;
    QTest::newRow("lock") << 3 << true << "Lock" << true;
    QTest::newRow("unlock") << 4 << false << "Unlock" << false;
    QTest::newRow("add") << 5 << true << "Add" << false;
    QTest::newRow("remove") << 6 << true << "Remove" << false;
    QTest::newRow("resolved") << 7 << true << "Resolved" << false;
    QTest::newRow("get") << 8 << false << "Get" << false;
    // The operation is 0x10 here, that is, operation 0 with an extra bit. Caption, button and
    // comment field must match plain Commit, so the dialog has to separate the bit from the
    // operation before choosing them.
    QTest::newRow("recursive commit") << (0 | 0x10) << false << "Commit" << true;
}

void TestScDialogs::multiDialog()
{
    QFETCH(int, operation);
    QFETCH(bool, showAgain);
    QFETCH(QString, button);
    QFETCH(bool, comment);
    SourceCodeControlMultiDialog dialog(nullptr, operation, showAgain);
    QCOMPARE(dialog.objectName(), QStringLiteral("SourceCodeControlMultiDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Source Control"));
    QVERIFY(dialog.isModal());
    // The title is built from the button's text: Update gives "Source Control Update".
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Source Control ") + button);
    QVERIFY(dialog.geometryValue()->propertyClass()->name().contains(QLatin1String("Source Control Multi Dialog")));
    QCOMPARE(dialog.buttonAt(0)->text(), button);
    QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));

    // The accessor returns null for an operation without a comment, so callers must test it before
    // use.
    QCOMPARE(dialog.commentEdit() != nullptr, comment);
    if (comment) {
        QCOMPARE(dialog.commentEdit()->objectName(), QStringLiteral("check-in-comment:flat"));
        QCOMPARE(dialog.commentEdit()->hintText(), QStringLiteral("Enter an optional comment"));
        QCOMPARE(labelFor(&dialog, dialog.commentEdit())->text(), QStringLiteral("&Comment:"));
        QCOMPARE(dialog.focusWidget(), dialog.commentEdit());
    }
    // Counting the line edits also catches a field that exists in the dialog but is not reported
    // by commentEdit().
    QCOMPARE(dialog.findChildren<StudioLineEdit *>().size(), comment ? 1 : 0);

    StudioTreeWidget *files = dialog.fileList();
    // The ampersand makes F the label's shortcut, which moves the focus to the list because the
    // list is the label's buddy.
    QCOMPARE(labelFor(&dialog, files)->text(), QStringLiteral("Select &files:"));
    QCOMPARE(files->headerItem()->text(0), QStringLiteral("Name"));
    QCOMPARE(files->headerItem()->text(1), QStringLiteral("Status"));
    QCOMPARE(files->headerItem()->text(2), QStringLiteral("Path"));
    QCOMPARE(files->columnCount(), 3);
    QCOMPARE(files->emptyMessage(), QStringLiteral("No Changes"));
    QVERIFY(files->columnLines());
    // With sorting off the rows stay in the order they were added, which the other tests need when
    // they take row 1 to be domain.h.
    QVERIFY(!files->isSortingEnabled());
    QCOMPARE(files->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(files->selectionBehavior(), QAbstractItemView::SelectRows);

    // Without the option there is no check box at all, and showAgain() then answers false; with it
    // the box starts checked and showAgain() follows it.
    QCOMPARE(dialog.checkBox() != nullptr, showAgain);
    QCOMPARE(dialog.findChildren<QCheckBox *>().size(), showAgain ? 1 : 0);
    QCOMPARE(dialog.showAgain(), showAgain);
    if (showAgain) {
        QCOMPARE(dialog.checkBox()->text(), QStringLiteral("&Show this dialog next time"));
        QVERIFY(dialog.checkBox()->isChecked());
        dialog.checkBox()->setChecked(false);
        QVERIFY(!dialog.showAgain());
    }
}

void TestScDialogs::multiDialogRows()
{
    FileRows rows;
    SourceCodeControlMultiDialog dialog(nullptr, SourceControl::Commit, false);
    // Rows are added in the order of rows.files and start out checked, so checkedItems() below
    // equals that list before anyone touches a box.
    for (ProjectItem *file : rows.files)
        dialog.addItem(file, trunk());
    StudioTreeWidget *list = dialog.fileList();
    QCOMPARE(list->topLevelItemCount(), 3);
    QTreeWidgetItem *first = list->topLevelItem(0);
    QCOMPARE(first->text(0), QStringLiteral("main.c"));
    QCOMPARE(first->text(1), QStringLiteral("Modified"));
    QCOMPARE(first->text(2), QStringLiteral("trunk/src/app/main.c"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("domain.h"));
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("trunk/domain.h"));
    QVERIFY(first->flags() & Qt::ItemIsUserCheckable);
    // The plain icon beside the name, the status icon beside the status:
    // a modified file's differs from a clean one's.
    QVERIFY(!first->icon(0).isNull());
    QVERIFY(!first->icon(1).isNull());
    // QIcon has no comparison of its own, so the icons are drawn to images and the pixels
    // compared. Row 2 is the clean file.
    QVERIFY(first->icon(1).pixmap(16).toImage() != list->topLevelItem(2)->icon(1).pixmap(16).toImage());
    QCOMPARE(dialog.checkedItems(), rows.files);

    // With no repository path the column shows the relative path alone, "lib/util.c", with no
    // slash in front.
    SourceControlConnection noPath = trunk();
    noPath.repositoryPath.clear();
    // The same file is added a second time on purpose: the list does not merge duplicates, so it
    // gets a fourth row of its own.
    dialog.addItem(rows.files.value(2), noPath);
    QCOMPARE(list->topLevelItem(3)->text(2), QStringLiteral("lib/util.c"));

    // The user unchecks a row: the caller reads back the others.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // Unchecking row 1 leaves rows 0, 2 and 3. Rows 2 and 3 stand for the same item, which is why
    // it is returned twice.
    QCOMPARE(dialog.checkedItems(), (QList<ProjectItem *>{rows.files[0], rows.files[2], rows.files[2]}));
    QTest::keyClicks(dialog.commentEdit(), QStringLiteral("fix"));
    QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.comment(), QStringLiteral("fix"));
}

void TestScDialogs::multiDialogDoubleClick_data()
{
    // Only operations 0, 1, 2 and 8 offer the comparison; for the others a double click has to do
    // nothing.
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("compares");
    QTest::newRow("commit") << 0 << true;
    QTest::newRow("update") << 1 << true;
    QTest::newRow("revert") << 2 << true;
    QTest::newRow("lock") << 3 << false;
    QTest::newRow("unlock") << 4 << false;
    QTest::newRow("add") << 5 << false;
    QTest::newRow("remove") << 6 << false;
    QTest::newRow("resolved") << 7 << false;
    QTest::newRow("get") << 8 << true;
}

// A double click on a row's status cell asks for the row's file to be
// compared with the latest revision, for Commit, Update, Revert and Get.
void TestScDialogs::multiDialogDoubleClick()
{
    QFETCH(int, operation);
    QFETCH(bool, compares);
    FileRows rows;
    SourceCodeControlMultiDialog dialog(nullptr, operation, true);
    for (ProjectItem *file : rows.files)
        dialog.addItem(file, trunk());
    QList<std::pair<ProjectItem *, QString>> asked;
    connect(&dialog, &SourceCodeControlMultiDialog::compareRequested, this,
            [&asked](ProjectItem *item, const QString &revision) { asked.append({item, revision}); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    StudioTreeWidget *list = dialog.fileList();
    QTreeWidgetItem *second = list->topLevelItem(1);
    // Column 1 is the status cell, well away from the check box in column 0, so the clicks cannot
    // toggle the row by hitting it.
    const QPoint status = cellCentre(list, second, 1);
    // The view reports a double click for the cell it last saw pressed, so a plain click on the
    // same spot comes first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, status);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, status);
    if (compares) {
        // One request for the plain click and the double click together: the plain click alone
        // asks for nothing.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.front().first, rows.files[1]);
        // The latest revision is asked for by leaving the revision text empty.
        QVERIFY(asked.front().second.isEmpty());
    } else {
        QVERIFY(asked.isEmpty());
    }
    // The double click must not count as accepting the dialog, and the row must keep its check
    // mark.
    QVERIFY(dialog.isVisible());
    QCOMPARE(second->checkState(0), Qt::Checked);
}

void TestScDialogs::branchDialog()
{
    // The provider has to be in place before the dialog is constructed, since the constructor asks
    // it for the branches, as the one recorded call shows.
    CurrentBranchProvider current;
    SourceCodeControlSwitchBranchDialog dialog(nullptr);
    QCOMPARE(current.provider.calls, QStringList{QStringLiteral("branches 0")});
    QCOMPARE(dialog.objectName(), QStringLiteral("SourceCodeControlSwitchBranchDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Source Control"));
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Switch Branch"));
    QVERIFY(dialog.geometryValue()->propertyClass()->name().contains(
        QLatin1String("Source Code Control Switch Branch Dialog")));
    // This text is the return value of branches(), while the chooser is filled from the list. The
    // current branch is not taken out of the chooser.
    QCOMPARE(dialog.currentBranchLabel()->text(), QStringLiteral("trunk"));
    StudioComboBox *chooser = dialog.branchChooser();
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->itemText(0), QStringLiteral("trunk"));
    QCOMPARE(chooser->itemText(1), QStringLiteral("feature"));
    QCOMPARE(labelFor(&dialog, chooser)->text(), QStringLiteral("Existing Branch:"));
    QCOMPARE(labelFor(&dialog, dialog.newBranchEdit())->text(), QStringLiteral("Create New Branch:"));
    QVERIFY(dialog.newBranchEdit()->text().isEmpty());
    QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("Switch"));
    QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.checkBox()->text(), QStringLiteral("&Delete Current Branch"));
    QVERIFY(!dialog.checkBox()->isChecked());

    // Cancel calls nothing more.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.buttonAt(1), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The single call is the constructor's branches(); neither showing the dialog nor Cancel
    // reaches the provider.
    QCOMPARE(current.provider.calls.size(), 1);
}

void TestScDialogs::branchDialogWithoutProvider()
{
    // No CurrentBranchProvider is created here, and earlier ones set the global pointers back to
    // null when destroyed. The dialog must then open empty and accept() must still close it
    // normally.
    SourceCodeControlSwitchBranchDialog dialog(nullptr);
    QVERIFY(dialog.currentBranchLabel()->text().isEmpty());
    QCOMPARE(dialog.branchChooser()->count(), 0);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestScDialogs::branchDialogAccept_data()
{
    // The columns are the user's input (remove, created, emptyList), the methods that fail, the
    // calls expected in order, and the text of the box, empty when none is expected. The rule
    // behind the rows: delete if ticked, create if a name was typed, then switch to the new name
    // or else to the chosen branch; the first failure ends it.
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("created");
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("box");
    QTest::newRow("switch to the chosen") << false << "" << false << QStringList{}
                                          << QStringList{"switchBranch feature"} << "";
    // The branch deleted is the current one, "trunk", and it goes before the new one is made.
    // "topic" is then switched to even though "feature" is chosen in the list.
    QTest::newRow("delete, create, switch")
        << true << "topic" << false << QStringList{}
        << QStringList{"deleteBranch trunk", "createBranch topic", "switchBranch topic"} << "";
    QTest::newRow("create and switch") << false << "topic" << false << QStringList{}
                                       << QStringList{"createBranch topic", "switchBranch topic"} << "";
    QTest::newRow("delete, switch to the chosen")
        << true << "" << false << QStringList{} << QStringList{"deleteBranch trunk", "switchBranch feature"} << "";
    // After the failed delete neither the create nor the switch is tried, although a new name was
    // typed.
    QTest::newRow("failed delete stops") << true << "topic" << false << QStringList{"deleteBranch"}
                                         << QStringList{"deleteBranch trunk"} << "Delete branch failed";
    // When "topic" cannot be created, the dialog does not fall back to the chosen "feature"
    // either.
    QTest::newRow("failed create is shown and not switched to")
        << false << "topic" << false << QStringList{"createBranch"} << QStringList{"createBranch topic"}
        << "Create branch failed";
    QTest::newRow("failed switch is shown")
        << false << "" << false << QStringList{"switchBranch"} << QStringList{"switchBranch feature"}
        << "Switch branch failed";
    // The new branch stays after the failed switch: no deleteBranch call follows to take it back.
    QTest::newRow("failed switch to a new branch is shown")
        << false << "topic" << false << QStringList{"switchBranch"}
        << QStringList{"createBranch topic", "switchBranch topic"} << "Switch branch failed";
    // Nothing is chosen and nothing typed, so there is no name to switch to; that is not a failure
    // and shows no box.
    QTest::newRow("empty name calls nothing") << false << "" << true << QStringList{} << QStringList{} << "";
    QTest::newRow("empty list, a new name") << false << "topic" << true << QStringList{}
                                            << QStringList{"createBranch topic", "switchBranch topic"} << "";
}

// Accepting makes the calls in order and reports the first failure with the
// provider's command and output, the password taken out.
void TestScDialogs::branchDialogAccept()
{
    QFETCH(bool, remove);
    QFETCH(QString, created);
    QFETCH(bool, emptyList);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, calls);
    QFETCH(QString, box);
    CurrentBranchProvider current;
    // Tells the runner which text to hide; the provider's command and output both contain it.
    current.system.addSecret(QStringLiteral("hunter2"));
    // The names and the failures must be set before the dialog is built, because its constructor
    // already reads the branch list.
    if (emptyList)
        current.provider.names.clear();
    current.provider.failing = failing;
    SourceCodeControlSwitchBranchDialog dialog(nullptr);
    // Drops the constructor's "branches 0", so the comparison below sees only the calls made on
    // accepting.
    current.provider.calls.clear();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Index 1 is "feature", a branch other than the current one; -1 means no choice and is what an
    // empty list has.
    dialog.branchChooser()->setCurrentIndex(emptyList ? -1 : 1);
    // The click is aimed 5 pixels from the left edge, at the box itself, because the middle of a
    // wide check box can lie beyond its text.
    if (remove)
        QTest::mouseClick(dialog.checkBox(), Qt::LeftButton, {}, QPoint(5, dialog.checkBox()->height() / 2));
    QCOMPARE(dialog.checkBox()->isChecked(), remove);
    if (!created.isEmpty())
        QTest::keyClicks(dialog.newBranchEdit(), created);
    QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);

    // A provider failure does not change the result: the dialog closes as accepted and the failure
    // is told only through the box.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(current.provider.calls, calls);
    QCOMPARE(current.ui.boxes.size(), box.isEmpty() ? 0 : 1);
    if (box.isEmpty())
        return;
    const RecordingSourceControlUi::Box &shown = current.ui.boxes.front();
    QVERIFY(shown.caption.isEmpty());
    QCOMPARE(shown.text, box);
    // The mask is eight stars whatever the password's length: "hunter2" has seven characters. It
    // is replaced in the command and in the output, and the text around it stays as it was.
    QCOMPARE(shown.detail, QStringLiteral("Command:\n\nsvn switch --username ann --password ******** ^/x\n\n"
                                          "Returned:\n\nsvn: E170001: ******** rejected"));
    QCOMPARE(shown.buttons, (QList<SourceControlUi::Button>{{QStringLiteral("OK"), 1}, {QStringLiteral("Cancel"), 0x302}}));
}

// The Project window's login password is taken out too, even where the
// runner was never told it.
void TestScDialogs::branchDialogPasswords()
{
    // Unlike branchDialogAccept(), nothing calls addSecret() here, so only the login stored in the
    // window's state can lead to the password being hidden.
    CurrentBranchProvider current;
    current.provider.failing = QStringList{QStringLiteral("deleteBranch")};
    current.provider.command = "svn delete --password Pa55 ^/trunk";
    current.provider.output = "Pa55Pa55 wrong";
    // The dialog gets no reference to this window, only a null parent, so it has to find the login
    // by way of shared state. The window must therefore still exist when accept() runs.
    projectwindowtest::WindowFixture fixture(m_environment.get());
    ProjectWindow *window = fixture.make();
    window->state().sourceControlLogin.set(QStringLiteral("ann"), QStringLiteral("Pa55"));
    SourceCodeControlSwitchBranchDialog dialog(nullptr);
    // Ticking the box makes the failing deleteBranch the first call; the dialog is never shown, so
    // the box is set and accept() called directly.
    dialog.checkBox()->setChecked(true);
    dialog.accept();
    QCOMPARE(current.ui.boxes.size(), 1);
    QCOMPARE(current.ui.boxes.front().text, QStringLiteral("Delete branch failed"));
    // Each occurrence is replaced separately: "Pa55Pa55" holds the password twice and becomes two
    // masks of eight, sixteen stars in a row.
    QCOMPARE(current.ui.boxes.front().detail,
             QStringLiteral("Command:\n\nsvn delete --password ******** ^/trunk\n\nReturned:\n\n**************** wrong"));
}

void TestScDialogs::differentDialog_data()
{
    // "clicked" is the id of the radio button to press, with -1 for none, and "choice" is the id
    // expected back. "untouched" therefore expects the preset 0, and "overwrite again" presses the
    // button that is already on, which must not switch it off.
    QTest::addColumn<bool>("offerMerge");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("choice");
    QTest::newRow("untouched") << false << -1 << false << 0;
    QTest::newRow("leave") << false << 1 << false << 1;
    QTest::newRow("leave for all") << true << 1 << true << 1;
    QTest::newRow("merge for all") << true << 2 << true << 2;
    QTest::newRow("overwrite again") << true << 0 << false << 0;
}

void TestScDialogs::differentDialog()
{
    QFETCH(bool, offerMerge);
    QFETCH(int, clicked);
    QFETCH(bool, all);
    QFETCH(int, choice);
    SourceCodeControlDifferentDialog dialog(nullptr, QStringLiteral("File differs"),
                                            QStringLiteral("main.c differs from the repository."), offerMerge);
    QCOMPARE(dialog.objectName(), QStringLiteral("SourceCodeControlDifferentDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Source Control"));
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("File differs"));
    QVERIFY(dialog.geometryValue()->propertyClass()->name().contains(QLatin1String("Source Control Different Dialog")));
    QCOMPARE(dialog.messageLabel()->text(), QStringLiteral("main.c differs from the repository."));
    const QList<QRadioButton *> radios = dialog.findChildren<QRadioButton *>();
    // Text and id are joined into one entry, such as "Leave=1", so a button with the right text
    // but the wrong id is caught. The ids matter because choice() returns them.
    QStringList texts;
    for (QAbstractButton *button : dialog.choices()->buttons())
        texts << button->text() + QLatin1Char('=') + QString::number(dialog.choices()->id(button));
    QStringList expected{QStringLiteral("Overwrite=0"), QStringLiteral("Leave=1")};
    if (offerMerge)
        expected << QStringLiteral("Use Provider Merge=2");
    QCOMPARE(texts, expected);
    // The group and the dialog must hold the same number of radio buttons; one left out of the
    // group would not exclude the others.
    QCOMPARE(radios.size(), expected.size());
    // Overwrite is selected from the start, so accepting without a click means 0.
    QCOMPARE(dialog.choice(), 0);
    QCOMPARE(dialog.checkBox()->text(), QStringLiteral("&Apply to all subsequent files"));
    QVERIFY(!dialog.applyToAll());
    QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (clicked >= 0) {
        QAbstractButton *radio = dialog.choices()->button(clicked);
        // As with the check box below, the click goes near the left edge, on the round indicator,
        // and not to the middle of the widget.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    }
    if (all) {
        QCheckBox *box = dialog.checkBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
    // The key goes to the dialog itself, not to the radio button or check box clicked last, and
    // closes it as accepted without a click on OK.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.choice(), choice);
    QCOMPARE(dialog.applyToAll(), all);
}

TESSARY_GUI_TEST_MAIN(TestScDialogs)
#include "tst_scdialogs.moc"

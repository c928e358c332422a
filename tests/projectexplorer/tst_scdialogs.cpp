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
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolsettingsdialog.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The label whose buddy is `field`.
QLabel *labelFor(QWidget *dialog, QWidget *field)
{
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

// A solution with three files whose rows carry source-control records.
struct FileRows {
    projecttreetest::RecordingTreeHost host;
    SolutionTree tree;
    ProjectListView view;
    QList<ProjectItem *> files;

    FileRows()
    {
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        const QStringList paths{QStringLiteral("src/app/main.c"), QStringLiteral("domain.h"),
                                QStringLiteral("lib/util.c")};
        const QStringList states{QStringLiteral("Modified"), QStringLiteral("Added"), QStringLiteral("Clean")};
        for (const QString &path : paths)
            tree.add(project, QStringLiteral("file"))->setFileName(QStringLiteral("/w/") + path);
        ProjectItem *top = projecttreetest::addRows(&view, nullptr, tree.solution);
        ProjectItem *projectRow = static_cast<ProjectItem *>(top->child(0));
        for (int i = 0; i < projectRow->childCount(); ++i) {
            auto *file = static_cast<ProjectItem *>(projectRow->child(i));
            file->sourceControlStatus().relativePath = paths.value(i);
            file->sourceControlStatus().statusText = states.value(i);
            files.append(file);
        }
    }
};

SourceControlConnection trunk()
{
    SourceControlConnection connection;
    connection.workingCopyRoot = QStringLiteral("/w");
    connection.repositoryRoot = QStringLiteral("svn://host/repo");
    connection.repositoryPath = QStringLiteral("trunk");
    return connection;
}

QPoint cellCentre(QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    return tree->visualItemRect(item).adjusted(tree->columnViewportPosition(column), 0, 0, 0).topLeft()
           + QPoint(tree->columnWidth(column) / 2, tree->visualItemRect(item).height() / 2);
}

} // namespace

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
    QVERIFY(password->displayText() != QStringLiteral("s3cret"));
    QVERIFY(!password->displayText().contains(QLatin1String("s3cret")));
    QCOMPARE(labelFor(&dialog, user)->text(), QStringLiteral("Username:"));
    QCOMPARE(labelFor(&dialog, password)->text(), QStringLiteral("Password:"));

    QCOMPARE(dialog.buttonCount(), 2);
    QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("Login"));
    QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog.buttonAt(0)->isDefault());
    QCOMPARE(dialog.escapeButtonIndex(), 1);
    QVERIFY(!dialog.checkBox());
    QCOMPARE(dialog.focusWidget(), user);
}

// Typed texts are what the caller reads back after Login.
void TestScDialogs::loginDialogTyped()
{
    SourceCodeControlSettingsDialog dialog(nullptr, SourceControlLogin{}, QStringLiteral("P"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.userNameEdit(), QStringLiteral("bob"));
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("pw"));
    QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.userName(), QStringLiteral("bob"));
    QCOMPARE(dialog.password(), QStringLiteral("pw"));
}

void TestScDialogs::multiDialog_data()
{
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
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Source Control ") + button);
    QVERIFY(dialog.geometryValue()->propertyClass()->name().contains(QLatin1String("Source Control Multi Dialog")));
    QCOMPARE(dialog.buttonAt(0)->text(), button);
    QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));

    QCOMPARE(dialog.commentEdit() != nullptr, comment);
    if (comment) {
        QCOMPARE(dialog.commentEdit()->objectName(), QStringLiteral("check-in-comment:flat"));
        QCOMPARE(dialog.commentEdit()->hintText(), QStringLiteral("Enter an optional comment"));
        QCOMPARE(labelFor(&dialog, dialog.commentEdit())->text(), QStringLiteral("&Comment:"));
        QCOMPARE(dialog.focusWidget(), dialog.commentEdit());
    }
    QCOMPARE(dialog.findChildren<StudioLineEdit *>().size(), comment ? 1 : 0);

    StudioTreeWidget *files = dialog.fileList();
    QCOMPARE(labelFor(&dialog, files)->text(), QStringLiteral("Select &files:"));
    QCOMPARE(files->headerItem()->text(0), QStringLiteral("Name"));
    QCOMPARE(files->headerItem()->text(1), QStringLiteral("Status"));
    QCOMPARE(files->headerItem()->text(2), QStringLiteral("Path"));
    QCOMPARE(files->columnCount(), 3);
    QCOMPARE(files->emptyMessage(), QStringLiteral("No Changes"));
    QVERIFY(files->columnLines());
    QVERIFY(!files->isSortingEnabled());
    QCOMPARE(files->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(files->selectionBehavior(), QAbstractItemView::SelectRows);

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
    QCOMPARE(dialog.checkedItems(), rows.files);

    SourceControlConnection noPath = trunk();
    noPath.repositoryPath.clear();
    dialog.addItem(rows.files.value(2), noPath);
    QCOMPARE(list->topLevelItem(3)->text(2), QStringLiteral("lib/util.c"));

    // The user unchecks a row: the caller reads back the others.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(dialog.checkedItems(), (QList<ProjectItem *>{rows.files[0], rows.files[2], rows.files[2]}));
    QTest::keyClicks(dialog.commentEdit(), QStringLiteral("fix"));
    QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.comment(), QStringLiteral("fix"));
}

void TestScDialogs::multiDialogDoubleClick_data()
{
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
    const QPoint status = cellCentre(list, second, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, status);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, status);
    if (compares) {
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.front().first, rows.files[1]);
        QVERIFY(asked.front().second.isEmpty());
    } else {
        QVERIFY(asked.isEmpty());
    }
    QVERIFY(dialog.isVisible());
    QCOMPARE(second->checkState(0), Qt::Checked);
}

TESSARY_GUI_TEST_MAIN(TestScDialogs)
#include "tst_scdialogs.moc"

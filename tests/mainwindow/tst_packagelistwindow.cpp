// The package list reached from the main window as the package manager
// dialog shows it: the window's package commands make the dialog through
// the "PackageManagerDialog" factory, and a stand-in dialog here puts the
// real list of the fixture model on its page; the commands are fired from
// the command table and the list's cells are clicked with the mouse.

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "packages/manager/packagemanagertreewidget.h"
#include "packages/manager/packagemanagertreewidgetitem.h"
#include "packages/model/packagesystem.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/packages/markingfixture.h"

#include <QAction>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The dialog's part that concerns the list: its click action and status
// filter as the commands set them, a refresh, and a run in which `user`
// works with the list.
class ListDialog : public QObject, public PackageManagerDialogInterface
{
public:
    ListDialog(PackageSystem &system, const std::function<void(PackageManagerTreeWidget &)> &user, QObject *parent)
        : QObject(parent), m_system(system), m_user(user)
    {
    }

    void setAction(int action) override { m_action = action; }
    void setDisplayOption(int option) override { m_option = option; }
    bool hasPackages() const override { return true; }
    void selectPackages(const QStringList &) override {}
    void selectPackageInfos(const QStringList &) override {}
    void selectUpdate(const QString &) override {}
    void selectAllUpdates() override {}
    void markPackages(int, const QStringList &) override {}
    int run() override
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *list = new PackageManagerTreeWidget(&dialog, &m_system);
        layout->addWidget(list);
        dialog.resize(900, 600);
        list->setClickAction(m_action);
        if (m_option >= 0)
            list->setStatusFilter(PackageSystemPackageInfo::PackageStatus(m_option));
        dialog.show();
        list->refresh();
        m_user(*list);
        return QDialog::Accepted;
    }

private:
    PackageSystem &m_system;
    std::function<void(PackageManagerTreeWidget &)> m_user;
    int m_action = 0;
    int m_option = -1;
};

void clickCell(PackageManagerTreeWidget &list, const QString &name, int column)
{
    QTreeWidgetItem *item = list.findPackageItem(name);
    QVERIFY(item);
    list.scrollToItem(item);
    const QModelIndex index = list.indexFromItem(item, column);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(index).center());
}

} // namespace

class TestPackageListWindow : public QObject
{
    Q_OBJECT

private:
    MacroTable m_macros;

private Q_SLOTS:
    void commandShowsList_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("visible");
        QTest::newRow("manage, installed with update") << "ManagePackages" << "upd"
                                                       << QStringList({"Update", "Remove"}) << true;
        QTest::newRow("install, not installed") << "InstallPackages" << "dep1"
                                                << QStringList({"Install", "No Action"}) << true;
        // Installing shows what is not installed only.
        QTest::newRow("install hides installed") << "InstallPackages" << "plain" << QStringList() << false;
    }

    void commandShowsList()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QStringList, actions);
        QFETCH(bool, visible);
        SolutionWindow fixture;
        fixture.window.createGUI();
        fixture.window.show();
        PackageSystem system(nullptr, m_macros);
        markingfixture::loadFixture(system.table());
        QStringList seen;
        bool shown = false;
        int runs = 0;
        LaterObjects::instance().registerFactory(QStringLiteral("PackageManagerDialog"), [&](QObject *parent) -> QObject * {
            return new ListDialog(
                system,
                [&](PackageManagerTreeWidget &list) {
                    ++runs;
                    PackageManagerTreeWidgetItem *item = list.findPackageItem(name);
                    shown = item && !item->isHidden();
                    if (!shown)
                        return;
                    for (int i = 0; i < actions.size(); ++i) {
                        clickCell(list, name, 4);
                        seen.append(item->text(4));
                    }
                },
                parent);
        });
        QAction *action = commandTable ? commandTable->findCommand(command) : nullptr;
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->activate(QAction::Trigger);
        LaterObjects::instance().unregisterFactory(QStringLiteral("PackageManagerDialog"));
        QCOMPARE(runs, 1);
        QCOMPARE(shown, visible);
        QCOMPARE(seen, actions);
    }
};

TESSARY_GUI_TEST_MAIN(TestPackageListWindow)
#include "tst_packagelistwindow.moc"

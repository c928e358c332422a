// The product window's Project window: made once as the IDE's Project
// window, its project-row context menu with the target's programming
// entries (from the connected target's memory regions) or the loader
// configuration entries, the linker files, the import of a memory map into
// "System Files" and the loader configurations.

#include "mainwindow/product/lumoraloadoperations.h"
#include "mainwindow/product/lumoraprojectwindow.h"
#include "mainwindow/product/lumoragdbprojectsystem.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindowcontextmenu.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/product/lumoratestwindow.h"
#include "tests/product/regiontarget.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>

using namespace lumoratest;

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Answers the next input dialog with a text (accepted), or cancels it.
class InputAnswer : public guitest::ModalAnswer
{
public:
    explicit InputAnswer(const QString &text, bool accept = true) : guitest::ModalAnswer(accept ? 1 : 0), m_answer(text) {}
    QString label;

protected:
    void record(QWidget *modal) override
    {
        guitest::ModalAnswer::record(modal);
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            label = input->labelText();
            input->setTextValue(m_answer);
        }
    }

private:
    QString m_answer;
};

// A solution of four projects: "App" (its linker script beside the project
// folder), "Inside" (its linker script in its folder), "Lib" (a library)
// and "Ext" (externally built). "App" has a Debug configuration of its own
// that the project system would accept as a loader configuration.
struct Solution
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("demo/demo.kwp"));

    Solution()
    {
        writeFile(dir.filePath(QStringLiteral("demo/shared/app.ld")), "SECTIONS {}\n");
        writeFile(dir.filePath(QStringLiteral("demo/inside/inside.ld")), "SECTIONS {}\n");
        writeFile(dir.filePath(QStringLiteral("demo/shared/board.xml")),
                  "<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"Board\">\n"
                  "  <MemorySegment name=\"FLASH\" start=\"0x08000000\" size=\"0x1000\" access=\"ReadOnly\"/>\n"
                  "</Root>\n");
        writeFile(path, "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
                        "<solution Name=\"demo\" target=\"8\" version=\"2\">\n"
                        "  <configuration Name=\"Debug\" />\n  <configuration Name=\"Release\" />\n"
                        "  <project Name=\"App\">\n"
                        "    <configuration Name=\"Common\" project_directory=\"app\" project_type=\"Executable\"\n"
                        "      link_use_linker_script_file=\"Yes\" link_linker_script_file=\"../shared/app.ld\" />\n"
                        "    <configuration Name=\"Debug\" arm_target_flash_loader_file_path=\"\" />\n"
                        "  </project>\n"
                        "  <project Name=\"Inside\">\n"
                        "    <configuration Name=\"Common\" project_directory=\"inside\" project_type=\"Executable\"\n"
                        "      link_use_linker_script_file=\"Yes\" link_linker_script_file=\"inside.ld\" />\n"
                        "  </project>\n"
                        "  <project Name=\"Lib\">\n"
                        "    <configuration Name=\"Common\" project_type=\"Library\" />\n  </project>\n"
                        "  <project Name=\"Ext\">\n"
                        "    <configuration Name=\"Common\" project_type=\"Externally Built Executable\" />\n"
                        "  </project>\n"
                        "</solution>\n");
        QDir().mkpath(dir.filePath(QStringLiteral("demo/app")));
    }
};

// The test window with the solution loaded and a target of two regions, A
// and B, whose memory erases and verifies only.
struct WindowFixture
{
    Fixture f;
    Solution solution;
    // The flash loader's setting, as a target's support files register it:
    // a configuration that holds only it is a loader configuration.
    std::unique_ptr<PropertyClass> flashLoader = std::make_unique<PropertyClass>(
        QStringLiteral("arm_target_flash_loader_file_path"), PropertyClass::String, QStringLiteral("General"),
        QString(), QStringLiteral("arm_target_flash_loader_file_path"), QString(), QString(), 0);
    LumoraGDBProjectSystem system{&f.macros, QString()};
    RegionTarget target{&f.host, {QStringLiteral("A"), QStringLiteral("B")}};
    QString loadError;
    bool loaded = false;

    WindowFixture()
    {
        system.registerProperty(flashLoader.get(), true, 8);
        f.window->useProjectSystem(&system);
        loaded = f.window->loadSolutionFile(solution.path, loadError);
        f.window->setState(StudioWindow::Idle);
    }
    ~WindowFixture() { f.window->connectTarget(nullptr); }

    LumoraProjectWindow *projects() const { return f.window->lumoraProjectWindow(); }
    ProjectElement *project(const QString &name) const { return system.findElementByName(system.solution(), name); }
    ProjectItem *item(const QString &name) const { return projects()->itemOf(project(name)); }
};

const QStringList productCommands = {"EditMemoryMap",    "ImportMemoryMap",    "EditSectionPlacement",
                                     "ImportSectionPlacement", "EditLinkerScript", "ImportLinkerScript",
                                     "OpenLinkerMapFile", "OpenLinkerLogFile"};

bool isProductText(const QString &text)
{
    for (const char *start : {"Program ", "Erase ", "Verify ", "Lock ", "Unlock "}) {
        if (text.startsWith(QLatin1String(start)))
            return true;
    }
    return text == QLatin1String("New Loader Configuration") || text == QLatin1String("Delete Loader Configuration");
}

// The entries the product adds to a row's menu: its target or loader
// entries with their separators ("-"), then its file commands by command
// name (a disabled one with "!").
struct ProductEntries
{
    QStringList target;
    QStringList files;
};

ProductEntries productEntries(LumoraProjectWindow *window, ProjectItem *item)
{
    ProductEntries entries;
    std::unique_ptr<StudioPopupMenu> menu = ProjectWindowContextMenu(*window).menuFor(item, 0);
    const QList<QAction *> actions = menu ? menu->actions() : QList<QAction *>();
    for (int i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        if (productCommands.contains(action->objectName())) {
            entries.files << (action->isEnabled() ? QString() : QStringLiteral("!")) + action->objectName();
        } else if (isProductText(action->text())) {
            if (i > 0 && actions.at(i - 1)->isSeparator() && (entries.target.isEmpty() || entries.target.last() != "-"))
                entries.target << QStringLiteral("-");
            entries.target << action->text();
        }
    }
    return entries;
}

QAction *entryNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestProjectWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { MessageBoxAnswerQueue::clear(); }
    void cleanup() { MessageBoxAnswerQueue::clear(); }

    // The window is made through the product window's maker, once.
    void createProjectWindow()
    {
        Fixture f;
        auto *made = qobject_cast<LumoraProjectWindow *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
        QVERIFY(made);
        QCOMPARE(f.window->lumoraProjectWindow(), made);
        QCOMPARE(f.window->findChildren<ProjectWindow *>().size(), 1);
        QCOMPARE(made->name(), QStringLiteral("ProjectExplorerWindow"));
        QCOMPARE(made->objectName(), QStringLiteral("$ide_project_explorer"));
        QCOMPARE(made->windowTitle().remove(QLatin1Char('&')), QStringLiteral("Project Explorer"));
        for (const QString &name : productCommands) {
            auto *command = made->findChild<StudioAction *>(name);
            QVERIFY2(command, qPrintable(name));
            QCOMPARE(command->parent(), made);
        }
        QCOMPARE(ProjectWindow::instance(), static_cast<ProjectWindow *>(made));
    }

    void contextMenu_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("expected");
        const QStringList programming = {"-", "Program A", "Erase A", "Verify A", "-", "Program B", "Erase B", "Verify B"};
        const QStringList loader = {"-", "New Loader Configuration", "Delete Loader Configuration"};
        QTest::newRow("regions A and B") << "App" << true << false << int(StudioWindow::Idle) << programming;
        QTest::newRow("not connected") << "App" << false << false << int(StudioWindow::Idle) << loader;
        QTest::newRow("target busy") << "App" << true << true << int(StudioWindow::Idle) << loader;
        QTest::newRow("building") << "App" << true << false << int(StudioWindow::Building) << loader;
        QTest::newRow("debugging") << "App" << true << false << int(StudioWindow::DebugStopped) << loader;
        QTest::newRow("library") << "Lib" << true << false << int(StudioWindow::Idle) << QStringList();
        QTest::newRow("externally built") << "Ext" << true << false << int(StudioWindow::Idle) << programming;
        QTest::newRow("externally built, unconnected") << "Ext" << false << false << int(StudioWindow::Idle)
                                                        << loader;
    }

    void contextMenu()
    {
        QFETCH(QString, project);
        QFETCH(bool, connected);
        QFETCH(bool, busy);
        QFETCH(int, state);
        QFETCH(QStringList, expected);
        WindowFixture w;
        QVERIFY2(w.loaded, qPrintable(w.loadError));
        QVERIFY(w.item(project));
        if (connected)
            w.f.window->connectTarget(&w.target);
        w.f.window->setBusy(busy);
        w.f.window->setState(state);
        const ProductEntries entries = productEntries(w.projects(), w.item(project));
        QCOMPARE(entries.target, expected);
        // Only an "Executable" project gets the file commands.
        if (project != QLatin1String("App"))
            QCOMPARE(entries.files, QStringList());
        QCOMPARE(w.projects()->menuItem(), w.item(project));
    }

    // A linker script beside the project offers its import, one inside the
    // project folder does not; both are opened by the same command.
    void linkerScriptCommands()
    {
        WindowFixture w;
        QVERIFY2(w.loaded, qPrintable(w.loadError));
        QCOMPARE(productEntries(w.projects(), w.item("App")).files.mid(0, 2),
                 (QStringList{"EditLinkerScript", "ImportLinkerScript"}));
        QCOMPARE(QFileInfo(w.projects()->placementFilePath()).canonicalFilePath(),
                 QFileInfo(w.solution.dir.filePath("demo/shared/app.ld")).canonicalFilePath());
        const QStringList inside = productEntries(w.projects(), w.item("Inside")).files;
        QVERIFY(inside.contains("EditLinkerScript"));
        QVERIFY(!inside.contains("ImportLinkerScript"));
        QVERIFY(!inside.contains("EditSectionPlacement"));
    }

    // From the main menu, a linker file the project does not have yet (no
    // build made it) opens nothing, and the status bar says why.
    void missingLinkerFileSaysWhy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("log") << "OpenLinkerLogFile" << "No linker log file: build the project first";
        QTest::newRow("map") << "OpenLinkerMapFile" << "No linker map file: build the project first";
    }

    void missingLinkerFileSaysWhy()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        WindowFixture w;
        QVERIFY2(w.loaded, qPrintable(w.loadError));
        auto *action = w.projects()->findChild<StudioAction *>(command);
        QVERIFY(action);
        w.f.window->studioStatusBar()->clearMessage();
        action->setEnabled(true);
        action->trigger();
        QApplication::processEvents();
        QVERIFY2(w.f.window->studioStatusBar()->currentMessage().startsWith(message),
                 qPrintable(w.f.window->studioStatusBar()->currentMessage()));
    }

    // Verify B chosen from the running menu: its id reaches the programming
    // options, and the located paths live only while the menu runs.
    void chooseVerifyB()
    {
        WindowFixture w;
        QVERIFY2(w.loaded, qPrintable(w.loadError));
        w.f.window->connectTarget(&w.target);
        ProjectItem *row = w.item("App");
        bool chosen = false;
        QTimer poll;
        QDeadlineTimer deadline(30000);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                if (deadline.hasExpired())
                    poll.stop();
                return;
            }
            poll.stop();
            QAction *verify = entryNamed(menu, "Verify B");
            if (!verify) {
                menu->close();
                return;
            }
            chosen = !w.projects()->placementFilePath().isEmpty();
            menu->setActiveAction(verify);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        poll.start(10);
        w.projects()->contextMenuRequested(row, QPoint(10, 10), 0);
        QVERIFY(chosen);
        QCOMPARE(w.projects()->activatedId(), 0x201u);
        QCOMPARE(w.f.window->loadOperations().programmingOptions(), 0x201u);
        QCOMPARE(w.projects()->placementFilePath(), QString());
        QCOMPARE(w.projects()->menuItem(), row);
        // The deferred programming runs; the fake target has no load file to
        // program, which it reports.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QTRY_VERIFY(MessageBoxAnswerQueue::isEmpty());
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Error reported"});
    }

    // The memory map goes to the project folder and the "System Files"
    // folder; an existing copy is overwritten only when the user says so.
    void importSystemFile()
    {
        WindowFixture w;
        QVERIFY2(w.loaded, qPrintable(w.loadError));
        productEntries(w.projects(), w.item("App"));
        const QString source = w.solution.dir.filePath("demo/shared/board.xml");
        QVERIFY(w.projects()->importSystemFile(source));
        const QString copy = w.system.elementDirectory(w.project("App")) + "/board.xml";
        QVERIFY(QFile::exists(copy));
        ProjectElement *folder = w.system.findElementByName(w.project("App"), "System Files");
        QVERIFY(folder);
        QVERIFY(w.system.findFileByName(folder, "board.xml"));

        QVERIFY(writeFile(copy, "changed\n"));
        MessageBoxAnswerQueue::push({StudioDialog::No});
        QVERIFY(!w.projects()->importSystemFile(source));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"File already exists"});
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("changed\n"));
        kept.close();

        // Overwritten; the file is in the folder already, and adding it
        // again is declined.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioDialog::Yes, StudioDialog::No});
        QVERIFY(w.projects()->importSystemFile(source));
        QCOMPARE(MessageBoxAnswerQueue::log().value(0), QStringLiteral("File already exists"));
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 2);
        QFile replaced(copy);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QVERIFY(replaced.readAll().contains("FLASH"));
        // One folder, the file once.
        int folders = 0;
        for (ProjectElement *child = w.project("App")->firstChildElement(); child; child = child->nextSiblingElement())
            folders += child->displayName() == QLatin1String("System Files");
        QCOMPARE(folders, 1);
    }

    void loaderConfigurations()
    {
        WindowFixture w;
        QVERIFY2(w.loaded, qPrintable(w.loadError));
        ProjectElement *app = w.project("App");
        productEntries(w.projects(), w.item("App"));
        // The project's own Debug configuration is a build configuration:
        // never offered, so never deleted.
        QVERIFY(w.system.configurationNames(app, ProjectSystem::AcceptedConfigurations).contains("Debug"));
        QCOMPARE(w.projects()->loaderConfigurations(app), QStringList());
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        w.projects()->deleteLoaderConfiguration();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Loader Configuration"});
        QVERIFY(app->configuration("Debug"));

        {
            InputAnswer answer("Flash");
            w.projects()->newLoaderConfiguration();
            QVERIFY(answer.answered());
            QCOMPARE(answer.label, QStringLiteral("Enter New Loader Configuration Name:"));
        }
        {
            InputAnswer again("Flash"); // a repeated name is allowed
            w.projects()->newLoaderConfiguration();
        }
        QCOMPARE(w.projects()->loaderConfigurations(app), QStringList{"Flash"});
        int flashCount = 0;
        for (ProjectElement *child = app->firstChildElement(); child; child = child->nextSiblingElement())
            flashCount += child->kind() == ProjectElement::Configuration && child->displayName() == "Flash";
        QCOMPARE(flashCount, 2);

        // An empty name is refused with a message.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        {
            InputAnswer empty{QString()};
            w.projects()->newLoaderConfiguration();
        }
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Loader Configuration"});
        QVERIFY(!app->configuration(QString()));

        {
            InputAnswer choose("Flash");
            w.projects()->deleteLoaderConfiguration();
            QCOMPARE(choose.label, QStringLiteral("Loader Configuration Name:"));
        }
        flashCount = 0;
        for (ProjectElement *child = app->firstChildElement(); child; child = child->nextSiblingElement())
            flashCount += child->kind() == ProjectElement::Configuration && child->displayName() == "Flash";
        QCOMPARE(flashCount, 0);
        QVERIFY(app->configuration("Debug"));
        QVERIFY(w.system.findConfiguration(app, "Release", true));
    }

    // The shipped window's Project window is the product's; a project row
    // of its solution offers the programming entries once a target with
    // memory regions is connected.
    void shippedWindow()
    {
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        LumoraWindow *window = product.startup->window();
        LumoraProjectWindow *projects = window->lumoraProjectWindow();
        QVERIFY(projects);
        QCOMPARE(window->findChildren<ProjectWindow *>().size(), 1);
        ProjectElement *project = nullptr; // the solution's project (the solution bears the same name)
        for (ProjectElement *child = window->projectSystem()->solution()->firstChildElement(); child && !project;
             child = child->nextSiblingElement())
            project = child->kind() == ProjectElement::Project ? child : nullptr;
        QVERIFY(project);
        RecordingHost host(window->macroTable());
        RegionTarget target(&host, {QStringLiteral("A"), QStringLiteral("B")});
        window->connectTargetInterface(&target, false, project, window->buildConfiguration());
        QVERIFY(window->isTargetConnected());
        ProjectItem *row = projects->itemOf(project);
        QVERIFY(row);
        QCOMPARE(window->state(), int(StudioWindow::Idle));
        QVERIFY(!window->isTargetBusy());
        const QString type = window->projectSystem()->projectType(project, window->buildConfiguration());
        QVERIFY2(type == QLatin1String("Executable"), qPrintable(type));
        const QStringList entries = productEntries(projects, row).target;
        window->connectTargetInterface(nullptr, false, nullptr, QString());
        QCOMPARE(entries, (QStringList{"-", "Program A", "Erase A", "Verify A", "-", "Program B", "Erase B",
                                       "Verify B"}));
    }
};

TESSARY_GUI_TEST_MAIN(TestProjectWindow)
#include "tst_projectwindow.moc"

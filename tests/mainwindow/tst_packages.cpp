// Package commands: the package manager in the mode of each command, the
// boxes that stand in for a dialog with nothing to show, installing the
// packages a page needs, installing package files by hand (the overwrite
// question in the IDE's own box), the package pages and downloads, and the
// package directory of the active project.

#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "help/historylistview.h"
#include "packages/archive/packagearchive.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiopackagesystem.h"
#include "mainwindow/studiowindow/studiorecording.h"
#include "mainwindow/studiowindow/studiosupportreport.h"
#include "packages/model/packagesystem.h"
#include "settings/environment/environmentsettings.h"
#include "tests/codeeditinspector.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "support/productidentity.h"
#include "tests/mainwindow/linktest.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/project/minimalprojectsystem.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

// Dialog answers are passed as plain ints. In manualInstallPackages() the value 0 means that no
// question is expected, so yes and no must both stay different from 0.
constexpr int ok = int(StudioDialog::Ok);
constexpr int yes = 3, no = 4;

// The help contents, which list the installed packages' pages again after
// every change of the installed packages.
class CountingContents : public QObject, public HelpContentsLookup
{
public:
    // The object registers itself by name, so a test only has to construct one before it runs a
    // command. commands() then compares populated with the number of package changes the window
    // saw.
    CountingContents() { LaterObjects::instance().registerObject(QStringLiteral("HelpContentsWindow"), this); }
    QList<HelpContentsEntry> itemForUrl(const QString &) const override { return {}; }
    void populatePackages() override { ++populated; }
    int populated = 0;
};

// The window's check of the solution's packages, counted (the window's own
// slot comes first among those offering it).
class PackageTestWindow : public TestStudioWindow
{
    Q_OBJECT
public Q_SLOTS:
    // The count must rise only when the package directory really changes: updatePackageDirectory()
    // expects 1 after a switch from /pkg/old to /pkg/default, and 0 when /pkg/default was current
    // already.
    void checkPackageDependencies() { ++checks; }

public:
    using TestStudioWindow::TestStudioWindow;
    int checks = 0;
};

// The settings reactions of the real window: a setting's change is
// recorded for the reactions, not only for the test.
class ReactingPackageWindow : public BuildTestWindow
{
public:
    using BuildTestWindow::BuildTestWindow;
    // The call is qualified with StudioWindow, so it skips whatever BuildTestWindow does with a
    // changed setting. setUp() connects the signal to StudioWindow::settingChanged, which is
    // virtual, so the signal still arrives here first.
    void settingChanged(const QString &key, const QString &value, const QString &previous) override
    {
        StudioWindow::settingChanged(key, value, previous);
    }
};

// Creates missing parent folders and replaces a file that exists already. A folder that could not
// be created shows up as a failed open, so the result covers that case too. The file is closed on
// return, and code that reads it afterwards finds the whole contents.
bool writePackageFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The real package system of a window over a temporary user directory with
// one installed package and a local repository listing two more.
struct RealPackages {
    // The order of the members matters. The window is built over solution.macros and works on
    // files below the user directory, so it is declared after both and destroyed before them.
    StudioSettings settings;
    HostSolution solution;
    QTemporaryDir user;
    std::unique_ptr<ReactingPackageWindow> window;
    // Initialised from user, so it must stay declared after it. The path is the one the system is
    // expected to work out itself from the StudioUserDir macro; realSystemRegistered() compares
    // the two.
    QString packagesDirectory = user.filePath(QStringLiteral("packages"));

    // `sources`, when given, is the package sources setting ("@USER@"
    // standing for the user directory) in place of the repository added by
    // hand.
    bool setUp(const QString &sources = QString())
    {
        if (!solution.setUp(QStringLiteral("Packages")) || !user.isValid())
            return false;
        // No stand-in from an earlier test may answer for the system.
        LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), nullptr);
        // Set before the window exists, because the packages directory is derived from this macro.
        // noUserDirectoryNoPackagesDirectory() shows the result without it: an empty destination
        // directory.
        solution.macros.setSystemMacro(QStringLiteral("StudioUserDir"), user.path());
        const QString repository = user.filePath(QStringLiteral("repository"));
        // "Installed" is both installed (1.2.3) and listed (2.0), while CMSIS is only listed. The
        // tests rely on this difference: CMSIS can be missing or offered for installation, and
        // Installed stays known even when no repository is left.
        if (!writePackageFile(packagesDirectory + "/packages/installed_package.xml",
                              "<package name=\"Installed\" title=\"Installed Pack\" version=\"1.2.3\">"
                              "<installed_file file_name=\"a.c\" crc32=\"0x1f\"/></package>")
            || !writePackageFile(repository + "/package.lst",
                                 "<packages><pkg name=\"CMSIS\" title=\"CMSIS Core\"><vers><ver name=\"5.0\"/></vers></pkg>"
                                 "<pkg name=\"Installed\"><vers><ver name=\"2.0\"/></vers></pkg></packages>"))
            return false;
        // The test is for null, not for empty. A call without an argument passes a null string and
        // gets the local repository further down; QString("") is empty but not null, so it is
        // written as the setting and the system ends up with no source at all.
        if (!sources.isNull())
            setSources(sources);
        window = std::make_unique<ReactingPackageWindow>(&solution.macros);
        // Connected by hand so that later changes of a setting reach the window. The sources above
        // are set before this point, so the window finds them as its initial settings and not as a
        // change.
        QObject::connect(settings.settings.get(), &EnvironmentSettings::settingChanged, window.get(),
                         &StudioWindow::settingChanged);
        StudioPackageSystem *adapter = studioPackageSystem(window.get());
        if (!adapter)
            return false;
        // Only without a sources setting is the local folder added here, as a file URL. Adding it
        // in both cases would make CMSIS known in rows of sourcesSettingNamesTheSources() that
        // expect it to be unknown.
        if (sources.isNull())
            adapter->system().addRepositories({QUrl::fromLocalFile(repository).toString()});
        // The package lists are read here, so files a test wants to be seen must be written before
        // setUp(), or be followed by another refresh as in realSystemRegistered().
        adapter->system().refreshPackageList();
        return true;
    }
    void setSources(QString sources)
    {
        settings.set(QStringLiteral("Environment/Package/Package Sources"),
                     sources.replace(QLatin1String("@USER@"), user.path()));
    }
    // True for a package that is listed or installed; the two are not told apart here. Needs a
    // window, so it may only be called after setUp() has succeeded.
    bool knows(const QString &name) const { return adapter()->findPackage(name).known; }
    StudioPackageSystem *adapter() const { return studioPackageSystem(window.get()); }

    // A package archive "Board_Kit" with one header (or the headers
    // named), beside the packages; the entries are dated 2020.
    QString boardKit(const QStringList &headers = {QStringLiteral("kit/include/kit.h")})
    {
        // The base name of the archive is also the package's name, and its folder "archives" is
        // what the manual installation is later expected to remember as the source directory.
        const QString path = user.filePath(QStringLiteral("archives/Board_Kit.kwq"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        PackageArchive archive;
        // A fixed time in September 2020. Files that a test writes itself are dated now and
        // therefore later than the archive's entries, which is what brings up the overwrite
        // question.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
        // The description lies at the top of the archive but is installed into the "packages"
        // folder below the packages directory. The headers keep their relative path, so
        // kit/include/kit.h ends up directly below the packages directory.
        archive.addData("<package name=\"Board_Kit\" title=\"Board Kit\" version=\"3.1\"/>", time, 0100644,
                        QStringLiteral("Board_Kit_package.xml"));
        for (const QString &header : headers)
            archive.addData("#define KIT 1\n", time, 0100644, header);
        archive.write(path);
        return path;
    }

    // Fired as a user would, through the command table.
    bool fire(const QString &name)
    {
        // The table is looked at before use, and a command that is not a StudioAction counts as
        // not found. Tests that fire a command call createGUI() first, which makes the menus and
        // connects their commands.
        auto *command = commandTable ? qobject_cast<StudioAction *>(commandTable->findCommand(name)) : nullptr;
        if (!command)
            return false;
        // Enabled by hand so that the test does not depend on the state the command happens to be
        // in. The result true says that the command was activated, not that its work succeeded or
        // has finished.
        command->setEnabled(true);
        command->activate();
        return true;
    }

    HelpView *browser() const
    {
        // Null when the window has no links or its help view is of another class, so callers check
        // the pointer before they use it.
        StudioLinks *links = studioLinks(window.get());
        return links ? dynamic_cast<HelpView *>(links->helpView()) : nullptr;
    }
};

} // namespace

// Tests the package commands at two levels. Tests built on RealPackages let a window work with its
// real package system over temporary files and look at the files, pages and messages that result.
// Tests built on Fixture replace the package system and the package manager dialog with recorders
// and compare the calls made on them, in order. Functions ending in _data supply the rows for the
// test of the same name, which fetches the columns by name, so the names in both must agree.
class TestPackages : public QObject
{
    Q_OBJECT

private:
    // The macro table is declared before the project system and the window because both are given
    // its address. A test makes its own Fixture, so counters and recorded calls start afresh each
    // time.
    struct Fixture
    {
        // The dashboard is a plain widget registered under the name of the real one. It is hidden
        // explicitly, so isHidden() tells afterwards whether a command has shown it. The window is
        // its parent and deletes it, which is why the member is only a QPointer.
        Fixture()
        {
            window.useProjectSystem(&system);
            window.show();
            dashboard = new QWidget(&window);
            dashboard->hide();
            LaterObjects::instance().registerObject(QStringLiteral("DashboardWindow"), dashboard);
        }
        // Dereferences without a check, so it can only be used while the window has its package
        // commands.
        StudioPackageCommands &packages() { return *studioPackageCommands(&window); }

        QTemporaryDir files;
        StudioSettings settings;
        MacroTable macros;
        MinimalProjectSystem system{&macros};
        PackageTestWindow window{&macros};
        TestProjectWindow projects;
        RecordingPackageSystem packageSystem;
        QPointer<QWidget> dashboard;
    };

    // Shared by all tests of this object. updatePackageDirectory() uses its root as the value of
    // the StudioDir macro.
    TestInstallation m_installation;

    // Turns the command name of a data row into a call. The names choose between the overloads
    // only for installing and updating; the other commands ignore them. An unknown command fails
    // the test, so a misspelt row cannot pass as a command that did nothing.
    static void run(StudioPackageCommands &packages, const QString &command, const QStringList &names)
    {
        if (command == QLatin1String("managePackages"))
            packages.managePackages();
        else if (command == QLatin1String("installPackages"))
            names.isEmpty() ? packages.installPackages() : packages.installPackages(names);
        else if (command == QLatin1String("updatePackages"))
            names.isEmpty() ? packages.updatePackages() : packages.updatePackages(names);
        else if (command == QLatin1String("removePackages"))
            packages.removePackages();
        else if (command == QLatin1String("reinstallPackages"))
            packages.reinstallPackages();
        else
            QFAIL("unknown command");
    }

private Q_SLOTS:
    // A window whose macros name no user directory has no packages
    // directory: the setting's "$(StudioUserDir)/packages" would be a
    // relative folder named after the macro.
    void noUserDirectoryNoPackagesDirectory()
    {
        StudioSettings settings;
        HostSolution solution;
        QVERIFY(solution.setUp(QStringLiteral("Packages")));
        // Clears the registration that an earlier test may have left, so that the window is not
        // answered by that object.
        LaterObjects::instance().registerObject(QStringLiteral("PackageSystem"), nullptr);
        // Checks the condition the test rests on: a macro without a value expands to its own text.
        // Appending "/packages" to that text would give a usable-looking relative path, which is
        // why the directories below must be empty instead.
        QCOMPARE(solution.macros.expandMacros(QStringLiteral("$(StudioUserDir)")), QStringLiteral("$(StudioUserDir)"));
        ReactingPackageWindow window(&solution.macros);
        StudioPackageSystem *adapter = studioPackageSystem(&window);
        QVERIFY(adapter);
        adapter->readySystem();
        QCOMPARE(adapter->system().destinationDirectory(), QString());
        // The downloads directory lies below the packages directory, so it has to be empty as well
        // and must not become a bare "/downloads".
        QCOMPARE(adapter->system().downloadsDirectory(QString()), QString());
    }

    void realSystemRegistered()
    {
        RealPackages real;
        QVERIFY(real.setUp());
        QObject *registered = LaterObjects::instance().object(QStringLiteral("PackageSystem"));
        // The registered object, the window's adapter and the system behind
        // PackageSystem::instance() must belong together; otherwise code that asks by name and
        // code that asks the window would see different packages.
        QCOMPARE(registered, real.adapter());
        QCOMPARE(real.adapter()->system().destinationDirectory(), real.packagesDirectory);
        QCOMPARE(PackageSystem::instance(), &real.adapter()->system());
        // The registry hands out a QObject, so the lookup interface is reached with a dynamic_cast
        // across the object's base classes. The result is null if the adapter does not implement
        // it.
        const auto *lookup = dynamic_cast<const PackageLookup *>(registered);
        QVERIFY(lookup);
        const PackageLookup::Answer cmsis = lookup->findPackage(QStringLiteral("CMSIS"));
        // CMSIS comes from the repository list alone, so it is known and applicable without being
        // installed. A name found nowhere differs from it by known being false.
        QVERIFY(cmsis.known && cmsis.applicable && !cmsis.installed);
        QCOMPARE(cmsis.title, QStringLiteral("CMSIS Core"));
        QVERIFY(lookup->findPackage(QStringLiteral("Installed")).installed);
        QVERIFY(!lookup->findPackage(QStringLiteral("Unknown")).known);
        // An installed package needing a listed one: the missing dependency.
        QVERIFY(writePackageFile(real.packagesDirectory + "/packages/needs_package.xml",
                                 "<package name=\"Needs\" version=\"1\" dependencies=\"CMSIS\"/>"));
        // The description was written while the system was already running, so the lists have to
        // be read again before the new dependency can be noticed.
        real.adapter()->refreshPackageList();
        const QList<PackageCommandService::Package> missing = real.adapter()->missingDependencies();
        // Needs depends on CMSIS, which is listed but not installed, so exactly one package is
        // missing. Its title comes from the repository list, since the dependency itself gives
        // only the name.
        QCOMPARE(missing.size(), 1);
        QCOMPARE(missing.first().title, QStringLiteral("CMSIS Core"));
    }

    // The setting's sources are the system's: folders by path, file URL or
    // macro, web sources read from their cached lists; a second unnamed web
    // source is refused alone.
    void sourcesSettingNamesTheSources_data()
    {
        QTest::addColumn<QString>("sources");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("unknown");
        QTest::addColumn<int>("repositories");
        // The empty string is deliberately not a null one: setUp() then writes an empty setting
        // and does not add the local repository. Only the installed package remains known.
        QTest::newRow("none") << QString("") << QStringList{} << QStringList{"CMSIS", "Other", "Cached"} << 0;
        QTest::newRow("folder path") << QString("@USER@/repository") << QStringList{"CMSIS"}
                                     << QStringList{"Other", "Cached"} << 1;
        QTest::newRow("file URL") << QString("file://@USER@/repository") << QStringList{"CMSIS"}
                                  << QStringList{"Other"} << 1;
        // Two sources separated by a semicolon. The first goes through the macro and finds CMSIS,
        // the second is a plain path and finds Other, so two repositories are expected.
        QTest::newRow("macro, two folders") << QString("$(StudioUserDir)/repository;@USER@/other")
                                            << QStringList{"CMSIS", "Other"} << QStringList{"Cached"} << 2;
        // Three sources give two repositories. The first web source has no name and reads
        // downloads/package.lst, which lists Cached. The second unnamed one is refused, and the
        // folder after it is still taken, so Other is known.
        QTest::newRow("second unnamed web source")
            << QString("https://one.example/p;https://two.example/p;@USER@/other") << QStringList{"Cached", "Other"}
            << QStringList{"CMSIS"} << 2;
        // The name after the bar selects the folder of the cached list: "two" reads
        // downloads/two/package.lst and finds Named. Source "one" has no cached list but still
        // counts as a repository. Cached stays unknown because no unnamed web source reads the
        // list directly in downloads.
        QTest::newRow("named web sources") << QString("https://one.example/p|one;https://two.example/p|two")
                                           << QStringList{"Named"} << QStringList{"Cached", "CMSIS"} << 2;
    }
    void sourcesSettingNamesTheSources()
    {
        QFETCH(QString, sources);
        QFETCH(QStringList, known);
        QFETCH(QStringList, unknown);
        QFETCH(int, repositories);
        RealPackages real;
        const QString downloads = real.packagesDirectory + QStringLiteral("/downloads");
        // The lists of the folder source and of the web sources are all written before setUp(),
        // which reads them. They are the same for every row, so only the setting decides which
        // packages become known.
        QVERIFY(writePackageFile(real.user.filePath("other/package.lst"),
                                 "<packages><pkg name=\"Other\"><vers><ver name=\"1\"/></vers></pkg></packages>"));
        QVERIFY(writePackageFile(downloads + "/package.lst",
                                 "<packages><pkg name=\"Cached\"><vers><ver name=\"1\"/></vers></pkg></packages>"));
        QVERIFY(writePackageFile(downloads + "/two/package.lst",
                                 "<packages><pkg name=\"Named\"><vers><ver name=\"1\"/></vers></pkg></packages>"));
        QVERIFY(real.setUp(sources));
        QCOMPARE(int(real.adapter()->system().repositories().size()), repositories);
        for (const QString &name : std::as_const(known))
            QVERIFY2(real.knows(name), qPrintable(name));
        for (const QString &name : std::as_const(unknown))
            QVERIFY2(!real.knows(name), qPrintable(name));
        // Installed packages are read from the packages directory and not from a source, so this
        // holds in each row, even with an empty setting.
        QVERIFY(real.knows(QStringLiteral("Installed")));
    }

    // A change of the setting replaces the sources at once.
    void changedSourcesSettingReplacesTheSources()
    {
        RealPackages real;
        QVERIFY(writePackageFile(real.user.filePath("other/package.lst"),
                                 "<packages><pkg name=\"Other\"><vers><ver name=\"1\"/></vers></pkg></packages>"));
        QVERIFY(real.setUp(QStringLiteral("@USER@/repository")));
        QVERIFY(real.knows(QStringLiteral("CMSIS")));
        real.setSources(QStringLiteral("@USER@/other"));
        // Writing the setting only records the change; this slot applies it. It works here because
        // ReactingPackageWindow passes changes on to StudioWindow.
        QVERIFY(callOfferedSlot(real.window.get(), "applyChangedSettings"));
        QVERIFY(real.knows(QStringLiteral("Other")));
        // Shows that the old source was replaced and not merely joined by the new one. The
        // installed package stays known, since it does not depend on the sources.
        QVERIFY(!real.knows(QStringLiteral("CMSIS")));
        QVERIFY(real.knows(QStringLiteral("Installed")));
    }

    void solutionCheckAsksForAListedPackage()
    {
        RealPackages real;
        QVERIFY(real.setUp());
        ProjectElement *project = real.solution.addProject(QStringLiteral("app"), {});
        QVERIFY(project);
        // One name for each case: CMSIS is listed and not installed, Installed is present already,
        // and Unknown is in no list. Only the first can be offered, so it alone must reach the
        // question and the installation.
        real.solution.set(project, "package_dependencies", QStringLiteral("CMSIS;Installed;Unknown"));
        real.window->useProjectSystem(real.solution.system.get());
        useBuildConfiguration(*real.window, QStringLiteral("Common"));
        real.settings.set(QStringLiteral("Environment/Package/Check Solution Package Dependencies"), QStringLiteral("Yes"));
        // Invalidated before the check so that the dependencies just given to the project are the
        // ones looked at.
        real.window->commands()->invalidatePackageDependencies();
        // Made before the check starts, because the message box holds up the call until it is
        // answered.
        frameworktest::MessageBoxAnswer box(yes, 5000);
        real.window->commands()->checkPackageDependencies();
        QVERIFY(box.answered());
        QCOMPARE(box.heading(), QStringLiteral("Missing Packages"));
        QVERIFY2(box.text().contains(QLatin1String("CMSIS Core")), qPrintable(box.text()));
        QVERIFY(!box.text().contains(QLatin1String("Installed Pack")));
        // The test window records the request in place of a real installation. A list holding one
        // list means a single request, here for CMSIS alone.
        QCOMPARE(real.window->installed, QList<QStringList> {QStringList {"CMSIS"}});
    }

    void destinationSettingMovesTheDirectory()
    {
        RealPackages real;
        QVERIFY(real.setUp());
        ScriptedPackageUi ui;
        // Agrees to the copying of the installed packages. The checks below depend on it: the
        // description file must turn up in the new directory and Installed must still count as
        // installed there.
        ui.copyAnswer = true;
        real.adapter()->setUi(&ui);
        const QString moved = real.user.filePath(QStringLiteral("moved"));
        real.settings.set(QStringLiteral("Environment/Package/Destination Directory"), moved);
        QVERIFY(callOfferedSlot(real.window.get(), "applyChangedSettings"));
        // value(0) gives an empty string when nothing was asked, so a missing question fails the
        // comparison and does not read past the end of the list.
        QCOMPARE(ui.asked.value(0), QStringLiteral("copy"));
        QCOMPARE(real.adapter()->system().destinationDirectory(), moved);
        QVERIFY(QFileInfo::exists(moved + "/packages/installed_package.xml"));
        // The macro has to follow the directory, or projects using $(PackagesDir) would go on
        // looking in the old place.
        QCOMPARE(real.solution.macros.expandMacros(QStringLiteral("$(PackagesDir)")), moved);
        QVERIFY(real.adapter()->system().packageByName(QStringLiteral("Installed"))->installed);
        // The options dialog's path: the slot invoked by name.
        const QString again = real.user.filePath(QStringLiteral("again"));
        // Invoked by name, so nothing but this check would notice a renamed slot or a changed
        // parameter type; the call would still compile and return false when run.
        QVERIFY(QMetaObject::invokeMethod(real.adapter(), "setDestinationDirectory", Q_ARG(QString, again)));
        QCOMPARE(real.adapter()->system().destinationDirectory(), again);
        // A project's own package directory, switched to as a solution
        // opens, asks nothing.
        const int questions = int(ui.asked.size());
        const QString project = real.user.filePath(QStringLiteral("project-packages"));
        QVERIFY(real.adapter()->setPackageDirectory(project, 0));
        QCOMPARE(real.adapter()->system().destinationDirectory(), project);
        QCOMPARE(int(ui.asked.size()), questions);
        // A solution whose project names none keeps the setting's directory
        // with its installed packages, not none at all.
        QVERIFY(real.adapter()->setPackageDirectory(QString(), 0));
        // The directory returns to "moved", the value of the setting, and not to "again", which
        // was given directly to the slot and never stored as a setting.
        QCOMPARE(real.adapter()->system().destinationDirectory(), moved);
        QVERIFY(real.adapter()->system().packageByName(QStringLiteral("Installed"))->installed);
        // The same request a second time returns false because the setting's directory is in use
        // already. True therefore stands for a directory that changed.
        QVERIFY(!real.adapter()->setPackageDirectory(QString(), 0));
        QCOMPARE(int(ui.asked.size()), questions);
    }

    void supportReportListsInstalledPackages()
    {
        RealPackages real;
        QVERIFY(real.setUp());
        real.window->createGUI(); // menus and their commands' connections
        QAction *command = commandTable ? commandTable->findCommand(QStringLiteral("HelpSupportReport")) : nullptr;
        QVERIFY(command);
        // The report opens in an editor of its own. Counting the editors first lets the wait below
        // notice the new one, which is then the last in the list.
        const int editors = real.window->codeEditors().size();
        // Fired as a user would.
        auto *studio = qobject_cast<StudioAction *>(command);
        QVERIFY(studio);
        studio->setEnabled(true);
        studio->activate();
        QTRY_COMPARE(real.window->codeEditors().size(), editors + 1);
        CodeEdit *editor = real.window->codeEditors().last();
        const QString text = inspect(editor).buffer().lineTexts(0, inspect(editor).buffer().lineCount());
        // The heading is matched together with its underline and the line breaks around it, so the
        // words "Installed Packages" elsewhere in the report would not be enough.
        QVERIFY2(text.contains(QLatin1String("\nInstalled Packages\n------------------\n")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Installed Pack version 1.2.3")), qPrintable(text));
        // CMSIS is known from the repository but not installed, so it must not be listed with a
        // version.
        QVERIFY(!text.contains(QLatin1String("CMSIS Core version")));
    }

    // The file chosen is installed into the packages directory, the
    // solution reopened and the pages asked for; "ViewPackages" then shows
    // the overview with the new package.
    void manualInstallAndViewThroughTheCommands()
    {
        RealPackages real;
        QVERIFY(real.setUp());
        real.window->createGUI();
        ScriptedPackageUi ui;
        // Stands for the user's choice in the file dialog. The archive is created at this point,
        // before the command is fired.
        ui.filesAnswer = {real.boardKit()};
        real.adapter()->setUi(&ui);
        QVERIFY(real.fire(QStringLiteral("ManualInstallPackages")));
        // Waits, because the installation may still be going on when the activation returns. The
        // checks after it take the result as complete.
        QTRY_VERIFY(QFileInfo::exists(real.packagesDirectory + "/kit/include/kit.h"));
        QVERIFY(QFileInfo::exists(real.packagesDirectory + "/packages/Board_Kit_package.xml"));
        // The whole list is compared, so the order counts too: the files are chosen, the package
        // is reported, and only then is the solution reopened and the pages are asked for.
        QCOMPARE(ui.shown, (QStringList {"files: Install Target Support Packages|Support Package Files (*.kwq;*.kwr)|&Install",
                                         "note: Installed package 'Board_Kit'", "note: Installed package 'Board_Kit'",
                                         "reopen: Install Package", "view packages"}));
        // The folder of the chosen archive is remembered, not the path of the archive itself.
        QCOMPARE(ui.settings.value("Environment/Package/Source Directory").toString(), real.user.filePath("archives"));
        QVERIFY(real.adapter()->system().packageByName(QStringLiteral("Board_Kit"))->installed);

        QVERIFY(real.fire(QStringLiteral("ViewPackages")));
        HelpView *browser = real.browser();
        QVERIFY(browser);
        QTRY_COMPARE(browser->url(), QStringLiteral("dynamic://packages"));
        QCOMPARE(browser->title(), QStringLiteral("Installed Packages"));
        // The row links the title to a page addressed by the package's name, so "Board Kit" leads
        // to Board_Kit. Version 3.1 comes from the description inside the archive.
        QVERIFY2(browser->html().contains(QLatin1String(
                     "<tr><td><p><a href=\"dynamic://packages/docs/Board_Kit\">Board Kit</a></p></td><td><p>3.1</p></td>"
                     "<td><p>Installed</p></td></tr>")),
                 qPrintable(browser->html()));
    }

    // A package file whose files exist already and are newer than the
    // archive's: the window asks in the IDE's own box, parented on it, with
    // every button of the question; one answer for all covers the second
    // file too.
    void overwriteQuestionInTheIdesBox_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("Yes to All overwrites both") << int(StudioCheckMessageBox::YesToAll)
                                                    << QByteArray("#define KIT 1\n");
        QTest::newRow("No to All keeps both") << int(StudioCheckMessageBox::NoToAll) << QByteArray("mine\n");
    }
    void overwriteQuestionInTheIdesBox()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, contents);
        RealPackages real;
        QVERIFY(real.setUp());
        real.window->createGUI();
        const QStringList headers{QStringLiteral("kit/include/board.h"), QStringLiteral("kit/include/kit.h")};
        const QString archive = real.boardKit(headers);
        // Both files are put in place just before the installation, so they are newer than the
        // archive's entries from 2020. Their text "mine" differs from the archive's, which later
        // shows which version survived.
        for (const QString &header : headers)
            QVERIFY(writePackageFile(real.packagesDirectory + QLatin1Char('/') + header, "mine\n"));
        // Two answers are prepared, the file dialog's and one for the overwrite question. With two
        // conflicting files, a second question would be an unexpected dialog; that and allUsed()
        // show that the answer for all files was applied to both.
        DialogAnswers answers({{QDialog::Accepted, archive}, {answer}});
        QVERIFY(real.fire(QStringLiteral("ManualInstallPackages")));
        QTRY_VERIFY(QFileInfo::exists(real.packagesDirectory + "/packages/Board_Kit_package.xml"));
        QVERIFY(answers.allUsed());
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.answered.size(), 2);
        const AnsweredDialog &box = answers.answered.last();
        QCOMPARE(box.caption, QStringLiteral("Install Package"));
        QCOMPARE(box.objectName, QStringLiteral("studio-check-message-box"));
        QCOMPARE(box.answerButtons, (QStringList{"&Yes", "Yes to &All", "&No", "No to A&ll", "&Cancel"}));
        QCOMPARE(box.defaultButton, QStringLiteral("&Yes"));
        // The cast gives both sides the same pointer type, which QCOMPARE requires.
        QCOMPARE(box.parent, static_cast<const QWidget *>(real.window.get()));
        // The question names board.h, the first of the two headers in the archive. kit.h never
        // appears in a question of its own.
        QVERIFY2(box.text.contains(QLatin1String("/kit/include/board.h</i> exists and is dated later")),
                 qPrintable(box.text));
        for (const QString &header : headers) {
            QFile file(real.packagesDirectory + QLatin1Char('/') + header);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), contents);
        }
        // Holds for both rows: keeping the existing files does not stop the package from being
        // installed.
        QVERIFY(real.adapter()->system().packageByName(QStringLiteral("Board_Kit"))->installed);
    }

    // Opening a package file (or one handed over by a second instance).
    void openedPackageFileInstalled()
    {
        RealPackages real;
        QVERIFY(real.setUp());
        ScriptedPackageUi ui;
        real.adapter()->setUi(&ui);
        auto *service = dynamic_cast<PackageInstallService *>(LaterObjects::instance().object(QStringLiteral("PackageSystem")));
        QVERIFY(service);
        // The files are checked straight after this call without waiting, so the test also
        // requires that the installation has finished when the call returns.
        service->installPackageFile(real.boardKit(), QStringLiteral("Board_Kit"), true);
        QVERIFY(QFileInfo::exists(real.packagesDirectory + "/kit/include/kit.h"));
        QCOMPARE(ui.shown, QStringList {"note: Installed package 'Board_Kit'"});
        // A broken file: reported, nothing installed.
        const QString broken = real.user.filePath(QStringLiteral("broken.kwq"));
        QVERIFY(writePackageFile(broken, "not an archive"));
        service->installPackageFile(broken, QStringLiteral("broken"), true);
        // One entry more than before: the failure is reported once and is not followed by a
        // success note.
        QCOMPARE(ui.shown.size(), 2);
        QVERIFY2(ui.shown.last().startsWith(QLatin1String("Installation failed: Package installation error: ")),
                 qPrintable(ui.shown.last()));
    }

    // The studio search finds listed packages through the window's adapter.
    void studioSearchListsPackages()
    {
        RealPackages real;
        QVERIFY(real.setUp());
        real.window->createGUI();
        auto *box = qobject_cast<QComboBox *>(GUIBuilder::lookupWidget(QStringLiteral("SearchStudio")));
        QVERIFY(box && box->lineEdit());
        // Set before the signal is sent, because currentText() of an editable box returns the text
        // in its edit field. The search is in lower case while the package is named CMSIS, so it
        // must not depend on case.
        box->setEditText(QStringLiteral("cmsis"));
        // The box's activation reaches the window's slot, which this test
        // window records; the window's own slot hands it to the recording.
        Q_EMIT box->textActivated(box->currentText());
        QCOMPARE(real.window->calls.value("searchStudio"), 1);
        StudioRecording *recording = StudioRecording::of(real.window.get());
        QVERIFY(recording);
        // Called directly, since the test window only counts its searchStudio() call and starts no
        // search.
        recording->searchStudio();
        auto *results = real.window->findChild<HistoryListView *>(QStringLiteral("Search"));
        QVERIFY(results);
        QStringList titles;
        for (int i = 0; i < results->topLevelItemCount(); ++i)
            titles.append(results->topLevelItem(i)->text(0));
        QVERIFY2(titles.contains(QStringLiteral("CMSIS Core")), qPrintable(titles.join('|')));
    }

    void commands_data()
    {
        // The calls column lists what the package manager must be told, in order. Where
        // hasPackages is false, "run" is missing and a box is expected in its place. The changes
        // column is 1 for each row in which the dialog ran, even if it was cancelled.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("hasPackages");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("box"); // caption|heading|text; @P: the product's name
        QTest::addColumn<bool>("dashboard");
        const int accepted = QDialog::Accepted, rejected = QDialog::Rejected;
        const QStringList none;
        QTest::newRow("manage") << "managePackages" << none << true << accepted << QStringList{"run"} << 1 << ""
                                << false;
        QTest::newRow("manage, cancelled") << "managePackages" << none << true << rejected << QStringList{"run"} << 1
                                           << "" << false;
        // Without names the manager is put into its install mode and the dashboard is shown. With
        // names, as in the next row, the packages are only selected and the dashboard stays
        // hidden.
        QTest::newRow("install") << "installPackages" << none << true << accepted
                                 << QStringList{"setAction 1", "setDisplayOption 0", "run"} << 1 << "" << true;
        QTest::newRow("install named") << "installPackages" << QStringList{"A", "B"} << true << rejected
                                       << QStringList{"selectPackages A,B", "run"} << 1 << "" << false;
        // Each name is selected by a call of its own, after the mode has been set and before the
        // dialog runs. Without names, the following row expects one selectAllUpdates call in their
        // place.
        QTest::newRow("update named")
            << "updatePackages" << QStringList{"A", "B"} << true << accepted
            << QStringList{"setAction 3", "setDisplayOption 2", "selectUpdate A", "selectUpdate B", "run"} << 1 << ""
            << false;
        QTest::newRow("update all") << "updatePackages" << none << true << rejected
                                    << QStringList{"setAction 3", "setDisplayOption 2", "selectAllUpdates", "run"} << 1
                                    << "" << false;
        // The mode is set before the manager is asked whether it has anything to show. When it has
        // nothing, it does not run, the box explains why and no change is announced.
        QTest::newRow("no updates")
            << "updatePackages" << none << false << accepted << QStringList{"setAction 3", "setDisplayOption 2"} << 0
            << "Package Manager|No package updates available|There are no package updates available at this time."
            << false;
        QTest::newRow("remove") << "removePackages" << none << true << accepted
                                << QStringList{"setAction 2", "setDisplayOption 1", "run"} << 1 << "" << false;
        QTest::newRow("nothing to remove")
            << "removePackages" << none << false << accepted << QStringList{"setAction 2", "setDisplayOption 1"} << 0
            << "@P|No packages installed|You do not have an packages installed that can be removed." << false;
        QTest::newRow("reinstall") << "reinstallPackages" << none << true << accepted
                                   << QStringList{"setAction 5", "setDisplayOption 1", "run"} << 1 << "" << false;
        QTest::newRow("nothing to reinstall")
            << "reinstallPackages" << none << false << accepted << QStringList{"setAction 5", "setDisplayOption 1"} << 0
            << "Package Manager|No packages installed|No packages were installed." << false;
    }

    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, names);
        QFETCH(bool, hasPackages);
        QFETCH(int, result);
        QFETCH(QStringList, calls);
        QFETCH(int, changes);
        QFETCH(QString, box);
        QFETCH(bool, dashboard);
        Fixture f;
        RecordingPackageDialogs dialogs;
        dialogs.hasPackages = hasPackages;
        dialogs.result = result;
        CountingContents contents;
        // Prepares one OK if the row expects a box and nothing otherwise. A box that appears
        // without being expected is then counted in answers.unexpected.
        DialogAnswers answers(QList<DialogAnswer>(box.isEmpty() ? 0 : 1, {ok}));

        run(f.packages(), command, names);

        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(dialogs.calls, calls);
        QCOMPARE(f.window.packageChanges, changes);
        // The help contents must be filled again exactly as often as a change was announced, so a
        // row without a change must leave them alone.
        QCOMPARE(contents.populated, changes);
        QCOMPARE(!f.dashboard->isHidden(), dashboard);
        if (!box.isEmpty()) {
            QCOMPARE(answers.answered.size(), 1);
            const AnsweredDialog &shown = answers.answered.first();
            // Caption, heading and text are joined as in the box column and compared in one go.
            // The replacement works on a copy because replace() changes the string it is called
            // on.
            QCOMPARE(shown.caption + QLatin1Char('|') + shown.heading + QLatin1Char('|') + shown.text,
                     QString(box).replace(QLatin1String("@P"), QString::fromUtf8(ideProductName())));
        }
    }

    // Without a package manager there is nothing to run: no box, no signal.
    void commandsWithoutDialog()
    {
        Fixture f;
        // Removes the factory by which the dialog is created. The commands must cope with that
        // quietly, with and without names.
        LaterObjects::instance().unregisterFactory(QStringLiteral("PackageManagerDialog"));
        DialogAnswers answers({});
        for (const char *command :
             {"managePackages", "installPackages", "updatePackages", "removePackages", "reinstallPackages"}) {
            run(f.packages(), QLatin1String(command), {});
            run(f.packages(), QLatin1String(command), {QStringLiteral("A")});
        }
        // A missing package cannot be installed then.
        f.packageSystem.list.insert(QStringLiteral("Missing"), {false, QStringLiteral("Missing Package")});
        QVERIFY(!f.packages().installMissingPackages({QStringLiteral("Missing")}));
        QCOMPARE(answers.answered.size(), 0);
        QCOMPARE(f.window.packageChanges, 0);
    }

    // The build's question about a solution's missing packages installs
    // them through the same command.
    void buildsInstallThroughTheCommand()
    {
        Fixture f;
        RecordingPackageDialogs dialogs;
        StudioWindow &window = f.window;

        // Called through a StudioWindow reference, so the test uses only what that class offers.
        // The expected calls are the same as those of the "install named" row in commands_data().
        window.installPackages({QStringLiteral("A"), QStringLiteral("B")});

        QCOMPARE(dialogs.calls, (QStringList{"selectPackages A,B", "run"}));
        QCOMPARE(f.window.packageChanges, 1);
    }

    void installMissingPackages_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("changes");
        QTest::newRow("no names") << QStringList() << int(QDialog::Rejected) << true << QStringList() << 0;
        // Installed packages need nothing and unknown names cannot be installed, so nothing is
        // left to ask for. The answer is true although the dialog's result is set to Rejected,
        // which shows that no dialog was run.
        QTest::newRow("installed and unknown names") << QStringList{"Installed", "Unknown"} << int(QDialog::Rejected)
                                                     << true << QStringList() << 0;
        // A cancelled dialog gives false and announces no change. This differs from the named
        // install command, where a change is announced even after cancelling.
        QTest::newRow("one missing, cancelled") << QStringList{"Installed", "Missing"} << int(QDialog::Rejected)
                                                << false << QStringList{"selectPackageInfos Missing", "run"} << 0;
        // Other is named twice but passed once, and Unknown is dropped. The order is that of the
        // request, Other before Missing, although the package system was given Missing first.
        QTest::newRow("missing ones installed, in order, once")
            << QStringList{"Other", "Unknown", "Missing", "Other"} << int(QDialog::Accepted) << true
            << QStringList{"selectPackageInfos Other,Missing", "run"} << 1;
    }

    void installMissingPackages()
    {
        QFETCH(QStringList, names);
        QFETCH(int, result);
        QFETCH(bool, answer);
        QFETCH(QStringList, calls);
        QFETCH(int, changes);
        Fixture f;
        f.packageSystem.list.insert(QStringLiteral("Installed"), {true, QStringLiteral("Installed Package")});
        f.packageSystem.list.insert(QStringLiteral("Missing"), {false, QStringLiteral("Missing Package")});
        f.packageSystem.list.insert(QStringLiteral("Other"), {false, QStringLiteral("Other Package")});
        RecordingPackageDialogs dialogs;
        dialogs.result = result;

        QCOMPARE(f.packages().installMissingPackages(names), answer);

        QCOMPARE(dialogs.calls, calls);
        QCOMPARE(f.window.packageChanges, changes);
    }

    void manualInstallPackages_data()
    {
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<bool>("missingDependency");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");
        // Names required by the installed packages come first, then the missing packages with
        // their titles. "Missing" is shown by its name even though the list has a title for it.
        const QString question =
            "The packages you have just installed require the following additional\n"
            "packages to also be installed before they will function correctly:\n\n"
            "  \"Unknown\"\n"
            "  \"Missing\"\n"
            "  \"Board Support Library\"\n"
            "\n"
            "Do you want to install the missing packages now?";
        // Installed is left out because it is present, but Unknown is kept, unlike in
        // installMissingPackages(). The question shows the title "Board Support Library", while
        // the manager is given the name Board_Library.
        QTest::newRow("missing names and packages, yes")
            << QStringList{"Installed", "Unknown", "Missing"} << true << yes << question
            << QStringList{"markPackages 1 Unknown,Missing,Board_Library", "run"};
        QTest::newRow("missing names and packages, no")
            << QStringList{"Installed", "Unknown", "Missing"} << true << no << question << QStringList();
        QTest::newRow("a missing package alone")
            << QStringList{"Installed"} << true << yes
            << "The packages you have just installed require the following additional\n"
               "packages to also be installed before they will function correctly:\n\n"
               "  \"Board Support Library\"\n\nDo you want to install the missing packages now?"
            << QStringList{"markPackages 1 Board_Library", "run"};
        // Everything required is installed, so there is no question and the manager is not opened.
        QTest::newRow("nothing further needed") << QStringList{"Installed"} << false << 0 << "" << QStringList();
    }

    void manualInstallPackages()
    {
        QFETCH(QStringList, required);
        QFETCH(bool, missingDependency);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        Fixture f;
        f.packageSystem.list.insert(QStringLiteral("Installed"), {true, QStringLiteral("Installed Package")});
        f.packageSystem.list.insert(QStringLiteral("Missing"), {false, QStringLiteral("Missing Package")});
        f.packageSystem.requiredByInstalled = required;
        if (missingDependency)
            f.packageSystem.missing = {{QStringLiteral("Board_Library"), QStringLiteral("Board Support Library")}};
        RecordingPackageDialogs dialogs;
        // The list is empty when the answer is 0, so any question that still appears counts as
        // unexpected.
        DialogAnswers answers(QList<DialogAnswer>(answer ? 1 : 0, {answer}));

        f.packages().manualInstallPackages();

        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(f.packageSystem.manualInstalls, 1);
        if (answer) {
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().heading, QStringLiteral("Package dependency warning"));
            QCOMPARE(answers.answered.first().caption, QString::fromUtf8(ideProductName()));
            QCOMPARE(answers.answered.first().text, text);
        }
        QCOMPARE(dialogs.calls, calls);
        // The same in all rows: the manual installation announces one change, and running the
        // manager for the missing packages afterwards adds no second one.
        QCOMPARE(f.window.packageChanges, 1);
    }

    void viewPackages()
    {
        Fixture f;
        StudioLinks &links = *studioLinks(&f.window);
        const Path before = writeTestFile(f.files, QStringLiteral("before.htm"), "<html><body>x</body></html>");
        // Another page is opened first, so that there is something that could end up in the
        // history. Otherwise the empty list of earlier pages below would prove nothing.
        links.focusURL(before.toString());

        f.packages().viewPackages();

        QCOMPARE(links.currentPage(), QStringLiteral("dynamic://packages"));
        // The page shown before must not stay reachable: the history is empty and the Back command
        // is disabled to match.
        QCOMPARE(links.backURLs(), QStringList());
        QCOMPARE(f.packageSystem.pages, QStringList{"dynamic://packages"});
        QVERIFY(!commandTable->findCommand(QStringLiteral("Browser.Back"))->isEnabled());
    }

    void downloadPackages()
    {
        Fixture f;
        const QString log = f.files.filePath(QStringLiteral("browser.log"));
        // The configured browser is replaced by a program that writes its arguments to the log, so
        // the address can be checked without opening a real browser.
        f.settings.set(QStringLiteral("Environment/External Web Browser"),
                       fakeProgram(f.files, QStringLiteral("browser"), log));
        setProductRedirectHost(QStringLiteral("redirect.example.test"));

        f.packages().downloadPackages();

        // Reset before the comparison, because a failing check leaves the function at once and
        // would carry the test host over into later tests. The address has been built by then, so
        // the reset does not affect it.
        setProductRedirectHost(QString());
        QTRY_COMPARE(recordedArguments(log), QStringList{"http://redirect.example.test/redirect.php?packages"});
    }

    void updatePackageDirectory_data()
    {
        QTest::addColumn<QString>("projectDirectory"); // "-": no active project
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<int>("checks");
        // An empty directory means an active project that names none, while "-" means no active
        // project at all. Both are expected to fall back to the default directory.
        QTest::newRow("project without its own directory") << "" << "/pkg/old" << "/pkg/default" << 1;
        QTest::newRow("no active project") << "-" << "/pkg/old" << "/pkg/default" << 1;
        QTest::newRow("project's directory") << "/pkg/project" << "/pkg/old" << "/pkg/project" << 1;
        // "@I" stands for the root of the test installation. The macro in the project's property
        // has to be expanded before the directory is handed to the package system.
        QTest::newRow("project's directory with a macro") << "$(StudioDir)/packages" << "/pkg/old" << "@I/packages" << 1;
        // The directory is still passed on when it is the current one, but no check of the
        // solution's packages follows.
        QTest::newRow("no change") << "" << "/pkg/default" << "/pkg/default" << 0;
    }

    void updatePackageDirectory()
    {
        QFETCH(QString, projectDirectory);
        QFETCH(QString, current);
        QFETCH(QString, applied);
        QFETCH(int, checks);
        Fixture f;
        f.macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
        QVERIFY(f.system.newSolution(QStringLiteral("App"), f.files.path(), 0));
        ProjectElement *project = f.system.newProject(f.system.solution(), QStringLiteral("Board"),
                                                      f.files.filePath(QStringLiteral("Board")),
                                                      QStringLiteral("Executable"));
        QVERIFY(project);
        if (projectDirectory != QLatin1String("-")) {
            f.projects.active = project;
            // The property is left unset for an empty value, so that row tests a project that has
            // never named a directory, not one with an empty entry.
            if (!projectDirectory.isEmpty())
                f.system.setPropertyValue(project, f.system.findPropertyClass(QStringLiteral("package_directory")),
                                          QStringLiteral("Common"), projectDirectory);
        }
        // Both the current directory and the default must be in place before the update: one
        // decides whether anything changes, the other is used when the project names none.
        f.packageSystem.current = current;
        f.packages().setDefaultPackageDirectory(QStringLiteral("/pkg/default"));

        f.packages().updatePackageDirectory();

        // The recorder writes the directory and the second argument joined by a bar, so
        // "/pkg/default|0" means that 0 was passed. Comparing the whole list also shows that there
        // was just one request.
        QCOMPARE(f.packageSystem.directories,
                 QStringList{QString(applied).replace(QLatin1String("@I"), m_installation.root()) + QStringLiteral("|0")});
        QCOMPARE(f.window.checks, checks);
    }
};

// Classes with Q_OBJECT are declared in this source file, so the moc file has to be included after
// them; without it their meta-objects would be missing when linking.
TESSARY_GUI_TEST_MAIN(TestPackages)
#include "tst_packages.moc"

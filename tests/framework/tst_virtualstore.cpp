// The quick-open store: browser-style navigation, the listings of its
// places (folders against a python3 listing, macro folders, the solution's
// files, recent files and places), the known places of a folder, display
// names and icons of files, and path abbreviation.

#include "icons/images.h"
#include "framework/documents/abbreviatepath.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "framework/documents/virtualstore.h"
#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "tests/framework/filetreefixture.h"
#include "tests/framework/quickopentesthost.h"
#include "tests/guitest.h"
#include "tests/project/solutiontreefixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Location = VirtualStore::Location;

// Lists a directory as the store should: "D name" or "F name" per entry,
// directories first, each group by lower-cased name; hidden entries, "."
// and ".." left out.
const char *const listingScript = R"(
import os, sys
entries = [e for e in os.scandir(sys.argv[1]) if not e.name.startswith('.')]
entries.sort(key=lambda e: (0 if e.is_dir() else 1, e.name.lower()))
for e in entries:
    print(('D ' if e.is_dir() else 'F ') + e.name)
)";

// Writes the entries in the format of the Python script, so both lists can be compared as they
// are. A rank of -1 marks a directory: "src" with that rank becomes "D src".
QStringList storeListing(const VirtualStore &store)
{
    QStringList lines;
    for (const MatchIterator::Match &entry : store.entries())
        lines.append((entry.rank == -1 ? QStringLiteral("D ") : QStringLiteral("F ")) + entry.text);
    return lines;
}

// The names alone, in the order of the store, for places where the kind of entry does not matter.
QStringList texts(const VirtualStore &store)
{
    QStringList result;
    for (const MatchIterator::Match &entry : store.entries())
        result.append(entry.text);
    return result;
}

// The types built here differ only in name and image, so a test can recognise the type by the
// colour of its icon.
FileType *plainType(const QString &name, const QPixmap *image)
{
    return new FileType(name, false, FileType::Edit, FileType::Edit, false, nullptr, image, 0, name);
}

} // namespace

// Drives the store through a test host whose fields stand for the running program: macros,
// solution, active project, histories and editors. A field left unset means that part is absent,
// and the listing is then expected to be empty. The host is built before the store. After a host
// field changes, the tests call setLocation() to list the same place again, because goTo() does
// nothing when the store is already there.
class TestVirtualStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigation()
    {
        QuickOpenTestHost host;
        VirtualStore store;
        // A new store is nowhere and lists nothing until it is sent to a place.
        QCOMPARE(store.location().kind, int(VirtualStore::None));
        QVERIFY(store.entries().isEmpty());
        store.forwardToHome();
        store.forwardToDesktop();
        QCOMPARE(store.location().kind, int(VirtualStore::Desktop));
        // Back moves the current place to the forward history: Desktop goes there and Home becomes
        // current. The initial None was not recorded, so nothing lies behind Home.
        store.back();
        QCOMPARE(store.location().kind, int(VirtualStore::Home));
        QCOMPARE(store.forwardHistory().size(), 1);
        QCOMPARE(store.forwardHistory().constFirst().kind, int(VirtualStore::Desktop));
        QVERIFY(!store.canGoBack());
        // With an empty back history this call must change nothing; in particular the Desktop
        // entry has to survive for the forward step below.
        store.back();
        QCOMPARE(store.location().kind, int(VirtualStore::Home));
        store.forward();
        QCOMPARE(store.location().kind, int(VirtualStore::Desktop));
        QVERIFY(!store.canGoForward());
        // Going forward puts Home back into the history, so the state equals the one before the
        // first back.
        QCOMPARE(store.backHistory().size(), 1);
    }

    void newGoalAfterBackEmptiesForward()
    {
        QuickOpenTestHost host;
        VirtualStore store;
        store.forwardToHome();
        store.forwardToDesktop();
        store.back();
        QVERIFY(store.canGoForward());
        // A new goal starts a new branch, as in a browser: Desktop, still waiting in the forward
        // history, is dropped, while Home is kept as the way back.
        store.forwardToComputer();
        QVERIFY(!store.canGoForward());
        QCOMPARE(store.backHistory().constFirst().kind, int(VirtualStore::Home));
    }

    void goingToTheCurrentPlaceChangesNothing()
    {
        QuickOpenTestHost host;
        VirtualStore store;
        // The spy is connected before the first move, so the one refresh it may count is that of
        // forwardToHome().
        QSignalSpy refreshes(&store, &VirtualStore::refreshVisuals);
        store.forwardToHome();
        store.goTo(Location(VirtualStore::Home));
        // The same folder spelled with a trailing "/." must be recognised as Home and not become a
        // plain folder with a history entry of its own.
        store.goToFolder(QDir::homePath() + QStringLiteral("/."));
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(!store.canGoBack());
    }

    void folderListingAgainstPython_data()
    {
        QTest::addColumn<QStringList>("tree");
        // A trailing slash makes a directory. The expected order is Docs, docs2, src, then 10.txt,
        // _under.h, A.c, b.txt, Makefile, zeta: the underscore sorts before lower-case letters but
        // after capitals, so the row shows that names are compared in lower case. The nested
        // inner.c must not appear, since only one level is listed.
        QTest::newRow("mixed case, hidden entries, digits")
            << QStringList{"src/", "Docs/", "b.txt", "A.c", ".hidden", ".config/", "Makefile", "zeta", "10.txt",
                           "_under.h", "docs2/", "src/inner.c"};
        QTest::newRow("files only") << QStringList{"util.c", "main.c", "Makefile"};
        QTest::newRow("empty folder") << QStringList{};
        // Letters beyond ASCII have to be lower-cased too, and the blanks show that names are not
        // split.
        QTest::newRow("names with blanks and letters beyond ASCII")
            << QStringList{"my file.c", "Über.txt", "über/", "x y/"};
    }
    void folderListingAgainstPython()
    {
        QFETCH(QStringList, tree);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        REQUIRE_TOOL(python, "python3", "python3");
        QTemporaryDir root;
        makeTree(root.path(), tree);

        QProcess process;
        // The arguments go to Python without a shell. After -c the next argument is argv[1], which
        // the script reads as the folder.
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(listingScript), root.path()});
        // A hanging or missing interpreter fails here after at most 20 seconds; the exit code
        // catches an error inside the script.
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        // Skipping empty parts drops the piece after the last newline and turns the output for an
        // empty folder into an empty list.
        const QStringList expected =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        QuickOpenTestHost host;
        VirtualStore store;
        store.goToFolder(root.path());
        // A temporary directory is none of the known places, so it stays a plain folder.
        QCOMPARE(store.location().kind, int(VirtualStore::Folder));
        QCOMPARE(storeListing(store), expected);
        for (const MatchIterator::Match &entry : store.entries()) {
            // The visible text is only the name; the value carries the absolute path that
            // identifies the file.
            QCOMPARE(entry.value, QFileInfo(root.path() + QLatin1Char('/') + entry.text).absoluteFilePath());
            QVERIFY(!entry.icon.isNull());
        }
    }

    void equalEntriesKeepTheirOrder()
    {
        QList<MatchIterator::Match> entries;
        // "A" and "a" are equal when case is ignored, so only a stable sort is sure to keep them
        // in this order.
        for (const char *text : {"b", "A", "a", "B"}) {
            MatchIterator::Match entry;
            entry.text = QString::fromLatin1(text);
            entries.append(entry);
        }
        // The last entry, "B", gets the rank of a directory and must move to the front although
        // its name sorts behind "A".
        entries[3].rank = -1;
        VirtualStore::sortEntries(entries);
        QStringList sorted;
        for (const MatchIterator::Match &entry : entries)
            sorted.append(entry.text);
        // Rank decides first, then the name without case: B, then A and a in their given order,
        // then b.
        QCOMPARE(sorted, (QStringList{"B", "A", "a", "b"}));
    }

    void macroFolders()
    {
        QTemporaryDir root;
        makeTree(root.path(), {"studio/", "one/", "two/", "build/"});
        const QString studio = root.filePath(QStringLiteral("studio"));
        const QString one = root.filePath(QStringLiteral("one"));
        const QString two = root.filePath(QStringLiteral("two"));

        SolutionTree tree(root.filePath(QStringLiteral("s.kwp")));
        // The macros are defined out of alphabetical order, so the expected list also proves that
        // they are sorted.
        tree.macros.setSystemMacro(QStringLiteral("StudioDir"), studio);
        tree.macros.setSystemMacro(QStringLiteral("OneDIR"), one);
        // This folder is not created, so the macro must be left out although its name ends in
        // "Dir".
        tree.macros.setSystemMacro(QStringLiteral("MissingDir"), root.filePath(QStringLiteral("gone")));
        // Points to an existing folder, but the name does not end in "Dir", so it must not be
        // listed either.
        tree.macros.setSystemMacro(QStringLiteral("OneFolder"), one);
        tree.macros.setGlobalMacro(QStringLiteral("TwoDir"), two);
        // The same name as a system macro; the two tables are not merged, and the entry is
        // expected twice.
        tree.macros.setGlobalMacro(QStringLiteral("StudioDir"), studio);
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        // The project directory has to exist, because a macro is listed only when its value is a
        // directory.
        tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"),
                 root.filePath(QStringLiteral("build")));
        // Called once the tree is complete, so that the system takes in the added project and its
        // properties.
        tree.system.refreshSolution();

        QuickOpenTestHost host;
        host.macros = &tree.macros;
        VirtualStore store;
        store.goTo(Location(VirtualStore::Macros));
        const QStringList listed = texts(store);
        // "OneDIR" qualifies as well, so the ending is matched without regard to case. Each macro
        // is shown in its $(...) form.
        QCOMPARE(listed.mid(0, 4), (QStringList{"$(OneDIR)", "$(StudioDir)", "$(StudioDir)", "$(TwoDir)"}));
        QCOMPARE(store.entries().at(0).value, one);
        // Equal cache keys mean the same shared pixmap, which is a stronger check than equal
        // pixels.
        QCOMPARE(store.entries().at(0).icon.cacheKey(), folderOpenPixmap()->cacheKey());
        // The host has no project yet, so no build macros may follow.
        QCOMPARE(listed.size(), 4);

        // The active project's build macros come last.
        host.system = &tree.system;
        host.project = project;
        // The store is already at Macros, so goTo() would be ignored; setLocation() forces a new
        // listing with the project present.
        store.setLocation(Location(VirtualStore::Macros));
        const QStringList withBuild = texts(store);
        // The macros from the tables keep their places in front, and the build macros are looked
        // for only from the fifth entry on.
        QCOMPARE(withBuild.mid(0, 4), listed);
        QVERIFY2(withBuild.mid(4).contains(QStringLiteral("$(ProjectDir)")), qPrintable(withBuild.join(' ')));
        // The rule that a value must be an existing directory holds for build macros too.
        for (const MatchIterator::Match &entry : store.entries())
            QVERIFY(QFileInfo(entry.value).isDir());
    }

    void solutionFilesListAFileOnce()
    {
        QTemporaryDir root;
        makeTree(root.path(), {"main.c", "util.c"});
        SolutionTree tree(root.filePath(QStringLiteral("s.kwp")));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        // Two folders of the project refer to the same main.c, which gives two elements with one
        // path.
        for (const char *folderName : {"A", "B"}) {
            ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QString::fromLatin1(folderName));
            ProjectElement *file = tree.add(folder, QStringLiteral("file"));
            file->setFileName(root.filePath(QStringLiteral("main.c")));
        }
        // This file hangs directly under the project, so the listing has to collect files at
        // different depths.
        tree.add(project, QStringLiteral("file"))->setFileName(root.filePath(QStringLiteral("util.c")));
        tree.system.refreshSolution();

        QuickOpenTestHost host;
        VirtualStore store;
        store.goTo(Location(VirtualStore::SolutionFiles));
        // Without a system there is no solution to walk, and the place is simply empty.
        QVERIFY(store.entries().isEmpty());
        host.system = &tree.system;
        store.setLocation(Location(VirtualStore::SolutionFiles));
        // Two elements for main.c collapse into one entry because their paths are equal.
        QCOMPARE(texts(store), (QStringList{"main.c", "util.c"}));
        QCOMPARE(store.entries().at(0).value, root.filePath(QStringLiteral("main.c")));
        // The system is set but no project is active, so the project's files are empty even though
        // the solution has some.
        store.setLocation(Location(VirtualStore::ProjectFiles));
        QVERIFY(store.entries().isEmpty());
        host.project = project;
        store.setLocation(Location(VirtualStore::ProjectFiles));
        QCOMPARE(texts(store), (QStringList{"main.c", "util.c"}));
    }

    void recentFilesAndPlaces()
    {
        QTemporaryDir root;
        makeTree(root.path(), {"b/z.c", "a/y.c", "b/a.c"});
        StubBookmarkHistory files;
        // A fixed start with steps of one minute gives every entry its own time, independent of
        // the clock.
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        files.add(root.filePath(QStringLiteral("b/z.c")), start);
        files.add(root.filePath(QStringLiteral("a/y.c")), start.addSecs(60));
        files.add(root.filePath(QStringLiteral("b/a.c")), start.addSecs(120));
        StubBookmarkHistory projects;
        projects.add(root.filePath(QStringLiteral("p/one.kwp")), start);

        QuickOpenTestHost host;
        VirtualStore store;
        store.forwardToRecentFiles();
        // A missing history is treated as an empty one.
        QVERIFY(store.entries().isEmpty());
        host.recentFiles = &files;
        host.recentProjects = &projects;
        store.setLocation(Location(VirtualStore::RecentFiles));
        QCOMPARE(texts(store), (QStringList{"a.c", "y.c", "z.c"}));
        QCOMPARE(store.entries().at(0).value, root.filePath(QStringLiteral("b/a.c")));
        // The stub notes each request. The first visit ran before it was attached, so exactly one
        // request, with key 7, may have been made by now.
        QCOMPARE(files.askedKeys, QList<int>{7});
        QCOMPARE(files.askedMaxCount, 9999);

        // The places are the folders of the recent files: b, a and b again become a and b, each
        // once and ranked as directories.
        store.goTo(Location(VirtualStore::RecentPlaces));
        QCOMPARE(storeListing(store), (QStringList{"D a", "D b"}));
        store.forwardToRecentProjects();
        // The file one.kwp was not created on disk, so recent projects come from the history
        // without a check that they exist.
        QCOMPARE(texts(store), QStringList{"one.kwp"});
    }

    void openFiles()
    {
        QuickOpenTestHost host;
        QPixmap own(16, 16);
        own.fill(Qt::green);
        // The first editor has no icon and the second a green one; they are given in reverse
        // alphabetical order so that sorting shows.
        host.editors = {{nullptr, QStringLiteral("/w/src/zeta.c"), QIcon()},
                        {nullptr, QStringLiteral("/w/alpha.h"), QIcon(own)}};
        VirtualStore store;
        store.goTo(Location(VirtualStore::OpenFiles));
        QCOMPARE(texts(store), (QStringList{"alpha.h", "zeta.c"}));
        QCOMPARE(store.entries().at(1).value, QStringLiteral("/w/src/zeta.c"));
        // An editor without an icon gets the general file pixmap.
        QCOMPARE(store.entries().at(1).icon.cacheKey(), filePixmap()->cacheKey());
        // The icon is rendered into a pixmap for the entry, so its colour is checked in the middle
        // and not its cache key.
        QCOMPARE(store.entries().at(0).icon.toImage().pixelColor(8, 8), QColor(Qt::green));
    }

    void computerListsTheRoot()
    {
        QuickOpenTestHost host;
        VirtualStore store;
        store.forwardToComputer();
        // The file system has a single root here, listed as a directory named "/".
        QCOMPARE(storeListing(store), QStringList{"D /"});
        QCOMPARE(store.entries().constFirst().icon.cacheKey(), folderPixmap()->cacheKey());
    }

    void knownPlacesOfAFolder()
    {
        QTemporaryDir root;
        makeTree(root.path(), {"packages/samples/", "user/"});
        EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")),
                                     root.filePath(QStringLiteral("version")), QStringList{QStringLiteral("UTF-8")});
        const QString key = QStringLiteral("Environment/Package/Destination Directory");
        // The key is adopted only when the settings do not know it yet, so an existing definition
        // is used as it is.
        if (!settings.setting(key))
            settings.adoptSetting(std::make_unique<PropertyClass>(key, PropertyClass::String, QStringLiteral("General"),
                                                                  QStringLiteral("Test"), QStringLiteral("Test"),
                                                                  QStringLiteral("Packages."), QString(), 0),
                                  EnvironmentSettings::VersionStore);
        // The stored value contains a macro, so the packages folder is found only if the host's
        // macros expand it: $(PackageRoot)/packages becomes the packages folder under the
        // temporary root.
        settings.setStoredValue(key, QStringLiteral("$(PackageRoot)/packages"));
        MacroTable macros;
        macros.setSystemMacro(QStringLiteral("PackageRoot"), root.path());
        QuickOpenTestHost host;
        host.macros = &macros;

        // A known folder is mapped back to its place, and the title is that of the place, not the
        // directory name.
        const Location home = Location::forFolder(QDir::homePath());
        QCOMPARE(home.kind, int(VirtualStore::Home));
        QCOMPARE(home.title(), QStringLiteral("Home"));
        // The samples place is the "samples" folder below the packages directory, so it depends on
        // the same setting.
        const Location samples = Location::forFolder(root.filePath(QStringLiteral("packages/samples")));
        QCOMPARE(samples.kind, int(VirtualStore::Samples));
        // The packages directory itself is deliberately expected as a plain folder titled by its
        // own name, although the Packages place points to it, as the check of its directoryPath
        // shows.
        const Location packages = Location::forFolder(root.filePath(QStringLiteral("packages")));
        QCOMPARE(packages.kind, int(VirtualStore::Folder));
        QCOMPARE(packages.title(), QStringLiteral("packages"));
        QCOMPARE(Location(VirtualStore::Packages).directoryPath, root.filePath(QStringLiteral("packages")));
        // A place without a directory is no match for the working directory.
        QCOMPARE(Location::forFolder(QDir::currentPath()).kind, int(VirtualStore::Folder));
    }

    void titles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("isVirtual");
        // The kinds are written as numbers, which pins the values of the enumeration: inserting a
        // kind in the middle makes these rows fail.
        QTest::newRow("macros") << 0 << "Macros" << true;
        QTest::newRow("solution files") << 7 << "Solution Files" << true;
        // A place is virtual when its entries do not come from one directory; the project folder
        // is a real directory, the solution's files are a collected list.
        QTest::newRow("project folder") << 8 << "Project Folder" << false;
        QTest::newRow("projects") << 16 << "Projects" << false;
        QTest::newRow("none") << 18 << "" << false;
        QTest::newRow("unknown") << 40 << "???" << false;
    }
    void titles()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, isVirtual);
        // The path is left empty, so the title can come only from the kind.
        const Location location(kind, QString());
        QCOMPARE(location.title(), title);
        QCOMPARE(location.isVirtual(), isVirtual);
    }

    void foldersOfTheProjectNeedAnActiveProject()
    {
        QTemporaryDir root;
        makeTree(root.path(), {"p/main.c", "s.kwp"});
        SolutionTree tree(root.filePath(QStringLiteral("s.kwp")));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"),
                 root.filePath(QStringLiteral("p")));
        tree.system.refreshSolution();

        QuickOpenTestHost host;
        host.system = &tree.system;
        VirtualStore store;
        // The solution is loaded but no project is active; both places then have no directory, the
        // solution folder included.
        for (int kind : {int(VirtualStore::ProjectFolder), int(VirtualStore::SolutionFolder)}) {
            store.goTo(Location(kind));
            QVERIFY(store.location().directoryPath.isEmpty());
            // An empty path must give no entries, not the contents of the working directory; on
            // failure the message shows the names that slipped in.
            QVERIFY2(store.entries().isEmpty(), qPrintable(texts(store).join(' ')));
        }
        host.project = project;
        // The loop ended at SolutionFolder, so this is a real move and goTo() lists anew with the
        // project now set.
        store.goTo(Location(VirtualStore::ProjectFolder));
        QCOMPARE(texts(store), QStringList{"main.c"});
        store.goTo(Location(VirtualStore::SolutionFolder));
        // The solution folder is where s.kwp lies, so it shows the project's folder and the
        // solution file.
        QCOMPARE(storeListing(store), (QStringList{"D p", "F s.kwp"}));
    }

    void displayNameAndIcon_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        const QString longName = QStringLiteral("a_file_name_that_is_longer_than_forty_characters.c");
        const QString deep = QStringLiteral("/abcdefghi/abcdefghi/abcdefghi/abcdefgh.c");
        // The flags are bits: 1 gives the name only, 2 shortens the text, 4 asks for the icon of
        // the registered type. The path "//" stands for the computer itself.
        QTest::newRow("the computer") << "//" << 0 << false << "Computer" << "computer";
        // The extension "c" is registered in every row, yet without flag 4 the icon stays the
        // general one.
        QTest::newRow("name only") << "/w/src/main.c" << 1 << false << "main.c" << "file";
        // Flags 3 join name and shortening; a file name is not cut even when it alone exceeds the
        // limit.
        QTest::newRow("long name, shortened") << "/w/" + longName << 3 << false << longName << "file";
        // The path has 41 characters, one more than allowed; cutting the first folder to "ab..."
        // brings it to 37.
        QTest::newRow("long path, shortened") << deep << 2 << false << "/ab.../abcdefghi/abcdefghi/abcdefgh.c"
                                              << "file";
        QTest::newRow("registered type") << "/w/main.c" << 4 << false << "/w/main.c" << "type";
        // An unknown extension falls back to the general file icon, since no default is given.
        QTest::newRow("type asked, none registered") << "/w/x.zzz" << 4 << false << "/w/x.zzz" << "file";
        QTest::newRow("default icon") << "/w/x.zzz" << 0 << true << "/w/x.zzz" << "default";
        // The root has an empty file name, hence the empty text; for a folder the folder icon wins
        // over the default.
        QTest::newRow("a folder") << "/" << 1 << true << "" << "folder";
    }
    void displayNameAndIcon()
    {
        QFETCH(QString, path);
        QFETCH(int, flags);
        QFETCH(bool, withDefault);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        // Blue marks the type's icon and red the default, so neither can be mistaken for the
        // other.
        QPixmap typeImage(16, 16);
        typeImage.fill(Qt::blue);
        QPixmap fallback(16, 16);
        fallback.fill(Qt::red);
        FileTypes registry;
        registry.registerExtension(QStringLiteral("c"), plainType(QStringLiteral("C"), &typeImage));
        // The registry is found through a global pointer to this local object, so it must be taken
        // back before the function ends.
        FileTypes::setInstance(&registry);

        const VirtualStore::DisplayNameAndIcon shown =
            VirtualStore::fileDisplayNameAndIcon(QFileInfo(path), flags, withDefault ? fallback : QPixmap());
        // Reset before the first check: a failing QCOMPARE returns at once and would leave the
        // pointer aimed at a destroyed registry.
        FileTypes::setInstance(nullptr);
        QCOMPARE(shown.text, text);
        // Shared pixmaps keep their cache key when copied, so they are compared by key; the type's
        // icon is recognised by its blue colour.
        if (icon == QLatin1String("computer"))
            QCOMPARE(shown.icon.cacheKey(), computerPixmap()->cacheKey());
        else if (icon == QLatin1String("file"))
            QCOMPARE(shown.icon.cacheKey(), filePixmap()->cacheKey());
        else if (icon == QLatin1String("folder"))
            QCOMPARE(shown.icon.cacheKey(), folderPixmap()->cacheKey());
        else if (icon == QLatin1String("type"))
            QCOMPARE(shown.icon.toImage().pixelColor(8, 8), QColor(Qt::blue));
        else
            QCOMPARE(shown.icon.cacheKey(), fallback.cacheKey());
    }

    void abbreviation_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        const QString forty = QStringLiteral("/abcdefghi/abcdefghi/abcdefghi/abcdefg.c");
        const QString fortyOne = QStringLiteral("/abcdefghi/abcdefghi/abcdefghi/abcdefgh.c");
        // The limit is inclusive: exactly 40 characters are left alone.
        QTest::newRow("40 characters stay") << forty << 0 << 40 << forty;
        // The first folder is cut to two letters and dots, which is enough here: 6 + 10 + 10 + 11
        // = 37 characters, so no folder has to go.
        QTest::newRow("41 characters are shortened") << fortyOne << 0 << 40
                                                     << "/ab.../abcdefghi/abcdefghi/abcdefgh.c";
        // Folders after the cut head are dropped from the left until the text fits:
        // "/Us.../board/src/main.c" still has 23 characters, without "board" it has 17.
        QTest::newRow("components dropped one by one")
            << "/Users/someone/projects/board/src/main.c" << 0 << 20 << "/Us.../src/main.c";
        // Once the name alone is over the limit, it is returned whole, without any folder.
        QTest::newRow("a long file name alone")
            << "/w/a_file_name_that_is_longer_than_twenty.c" << 0 << 20 << "a_file_name_that_is_longer_than_twenty.c";
        // The name has 14 characters and would fit, but with "/ab.../" in front it comes to 21,
        // one too many, so the head is dropped as well.
        QTest::newRow("head and name too long together") << "/abc/defghij/klmnopqrstuv.c" << 0 << 20
                                                         << "klmnopqrstuv.c";
        // Form 1 puts the name first and its directory behind it.
        QTest::newRow("name form") << "/a/b/c/file.c" << 1 << 40 << "file.c - /a/b/c";
        // A path without a directory counts as lying in the current one, shown as a dot.
        QTest::newRow("name form of a bare name") << "file.c" << 1 << 40 << "file.c - .";
        // The limit covers the whole text: "main.c - " takes 9 of the 26, leaving 17 for the
        // directory. "/Us.../board/src" has 16 and fits; with "projects" it would have 25.
        QTest::newRow("name form shortens the directory only")
            << "/Users/someone/projects/board/src/main.c" << 1 << 26 << "main.c - /Us.../board/src";
        QTest::newRow("empty") << "" << 0 << 40 << "";
    }
    void abbreviation()
    {
        QFETCH(QString, path);
        QFETCH(int, form);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        QCOMPARE(abbreviatePath(path, form, maxLength), expected);
    }
};

TESSARY_GUI_TEST_MAIN(TestVirtualStore)
#include "tst_virtualstore.moc"

// The C++ module dependency scan: a stub scanner in a temporary installation
// prints canned answers and complaints and records how it was run; the real
// clang-scan-deps-16 scans a small module project, and clang-scan-deps-14,
// which predates the answer's format, is refused cleanly.

#include "standardtree.h"

#include "tests/project/installationtree.h"
#include "tests/project/recordingbuilder.h"
#include "tests/testrequire.h"

#include <QTest>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString common = QStringLiteral("Common");
// Relative to the installation root. addStub() and the symbolic links of the two oracle tests all
// put a scanner at this one place, and "no scanner" in reports() relies on nothing being there.
const QString scannerPath = QStringLiteral("llvm/bin/clang-scan-deps");
// The four sources must appear in the scan database and api.h must not; scannerRun() checks both.
// The base names all differ, which the object file name pattern in ScanTree needs to give each
// file its own object.
const char *const projectFiles[] = {"a.cppm", "b.cppm", "main.cpp", "util.cpp", "api.h"};

// Creates missing parent directories first, so callers may write into a project or stub directory
// that does not exist yet. The flush makes an error in writing out the buffer show in the result;
// without it the error would only occur when the destructor closes the file. The first step that
// fails ends the chain and gives false.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size() && file.flush();
}

// A file that is missing or cannot be opened reads as empty, just like an empty file, so a capture
// the stub never wrote shows up as a failed comparison in the caller.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Notes whether compile arguments were asked for while the scan wrote its
// database.
class ScanningSystem : public StandardProjectSystem
{
public:
    explicit ScanningSystem(MacroTable *macros)
        : StandardProjectSystem(macros, QString(), QStringList(), false, QString())
    {
    }
    // One entry for each call of preprocessorArguments(), in call order. A false entry means the
    // arguments were asked for while no scan was in progress.
    QList<bool> scanStates;
    QStringList preprocessorArguments(ProjectElement *, const QString &) override
    {
        // The flag has to be read during the call, because it is down again by the time
        // scanModuleDependencies() returns.
        scanStates.append(moduleScanInProgress());
        return QStringList();
    }
};

// Project "App" in <work>/<directoryName> with a.cppm, b.cppm, main.cpp,
// util.cpp and api.h, objects in obj/, and a scanner in the installation.
struct ScanTree : SolutionBuilder
{
    // The order of these members matters: they are initialised from top to bottom, and macros
    // needs the installation's root, system needs the address of macros, and projectDirectory
    // needs work. Destruction runs the other way, so system goes before the macros it was given
    // and before the directories.
    InstallationTree installation;
    QTemporaryDir work;
    StudioMacros macros{installation.root()};
    ScanningSystem system{&macros};
    ProjectElement *project = nullptr;
    // Only a path at first; ScanTree does not create the directory. In tests that write no source
    // files, the scan has to cope with that.
    QString projectDirectory;
    // Keyed by the plain file name as it stands in projectFiles, which is what element() looks up.
    QMap<QString, ProjectElement *> files;

    explicit ScanTree(const QString &directoryName = QStringLiteral("app"))
        : projectDirectory(work.filePath(directoryName))
    {
        start(system);
        // The call is qualified because the data member of the same name hides the base class
        // function inside this struct.
        project = SolutionBuilder::project(QStringLiteral("App"), QStringLiteral("Executable"));
        set(project, QStringLiteral("project_directory"), projectDirectory);
        set(project, QStringLiteral("build_intermediate_directory"), QStringLiteral("obj"));
        set(project, QStringLiteral("build_object_file_name"), QStringLiteral("$(IntDir)/$(InputName).o"));
        // With the object pattern set above, a.cppm gets the object <projectDirectory>/obj/a.o.
        // The canned answers name that path as "primary-output", and this is how a rule finds its
        // file.
        for (const char *name : projectFiles)
            files.insert(QLatin1String(name), file(project, QLatin1String(name)));
    }

    QString program() const { return installation.root() + QLatin1Char('/') + scannerPath; }
    // The stub reads "answer" and "complaints" from this directory and leaves "directory",
    // "arguments" and "database" in it. A capture that does not exist after a scan therefore means
    // that the stub was not run.
    QString capture(const char *name) const { return work.filePath(QStringLiteral("stub/") + QLatin1String(name)); }

    // A scanner that notes its working directory, arguments and database,
    // prints the answer and the complaint lines, and exits with the status.
    bool addStub(const QByteArray &answer, const QStringList &complaints, int status)
    {
        // Each complaint ends in its own newline, so the scan receives whole lines on standard
        // error. An empty list gives an empty file, and the stub then prints nothing there.
        QByteArray complaintText;
        for (const QString &line : complaints)
            complaintText += line.toUtf8() + '\n';
        // Written before the script is installed; this also creates the stub directory, which the
        // script's redirections need.
        if (!writeBytes(capture("answer"), answer) || !writeBytes(capture("complaints"), complaintText))
            return false;
        // The script puts this path in single quotes, so that the shell does not split it at a
        // blank.
        const QByteArray stub = work.filePath(QStringLiteral("stub")).toUtf8();
        // printf repeats its format for each argument, which gives one line per argument. The
        // second argument is the database path, after "-compilation-database"; the stub copies the
        // file while it runs because the scan deletes the original after a run without complaints.
        // The explicit exit comes last, so the status is the requested one whatever cat and cp
        // returned.
        const QByteArray script = "pwd > '" + stub + "/directory'\n"
                                  "printf '%s\\n' \"$@\" > '" + stub + "/arguments'\n"
                                  "cp \"$2\" '" + stub + "/database'\n"
                                  "cat '" + stub + "/answer'\n"
                                  "cat '" + stub + "/complaints' >&2\n"
                                  "exit " + QByteArray::number(status) + "\n";
        return installation.addScriptAt(scannerPath, script);
    }

    // "@OBJ@" and "@SRC@" stand for the object and the source directory.
    QByteArray answerText(QByteArray text) const
    {
        // The temporary directory differs from run to run, so the rows can only carry
        // placeholders. For the directory "app", "@OBJ@/a.o" becomes "<work>/app/obj/a.o". The
        // text is taken by value because replace() changes it in place.
        return text.replace("@OBJ@", (projectDirectory + QStringLiteral("/obj")).toUtf8())
            .replace("@SRC@", projectDirectory.toUtf8());
    }

    // Gives null for a name that is not in projectFiles.
    ProjectElement *element(const QString &name) const { return files.value(name); }
};

// "file=module", in file-name order.
QStringList nameEntries(const StandardProjectSystem::ModuleNameMap &names)
{
    QStringList entries;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        entries.append(it.key()->displayName() + QLatin1Char('=') + it.value());
    // The keys are element pointers, so the order of the map says nothing about file names and may
    // change between runs. Sorting makes the result comparable with a literal list.
    entries.sort();
    return entries;
}

// "file:required,required", in file-name order.
QStringList requirementEntries(const StandardProjectSystem::ModuleRequirementMap &requirements)
{
    QStringList entries;
    for (auto it = requirements.cbegin(); it != requirements.cend(); ++it) {
        QStringList required;
        // The required files keep the order the scan stored them in, and only the finished entries
        // are sorted. The expected "main.cpp:b.cppm,a.cppm" in maps_data() therefore checks that
        // the order of the answer survives. A file with an empty list still gives an entry, such
        // as "util.cpp:".
        for (ProjectElement *element : it.value())
            required.append(element->displayName());
        entries.append(it.key()->displayName() + QLatin1Char(':') + required.join(QLatin1Char(',')));
    }
    entries.sort();
    return entries;
}

// What every scan of the tables starts from: a name from an earlier scan and
// a requirement that an answer with rules replaces.
struct ScanMaps
{
    StandardProjectSystem::ModuleNameMap names;
    StandardProjectSystem::ModuleRequirementMap requirements;

    // The maps hold pointers to the tree's elements, and nameEntries() and requirementEntries()
    // follow them, so the tree must outlive the maps.
    explicit ScanMaps(const ScanTree &tree)
    {
        names.insert(tree.element(QStringLiteral("b.cppm")), QStringLiteral("old"));
        requirements.insert(tree.element(QStringLiteral("util.cpp")), {tree.element(QStringLiteral("main.cpp"))});
    }
};

// The two starting entries of ScanMaps as the entry functions print them. A test that expects
// these lists expects the scan to have added, replaced and removed nothing.
const QStringList untouchedNames{"b.cppm=old"};
const QStringList untouchedRequirements{"util.cpp:main.cpp"};


} // namespace

// Each test builds its own ScanTree, so directories, captures and maps are not shared between
// tests or rows. The usual course is to install a scanner, fill the maps, run one scan, and then
// compare the builder's log, the maps and what is left on disk.
class ModuleScanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void maps_data()
    {
        QTest::addColumn<QString>("directoryName");
        QTest::addColumn<QByteArray>("answer");
        // The last two columns are written in the form of nameEntries() and requirementEntries()
        // and describe both maps completely, including what remains of the starting entries.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("requirements");

        // The first rule belongs to a.cppm through its object and names it alpha. The second
        // belongs to main.cpp, and its source path leads to a.cppm, giving "main.cpp:a.cppm". The
        // starting requirement of util.cpp is gone because the answer has rules, while the
        // starting name of b.cppm stays.
        const QByteArray oneModule = R"({"rules": [
            {"primary-output": "@OBJ@/a.o", "provides": [{"logical-name": "alpha", "source-path": "@SRC@/a.cppm"}]},
            {"primary-output": "@OBJ@/main.o", "requires": [{"logical-name": "alpha", "source-path": "@SRC@/a.cppm"}]}
        ], "version": 1, "revision": 0})";
        QTest::newRow("one provided module")
            << "app" << oneModule << QStringList{"a.cppm=alpha", "b.cppm=old"} << QStringList{"main.cpp:a.cppm"};
        // The same answer with a longer path: the object and source paths must still match the
        // project's files after the way through UTF-8 and JSON.
        QTest::newRow("a project directory outside ASCII, with a blank")
            << "mödül äpp" << oneModule << QStringList{"a.cppm=alpha", "b.cppm=old"}
            << QStringList{"main.cpp:a.cppm"};
        // With two names for one file neither is chosen, so a.cppm gets no entry in the name map.
        // Its requirement counts all the same.
        QTest::newRow("two provided modules name none")
            << "app"
            << QByteArray(R"({"rules": [{"primary-output": "@OBJ@/a.o",
                 "provides": [{"logical-name": "alpha"}, {"logical-name": "alpha.part"}],
                 "requires": [{"logical-name": "beta", "source-path": "@SRC@/b.cppm"}]}]})")
            << untouchedNames << QStringList{"a.cppm:b.cppm"};
        // Of the five requirements of main.cpp two remain: std and <vector> carry no source path,
        // and /elsewhere/c.cppm is no file of the project. util.cpp loses its only requirement but
        // keeps an empty entry, unlike a rule with no "requires" at all, which adds none.
        QTest::newRow("requirements without a source dropped")
            << "app"
            << QByteArray(R"({"rules": [
                 {"primary-output": "@OBJ@/main.o", "requires": [
                     {"logical-name": "std"},
                     {"logical-name": "<vector>", "lookup-method": "include-angle"},
                     {"logical-name": "beta", "source-path": "@SRC@/b.cppm"},
                     {"logical-name": "gamma", "source-path": "/elsewhere/c.cppm"},
                     {"logical-name": "alpha", "source-path": "@SRC@/a.cppm"}]},
                 {"primary-output": "@OBJ@/util.o", "requires": [{"logical-name": "std"}]}]})")
            << untouchedNames << QStringList{"main.cpp:b.cppm,a.cppm", "util.cpp:"};
        // The second rule for a.o is ignored as a whole, both its name and its requirement. The
        // row also shows that a requirement is resolved by its source path alone, since these have
        // no logical name.
        QTest::newRow("a repeated primary output keeps the first rule")
            << "app"
            << QByteArray(R"({"rules": [
                 {"primary-output": "@OBJ@/a.o", "provides": [{"logical-name": "alpha"}],
                  "requires": [{"source-path": "@SRC@/b.cppm"}]},
                 {"primary-output": "@OBJ@/a.o", "provides": [{"logical-name": "other"}],
                  "requires": [{"source-path": "@SRC@/main.cpp"}]}]})")
            << QStringList{"a.cppm=alpha", "b.cppm=old"} << QStringList{"a.cppm:b.cppm"};
        // A file that already has a name keeps it: the rule says beta, but b.cppm stays "old".
        // Neither rule has requirements, so that map ends up empty.
        QTest::newRow("the name map only gains files")
            << "app"
            << QByteArray(R"({"rules": [
                 {"primary-output": "@OBJ@/b.o", "provides": [{"logical-name": "beta"}]},
                 {"primary-output": "@OBJ@/a.o", "provides": [{"logical-name": "alpha"}]}]})")
            << QStringList{"a.cppm=alpha", "b.cppm=old"} << QStringList();
        // Each entry fails in its own way: an object outside the project, no object, an empty
        // object, an empty module name, and a number in place of a rule. None adds anything, yet
        // the array itself is enough to clear the starting requirement.
        QTest::newRow("rules of no file still replace the requirements")
            << "app"
            << QByteArray(R"({"rules": [
                 {"primary-output": "/elsewhere/a.o", "provides": [{"logical-name": "alpha"}],
                  "requires": [{"source-path": "@SRC@/b.cppm"}]},
                 {"provides": [{"logical-name": "beta"}]},
                 {"primary-output": "", "provides": [{"logical-name": "gamma"}]},
                 {"primary-output": "@OBJ@/util.o", "provides": [{"logical-name": ""}]},
                 17]})")
            << untouchedNames << QStringList();
        // In this row and the next two the JSON is valid but has no "rules" array in a top-level
        // object. Both maps then stay as they were, and maps() still expects an empty log, so such
        // an answer is not reported as an error.
        QTest::newRow("no rules") << "app" << QByteArray(R"({"version": 1})") << untouchedNames
                                  << untouchedRequirements;
        QTest::newRow("rules not an array") << "app" << QByteArray(R"({"rules": {"a": 1}})") << untouchedNames
                                            << untouchedRequirements;
        QTest::newRow("not an object") << "app" << QByteArray(R"([{"rules": []}])") << untouchedNames
                                       << untouchedRequirements;
    }

    void maps()
    {
        QFETCH(QString, directoryName);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, names);
        QFETCH(QStringList, requirements);

        ScanTree tree(directoryName);
        QVERIFY(tree.installation.isValid());
        QVERIFY(tree.addStub(tree.answerText(answer), QStringList(), 0));
        ScanMaps maps(tree);
        RecordingBuilder builder;
        tree.system.scanModuleDependencies(tree.project, common, &builder, maps.names, maps.requirements);
        // A scan with nothing to report leaves out even the begin and end entries.
        QCOMPARE(builder.log, QStringList());
        QCOMPARE(nameEntries(maps.names), names);
        QCOMPARE(requirementEntries(maps.requirements), requirements);
    }

    // How the scanner is run, and the database it reads: written while the
    // flag is set, gone once the scan is over.
    void scannerRun()
    {
        ScanTree tree;
        QVERIFY(tree.installation.isValid());
        // An empty rules array is still an answer with rules: the names stay and the requirements
        // are cleared, as the end of this test checks.
        QVERIFY(tree.addStub(QByteArray(R"({"rules": []})"), QStringList(), 0));
        ScanMaps maps(tree);
        RecordingBuilder builder;
        tree.system.scanModuleDependencies(tree.project, common, &builder, maps.names, maps.requirements);

        const QString database = tree.projectDirectory + QStringLiteral("/obj/App.module-scan.json");
        QCOMPARE(tree.system.moduleScanDatabasePath(tree.project, common), database);
        // Compares the whole argument list, so an added or reordered argument fails here. A
        // reordered one would also break the stub, which takes the database from the second place.
        QCOMPARE(QString::fromUtf8(readBytes(tree.capture("arguments"))),
                 QStringLiteral("-compilation-database\n") + database + QStringLiteral("\n-format=p1689\n"));
        // pwd ends its line with a newline, hence the trimming.
        QCOMPARE(QString::fromUtf8(readBytes(tree.capture("directory"))).trimmed(), tree.projectDirectory);
        // This is the stub's copy; the original no longer exists at this point.
        const QByteArray written = readBytes(tree.capture("database"));
        // The patterns have no blank after the colon and start with the full project path, so they
        // fix the compact JSON form and absolute file names.
        for (const char *name : {"a.cppm", "b.cppm", "main.cpp", "util.cpp"})
            QVERIFY2(written.contains(QByteArray(QByteArray("\"file\":\"") + tree.projectDirectory.toUtf8() + '/' + name)),
                     name);
        QVERIFY(written.contains(QByteArray(QByteArray("\"output\":\"") + tree.projectDirectory.toUtf8() + "/obj/a.o\"")));
        QVERIFY(!written.contains("api.h"));
        // Needed before the next check, which an empty list would pass without any arguments
        // having been asked for.
        QVERIFY(!tree.system.scanStates.isEmpty());
        QVERIFY(!tree.system.scanStates.contains(false));
        QVERIFY(!tree.system.moduleScanInProgress());
        QVERIFY(!QFileInfo::exists(database));
        QCOMPARE(builder.log, QStringList());
        QCOMPARE(nameEntries(maps.names), untouchedNames);
        QCOMPARE(requirementEntries(maps.requirements), QStringList());
        // The build engine's question of the same name is still there, and
        // the standard project system answers no.
        QVERIFY(!tree.system.scanModuleDependencies(tree.project, common, 0, &builder));
    }

    void databasePath_data()
    {
        QTest::addColumn<QString>("intermediateDirectory");
        QTest::addColumn<QString>("expected");

        QTest::newRow("relative") << "obj" << "<app>/obj/App.module-scan.json";
        // The "." must disappear from the result instead of leaving "/./" in the path.
        QTest::newRow("the project directory") << "." << "<app>/App.module-scan.json";
        // An absolute intermediate directory replaces the project directory rather than being
        // appended to it.
        QTest::newRow("absolute") << "/var/build/App" << "/var/build/App/App.module-scan.json";
        // The macros expand to "App" and "Common", and the blank between them stays part of the
        // directory name.
        QTest::newRow("with macros") << "$(ProjectName) $(Configuration)" << "<app>/App Common/App.module-scan.json";
    }

    void databasePath()
    {
        QFETCH(QString, intermediateDirectory);
        QFETCH(QString, expected);

        ScanTree tree;
        // Replaces the "obj" set by the ScanTree constructor. No scan runs in this test; it looks
        // at the path alone.
        tree.set(tree.project, QStringLiteral("build_intermediate_directory"), intermediateDirectory);
        expected.replace(QStringLiteral("<app>"), tree.projectDirectory);
        QCOMPARE(tree.system.moduleScanDatabasePath(tree.project, common), expected);
        // Without a project both the name and the directory are empty, which leaves the bare
        // suffix below the current directory.
        QCOMPARE(tree.system.moduleScanDatabasePath(nullptr, common), QStringLiteral("./.module-scan.json"));
    }

    // A file the user keeps under the project's name beside the project is
    // neither overwritten nor deleted, wherever the intermediate files go.
    void userDatabaseUntouched_data()
    {
        QTest::addColumn<QString>("intermediateDirectory");

        QTest::newRow("obj") << "obj";
        // Here the database lies right beside App.json, and only the ".module-scan" part of its
        // name keeps the two apart.
        QTest::newRow("the project directory") << ".";
    }

    void userDatabaseUntouched()
    {
        QFETCH(QString, intermediateDirectory);

        ScanTree tree;
        tree.set(tree.project, QStringLiteral("build_intermediate_directory"), intermediateDirectory);
        const QString userFile = tree.projectDirectory + QStringLiteral("/App.json");
        const QByteArray userText = "[{\"file\": \"mine.cpp\"}]\n";
        QVERIFY(writeBytes(userFile, userText));
        // The rule names an object in obj/, so in the "." row it belongs to no file. That makes no
        // difference here, because this test looks at the files on disk and the log and not at the
        // maps.
        QVERIFY(tree.addStub(tree.answerText(R"({"rules": [
            {"primary-output": "@OBJ@/a.o", "provides": [{"logical-name": "alpha"}]}]})"),
                             QStringList(), 0));
        ScanMaps maps(tree);
        RecordingBuilder builder;
        tree.system.scanModuleDependencies(tree.project, common, &builder, maps.names, maps.requirements);
        QCOMPARE(readBytes(userFile), userText);
        QVERIFY(!QFileInfo::exists(tree.system.moduleScanDatabasePath(tree.project, common)));
        QCOMPARE(builder.log, QStringList());
    }

    // Complaints are warnings and keep the database for inspection; a
    // scanner that cannot run or prints no readable answer is an error,
    // with its exit status, and leaves both maps alone.
    void reports_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("complaints");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("databaseKept");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("requirements");

        // Reports are framed by these two entries. The first word of a log entry is its kind and
        // the rest is the text, so the complaint "warning: one" is logged as "warning warning:
        // one".
        const QString begin = QStringLiteral("begin Dependency Detection Error [Common] 0 App");
        const QString end = QStringLiteral("end [Common] App");
        // The rows append the exit status and the JSON parser's message. <program> is filled in by
        // reports(), because the path exists only once the tree does.
        const QString unreadable = QStringLiteral("error <program> gave no readable module dependencies");
        // Exit status 1 is no error by itself: the answer is readable, so a.cppm gets its name and
        // only the two complaint lines are reported, one warning each.
        QTest::newRow("complaints with an answer")
            << true
            << QByteArray(R"({"rules": [{"primary-output": "@OBJ@/a.o", "provides": [{"logical-name": "alpha"}]}]})")
            << QStringList{"warning: one", "second line"} << 1
            << QStringList{begin, "warning warning: one", "warning second line", end} << true
            << QStringList{"a.cppm=alpha", "b.cppm=old"} << QStringList();
        // Empty output is an error even with status 0. With no complaints there is nothing to
        // inspect, so the database is deleted.
        QTest::newRow("no output") << true << QByteArray() << QStringList() << 0
                                   << QStringList{begin,
                                                  unreadable + " (exit status 0): unexpected end of file (column: 0 "
                                                               "line: 0)",
                                                  end}
                                   << false << untouchedNames << untouchedRequirements;
        QTest::newRow("malformed JSON")
            << true << QByteArray("{\"rules\": [\n  {\"primary-output\" \"x.o\"}]}\n") << QStringList() << 0
            << QStringList{begin, unreadable + " (exit status 0): ':' character expected (column: 20 line: 1)", end}
            << false << untouchedNames << untouchedRequirements;
        // Complaint and missing answer together give a warning followed by an error, and the
        // complaint alone decides that the database stays.
        QTest::newRow("a scanner too old for the format")
            << true << QByteArray()
            << QStringList{"clang-scan-deps: for the --format option: Cannot find option named 'p1689'!"} << 1
            << QStringList{begin,
                           "warning clang-scan-deps: for the --format option: Cannot find option named 'p1689'!",
                           unreadable + " (exit status 1): unexpected end of file (column: 0 line: 0)", end}
            << true << untouchedNames << untouchedRequirements;
        // The stub is not installed in this row, so its status column is unused; the -1 is what
        // the scan reports for a program that did not run.
        QTest::newRow("no scanner") << false << QByteArray() << QStringList() << 0
                                    << QStringList{begin, "error cannot run <program> (exit status -1)", end}
                                    << false << untouchedNames << untouchedRequirements;
    }

    void reports()
    {
        QFETCH(bool, installed);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, complaints);
        QFETCH(int, status);
        QFETCH(QStringList, log);
        QFETCH(bool, databaseKept);
        QFETCH(QStringList, names);
        QFETCH(QStringList, requirements);

        ScanTree tree;
        if (installed)
            QVERIFY(tree.addStub(tree.answerText(answer), complaints, status));
        ScanMaps maps(tree);
        RecordingBuilder builder;
        tree.system.scanModuleDependencies(tree.project, common, &builder, maps.names, maps.requirements);
        log.replaceInStrings(QStringLiteral("<program>"), tree.program());
        QCOMPARE(builder.log, log);
        // Has to come before the second scan below, which writes and removes the database anew.
        QCOMPARE(QFileInfo::exists(tree.system.moduleScanDatabasePath(tree.project, common)), databaseKept);
        QCOMPARE(nameEntries(maps.names), names);
        QCOMPARE(requirementEntries(maps.requirements), requirements);
        // Without a builder the scan reports nothing and still fills or keeps the maps.
        ScanMaps quiet(tree);
        // Runs the same scanner again on fresh maps, so the results must equal those of the first
        // scan.
        tree.system.scanModuleDependencies(tree.project, common, nullptr, quiet.names, quiet.requirements);
        QCOMPARE(nameEntries(quiet.names), names);
        QCOMPARE(requirementEntries(quiet.requirements), requirements);
    }

    // A database that cannot be written is an error, and the scanner is not
    // run on whatever lies at its name.
    void unwritableDatabase()
    {
        ScanTree tree;
        QVERIFY(tree.addStub(QByteArray(R"({"rules": []})"), QStringList(), 0));
        const QString database = tree.system.moduleScanDatabasePath(tree.project, common);
        // A directory at the database's path makes opening it for writing fail, even for a user
        // whom file permissions would not stop.
        QVERIFY(QDir().mkpath(database));
        ScanMaps maps(tree);
        RecordingBuilder builder;
        tree.system.scanModuleDependencies(tree.project, common, &builder, maps.names, maps.requirements);
        QCOMPARE(builder.log, (QStringList{QStringLiteral("begin Dependency Detection Error [Common] 0 App"),
                                           QStringLiteral("error cannot write ") + database,
                                           QStringLiteral("end [Common] App")}));
        // The stub would have created this file as soon as it ran.
        QVERIFY(!QFileInfo::exists(tree.capture("arguments")));
        // The obstacle is still there, so the cleanup after the failure did not remove it.
        QVERIFY(QFileInfo(database).isDir());
        QCOMPARE(nameEntries(maps.names), untouchedNames);
        QCOMPARE(requirementEntries(maps.requirements), untouchedRequirements);
    }

    // Debian's clang-scan-deps-14 does not know the answer's format: its
    // complaint is a warning, the missing answer an error, and the maps stay.
    void tooOldScannerOracle()
    {
        const QString scanner = testrequire::requireProgram(QStringLiteral("clang-scan-deps-14"), QStringLiteral("clang-tools-14"));
        // Without the program there is nothing to link, so the test ends here.
        if (scanner.isEmpty())
            return;
        ScanTree tree;
        // QFile::link() does not create directories, and addStub(), which otherwise prepares this
        // place, is not used here.
        QVERIFY(QDir().mkpath(QFileInfo(tree.program()).path()));
        QVERIFY(QFile::link(scanner, tree.program()));
        ScanMaps maps(tree);
        RecordingBuilder builder;
        tree.system.scanModuleDependencies(tree.project, common, &builder, maps.names, maps.requirements);
        QCOMPARE(builder.entries(QStringLiteral("begin")),
                 QStringList{QStringLiteral("Dependency Detection Error [Common] 0 App")});
        QCOMPARE(builder.log.last(), QStringLiteral("end [Common] App"));
        // Only the format's name is looked for, since the rest of the wording belongs to the tool.
        // On failure the whole log is printed.
        QVERIFY2(builder.entries(QStringLiteral("warning")).join(QLatin1Char('\n')).contains(QLatin1String("p1689")),
                 qPrintable(builder.log.join(QLatin1Char('\n'))));
        QCOMPARE(builder.entries(QStringLiteral("error")),
                 QStringList{tree.program() + QStringLiteral(" gave no readable module dependencies (exit status 1): "
                                                             "unexpected end of file (column: 0 line: 0)")});
        QVERIFY(QFileInfo::exists(tree.system.moduleScanDatabasePath(tree.project, common)));
        QCOMPARE(nameEntries(maps.names), untouchedNames);
        QCOMPARE(requirementEntries(maps.requirements), untouchedRequirements);
    }

    // The real scanner over modules that import each other; the C++20 mode
    // comes from the code-completion options.
    void clangScanDepsOracle_data()
    {
        QTest::addColumn<QString>("directoryName");

        QTest::newRow("plain") << "app";
        QTest::newRow("outside ASCII, with a blank") << "mödül äpp";
    }

    void clangScanDepsOracle()
    {
        QFETCH(QString, directoryName);

        const QString scanner = testrequire::requireProgram(QStringLiteral("clang-scan-deps-16"), QStringLiteral("clang-tools-16"));
        if (scanner.isEmpty())
            return;
        ScanTree tree(directoryName);
        QVERIFY(QDir().mkpath(QFileInfo(tree.program()).path()));
        QVERIFY(QFile::link(scanner, tree.program()));
        const QString source = tree.projectDirectory + QLatin1Char('/');
        // Unlike the stub, the real scanner reads the sources, so they must exist. a.cppm imports
        // beta, and main.cpp imports both modules.
        QVERIFY(writeBytes(source + "a.cppm", "export module alpha;\nimport beta;\n"
                                              "export int answer() { return twice(21); }\n"));
        QVERIFY(writeBytes(source + "b.cppm", "export module beta;\nexport int twice(int x) { return 2 * x; }\n"));
        QVERIFY(writeBytes(source + "main.cpp", "import alpha;\nimport beta;\nint main() { return answer(); }\n"));
        QVERIFY(writeBytes(source + "util.cpp", "int helper() { return 1; }\n"));
        QVERIFY(writeBytes(source + "api.h", "int helper();\n"));
        tree.set(tree.project, QStringLiteral("code_completion_options"), QStringLiteral("-std=c++20"));

        // These maps start empty, without the entries of ScanMaps, so that b.cppm can receive its
        // real name instead of keeping "old".
        StandardProjectSystem::ModuleNameMap names;
        StandardProjectSystem::ModuleRequirementMap requirements;
        RecordingBuilder builder;
        tree.system.scanModuleDependencies(tree.project, common, &builder, names, requirements);
        QCOMPARE(builder.log, QStringList());
        QCOMPARE(nameEntries(names), (QStringList{"a.cppm=alpha", "b.cppm=beta"}));
        // util.cpp imports nothing and has no entry. main.cpp lists its modules in the order of
        // its import lines.
        QCOMPARE(requirementEntries(requirements), (QStringList{"a.cppm:b.cppm", "main.cpp:a.cppm,b.cppm"}));
        QVERIFY(!QFileInfo::exists(tree.system.moduleScanDatabasePath(tree.project, common)));
    }
};

// Supplies a QCoreApplication without any GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ModuleScanTest)
#include "tst_modulescan.moc"

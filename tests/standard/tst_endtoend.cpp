// A whole build with the host's gcc, g++ and ar, no make and no shell: a
// solution made through the project system, saved and loaded back, whose
// externally built program (C and C++, linked by its C++ link command) and
// library compile, archive and link through their own commands; then an
// edited header, a build with nothing to do, a clean and a parallel rebuild.

#include "project/buildflag.h"
#include "project/exportbuilder.h"
#include "project/makefiletext.h"
#include "project/plainbuildlog.h"
#include "project/projectelement.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "project/uptodatecheck.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/testrequire.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One configuration name serves every property set and every build below, so the values given by
// set() belong to the configuration that is built.
const QString common = QStringLiteral("Common");

// Makes the missing parent directories first, since QFile does not create them. The file is closed
// on return, so its size and time are settled before the caller looks at them.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Every file below the directory, relative to it, sorted.
QStringList filesBelow(const QString &directory)
{
    QStringList files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(directory).relativeFilePath(it.next()));
    // QDirIterator promises no order; sorting lets the result be compared with literal lists and
    // with other snapshots.
    files.sort();
    return files;
}

// Set difference that keeps the order of the list. Snapshots go in either way round: after minus
// before gives the files a step made, before minus after gives those it deleted.
QStringList minus(QStringList list, const QStringList &removed)
{
    for (const QString &item : removed)
        list.removeAll(item);
    return list;
}

// The sources of the program and the library, the headers in a directory
// whose name holds a blank.
const char *const sources[][2] = {
    {"inc dir/config.h", "#define TIMES 3\n"},
    {"inc dir/greet.h", "void greet(void);\nint twice(int value);\nconst char *place(void);\n"},
    {"app/src/main.c", "#include <stdio.h>\n#include \"config.h\"\n#include \"greet.h\"\n"
                       "int main(void)\n{\n    printf(\"%s %d\\n\", GREETING, twice(TIMES));\n    greet();\n"
                       "    return 0;\n}\n"},
    {"app/src/broken.c", "this is not C\n"},
    {"app/more things/greet.c", "#include <stdio.h>\n#include \"greet.h\"\n"
                                "void greet(void)\n{\n    printf(\"greetings from %s\\n\", place());\n}\n"},
    // Needs the C++ library: only a C++ link finds it.
    {"app/more things/place.cpp", "#include <string>\nextern \"C\" const char *place()\n{\n"
                                  "    static const std::string text = PLACE;\n    return text.c_str();\n}\n"},
    {"lib/twice.c", "#include \"greet.h\"\nint twice(int value)\n{\n    return 2 * value;\n}\n"},
};

// -MD -MF makes gcc write the headers each object used into a .d file beside it.
// objectsIncluding() reads these files, and the exported makefile depends on them too.
const QString compileCommand = QStringLiteral(
    "gcc -c $(Defines) $(Includes) -MD -MF $(DependencyPath) -o $(TargetPath) $(InputPath)");
const QString cppCompileCommand = QStringLiteral(
    "g++ -c $(Defines) $(Includes) -MD -MF $(DependencyPath) -o $(TargetPath) $(InputPath)");

// The tools the build runs; under CI a missing one fails the test.
constexpr testrequire::Program tools[] = {{"gcc", "gcc"}, {"g++", "g++"}, {"ar", "binutils"}};

// One build with its own log, idler and builders. Each test makes a new one, so the log holds the
// commands of that build alone.
class Build
{
public:
    Build(StandardProjectSystem &system, int slots) : m_idler(&system, &log, false)
    {
        // Slots are numbered from 1. The builders own themselves through m_builders, while m_slots
        // holds the same objects as the plain pointer array that build() takes.
        for (int i = 0; i < slots; ++i) {
            m_builders.push_back(std::make_unique<StudioBuilder>(i + 1, &system, &log, &m_idler, 0));
            m_slots.push_back(m_builders.back().get());
        }
    }

    // The slot count passed on is the number of builders made. The tests expect 1 from a build
    // that had work to do and 0 from one that found everything up to date.
    int run(StandardProjectSystem &system, ProjectElement *element, int flags)
    {
        return system.build(element, common, int(m_slots.size()), m_slots.data(), &m_idler, flags, true, false);
    }

    // The commands that ran, as "<program> <last argument>" by file name.
    QStringList programs() const
    {
        QStringList lines;
        // The directory is stripped, so /usr/bin/gcc compares as gcc. One line is added per
        // command, so an index into this list is also an index into log.commands(); the checks on
        // the order of commands rely on that.
        for (const PlainBuildLog::Command &command : log.commands())
            lines.append(QFileInfo(command.arguments.first()).fileName());
        return lines;
    }

    // Declared before the idler and the builders, which are given its address: it is constructed
    // before them and destroyed after them.
    PlainBuildLog log;

private:
    StudioIdler m_idler;
    // Must stay below m_idler, whose address each builder receives, so that the builders are
    // destroyed first.
    std::vector<std::unique_ptr<StudioBuilder>> m_builders;
    std::vector<Builder *> m_slots;
};

} // namespace

// Qt Test runs the slots in the order they are declared, and these tests build on one another in a
// single directory: firstBuild() fills m_made, nothingToDo() needs the outputs that editedHeader()
// brought up to date, and parallelRebuild() starts from the tree that clean() emptied. Moving or
// dropping one changes what the next ones find.
class EndToEndTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_directory;
    // Declared before m_system, which keeps to this table by address, so the table is destroyed
    // last.
    MacroTable m_macros;
    std::unique_ptr<StandardProjectSystem> m_system;

    QString path(const QString &name) const { return m_directory.filePath(name); }

    // Looks the key up among the standard properties first and then among the base ones. A key
    // found in neither fails the test with its name as the message; as the calls come from
    // initTestCase(), none of the tests then runs.
    void set(ProjectElement *element, const char *key, const QString &value)
    {
        const PropertyClass *definition = m_system->standardProperty(QLatin1String(key));
        if (!definition)
            definition = m_system->baseProperty(QLatin1String(key));
        QVERIFY2(definition, key);
        m_system->setPropertyValue(element, definition, common, value);
    }

    // The parent takes over the new element. The pointer returned is only borrowed, for setting
    // properties on the file afterwards.
    ProjectElement *addFile(ProjectElement *parent, const QString &name)
    {
        auto file = m_system->createElement(QStringLiteral("file"));
        file->setFileName(name);
        return parent->appendChild(std::move(file));
    }

    // A folder has a display name and no path, so it only groups. The files in it are still named
    // from the project directory: src/main.c in "Sources" is app/src/main.c on disk.
    ProjectElement *addFolder(ProjectElement *parent, const QString &name)
    {
        auto folder = m_system->createElement(QStringLiteral("folder"));
        folder->setDisplayName(name);
        return parent->appendChild(std::move(folder));
    }

    // Builds the solution in memory, saves it and answers its file.
    QString createSolution()
    {
        // No solution gives an empty name, which initTestCase() turns into a failure.
        ProjectElement *solution = m_system->newSolution(QStringLiteral("demo"), m_directory.path(), 0);
        if (!solution)
            return QString();
        // The app names this project in project_dependencies and links it through
        // link_dependent_projects, which is how out/libtwice.a comes to stand on the app's link
        // line.
        ProjectElement *library =
            m_system->newProject(solution, QStringLiteral("lib"), path(QStringLiteral("lib")),
                                 QStringLiteral("Externally Built Library"));
        addFile(library, QStringLiteral("twice.c"));
        set(library, "external_c_compile_command", compileCommand);
        set(library, "external_archive_command", QStringLiteral("ar rcs $(TargetPath) $(Objects)"));
        set(library, "build_output_file_name", QStringLiteral("out/libtwice.a"));
        set(library, "build_object_file_name", QStringLiteral("obj/$(InputName).o"));
        set(library, "build_intermediate_directory", QStringLiteral("obj"));
        set(library, "c_user_include_directories", path(QStringLiteral("inc dir")));

        ProjectElement *app = m_system->newProject(solution, QStringLiteral("app"), path(QStringLiteral("app")),
                                                   QStringLiteral("Externally Built Executable"));
        // The order of the files here is the order of the objects in the link: main, greet, place,
        // with broken left out. firstBuild() compares that list exactly.
        ProjectElement *sourcesFolder = addFolder(app, QStringLiteral("Sources"));
        addFile(sourcesFolder, QStringLiteral("src/main.c"));
        // Its text does not compile, so if the exclusion set below were lost the build would fail
        // at this file.
        ProjectElement *broken = addFile(sourcesFolder, QStringLiteral("src/broken.c"));
        ProjectElement *moreFolder = addFolder(app, QStringLiteral("More"));
        // The blank in the directory name has to pass through the command line as part of one
        // argument.
        addFile(moreFolder, QStringLiteral("more things/greet.c"));
        // The one C++ source. It is what makes the app link by external_cpp_link_command although
        // main() is in C.
        addFile(moreFolder, QStringLiteral("more things/place.cpp"));
        set(broken, "build_exclude_from_build", QStringLiteral("Yes"));
        set(app, "project_dependencies", QStringLiteral("lib"));
        set(app, "link_dependent_projects", QStringLiteral("Yes"));
        set(app, "external_c_compile_command", compileCommand);
        set(app, "external_cpp_compile_command", cppCompileCommand);
        set(app, "external_link_command", QStringLiteral("gcc -o $(TargetPath) $(Objects) -Wl,-Map=$(MapPath)"));
        set(app, "external_cpp_link_command", QStringLiteral("g++ -o $(TargetPath) $(Objects) -Wl,-Map=$(MapPath)"));
        set(app, "build_output_file_name", QStringLiteral("out/app"));
        set(app, "build_object_file_name", QStringLiteral("obj/$(InputName).o"));
        set(app, "build_intermediate_directory", QStringLiteral("obj"));
        set(app, "c_user_include_directories", path(QStringLiteral("inc dir")));
        set(app, "c_preprocessor_definitions", QStringLiteral("GREETING=\"hello world\";PLACE=\"two words\""));
        set(app, "linker_pre_build_command", QStringLiteral("touch ") + path(QStringLiteral("marks/prelink")));
        set(app, "post_build_command", QStringLiteral("touch ") + path(QStringLiteral("marks/postbuild")));
        // Asked for before saving and returned only if the save succeeds, so a name that is not
        // empty stands for a stored solution.
        const QString fileName = m_system->solutionFileName();
        if (!m_system->saveSolution(solution, false))
            return QString();
        return fileName;
    }

    // Looks the project up by name each time, because the elements made in createSolution() belong
    // to the solution that initTestCase() closes.
    ProjectElement *project(const QString &name) const { return m_system->solution()->findProject(name); }

    QString runProgram() const
    {
        QProcess program;
        program.start(m_directory.filePath(QStringLiteral("app/out/app")), QStringList());
        // Also false when the program could not be started. The placeholder matches none of the
        // expected outputs, so either case fails the caller's comparison.
        if (!program.waitForFinished(10000))
            return QStringLiteral("<did not finish>");
        return QString::fromUtf8(program.readAllStandardOutput());
    }

    // The objects whose dependency files name the header.
    QStringList objectsIncluding(const QString &header) const
    {
        QStringList objects;
        // A plain search through the bytes of each .d file. The object's name comes from the
        // file's own: app/obj/main.d loses its last two characters and becomes app/obj/main.o. The
        // answer is sorted, as filesBelow() is.
        for (const QString &file : filesBelow(m_directory.path())) {
            if (!file.endsWith(QLatin1String(".d")))
                continue;
            QFile dependencies(path(file));
            if (dependencies.open(QIODevice::ReadOnly) && dependencies.readAll().contains(header.toUtf8()))
                objects.append(file.chopped(2) + QStringLiteral(".o"));
        }
        return objects;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!testrequire::requirePrograms(tools))
            return;
        QVERIFY(m_directory.isValid());
        // The sources are on disk before the solution is made, at the paths its projects name.
        for (const auto &source : sources)
            QVERIFY(writeFile(path(QLatin1String(source[0])), source[1]));
        // The pre-link and post-build commands only run touch, which does not create directories,
        // so this one must exist before the first build.
        QVERIFY(QDir().mkpath(path(QStringLiteral("marks"))));
        m_system = std::make_unique<StandardProjectSystem>(&m_macros, QString(), QStringList(), false, QString());
        const QString fileName = createSolution();
        QVERIFY(!fileName.isEmpty());
        QVERIFY(QFileInfo(fileName).isFile());
        // The build works on what was stored.
        m_system->closeSolution();
        // Reads the saved file back in. The two lookups after it show that both projects came
        // through the round trip.
        m_system->expandTemplatedProjects(fileName, nullptr, nullptr, nullptr, false);
        QVERIFY(project(QStringLiteral("app")));
        QVERIFY(project(QStringLiteral("lib")));
        // What building the tree logged is no change since the outputs.
        m_system->resetSolutionState();
    }

    void firstBuild()
    {
        // Taken once the sources and the solution file exist, so the difference after the build is
        // what the build alone made.
        const QStringList before = filesBelow(m_directory.path());
        // A single slot runs the commands one after another, which is what allows exact positions
        // in the log to be checked below.
        Build build(*m_system, 1);
        QCOMPARE(build.run(*m_system, m_system->solution(), 0), 1);
        // The 6 is TIMES, 3 from config.h, doubled by the library's twice(). "hello world" and
        // "two words" come from the quoted definitions, so their blanks and quotes must reach both
        // compilers unharmed.
        QCOMPARE(runProgram(), QStringLiteral("hello world 6\ngreetings from two words\n"));

        // The link: by the C++ command, objects in document order, then the
        // library, never the excluded file.
        const QList<PlainBuildLog::Command> &commands = build.log.commands();
        qsizetype link = -1;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            // Only a link command carries the map option, and it must be one whole argument with
            // $(MapPath) already expanded.
            if (commands.at(i).arguments.contains(QStringLiteral("-Wl,-Map=") + path(QStringLiteral("app/out/app.map"))))
                link = i;
        }
        // Keeps an index of -1 from reaching commands.at() when no link was found.
        QVERIFY(link >= 0);
        const QStringList &arguments = commands.at(link).arguments;
        QCOMPARE(QFileInfo(arguments.first()).fileName(), QStringLiteral("g++"));
        // The seven arguments after the program, in exact order. The objects stand as relative
        // names, while the output, the library and the map are absolute paths.
        QCOMPARE(arguments.mid(1, 7),
                 (QStringList{"-o", path(QStringLiteral("app/out/app")), "obj/main.o", "obj/greet.o", "obj/place.o",
                              path(QStringLiteral("lib/out/libtwice.a")),
                              "-Wl,-Map=" + path(QStringLiteral("app/out/app.map"))}));
        QVERIFY(!arguments.join(QLatin1Char(' ')).contains(QLatin1String("broken")));
        // The pre-link command before the link, the post-build command after it.
        QCOMPARE(build.programs().indexOf(QStringLiteral("touch")), link - 1);
        // Both extra commands are touch, so the first one in the log is the pre-link command and
        // the last one the post-build command, which must also end the whole build.
        QCOMPARE(build.programs().lastIndexOf(QStringLiteral("touch")), commands.size() - 1);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("marks/prelink"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("marks/postbuild"))));

        m_made = minus(filesBelow(m_directory.path()), before);
        // The marks are left out because cleaning does not delete them, and clean() compares the
        // deleted files with m_made exactly.
        m_made.removeAll(QStringLiteral("marks/prelink"));
        m_made.removeAll(QStringLiteral("marks/postbuild"));
        // Each project's dependency log and step log beside its objects.
        QCOMPARE(m_made, (QStringList{"app/obj/app.deplog", "app/obj/app.steplog", "app/obj/greet.d",
                                      "app/obj/greet.o", "app/obj/main.d", "app/obj/main.o", "app/obj/place.d",
                                      "app/obj/place.o", "app/out/app", "app/out/app.map", "lib/obj/lib.deplog",
                                      "lib/obj/lib.steplog", "lib/obj/twice.d", "lib/obj/twice.o",
                                      "lib/out/libtwice.a"}));
    }

    void editedHeader()
    {
        // The header written again, as an edit leaves it: dated after every
        // object (the file system's clock may take a moment to pass the
        // last one's time); what is rebuilt now is no older than it. The
        // outputs stay as the build left them.
        // The leading slash keeps the C++ library's c++config.h out.
        const QStringList including = objectsIncluding(QStringLiteral("/config.h"));
        // Of the sources only main.c includes config.h. This also proves that the search works
        // before the rebuild is judged by its answer.
        QCOMPARE(including, QStringList{QStringLiteral("app/obj/main.o")});
        // The first entry of sources is config.h. The same text is written back, so only the
        // file's time can cause the rebuild.
        const QString header = path(QLatin1String(sources[0][0]));
        const QByteArray text(sources[0][1]);
        // The latest time among all files the build made, logs and map included, and not just
        // among the objects.
        qint64 newest = 0;
        for (const QString &file : m_made)
            newest = std::max(newest, uncachedFileState(path(file)).modifiedNanoseconds);
        // QTRY_VERIFY evaluates its expression again until it holds or the time runs out, so the
        // header is rewritten on each try. The comparison is strict: an equal time would not show
        // an edit later than the outputs.
        QTRY_VERIFY(writeFile(header, text) && uncachedFileState(header).modifiedNanoseconds > newest);

        Build build(*m_system, 1);
        QCOMPARE(build.run(*m_system, m_system->solution(), 0), 1);
        QStringList compiled;
        bool linked = false;
        for (const PlainBuildLog::Command &command : build.log.commands()) {
            // The target follows -o. Taken relative to the temporary directory it reads
            // app/obj/main.o, the form in which objectsIncluding() answers.
            const qsizetype output = command.arguments.indexOf(QStringLiteral("-o"));
            if (command.arguments.contains(QStringLiteral("-c")) && output > 0)
                compiled.append(QDir(m_directory.path()).relativeFilePath(command.arguments.at(output + 1)));
            // "rcs" occurs only in the archive command. twice.c does not include config.h, so the
            // library has to stay as it is.
            if (command.arguments.contains(QStringLiteral("rcs")))
                QFAIL("the library was archived again");
            if (command.arguments.join(QLatin1Char(' ')).contains(QLatin1String("-Wl,-Map=")))
                linked = true;
        }
        // Exactly the objects that name the header, no more and no fewer; the new main.o must then
        // lead to a new link.
        QCOMPARE(compiled, including);
        QVERIFY(linked);
    }

    void nothingToDo()
    {
        // Follows directly on the build in editedHeader(). An empty log means that the pre-link
        // and post-build commands are not run either.
        Build build(*m_system, 1);
        QCOMPARE(build.run(*m_system, m_system->solution(), 0), 0);
        QCOMPARE(build.log.commands().size(), 0);
    }

    void clean()
    {
        const QStringList before = filesBelow(m_directory.path());
        Build build(*m_system, 1);
        build.run(*m_system, m_system->solution(), BuildFlag::Clean | BuildFlag::Rebuild | BuildFlag::NoBuild);
        // The snapshots are the other way round here, giving the deleted files. A deleted source
        // or mark would appear as an extra name, an output left behind as a missing one.
        QCOMPARE(minus(before, filesBelow(m_directory.path())), m_made);
    }

    void parallelRebuild()
    {
        // The tree has just been cleaned, so the difference must be the full m_made again. The
        // marks from earlier builds are already in this snapshot.
        const QStringList before = filesBelow(m_directory.path());
        Build build(*m_system, 4);
        QCOMPARE(build.run(*m_system, m_system->solution(), BuildFlag::Rebuild), 1);
        QCOMPARE(minus(filesBelow(m_directory.path()), before), m_made);
        QCOMPARE(runProgram(), QStringLiteral("hello world 6\ngreetings from two words\n"));
        // The library's archive ends before the program's link starts: the
        // archive started first and the library is no newer than the program.
        const QStringList programs = build.programs();
        // A missing ar would give -1, which is also less than link, so its presence is checked
        // before its position.
        QVERIFY(programs.indexOf(QStringLiteral("ar")) >= 0);
        qsizetype link = -1;
        for (qsizetype i = 0; i < build.log.commands().size(); ++i) {
            if (build.log.commands().at(i).arguments.join(QLatin1Char(' ')).contains(QLatin1String("-Wl,-Map=")))
                link = i;
        }
        QVERIFY(programs.indexOf(QStringLiteral("ar")) < link);
        // Equal times are accepted, as a file system may store both within one tick of its clock.
        QVERIFY(QFileInfo(path(QStringLiteral("lib/out/libtwice.a"))).lastModified()
                <= QFileInfo(path(QStringLiteral("app/out/app"))).lastModified());
    }

    // The solution exported as a makefile, run by make from another
    // directory after a clean, makes the same files and the same program,
    // and a second make finds everything up to date.
    void exportedMakefile()
    {
        // Only this test needs make, so it is asked for here and not among the tools of the whole
        // suite.
        const QString make = testrequire::requireProgram(QStringLiteral("make"), QStringLiteral("make"));
        if (make.isEmpty())
            return;
        // The exporter stands in for both the builder and the idler of an ordinary build, and its
        // lines() then give the makefile's rules.
        ExportBuilder exporter(m_system.get(), nullptr);
        Builder *exportSlot[1] = {&exporter};
        // Rebuild is needed because parallelRebuild() left everything up to date, and a plain
        // build would find no steps to export.
        QCOMPARE(m_system->build(m_system->solution(), common, 1, exportSlot, &exporter,
                                 BuildFlag::Rebuild | BuildFlag::Quiet | BuildFlag::CreateBuildDirectories, true,
                                 false),
                 1);
        QStringList text{QStringLiteral("all: \\")};
        for (const char *name : {"lib", "app"}) {
            text.append(QStringLiteral("  ")
                        + makefiletext::prerequisite(m_system->outputFilePath(project(QLatin1String(name)), common, 1))
                        + QStringLiteral(" \\"));
        }
        // Each prerequisite line ends in a backslash, the last one too, so this empty line ends
        // the rule for "all" before the exported rules begin.
        text.append(QString());
        const QString makefile = path(QStringLiteral("marks/demo.mak"));
        QVERIFY(writeFile(makefile, (text + exporter.lines()).join(QLatin1Char('\n')).toUtf8() + '\n'));

        // Taken after the makefile is written and before the clean, so it holds the makefile, the
        // sources and all outputs.
        const QStringList before = filesBelow(m_directory.path());
        Build cleaning(*m_system, 1);
        cleaning.run(*m_system, m_system->solution(), BuildFlag::Clean | BuildFlag::Rebuild | BuildFlag::NoBuild);
        QCOMPARE(minus(before, filesBelow(m_directory.path())), m_made);

        // Answers make's exit code, or a negative number that no comparison with 0 accepts: -2 if
        // make did not start or finish in time, -1 if it crashed. Text on the error channel is
        // passed on as a warning and does not fail the test by itself.
        const auto runMake = [&](const QStringList &options) {
            QProcess process;
            process.setWorkingDirectory(path(QStringLiteral("marks")));
            process.start(make, options + QStringList{QStringLiteral("-f"), makefile});
            if (!process.waitForFinished(120000))
                return -2;
            if (process.exitStatus() != QProcess::NormalExit)
                return -1;
            const QByteArray errors = process.readAllStandardError();
            if (!errors.isEmpty())
                qWarning("%s", errors.constData());
            return process.exitCode();
        };
        QCOMPARE(runMake({}), 0);
        // Make may leave nothing behind that the project system's own build had not made.
        QCOMPARE(minus(filesBelow(m_directory.path()), before), QStringList());
        // Only the IDE's own dependency and step logs are not remade: make
        // reads the compiler's dependency files itself and compares times.
        const QStringList logs = m_made.filter(QRegularExpression(QStringLiteral("\\.(deplog|steplog)$")));
        // Two projects with a dependency log and a step log each.
        QCOMPARE(logs.size(), 4);
        QCOMPARE(minus(before, filesBelow(m_directory.path())), logs);
        QCOMPARE(runProgram(), QStringLiteral("hello world 6\ngreetings from two words\n"));
        // With -q make runs no commands and exits with 0 only if its targets are up to date.
        QCOMPARE(runMake({QStringLiteral("-q")}), 0);
    }

private:
    // What a full build makes, relative to the temporary directory and sorted. firstBuild() sets
    // it and the later tests compare with it.
    QStringList m_made;
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_endtoend.moc"

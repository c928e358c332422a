// Real compiles through the step runner: host projects built with gcc/g++
// and with clang-16, an element built with arm-none-eabi-gcc, listings,
// dependency files, the preprocess step and the syntax check, C++ modules
// scanned with clang-scan-deps-16 and compiled by g++, a precompiled header,
// and compilation databases whose every command runs again as written.

#include "project/buildflag.h"
#include "project/plainbuildlog.h"
#include "project/projectelement.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/project/installationtree.h"
#include "realtools.h"
#include "tests/project/waitingbuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Property writes, builds and the compile database in these tests name this one configuration, so
// what set() stores belongs to the configuration that is then built.
const QString common = QStringLiteral("Common");

// Each row pairs a program with the package that carries it, for example clang-scan-deps-16 with
// clang-tools-16. The table has to cover what the tests start by name from the search path
// (readelf, python3) as well as what initTestCase() links into the tool directory.
constexpr Tool tools[] = {
    {"gcc", "gcc"},
    {"g++", "g++"},
    {"objdump", "binutils"},
    {"readelf", "binutils"},
    {"clang-16", "clang-16"},
    {"clang++-16", "clang-16"},
    {"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
    {"arm-none-eabi-objdump", "binutils-arm-none-eabi"},
    {"clang-scan-deps-16", "clang-tools-16"},
    {"python3", "python3"},
};

} // namespace

// Drives real compilers through one project system and one solution that initTestCase() sets up
// and the tests share. A test writes its sources and settings with addProject(), clears the build
// state, runs a build or a single step, and then judges the result by the files left on disk and
// by the commands and output kept in a PlainBuildLog. Projects stay in the solution from test to
// test, so each data row needs a project name of its own, which is also its directory.
class tst_HostCompile : public QObject
{
    Q_OBJECT

private:
    InstallationTree m_installation;
    QTemporaryDir m_directory;
    // Declared before m_system, which is constructed with its address: members are destroyed in
    // reverse order, so the table outlives the system that points to it.
    MacroTable m_macros;
    // Stays null until initTestCase() has found the programs and built the tool links, so the
    // helpers below may be called only after that.
    std::unique_ptr<GCCHostProjectSystem> m_system;
    // Absolute path of a directory of symbolic links to the real tools. addProject() gives it to
    // each project as its tool chain directory, so the versioned clang programs can be found under
    // unversioned names.
    QString m_toolDirectory;
    bool m_ready = false;

    // Only joins the name to the temporary directory. Nothing has to exist there, which lets the
    // tests ask for files that must be absent. The name has to be relative, as in
    // "gcc/obj/main.o".
    QString path(const QString &name) const { return m_directory.filePath(name); }

    // Looks the property up by its key and stores the value for the Common configuration. It works
    // on a project as well as on a single file element, which is how one file gets a listing or
    // extra options of its own.
    void set(ProjectElement *element, const char *key, const QString &value)
    {
        m_system->setPropertyValue(element, m_system->findPropertyClass(QLatin1String(key)), common, value);
    }

    // Adds the file to the project tree only; its text has to be written separately. The parent
    // takes over the element, so the returned pointer is borrowed and must not be deleted.
    ProjectElement *addFile(ProjectElement *parent, const QString &name)
    {
        auto file = m_system->createElement(QStringLiteral("file"));
        file->setFileName(name);
        return parent->appendChild(std::move(file));
    }

    // A project in <directory>/<name> of the files (name, text), with
    // objects in obj/ and quiet compiles.
    ProjectElement *addProject(const QString &name, const QList<std::pair<QString, QByteArray>> &files)
    {
        // The name serves twice, as the project's name in the solution and as its directory below
        // the temporary one. Two calls with the same name would therefore share sources and
        // objects.
        ProjectElement *project = m_system->newProject(m_system->solution(), name, path(name),
                                                       QStringLiteral("Executable"));
        if (!project)
            return nullptr;
        // The directory as an absolute path, whatever the solution's own is.
        m_system->setElementProperty(project->configuration(common), QStringLiteral("project_directory"), path(name));
        // Comes straight after the directory is written to the configuration element, so that
        // paths worked out before that change are not used with the settings below.
        m_system->invalidateProjectPaths(project);
        set(project, "build_intermediate_directory", QStringLiteral("obj"));
        set(project, "build_object_file_name", QStringLiteral("obj/$(InputName).o"));
        set(project, "build_quietly", QStringLiteral("Yes"));
        set(project, "build_toolchain_directory", m_toolDirectory);
        // The order of the list becomes the order in the tree. modules() and precompiledHeader()
        // rely on this to put a file ahead of the one it depends on.
        for (const auto &[fileName, text] : files) {
            // A file name may hold a subdirectory: project "gcc" and file "inc/config.h" give
            // gcc/inc/config.h. When a write fails the caller gets null, but the project already
            // made stays in the solution.
            if (!writeFile(path(name + QLatin1Char('/') + fileName), text))
                return nullptr;
            addFile(project, fileName);
        }
        return project;
    }

    // Rebuilds the element with a single builder, so commands run one after another and the log
    // lists them in the order they were planned; the order checks in modules() and
    // precompiledHeader() depend on that. Callers ignore the returned value and ask
    // isBuildFailed() instead, so they must call resetBuildState() first, or a failure from an
    // earlier test would still count.
    int build(ProjectElement *element, PlainBuildLog &log)
    {
        // Declared before the builder, which keeps its address, so it is also destroyed after it.
        // Both live only until build() returns.
        StudioIdler idler(m_system.get(), &log, false);
        StudioBuilder builder(1, m_system.get(), &log, &idler, 0);
        // The number of slots must match the count of 1 passed to build() on the next line.
        Builder *slots[] = {&builder};
        return m_system->build(element, common, 1, slots, &idler, BuildFlag::Rebuild, true, false);
    }

    // The machine field of `readelf -h`.
    static QString machine(const QString &file)
    {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-h"), file});
        // This is also false when readelf could not be started. The helper then answers a text in
        // angle brackets instead of an empty string, so the failed comparison shows the reason.
        if (!readelf.waitForFinished(30000))
            return QStringLiteral("<readelf did not finish>");
        // The wanted line is indented and padded, as in "  Machine:      Advanced Micro Devices
        // X86-64". Trimming finds it in spite of the indent, and cutting after the first colon and
        // trimming again leaves "Advanced Micro Devices X86-64".
        for (const QByteArray &line : readelf.readAllStandardOutput().split('\n')) {
            if (line.trimmed().startsWith("Machine:"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
        }
        return QStringLiteral("<no machine>");
    }

    // Runs every entry of the database again in its directory, after
    // removing its output; answers what went wrong, or nothing.
    static QString rerunDatabase(const QString &database)
    {
        // Python starts each command from its argument list with no shell between, so an argument
        // that was split or quoted wrongly in the database reaches the compiler that way and
        // fails. Deleting the output first keeps an object left from the build from passing as a
        // new one. The output is looked for from the test's own working directory while the
        // command runs in the entry's directory, so the check holds for absolute output paths.
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, os, subprocess, sys\n"
                                     "entries = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                                     "assert entries, 'no entries'\n"
                                     "for e in entries:\n"
                                     "    if os.path.exists(e['output']): os.remove(e['output'])\n"
                                     "    r = subprocess.run(e['arguments'], cwd=e['directory'])\n"
                                     "    assert r.returncode == 0, e['file']\n"
                                     "    assert os.path.exists(e['output']), e['output']\n"
                                     "print(len(entries))\n"),
                      database});
        // The limit covers the whole database, not a single command.
        if (!python.waitForFinished(120000))
            return QStringLiteral("python3 did not finish");
        // A failed assert ends Python with a nonzero exit code and a traceback on standard error,
        // which names the file or output concerned and becomes the answer. The count printed on
        // success is not read.
        if (python.exitCode() != 0)
            return QString::fromUtf8(python.readAllStandardError());
        return QString();
    }

private Q_SLOTS:
    void initTestCase();
    void compiles_data();
    void compiles();
    void preprocess();
    void syntaxCheck_data();
    void syntaxCheck();
    void modules();
    void precompiledHeader();
};

// Runs once before the other tests. The order matters: the programs must be known to exist before
// they are linked, and the links and the StudioDir macro must be in place before the project
// system is used.
void tst_HostCompile::initTestCase()
{
    const QString missing = testrequire::missingPrograms(tools);
    // With a program missing, the setup ends here and m_system is left null. The text lists what
    // has to be installed.
    if (!testrequire::require(missing.isEmpty(), missing))
        return;
    QVERIFY(m_installation.isValid());
    QVERIFY(m_directory.isValid());
    // The tools of the projects, by the names the tool macros give them.
    m_toolDirectory = path(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(m_toolDirectory));
    // Left is the name inside the tool directory, right the program searched for. "clang" leads to
    // clang-16, while the arm tools keep their prefix because a project selects them with
    // gcc_prefix.
    const std::pair<const char *, const char *> links[] = {
        {"gcc", "gcc"},         {"g++", "g++"},
        {"objdump", "objdump"}, {"clang", "clang-16"},
        {"clang++", "clang++-16"}, {"arm-none-eabi-gcc", "arm-none-eabi-gcc"},
        {"arm-none-eabi-objdump", "arm-none-eabi-objdump"},
    };
    for (const auto &[name, program] : links)
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QLatin1String(program)),
                            m_toolDirectory + QLatin1Char('/') + QLatin1String(name)));
    // The module scanner is the installation's llvm/bin/clang-scan-deps:
    // the installation's llvm is the one clang-16 belongs to.
    const QString clang = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("clang-16"))).canonicalFilePath();
    const QString llvm = QFileInfo(QFileInfo(clang).path()).path();
    // Stops here with the directory in the message; otherwise a missing scanner would first show
    // up as a failed build in modules().
    QVERIFY2(QFileInfo::exists(llvm + QStringLiteral("/bin/clang-scan-deps")), qPrintable(llvm));
    QVERIFY(m_installation.addLinkAt(QStringLiteral("llvm"), llvm));

    m_macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
    // Takes the tool directory as the macro $(GCCDIR), not as a fixed path, so the directory each
    // project sets for itself can decide which compiler runs.
    m_system = std::make_unique<GCCHostProjectSystem>(&m_macros, QString(), QString(), QStringList(),
                                                      QStringLiteral("$(GCCDIR)"), false, false, true, false, false,
                                                      true);
    QVERIFY(m_system->newSolution(QStringLiteral("compiles"), m_directory.path(), 0));
    m_ready = true;
}

void tst_HostCompile::compiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("settings"); // "key=value" on the project
    // False for the arm row, because the tool directory holds arm-none-eabi-gcc but no arm C++
    // compiler.
    QTest::addColumn<bool>("withCpp");
    QTest::addColumn<QString>("expectedMachine");

    // The text is what readelf prints for x86-64, so the two host rows expect the tests to run on
    // such a machine.
    QTest::newRow("gcc") << "gcc" << QStringList{} << true << "Advanced Micro Devices X86-64";
    QTest::newRow("clang") << "clang" << QStringList{"use_clang_not_gcc=Yes"} << true
                           << "Advanced Micro Devices X86-64";
    // The project links too: newlib's stubs stand in for a system.
    QTest::newRow("arm-none-eabi-gcc") << "arm"
                                       << QStringList{"gcc_prefix=arm-none-eabi-",
                                                      "linker_additional_options=--specs=nosys.specs"}
                                       << false << "ARM";
}

// Builds a small program from C, C++ or a second C file, and assembly, then checks the objects,
// the dependency file, the listing, how one odd argument was passed on, and finally the compile
// database.
void tst_HostCompile::compiles()
{
    QFETCH(QString, name);
    QFETCH(QStringList, settings);
    QFETCH(bool, withCpp);
    QFETCH(QString, expectedMachine);

    // Each source needs something from the settings or tools: main.c finds config.h only through
    // the include directory set below, start.S needs the preprocessor to turn VALUE into 42, and
    // extern "C" lets main.c link to the C++ version of twice(). The program would return twice(3)
    // - 6, which is 0.
    QList<std::pair<QString, QByteArray>> files{
        {"inc/config.h", "#define TIMES 3\n"},
        {"main.c", "#include \"config.h\"\nint twice(int v);\nint main(void) { return twice(TIMES) - 6; }\n"},
        {"start.S", "#define VALUE 42\n.data\n.globl value\nvalue: .long VALUE\n"},
    };
    if (withCpp)
        files.append({QStringLiteral("twice.cpp"), QByteArray("extern \"C\" int twice(int v) { return v * 2; }\n")});
    else
        files.append({QStringLiteral("twice.c"), QByteArray("int twice(int v) { return v * 2; }\n")});
    ProjectElement *project = addProject(name, files);
    QVERIFY(project);
    for (const QString &setting : settings) {
        // Splits at the first equals sign only, since values may contain more:
        // "linker_additional_options=--specs=nosys.specs" gives the key linker_additional_options
        // and the value --specs=nosys.specs.
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        m_system->setPropertyValue(project, m_system->findPropertyClass(setting.left(equals)), common,
                                   setting.mid(equals + 1));
    }
    set(project, "c_user_include_directories", QStringLiteral("inc"));
    set(project, "build_generate_dependency_file", QStringLiteral("User Header Files Only"));
    // The children of a project are walked by name because main.c is not the first file added. The
    // loop ends with null if it is not there, which the check after it reports.
    ProjectElement *main = m_system->solution()->findProject(name)->firstChildElement();
    while (main && main->fileName() != QLatin1String("main.c"))
        main = main->nextSiblingElement();
    QVERIFY(main);
    set(main, "asm_generate_listing_file", QStringLiteral("Yes"));
    // A redirection word is an argument like any other: here one the
    // compiler hands to a linker it does not run.
    set(main, "c_additional_options", QStringLiteral("-Xlinker;>x"));

    PlainBuildLog log;
    m_system->resetBuildState();
    build(project, log);
    QVERIFY2(!m_system->isBuildFailed(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    // The object name comes from $(InputName), without the extension, so twice.o is expected from
    // both twice.cpp and twice.c.
    const QStringList objects{"main.o", "start.o", "twice.o"};
    for (const QString &object : objects) {
        const QString file = path(name + QStringLiteral("/obj/") + object);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // The object existing is not enough: the machine shows that the compiler chosen by the
        // row's settings made it.
        QCOMPARE(machine(file), expectedMachine);
    }
    // main.c names the header only as "config.h", so the directory in front shows that the
    // dependency file holds the path it was found at.
    QVERIFY(readFile(path(name + QStringLiteral("/obj/main.d"))).contains("inc/config.h"));
    // "<main>:" is how objdump labels the start of a function, so finding it shows the listing is
    // a real disassembly of main.o.
    const QByteArray listing = readFile(path(name + QStringLiteral("/obj/main.lst")));
    QVERIFY2(listing.contains("<main>:"), listing.constData());
    // One command carrying ">x" as a whole argument is enough. The two checks that follow make
    // sure it was not taken as a redirection, which would have left a file in the project
    // directory.
    bool passed = false;
    for (const PlainBuildLog::Command &command : log.commands())
        passed = passed || command.arguments.contains(QStringLiteral(">x"));
    QVERIFY(passed);
    QVERIFY(!QFileInfo::exists(path(name + QStringLiteral("/x"))));
    QVERIFY(!QFileInfo::exists(path(name + QStringLiteral("/>x"))));

    // The database of the built project: each command runs again as written.
    const QString database = path(name + QStringLiteral("/compile_commands.json"));
    // Comes after the checks on the objects, because rerunDatabase() deletes each output before
    // making it again.
    QVERIFY(m_system->writeCompileCommandsFile(database, common, project, false));
    const QString problem = rerunDatabase(database);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_HostCompile::preprocess()
{
    // The source does not define PROJECT_VALUE, so 4242 can appear in the output only if the
    // project's definitions reach the preprocessor.
    ProjectElement *project = addProject(
        QStringLiteral("pp"), {{"main.c", "int value = PROJECT_VALUE;\n"}});
    QVERIFY(project);
    set(project, "c_preprocessor_definitions", QStringLiteral("PROJECT_VALUE=4242"));
    // Children that are not files are passed over; the project has a single file, so the first one
    // found is main.c.
    ProjectElement *main = project->firstChildElement();
    while (main && !main->isKind(ProjectElement::File))
        main = main->nextSiblingElement();
    QVERIFY(main);

    PlainBuildLog log;
    WaitingBuilder builder(m_system.get(), &log, common, 60000);
    m_system->resetBuildState();
    // With mode 0 and an empty output name the system chooses the place itself: main.c becomes
    // main_PP.c in the intermediate directory obj.
    const QString output = m_system->preprocessFile(main, common, 0, QString(), &builder);
    QCOMPARE(output, path(QStringLiteral("pp/obj/main_PP.c")));
    QVERIFY(readFile(output).contains("int value = 4242;"));
    // Mode 1 lists the macro definitions instead of the preprocessed text, here into a file the
    // caller names.
    const QString macros = m_system->preprocessFile(main, common, 1, path(QStringLiteral("pp/macros.txt")), &builder);
    QVERIFY(readFile(macros).contains("#define PROJECT_VALUE 4242\n"));
    // The build state was reset once, before both runs, so this catches a failure in either.
    QVERIFY2(!m_system->isBuildFailed(), qPrintable(log.lines().join(QLatin1Char('\n'))));
}

void tst_HostCompile::syntaxCheck_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("failed");

    QTest::newRow("good c") << "good.c" << QByteArray("int f(void) { return 1; }\n") << false;
    QTest::newRow("broken c") << "broken.c" << QByteArray("int f(void) { return }\n") << true;
    // A template is an error in C, so this row passes only if the extension makes the check use
    // C++.
    QTest::newRow("good c++") << "good.cpp" << QByteArray("template <class T> T f(T t) { return t; }\n") << false;
    QTest::newRow("broken c++") << "broken.cpp" << QByteArray("class { int }\n") << true;
}

void tst_HostCompile::syntaxCheck()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, text);
    QFETCH(bool, failed);

    // The row's name goes into the project name, which keeps the rows apart and also gives
    // directories with blanks and plus signs, such as "syntax good c++".
    ProjectElement *project = addProject(QStringLiteral("syntax ") + QString::fromLatin1(QTest::currentDataTag()),
                                         {{fileName, text}});
    QVERIFY(project);
    ProjectElement *file = project->firstChildElement();
    while (file && !file->isKind(ProjectElement::File))
        file = file->nextSiblingElement();
    QVERIFY(file);
    PlainBuildLog log;
    WaitingBuilder builder(m_system.get(), &log, common, 60000);
    m_system->resetBuildState();
    QVERIFY(m_system->canCheckSyntax(file, common));
    m_system->checkSyntax(file, common, &builder);
    // Compares instead of just requiring success: a broken file must set the failed state and a
    // good one must leave it clear.
    QVERIFY2(m_system->isBuildFailed() == failed, qPrintable(log.lines().join(QLatin1Char('\n'))));
    // value(0) gives null for an empty log, so a step that was never logged ends in the next check
    // and not in a read past the end.
    const PlainBuildLog::Entry *step = log.entries().value(0);
    QVERIFY(step);
    // Only the first three words are compared, for example "Checking Syntax good.c"; whatever
    // follows them in the step's title is left open.
    QCOMPARE(step->text.section(QLatin1Char(' '), 0, 2), "Checking Syntax " + fileName);
    QCOMPARE(step->terminated, failed);
    // Nothing but the check: no object file anywhere.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("syntax %1/obj").arg(QString::fromLatin1(QTest::currentDataTag())))));
}

void tst_HostCompile::modules()
{
    // The importing file comes first in the tree: the planner must put the
    // interface before it.
    ProjectElement *project = addProject(
        QStringLiteral("modules"),
        {{"main.cpp", "import hello;\nint main() { return answer() - 42; }\n"},
         {"hello.cpp", "export module hello;\nexport int answer() { return 42; }\n"}});
    QVERIFY(project);
    set(project, "gcc_enable_modules", QStringLiteral("Yes"));
    set(project, "gcc_cplusplus_language_standard", QStringLiteral("c++20"));
    set(project, "build_generate_dependency_file", QStringLiteral("No"));

    PlainBuildLog log;
    m_system->resetBuildState();
    build(project, log);
    QVERIFY2(!m_system->isBuildFailed(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("modules/obj/hello.o"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("modules/obj/main.o"))));
    // The compiled interface of the module, which g++ must have written before it can compile the
    // import in main.cpp.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("modules/obj/hello.gcm"))));
    QStringList compiled;
    for (const PlainBuildLog::Command &command : log.commands()) {
        // Only compiles carry -fmodules-ts, which leaves out the scanner runs. The source stands
        // right before -o, so "hello.cpp -o obj/hello.o" yields hello.cpp; a change in that
        // argument order would break this lookup.
        if (command.arguments.contains(QStringLiteral("-fmodules-ts")))
            compiled.append(command.arguments.at(command.arguments.indexOf(QStringLiteral("-o")) - 1));
    }
    // The reverse of the tree order, so the order must come from the scanned dependencies.
    QCOMPARE(compiled, (QStringList{"hello.cpp", "main.cpp"}));
    // The map g++ reads to find modules: a root line, then one line for each import with its
    // compiled file. main.cpp imports only hello, so there is one such line.
    QCOMPARE(readFile(path(QStringLiteral("modules/obj/main.modmap"))),
             QByteArray("$root .\nhello obj/hello.gcm\n"));
}

void tst_HostCompile::precompiledHeader()
{
    // The header is last in the tree: the planner must compile it first.
    ProjectElement *project = addProject(
        QStringLiteral("pch"), {{"main.c", "int main(void) { return PCH_VALUE - 7; }\n"},
                                {"pch.h", "#define PCH_VALUE 7\n"}});
    QVERIFY(project);
    set(project, "gcc_enable_precompiled_header", QStringLiteral("Yes"));
    set(project, "c_additional_options", QStringLiteral("-H"));
    // The project property turns the use of precompiled headers on; the property on this element
    // says which file is the header, so both have to be set.
    ProjectElement *header = project->firstChildElement();
    while (header && header->fileName() != QLatin1String("pch.h"))
        header = header->nextSiblingElement();
    QVERIFY(header);
    set(header, "gcc_precompiled_header", QStringLiteral("Yes"));

    PlainBuildLog log;
    m_system->resetBuildState();
    build(project, log);
    QVERIFY2(!m_system->isBuildFailed(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    // The result lies beside pch.h and not in obj, because gcc looks for a .gch file next to the
    // header it stands for.
    QVERIFY(QFileInfo::exists(path(QStringLiteral("pch/pch.h.gch"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("pch/obj/main.o"))));
    QStringList compiled;
    for (const PlainBuildLog::Command &command : log.commands()) {
        // The link that follows is no compile.
        if (!command.arguments.contains(QStringLiteral("-c")))
            continue;
        // The two compiles are told apart by a flag: the one that uses the header has
        // -Winvalid-pch, the one that makes it does not. That works only because the project has
        // just these two files.
        compiled.append(command.arguments.contains(QStringLiteral("-Winvalid-pch")) ? QStringLiteral("main.c")
                                                                                      : QStringLiteral("pch.h"));
    }
    QCOMPARE(compiled, (QStringList{"pch.h", "main.c"}));
    // gcc's -H marks a precompiled header it used with '!'.
    bool used = false;
    // Both files existing and the right order would not show that the header was used, since gcc
    // can reject a precompiled header and read the plain one; it marks a rejected one with 'x'.
    for (const PlainBuildLog::Entry *entry : log.entries()) {
        if (entry->kind == PlainBuildLog::Entry::Output && entry->text.startsWith(QLatin1String("! "))
            && entry->text.endsWith(QLatin1String("pch.h.gch")))
            used = true;
    }
    QVERIFY(used);
}

// Needs no display, but still creates the core application object.
QTEST_GUILESS_MAIN(tst_HostCompile)
#include "tst_hostcompile.moc"

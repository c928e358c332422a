// Real links and archives through the step runner: host programs linked
// with gcc, g++ and clang-16 that run, archives listed with ar, inputs whose
// paths hold a space, a double quote and a backslash passed through indirect
// files, a whole-archive input, and a cross link with a generated linker
// script checked with the arm-none-eabi binutils.

#include "project/buildflag.h"
#include "project/plainbuildlog.h"
#include "project/projectelement.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/project/installationtree.h"
#include "realtools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Settings, builds and output paths all use this one configuration name; a value set under another
// would not be the one built.
const QString common = QStringLiteral("Common");

// initTestCase() looks these up before anything is built. Clang is asked for under its versioned
// name and linked there to the plain one.
constexpr Tool tools[] = {
    {"gcc", "gcc"},
    {"g++", "g++"},
    {"ar", "binutils"},
    {"ranlib", "binutils"},
    {"nm", "binutils"},
    {"clang-16", "clang-16"},
    {"clang++-16", "clang-16"},
    {"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
    {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
    {"arm-none-eabi-objcopy", "binutils-arm-none-eabi"},
    {"arm-none-eabi-nm", "binutils-arm-none-eabi"},
    {"arm-none-eabi-strip", "binutils-arm-none-eabi"},
};

struct Run
{
    // Stays -1 when the program could not start, crashed or ran too long, so a comparison with 0
    // fails in those cases too.
    int status = -1;
    QByteArray output;
};

// Blocks until the program ends and keeps its standard output only. The arguments go to the
// program without a shell, so names with spaces, quotes or backslashes need no quoting.
Run run(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    // waitForFinished() also answers false when the program did not start. The limit is 60000 ms,
    // and a process still running then is killed as the QProcess is destroyed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// The GCC project system as the cross tool chain constructs it, for tests.
class CrossGccSystem : public GCCProjectSystem
{
public:
    // Only the macro table varies. The projects built with this system set
    // build_toolchain_directory to /usr/bin through crossSettings, where the cross tools are
    // expected.
    explicit CrossGccSystem(MacroTable *macros)
        : GCCProjectSystem(macros, QString(), QStringLiteral(".elf"), QStringList(),
                           QStringLiteral("$(StudioDir)/gcc/$(GCCTarget)/bin"), true, true, false, true, true, false,
                           QString())
    {
    }
};

using Files = QList<std::pair<QString, QByteArray>>;

} // namespace

// The two project systems are made once, in initTestCase(), and shared by the tests. Each test
// adds projects of its own under names not used elsewhere, because the name is also the directory
// below m_directory. The usual path is addProject(), setAll(), build(), outputOf() and then run()
// on the result.
class tst_LinkTools : public QObject
{
    Q_OBJECT

private:
    InstallationTree m_installation;
    QTemporaryDir m_directory;
    // Both systems are given a pointer to this table, so it is declared before them and destroyed
    // after them.
    MacroTable m_macros;
    std::unique_ptr<GCCHostProjectSystem> m_host;
    std::unique_ptr<CrossGccSystem> m_cross;
    // Holds links to the host tools under the plain names the host system asks for.
    QString m_toolDirectory;

    QString path(const QString &name) const { return m_directory.filePath(name); }

    static void set(GCCProjectSystem &system, ProjectElement *element, const QString &key, const QString &value)
    {
        system.setPropertyValue(element, system.findPropertyClass(key), common, value);
    }

    static void setAll(GCCProjectSystem &system, ProjectElement *element, const QStringList &settings)
    {
        for (const QString &setting : settings) {
            // Splitting at the first equals sign leaves later ones in the value:
            // c_additional_options=-mcpu=cortex-m4;-mthumb gives the value
            // -mcpu=cortex-m4;-mthumb. Each setting needs a sign, since left(-1) and mid(0) would
            // both give the whole text.
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            set(system, element, setting.left(equals), setting.mid(equals + 1));
        }
    }

    // A project of the type in <directory>/<name> with the files, objects in
    // obj/, quiet steps and no dependency files.
    ProjectElement *addProject(GCCProjectSystem &system, const QString &name, const QString &type, const Files &files)
    {
        // A null answer, here or after a file that could not be written, is left to the caller,
        // which checks it with QVERIFY.
        ProjectElement *project = system.newProject(system.solution(), name, path(name), type);
        if (!project)
            return nullptr;
        system.setElementProperty(project->configuration(common), QStringLiteral("project_directory"), path(name));
        // The directory changes after the project was created, so paths worked out before that
        // must not be used again.
        system.invalidateProjectPaths(project);
        // Objects are named after their source, so two files with the same base name in one
        // project would share an object. The archive listings, such as c.o and sp ace.o, rely on
        // this pattern.
        setAll(system, project,
               {"build_intermediate_directory=obj", "build_object_file_name=obj/$(InputName).o",
                "build_quietly=Yes", "build_generate_dependency_file=No", "build_output_directory=out"});
        // The text is written below the project's directory, while the element gets the name
        // relative to it. The order of the list becomes the order of the project's children, which
        // archiveMembers() depends on.
        for (const auto &[fileName, text] : files) {
            if (!writeFile(path(name + QLatin1Char('/') + fileName), text))
                return nullptr;
            auto file = system.createElement(QStringLiteral("file"));
            file->setFileName(fileName);
            // The project takes over ownership of the element.
            project->appendChild(std::move(file));
        }
        return project;
    }

    // Builds the element again from scratch; answers the log's text when the
    // build failed, an empty text when it succeeded.
    QString build(GCCProjectSystem &system, ProjectElement *element)
    {
        PlainBuildLog log;
        // The system outlives a single build, so state from the previous one is cleared before
        // isBuildFailed() is asked about this one.
        system.resetBuildState();
        StudioIdler idler(&system, &log, false);
        StudioBuilder builder(1, &system, &log, &idler, 0);
        // The array has one slot, matching the count of 1 passed to build().
        Builder *slots[] = {&builder};
        system.build(element, common, 1, slots, &idler, BuildFlag::Rebuild, true, false);
        if (!system.isBuildFailed())
            return QString();
        QStringList text = log.lines();
        for (const PlainBuildLog::Command &command : log.commands())
            text.append(command.arguments.join(QLatin1Char(' ')));
        // The closing line keeps the answer from being empty after a failure that logged nothing;
        // callers take an empty text for success.
        return text.join(QLatin1Char('\n')) + QStringLiteral("\n(build failed)");
    }

    QString outputOf(GCCProjectSystem &system, ProjectElement *project)
    {
        const QString output = system.outputFilePath(project, common, 0);
        // The programs that read the output do not run in the project's directory, so a relative
        // path is completed with it.
        return QFileInfo(output).isAbsolute() ? output : project->directory() + QLatin1Char('/') + output;
    }

private Q_SLOTS:
    void initTestCase();
    void hostPrograms_data();
    void hostPrograms();
    void archiveMembers();
    void awkwardPaths();
    void wholeArchive();
    void crossLink();
    void strips_data();
    void strips();
};

// Runs once, before the other tests, and leaves the shared directory, macros and systems ready.
// The tools and the macro are prepared before the systems are made.
void tst_LinkTools::initTestCase()
{
    const QString missing = testrequire::missingPrograms(tools);
    // With a program missing, the set-up ends here, before either system exists.
    if (!testrequire::require(missing.isEmpty(), missing))
        return;
    QVERIFY(m_installation.isValid());
    QVERIFY(m_directory.isValid());
    m_toolDirectory = path(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(m_toolDirectory));
    // The left name is the link and the right one the program it leads to. A single directory has
    // to offer each tool under its plain name, so clang-16 becomes clang.
    const std::pair<const char *, const char *> links[] = {
        {"gcc", "gcc"},           {"g++", "g++"},       {"ar", "ar"},         {"ranlib", "ranlib"},
        {"clang", "clang-16"},    {"clang++", "clang++-16"}, {"strip", "strip"}, {"objcopy", "objcopy"},
    };
    for (const auto &[name, program] : links)
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QLatin1String(program)),
                            m_toolDirectory + QLatin1Char('/') + QLatin1String(name)));
    // The installation's generator, and stand-ins for the tools whose
    // working is not asked: they log their arguments.
    QVERIFY(m_installation.addLink(QStringLiteral("mkld"), QStringLiteral(MKLD_PATH)));
    // The scripts append, so lines from different builds collect in one tools.log; crossLink()
    // therefore looks for its line and does not compare the whole file.
    for (const char *name : {"elfdwarfdump", "mksyms"})
        QVERIFY(m_installation.addScript(QLatin1String(name),
                                         "echo \"$0 $*\" >> \"" + path(QStringLiteral("tools.log")).toUtf8() + "\"\n"));

    // Makes $(StudioDir) lead to the test installation, which holds the generator and the logging
    // scripts.
    m_macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_host = std::make_unique<GCCHostProjectSystem>(&m_macros, QString(), QString(), QStringList(),
                                                    QStringLiteral("$(GCCDIR)"), false, false, true, false, false,
                                                    true);
    // The tool directory is set on the solution, not on each project; no host test sets it again.
    QVERIFY(m_host->newSolution(QStringLiteral("host"), path(QStringLiteral("host")), 0));
    set(*m_host, m_host->solution(), QStringLiteral("build_toolchain_directory"), m_toolDirectory);
    // This solution gets no tool directory; the cross projects bring it in crossSettings.
    m_cross = std::make_unique<CrossGccSystem>(&m_macros);
    QVERIFY(m_cross->newSolution(QStringLiteral("cross"), path(QStringLiteral("cross")), 0));
}

void tst_LinkTools::hostPrograms_data()
{
    // Also the project's name and directory, so it must differ from row to row.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("cpp");
    QTest::addColumn<QByteArray>("printed");

    QTest::newRow("C with gcc") << "c-gcc" << QStringList() << false << QByteArray("C says 42\n");
    QTest::newRow("C++ with g++") << "cpp-gcc" << QStringList() << true << QByteArray("C++ says 42\n");
    QTest::newRow("C with clang-16") << "c-clang" << QStringList{"use_clang_not_gcc=Yes"} << false
                                     << QByteArray("C says 42\n");
    // Combines clang, C++ and an indirect file, so the C++ driver has to read its objects from
    // that file.
    QTest::newRow("C++ with clang-16, indirect file")
        << "cpp-clang" << QStringList{"use_clang_not_gcc=Yes", "linker_use_indirect_files=Yes"} << true
        << QByteArray("C++ says 42\n");
}

void tst_LinkTools::hostPrograms()
{
    QFETCH(QString, name);
    QFETCH(QStringList, settings);
    QFETCH(bool, cpp);
    QFETCH(QByteArray, printed);

    // Stays a C file in the C++ rows too, so those links mix both languages. The extern "C" in
    // main.cpp is needed because the C object does not carry a mangled name.
    Files files{{"answer.c", "int answer(void) { return 42; }\n"}};
    if (cpp)
        files.append(std::pair<QString, QByteArray>{"main.cpp", "#include <iostream>\nextern \"C\" int answer(void);\n"
                                  "int main() { std::cout << \"C++ says \" << answer() << '\\n'; }\n"});
    else
        files.append(std::pair<QString, QByteArray>{"main.c", "#include <stdio.h>\nint answer(void);\n"
                                "int main(void) { printf(\"C says %d\\n\", answer()); return 0; }\n"});
    ProjectElement *project = addProject(*m_host, name, QStringLiteral("Executable"), files);
    QVERIFY(project);
    // Comes after addProject(), so a row's settings are added to the defaults made there.
    setAll(*m_host, project, settings);
    const QString failure = build(*m_host, project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const Run program = run(outputOf(*m_host, project), {});
    // Checked ahead of the output: a crash gives -1 here, not just a missing text.
    QCOMPARE(program.status, 0);
    QCOMPARE(program.output, printed);
}

// Members in the order of the project, and no stale member once a file has
// left the project.
void tst_LinkTools::archiveMembers()
{
    // The order c, a, b is not alphabetical, so an archive built from a sorted list would be
    // noticed.
    ProjectElement *project =
        addProject(*m_host, QStringLiteral("members"), QStringLiteral("Library"),
                   {{"c.c", "int c(void) { return 3; }\n"}, {"a.c", "int a(void) { return 1; }\n"},
                    {"b.c", "int b(void) { return 2; }\n"}});
    QVERIFY(project);
    QString failure = build(*m_host, project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString library = outputOf(*m_host, project);
    QCOMPARE(run(QStringLiteral("ar"), {"t", library}).output, QByteArray("c.o\na.o\nb.o\n"));

    ProjectElement *removed = project->firstChildElement();
    // Stops at the matching element or at the end of the children, where removed is null and the
    // check below fails before removeChild() is called.
    while (removed && removed->fileName() != QLatin1String("a.c"))
        removed = removed->nextSiblingElement();
    QVERIFY(removed);
    // Takes the file out of the project only; a.c remains on disk.
    project->removeChild(removed);
    failure = build(*m_host, project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // ar adds or replaces members but does not drop those left out of its input, so a.o would
    // still be listed if the second build had updated the old archive in place.
    QCOMPARE(run(QStringLiteral("ar"), {"t", library}).output, QByteArray("c.o\nb.o\n"));
}

// A space, a double quote and a backslash in the inputs' paths pass through
// the indirect files into the archive and into a working link.
void tst_LinkTools::awkwardPaths()
{
    // The names on disk are sp ace.c, q"uote.c and back\slash.c. In an indirect file a space
    // separates arguments, while quotes and backslashes are special to the reader, so each must be
    // escaped there to arrive as itself.
    const Files awkward{{"sp ace.c", "int space(void) { return 1; }\n"},
                        {"q\"uote.c", "int quote(void) { return 2; }\n"},
                        {"back\\slash.c", "int backslash(void) { return 3; }\n"}};
    // The project's name has a space as well, so its directory does too.
    ProjectElement *library = addProject(*m_host, QStringLiteral("awkward lib"), QStringLiteral("Library"), awkward);
    QVERIFY(library);
    set(*m_host, library, QStringLiteral("linker_use_indirect_files"), QStringLiteral("Yes"));
    QString failure = build(*m_host, library);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(run(QStringLiteral("ar"), {"t", outputOf(*m_host, library)}).output,
             QByteArray("sp ace.o\nq\"uote.o\nback\\slash.o\n"));

    // The same sources are compiled again in the program's own project; the library above is not
    // linked in.
    Files program = awkward;
    // The functions return 1, 2 and 3, so main() returns 1 + 2 + 3 - 6 = 0 only when the sum is
    // right.
    program.append(std::pair<QString, QByteArray>{"main.c", "int space(void); int quote(void); int backslash(void);\n"
                              "int main(void) { return space() + quote() + backslash() - 6; }\n"});
    ProjectElement *executable = addProject(*m_host, QStringLiteral("awkward app"), QStringLiteral("Executable"), program);
    QVERIFY(executable);
    setAll(*m_host, executable, {"linker_use_indirect_files=Yes", "linker_keep_indirect_files=Yes"});
    failure = build(*m_host, executable);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(run(outputOf(*m_host, executable), {}).status, 0);
}

// An archive listed for whole-archive use brings its unreferenced symbol
// into the program.
void tst_LinkTools::wholeArchive()
{
    // Two sources make two archive members. A linker normally takes just the members that resolve
    // a reference, so unused.o would stay out of a plain link.
    ProjectElement *library = addProject(*m_host, QStringLiteral("whole lib"), QStringLiteral("Library"),
                                         {{"used.c", "int used(void) { return 0; }\n"},
                                          {"unused.c", "int unreferenced_symbol(void) { return 1; }\n"}});
    QVERIFY(library);
    // The archive has to exist before the program is built, since it is passed as a path and not
    // as a project dependency.
    QString failure = build(*m_host, library);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString archive = outputOf(*m_host, library);

    ProjectElement *executable =
        addProject(*m_host, QStringLiteral("whole app"), QStringLiteral("Executable"),
                   {{"main.c", "int used(void);\nint main(void) { return used(); }\n"}});
    QVERIFY(executable);
    // The archive is named twice, as an input and as one to take whole, with the same text. Its
    // path includes the space in "whole lib" and travels through the indirect file.
    setAll(*m_host, executable,
           {"linker_use_indirect_files=Yes", "linker_additional_files=" + archive, "arm_linker_whole_archive=" + archive});
    failure = build(*m_host, executable);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // nm prints T for a global symbol in the text section; the leading space and the newline make
    // the match cover the whole name.
    QVERIFY(run(QStringLiteral("nm"), {outputOf(*m_host, executable)}).output.contains(" T unreferenced_symbol\n"));
}

namespace {

// Shared by crossLink() and strips(). FLASH ends at 0x08000000 + 0x8000 = 0x08008000 and RAM at
// 0x20000000 + 0x5000 = 0x20005000; the checks in crossLink() repeat these bounds and the report
// text, so they change together. The processor options are given to both compiler and linker.
// Debug information is needed by the strip -S row, which expects .debug_info to disappear.
const QStringList crossSettings{
    "build_toolchain_directory=/usr/bin",
    "gcc_prefix=arm-none-eabi-",
    "c_additional_options=-mcpu=cortex-m4;-mthumb",
    "linker_additional_options=-mcpu=cortex-m4;-mthumb",
    "arm_linker_no_start_files=Yes",
    "link_include_standard_libraries=No",
    "arm_generate_linker_script=Yes",
    "linker_section_placements_segments=FLASH RX 0x08000000 0x8000;RAM RW 0x20000000 0x5000",
    "link_symbol_definitions=extra_symbol=0x1234;other_symbol=0x5678",
    "gcc_entry_point=reset",
    "linker_output_format=hex",
    "linker_print_memory_usage=Yes",
    "build_debug_information=Yes",
};

} // namespace

void tst_LinkTools::crossLink()
{
    ProjectElement *project = addProject(*m_cross, QStringLiteral("cortex"), QStringLiteral("Executable"),
                                         {{"startup.c", readFile(QStringLiteral(TESSARY_TEST_DATA "/mkld/startup.c"))}});
    QVERIFY(project);
    setAll(*m_cross, project, crossSettings);
    const QString failure = build(*m_cross, project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString elf = outputOf(*m_cross, project);
    QVERIFY2(QFileInfo::exists(elf), qPrintable(elf));
    const QString directory = QFileInfo(elf).path();

    // Sections: code in FLASH, data and zeroed data in RAM.
    const QByteArray sections = run(QStringLiteral("arm-none-eabi-readelf"), {"-S", "-W", elf}).output;
    // Finds the row by name, skips the type column and reads the eight hex digits of the address.
    // A section that is absent gives an empty capture and so 0, which lies outside both ranges and
    // fails the checks.
    const auto address = [&sections](const char *name) {
        const QRegularExpression row(QStringLiteral("\\]\\s+%1\\s+\\S+\\s+([0-9a-f]{8})\\s").arg(
            QRegularExpression::escape(QLatin1String(name))));
        return row.match(QString::fromUtf8(sections)).captured(1).toULongLong(nullptr, 16);
    };
    // The upper bound is exclusive: 0x08008000 is the first address after FLASH.
    for (const char *name : {".vectors", ".text", ".rodata"})
        QVERIFY2(address(name) >= 0x08000000 && address(name) < 0x08008000, name);
    for (const char *name : {".data", ".bss"})
        QVERIFY2(address(name) >= 0x20000000 && address(name) < 0x20005000, name);
    // The data's load address is in FLASH.
    const QByteArray segments = run(QStringLiteral("arm-none-eabi-readelf"), {"-l", "-W", elf}).output;
    // After the file offset, readelf prints the virtual and then the physical address. A segment
    // at 0x20000000 with a load address of 0x08000120 would match; one loaded at its RAM address
    // would not.
    const QRegularExpression dataLoad(QStringLiteral("LOAD\\s+0x[0-9a-f]+\\s+0x2000[0-9a-f]{4}\\s+0x0800[0-9a-f]{4}"));
    QVERIFY2(dataLoad.match(QString::fromUtf8(segments)).hasMatch(), segments.constData());

    const QByteArray symbols = run(QStringLiteral("arm-none-eabi-nm"), {elf}).output;
    // nm pads to eight digits and marks absolute symbols with A, so extra_symbol=0x1234 appears as
    // 00001234 A. Finding both shows that the setting was split at its semicolon.
    QVERIFY2(symbols.contains("00001234 A extra_symbol") && symbols.contains("00005678 A other_symbol"),
             symbols.constData());

    // The hex copy holds the same bytes as the executable's image.
    const QString hex = directory + QStringLiteral("/") + QFileInfo(elf).completeBaseName() + QStringLiteral(".hex");
    QVERIFY2(QFileInfo::exists(hex), qPrintable(hex));
    // The hex file is text made of addressed records, so both files are turned into raw binary
    // before they are compared.
    QCOMPARE(run(QStringLiteral("arm-none-eabi-objcopy"), {"-I", "ihex", "-O", "binary", hex, path("from-hex.bin")}).status, 0);
    QCOMPARE(run(QStringLiteral("arm-none-eabi-objcopy"), {"-O", "binary", elf, path("from-elf.bin")}).status, 0);
    // Without this check two empty results would compare as equal.
    QVERIFY(!readFile(path("from-elf.bin")).isEmpty());
    QCOMPARE(readFile(path("from-hex.bin")), readFile(path("from-elf.bin")));

    // The start written as 0x08000000 in the settings is reported without its leading zero. The
    // newline after the last size shows that nothing follows the report text.
    QVERIFY(readFile(path("tools.log"))
                .contains(" -memory-usage FLASH,0x8000000,0x8000,RAM,0x20000000,0x5000\n"));
}

void tst_LinkTools::strips_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("gone");    // a section that must be gone
    QTest::addColumn<QString>("kept");    // one that must stay
    QTest::newRow("strip") << "gcc_strip_symbols=Yes" << ".symtab" << ".text";
    // Removing debug sections must leave the symbol table, which tells this row apart from a full
    // strip.
    QTest::newRow("strip -S") << "linker_strip_debug_information=Yes" << ".debug_info" << ".symtab";
}

void tst_LinkTools::strips()
{
    QFETCH(QString, setting);
    QFETCH(QString, gone);
    QFETCH(QString, kept);

    // The row's tag makes the project's name and directory distinct, and puts spaces in the paths
    // that the strip command receives.
    const QString name = QStringLiteral("stripped ") + QString::fromLatin1(QTest::currentDataTag());
    ProjectElement *project = addProject(*m_cross, name, QStringLiteral("Executable"),
                                         {{"startup.c", readFile(QStringLiteral(TESSARY_TEST_DATA "/mkld/startup.c"))}});
    QVERIFY(project);
    // Builds the same program as crossLink() with one setting more, so the row's strip is the
    // difference.
    setAll(*m_cross, project, crossSettings + QStringList{setting});
    const QString failure = build(*m_cross, project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString sections =
        QString::fromUtf8(run(QStringLiteral("arm-none-eabi-readelf"), {"-S", "-W", outputOf(*m_cross, project)}).output);
    // The spaces on both sides keep a longer section name that merely contains this one from
    // matching.
    QVERIFY2(!sections.contains(QLatin1Char(' ') + gone + QLatin1Char(' ')), qPrintable(sections));
    // Also catches a readelf that printed nothing, which would satisfy the check for the removed
    // section.
    QVERIFY2(sections.contains(QLatin1Char(' ') + kept + QLatin1Char(' ')), qPrintable(sections));
}

QTEST_GUILESS_MAIN(tst_LinkTools)
#include "tst_linktools.moc"

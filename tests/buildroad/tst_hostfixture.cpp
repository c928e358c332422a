// Host programs built end to end by the host project system through the
// build engine: a library of two C files and a program of a C and a C++
// file that links it as a dependent project, once with gcc and g++ and once
// with clang-16 and clang++-16. The program runs and prints its text; the
// solution's compilation database is read by python3, which runs every
// entry's command again. A missing tool fails the test and names its
// package.

#include "project/buildflag.h"
#include "project/projectelement.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/buildroad/buildroad.h"
#include "tests/gcc/realtools.h"
#include "tests/project/installationtree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Property values, the build, the output path and the compilation database all use this one name,
// so what setAll stores is stored under the configuration that is later built.
const QString hostConfiguration = QStringLiteral("Common");

// Each entry pairs the program looked for with the package to name when it is absent, so ar and
// ranlib both lead to binutils.
constexpr Tool hostFixtureTools[] = {
    {"gcc", "gcc"},           {"g++", "g++"},           {"ar", "binutils"},  {"ranlib", "binutils"},
    {"clang-16", "clang-16"}, {"clang++-16", "clang-16"}, {"python3", "python3"},
};

using HostFiles = QList<std::pair<QString, QByteArray>>;

// twice.c calls add from add.c, so a program that uses twice links only when the library supplies
// both objects.
const HostFiles libraryFiles{
    {"add.c", "int add(int a, int b) { return a + b; }\n"},
    {"twice.c", "int add(int a, int b);\nint twice(int x) { return add(x, x); }\n"},
};
// main.c is C and calls greeting by its plain name, which is why greeting.cpp defines it extern
// "C". The std::string makes the link need the C++ runtime, and its static lifetime keeps the
// returned pointer valid after the call.
const HostFiles programFiles{
    {"main.c", "#include <stdio.h>\nint twice(int x);\nconst char *greeting(void);\n"
               "int main(void)\n{\n    printf(\"%s %d\\n\", greeting(), twice(21));\n    return 0;\n}\n"},
    {"greeting.cpp", "#include <string>\nextern \"C\" const char *greeting()\n{\n"
                     "    static const std::string text = std::string(\"twice 21 is\");\n"
                     "    return text.c_str();\n}\n"},
};

} // namespace

class tst_HostFixture : public QObject
{
    Q_OBJECT

private:
    InstallationTree m_installation;
    // Holds the tool links and one solution directory per row; QTemporaryDir removes it all when
    // the test object goes.
    QTemporaryDir m_directory;
    MacroTable m_macros;
    // Filled by initTestCase, then used twice by programs: as the build's tool-chain directory and
    // as the expected prefix of each compiler in the database.
    QString m_toolDirectory;

    QString path(const QString &name) const { return m_directory.filePath(name); }

    // Each setting is "key=value", split at its first equals sign, so a value may itself contain
    // one: "build_quietly=Yes" sets build_quietly to Yes. An unknown key fails the test and leaves
    // this function at once, so the settings after it are not applied.
    static void setAll(GCCHostProjectSystem &system, ProjectElement *element, const QStringList &settings)
    {
        for (const QString &setting : settings) {
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            const PropertyClass *definition = system.findPropertyClass(setting.left(equals));
            QVERIFY2(definition, qPrintable(setting));
            system.setPropertyValue(element, definition, hostConfiguration, setting.mid(equals + 1));
        }
    }

    // A project of the type in <solution directory>/<name> with the files.
    ProjectElement *addProject(GCCHostProjectSystem &system, const QString &name, const QString &type,
                               const HostFiles &files)
    {
        const QString directory = system.solution()->directory() + QLatin1Char('/') + name;
        // A null result is passed on to the caller, whose QVERIFY ends the row; the same holds for
        // a source file that cannot be written.
        ProjectElement *project = system.newProject(system.solution(), name, directory, type);
        if (!project)
            return nullptr;
        system.setElementProperty(project->configuration(hostConfiguration), QStringLiteral("project_directory"),
                                  directory);
        // Comes after project_directory is set and before any file is added, so that no path
        // worked out from an earlier directory is kept.
        system.invalidateProjectPaths(project);
        // The object name varies with $(InputName), so the two sources of a project do not write
        // the same object file. The obj and out directories are given as relative paths.
        setAll(system, project,
               {"build_intermediate_directory=obj", "build_object_file_name=obj/$(InputName).o",
                "build_quietly=Yes", "build_output_directory=out"});
        for (const auto &[fileName, text] : files) {
            if (!writeFile(directory + QLatin1Char('/') + fileName, text))
                return nullptr;
            // The element gets its name first and is then moved into the project, which owns it
            // from there on; the local pointer must not be used afterwards.
            auto file = system.createElement(QStringLiteral("file"));
            file->setFileName(fileName);
            project->appendChild(std::move(file));
        }
        return project;
    }

private Q_SLOTS:
    void initTestCase();
    void programs_data();
    void programs();
};

// Qt Test runs this once before the rows, and a failure here keeps them from running.
void tst_HostFixture::initTestCase()
{
    const QString missing = testrequire::missingPrograms(hostFixtureTools);
    // Nothing is skipped: tools/setup.sh installs every tool these builds run.
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(m_installation.isValid());
    QVERIFY(m_directory.isValid());
    // The tool directory: the host compilers under the names the project
    // system runs.
    m_toolDirectory = path(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(m_toolDirectory));
    // The first name is the link's, the second the program searched for on the PATH. The clang
    // links drop the version suffix, and both rows share ar and ranlib.
    const std::pair<const char *, const char *> links[] = {
        {"gcc", "gcc"},        {"g++", "g++"},           {"ar", "ar"},
        {"ranlib", "ranlib"}, {"clang", "clang-16"},     {"clang++", "clang++-16"},
    };
    // findExecutable gives an empty string for an absent program, so the check for missing tools
    // has to come first. QFile::link fails when the link's name is taken, which a fresh directory
    // rules out.
    for (const auto &[name, program] : links)
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QLatin1String(program)),
                            m_toolDirectory + QLatin1Char('/') + QLatin1String(name)));
    m_macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
}

void tst_HostFixture::programs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("settings");
    // The compilers the commands run, for C and for C++.
    QTest::addColumn<QStringList>("compilers");
    // This row adds no setting, so it relies on gcc being the project system's default. The
    // compilers list is read by position: 0 for C, 1 for C++.
    QTest::newRow("gcc and g++") << "gnu" << QStringList() << QStringList{"gcc", "g++"};
    QTest::newRow("clang-16 and clang++-16") << "clang" << QStringList{"use_clang_not_gcc=Yes"}
                                             << QStringList{"clang", "clang++"};
}

// Each row makes its own project system and a solution in a directory named after the row, so the
// gcc and clang builds share no output.
void tst_HostFixture::programs()
{
    QFETCH(QString, name);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, compilers);
    auto system = std::make_unique<GCCHostProjectSystem>(&m_macros, QString(), QString(), QStringList(),
                                                         QStringLiteral("$(GCCDIR)"), false, false, true, false,
                                                         false, true);
    // The build writes only inside the temporary directory: the file
    // system's root and the working directory hold what they held.
    const QStringList rootBefore = QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::Hidden);
    const QStringList workingBefore = QDir().entryList(QDir::AllEntries | QDir::Hidden);
    QVERIFY(system->newSolution(QStringLiteral("host"), path(name), 0));
    QCOMPARE(system->solution()->directory(), path(name));
    // Set on the solution rather than on each project; the compiler paths checked in the database
    // below show that the files of both projects use it.
    setAll(*system, system->solution(), QStringList{"build_toolchain_directory=" + m_toolDirectory} + settings);
    ProjectElement *library = addProject(*system, QStringLiteral("numbers"), QStringLiteral("Library"), libraryFiles);
    QVERIFY(library);
    ProjectElement *program =
        addProject(*system, QStringLiteral("greeter"), QStringLiteral("Executable"), programFiles);
    QVERIFY(program);
    // The dependency is given by project name, so it must match the "numbers" project added above.
    // main.c needs twice, which only that library defines, so the link depends on these settings.
    setAll(*system, program, {"project_dependencies=numbers", "link_dependent_projects=Yes"});

    // Only the program is passed in; the library gets built because the program depends on it.
    const buildroad::BuildRun run = buildroad::buildElement(*system, program, hostConfiguration, BuildFlag::Rebuild);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    const buildroad::ToolRun greeting =
        buildroad::runTool(buildroad::outputPath(*system, program, hostConfiguration), {});
    QCOMPARE(greeting.status, 0);
    // twice(21) calls add(21, 21), which gives 42, so this one line shows that the C, C++ and
    // library code were linked together.
    QCOMPARE(greeting.output, QByteArray("twice 21 is 42\n"));

    // The solution's compilation database: every command runs again.
    const QString database = system->writeCompilationDatabase(system->solution(), hostConfiguration, false);
    QVERIFY(!database.isEmpty());
    const buildroad::ToolRun rerun = buildroad::runTool(
        QStringLiteral("python3"),
        {QStringLiteral(TESSARY_TEST_DATA "/rerun_compile_commands.py"), QStringLiteral("--rerun"), database});
    QVERIFY2(rerun.status == 0, rerun.error.constData());
    // The script prints one line per entry, the file and its program separated by a tab; the empty
    // piece after the last newline is skipped.
    QStringList files = QString::fromUtf8(rerun.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &file : files) {
        // Read before the next statement overwrites the line with the bare file name.
        const QString program = file.section(QLatin1Char('\t'), 1);
        file = QFileInfo(file.section(QLatin1Char('\t'), 0, 0)).fileName();
        // For example, greeting.cpp takes index 1, which is g++ or clang++, while add.c takes
        // index 0.
        const QString compiler = compilers.at(file.endsWith(QLatin1String(".cpp")) ? 1 : 0);
        QCOMPARE(program, m_toolDirectory + QLatin1Char('/') + compiler);
    }
    // Sorting makes the check independent of the order of the entries. The expected list has the
    // sources of both projects, so the library must be in the database too.
    files.sort();
    QCOMPARE(files, (QStringList{"add.c", "greeting.cpp", "main.c", "twice.c"}));

    for (ProjectElement *project : {library, program})
        QVERIFY2(project->directory().startsWith(m_directory.path() + QLatin1Char('/')),
                 qPrintable(project->directory()));
    // Compares the names of the entries directly in each directory, so an added or removed entry
    // fails the row.
    QCOMPARE(QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::Hidden), rootBefore);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden), workingBefore);
}

QTEST_GUILESS_MAIN(tst_HostFixture)
#include "tst_hostfixture.moc"

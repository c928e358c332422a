// A Cortex-M4 project (data/arm: a uVision project file, a start-up file in
// GNU assembler syntax, two C files, no linker script) converted by the
// built wsconvert and built end to end by the ARM project system through
// the build engine: with the tool chain's own GCC front ends and GNU ld,
// with an external arm-none-eabi-gcc, and with clang-16 and ld.lld-16. Each
// executable is checked with arm-none-eabi-readelf against a reference
// object compiled by arm-none-eabi-gcc, and the commands of its compilation
// database are run again: the external compiler's objects come out byte for
// byte the same but for their debugging information, those of the
// installation's driver (bin/cc, here the cross driver) with the attributes
// and exported symbols of the build's own objects. Then the incremental
// builds: nothing to do, one newer source, changed memory segments. And
// link-time optimisation of a two-file program by arm-none-eabi-gcc and by
// clang-16 with ld.lld-16, checked with arm-none-eabi-nm. A missing tool
// fails the test and names its package.

#include "project/buildflag.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "projectsystems/arm/armprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/buildroad/buildroad.h"
#include "tests/gcc/realtools.h"
#include "tests/project/installationtree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The commands of a build, one a line, for failure messages: the program
// and its last two arguments (Qt Test cuts long messages short).
QString commandText(const buildroad::BuildRun &run)
{
    QStringList lines;
    for (const QStringList &command : run.commands)
        lines.append(QFileInfo(command.value(0)).fileName() + QStringLiteral(" ... ")
                     + command.mid(qMax(1, command.size() - 2)).join(QLatin1Char(' ')));
    return lines.join(QLatin1Char('\n'));
}

// Writes the file again with the same bytes, as an edit leaves it, until
// it is dated after every file below the directory (the file system's
// clock may take a moment to pass the newest one's time); those stay as
// they were.
bool editAfterAll(const QString &fileName, const QString &directory)
{
    qint64 newest = 0;
    QDirIterator walk(directory, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        newest = std::max(newest, uncachedFileState(walk.next()).modifiedNanoseconds);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    file.close();
    return QTest::qWaitFor([&] {
        QFile edited(fileName);
        return edited.open(QIODevice::WriteOnly) && edited.write(text) == text.size() && edited.flush()
               && uncachedFileState(fileName).modifiedNanoseconds > newest;
    });
}

const QString armFixtureConfiguration = QStringLiteral("Debug");

constexpr Tool armFixtureTools[] = {
    {"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
    {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
    {"clang-16", "clang-16"},
    {"ld.lld-16", "lld-16"},
    {"arm-none-eabi-nm", "binutils-arm-none-eabi"},
    {"arm-none-eabi-objcopy", "binutils-arm-none-eabi"},
    {"python3", "python3"},
};

// The two units of the link-time optimisation builds: scaled() is called
// from the other unit, so only an optimiser that sees both units can inline
// it and drop its body; never_called() is referenced by nobody.
const char ltoMain[] = "int scaled(int x);\n"
                       "volatile int sample = 3;\n"
                       "int main(void) { return scaled(sample) == 12 ? 0 : 1; }\n";
const char ltoCalc[] = "int scaled(int x) { return x * 4; }\n"
                       "int never_called(int x) { return x + 1; }\n";

// The names of the symbols an executable defines, by arm-none-eabi-nm.
QStringList definedSymbols(const QString &elf)
{
    const buildroad::ToolRun nm =
        buildroad::runTool(QStringLiteral("arm-none-eabi-nm"), {QStringLiteral("--defined-only"), elf});
    QStringList names;
    for (const QString &line : QString::fromUtf8(nm.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names.append(line.section(QLatin1Char(' '), 2));
    return names;
}

// "<type> <name>" of each symbol an object defines and exports, by
// arm-none-eabi-nm: what another unit can link against, whichever compiler
// made it.
QStringList exportedSymbols(const QString &object)
{
    const buildroad::ToolRun nm = buildroad::runTool(QStringLiteral("arm-none-eabi-nm"),
                                                     {QStringLiteral("--defined-only"), QStringLiteral("--extern-only"),
                                                      object});
    QStringList symbols;
    for (const QString &line : QString::fromUtf8(nm.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        symbols.append(line.section(QLatin1Char(' '), 1));
    return symbols;
}

// The object's bytes without its debugging sections, or an empty array when
// arm-none-eabi-objcopy fails: the name a compile gives its source (as
// typed, relative or absolute) goes into the debugging information alone.
QByteArray withoutDebugInformation(const QString &object)
{
    const QString stripped = object + QStringLiteral(".nodebug");
    const buildroad::ToolRun strip = buildroad::runTool(QStringLiteral("arm-none-eabi-objcopy"),
                                                        {QStringLiteral("--strip-debug"), object, stripped});
    return strip.status == 0 ? readFile(stripped) : QByteArray();
}

// The output file of every entry of a compilation database, absolute.
QStringList databaseOutputs(const QString &database)
{
    QStringList outputs;
    const QJsonArray entries = QJsonDocument::fromJson(readFile(database)).array();
    for (const QJsonValue &entry : entries) {
        const QJsonObject object = entry.toObject();
        outputs.append(QDir(object.value(QStringLiteral("directory")).toString())
                           .absoluteFilePath(object.value(QStringLiteral("output")).toString()));
    }
    return outputs;
}

// True when some command of the build runs the program with the argument.
bool ranWith(const QList<QStringList> &commands, const QString &program, const QString &argument)
{
    return std::any_of(commands.begin(), commands.end(), [&](const QStringList &command) {
        return QFileInfo(command.value(0)).fileName() == program && command.contains(argument);
    });
}

} // namespace

class tst_ArmFixture : public QObject
{
    Q_OBJECT

private:
    InstallationTree m_installation;
    QTemporaryDir m_directory;
    MacroTable m_macros;
    QStringList m_referenceAttributes;
    QString m_templates;

    QString path(const QString &name) const { return m_directory.filePath(name); }

    // Converts a copy of the fixture in <directory>/<name> with the "-P"
    // settings of its CPU text and the given extra ones; answers the
    // solution file, or an empty text after a failed check.
    QString convertFixture(const QString &name, const QStringList &extra = QStringList())
    {
        const QString directory = path(name);
        // The project's start-up code is the installation's Cortex-M one.
        if (!buildroad::copyTree(QStringLiteral(TESSARY_TEST_DATA "/arm"), directory)
            || !QFile::copy(QStringLiteral(TESSARY_SOURCE_DIR "/examples/targets/cortex-m/startup.s"),
                            directory + QStringLiteral("/startup.s")))
            return QString();
        const QString projectFile = directory + QStringLiteral("/app.uvprojx");
        QStringList arguments{QStringLiteral("uvision2kwp"), QStringLiteral("-templatesfile"), m_templates,
                              QStringLiteral("-executable-template"), QStringLiteral("BUILD_EXE")};
        const QStringList settings = buildroad::cpuSettings(buildroad::firstCpuText(projectFile))
                                     + QStringList{QStringLiteral("link_include_standard_libraries=No")} + extra;
        for (const QString &setting : settings)
            arguments += {QStringLiteral("-P"), setting};
        arguments.append(projectFile);
        const buildroad::ToolRun conversion = buildroad::runTool(QStringLiteral(WSCONVERT_PATH), arguments, directory);
        if (conversion.status != 0) {
            qWarning("%s", conversion.error.constData());
            return QString();
        }
        return directory + QStringLiteral("/app.kwp");
    }

    std::unique_ptr<ARMProjectSystem> newSystem()
    {
        return std::make_unique<ARMProjectSystem>(&m_macros, m_templates, QStringList(), 0);
    }

    static void setAll(ARMProjectSystem &system, ProjectElement *project, const QStringList &settings)
    {
        for (const QString &setting : settings) {
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            const QString key = setting.left(equals);
            // The linker choice is the tool chain's own option, not in the name table.
            const PropertyClass *definition = key == QLatin1String("arm_linker_variant")
                                                  ? system.option(ToolchainOption::LinkerVariant)
                                                  : system.findPropertyClass(key);
            QVERIFY2(definition, qPrintable(key));
            system.setPropertyValue(project, definition, QStringLiteral("Common"), setting.mid(equals + 1));
        }
    }

    QString segmentsText(ARMProjectSystem &system, ProjectElement *project)
    {
        return system.propertyValue(project,
                                    system.findPropertyClass(QStringLiteral("linker_section_placements_segments")),
                                    armFixtureConfiguration);
    }

private Q_SLOTS:
    void initTestCase();
    void variants_data();
    void variants();
    void incremental();
    void linkTimeOptimization_data();
    void linkTimeOptimization();
};

void tst_ArmFixture::initTestCase()
{
    QString missing = testrequire::missingPrograms(armFixtureTools);
    if (missing.isEmpty())
        missing = m_installation.addArmToolchain(QStringLiteral(MKLD_PATH));
    // Nothing is skipped: tools/setup.sh installs every tool these builds run.
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(m_installation.isValid());
    // The installation's compiler driver, which the compilation database's
    // entries of the tool chain's own front ends name: the cross driver
    // that runs the same compilers proper.
    QVERIFY(m_installation.addLink(QStringLiteral("cc"),
                                   QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"))));
    QVERIFY(m_directory.isValid());
    m_templates = QStringLiteral(TESSARY_TEST_DATA "/project_templates.xml");
    m_macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("HostEXE"), QString());

    QVERIFY(writeFile(path(QStringLiteral("reference.c")), "float half(float x) { return x * 0.5f; }\n"));
    const buildroad::ToolRun reference =
        buildroad::runTool(QStringLiteral("arm-none-eabi-gcc"),
                           {"-mcpu=cortex-m4", "-mfpu=fpv4-sp-d16", "-mfloat-abi=hard", "-mthumb", "-c",
                            path(QStringLiteral("reference.c")), "-o", path(QStringLiteral("reference.o"))});
    QVERIFY2(reference.status == 0, reference.error.constData());
    m_referenceAttributes = buildroad::armAttributes(path(QStringLiteral("reference.o")));
    QCOMPARE(m_referenceAttributes.size(), 5);
}

void tst_ArmFixture::variants_data()
{
    QTest::addColumn<QStringList>("settings");
    // Whether the compilation database's commands name the installation's
    // compiler driver (bin/cc: the build ran the compilers proper with
    // options of its own, or Clang, so only what the objects offer a link
    // is compared) rather than the external compiler the build ran (the
    // same objects, byte for byte but for the debugging information, which
    // names the source as the command spelled it).
    QTest::addColumn<bool>("installationDriver");
    const QString externalDirectory =
        QFileInfo(QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"))).path();
    QTest::newRow("own GCC front ends, GNU ld")
        << QStringList{"arm_compiler_variant=gcc", "arm_assembler_variant=gcc", "arm_linker_variant=GNU"} << true;
    QTest::newRow("external arm-none-eabi-gcc")
        << QStringList{"use_external_gcc=Yes", "gcc_prefix=arm-none-eabi-",
                       "build_toolchain_directory=" + externalDirectory, "arm_linker_no_start_files=Yes"} << false;
    QTest::newRow("clang-16, ld.lld-16")
        << QStringList{"arm_compiler_variant=clang", "arm_assembler_variant=clang", "arm_linker_variant=LLVM"} << true;
}

void tst_ArmFixture::variants()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, installationDriver);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0)
                             .replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString solution = convertFixture(name);
    QVERIFY2(!solution.isEmpty(), "the conversion failed");
    std::unique_ptr<ARMProjectSystem> system = newSystem();
    const QString loadFailure = buildroad::loadSolution(*system, solution);
    QVERIFY2(loadFailure.isEmpty(), qPrintable(loadFailure));
    ProjectElement *project = buildroad::projectNamed(*system, QStringLiteral("app"));
    QVERIFY(project);
    setAll(*system, project, settings);

    const buildroad::BuildRun run =
        buildroad::buildElement(*system, project, armFixtureConfiguration, BuildFlag::Rebuild);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    // No linker script in the project: mkld generated the one the link used.
    QVERIFY2(buildroad::ranProgram(run.commands, QStringLiteral("mkld")), qPrintable(commandText(run)));
    buildroad::Segment flash;
    buildroad::Segment ram;
    QVERIFY(buildroad::segmentsOf(segmentsText(*system, project), flash, ram));
    QCOMPARE(flash.start, 0x08000000ull);
    QCOMPARE(ram.size, 0x8000ull);
    const QString elf = buildroad::outputPath(*system, project, armFixtureConfiguration);
    QVERIFY2(QFileInfo::exists(elf), qPrintable(elf));
    const QString wrong = buildroad::checkCortexExecutable(elf, flash, ram, m_referenceAttributes);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // The compilation database: valid JSON with one entry per source file,
    // whose commands, run again, make objects like the build's own.
    const QString database = system->writeCompilationDatabase(system->solution(), armFixtureConfiguration, false);
    QVERIFY(!database.isEmpty());
    const QStringList outputs = databaseOutputs(database);
    QCOMPARE(outputs.size(), 3);
    const QString built = path(name + QStringLiteral("-built"));
    QVERIFY(QDir().mkpath(built));
    for (qsizetype index = 0; index < outputs.size(); ++index) {
        QVERIFY2(QFile::copy(outputs.at(index), built + QStringLiteral("/%1.o").arg(index)),
                 qPrintable(outputs.at(index)));
    }
    const buildroad::ToolRun check = buildroad::runTool(
        QStringLiteral("python3"),
        {QStringLiteral(TESSARY_TEST_DATA "/rerun_compile_commands.py"), QStringLiteral("--rerun"), database});
    QVERIFY2(check.status == 0, check.error.constData());
    QStringList files;
    for (const QString &line : QString::fromUtf8(check.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        files.append(QFileInfo(line.section(QLatin1Char('\t'), 0, 0)).fileName());
        const QString program = line.section(QLatin1Char('\t'), 1);
        if (installationDriver)
            QCOMPARE(program, m_installation.programPath(QStringLiteral("cc")));
    }
    files.sort();
    QCOMPARE(files, (QStringList{"calc.c", "main.c", "startup.s"}));
    for (qsizetype index = 0; index < outputs.size(); ++index) {
        const QString again = outputs.at(index);
        const QString first = built + QStringLiteral("/%1.o").arg(index);
        if (!installationDriver) {
            const QByteArray code = withoutDebugInformation(first);
            QVERIFY2(!code.isEmpty(), qPrintable(first));
            QVERIFY2(withoutDebugInformation(again) == code, qPrintable(again));
            continue;
        }
        QCOMPARE(buildroad::armAttributes(again), buildroad::armAttributes(first));
        const QStringList symbols = exportedSymbols(again);
        QVERIFY2(!symbols.isEmpty(), qPrintable(again));
        QCOMPARE(symbols, exportedSymbols(first));
    }
}

void tst_ArmFixture::incremental()
{
    const QString solution = convertFixture(QStringLiteral("incremental"));
    QVERIFY2(!solution.isEmpty(), "the conversion failed");
    std::unique_ptr<ARMProjectSystem> system = newSystem();
    const QString loadFailure = buildroad::loadSolution(*system, solution);
    QVERIFY2(loadFailure.isEmpty(), qPrintable(loadFailure));
    ProjectElement *project = buildroad::projectNamed(*system, QStringLiteral("app"));
    QVERIFY(project);
    setAll(*system, project, {"arm_compiler_variant=gcc", "arm_assembler_variant=gcc", "arm_linker_variant=GNU"});
    // As if the solution had been saved with these settings and opened again:
    // the outputs made a minute ago below are not older than a change.
    system->clearPropertyChangeLog();

    buildroad::BuildRun run = buildroad::buildElement(*system, project, armFixtureConfiguration, 0);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    const QString elf = buildroad::outputPath(*system, project, armFixtureConfiguration);
    QVERIFY(QFileInfo::exists(elf));

    // Everything is up to date: no command runs.
    run = buildroad::buildElement(*system, project, armFixtureConfiguration, 0);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QVERIFY2(run.commands.isEmpty(), qPrintable(run.commands.value(0).join(QLatin1Char(' '))));

    // A newer calc.c: calc.c alone is compiled again, and the program linked.
    QVERIFY(editAfterAll(path(QStringLiteral("incremental/calc.c")), path(QStringLiteral("incremental"))));
    run = buildroad::buildElement(*system, project, armFixtureConfiguration, 0);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    // The sources some command named as an argument of its own.
    QStringList compiled;
    for (const QStringList &command : std::as_const(run.commands)) {
        for (const char *sourceName : {"calc.c", "main.c", "startup.s"}) {
            const QRegularExpression source(QStringLiteral("(^|/)")
                                            + QRegularExpression::escape(QLatin1String(sourceName))
                                            + QLatin1Char('$'));
            if (!command.filter(source).isEmpty())
                compiled.append(QLatin1String(sourceName));
        }
    }
    compiled.removeDuplicates();
    QCOMPARE(compiled, QStringList{QStringLiteral("calc.c")});
    QVERIFY2(buildroad::ranProgram(run.commands, QStringLiteral("ld")), qPrintable(commandText(run)));
    QVERIFY2(!buildroad::ranProgram(run.commands, QStringLiteral("mkld")), qPrintable(commandText(run)));

    // Changed memory segments: a new linker script, and a new link.
    setAll(*system, project,
           {"linker_section_placements_segments=FLASH RX 0x08000000 0x20000;RAM RW 0x20000000 0x4000"});
    run = buildroad::buildElement(*system, project, armFixtureConfiguration, 0);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QVERIFY2(buildroad::ranProgram(run.commands, QStringLiteral("mkld")), qPrintable(commandText(run)));
    QVERIFY2(buildroad::ranProgram(run.commands, QStringLiteral("ld")), qPrintable(commandText(run)));
    QVERIFY2(!buildroad::ranProgram(run.commands, QStringLiteral("cc1")), qPrintable(commandText(run)));
    const QString wrong = buildroad::checkCortexExecutable(elf, {0x08000000, 0x20000}, {0x20000000, 0x4000},
                                                           m_referenceAttributes);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_ArmFixture::linkTimeOptimization_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<bool>("lto");
    const QString gccDirectory = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"))).path();
    const QStringList gcc{"use_external_gcc=Yes", "gcc_prefix=arm-none-eabi-", "build_toolchain_directory=" + gccDirectory};
    // clang-16's bare-metal driver refuses to hand bitcode to a linker; its
    // GNU driver passes it to ld.lld, which it finds beside itself in the
    // tool directory. -static keeps the dynamic sections out.
    const QStringList clang{"use_external_gcc=Yes", "use_clang_not_gcc=Yes", "gcc_prefix=",
                            "gcc_target=arm-none-linux-gnueabi", "build_toolchain_directory=" + path("llvm16"),
                            "linker_additional_options=-fuse-ld=lld;-static"};
    QTest::newRow("arm-none-eabi-gcc -flto") << gcc << "arm-none-eabi-gcc" << true;
    QTest::newRow("arm-none-eabi-gcc without -flto") << gcc << "arm-none-eabi-gcc" << false;
    QTest::newRow("clang-16 -flto, ld.lld-16") << clang << "clang" << true;
    QTest::newRow("clang-16 without -flto, ld.lld-16") << clang << "clang" << false;
}

void tst_ArmFixture::linkTimeOptimization()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, driver);
    QFETCH(bool, lto);
    const QString name = QStringLiteral("lto-%1-%2").arg(driver, lto ? QStringLiteral("on") : QStringLiteral("off"));
    const QString tools = path(QStringLiteral("llvm16"));
    if (!QFileInfo::exists(tools)) {
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("clang-16")), tools + QStringLiteral("/clang")));
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("ld.lld-16")), tools + QStringLiteral("/ld.lld")));
    }
    const QString solution = convertFixture(name);
    QVERIFY2(!solution.isEmpty(), "the conversion failed");
    QVERIFY(writeFile(path(name + QStringLiteral("/main.c")), ltoMain));
    QVERIFY(writeFile(path(name + QStringLiteral("/calc.c")), ltoCalc));
    std::unique_ptr<ARMProjectSystem> system = newSystem();
    const QString loadFailure = buildroad::loadSolution(*system, solution);
    QVERIFY2(loadFailure.isEmpty(), qPrintable(loadFailure));
    ProjectElement *project = buildroad::projectNamed(*system, QStringLiteral("app"));
    QVERIFY(project);
    setAll(*system, project,
           settings
               + QStringList{"arm_linker_no_start_files=Yes", "gcc_optimization_level=Level 2",
                             QStringLiteral("link_time_optimization=") + (lto ? "Yes" : "No")});

    const buildroad::BuildRun run =
        buildroad::buildElement(*system, project, armFixtureConfiguration, BuildFlag::Rebuild);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    // The project system asks for the optimisation at both compiles and at
    // the link: every command of the driver that names a C file or the
    // executable has -flto, or none has.
    const QString elf = buildroad::outputPath(*system, project, armFixtureConfiguration);
    for (const QString &target : {QStringLiteral("main.c"), QStringLiteral("calc.c"), QFileInfo(elf).fileName()}) {
        int named = 0;
        for (const QStringList &command : run.commands) {
            if (QFileInfo(command.value(0)).fileName() != driver
                || std::none_of(command.begin(), command.end(), [&](const QString &a) { return QFileInfo(a).fileName() == target; }))
                continue;
            ++named;
            QVERIFY2(command.contains(QStringLiteral("-flto")) == lto, qPrintable(command.join(QLatin1Char(' '))));
        }
        QVERIFY2(named > 0, qPrintable(target + QStringLiteral(" in no command:\n") + commandText(run)));
    }
    QVERIFY(ranWith(run.commands, driver, QStringLiteral("-O2")));

    const QString header =
        QString::fromUtf8(buildroad::runTool(QStringLiteral("arm-none-eabi-readelf"), {"-h", elf}).output);
    QVERIFY2(header.contains(QRegularExpression(QStringLiteral("Machine:\\s+ARM\\n")))
                 && header.contains(QRegularExpression(QStringLiteral("Type:\\s+EXEC "))),
             qPrintable(header));
    const QStringList symbols = definedSymbols(elf);
    for (const char *kept : {"main", "reset_handler", "sample"})
        QVERIFY2(symbols.contains(QLatin1String(kept)), qPrintable(kept + QStringLiteral(" missing: ") + symbols.join(QLatin1Char(' '))));
    // Only the optimiser that sees both units inlines scaled() into main and
    // removes it; never_called() is gone either way, its section collected
    // as unused by the link.
    QCOMPARE(symbols.contains(QStringLiteral("scaled")), !lto);
    QVERIFY(!symbols.contains(QStringLiteral("never_called")));
}

QTEST_GUILESS_MAIN(tst_ArmFixture)
#include "tst_armfixture.moc"

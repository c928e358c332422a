// A real workspace of the shared corpus built end to end: the dual-boot
// flash sample of a Cortex-M4 board as a uVision project (two targets) and
// as its Eclipse counterpart, copied into a temporary directory (the corpus
// is never touched), converted by the built wsconvert with the settings of
// the uVision project's CPU text, every source file the solution names
// written as a stub (main.c with main, every other C file one function of
// its own, the start-up file the ARM fixture's), and built by the ARM
// project system with the own GCC front ends and with clang-16 and
// ld.lld-16. Each executable passes the readelf checks of the ARM fixture.
// A missing tool fails the test and names its package.

#include "project/buildflag.h"
#include "project/projectelement.h"
#include "projectsystems/arm/armprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/buildroad/buildroad.h"
#include "tests/gcc/realtools.h"
#include "tests/project/installationtree.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString corpusConfiguration = QStringLiteral("Debug");
const QString sampleName = QStringLiteral("stm32l4-flash-dualboot");
const QString sampleDirectory = QStringLiteral("Projects/NUCLEO-L476RG/Examples/FLASH/FLASH_DualBoot");

constexpr Tool corpusTools[] = {
    {"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
    {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
    {"clang-16", "clang-16"},
    {"ld.lld-16", "lld-16"},
};

// Every file element below the element.
void collectFiles(ProjectElement *element, QList<ProjectElement *> &files)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::File))
            files.append(child);
        else
            collectFiles(child, files);
    }
}

// The text of a stub for a file the solution names.
QByteArray stubFor(const QString &fileName, const QByteArray &startup)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("s"))
        return startup;
    if (suffix != QLatin1String("c"))
        return QByteArray();
    // main has a constant table, an initialised and a zeroed global: the
    // program has every section the checks look for.
    if (info.fileName() == QLatin1String("main.c"))
        return "const int table[4] = {1, 2, 3, 4};\nint counter = 7;\nint zeroed[4];\n"
               "int main(void)\n{\n    for (int i = 0; i < 4; ++i)\n        zeroed[i] = counter += table[i];\n"
               "    return 0;\n}\n";
    QString name = info.completeBaseName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return "int stub_" + name.toLatin1() + "(void)\n{\n    return 1;\n}\n";
}

} // namespace

class tst_CorpusWorkspace : public QObject
{
    Q_OBJECT

private:
    InstallationTree m_installation;
    QTemporaryDir m_directory;
    MacroTable m_macros;
    QStringList m_referenceAttributes;
    QString m_corpus;
    QString m_templates;
    QStringList m_cpuSettings;

    QString path(const QString &name) const { return m_directory.filePath(name); }

    static void setAll(ARMProjectSystem &system, ProjectElement *project, const QStringList &settings)
    {
        for (const QString &setting : settings) {
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            const QString key = setting.left(equals);
            const PropertyClass *definition = key == QLatin1String("arm_linker_variant")
                                                  ? system.option(ToolchainOption::LinkerVariant)
                                                  : system.findPropertyClass(key);
            QVERIFY2(definition, qPrintable(key));
            system.setPropertyValue(project, definition, QStringLiteral("Common"), setting.mid(equals + 1));
        }
    }

private Q_SLOTS:
    void initTestCase();
    void builds_data();
    void builds();
};

void tst_CorpusWorkspace::initTestCase()
{
    QString missing = testrequire::missingPrograms(corpusTools);
    if (missing.isEmpty())
        missing = m_installation.addArmToolchain(QStringLiteral(MKLD_PATH));
    // Nothing is skipped for a tool: tools/setup.sh installs every tool these
    // builds run. The corpus lies outside the repository, as for the other
    // corpus tests.
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    m_corpus = testrequire::requireCorpus();
    if (m_corpus.isEmpty())
        return;
    QVERIFY(m_installation.isValid());
    QVERIFY(m_directory.isValid());
    m_templates = QStringLiteral(TESSARY_TEST_DATA "/project_templates.xml");
    m_macros.setSystemMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("StudioDir"), m_installation.root());
    m_macros.setGlobalMacro(QStringLiteral("HostEXE"), QString());

    // The settings every conversion gets: those of the uVision project's
    // own CPU text (both targets have the same).
    const QString cpu = buildroad::firstCpuText(m_corpus + QStringLiteral("/uvision/") + sampleName + QLatin1Char('/')
                                                + sampleDirectory + QStringLiteral("/MDK-ARM/Project.uvprojx"));
    QVERIFY(cpu.contains(QLatin1String("CPUTYPE")));
    m_cpuSettings = buildroad::cpuSettings(cpu);
    QCOMPARE(m_cpuSettings.size(), 4);

    QVERIFY(writeFile(path(QStringLiteral("reference.c")), "float half(float x) { return x * 0.5f; }\n"));
    const buildroad::ToolRun reference =
        buildroad::runTool(QStringLiteral("arm-none-eabi-gcc"),
                           {"-mcpu=cortex-m4", "-mfpu=fpv4-sp-d16", "-mfloat-abi=hard", "-mthumb", "-c",
                            path(QStringLiteral("reference.c")), "-o", path(QStringLiteral("reference.o"))});
    QVERIFY2(reference.status == 0, reference.error.constData());
    m_referenceAttributes = buildroad::armAttributes(path(QStringLiteral("reference.o")));
}

void tst_CorpusWorkspace::builds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<int>("projects");
    const QStringList gcc{"arm_compiler_variant=gcc", "arm_assembler_variant=gcc", "arm_linker_variant=GNU"};
    const QStringList clang{"arm_compiler_variant=clang", "arm_assembler_variant=clang", "arm_linker_variant=LLVM"};
    QTest::newRow("uVision, own GCC front ends") << "uvision" << gcc << 2;
    QTest::newRow("uVision, clang-16 and ld.lld-16") << "uvision" << clang << 2;
    QTest::newRow("Eclipse, own GCC front ends") << "eclipse" << gcc << 1;
    QTest::newRow("Eclipse, clang-16 and ld.lld-16") << "eclipse" << clang << 1;
}

void tst_CorpusWorkspace::builds()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, settings);
    QFETCH(int, projects);
    const QString copy = path(QString::fromLatin1(QTest::currentDataTag())
                                  .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-")));
    QVERIFY(buildroad::copyTree(m_corpus + QLatin1Char('/') + kind + QLatin1Char('/') + sampleName, copy));
    const QByteArray startup = readFile(QStringLiteral(TESSARY_SOURCE_DIR "/examples/targets/cortex-m/startup.s"));
    QVERIFY(!startup.isEmpty());

    QStringList arguments{kind + QStringLiteral("2kwp"), QStringLiteral("-templatesfile"), m_templates,
                          QStringLiteral("-executable-template"), QStringLiteral("BUILD_EXE")};
    for (const QString &setting : m_cpuSettings + QStringList{QStringLiteral("link_include_standard_libraries=No")})
        arguments += {QStringLiteral("-P"), setting};
    QString solutionFile;
    const QString sample = copy + QLatin1Char('/') + sampleDirectory;
    if (kind == QLatin1String("uvision")) {
        arguments.append(sample + QStringLiteral("/MDK-ARM/Project.uvprojx"));
        solutionFile = sample + QStringLiteral("/MDK-ARM/Project.kwp");
    } else {
        // The Eclipse project finds its start-up file in its own directory,
        // where the sample keeps it; the corpus holds the project files only.
        QVERIFY(writeFile(sample + QStringLiteral("/STM32CubeIDE/Example/Startup/startup_stm32l476rgtx.s"), startup));
        arguments.append(sample + QStringLiteral("/STM32CubeIDE"));
        solutionFile = sample + QStringLiteral("/STM32CubeIDE/STM32CubeIDE.kwp");
    }
    const buildroad::ToolRun conversion = buildroad::runTool(QStringLiteral(WSCONVERT_PATH), arguments, copy);
    QVERIFY2(conversion.status == 0, conversion.error.constData());

    std::unique_ptr<ARMProjectSystem> system =
        std::make_unique<ARMProjectSystem>(&m_macros, m_templates, QStringList(), 0);
    const QString loadFailure = buildroad::loadSolution(*system, solutionFile);
    QVERIFY2(loadFailure.isEmpty(), qPrintable(loadFailure));
    const QList<ProjectElement *> projectList = buildroad::projectsOf(*system);
    QCOMPARE(projectList.size(), projects);

    buildroad::Segment flash;
    buildroad::Segment ram;
    QVERIFY(buildroad::segmentsOf(m_cpuSettings.last().section(QLatin1Char('='), 1), flash, ram));
    for (ProjectElement *project : projectList) {
        // Every file the project names, as a stub.
        QList<ProjectElement *> files;
        collectFiles(project, files);
        bool startupSeen = false;
        for (ProjectElement *file : std::as_const(files)) {
            file->resolvePaths(corpusConfiguration);
            const QString fileName = file->resolvedPath().absoluteFilePath();
            QVERIFY2(fileName.startsWith(copy + QLatin1Char('/')), qPrintable(fileName));
            startupSeen = startupSeen || fileName.endsWith(QLatin1String(".s"));
            QVERIFY(writeFile(fileName, stubFor(fileName, startup)));
        }
        QVERIFY(startupSeen);
        setAll(*system, project, settings);
        const buildroad::BuildRun run =
            buildroad::buildElement(*system, project, corpusConfiguration, BuildFlag::Rebuild);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure.right(3000)));
        QVERIFY(buildroad::ranProgram(run.commands, QStringLiteral("mkld")));
        const QString elf = buildroad::outputPath(*system, project, corpusConfiguration);
        QVERIFY2(QFileInfo::exists(elf), qPrintable(elf));
        const QString wrong = buildroad::checkCortexExecutable(elf, flash, ram, m_referenceAttributes);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

QTEST_GUILESS_MAIN(tst_CorpusWorkspace)
#include "tst_corpusworkspace.moc"

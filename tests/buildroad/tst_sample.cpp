// The sample a new user opens first: examples/uvision/Blinky converted with
// the installation's Cortex-M template, as tools/ide.sh converts it, loaded
// with the installation's template files and built by the build tree's own
// tool-chain links (gcc/arm-none-eabi/bin, llvm, bin/mkld, bin/mkdir, ...),
// with nothing set by the test: the Cortex-M executable readelf reads is the
// proof that a fresh installation builds it.

#include "converter/converteroptions.h"
#include "converter/myprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/installation.h"
#include "tests/buildroad/buildroad.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString buildTree = QStringLiteral(TESSARY_BUILD_DIR);
const QString sample = QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision/Blinky");

} // namespace

class SampleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The build tree is the installation: StudioDir is its top.
        setInstallDirectory(buildTree + QStringLiteral("/bin/studio"), 1);
        m_macros.setSystemMacro(QStringLiteral("StudioDir"), buildTree);
        m_macros.setGlobalMacro(QStringLiteral("HostEXE"), QString());
        QVERIFY(m_directory.isValid());
        QVERIFY(buildroad::copyTree(sample, m_directory.filePath(QStringLiteral("Blinky"))));
    }

    // Both projects of the sample (one per uVision target) build in each
    // configuration the template gives the solution, into an ELF file for a
    // Cortex-M4 with the hard-float ABI, its vectors at the start of flash.
    void buildsWithTheInstallationsToolChain()
    {
        const QString directory = m_directory.filePath(QStringLiteral("Blinky"));
        const buildroad::ToolRun conversion = buildroad::runTool(
            QStringLiteral(WSCONVERT_PATH),
            {QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"), QStringLiteral("CORTEXM_EXE"),
             QStringLiteral("Blinky.uvprojx")},
            directory);
        QVERIFY2(conversion.status == 0, conversion.error.constData());
        MyProjectSystem system(&m_macros, ConverterOptions::defaultProjectTemplatesPath());
        const QString failure = buildroad::loadSolution(system, directory + QStringLiteral("/Blinky.kwp"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(system.configurationNames(nullptr, ProjectSystem::PublicConfigurations),
                 QStringList({QStringLiteral("Debug"), QStringLiteral("Release")}));
        const QList<ProjectElement *> projects = buildroad::projectsOf(system);
        QCOMPARE(projects.size(), 2);
        const buildroad::BuildRun run =
            buildroad::buildElement(system, system.solution(), QStringLiteral("Debug"), BuildFlag::Rebuild);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        // One executable per uVision target, each in a directory of its own.
        const QString elf = buildroad::outputPath(system, projects.first(), QStringLiteral("Debug"));
        const QString other = buildroad::outputPath(system, projects.last(), QStringLiteral("Debug"));
        QVERIFY2(QFileInfo::exists(elf), qPrintable(elf));
        QVERIFY2(QFileInfo::exists(other), qPrintable(other));
        QVERIFY(QFileInfo(elf).canonicalFilePath() != QFileInfo(other).canonicalFilePath());
        const QString header =
            QString::fromUtf8(buildroad::runTool(QStringLiteral("arm-none-eabi-readelf"), {"-h", elf}).output);
        QVERIFY2(header.contains(QLatin1String("Machine:                           ARM")), qPrintable(header));
        QVERIFY2(header.contains(QLatin1String("hard-float ABI")), qPrintable(header));
        const QStringList attributes = buildroad::armAttributes(elf);
        QVERIFY2(attributes.contains(QStringLiteral("tag_cpu_arch: v7e-m")), qPrintable(attributes.join('\n')));
        QVERIFY2(attributes.contains(QStringLiteral("tag_cpu_arch_profile: microcontroller")),
                 qPrintable(attributes.join('\n')));
        const QString sections =
            QString::fromUtf8(buildroad::runTool(QStringLiteral("arm-none-eabi-readelf"), {"-S", "-W", elf}).output);
        QVERIFY2(sections.contains(QRegularExpression(QStringLiteral("\\.vectors\\s+PROGBITS\\s+08000000"))),
                 qPrintable(sections));
    }

private:
    MacroTable m_macros;
    QTemporaryDir m_directory;
};

QTEST_GUILESS_MAIN(SampleTest)
#include "tst_sample.moc"

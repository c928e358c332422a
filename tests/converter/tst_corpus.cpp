// Converts every real uVision and Eclipse workspace of the shared corpus with
// the built wsconvert and checks each written solution against its input
// with tools/verify-conversion.py, which reads both files on its own.

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/converter/convertertestsupport.h"
#include "tests/testrequire.h"

namespace {

using convertertest::copyTree;
using convertertest::Run;

// Empty when there is no corpus, which convert_data() checks before it looks for samples.
QString corpusDirectory()
{
    return sharedCorpusDirectory(QStringLiteral(TESSARY_SOURCE_DIR));
}

// The deepest directory holding every ".project" below the sample.
QString eclipseWorkspace(const QString &sample)
{
    QStringList directories;
    // Names with a leading dot count as hidden on Unix, so without QDir::Hidden no .project would
    // be found.
    QDirIterator it(sample, {QStringLiteral(".project")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        directories.append(QFileInfo(it.next()).absolutePath());
    if (directories.isEmpty())
        return QString();
    // Start with one project directory and climb until it holds the others. For /s/a/x and /s/a/y
    // the result is /s/a; a sample with a single project gives that project's own directory.
    QString common = directories.first();
    for (const QString &directory : directories) {
        // The slash keeps /s/app from passing as a parent of /s/app2. All directories lie below
        // the sample, so the climb ends there at the latest.
        while (directory != common && !directory.startsWith(common + QLatin1Char('/')))
            common = QFileInfo(common).absolutePath();
    }
    return common;
}

// A whole corpus workspace may take a while to convert or verify.
Run run(const QString &program, const QStringList &arguments, const QString &home)
{
    // The root directory inside home is created by initTestCase(), which has to run before any
    // program is started.
    return convertertest::runProgram(program, arguments,
                                     convertertest::isolatedEnvironment(home, home + QStringLiteral("/root")),
                                     QString(), 120000);
}

} // namespace

// The converter writes its solution next to the input, so the tests run on a copy and leave the
// corpus unchanged. The copy is made once and shared by all rows and by the last test, which is
// why each conversion first removes an old solution.
class tst_Corpus : public QObject
{
    Q_OBJECT

private:
    // Deletes the copy, the home directory and the written solutions when the test object is
    // destroyed.
    QTemporaryDir m_temp;
    QString m_copy;

private Q_SLOTS:
    void initTestCase();
    void convert_data();
    void convert();
    void everyEclipseConfigurationCarried();
};

void tst_Corpus::initTestCase()
{
    // Without a corpus nothing is copied and m_copy stays empty.
    if (testrequire::requireCorpus().isEmpty())
        return;
    QVERIFY(m_temp.isValid());
    m_copy = m_temp.filePath(QStringLiteral("corpus"));
    // The copy keeps the layout of the corpus, so a path relative to the corpus also fits below
    // m_copy.
    QVERIFY(copyTree(corpusDirectory() + QStringLiteral("/uvision"), m_copy + QStringLiteral("/uvision")));
    QVERIFY(copyTree(corpusDirectory() + QStringLiteral("/eclipse"), m_copy + QStringLiteral("/eclipse")));
    QVERIFY(QDir().mkpath(m_temp.filePath(QStringLiteral("home/root"))));
}

void tst_Corpus::convert_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("solution");
    QTest::addColumn<QString>("error");
    const QString corpus = corpusDirectory();
    if (corpus.isEmpty())
        return;
    // Every workspace and every project file on its own.
    QDirIterator uvision(corpus + QStringLiteral("/uvision"),
                         {QStringLiteral("*.uvmpw"), QStringLiteral("*.uvprojx"), QStringLiteral("*.uvproj")},
                         QDir::Files, QDirIterator::Subdirectories);
    QStringList inputs;
    while (uvision.hasNext())
        inputs.append(uvision.next());
    // QDirIterator promises no order; sorting keeps the rows in the same sequence on every
    // machine.
    inputs.sort();
    for (const QString &input : inputs) {
        // The relative path names the row and lets convert() find the file in the copy, although
        // the search here reads the corpus itself.
        const QString relative = QDir(corpus).relativeFilePath(input);
        // completeBaseName() drops just the last suffix, so dir/a.b.uvprojx is expected to give
        // dir/a.b.kwp.
        const QFileInfo info(relative);
        QTest::newRow(qPrintable(relative)) << QStringLiteral("uvision2kwp") << relative
                                            << info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".kwp")
                                            << QString();
    }
    const QStringList samples = QDir(corpus + QStringLiteral("/eclipse")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &sample : samples) {
        const QString workspace =
            QDir(corpus).relativeFilePath(eclipseWorkspace(corpus + QStringLiteral("/eclipse/") + sample));
        // The Xilinx board-support project is built by its own makefiles:
        // its .cproject holds no managed-build project to convert.
        const QString error = sample == QLatin1String("freertos-zynq-zc702")
                                  ? QStringLiteral("error: ./RTOSDemo_bsp/.cproject: no project element found\n")
                                  : QString();
        // An Eclipse solution is named after the workspace directory and lies inside it:
        // eclipse/s/ws gives eclipse/s/ws/ws.kwp.
        QTest::newRow(qPrintable(workspace)) << QStringLiteral("eclipse2kwp") << workspace
                                             << workspace + QLatin1Char('/') + QFileInfo(workspace).fileName()
                                                    + QStringLiteral(".kwp")
                                             << error;
    }
}

void tst_Corpus::convert()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, solution);
    QFETCH(QString, error);
    const QString home = m_temp.filePath(QStringLiteral("home"));
    const QString inputPath = m_copy + QLatin1Char('/') + input;
    const QString solutionPath = m_copy + QLatin1Char('/') + solution;
    // Two inputs can share a solution name, as a.uvmpw and a.uvprojx in one directory both give
    // a.kwp. With the old file gone, its existence below proves that this run wrote it.
    QFile::remove(solutionPath);
    const Run conversion = run(QStringLiteral(WSCONVERT_PATH),
                               {command, QStringLiteral("-executable-template"), QStringLiteral("EXE"),
                                QStringLiteral("-library-template"), QStringLiteral("LIB"), inputPath},
                               home);
    // The complete error output is compared, so an additional warning also fails the row. It comes
    // before the status check so that a failed run shows its message.
    QCOMPARE(conversion.error, convertertest::placeholderTemplateWarnings() + error);
    QCOMPARE(conversion.status, error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
        // A failed conversion must not leave a solution behind, and there is then nothing to
        // verify.
        QVERIFY(!QFileInfo::exists(solutionPath));
        return;
    }
    QVERIFY2(QFileInfo::exists(solutionPath), qPrintable(solutionPath));
    const Run verification =
        run(QStringLiteral("python3"),
            {QStringLiteral(TESSARY_SOURCE_DIR "/tools/verify-conversion.py"),
             command == QLatin1String("uvision2kwp") ? QStringLiteral("uvision") : QStringLiteral("eclipse"),
             inputPath, solutionPath},
            home);
    // The script reports its verdict by exit status; both of its output streams become the failure
    // message.
    QVERIFY2(verification.status == 0, qPrintable(verification.output + verification.error));
}

// The Eclipse sample with two Debug-like and two Release-like
// configurations (flash banks 1 and 2): each is carried over under its own
// name with its own definitions, none repeated (the assembler and the
// compiler both define DEBUG).
void tst_Corpus::everyEclipseConfigurationCarried()
{
    const QString input = m_copy + QStringLiteral("/eclipse/stm32l4-flash-dualboot/Projects/NUCLEO-L476RG/Examples/"
                                                   "FLASH/FLASH_DualBoot/STM32CubeIDE");
    const QString solutionPath = input + QStringLiteral("/STM32CubeIDE.kwp");
    // convert() works on the same copy and may have left a solution here.
    QFile::remove(solutionPath);
    const Run conversion = run(QStringLiteral(WSCONVERT_PATH),
                               {QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"),
                                QStringLiteral("EXE"), input},
                               m_temp.filePath(QStringLiteral("home")));
    // Just an executable template is passed this time, so the expected warnings differ from those
    // in convert().
    QCOMPARE(conversion.error, convertertest::placeholderTemplateWarnings(true, false));
    QCOMPARE(conversion.status, 0);
    QFile file(solutionPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // The project's configurations; the solution declares the four it
    // offers.
    QMap<QString, QString> definitions;
    QStringList declared;
    // This finds the elements at any depth, those of the solution as well as those of the project,
    // so the loop tells them apart by their parent.
    const QDomNodeList configurations = document.elementsByTagName(QStringLiteral("configuration"));
    for (int i = 0; i < configurations.size(); ++i) {
        const QDomElement configuration = configurations.at(i).toElement();
        const QString name = configuration.attribute(QStringLiteral("Name"));
        if (configuration.parentNode().nodeName() == QLatin1String("solution"))
            declared.append(name);
        else
            definitions.insert(name, configuration.attribute(QStringLiteral("c_preprocessor_definitions")));
    }
    // The list keeps document order and would show a configuration declared twice.
    QCOMPARE(declared, (QStringList{"FLASH_DualBoot_Bank1_Debug", "FLASH_DualBoot_Bank1_Release",
                                    "FLASH_DualBoot_Bank2_Debug", "FLASH_DualBoot_Bank2_Release"}));
    // QMap returns its keys sorted, so this comparison does not depend on the order in the file.
    // "Common" belongs to the project and is not among the configurations the solution declares.
    QCOMPARE(definitions.keys(), (QStringList{"Common", "FLASH_DualBoot_Bank1_Debug", "FLASH_DualBoot_Bank1_Release",
                                              "FLASH_DualBoot_Bank2_Debug", "FLASH_DualBoot_Bank2_Release"}));
    // The exact string fixes the order of the definitions too, and a second DEBUG would break the
    // match.
    QCOMPARE(definitions.value(QStringLiteral("FLASH_DualBoot_Bank1_Debug")),
             QStringLiteral("DEBUG;FLASH_BANK1;USE_STM32L4XX_NUCLEO;USE_HAL_DRIVER;STM32L476xx"));
    QCOMPARE(definitions.value(QStringLiteral("FLASH_DualBoot_Bank1_Release")),
             QStringLiteral("FLASH_BANK1;USE_STM32L4XX_NUCLEO;USE_HAL_DRIVER;STM32L476xx"));
    // FLASH_BANK2 comes after USE_STM32L4XX_NUCLEO, whereas FLASH_BANK1 comes before it: the
    // expected order differs between the banks.
    QCOMPARE(definitions.value(QStringLiteral("FLASH_DualBoot_Bank2_Debug")),
             QStringLiteral("DEBUG;USE_STM32L4XX_NUCLEO;FLASH_BANK2;USE_HAL_DRIVER;STM32L476xx"));
    QCOMPARE(definitions.value(QStringLiteral("FLASH_DualBoot_Bank2_Release")),
             QStringLiteral("USE_STM32L4XX_NUCLEO;FLASH_BANK2;USE_HAL_DRIVER;STM32L476xx"));
}

QTEST_GUILESS_MAIN(tst_Corpus)
#include "tst_corpus.moc"

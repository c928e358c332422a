// The importers in-process, without an application object: every solution is
// made through the project system's newSolution, relative inputs lead from
// the context's base directory and the working directory stays where it is,
// and one project system converts several inputs in a row.

#include "converter/commandline.h"
#include "converter/conversion.h"
#include "converter/converteroptions.h"
#include "converter/importcontext.h"
#include "converter/myprojectsystem.h"
#include "project/projectelement.h"
#include "settings/macros/macrotable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include "tests/converter/convertertestsupport.h"

#include <clocale>

namespace {

// Records how solutions are made, then makes them as the base does.
class RecordingProjectSystem : public MyProjectSystem
{
public:
    using MyProjectSystem::MyProjectSystem;

    // The call is noted before the base class acts, so it is on record even if making the solution
    // fails. An entry reads like "Demo in /x/iar, target 8".
    ProjectElement *newSolution(const QString &name, const QString &directory, quint32 targetCode) override
    {
        calls.append(QStringLiteral("%1 in %2, target %3").arg(name, directory).arg(targetCode));
        return MyProjectSystem::newSolution(name, directory, targetCode);
    }

    QStringList calls;
};

// A missing file and an empty one both give an empty array, so callers who need the file must
// check for content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Any word other than the first two gives Iar, so a misspelt command in a row would run as
// iar2kwp.
CommandLine::Command commandOf(const QString &word)
{
    if (word == QLatin1String("uvision2kwp"))
        return CommandLine::UVision;
    if (word == QLatin1String("eclipse2kwp"))
        return CommandLine::Eclipse;
    return CommandLine::Iar;
}

} // namespace

class tst_Importers : public QObject
{
    Q_OBJECT

private:
    // Converts the inputs (relative to the fixture copy) with the working
    // directory elsewhere; the solutions are saved and closed.
    void convert(const QString &command, const QStringList &inputs, RecordingProjectSystem &system);

    // One test object serves all slots, and init() runs before each row. Replacing the pointer
    // deletes the previous copy, so no row sees the files another one wrote.
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_data;
    QString m_elsewhere;
    QString m_start;

private Q_SLOTS:
    void init();
    void cleanup();
    void solutionsThroughNewSolution_data();
    void solutionsThroughNewSolution();
    void solutionsInARow();
    void outputIndependentOfLocale();
};

void tst_Importers::init()
{
    // The importers must work without an application object. This fails at once if the main macro
    // at the end is exchanged for one that creates it.
    QVERIFY(!QCoreApplication::instance());
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    // The temporary path may lead through a symbolic link. Resolving it first lets the recorded
    // directories be compared as plain text.
    m_data = QFileInfo(m_temp->path()).canonicalFilePath() + QStringLiteral("/data");
    // Solutions are written next to their inputs, so the tests work on a copy and leave the
    // fixture as it is.
    QVERIFY(convertertest::copyTree(QStringLiteral(TESSARY_TEST_DATA), m_data));
    m_elsewhere = m_temp->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(m_elsewhere));
    // Must be read before setCurrent(), because cleanup() returns to it.
    m_start = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_elsewhere));
}

void tst_Importers::cleanup()
{
    // The working directory lies inside the temporary tree, so the process leaves it before the
    // next init() removes that tree.
    QDir::setCurrent(m_start);
}

void tst_Importers::convert(const QString &command, const QStringList &inputs, RecordingProjectSystem &system)
{
    ConverterOptions options;
    options.libraryTemplate = QStringLiteral("LIB");
    options.executableTemplate = QStringLiteral("EXE");
    CommandLine commandLine;
    commandLine.command = commandOf(command);
    commandLine.inputs = inputs;
    // The inputs are relative and the working directory is elsewhere, so they can be found only
    // through baseDirectory.
    ImportContext context;
    context.baseDirectory = m_data;
    convertInputs(commandLine, options, context, &system);
}

void tst_Importers::solutionsThroughNewSolution_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // %1: the fixture copy
    QTest::newRow("iar") << "iar2kwp" << "iar/Demo.eww" << "Demo in %1/iar, target 8";
    QTest::newRow("uvision") << "uvision2kwp" << "uvision/Multi.uvmpw" << "Multi in %1/uvision, target 8";
    QTest::newRow("eclipse") << "eclipse2kwp" << "eclipse/ws/" << "ws in %1/eclipse/ws, target 0";
}

void tst_Importers::solutionsThroughNewSolution()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    MacroTable macros;
    // The system keeps a pointer to the macros, so they are declared first and destroyed last.
    RecordingProjectSystem system(&macros, QString());
    // The importer is called directly, without convertInputs(). The solution therefore stays open
    // for the checks below, and the slot closes it itself.
    const WorkspaceImporter importer = importerFor(commandOf(command));
    ConverterOptions options;
    options.libraryTemplate = QStringLiteral("LIB");
    ImportContext context;
    context.baseDirectory = m_data;
    ProjectElement *solution = importer(&system, input, options, context);
    // The path is filled in here because QtTest runs the data slot before init() has made the
    // copy. Comparing the whole list also proves that newSolution was called exactly once.
    QCOMPARE(system.calls, QStringList{expected.arg(m_data)});
    QCOMPARE(solution, system.solution());
    // A new solution records its changes from the start.
    QVERIFY(system.trackChanges());
    QVERIFY(system.solutionModified());
    QCOMPARE(QDir::currentPath(), m_elsewhere);
    // A relative path resolved against the working directory by mistake would leave a file here.
    QVERIFY(QDir(m_elsewhere).isEmpty());
    system.closeSolution();
}

void tst_Importers::solutionsInARow()
{
    MacroTable macros;
    RecordingProjectSystem system(&macros, QString());
    convert(QStringLiteral("uvision2kwp"), {QStringLiteral("uvision/Multi.uvmpw"), QStringLiteral("uvision/lib/Lib.uvprojx")},
            system);
    convert(QStringLiteral("iar2kwp"), {QStringLiteral("iar/Demo.eww"), QStringLiteral("iar/Empty.eww")}, system);
    // Two inputs in each of the two calls make four solutions from one system. State left over
    // from one would show in the next.
    QCOMPARE(system.calls.size(), 4);
    QVERIFY(!system.solution()); // each closed once written
    QVERIFY(QFileInfo::exists(m_data + QStringLiteral("/uvision/Multi.kwp")));
    QVERIFY(readFile(m_data + QStringLiteral("/uvision/lib/Lib.kwp")).contains("<project Name=\"Lib\""));
    // The whole file is compared byte for byte, including the two blanks after <?xml and the final
    // line end.
    QCOMPARE(readFile(m_data + QStringLiteral("/iar/Empty.kwp")),
             QByteArray("<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
                        "<solution Name=\"Empty\" target=\"8\" version=\"2\" />\n"));
    QCOMPARE(QDir::currentPath(), m_elsewhere);
}

void tst_Importers::outputIndependentOfLocale()
{
    MacroTable macros;
    const QString solution = m_data + QStringLiteral("/uvision/Multi.kwp");
    RecordingProjectSystem plain(&macros, QString());
    convert(QStringLiteral("uvision2kwp"), {QStringLiteral("uvision/Multi.uvmpw")}, plain);
    const QByteArray expected = readFile(solution);
    QVERIFY(!expected.isEmpty());
    // Without the removal, a second conversion that wrote nothing would still pass on the first
    // one's file.
    QVERIFY(QFile::remove(solution));

    // A locale whose numbers group digits and use a decimal comma.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale() returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale changes.
    const std::string cLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where the system has it
    RecordingProjectSystem german(&macros, QString());
    convert(QStringLiteral("uvision2kwp"), {QStringLiteral("uvision/Multi.uvmpw")}, german);
    // Both locales are restored before the comparison, because a failing QCOMPARE leaves the slot
    // at once and later slots would run with German numbers.
    std::setlocale(LC_ALL, cLocale.c_str());
    QLocale::setDefault(previous);
    QCOMPARE(readFile(solution), expected);
}

QTEST_APPLESS_MAIN(tst_Importers)
#include "tst_importers.moc"

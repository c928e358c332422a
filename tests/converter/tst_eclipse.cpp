// The Eclipse importer end to end: the built wsconvert converts a fixture
// workspace with two nested CDT projects and a parent project without
// .cproject; its standard output and the written solution are checked.

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/converter/convertertestsupport.h"

namespace {

using convertertest::childList;
using convertertest::configurationValue;
using convertertest::copyTree;
using convertertest::Run;

// Every file below the element, depth first.
QStringList allFiles(const QDomElement &element)
{
    QStringList names;
    // The search covers all descendants, not just direct children, so files nested inside other
    // elements count too. Names come back in document order, which the exact list comparisons in
    // workspaceWithOptions() rely on.
    const QDomNodeList files = element.elementsByTagName(QStringLiteral("file"));
    for (int i = 0; i < files.size(); ++i)
        names.append(files.at(i).toElement().attribute(QStringLiteral("file_name")));
    return names;
}

// The project names; with "-verbose" each is preceded by the ".project"
// found.
const char expectedOutput[] = "project name: blinky\n"
                              "project name: drivers\n";
// Both texts are compared with the whole standard output, so an additional project, a missing line
// or a changed order fails the test. The paths start with "./" because they are relative to the
// workspace, not to the directory the program was started in.
const char expectedVerboseOutput[] = "cproject found: ./apps/blinky/.project\n"
                                     "project name: blinky\n"
                                     "cproject found: ./libs/drivers/.project\n"
                                     "project name: drivers\n";

} // namespace

// Each test runs the real program on its own copy of the fixture tree and then inspects what was
// printed and written. The steps depend on each other: init() makes the copy, wsconvert() runs the
// converter, readSolution() loads the result into m_document, and only then can project() find
// anything. Qt Test uses one object for all tests, so members keep their values from one test to
// the next unless they are set again.
class tst_Eclipse : public QObject
{
    Q_OBJECT

private:
    Run wsconvert(const QStringList &arguments, const QString &directory);
    QDomElement readSolution(const QString &path);
    // Searches the solution loaded last; call readSolution() first.
    QDomElement project(const QString &name) const;

    // Replaced before every test. Assigning the new pointer destroys the previous directory
    // object, which removes its tree from the disk.
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_data;
    // Not cleared by init(): it is filled by readSolution(), and a test that skips that call would
    // look at the solution of an earlier test.
    QDomDocument m_document;

private Q_SLOTS:
    void init();
    void workspaceWithOptions();
    void workspaceNamedAfterDirectory_data();
    void workspaceNamedAfterDirectory();
    void executableTemplateWinsOverDevice();
    void microcontrollerDoesNotLeak();
    void linksOutOfTheWorkspaceAreNotFollowed();
    void projectsAreReadInTurn();
};

// Puts the subcommand before the given arguments, so tests list only options and the workspace. A
// relative workspace such as "ws" is resolved against the directory passed here. The environment
// points into m_temp, so init() must have run.
Run tst_Eclipse::wsconvert(const QStringList &arguments, const QString &directory)
{
    return convertertest::runProgram(QStringLiteral(WSCONVERT_PATH),
                                     QStringList{QStringLiteral("eclipse2kwp")} + arguments,
                                     convertertest::isolatedEnvironment(m_temp->filePath(QStringLiteral("home")),
                                                                        m_temp->filePath(QStringLiteral("home/root"))),
                                     directory);
}

QDomElement tst_Eclipse::readSolution(const QString &path)
{
    return convertertest::readSolution(path, m_document);
}

QDomElement tst_Eclipse::project(const QString &name) const
{
    // Only direct children of the root are looked at. Without a match the result is a null
    // element, whose attributes read as empty strings: a comparison with a non-empty text then
    // fails, but one with QString() would still pass. The tests therefore check template_name
    // before they expect any value of a project to be empty.
    for (const QDomElement &p : childList(m_document.documentElement(), QStringLiteral("project"))) {
        if (p.attribute(QStringLiteral("Name")) == name)
            return p;
    }
    return QDomElement();
}

// Runs before every test function and again before every data row. If a check here fails, Qt Test
// does not run the test itself.
void tst_Eclipse::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    QVERIFY(QDir().mkpath(m_temp->filePath(QStringLiteral("home/root"))));
    m_data = m_temp->filePath(QStringLiteral("eclipse"));
    // The converter writes its .kwp file into the workspace, and some tests add links to it, so
    // they work on a copy and leave the source tree unchanged.
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse"), m_data));
}

void tst_Eclipse::workspaceWithOptions()
{
    // One run covers many options at once. "-P" is given twice, once with a value that itself
    // contains '=' and once with a property the converter does not know. The workspace is written
    // "ws/" to show that the final slash does not end up in the solution's name.
    const Run run = wsconvert({QStringLiteral("-library-template"), QStringLiteral("LIB"), QStringLiteral("-D"),
                               QStringLiteral("EXTRA=1"), QStringLiteral("-I"), QStringLiteral("/extra/inc"),
                               QStringLiteral("-P"), QStringLiteral("project_dependencies=core=x"),
                               QStringLiteral("-P"), QStringLiteral("no_such_property=1"),
                               QStringLiteral("-filter-definition"), QStringLiteral("DEBUG*"),
                               QStringLiteral("-filter-file"), QStringLiteral("*.txt"), QStringLiteral("-verbose"),
                               QStringLiteral("ws/")},
                              m_data);
    // The comparison covers the whole error output, so any further warning fails here. The unknown
    // property is only warned about: the status below is still 0.
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(false, true)
                            + QStringLiteral("warning: -P no_such_property=1 is not carried into the solution: the "
                                             "converter knows no property no_such_property\n"));
    QCOMPARE(run.status, 0);
    // The parent project has no .cproject: nothing is printed for it.
    QCOMPARE(run.output, QString::fromLatin1(expectedVerboseOutput));
    const QDomElement solution = readSolution(m_data + QStringLiteral("/ws/ws.kwp"));
    QCOMPARE(solution.attribute(QStringLiteral("Name")), QStringLiteral("ws"));
    // The parent project has no .cproject and so adds no project element, leaving blinky and
    // drivers.
    QCOMPARE(childList(solution, QStringLiteral("project")).size(), 2);

    const QDomElement blinky = project(QStringLiteral("blinky"));
    const QString common = QStringLiteral("Common");
    // No "-executable-template" is given, so the template follows from the device the project
    // names; executableTemplateWinsOverDevice() covers the other case.
    QCOMPARE(blinky.attribute(QStringLiteral("template_name")), QStringLiteral("STM32_EXE"));
    QCOMPARE(configurationValue(blinky, common, QStringLiteral("Target")), QStringLiteral("STM32F407VGTx"));
    QCOMPARE(configurationValue(blinky, common, QStringLiteral("project_directory")), QStringLiteral("apps/blinky"));
    // DEBUG and DEBUG_LEVEL=2 are filtered out; "-D" follows each list.
    QCOMPARE(configurationValue(blinky, QStringLiteral("Debug"), QStringLiteral("c_preprocessor_definitions")),
             QStringLiteral("USE_HAL_DRIVER;EXTRA=1"));
    QCOMPARE(configurationValue(blinky, QStringLiteral("Release"), QStringLiteral("c_preprocessor_definitions")),
             QStringLiteral("NDEBUG;USE_HAL_DRIVER;EXTRA=1"));
    // The two lists differ by NDEBUG, so nothing may move to "Common", not even the entries they
    // share, USE_HAL_DRIVER and EXTRA=1. An empty and a null string compare equal here.
    QCOMPARE(configurationValue(blinky, common, QStringLiteral("c_preprocessor_definitions")), QString());
    // Identical in both configurations, so in "Common". Only a real "../"
    // goes; the project's own ${workspace_loc} is its directory, another
    // project's is where that project lies.
    QCOMPARE(configurationValue(blinky, common, QStringLiteral("c_user_include_directories")),
             QStringLiteral("Inc;$(ProjectDir)/Inc;$(SolutionDir)/libs/drivers/include;Core/Inc;/opt/sdk/"
                            "include;/extra/inc"));
    // A value moved to "Common" must not stay in the configuration as well.
    QCOMPARE(configurationValue(blinky, QStringLiteral("Debug"), QStringLiteral("c_user_include_directories")),
             QString());
    // "-P" splits at the first '=' and replaces the referenced projects.
    QCOMPARE(configurationValue(blinky, common, QStringLiteral("project_dependencies")), QStringLiteral("core=x"));
    // Files relative to the project's own directory: the scan (readme.txt
    // filtered, Main.C and hidden directories skipped), then the links
    // (virtual folder skipped, notes.txt filtered).
    QCOMPARE(allFiles(blinky), (QStringList{QStringLiteral("./src/main.c"), QStringLiteral("../../common/util.c"),
                                            QStringLiteral("../shared.c")}));

    const QDomElement drivers = project(QStringLiteral("drivers"));
    // A library takes its template from "-library-template", and no device is recorded for it:
    // Target is empty further down.
    QCOMPARE(drivers.attribute(QStringLiteral("template_name")), QStringLiteral("LIB"));
    QCOMPARE(configurationValue(drivers, common, QStringLiteral("project_directory")), QStringLiteral("libs/drivers"));
    // A Debug configuration alone serves as Release too.
    QCOMPARE(configurationValue(drivers, common, QStringLiteral("c_preprocessor_definitions")),
             QStringLiteral("DRV=1;EXTRA=1"));
    QCOMPARE(configurationValue(drivers, common, QStringLiteral("Target")), QString());
    // Headers are listed along with sources, and the names are relative to libs/drivers, not to
    // the workspace.
    QCOMPARE(allFiles(drivers), (QStringList{QStringLiteral("./drv.c"), QStringLiteral("./include/drv.h")}));
}

// Four ways to name the same workspace. An empty directory column means that the program starts in
// m_data, the parent of ws; otherwise it starts in ws itself.
void tst_Eclipse::workspaceNamedAfterDirectory_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("directory");
    QTest::newRow("ws") << QStringLiteral("ws") << QString();
    QTest::newRow("ws/") << QStringLiteral("ws/") << QString();
    QTest::newRow(".") << QStringLiteral(".") << QStringLiteral("ws");
    // The null argument stands for "pass nothing", which the test tells apart with isNull().
    QTest::newRow("no input") << QString() << QStringLiteral("ws");
}

void tst_Eclipse::workspaceNamedAfterDirectory()
{
    QFETCH(QString, argument);
    QFETCH(QString, directory);
    QStringList arguments{QStringLiteral("-library-template"), QStringLiteral("LIB")};
    // Tests for null rather than empty, because an empty string would still be passed on as an
    // argument of its own.
    if (!argument.isNull())
        arguments.append(argument);
    const Run run = wsconvert(arguments, directory.isEmpty() ? m_data : m_data + QLatin1Char('/') + directory);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.output, QString::fromLatin1(expectedOutput));
    // With "." the name is still taken from the directory, giving ws.kwp; with no argument at all
    // the solution is called "project". In every row the file is written into ws.
    const QString name = argument.isNull() ? QStringLiteral("project") : QStringLiteral("ws");
    const QDomElement solution = readSolution(m_data + QStringLiteral("/ws/") + name + QStringLiteral(".kwp"));
    QCOMPARE(solution.attribute(QStringLiteral("Name")), name);
}

// The blinky project names a device, which alone would give STM32_EXE and a Target, as in
// workspaceWithOptions(). An explicit template replaces the first and suppresses the second.
void tst_Eclipse::executableTemplateWinsOverDevice()
{
    const Run run = wsconvert({QStringLiteral("-executable-template"), QStringLiteral("BOARD"),
                               QStringLiteral("-library-template"), QStringLiteral("LIB"), QStringLiteral("ws")},
                              m_data);
    QCOMPARE(run.status, 0);
    // The returned element is not needed, but the call is: it loads the document that project()
    // searches.
    readSolution(m_data + QStringLiteral("/ws/ws.kwp"));
    const QDomElement blinky = project(QStringLiteral("blinky"));
    QCOMPARE(blinky.attribute(QStringLiteral("template_name")), QStringLiteral("BOARD"));
    QCOMPARE(configurationValue(blinky, QStringLiteral("Common"), QStringLiteral("Target")), QString());
}

// The device found for one project must not carry over to the next, or b would silently be
// converted with the template of a.
void tst_Eclipse::microcontrollerDoesNotLeak()
{
    // Project a names an STM32 device, project b none: b has no template.
    const Run run = wsconvert({QStringLiteral("leak")}, m_data);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QStringLiteral("error: executable template not specified for project b (give -executable-template)\n"));
    // The solution is written for all projects or not at all: the failure of b leaves no file
    // holding only a.
    QVERIFY(!QFileInfo::exists(m_data + QStringLiteral("/leak/leak.kwp")));
}

void tst_Eclipse::linksOutOfTheWorkspaceAreNotFollowed()
{
    // A link to "/" once walked the whole file system; a link to another
    // tree brought in its projects.
    const QString outside = m_temp->filePath(QStringLiteral("outside"));
    // Copied before the links are made, so the copy holds none itself. It is a complete project,
    // so following a link to it would print a further "project name:" line and add a third
    // project.
    QVERIFY(copyTree(m_data + QStringLiteral("/ws/apps/blinky"), outside + QStringLiteral("/stranger")));
    const QString blinky = m_data + QStringLiteral("/ws/apps/blinky");
    // The links sit in different places on purpose: two below a project, where its files are
    // scanned, and one in libs, beside the drivers project, where only the search for projects
    // would come across it.
    QVERIFY(QFile::link(QStringLiteral("/"), blinky + QStringLiteral("/escape")));
    QVERIFY(QFile::link(outside, blinky + QStringLiteral("/src/elsewhere")));
    QVERIFY(QFile::link(outside, m_data + QStringLiteral("/ws/libs/elsewhere")));
    QElapsedTimer timer;
    timer.start();
    // Calls runProgram() directly, with the same environment as wsconvert(), because that helper
    // has no parameter for the last argument.
    const Run run = convertertest::runProgram(
        QStringLiteral(WSCONVERT_PATH),
        {QStringLiteral("eclipse2kwp"), QStringLiteral("-library-template"), QStringLiteral("LIB"),
         QStringLiteral("ws")},
        convertertest::isolatedEnvironment(m_temp->filePath(QStringLiteral("home")),
                                           m_temp->filePath(QStringLiteral("home/root"))),
        m_data, 30000);
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(false, true));
    QCOMPARE(run.status, 0);
    QCOMPARE(run.output, QString::fromLatin1(expectedOutput));
    // The time is in milliseconds, so the run has ten seconds. A walk through "/" might add no
    // file to the solution and would then show only in the time it takes.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    const QDomElement solution = readSolution(m_data + QStringLiteral("/ws/ws.kwp"));
    QCOMPARE(childList(solution, QStringLiteral("project")).size(), 2);
    // Takes the solution element rather than one project, so the files of both projects are
    // checked.
    for (const QString &file : allFiles(solution))
        QVERIFY2(!file.contains(QLatin1String("escape")) && !file.contains(QLatin1String("elsewhere")),
                 qPrintable(file));
}

// The fixture's projects are a, b and c in that order, and b is the broken one. Reading all
// .project files up front would report the error before a is printed.
void tst_Eclipse::projectsAreReadInTurn()
{
    // a is converted and reported before b's malformed .project is read,
    // although a names the later project c in an include path.
    const Run run = wsconvert({QStringLiteral("-library-template"), QStringLiteral("LIB"), QStringLiteral("order")},
                              m_data);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.output, QStringLiteral("project name: a\n"));
    const QString warnings = convertertest::placeholderTemplateWarnings(false, true);
    // The warnings must come first and the error after them. The line of the XML error is fixed,
    // while its column and wording are left open.
    QVERIFY2(run.error.startsWith(warnings + QLatin1String("error: ")) && run.error.contains(QLatin1String(" line: 4 column: ")),
             qPrintable(run.error));
    QVERIFY(!QFileInfo::exists(m_data + QStringLiteral("/order/order.kwp")));
}

// Creates a QCoreApplication without any GUI, so the test needs no display.
QTEST_GUILESS_MAIN(tst_Eclipse)
#include "tst_eclipse.moc"

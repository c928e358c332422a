// Runs the built wsconvert as a child process: command line, messages, exit
// statuses, the IAR conversion and where start-up writes.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/converter/convertertestsupport.h"
#include "tests/testrequire.h"

namespace {

using convertertest::copyTree;
using convertertest::Run;

// Starts the built converter as a child process and compares its exit status, its messages and the
// files it leaves with exact expectations. QTest calls init() before each data row, which gives
// the row a fresh temporary directory with a home and a root user directory. wsconvert() and
// wsconvertWithin() run the program there; tests that need a debugger, a pipe or a closed
// descriptor start it themselves. The usual path is: build an input tree, note what lies there,
// run, then read the solution back as bytes or as a DOM tree. Messages are compared to the letter,
// so a reworded message in the converter needs the same change here.
const char expectedUsage[] =
    "Usage:\n"
    "  wsconvert command [options] workspace(s)\n"
    "\n"
    "Commands:\n"
    "  eclipse2kwp       Convert Eclipse workspace to kwp file\n"
    "  uvision2kwp       Convert uVision workspace to kwp file\n"
    "  iar2kwp           Convert IAR workspace to kwp file\n"
    "\n"
    "Common options:\n"
    "  -addtemplatesfile file          Specify additional templates files\n"
    "  -D name=value                   Specify additional preprocessor definition (eclipse2kwp only)\n"
    "  -I path                         Specify additional include path (eclipse2kwp only)\n"
    "  -executable-template name       Specify project template to use for executable projects\n"
    "  -expand-templates               Expand project templates\n"
    "  -filter-file wildcard           Specify files to exclude from project\n"
    "  -filter-definition definition   Specify preprocessor definitions to exclude from project (eclipse2kwp only)\n"
    "  -help                           Display help page\n"
    "  -library-template name          Specify project template to use for library projects\n"
    "  -P property=value               Specify additional project properties\n"
    "  -rootuserdir directory          Set the root user data directory\n"
    "  -templatesfile path             Set the project template file path\n"
    "  -verbose                        Enable verbose output\n"
    "\n"
    "An option that changes nothing in a conversion is named in a warning.\n"
    "iar2kwp writes a solution without projects: of the options it uses only -rootuserdir.\n"
    "\n";

// Expected bytes of the solution that iar2kwp writes for Demo.eww, the two blanks after the
// opening xml word included. It has no child elements although the workspace lists two projects;
// demoWarning covers those. iarEmptyWorkspace() derives its own expectation by replacing Demo with
// Empty, so that word must not appear here for another purpose.
const char expectedDemoSolution[] = "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                    "<!DOCTYPE Lumora_Project_File>\n"
                                    "<solution Name=\"Demo\" target=\"8\" version=\"2\" />\n";

// Every file below the directory, as paths relative to it.
QStringList filesBelow(const QString &dir)
{
    // Directories are not listed, so an empty directory left behind does not show in a comparison
    // of two listings. A directory that does not exist gives an empty list, not an error.
    QStringList files;
    // Hidden is needed because the converter's temporary files begin with a dot, and System
    // because pipes and devices are no ordinary files. Without these flags a listing taken before
    // and after a run could agree although something was left behind or had vanished.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(dir).relativeFilePath(it.next()));
    // Directory iteration has no promised order; sorting lets two listings of the same tree be
    // compared as lists.
    files.sort();
    return files;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, just like an empty file. A
    // comparison with non-empty bytes therefore also proves that the file exists, while a
    // comparison with nothing would not.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest finds the tests through the private slots: a slot whose name ends in _data fills the table
// for the slot of the same name without that ending. The members are replaced before each row, so
// no test may count on files or state that another test or row has made.
class tst_Cli : public QObject
{
    Q_OBJECT

private:
    // `boundByPermissions`: for the super-user, run without the capabilities
    // that override file permissions.
    Run wsconvert(const QStringList &arguments, const QString &workingDirectory = QString(),
                  bool boundByPermissions = false);
    // The same under a limit of its address space (prlimit --as), ended
    // after `timeoutMs`.
    Run wsconvertWithin(qint64 addressSpace, int timeoutMs, const QStringList &arguments);
    QString copyFixture(); // the IAR fixtures in a fresh directory

    // Owner of the row's directory. When init() assigns a new one, the earlier object is destroyed
    // and removes its tree. Entries that Qt cannot remove by path, such as undecodable names or
    // chains longer than the path limit, must be taken away by the test that made them.
    std::unique_ptr<QTemporaryDir> m_temp;
    // HOME of the child process. Several tests list it after a run to see that nothing was written
    // there.
    QString m_home;
    // Value of TESSARY_ROOT_USER_DIR for the child. It lies beside m_home and not inside it, so
    // that a file written to the wrong one of the two can be told.
    QString m_root;

private Q_SLOTS:
    void init();
    void noArguments();
    void unknownCommand();
    void help_data();
    void help();
    void unknownOption_data();
    void unknownOption();
    void missingValue_data();
    void missingValue();
    void malformedValues_data();
    void malformedValues();
    void cVectorTable_data();
    void cVectorTable();
    void templateFileOptions();
    void iarFromAnotherDirectory();
    void iarEmptyWorkspace();
    void iarProjectErrors_data();
    void iarProjectErrors();
    void firstErrorEndsTheRun();
    void laterProjectErrorKeepsTheSolution_data();
    void laterProjectErrorKeepsTheSolution();
    void unwritableOutput_data();
    void unwritableOutput();
    void startupWritesBelowUserData_data();
    void startupWritesBelowUserData();
    void eclipseProjectRefused_data();
    void eclipseProjectRefused();
    void rootUserDirOption();
    void corpusWorkspaces();
    void nothingToConvert_data();
    void nothingToConvert();
    void eclipseWithoutProjects_data();
    void eclipseWithoutProjects();
    void eclipseProjectFileNotAFile();
    void undecodableNames_data();
    void undecodableNames();
    void expandTemplatesWithoutTemplates();
    void pendingImporters_data();
    void pendingImporters();
    void emptyArgumentIsAnInput_data();
    void emptyArgumentIsAnInput();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void boundedForeignInput_data();
    void boundedForeignInput();
    void standardOutputWriteErrors_data();
    void standardOutputWriteErrors();
    void userLocale_data();
    void userLocale();
    void unreadableInsideAnInput_data();
    void unreadableInsideAnInput();
    void librariesAndIncludesAreCarried();
    void uvisionListEntriesAreTrimmed_data();
    void uvisionListEntriesAreTrimmed();
    void eclipseValuesAreTrimmed_data();
    void eclipseValuesAreTrimmed();
    void unloadedGroupFileIsNamed_data();
    void unloadedGroupFileIsNamed();
    void workspaceInsideAWorkspace();
    void templateErrorNamesTheProject_data();
    void templateErrorNamesTheProject();
    void signalLeavesNoTemporaryFile_data();
    void signalLeavesNoTemporaryFile();
    void ownConfigurationsAreDeclared();
    void optionsWithoutEffect_data();
    void optionsWithoutEffect();
    void overwrittenProperties_data();
    void overwrittenProperties();
    void inputMessages_data();
    void inputMessages();
    void deepWorkingDirectory_data();
    void deepWorkingDirectory();
    void directoriesNeverCarried_data();
    void directoriesNeverCarried();
    void duplicateProjectNames_data();
    void duplicateProjectNames();
    void closedStandardDescriptors_data();
    void closedStandardDescriptors();
    void readerGoneAway();
    void failedExpansionWritesNothing_data();
    void failedExpansionWritesNothing();
    void fileSizeLimitIsAFailedWrite_data();
    void fileSizeLimitIsAFailedWrite();
    void inputsOfOneBaseName();
    void templateNamesAndFiles_data();
    void templateNamesAndFiles();
    void templatesFilesAreBoundedInput_data();
    void templatesFilesAreBoundedInput();
    void verboseExpansionNamesTemplateFiles_data();
    void verboseExpansionNamesTemplateFiles();
    void killedExpansionLeavesNothingHidden();
    void deepFolderChains_data();
    void deepFolderChains();
};

namespace {
// The line with which converting Demo.eww names the projects it reads but
// does not carry over.
const QString demoWarning = QStringLiteral(
    "warning: projects not carried over from Demo.eww: $WS_DIR$\\App\\App.ewp, $WS_DIR$\\Lib.ewp\n");
} // namespace

// When a check in here fails, QTest does not run the test function for that row, so the tests may
// take the three members for granted.
void tst_Cli::init()
{
    // The earlier row's directory goes away only after the new one exists, because the new object
    // is made before the pointer is replaced. The two can therefore never have the same path.
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_home = m_temp->filePath(QStringLiteral("home"));
    m_root = m_temp->filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(m_home));
    QVERIFY(QDir().mkpath(m_root));
}

// An empty workingDirectory means the row's temporary directory, so relative inputs such as "ws"
// resolve there. The Run has the status and both output streams; a status of -1 says that the
// program did not start, crashed or ran past the default minute of runProgram().
Run tst_Cli::wsconvert(const QStringList &arguments, const QString &workingDirectory, bool boundByPermissions)
{
    QProcessEnvironment environment = convertertest::isolatedEnvironment(m_home, m_root);
    // A value inherited from the caller would name a real data directory.
    // startupWritesBelowUserData(), which needs this variable, builds its environment itself
    // instead of calling this method.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    // With both display variables gone, a run cannot lean on a desktop session that happens to
    // exist where the tests are started.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString directory = workingDirectory.isEmpty() ? m_temp->path() : workingDirectory;
    // Root passes permission checks by way of capabilities, so a directory of mode 0500 would
    // still be writable. setpriv takes dac_override and dac_read_search out of the bounding set
    // and then executes the converter, which cannot regain them: the owner's permission bits now
    // bind uid 0 as well. Any other user is bound by them anyway and runs the converter directly.
    if (boundByPermissions && geteuid() == 0)
        return convertertest::runProgram(QStringLiteral("setpriv"),
                                         QStringList{QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                                                     QStringLiteral(WSCONVERT_PATH)}
                                             + arguments,
                                         environment, directory);
    return convertertest::runProgram(QStringLiteral(WSCONVERT_PATH), arguments, environment, directory);
}

// prlimit sets the limit and then executes the converter, which inherits it. Reading an endless or
// huge input whole then fails at the limit instead of using up the machine's memory, and a run
// that hangs comes back with status -1 after timeoutMs.
Run tst_Cli::wsconvertWithin(qint64 addressSpace, int timeoutMs, const QStringList &arguments)
{
    QProcessEnvironment environment = convertertest::isolatedEnvironment(m_home, m_root);
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    return convertertest::runProgram(QStringLiteral("prlimit"),
                                     QStringList{QStringLiteral("--as=%1").arg(addressSpace),
                                                 QStringLiteral(WSCONVERT_PATH)}
                                         + arguments,
                                     environment, m_temp->path(), timeoutMs);
}

// The converter writes its solution beside the workspace, so it must work on a copy and not on the
// fixtures in the source tree. An empty result reports a failed copy.
QString tst_Cli::copyFixture()
{
    const QString workspace = m_temp->filePath(QStringLiteral("workspace"));
    if (!copyTree(QStringLiteral(TESSARY_TEST_DATA "/iar"), workspace))
        return QString();
    return workspace;
}

// Without a command the usage text goes to standard error and the status is 1, whereas -help gives
// the same text with status 0. The home directory must still be empty afterwards.
void tst_Cli::noArguments()
{
    const Run run = wsconvert({});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QString::fromLatin1(expectedUsage));
    QVERIFY(filesBelow(m_home).isEmpty());
}

void tst_Cli::unknownCommand()
{
    // The named workspace does not exist, yet the message does not mention it: the command is
    // judged before the input is looked at. The blank line between the message and the usage text
    // belongs to the expected output.
    const Run run = wsconvert({QStringLiteral("kwp2iar"), QStringLiteral("x.eww")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QStringLiteral("unknown command 'kwp2iar'\n\n") + QString::fromLatin1(expectedUsage));
}

void tst_Cli::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("alone") << QStringList{QStringLiteral("-help")};
    // A command without an input is an error elsewhere (nothingToConvert()); with -help it is not,
    // so the option has to be seen before the input is missed.
    QTest::newRow("after a command") << QStringList{QStringLiteral("iar2kwp"), QStringLiteral("-help")};
}

void tst_Cli::help()
{
    QFETCH(QStringList, arguments);
    const Run run = wsconvert(arguments);
    QCOMPARE(run.status, 0);
    // Standard error carries the help text even when the user asked for it.
    QCOMPARE(run.error, QString::fromLatin1(expectedUsage));
}

void tst_Cli::unknownOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << QStringList{QStringLiteral("iar2kwp"), QStringLiteral("-frobnicate")}
                             << QStringLiteral("error: unknown option -frobnicate\n");
    // Option names are compared with their case: -verbose is in the usage text, -Verbose is not.
    QTest::newRow("case matters") << QStringList{QStringLiteral("uvision2kwp"), QStringLiteral("-Verbose")}
                                  << QStringLiteral("error: unknown option -Verbose\n");
    // The value of -D is a separate argument. Written as one word, the whole word is looked up as
    // an option and reported in full, not cut to -D.
    QTest::newRow("whole argument") << QStringList{QStringLiteral("iar2kwp"), QStringLiteral("-Dname=1")}
                                    << QStringLiteral("error: unknown option -Dname=1\n");
    // A single dash gets no special meaning, such as reading standard input; it is an option like
    // others and an unknown one.
    QTest::newRow("lone dash") << QStringList{QStringLiteral("eclipse2kwp"), QStringLiteral("-")}
                               << QStringLiteral("error: unknown option -\n");
    // Options an application object would take for itself, the input after
    // them included.
    QTest::newRow("Qt option with value")
        << QStringList{QStringLiteral("iar2kwp"), QStringLiteral("-qmljsdebugger"), QStringLiteral("Demo.eww")}
        << QStringLiteral("error: unknown option -qmljsdebugger\n");
    // The option now follows the input and has its value joined by an equals sign. Neither the
    // place nor the form may let it slip past the converter's own check, and the message repeats
    // it with its value.
    QTest::newRow("Qt option=value")
        << QStringList{QStringLiteral("iar2kwp"), QStringLiteral("Demo.eww"), QStringLiteral("-qmljsdebugger=port:1")}
        << QStringLiteral("error: unknown option -qmljsdebugger=port:1\n");
}

// No fixture is copied: Demo.eww in two of the rows does not exist. The exact message shows that
// the option is refused before the converter looks for the input.
void tst_Cli::unknownOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = wsconvert(arguments);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, message);
}

void tst_Cli::missingValue_data()
{
    QTest::addColumn<QString>("option");
    // These are the options which the usage text shows with a value; an option added there with a
    // value belongs here too. The option itself serves as the row's name.
    for (const char *option : {"-D", "-I", "-P", "-addtemplatesfile", "-executable-template", "-filter-file",
                               "-filter-definition", "-library-template", "-rootuserdir", "-templatesfile"})
        QTest::newRow(option) << QString::fromLatin1(option);
}

void tst_Cli::missingValue()
{
    QFETCH(QString, option);
    const QString workspace = copyFixture();
    // The option stands last, behind an input that would convert, so the missing value alone can
    // stop the run. iar2kwp makes no use of most of these options, yet it still insists on their
    // values.
    const Run run = wsconvert({QStringLiteral("iar2kwp"), workspace + QStringLiteral("/Demo.eww"), option});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QStringLiteral("error: argument expected\n"));
    QVERIFY(!QFile::exists(workspace + QStringLiteral("/Demo.kwp"))); // nothing converted
}

void tst_Cli::malformedValues_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("-P without =") << QStringList{QStringLiteral("-P"), QStringLiteral("arm_core_type")}
                                  << QStringLiteral(
                                         "error: malformed value 'arm_core_type' after -P (expected property=value)\n");
    // The equals sign is there, but at position 0, which leaves no property name. A check for the
    // mere presence of the sign would let this value pass.
    QTest::newRow("-P without name") << QStringList{QStringLiteral("-P"), QStringLiteral("=Cortex-M3")}
                                     << QStringLiteral(
                                            "error: malformed value '=Cortex-M3' after -P (expected property=value)\n");
    // An empty QString is passed on as an empty argument. That is a value given, not a value
    // missing, so the message differs from "argument expected" in missingValue().
    QTest::newRow("empty file filter") << QStringList{QStringLiteral("-filter-file"), QString()}
                                       << QStringLiteral("error: empty wildcard after -filter-file\n");
    QTest::newRow("empty definition filter") << QStringList{QStringLiteral("-filter-definition"), QString()}
                                             << QStringLiteral("error: empty wildcard after -filter-definition\n");
}

void tst_Cli::malformedValues()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    // There is no input on the command line either, but the message is about the value: values are
    // checked before the converter complains that it has nothing to convert.
    const Run run = wsconvert(QStringList{QStringLiteral("uvision2kwp")} + options);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, message);
}

void tst_Cli::cVectorTable_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Accepted with uvision2kwp: the run fails only for the missing input.
    QTest::newRow("uvision2kwp") << QStringLiteral("uvision2kwp") << 1
                                 << QStringLiteral("error: no input given\n\n") + QString::fromLatin1(expectedUsage);
    // The other two commands treat the option as unknown. It is also absent from expectedUsage,
    // though uvision2kwp accepts it; optionsWithoutEffect_data() has the warning which that
    // command gives for it in a real conversion.
    QTest::newRow("iar2kwp") << QStringLiteral("iar2kwp") << 1
                             << QStringLiteral("error: unknown option -c-vector-table\n");
    QTest::newRow("eclipse2kwp") << QStringLiteral("eclipse2kwp") << 1
                                 << QStringLiteral("error: unknown option -c-vector-table\n");
}

void tst_Cli::cVectorTable()
{
    QFETCH(QString, command);
    QFETCH(int, status);
    QFETCH(QString, message);
    // No row gives an input. Where the option is accepted, the run therefore goes on to the
    // complaint about the input; where it is not, it stops at the option and -verbose behind it no
    // longer matters.
    const Run run = wsconvert({command, QStringLiteral("-c-vector-table"), QStringLiteral("-verbose")});
    QCOMPARE(run.status, status);
    QCOMPARE(run.error, message);
}

void tst_Cli::templateFileOptions()
{
    // Both orders are accepted and convert as usual (the resulting path is
    // checked where the command line is read); iar2kwp reads no templates.
    const QString workspace = copyFixture();
    // Neither "a" nor "b" exists. iar2kwp reports each option as useless and says nothing about
    // the files, so their absence must not become an error.
    const Run run = wsconvert({QStringLiteral("iar2kwp"), QStringLiteral("-templatesfile"), QStringLiteral("a"),
                               QStringLiteral("-addtemplatesfile"), QStringLiteral("b"), QStringLiteral("Demo.eww")},
                              workspace);
    QCOMPARE(run.error, QStringLiteral("warning: -templatesfile has no effect with iar2kwp\n"
                                       "warning: -addtemplatesfile has no effect with iar2kwp\n")
                            + demoWarning);
    QCOMPARE(run.status, 0);
    QCOMPARE(readFile(workspace + QStringLiteral("/Demo.kwp")), QByteArray(expectedDemoSolution));
}

void tst_Cli::iarFromAnotherDirectory()
{
    const QString workspace = copyFixture();
    const QString elsewhere = m_temp->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const Run run = wsconvert({QStringLiteral("iar2kwp"), QStringLiteral("../workspace/Demo.eww")}, elsewhere);
    // The projects read but not carried over are named, in one line, with
    // the workspace as given.
    QCOMPARE(run.error, QString(demoWarning).replace(QStringLiteral(" Demo.eww:"), QStringLiteral(" ../workspace/Demo.eww:")));
    QCOMPARE(run.status, 0);
    // The solution is written beside its workspace and not into the working directory, which the
    // next check finds empty.
    QCOMPARE(readFile(workspace + QStringLiteral("/Demo.kwp")), QByteArray(expectedDemoSolution));
    QVERIFY(filesBelow(elsewhere).isEmpty());
}

// A workspace that exists but lists no project is converted to an empty solution with status 0 and
// without a warning. eclipse2kwp is stricter: for a workspace without projects it reports an error
// (eclipseWithoutProjects()).
void tst_Cli::iarEmptyWorkspace()
{
    const QString workspace = copyFixture();
    const Run run = wsconvert({QStringLiteral("iar2kwp"), workspace + QStringLiteral("/Empty.eww")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.error, QString());
    QByteArray expected(expectedDemoSolution);
    expected.replace("Demo", "Empty");
    QCOMPARE(readFile(workspace + QStringLiteral("/Empty.kwp")), expected);
}

void tst_Cli::iarProjectErrors_data()
{
    QTest::addColumn<QString>("workspaceName");
    QTest::addColumn<QString>("message"); // %1: the workspace directory
    QTest::newRow("missing project") << QStringLiteral("Missing") << QStringLiteral("error: Cannot open %1/Absent.ewp for reading: No such file or directory\n");
    QTest::newRow("malformed project") << QStringLiteral("Broken")
                                       << QStringLiteral("error: %1/Broken.ewp: unexpected end of file line: 5 column: 1\n");
    QTest::newRow("missing workspace") << QStringLiteral("Nothing")
                                       << QStringLiteral("error: Cannot open %1/Nothing.eww for reading: No such file or directory\n");
}

void tst_Cli::iarProjectErrors()
{
    QFETCH(QString, workspaceName);
    QFETCH(QString, message);
    const QString workspace = copyFixture();
    const QString path = workspace + QLatin1Char('/') + workspaceName;
    const Run run = wsconvert({QStringLiteral("iar2kwp"), path + QStringLiteral(".eww")});
    QCOMPARE(run.status, 1);
    // The parser's own wording and position are left open for the malformed project. section()
    // with ": " keeps fields 0 and 1, so "error: .../Broken.ewp: unexpected end of file line: 5
    // column: 1" is cut to "error: .../Broken.ewp". Beyond this beginning, the output has to
    // contain " line: ". The other rows are compared whole.
    if (message.contains(QLatin1String("line:")))
        QVERIFY2(run.error.startsWith(message.arg(workspace).section(QLatin1String(": "), 0, 1))
                     && run.error.contains(QLatin1String(" line: ")),
                 qPrintable(run.error));
    else
        QCOMPARE(run.error, message.arg(workspace));
    // One project that fails is enough to leave the workspace without a solution file, so a file
    // that is there means a finished conversion.
    QVERIFY(!QFile::exists(path + QStringLiteral(".kwp")));
}

void tst_Cli::firstErrorEndsTheRun()
{
    const QString workspace = copyFixture();
    // The first input converts, the second names a missing project, the third would convert by
    // itself, as iarEmptyWorkspace() shows. Its missing solution is therefore due to the stop.
    // What was finished before the error is kept.
    const Run run = wsconvert({QStringLiteral("iar2kwp"), QStringLiteral("Demo.eww"), QStringLiteral("Missing.eww"),
                               QStringLiteral("Empty.eww")},
                              workspace);
    QCOMPARE(run.status, 1);
    QVERIFY(QFile::exists(workspace + QStringLiteral("/Demo.kwp")));
    QVERIFY(!QFile::exists(workspace + QStringLiteral("/Missing.kwp")));
    QVERIFY(!QFile::exists(workspace + QStringLiteral("/Empty.kwp")));
}

// Projects are written as they are converted: a fault found in a later
// project must still leave the solution file of an earlier run as it was,
// with no temporary file beside it.
void tst_Cli::laterProjectErrorKeepsTheSolution_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("solution");
    QTest::addColumn<QString>("message");
    QTest::newRow("uVision, second project file missing")
        << "uvision2kwp" << "W.uvmpw" << "W.kwp" << "error: Cannot open b/B.uvprojx for reading: No such file or directory\n";
    // The second member exists and parses, but its Targets element is empty. The fault shows up
    // later than in the row above, when the file has already been read.
    QTest::newRow("uVision, second project without targets")
        << "uvision2kwp" << "Empty.uvmpw" << "Empty.kwp" << "error: e/E.uvprojx: no target specified\n";
    // Messages about Eclipse projects name the .cproject relative to the workspace, with a leading
    // "./", whatever directory the converter was started in.
    QTest::newRow("Eclipse, second project without a project element")
        << "eclipse2kwp" << "ews" << "ews.kwp" << "error: ./q/.cproject: no project element found\n";
}

void tst_Cli::laterProjectErrorKeepsTheSolution()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, solution);
    QFETCH(QString, message);
    const QString workspace = m_temp->filePath(QStringLiteral("later"));
    // One target with one source file is enough for the first member to convert without a message,
    // so that the error can only come from the second.
    const QByteArray target = "<Project><Targets><Target><TargetOption><TargetCommonOption>"
                              "<CreateExecutable>1</CreateExecutable></TargetCommonOption></TargetOption>"
                              "<Groups><Group><GroupName>G</GroupName><Files><File><FileName>a.c</FileName>"
                              "<FilePath>a.c</FilePath></File></Files></Group></Groups></Target></Targets></Project>\n";
    // The paths use backslashes, as uVision writes them; the expected messages show the same
    // members with slashes.
    const QByteArray members = "<ProjectWorkspace><project><PathAndName>a\\A.uvprojx</PathAndName></project>"
                               "<project><PathAndName>b\\B.uvprojx</PathAndName></project></ProjectWorkspace>\n";
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/a/A.uvprojx"), target));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/W.uvmpw"), members));
    // replace() changes the object it is called on, hence the copy of the constant text. The
    // member a\A stays the same and b\B.uvprojx becomes e\E.uvprojx, so both workspaces share a
    // good first member.
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/Empty.uvmpw"), QByteArray(members).replace("b\\B", "e\\E")));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/e/E.uvprojx"), "<Project><Targets/></Project>\n"));
    const QByteArray configuration = "<configuration name=\"Debug\"/>";
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/ews/p/.project"),
                      "<projectDescription><name>p</name></projectDescription>\n"));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/ews/p/.cproject"),
                      "<cproject>" + configuration + "<project name=\"Executable\"/></cproject>\n"));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/ews/q/.project"),
                      "<projectDescription><name>q</name></projectDescription>\n"));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/ews/q/.cproject"), "<cproject>" + configuration + "</cproject>\n"));
    const QString path = workspace + QLatin1Char('/') + solution;
    // The earlier solution is written before the listing is taken. The listing can then differ
    // afterwards only if the run has left something beside it or removed something.
    QVERIFY(convertertest::writeFile(path, "earlier"));
    const QStringList before = filesBelow(workspace);
    const Run run = wsconvert({command, QStringLiteral("-executable-template"), QStringLiteral("EXE"), input},
                              workspace);
    QCOMPARE(run.status, 1);
    // EXE names no known template, which costs a warning at the start of the conversion; the error
    // about the second project follows it.
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(true, false) + message);
    QCOMPARE(readFile(path), QByteArray("earlier"));
    QCOMPARE(filesBelow(workspace), before);
}

void tst_Cli::unwritableOutput_data()
{
    QTest::addColumn<QString>("taken"); // what stands where the solution goes
    QTest::newRow("read-only directory") << "read-only directory";
    QTest::newRow("solution name taken by a directory") << "directory";
    // A pipe with no reader blocked the run for good; a device would take
    // the solution. Both are refused before anything is written, and stay.
    QTest::newRow("solution name taken by a pipe") << "pipe";
    QTest::newRow("solution name taken by a link to /dev/zero") << "device link";
}

void tst_Cli::unwritableOutput()
{
    QFETCH(QString, taken);
    const bool readOnlyDirectory = taken == QLatin1String("read-only directory");
    // Permissions do not stop the super-user: the run then drops to nobody.
    if (readOnlyDirectory && geteuid() == 0 && testrequire::requireProgram(QStringLiteral("setpriv"), QStringLiteral("util-linux")).isEmpty())
        return;
    // The copy is made while the directory can still be written; the obstacle for the row is put
    // in its place afterwards.
    const QString workspace = copyFixture();
    const QString solution = workspace + QStringLiteral("/Demo.kwp");
    // The owner keeps read and execute, so the workspace and its projects can still be read. What
    // fails is adding an entry to the directory, which the converter needs for its temporary file.
    if (readOnlyDirectory)
        QVERIFY(QFile::setPermissions(workspace, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    else if (taken == QLatin1String("directory"))
        QVERIFY(QDir().mkdir(solution));
    else if (taken == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(solution).constData(), 0600), 0);
    else
        QCOMPARE(::symlink("/dev/zero", QFile::encodeName(solution).constData()), 0);
    // Taken when the obstacle already stands, so the comparison after the run covers the obstacle
    // as well as leftovers.
    const QStringList before = filesBelow(workspace);
    QElapsedTimer clock;
    clock.start();
    const Run run = wsconvert({QStringLiteral("iar2kwp"), QStringLiteral("Demo.eww")}, workspace, true);
    const qint64 milliseconds = clock.elapsed();
    // Write access comes back before the first check. A failing QCOMPARE returns from the function
    // at once, and the temporary directory could then not be emptied.
    QFile::setPermissions(workspace, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.status, 1);
    // With the system's reason for the step that failed.
    QString reason = QStringLiteral("not a regular file");
    // Different steps fail in the rows: making the temporary file in the read-only directory, and
    // renaming it over a directory. The pipe and the link are caught earlier by the test for a
    // regular file, whose message has no path of its own.
    if (readOnlyDirectory)
        reason = QStringLiteral("cannot create a file beside %1: Permission denied").arg(solution);
    else if (taken == QLatin1String("directory"))
        reason = QStringLiteral("cannot replace %1: Is a directory").arg(solution);
    // The warning comes first because the workspace and its projects have been read by the time
    // the solution cannot be written.
    QCOMPARE(run.error, demoWarning + QStringLiteral("error: couldn't write %1 (%2)\n").arg(solution, reason));
    QCOMPARE(filesBelow(workspace), before); // no partial or temporary file
    // isFile() follows links, so the link is judged by the device behind it. In the read-only row
    // there is nothing at this path, which gives false as well.
    QCOMPARE(QFileInfo(solution).isFile(), false);
    // Refused at once: a run of the fixture takes a fraction of a second.
    QVERIFY2(milliseconds < 10000, qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
    // What stood there stands there still.
    struct stat status {};
    // lstat() examines the entry itself without opening it. Opening a pipe that has no other end
    // would block the test.
    if (taken == QLatin1String("pipe"))
        QVERIFY(::lstat(QFile::encodeName(solution).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    else if (taken == QLatin1String("device link"))
        QCOMPARE(QFileInfo(solution).symLinkTarget(), QStringLiteral("/dev/zero"));
}

// The user data lie below $TESSARY_ROOT_USER_DIR, else $XDG_DATA_HOME,
// else ~/.local/share.
void tst_Cli::startupWritesBelowUserData_data()
{
    QTest::addColumn<bool>("rootVariable");
    QTest::addColumn<bool>("dataHome");
    QTest::addColumn<QString>("expected"); // below the temporary directory
    // Both variables are set here, so the row decides which one takes precedence, not merely that
    // the first one is used. The expected places are given relative to the row's directory, which
    // is not known yet when this table is filled.
    QTest::newRow("TESSARY_ROOT_USER_DIR") << true << true << "root";
    QTest::newRow("XDG_DATA_HOME") << false << true << "data";
    QTest::newRow("neither") << false << false << "home/.local/share";
}

void tst_Cli::startupWritesBelowUserData()
{
    QFETCH(bool, rootVariable);
    QFETCH(bool, dataHome);
    QFETCH(QString, expected);
    const QString workspace = copyFixture();
    // Built here and not by wsconvert(), which removes XDG_DATA_HOME and leaves no way to drop the
    // root variable.
    QProcessEnvironment environment = convertertest::isolatedEnvironment(m_home, m_root);
    if (!rootVariable)
        environment.remove(QStringLiteral("TESSARY_ROOT_USER_DIR"));
    // The directory "data" is not created by the test: the converter has to make it when it needs
    // it.
    if (dataHome)
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_temp->filePath(QStringLiteral("data")));
    else
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
    const Run run = convertertest::runProgram(QStringLiteral(WSCONVERT_PATH),
                                              {QStringLiteral("iar2kwp"), workspace + QStringLiteral("/Demo.eww")},
                                              environment, m_temp->path());
    QCOMPARE(run.status, 0);
    const QString below = m_temp->filePath(expected);
    // The files of the three candidate places are gathered in one list, those of the places that
    // should stay empty included. A file in a wrong place then fails the check of its beginning
    // below.
    QStringList everywhere;
    for (const QString &top : {m_home, m_root, m_temp->filePath(QStringLiteral("data"))}) {
        for (const QString &file : filesBelow(top))
            everywhere.append(QDir(top).filePath(file));
    }
    QVERIFY2(!everywhere.isEmpty(), "start-up made the user's package directories");
    // In the last row the expected place lies inside m_home, so a file put directly into the home
    // directory fails too. The ending fixes the kind of file that start-up may leave; more than
    // one package directory may have it.
    for (const QString &file : std::as_const(everywhere))
        QVERIFY2(file.startsWith(below + QLatin1Char('/')) && file.endsWith(QLatin1String("/packages/targets/frequencies.xml")),
                 qPrintable(file));
}

// An Eclipse project the converter cannot carry over is refused, naming its
// .cproject: none of its configurations ends in Debug or Release, or its
// type is neither an executable nor a static library.
void tst_Cli::eclipseProjectRefused_data()
{
    QTest::addColumn<QByteArray>("cproject");
    QTest::addColumn<QString>("message");
    QTest::newRow("no Debug or Release configuration")
        << QByteArray("<cproject><configuration name=\"Flash\"/><configuration name=\"RAM\"/>"
                      "<project name=\"Executable\"/></cproject>\n")
        << "error: ./p/.cproject: Debug and Release configuration not specified\n";
    QTest::newRow("unknown project type")
        << QByteArray("<cproject><configuration name=\"Debug\"/><project name=\"Shared Library\"/></cproject>\n")
        << "error: ./p/.cproject: unsupport project type: Shared Library\n";
}

void tst_Cli::eclipseProjectRefused()
{
    QFETCH(QByteArray, cproject);
    QFETCH(QString, message);
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("ews/p/.project")),
                                     "<projectDescription><name>p</name></projectDescription>\n"));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("ews/p/.cproject")), cproject));
    const Run run = wsconvert({QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"),
                               QStringLiteral("EXE"), QStringLiteral("ews")});
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(true, false) + message);
    QCOMPARE(run.status, 1);
    // A workspace directory gets its solution inside itself and under its own name: "ews" would
    // give ews/ews.kwp.
    QVERIFY(!QFile::exists(m_temp->filePath(QStringLiteral("ews/ews.kwp"))));
}

void tst_Cli::rootUserDirOption()
{
    // The option decides where start-up forms the user data directories.
    const QString other = m_temp->filePath(QStringLiteral("other root"));
    const QString workspace = copyFixture();
    const Run run = wsconvert({QStringLiteral("iar2kwp"), QStringLiteral("-rootuserdir"), other,
                               workspace + QStringLiteral("/Demo.eww")});
    QCOMPARE(run.status, 0);
    // wsconvert() still sets TESSARY_ROOT_USER_DIR to m_root. That this directory stays empty
    // shows that the option outranks the variable. The chosen directory has a blank in its name,
    // so the value must also arrive in one piece.
    QVERIFY(filesBelow(m_root).isEmpty());
    QVERIFY(filesBelow(m_home).isEmpty());
    QVERIFY(!filesBelow(other).isEmpty());
}

void tst_Cli::corpusWorkspaces()
{
    // An empty path means that there is no corpus to convert, and the test ends there.
    // canonicalFilePath() gives an empty string for a path that does not exist, so that case ends
    // the same way.
    const QString corpus = QFileInfo(testrequire::requireCorpus(QStringLiteral("iar"))).canonicalFilePath();
    if (corpus.isEmpty())
        return;
    const QString copy = m_temp->filePath(QStringLiteral("corpus"));
    QVERIFY(copyTree(corpus, copy));
    // The converter writes into the tree while it is being walked. The name filter keeps the new
    // solution files out of the iteration.
    QDirIterator it(copy, {QStringLiteral("*.eww")}, QDir::Files, QDirIterator::Subdirectories);
    int converted = 0;
    while (it.hasNext()) {
        const QFileInfo workspace(it.next());
        const Run run = wsconvert({QStringLiteral("iar2kwp"), workspace.filePath()});
        // completeBaseName() takes off the last suffix and no more: Board.v2.eww leads to
        // Board.v2.kwp, not to Board.kwp.
        const QString solution = workspace.absolutePath() + QLatin1Char('/') + workspace.completeBaseName()
                                 + QStringLiteral(".kwp");
        if (run.status == 0) {
            ++converted;
            // The start of the root element is enough here; the fixture tests compare whole
            // solutions.
            QVERIFY2(readFile(solution).contains(QByteArray("<solution Name=\"" + workspace.completeBaseName().toUtf8() + "\" target=\"8\"")),
                     qPrintable(solution));
        } else {
            // Only a project file the sample did not include may stop it.
            QCOMPARE(run.status, 1);
            QVERIFY2(run.error.startsWith(QLatin1String("error: Cannot open ")
                                                  + workspace.absolutePath() + QLatin1Char('/'))
                         && run.error.endsWith(QLatin1String(".ewp for reading: No such file or directory\n")),
                     qPrintable(run.error));
            QVERIFY(!QFile::exists(solution));
        }
    }
    // Without this bound the test would pass on a corpus in which the workspaces fail for lack of
    // their projects and nothing is converted. Nine conversions are the least it accepts.
    QVERIFY(converted >= 9);
}

// A command that needs an input and has none converted nothing: that is no
// success. It says so with the usage text and writes nothing.
void tst_Cli::nothingToConvert_data()
{
    QTest::addColumn<QString>("command");
    // eclipse2kwp has no row because it does not need an input: without one it converts the
    // working directory (see pendingImporters_data()).
    QTest::newRow("iar2kwp") << QStringLiteral("iar2kwp");
    QTest::newRow("uvision2kwp") << QStringLiteral("uvision2kwp");
}

void tst_Cli::nothingToConvert()
{
    QFETCH(QString, command);
    const QString workspace = copyFixture();
    const QStringList before = filesBelow(workspace);
    // The working directory holds workspaces that would convert. They must not be picked up by
    // themselves, and -verbose must not bring out any line on standard output.
    const Run run = wsconvert({command, QStringLiteral("-verbose")}, workspace);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QStringLiteral("error: no input given\n\n") + QString::fromLatin1(expectedUsage));
    QCOMPARE(run.output, QString());
    QCOMPARE(filesBelow(workspace), before);
}

// The Eclipse workspace that gives no project is an error: it says which
// projects it passed over and why, and an existing solution stays as it was
// (an empty one written over it would lose it).
void tst_Cli::eclipseWithoutProjects_data()
{
    QTest::addColumn<bool>("descriptionOnly"); // a ".project" without ".cproject"
    QTest::addColumn<QString>("messages");     // %1: the workspace
    // The data function runs before init() has made the row's directory, so the workspace path is
    // left as a place marker and filled in by the test.
    const QString none = QStringLiteral("error: no project to convert in %1: no solution is written\n");
    QTest::newRow("no project at all") << false << none;
    QTest::newRow("a project without .cproject")
        << true << QStringLiteral("warning: skipped ./p/.project: no .cproject beside it\n") + none;
}

void tst_Cli::eclipseWithoutProjects()
{
    QFETCH(bool, descriptionOnly);
    QFETCH(QString, messages);
    const QString workspace = m_temp->filePath(QStringLiteral("ws"));
    // The folder p exists in both rows. Without a .project it is a folder like others and the
    // converter says nothing about it; with one it becomes a project that is passed over and must
    // be named.
    QVERIFY(QDir().mkpath(workspace + QStringLiteral("/p")));
    if (descriptionOnly) {
        QFile description(workspace + QStringLiteral("/p/.project"));
        QVERIFY(description.open(QIODevice::WriteOnly));
        QVERIFY(description.write("<projectDescription><name>p</name></projectDescription>\n") > 0);
    }
    const QByteArray existing = "<solution Name=\"ws\"><project Name=\"kept\"/></solution>\n";
    {
        // The braces end the life of the QFile, which flushes and closes it before the converter
        // starts.
        QFile solution(workspace + QStringLiteral("/ws.kwp"));
        QVERIFY(solution.open(QIODevice::WriteOnly) && solution.write(existing) == existing.size());
    }
    const Run run = wsconvert({QStringLiteral("eclipse2kwp"), QStringLiteral("ws")}, m_temp->path());
    // The input was the relative "ws", but the message has the canonical path. Using
    // canonicalFilePath() here keeps the test right where the temporary directory itself is
    // reached through a link.
    QCOMPARE(run.error, messages.arg(QFileInfo(workspace).canonicalFilePath()));
    QCOMPARE(run.status, 1);
    QCOMPARE(readFile(workspace + QStringLiteral("/ws.kwp")), existing);
}

// A ".project" that is no file names a project that cannot be converted:
// an error naming it, not a project passed over.
void tst_Cli::eclipseProjectFileNotAFile()
{
    const QString workspace = m_temp->filePath(QStringLiteral("ws"));
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/ws"), workspace));
    // mkpath() makes a directory with the name of a project description. The rest of this
    // workspace converts, as directoriesNeverCarried() shows, so the refusal comes from this one
    // entry.
    QVERIFY(QDir().mkpath(workspace + QStringLiteral("/odd/.project")));
    const Run run = wsconvert({QStringLiteral("eclipse2kwp"), QStringLiteral("-library-template"),
                               QStringLiteral("LIB"), QStringLiteral("ws")},
                              m_temp->path());
    QCOMPARE(run.error,
             convertertest::placeholderTemplateWarnings(false, true) + QStringLiteral("error: ./odd/.project: not a regular file; the project cannot be converted\n"));
    QCOMPARE(run.status, 1);
    QVERIFY(!QFile::exists(workspace + QStringLiteral("/ws.kwp")));
}

// A name that is no valid UTF-8 is refused with its bytes, whether it
// reaches the converter as an argument or lies in a workspace: never read as
// another name that does not exist, never passed over. An earlier solution
// stays as it was.
void tst_Cli::undecodableNames_data()
{
    // The two rows reach the bad name from opposite sides: typed by the user, or met while the
    // converter searches a workspace whose own name is fine.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("layout"); // below the bad directory
    QTest::addColumn<bool>("inArgument");
    QTest::newRow("uVision workspace in such a directory") << "uvision2kwp" << "W.uvprojx" << true;
    QTest::newRow("Eclipse project in such a directory") << "eclipse2kwp" << "" << false;
}

void tst_Cli::undecodableNames()
{
    QFETCH(QString, command);
    QFETCH(QString, layout);
    QFETCH(bool, inArgument);
    const QByteArray workspace = QFile::encodeName(m_temp->filePath(QStringLiteral("ws")));
    // The bytes 0xff and 0xfe occur nowhere in UTF-8. From here on the path is kept as bytes,
    // because a QString made of it would no longer lead back to the same directory.
    const QByteArray bad = workspace + "/bad\xff\xfe";
    QVERIFY(QDir().mkpath(QFile::decodeName(workspace)));
    // The system call takes the bytes as they are, where QDir would first have to encode a
    // QString.
    QCOMPARE(::mkdir(bad.constData(), 0755), 0);
    // Writes through descriptors because QFile needs a decodable name. It succeeds when the file
    // opened, took its whole contents in one call and closed. If open() fails, close(-1) fails as
    // well and the result is false.
    const auto write = [](const QByteArray &path, const QByteArray &contents) {
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = descriptor >= 0 && ::write(descriptor, contents.constData(), size_t(contents.size()))
                                                    == contents.size();
        return ::close(descriptor) == 0 && written;
    };
    QVERIFY(write(bad + "/.project", "<projectDescription><name>p</name></projectDescription>\n"));
    QVERIFY(write(bad + "/.cproject", "<cproject><configuration name=\"Debug\"/></cproject>\n"));
    QVERIFY(write(bad + "/W.uvprojx", "<Project><Targets><Target/></Targets></Project>\n"));
    QVERIFY(write(workspace + "/ws.kwp", "earlier"));
    // The arguments' bytes as they are, through an exec that takes bytes.
    const QByteArray input = inArgument ? bad + '/' + layout.toUtf8() : workspace;
    // QProcess takes its arguments as QString, which cannot carry these bytes. They travel as
    // hexadecimal digits and Python turns them back: 7773636f6e76657274 becomes "wsconvert", the
    // first argument of the new program. os.execv() replaces Python by the converter, so the
    // status and the streams are the converter's own.
    const Run run = convertertest::runProgram(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import os, sys; os.execv(sys.argv[1], [bytes.fromhex(a) for a in sys.argv[2:]])"),
         QStringLiteral(WSCONVERT_PATH), QString::fromLatin1(QByteArray("wsconvert").toHex()),
         QString::fromLatin1(command.toUtf8().toHex()), QString::fromLatin1(input.toHex())},
        convertertest::isolatedEnvironment(m_home, m_root), m_temp->path());
    // An argument is repeated as the user gave it, while a name found during the search is
    // reported below the canonical path of the workspace.
    const QString where = inArgument ? QFile::decodeName(workspace)
                                     : QFileInfo(QFile::decodeName(workspace)).canonicalFilePath();
    // The two bad bytes are expected as the visible text \xff\xfe. The rest of the path stays
    // readable, so the user can find the entry.
    const QString escaped = where + QStringLiteral("/bad\\xff\\xfe") + (inArgument ? QLatin1Char('/') + layout : QString());
    QCOMPARE(run.error, QStringLiteral("error: cannot decode the name ") + escaped + QStringLiteral(" (not valid UTF-8)\n"));
    QCOMPARE(run.status, 1);
    QCOMPARE(readFile(QFile::decodeName(workspace) + QStringLiteral("/ws.kwp")), QByteArray("earlier"));
    // Qt cannot name the directory to remove it.
    for (const char *name : {"/.project", "/.cproject", "/W.uvprojx"})
        QCOMPARE(::unlink(QByteArray(bad + name).constData()), 0);
    QCOMPARE(::rmdir(bad.constData()), 0);
}

void tst_Cli::expandTemplatesWithoutTemplates()
{
    // A solution without templated projects is written as it is.
    const QString workspace = copyFixture();
    const Run run = wsconvert(
        {QStringLiteral("iar2kwp"), QStringLiteral("-expand-templates"), QStringLiteral("Demo.eww")}, workspace);
    QCOMPARE(run.error, QStringLiteral("warning: -expand-templates has no effect with iar2kwp\n") + demoWarning);
    QCOMPARE(run.status, 0);
    // Apart from the warning the option leaves no trace: the bytes are those of a run without it.
    QCOMPARE(readFile(workspace + QStringLiteral("/Demo.kwp")), QByteArray(expectedDemoSolution));
}

void tst_Cli::pendingImporters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("uvision2kwp, missing project")
        << QStringList{QStringLiteral("uvision2kwp"), QStringLiteral("p.uvprojx")} << 1
        << QStringLiteral("error: Cannot open p.uvprojx for reading: No such file or directory\n");
    // With no input eclipse2kwp takes the working directory. That is the row's temporary
    // directory, which at this point holds no project, hence the error.
    QTest::newRow("eclipse2kwp, current directory")
        << QStringList{QStringLiteral("eclipse2kwp")} << 1
        << QStringLiteral("error: no project to convert in %1: no solution is written\n");
}

void tst_Cli::pendingImporters()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = wsconvert(arguments);
    QCOMPARE(run.status, status);
    // arg() is called only for a text that has a place marker, since QString prints a warning of
    // its own when there is none to replace.
    QCOMPARE(run.error, message.contains(QLatin1String("%1")) ? message.arg(QFileInfo(m_temp->path()).canonicalFilePath()) : message);
}

void tst_Cli::emptyArgumentIsAnInput_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("uvision2kwp") << "uvision2kwp";
    QTest::newRow("eclipse2kwp") << "eclipse2kwp";
    QTest::newRow("iar2kwp") << "iar2kwp";
}

void tst_Cli::emptyArgumentIsAnInput()
{
    QFETCH(QString, command);
    // An empty argument must not be treated like a missing one. For eclipse2kwp this matters most:
    // with no argument it would convert the working directory, here it has to refuse.
    const Run run = wsconvert({command, QString()});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QStringLiteral("error: '' is no file or directory\n"));
}

// A FIFO named as a project would block the converter until someone wrote to
// it; a directory or a device is no project file either.
void tst_Cli::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("uVision FIFO") << "uvision2kwp" << "fifo" << "p.uvprojx";
    QTest::newRow("IAR FIFO") << "iar2kwp" << "fifo" << "w.eww";
    QTest::newRow("directory") << "uvision2kwp" << "directory" << "d.uvprojx";
    QTest::newRow("device") << "iar2kwp" << "device" << "/dev/zero";
}

void tst_Cli::onlyRegularFilesAreRead()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    // filePath() returns an absolute name unchanged. In the last row the path is therefore
    // /dev/zero itself, and the kind "device" needs nothing set up.
    const QString path = QDir(m_temp->path()).filePath(name);
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    QElapsedTimer timer;
    timer.start();
    const Run run = wsconvert({command, name});
    // Five seconds tell a refusal from a run that waits on the pipe or reads the endless device.
    // Such a run would end after the minute of runProgram() with status -1.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QStringLiteral("error: Cannot open %1 for reading: not a regular file\n").arg(name));
}

void tst_Cli::boundedForeignInput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    // Qt's DOM parser ran for minutes on this one (2 MB).
    QTest::newRow("300,000 levels") << QStringLiteral("uvision2kwp") << QStringLiteral("deep.uvprojx")
                                    << QByteArray("<a>").repeated(300000) + QByteArray("</a>").repeated(300000)
                                    << QStringLiteral("error: deep.uvprojx: elements nested too deeply\n");
    // The workspace file is an ordinary one; the device comes in through the project path inside
    // it. The check for regular files must hold for names taken from foreign files as well as for
    // arguments.
    QTest::newRow("a project that is a device")
        << QStringLiteral("iar2kwp") << QStringLiteral("Device.eww")
        << QByteArray("<workspace><project><path>/dev/zero</path></project></workspace>")
        << QStringLiteral("error: Cannot open /dev/zero for reading: not a regular file\n");
}

void tst_Cli::boundedForeignInput()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QFile file(m_temp->filePath(input));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
    // Closed before the run: a part of the text could otherwise still be in the buffer when the
    // converter reads the file.
    file.close();
    QElapsedTimer timer;
    timer.start();
    const Run run = wsconvert({command, input});
    QCOMPARE(run.status, 1);
    // The message names the file in which the trouble lies: the input in the first row, the
    // project listed by the input in the second.
    QCOMPARE(run.error, message);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(QDir(m_temp->path()).entryList({QStringLiteral("*.kwp")}), QStringList());
}

void tst_Cli::standardOutputWriteErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The Eclipse importer reports each project on standard output.
    QTest::newRow("progress lines lost") << QStringList{QStringLiteral("eclipse2kwp"), QStringLiteral("-library-template"),
                                                        QStringLiteral("LIB"), QStringLiteral("ws")}
                                         << 1 << convertertest::placeholderTemplateWarnings(false, true) + QStringLiteral("error: cannot write standard output\n");
    // Standard output is just as broken here, but this run has nothing to put there, since the
    // usage text goes to standard error. A failing stream that was not used must not change the
    // message.
    QTest::newRow("nothing to write") << QStringList{QStringLiteral("uvision2kwp"), QStringLiteral("-verbose")} << 1
                                      << QStringLiteral("error: no input given\n\n") + QString::fromLatin1(expectedUsage);
}

void tst_Cli::standardOutputWriteErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/ws"), m_temp->filePath(QStringLiteral("ws"))));
    // QProcess is used directly because runProgram() collects standard output itself and offers no
    // way to send it to a file.
    QProcess process;
    process.setProcessEnvironment(convertertest::isolatedEnvironment(m_home, m_root));
    process.setWorkingDirectory(m_temp->path());
    // /dev/full can be opened like a normal file, but writes to it fail with "no space left", as
    // on a full disk.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(WSCONVERT_PATH), arguments);
    QVERIFY(process.waitForFinished(60000));
    // Checked before the exit code, which has a meaning only for a process that ended normally.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), message);
    QCOMPARE(process.exitCode(), status);
}

void tst_Cli::userLocale_data()
{
    QTest::addColumn<QString>("charmap");
    QTest::newRow("UTF-8") << QStringLiteral("UTF-8");
    QTest::newRow("ISO-8859-1") << QStringLiteral("ISO-8859-1");
}

void tst_Cli::userLocale()
{
    // A German locale, made here when the system has the locale sources: its
    // numbers use a decimal comma and group digits with '.'.
    QFETCH(QString, charmap);
    if (testrequire::requireProgram(QStringLiteral("localedef"), QStringLiteral("libc-bin")).isEmpty()
        || !testrequire::require(QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")),
                                 QStringLiteral("the de_DE locale source is missing (Debian package locales)")))
        return;
    const QString locales = m_temp->filePath(QStringLiteral("locales"));
    QVERIFY(QDir().mkpath(locales));
    const QString name = QStringLiteral("de_DE.") + charmap;
    // The result of this run is not looked at; whether the locale directory exists afterwards is
    // what counts, and the next check asks for that.
    convertertest::runProgram(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), charmap,
                               locales + QLatin1Char('/') + name},
                              QProcessEnvironment::systemEnvironment());
    QVERIFY2(QFileInfo::exists(locales + QLatin1Char('/') + name), "localedef made no locale");

    const QString workspace = copyFixture();
    // A run in the environment of the caller gives the reference for both the messages and the
    // solution.
    const Run plain = wsconvert({QStringLiteral("iar2kwp"), QStringLiteral("Demo.eww")}, workspace);
    QCOMPARE(plain.status, 0);
    const QByteArray expected = readFile(workspace + QStringLiteral("/Demo.kwp"));
    // The reference is removed so that the second run cannot pass by leaving the old file where it
    // is.
    QVERIFY(QFile::remove(workspace + QStringLiteral("/Demo.kwp")));

    QProcessEnvironment environment = convertertest::isolatedEnvironment(m_home, m_root);
    // LOCPATH makes the C library look for locales in the test's own directory, so nothing has to
    // be installed. LC_ALL overrides the variables of the single categories that the caller may
    // have set.
    environment.insert(QStringLiteral("LOCPATH"), locales);
    environment.insert(QStringLiteral("LC_ALL"), name);
    environment.insert(QStringLiteral("LANG"), name);
    const Run run = convertertest::runProgram(QStringLiteral(WSCONVERT_PATH),
                                              {QStringLiteral("iar2kwp"), QStringLiteral("Demo.eww")}, environment,
                                              workspace);
    QCOMPARE(run.error, plain.error);
    QCOMPARE(run.status, 0);
    QCOMPARE(readFile(workspace + QStringLiteral("/Demo.kwp")), expected);
}

// A directory or a source file inside an Eclipse workspace that cannot be
// read is an error naming it: what it holds would be missing from the
// solution. The solution written before stays as it was.
void tst_Cli::unreadableInsideAnInput_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("name"); // below the blinky project's sources
    QTest::newRow("directory") << true << "private";
    QTest::newRow("source file") << false << "secret.c";
}

void tst_Cli::unreadableInsideAnInput()
{
    QFETCH(bool, directory);
    QFETCH(QString, name);
    if (geteuid() == 0 && testrequire::requireProgram(QStringLiteral("setpriv"), QStringLiteral("util-linux")).isEmpty())
        return;
    const QString workspace = m_temp->filePath(QStringLiteral("ws"));
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/ws"), workspace));
    const QStringList arguments{QStringLiteral("eclipse2kwp"), QStringLiteral("-library-template"), QStringLiteral("LIB"),
                                QStringLiteral("ws")};
    // The workspace must convert before the obstacle is put in. This shows that the later error is
    // due to the obstacle, and it leaves a real solution that has to survive.
    QCOMPARE(wsconvert(arguments, m_temp->path()).status, 0);
    const QByteArray solution = readFile(workspace + QStringLiteral("/ws.kwp"));
    QVERIFY(!solution.isEmpty());
    const QString path = workspace + QStringLiteral("/apps/blinky/src/") + name;
    if (directory)
        QVERIFY(QDir().mkdir(path) && convertertest::writeFile(path + QStringLiteral("/hidden.c")));
    else
        QVERIFY(convertertest::writeFile(path, "int secret;\n"));
    // Listed before the permissions are taken away: afterwards an ordinary user could not look
    // into the directory, and its file would be missing from the list.
    const QStringList before = filesBelow(workspace);
    // An empty set of permissions is mode 0000. A directory can then be neither listed nor
    // entered, and a source file cannot be opened.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    const Run run = wsconvert(arguments, m_temp->path(), true);
    // Restored before the checks, because the second listing has to see the directory's contents
    // and because a failed check returns at once, after which the temporary tree must still be
    // removable.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.status, 1);
    // arg() belongs to the last literal, not to the sum, so the template warnings in front are
    // left as they are. The path is compared in full, below the workspace as the converter reached
    // it.
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(false, true) + QStringLiteral("error: cannot read %1 %2: Permission denied\n")
                            .arg(directory ? QStringLiteral("directory") : QStringLiteral("file"), path));
    QCOMPARE(readFile(workspace + QStringLiteral("/ws.kwp")), solution);
    QCOMPARE(filesBelow(workspace), before);
}

// A library no target of the workspace builds is linked as the file it is;
// an Eclipse include of "../" (the build directory's parent) is the
// project's own directory. Neither is dropped.
void tst_Cli::librariesAndIncludesAreCarried()
{
    const QString project = m_temp->filePath(QStringLiteral("uv/App.uvprojx"));
    // The project lists three kinds of file: a source, a library with a relative path and one with
    // a drive letter. The drive letter matters, since on this system C:\sdk\dsp.a does not look
    // like an absolute path.
    QVERIFY(convertertest::writeFile(project, R"(<?xml version="1.0"?>
<Project><Targets><Target><TargetName>App</TargetName>
<TargetOption><TargetCommonOption><CreateExecutable>1</CreateExecutable><OutputName>app</OutputName></TargetCommonOption></TargetOption>
<Groups><Group><GroupName>Source</GroupName><Files>
<File><FileName>main.c</FileName><FilePath>.\main.c</FilePath></File>
<File><FileName>vendor.lib</FileName><FilePath>..\libs\vendor.lib</FilePath></File>
<File><FileName>dsp.a</FileName><FilePath>C:\sdk\dsp.a</FilePath></File>
</Files></Group></Groups></Target></Targets></Project>
)"));
    Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("uv/App.uvprojx")});
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    QDomDocument document;
    // value(0) answers with a null element when the list is empty. The attributes of a null
    // element read as empty strings, so a missing project fails the comparison below and does not
    // crash the test.
    QDomElement app = convertertest::childList(
        convertertest::readSolution(m_temp->filePath(QStringLiteral("uv/App.kwp")), document), QStringLiteral("project"))
                          .value(0);
    // The relative path is anchored at the project: ..\libs\vendor.lib becomes
    // $(ProjectDir)/../libs/vendor.lib. The path with the drive letter gets no anchor, only
    // slashes in place of backslashes. The semicolon separates the two and the order is that of
    // the project file.
    QCOMPARE(convertertest::configurationValue(app, QStringLiteral("Common"), QStringLiteral("linker_additional_files")),
             QStringLiteral("$(ProjectDir)/../libs/vendor.lib;C:/sdk/dsp.a"));
    // Listing a library must not invent a dependency on a project that the solution does not have.
    QCOMPARE(convertertest::configurationValue(app, QStringLiteral("Common"), QStringLiteral("project_dependencies")),
             QString());

    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/configs"), m_temp->filePath(QStringLiteral("configs"))));
    run = wsconvert({QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"), QStringLiteral("EXE"),
                     QStringLiteral("configs")});
    QCOMPARE(run.status, 0);
    QDomDocument eclipse;
    app = convertertest::childList(
              convertertest::readSolution(m_temp->filePath(QStringLiteral("configs/configs.kwp")), eclipse),
              QStringLiteral("project"))
              .value(0);
    // The values in the project file count from the build directory, one level below the project:
    // "../" leads to $(ProjectDir) and "../Inc" to Inc.
    QCOMPARE(convertertest::configurationValue(app, QStringLiteral("Common"), QStringLiteral("c_user_include_directories")),
             QStringLiteral("$(ProjectDir);Inc"));
}

namespace {

// The element's own value of `key` in each configuration it has, as
// "Name=value" in document order (configurations without it left out).
QStringList configurationValues(const QDomElement &element, const QString &key)
{
    QStringList values;
    for (const QDomElement &c : convertertest::childList(element, QStringLiteral("configuration"))) {
        // hasAttribute() tells a configuration whose value is empty, which is kept as "Name=",
        // from one that lacks the attribute. The value alone would look the same in both cases.
        if (c.hasAttribute(key))
            values.append(c.attribute(QStringLiteral("Name")) + QLatin1Char('=') + c.attribute(key));
    }
    return values;
}

// Every file_name below the element, in document order.
QStringList fileNames(const QDomElement &element)
{
    QStringList names;
    // elementsByTagName() searches at every depth, whereas childList() stays with the direct
    // children. Files in nested folders are found this way.
    const QDomNodeList files = element.elementsByTagName(QStringLiteral("file"));
    for (int i = 0; i < files.size(); ++i)
        names.append(files.at(i).toElement().attribute(QStringLiteral("file_name")));
    return names;
}

} // namespace

// The entries of a uVision list and its path elements are written without
// the white space around them (as vendors' own examples hold it: a blank
// after each ';', one entry a line), which would otherwise end up inside
// the paths the compiler is given; blank entries go, blanks inside a name
// stay. The same in the expanded solution.
void tst_Cli::uvisionListEntriesAreTrimmed_data()
{
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QString>("includePath");
    QTest::addColumn<QString>("filePath");  // of main.c
    QTest::addColumn<QString>("outputDirectory");
    QTest::addColumn<QString>("includes");  // the written value, in Debug and Release
    QTest::addColumn<QString>("mainFile");  // main.c's file_name
    QTest::addColumn<QString>("output");    // the Debug target's build_output_directory
    const QString both = QStringLiteral("$(ProjectDir)/./src;$(ProjectDir)/./inc");
    // The same inputs and results serve for the plain and the expanded solution, so a difference
    // between the two ways of writing would show.
    for (const bool expand : {false, true}) {
        const QString mode = expand ? QStringLiteral(", expanded") : QString();
        const auto row = [&mode](const char *name) { return qPrintable(QLatin1String(name) + mode); };
        QTest::newRow(row("a blank after ';'"))
            << expand << ".\\src; .\\inc" << ".\\src\\main.c" << ".\\Objects\\" << both << "./src/main.c"
            << "./Objects/Debug";
        // Split at the semicolons this gives four pieces: the entry for src, the entry for inc,
        // two blanks, and a line break with blanks. Trimmed, the last two are empty and must not
        // leave empty entries in the result.
        QTest::newRow(row("one entry a line, a blank entry"))
            << expand << "\n      .\\src;\n      .\\inc;  ;\n    " << ".\\src\\main.c" << ".\\Objects\\" << both
            << "./src/main.c" << "./Objects/Debug";
        // Here the line break alone separates the entries. The carriage return must go with it, or
        // it would end up as the last character of the first path.
        QTest::newRow(row("lines without ';'"))
            << expand << ".\\src\r\n\t.\\inc\r\n" << ".\\src\\main.c" << ".\\Objects\\" << both << "./src/main.c"
            << "./Objects/Debug";
        // Trimming ends at the edges of an entry: " .\My Inc " becomes ./My Inc with its inner
        // blank. The entries also keep the order in which they were written.
        QTest::newRow(row("a blank inside a folder name"))
            << expand << " .\\My Inc ;.\\src " << ".\\src\\main.c" << ".\\Objects\\"
            << "$(ProjectDir)/./My Inc;$(ProjectDir)/./src" << "./src/main.c" << "./Objects/Debug";
        QTest::newRow(row("blanks around a FilePath and an OutputDirectory"))
            << expand << ".\\inc" << "  .\\src\\main.c  " << " \t.\\Objects\\ \n" << "$(ProjectDir)/./inc"
            << "./src/main.c" << "./Objects/Debug";
    }
}

void tst_Cli::uvisionListEntriesAreTrimmed()
{
    QFETCH(bool, expand);
    QFETCH(QString, includePath);
    QFETCH(QString, filePath);
    QFETCH(QString, outputDirectory);
    QFETCH(QString, includes);
    QFETCH(QString, mainFile);
    QFETCH(QString, output);
    QVERIFY(copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision"), m_temp->filePath(QStringLiteral("uvision"))));
    const QString projectFile = m_temp->filePath(QStringLiteral("uvision/Blinky/Blinky.uvprojx"));
    QString project = QString::fromUtf8(readFile(projectFile));
    // Edits the copied example as text. The count guards the test itself: if the example no longer
    // had the element twice, the replacement would miss and the row would run on input without the
    // white space it is about.
    const auto replace = [&project](const QString &element, const QString &from, const QString &to) {
        const QString old = QStringLiteral("<%1>%2</%1>").arg(element, from);
        QVERIFY2(project.count(old) == 2, qPrintable(old)); // in both targets
        project.replace(old, QStringLiteral("<%1>%2</%1>").arg(element, to));
    };
    replace(QStringLiteral("IncludePath"), QStringLiteral(".\\inc"), includePath);
    replace(QStringLiteral("FilePath"), QStringLiteral(".\\src\\main.c"), filePath);
    replace(QStringLiteral("OutputDirectory"), QStringLiteral(".\\Objects\\"), outputDirectory);
    QVERIFY(convertertest::writeFile(projectFile, project.toUtf8()));
    QStringList arguments{QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"), QStringLiteral("CORTEXM_EXE")};
    if (expand)
        arguments.append(QStringLiteral("-expand-templates"));
    // The options are the same for each row; what differs is the text of the project file.
    const Run run = wsconvert(arguments + QStringList{QStringLiteral("uvision/Blinky/Blinky.uvprojx")});
    // CORTEXM_EXE is a template of the installation, so no warning is due, unlike with the name
    // EXE that other tests use.
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    QDomDocument document;
    const QDomElement debug = convertertest::childList(
        convertertest::readSolution(m_temp->filePath(QStringLiteral("uvision/Blinky/Blinky.kwp")), document),
        QStringLiteral("project"))
                                  .value(0);
    // Names and values are compared together: the list must stand in Debug and in Release, in this
    // order, and in no other configuration of the project, such as Common.
    QCOMPARE(configurationValues(debug, QStringLiteral("c_user_include_directories")),
             (QStringList{QStringLiteral("Debug=") + includes, QStringLiteral("Release=") + includes}));
    QCOMPARE(fileNames(debug).value(0), mainFile);
    QCOMPARE(convertertest::configurationValue(debug, QStringLiteral("Common"), QStringLiteral("build_output_directory")),
             output);
}

// An Eclipse project's include values, definitions, references and
// linked resources are taken without the white space around them (also
// inside the quotation marks of an include value), before their "../" is
// read: plain and expanded alike.
void tst_Cli::eclipseValuesAreTrimmed_data()
{
    QTest::addColumn<bool>("expand");
    QTest::newRow("plain") << false;
    QTest::newRow("expanded") << true;
}

void tst_Cli::eclipseValuesAreTrimmed()
{
    QFETCH(bool, expand);
    const QString workspace = m_temp->filePath(QStringLiteral("configs"));
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/configs"), workspace));
    QByteArray cproject = readFile(workspace + QStringLiteral("/app/.cproject"));
    // Ties the test to the fixture. Should the number of these values change, the test stops here
    // and not at a comparison further down whose reason would be hard to see.
    QCOMPARE(cproject.count("value=\"../Inc\""), 4);
    // Three levels up from the build directory are two levels up from the project, so
    // ../../../CM4/Inc must arrive as ../../CM4/Inc. If the blank in front were still there when
    // the path is read, the first "../" would not be recognised.
    cproject.replace("value=\"../Inc\"", "value=\" ../../../CM4/Inc \"");
    // White space stands in two places here, behind the closing quotation mark and between the
    // marks. Trimming the whole value once would miss the tab and the blank inside.
    cproject.replace("value=\"../\"", "value=\"&quot;\t../ &quot; \"");
    // The line break inside the attribute is turned into a blank by the XML reader, so the
    // converter has white space at both ends of the definition.
    cproject.replace("value=\"MEMORY_FLASH\"", "value=\" MEMORY_FLASH\n\"");
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/app/.cproject"), cproject));
    QByteArray description = readFile(workspace + QStringLiteral("/app/.project"));
    // Adds a reference to a project lib, with its name on a line of its own, and a linked file.
    // PARENT-1-PROJECT_LOC means one level above the project, so the file is expected as
    // ../common/util.c.
    description.replace("<projects>\n\t</projects>",
                        "<projects>\n\t\t<project>\n\t\t\tlib\n\t\t</project>\n\t</projects>\n\t<linkedResources><link>"
                        "<name>util.c</name><type>1</type><locationURI>\n\t\tPARENT-1-PROJECT_LOC/common/util.c "
                        "</locationURI></link></linkedResources>");
    // The text to be replaced depends on the tabs and line breaks of the fixture; this shows that
    // it was found.
    QVERIFY(description.contains("linkedResources"));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/app/.project"), description));
    QStringList arguments{QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"), QStringLiteral("CORTEXM_EXE")};
    if (expand)
        arguments.append(QStringLiteral("-expand-templates"));
    const Run run = wsconvert(arguments + QStringList{QStringLiteral("configs")});
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    QDomDocument document;
    const QDomElement app = convertertest::childList(
        convertertest::readSolution(workspace + QStringLiteral("/configs.kwp"), document), QStringLiteral("project"))
                                .value(0);
    QCOMPARE(convertertest::configurationValue(app, QStringLiteral("Common"), QStringLiteral("c_user_include_directories")),
             QStringLiteral("$(ProjectDir);../../CM4/Inc"));
    // Only the beginning is compared, which is where the trimmed definition stands.
    // ownConfigurationsAreDeclared() compares the lists of definitions in full.
    QVERIFY2(convertertest::configurationValue(app, QStringLiteral("FLASH_Debug"),
                                               QStringLiteral("c_preprocessor_definitions"))
                 .startsWith(QLatin1String("MEMORY_FLASH;")),
             qPrintable(configurationValues(app, QStringLiteral("c_preprocessor_definitions")).join(u' ')));
    QCOMPARE(convertertest::configurationValue(app, QStringLiteral("Common"), QStringLiteral("project_dependencies")),
             QStringLiteral("lib"));
    QVERIFY2(fileNames(app).contains(QStringLiteral("../common/util.c")), qPrintable(fileNames(app).join(u' ')));
}

// A property groups file the expansion reads (-P property_groups_file_path)
// that does not load gives its groups to nothing: the run names it with
// why, once, at once, and the solution is written. A file that loads is
// not named.
void tst_Cli::unloadedGroupFileIsNamed_data()
{
    QTest::addColumn<QString>("stands"); // what is at groups.xml
    QTest::addColumn<QString>("failure");
    QTest::newRow("a link to /dev/zero") << "device link" << "cannot be read (not a regular file)";
    QTest::newRow("a pipe with no writer") << "pipe" << "cannot be read (not a regular file)";
    QTest::newRow("a folder") << "folder" << "cannot be read (not a regular file)";
    QTest::newRow("not there") << "nothing" << "cannot be read (No such file or directory)";
    QTest::newRow("not parsing") << "garbled" << "does not parse (line 1: tagName mismatch)";
    // An empty failure stands for a run without any message. The row shows that the warning
    // depends on the state of the file and not on the property being set.
    QTest::newRow("groups that load") << "groups" << "";
}

void tst_Cli::unloadedGroupFileIsNamed()
{
    QFETCH(QString, stands);
    QFETCH(QString, failure);
    QVERIFY(copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision"), m_temp->filePath(QStringLiteral("uvision"))));
    const QString groups = m_temp->filePath(QStringLiteral("groups.xml"));
    // "nothing" matches none of the branches, and groups.xml stays absent. The property is passed
    // in that row as in the others.
    if (stands == QLatin1String("device link"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), groups));
    else if (stands == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(groups).constData(), 0600), 0);
    else if (stands == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(groups));
    else if (stands == QLatin1String("garbled"))
        QVERIFY(convertertest::writeFile(groups, "<groups><group name=\"a\"></groups>\n"));
    else if (stands == QLatin1String("groups"))
        QVERIFY(convertertest::writeFile(groups, "<groups><group name=\"Target\"/></groups>\n"));
    QElapsedTimer timer;
    timer.start();
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                               QStringLiteral("CORTEXM_EXE"), QStringLiteral("-expand-templates"), QStringLiteral("-P"),
                               QStringLiteral("property_groups_file_path=") + groups,
                               QStringLiteral("uvision/Blinky/Blinky.uvprojx")});
    // A pipe without a writer would hold the run until the time limit, and the device would never
    // come to an end; ten seconds are ample for a refusal.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(run.status, 0);
    // Standard error is compared whole, so a repeated warning fails too. The example project has
    // two targets, and each of them could have asked for the same file.
    QCOMPARE(run.error, failure.isEmpty() ? QString()
                                          : QStringLiteral("warning: property groups file %1 %2; its groups are not used\n")
                                                .arg(groups, failure));
    QVERIFY(QFileInfo(m_temp->filePath(QStringLiteral("uvision/Blinky/Blinky.kwp"))).isFile());
}

// Read as a project, a workspace listed by a workspace said only that it
// had no target.
void tst_Cli::workspaceInsideAWorkspace()
{
    const QString outer = m_temp->filePath(QStringLiteral("uv/Outer.uvmpw"));
    // The member is given with a relative path and backslashes. The file it names exists and is a
    // valid, empty workspace, so nothing but its kind can be the reason for the refusal.
    QVERIFY(convertertest::writeFile(outer, "<ProjectWorkspace><project><PathAndName>.\\nested\\Inner.uvmpw</PathAndName>"
                                            "</project></ProjectWorkspace>"));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("uv/nested/Inner.uvmpw")),
                                     "<ProjectWorkspace></ProjectWorkspace>"));
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("uv/Outer.uvmpw")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, QStringLiteral("error: %1/./nested/Inner.uvmpw: a workspace cannot be a member of a workspace\n")
                            .arg(m_temp->filePath(QStringLiteral("uv"))));
    QVERIFY(!QFile::exists(m_temp->filePath(QStringLiteral("uv/Outer.kwp"))));
}

// A workspace holds many projects: the error says which one lacks its template.
void tst_Cli::templateErrorNamesTheProject_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    // A template of the other kind is given. The project app is an executable, so the library
    // template must not be taken in its place, and the message tells the user which option is
    // missing.
    QTest::newRow("executable") << QStringList{QStringLiteral("-library-template"), QStringLiteral("LIB")}
                                << convertertest::placeholderTemplateWarnings(false, true) + "error: executable template not specified for project app (give -executable-template)\n";
}

void tst_Cli::templateErrorNamesTheProject()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/configs"), m_temp->filePath(QStringLiteral("configs"))));
    // The option pair goes between the command and the workspace, so a row can bring any number of
    // options.
    const Run run = wsconvert(QStringList{QStringLiteral("eclipse2kwp")} + options + QStringList{QStringLiteral("configs")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, message);
}

// A signal that ends the run while the solution is written (stopped by gdb
// at the rename that would put it in place) leaves no temporary file, and
// the solution of the run before stays as it was.
void tst_Cli::signalLeavesNoTemporaryFile_data()
{
    QTest::addColumn<QString>("signalName");
    QTest::newRow("SIGINT") << "SIGINT";
    QTest::newRow("SIGTERM") << "SIGTERM";
    QTest::newRow("SIGHUP") << "SIGHUP";
}

void tst_Cli::signalLeavesNoTemporaryFile()
{
    QFETCH(QString, signalName);
    const QString gdb = testrequire::requireProgram(QStringLiteral("gdb-multiarch"), QStringLiteral("gdb-multiarch"));
    if (gdb.isEmpty())
        return;
    const QString workspace = copyFixture();
    const QString solution = workspace + QStringLiteral("/Demo.kwp");
    QVERIFY(convertertest::writeFile(solution, "the solution of the run before\n"));
    // The shell that gdb starts writes this file while the converter is stopped. It lies outside
    // the workspace so as not to appear in its own listing.
    const QString listing = m_temp->filePath(QStringLiteral("listing.txt"));
    QProcessEnvironment environment = convertertest::isolatedEnvironment(m_home, m_root);
    // gdb works through its commands in order: run to main, set the breakpoint, go on to the
    // rename, list the workspace, deliver the signal. On x86-64 the second argument of a call is
    // in rsi; for rename() that is the new name, so the condition skips renames of other files.
    // The option -nx keeps the user's gdb settings out.
    const Run run = convertertest::runProgram(
        gdb,
        {QStringLiteral("-nx"), QStringLiteral("-batch"),
         // The signal goes to the program, which ends by it.
         QStringLiteral("-ex"), QStringLiteral("handle SIGINT SIGTERM SIGHUP nostop noprint pass"),
         // Once the C library is loaded: the rename of the solution's own
         // temporary file (its first instruction, so the arguments are in
         // their registers; $_regex matches from the start).
         QStringLiteral("-ex"), QStringLiteral("break main"), QStringLiteral("-ex"), QStringLiteral("run"),
         QStringLiteral("-ex"), QStringLiteral("break *rename if $_regex((char *) $rsi, \".*/Demo\\\\.kwp$\")"),
         QStringLiteral("-ex"), QStringLiteral("continue"), QStringLiteral("-ex"),
         QStringLiteral("shell ls -a %1 > %2").arg(workspace, listing), QStringLiteral("-ex"),
         QStringLiteral("signal ") + signalName, QStringLiteral("--args"), QStringLiteral(WSCONVERT_PATH),
         QStringLiteral("iar2kwp"), QStringLiteral("Demo.eww")},
        environment, workspace);
    // gdb prints this text when the signal itself has ended the process. A program that catches
    // the signal and leaves with an exit status gives another text, and the shell that started it
    // could not tell that it was interrupted.
    QVERIFY2(run.output.contains(QStringLiteral("Program terminated with signal ") + signalName), qPrintable(run.output));
    // The temporary file was there, complete, when the signal came.
    const QStringList during = QString::fromUtf8(readFile(listing)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The temporary file is named after the solution, with a dot in front and more text behind:
    // .Demo.kwp. and a suffix. The pattern is tied to the start of the name and so passes over
    // Demo.kwp itself.
    const QStringList temporary = during.filter(QRegularExpression(QStringLiteral("^\\.Demo\\.kwp\\.")));
    QCOMPARE(temporary.size(), 1);
    // The name comes from the listing made during the stop, so the question is about that very
    // file and not about one of a similar name.
    QVERIFY(!QDir(workspace).entryList(QDir::Files | QDir::Hidden).contains(temporary.first()));
    QCOMPARE(readFile(solution), QByteArray("the solution of the run before\n"));
}

// Configurations carried under their own names are declared by the
// solution, which the IDE offers: each once, with the project's own
// definitions in it.
void tst_Cli::ownConfigurationsAreDeclared()
{
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/configs"), m_temp->filePath(QStringLiteral("configs"))));
    const Run run = wsconvert({QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"), QStringLiteral("EXE"),
                               QStringLiteral("configs")});
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(true, false));
    QCOMPARE(run.status, 0);
    QDomDocument document;
    const QDomElement solution = convertertest::readSolution(m_temp->filePath(QStringLiteral("configs/configs.kwp")), document);
    QStringList declared;
    // childList() looks at direct children, so the configuration elements inside the projects are
    // not counted as declarations of the solution.
    for (const QDomElement &configuration : convertertest::childList(solution, QStringLiteral("configuration")))
        declared.append(configuration.attribute(QStringLiteral("Name")));
    const QStringList names{"FLASH_Debug", "FLASH_Release", "RAM_Debug", "RAM_Release"};
    // Compared as lists: a name declared twice or a different order fails as surely as a missing
    // one.
    QCOMPARE(declared, names);
    const QDomElement app = convertertest::childList(solution, QStringLiteral("project")).value(0);
    // Parallel to names: index 0 gives FLASH_Debug with MEMORY_FLASH;DEBUG=1, index 3 gives
    // RAM_Release with MEMORY_RAM;NDEBUG. The two lists must be changed together.
    const QStringList definitions{"MEMORY_FLASH;DEBUG=1", "MEMORY_FLASH;NDEBUG", "MEMORY_RAM;DEBUG=1", "MEMORY_RAM;NDEBUG"};
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(convertertest::configurationValue(app, names.at(i), QStringLiteral("c_preprocessor_definitions")),
                 definitions.at(i));
}

namespace {

// A uVision project of one target that builds into Objects with one
// definition.
const QByteArray uvProject = "<Project><Targets><Target><TargetName>App</TargetName><TargetOption>"
                             "<TargetCommonOption><CreateExecutable>1</CreateExecutable>"
                             "<OutputDirectory>Objects</OutputDirectory></TargetCommonOption>"
                             "<TargetArmAds><Cads><VariousControls><Define>APP</Define></VariousControls></Cads>"
                             "</TargetArmAds></TargetOption><Groups><Group><GroupName>G</GroupName><Files><File>"
                             "<FileName>a.c</FileName><FilePath>a.c</FilePath></File></Files></Group></Groups>"
                             "</Target></Targets></Project>\n";

// A Python one-liner run as `python3 -c <script> <arguments>`.
convertertest::Run python(const QString &script, const QStringList &arguments, const QProcessEnvironment &environment,
                          const QString &directory)
{
    // With -c the script sees the given arguments from sys.argv[1] on; sys.argv[0] is "-c" itself.
    return convertertest::runProgram(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + arguments,
                                     environment, directory);
}

} // namespace

// An option that the command does not use, or that changes nothing in the
// conversion, is named in a warning (once, however often it is given) and
// the conversion goes on. (With eclipse2kwp every option acts:
// tst_Eclipse::workspaceWithOptions gives them all and sees no message.)
void tst_Cli::optionsWithoutEffect_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("warning");
    // Each entry is an option followed by its value, if it takes one. The first element alone
    // appears in the warning, so the value is not repeated to the user.
    const QList<QStringList> iarIgnores{{"-D", "A=1"},
                                        {"-I", "inc"},
                                        {"-filter-definition", "DEBUG*"},
                                        {"-filter-file", "*.s"},
                                        {"-executable-template", "EXE"},
                                        {"-library-template", "LIB"},
                                        {"-P", "arm_core_type=Cortex-M3"},
                                        {"-expand-templates"},
                                        {"-verbose"},
                                        {"-templatesfile", "t.xml"},
                                        {"-addtemplatesfile", "t.xml"}};
    // The row's name is formatted from the option, which makes a failing option visible in the
    // test's output.
    for (const QStringList &option : iarIgnores)
        QTest::addRow("iar2kwp %s", qPrintable(option.first()))
            << "iar2kwp" << option << option.first() + QStringLiteral(" has no effect with iar2kwp");
    const QList<QStringList> uvisionIgnores{
        {"-D", "A=1"}, {"-I", "inc"}, {"-filter-definition", "DEBUG*"}, {"-c-vector-table"}};
    for (const QStringList &option : uvisionIgnores)
        QTest::addRow("uvision2kwp %s", qPrintable(option.first()))
            << "uvision2kwp" << option << option.first() + QStringLiteral(" has no effect with uvision2kwp");
    QTest::newRow("templates file, nothing expanded")
        << "uvision2kwp" << QStringList{"-templatesfile", "t.xml"}
        << "-templatesfile has no effect without -expand-templates";
    QTest::newRow("added templates file, nothing expanded")
        << "uvision2kwp" << QStringList{"-addtemplatesfile", "t.xml"}
        << "-addtemplatesfile has no effect without -expand-templates";
    QTest::newRow("verbose, nothing expanded")
        << "uvision2kwp" << QStringList{"-verbose"} << "-verbose has no effect with uvision2kwp without -expand-templates";
    // A -P name the converter has no property of (the IDE's GDB session
    // properties among them) is said, not dropped unseen.
    QTest::newRow("uvision2kwp -P gdb_executable")
        << "uvision2kwp" << QStringList{"-P", "gdb_executable=/usr/bin/gdb-multiarch"}
        << "-P gdb_executable=/usr/bin/gdb-multiarch is not carried into the solution: the converter knows no "
           "property gdb_executable";
    QTest::newRow("eclipse2kwp -P remote_target")
        << "eclipse2kwp" << QStringList{"-P", "remote_target=localhost:1234"}
        << "-P remote_target=localhost:1234 is not carried into the solution: the converter knows no property "
           "remote_target";
    // The working directory's workspace is written as it is converted.
    QTest::newRow("eclipse2kwp without an input")
        << "eclipse2kwp" << QStringList{"-expand-templates"}
        << "-expand-templates has no effect with eclipse2kwp without an input";
}

void tst_Cli::optionsWithoutEffect()
{
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    QFETCH(QString, warning);
    // The three commands want different set-ups: a copied workspace, a single project file, or a
    // directory that is itself the workspace. In each case the listing at the end looks at the
    // directory where the solution must appear.
    QString directory = m_temp->path();
    QStringList inputs;
    if (command == QLatin1String("iar2kwp")) {
        directory = copyFixture();
        inputs.append(QStringLiteral("Demo.eww"));
    } else if (command == QLatin1String("uvision2kwp")) {
        QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("App.uvprojx")), uvProject));
        inputs.append(QStringLiteral("App.uvprojx"));
    } else {
        // The converter is started inside the workspace and inputs stays empty. This is the case
        // that the row without an input needs, and the row about the unknown property works the
        // same way.
        directory = m_temp->filePath(QStringLiteral("configs"));
        QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/configs"), directory));
        options += QStringList{QStringLiteral("-executable-template"), QStringLiteral("EXE")};
    }
    // The options are given twice on purpose; the count below then shows that the warning comes
    // once all the same.
    const Run run = wsconvert(QStringList{command} + options + options + inputs, directory);
    QCOMPARE(run.status, 0);
    const QString line = QStringLiteral("warning: ") + warning + QLatin1Char('\n');
    // Counted in the output, not compared with it, because other warnings may stand beside this
    // one, for instance demoWarning in the rows of iar2kwp.
    QVERIFY2(run.error.count(line) == 1, qPrintable(run.error));
    // A warning does not end the conversion: a solution lies in the directory, and no second one.
    QCOMPARE(QDir(directory).entryList({QStringLiteral("*.kwp")}).size(), 1);
}

// A "-P" value that the importer replaces by its own is named; one it
// leaves alone is carried without a word.
void tst_Cli::overwrittenProperties_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("warning");
    QTest::newRow("output directory") << "uvision2kwp" << "build_output_directory=out"
                                      << "-P build_output_directory=out is overwritten by uvision2kwp in project App "
                                         "(configuration Common)";
    QTest::newRow("definitions") << "uvision2kwp" << "c_preprocessor_definitions=OTHER"
                                 << "-P c_preprocessor_definitions=OTHER is overwritten by uvision2kwp in project "
                                    "App (configuration Common)";
    QTest::newRow("include directories shared by every configuration")
        << "eclipse2kwp" << "c_user_include_directories=extra"
        << "-P c_user_include_directories=extra is overwritten by eclipse2kwp in project app (configuration Common)";
    // An empty warning has two effects in the test: no message is expected, and the value is
    // looked up in the solution.
    QTest::newRow("a property the importer leaves alone") << "uvision2kwp" << "arm_core_type=Cortex-M3" << "";
}

void tst_Cli::overwrittenProperties()
{
    QFETCH(QString, command);
    QFETCH(QString, setting);
    QFETCH(QString, warning);
    // The input of uvision2kwp is set first and replaced for the Eclipse rows, which need a copied
    // workspace, a template option and the warning that this template brings.
    QString input = QStringLiteral("App.uvprojx");
    QStringList options{QStringLiteral("-P"), setting};
    QString expected;
    if (command == QLatin1String("uvision2kwp")) {
        QVERIFY(convertertest::writeFile(m_temp->filePath(input), uvProject));
    } else {
        input = QStringLiteral("configs");
        QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/configs"), m_temp->filePath(input)));
        options += QStringList{QStringLiteral("-executable-template"), QStringLiteral("EXE")};
        expected = convertertest::placeholderTemplateWarnings(true, false);
    }
    const Run run = wsconvert(QStringList{command} + options + QStringList{input});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.error, expected + (warning.isEmpty() ? QString() : QStringLiteral("warning: ") + warning + QLatin1Char('\n')));
    // A silent run does not prove that the value arrived, so it is read back. The setting is
    // divided at the equals sign: field 0 is the key arm_core_type, and what follows the first
    // sign is the value Cortex-M3, further equals signs included.
    if (warning.isEmpty()) {
        QDomDocument document;
        const QDomElement app = convertertest::childList(
            convertertest::readSolution(m_temp->filePath(QStringLiteral("App.kwp")), document), QStringLiteral("project"))
                                    .value(0);
        QCOMPARE(convertertest::configurationValue(app, QStringLiteral("Common"), setting.section(QLatin1Char('='), 0, 0)),
                 setting.section(QLatin1Char('='), 1));
    }
}

// Inputs that cannot be converted as they stand: the message begins with
// the input as given and says what it is.
void tst_Cli::inputMessages_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("links"); // "name>target" made in the working directory
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("workspace directory that is a link to itself")
        << "eclipse2kwp" << QStringList{"ws>ws"} << "ws" << "error: ws: a link that points to itself\n";
    // The target is spelled ./p.uvprojx and the link p.uvprojx. Both name the same entry, so a
    // comparison of the two texts would not find out that the link leads to itself.
    QTest::newRow("project file that is a link to itself")
        << "uvision2kwp" << QStringList{"p.uvprojx>./p.uvprojx"} << "p.uvprojx"
        << "error: p.uvprojx: a link that points to itself\n";
    // Two links that name each other have a wording of their own. Neither points to itself, and
    // following them comes back to the first one.
    QTest::newRow("links in a loop") << "iar2kwp" << QStringList{"a.eww>b.eww", "b.eww>a.eww"} << "a.eww"
                                     << "error: a.eww: a link in a loop of links\n";
    // The message shows the target as the link stores it, relative and unresolved, because that is
    // the text the user has to correct.
    QTest::newRow("link to nothing") << "uvision2kwp" << QStringList{"gone.uvprojx>nowhere/p.uvprojx"}
                                     << "gone.uvprojx"
                                     << "error: gone.uvprojx: a link to nowhere/p.uvprojx, which does not exist\n";
    QTest::newRow("file in a missing directory") << "uvision2kwp" << QStringList() << "nodir/p.uvprojx"
                                                 << "error: Cannot open nodir/p.uvprojx for reading: No such file or "
                                                    "directory\n";
    // Without a link in play the message depends on what the command expects: a file that cannot
    // be opened, or a directory that is not there.
    QTest::newRow("missing workspace directory") << "eclipse2kwp" << QStringList() << "nows"
                                                 << "error: directory nows does not exist\n";
}

void tst_Cli::inputMessages()
{
    QFETCH(QString, command);
    QFETCH(QStringList, links);
    QFETCH(QString, input);
    QFETCH(QString, message);
    // QFile::link() wants the target first and the link's name second, the reverse of the order in
    // the table. The target is stored as written, so a relative one counts from the directory that
    // holds the link.
    for (const QString &link : links)
        QVERIFY(QFile::link(link.section(QLatin1Char('>'), 1), m_temp->filePath(link.section(QLatin1Char('>'), 0, 0))));
    const Run run = wsconvert({command, input});
    QCOMPARE(run.error, message);
    QCOMPARE(run.status, 1);
    QCOMPARE(QDir(m_temp->path()).entryList({QStringLiteral("*.kwp")}), QStringList());
}

// Below a working directory whose path is longer than the system takes, an
// existing input is not reported as missing: the message says why it
// cannot be reached.
void tst_Cli::deepWorkingDirectory_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The number in the message is the system's limit for a path, 4096 bytes on Linux. The file is
    // there and the directory can be worked in, but its absolute path cannot be handed to a system
    // call.
    QTest::newRow("relative input") << QStringList{"uvision2kwp", "p.uvprojx"}
                                    << "error: p.uvprojx: cannot be found from the working directory, whose path is "
                                       "longer than the system takes (4096 bytes)\n";
    QTest::newRow("the working directory itself")
        << QStringList{"eclipse2kwp", "-executable-template", "EXE"}
        << convertertest::placeholderTemplateWarnings(true, false) + "error: cannot convert the working directory, whose path is longer than the system takes (4096 bytes)\n";
}

void tst_Cli::deepWorkingDirectory()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
        return;
    // Twenty-five levels of 200-character names: some 5,000 bytes below the
    // temporary directory, made and entered one level at a time.
    const QString levels = QStringList(25, QString(200, QLatin1Char('d'))).join(QLatin1Char('/'));
    // Plain Python runs get the same environment as the converter, because the second script turns
    // into the converter by exec and passes its environment on.
    const QProcessEnvironment environment = convertertest::isolatedEnvironment(m_home, m_root);
    // The guard is set before the chain is made, so it also clears a chain that was only begun and
    // runs when a check returns early. Removing the tree by path, as QTemporaryDir would, could
    // not reach the lower levels; rmtree() goes down by directory descriptors where the system has
    // them.
    const auto removeTree = qScopeGuard([&] {
        python(QStringLiteral("import shutil, sys; shutil.rmtree(sys.argv[1], ignore_errors=True)"),
               {m_temp->filePath(QString(200, QLatin1Char('d')))}, environment, m_temp->path());
    });
    // The whole path would have 25 * 200 + 24 = 5,024 characters, more than a system call accepts.
    // Going down by one short name at a time avoids it, and the project file is written at the
    // bottom under its relative name.
    const Run made = python(QStringLiteral("import os, sys\n"
                                           "for level in sys.argv[1].split('/'):\n"
                                           "    os.mkdir(level); os.chdir(level)\n"
                                           "open('p.uvprojx', 'wb').write(sys.argv[2].encode())\n"),
                            {levels, QString::fromLatin1(uvProject)}, environment, m_temp->path());
    QCOMPARE(made.status, 0);
    // Each call of python() starts in the temporary directory, so the script walks down again
    // before it executes the converter. sys.argv[2:] begins with the converter's path, which
    // serves both as the program to run and as its first argument.
    const Run run = python(QStringLiteral("import os, sys\n"
                                          "for level in sys.argv[1].split('/'):\n"
                                          "    os.chdir(level)\n"
                                          "os.execv(sys.argv[2], sys.argv[2:])\n"),
                           QStringList{levels, QStringLiteral(WSCONVERT_PATH)} + arguments, environment,
                           m_temp->path());
    QCOMPARE(run.error, message);
    QCOMPARE(run.status, 1);
}

// A directory whose content is never carried into the solution does not
// stop the run when it cannot be read: version-control directories are not
// searched at all, another whose name begins with '.' is passed over with a
// warning. Root reads any directory: a name that cannot be decoded makes one
// that cannot be listed whole, and the permission row runs without the
// super-user's capabilities.
void tst_Cli::directoriesNeverCarried_data()
{
    QTest::addColumn<QString>("directory"); // below the workspace
    QTest::addColumn<bool>("byPermissions");
    QTest::addColumn<QString>("warning"); // %1: the workspace
    QTest::newRow(".git with an undecodable name") << "apps/blinky/.git" << false << "";
    QTest::newRow(".git that cannot be read") << "apps/blinky/.git" << true << "";
    QTest::newRow(".svn of the workspace") << ".svn" << false << "";
    // The search goes into this directory far enough to list it, and so it meets the bad name. The
    // rows with version-control directories have the same kind of obstacle and expect no word
    // about it.
    QTest::newRow(".settings with an undecodable name")
        << "apps/blinky/.settings" << false
        << "warning: cannot decode the name %1/apps/blinky/.settings/bad\\xff (not valid UTF-8); passed over in the "
           "search for projects\n";
}

void tst_Cli::directoriesNeverCarried()
{
    QFETCH(QString, directory);
    QFETCH(bool, byPermissions);
    QFETCH(QString, warning);
    if (byPermissions && geteuid() == 0
        && testrequire::requireProgram(QStringLiteral("setpriv"), QStringLiteral("util-linux")).isEmpty())
        return;
    const QString workspace = m_temp->filePath(QStringLiteral("ws"));
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/eclipse/ws"), workspace));
    const QString path = workspace + QLatin1Char('/') + directory;
    QVERIFY(QDir().mkpath(path));
    // A project file inside would be found if the directory were searched.
    QVERIFY(convertertest::writeFile(path + QStringLiteral("/x/.project"), "not even XML"));
    const QByteArray bad = QFile::encodeName(path) + "/bad\xff";
    // Each row has one obstacle, a name or the permissions. The permissions are taken last,
    // because the inner project file has to be written into the directory first.
    if (!byPermissions)
        QCOMPARE(::mkdir(bad.constData(), 0755), 0);
    else
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    const Run run = wsconvert({QStringLiteral("eclipse2kwp"), QStringLiteral("-library-template"), QStringLiteral("LIB"),
                               QStringLiteral("ws")},
                              m_temp->path(), byPermissions);
    // Undone before the checks. QTemporaryDir could neither look into a directory without
    // permissions nor name the one whose name does not decode, and a failed check would skip
    // anything placed further down.
    if (byPermissions)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    else
        QCOMPARE(::rmdir(bad.constData()), 0);
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(false, true) + warning.arg(QFileInfo(workspace).canonicalFilePath()));
    QCOMPARE(run.status, 0);
    QDomDocument document;
    // These are the two projects of the fixture. The one planted in the excluded directory is not
    // among them, and its text, which is no XML, has not stopped the run either.
    QCOMPARE(convertertest::childList(convertertest::readSolution(workspace + QStringLiteral("/ws.kwp"), document),
                                      QStringLiteral("project"))
                 .size(),
             2);
}

// Two projects of one name in a workspace are carried, with a warning that
// names both sources. (The projects of one uVision file's targets share
// their name by design: tst_UVision::singleProjectFile sees no message.)
void tst_Cli::duplicateProjectNames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("warning");
    // Entries are counted from 1 in the order of the workspace file. The same member listed twice
    // is not merged: it becomes two projects, and the two entries are told apart by their numbers.
    QTest::newRow("uVision workspace listing a member twice")
        << "uvision2kwp" << "Twice.uvmpw"
        << "warning: two projects named A in Twice.uvmpw: entry 1 (a/A.uvprojx) and entry 2 (a/A.uvprojx)\n";
    QTest::newRow("uVision project files of one name")
        << "uvision2kwp" << "Both.uvmpw"
        << "warning: two projects named A in Both.uvmpw: entry 1 (a/A.uvprojx) and entry 2 (b/A.uvprojx)\n";
    QTest::newRow("Eclipse projects of one name")
        << "eclipse2kwp" << "ews" << "warning: two projects named same: ./p/.project and ./q/.project\n";
}

void tst_Cli::duplicateProjectNames()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, warning);
    const QString work = m_temp->path();
    // The target inside is called App, but the warnings speak of a project named A: the name comes
    // from the file, which is why two copies in different folders collide.
    QVERIFY(convertertest::writeFile(work + QStringLiteral("/a/A.uvprojx"), uvProject));
    QVERIFY(convertertest::writeFile(work + QStringLiteral("/b/A.uvprojx"), uvProject));
    QVERIFY(convertertest::writeFile(work + QStringLiteral("/Twice.uvmpw"),
                                     "<ProjectWorkspace><project><PathAndName>a\\A.uvprojx</PathAndName></project>"
                                     "<project><PathAndName>a\\A.uvprojx</PathAndName></project></ProjectWorkspace>"));
    QVERIFY(convertertest::writeFile(work + QStringLiteral("/Both.uvmpw"),
                                     "<ProjectWorkspace><project><PathAndName>a\\A.uvprojx</PathAndName></project>"
                                     "<project><PathAndName>b\\A.uvprojx</PathAndName></project></ProjectWorkspace>"));
    // Both projects carry the same name in their descriptions while their folders differ. Here the
    // name comes from the description and not from the folder.
    for (const char *project : {"p", "q"}) {
        const QString directory = work + QStringLiteral("/ews/") + QLatin1String(project);
        QVERIFY(convertertest::writeFile(directory + QStringLiteral("/.project"),
                                         "<projectDescription><name>same</name></projectDescription>\n"));
        QVERIFY(convertertest::writeFile(directory + QStringLiteral("/.cproject"),
                                         "<cproject><configuration name=\"Debug\"/><project name=\"Executable\"/>"
                                         "</cproject>\n"));
    }
    const Run run = wsconvert({command, QStringLiteral("-executable-template"), QStringLiteral("EXE"), input});
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings(true, false) + warning);
    QCOMPARE(run.status, 0);
    // A workspace directory has its solution inside, named after itself; a workspace file has it
    // beside, with the suffix exchanged: Twice.uvmpw gives Twice.kwp.
    const QString solution = command == QLatin1String("eclipse2kwp") ? QStringLiteral("ews/ews.kwp")
                                                                      : QFileInfo(input).completeBaseName() + ".kwp";
    QDomDocument document;
    // Both projects must be there: the warning tells of the clash, it does not drop one of them.
    QCOMPARE(convertertest::childList(convertertest::readSolution(m_temp->filePath(solution), document),
                                      QStringLiteral("project"))
                 .size(),
             2);
}

// Started with a standard descriptor closed, the converter does not let the
// solution file take its place: what it prints while the solution is
// written (the project names on standard output, the warning of two
// projects of one name on standard error) goes nowhere, and the solution is
// what it would be otherwise.
void tst_Cli::closedStandardDescriptors_data()
{
    QTest::addColumn<int>("descriptor");
    QTest::newRow("standard output") << 1;
    QTest::newRow("standard error") << 2;
}

void tst_Cli::closedStandardDescriptors()
{
    QFETCH(int, descriptor);
    if (testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3")).isEmpty())
        return;
    // Two projects of one name make the converter write on both streams, the project names on one
    // and the warning on the other. Each row then closes a descriptor that the run really uses.
    for (const char *project : {"p", "q"}) {
        const QString directory = m_temp->filePath(QStringLiteral("ws/") + QLatin1String(project));
        QVERIFY(convertertest::writeFile(directory + QStringLiteral("/.project"),
                                         "<projectDescription><name>same</name></projectDescription>\n"));
        QVERIFY(convertertest::writeFile(directory + QStringLiteral("/.cproject"),
                                         "<cproject><configuration name=\"Debug\"/><project name=\"Executable\"/>"
                                         "</cproject>\n"));
    }
    const QString solution = m_temp->filePath(QStringLiteral("ws/ws.kwp"));
    const QStringList arguments{QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"),
                                QStringLiteral("EXE"), QStringLiteral("ws")};
    const Run open = wsconvert(arguments);
    QCOMPARE(open.status, 0);
    // Shows that the run prints on both streams while the solution is made. Without this the rows
    // with a closed descriptor could pass because there was nothing to print.
    QVERIFY(open.output.contains(QLatin1String("project name: same")) && open.error.contains(QLatin1String("warning: ")));
    const QByteArray expected = readFile(solution);
    // The comparison at the end must see a file which the second run has written, not the one from
    // the first.
    QVERIFY(QFile::remove(solution));
    // A new file gets the lowest free descriptor. With 1 or 2 closed, the next file opened could
    // take that number, and what is printed would go into it. Closing in Python just before the
    // exec hands the converter exactly this state.
    const Run run = python(QStringLiteral("import os, sys; os.close(int(sys.argv[1])); os.execv(sys.argv[2], sys.argv[2:])"),
                           QStringList{QString::number(descriptor), QStringLiteral(WSCONVERT_PATH)} + arguments,
                           convertertest::isolatedEnvironment(m_home, m_root), m_temp->path());
    QCOMPARE(run.status, 0);
    QCOMPARE(readFile(solution), expected);
}

// A reader of the progress lines that goes away (`wsconvert ... | head -1`)
// ends the run with the message, the solution being written discarded and
// the one of the run before intact. The lines are long enough to fill the
// pipe: the converter is still writing when head has gone.
void tst_Cli::readerGoneAway()
{
    const QString head = testrequire::requireProgram(QStringLiteral("head"), QStringLiteral("coreutils"));
    if (head.isEmpty())
        return;
    const QString workspace = m_temp->filePath(QStringLiteral("many"));
    // A line has 14 characters of "project name: ", 240 of the name, up to three digits and a line
    // feed. Over 400 projects this makes about 103,000 bytes, more than the 65,536 that a pipe
    // holds on Linux by default.
    const QString longName(240, QLatin1Char('n'));
    for (int i = 0; i < 400; ++i) {
        // The number is padded to three digits, p000 to p399, so the order by name is also the
        // order by number. The line expected from the reader is that of project 0.
        const QString directory = workspace + QStringLiteral("/p%1").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(convertertest::writeFile(directory + QStringLiteral("/.project"),
                                         "<projectDescription><name>" + (longName + QString::number(i)).toUtf8()
                                             + "</name></projectDescription>\n"));
        QVERIFY(convertertest::writeFile(directory + QStringLiteral("/.cproject"),
                                         "<cproject><configuration name=\"Debug\"/><project name=\"Executable\"/>"
                                         "</cproject>\n"));
    }
    const QString solution = workspace + QStringLiteral("/many.kwp");
    QVERIFY(convertertest::writeFile(solution, "the solution of the run before\n"));
    const QStringList before = QDir(workspace).entryList(QDir::Files | QDir::Hidden);
    QProcess converter;
    QProcess reader;
    converter.setProcessEnvironment(convertertest::isolatedEnvironment(m_home, m_root));
    converter.setWorkingDirectory(m_temp->path());
    // Connects the two processes as a shell's pipe does. This has to be done before either of them
    // is started; the reader goes first, so that somebody is there for the first line.
    converter.setStandardOutputProcess(&reader);
    reader.start(head, {QStringLiteral("-n"), QStringLiteral("1")});
    converter.start(QStringLiteral(WSCONVERT_PATH),
                    {QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"), QStringLiteral("EXE"),
                     QStringLiteral("many")});
    QVERIFY(converter.waitForFinished(120000));
    QVERIFY(reader.waitForFinished(60000));
    // The reader passes on one line and ends. Had the converter not flushed anything before the
    // failure, this line would be missing.
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()),
             QStringLiteral("project name: ") + longName + QStringLiteral("0\n"));
    // Writing to a pipe without a reader raises SIGPIPE, whose default action ends the process
    // without a word. A normal exit with a message means that the converter takes the failed write
    // as an error instead.
    QCOMPARE(converter.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLocal8Bit(converter.readAllStandardError()),
             convertertest::placeholderTemplateWarnings(true, false) + QStringLiteral("error: cannot write standard output\n"));
    QCOMPARE(converter.exitCode(), 1);
    QCOMPARE(readFile(solution), QByteArray("the solution of the run before\n"));
    // The same names as before, hidden ones included: the solution that was being written has left
    // no temporary file.
    QCOMPARE(QDir(workspace).entryList(QDir::Files | QDir::Hidden), before);
}

namespace {

// A uVision project of `files` sources in the folder, for solutions of some size.
bool writeUvProject(const QString &path, int files)
{
    QByteArray list;
    for (int i = 0; i < files; ++i)
        list += "<File><FileName>f" + QByteArray::number(i) + ".c</FileName><FilePath>src/f" + QByteArray::number(i)
                + ".c</FilePath></File>";
    // The list takes the place of the single file entry. The text searched for must match the one
    // in uvProject to the letter; otherwise the project would keep its one file and the size tests
    // would lose their ground.
    QByteArray project = uvProject;
    project.replace("<File><FileName>a.c</FileName><FilePath>a.c</FilePath></File>", list);
    return convertertest::writeFile(path, project);
}

} // namespace

// The expansion of templates that finds no template fails the input and
// writes nothing for it: the solution of the run before stays byte for
// byte, no file is left beside it, and the message names the template and
// the files searched.
void tst_Cli::failedExpansionWritesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("solution");
    QTest::newRow("uVision project") << "uvision2kwp" << "app/App.uvprojx" << "app/App.kwp";
    QTest::newRow("Eclipse workspace") << "eclipse2kwp" << "ews" << "ews/ews.kwp";
}

void tst_Cli::failedExpansionWritesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, solution);
    // The inputs of both rows are made each time, which keeps the row down to names. The projects
    // are sound in themselves, so the template is the only thing missing.
    QVERIFY(writeUvProject(m_temp->filePath(QStringLiteral("app/App.uvprojx")), 3));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("ews/p/.project")),
                                     "<projectDescription><name>p</name></projectDescription>\n"));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("ews/p/.cproject")),
                                     "<cproject><configuration name=\"Debug\"/><project name=\"Executable\"/>"
                                     "</cproject>\n"));
    const QString solutionPath = m_temp->filePath(solution);
    QVERIFY(convertertest::writeFile(solutionPath, "the solution of the run before\n"));
    const QString folder = QFileInfo(solutionPath).path();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // This file exists and loads. The message therefore has it among the files searched, not among
    // the missing or unreadable ones.
    const QString templates = QStringLiteral(TESSARY_TEST_DATA "/templates/templates.xml");
    const Run run = wsconvert({command, QStringLiteral("-templatesfile"), templates, QStringLiteral("-executable-template"),
                               QStringLiteral("NOSUCH"), QStringLiteral("-expand-templates"), input});
    // With the expansion an unknown template name is an error, and no warning about the name comes
    // before it. The installation's file is not in the list because -templatesfile takes its
    // place.
    QCOMPARE(run.error, QStringLiteral("error: project template not found: NOSUCH (searched %1, the built-in templates)\n")
                            .arg(templates));
    QCOMPARE(run.status, 1);
    QCOMPARE(readFile(solutionPath), QByteArray("the solution of the run before\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

// A solution larger than the file-size limit (ulimit -f) is a failed write:
// the message, exit status 1, the solution before intact and no temporary
// left, as when the disk is full; without the limit the same run succeeds.
void tst_Cli::fileSizeLimitIsAFailedWrite_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("converted") << QStringList{};
    // The second row passes through the expansion, which writes the solution at another stage. The
    // limit must be reported in the same way there.
    QTest::newRow("expanded") << QStringList{QStringLiteral("-templatesfile"),
                                             QStringLiteral(TESSARY_TEST_DATA "/templates/templates.xml"),
                                             QStringLiteral("-executable-template"), QStringLiteral("BLINKY_EXE"),
                                             QStringLiteral("-expand-templates")};
}

void tst_Cli::fileSizeLimitIsAFailedWrite()
{
    QFETCH(QStringList, options);
    const QString bash = testrequire::requireProgram(QStringLiteral("bash"), QStringLiteral("bash"));
    if (bash.isEmpty())
        return;
    // Two hundred sources make the solution outgrow the limit; the last check of the test confirms
    // that they do.
    QVERIFY(writeUvProject(m_temp->filePath(QStringLiteral("app/App.uvprojx")), 200));
    const QString solution = m_temp->filePath(QStringLiteral("app/App.kwp"));
    QVERIFY(convertertest::writeFile(solution, "the solution of the run before\n"));
    const QStringList before = filesBelow(m_temp->filePath(QStringLiteral("app")));
    // These arguments reach the converter through bash: after -c and the script, the next argument
    // becomes $0, here the converter's path, and the rest becomes "$@". exec puts the converter in
    // place of the shell, so the limit and the exit status are its own.
    const QStringList arguments = QStringList{QStringLiteral("uvision2kwp")} + options
                                  + QStringList{QStringLiteral("app/App.uvprojx")};
    // 4 KiB: the old solution fits, the new one (200 files) does not.
    const Run run = convertertest::runProgram(
        bash, QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -f 4 && exec \"$0\" \"$@\""), QStringLiteral(WSCONVERT_PATH)} + arguments,
        convertertest::isolatedEnvironment(m_home, m_root), m_temp->path());
    // Passing the limit raises SIGXFSZ, which by default kills the process, and the status would
    // then be -1. A status of 1 shows that the converter has received the failure as an error of
    // the write.
    QCOMPARE(run.status, 1);
    // The beginning and the end are compared; the path of the file that could not be written
    // stands between them and is left open.
    QVERIFY2(run.error.startsWith(QStringLiteral("error: couldn't write %1 (cannot write ").arg(solution))
                 && run.error.endsWith(QLatin1String(": File too large)\n")),
             qPrintable(run.error));
    QCOMPARE(readFile(solution), QByteArray("the solution of the run before\n"));
    QCOMPARE(filesBelow(m_temp->filePath(QStringLiteral("app"))), before);
    const Run unlimited = wsconvert(arguments);
    QCOMPARE(unlimited.status, 0);
    // Confirms the premise: 4 * 1024 = 4,096 bytes would not have been enough for this solution,
    // so the limit did stand in the way of the first run.
    QVERIFY(QFileInfo(solution).size() > 4096);
}

// Two inputs of one name in different folders: the message about the one
// cut short names it as the command line gives it; the solution of the one
// before stays.
void tst_Cli::inputsOfOneBaseName()
{
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("b/P.uvprojx")), uvProject));
    // The first 60 bytes end inside the opening TargetOption tag, so the document stops in the
    // middle of a tag.
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("a/P.uvprojx")), uvProject.left(60)));
    // The good input comes first. Its solution is finished before the broken one is read, and
    // since both files are called P.uvprojx, only the folder in the message tells which of them is
    // meant.
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("b/P.uvprojx"), QStringLiteral("a/P.uvprojx")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.error.startsWith(QLatin1String("error: a/P.uvprojx: Premature end of document")), qPrintable(run.error));
    QVERIFY(QFileInfo::exists(m_temp->filePath(QStringLiteral("b/P.kwp"))));
    QVERIFY(!QFileInfo::exists(m_temp->filePath(QStringLiteral("a/P.kwp"))));
}

// A template name or template file that does not lead to a template is
// named when the conversion starts (exit 0 stays): the user hears of a
// mistyped name before the IDE cannot open the solution. A template not
// found by the expansion lists every file: read, missing, unreadable.
namespace {

// The installation's template file of the build tree.
QString installedTemplates()
{
    // cleanPath() removes the "/.." from the text without asking the file system.
    // unknownTemplateWarning() forms its path in the same way, and the two must agree with the
    // path that the converter prints.
    return QDir::cleanPath(QFileInfo(QStringLiteral(WSCONVERT_PATH)).absolutePath()
                           + QStringLiteral("/../targets/project_templates.xml"));
}

} // namespace

// The template files a conversion reads are named when they do not serve:
// missing, unreadable, not parsing, or taken in part by the forgiving
// reader (cut short, no root element, no XML); the expansion's error lists
// them. Without the expansion the names are checked against the files the
// IDE will read, the installation's, not against those of the options.
void tst_Cli::templateNamesAndFiles_data()
{
    QTest::addColumn<QStringList>("options");
    // {templates}: the test's templates file; {installed}: the
    // installation's; {cut}: where its copy cut.xml, one line short, ends
    // and where the element left open begins.
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("status");
    const QString templates = QStringLiteral(TESSARY_TEST_DATA "/templates/templates.xml");
    const QString expand = QStringLiteral("-expand-templates");
    QTest::newRow("mistyped executable template")
        << QStringList{"-executable-template", "CORTEXM_EXR"}
        << convertertest::unknownTemplateWarning(QStringLiteral("-executable-template"), QStringLiteral("CORTEXM_EXR")) << 0;
    // The counterpart to the row above: the name is known and the run is silent. CORTEXM_EXE comes
    // from the installation's file, on which several other tests rely for a run without messages.
    QTest::newRow("the installation's template") << QStringList{"-executable-template", "CORTEXM_EXE"} << QString() << 0;
    QTest::newRow("mistyped library template")
        << QStringList{"-executable-template", "CORTEXM_EXE", "-library-template", "CORTEXM_LIBRARY"}
        << convertertest::unknownTemplateWarning(QStringLiteral("-library-template"), QStringLiteral("CORTEXM_LIBRARY"))
        << 0;
    QTest::newRow("template only in a templates file, nothing expanded")
        << QStringList{"-templatesfile", templates, "-executable-template", "BLINKY_EXE"}
        << QStringLiteral("warning: -templatesfile has no effect without -expand-templates\n"
                          "warning: -executable-template BLINKY_EXE names no project template the IDE will find "
                          "(searched {installed}, the built-in templates); {templates} has it, which only "
                          "-expand-templates reads\n")
        << 0;
    // Neither the installation's file nor the one given has this name, so the hint that ends the
    // warning in the row above must be absent.
    QTest::newRow("mistyped template of a templates file, nothing expanded")
        << QStringList{"-templatesfile", templates, "-executable-template", "BLINKY_EXR"}
        << QStringLiteral("warning: -templatesfile has no effect without -expand-templates\n"
                          "warning: -executable-template BLINKY_EXR names no project template the IDE will find "
                          "(searched {installed}, the built-in templates)\n")
        << 0;
    QTest::newRow("templates file missing, the installation's template, nothing expanded")
        << QStringList{"-templatesfile", "nosuch.xml", "-executable-template", "CORTEXM_EXE"}
        << QStringLiteral("warning: -templatesfile has no effect without -expand-templates\n") << 0;
    // With the expansion the missing file matters. It is named in a warning and again in the
    // error, under "missing". Since it was meant to replace the installation's file, the built-in
    // templates are all that is left to search.
    QTest::newRow("templates file missing")
        << QStringList{"-templatesfile", "nosuch.xml", "-executable-template", "BLINKY_EXE", expand}
        << QStringLiteral("warning: -templatesfile nosuch.xml names no file\n"
                          "error: project template not found: BLINKY_EXE (searched the built-in templates; missing: "
                          "nosuch.xml)\n")
        << 1;
    QTest::newRow("templates file that does not parse")
        << QStringList{"-templatesfile", "broken.xml", "-executable-template", "BLINKY_EXE", expand}
        << QStringLiteral("warning: -templatesfile broken.xml does not parse (line 3: tagName mismatch)"
                          "; its templates are not used\n"
                          "error: project template not found: BLINKY_EXE (searched the built-in templates; "
                          "unreadable: broken.xml)\n")
        << 1;
    // The error accounts for each file by what became of it: searched, missing or unreadable, in
    // this order. The warnings before it follow the order of the command line.
    QTest::newRow("added templates files missing and broken")
        << QStringList{"-templatesfile", templates, "-addtemplatesfile", "nosuch.xml", "-addtemplatesfile",
                       "broken.xml", "-executable-template", "NOSUCH", expand}
        << QStringLiteral("warning: -addtemplatesfile nosuch.xml names no file\n"
                          "warning: -addtemplatesfile broken.xml does not parse (line 3: tagName mismatch)"
                          "; its templates are not used\n"
                          "error: project template not found: NOSUCH (searched {templates}, the built-in templates; "
                          "missing: nosuch.xml; unreadable: broken.xml)\n")
        << 1;
    // The template comes from the -templatesfile, so the folder does no harm beyond a warning and
    // the status stays 0.
    QTest::newRow("added templates file that is a folder")
        << QStringList{"-templatesfile", templates, "-addtemplatesfile", "folder.xml", "-executable-template",
                       "BLINKY_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile folder.xml cannot be read (not a regular file)"
                          "; its templates are not used\n") << 0;
    // The value has a wildcard and is therefore a pattern. A pattern without a match has its own
    // wording, different from that of a plain name without a file.
    QTest::newRow("added pattern matching nothing, the template found")
        << QStringList{"-templatesfile", templates, "-addtemplatesfile", "nowhere/*.xml", "-executable-template",
                       "BLINKY_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile nowhere/*.xml matches no file\n") << 0;
    QTest::newRow("added templates file naming nothing")
        << QStringList{"-addtemplatesfile", "", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile '' names no file\n") << 0;
    // The installation's template serves in place of the copy meant to
    // replace it: the user hears that the copy did not read.
    QTest::newRow("added copy of the installation's file cut short")
        << QStringList{"-addtemplatesfile", "cut.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile cut.xml does not parse ({cut})"
                          "; its templates are not used\n") << 0;
    // The same damaged file as in the row above, but now in place of the installation's and not
    // beside it. Nothing else has CORTEXM_EXE, and the warning is followed by an error.
    QTest::newRow("copy of the installation's file cut short")
        << QStringList{"-templatesfile", "cut.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -templatesfile cut.xml does not parse ({cut}); its templates are not used\n"
                          "error: project template not found: CORTEXM_EXE (searched the built-in templates; "
                          "unreadable: cut.xml)\n")
        << 1;
    // The user's file and the installation's as one (cat mine.xml
    // theirs.xml): the user's memory map is not taken, and the warning says
    // so.
    QTest::newRow("added user's file followed by the installation's")
        << QStringList{"-addtemplatesfile", "both.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile both.xml does not parse ({both})"
                          "; its templates are not used\n") << 0;
    // In place of the installation's: neither of its two roots serves, and
    // the template is not found.
    QTest::newRow("user's file followed by the installation's")
        << QStringList{"-templatesfile", "both.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -templatesfile both.xml does not parse ({both}); its templates are not used\n"
                          "error: project template not found: CORTEXM_EXE (searched the built-in templates; "
                          "unreadable: both.xml)\n")
        << 1;
    // A template whose memory map its include was to give is not used
    // without it: no solution without a memory map.
    QTest::newRow("template whose memory map include fails")
        << QStringList{"-templatesfile", "memory-include.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -templatesfile memory-include.xml has a failed include "
                          "(XmlPP::processConditionals(): error \"couldn't read ./segments.xml: No such file or "
                          "directory\" in include file ./segments.xml line:0); its templates are not used\n"
                          "error: project template not found: CORTEXM_EXE (searched the built-in templates; "
                          "unreadable: memory-include.xml)\n")
        << 1;
    // What the preprocessor says about an include is told, and the file
    // including it counts as one that did not read.
    QTest::newRow("added file including a file cut short")
        << QStringList{"-addtemplatesfile", "includes-cut.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile includes-cut.xml has a failed include "
                          "(XmlPP::processConditionals(): error \"{cut-reason}\" in include file ./cut.xml "
                          "line:{cut-line}); its templates are not used\n")
        << 0;
    // In the file the define without a name stands before the include, yet its message comes
    // second: the failed include, which costs the templates, is told first.
    QTest::newRow("templates file including a missing file")
        << QStringList{"-templatesfile", "includes-missing.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -templatesfile includes-missing.xml has a failed include "
                          "(XmlPP::processConditionals(): error \"couldn't read ./missing.xml: No such file or "
                          "directory\" in include file ./missing.xml line:0); its templates are not used\n"
                          "warning: -templatesfile includes-missing.xml: XmlPP::processConditionals(): missing name "
                          "in <define>\n"
                          "error: project template not found: CORTEXM_EXE (searched the built-in templates; "
                          "unreadable: includes-missing.xml)\n")
        << 1;
    QTest::newRow("added file including nothing")
        << QStringList{"-addtemplatesfile", "includes-nothing.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile includes-nothing.xml has a failed include "
                          "(XmlPP::processConditionals(): missing filename in <include>); its templates are not used\n")
        << 0;
    // These files can be opened but give no document. The rows share one message and differ in the
    // reason, so the reasons stand in a table.
    const struct
    {
        const char *row;
        const char *file;
        const char *failure;
    } unreadable[] = {
        {"empty templates file", "empty.xml", "line 1: empty document"},
        {"templates file without a root element", "noroot.xml", "line 2: no root element"},
        {"templates file ending inside an element", "open.xml", "line 1: the document ends inside <bad>"},
        {"templates file that is no XML", "binary.xml", "line 1: not an XML document"},
    };
    // The file's name goes in twice, into the warning and into the list of unreadable files, since
    // arg() replaces each occurrence of %1. The marker {templates} is left for the test to fill
    // in.
    for (const auto &file : unreadable)
        QTest::newRow(file.row)
            << QStringList{"-templatesfile", templates, "-addtemplatesfile", file.file, "-executable-template",
                           "NOSUCH", expand}
            << QStringLiteral("warning: -addtemplatesfile %1 does not parse (%2); its templates are not used\n"
                              "error: project template not found: NOSUCH (searched {templates}, the built-in "
                              "templates; unreadable: %1)\n")
                   .arg(QLatin1String(file.file), QLatin1String(file.failure))
            << 1;
}

void tst_Cli::templateNamesAndFiles()
{
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    QFETCH(int, status);
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("App.uvprojx")), uvProject));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("broken.xml")),
                                     "<projects>\n  <project template_name=\"BLINKY_EXE\">\n  </projet>\n</projects>\n"));
    QVERIFY(QDir(m_temp->path()).mkdir(QStringLiteral("folder.xml")));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("empty.xml"))));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("noroot.xml")),
                                     "<?xml version=\"1.0\"?>\n<!-- templates to come -->\n"));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("open.xml")), "<templates><bad"));
    // An object file's head, and past its first zero byte what looks like markup.
    static const char object[] = "\x7f" "ELF\x02\x01\x01\0\0<projects/>";
    // The length is given because the text contains zero bytes, at which a length taken by
    // strlen() would end; minus 1 leaves out the terminator. The literal is split after \x7f
    // because the E that follows is a hexadecimal digit and would become part of the escape.
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("binary.xml")),
                                     QByteArray(object, sizeof object - 1)));
    // The user's copy of the installation's file, with a memory map of
    // their own, lost its last line.
    QByteArray installed = readFile(installedTemplates());
    // The edits below rely on this exact ending. If the installed file ever ends differently, the
    // test stops here with a clear reason.
    QVERIFY(installed.endsWith("</projects>\n"));
    installed.chop(int(qstrlen("</projects>\n")));
    installed.replace("0x20000000 0x00020000", "0x20010000 0x00010000");
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("cut.xml")), installed));
    // The text now ends with a line feed, so the number of line feeds is the number of whole
    // lines, and the parser reports the end of the document there.
    const int lines = int(installed.count('\n'));
    // indexOf() plus 1 is the offset of the root element, and the line feeds before it plus 1 are
    // its line. With one line ahead of it this is 1 + 1 = 2. If the root stands on the first line,
    // indexOf() gives -1, left(0) is empty and the result is 1.
    const int rootLine = int(installed.left(installed.indexOf("\n<projects>") + 1).count('\n')) + 1;
    // Then the installation's whole file after it.
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("both.xml")),
                                     installed + "</projects>\n" + readFile(installedTemplates())));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("includes-cut.xml")),
                                     "<projects>\n  <include filename=\"cut.xml\"/>\n</projects>\n"));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("includes-missing.xml")),
                                     "<projects>\n  <define value=\"1\"/>\n  <include filename=\"missing.xml\"/>\n"
                                     "</projects>\n"));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("includes-nothing.xml")),
                                     "<projects>\n  <include/>\n</projects>\n"));
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("memory-include.xml")),
                                     "<projects>\n  <project template_name=\"CORTEXM_EXE\" type=\"Executable\">\n"
                                     "    <include filename=\"segments.xml\"/>\n  </project>\n</projects>\n"));
    // The markers are filled in here because the paths and line counts depend on files that are
    // read or made after the table.
    error.replace(QStringLiteral("{templates}"), QStringLiteral(TESSARY_TEST_DATA "/templates/templates.xml"));
    error.replace(QStringLiteral("{installed}"), installedTemplates());
    const QString cutReason = QStringLiteral("the document ends inside <projects>, opened on line %1").arg(rootLine);
    // The closing brace is part of the marker, so {cut} does not match the start of {cut-reason}
    // or {cut-line}, and the order of these replacements does not matter.
    error.replace(QStringLiteral("{cut}"), QStringLiteral("line %1: %2").arg(lines).arg(cutReason));
    error.replace(QStringLiteral("{cut-reason}"), cutReason);
    // The message about an include counts one line less than the message about the file itself:
    // for a cut file of 100 lines the first says 99 and the second 100.
    error.replace(QStringLiteral("{cut-line}"), QString::number(lines - 1));
    error.replace(QStringLiteral("{both}"),
                  QStringLiteral("line %1: a second top-level element <projects>").arg(lines + 1 + rootLine));
    const Run run = wsconvert(QStringList{QStringLiteral("uvision2kwp")} + options
                              + QStringList{QStringLiteral("App.uvprojx")});
    QCOMPARE(run.error, error);
    QCOMPARE(run.status, status);
    // Warnings leave the solution in place, an error leaves none; the status alone decides which
    // of the two is expected.
    QCOMPARE(QFileInfo::exists(m_temp->filePath(QStringLiteral("App.kwp"))), status == 0);
}

// A templates file, and a file it includes, is refused at once when it is
// no regular file (a pipe would block the run, /dev/zero grow it until the
// system ends it) or past the size the project files may have (a 3 GB file
// was read whole), also where nothing is expanded: each run ends within a
// second of a run on a plain file, under an address-space limit of 1 GB.
void tst_Cli::templatesFilesAreBoundedInput_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error"); // {installed}: the installation's templates file
    QTest::addColumn<int>("status");
    const QString expand = QStringLiteral("-expand-templates");
    const QString notFound = QStringLiteral("error: project template not found: CORTEXM_EXE (searched the built-in "
                                            "templates; unreadable: %1)\n");
    // Two files in three uses: added to the installation's templates, in place of them, and in a
    // run that expands nothing. The pipe blocks a careless reader, the link to the device never
    // ends.
    for (const char *file : {"fifo.xml", "zero.xml"}) {
        const QString name = QLatin1String(file);
        const QString refused = QStringLiteral("warning: %1 %2 cannot be read (not a regular file)"
                                               "; its templates are not used\n");
        QTest::newRow(qPrintable(QStringLiteral("-addtemplatesfile ") + name))
            << QStringList{"-addtemplatesfile", name, "-executable-template", "CORTEXM_EXE", expand}
            << refused.arg(QStringLiteral("-addtemplatesfile"), name) << 0;
        QTest::newRow(qPrintable(QStringLiteral("-templatesfile ") + name))
            << QStringList{"-templatesfile", name, "-executable-template", "CORTEXM_EXE", expand}
            << refused.arg(QStringLiteral("-templatesfile"), name) + notFound.arg(name) << 1;
        // The unknown name gives the converter a reason to look into the option's file even
        // without the expansion, as the hint about BLINKY_EXE in templateNamesAndFiles_data()
        // shows. It must not get stuck there.
        QTest::newRow(qPrintable(QStringLiteral("-templatesfile ") + name + QStringLiteral(", nothing expanded")))
            << QStringList{"-templatesfile", name, "-executable-template", "NOSUCH"}
            << QStringLiteral("warning: -templatesfile has no effect without -expand-templates\n"
                              "warning: -executable-template NOSUCH names no project template the IDE will find "
                              "(searched {installed}, the built-in templates)\n")
            << 0;
    }
    // The file given is small and regular; the device is reached through its include. The same
    // check has to apply to included files.
    QTest::newRow("an include of /dev/zero")
        << QStringList{"-addtemplatesfile", "includes-zero.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile includes-zero.xml has a failed include "
                          "(XmlPP::processConditionals(): error \"couldn't read /dev/zero: not a regular file\" in "
                          "include file /dev/zero line:0); its templates are not used\n")
        << 0;
    QTest::newRow("a 3 GB file")
        << QStringList{"-addtemplatesfile", "large.xml", "-executable-template", "CORTEXM_EXE", expand}
        << QStringLiteral("warning: -addtemplatesfile large.xml cannot be read (file too large)"
                          "; its templates are not used\n") << 0;
}

void tst_Cli::templatesFilesAreBoundedInput()
{
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    QFETCH(int, status);
    // The limit of the address space is set by prlimit, so without that program the test cannot
    // run and ends here.
    if (testrequire::requireProgram(QStringLiteral("prlimit"), QStringLiteral("util-linux")).isEmpty())
        return;
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("App.uvprojx")), uvProject));
    const auto at = [this](const char *name) { return QFile::encodeName(m_temp->filePath(QLatin1String(name))); };
    QCOMPARE(::mkfifo(at("fifo.xml").constData(), 0600), 0);
    QCOMPARE(::symlink("/dev/zero", at("zero.xml").constData()), 0);
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("includes-zero.xml")),
                                     "<projects>\n  <include filename=\"/dev/zero\"/>\n</projects>\n"));
    QFile large(m_temp->filePath(QStringLiteral("large.xml")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    large.write("<projects>\n");
    // qint64 is needed because 3 << 30 = 3,221,225,472 does not fit into an int of 32 bits.
    // resize() extends the file without writing, so the test neither takes long nor fills the
    // disk.
    QVERIFY(large.resize(qint64(3) << 30)); // sparse: nothing more is written
    large.close();
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("plain.xml")), "<projects/>\n"));
    error.replace(QStringLiteral("{installed}"), installedTemplates());
    // 1 << 30 = 1,073,741,824 bytes, about a third of the large file: a run that tried to read it
    // whole could not succeed.
    const qint64 limit = qint64(1) << 30;
    const QStringList input{QStringLiteral("App.uvprojx")};
    // The same conversion with a plain file: what the run costs here, now.
    QStringList plain = options;
    // In each row the file is the second element, right behind its option. A new row has to keep
    // this order, or another argument would be replaced.
    plain[1] = QStringLiteral("plain.xml");
    QElapsedTimer timer;
    timer.start();
    const Run reference = wsconvertWithin(limit, 60000, QStringList{QStringLiteral("uvision2kwp")} + plain + input);
    const qint64 cost = timer.elapsed();
    // The plain file holds no templates, so the reference run may end with status 0 or 1 depending
    // on the row. It has to come to an end by itself; its messages are not compared.
    QVERIFY2(reference.status >= 0, qPrintable(reference.error));
    timer.restart();
    // A shorter limit than for the reference: a run that hangs ends after 20 seconds with status
    // -1 and fails the checks below.
    const Run run = wsconvertWithin(limit, 20000, QStringList{QStringLiteral("uvision2kwp")} + options + input);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(run.error, error);
    QCOMPARE(run.status, status);
    // The bound is relative to the run on the plain file. A slow or busy machine slows both runs,
    // where a fixed time would have to be guessed for it.
    QVERIFY2(elapsed < cost + 1000, qPrintable(QStringLiteral("%1 ms, %2 ms on a plain file").arg(elapsed).arg(cost)));
}

// With -verbose the expansion names the file each project's template came
// from: a file of the options, the installation's, or the built-in ones.
void tst_Cli::verboseExpansionNamesTemplateFiles_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file"); // {templates}, {installed}
    const QString templates = QStringLiteral(TESSARY_TEST_DATA "/templates/templates.xml");
    QTest::newRow("added templates file")
        << QStringList{"-addtemplatesfile", templates, "-executable-template", "BLINKY_EXE"} << templates;
    // The added file is read here as well but does not have this template. The line must name the
    // file in which the template was found, not the one given last.
    QTest::newRow("the installation's file")
        << QStringList{"-addtemplatesfile", templates, "-executable-template", "CORTEXM_EXE"} << installedTemplates();
    // STAGING needs no file at all. The line then has a phrase in the place where the other rows
    // have a path.
    QTest::newRow("built-in templates")
        << QStringList{"-executable-template", "STAGING"} << QStringLiteral("the built-in templates");
}

void tst_Cli::verboseExpansionNamesTemplateFiles()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QVERIFY(convertertest::writeFile(m_temp->filePath(QStringLiteral("App.uvprojx")), uvProject));
    const Run run = wsconvert(QStringList{QStringLiteral("uvision2kwp"), QStringLiteral("-verbose"),
                                          QStringLiteral("-expand-templates")}
                              + options + QStringList{QStringLiteral("App.uvprojx")});
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    // In these rows the last element of options is the name of the template. A row that ends with
    // another option would need a different way to get it.
    const QString line = QStringLiteral("project App: template %1 from %2\n").arg(options.at(options.size() - 1), file);
    // Searched for in the output and not compared with it, because -verbose may print more than
    // this line.
    QVERIFY2(run.output.contains(line), qPrintable(run.output));
}

// A run killed during the expansion of its templates (SIGKILL: no handler
// runs) leaves its staged solution beside the old one, which stays byte for
// byte; the next run of that solution knows the stage for a dead run's and
// removes it: nothing hidden stays.
void tst_Cli::killedExpansionLeavesNothingHidden()
{
    const QString gdb = testrequire::requireProgram(QStringLiteral("gdb-multiarch"), QStringLiteral("gdb-multiarch"));
    if (gdb.isEmpty())
        return;
    const QString folder = m_temp->filePath(QStringLiteral("app"));
    QVERIFY(writeUvProject(folder + QStringLiteral("/App.uvprojx"), 200));
    const QString solution = folder + QStringLiteral("/App.kwp");
    QVERIFY(convertertest::writeFile(solution, "the solution of the run before\n"));
    const QString listing = m_temp->filePath(QStringLiteral("listing.txt"));
    // The breakpoint stops the converter when the unexpanded solution has been written to its
    // temporary file and the expansion is about to begin. gdb lists the folder and then kills the
    // process, so no clean-up code can run. The breakpoint needs the name of the function among
    // the program's symbols.
    const Run killed = convertertest::runProgram(
        gdb,
        {QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-ex"),
         QStringLiteral("break ProjectSystem::expandTemplatedProjects"), QStringLiteral("-ex"), QStringLiteral("run"),
         QStringLiteral("-ex"), QStringLiteral("shell ls -a %1 > %2").arg(folder, listing), QStringLiteral("-ex"),
         QStringLiteral("kill"), QStringLiteral("--args"), QStringLiteral(WSCONVERT_PATH), QStringLiteral("uvision2kwp"),
         QStringLiteral("-templatesfile"), QStringLiteral(TESSARY_TEST_DATA "/templates/templates.xml"),
         QStringLiteral("-executable-template"), QStringLiteral("BLINKY_EXE"), QStringLiteral("-expand-templates"),
         QStringLiteral("App.uvprojx")},
        convertertest::isolatedEnvironment(m_home, m_root), folder);
    // The stage was there when the run was killed, and stays after it.
    const QStringList during = QString::fromUtf8(readFile(listing)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList staged = during.filter(QRegularExpression(QStringLiteral("^\\.App\\.kwp\\.")));
    // On failure the output of gdb is shown with the listing: a breakpoint that was not found or
    // not reached looks the same here as a missing temporary file.
    QVERIFY2(staged.size() == 1, qPrintable(killed.output + killed.error + during.join(QLatin1Char(' '))));
    // The file has contents, so the next run meets a real remnant of a conversion and not an empty
    // name.
    QVERIFY(QFileInfo(folder + QLatin1Char('/') + staged.first()).size() > 0);
    QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + staged.first()));
    QCOMPARE(readFile(solution), QByteArray("the solution of the run before\n"));

    // The next run uses another template and no expansion. Removing the remnant must depend on the
    // solution's name, not on the options of the run that died.
    const Run plain = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                                 QStringLiteral("CORTEXM_EXE"), QStringLiteral("app/App.uvprojx")});
    QCOMPARE(plain.error, QString());
    QCOMPARE(plain.status, 0);
    // The complete contents of the folder, with hidden and special entries. QDir sorts by name, so
    // the order of the two expected files is fixed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("App.kwp"), QStringLiteral("App.uvprojx")}));
    // Shows that the solution is the one of the second run and not the old text left in place.
    QVERIFY(readFile(solution).contains("template_name=\"CORTEXM_EXE\""));
}

namespace {

// Makes `depth` directories "d" below `top`, each in the one before, one
// level at a time through descriptors: the whole path may pass the
// system's limit. Answers the bottom directory's descriptor (the caller
// closes it), -1 when a step fails.
int makeFolderChain(const QString &top, int depth)
{
    // With depth 0 this descriptor of top itself is the result. If it cannot be opened, the loop
    // is not entered and -1 goes back to the caller.
    int directory = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth && directory >= 0; ++level) {
        // If the folder cannot be made or opened, below is -1 and ends the loop. The parent is
        // closed in either case, so after each level a single descriptor is open, however deep the
        // chain goes.
        const int below = ::mkdirat(directory, "d", 0755) == 0 ? ::openat(directory, "d", O_RDONLY | O_DIRECTORY) : -1;
        ::close(directory);
        directory = below;
    }
    return directory;
}

// Takes such a chain apart from the top, one level at a time, until the
// bottom directory stands in the first one's place: no removal by path
// reaches below the limit.
void flattenFolderChain(const QString &top)
{
    const QByteArray first = QFile::encodeName(top + QStringLiteral("/d"));
    const QByteArray second = first + "/d";
    const QByteArray aside = QFile::encodeName(top + QStringLiteral("/d.below"));
    // A round moves d/d aside, removes the emptied d and gives its name to the part set aside. The
    // chain is one level shorter and the paths used stay short. At the bottom there is no inner d,
    // and the loop ends with the source file and the link in the first folder.
    while (::access(second.constData(), F_OK) == 0) {
        // A failed step leaves the loop. Going on with an unchanged chain could repeat the same
        // round without end.
        if (::rename(second.constData(), aside.constData()) != 0 || ::rmdir(first.constData()) != 0
            || ::rename(aside.constData(), first.constData()) != 0)
            return;
    }
}

} // namespace

// An Eclipse project whose folders nest 2,000 deep converts in a time that
// grows with the number of folders, not with the cube of their depth (each
// folder's real path is its parent's and its name; only links are
// resolved). A link at the bottom is told as before: one back up the chain
// is a folder met again, left empty; one out of the workspace is not
// followed. A chain whose path passes the system's limit is no solution
// that anything could build: the folder past it is named in the error and
// the solution of the run before stays.
void tst_Cli::deepFolderChains_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("link"); // the target of a link "l" at the bottom; empty: none
    QTest::addColumn<bool>("linkFolder"); // the link is carried as a folder
    QTest::newRow("2,000 folders") << 2000 << QString() << false;
    // The marker stands for the workspace, so the link leads to the first folder of the chain.
    // Followed without care it would start the whole descent again.
    QTest::newRow("a link back to the top") << 2000 << QStringLiteral("%1/p/d") << true;
    QTest::newRow("a link out of the workspace") << 2000 << QStringLiteral("/") << false;
    // 3,000 levels of "/d" are 6,000 bytes, well past PATH_MAX whatever the temporary directory is
    // called.
    QTest::newRow("3,000 folders, past the system's limit") << 3000 << QString() << false;
}

void tst_Cli::deepFolderChains()
{
    QFETCH(int, depth);
    QFETCH(QString, link);
    QFETCH(bool, linkFolder);
    const QString workspace = m_temp->filePath(QStringLiteral("ews"));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/p/.project"),
                                     "<projectDescription><name>p</name></projectDescription>\n"));
    QVERIFY(convertertest::writeFile(workspace + QStringLiteral("/p/.cproject"),
                                     "<cproject><configuration name=\"Debug\"/><project name=\"Executable\"/>"
                                     "</cproject>\n"));
    const QString solutionPath = workspace + QStringLiteral("/ews.kwp");
    QVERIFY(convertertest::writeFile(solutionPath, "the solution of the run before\n"));
    // Set before the chain is made, so that a chain left unfinished by a failed check is flattened
    // too. QTemporaryDir removes its tree by path and needs the short form.
    const auto flatten = qScopeGuard([&workspace] { flattenFolderChain(workspace + QStringLiteral("/p")); });
    {
        // The braces limit the life of the descriptor: it is closed before the converter starts.
        const int bottom = makeFolderChain(workspace + QStringLiteral("/p"), depth);
        QVERIFY(bottom >= 0);
        const auto closeBottom = qScopeGuard([bottom] { ::close(bottom); });
        // Opened relative to the descriptor, since the absolute path of this file may be longer
        // than the system accepts.
        const int source = ::openat(bottom, "deep.c", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(source >= 0);
        QCOMPARE(::write(source, "int deep;\n", 10), ssize_t(10));
        ::close(source);
        // The link's own name is given relative to the bottom folder. replace() works on a copy of
        // the row's text, and a target without a marker, such as "/", stays as it is.
        if (!link.isEmpty())
            QCOMPARE(::symlinkat(QFile::encodeName(QString(link).replace(QStringLiteral("%1"), workspace)).constData(),
                                 bottom, "l"),
                     0);
    }
    // Each level adds two bytes. 2,000 levels make 4,000, which leaves fewer than 96 for the path
    // of the project if PATH_MAX is 4096. The branch below goes by the real length and not by the
    // row, so under a long temporary path a chain of 2,000 is expected to be refused as well.
    const qsizetype chainLength = QFile::encodeName(workspace + QStringLiteral("/p")).size() + 2 * depth;
    QElapsedTimer timer;
    timer.start();
    const Run run = wsconvert({QStringLiteral("eclipse2kwp"), QStringLiteral("-executable-template"),
                               QStringLiteral("CORTEXM_EXE"), QStringLiteral("ews")});
    const qint64 elapsed = timer.elapsed();
    if (chainLength >= PATH_MAX) {
        // escape() is needed because a temporary path may contain characters that mean something
        // in a pattern. The group catches the folder named in the message, whose depth is not
        // fixed here.
        const QRegularExpression told(QStringLiteral("^error: cannot read directory (%1/p(/d)+): File name too long\n$")
                                          .arg(QRegularExpression::escape(workspace)));
        const QRegularExpressionMatch match = told.match(run.error);
        // The message repeats a path of thousands of characters, so a failure shows only its end.
        QVERIFY2(match.hasMatch(), qPrintable(run.error.right(200)));
        // The limit includes the terminating zero byte: with 4096, a path of 4,095 bytes can still
        // be used. The folder in the message must be one that truly lies beyond it, not one of its
        // readable parents.
        QVERIFY(QFile::encodeName(match.captured(1)).size() >= PATH_MAX);
        QCOMPARE(run.status, 1);
        QCOMPARE(readFile(solutionPath), QByteArray("the solution of the run before\n"));
        return;
    }
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    // The bound is generous for work that grows with the number of folders, but not for resolving
    // the full path anew at each of 2,000 levels.
    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
    QDomDocument document;
    const QDomElement solution = convertertest::readSolution(solutionPath, document);
    const QDomElement project = convertertest::childList(solution, QStringLiteral("project")).value(0);
    QDomElement folder = convertertest::childList(project, QStringLiteral("folder")).value(0); // "Source Files"
    // Each step goes to the first subfolder, so after depth steps the bottom folder is reached. If
    // a level were missing, the element would become null, and the comparison of its name would
    // fail against an empty string.
    for (int level = 0; level < depth; ++level)
        folder = convertertest::childList(folder, QStringLiteral("folder")).value(0);
    QCOMPARE(folder.attribute(QStringLiteral("Name")), QStringLiteral("d"));
    const QList<QDomElement> files = convertertest::childList(folder, QStringLiteral("file"));
    // One file and no more: the link beside it must not bring in the source a second time.
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().attribute(QStringLiteral("file_name")).endsWith(QLatin1String("/d/deep.c")),
             qPrintable(files.first().attribute(QStringLiteral("file_name"))));
    const QList<QDomElement> below = convertertest::childList(folder, QStringLiteral("folder"));
    // The link is counted as a folder only where the row says so. The link out of the workspace
    // leaves no trace in the solution.
    QCOMPARE(below.size(), linkFolder ? 1 : 0);
    if (linkFolder) {
        QCOMPARE(below.first().attribute(QStringLiteral("Name")), QStringLiteral("l"));
        QVERIFY(!below.first().hasChildNodes());
    }
}

// Runs the tests with a QCoreApplication, which needs no display. The include behind it brings in
// the meta-object code: the class with Q_OBJECT is declared in this source file and not in a
// header, so that code has to be compiled together with it.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"

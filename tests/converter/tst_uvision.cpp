// The uVision importer end to end: the built wsconvert converts fixture
// workspaces and project files, and the written solutions are read back.

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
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

// Looks at the direct children of the parent and takes the first whose Name matches exactly,
// letter case included. A miss gives a null element rather than a failure, and a null QDomElement
// answers attribute reads with empty strings, so a misspelt folder name turns up later as a failed
// comparison.
QDomElement folder(const QDomElement &parent, const QString &name)
{
    for (const QDomElement &f : childList(parent, QStringLiteral("folder"))) {
        if (f.attribute(QStringLiteral("Name")) == name)
            return f;
    }
    return QDomElement();
}

// Solution files hold each byte outside printable ASCII as one character
// reference, so a DOM reader sees the UTF-8 bytes as single characters.
QString utf8Attribute(const QDomElement &element, const QString &name)
{
    // Undoes that byte by byte: "ü" is the UTF-8 pair C3 BC, read by the DOM as the two characters
    // U+00C3 and U+00BC; toLatin1() makes them the two bytes again and fromUtf8() joins them to
    // "ü". This needs characters below U+0100, since toLatin1() cannot represent higher ones.
    return QString::fromUtf8(element.attribute(name).toLatin1());
}

// Lists the files directly below the parent in document order, without those of nested folders, so
// a comparison with the result checks the order as well. The names come out as the DOM holds them;
// names outside ASCII need utf8Attribute() instead.
QStringList fileNames(const QDomElement &parent)
{
    QStringList names;
    for (const QDomElement &f : childList(parent, QStringLiteral("file")))
        names.append(f.attribute(QStringLiteral("file_name")));
    return names;
}

} // namespace

// Each test converts a private copy of the fixtures, made by init(), because the converter writes
// its .kwp file beside the input. A test therefore runs wsconvert(), checks the outcome, and reads
// the result back from under m_data with readSolution().
class tst_UVision : public QObject
{
    Q_OBJECT

private:
    Run wsconvert(const QStringList &arguments);
    QDomElement readSolution(const QString &path);

    // Owns the scratch directory of the current test. Assigning a new one in init() destroys the
    // old QTemporaryDir, which removes its files, so results of one test cannot be mistaken for
    // those of the next.
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_data;
    // Kept as a member so that the document handed to the shared reader outlives readSolution()
    // while a test walks the element it got back.
    QDomDocument m_document;

private Q_SLOTS:
    void init();
    void workspaceWithTwoProjects();
    void fileFilterSkipsByFileName();
    void singleProjectFile();
    void projectWithoutTarget();
    void entryWithoutProjectFileIsAnError();
    void expandTemplates();
    void nonAsciiNamesSurvive();
    void groupsReadAsTheyComeGiveTheWholeTreesSolution_data();
    void groupsReadAsTheyComeGiveTheWholeTreesSolution();
};

namespace {

// Replaces an existing file, and reports a failed open or a short write as false. QFile creates no
// directories, so the parent has to exist; the file is closed when it goes out of scope, before a
// converter run can look at it.
bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Runs the program with m_temp as its working directory, so an argument such as
// "uvision/EmptyEntry.uvmpw" leads to the copied fixture. Home and root directories below m_temp
// go into the environment, which is why init() has to create them first.
Run tst_UVision::wsconvert(const QStringList &arguments)
{
    return convertertest::runProgram(QStringLiteral(WSCONVERT_PATH), arguments,
                                     convertertest::isolatedEnvironment(m_temp->filePath(QStringLiteral("home")),
                                                                        m_temp->filePath(QStringLiteral("home/root"))),
                                     m_temp->path());
}

QDomElement tst_UVision::readSolution(const QString &path)
{
    return convertertest::readSolution(path, m_document);
}

// Qt Test calls this before each test function and again before each data row. If a check in here
// fails, the test function is not run, so no test works on a half-copied tree.
void tst_UVision::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    // One mkpath() makes both directories that wsconvert() names, as "home" is the parent of
    // "home/root".
    QVERIFY(QDir().mkpath(m_temp->filePath(QStringLiteral("home/root"))));
    m_data = m_temp->filePath(QStringLiteral("uvision"));
    QVERIFY(copyTree(QStringLiteral(TESSARY_TEST_DATA "/uvision"), m_data));
}

void tst_UVision::workspaceWithTwoProjects()
{
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                               QStringLiteral("EXE"), QStringLiteral("-library-template"), QStringLiteral("LIB"),
                               m_data + QStringLiteral("/Multi.uvmpw")});
    // The error text is compared before the status: QCOMPARE leaves the function at the first
    // failure, so a failed conversion shows its message instead of a bare number.
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings());
    QCOMPARE(run.status, 0);
    // The solution takes the workspace's base name and directory: Multi.uvmpw gives Multi.kwp next
    // to it.
    const QDomElement solution = readSolution(m_data + QStringLiteral("/Multi.kwp"));
    QCOMPARE(solution.attribute(QStringLiteral("Name")), QStringLiteral("Multi"));
    QCOMPARE(solution.attribute(QStringLiteral("target")), QStringLiteral("8"));
    const QList<QDomElement> projects = childList(solution, QStringLiteral("project"));
    // Two executable targets of App (the one without CreateExecutable is
    // left out), then Lib.
    QCOMPARE(projects.size(), 3);
    const QDomElement debug = projects.at(0);
    // Projects are named after the project file and not after the target, so both App entries read
    // the same. The tests tell them apart by position: 0 is the Debug target, 1 the Release
    // target, 2 the library.
    QCOMPARE(debug.attribute(QStringLiteral("Name")), QStringLiteral("App"));
    QCOMPARE(projects.at(1).attribute(QStringLiteral("Name")), QStringLiteral("App"));
    QCOMPARE(projects.at(2).attribute(QStringLiteral("Name")), QStringLiteral("Lib"));
    // The kind of target picks the option: the App target carries the name given with
    // "-executable-template", Lib the one given with "-library-template".
    QCOMPARE(debug.attribute(QStringLiteral("template_name")), QStringLiteral("EXE"));
    QCOMPARE(projects.at(2).attribute(QStringLiteral("template_name")), QStringLiteral("LIB"));

    const QString common = QStringLiteral("Common");
    // The directory is relative to the solution's own: the workspace lies one level above "app".
    // Where project and solution share a directory the value is empty, as singleProjectFile()
    // checks.
    QCOMPARE(configurationValue(debug, common, QStringLiteral("project_directory")), QStringLiteral("app"));
    QCOMPARE(configurationValue(debug, common, QStringLiteral("c_preprocessor_definitions")),
             QStringLiteral("DEBUG;LEVEL=2;USE_HAL"));
    QCOMPARE(configurationValue(debug, common, QStringLiteral("c_preprocessor_undefinitions")),
             QStringLiteral("NDEBUG;OLD"));
    QCOMPARE(configurationValue(debug, common, QStringLiteral("build_output_directory")), QStringLiteral("./out"));
    // The include list is expected in both configurations alike. A leading "./" is kept and not
    // simplified away, the same form that projectDirectoryList() gives for ".\inc".
    for (const QString &configuration : {QStringLiteral("Debug"), QStringLiteral("Release")})
        QCOMPARE(configurationValue(debug, configuration, QStringLiteral("c_user_include_directories")),
                 QStringLiteral("$(ProjectDir)/./inc;$(ProjectDir)/../common"));
    // NDEBUG is undefined in the first App project and defined in the second, so this catches
    // settings of one target leaking into the other.
    QCOMPARE(configurationValue(projects.at(1), common, QStringLiteral("c_preprocessor_definitions")),
             QStringLiteral("NDEBUG"));
    // The two App projects build into intermediate directories of their
    // targets' names; their output directories differ already.
    QCOMPARE(configurationValue(debug, common, QStringLiteral("build_intermediate_directory")),
             QStringLiteral("$(ProjectName) Debug $(Configuration)"));
    QCOMPARE(configurationValue(projects.at(1), common, QStringLiteral("build_intermediate_directory")),
             QStringLiteral("$(ProjectName) Release $(Configuration)"));
    QCOMPARE(configurationValue(projects.at(1), common, QStringLiteral("build_output_directory")),
             QStringLiteral("./rel"));
    // Lib occurs once and needs no directory name to set it apart. A null QString compares equal
    // to an empty one, so this accepts a missing value as well as an empty one.
    QCOMPARE(configurationValue(projects.at(2), common, QStringLiteral("build_intermediate_directory")), QString());

    // Both "Src" groups land in one folder; backslashes become slashes.
    const QDomElement sources = folder(debug, QStringLiteral("Source Files"));
    // The order matters: files of the second "Src" group are appended behind those of the first,
    // not sorted in among them.
    QCOMPARE(fileNames(folder(sources, QStringLiteral("Src"))),
             (QStringList{QStringLiteral("./src/main.c"), QStringLiteral("../startup/startup.s"),
                          QStringLiteral("./src/util.c")}));
    // Two folders mean that the repeated "Src" made no folder of its own and that a further folder
    // was kept although it lists no files. The count is needed for that, because folder() answers
    // a missing name with a null element instead of failing.
    QCOMPARE(childList(sources, QStringLiteral("folder")).size(), 2);
    QVERIFY(fileNames(folder(sources, QStringLiteral("Drivers"))).isEmpty());

    // drivers.lib: Lib's output name is exactly "drivers", although App's own
    // "app_drivers" comes first and contains it; app_drivers.lib is App's
    // own output and makes no dependency.
    QCOMPARE(configurationValue(debug, common, QStringLiteral("project_dependencies")), QStringLiteral("Lib"));
    // Each target works out its dependencies for itself, so the Release project must name Lib too.
    QCOMPARE(configurationValue(projects.at(1), common, QStringLiteral("project_dependencies")),
             QStringLiteral("Lib"));
    QCOMPARE(configurationValue(projects.at(2), common, QStringLiteral("project_dependencies")), QString());
    QCOMPARE(configurationValue(projects.at(2), common, QStringLiteral("project_directory")), QStringLiteral("lib"));
}

// A workspace entry with an empty PathAndName names a project that would
// be lost unseen: the conversion fails naming the workspace, and nothing is
// written.
void tst_UVision::entryWithoutProjectFileIsAnError()
{
    // A file with known content is put where the solution would go. A converter that opened its
    // output before noticing the bad entry would truncate it, which a mere check for existence
    // could not show.
    const QString solution = m_data + QStringLiteral("/EmptyEntry.kwp");
    QVERIFY(writeFileBytes(solution, "kept"));
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                               QStringLiteral("EXE"), QStringLiteral("-library-template"), QStringLiteral("LIB"),
                               QStringLiteral("uvision/EmptyEntry.uvmpw")});
    // The input is given relative to the working directory, and the message must repeat it in that
    // form rather than as an absolute path. The template warnings still come first on the error
    // stream.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.error, convertertest::placeholderTemplateWarnings()
                            + QStringLiteral("error: uvision/EmptyEntry.uvmpw: project entry 2 names no project file "
                                             "(its PathAndName is empty or missing)\n"));
    QFile kept(solution);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

// The option may be repeated, and one matching pattern is enough to drop a file. Of the three
// files in "Src", "*.s" takes startup.s although its path begins with "../startup/", "util.?"
// takes util.c since "?" stands for one character, and main.c matches neither.
void tst_UVision::fileFilterSkipsByFileName()
{
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("-filter-file"), QStringLiteral("*.s"),
                               QStringLiteral("-filter-file"), QStringLiteral("util.?"),
                               m_data + QStringLiteral("/Multi.uvmpw")});
    QCOMPARE(run.status, 0);
    const QDomElement solution = readSolution(m_data + QStringLiteral("/Multi.kwp"));
    // value(0) yields a null element for an empty list, where at(0) would be out of range, so a
    // solution without projects ends in a failed comparison below.
    const QDomElement app = childList(solution, QStringLiteral("project")).value(0);
    // Without the template options no template name is written; the attribute reads as empty.
    QCOMPARE(app.attribute(QStringLiteral("template_name")), QString());
    QCOMPARE(fileNames(folder(folder(app, QStringLiteral("Source Files")), QStringLiteral("Src"))),
             QStringList{QStringLiteral("./src/main.c")});
}

// A project file given directly is converted without a workspace around it: the solution takes the
// project's name and lands in the project's directory. Two projects are expected, one for each
// executable target, and no Lib.
void tst_UVision::singleProjectFile()
{
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), m_data + QStringLiteral("/app/App.uvprojx")});
    // No template names are passed here, so there is nothing to warn about and the error stream
    // has to be empty.
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    const QDomElement solution = readSolution(m_data + QStringLiteral("/app/App.kwp"));
    QCOMPARE(solution.attribute(QStringLiteral("Name")), QStringLiteral("App"));
    const QList<QDomElement> projects = childList(solution, QStringLiteral("project"));
    QCOMPARE(projects.size(), 2);
    QCOMPARE(projects.at(0).attribute(QStringLiteral("Name")), QStringLiteral("App"));
    QCOMPARE(configurationValue(projects.at(0), QStringLiteral("Common"), QStringLiteral("project_directory")),
             QString());
    // The library's project is not part of this solution: nothing provides it.
    QCOMPARE(configurationValue(projects.at(0), QStringLiteral("Common"), QStringLiteral("project_dependencies")),
             QString());
}

// Takes the same failure along both routes, through a workspace and with the project file itself.
// The whole error stream is compared, so one line and nothing else may be written.
void tst_UVision::projectWithoutTarget()
{
    for (const QString &input : {QStringLiteral("NoTarget.uvmpw"), QStringLiteral("NoTarget.uvprojx")}) {
        const Run run = wsconvert({QStringLiteral("uvision2kwp"), m_data + QLatin1Char('/') + input});
        QCOMPARE(run.status, 1);
        // The project file as the workspace names it, or the input as given.
        const QString named = input.endsWith(QLatin1String(".uvmpw")) ? QStringLiteral("NoTarget.uvprojx")
                                                                      : m_data + QLatin1Char('/') + input;
        QCOMPARE(run.error, QStringLiteral("error: %1: no target specified\n").arg(named));
    }
}

// "-expand-templates" writes each project as its template makes it: the
// template's files and settings are in the solution, its name is not.
void tst_UVision::expandTemplates()
{
    // The templates are taken straight from the test data directory and not from the copy in
    // m_data.
    const QString templates = QStringLiteral(TESSARY_TEST_DATA "/templates/templates.xml");
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("-templatesfile"), templates,
                               QStringLiteral("-executable-template"), QStringLiteral("BLINKY_EXE"),
                               QStringLiteral("-expand-templates"), m_data + QStringLiteral("/app/App.uvprojx")});
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    const QDomElement solution = readSolution(m_data + QStringLiteral("/app/App.kwp"));
    const QList<QDomElement> projects = childList(solution, QStringLiteral("project"));
    QVERIFY(!projects.isEmpty());
    const QDomElement app = projects.at(0);
    QCOMPARE(app.attribute(QStringLiteral("Name")), QStringLiteral("App"));
    // hasAttribute() is used because attribute() reads a missing attribute and an empty one alike,
    // and here the attribute must be gone altogether.
    QVERIFY(!app.hasAttribute(QStringLiteral("template_name")));
    // The "Startup" folder hangs directly below the project, beside "Source Files" and not inside
    // it.
    QCOMPARE(fileNames(folder(app, QStringLiteral("Startup"))), QStringList{QStringLiteral("startup.s")});
    QCOMPARE(configurationValue(app, QStringLiteral("Common"), QStringLiteral("build_output_file_name")),
             QStringLiteral("$(ProjectName).elf"));
    // Expanding again converts the same workspace to the same bytes.
    QFile first(m_data + QStringLiteral("/app/App.kwp"));
    QVERIFY(first.open(QIODevice::ReadOnly));
    // The bytes are saved before the second run because that run writes to the same path. The file
    // is closed in between and opened anew, so the later read starts at the beginning of what was
    // written last.
    const QByteArray once = first.readAll();
    first.close();
    QCOMPARE(wsconvert({QStringLiteral("uvision2kwp"), QStringLiteral("-templatesfile"), templates,
                        QStringLiteral("-executable-template"), QStringLiteral("BLINKY_EXE"),
                        QStringLiteral("-expand-templates"), m_data + QStringLiteral("/app/App.uvprojx")})
                 .status,
             0);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), once);
}


void tst_UVision::nonAsciiNamesSurvive()
{
    const QString project = m_data + QStringLiteral("/gr\u00fc\u00dfe/\u00dcn\u00efc\u00f6d\u00e9.uvprojx");
    // Shows that the fixture came through the copying with its name intact, so a failure further
    // down belongs to the converter and not to the file system.
    QVERIFY(QFileInfo::exists(project));
    const Run run = wsconvert({QStringLiteral("uvision2kwp"), project});
    QCOMPARE(run.error, QString());
    QCOMPARE(run.status, 0);
    const QString written = m_data + QStringLiteral("/gr\u00fc\u00dfe/\u00dcn\u00efc\u00f6d\u00e9.kwp");
    // On failure the message lists what is in m_data, to help see where the conversion stopped.
    QVERIFY2(QFileInfo::exists(written), qPrintable(QDir(m_data).entryList(QDir::AllEntries).join(u' ')));
    const QDomElement solution = readSolution(written);
    QCOMPARE(utf8Attribute(solution, QStringLiteral("Name")), QStringLiteral("\u00dcn\u00efc\u00f6d\u00e9"));
    const QList<QDomElement> projects = childList(solution, QStringLiteral("project"));
    QCOMPARE(projects.size(), 1);
    QCOMPARE(utf8Attribute(projects.at(0), QStringLiteral("Name")), QStringLiteral("\u00dcn\u00efc\u00f6d\u00e9"));
    const QDomElement sources = folder(projects.at(0), QStringLiteral("Source Files"));
    QStringList names;
    // fileNames() would return the undecoded characters, so the names are gathered here through
    // utf8Attribute(). The Japanese name tests sequences of three bytes: one such character is
    // stored as three references.
    for (const QDomElement &f : childList(folder(sources, QStringLiteral("Quellen")), QStringLiteral("file")))
        names.append(utf8Attribute(f, QStringLiteral("file_name")));
    QCOMPARE(names, (QStringList{QStringLiteral("./src/se\u00f1al.c"),
                                 QStringLiteral("./\u65e5\u672c/\u30d5\u30a1\u30a4\u30eb.c")}));
    // Values of settings are stored byte by byte like attributes, so they need the same decoding;
    // "ß" is the pair C3 9F.
    QCOMPARE(QString::fromUtf8(configurationValue(projects.at(0), QStringLiteral("Common"),
                                                  QStringLiteral("build_output_directory"))
                                   .toLatin1()),
             QStringLiteral("./ausgabe-\u00df"));
}

// The groups of a project file are summarised as the file is read; a file
// the quick reader leaves to the DOM (here: one with a byte-order mark) is a
// whole tree. Both must give the same solution, byte for byte.
void tst_UVision::groupsReadAsTheyComeGiveTheWholeTreesSolution_data()
{
    // "groups" is XML text set into the first target of a minimal project; "options" go on the
    // command line before the input file.
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QStringList>("options");

    // Name and path are inserted as they are, so rows can pass references, comments or CDATA, and
    // have to escape what XML requires. The spelled-out return type makes the result a QByteArray
    // even where Qt's "+" yields a builder that merely refers to its operands.
    const auto file = [](const char *name, const char *path) -> QByteArray {
        return QByteArray("<File><FileName>") + name + "</FileName><FileType>1</FileType><FilePath>" + path
               + "</FilePath></File>";
    };
    const QByteArray two = "<Group><GroupName>Src</GroupName><Files>" + file("main.c", "..\\src\\main.c")
                           + file("drivers.lib", "..\\lib\\drivers.lib") + "</Files></Group>"
                           + "<Group><GroupName>Asm</GroupName><Files>" + file("startup.s", "startup.s")
                           + "</Files></Group>";
    const QStringList none;
    const QStringList filtered{QStringLiteral("-filter-file"), QStringLiteral("*.s")};
    QTest::newRow("groups") << QByteArray("<Groups>" + two + "</Groups>") << none;
    // The filter takes startup.s, which leaves the group "Asm" without a file.
    QTest::newRow("filtered by file name") << QByteArray("<Groups>" + two + "</Groups>") << filtered;
    // "Src" comes back after "Asm" has come between, and its file stands directly in the group
    // with no Files element around it.
    QTest::newRow("one name twice")
        << QByteArray("<Groups>" + two + "<Group><GroupName>Src</GroupName>" + file("b.c", "b.c") + "</Group></Groups>")
        << none;
    // The inner group sits inside the Files element of the outer one, and the filter takes its
    // single file, so an emptied nested group is covered too.
    QTest::newRow("nested groups")
        << QByteArray("<Groups><Group><GroupName>Out</GroupName><Files>" + file("a.c", "a.c")
                      + "<Group><GroupName>In</GroupName>" + file("b.s", "b.s") + "</Group></Files></Group></Groups>")
        << filtered;
    // A reader that summarises as it goes meets a.c before it knows which group the file belongs
    // to.
    QTest::newRow("name after the files")
        << QByteArray("<Groups><Group>" + file("a.c", "a.c") + "<GroupName>Late</GroupName></Group></Groups>") << none;
    // An empty GroupName and a missing one are different markup, and named groups follow to show
    // that the reader finds its way back.
    QTest::newRow("no name, no files")
        << QByteArray("<Groups><Group><GroupName></GroupName>" + file("a.c", "a.c") + "</Group><Group>"
                      + file("b.c", "b.c") + "</Group>" + two + "</Groups>")
        << none;
    // Content that arrives in several pieces: an entity reference, a CDATA section, a comment
    // ahead of the text, blanks around a path, and a File without a FileName. The row fixes no
    // particular outcome; it asks that both readers treat these alike.
    QTest::newRow("references, CDATA and comments")
        << QByteArray("<Groups><Group><GroupName>A&amp;B</GroupName>" + file("x&amp;y.c", "<![CDATA[d\\x&y.c]]>")
                      + "<File><FileName><!--n-->a.s</FileName><FilePath> sp ace.c </FilePath></File>"
                      + "<File><FilePath><!--p-->lost.c</FilePath></File></Group></Groups>")
        << filtered;
    // This text closes the first target and opens a second, which the closing tag of the
    // surrounding project then ends. The second target has groups but no name or options.
    QTest::newRow("files outside groups, groups outside the target")
        << QByteArray("<Groups>" + file("loose.c", "loose.c") + "<Group/><Group><GroupName>G</GroupName>"
                      + file("a.c", "a.c") + "</Group></Groups></Target><Target><Groups>" + two
                      + "</Groups>")
        << none;
}

void tst_UVision::groupsReadAsTheyComeGiveTheWholeTreesSolution()
{
    QFETCH(QByteArray, groups);
    QFETCH(QStringList, options);
    // The "Stray" group behind the targets is in each row's project, so a reader that gathers
    // groups by tag name alone, without regard to where they stand, would be noticed.
    const QByteArray project = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Targets><Target>"
                               "<TargetName>T</TargetName><TargetOption><TargetCommonOption><OutputName>A</OutputName>"
                               "<CreateExecutable>1</CreateExecutable></TargetCommonOption></TargetOption>"
                               + groups + "</Target></Targets><Group><GroupName>Stray</GroupName></Group></Project>\n";
    QByteArray solutions[2];
    for (int dom = 0; dom < 2; ++dom) {
        // The two runs get separate directories but the same file name, because the solution is
        // named after the project file and a different name would show up in the compared bytes.
        const QString directory = m_temp->filePath(dom ? QStringLiteral("dom") : QStringLiteral("quick"));
        QVERIFY(QDir().mkpath(directory));
        // The byte-order mark EF BB BF is the one difference between the two inputs. It steers the
        // choice of reader and is not part of the document's content.
        QVERIFY(writeFileBytes(directory + QStringLiteral("/App.uvprojx"),
                               dom ? "\xef\xbb\xbf" + project : project));
        const Run run = wsconvert(QStringList{QStringLiteral("uvision2kwp")} + options
                                  + QStringList{directory + QStringLiteral("/App.uvprojx")});
        QCOMPARE(run.error, QString());
        QCOMPARE(run.status, 0);
        QFile written(directory + QStringLiteral("/App.kwp"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        solutions[dom] = written.readAll();
    }
    // Two solutions that both lost their files would also be equal, so the first must contain at
    // least one file entry; each row leaves a file that its filter does not take.
    QVERIFY(solutions[0].contains("file_name"));
    QCOMPARE(solutions[0], solutions[1]);
}

// Runs under QCoreApplication, so no display is needed. The generated .moc is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_UVision)
#include "tst_uvision.moc"

// The importers' shared helpers: XML loading, DOM look-ups, path texts,
// workspace directories, directory walks, the "Common" hoisting and IAR paths.
// Foreign files are read under a size and a depth limit and a count of their
// markup before Qt's DOM parses them.

#include "converter/converteroptions.h"
#include "converter/foreignxml.h"
#include "converter/iarimporter.h"
#include "converter/myprojectsystem.h"
#include "converter/workspaceutilities.h"
#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "support/wildcard.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/converter/convertertestsupport.h"

namespace {

using convertertest::thrownMessage;
using convertertest::writeFile;

// `depth` elements nested in one another, each closed.
QByteArray nested(int depth)
{
    // nested(2) gives "<a><a></a></a>": the innermost element is empty and counts as a level, so
    // the depth equals the argument.
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// One element with `count` attributes.
QByteArray attributes(int count)
{
    // The names are numbered because XML forbids two attributes of one name in an element:
    // attributes(2) gives "<a x0='1' x1='1'/>".
    QByteArray text("<a");
    for (int i = 0; i < count; ++i)
        text += " x" + QByteArray::number(i) + "='1'";
    return text + "/>";
}

// The tree below an element as "folder/" and file-name lines, depth first.
void describe(const ProjectElement *element, const QString &indent, QStringList &lines)
{
    // Keeps the order of the children and indents each level by two blanks, so a folder "lib" with
    // one file gives "lib/" and then "  util.cpp". Elements of other kinds are passed over
    // together with whatever is below them.
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->isKind(ProjectElement::Folder)) {
            lines.append(indent + child->displayName() + QLatin1Char('/'));
            describe(child, indent + QStringLiteral("  "), lines);
        } else if (child->isKind(ProjectElement::File)) {
            lines.append(indent + child->fileName());
        }
    }
}

} // namespace

// Many slots bear the name of the free function they test. Inside the class that name finds the
// slot, so the tests call the function with a leading "::"; without it the call would not reach
// the function. Tests that need files make their own temporary directory.
class tst_WorkspaceUtilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void projectDirectoryList_data();
    void projectDirectoryList();
    void iarProjectPath_data();
    void iarProjectPath();
    void loadXmlDocument();
    void foreignXmlLimits_data();
    void foreignXmlLimits();
    void slowForeignXmlIsRefusedQuickly_data();
    void slowForeignXmlIsRefusedQuickly();
    void foreignXmlSizeLimit_data();
    void foreignXmlSizeLimit();
    void malformedForeignXmlKeepsTheParserMessage();
    void childText();
    void workspaceDirectory();
    void findFiles();
    void findFilesSymbolicLinkCycle();
    void addDirectoryContents_data();
    void addDirectoryContents();
    void walksStayInsideTheWorkspace();
    void hoistCommonSetting_data();
    void hoistCommonSetting();
    void fileFilters_data();
    void fileFilters();
};

void tst_WorkspaceUtilities::projectDirectoryList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    // Backslashes become slashes and a trailing one is dropped, while "./" and "../" stay as
    // written.
    QTest::newRow("relative") << ".\\inc;..\\common\\" << "$(ProjectDir)/./inc;$(ProjectDir)/../common";
    QTest::newRow("dot") << "." << "$(ProjectDir)";
    // Empty entries vanish instead of turning into a bare "$(ProjectDir)", which would add the
    // project directory to the search path unasked.
    QTest::newRow("empty parts") << ";;" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("gap") << "inc;;lib" << "$(ProjectDir)/inc;$(ProjectDir)/lib";
    // Absolute directories name the same place from any project directory.
    QTest::newRow("absolute") << "/opt/sdk/include;inc" << "/opt/sdk/include;$(ProjectDir)/inc";
    // A drive letter makes a path absolute whatever system the converter runs on, so no
    // "$(ProjectDir)/" is put in front.
    QTest::newRow("drive") << "C:\\Keil\\ARM\\INC\\" << "C:/Keil/ARM/INC";
    // White space around an entry is no part of it; inside a name it is.
    QTest::newRow("blank after ';'") << ".\\src; .\\inc" << "$(ProjectDir)/./src;$(ProjectDir)/./inc";
    // Shows the order of the steps: the blank has to go first, as only then is the backslash the
    // last character and can be dropped too. Trimming after that check would leave ".../inc/".
    QTest::newRow("blank before a trailing '\\'") << ".\\inc\\ ;. " << "$(ProjectDir)/./inc;$(ProjectDir)";
    // There is no ';' in this text: a line break parts two entries as well, while a blank inside a
    // name, as in the last row, does not.
    QTest::newRow("one a line") << "\r\n\t.\\src\r\n\t.\\inc\r\n" << "$(ProjectDir)/./src;$(ProjectDir)/./inc";
    QTest::newRow("blank entries") << " ; \t;\n" << "";
    QTest::newRow("blank inside a name") << "My Inc ; /opt/my sdk " << "$(ProjectDir)/My Inc;/opt/my sdk";
}

void tst_WorkspaceUtilities::projectDirectoryList()
{
    QFETCH(QString, list);
    QFETCH(QString, expected);
    QCOMPARE(::projectDirectoryList(list), expected);
}

void tst_WorkspaceUtilities::iarProjectPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // "$WS_DIR$" stands for the directory passed as second argument; the separator behind it may
    // be of either kind.
    QTest::newRow("backslash") << "$WS_DIR$\\app.ewp" << "/ws/dir/app.ewp";
    QTest::newRow("slash") << "$WS_DIR$/app.ewp" << "/ws/dir/app.ewp";
    QTest::newRow("sub-directory") << "$WS_DIR$\\Secure\\s.ewp" << "/ws/dir/Secure/s.ewp";
    // The ".." is left in place. The result is put together as text, and the "/ws/dir" used here
    // need not exist.
    QTest::newRow("parent") << "$WS_DIR$\\..\\other\\p.ewp" << "/ws/dir/../other/p.ewp";
    QTest::newRow("relative") << "app\\app.ewp" << "/ws/dir/app/app.ewp";
    QTest::newRow("absolute") << "/abs/p.ewp" << "/abs/p.ewp";
    // In lower case the macro is not recognised, so the text counts as an ordinary relative path
    // and gets the workspace directory put in front.
    QTest::newRow("case-sensitive macro") << "$ws_dir$\\p.ewp" << "/ws/dir/$ws_dir$/p.ewp";
}

void tst_WorkspaceUtilities::iarProjectPath()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::iarProjectPath(text, QStringLiteral("/ws/dir")), expected);
}

void tst_WorkspaceUtilities::loadXmlDocument()
{
    QTemporaryDir temp;
    const QString good = temp.filePath(QStringLiteral("good.xml"));
    const QString bad = temp.filePath(QStringLiteral("bad.xml"));
    QVERIFY(writeFile(good, "<a><b>x</b></a>"));
    QVERIFY(writeFile(bad, "<a>\n<b>\n</a>\n"));
    // An absolute path ignores the base directory, which here does not exist.
    QCOMPARE(::loadXmlDocument(good, QStringLiteral("/nowhere")).documentElement().tagName(), QStringLiteral("a"));
    // A relative path leads from the base directory; the message names it as given.
    QCOMPARE(::loadXmlDocument(QStringLiteral("good.xml"), temp.path()).documentElement().tagName(),
             QStringLiteral("a"));
    // The message repeats the relative name the caller gave; the same missing file given by its
    // absolute path is reported with that path below.
    QCOMPARE(thrownMessage([&] { ::loadXmlDocument(QStringLiteral("none.xml"), temp.path()); }),
             QStringLiteral("Cannot open none.xml for reading: No such file or directory"));
    const QString missing = temp.filePath(QStringLiteral("none.xml"));
    QCOMPARE(thrownMessage([&] { ::loadXmlDocument(missing, temp.path()); }),
             QStringLiteral("Cannot open %1 for reading: No such file or directory").arg(missing));
    // An empty name is refused with a reason of its own, and the two blanks in the message are
    // where the name would stand.
    QCOMPARE(thrownMessage([&] { ::loadXmlDocument(QString(), temp.path()); }),
             QStringLiteral("Cannot open  for reading: no file name"));
    // The reason the system gave: here a folder on the way that is a file.
    const QString through = good + QStringLiteral("/inside.xml");
    QCOMPARE(thrownMessage([&] { ::loadXmlDocument(through, temp.path()); }),
             QStringLiteral("Cannot open %1 for reading: Not a directory").arg(through));
    const QString message = thrownMessage([&] { ::loadXmlDocument(bad, temp.path()); });
    QVERIFY2(message.contains(QRegularExpression(QStringLiteral(".+ line: 3 column: \\d+$"))), qPrintable(message));
}

void tst_WorkspaceUtilities::foreignXmlLimits_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("excess"); // empty: within every limit
    const QString tooDeep = QStringLiteral("elements nested too deeply");
    const QString tooManyAttributes = QStringLiteral("element with too many attributes");

    QTest::newRow("one element") << QByteArray("<a/>") << QString();
    // 256 levels are the most that pass; the next row adds one.
    QTest::newRow("depth at the limit") << nested(256) << QString();
    QTest::newRow("depth one past the limit") << nested(257) << tooDeep;
    // The 256 open elements are still within the limit, and "<a/>" inside them is level 257, so an
    // element without content has to be counted too.
    QTest::newRow("empty elements count") << QByteArray("<b>").repeated(256) + "<a/>" << tooDeep;
    // Depth must fall again at each end tag: 50 trees of 200 levels side by side below "<r>" reach
    // depth 201, although they hold 10,000 elements.
    QTest::newRow("siblings do not add up") << "<r>" + nested(200).repeated(50) + "</r>" << QString();
    QTest::newRow("comments and instructions are no levels")
        << "<?xml version=\"1.0\"?><!-- c --><?p?>" + nested(256) << QString();
    // The depth scan stops where the text stops being XML; the DOM parser
    // reports it.
    QTest::newRow("malformed before the depth limit") << QByteArray("<a><b></a>") + nested(300) << QString();
    // The text is malformed as well, for nothing is closed, but the limit is passed before the end
    // of the text is reached and is what gets reported.
    QTest::newRow("unclosed past the depth limit") << QByteArray("<a>").repeated(257) << tooDeep;

    QTest::newRow("attributes at the limit") << attributes(128) << QString();
    QTest::newRow("attributes one past the limit") << attributes(129) << tooManyAttributes;
    // The scan has to follow quotes: 500 equals signs in a value would pass the limit of 128 if
    // counted, a '>' must not end the tag, and a double quote within single quotes must not open a
    // value.
    QTest::newRow("'=' and '>' inside values are no attributes")
        << "<a x=\"" + QByteArray("=").repeated(500) + ">\" y='\"=>'/>" << QString();
    // The same signs outside of tags. The "<a =" inside CDATA looks like a tag 200 times over but
    // is plain text.
    QTest::newRow("'=' in comments, CDATA and text")
        << "<!--" + QByteArray("=").repeated(500) + "--><a><![CDATA[" + QByteArray("<a =").repeated(200) + "]]>"
               + QByteArray("=").repeated(500) + "</a>"
        << QString();
    // Elements and attributes share one total. With "<r>" this row has 1 + 2 × 499,999 = 999,999
    // of them and the next 1 + 2 × 500,000 = 1,000,001, one on either side of a million.
    QTest::newRow("a million elements and attributes")
        << "<r>" + QByteArray("<a x='1'/>").repeated(499999) + "</r>" << QString();
    QTest::newRow("one more") << "<r>" + QByteArray("<a x='1'/>").repeated(500000) + "</r>"
                              << QStringLiteral("too many elements and attributes");
    // Builds a document type with the given number of entity declarations, each under its own
    // name. Counting the DOCTYPE itself, the two rows hold 1024 and 1025 declarations.
    const auto doctype = [](int entities) -> QByteArray {
        QByteArray text("<!DOCTYPE a [");
        for (int i = 0; i < entities; ++i)
            text += "<!ENTITY e" + QByteArray::number(i) + " \"x\">";
        return text + "]><a/>";
    };
    QTest::newRow("declarations at the limit") << doctype(1023) << QString();
    QTest::newRow("declarations one past the limit") << doctype(1024) << QStringLiteral("too many declarations");
}

void tst_WorkspaceUtilities::foreignXmlLimits()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, excess);
    // First the check by itself, which gives the bare reason; then the same bytes go through
    // reading and checking as a file's would, where the reason must arrive as an exception with
    // the file's name in front.
    QCOMPARE(QString::fromLatin1(foreignXmlExcess(xml)), excess);
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QString message = thrownMessage([&] {
        checkForeignXmlLimits(readForeignXmlBytes(buffer, QStringLiteral("w.uvmpw")), QStringLiteral("w.uvmpw"));
    });
    QCOMPARE(message, excess.isEmpty() ? QString() : QStringLiteral("w.uvmpw: ") + excess);
}

void tst_WorkspaceUtilities::slowForeignXmlIsRefusedQuickly_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("excess");
    // Qt's DOM took 14 s for the first and minutes for the second; Qt's
    // readers spent about a minute on the third.
    QTest::newRow("40,000 levels") << "<Project>" + nested(40000) + "</Project>"
                                   << QStringLiteral("elements nested too deeply");
    // A level takes seven bytes, three to open and four to close, so this is 2.1 MB. The expected
    // message shows that the depth stops it and not the size of the file.
    QTest::newRow("300,000 levels in 2 MB") << nested(300000) << QStringLiteral("elements nested too deeply");
    QTest::newRow("100,000 attributes of one element")
        << attributes(100000) << QStringLiteral("element with too many attributes");
}

void tst_WorkspaceUtilities::slowForeignXmlIsRefusedQuickly()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, excess);
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("slow.uvprojx"));
    // The text goes through a real file and loadXmlDocument(), so the time covers whatever that
    // function does before it refuses. The timer starts after the writing.
    QVERIFY(writeFile(path, xml));
    QElapsedTimer timer;
    timer.start();
    // The message alone would not do: a limit checked after the DOM had parsed the file would
    // report the same text, just far too late. Hence the time check that follows.
    QCOMPARE(thrownMessage([&] { ::loadXmlDocument(path, temp.path()); }), path + QStringLiteral(": ") + excess);
    // A generous bound: what it guards against took many minutes or never
    // ended, while a machine loaded with parallel builds can take ten seconds.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

void tst_WorkspaceUtilities::foreignXmlSizeLimit_data()
{
    QTest::addColumn<QString>("path"); // empty: a sparse file one byte past the limit
    QTest::addColumn<QString>("message"); // empty: "<path>: file too large"
    QTest::newRow("file past the limit") << QString() << QString();
    // A device that never ends is not even opened.
    QTest::newRow("device without a size") << QStringLiteral("/dev/zero")
                                           << QStringLiteral("Cannot open /dev/zero for reading: not a regular file");
}

void tst_WorkspaceUtilities::foreignXmlSizeLimit()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir temp;
    // The path depends on the temporary directory, which is made in the test, so the data row
    // leaves it empty and it is filled in here.
    if (path.isEmpty()) {
        path = temp.filePath(QStringLiteral("huge.eww"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte more than the limit is the smallest size that must be refused. The file object
        // ends with this block, so the file is closed before it is loaded.
        QVERIFY(file.resize(maximumForeignXmlSize + 1)); // sparse: nothing is written
    }
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(thrownMessage([&] { ::loadXmlDocument(path, temp.path()); }),
             message.isEmpty() ? path + QStringLiteral(": file too large") : message);
    // A generous bound: what it guards against took many minutes or never
    // ended, while a machine loaded with parallel builds can take ten seconds.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

// Text that breaks no limit but is not well-formed must pass the checks and reach the parser,
// whose position is more use to the reader than a general refusal.
void tst_WorkspaceUtilities::malformedForeignXmlKeepsTheParserMessage()
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("broken.uvprojx"));
    QVERIFY(writeFile(path, "<Project>\n<a>\n</Project>\n"));
    const QString message = thrownMessage([&] { ::loadXmlDocument(path, temp.path()); });
    QVERIFY2(message.endsWith(QLatin1String(" line: 3 column: 10")), qPrintable(message));
}

void tst_WorkspaceUtilities::childText()
{
    const ForeignXmlDocument document = ForeignXmlDocument::parse(
        "<r><n><!--c-->text</n><p>path</p><q><![CDATA[cd]]></q><s><p>deep</p></s><e/></r>", QStringLiteral("r.xml"));
    const ForeignXmlElement root = document.documentElement();
    // The text is taken from the first child node alone, so "text" behind the comment is not
    // found. Importers see an empty value in this case, the same as for a missing element.
    QCOMPARE(::childText(root, QStringLiteral("n")), QString()); // first child is a comment
    // Only direct children count: the "<p>" inside "<s>" holds "deep" and is not looked at.
    QCOMPARE(::childText(root, QStringLiteral("p")), QStringLiteral("path"));
    QCOMPARE(::childText(root, QStringLiteral("q")), QStringLiteral("cd"));
    QCOMPARE(::childText(root, QStringLiteral("e")), QString());
    QCOMPARE(::childText(root, QStringLiteral("missing")), QString());
    QCOMPARE(::childText(root, QStringLiteral("P")), QString()); // exact names
    QVERIFY(::childElement(root, QStringLiteral("deep")).isNull());
}

void tst_WorkspaceUtilities::workspaceDirectory()
{
    QTemporaryDir temp;
    // Remembered for the last check: resolving a directory must not leave the process in a
    // different one, since later relative paths would then lead elsewhere.
    const QString start = QDir::currentPath();
    // The temporary directory itself may be reached through a symbolic link. Results are canonical
    // paths, so the expected ones have to start from the canonical base.
    const QString base = QFileInfo(temp.path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("ws/sub"))));
    QVERIFY(QFile::link(temp.filePath(QStringLiteral("ws")), temp.filePath(QStringLiteral("link"))));

    QCOMPARE(::workspaceDirectory(QString(), base), base); // null: the base itself
    QCOMPARE(::workspaceDirectory(QStringLiteral("ws/"), base), base + QStringLiteral("/ws"));
    QCOMPARE(::workspaceDirectory(QStringLiteral("ws/sub/.."), base), base + QStringLiteral("/ws"));
    // The link is resolved, so a workspace reached by two ways gets one and the same path.
    QCOMPARE(::workspaceDirectory(QStringLiteral("link/sub"), base), base + QStringLiteral("/ws/sub"));
    QCOMPARE(::workspaceDirectory(base + QStringLiteral("/ws"), QStringLiteral("/nowhere")), base + QStringLiteral("/ws"));

    QCOMPARE(thrownMessage([&] { ::workspaceDirectory(QStringLiteral("gone"), base); }),
             QStringLiteral("directory gone does not exist"));
    // An empty string that is not null is a directory name that does not exist, unlike the null
    // string at the top, which means that none was given. Code that passes a name on has to keep
    // the two apart.
    QCOMPARE(thrownMessage([&] { ::workspaceDirectory(QStringLiteral(""), base); }),
             QStringLiteral("directory  does not exist"));
    // A file exists but is no directory to convert.
    QVERIFY(writeFile(temp.filePath(QStringLiteral("file"))));
    // An existing path that is no directory gets a message different from that for a missing one.
    QCOMPARE(thrownMessage([&] { ::workspaceDirectory(QStringLiteral("file"), base); }),
             QStringLiteral("cannot change to directory file"));
    QCOMPARE(QDir::currentPath(), start);
}

void tst_WorkspaceUtilities::findFiles()
{
    QTemporaryDir temp;
    QVERIFY(writeFile(temp.filePath(QStringLiteral("p1/.project"))));
    QVERIFY(writeFile(temp.filePath(QStringLiteral("p2/sub/.project"))));
    // The pattern has to match the whole name: "x.project" ends in ".project" but is not found.
    QVERIFY(writeFile(temp.filePath(QStringLiteral("p2/x.project"))));
    QVERIFY(writeFile(temp.filePath(QStringLiteral("P0/.project"))));
    // Paths begin with the directory as given, which leads from the base.
    QStringList found;
    ::findFiles(temp.path(), QStringLiteral("."), QStringLiteral(".project"), found);
    QCOMPARE(found, (QStringList{"./P0/.project", "./p1/.project", "./p2/sub/.project"}));
    // Emptied so that the second search is judged by its own results alone.
    found.clear();
    ::findFiles(QFileInfo(temp.path()).path(), QFileInfo(temp.path()).fileName() + QStringLiteral("/p2"),
                QStringLiteral(".project"), found);
    // The directory is given relative to the base, and the result starts with that same text
    // instead of an absolute path.
    QCOMPARE(found, QStringList{QFileInfo(temp.path()).fileName() + QStringLiteral("/p2/sub/.project")});
}

void tst_WorkspaceUtilities::findFilesSymbolicLinkCycle()
{
    QTemporaryDir temp;
    QVERIFY(writeFile(temp.filePath(QStringLiteral("a/b/f.c"))));
    // "loop" leads from a/b back to a. Without a guard the walk would find the file again as
    // a/b/loop/b/f.c and go on deeper; the expected list has it once.
    QVERIFY(QFile::link(temp.filePath(QStringLiteral("a")), temp.filePath(QStringLiteral("a/b/loop"))));
    QStringList found;
    ::findFiles(QStringLiteral("/nowhere"), temp.filePath(QStringLiteral("a")), QStringLiteral("*.c"), found);
    QCOMPARE(found, QStringList{temp.filePath(QStringLiteral("a/b/f.c"))});
}

void tst_WorkspaceUtilities::addDirectoryContents_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("expected");
    // Folders come before files, and an empty folder is listed too. Not everything the test
    // creates appears: Main.C, startup.S, lib.a, a.test.c, noext and the two directories with a
    // leading dot are left out.
    const QStringList all{"Empty/", "lib/", "  loop/", "  util.cpp", "main.c", "readme.txt", "x.asm"};
    QTest::newRow("no filter") << QStringList() << all;
    // Filters take files and leave the folders standing.
    QTest::newRow("*.txt") << QStringList{"*.txt"} << QStringList{"Empty/", "lib/", "  loop/", "  util.cpp", "main.c", "x.asm"};
    QTest::newRow("util.cpp everywhere") << QStringList{"util.cpp"} << QStringList{"Empty/", "lib/", "  loop/", "main.c", "readme.txt", "x.asm"};
    QTest::newRow("names, not paths") << QStringList{"lib/*"} << all;
}

void tst_WorkspaceUtilities::addDirectoryContents()
{
    QFETCH(QStringList, filters);
    QFETCH(QStringList, expected);
    QTemporaryDir temp;
    for (const char *name : {"main.c", "readme.txt", "x.asm", "Main.C", "startup.S", "lib.a", "a.test.c",
                             "lib/util.cpp", ".svn/entries.c", ".settings/s.c", "noext"})
        QVERIFY(writeFile(temp.filePath(QString::fromLatin1(name))));
    QVERIFY(QDir().mkpath(temp.filePath(QStringLiteral("Empty"))));
    // A link back up: entered once as a folder, its target not again.
    QVERIFY(QFile::link(temp.path(), temp.filePath(QStringLiteral("lib/loop"))));

    QList<QRegularExpression> fileFilters;
    for (const QString &filter : filters)
        fileFilters.append(wildcardExpression(filter));

    // Declared before the project system that gets its address, so it is destroyed after it.
    MacroTable macros;
    MyProjectSystem system(&macros, QString());
    ProjectElement *solution = system.newSolution(QStringLiteral("S"), temp.path(), 8);
    ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
    ::addDirectoryContents(&system, project, temp.path(), QStringLiteral("."), fileFilters);
    QStringList lines;
    describe(project, QString(), lines);
    // File names come back with the "./" of the directory passed in. "./lib/" has to be removed
    // first: with "./" gone beforehand, "./lib/util.cpp" would be left as "lib/util.cpp" and not
    // match the expected lines.
    for (QString &line : lines)
        line.remove(QStringLiteral("./lib/")).remove(QStringLiteral("./"));
    QCOMPARE(lines, expected);
}

void tst_WorkspaceUtilities::walksStayInsideTheWorkspace()
{
    // ws/p links to "/", to a directory outside the workspace and to one
    // inside it; only the last is followed.
    QTemporaryDir temp;
    // A directory of its own, so that a link to it really leaves the workspace tree.
    QTemporaryDir outside;
    const QString ws = temp.filePath(QStringLiteral("ws"));
    for (const char *name : {"p/.project", "p/src/main.c", "common/util.c"})
        QVERIFY(writeFile(ws + QLatin1Char('/') + QLatin1String(name)));
    QVERIFY(writeFile(outside.filePath(QStringLiteral("q/.project"))));
    QVERIFY(writeFile(outside.filePath(QStringLiteral("q/x.c"))));
    QVERIFY(QFile::link(QStringLiteral("/"), ws + QStringLiteral("/p/escape")));
    QVERIFY(QFile::link(outside.path(), ws + QStringLiteral("/p/elsewhere")));
    // A relative link target is resolved from the directory that holds the link, so from ws/p this
    // leads to ws/common.
    QVERIFY(QFile::link(QStringLiteral("../common"), ws + QStringLiteral("/p/common")));

    QElapsedTimer timer;
    timer.start();
    QStringList found;
    ::findFiles(QString(), ws, QStringLiteral(".project"), found);
    // The outside directory holds a .project file as well, which would show up here under
    // p/elsewhere if that link were followed.
    QCOMPARE(found, QStringList{ws + QStringLiteral("/p/.project")});

    MacroTable macros;
    MyProjectSystem system(&macros, QString());
    ProjectElement *solution = system.newSolution(QStringLiteral("S"), ws, 0);
    // The first pass gives no workspace root, and then the link to ws/common is not followed
    // either, as it leads out of the directory being walked. With the root given it is followed. A
    // new project for each pass keeps the two trees apart.
    for (const bool workspaceRoot : {false, true}) {
        ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
        const QString dir = ws + QStringLiteral("/p");
        ::addDirectoryContents(&system, project, QString(), dir, {}, workspaceRoot ? ws : QString());
        QStringList lines;
        describe(project, QString(), lines);
        for (QString &line : lines)
            line.remove(dir + QLatin1Char('/'));
        // Folder lines hold plain names, while file lines keep their path below p, here and for
        // the file reached through the "common" link.
        const QStringList inside{"src/", "  src/main.c"};
        QCOMPARE(lines, workspaceRoot ? (QStringList{"common/", "  common/util.c"} + inside) : inside);
    }
    // Guards against a walk through the whole file system by way of the link to "/", which might
    // still end with the right list.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

// A value equal in Debug and Release moves to "Common" and is removed from both: "A;B" twice
// becomes one "A;B". Values that differ stay where they are.
void tst_WorkspaceUtilities::hoistCommonSetting_data()
{
    QTest::addColumn<QString>("debug");
    QTest::addColumn<QString>("release");
    QTest::addColumn<bool>("hoisted");
    QTest::newRow("same") << "A;B" << "A;B" << true;
    QTest::newRow("different") << "A" << "B" << false;
    QTest::newRow("both empty") << "" << "" << true;
}

void tst_WorkspaceUtilities::hoistCommonSetting()
{
    QFETCH(QString, debug);
    QFETCH(QString, release);
    QFETCH(bool, hoisted);
    MacroTable macros;
    MyProjectSystem system(&macros, QString());
    // Declared after the system and so destroyed before it, while the system was given its
    // address. The solution is closed at the end of the test, when the definition still exists.
    PropertyClass definition(QStringLiteral("converter_test_setting"), PropertyClass::String, QStringLiteral("P"),
                             QStringLiteral("G"), QStringLiteral("s"), QStringLiteral("l"), QString(), 0);
    system.addPropertyClass(&definition);
    ProjectElement *solution = system.newSolution(QStringLiteral("S"), QDir::tempPath(), 8);
    ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
    // Empty values are not set at all, so the "both empty" row starts from a project without own
    // values and expects to find it unchanged.
    if (!debug.isEmpty())
        system.setPropertyValue(project, &definition, QStringLiteral("Debug"), debug);
    if (!release.isEmpty())
        system.setPropertyValue(project, &definition, QStringLiteral("Release"), release);

    ::hoistCommonSetting(&system, project, QStringLiteral("converter_test_setting"));
    ::hoistCommonSetting(&system, project, QStringLiteral("no_such_property")); // nothing happens

    // Reads what is stored for one configuration, without falling back on "Common"; otherwise the
    // hoisted value would still appear under Debug and Release.
    const QString common = system.ownPropertyValue(project, &definition, QStringLiteral("Common"));
    QCOMPARE(common, hoisted ? debug : QString());
    QCOMPARE(system.ownPropertyValue(project, &definition, QStringLiteral("Debug")), hoisted ? QString() : debug);
    QCOMPARE(system.ownPropertyValue(project, &definition, QStringLiteral("Release")),
             hoisted ? QString() : release);
    system.closeSolution();
}

void tst_WorkspaceUtilities::fileFilters_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("no patterns") << QStringList() << "main.c" << false;
    // A pattern has to cover the whole text, so "main" does not take "main.c".
    QTest::newRow("whole text") << QStringList{"main"} << "main.c" << false;
    QTest::newRow("star") << QStringList{"*.c"} << "main.c" << true;
    QTest::newRow("case-sensitive") << QStringList{"*.C"} << "main.c" << false;
    // Unlike in a shell, '*' also runs across slashes, which matters wherever paths are filtered
    // instead of file names.
    QTest::newRow("star crosses /") << QStringList{"src*"} << "src/a.c" << true;
    QTest::newRow("set") << QStringList{"[mn]ain.c"} << "nain.c" << true;
    // "[!m]" stands for one character other than 'm', so "main.c" is kept.
    QTest::newRow("negated set") << QStringList{"[!m]ain.c"} << "main.c" << false;
    // One matching pattern out of several is enough. The text need not be a file name: a
    // definition such as "DEBUG=1" is filtered the same way.
    QTest::newRow("any of several") << QStringList{"*.h", "DEBUG*"} << "DEBUG=1" << true;
}

void tst_WorkspaceUtilities::fileFilters()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, text);
    QFETCH(bool, filtered);
    QList<QRegularExpression> filters;
    for (const QString &pattern : patterns)
        filters.append(wildcardExpression(pattern));
    // The patterns are turned into expressions once and then used for as many texts as needed;
    // with an empty list nothing is filtered out.
    QCOMPARE(isFilteredOut(filters, text), filtered);
}

// No display is needed for these tests either. The .moc has to follow the class, since the
// generated code refers to its definition.
QTEST_GUILESS_MAIN(tst_WorkspaceUtilities)
#include "tst_workspaceutilities.moc"

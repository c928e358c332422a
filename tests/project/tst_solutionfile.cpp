/*
 * Checks how a solution is read into a tree of ProjectElement and written back, mostly by
 * comparing exact bytes or by expecting a SolutionLoadError with a given message. Writing tests
 * build a SolutionTree, call saveSolution or saveSolutionCopy and read the file again. Reading
 * tests write a small file into a temporary directory and hand it to readSolutionFile on a
 * TestProjectSystem, whose MacroTable is declared first so that it outlives the system. After a
 * read, failed or not, many of them check that loadChain is empty, since the same system must be
 * able to load again. Environment variables set by a load belong to the whole test process, so
 * tests use variable names of their own.
 */
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "support/hexception.h"
#include "solutionfilefixture.h"
#include "solutiontreefixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// TESSARY_TEST_DATA has to be defined by the build as a string literal, because QStringLiteral
// works on literals only. The directory must hold golden.kwp and, beside it, lib/lib.kwp, which
// the golden file links to. The tests only read from it.
const QString dataDirectory = QStringLiteral(TESSARY_TEST_DATA);

// The tree that the golden file holds, built in an order other than the
// sorted one.
void buildGoldenTree(SolutionTree &tree)
{
    // No target is set here. The writer supplies one when it is missing, so the golden file covers
    // that case as well.
    ProjectElement *solution = tree.solution;
    solution->setDisplayName(QStringLiteral("Golden"));
    solution->setAttribute(QStringLiteral("version"), QStringLiteral("2"));

    // Beta comes before app on purpose. Sorting ignores case and so moves app to the front, while
    // an order by character code would leave the capital B first.
    ProjectElement *beta = tree.add(solution, QStringLiteral("project"), QStringLiteral("Beta"));
    Q_UNUSED(beta);
    ProjectElement *app = tree.add(solution, QStringLiteral("project"), QStringLiteral("app"));
    // The files are added as b.c, then a.c, with a configuration in between, so a sorted save has
    // to reorder by group and by name to match the golden file.
    tree.add(app, QStringLiteral("file"))->setFileName(QStringLiteral("b.c"));
    tree.set(app, QStringLiteral("Common"), QStringLiteral("project_type"), QStringLiteral("Executable"));
    tree.set(app, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("app"));
    tree.add(app, QStringLiteral("file"))->setFileName(QStringLiteral("a.c"));
    ProjectElement *src = tree.add(app, QStringLiteral("folder"), QStringLiteral("Src"));
    src->setAttribute(QStringLiteral("filter"), QStringLiteral("c;h"));
    tree.add(src, QStringLiteral("file"))->setFileName(QStringLiteral("src/main.c"));
    tree.configuration(app, QStringLiteral("Debug"));

    // The linked solution is filled in while still held by its unique_ptr, then moved into the
    // tree. After the move the pointer is null, so nothing may be set through it below that line.
    auto linked = tree.system.createElement(QStringLiteral("solution"));
    linked->setDisplayName(QStringLiteral("Lib"));
    linked->setFileName(QStringLiteral("lib/lib.kwp"));
    // The file name stays relative, as it is to be written, while the resolved path is the full
    // one, worked out from the directory of the solution. No such file is made in the temporary
    // directory, as saving the outer solution writes a link and not the contents.
    linked->setResolvedPath(QFileInfo(solution->resolvedPath().filePath()).path() + QStringLiteral("/lib/lib.kwp"));
    linked->setLinked(true);
    linked->setCanModify(false);
    solution->appendChild(std::move(linked));

    // A value is set on a configuration that is created when the name is first used. The two
    // settings for Common below therefore share one element, which matters for the element count
    // checked after the save.
    tree.set(solution, QStringLiteral("Debug"), QStringLiteral("c_preprocessor_definitions"),
             QStringLiteral("DEBUG;LEVEL=2"));
    // Quotes, angle brackets and an ampersand need escaping in an attribute, and the two bytes C3
    // A9 are one character in UTF-8. Wrong escaping or encoding would show up in the byte
    // comparison.
    tree.set(solution, QStringLiteral("Common"), QStringLiteral("description"),
             QString::fromUtf8("A \"quoted\" <tag> & caf\xC3\xA9"));
    tree.set(solution, QStringLiteral("Common"), QStringLiteral("build_intermediate_directory"),
             QStringLiteral("$(ProjectDir)/obj"));
}

// Gives one entry per direct child in document order, made of the element kind, a blank and the
// display name, such as "project libcore". Grandchildren are not listed, and an element without
// children gives an empty list.
QStringList childNames(const ProjectElement *element)
{
    QStringList names;
    for (const ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        names.append(child->kindElementName() + QLatin1Char(' ') + child->displayName());
    return names;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is not
// a test itself: it fills the table of rows for the slot of the same name, which then runs once
// for each row.
class TestSolutionFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitCommandLine_data();
    void splitCommandLine();

    void goldenFileIsWrittenByteExact();
    void loadThenSaveKeepsTheBytes_data();
    void loadThenSaveKeepsTheBytes();
    void versionOneIsReadAndWrittenAsVersionTwo();
    void targetIsAddedOnlyWhenMissing();
    void linkedSolutionIsWrittenAsImportOrOnItsOwn();
    void sortedChildrenByGroupThenName();
    void emptyNamesAndDynamicFolders();
    void saveReportsFailure();
    void childrenAddedWhileSavingAreWrittenAndFreed();
    void failureWhileAddingKeepsTheFile();
    void saveCopyKeepsThePath();

    void readErrors_data();
    void readErrors();
    void missingFileHandlerMayGoOn();
    void importsAreReplacedByTheirSolutions();
    void failedImportLeavesNoEntryBehind();
    void importCyclesAreRefused_data();
    void importCyclesAreRefused();
    void endlessLinkChainsStop();
    void preprocessedConfigurationNamesAreIndexed();
    void readTreeIsNotModified();
    void damagedFilesGiveErrorsNotCrashes();

    void loadCommandsRunInTheSolutionDirectory();
    void failingLoadCommandStopsTheRest();
    void loadCommandTextIsSplitBeforeExpansion();
    void loadCommandsKeepUtf8();
    void loadCommandEnvironmentIsExpandedWhole();
    void solutionEnvironmentVariables();
    void templatesFileIsMadeAbsolute();
    void progressGroupsStayBalanced();
};

// The rows fix the splitting rules: blanks separate, quotes group and vanish, and a backslash
// before a quote keeps that quote in the argument.
void TestSolutionFile::splitCommandLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("empty") << QString() << QStringList();
    // Without the C++ escapes the text is cc -DX="a b" \"q\". The plain quotes join a and b and
    // are dropped, while the escaped ones stay, which gives three arguments.
    QTest::newRow("quoted and escaped") << QStringLiteral("cc -DX=\"a b\" \\\"q\\\"")
                                        << QStringList{QStringLiteral("cc"), QStringLiteral("-DX=a b"),
                                                       QStringLiteral("\"q\"")};
    // A pair of quotes with nothing inside yields an argument of its own, so the result has three
    // entries and not two.
    QTest::newRow("empty quotes") << QStringLiteral("a \"\" b")
                                  << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("runs of blanks") << QStringLiteral("  a   b  ")
                                    << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("tab does not separate") << QStringLiteral("a\tb") << QStringList{QStringLiteral("a\tb")};
    // An escaped quote does two things at once: it stays in the argument and still groups, so the
    // blank between a and b does not split the text.
    QTest::newRow("escaped quotes group blanks") << QStringLiteral("echo \\\"a b\\\"")
                                                 << QStringList{QStringLiteral("echo"), QStringLiteral("\"a b\"")};
    QTest::newRow("backslash alone stays") << QStringLiteral("a\\b") << QStringList{QStringLiteral("a\\b")};
    // A missing closing quote is no error. The rest of the text, blanks included, becomes the last
    // argument.
    QTest::newRow("unclosed quote runs to the end") << QStringLiteral("x \"y z")
                                                    << QStringList{QStringLiteral("x"), QStringLiteral("y z")};
}

void TestSolutionFile::splitCommandLine()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    // The leading :: is needed. Inside this class the plain name would find the test slot, which
    // takes no argument.
    const QStringList result = ::splitCommandLine(text);
    QCOMPARE(result, arguments);
    // QCOMPARE cannot see this difference, since a null QString and an empty one compare equal.
    // The separate check makes sure that an empty argument comes back as an empty text and not as
    // a null one.
    for (qsizetype i = 0; i < result.size(); ++i)
        QVERIFY(!result.at(i).isNull()); // an empty argument is still an argument
}

// Saves the tree sorted and compares it with the stored file byte for byte, so any change in
// indentation, attribute order, escaping or line ends makes the test fail. A deliberate change of
// the format needs a new golden file.
void TestSolutionFile::goldenFileIsWrittenByteExact()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("golden.kwp"));
    SolutionTree tree(path);
    buildGoldenTree(tree);
    // The spy has to exist before the save, as it records only signals sent after its creation.
    QSignalSpy saved(&tree.system, &ProjectSystem::fileSaved);

    QVERIFY(tree.system.saveSolution(tree.solution, true));
    QCOMPARE(readBytes(path), readBytes(dataDirectory + QStringLiteral("/golden.kwp")));
    // A check that does not rest on the golden file: even if both files were wrong in the same
    // way, xmllint would still have to accept the result.
    QCOMPARE(xmllintStatus(path), 0);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().value<Path>().filePath(), path);
    // The saved tree is numbered into the element table, document order.
    QCOMPARE(int(tree.system.elementVector().size()), 12);
    // The twelve are the outer solution, the linked one, two projects, three files, one folder and
    // four configurations, namely Common and Debug in both the solution and app. The root takes
    // the first place.
    QCOMPARE(tree.system.elementVector().front(), tree.solution);
    // No file named like the target with .new behind it may remain next to the result once the
    // save has succeeded.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".new")));
}

// Both rows expect the same bytes. The golden file is already in sorted order, so sorting it again
// must change nothing.
void TestSolutionFile::loadThenSaveKeepsTheBytes_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::newRow("document order") << false;
    QTest::newRow("sorted") << true;
}

void TestSolutionFile::loadThenSaveKeepsTheBytes()
{
    QFETCH(bool, sorted);
    QTemporaryDir directory;
    const QString golden = dataDirectory + QStringLiteral("/golden.kwp");
    MacroTable macros;
    TestProjectSystem system(&macros);
    // The arguments are the directory for a relative name, the file name, a handler asked about
    // missing files, a progress receiver, and macro definitions such as cfg=Debug. Both pointers
    // may be null. The caller owns the returned tree.
    std::unique_ptr<ProjectElement> solution = system.readSolutionFile(QString(), golden, nullptr, nullptr, QString());
    QVERIFY(solution);
    QCOMPARE(solution->resolvedPath().filePath(), golden);

    // The linked solution came in with its contents and its marks.
    ProjectElement *linked = nullptr;
    // Linked solutions are found by their kind, as the import element of the file is replaced by a
    // solution element when it is read.
    for (ProjectElement *child = solution->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Solution)
            linked = child;
    }
    QVERIFY(linked);
    QVERIFY(linked->isLinked());
    QVERIFY(!linked->canModify());
    QCOMPARE(linked->fileName(), QStringLiteral("lib/lib.kwp"));
    QCOMPARE(linked->displayName(), QStringLiteral("Lib"));
    // This project comes from lib/lib.kwp, so the link was followed and did not just leave an
    // empty solution behind.
    QCOMPARE(childNames(linked), QStringList{QStringLiteral("project libcore")});

    const QString copy = directory.filePath(QStringLiteral("copy.kwp"));
    // The copy goes to a directory without any lib/lib.kwp. That does no harm, since the link is
    // written from its raw file name and its target is not needed for writing.
    QVERIFY(system.saveSolutionCopy(solution.get(), copy, sorted));
    QCOMPARE(readBytes(copy), readBytes(golden));
    // Writing a copy must not move the solution to the new place. A later plain save still goes to
    // the file it was read from.
    QCOMPARE(solution->resolvedPath().filePath(), golden);
}

// An old file is upgraded while it is read, not when it is saved, and the upgrade must not look
// like an edit by the user.
void TestSolutionFile::versionOneIsReadAndWrittenAsVersionTwo()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("old.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"Old\" target=\"8\" version=\"1\">\n"
                                "  <project Name=\"p\">\n    <file file_name=\"x.c\" />\n  </project>\n"
                                "</solution>\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    // With tracking switched on, the log and the modified marks would show changes made during the
    // upgrade. The log first gets one entry from an unrelated element, so the later check for 0
    // proves that reading emptied it.
    system.setTrackChanges(true);
    // A change logged before the upgrade is not kept after it.
    std::unique_ptr<ProjectElement> other = system.createElement(QStringLiteral("solution"));
    system.setPropertyValue(other.get(), system.nameProperty(), QStringLiteral("Common"), QStringLiteral("x"));
    QCOMPARE(system.propertyChangeLog().size(), 1);
    std::unique_ptr<ProjectElement> solution = system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    QCOMPARE(system.propertyChangeLog().size(), 0);
    QCOMPARE(solution->attribute(QStringLiteral("version")), QStringLiteral("2"));
    // Following only the first child is enough here, because the chain of solution, project and
    // file has one element on each level.
    for (ProjectElement *e = solution.get(); e; e = e->firstChildElement())
        QVERIFY2(!e->isModified(), qPrintable(e->displayName()));

    // The file already had a target, so the version is the only thing that differs between the
    // bytes read and the bytes written.
    QVERIFY(system.saveSolution(solution.get(), false));
    QCOMPARE(readBytes(path), QByteArray(solutionHead)
                                  + "<solution Name=\"Old\" target=\"8\" version=\"2\">\n"
                                    "  <project Name=\"p\">\n    <file file_name=\"x.c\" />\n  </project>\n"
                                    "</solution>\n");
}

// The inner blocks keep the two trees apart, each with a file of its own. Without a target the
// writer puts in 8, while a value already present, here 16, is written unchanged.
void TestSolutionFile::targetIsAddedOnlyWhenMissing()
{
    QTemporaryDir directory;
    {
        SolutionTree tree(directory.filePath(QStringLiteral("none.kwp")));
        QVERIFY(tree.system.saveSolution(tree.solution, false));
        QCOMPARE(readBytes(directory.filePath(QStringLiteral("none.kwp"))),
                 QByteArray(solutionHead) + "<solution Name=\"S\" target=\"8\" />\n");
    }
    {
        SolutionTree tree(directory.filePath(QStringLiteral("kept.kwp")));
        tree.solution->setAttribute(QStringLiteral("target"), QStringLiteral("16"));
        QVERIFY(tree.system.saveSolution(tree.solution, false));
        QCOMPARE(readBytes(directory.filePath(QStringLiteral("kept.kwp"))),
                 QByteArray(solutionHead) + "<solution Name=\"S\" target=\"16\" />\n");
    }
}

// One linked element is written in two ways. As part of the outer solution it is a single import
// line, and when it is itself the solution to save it is written in full to its own file.
void TestSolutionFile::linkedSolutionIsWrittenAsImportOrOnItsOwn()
{
    QTemporaryDir directory;
    SolutionTree tree(directory.filePath(QStringLiteral("top.kwp")));
    // Tracking is on for the last check, which asks that saving the linked solution leaves no
    // modified mark on it.
    tree.system.setTrackChanges(true);
    auto nested = tree.system.createElement(QStringLiteral("solution"));
    nested->setDisplayName(QStringLiteral("Inner"));
    nested->setAttribute(QStringLiteral("target"), QStringLiteral("8"));
    // This test defines no macro named Here. The raw name is what gets written into the import
    // line, and the place of the file comes from the resolved path set next to it, so both have to
    // be set.
    nested->setFileName(QStringLiteral("$(Here)/inner.kwp"));
    nested->setResolvedPath(directory.filePath(QStringLiteral("inner.kwp")));
    nested->setLinked(true);
    // The tree takes over ownership, and appendChild returns a plain pointer that stays usable for
    // as long as the element remains in the tree.
    ProjectElement *inner = tree.solution->appendChild(std::move(nested));
    tree.add(inner, QStringLiteral("project"), QStringLiteral("q"));

    // Project q lies below the link and must not appear in the outer file, where it would be
    // stored a second time.
    QVERIFY(tree.system.saveSolution(tree.solution, false));
    QCOMPARE(readBytes(directory.filePath(QStringLiteral("top.kwp"))),
             QByteArray(solutionHead) + "<solution Name=\"S\" target=\"8\">\n"
                                        "  <import file_name=\"$(Here)/inner.kwp\" />\n</solution>\n");

    // The same element now acts as the root: no import line and no file_name attribute, but its
    // name, target and project, written to inner.kwp.
    QVERIFY(tree.system.saveSolution(inner, false));
    QCOMPARE(readBytes(directory.filePath(QStringLiteral("inner.kwp"))),
             QByteArray(solutionHead) + "<solution Name=\"Inner\" target=\"8\">\n"
                                        "  <project Name=\"q\" />\n</solution>\n");
    // Back to a link, with its raw file name, and not marked by the save.
    QVERIFY(inner->isLinked());
    QVERIFY(inner->canModify());
    QCOMPARE(inner->fileName(), QStringLiteral("$(Here)/inner.kwp"));
    QVERIFY(!inner->isModified());
}

// The project gets files, configurations and a folder in mixed order. A sorted save writes
// configurations first, then folders, then files, and sorts by name inside each group.
void TestSolutionFile::sortedChildrenByGroupThenName()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    SolutionTree tree(path);
    tree.solution->setAttribute(QStringLiteral("target"), QStringLiteral("8"));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.add(project, QStringLiteral("file"))->setFileName(QStringLiteral("b.c"));
    tree.configuration(project, QStringLiteral("Common"));
    tree.add(project, QStringLiteral("file"))->setFileName(QStringLiteral("a.c"));
    tree.add(project, QStringLiteral("folder"), QStringLiteral("Src"));
    tree.configuration(project, QStringLiteral("Debug"));
    // Equal names (ignoring case) come out in reverse document order.
    tree.add(project, QStringLiteral("file"))->setFileName(QStringLiteral("dir1/X.c"));
    // Files are compared by their last path part, so these two are equal as X.c and x.c. An order
    // by character code would put the capital X first, but the expected text has dir2/x.c before
    // dir1/X.c.
    tree.add(project, QStringLiteral("file"))->setFileName(QStringLiteral("dir2/x.c"));

    QVERIFY(tree.system.saveSolution(tree.solution, true));
    QCOMPARE(readBytes(path), QByteArray(solutionHead) + "<solution Name=\"S\" target=\"8\">\n"
                                                         "  <project Name=\"P\">\n"
                                                         "    <configuration Name=\"Common\" />\n"
                                                         "    <configuration Name=\"Debug\" />\n"
                                                         "    <folder Name=\"Src\" />\n"
                                                         "    <file file_name=\"a.c\" />\n"
                                                         "    <file file_name=\"b.c\" />\n"
                                                         "    <file file_name=\"dir2/x.c\" />\n"
                                                         "    <file file_name=\"dir1/X.c\" />\n"
                                                         "  </project>\n</solution>\n");

    // The second save of the same tree gives the order of creation again. Sorting therefore
    // affects only what is written and leaves the children in the tree where they were.
    QVERIFY(tree.system.saveSolution(tree.solution, false));
    QCOMPARE(readBytes(path), QByteArray(solutionHead) + "<solution Name=\"S\" target=\"8\">\n"
                                                         "  <project Name=\"P\">\n"
                                                         "    <file file_name=\"b.c\" />\n"
                                                         "    <configuration Name=\"Common\" />\n"
                                                         "    <file file_name=\"a.c\" />\n"
                                                         "    <folder Name=\"Src\" />\n"
                                                         "    <configuration Name=\"Debug\" />\n"
                                                         "    <file file_name=\"dir1/X.c\" />\n"
                                                         "    <file file_name=\"dir2/x.c\" />\n"
                                                         "  </project>\n</solution>\n");
}

// Covers what the writer leaves out: an empty name, a file_name on a folder, and the files shown
// inside a dynamic folder.
void TestSolutionFile::emptyNamesAndDynamicFolders()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    SolutionTree tree(path);
    tree.solution->setAttribute(QStringLiteral("target"), QStringLiteral("8"));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *unnamed = tree.add(project, QStringLiteral("folder"));
    // With no name and with file_name not written for a folder, nothing remains to write, so the
    // element comes out as a bare tag without a blank before its slash.
    unnamed->setAttribute(QStringLiteral("Name"), QString());
    unnamed->setAttribute(QStringLiteral("file_name"), QStringLiteral("stale"));
    ProjectElement *dynamic = tree.add(project, QStringLiteral("folder"), QStringLiteral("Dyn"));
    // The arguments are path, filter, recursion and exclude pattern. True is written as Yes, and
    // the exclude attribute is written even though it is empty.
    tree.system.setDynamicFolder(dynamic, QStringLiteral("source_dir"), QStringLiteral("*.c"), true, QString());
    // Of the two children given to the dynamic folder, the configuration is written and the file
    // is not. Writing the file would freeze an entry that belongs to the directory listing and not
    // to the solution.
    tree.set(dynamic, QStringLiteral("Common"), QStringLiteral("x"), QStringLiteral("1"));
    tree.add(dynamic, QStringLiteral("file"))->setFileName(QStringLiteral("src/shown.c"));

    QVERIFY(tree.system.saveSolution(tree.solution, false));
    QCOMPARE(readBytes(path), QByteArray(solutionHead) + "<solution Name=\"S\" target=\"8\">\n"
                                                         "  <project Name=\"P\">\n"
                                                         "    <folder/>\n"
                                                         "    <folder\n"
                                                         "      Name=\"Dyn\"\n"
                                                         "      exclude=\"\"\n"
                                                         "      filter=\"*.c\"\n"
                                                         "      path=\"source_dir\"\n"
                                                         "      recurse=\"Yes\">\n"
                                                         "      <configuration Name=\"Common\" x=\"1\" />\n"
                                                         "    </folder>\n"
                                                         "  </project>\n</solution>\n");
    // After the save the folder has no Name attribute at all, rather than one with an empty text.
    QVERIFY(!unnamed->hasAttribute(QStringLiteral("Name")));
}

// A save that cannot put its file in place returns false and sends no fileSaved signal. It does
// not throw for these two causes.
void TestSolutionFile::saveReportsFailure()
{
    QTemporaryDir directory;
    // A directory cannot be replaced by a file.
    const QString path = directory.filePath(QStringLiteral("taken.kwp"));
    // Making the subdirectory x also creates taken.kwp as a directory that is not empty, at the
    // very path the save is to write.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/x")));
    SolutionTree tree(path);
    QSignalSpy saved(&tree.system, &ProjectSystem::fileSaved);
    QVERIFY(!tree.system.saveSolution(tree.solution, false));
    QCOMPARE(saved.size(), 0);

    // The braces are needed. With round brackets this would declare a function and not an object.
    // The tree has no path to save to, which must also end in false.
    SolutionTree unnamed{QString()};
    QVERIFY(!unnamed.system.saveSolution(unnamed.solution, false));
}

// A caller can hand saveSolution a function that delivers further children while the file is being
// written, so that the whole tree need not be in memory at once. The result must equal an ordinary
// save of the complete tree.
void TestSolutionFile::childrenAddedWhileSavingAreWrittenAndFreed()
{
    QTemporaryDir directory;
    // Both trees come from the same function, so any difference between the two files is due to
    // the way the children were added.
    const auto build = [](SolutionTree &tree) {
        buildGoldenTree(tree);
        // Written copied, not moved: a file with an attribute set from a
        // null text, and a folder whose stale file_name is not written.
        ProjectElement *extra = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Extra"));
        tree.add(extra, QStringLiteral("file"))->setAttribute(QStringLiteral("file_name"), QString());
        tree.add(extra, QStringLiteral("folder"), QStringLiteral("F"))
            ->setAttribute(QStringLiteral("file_name"), QStringLiteral("stale"));
    };
    const QString wholePath = directory.filePath(QStringLiteral("whole.kwp"));
    SolutionTree whole(wholePath);
    build(whole);
    QVERIFY(whole.system.saveSolution(whole.solution, false));

    // The same children, all but the first added one step at a time while
    // the file is written; the last step adds two, and both are written.
    const QString grownPath = directory.filePath(QStringLiteral("grown.kwp"));
    SolutionTree grown(grownPath);
    build(grown);
    // The names must be taken now, as the next statement empties the solution.
    const QStringList names = childNames(grown.solution);
    // From here on the vector owns the children. Moving one back into the tree leaves a null entry
    // behind but does not shrink the vector, so its size stays a valid end mark for the function
    // below.
    std::vector<std::unique_ptr<XMLNode>> later = grown.solution->takeChildren();
    grown.solution->appendChild(std::move(later.front()));
    std::size_t next = 1;
    int steps = 0;
    // Called by the save for each further child until it returns null. With six children the first
    // is already in place and next starts at 1. Calls one to three add one child each. Call four
    // adds the fifth, finds that 5 + 1 equals 6 and adds the sixth too, which makes 4 steps, or 6
    // - 2.
    const auto addChild = [&]() -> ProjectElement * {
        if (next == later.size())
            return nullptr;
        ++steps;
        // The plain pointer has to be read before the move, since the vector entry is null
        // afterwards. When two children are added, the first of them is returned, and the save has
        // to find the second by itself.
        XMLNode *added = later[next].get();
        grown.solution->appendChild(std::move(later[next++]));
        if (next + 1 == later.size())
            grown.solution->appendChild(std::move(later[next++]));
        return static_cast<ProjectElement *>(added);
    };
    // Afterwards the added children are gone from the tree, so pointers to them, such as those the
    // function returned, must not be used any more.
    QVERIFY(grown.system.saveSolution(grown.solution, false, nullptr, addChild));
    QCOMPARE(readBytes(grownPath), readBytes(wholePath));
    QCOMPARE(steps, int(later.size()) - 2);
    // Only the child it held before is left in the tree.
    QCOMPARE(childNames(grown.solution), names.mid(0, 1));
}

// The first call delivers a project and the second throws, so the save breaks off when it has
// already begun. The old file must survive this complete, and not be cut short.
void TestSolutionFile::failureWhileAddingKeepsTheFile()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"Old\" />\n"));
    const QByteArray before = readBytes(path);
    SolutionTree tree(path);
    bool first = true;
    const auto addChild = [&]() -> ProjectElement * {
        if (!first)
            throw HException("the next project cannot be read");
        first = false;
        return tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    };
    // The exception reaches the caller as it is. It is not turned into the false that other failed
    // saves return.
    QVERIFY_THROWS_EXCEPTION(HException, tree.system.saveSolution(tree.solution, false, nullptr, addChild));
    QCOMPARE(readBytes(path), before);
    // Hidden files are listed too, so that no partly written helper file of any name can stay
    // behind unnoticed.
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("s.kwp")});
}

// Only the copy is created. The solution keeps its own path, and main.kwp, which never existed, is
// not written along the way.
void TestSolutionFile::saveCopyKeepsThePath()
{
    QTemporaryDir directory;
    SolutionTree tree(directory.filePath(QStringLiteral("main.kwp")));
    const QString copy = directory.filePath(QStringLiteral("copy.kwp"));
    QVERIFY(tree.system.saveSolutionCopy(tree.solution, copy, false));
    QVERIFY(QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("main.kwp"))));
    QCOMPARE(tree.solution->resolvedPath().filePath(), directory.filePath(QStringLiteral("main.kwp")));
}

// Messages are compared exactly, including the blanks at their start or end. Line and column are
// -1 in rows where the error carries no position.
void TestSolutionFile::readErrors_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: no file at all
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hasPosition");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("missing") << QByteArray() << QStringLiteral(" does not exist") << false << -1 << -1;
    QTest::newRow("other document type")
        << QByteArray("<!DOCTYPE Board_Memory_Definition_File>\n<Root />\n") << QStringLiteral(" not a solution file")
        << false << -1 << -1;
    QTest::newRow("no document type") << QByteArray("<solution />\n") << QStringLiteral(" not a solution file")
                                      << false << -1 << -1;
    // The head alone is accepted as the start of a solution file, so this fails later than the
    // rows above, with a different message, for want of a root element.
    QTest::newRow("no root") << QByteArray(solutionHead)
                             << QStringLiteral(" is a malformed solution file (bad XML)") << false << -1 << -1;
    // An import is only valid inside a solution. As the root it counts as malformed, and the file
    // it names is not looked for.
    QTest::newRow("import at the top")
        << QByteArray(solutionHead) + "<import file_name=\"x.kwp\" />\n"
        << QStringLiteral(" is a malformed solution file (bad XML)") << false << -1 << -1;
    // The wrong end tag is on the third line after the head, so the expected 4 shows that lines
    // are counted from the start of the file and not from the root element.
    QTest::newRow("end tag mismatch")
        << QByteArray(solutionHead) + "<solution>\n  <project Name=\"p\">\n  </folder>\n</solution>\n"
        << QStringLiteral("tagName mismatch") << true << 4 << 0;
    // The message names only the program, without its argument -x.
    QTest::newRow("load command not found")
        << QByteArray(solutionHead) + "<solution load_command=\"/nonexistent/tessary-tool -x\" />\n"
        << QStringLiteral("solution load command \"/nonexistent/tessary-tool\" not found") << false << -1 << -1;
    // The XML escapes decode to sh -c "exit 3", which splits into three arguments. The number in
    // brackets is the exit status of the command.
    QTest::newRow("load command failing")
        << QByteArray(solutionHead) + "<solution load_command=\"sh -c &quot;exit 3&quot;\" />\n"
        << QStringLiteral("solution load command failed (3) ") << false << -1 << -1;
}

void TestSolutionFile::readErrors()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QFETCH(bool, hasPosition);
    QFETCH(int, line);
    QFETCH(int, column);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    // Null and empty contents differ: null leaves the file missing, whereas an empty array would
    // create a file with no bytes in it.
    if (!contents.isNull())
        QVERIFY(writeBytes(path, contents));
    MacroTable macros;
    TestProjectSystem system(&macros);
    try {
        // Directory and name are given separately here, so that the check of error.fileName can
        // tell the full path from the name as passed in.
        system.readSolutionFile(directory.path(), QStringLiteral("s.kwp"), nullptr, nullptr, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.message, message);
        // Load-command failures name the file as the caller gave it.
        const bool commandFailure = message.startsWith(QLatin1String("solution load"));
        QCOMPARE(error.fileName, commandFailure ? QStringLiteral("s.kwp") : path);
        QCOMPARE(error.hasPosition, hasPosition);
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
    }
    // The chain must be unwound on the way out through the exception too. An entry left behind
    // would make the next read of that file look like a cycle.
    QVERIFY(system.loadChain().isEmpty());
}

// Three states of one path lead to three results: missing and refused by the handler, missing but
// accepted, and present as a directory.
void TestSolutionFile::missingFileHandlerMayGoOn()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("later.kwp"));
    MacroTable macros;
    TestProjectSystem system(&macros);

    AnsweringHandler refusing(false);
    QVERIFY_THROWS_EXCEPTION(SolutionLoadError,
                             system.readSolutionFile(QString(), path, &refusing, nullptr, QString()));
    // The handler was asked once, and with the full path of the missing file.
    QCOMPARE(refusing.asked, QStringList{path});

    // A handler that goes on without making the file leads to the next check.
    AnsweringHandler accepting(true);
    try {
        system.readSolutionFile(QString(), path, &accepting, nullptr, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.message, QStringLiteral(" cannot access"));
    }

    // A directory of the name exists but cannot be read as a file.
    QVERIFY(QDir().mkpath(path));
    // No handler is passed, as the path now exists and the question about a missing file does not
    // arise. The message is longer than the one for an accepted but missing file, so the two cases
    // can be told apart.
    try {
        system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.fileName, path);
        QCOMPARE(error.message, QStringLiteral(" cannot access: not a regular file"));
    }
}

// Follows two links from the outer file. Each solution must stand where its import stood, with the
// raw name kept for saving and the expanded path used for reading.
void TestSolutionFile::importsAreReplacedByTheirSolutions()
{
    QTemporaryDir directory;
    const QString top = directory.filePath(QStringLiteral("top.kwp"));
    QVERIFY(writeSolution(top, "<solution Name=\"Top\" version=\"2\">\n"
                               "  <import file_name=\"$(Sub)/inner.kwp\" macros=\"kind=$(Kind)\" />\n"
                               "  <import file_name=\"fixed.kwp\" can_modify_solution=\"No\" />\n"
                               "  <project Name=\"own\" template_name=\"T\" />\n"
                               "</solution>\n"));
    QVERIFY(writeSolution(directory.filePath(QStringLiteral("sub/inner.kwp")),
                          "<solution Name=\"Inner\">\n  <project Name=\"p_$(kind)\" />\n"
                          "  <folder Name=\"d\" path=\"src\" />\n</solution>\n"));
    QVERIFY(writeSolution(directory.filePath(QStringLiteral("fixed.kwp")), "<solution Name=\"Fixed\" />\n"));

    // Sub turns the first link into sub/inner.kwp. Kind passes through the macros attribute:
    // kind=$(Kind) becomes kind=arm, and with it p_$(kind) in the inner file becomes p_arm. Both
    // must be set before the read.
    MacroTable macros;
    macros.setGlobalMacro(QStringLiteral("Sub"), QStringLiteral("sub"));
    macros.setGlobalMacro(QStringLiteral("Kind"), QStringLiteral("arm"));
    TestProjectSystem system(&macros);
    std::unique_ptr<ProjectElement> solution =
        system.readSolutionFile(directory.path(), QStringLiteral("top.kwp"), nullptr, nullptr, QString());

    // The extra round brackets keep the preprocessor from splitting the list at its commas into
    // several macro arguments.
    QCOMPARE(childNames(solution.get()), (QStringList{QStringLiteral("solution Inner"),
                                                      QStringLiteral("solution Fixed"),
                                                      QStringLiteral("project own")}));
    ProjectElement *inner = solution->firstChildElement();
    QCOMPARE(inner->fileName(), QStringLiteral("$(Sub)/inner.kwp"));
    QVERIFY(inner->isLinked());
    QVERIFY(inner->canModify());
    QCOMPARE(inner->resolvedPath().filePath(), directory.filePath(QStringLiteral("sub/inner.kwp")));
    // The import's macros reach the linked file's preprocessing.
    QCOMPARE(childNames(inner).first(), QStringLiteral("project p_arm"));
    // Only the second import says can_modify_solution="No". Without that attribute, as in the
    // first, a linked solution can be modified.
    ProjectElement *fixed = inner->nextSiblingElement();
    QVERIFY(fixed->isLinked());
    QVERIFY(!fixed->canModify());

    // Both lists are filled while reading and span all files: the project with a template_name is
    // in the outer file, the folder with a path attribute in the linked one.
    QCOMPARE(system.templatedProjects().size(), 1);
    QCOMPARE(system.templatedProjects().first()->displayName(), QStringLiteral("own"));
    QCOMPARE(system.dynamicFolders().size(), 1);
    QCOMPARE(system.dynamicFolders().first()->displayName(), QStringLiteral("d"));
    QVERIFY(system.loadChain().isEmpty());

    // Closing the solution leaves no pointer into the deleted tree.
    system.setSolution(std::move(solution));
    system.closeSolution();
    QVERIFY(system.templatedProjects().isEmpty());
    QVERIFY(system.dynamicFolders().isEmpty());
}

// One system is used for all three reads on purpose, because the state that a failed import could
// leave behind lives in it.
void TestSolutionFile::failedImportLeavesNoEntryBehind()
{
    QTemporaryDir directory;
    const QString top = directory.filePath(QStringLiteral("top.kwp"));
    const QString broken = directory.filePath(QStringLiteral("broken.kwp"));
    QVERIFY(writeSolution(top, "<solution Name=\"Top\">\n  <import file_name=\"broken.kwp\" />\n</solution>\n"));
    QVERIFY(writeSolution(broken, "<solution load_command=\"sh -c &quot;exit 1&quot;\" />\n"));

    MacroTable macros;
    TestProjectSystem system(&macros);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            system.readSolutionFile(QString(), top, nullptr, nullptr, QString());
            QFAIL("no SolutionLoadError");
        } catch (const SolutionLoadError &error) {
            // The same failure again, not " solution already loaded".
            QCOMPARE(error.message, QStringLiteral("solution load command failed (1) "));
        }
        QVERIFY(system.loadChain().isEmpty());
    }
    // With the file repaired, the same system has to load it. This shows that neither failure left
    // the path marked as loaded.
    QVERIFY(writeSolution(broken, "<solution Name=\"Mended\" />\n"));
    std::unique_ptr<ProjectElement> solution = system.readSolutionFile(QString(), top, nullptr, nullptr, QString());
    QCOMPARE(childNames(solution.get()), QStringList{QStringLiteral("solution Mended")});
}

// In the first row a.kwp imports itself, and the second file is written but not reached. In the
// second row a.kwp leads to b.kwp, which leads back.
void TestSolutionFile::importCyclesAreRefused_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("self import") << QByteArray("<solution>\n  <import file_name=\"a.kwp\" />\n</solution>\n")
                                 << QByteArray("<solution />\n");
    // The way back is spelled ./../d/a.kwp. It matches only if paths are normalised before they
    // are compared, which is also why the files lie in a subdirectory named d.
    QTest::newRow("through another file")
        << QByteArray("<solution>\n  <import file_name=\"b.kwp\" />\n</solution>\n")
        << QByteArray("<solution>\n  <import file_name=\"./../d/a.kwp\" />\n</solution>\n");
}

void TestSolutionFile::importCyclesAreRefused()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QTemporaryDir directory;
    const QString a = directory.filePath(QStringLiteral("d/a.kwp"));
    QVERIFY(writeSolution(a, first));
    QVERIFY(writeSolution(directory.filePath(QStringLiteral("d/b.kwp")), second));
    MacroTable macros;
    TestProjectSystem system(&macros);
    try {
        system.readSolutionFile(QString(), a, nullptr, nullptr, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        // The error names the file that was about to be loaded again, and not the one holding the
        // import.
        QCOMPARE(error.fileName, a);
        QCOMPARE(error.message, QStringLiteral(" solution already loaded"));
    }
    QVERIFY(system.loadChain().isEmpty());
}

// A directory link back to its own directory gives one file ever longer
// names, none of which repeats.
void TestSolutionFile::endlessLinkChainsStop()
{
    QTemporaryDir directory;
    const QString a = directory.filePath(QStringLiteral("a.kwp"));
    QVERIFY(writeSolution(a, "<solution>\n  <import file_name=\"loop/a.kwp\" />\n</solution>\n"));
    // Each level reads the same file under a name with one more loop in it: loop/a.kwp, then
    // loop/loop/a.kwp. Comparing names cannot find the cycle, so only the nesting limit ends it.
    QVERIFY(QFile::link(directory.path(), directory.filePath(QStringLiteral("loop"))));
    MacroTable macros;
    TestProjectSystem system(&macros);
    try {
        system.readSolutionFile(QString(), a, nullptr, nullptr, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.message, QStringLiteral(" solution links nested too deeply"));
        // The first file has no loop in its name and each link adds one, so their number is the
        // depth at which reading stopped. With a limit of 3 the error would name
        // loop/loop/loop/a.kwp.
        QCOMPARE(error.fileName.count(QStringLiteral("/loop")), ProjectSystem::maximumSolutionNesting);
    }
    QVERIFY(system.loadChain().isEmpty());
}

// With cfg=Debug the first configuration is also called Debug, so two elements share the name.
// Lookup by name must use the expanded text, return the first in document order, and find nothing
// under the raw text.
void TestSolutionFile::preprocessedConfigurationNamesAreIndexed()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution>\n"
                                "  <configuration Name=\"$(cfg)\" x=\"1\" />\n"
                                "  <configuration Name=\"Debug\" x=\"2\" />\n"
                                "</solution>\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    std::unique_ptr<ProjectElement> solution =
        system.readSolutionFile(QString(), path, nullptr, nullptr, QStringLiteral("cfg=Debug"));
    ProjectElement *debug = solution->configuration(QStringLiteral("Debug"));
    QVERIFY(debug);
    QCOMPARE(debug->attribute(QStringLiteral("x")), QStringLiteral("1")); // the first of the name
    QVERIFY(!solution->configuration(QStringLiteral("$(cfg)")));
}

// Building the tree sets many attributes and adds children while tracking is on. None of this may
// count as a change, or a solution just opened would ask to be saved.
void TestSolutionFile::readTreeIsNotModified()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"S\" version=\"2\">\n  <configuration Name=\"Common\" />\n"
                                "  <project Name=\"p\">\n    <file file_name=\"x.c\" />\n  </project>\n"
                                "</solution>\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    system.setTrackChanges(true);
    std::unique_ptr<ProjectElement> solution = system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    // The list serves as a stack, so elements on all levels are visited. The order does not
    // matter, as each gets the same check. The count of 4 stands for the solution, configuration,
    // project and file, and shows that none was skipped.
    QList<ProjectElement *> pending{solution.get()};
    int count = 0;
    while (!pending.isEmpty()) {
        ProjectElement *element = pending.takeLast();
        ++count;
        QVERIFY2(!element->isModified(), qPrintable(element->displayName()));
        for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
            pending.append(child);
    }
    QCOMPARE(count, 4);
    QCOMPARE(solution->modificationTime(), QFileInfo(path).lastModified());
}

// Every prefix of the golden file, and the file with each byte turned into
// a markup character: each read ends with a tree or a SolutionLoadError.
void TestSolutionFile::damagedFilesGiveErrorsNotCrashes()
{
    QTemporaryDir directory;
    QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("lib"))));
    // The golden file links to lib/lib.kwp relative to its own place. Without this copy even the
    // undamaged text would fail, for the wrong reason.
    QVERIFY(QFile::copy(dataDirectory + QStringLiteral("/lib/lib.kwp"), directory.filePath(QStringLiteral("lib/lib.kwp"))));
    const QByteArray golden = readBytes(dataDirectory + QStringLiteral("/golden.kwp"));
    QVERIFY(!golden.isEmpty());
    const QString path = directory.filePath(QStringLiteral("damaged.kwp"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    int trees = 0;
    int errors = 0;
    // A failing QVERIFY in here leaves only the lambda. The failure is recorded, but the loops
    // below go on with the next damage.
    const auto attempt = [&](const QByteArray &bytes) {
        QVERIFY(writeBytes(path, bytes));
        try {
            // The returned tree is a temporary and is deleted at the end of the statement.
            // Exceptions of other types are not caught, so they fail the test.
            trees += system.readSolutionFile(QString(), path, nullptr, nullptr, QStringLiteral("")) ? 1 : 0;
        } catch (const SolutionLoadError &error) {
            QVERIFY(!error.message.isEmpty());
            ++errors;
        }
        QVERIFY(system.loadChain().isEmpty());
    };
    // The end is included: length 0 gives an empty file and the last round the whole golden file,
    // which must load and so accounts for at least one tree.
    for (qsizetype length = 0; length <= golden.size(); ++length)
        attempt(golden.left(length));
    // The text has six characters before its closing zero, so at % 6 stays on them. Position 7,
    // for example, gets index 1 and is replaced by >.
    static const char markup[] = "<>/=\"&";
    for (qsizetype at = 0; at < golden.size(); ++at)
        attempt(QByteArray(golden).replace(at, 1, QByteArray(1, markup[at % 6])));
    // Both outcomes must have occurred. If all reads failed, or none did, the loops would have
    // tested far less than they seem to.
    QVERIFY(trees > 0);
    QVERIFY(errors > 0);
}

// The command line decodes to two commands joined by &&. Both files must appear in d, where the
// solution lies, and not in the directory the test was started from.
void TestSolutionFile::loadCommandsRunInTheSolutionDirectory()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("d/s.kwp"));
    QVERIFY(writeSolution(path, "<solution load_command=\"touch first &amp;&amp; touch second\" />\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    RecordingProgress progress;
    system.readSolutionFile(QString(), path, nullptr, &progress, QString());
    QVERIFY(QFileInfo::exists(directory.filePath(QStringLiteral("d/first"))));
    QVERIFY(QFileInfo::exists(directory.filePath(QStringLiteral("d/second"))));
    // The order shows the nesting: each command opens and closes a group of its own inside the
    // group for all commands, which lies inside the group for the solution. The last two closes
    // belong to those outer groups.
    QCOMPARE(progress.calls, (QStringList{QStringLiteral("open 2 Loading solution s.kwp"),
                                          QStringLiteral("open 2 Executing load commands"),
                                          QStringLiteral("open 1 touch first"), QStringLiteral("close"),
                                          QStringLiteral("open 1 touch second"), QStringLiteral("close"),
                                          QStringLiteral("close"), QStringLiteral("close")}));
}

// The quoted part reaches sh as one argument, so its semicolons and 1>&2 are handled by the shell.
// The && outside the quotes is handled by the loader, which must not run touch after exit status
// 2.
void TestSolutionFile::failingLoadCommandStopsTheRest()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution load_command=\"sh -c &quot;echo out; echo err 1>&amp;2; exit 2&quot; "
                                "&amp;&amp; touch second\" />\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    RecordingProgress progress;
    try {
        system.readSolutionFile(QString(), path, nullptr, &progress, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.message, QStringLiteral("solution load command failed (2) "));
        QCOMPARE(error.fileName, path);
    }
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("second"))));
    // Both output streams arrive as progress lines. Only their presence is checked, since the
    // order between two streams is not fixed.
    QCOMPARE(progress.lines.size(), 2);
    QVERIFY(progress.lines.contains(QStringLiteral("out")));
    QVERIFY(progress.lines.contains(QStringLiteral("err")));
    // The groups opened before the failure must be closed although the read ends with an
    // exception.
    QCOMPARE(progress.depth(), 0);
}

// A macro value must stay within the one argument it stands in. Expanding first and splitting
// afterwards would create a and b and then run a second command that creates evil.
void TestSolutionFile::loadCommandTextIsSplitBeforeExpansion()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution load_command=\"touch $(Target)\" />\n"));
    MacroTable macros;
    macros.setGlobalMacro(QStringLiteral("Target"), QStringLiteral("a b && touch evil"));
    // The system is given the address of the table, so the new value set for Target further down
    // applies to the next read without a new system.
    TestProjectSystem system(&macros);
    system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    // touch got the whole value as one argument, so a single file carries it as its name, blanks
    // and ampersands included.
    QVERIFY(QFileInfo::exists(directory.filePath(QStringLiteral("a b && touch evil"))));
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("evil"))));
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("a"))));

    // Nor can a macro turn an argument into a redirection.
    macros.setGlobalMacro(QStringLiteral("Target"), QStringLiteral(">captured"));
    try {
        system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.message, QStringLiteral("solution load command argument \">captured\" would redirect output"));
    }
    QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("captured"))));
    // Written in the command itself, a redirection works.
    QVERIFY(writeSolution(path, "<solution load_command=\"echo hello &gt;greeting\" />\n"));
    // Here the > comes from the file itself, decoded from its XML escape, so the output of echo
    // goes to greeting in the directory of the solution.
    system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    QCOMPARE(readBytes(directory.filePath(QStringLiteral("greeting"))), QByteArray("hello\n"));
}

// Text outside ASCII has to survive in three places: the path of the solution, the arguments of
// the command and the environment.
void TestSolutionFile::loadCommandsKeepUtf8()
{
    QTemporaryDir directory;
    // The bytes form two characters, one of two bytes and one of three. The second lies outside
    // Latin-1, so a detour through an 8-bit Latin-1 text would lose it.
    const QString folder = QString::fromUtf8("d\xC3\xAF\xE2\x82\xAC");
    const QString path = directory.filePath(folder + QStringLiteral("/s.kwp"));
    // The command and the environment as character references of UTF-8 bytes.
    QVERIFY(writeSolution(path, "<solution load_command=\"touch n&#xc3;&#xa9;&#xe2;&#x82;&#xac;.txt\" "
                                "load_command_environment=\"TESSARY_LOAD_TEST=&#xc3;&#xbc;&#xe2;&#x82;&#xac;\" />\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    // The file holds one character reference per byte, so C3 and A9 arrive as two characters. They
    // must be joined into one again before the name is given to touch.
    QVERIFY(QFileInfo::exists(directory.filePath(folder + QString::fromUtf8("/n\xC3\xA9\xE2\x82\xAC.txt"))));
    // The variable is read from the test process itself, so the load changes the caller's
    // environment and not just that of the command. If it is unset, getenv gives null and
    // QByteArray becomes empty, which fails the comparison without a crash.
    QCOMPARE(QByteArray(std::getenv("TESSARY_LOAD_TEST")), QByteArray("\xC3\xBC\xE2\x82\xAC"));
}

// The order is the reverse of that for the command text: here macros are expanded first and the
// result is split at the semicolons. It becomes A=1, B=2, an empty entry and C=3, with the full
// names shortened here.
void TestSolutionFile::loadCommandEnvironmentIsExpandedWhole()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    // One macro stands for two entries; the empty entry between the others
    // is kept and sets nothing.
    QVERIFY(writeSolution(path, "<solution load_command=\"true\" "
                                "load_command_environment=\"$(LoadPairs);;TESSARY_LCE_C=3\" />\n"));
    MacroTable macros;
    macros.setGlobalMacro(QStringLiteral("LoadPairs"), QStringLiteral("TESSARY_LCE_A=1;TESSARY_LCE_B=2"));
    TestProjectSystem system(&macros);
    system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    QCOMPARE(QByteArray(std::getenv("TESSARY_LCE_A")), QByteArray("1"));
    QCOMPARE(QByteArray(std::getenv("TESSARY_LCE_B")), QByteArray("2"));
    QCOMPARE(QByteArray(std::getenv("TESSARY_LCE_C")), QByteArray("3"));
}

// These variables come from the Common configuration of the solution and need no load command. The
// returned tree is dropped at once, but the variables stay set.
void TestSolutionFile::solutionEnvironmentVariables()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"Env\">\n"
                                "  <configuration Name=\"Common\" "
                                "environment_variables=\"TESSARY_ENV_A=1;TESSARY_ENV_B=x=y;TESSARY_ENV_C=$(SolutionName)\" />\n"
                                "</solution>\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    QCOMPARE(QByteArray(std::getenv("TESSARY_ENV_A")), QByteArray("1"));
    // An entry is split at its first equals sign only, so the value keeps the second one.
    QCOMPARE(QByteArray(std::getenv("TESSARY_ENV_B")), QByteArray("x=y"));
    QCOMPARE(QByteArray(std::getenv("TESSARY_ENV_C")), QByteArray("s")); // the file's base name
}

// A relative templates file is taken from the directory of the solution, whatever the current
// directory is.
void TestSolutionFile::templatesFileIsMadeAbsolute()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    QVERIFY(writeSolution(path, "<solution templates_file=\"tpl/own.xml\" />\n"));
    system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    QCOMPARE(system.templatesFiles(), directory.path() + QStringLiteral("/tpl/own.xml"));

    // The macro already expands to a full path, so the directory must not be put in front again.
    // The second read also replaces the earlier value and does not add to it.
    QVERIFY(writeSolution(path, "<solution templates_file=\"$(SolutionDir)/x.xml\" />\n"));
    system.readSolutionFile(directory.path(), QStringLiteral("s.kwp"), nullptr, nullptr, QString());
    QCOMPARE(system.templatesFiles(), directory.path() + QStringLiteral("/x.xml"));
}

// The failure happens one level down, in a linked file that is missing. The error names that file
// and not top.kwp, and the groups opened for the outer solution must still be closed on the way
// out.
void TestSolutionFile::progressGroupsStayBalanced()
{
    QTemporaryDir directory;
    const QString top = directory.filePath(QStringLiteral("top.kwp"));
    QVERIFY(writeSolution(top, "<solution>\n  <import file_name=\"gone.kwp\" />\n</solution>\n"));
    MacroTable macros;
    TestProjectSystem system(&macros);
    RecordingProgress progress;
    try {
        system.readSolutionFile(QString(), top, nullptr, &progress, QString());
        QFAIL("no SolutionLoadError");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.fileName, directory.filePath(QStringLiteral("gone.kwp")));
        QCOMPARE(error.message, QStringLiteral(" does not exist"));
    }
    QCOMPARE(progress.depth(), 0);
    QVERIFY(system.loadChain().isEmpty());
}

// The guiless form needs no display, so the tests also run on a machine without one. The class is
// declared in a source file, which is why the moc output is included right after this line.
QTEST_GUILESS_MAIN(TestSolutionFile)
#include "tst_solutionfile.moc"

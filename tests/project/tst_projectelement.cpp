/*
 * Checks the elements of a solution tree with Qt Test, from kinds, copies, attributes and change
 * marks to file paths, configurations and inherited settings. The test functions build their trees
 * as local objects, so no tree state passes from one to the next; the last one parses XML text
 * instead of adding elements by hand. A function with a _data companion runs once per table row
 * and fetches the columns by name. Relative file names are expected to resolve against /w, unless
 * the project names a directory of its own.
 */
#include "solutiontreefixture.h"

#include "project/dynamicfolderpropertyvalue.h"

#include <QTest>

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot ending in _data is not run as a test; it fills the table for the slot of the same name
// without the suffix. Renaming one half of a pair breaks that link, and QFETCH then finds no data.
class ProjectElementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data();
    void kinds();
    void copyTakesDataNotChildren();
    void copyElementTree();
    void attributesAreUtf8();
    void modifiedOnlyWhileTracking();
    void displayName_data();
    void displayName();
    void filePaths_data();
    void filePaths();
    void unexpandedMacroLeavesPathInvalid();
    void macroFileNameRecomputedPerConfiguration();
    void projectDirectory_data();
    void projectDirectory();
    void configurationIndex();
    void removingDuplicateConfiguration();
    void takeChildrenEmptiesIndex();
    void inheritanceTable();
    void childCountSkipsConfigurations();
    void elementAttributeHook();
    void parsedTree();
};

// The kind numbers are written out instead of taken from the enum, so renumbering the kinds makes
// these rows fail. A kind of -1 goes with an empty title.
void ProjectElementTest::kinds_data()
{
    QTest::addColumn<QString>("elementName");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");

    QTest::newRow("solution") << "solution" << 0 << "Solution";
    QTest::newRow("configuration") << "configuration" << 1 << "Configuration";
    QTest::newRow("project") << "project" << 2 << "Project";
    QTest::newRow("folder") << "folder" << 3 << "Folder";
    QTest::newRow("file") << "file" << 4 << "File";
    // A name without a kind still makes an element that keeps its name; just the kind is -1.
    QTest::newRow("import placeholder") << "import" << -1 << "";
    QTest::newRow("case matters") << "Project" << -1 << "";
}

void ProjectElementTest::kinds()
{
    QFETCH(QString, elementName);
    QFETCH(int, kind);
    QFETCH(QString, title);

    SolutionTree tree;
    auto element = tree.system.createElement(elementName);
    QCOMPARE(element->kind(), kind);
    QCOMPARE(element->kindTitle(), title);
    // The qualified call reaches the base class member, so this compares the name as the XML layer
    // holds it.
    QCOMPARE(QString::fromLatin1(element->XMLElement::name()), elementName);
    // The reverse lookup from number to name has no answer for -1 and gives an empty string, even
    // though the element itself has a name such as "import".
    QCOMPARE(ProjectElement::kindElementName(kind), kind < 0 ? QString() : elementName);
}

void ProjectElementTest::copyTakesDataNotChildren()
{
    SolutionTree tree;
    ProjectElement *folder = tree.add(tree.solution, QStringLiteral("folder"), QStringLiteral("F"));
    folder->setAttribute(QStringLiteral("file_name"), QStringLiteral("dir"));
    // Gives the folder a setting under Common, so that the source has both a configuration and a
    // file below it and the copy has something to leave behind.
    tree.set(folder, QStringLiteral("Common"), QStringLiteral("filter"), QStringLiteral("c"));
    tree.add(folder, QStringLiteral("file"), QStringLiteral("a"));

    // This constructor copies one element: kind, element name and attributes come along, while
    // children and the configuration index start empty. copyElementTree() is the call for a whole
    // subtree.
    ProjectElement copy(&tree.system, &tree.macros, *folder);
    QCOMPARE(copy.kind(), int(ProjectElement::Folder));
    QCOMPARE(QByteArray(copy.XMLElement::name()), QByteArray("folder"));
    QCOMPARE(copy.attribute(QStringLiteral("Name")), QStringLiteral("F"));
    QCOMPARE(copy.fileName(), QStringLiteral("dir"));
    QVERIFY(!copy.firstChild());
    QCOMPARE(copy.configurationCount(), 0);
    // The copy belongs to no tree yet, and it must count neither as linked nor as locked against
    // changes.
    QVERIFY(!copy.isLinked());
    QVERIFY(copy.canModify());
}

void ProjectElementTest::copyElementTree()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("x"), QStringLiteral("1"));
    ProjectElement *folder = tree.system.addFolder(project, QStringLiteral("F"), QStringLiteral("c"));
    tree.system.addFile(folder, QStringLiteral("a.c"));
    // A plain XMLElement is no ProjectElement. Placed between the folder and after.txt, it
    // separates the children a walk reaches from those behind it.
    project->XMLElement::appendChild(std::make_unique<XMLElement>(QByteArray("foreign")));
    tree.system.addFile(project, QStringLiteral("after.txt"));

    // The returned pointer owns the copied tree, so the raw child pointers taken from it below are
    // valid while copy lives.
    std::unique_ptr<ProjectElement> copy = tree.system.copyElementTree(project);
    QStringList names;
    for (ProjectElement *child = copy->firstChildElement(); child; child = child->nextSiblingElement())
        names.append(child->displayName());
    QCOMPARE(names, (QStringList{"Debug", "F"})); // the walk ends at the foreign element
    QCOMPARE(copy->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("x")), QStringLiteral("1"));
    ProjectElement *copiedFolder = copy->firstChildElement()->nextSiblingElement();
    // A different address with equal settings shows that the folder was duplicated, not shared
    // with the source tree.
    QVERIFY(copiedFolder != folder);
    QCOMPARE(copiedFolder->configuration(QStringLiteral("Common"))->attribute(QStringLiteral("filter")),
             QStringLiteral("c"));
    // The one file is a.c inside the folder. after.txt stands behind the foreign element and does
    // not count.
    QCOMPARE(tree.system.countFiles(copy.get()), 1);
    QVERIFY(!copy->parent());
    // A null source gives a null result, not a crash.
    QVERIFY(!tree.system.copyElementTree(nullptr));
}

void ProjectElementTest::attributesAreUtf8()
{
    SolutionTree tree;
    auto element = tree.system.createElement(QStringLiteral("file"));
    // The text has 7 UTF-16 units but takes 11 bytes in UTF-8: two each for the first two escaped
    // letters, three for the last character and one for each of the other four. A Latin-1
    // conversion could not hold the last character.
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u20ac");
    element->setAttribute(QStringLiteral("note"), text);
    // The base class hands out the stored bytes, while ProjectElement::attribute() decodes them.
    // Checking both sides catches an encoding error that a round trip through one class would
    // hide.
    QCOMPARE(QByteArray(element->XMLElement::attribute("note")), text.toUtf8());
    QCOMPARE(element->attribute(QStringLiteral("note")), text);
    QString found;
    QVERIFY(element->findAttribute(QStringLiteral("note"), found));
    QCOMPARE(found, text);
    // The return value of findAttribute() tells a missing attribute from an empty one; attribute()
    // gives an empty string in both cases.
    QVERIFY(!element->findAttribute(QStringLiteral("missing"), found));
    QCOMPARE(element->attribute(QStringLiteral("missing")), QString());
    // A null QString is stored as an attribute with an empty value. It does not remove the
    // attribute, which takes removeAttribute().
    element->setAttribute(QStringLiteral("empty"), QString());
    QVERIFY(element->findAttribute(QStringLiteral("empty"), found));
    QVERIFY(found.isEmpty());
    element->removeAttribute(QStringLiteral("note"));
    QVERIFY(!element->hasAttribute(QStringLiteral("note")));

    auto other = tree.system.createElement(QStringLiteral("file"));
    element->copyAttributesTo(other.get());
    // By now note is gone and empty is left, so the comparison also covers copying an attribute
    // without text.
    QCOMPARE(other->attributes(), element->attributes());
}

void ProjectElementTest::modifiedOnlyWhileTracking()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // Adding the project and giving it a name came before tracking was switched on, so neither
    // element carries a mark.
    QVERIFY(!project->isModified());
    QVERIFY(!tree.solution->isModified());

    tree.system.setTrackChanges(true);
    project->setAttribute(QStringLiteral("a"), QStringLiteral("1"));
    QVERIFY(project->isModified());
    // Appending a child marks the parent: the solution counts as modified although none of its own
    // attributes changed.
    tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Q"));
    QVERIFY(tree.solution->isModified());

    // A solution nested in another one is treated as linked. The second argument of
    // clearModified() decides whether the clearing goes into it.
    ProjectElement *linked = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("L"));
    linked->setAttribute(QStringLiteral("a"), QStringLiteral("1"));
    tree.system.clearModified(tree.solution, false);
    QVERIFY(!tree.solution->isModified());
    QVERIFY(!project->isModified());
    QVERIFY(linked->isModified()); // linked solutions keep their marks
    tree.system.clearModified(tree.solution, true);
    QVERIFY(!linked->isModified());
}

void ProjectElementTest::displayName_data()
{
    // The expected order of choice is a non-empty Name, then the last component of file_name as
    // written, then the text <NULL>.
    QTest::addColumn<QString>("elementName");
    QTest::addColumn<QStringList>("attributes"); // name=value pairs
    QTest::addColumn<QString>("expected");

    QTest::newRow("Name wins") << "file" << QStringList{"Name=Main", "file_name=src/a.c"} << "Main";
    QTest::newRow("file without Name") << "file" << QStringList{"file_name=src/a.c"} << "a.c";
    QTest::newRow("empty Name shows the file") << "file" << QStringList{"Name=", "file_name=../x/b.c"} << "b.c";
    QTest::newRow("neither") << "file" << QStringList() << "<NULL>";
    QTest::newRow("folder naming a directory") << "folder" << QStringList{"file_name=lib/dir"} << "dir";
    QTest::newRow("macro file name shows its raw last component")
        << "file" << QStringList{"file_name=$(NoSuchMacro)/m.c"} << "m.c";
    QTest::newRow("configuration") << "configuration" << QStringList{"Name=Debug"} << "Debug";
}

void ProjectElementTest::displayName()
{
    QFETCH(QString, elementName);
    QFETCH(QStringList, attributes);
    QFETCH(QString, expected);

    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *element = tree.add(project, elementName);
    for (const QString &pair : attributes) {
        // Splitting at the first equals sign keeps later ones in the value. For "Name=" the sign
        // is at 4, so the name is "Name" and mid(5) gives an empty value, which is how the row
        // with the empty Name gets its attribute.
        const int equals = pair.indexOf(QLatin1Char('='));
        element->setAttribute(pair.left(equals), pair.mid(equals + 1));
    }
    QCOMPARE(element->displayName(), expected);
}

void ProjectElementTest::filePaths_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resolvedFileName");
    // The columns relative and inside are independent: the first is about how the name is written,
    // the second about where the path ends up. "../x/b.c" is relative yet outside, "/w/src/c.c" is
    // absolute yet inside.
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("inside");

    QTest::newRow("relative inside") << "src/a.c" << "/w/src/a.c" << "src/a.c" << true << true;
    QTest::newRow("beside the solution") << "a.c" << "/w/a.c" << "a.c" << true << true;
    QTest::newRow("relative outside") << "../x/b.c" << "/x/b.c" << "../x/b.c" << true << false;
    QTest::newRow("dots and dollars that are no step or macro")
        << "..b/a..c$" << "/w/..b/a..c$" << "..b/a..c$" << true << true;
    // From /w the steps go to /w/src, back to /w, up to / and down to /x/e.c. The path comes out
    // simplified, but the resolved file name keeps its steps as written. Looking for ".." at the
    // start alone would take this file for one inside.
    QTest::newRow("step up further in") << "src/../../x/e.c" << "/x/e.c" << "src/../../x/e.c" << true << false;
    // An absolute name below the base directory is shortened to its relative form; outside it, as
    // in the next row, it stays absolute.
    QTest::newRow("absolute inside") << "/w/src/c.c" << "/w/src/c.c" << "src/c.c" << false << true;
    QTest::newRow("absolute outside") << "/o/d.c" << "/o/d.c" << "/o/d.c" << false << false;
}

void ProjectElementTest::filePaths()
{
    QFETCH(QString, fileName);
    QFETCH(QString, path);
    QFETCH(QString, resolvedFileName);
    QFETCH(bool, relative);
    QFETCH(bool, inside);

    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = tree.system.addFile(project, fileName);
    // Fills the cached paths that the getters below read. The name has no macro, so the
    // configuration does not influence the result.
    file->resolvePaths(QStringLiteral("Debug"));
    QVERIFY(file->pathsValid());
    QCOMPARE(file->resolvedPath().toString(), path);
    QCOMPARE(file->baseDirectory(), QStringLiteral("/w"));
    QCOMPARE(file->resolvedFileName(), resolvedFileName);
    QCOMPARE(file->isRelative(), relative);
    QCOMPARE(file->isInsideBaseDirectory(), inside);
    QVERIFY(!file->isMacroDependent());

    // A new file name drops the cached paths.
    file->setFileName(QStringLiteral("z.c"));
    QVERIFY(!file->pathsValid());
    // elementFilePath() can be called while the cache is invalid: it works out the path from the
    // new name by itself.
    QCOMPARE(tree.system.elementFilePath(file, QStringLiteral("Debug")), QStringLiteral("/w/z.c"));
}

void ProjectElementTest::unexpandedMacroLeavesPathInvalid()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = tree.system.addFile(project, QStringLiteral("$(NoSuchMacro)/a.c"));
    // An unknown macro cannot be expanded, so resolving ends without a path and the cache stays
    // invalid. Callers have to check pathsValid() or an empty path, since the getters return empty
    // values here.
    file->resolvePaths(QStringLiteral("Debug"));
    QVERIFY(!file->pathsValid());
    QVERIFY(file->resolvedPath().isEmpty());
    // The mark for macros is set even though the expansion failed.
    QVERIFY(file->isMacroDependent());
    QVERIFY(file->resolvedFileName().isEmpty());
}

void ProjectElementTest::macroFileNameRecomputedPerConfiguration()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = tree.system.addFile(project, QStringLiteral("$(Configuration)/a.c"));
    QCOMPARE(tree.system.elementFilePath(file, QStringLiteral("Debug")), QStringLiteral("/w/Debug/a.c"));
    QVERIFY(file->pathsValid());
    // The cache is valid at this point but holds /w/Debug/a.c. For a name with macros, a valid
    // cache is not enough: the path has to be computed again for the configuration asked for, or
    // Release would get the Debug file.
    QCOMPARE(tree.system.elementFilePath(file, QStringLiteral("Release")), QStringLiteral("/w/Release/a.c"));
    // The cached values follow the latest request, so this getter now answers for Release.
    QCOMPARE(file->resolvedFileName(), QStringLiteral("Release/a.c"));
    // The display name is the raw file name's last component in any case.
    QCOMPARE(file->displayName(), QStringLiteral("a.c"));
}

void ProjectElementTest::projectDirectory_data()
{
    QTest::addColumn<QString>("projectDirectory");
    QTest::addColumn<QString>("expected");

    // An empty text means that the test sets no project_directory at all, and the project then
    // uses the directory of the solution.
    QTest::newRow("none") << "" << "/w";
    QTest::newRow("relative") << "sub" << "/w/sub";
    QTest::newRow("absolute") << "/abs/p" << "/abs/p";
    QTest::newRow("global macro") << "$(MyRoot)/p" << "/mine/p";
}

void ProjectElementTest::projectDirectory()
{
    QFETCH(QString, projectDirectory);
    QFETCH(QString, expected);

    SolutionTree tree;
    // Defined before the project directory is read, because the macro row expands to /mine/p
    // through it.
    tree.macros.setGlobalMacro(QStringLiteral("MyRoot"), QStringLiteral("/mine"));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    if (!projectDirectory.isEmpty())
        tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), projectDirectory);
    QCOMPARE(project->directory(), expected);
    ProjectElement *file = tree.system.addFile(project, QStringLiteral("a.c"));
    // A file name in a project is resolved against the project directory, not the solution: with
    // "sub", a.c becomes /w/sub/a.c.
    QCOMPARE(tree.system.absolutePath(file, QStringLiteral("Common")), expected + QStringLiteral("/a.c"));
}

void ProjectElementTest::configurationIndex()
{
    SolutionTree tree;
    ProjectElement *first = tree.system.createConfiguration(tree.solution, QStringLiteral("Debug"), 4);
    ProjectElement *second = tree.system.createConfiguration(tree.solution, QStringLiteral("Debug"), 4);
    // Creating a configuration whose name is taken adds a second element instead of returning the
    // first.
    QVERIFY(first != second);
    QCOMPARE(tree.solution->configuration(QStringLiteral("Debug")), first);
    // The count is that of distinct names in the index, so two children named Debug count once,
    // and the lookup gives the first of them.
    QCOMPARE(tree.solution->configurationCount(), 1);
    QVERIFY(!tree.solution->configuration(QStringLiteral("debug")));

    // Keeping the returned owner lets the removed element live until the function ends.
    auto removed = tree.solution->removeChild(first);
    QVERIFY(removed);
    // The remaining configuration of that name takes over the entry.
    QCOMPARE(tree.solution->configuration(QStringLiteral("Debug")), second);
    // The returned owner is dropped, so the element is destroyed here and second must not be used
    // again.
    tree.solution->removeChild(second);
    QVERIFY(!tree.solution->configuration(QStringLiteral("Debug")));
    QCOMPARE(tree.solution->configurationCount(), 0);
}

// Removing a later configuration of a name keeps the indexed first one
// reachable: its settings must not drop out of the lookups.
void ProjectElementTest::removingDuplicateConfiguration()
{
    SolutionTree tree;
    // The default "def" differs from the stored "1", so a configuration lost from the index shows
    // up as a wrong value in the last check.
    auto x = testDefinition(QStringLiteral("x"), PropertyClass::String, QStringLiteral("def"));
    ProjectElement *first = tree.system.createConfiguration(tree.solution, QStringLiteral("Debug"), 4);
    first->setAttribute(QStringLiteral("x"), QStringLiteral("1"));
    ProjectElement *second = tree.system.createConfiguration(tree.solution, QStringLiteral("Debug"), 4);
    tree.solution->removeChild(second);
    QCOMPARE(tree.solution->configuration(QStringLiteral("Debug")), first);
    QCOMPARE(tree.system.propertyValue(tree.solution, x.get(), QStringLiteral("Debug")), QStringLiteral("1"));
}

void ProjectElementTest::takeChildrenEmptiesIndex()
{
    SolutionTree tree;
    tree.system.createConfiguration(tree.solution, QStringLiteral("Debug"), 4);
    // The children now belong to the returned list. The index has to be emptied in the same step,
    // or a lookup by name would still find configurations that the solution no longer owns.
    auto children = tree.solution->takeChildren();
    QCOMPARE(children.size(), size_t(1));
    QCOMPARE(tree.solution->configurationCount(), 0);
}

void ProjectElementTest::inheritanceTable()
{
    SolutionTree tree;
    // The value is split at semicolons. The empty part between the two is dropped and the blank
    // inside "Release Base" is kept, which leaves two names.
    tree.set(tree.solution, QStringLiteral("Release"), QStringLiteral("inherited_configurations"),
             QStringLiteral("Debug;;Release Base"));
    // An empty list still makes an entry in the table, while Plain, without the attribute, gets
    // none. The table thus tells "inherits nothing" from "says nothing about inheritance".
    tree.set(tree.solution, QStringLiteral("Empty"), QStringLiteral("inherited_configurations"), QString());
    tree.set(tree.solution, QStringLiteral("Plain"), QStringLiteral("x"), QStringLiteral("1"));
    // Builds the table from the attributes set above; it has to run before the table is read.
    tree.solution->updateInheritedConfigurations();
    QCOMPARE(tree.solution->inheritedConfigurations(QStringLiteral("Release")),
             (QStringList{"Debug", "Release Base"}));
    QVERIFY(tree.solution->inheritanceTable().contains(QStringLiteral("Empty")));
    QVERIFY(tree.solution->inheritedConfigurations(QStringLiteral("Empty")).isEmpty());
    QVERIFY(!tree.solution->inheritanceTable().contains(QStringLiteral("Plain")));
    QVERIFY(tree.solution->inheritanceCycles().isEmpty());
}

void ProjectElementTest::childCountSkipsConfigurations()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.system.createConfiguration(project, QStringLiteral("Common"), 4);
    tree.system.addFile(project, QStringLiteral("a.c"));
    tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    // A foreign XML element ends every walk over the children.
    project->XMLElement::appendChild(std::make_unique<XMLElement>(QByteArray("other")));
    tree.system.addFile(project, QStringLiteral("b.c"));
    // The two are a.c and F. Common is a configuration and is skipped, and b.c lies behind the
    // foreign element. The folder is empty, so countFiles() finds a.c alone.
    QCOMPARE(project->childCount(), 2);
    QCOMPARE(tree.system.countFiles(project), 1);
}

void ProjectElementTest::elementAttributeHook()
{
    SolutionTree tree;
    ProjectElement *folder = tree.add(tree.solution, QStringLiteral("folder"), QStringLiteral("F"));
    tree.system.setDynamicFolder(folder, QStringLiteral("src;inc"), QStringLiteral("*.c"), true, QString());
    QCOMPARE(elementAttribute(folder, QStringLiteral("path")), QStringLiteral("src;inc"));
    // The hook takes a null element and answers with an empty string.
    QCOMPARE(elementAttribute(nullptr, QStringLiteral("path")), QString());

    DynamicFolderPropertyValue value(tree.system.dynamicFolderPathProperty(), folder);
    QCOMPARE(value.propertyValue(), QStringLiteral("src;inc"));
    QVERIFY(!value.isReadOnly());
    // Setting the value object does not write through to the folder; the attribute keeps its old
    // text.
    value.setPropertyValue(QStringLiteral("other"));
    QCOMPARE(folder->attribute(QStringLiteral("path")), QStringLiteral("src;inc"));
    DynamicFolderPropertyValue recurse(tree.system.dynamicFolderRecurseProperty(), folder);
    QVERIFY(recurse.booleanValue());
}

namespace {

// A document whose parser builds solution-tree elements.
class SolutionDocument : public XMLDocument
{
public:
    // Both pointers are borrowed, and the elements created here receive them too. The system and
    // the macro table must therefore outlive the document and its elements.
    explicit SolutionDocument(ProjectSystem *system, MacroTable *macros) : m_system(system), m_macros(macros) {}
    // The parser calls this for the elements it meets. parsedTree() depends on it: its cast of the
    // root to ProjectElement works because the nodes are made here.
    std::unique_ptr<XMLElement> createElement(QByteArray name) override
    {
        return std::make_unique<ProjectElement>(m_system, m_macros, QString::fromLatin1(name));
    }

private:
    ProjectSystem *m_system;
    MacroTable *m_macros;
};

} // namespace

void ProjectElementTest::parsedTree()
{
    // Declaration order matters: locals are destroyed in reverse, so the document and the root
    // taken from it go before the system and macros they point to.
    MacroTable macros;
    TestProjectSystem system(&macros);
    SolutionDocument document(&system, &macros);
    // The text covers both decoding steps: the entity has to become a plain ampersand, and the two
    // bytes \xc3\xa9 one accented letter.
    QVERIFY(document.parse(QByteArrayLiteral(
        "<solution Name=\"S\">\n"
        "  <configuration Name=\"Release\" inherited_configurations=\"Debug\"/>\n"
        "  <project Name=\"P\">\n"
        "    <configuration Name=\"Debug\" x=\"d&amp;\xc3\xa9\"/>\n"
        "    <configuration Name=\"Common\" x=\"c\"/>\n"
        "    <file file_name=\"a.c\"/>\n"
        "  </project>\n"
        "</solution>\n")));
    auto *root = dynamic_cast<ProjectElement *>(document.rootElement());
    QVERIFY(root);
    // Ownership of the root moves out of the document; root stays a valid plain pointer while
    // owned lives.
    std::unique_ptr<XMLNode> owned = document.takeRoot();
    // The text came from memory, not from a file, so the solution is given its path by hand.
    root->setResolvedPath(QStringLiteral("/w/s.kwp"));
    // Makes the Release entry of the solution known to the lookups below.
    root->updateInheritedConfigurations();
    // The first child element is the Release configuration, the next one the project; line breaks
    // between the tags do not appear in this walk.
    ProjectElement *project = root->firstChildElement()->nextSiblingElement();
    QCOMPARE(project->displayName(), QStringLiteral("P"));
    QCOMPARE(project->configurationCount(), 2);
    ProjectElement *file = project->configuration(QStringLiteral("Common"))->nextSiblingElement();
    QCOMPARE(file->displayName(), QStringLiteral("a.c"));
    auto x = testDefinition(QStringLiteral("x"), PropertyClass::String);
    // Neither the file nor the project has a Release configuration. The solution says that Release
    // inherits Debug, and the project's Debug holds x, so its value wins over the one in Common.
    QCOMPARE(system.propertyValue(file, x.get(), QStringLiteral("Release")), QStringLiteral("d&\u00e9"));
    // Nothing defines or inherits Other, so the lookup falls back to Common and finds "c".
    QCOMPARE(system.propertyValue(file, x.get(), QStringLiteral("Other")), QStringLiteral("c"));
    QVERIFY(!root->isModified());
}

// Supplies a main() with a QCoreApplication, so the test needs no display. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(ProjectElementTest)
#include "tst_projectelement.moc"

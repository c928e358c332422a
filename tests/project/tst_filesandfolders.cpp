/*
 * Checks how the project system puts files and folders into the solution tree, how it finds
 * property definitions by name, and what those definitions contain. A file added to a project or
 * to the solution goes to the first direct child folder whose filter accepts its suffix, and
 * otherwise stays with the parent, so the tests set up folders and filters before they add files.
 * They then read parents, attributes, configurations and counts back from the tree. Each test
 * builds its own tree or system, so no state passes between them.
 */
#include "solutiontreefixture.h"

#include <QTest>

class FilesAndFoldersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addFile_data();
    void addFile();
    void addFileToFolderDirectly();
    void onlyDirectChildFoldersSearched();
    void addFolder();
    void setDynamicFolder();
    void countFiles();
    void findPropertyClass_data();
    void findPropertyClass();
    void definitionFlags();
};

// Each row lists folders in the order they are created, a path to add, and the element expected to
// receive it. P is the project itself, meaning that no folder accepted the file.
void FilesAndFoldersTest::addFile_data()
{
    QTest::addColumn<QStringList>("folders"); // name=filter; "name@attr=filter" puts it on the folder itself
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // the display name of the element that receives the file

    // The suffix C of Main.C is lowered to c before it is compared, so it equals the filter part
    // c.
    QTest::newRow("suffix lowered") << QStringList{"Src=c;h"} << "Main.C" << "Src";
    // Only the suffix is lowered, not the filter: c is compared with C and H and equals neither.
    QTest::newRow("upper-case filter") << QStringList{"Src=C;H"} << "Main.C" << "P";
    QTest::newRow("blank after separator, first part") << QStringList{"Src=c, h"} << "x.c" << "Src";
    // Parts are not trimmed. The filter splits into c and a second part that starts with a blank,
    // which never equals the suffix h.
    QTest::newRow("blank after separator, second part") << QStringList{"Src=c, h"} << "x.h" << "P";
    QTest::newRow("comma separated") << QStringList{"Src=c,h"} << "x.h" << "Src";
    // The doubled separator leaves an empty part, but a name without a suffix must not match it;
    // otherwise Makefile would land in Src.
    QTest::newRow("no suffix") << QStringList{"Src=c;;h"} << "Makefile" << "P";
    // Only the text after the last dot counts, so a.tar.gz is a gz file and Tars is not chosen.
    QTest::newRow("last dot") << QStringList{"Src=gz", "Tars=tar"} << "a.tar.gz" << "Src";
    // B and C both accept c and the earlier one wins. The directory d/ in the path plays no part
    // in the choice.
    QTest::newRow("first accepting folder") << QStringList{"A=h", "B=c", "C=c"} << "d/x.c" << "B";
    // Filter parts are compared as plain text here, so an asterisk accepts nothing, unlike in the
    // patterns of a dynamic folder.
    QTest::newRow("no wildcard") << QStringList{"Src=*"} << "x.c" << "P";
    QTest::newRow("filter attribute on the folder") << QStringList{"Src@=s"} << "x.s" << "Src";
    // Both entries name Src, so one folder carries both filters. Only the s on the folder itself
    // is consulted, and x.c is refused although the configuration would accept it.
    QTest::newRow("folder attribute wins over its configuration")
        << QStringList{"Src@=s", "Src=c"} << "x.c" << "P";
    QTest::newRow("no folders") << QStringList() << "x.c" << "P";
}

void FilesAndFoldersTest::addFile()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    for (const QString &folder : folders) {
        // Src@=s has its first equals sign at 4: the left part Src@ ends with the marker, the name
        // becomes Src and the filter s.
        const int equals = folder.indexOf(QLatin1Char('='));
        const bool onFolder = folder.left(equals).endsWith(QLatin1Char('@'));
        const QString name = folder.left(equals).remove(QLatin1Char('@'));
        // Created without a filter, so that the branches below alone decide where it is stored.
        // When a row repeats a name, this returns the folder made earlier.
        ProjectElement *element = tree.system.addFolder(project, name, QString());
        if (onFolder)
            element->setAttribute(QStringLiteral("filter"), folder.mid(equals + 1));
        else
            tree.set(element, QStringLiteral("Common"), QStringLiteral("filter"), folder.mid(equals + 1));
    }
    ProjectElement *file = tree.system.addFile(project, path);
    QCOMPARE(file->kind(), int(ProjectElement::File));
    // The path is kept as given, with its directory and its case; the lowered suffix serves only
    // the comparison.
    QCOMPARE(file->fileName(), path);
    QCOMPARE(file->parentElement()->displayName(), expected);
    QVERIFY(!file->pathsValid());
}

void FilesAndFoldersTest::addFileToFolderDirectly()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = tree.system.addFolder(project, QStringLiteral("Headers"), QStringLiteral("h"));
    // A folder named as the parent takes the file without asking its own filter, which here
    // accepts only h.
    ProjectElement *file = tree.system.addFile(folder, QStringLiteral("x.c"));
    QCOMPARE(file->parentElement(), folder);
    // The solution is a parent like a project.
    ProjectElement *top = tree.system.addFolder(tree.solution, QStringLiteral("Docs"), QStringLiteral("txt"));
    QCOMPARE(tree.system.addFile(tree.solution, QStringLiteral("readme.txt"))->parentElement(), top);
    // A null parent yields null and no file.
    QVERIFY(!tree.system.addFile(nullptr, QStringLiteral("x.c")));
}

void FilesAndFoldersTest::onlyDirectChildFoldersSearched()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *outer = tree.system.addFolder(project, QStringLiteral("Outer"), QString());
    tree.system.addFolder(outer, QStringLiteral("Inner"), QStringLiteral("c"));
    // Inner would accept c, but it is a grandchild of the project and is not looked at.
    QCOMPARE(tree.system.addFile(project, QStringLiteral("x.c"))->parentElement(), project);

    // A folder without a filter of its own reads the inherited value.
    tree.set(project, QStringLiteral("Common"), QStringLiteral("filter"), QStringLiteral("c"));
    // Outer now inherits c from the project and accepts the file. The search stops there: the file
    // is not passed on to Inner, which accepts c too.
    QCOMPARE(tree.system.addFile(project, QStringLiteral("y.c"))->parentElement(), outer);
}

void FilesAndFoldersTest::addFolder()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = tree.system.addFolder(project, QStringLiteral("Src"), QStringLiteral("c;h"));
    QCOMPARE(folder->kind(), int(ProjectElement::Folder));
    QCOMPARE(folder->attribute(QStringLiteral("Name")), QStringLiteral("Src"));
    // The filter handed to addFolder is stored in the Common configuration, which is created for
    // it, and not on the folder.
    ProjectElement *common = folder->configuration(QStringLiteral("Common"));
    QVERIFY(common);
    QCOMPARE(common->attribute(QStringLiteral("filter")), QStringLiteral("c;h"));
    QVERIFY(common->configurationValues().isEmpty());

    // A second folder of the same name is not made. The existing one comes back and the new filter
    // s is ignored, as the next two checks confirm.
    QCOMPARE(tree.system.addFolder(project, QStringLiteral("Src"), QStringLiteral("s")), folder);
    QCOMPARE(common->attribute(QStringLiteral("filter")), QStringLiteral("c;h"));
    QCOMPARE(project->childCount(), 1);

    ProjectElement *plain = tree.system.addFolder(project, QStringLiteral("Other"), QString());
    // An empty filter creates no configuration, so the folder goes on reading the inherited value.
    QCOMPARE(plain->configurationCount(), 0);
    QVERIFY(!plain->firstChild());
    QCOMPARE(tree.system.findChildFolder(project, QStringLiteral("Other")), plain);
    // Names are compared with their case, so other does not find Other.
    QVERIFY(!tree.system.findChildFolder(project, QStringLiteral("other")));
}

void FilesAndFoldersTest::setDynamicFolder()
{
    SolutionTree tree;
    // The filter gives the folder its Common configuration, the first of the two counted below.
    ProjectElement *folder = tree.system.addFolder(tree.solution, QStringLiteral("D"), QStringLiteral("c"));
    tree.system.createConfiguration(folder, QStringLiteral("Debug"), 4);
    tree.system.addFile(folder, QStringLiteral("a.c"));
    tree.system.addFolder(folder, QStringLiteral("Sub"), QString());

    tree.system.setDynamicFolder(folder, QStringLiteral("$(Root)/src"), QStringLiteral("*.c;*.h"), true,
                                 QStringLiteral("*_old.c"));
    // The macro is stored unexpanded. All four settings are attributes of the folder itself,
    // unlike the filter that addFolder writes.
    QCOMPARE(folder->attribute(QStringLiteral("path")), QStringLiteral("$(Root)/src"));
    QCOMPARE(folder->attribute(QStringLiteral("filter")), QStringLiteral("*.c;*.h"));
    QCOMPARE(folder->attribute(QStringLiteral("recurse")), QStringLiteral("Yes"));
    QCOMPARE(folder->attribute(QStringLiteral("exclude")), QStringLiteral("*_old.c"));
    // The file and the subfolder added before are gone, but both configurations remain. childCount
    // leaves configurations out, which is why it can be 0 here.
    QCOMPARE(folder->childCount(), 0);
    QCOMPARE(folder->configurationCount(), 2);

    tree.system.addFile(folder, QStringLiteral("b.c"));
    // A second call replaces the settings and again drops the files added since, here b.c.
    tree.system.setDynamicFolder(folder, QStringLiteral("src"), QString(), false, QString());
    QCOMPARE(folder->attribute(QStringLiteral("recurse")), QStringLiteral("No"));
    QCOMPARE(folder->childCount(), 0);
    QStringList configurations;
    // Walking the child elements does visit configurations, so this shows which ones survived and
    // in what order.
    for (ProjectElement *child = folder->firstChildElement(); child; child = child->nextSiblingElement())
        configurations.append(child->displayName());
    QCOMPARE(configurations, (QStringList{"Common", "Debug"}));
}

void FilesAndFoldersTest::countFiles()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = tree.system.addFolder(project, QStringLiteral("F"), QString());
    ProjectElement *sub = tree.system.addFolder(folder, QStringLiteral("Sub"), QString());
    tree.system.addFile(project, QStringLiteral("a.c"));
    tree.system.addFile(folder, QStringLiteral("b.c"));
    tree.system.addFile(sub, QStringLiteral("c.c"));
    tree.system.addFile(tree.solution, QStringLiteral("top.txt"));
    // Added so that the counts below would be wrong if a configuration were taken for a file.
    tree.system.createConfiguration(project, QStringLiteral("Common"), 4);
    // Files at every depth count: a.c, b.c in F and c.c in Sub. The folders themselves do not.
    QCOMPARE(tree.system.countFiles(project), 3);
    QCOMPARE(tree.system.countFiles(folder), 2);
    // Files below projects are not counted from the solution.
    QCOMPARE(tree.system.countFiles(tree.solution), 1);
    QCOMPARE(tree.system.countFiles(nullptr), 0);
}

void FilesAndFoldersTest::findPropertyClass_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    // Compared only when the property is found, so the 0 in the other rows is a filler.
    QTest::addColumn<int>("type");

    // The name leads to a String definition, whereas folderFilterProperty in definitionFlags is a
    // StringList, so the lookup does not return that one.
    QTest::newRow("filter is the dynamic-folder filter") << "filter" << true << int(PropertyClass::String);
    QTest::newRow("Platform") << "Platform" << true << int(PropertyClass::String);
    QTest::newRow("macros") << "macros" << true << int(PropertyClass::StringList);
    QTest::newRow("project_type") << "project_type" << true << int(PropertyClass::Enumeration);
    QTest::newRow("recurse") << "recurse" << true << int(PropertyClass::Boolean);
    QTest::newRow("exact names") << "platform" << false << 0;
    QTest::newRow("build macros are not registered") << "Configuration" << false << 0;
    QTest::newRow("unknown") << "no_such_property" << false << 0;
}

void FilesAndFoldersTest::findPropertyClass()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(int, type);

    SolutionTree tree;
    const PropertyClass *definition = tree.system.findPropertyClass(name);
    // An unregistered name yields null, which the conversion turns into false.
    QCOMPARE(bool(definition), found);
    if (definition)
        QCOMPARE(definition->type(), type);
}

void FilesAndFoldersTest::definitionFlags()
{
    // Declared before the system, which receives its address, and therefore destroyed after it.
    MacroTable macros;
    TestProjectSystem system(&macros, {"C", "C++"}, {"Executable", "Library"});
    // Default is put in front of the file types given, while the project types are taken exactly
    // as given.
    QCOMPARE(system.fileTypeProperty()->choices(), (QStringList{"Default", "C", "C++"}));
    QCOMPARE(system.projectTypeProperty()->choices(), (QStringList{"Executable", "Library"}));
    // The options in the text are built from the project types, joined with a comma and a blank.
    QCOMPARE(system.projectTypeProperty()->description(),
             QStringLiteral("Specifies the type of project to build. The options are <b>Executable, Library</b>."));
    QVERIFY(!system.folderFilterProperty()->isConfigurable());
    QCOMPARE(system.folderFilterProperty()->type(), int(PropertyClass::StringList));
    QCOMPARE(system.folderFilterProperty()->description(),
             QStringLiteral("A filter used when adding new files to the project."));
    QVERIFY(system.macrosProperty()->isConfigurable());
    QVERIFY(!system.projectDirectoryProperty()->isConfigurable());
    QVERIFY(system.nameProperty()->isReadOnly());
    QCOMPARE(system.platformProperty()->defaultValue(), QStringLiteral("ARM"));
    // Defaults are kept as templates with their macros unexpanded.
    QCOMPARE(system.buildIntermediateDirectoryProperty()->defaultValue(),
             QStringLiteral("$(ProjectName) $(Configuration)"));
    QCOMPARE(system.buildToolchainDirectoryProperty()->defaultValue(), QStringLiteral("$(StudioDir)"));
    QCOMPARE(system.buildRootOutputDirectoryProperty()->defaultValue(), QString());

    MacroTable none;
    // Without any types the file type still offers Default, and the list of options in the
    // description is left empty between its tags.
    TestProjectSystem empty(&none);
    QCOMPARE(empty.fileTypeProperty()->choices(), QStringList{"Default"});
    QVERIFY(empty.projectTypeProperty()->description().endsWith(QLatin1String("<b></b>.")));
}

QTEST_GUILESS_MAIN(FilesAndFoldersTest)
#include "tst_filesandfolders.moc"

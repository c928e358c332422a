/*
 * Checks the macro map that the project system builds for one element and one configuration: which
 * names it holds, what they expand to, and which source wins when several define the same name.
 * Each test builds its own small SolutionTree, sets properties on it, asks tree.system for
 * buildMacros and compares the result, so the tests share no state. The later tests switch
 * building mode on, where maps and property values are remembered between calls, and check when a
 * remembered value may still be returned.
 */
#include "solutiontreefixture.h"

#include "settings/macros/macropropertyclass.h"

#include <QTest>

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot of the same name without the suffix, which then runs once per row. Renaming
// one of a pair means renaming the other, and QFETCH must use the column names and types given to
// addColumn.
class BuildMacrosTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hash_data();
    void hash();
    void definitionsInOrder();
    void fileMacros();
    void projectMacros();
    void configurationHashFollowsTheConfiguration();
    void nullElement();
    void unsavedSolution();
    void projectMacrosOverriddenByBuiltIns();
    void directories_data();
    void directories();
    void relativeInputPaths_data();
    void relativeInputPaths();
    void expandBuildMacros();
    void cacheOnlyWhileBuilding();
    void filesOfAFolderWhileBuilding_data();
    void filesOfAFolderWhileBuilding();
};

// The expected values are lower-case hex without padding. The hash starts at 0 and for each
// character multiplies by 31 and adds the character's value. Debug goes 68, 2209, 68577, 2126004,
// 65906227, and the last is 3eda633 in hex.
void BuildMacrosTest::hash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Debug") << "Debug" << "3eda633";
    QTest::newRow("empty") << "" << "0";
    // With a single character the multiplication has no effect on the starting 0, so the result is
    // the character code itself: A is 65, or 41 in hex.
    QTest::newRow("one character") << "A" << "41";
    QTest::newRow("two characters") << "ab" << "c21"; // 97 * 31 + 98
    // The code 0xe9 is 233, which as a signed byte is -23, and -23 modulo 2^32 is ffffffe9.
    // Treating the byte as unsigned would give e9 instead.
    QTest::newRow("Latin-1 above 0x7f counts as a signed byte") << QStringLiteral("\u00e9") << "ffffffe9";
    // The euro sign adds 0 but still takes part as a position: 97 * 31 + 0 is 3007, or bbf.
    // Skipping the character would leave 61, the code of the letter a.
    QTest::newRow("outside Latin-1 counts as 0") << QStringLiteral("a\u20ac") << "bbf"; // 97 * 31
    QTest::newRow("wraps modulo 2^32") << "Release Configuration Hash" << "a8b29f11";
}

void BuildMacrosTest::hash()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(buildMacroHash(text), expected);
}

void BuildMacrosTest::definitionsInOrder()
{
    SolutionTree tree;
    // The order matters as well as the names, because the two lists are compared element by
    // element. A new macro definition has to be entered here at its exact place.
    const QStringList expected{
        "Configuration", "ConfigurationHash", "EXE", "FolderName", "FolderPath", "InputDir", "InputExt",
        "InputFileName", "InputName", "InputPath", "InputPathHash", "IntDir", "LIB", "OBJ", "OutDir", "PackageExt",
        "ProjectDir", "ProjectName", "ProjectNodeName", "RootOutDir", "RootRelativeOutDir", "RelInputPath",
        "RelInputDir", "SolutionDir", "SolutionExt", "SolutionFileName", "SolutionName", "SolutionPath",
        "ToolChainDir"};
    QStringList names;
    for (const MacroPropertyClass *definition : tree.system.buildMacroDefinitions())
        names.append(definition->macroName());
    QCOMPARE(names, expected);
    // Index 1 is ConfigurationHash in the list above, so this check moves if a definition is
    // inserted before it.
    QCOMPARE(tree.system.buildMacroDefinitions().at(1)->description(),
             QStringLiteral("The hash value of build configuration."));
    // Macro definitions are kept apart from ordinary properties: a macro's name must not be found
    // when looking up a property class.
    QVERIFY(!tree.system.findPropertyClass(QStringLiteral("ProjectName")));
}

void BuildMacrosTest::fileMacros()
{
    // The two dots in the name show where it is split: SolutionName ends at the first dot, giving
    // a, and SolutionExt is all that follows it, giving b.kwp.
    SolutionTree tree(QStringLiteral("/w/a.b.kwp"));
    tree.system.extension = QStringLiteral(".o");
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *outer = tree.add(project, QStringLiteral("folder"), QStringLiteral("Src"));
    ProjectElement *folder = tree.add(outer, QStringLiteral("folder"), QStringLiteral("Lib"));
    // The file's own path is taken from the project directory and not from the folders it is shown
    // in. Src/Lib therefore appears in FolderPath only, while InputPath becomes /w/sub/x.tar.gz.
    ProjectElement *file = tree.system.addFile(folder, QStringLiteral("sub/x.tar.gz"));

    const MacroMap map = tree.system.buildMacros(file, QStringLiteral("Debug"));
    // The whole map is compared, so a macro too many fails just as a missing one does.
    // RootRelativeOutDir is left out because the root output directory is empty here. Input names
    // split at the last dot, unlike the solution's: x.tar.gz gives x.tar and gz. IntDir and OutDir
    // have no value set and show their default, the project name, a space and the configuration.
    const MacroMap expected{
        {"ProjectNodeName", "x.tar.gz"},
        {"FolderName", "Lib"},
        {"FolderPath", "Src/Lib"},
        {"ProjectDir", "/w"},
        {"ProjectName", "P"},
        {"SolutionDir", "/w"},
        {"SolutionName", "a"},
        {"SolutionFileName", "a.b.kwp"},
        {"SolutionPath", "/w/a.b.kwp"},
        {"SolutionExt", "b.kwp"},
        {"InputDir", "/w/sub"},
        {"InputName", "x.tar"},
        {"InputFileName", "x.tar.gz"},
        {"InputExt", "gz"},
        {"InputPath", "/w/sub/x.tar.gz"},
        {"InputPathHash", buildMacroHash(QStringLiteral("/w/sub/x.tar.gz"))},
        {"RelInputPath", "sub/x.tar.gz"},
        {"RelInputDir", "sub"},
        {"Configuration", "Debug"},
        {"ConfigurationHash", "3eda633"},
        {"OBJ", ".o"},
        {"EXE", ""},
        {"LIB", ""},
        {"PackageExt", "kwq"},
        {"IntDir", "P Debug"},
        {"RootOutDir", ""},
        {"OutDir", "P Debug"},
        {"ToolChainDir", tree.macros.expandMacros(QStringLiteral("$(StudioDir)"))},
    };
    // ToolChainDir was expected through the tree's own macro expansion, so the comparison does not
    // depend on where the program is installed.
    QCOMPARE(map, expected);
}

void BuildMacrosTest::projectMacros()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    const MacroMap map = tree.system.buildMacros(project, QStringLiteral("Release"));
    QCOMPARE(map.value(QStringLiteral("ProjectNodeName")), QStringLiteral("P"));
    QCOMPARE(map.value(QStringLiteral("FolderPath")), QString());
    // contains() is used here because value() returns an empty string for a missing macro too, and
    // these two names must be absent from a project's map rather than empty.
    QVERIFY(!map.contains(QStringLiteral("FolderName")));
    QVERIFY(!map.contains(QStringLiteral("InputPath")));
    QCOMPARE(map.value(QStringLiteral("RelInputPath")), QString());
    // The directory part of an empty relative path is given as a dot, so a path built from
    // RelInputDir stays relative instead of starting with a slash.
    QCOMPARE(map.value(QStringLiteral("RelInputDir")), QStringLiteral("."));
    QCOMPARE(map.value(QStringLiteral("ProjectDir")), QStringLiteral("/w"));
}

// Asked in turn for several configurations, each map holds the hash of its
// own.
void BuildMacrosTest::configurationHashFollowsTheConfiguration()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // The sequence holds a direct repeat, returns to an earlier configuration and an empty name,
    // whose hash is 0. A hash kept from the previous call without checking its configuration would
    // show up at one of the changes.
    const QStringList configurations{"Debug", "Release", "Release", "Debug", "", "Debug"};
    for (const QString &configuration : configurations) {
        // Debug is compared with a fixed value, so the loop does not rely on buildMacroHash alone
        // for its expected results.
        QCOMPARE(tree.system.buildMacros(project, configuration).value(QStringLiteral("ConfigurationHash")),
                 configuration == QLatin1String("Debug") ? QStringLiteral("3eda633")
                                                         : buildMacroHash(configuration));
    }
}

void BuildMacrosTest::nullElement()
{
    SolutionTree tree;
    const MacroMap map = tree.system.buildMacros(nullptr, QStringLiteral("Debug"));
    // Without an element the solution, project, folder and input macros are all absent, and those
    // that depend on the configuration or have a default remain. The names are listed
    // alphabetically, not in the order of definition.
    QCOMPARE(map.keys(), (QStringList{"Configuration", "ConfigurationHash", "EXE", "IntDir", "LIB", "OBJ", "OutDir",
                                      "PackageExt", "RootOutDir", "ToolChainDir"}));
    // Without a project the default's $(ProjectName) stays as written.
    QCOMPARE(map.value(QStringLiteral("IntDir")), QStringLiteral("$(ProjectName) Debug"));
}

// A solution that names no file yet has no directory: its macros are empty
// rather than the process's current directory.
void BuildMacrosTest::unsavedSolution()
{
    // The extra parentheses are needed: without them C++ would read the line as the declaration of
    // a function named tree instead of an object.
    SolutionTree tree((QString()));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    const MacroMap map = tree.system.buildMacros(project, QStringLiteral("Debug"));
    for (const char *name : {"SolutionDir", "SolutionName", "SolutionFileName", "SolutionPath", "SolutionExt",
                             "ProjectDir"})
        QCOMPARE(map.value(QString::fromLatin1(name), QStringLiteral("<none>")), QString());
}

void BuildMacrosTest::projectMacrosOverriddenByBuiltIns()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.macros.setGlobalMacro(QStringLiteral("Where"), QStringLiteral("global"));
    // ProjectName and IntDir clash with built-in macros on purpose and must lose, while Mine is
    // new and must stay. In the stored text a backslash precedes the semicolon in Odd;Name, which
    // keeps it part of the name instead of ending the entry.
    tree.set(project, QStringLiteral("Common"), QStringLiteral("macros"),
             QStringLiteral("ProjectName=Mine;Mine=$(Where);IntDir=mine;Odd\\;Name=v"));
    // Each entry tests a different rule: ToolDir is new and is added, Configuration exists already
    // and keeps its value, and OutDir is replaced later by the output directory property.
    tree.system.toolMacros = {{"ToolDir", "/tools"}, {"OutDir", "tool"}, {"Configuration", "tool"}};
    // This value can only expand fully if the tool macros and the project's own macros are in the
    // map before the directories are worked out: it becomes /tools/global.
    tree.set(project, QStringLiteral("Common"), QStringLiteral("build_output_directory"),
             QStringLiteral("$(ToolDir)/$(Mine)"));
    const MacroMap map = tree.system.buildMacros(project, QStringLiteral("Debug"));
    QCOMPARE(map.value(QStringLiteral("ProjectName")), QStringLiteral("P"));
    QCOMPARE(map.value(QStringLiteral("Mine")), QStringLiteral("global")); // global macros expanded first
    QCOMPARE(map.value(QStringLiteral("Odd;Name")), QStringLiteral("v"));
    QCOMPARE(map.value(QStringLiteral("Configuration")), QStringLiteral("Debug")); // tool macros add only
    QCOMPARE(map.value(QStringLiteral("ToolDir")), QStringLiteral("/tools"));
    QCOMPARE(map.value(QStringLiteral("IntDir")), QStringLiteral("P Debug"));
    QCOMPARE(map.value(QStringLiteral("OutDir")), QStringLiteral("/tools/global")); // directories win
}

void BuildMacrosTest::directories_data()
{
    QTest::addColumn<QString>("intermediate");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("toolchain");
    QTest::addColumn<QStringList>("expected"); // IntDir, OutDir, RootOutDir, ToolChainDir, RootRelativeOutDir

    // A property set to an empty text is not the same as one left unset, which would give the
    // default P Debug. The intermediate and output directories then turn into a dot, while root
    // and toolchain stay empty.
    QTest::newRow("empty properties give dot") << "" << "" << "" << "" << QStringList{".", ".", "", "", "<none>"};
    QTest::newRow("expanding to nothing gives dot")
        << "$(Nothing::)" << "$(Nothing::)" << "" << "" << QStringList{".", ".", "", "", "<none>"};
    // OBJ is empty in this tree, so $(OBJ)x leaves x. The output directory uses the finished
    // IntDir, which requires the intermediate directory to be resolved first.
    QTest::newRow("earlier macros available")
        << "$(ProjectName)/$(Configuration)/$(OBJ)x" << "out/$(IntDir)" << "" << "$(SolutionDir)/tc"
        << QStringList{"P/Debug/x", "out/P/Debug/x", "", "/w/tc", "<none>"};
    // The relative path leads from the output directory back to the root: /o/out/Debug lies two
    // levels below /o, hence ../.. as the result.
    QTest::newRow("root relative output directory")
        << "i" << "/o/out/Debug" << "/o" << "t" << QStringList{"i", "/o/out/Debug", "/o", "t", "../.."};
    // This fixes the order of resolution: IntDir gives i, the root takes i from it, and the output
    // directory then takes the root to become /r/i. Any other order would leave one of the
    // references without its value.
    QTest::newRow("root sees the intermediate directory")
        << "i" << "/r/$(RootOutDir)" << "$(IntDir)" << "" << QStringList{"i", "/r/i", "i", "", "<none>"};
}

void BuildMacrosTest::directories()
{
    QFETCH(QString, intermediate);
    QFETCH(QString, output);
    QFETCH(QString, root);
    QFETCH(QString, toolchain);
    QFETCH(QStringList, expected);

    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_intermediate_directory"), intermediate);
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_output_directory"), output);
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_root_output_directory"), root);
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_toolchain_directory"), toolchain);
    const MacroMap map = tree.system.buildMacros(project, QStringLiteral("Debug"));
    QCOMPARE(map.value(QStringLiteral("IntDir")), expected.at(0));
    QCOMPARE(map.value(QStringLiteral("OutDir")), expected.at(1));
    QCOMPARE(map.value(QStringLiteral("RootOutDir")), expected.at(2));
    QCOMPARE(map.value(QStringLiteral("ToolChainDir")), expected.at(3));
    QCOMPARE(map.value(QStringLiteral("RootRelativeOutDir"), QStringLiteral("<none>")), expected.at(4));
}

void BuildMacrosTest::relativeInputPaths_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("relInputPath");
    QTest::addColumn<QString>("relInputDir");
    QTest::addColumn<QString>("inputDir");

    QTest::newRow("relative") << "src/a.c" << "src/a.c" << "src" << "/w/p/src";
    QTest::newRow("relative, no directory") << "a.c" << "a.c" << "." << "/w/p";
    // RelInputPath is shortened to the part below the project directory, but RelInputDir is a dot
    // for an absolute file name even when the file lies under the project. The next rows show that
    // a relative name keeps its leading ../ in both, while InputDir is resolved, so /w/p/../x
    // becomes /w/x.
    QTest::newRow("absolute under the project") << "/w/p/src/a.c" << "src/a.c" << "." << "/w/p/src";
    QTest::newRow("relative outside") << "../x/a.c" << "../x/a.c" << "../x" << "/w/x";
    QTest::newRow("absolute elsewhere") << "/o/a.c" << "/o/a.c" << "." << "/o";
}

void BuildMacrosTest::relativeInputPaths()
{
    QFETCH(QString, fileName);
    QFETCH(QString, relInputPath);
    QFETCH(QString, relInputDir);
    QFETCH(QString, inputDir);

    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // The relative value is resolved against the solution's directory /w, which gives /w/p. It is
    // set for Common and still applies when the macros are asked for Debug.
    tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("p"));
    ProjectElement *file = tree.system.addFile(project, fileName);
    const MacroMap map = tree.system.buildMacros(file, QStringLiteral("Debug"));
    QCOMPARE(map.value(QStringLiteral("RelInputPath")), relInputPath);
    QCOMPARE(map.value(QStringLiteral("RelInputDir")), relInputDir);
    QCOMPARE(map.value(QStringLiteral("InputDir")), inputDir);
    QCOMPARE(map.value(QStringLiteral("ProjectDir")), QStringLiteral("/w/p"));
}

void BuildMacrosTest::expandBuildMacros()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    QCOMPARE(tree.system.expandBuildMacros(project, QStringLiteral("plain"), QStringLiteral("Debug")),
             QStringLiteral("plain"));
    // An unknown macro is left as written instead of being replaced by nothing, so the reference
    // stays visible in the result.
    QCOMPARE(tree.system.expandBuildMacros(project, QStringLiteral("$(ProjectName)-$(Configuration)-$(NoSuch)"),
                                           QStringLiteral("Debug")),
             QStringLiteral("P-Debug-$(NoSuch)"));
    QCOMPARE(tree.system.projectType(project, QStringLiteral("Debug")), QStringLiteral("Executable"));
    tree.set(project, QStringLiteral("Common"), QStringLiteral("project_type"), QStringLiteral("$(X)Library"));
    QCOMPARE(tree.system.projectType(project, QStringLiteral("Debug")), QStringLiteral("$(X)Library"));
    // Nothing was set for this property, so its default is what gets expanded, with the
    // configuration passed in: P Release.
    QCOMPARE(tree.system.resolvedPropertyValue(project, tree.system.buildIntermediateDirectoryProperty(),
                                               QStringLiteral("Release")),
             QStringLiteral("P Release"));
}

void BuildMacrosTest::cacheOnlyWhileBuilding()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    const PropertyClass *intermediate = tree.system.buildIntermediateDirectoryProperty();
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_intermediate_directory"), QStringLiteral("a"));
    QCOMPARE(tree.system.buildMacros(project, QStringLiteral("Debug")).value("IntDir"), QStringLiteral("a"));
    // Outside a build nothing may be remembered: the value changed directly in the tree has to be
    // seen by the very next call.
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_intermediate_directory"), QStringLiteral("b"));
    QCOMPARE(tree.system.buildMacros(project, QStringLiteral("Debug")).value("IntDir"), QStringLiteral("b"));

    tree.system.setBuilding(true);
    QCOMPARE(tree.system.buildMacros(project, QStringLiteral("Debug")).value("IntDir"), QStringLiteral("b"));
    // A change behind the project system's back is not seen while building...
    tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_intermediate_directory"), QStringLiteral("c"));
    QCOMPARE(tree.system.buildMacros(project, QStringLiteral("Debug")).value("IntDir"), QStringLiteral("b"));
    // ...not even when the map is made afresh for another configuration and
    // back, since the build also remembers the property values it read...
    QCOMPARE(tree.system.buildMacros(project, QStringLiteral("Release")).value("Configuration"),
             QStringLiteral("Release"));
    QCOMPARE(tree.system.buildMacros(project, QStringLiteral("Debug")).value("IntDir"), QStringLiteral("b"));
    // ...and a tracked change through the project system forgets the map.
    tree.system.setTrackChanges(true);
    // Both the remembered map and the remembered property value have to go. If only the map were
    // dropped, the new one would be made from the old value b again.
    tree.system.setPropertyValue(project, intermediate, QStringLiteral("Debug"), QStringLiteral("d"));
    QCOMPARE(tree.system.buildMacros(project, QStringLiteral("Debug")).value("IntDir"), QStringLiteral("d"));
    tree.system.setBuilding(false);
}

// While building, the files of a folder share the macros of the levels
// above them: each file's map is still the one it has outside a build, also
// after a folder or project is renamed between two files.
void BuildMacrosTest::filesOfAFolderWhileBuilding_data()
{
    // An empty change leaves the tree as it is. The names folder, outer and project choose what is
    // renamed between the two files, and other folder instead decides where the second file is
    // put.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("secondConfiguration");

    QTest::newRow("sibling") << "" << "Debug";
    QTest::newRow("sibling in another configuration") << "" << "Release";
    QTest::newRow("folder renamed") << "folder" << "Debug";
    QTest::newRow("outer folder renamed") << "outer" << "Debug";
    QTest::newRow("project renamed") << "project" << "Debug";
    QTest::newRow("file in another folder") << "other folder" << "Debug";
}

void BuildMacrosTest::filesOfAFolderWhileBuilding()
{
    QFETCH(QString, change);
    QFETCH(QString, secondConfiguration);

    SolutionTree tree(QStringLiteral("/w/s.kwp"));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *outer = tree.add(project, QStringLiteral("folder"), QStringLiteral("Src"));
    ProjectElement *folder = tree.add(outer, QStringLiteral("folder"), QStringLiteral("Lib"));
    ProjectElement *other = tree.add(outer, QStringLiteral("folder"), QStringLiteral("Other"));
    ProjectElement *first = tree.system.addFile(folder, QStringLiteral("a.c"));
    // The second file differs from the first in directory, name and extension, so reusing any of
    // the first file's input macros would show in the comparison.
    ProjectElement *second = tree.system.addFile(change == QLatin1String("other folder") ? other : folder,
                                                 QStringLiteral("sub/b.cpp"));
    const QString debug = QStringLiteral("Debug");

    tree.system.setBuilding(true);
    // This call comes first so that the levels above the file are already remembered when the
    // rename happens.
    const MacroMap firstMap = tree.system.buildMacros(first, debug);
    if (change == QLatin1String("folder"))
        folder->setDisplayName(QStringLiteral("Lib2"));
    else if (change == QLatin1String("outer"))
        outer->setDisplayName(QStringLiteral("Src2"));
    else if (change == QLatin1String("project"))
        project->setDisplayName(QStringLiteral("P2"));
    // After a rename the shared levels must be made again. With the folder renamed, FolderPath has
    // to be Src/Lib2, and with the project renamed the default IntDir has to begin with P2.
    const MacroMap secondMap = tree.system.buildMacros(second, secondConfiguration);
    tree.system.setBuilding(false);

    // Building is off by now, so the right-hand map is made from the tree as it stands and serves
    // as the reference for the one made during the build.
    QCOMPARE(secondMap, tree.system.buildMacros(second, secondConfiguration));
    QCOMPARE(firstMap.value(QStringLiteral("InputName")), QStringLiteral("a"));
    QCOMPARE(secondMap.value(QStringLiteral("InputName")), QStringLiteral("b"));
    QCOMPARE(secondMap.value(QStringLiteral("Configuration")), secondConfiguration);
}

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include below
// is required because the class with Q_OBJECT is declared in a source file rather than a header.
QTEST_GUILESS_MAIN(BuildMacrosTest)
#include "tst_buildmacros.moc"

// What a link takes as input: the object files of a project with unity-build
// folders, the project's own input list or inputs file, the names offered for
// the link order, the extra inputs of groups; the property values listed for
// elements; and the source files offered for indexing.

#include "standardtree.h"

#include "projectsystems/standard/toolpropertyset.h"
#include "project/buildflag.h"
#include "project/propertyvaluegroup.h"
#include "tests/permissionbound.h"
#include "tests/project/recordingbuilder.h"

#include <QTest>
#include <QTemporaryDir>

namespace {

// Configuration name that most of the tests pass; the log lines expected from a builder quote it
// as [Common].
const QString common = QStringLiteral("Common");
const QString dataDir = QStringLiteral(TESSARY_TEST_DATA);

// Returns true only if the open succeeds, the whole array is accepted and the flush reaches the
// file; write() alone fills a buffer, so a late failure would otherwise go unseen. Without the
// Text flag the bytes land unchanged, which the \r\n in the inputs file test relies on.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Keeps the order of the list, so a comparison of the result checks order as well as membership.
// The elements are only read and must not be null.
QStringList namesOf(const QList<ProjectElement *> &elements)
{
    QStringList names;
    for (const ProjectElement *element : elements)
        names.append(element->fileName());
    return names;
}

// Copies the names out of the list, so callers may pass a dereferenced temporary: the list has to
// live only until the end of the full expression.
QStringList keysOf(const PropertyValueList &list)
{
    QStringList keys;
    for (const PropertyValue *value : list)
        keys.append(value->propertyClass()->name());
    return keys;
}

// Project App in a temporary directory:
//   main.c, util.h, skipped.c (excluded), readme.txt,
//   folder Unity (unity file unity.c; a.c, special.c, src/b.c, gone.c excluded),
//   folder Sub (c.c, s.s)
struct LinkFixture
{
    // Declared first, so it is destroyed last: the directory and what the tests wrote into it are
    // removed after the tree is gone.
    QTemporaryDir directory;
    StandardTree tree{QString(), dataDir};
    // Initialised from tree, so it has to stay below it in the declaration order.
    ProjectElement *app = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
    ProjectElement *unity = nullptr;
    ProjectElement *sub = nullptr;

    // The order in which elements are added here is the order of the expected lists in the tests.
    // Adding, moving or renaming a file changes several of those lists at once.
    LinkFixture()
    {
        tree.set(app, QStringLiteral("project_directory"), directory.path());
        tree.set(app, QStringLiteral("build_object_file_name"), QStringLiteral("$(InputName).o"));
        tree.file(app, QStringLiteral("main.c"));
        tree.file(app, QStringLiteral("util.h"));
        tree.set(tree.file(app, QStringLiteral("skipped.c")), QStringLiteral("build_exclude_from_build"),
                 QStringLiteral("Yes"));
        tree.file(app, QStringLiteral("readme.txt"));
        unity = tree.add(app, QStringLiteral("folder"), QStringLiteral("Unity"));
        unity->setFileName(QStringLiteral("unity.c"));
        tree.set(unity, QStringLiteral("unity_build_file_name"), QStringLiteral("unity.c"));
        // Two patterns, matched against the names of the folder's files. They keep special.c and
        // src/b.c out of the unity file, which leaves a.c as the one file it joins; gone.c is
        // excluded from the build altogether.
        tree.set(unity, QStringLiteral("unity_build_exclude_filter"), QStringLiteral("special;src"));
        tree.file(unity, QStringLiteral("a.c"));
        tree.file(unity, QStringLiteral("special.c"));
        tree.file(unity, QStringLiteral("src/b.c"));
        tree.set(tree.file(unity, QStringLiteral("gone.c")), QStringLiteral("build_exclude_from_build"),
                 QStringLiteral("Yes"));
        sub = tree.add(app, QStringLiteral("folder"), QStringLiteral("Sub"));
        tree.file(sub, QStringLiteral("c.c"));
        tree.file(sub, QStringLiteral("s.s"));
        // Runs once the whole tree is in place. Tests change properties afterwards through set()
        // and expect the new values to count without another refresh.
        tree.system.refreshSolution();
    }
    StandardProjectSystem &system() { return tree.system; }
    void set(const QString &key, const QString &value) { tree.set(app, key, value); }
};

} // namespace

// Qt Test runs the private slots one by one and calls a test once for each row of the slot with
// the same name plus _data. Every test builds its own tree or fixture as a local variable, so rows
// and tests share no project state and may change properties freely. List-filling methods are
// mostly given a list that already holds "first", or a fresh one, and the whole result is
// compared, order included.
class LinkInputsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void objectFiles_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("unityOff");
        QTest::addColumn<QStringList>("expected");

        // a.c has no object of its own because unity.o covers it. The files kept out by the filter
        // follow the unity output, and the files of Sub come after the whole folder.
        QTest::newRow("unity output, then the files kept out of it")
            << false << false << QStringList{"main.o", "unity.o", "special.o", "b.o", "c.o", "s.o"};
        // With unity builds off, a.o takes the place of unity.o. special.o and b.o stay, since
        // they are compiled separately either way.
        QTest::newRow("unity builds off") << false << true
                                          << QStringList{"main.o", "a.o", "special.o", "b.o", "c.o", "s.o"};
        QTest::newRow("absolute") << true << false
                                  << QStringList{"@/main.o", "@/unity.o", "@/special.o", "@/b.o", "@/c.o", "@/s.o"};
    }

    void objectFiles()
    {
        QFETCH(bool, absolute);
        QFETCH(bool, unityOff);
        QFETCH(QStringList, expected);

        LinkFixture f;
        // The entry already in the list has to survive in front, which shows that the method
        // appends and does not replace.
        QStringList files{QStringLiteral("first")};
        f.system().collectObjectFiles(f.app->firstChildElement(), common, files, absolute, unityOff);
        // The temporary directory has a new path for each row and is known only now, so the rows
        // write "@" for it: "@/main.o" becomes that path followed by /main.o.
        expected.replaceInStrings(QStringLiteral("@"), f.directory.path());
        QCOMPARE(files, QStringList{"first"} + expected);
    }

    void unitySplit_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("joined");
        QTest::addColumn<QStringList>("excluded");

        // All files of the tree that take part in the split, in tree order. In each row, joined
        // and excluded together hold these five names and no others.
        const QStringList all{"a.c", "special.c", "src/b.c", "x.cpp", "x.cpp.bak"};
        QTest::newRow("no patterns") << "" << all << QStringList{};
        QTest::newRow("a word anywhere in the name")
            << "special" << QStringList{"a.c", "src/b.c", "x.cpp", "x.cpp.bak"} << QStringList{"special.c"};
        QTest::newRow("a directory part") << "src" << QStringList{"a.c", "special.c", "x.cpp", "x.cpp.bak"}
                                          << QStringList{"src/b.c"};
        // A pattern need not cover the whole name: "*.cpp" also finds x.cpp inside x.cpp.bak, so
        // both files are kept out.
        QTest::newRow("a wildcard anywhere") << "*.cpp" << QStringList{"a.c", "special.c", "src/b.c"}
                                             << QStringList{"x.cpp", "x.cpp.bak"};
        QTest::newRow("case-sensitive") << "Special" << all << QStringList{};
        // The split leaves two patterns, "src" and "a.c b". The second keeps its blank and occurs
        // in no name, so a.c stays joined and only src/b.c is kept out.
        QTest::newRow("split at ';' only, empty patterns dropped")
            << ";;src;;a.c b;" << QStringList{"a.c", "special.c", "x.cpp", "x.cpp.bak"} << QStringList{"src/b.c"};
        QTest::newRow("nothing trimmed") << " a.c" << all << QStringList{};
        // The set stands for one character: it finds a.c, and b.c within src/b.c. In special.c the
        // character before ".c" is l, so that file stays joined.
        QTest::newRow("a set") << "[ab].c" << QStringList{"special.c", "x.cpp", "x.cpp.bak"}
                               << QStringList{"a.c", "src/b.c"};
        QTest::newRow("an unclosed set matches nothing") << "[a" << all << QStringList{};
    }

    void unitySplit()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, joined);
        QFETCH(QStringList, excluded);

        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
        for (const char *name : {"a.c", "special.c", "src/b.c"})
            tree.file(folder, QLatin1String(name));
        // A nested folder: its files are expected in the same two lists, after the files added
        // before it, so the collection has to descend.
        ProjectElement *inner = tree.add(folder, QStringLiteral("folder"), QStringLiteral("Inner"));
        tree.file(inner, QStringLiteral("x.cpp"));
        tree.file(inner, QStringLiteral("x.cpp.bak"));
        // Neither "Yes" nor "No": in neither list.
        tree.set(tree.file(folder, QStringLiteral("undecided.c")), QStringLiteral("build_exclude_from_build"),
                 QStringLiteral(""));
        // A file excluded from the build is also in neither list. The excluded list holds only
        // files that a pattern keeps out of the unity file and that are still compiled on their
        // own.
        tree.set(tree.file(folder, QStringLiteral("excluded.c")), QStringLiteral("build_exclude_from_build"),
                 QStringLiteral("Yes"));
        QList<ProjectElement *> joinedFiles;
        QList<ProjectElement *> excludedFiles;
        // The method takes patterns that are already split, so the split is done here;
        // SkipEmptyParts matters because an empty pattern would otherwise be handed over as one
        // more pattern.
        tree.system.collectUnityFiles(folder->firstChildElement(), common,
                                      filter.split(QLatin1Char(';'), Qt::SkipEmptyParts), joinedFiles,
                                      excludedFiles);
        QCOMPARE(namesOf(joinedFiles), joined);
        QCOMPARE(namesOf(excludedFiles), excluded);
    }

    // The count for a unity folder is one step for the unity file plus one for each file that a
    // pattern keeps out of it. The filter is changed between calls, and each call has to use the
    // current value.
    void unityBuildSteps()
    {
        LinkFixture f;
        // The unity file and the two files kept out of it; what follows the
        // folder does not count.
        QCOMPARE(f.system().countBuildSteps(f.unity, common, 0), 3);
        // The pattern occurs in no file name, so every file that is built is joined and only the
        // step for the unity file remains.
        f.tree.set(f.unity, QStringLiteral("unity_build_exclude_filter"), QStringLiteral("nothing"));
        QCOMPARE(f.system().countBuildSteps(f.unity, common, 0), 1);
        // Blanks do not separate patterns, and patterns are not trimmed.
        f.tree.set(f.unity, QStringLiteral("unity_build_exclude_filter"), QStringLiteral("special src"));
        QCOMPARE(f.system().countBuildSteps(f.unity, common, 0), 1);
        // " special" with its leading blank matches nothing, but "a" is found in a.c and in
        // special.c. Those two and the unity file make 3; src/b.c, now joined, adds no step.
        f.tree.set(f.unity, QStringLiteral("unity_build_exclude_filter"), QStringLiteral(" special;a"));
        QCOMPARE(f.system().countBuildSteps(f.unity, common, 0), 3);
    }

    void linkInputs_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("inputsFile");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("log");

        const QStringList projectFiles{"main.o", "unity.o", "special.o", "b.o", "c.o", "s.o"};
        // The link order wins over both the inputs file and the tree order, so c.o precedes
        // main.o. nothere.c and the empty entry are dropped, and util.h, though a file of the
        // project, has no object to offer.
        QTest::newRow("the order over the inputs file, unknown names dropped")
            << "c.c;nothere.c;;main.c;util.h" << "inputs.txt" << 0 << true << QStringList{"c.o", "main.o"}
            << QStringList{};
        // The lines are taken almost as they stand: the carriage return of "one.o\r\n" goes, the
        // blanks around two.o stay, the empty line remains as an empty input, and last.o counts
        // without a line end.
        QTest::newRow("the inputs file, named relative to the project")
            << "" << "inputs.txt" << 0 << true << QStringList{"one.o", "", " two.o ", "last.o"} << QStringList{};
        QTest::newRow("the inputs file, named with a macro")
            << "" << "$(ProjectDir)/inputs.txt" << 0 << true << QStringList{"one.o", "", " two.o ", "last.o"}
            << QStringList{};
        // A failure returns false, leaves the inputs empty and does not fall back to the project's
        // files. The message is written between a begin and an end line, so the group in the log
        // is closed on this path too.
        QTest::newRow("an inputs file that cannot be read")
            << "" << "missing.txt" << 0 << false << QStringList{}
            << QStringList{"begin Opening Input File [Common] 0 App",
                           "error Failed to open the inputs file missing.txt", "end [Common] App"};
        QTest::newRow("an inputs file of mode 0")
            << "" << "closed.txt" << 0 << false << QStringList{}
            << QStringList{"begin Opening Input File [Common] 0 App",
                           "error Failed to open the inputs file closed.txt: Permission denied", "end [Common] App"};
        // The macro expands to App, the name of a directory that the test creates inside the
        // project directory. The message quotes the expanded name.
        QTest::newRow("a directory at the inputs file's path")
            << "" << "$(ProjectName)" << 0 << false << QStringList{}
            << QStringList{"begin Opening Input File [Common] 0 App",
                           "error Failed to open the inputs file App: not a regular file", "end [Common] App"};
        QTest::newRow("the project's files") << "" << "" << 0 << true << projectFiles << QStringList{};
        // Here the switch for unity builds arrives as a bit in the build flags, while
        // collectObjectFiles takes it as a bool; the effect on the list is the same.
        QTest::newRow("the project's files, unity builds off")
            << "" << "" << int(BuildFlag::NoUnityBuild) << true
            << QStringList{"main.o", "a.o", "special.o", "b.o", "c.o", "s.o"} << QStringList{};
    }

    void linkInputs()
    {
        QFETCH(QString, order);
        QFETCH(QString, inputsFile);
        QFETCH(int, flags);
        QFETCH(bool, result);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, log);
        const bool closedByMode = inputsFile == QLatin1String("closed.txt");
        // Mode 0 stops only a process that file permissions bind; the superuser can open such a
        // file all the same. This row alone depends on that.
        if (closedByMode)
            RUN_BOUND_BY_PERMISSIONS();

        LinkFixture f;
        // No line end after the last input; an empty line gives an empty input.
        QVERIFY(writeBytes(f.directory.filePath(QStringLiteral("inputs.txt")), "one.o\r\n\n two.o \nlast.o"));
        if (closedByMode) {
            const QString closed = f.directory.filePath(inputsFile);
            // The content is written before the permissions are taken away, since afterwards the
            // file could not be opened for writing.
            QVERIFY(writeBytes(closed, "one.o\n"));
            QVERIFY(QFile::setPermissions(closed, QFileDevice::Permissions()));
        }
        // Made for every row but used only by the one whose inputs file name expands to App.
        QVERIFY(QDir(f.directory.path()).mkdir(QStringLiteral("App")));
        // Both properties are set in every row, also to an empty value. An empty order lets the
        // inputs file decide, and if that is empty too, the project's own files are used.
        f.set(QStringLiteral("inputs_order"), order);
        f.set(QStringLiteral("inputs_file"), inputsFile);
        RecordingBuilder builder;
        QStringList inputs;
        QCOMPARE(f.system().collectLinkInputs(f.app, common, &builder, flags, inputs), result);
        QCOMPARE(inputs, expected);
        QCOMPARE(builder.log, log);
    }

    // What an export lists under a project's rule: the link inputs, named as
    // the link names them, appended to what the list holds.
    void inputFiles_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("unityOff");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("inputsFile");
        QTest::addColumn<QStringList>("expected"); // "@" for the project's directory

        QTest::newRow("a project's object files") << "App" << false << false << "" << ""
                                                  << QStringList{"main.o", "unity.o", "special.o", "b.o", "c.o", "s.o"};
        QTest::newRow("unity builds off") << "App" << false << true << "" << ""
                                          << QStringList{"main.o", "a.o", "special.o", "b.o", "c.o", "s.o"};
        QTest::newRow("in the project's directory")
            << "App" << true << false << "" << ""
            << QStringList{"@/main.o", "@/unity.o", "@/special.o", "@/b.o", "@/c.o", "@/s.o"};
        QTest::newRow("the link order") << "App" << false << false << "c.c;main.c" << ""
                                        << QStringList{"c.o", "main.o"};
        // one.o is put under the project directory because absolute names are asked for;
        // /abs/two.o is absolute already and must not get the prefix.
        QTest::newRow("the inputs file's names, absolute ones kept")
            << "App" << true << false << "" << "listed.txt" << QStringList{"@/one.o", "/abs/two.o"};
        // This call has no builder to report to and no result to return, so a failure shows only
        // as a list left as it was.
        QTest::newRow("an inputs file that cannot be read gives nothing")
            << "App" << false << false << "" << "missing.txt" << QStringList{};
        QTest::newRow("a file consumes nothing here") << "main.c" << false << false << "" << "" << QStringList{};
        QTest::newRow("no element") << "" << true << false << "" << "" << QStringList{};
    }

    void inputFiles()
    {
        QFETCH(QString, element);
        QFETCH(bool, absolute);
        QFETCH(bool, unityOff);
        QFETCH(QString, order);
        QFETCH(QString, inputsFile);
        QFETCH(QStringList, expected);

        LinkFixture f;
        QVERIFY(writeBytes(f.directory.filePath(QStringLiteral("listed.txt")), "one.o\n/abs/two.o\n"));
        f.set(QStringLiteral("inputs_order"), order);
        f.set(QStringLiteral("inputs_file"), inputsFile);
        // An empty name stands for a null element, App for the project itself, and any other name
        // is looked up among the project's files.
        ProjectElement *target = element.isEmpty()      ? nullptr
                                 : element == "App"     ? f.app
                                                        : f.tree.system.findFileByName(f.app, element);
        // A failed lookup would also give a null pointer, and the row for main.c would then pass
        // for the wrong reason, as the one without an element.
        QVERIFY(element.isEmpty() || target);
        // Called through the base class reference, so the test covers the interface's entry point
        // and not only the concrete class.
        ProjectSystem &system = f.system();
        QStringList files{QStringLiteral("first")};
        system.inputFiles(target, common, absolute, unityOff, files);
        expected.replaceInStrings(QStringLiteral("@"), f.directory.path());
        QCOMPARE(files, QStringList{"first"} + expected);
    }

    // These are source names, the form in which inputs_order expects its entries, and not object
    // names: src/b.c keeps its directory although its object is b.o. The unity file stands for the
    // files it joins, so unity.c gives way to a.c when unity builds are off. Headers, text files
    // and excluded files are not offered.
    void linkInputFileNames()
    {
        LinkFixture f;
        QStringList names;
        f.system().linkInputFileNames(f.app->firstChildElement(), common, false, names);
        QCOMPARE(names, (QStringList{"main.c", "unity.c", "special.c", "src/b.c", "c.c", "s.s"}));
        names.clear();
        f.system().linkInputFileNames(f.app->firstChildElement(), common, true, names);
        QCOMPARE(names, (QStringList{"main.c", "a.c", "special.c", "src/b.c", "c.c", "s.s"}));
    }

    void additionalLinkerInputs_data()
    {
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("Common") << "Common" << QStringList{"libcore_a.a", "App.o", "extra dir/x.o"};
        // App_debug.a is added for Debug only, between the input common to both configurations and
        // the project's own entries, so the position counts as well as the presence.
        QTest::newRow("Debug") << "Debug" << QStringList{"libcore_a.a", "App_debug.a", "App.o", "extra dir/x.o"};
    }

    void additionalLinkerInputs()
    {
        QFETCH(QString, configuration);
        QFETCH(QStringList, expected);

        LinkFixture f;
        f.set(QStringLiteral("property_groups_file_path"), dataDir + "/groups/groups.xml");
        // Expands to App.o and "extra dir/x.o": the empty parts are dropped, and the blank inside
        // a path does not split it.
        f.set(QStringLiteral("linker_additional_files"), QStringLiteral("$(ProjectName).o;;extra dir/x.o;"));
        QCOMPARE(f.system().additionalLinkerInputs(f.app, configuration), expected);
    }

    // Which properties are listed depends on the element's kind, on the type of its project and,
    // for a file, on its language. Most checks look for chosen keys, so new properties can be
    // added without breaking them; the staged file is compared with its full list.
    void elementPropertyValues()
    {
        LinkFixture f;
        StandardProjectSystem &system = f.system();
        ProjectElement *staging = f.tree.project(QStringLiteral("Stage"), QStringLiteral("Staging"));
        ProjectElement *staged = f.tree.file(staging, QStringLiteral("data.c"));
        ProjectElement *mainFile = f.app->firstChildElement();
        // Skips children of other kinds. The loop ends because the fixture puts files directly
        // under App.
        while (mainFile->kind() != ProjectElement::File)
            mainFile = mainFile->nextSiblingElement();

        // The solution lists build and staging properties side by side, whereas the Executable
        // project below must not list stage_command.
        const QStringList solutionKeys = keysOf(*system.elementPropertyValues(f.tree.solution, common));
        QVERIFY(solutionKeys.contains(QStringLiteral("file_codec")));
        QVERIFY(solutionKeys.contains(QStringLiteral("build_output_file_name")));
        QVERIFY(solutionKeys.contains(QStringLiteral("stage_command")));

        const QStringList projectKeys = keysOf(*system.elementPropertyValues(f.app, common));
        for (const char *key : {"build_exclude_from_build", "build_always_rebuild", "file_codec",
                                "build_output_file_name", "inputs_file"})
            QVERIFY2(projectKeys.contains(QLatin1String(key)), key);
        QVERIFY(!projectKeys.contains(QStringLiteral("stage_command")));

        const QStringList folderKeys = keysOf(*system.elementPropertyValues(f.unity, common));
        for (const char *key : {"build_intermediate_directory", "unity_build_file_name", "unity_build_exclude_filter",
                                "build_exclude_from_build", "build_always_rebuild", "file_type", "file_codec"})
            QVERIFY2(folderKeys.contains(QLatin1String(key)), key);

        QStringList stagedKeys = keysOf(*system.elementPropertyValues(staged, common));
        // Sorted because only the set of keys is fixed here. A sixth property on a staged file
        // fails the comparison.
        stagedKeys.sort();
        QCOMPARE(stagedKeys, (QStringList{"build_exclude_from_build", "stage_command", "stage_command_wd",
                                          "stage_output_filepath", "stage_set_readonly"}));

        const QStringList fileKeys = keysOf(*system.elementPropertyValues(mainFile, common));
        for (const char *key : {"file_codec", "file_open_with", "file_type", "build_exclude_from_build",
                                "build_always_rebuild", "external_c_compile_command", "build_object_file_name",
                                "c_preprocessor_definitions_c_only"})
            QVERIFY2(fileKeys.contains(QLatin1String(key)), key);
        // main.c is a C file, so it gets the definitions for C only and not those for C++ only.
        QVERIFY(!fileKeys.contains(QStringLiteral("c_preprocessor_definitions_cpp_only")));

        // Without an element the caller still gets a list it can dereference, empty and marked as
        // owned by the viewer.
        QVERIFY(system.elementPropertyValues(nullptr, common)->isEmpty());
        QVERIFY(system.elementPropertyValues(nullptr, common)->isOwnedByViewer());
        // The interface's list of an element is the same.
        QCOMPARE(keysOf(*system.kindPropertyValues(mainFile, common)), fileKeys);
    }

    void propertiesFilter()
    {
        LinkFixture f;
        StandardProjectSystem &system = f.system();
        // Set before the first listing, so that the unfiltered and the filtered list are taken
        // with the same options file. It brings in the warning_level group value that the filter
        // must let through.
        f.set(QStringLiteral("build_generic_options_file_name"), dataDir + "/bin/gcc_warning_options.xml");
        const std::unique_ptr<PropertyValueList> all = system.elementPropertyValues(f.app, common);
        QSet<QString> pages;
        for (const PropertyValue *value : *all)
            pages.insert(value->propertyClass()->page());
        // Proves that the unfiltered list has values on a page the filter will remove and on both
        // pages it will keep; otherwise the checks below could pass without any filtering.
        QVERIFY(pages.contains(QStringLiteral("Code")));
        QVERIFY(pages.contains(QStringLiteral("Assembler")));
        QVERIFY(pages.contains(QStringLiteral("Debug")));

        // Page names separated by semicolons; the empty parts select nothing.
        f.set(QStringLiteral("properties_filter"), QStringLiteral("Assembler;;Debug;"));
        const std::unique_ptr<PropertyValueList> filtered = system.elementPropertyValues(f.app, common);
        int groupValues = 0;
        int listed = 0;
        for (const PropertyValue *value : *filtered) {
            if (dynamic_cast<const PropertyValueGroupValue *>(value)) {
                // Group values are listed whatever the filter says.
                QCOMPARE(value->propertyClass()->name(), QStringLiteral("warning_level"));
                ++groupValues;
                continue;
            }
            const QString page = value->propertyClass()->page();
            QVERIFY2(page == QLatin1String("Assembler") || page == QLatin1String("Debug"), qPrintable(page));
            ++listed;
        }
        QCOMPARE(groupValues, 1);
        QVERIFY(listed > 0);
        // One is taken off for the group value, which listed does not count. With 50 values in
        // all, at most 48 ordinary ones may remain, so at least one was filtered out.
        QVERIFY(listed < all->size() - 1);
    }

    void indexedSourceFiles()
    {
        StandardTree tree;
        ProjectElement *app = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *libA = tree.project(QStringLiteral("LibA"), QStringLiteral("Library"));
        ProjectElement *libB = tree.project(QStringLiteral("LibB"), QStringLiteral("Library"));
        ProjectElement *other = tree.project(QStringLiteral("Other"), QStringLiteral("Library"));
        // The wildcard takes in LibA and LibB but not Other, so other.c must never appear. LibB
        // can be reached twice, directly and through LibA, and its file still has to appear once.
        tree.set(app, QStringLiteral("project_dependencies"), QStringLiteral("Lib*"));
        tree.set(libA, QStringLiteral("project_dependencies"), QStringLiteral("LibB"));
        tree.file(app, QStringLiteral("main.c"));
        tree.file(app, QStringLiteral("main.h"));
        tree.file(libB, QStringLiteral("b.cpp"));
        tree.file(libA, QStringLiteral("a.s"));
        tree.file(other, QStringLiteral("other.c"));
        tree.system.refreshSolution();
        // Depth first: App, LibA, LibB (through LibA), each project once.
        QCOMPARE(namesOf(tree.system.indexedSourceFiles(app, common)), (QStringList{"main.c", "a.s", "b.cpp"}));
        // Dependencies are followed in one direction only: starting at LibB does not bring in the
        // projects that depend on it.
        QCOMPARE(namesOf(tree.system.indexedSourceFiles(libB, common)), QStringList{"b.cpp"});
        // Only LibA's own file disappears. LibB is still reached, so inhibiting one project does
        // not cut off the others that App depends on.
        tree.set(libA, QStringLiteral("project_inhibit_indexing"), QStringLiteral("Yes"));
        QCOMPARE(namesOf(tree.system.indexedSourceFiles(app, common)), (QStringList{"main.c", "b.cpp"}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(LinkInputsTest)
#include "tst_linkinputs.moc"

// C++ modules and the precompiled header: when the compile steps must be
// ordered, what each step waits for, the files a compile reads besides its
// source, the output kind of headers and the module import walk.

#include "gcctree.h"

#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The configuration that every query in these tests is made for. It also appears in the step name
// that scanDecision() looks for, so the two have to agree.
const QString common = QStringLiteral("Common");

// Keeps the order of the list, which the dependency tests compare as well as the names.
QStringList names(const QList<ProjectElement *> &elements)
{
    QStringList list;
    for (const ProjectElement *element : elements)
        list.append(element->displayName());
    return list;
}

// "name=file" per entry, in name order.
QStringList entries(const GCCProjectSystem::ModuleMapping &mapping)
{
    QStringList list;
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
        list.append(it.key() + QLatin1Char('=') + it.value());
    return list;
}

// Project "P" in /w/P with a.cppm and b.cppm (modules a and b), main.cpp,
// start.s, a folder with the headers one.h and pch.h (marked) and a header
// two.h after it.
struct ModuleTree : GccTree
{
    ProjectElement *app = nullptr;
    ProjectElement *a = nullptr;
    ProjectElement *b = nullptr;
    ProjectElement *main = nullptr;
    ProjectElement *start = nullptr;
    ProjectElement *one = nullptr;
    ProjectElement *header = nullptr;
    ProjectElement *two = nullptr;

    // The settings are "name=value" strings for the project. They are passed on when it is
    // created, before its files are added.
    explicit ModuleTree(const QStringList &settings = QStringList())
    {
        // Set at the solution, above the project, so that the settings given for the project can
        // still differ from them.
        setAll(solution, plainCompileSettings);
        app = executable(QStringLiteral("P"), settings);
        a = file(app, QStringLiteral("a.cppm"));
        b = file(app, QStringLiteral("b.cppm"));
        main = file(app, QStringLiteral("main.cpp"));
        start = file(app, QStringLiteral("start.s"));
        // The folder is added before two.h, and one.h before pch.h. firstMarkedHeaderWins()
        // depends on this order.
        ProjectElement *headers = add(app, QStringLiteral("folder"), QStringLiteral("Headers"));
        one = file(headers, QStringLiteral("one.h"));
        header = file(headers, QStringLiteral("pch.h"));
        two = file(app, QStringLiteral("two.h"));
        set(header, QStringLiteral("gcc_precompiled_header"), QStringLiteral("Yes"));
        // The two maps are filled by hand with what a scan would have found, so the tests need no
        // scanner. A file without an entry in the name map, such as main.cpp, counts as no module.
        system->moduleNameMap().insert(a, QStringLiteral("a"));
        system->moduleNameMap().insert(b, QStringLiteral("b"));
        // main.cpp imports b and then a, and b imports a. Since b before a is neither name order
        // nor tree order, a result in this order shows that the order of the imports was kept.
        system->moduleRequirementMap().insert(main, {b, a});
        system->moduleRequirementMap().insert(b, {a});
    }
};

} // namespace


// Each test builds a tree of its own, so settings and map entries changed in one do not reach the
// next.
class tst_Modules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanDecision_data();
    void scanDecision();
    void moduleDependencies_data();
    void moduleDependencies();
    void elementDisplayName();
    void outputDependencies();
    void forcedIncludes_data();
    void forcedIncludes();
    void headerOutputKind_data();
    void headerOutputKind();
    void firstMarkedHeaderWins();
    void isModuleUnit_data();
    void isModuleUnit();
    void moduleMappings();
    void importCycle();
    void longImportChain();
    void moduleOutputFileName_data();
    void moduleOutputFileName();
    void objectSuffix_data();
    void objectSuffix();
};

// The ordered column is the return value of the scan call, the scanned column says whether a
// scanner was really tried. They differ in the first row: the precompiled header forces an order
// by itself, and its setting takes precedence over modules.
void tst_Modules::scanDecision_data()
{
    QTest::addColumn<QString>("precompiledHeader");
    QTest::addColumn<QString>("modules");
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<bool>("scanned");

    QTest::newRow("precompiled header, no scan") << "Yes" << "Yes" << true << false;
    QTest::newRow("modules are scanned") << "No" << "Yes" << true << true;
    QTest::newRow("neither") << "No" << "No" << false << false;
    QTest::newRow("an empty setting is no yes") << "" << "" << false << false;
}

void tst_Modules::scanDecision()
{
    QFETCH(QString, precompiledHeader);
    QFETCH(QString, modules);
    QFETCH(bool, ordered);
    QFETCH(bool, scanned);

    ModuleTree tree({"gcc_enable_precompiled_header=" + precompiledHeader, "gcc_enable_modules=" + modules});
    // The scan writes its database into the project's intermediate directory.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The tree's usual project directory /w/P is only a name, so it is replaced by a directory
    // that can be written to.
    tree.set(tree.app, QStringLiteral("project_directory"), directory.path());
    RecordingBuilder builder;
    QCOMPARE(tree.system->scanModuleDependencies(tree.app, common, 0, &builder), ordered);
    // No scanner is installed here: a scan that ran says so in a step.
    QCOMPARE(builder.log.contains(QStringLiteral("begin Dependency Detection Error [Common] 0 P")), scanned);
    // Without a scan nothing at all may be logged, not merely no scan error.
    if (!scanned)
        QCOMPARE(builder.log, QStringList());
}

// With the precompiled header enabled, main.cpp waits for that header instead of for its imports.
// The header's own list is empty, as it would otherwise wait for itself.
void tst_Modules::moduleDependencies_data()
{
    QTest::addColumn<QString>("precompiledHeader");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("imports in scan order") << "No" << "main.cpp" << QStringList{"b.cppm", "a.cppm"};
    QTest::newRow("no imports") << "No" << "a.cppm" << QStringList{};
    QTest::newRow("only the precompiled header") << "Yes" << "main.cpp" << QStringList{"pch.h"};
    QTest::newRow("the header waits for its imports only") << "Yes" << "pch.h" << QStringList{};
}

void tst_Modules::moduleDependencies()
{
    QFETCH(QString, precompiledHeader);
    QFETCH(QString, file);
    QFETCH(QStringList, expected);

    ModuleTree tree({"gcc_enable_precompiled_header=" + precompiledHeader});
    // Any name other than these two selects main.cpp, so a new row for another file needs a branch
    // here.
    ProjectElement *element = file == QLatin1String("pch.h") ? tree.header : file == QLatin1String("a.cppm") ? tree.a
                                                                                                           : tree.main;
    QCOMPARE(names(tree.system->moduleDependencies(element, common)), expected);
}

// A file with an entry in the module name map is shown by its module name, a file without one by
// its file name.
void tst_Modules::elementDisplayName()
{
    ModuleTree tree;
    QCOMPARE(tree.system->elementDisplayName(tree.a), QStringLiteral("a"));
    QCOMPARE(tree.system->elementDisplayName(tree.main), QStringLiteral("main.cpp"));
}

// The object path passed in is relative, but the interface files come back as absolute paths below
// the project directory, in the order of the imports: b first, then a.
void tst_Modules::outputDependencies()
{
    ModuleTree tree;
    RecordingBuilder builder;
    // No dependency file has been written: the module interfaces alone.
    QCOMPARE(tree.system->outputDependencies(tree.main, common, QStringLiteral("obj/main.o"), &builder),
             (QStringList{"/w/P/obj/b.gcm", "/w/P/obj/a.gcm"}));
}

// The configured include file is listed in all cases, while the precompiled header comes after it
// only for a C++ compile. Assembly does not use it, and the header must not depend on itself.
void tst_Modules::forcedIncludes_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("file");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("c++ file") << "Yes" << "main.cpp" << OutputKind::CompileCpp
                              << QStringList{"/w/P/force.h", "pch.h"};
    QTest::newRow("assembly file") << "Yes" << "start.s" << OutputKind::Assemble << QStringList{"/w/P/force.h"};
    QTest::newRow("the header itself") << "Yes" << "pch.h" << OutputKind::CompileCpp
                                       << QStringList{"/w/P/force.h"};
    QTest::newRow("disabled") << "No" << "main.cpp" << OutputKind::CompileCpp << QStringList{"/w/P/force.h"};
}

void tst_Modules::forcedIncludes()
{
    QFETCH(QString, enabled);
    QFETCH(QString, file);
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, expected);

    ModuleTree tree({"gcc_enable_precompiled_header=" + enabled, "c_include_files=/w/P/force.h"});
    ProjectElement *element = file == QLatin1String("pch.h")     ? tree.header
                              : file == QLatin1String("start.s") ? tree.start
                                                                 : tree.main;
    // The call appends to this list, so it has to start empty for the comparison to hold.
    QStringList files;
    tree.system->addForcedIncludeDependencies(element, common, kind, files);
    QCOMPARE(files, expected);
}

// A header normally has no output of its own. Only the marked one is compiled, as C or C++
// depending on the project, and only while the feature is on.
void tst_Modules::headerOutputKind_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("cppProject");
    QTest::addColumn<QString>("file");
    QTest::addColumn<OutputKind>("expected");

    QTest::newRow("c project") << "Yes" << "No" << "pch.h" << OutputKind::CompileC;
    QTest::newRow("c++ project") << "Yes" << "Yes" << "pch.h" << OutputKind::CompileCpp;
    // An empty setting counts as enabled here, whereas scanDecision_data() expects the same empty
    // setting not to cause an ordered build. The two readings have to be kept apart.
    QTest::newRow("empty setting enables") << "" << "No" << "pch.h" << OutputKind::CompileC;
    QTest::newRow("another header") << "Yes" << "No" << "one.h" << OutputKind::None;
    QTest::newRow("a header after it") << "Yes" << "Yes" << "two.h" << OutputKind::None;
    QTest::newRow("disabled") << "No" << "Yes" << "pch.h" << OutputKind::None;
}

void tst_Modules::headerOutputKind()
{
    QFETCH(QString, enabled);
    QFETCH(QString, cppProject);
    QFETCH(QString, file);
    QFETCH(OutputKind, expected);

    ModuleTree tree({"gcc_enable_precompiled_header=" + enabled, "is_cpp_project=" + cppProject});
    ProjectElement *element = file == QLatin1String("pch.h")   ? tree.header
                              : file == QLatin1String("one.h") ? tree.one
                                                               : tree.two;
    QCOMPARE(tree.system->headerOutputKind(element, common), expected);
    // The general query must give the same answer as the one for headers, including None for
    // headers that are not compiled.
    QCOMPARE(tree.system->buildOutputKind(element, common), expected);
}

// The walk goes through the tree in order and enters a folder before it moves on to the folder's
// next sibling. So pch.h in the folder wins over the marked two.h after it, and one.h wins as soon
// as it is marked too.
void tst_Modules::firstMarkedHeaderWins()
{
    ModuleTree tree({"gcc_enable_precompiled_header=Yes"});
    // Marked too, but after the folder that holds pch.h; and a marked
    // header nested deeper before it in the walk.
    tree.set(tree.two, QStringLiteral("gcc_precompiled_header"), QStringLiteral("Yes"));
    QCOMPARE(tree.system->findPrecompiledHeader(tree.app, common), tree.header);
    tree.set(tree.one, QStringLiteral("gcc_precompiled_header"), QStringLiteral("Yes"));
    QCOMPARE(tree.system->findPrecompiledHeader(tree.app, common), tree.one);
    QString fileName;
    // Starting from a source file, the search covers the whole project, and the name of the header
    // is returned through the last argument.
    QCOMPARE(tree.system->precompiledHeaderOf(tree.main, common, fileName), tree.one);
    QCOMPARE(fileName, QStringLiteral("one.h"));
    // A search below a file that is not marked finds nothing of its siblings.
    QCOMPARE(tree.system->findPrecompiledHeader(tree.main, common), nullptr);
}

// Detect relies on the module name map, where a.cppm is entered and main.cpp is not. Yes and No
// decide regardless of the map, as the last two rows show.
void tst_Modules::isModuleUnit_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("scanned");
    QTest::addColumn<bool>("expected");

    QTest::newRow("detect, scanned") << "Detect" << true << true;
    QTest::newRow("detect, not scanned") << "Detect" << false << false;
    QTest::newRow("yes") << "Yes" << false << true;
    QTest::newRow("no, scanned") << "No" << true << false;
}

void tst_Modules::isModuleUnit()
{
    QFETCH(QString, value);
    QFETCH(bool, scanned);
    QFETCH(bool, expected);

    ModuleTree tree({"is_cpp_module=" + value});
    QCOMPARE(tree.system->isModuleUnit(scanned ? tree.a : tree.main, common), expected);
}

// The configured list adds std, but its entry for a is overridden by the file in the project, so a
// maps to obj/a.o and not to /elsewhere/a.o.
void tst_Modules::moduleMappings()
{
    ModuleTree tree({"gcc_additional_modules=std=/lib/std.o;a=/elsewhere/a.o"});
    // Once main.cpp has a module name it is part of the mapping itself, with the object name
    // passed to the call.
    tree.system->moduleNameMap().insert(tree.main, QStringLiteral("app"));
    GCCProjectSystem::ModuleMapping mapping;
    tree.system->moduleMappings(tree.main, common, QStringLiteral("obj/main.o"), mapping);
    QCOMPARE(entries(mapping), (QStringList{"a=obj/a.o", "app=obj/main.o", "b=obj/b.o", "std=/lib/std.o"}));
}

// With this entry a imports b and b imports a. The walk has to stop at files it has already
// visited and list each module once, whether it starts outside the cycle or on it. main.cpp has no
// module name here and is not listed.
void tst_Modules::importCycle()
{
    ModuleTree tree;
    tree.system->moduleRequirementMap().insert(tree.a, {tree.b});
    GCCProjectSystem::ModuleMapping mapping;
    tree.system->moduleMappings(tree.main, common, QStringLiteral("obj/main.o"), mapping);
    QCOMPARE(entries(mapping), (QStringList{"a=obj/a.o", "b=obj/b.o"}));
    // Cleared so that the second result cannot be completed by entries left from the first.
    mapping.clear();
    tree.system->moduleMappings(tree.a, common, QStringLiteral("obj/a.o"), mapping);
    QCOMPARE(entries(mapping), (QStringList{"a=obj/a.o", "b=obj/b.o"}));
}

// Ten thousand files, each importing the next, so a walk that calls itself for every import would
// nest ten thousand levels deep and could exhaust the stack.
void tst_Modules::longImportChain()
{
    constexpr int length = 10000;
    GccTree tree;
    tree.setAll(tree.solution, plainCompileSettings);
    ProjectElement *project = tree.executable(QStringLiteral("P"));
    QList<ProjectElement *> files;
    for (int i = 0; i < length; ++i) {
        files.append(tree.file(project, QStringLiteral("m%1.cppm").arg(i)));
        tree.system->moduleNameMap().insert(files.last(), QStringLiteral("m%1").arg(i));
    }
    // The last file gets no import, which ends the chain.
    for (int i = 0; i + 1 < length; ++i)
        tree.system->moduleRequirementMap().insert(files.at(i), {files.at(i + 1)});
    QElapsedTimer timer;
    // Started after the tree is built, so the limit below measures the walk. A walk that searched
    // everything again for each file would do on the order of 100 million steps.
    timer.start();
    GCCProjectSystem::ModuleMapping mapping;
    tree.system->moduleMappings(files.first(), common, QStringLiteral("obj/m0.o"), mapping);
    QCOMPARE(mapping.size(), length);
    // m9999 is reached only through all 9999 imports before it, so finding it shows that indirect
    // imports are followed to the end.
    QCOMPARE(mapping.value(QStringLiteral("m9999")), QStringLiteral("obj/m9999.o"));
    QCOMPARE(mapping.value(QStringLiteral("m0")), QStringLiteral("obj/m0.o"));
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

// The interface file takes the place of the object file's .o ending. The .o inside the directory
// name obj.out is left alone, and a name with another ending gets .gcm added: obj/a.bc becomes
// obj/a.bc.gcm.
void tst_Modules::moduleOutputFileName_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "obj/$(InputName).o" << "/w/P/obj/a.gcm";
    QTest::newRow("dot-o in a directory name") << "obj.out/$(InputName).o" << "/w/P/obj.out/a.gcm";
    QTest::newRow("no dot-o") << "obj/$(InputName).bc" << "/w/P/obj/a.bc.gcm";
}

void tst_Modules::moduleOutputFileName()
{
    QFETCH(QString, objectName);
    QFETCH(QString, expected);

    ModuleTree tree({"build_object_file_name=" + objectName});
    QCOMPARE(tree.system->moduleOutputFileName(tree.a, common), expected);
}

// At most one .o is removed, only at the very end and only in lower case; otherwise the new suffix
// is added. So a.o.o becomes a.o.pcm, and an empty path becomes the suffix alone.
void tst_Modules::objectSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trailing") << "obj/a.o" << "obj/a.pcm";
    QTest::newRow("directory name kept") << "obj.out/a.o" << "obj.out/a.pcm";
    QTest::newRow("appended") << "main.bc" << "main.bc.pcm";
    QTest::newRow("capital O is no object suffix") << "a.O" << "a.O.pcm";
    QTest::newRow("only the last") << "a.o.o" << "a.o.pcm";
    QTest::newRow("empty") << "" << ".pcm";
}

void tst_Modules::objectSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // A free function that works on the text alone, so no project tree is needed.
    QCOMPARE(withObjectSuffixReplaced(path, QStringLiteral(".pcm")), expected);
}

QTEST_GUILESS_MAIN(tst_Modules)
#include "tst_modules.moc"

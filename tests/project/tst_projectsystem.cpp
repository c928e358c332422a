// The project system base: its state after construction, its signals, the
// answers of the operations it implements itself, the build-state flags,
// derived files, registration of definitions, the build runner's file
// writing, and a clean destruction with a solution and a change log open.

#include "recordingbuilder.h"
#include "solutiontreefixture.h"

#include "project/builder.h"

#include <QFile>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QTest>
#include <QMetaObject>

namespace {

// A derived system the way the chain builds them: its own definition
// registered after the base constructor, a platform default of its own.
class DerivedProjectSystem : public MinimalProjectSystem
{
public:
    // The base constructor has finished before this body runs, so both calls act on a table that
    // is already filled: one adds a second definition under the name filter, the other changes the
    // default of the existing Platform definition in place.
    explicit DerivedProjectSystem(MacroTable *macros)
        : MinimalProjectSystem(macros, {QStringLiteral("C")}, {QStringLiteral("Executable")},
                               QStringLiteral("$(StudioDir)/targets/t.xml"))
    {
        // Only a raw pointer is registered; ownership stays with m_filter. The member is ready
        // although it is declared last, because member initialisers run before the constructor
        // body.
        addPropertyClass(m_filter.get());
        builtin(BuiltinProperty::Platform)->setDefaultValue(QStringLiteral("ARM"));
    }

    // Returned for whatever element and configuration is asked about, so a test can flip the
    // answer of canCompile() without building a project tree.
    bool buildItem = false;
    bool isBuildItem(ProjectElement *, const QString &) override { return buildItem; }
    // The one path given for any element, configuration and index. It may be empty, which
    // outputFilePaths() uses.
    QString output;
    QString outputFilePath(ProjectElement *, const QString &, int) override { return output; }

    std::unique_ptr<PropertyClass> m_filter = testDefinition(QStringLiteral("filter"), PropertyClass::String);
};

} // namespace

// Qt Test calls the private slots in declaration order and runs a slot once per row of its _data
// function. Each test builds its own macro table and system, so none depends on what an earlier
// one left behind.
class TestProjectSystemBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateAfterConstruction();
    void metaObject();
    void baseAnswers();
    void buildState();
    void outputFilePaths_data();
    void outputFilePaths();
    void templatesFiles();
    void registration();
    void intermediateFilePath_data();
    void intermediateFilePath();
    void writeTextFile();
    void writeTextFileFailures();
    void destructionWithOpenSolution();
};

void TestProjectSystemBase::stateAfterConstruction()
{
    // Declared before the system because the system keeps this pointer, as the macros() comparison
    // below shows. Reversing the two declarations would destroy the table first.
    MacroTable macros;
    TestProjectSystem system(&macros, {}, {}, QStringLiteral("$(StudioDir)/t.xml"));
    QVERIFY(!system.solution());
    QVERIFY(!system.trackChanges());
    QVERIFY(!system.building());
    QVERIFY(!system.isBuildCancelled());
    QVERIFY(!system.isBuildFailed());
    QVERIFY(system.propertyChangeLog().isEmpty());
    QVERIFY(system.projectNames().isEmpty());
    QVERIFY(system.solutionElements().isEmpty());
    // The path comes back exactly as given, macro included. Expansion is left to
    // projectTemplatesFiles().
    QCOMPARE(system.templatesFiles(), QStringLiteral("$(StudioDir)/t.xml"));
    QCOMPARE(system.macros(), &macros);
    QCOMPARE(system.platformProperty()->defaultValue(), QStringLiteral("ARM"));
}

// Pins the exact set and order of methods that ProjectSystem itself adds to the meta-object. A new
// slot, invokable method or signal fails this test until the list below is adapted.
void TestProjectSystemBase::metaObject()
{
    const QMetaObject &meta = ProjectSystem::staticMetaObject;
    QCOMPARE(QString::fromLatin1(meta.className()), QStringLiteral("ProjectSystem"));
    QStringList signatures;
    // Starting at methodOffset() skips what is inherited from QObject, such as destroyed() and
    // deleteLater().
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QCOMPARE(meta.method(i).methodType(), QMetaMethod::Signal);
        signatures.append(QString::fromLatin1(meta.method(i).methodSignature()));
    }
    // Signatures are in moc's normalised form: a parameter declared as a const reference to
    // QString reads QString, while the const of a pointed-to PropertyClass stays. The list
    // comparison also checks the order.
    QCOMPARE(signatures, (QStringList{"solutionLoaded()", "fileSaved(Path)",
                                      "configurationsChanged(ProjectElement*)", "projectChanged(ProjectElement*)",
                                      "propertyChanged(ProjectElement*,QString,const PropertyClass*)",
                                      "propertyReverted(ProjectElement*,QString,const PropertyClass*)"}));
}

// Asks each operation that has an answer in the base itself. Most answers are empty, false or
// zero; the later checks cover names, platform and target, which give real values.
void TestProjectSystemBase::baseAnswers()
{
    SolutionTree tree;
    TestProjectSystem &system = tree.system;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    const QString c = QStringLiteral("Debug");
    QVERIFY(system.sourceFiles(project, c).isEmpty());
    QVERIFY(system.libraryFileExtension(project, c).isEmpty());
    QVERIFY(system.executableFileExtension(project, c).isEmpty());
    QCOMPARE(system.findPropertyClass(project, QStringLiteral("macros")), system.macrosProperty());
    QVERIFY(!system.findPropertyClass(project, QStringLiteral("no_such_key")));
    QCOMPARE(system.upgradeValue(QStringLiteral("$(StudioDir)/zom")), QStringLiteral("$(StudioDir)/zom"));
    QVERIFY(system.preprocessFile(project, c, 0, QStringLiteral("o.i"), nullptr).isEmpty());
    QVERIFY(system.preprocessorArguments(project, c).isEmpty());
    QVERIFY(system.compilerArguments(project, c).isEmpty());
    QVERIFY(!system.canCheckSyntax(project, c));
    QVERIFY(!system.canAnalyze(project, c));
    QVERIFY(system.reservedText(project, c).isEmpty());
    QVERIFY(!system.reservedFlag(project, c));
    QCOMPARE(system.reservedValue(), 0);
    QVERIFY(!system.scanModuleDependencies(project, c, 0, nullptr));
    QVERIFY(system.moduleDependencies(project, c).isEmpty());
    QVERIFY(!system.registeredPropertyValues(project, c));
    QCOMPARE(system.elementDisplayName(project), QStringLiteral("P"));
    QVERIFY(system.elementDisplayName(nullptr).isEmpty());
    // A null element is accepted here: with no project to look at, the answer is the definition's
    // default, ARM.
    QCOMPARE(system.defaultPlatformName(nullptr, c), QStringLiteral("ARM"));
    QCOMPARE(system.platformName(nullptr, c), QStringLiteral("ARM"));
    QCOMPARE(system.targetCode(project, c), 8);
    // Stored in Common but asked for in Debug below, so the check covers the fallback from a named
    // configuration to Common as well as the override of the ARM default.
    tree.set(project, QStringLiteral("Common"), QStringLiteral("Platform"), QStringLiteral("Other"));
    QCOMPARE(system.platformName(project, c), QStringLiteral("Other"));
    system.upgradeProject(project); // changes nothing in the base
    system.applyProjectTarget(project, 8);
    // The Platform value set above is one of the two attributes. An unchanged count shows that
    // neither upgradeProject() nor applyProjectTarget() wrote into Common.
    QCOMPARE(project->configuration(QStringLiteral("Common"))->attributes().size(), std::size_t(2));

    MacroTable macros;
    DerivedProjectSystem derived(&macros);
    derived.buildItem = true;
    // The null element reaches only the overridden isBuildItem(), which ignores it. Thus
    // canCompile() follows the flag: true first, false after the flip.
    QVERIFY(derived.canCompile(nullptr, c));
    derived.buildItem = false;
    QVERIFY(!derived.canCompile(nullptr, c));
}

// Both flags can be set without a build running. They are independent of each other, and one
// resetBuildState() clears the two together.
void TestProjectSystemBase::buildState()
{
    MacroTable macros;
    TestProjectSystem system(&macros);
    system.cancelBuild();
    system.setBuildFailed();
    QVERIFY(system.isBuildCancelled());
    QVERIFY(system.isBuildFailed());
    system.resetBuildState();
    QVERIFY(!system.isBuildCancelled());
    QVERIFY(!system.isBuildFailed());
}

void TestProjectSystemBase::outputFilePaths_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("path") << "out/app.elf";
    // An empty path still has to come back as one empty entry; a list without entries would fail
    // the comparison.
    QTest::newRow("empty path") << "";
}

void TestProjectSystemBase::outputFilePaths()
{
    QFETCH(QString, output);
    MacroTable macros;
    DerivedProjectSystem system(&macros);
    system.output = output;
    // The old entry shows that the list is replaced, not appended to: with out/app.elf the result
    // is that single path, without stale in front.
    QStringList paths{QStringLiteral("stale")};
    system.outputFilePaths(nullptr, QStringLiteral("Debug"), paths);
    QCOMPARE(paths, QStringList{output});
}

void TestProjectSystemBase::templatesFiles()
{
    MacroTable macros;
    // Needed only for the expanded form: $(StudioDir)/targets/t.xml becomes
    // /opt/studio/targets/t.xml, while templatesFiles() still returns the macro.
    macros.setSystemMacro(QStringLiteral("StudioDir"), QStringLiteral("/opt/studio"));
    DerivedProjectSystem system(&macros);
    QCOMPARE(system.templatesFiles(), QStringLiteral("$(StudioDir)/targets/t.xml"));
    QCOMPARE(system.projectTemplatesFiles(), QStringLiteral("/opt/studio/targets/t.xml"));
}

void TestProjectSystemBase::registration()
{
    MacroTable macros;
    DerivedProjectSystem system(&macros);
    // The later registration wins; the earlier definitions stay reachable.
    QCOMPARE(system.findPropertyClass(QStringLiteral("filter")), system.m_filter.get());
    // Compared by name rather than by pointer: both accessors must lead to a definition called
    // filter even after m_filter has taken over that key in the look-up.
    QCOMPARE(system.folderFilterProperty()->name(), QStringLiteral("filter"));
    QCOMPARE(system.dynamicFolderFilterProperty()->name(), QStringLiteral("filter"));
    QCOMPARE(system.platformProperty()->defaultValue(), QStringLiteral("ARM"));
    system.addPropertyClass(nullptr); // ignored
    QCOMPARE(system.findPropertyClass(QStringLiteral("filter")), system.m_filter.get());
}

void TestProjectSystemBase::intermediateFilePath_data()
{
    QTest::addColumn<QString>("setting"); // build_intermediate_directory
    QTest::addColumn<QString>("sourceName"); // in src/
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("create");
    QTest::addColumn<QString>("expected"); // below the temporary directory
    // With configuration Debug the setting becomes obj/Debug, is taken relative to the project
    // directory p, and main.c contributes its base name: p/obj/Debug/main.o.
    QTest::newRow("relative, against the project") << "obj/$(Configuration)" << "main.c" << ".o" << 1
                                                   << "p/obj/Debug/main.o";
    QTest::newRow("Debug, nothing created") << "Debug" << "main.c" << ".o" << 0 << "p/Debug/main.o";
    // The @ stands for the temporary directory, whose path is not known while the rows are built.
    // The test replaces it.
    QTest::newRow("absolute") << "@/abs" << "main.c" << ".o" << 1 << "abs/main.o";
    QTest::newRow("empty: the source's directory") << "" << "main.c" << ".o" << 1 << "src/main.o";
    QTest::newRow("no extension: the directory") << "Debug" << "main.c" << "" << 1 << "p/Debug";
    // Only the last suffix is dropped, so main.x.c gives main.x.d and not main.d. Otherwise
    // main.x.c and main.y.c would share one intermediate file.
    QTest::newRow("complete base name") << "Debug" << "main.x.c" << ".d" << 0 << "p/Debug/main.x.d";
}

void TestProjectSystemBase::intermediateFilePath()
{
    QFETCH(QString, setting);
    QFETCH(QString, sourceName);
    QFETCH(QString, extension);
    QFETCH(int, create);
    QFETCH(QString, expected);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString root = directory.path();
    // The solution exists in memory only; s.kwp is never written. The final check relies on the
    // temporary directory being empty at this point.
    SolutionTree tree(root + QStringLiteral("/s.kwp"));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), root + QStringLiteral("/p"));
    const QString source = root + QStringLiteral("/src/") + sourceName;
    ProjectElement *file = tree.system.addFile(project, source);
    setting.replace(QLatin1Char('@'), root);
    tree.set(project, QStringLiteral("Common"), QStringLiteral("build_intermediate_directory"), setting);

    const QString path = tree.system.intermediateFilePath(file, QStringLiteral("Debug"), source, extension, create);
    QCOMPARE(path, root + QLatin1Char('/') + expected);
    // Without an extension the result is the directory itself, otherwise the file's parent is the
    // directory of interest.
    const QString made = extension.isEmpty() ? path : QFileInfo(path).path();
    // With create set the directory must exist afterwards, even src for the empty setting, which
    // nothing else in this test makes.
    QCOMPARE(QFileInfo(made).isDir(), create != 0);
    if (!create)
        QVERIFY(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestProjectSystemBase::writeTextFile()
{
    QTemporaryDir directory;
    // Neither deep nor er exists yet, so the writer has to create the whole chain of directories.
    const QString path = directory.filePath(QStringLiteral("deep/er/list.txt"));
    RecordingBuilder builder;
    QVERIFY(builder.writeTextFile(path, {QStringLiteral("one"), QStringLiteral("zwei \u00fc")}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every line ends with a newline, the last one too, and the text is UTF-8: U+00FC becomes the
    // bytes c3 bc.
    QCOMPARE(file.readAll(), QByteArray("one\nzwei \xc3\xbc\n"));
    QVERIFY(builder.entries(QStringLiteral("error")).isEmpty());
    // An existing file is replaced as a whole.
    QVERIFY(builder.writeTextFile(path, {}));
    // An empty list gives an empty file. It does not mean that there is nothing to do and the old
    // text may stay.
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestProjectSystemBase::writeTextFileFailures()
{
    QTemporaryDir directory;
    // A plain file used as a parent directory makes the creation fail for every user, which denied
    // permissions would not do for root.
    const QString blocker = directory.filePath(QStringLiteral("plain"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    RecordingBuilder builder;
    QVERIFY(!builder.writeTextFile(blocker + QStringLiteral("/x.txt"), {QStringLiteral("a")}));
    // The message names the file, not the directory that could not be made.
    QCOMPARE(builder.entries(QStringLiteral("error")),
             QStringList{QStringLiteral("cannot mkdir ") + blocker + QStringLiteral("/x.txt")});
    // Each failure ends the build exactly once. The log is cleared before the next case so that
    // the counts do not add up.
    QCOMPARE(builder.log.count(QStringLiteral("terminate")), 1);
    // A directory where the file should go.
    builder.log.clear();
    QVERIFY(!builder.writeTextFile(directory.path(), {QStringLiteral("a")}));
    QCOMPARE(builder.entries(QStringLiteral("error")), QStringList{QStringLiteral("cannot open ") + directory.path()});
    QCOMPARE(builder.log.count(QStringLiteral("terminate")), 1);
    // A write that fails is reported, not taken for success.
    builder.log.clear();
    // On Linux this device opens normally and refuses the data with "no space left". Buffered
    // output may show that error only when it is flushed, so success cannot be judged by the open
    // alone.
    QVERIFY(!builder.writeTextFile(QStringLiteral("/dev/full"), {QStringLiteral("a")}));
    QCOMPARE(builder.entries(QStringLiteral("error")), QStringList{QStringLiteral("cannot write /dev/full")});
    QCOMPARE(builder.log.count(QStringLiteral("terminate")), 1);
}

void TestProjectSystemBase::destructionWithOpenSolution()
{
    // Run under the address sanitizer this shows that nothing leaks and that
    // no record outlives its element.
    MacroTable macros;
    // Held by pointer so that the destruction happens at the reset() below, inside the test and
    // while the macro table still exists.
    auto system = std::make_unique<TestProjectSystem>(&macros);
    auto root = system->createElement(QStringLiteral("solution"));
    // Taken before the move, since root is null once the system owns the solution.
    ProjectElement *solution = root.get();
    system->setSolution(std::move(root));
    // Switched on before the edits, so that the log has records pointing at elements when the
    // system goes.
    system->setTrackChanges(true);
    ProjectElement *project = solution->appendChild(system->createElement(QStringLiteral("project")));
    ProjectElement *file = system->addFile(project, QStringLiteral("a.c"));
    system->setPropertyValue(file, system->macrosProperty(), QStringLiteral("Debug"), QStringLiteral("A=1"));
    system->setPropertyValue(project, system->macrosProperty(), QStringLiteral("Common"), QStringLiteral("B=2"));
    system->refreshSolution();
    auto values = system->propertyValues(project, QStringLiteral("Debug"));
    QVERIFY(!values->isEmpty());
    // The value set was made by the system for one of its elements, so it is released before
    // either of them disappears.
    values.reset();
    system.reset();
}

// Supplies a main() with a QCoreApplication and no GUI, so no display is needed. The moc output is
// included afterwards because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProjectSystemBase)
#include "tst_projectsystem.moc"

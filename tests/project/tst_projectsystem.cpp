// The project system base: its state after construction, its signals, the
// answers of the operations it implements itself, the build-state flags,
// derived files, registration of definitions, the build runner's file
// writing, and a clean destruction with a solution and a change log open.

#include "solutiontreefixture.h"

#include "project/builder.h"

#include <QFile>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A derived system the way the chain builds them: its own definition
// registered after the base constructor, a platform default of its own.
class DerivedProjectSystem : public MinimalProjectSystem
{
public:
    explicit DerivedProjectSystem(MacroTable *macros)
        : MinimalProjectSystem(macros, {QStringLiteral("C")}, {QStringLiteral("Executable")},
                               QStringLiteral("$(StudioDir)/targets/t.xml"))
    {
        addPropertyClass(m_filter.get());
        builtin(BuiltinProperty::Platform)->setDefaultValue(QStringLiteral("ARM"));
    }

    bool buildItem = false;
    bool isBuildItem(ProjectElement *, const QString &) override { return buildItem; }
    QString output;
    QString outputFilePath(ProjectElement *, const QString &, int) override { return output; }

    std::unique_ptr<PropertyClass> m_filter = testDefinition(QStringLiteral("filter"), PropertyClass::String);
};

class WritingBuilder : public Builder
{
public:
    QStringList errors;
    int terminated = 0;
    void beginStep(ProjectElement *, const QString &, const QString &, int) override {}
    void endStep(ProjectElement *, const QString &) override {}
    void runCommand(const QString &, const QStringList &, const QString &) override {}
    void addError(const QString &text) override { errors.append(text); }
    void terminateStep() override { ++terminated; }
};

} // namespace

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
    void writeFile();
    void writeFileFailures();
    void destructionWithOpenSolution();
};

void TestProjectSystemBase::stateAfterConstruction()
{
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
    QCOMPARE(system.templatesFiles(), QStringLiteral("$(StudioDir)/t.xml"));
    QCOMPARE(system.macros(), &macros);
    QCOMPARE(system.platformProperty()->defaultValue(), QStringLiteral("ARM"));
}

void TestProjectSystemBase::metaObject()
{
    const QMetaObject &meta = ProjectSystem::staticMetaObject;
    QCOMPARE(QString::fromLatin1(meta.className()), QStringLiteral("ProjectSystem"));
    QStringList signatures;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QCOMPARE(meta.method(i).methodType(), QMetaMethod::Signal);
        signatures.append(QString::fromLatin1(meta.method(i).methodSignature()));
    }
    QCOMPARE(signatures, (QStringList{"solutionLoaded()", "fileSaved(Path)",
                                      "configurationsChanged(ProjectElement*)", "projectChanged(ProjectElement*)",
                                      "propertyChanged(ProjectElement*,QString,const PropertyClass*)",
                                      "propertyReverted(ProjectElement*,QString,const PropertyClass*)"}));
}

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
    QCOMPARE(system.defaultPlatformName(nullptr, c), QStringLiteral("ARM"));
    QCOMPARE(system.platformName(nullptr, c), QStringLiteral("ARM"));
    QCOMPARE(system.targetCode(project, c), 8);
    tree.set(project, QStringLiteral("Common"), QStringLiteral("Platform"), QStringLiteral("Other"));
    QCOMPARE(system.platformName(project, c), QStringLiteral("Other"));
    system.upgradeProject(project); // changes nothing in the base
    system.applyProjectTarget(project, 8);
    QCOMPARE(project->configuration(QStringLiteral("Common"))->attributes().size(), std::size_t(2));

    MacroTable macros;
    DerivedProjectSystem derived(&macros);
    derived.buildItem = true;
    QVERIFY(derived.canCompile(nullptr, c));
    derived.buildItem = false;
    QVERIFY(!derived.canCompile(nullptr, c));
}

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
    QTest::newRow("empty path") << "";
}

void TestProjectSystemBase::outputFilePaths()
{
    QFETCH(QString, output);
    MacroTable macros;
    DerivedProjectSystem system(&macros);
    system.output = output;
    QStringList paths{QStringLiteral("stale")};
    system.outputFilePaths(nullptr, QStringLiteral("Debug"), paths);
    QCOMPARE(paths, QStringList{output});
}

void TestProjectSystemBase::templatesFiles()
{
    MacroTable macros;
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
    QCOMPARE(system.folderFilterProperty()->name(), QStringLiteral("filter"));
    QCOMPARE(system.dynamicFolderFilterProperty()->name(), QStringLiteral("filter"));
    QCOMPARE(system.platformProperty()->defaultValue(), QStringLiteral("ARM"));
    system.addPropertyClass(nullptr); // ignored
    QCOMPARE(system.findPropertyClass(QStringLiteral("filter")), system.m_filter.get());
}

void TestProjectSystemBase::intermediateFilePath_data()
{
    QTest::addColumn<QString>("setting"); // build_intermediate_directory, "-" for none
    QTest::addColumn<QString>("expected"); // below the temporary directory
    QTest::newRow("relative, against the project") << "obj/$(Configuration)" << "p/obj/Debug/main.o";
    QTest::newRow("absolute") << "@/abs" << "abs/main.o";
    QTest::newRow("empty: the source's directory") << "" << "src/main.o";
}

void TestProjectSystemBase::intermediateFilePath()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString root = directory.path();
    SolutionTree tree(root + QStringLiteral("/s.kwp"));
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), root + QStringLiteral("/p"));
    ProjectElement *file = tree.system.addFile(project, root + QStringLiteral("/src/main.c"));
    setting.replace(QLatin1Char('@'), root);
    tree.set(project, QStringLiteral("Common"), QStringLiteral("build_intermediate_directory"), setting);

    const QString path = tree.system.intermediateFilePath(file, QStringLiteral("Debug"),
                                                          root + QStringLiteral("/src/main.c"), QStringLiteral(".o"), 0);
    QCOMPARE(path, root + QLatin1Char('/') + expected);
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
}

void TestProjectSystemBase::writeFile()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("deep/er/list.txt"));
    WritingBuilder builder;
    QVERIFY(builder.writeFile(path, {QStringLiteral("one"), QStringLiteral("zwei \u00fc")}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("one\nzwei \xc3\xbc\n"));
    QVERIFY(builder.errors.isEmpty());
    // An existing file is replaced as a whole.
    QVERIFY(builder.writeFile(path, {}));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestProjectSystemBase::writeFileFailures()
{
    QTemporaryDir directory;
    const QString blocker = directory.filePath(QStringLiteral("plain"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    WritingBuilder builder;
    QVERIFY(!builder.writeFile(blocker + QStringLiteral("/x.txt"), {QStringLiteral("a")}));
    QCOMPARE(builder.errors, QStringList{QStringLiteral("cannot mkdir ") + blocker});
    QCOMPARE(builder.terminated, 1);
    // A directory where the file should go.
    builder.errors.clear();
    QVERIFY(!builder.writeFile(directory.path(), {QStringLiteral("a")}));
    QCOMPARE(builder.errors.size(), 1);
    QVERIFY(builder.errors.first().startsWith(QStringLiteral("cannot open ")));
    QCOMPARE(builder.terminated, 2);
}

void TestProjectSystemBase::destructionWithOpenSolution()
{
    // Run under the address sanitizer this shows that nothing leaks and that
    // no record outlives its element.
    MacroTable macros;
    auto system = std::make_unique<TestProjectSystem>(&macros);
    auto root = system->createElement(QStringLiteral("solution"));
    ProjectElement *solution = root.get();
    system->setSolution(std::move(root));
    system->setTrackChanges(true);
    ProjectElement *project = solution->appendChild(system->createElement(QStringLiteral("project")));
    ProjectElement *file = system->addFile(project, QStringLiteral("a.c"));
    system->setPropertyValue(file, system->macrosProperty(), QStringLiteral("Debug"), QStringLiteral("A=1"));
    system->setPropertyValue(project, system->macrosProperty(), QStringLiteral("Common"), QStringLiteral("B=2"));
    system->refreshSolution();
    auto values = system->propertyValues(project, QStringLiteral("Debug"));
    QVERIFY(!values->isEmpty());
    values.reset();
    system.reset();
}

QTEST_GUILESS_MAIN(TestProjectSystemBase)
#include "tst_projectsystem.moc"

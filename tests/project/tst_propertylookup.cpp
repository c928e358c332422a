#include "solutiontreefixture.h"

#include "project/projectpropertyvalue.h"
#include "support/diagnosticlog.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tree every table row starts from: outer solution S holding the nested
// solution I, which holds project P with folder F and file a.c.
struct LookupTree : SolutionTree
{
    ProjectElement *inner;
    ProjectElement *project;
    ProjectElement *folder;
    ProjectElement *file;
    std::unique_ptr<PropertyClass> single = testDefinition(QStringLiteral("x"), PropertyClass::String,
                                                           QStringLiteral("def"));
    std::unique_ptr<PropertyClass> list = testDefinition(QStringLiteral("l"), PropertyClass::StringList,
                                                         QStringLiteral("dl"));

    LookupTree()
    {
        inner = add(solution, QStringLiteral("solution"), QStringLiteral("I"));
        project = add(inner, QStringLiteral("project"), QStringLiteral("P"));
        folder = add(project, QStringLiteral("folder"), QStringLiteral("F"));
        file = system.addFile(folder, QStringLiteral("a.c"));
    }

    ProjectElement *element(const QString &name)
    {
        if (name == QLatin1String("outer"))
            return solution;
        if (name == QLatin1String("solution"))
            return inner;
        if (name == QLatin1String("project"))
            return project;
        if (name == QLatin1String("folder"))
            return folder;
        return file;
    }

    // "target/Configuration/key=value" sets a value; "inherits/target/C=A;B"
    // gives configuration C of that solution the inherited list A;B.
    void apply(const QStringList &settings)
    {
        for (const QString &setting : settings) {
            const QStringList parts = setting.split(QLatin1Char('/'));
            const int equals = parts.at(2).indexOf(QLatin1Char('='));
            const QString left = parts.at(2).left(equals);
            const QString right = parts.at(2).mid(equals + 1);
            if (parts.at(0) == QLatin1String("inherits"))
                inherit(left, right, element(parts.at(1)));
            else
                set(element(parts.at(0)), parts.at(1), left, right);
        }
    }
};

} // namespace

class PropertyLookupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data();
    void lookup();
    void recordedValueWinsOverAttribute();
    void elementPropertyReadsOwnAttribute();
    void sourcesAndIsSet();
    void elementWithoutSolutionAbove();
    void projectValueReadsCommonForCommonOnlyDefinition();
    void projectValueListShowsOwnText();
    void projectValueIsInherited();
    void setPropertyValueCreatesConfiguration();
    void propertyValueList_data();
    void propertyValueList();
    void privateConfigurationsReplaced();
    void publicConfigurationsKeepCommon();
    void inheritedConfigurationsValue();
    void inheritanceCycleReported();
    void projectDirectoryValueInvalidatesPaths();
    void cloneKeepsClass();
};

void PropertyLookupTest::lookup_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<QString>("expected");

    const QStringList commonAndDebug{"solution/Common/x=1", "project/Debug/x=2"};
    QTest::newRow("own configuration first") << commonAndDebug << "file" << "Debug" << false << "2";
    QTest::newRow("Common of an ancestor") << commonAndDebug << "file" << "Release" << false << "1";
    QTest::newRow("Common asked reads Common") << commonAndDebug << "file" << "Common" << false << "1";
    QTest::newRow("Common asked ignores other configurations")
        << QStringList{"project/Debug/x=2"} << "file" << "Common" << false << "def";
    QTest::newRow("inherited before own Common")
        << QStringList{"inherits/solution/Release=Debug", "project/Debug/x=2", "project/Common/x=3"} << "file"
        << "Release" << false << "2";
    QTest::newRow("inherited in listed order")
        << QStringList{"inherits/solution/Release=A;B", "project/B/x=b", "project/A/x=a"} << "file" << "Release"
        << false << "a";
    QTest::newRow("inherited one level deep only")
        << QStringList{"inherits/solution/Release=Debug", "inherits/solution/Debug=Base", "project/Base/x=base",
                       "solution/Common/x=c"}
        << "file" << "Release" << false << "c";
    QTest::newRow("inherited list of the enclosing solution")
        << QStringList{"inherits/outer/Release=Debug", "project/Debug/x=2"} << "file" << "Release" << false << "2";
    QTest::newRow("nearer level wins over inheritance further up")
        << QStringList{"inherits/solution/Release=Debug", "folder/Common/x=f", "project/Debug/x=2"} << "file"
        << "Release" << false << "f";
    QTest::newRow("outermost solution reached") << QStringList{"outer/Common/x=o"} << "file" << "Debug" << false
                                                << "o";
    QTest::newRow("own element value") << QStringList{"file/Debug/x=own", "solution/Debug/x=s"} << "file"
                                       << "Debug" << false << "own";
    QTest::newRow("empty value found is the answer")
        << QStringList{"project/Debug/x=", "solution/Common/x=1"} << "file" << "Debug" << false << "";
    QTest::newRow("nothing set gives the default") << QStringList() << "file" << "Debug" << false << "def";
    QTest::newRow("list outermost first")
        << QStringList{"solution/Common/l=a", "project/Common/l=b", "project/Debug/l=c"} << "file" << "Debug"
        << true << "a;b;c";
    QTest::newRow("list with inherited configuration")
        << QStringList{"inherits/solution/Release=Debug", "project/Debug/l=d", "project/Common/l=c",
                       "solution/Common/l=s"}
        << "file" << "Release" << true << "s;c;d";
    QTest::newRow("list of all levels")
        << QStringList{"outer/Common/l=o", "solution/Debug/l=i", "folder/Common/l=f", "file/Debug/l=e"} << "file"
        << "Debug" << true << "o;i;f;e";
    QTest::newRow("list whose only value is empty") << QStringList{"project/Common/l="} << "file" << "Debug"
                                                    << true << "";
    QTest::newRow("list empty value then a value further up")
        << QStringList{"project/Debug/l=", "solution/Common/l=a"} << "file" << "Debug" << true << "a";
    QTest::newRow("list set nowhere gives the default") << QStringList() << "file" << "Debug" << true << "dl";
    QTest::newRow("asked on the project") << commonAndDebug << "project" << "Debug" << false << "2";
    QTest::newRow("asked on the solution") << commonAndDebug << "solution" << "Debug" << false << "1";
    QTest::newRow("inheritance cycle stays finite")
        << QStringList{"inherits/solution/Debug=Release", "inherits/solution/Release=Debug", "project/Release/x=r"}
        << "file" << "Debug" << false << "r";
    QTest::newRow("self inheritance stays finite")
        << QStringList{"inherits/solution/Debug=Debug", "solution/Common/l=c", "project/Debug/l=p"} << "file"
        << "Debug" << true << "c;p;p";
}

void PropertyLookupTest::lookup()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, element);
    QFETCH(QString, configuration);
    QFETCH(bool, isList);
    QFETCH(QString, expected);

    LookupTree tree;
    tree.apply(settings);
    const PropertyClass *definition = isList ? tree.list.get() : tree.single.get();
    QCOMPARE(tree.system.propertyValue(tree.element(element), definition, configuration), expected);
}

void PropertyLookupTest::recordedValueWinsOverAttribute()
{
    LookupTree tree;
    tree.system.addPropertyClass(tree.single.get());
    tree.system.setElementProperty(tree.configuration(tree.project, QStringLiteral("Debug")), QStringLiteral("x"),
                                   QStringLiteral("recorded"));
    // Changing the attribute behind the table's back does not change the answer.
    tree.project->configuration(QStringLiteral("Debug"))->setAttribute(QStringLiteral("x"), QStringLiteral("raw"));
    QCOMPARE(tree.system.propertyValue(tree.file, tree.single.get(), QStringLiteral("Debug")),
             QStringLiteral("recorded"));

    // A name without a definition is an attribute only.
    ProjectElement *debug = tree.project->configuration(QStringLiteral("Debug"));
    tree.system.setElementProperty(debug, QStringLiteral("unknown_name"), QStringLiteral("v"));
    QCOMPARE(debug->attribute(QStringLiteral("unknown_name")), QStringLiteral("v"));
    QCOMPARE(debug->configurationValues().size(), 1);
    tree.system.setElementProperty(nullptr, QStringLiteral("x"), QStringLiteral("v"));
}

// The element's own attribute, nothing inherited; a null element has none.
void PropertyLookupTest::elementPropertyReadsOwnAttribute()
{
    LookupTree tree;
    tree.system.setElementProperty(tree.project, QStringLiteral("own_name"), QStringLiteral("mine"));
    QVERIFY(tree.system.hasElementProperty(tree.project, QStringLiteral("own_name")));
    QCOMPARE(tree.system.elementProperty(tree.project, QStringLiteral("own_name")), QStringLiteral("mine"));
    QVERIFY(!tree.system.hasElementProperty(tree.file, QStringLiteral("own_name")));
    QCOMPARE(tree.system.elementProperty(tree.file, QStringLiteral("own_name")), QString());
    QVERIFY(!tree.system.hasElementProperty(nullptr, QStringLiteral("own_name")));
    QCOMPARE(tree.system.elementProperty(nullptr, QStringLiteral("own_name")), QString());
}

void PropertyLookupTest::sourcesAndIsSet()
{
    LookupTree tree;
    PropertyValueSources sources;
    QCOMPARE(tree.system.propertyValue(tree.file, tree.single.get(), QStringLiteral("Debug"), &sources),
             QStringLiteral("def"));
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources.first().value, QStringLiteral("def"));
    QVERIFY(!sources.first().element);
    QVERIFY(sources.first().configuration.isEmpty());

    ProjectPropertyValue unset(&tree.system, tree.single.get(), QStringLiteral("Debug"), tree.file);
    QVERIFY(!unset.isSet());

    tree.apply({"solution/Common/l=a", "project/Debug/l=c"});
    sources.clear();
    tree.system.propertyValue(tree.file, tree.list.get(), QStringLiteral("Debug"), &sources);
    QCOMPARE(sources.size(), 2);
    QCOMPARE(sources.at(0).element, tree.project);
    QCOMPARE(sources.at(0).configuration, QStringLiteral("Debug"));
    QCOMPARE(sources.at(1).element, tree.inner);
    QCOMPARE(sources.at(1).value, QStringLiteral("a"));
    ProjectPropertyValue set(&tree.system, tree.list.get(), QStringLiteral("Debug"), tree.file);
    QVERIFY(set.isSet());
}

void PropertyLookupTest::elementWithoutSolutionAbove()
{
    SolutionTree tree;
    auto detached = tree.system.createElement(QStringLiteral("project"));
    auto x = testDefinition(QStringLiteral("x"), PropertyClass::String, QStringLiteral("def"));
    tree.set(detached.get(), QStringLiteral("Common"), QStringLiteral("x"), QStringLiteral("c"));
    QCOMPARE(tree.system.propertyValue(detached.get(), x.get(), QStringLiteral("Debug")), QStringLiteral("c"));
    QCOMPARE(tree.system.propertyValue(nullptr, x.get(), QStringLiteral("Debug")), QStringLiteral("def"));
    QCOMPARE(tree.system.propertyValue(detached.get(), nullptr, QStringLiteral("Debug")), QString());
}

void PropertyLookupTest::projectValueReadsCommonForCommonOnlyDefinition()
{
    LookupTree tree;
    tree.single->setConfigurable(false);
    ProjectPropertyValue value(&tree.system, tree.single.get(), QStringLiteral("Debug"), tree.project);
    QCOMPARE(value.configuration(), QStringLiteral("Common"));
    QVERIFY(value.isOwnedByList());
    value.setPropertyValue(QStringLiteral("v"));
    QCOMPARE(tree.project->configuration(QStringLiteral("Common"))->attribute(QStringLiteral("x")),
             QStringLiteral("v"));
    QVERIFY(!tree.project->configuration(QStringLiteral("Debug")));
    ProjectPropertyValue release(&tree.system, tree.single.get(), QStringLiteral("Release"), tree.project);
    QCOMPARE(release.propertyValue(), QStringLiteral("v"));
}

void PropertyLookupTest::projectValueListShowsOwnText()
{
    LookupTree tree;
    tree.apply({"solution/Common/l=a", "project/Debug/l=c"});
    ProjectPropertyValue own(&tree.system, tree.list.get(), QStringLiteral("Debug"), tree.project);
    QCOMPARE(own.propertyValue(), QStringLiteral("c"));
    ProjectPropertyValue none(&tree.system, tree.list.get(), QStringLiteral("Debug"), tree.file);
    QCOMPARE(none.propertyValue(), QString());
    ProjectPropertyValue single(&tree.system, tree.single.get(), QStringLiteral("Debug"), tree.file);
    QCOMPARE(single.propertyValue(), QStringLiteral("def"));
}

void PropertyLookupTest::projectValueIsInherited()
{
    LookupTree tree;
    tree.apply({"project/Debug/x=2"});
    QVERIFY(!ProjectPropertyValue(&tree.system, tree.single.get(), QStringLiteral("Debug"), tree.project)
                 .isInherited());
    QVERIFY(ProjectPropertyValue(&tree.system, tree.single.get(), QStringLiteral("Release"), tree.project)
                .isInherited());
    QVERIFY(ProjectPropertyValue(&tree.system, tree.single.get(), QStringLiteral("Debug"), tree.file).isInherited());
}

void PropertyLookupTest::setPropertyValueCreatesConfiguration()
{
    LookupTree tree;
    QSignalSpy changed(&tree.system, &ProjectSystem::propertyChanged);
    tree.system.setPropertyValue(tree.folder, tree.single.get(), QStringLiteral("Debug"), QStringLiteral("v"));
    ProjectElement *debug = tree.folder->configuration(QStringLiteral("Debug"));
    QVERIFY(debug);
    QCOMPARE(debug->attribute(QStringLiteral("x")), QStringLiteral("v"));
    QCOMPARE(debug->configurationValues().value(tree.single.get()), QStringLiteral("v"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(1).toString(), QStringLiteral("Debug"));
    // The same name again reuses the configuration child.
    tree.system.setPropertyValue(tree.folder, tree.single.get(), QStringLiteral("Debug"), QStringLiteral("w"));
    QCOMPARE(tree.folder->configurationCount(), 1);
    QCOMPARE(tree.system.propertyValue(tree.file, tree.single.get(), QStringLiteral("Debug")), QStringLiteral("w"));
}

void PropertyLookupTest::propertyValueList_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<bool>("escaped");
    QTest::addColumn<bool>("quote");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << "" << false << false << false << QStringList();
    QTest::newRow("plain split drops empty parts") << "a;;b" << false << false << false
                                                  << QStringList{"-Ia", "-Ib"};
    QTest::newRow("escaped split keeps an escaped separator")
        << "a\\;b;c" << false << true << false << QStringList{"-Ia;b", "-Ic"};
    QTest::newRow("plain split cuts at an escaped separator")
        << "a\\;b" << false << false << false << QStringList{"-Ia\\", "-Ib"};
    QTest::newRow("quotes escaped") << "\"x\";y" << false << false << true << QStringList{"-I\\\"x\\\"", "-Iy"};
    QTest::newRow("build macros expanded") << "$(Configuration)/inc;$(NoSuch)" << true << false << false
                                           << QStringList{"-IDebug/inc", "-I$(NoSuch)"};
    QTest::newRow("not expanded unless asked") << "$(Configuration)" << false << false << false
                                               << QStringList{"-I$(Configuration)"};
}

void PropertyLookupTest::propertyValueList()
{
    QFETCH(QString, value);
    QFETCH(bool, expand);
    QFETCH(bool, escaped);
    QFETCH(bool, quote);
    QFETCH(QStringList, expected);

    LookupTree tree;
    tree.set(tree.project, QStringLiteral("Debug"), QStringLiteral("l"), value);
    QCOMPARE(tree.system.propertyValueList(QStringLiteral("-I"), tree.file, tree.list.get(), QStringLiteral("Debug"),
                                           expand, escaped, quote),
             expected);
}

void PropertyLookupTest::privateConfigurationsReplaced()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.system.createConfiguration(tree.solution, QStringLiteral("Old"), ProjectSystem::PrivateConfiguration);
    tree.system.createConfiguration(tree.solution, QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
    tree.set(project, QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("1"));
    const PropertyClass *definition = tree.system.inheritedConfigurationsProperty();
    PrivateConfigurationsProjectPropertyValue value(&tree.system, definition, QStringLiteral("Common"), project);
    QCOMPARE(value.propertyValue(), QStringLiteral("Old"));

    QSignalSpy changed(&tree.system, &ProjectSystem::configurationsChanged);
    value.setPropertyValue(QStringLiteral("Sim;;"));
    ProjectElement *sim = tree.solution->configuration(QStringLiteral("Sim"));
    QVERIFY(sim);
    QCOMPARE(sim->attribute(QStringLiteral("hidden")), QStringLiteral("Yes"));
    QVERIFY(!tree.solution->configuration(QStringLiteral("Old")));
    QVERIFY(!project->configuration(QStringLiteral("Old")));
    QVERIFY(tree.solution->configuration(QStringLiteral("Debug")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(value.propertyValue(), QStringLiteral("Sim"));
}

// A solution without public configurations lists "Common" for display, but
// that is no configuration to remove: its settings stay.
void PropertyLookupTest::publicConfigurationsKeepCommon()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    tree.set(project, QStringLiteral("Common"), QStringLiteral("x"), QStringLiteral("keep"));
    PublicConfigurationsProjectPropertyValue value(&tree.system, tree.system.inheritedConfigurationsProperty(),
                                                   QStringLiteral("Common"), project);
    QCOMPARE(value.propertyValue(), QStringLiteral("Common"));
    value.setPropertyValue(QStringLiteral("Debug;Release;Debug"));
    QCOMPARE(value.propertyValue(), QStringLiteral("Debug;Release"));
    QCOMPARE(tree.solution->configurationCount(), 2);
    QVERIFY(project->configuration(QStringLiteral("Common")));
}

void PropertyLookupTest::inheritedConfigurationsValue()
{
    LookupTree tree;
    InheritedConfigurationsProjectPropertyValue value(&tree.system, tree.system.inheritedConfigurationsProperty(),
                                                      QStringLiteral("Release"), tree.file);
    QCOMPARE(value.propertyValue(), QString());
    QSignalSpy changed(&tree.system, &ProjectSystem::configurationsChanged);
    value.setPropertyValue(QStringLiteral("Debug;;Base"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<ProjectElement *>(), tree.inner);
    QCOMPARE(tree.inner->configuration(QStringLiteral("Release"))->attribute(QStringLiteral("inherited_configurations")),
             QStringLiteral("Debug;;Base"));
    QCOMPARE(value.propertyValue(), QStringLiteral("Debug;Base"));
    QCOMPARE(tree.system.inheritedConfigurations(tree.file, QStringLiteral("Release")),
             (QStringList{"Debug", "Base"}));

    // An unchanged list changes nothing and says nothing.
    tree.system.setInheritedConfigurations(tree.file, QStringLiteral("Release"), {"Debug", "Base"});
    QCOMPARE(changed.size(), 1);
    tree.apply({"project/Debug/x=2"});
    QCOMPARE(tree.system.propertyValue(tree.file, tree.single.get(), QStringLiteral("Release")), QStringLiteral("2"));
}

void PropertyLookupTest::inheritanceCycleReported()
{
    QTemporaryDir directory;
    const QString logPath = directory.filePath(QStringLiteral("log.txt"));
    resetLog();
    setLogFile(logPath.toLocal8Bit().constData());

    LookupTree tree;
    tree.system.setInheritedConfigurations(tree.file, QStringLiteral("A"), {"B"});
    QVERIFY(tree.inner->inheritanceCycles().isEmpty());
    tree.system.setInheritedConfigurations(tree.file, QStringLiteral("B"), {"C"});
    tree.system.setInheritedConfigurations(tree.file, QStringLiteral("C"), {"A"});
    QCOMPARE(tree.inner->inheritanceCycles(), (QList<QStringList>{{"A", "B", "C", "A"}}));
    tree.system.setInheritedConfigurations(tree.file, QStringLiteral("D"), {"D"});
    QCOMPARE(tree.inner->inheritanceCycles().size(), 2);
    QCOMPARE(tree.inner->inheritanceCycles().last(), (QStringList{"D", "D"}));
    resetLog();

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(text.contains(QLatin1String("configuration inheritance cycle in solution I: A -> B -> C -> A")),
             qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("D -> D")), qPrintable(text));

    // Lookups in the cycle end.
    tree.apply({"project/C/x=c"});
    QCOMPARE(tree.system.propertyValue(tree.file, tree.single.get(), QStringLiteral("B")), QStringLiteral("c"));
    QCOMPARE(tree.system.propertyValue(tree.file, tree.single.get(), QStringLiteral("A")), QStringLiteral("def"));

    // Breaking the cycle clears the report.
    tree.system.setInheritedConfigurations(tree.file, QStringLiteral("C"), {});
    tree.system.setInheritedConfigurations(tree.file, QStringLiteral("D"), {});
    QVERIFY(tree.inner->inheritanceCycles().isEmpty());
}

void PropertyLookupTest::projectDirectoryValueInvalidatesPaths()
{
    SolutionTree fresh;
    ProjectElement *project = fresh.add(fresh.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = fresh.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *file = fresh.system.addFile(folder, QStringLiteral("src/a.c"));
    QCOMPARE(fresh.system.absolutePath(file, QStringLiteral("Common")), QStringLiteral("/w/src/a.c"));

    QSignalSpy changed(&fresh.system, &ProjectSystem::projectChanged);
    ProjectDirectoryProjectPropertyValue value(&fresh.system, fresh.system.projectDirectoryProperty(),
                                               QStringLiteral("Debug"), project);
    value.setPropertyValue(QStringLiteral("sub"));
    QVERIFY(!file->pathsValid());
    QCOMPARE(changed.size(), 2); // the folder, then the project
    QCOMPARE(changed.at(0).at(0).value<ProjectElement *>(), folder);
    QCOMPARE(changed.at(1).at(0).value<ProjectElement *>(), project);
    QCOMPARE(fresh.system.absolutePath(file, QStringLiteral("Common")), QStringLiteral("/w/sub/src/a.c"));
}

void PropertyLookupTest::cloneKeepsClass()
{
    LookupTree tree;
    PrivateConfigurationsProjectPropertyValue value(&tree.system, tree.single.get(), QStringLiteral("Debug"),
                                                    tree.project);
    std::unique_ptr<PropertyValue> copy = value.clone();
    QVERIFY(dynamic_cast<PrivateConfigurationsProjectPropertyValue *>(copy.get()));
    QCOMPARE(copy->propertyValue(), value.propertyValue());
}

QTEST_GUILESS_MAIN(PropertyLookupTest)
#include "tst_propertylookup.moc"

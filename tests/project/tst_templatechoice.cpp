// The new-project side of templates: choices offered as enumeration values,
// the wizard's record of a template, and solution configurations made from
// configuration templates.

#include "project/buildlogsink.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/projecttemplateinstance.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/solutionfile.h"
#include "project/templatechoice.h"
#include "settings/macros/macrotable.h"
#include "tests/project/minimalprojectsystem.h"

#include <QTest>
#include <QTemporaryDir>

namespace {

// One group, "board_group"; applying it records "element/configuration=value".
class RecordingGroups : public PropertyValueGroupAccess
{
public:
    PropertyClass group{QStringLiteral("board_group"), PropertyClass::String, QString(), QString(), QString(),
                        QString(), QStringLiteral("small"), 0};
    QStringList applied;

    const PropertyClass *findGroup(ProjectElement *, const QString &, const QString &name, bool) override
    {
        return name == group.name() ? &group : nullptr;
    }
    std::unique_ptr<PropertyValue> groupValue(const PropertyClass *, ProjectElement *element,
                                              const QString &configuration) override
    {
        return std::make_unique<Value>(this, element->displayName() + QLatin1Char('/') + configuration);
    }

private:
    class Value : public PropertyValue
    {
    public:
        Value(RecordingGroups *groups, const QString &where) : m_groups(groups), m_where(where) {}
        std::unique_ptr<PropertyValue> clone() const override { return nullptr; }
        void setPropertyValue(const QString &text) override
        {
            m_groups->applied.append(m_where + QLatin1Char('=') + text);
        }
        QString propertyValue() const override { return m_where; }

    private:
        RecordingGroups *m_groups;
        QString m_where;
    };
};

// A parsed template text; the elements live as long as the object.
class TemplateText
{
public:
    explicit TemplateText(const QByteArray &text) : m_document(m_macros, text) {}
    XMLElement *root() const { return m_document.rootElement(); }
    XMLElement *firstChild() const { return static_cast<XMLElement *>(root()->firstChild()); }

private:
    MacroTable m_macros;
    ProjectTemplateFile m_document;
};

// Reads a template's file source its own way.
class SourceReadingProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;
    QString sourceText(const QString &source) override { return QStringLiteral("templates/") + source; }
};

// A build log that writes down what it is told, one line per call.
class RecordingBuildLog : public BuildLogSink
{
public:
    QStringList calls;

    using BuildLogSink::beginGroup;
    using BuildLogSink::endGroup;
    using BuildLogSink::addMessage;
    void beginGroup(const QString &title) override { calls.append(QStringLiteral("begin ") + title); }
    void endGroup() override { calls.append(QStringLiteral("end")); }
    void addError(const QString &text) override { calls.append(QStringLiteral("error ") + text); }
    void addWarning(const QString &text) override { calls.append(QStringLiteral("warning ") + text); }
    void addNote(const QString &text) override { calls.append(QStringLiteral("note ") + text); }
    void addMessage(const QString &text) override { calls.append(QStringLiteral("message ") + text); }
    BuildLogEntry *processOutput(const QString &line, bool) override
    {
        calls.append(QStringLiteral("output ") + line);
        return nullptr;
    }
};

// A log that keeps the flags of the groups it is asked to open.
class FlagRecordingBuildLog : public RecordingBuildLog
{
public:
    using RecordingBuildLog::beginGroup;
    BuildLogEntry *beginGroup(const QString &text, int flags, int builderNumber) override
    {
        calls.append(QStringLiteral("begin %1 flags 0x%2 slot %3").arg(text).arg(flags, 0, 16).arg(builderNumber));
        return nullptr;
    }
};

struct Tree
{
    MacroTable macros;
    SourceReadingProjectSystem system{&macros};
    RecordingGroups groups;
    std::unique_ptr<ProjectElement> solution = system.createElement(QStringLiteral("solution"));
    ProjectElement *project = nullptr;

    Tree()
    {
        system.setPropertyValueGroupAccess(&groups);
        project = solution->appendChild(system.createElement(QStringLiteral("project")));
        project->setDisplayName(QStringLiteral("p"));
    }
    QString value(ProjectElement *element, const char *configuration, const char *name) const
    {
        ProjectElement *owner = element->configuration(QLatin1String(configuration));
        return owner ? owner->attribute(QLatin1String(name)) : QStringLiteral("<none>");
    }
};

const QByteArray chooseText = "<choose name=\"Board\" default=\"alpha\">"
                              "<choice name=\"alpha\">"
                              "<property name=\"build_quietly\" value=\"Yes\"/>"
                              "<property name=\"build_output_directory\" value=\"alpha-out\"/>"
                              "<property name=\"not_registered\" value=\"x\"/>"
                              "</choice>"
                              "<choice name=\"beta\">"
                              "<property name=\"build_quietly\" value=\"No\"/>"
                              "<propertygroup name=\"board_group\" value=\"large\"/>"
                              "<propertygroup name=\"missing_group\" value=\"large\"/>"
                              "</choice>"
                              "</choose>";

} // namespace

class TestTemplateChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choiceBecomesEnumeration();
    void switchingAlternatives();
    void unknownDefaultChangesNothing();
    void chooseWithoutChoices();
    void instanceRecords();
    void instanceProperties();
    void instancePropertyGroups();
    void instanceHidden_data();
    void instanceHidden();
    void selectsTarget_data();
    void selectsTarget();
    void configurationTemplates();
    void configurationTemplateCycle_data();
    void configurationTemplateCycle();
};

void TestTemplateChoice::choiceBecomesEnumeration()
{
    TemplateText text(chooseText);
    Tree tree;
    ChooseInfoPropertyValue value(text.root(), tree.project, QStringLiteral("Common"));
    const PropertyClass *definition = value.propertyClass();
    QVERIFY(definition);
    QCOMPARE(definition->type(), PropertyClass::Enumeration);
    QCOMPARE(definition->choices(), QStringList({"alpha", "beta"}));
    QCOMPARE(definition->group(), QStringLiteral("Choose"));
    QCOMPARE(definition->shortDescription(), QStringLiteral("Board"));
    QCOMPARE(definition->defaultValue(), QStringLiteral("alpha"));
    QVERIFY(definition->name().isEmpty());
    // A template's choice is no environment setting a support report lists.
    QVERIFY(!value.isReportable());
    // The default alternative is applied at once, through the target's own
    // project system.
    QCOMPARE(value.propertyValue(), QStringLiteral("alpha"));
    QCOMPARE(tree.value(tree.project, "Common", "build_quietly"), QStringLiteral("Yes"));
    QCOMPARE(tree.value(tree.project, "Common", "build_output_directory"), QStringLiteral("alpha-out"));
    QVERIFY(!tree.project->configuration(QStringLiteral("Common"))->hasAttribute(QStringLiteral("not_registered")));
}

void TestTemplateChoice::switchingAlternatives()
{
    TemplateText text(chooseText);
    Tree tree;
    ChooseInfoPropertyValue value(text.root(), tree.project, QStringLiteral("Common"));
    value.setPropertyValue(QStringLiteral("beta"));
    QCOMPARE(value.propertyValue(), QStringLiteral("beta"));
    QCOMPARE(tree.value(tree.project, "Common", "build_quietly"), QStringLiteral("No"));
    // What the second alternative does not name stays.
    QCOMPARE(tree.value(tree.project, "Common", "build_output_directory"), QStringLiteral("alpha-out"));
    QCOMPARE(tree.groups.applied, QStringList({"p/Common=large"}));
}

void TestTemplateChoice::unknownDefaultChangesNothing()
{
    TemplateText text("<choose name=\"Board\" default=\"gamma\"><choice name=\"alpha\">"
                      "<property name=\"build_quietly\" value=\"Yes\"/></choice></choose>");
    Tree tree;
    ChooseInfoPropertyValue value(text.root(), tree.project, QStringLiteral("Common"));
    QCOMPARE(value.propertyValue(), QStringLiteral("gamma"));
    QVERIFY(!tree.project->configuration(QStringLiteral("Common")));
}

void TestTemplateChoice::chooseWithoutChoices()
{
    TemplateText text("<choose name=\"Empty\"/>");
    Tree tree;
    ChooseInfoPropertyValue value(text.root(), tree.project, QStringLiteral("Common"));
    QVERIFY(value.propertyClass()->choices().isEmpty());
    value.setPropertyValue(QStringLiteral("anything"));
    QCOMPARE(value.propertyValue(), QStringLiteral("anything"));
    QVERIFY(!tree.project->firstChildElement());
    // A null definition changes nothing.
    const PropertyClass *before = value.propertyClass();
    value.setDefinition(nullptr);
    QCOMPARE(value.propertyClass(), before);
}

void TestTemplateChoice::instanceRecords()
{
    TemplateText text("<project target_select=\"YES\">"
                      "<folder name=\"Src\" filter=\"c\"><file name=\"$(ProjectName).c\" expand=\"Yes\""
                      " source=\"main.c\" action=\"open\"/></folder>"
                      "<folder name=\"Dyn\" path=\"lib\" recurse=\"No\"/>"
                      "<folder name=\"Deep\" path=\"deep\" recurse=\"\"/>"
                      "<folder name=\"Offered\" path=\"x\" choose=\"yes\"/>"
                      "<file name=\"$(ProjectName).h\"/>"
                      "<configuration name=\"Debug\"/>"
                      + chooseText + "<other/></project>");
    Tree tree;
    ProjectTemplateInstance instance;
    instance.templateNode = text.root();
    instance.instantiate(&tree.system, tree.solution.get(), tree.project, text.root()->firstChild());
    QVERIFY(instance.selectsTarget());

    QCOMPARE(instance.fileEntries.size(), 3);
    const TemplateFileEntry &source = instance.fileEntries.at(0);
    QCOMPARE(source.name, QStringLiteral("p.c"));
    // The project system reads the source attribute.
    QCOMPARE(source.source, QStringLiteral("templates/main.c"));
    QCOMPARE(source.kind, int(TemplateFileEntry::FileWithSource));
    QCOMPARE(source.open, 1);
    QCOMPARE(source.target, tree.system.findChildFolder(tree.project, QStringLiteral("Src")));
    QCOMPARE(instance.fileEntries.at(1).kind, int(TemplateFileEntry::ChosenFolder));
    QCOMPARE(instance.fileEntries.at(1).name, QStringLiteral("Offered"));
    QCOMPARE(instance.fileEntries.at(2).name, QStringLiteral("$(ProjectName).h"));
    QCOMPARE(instance.fileEntries.at(2).kind, int(TemplateFileEntry::FileWithoutSource));
    QVERIFY(instance.fileEntries.at(2).selected);

    QCOMPARE(instance.createdFolders.size(), 1);
    ProjectElement *dynamic = tree.system.findChildFolder(tree.project, QStringLiteral("Dyn"));
    QCOMPARE(dynamic->attribute(QStringLiteral("recurse")), QStringLiteral("No"));
    ProjectElement *deep = tree.system.findChildFolder(tree.project, QStringLiteral("Deep"));
    QCOMPARE(deep->attribute(QStringLiteral("recurse")), QStringLiteral("Yes"));
    QVERIFY(!tree.system.findChildFolder(tree.project, QStringLiteral("Offered")));

    QCOMPARE(instance.configurationTemplates.size(), 1);
    QVERIFY(instance.configurationTemplates.at(0).selected);
    QCOMPARE(instance.valuesToOffer.size(), std::size_t(1));
    QCOMPARE(instance.valuesToOffer.at(0)->propertyValue(), QStringLiteral("alpha"));
}

void TestTemplateChoice::instanceProperties()
{
    TemplateText text("<project>"
                      "<property name=\"build_quietly\" value=\"Yes\"/>"
                      "<property name=\"build_output_directory\" value=\"\"/>"
                      "<property name=\"build_intermediate_directory\" value=\"obj\" choose=\"1\"/>"
                      "<solutionproperty name=\"build_toolchain_directory\" configuration=\"Debug\" value=\"/t\"/>"
                      "<property name=\"later\" value=\"1\"/>"
                      "<property value=\"no name\"/>"
                      "</project>");
    Tree tree;
    ProjectTemplateInstance instance;
    instance.instantiate(&tree.system, tree.solution.get(), tree.project, text.root()->firstChild());
    QCOMPARE(tree.value(tree.project, "Common", "build_quietly"), QStringLiteral("Yes"));
    QCOMPARE(tree.value(tree.project, "Common", "build_intermediate_directory"), QStringLiteral("obj"));
    QVERIFY(!tree.project->configuration(QStringLiteral("Common"))->hasAttribute(QStringLiteral("build_output_directory")));
    QCOMPARE(tree.value(tree.solution.get(), "Debug", "build_toolchain_directory"), QStringLiteral("/t"));
    QCOMPARE(instance.valuesToOffer.size(), std::size_t(2));
    QCOMPARE(instance.valuesToOffer.at(0)->propertyClass()->name(), QStringLiteral("build_output_directory"));
    QCOMPARE(instance.valuesToOffer.at(1)->propertyClass()->name(), QStringLiteral("build_intermediate_directory"));
    QCOMPARE(instance.deferredPropertyNodes.size(), 1);
    QCOMPARE(templateAttribute(instance.deferredPropertyNodes.at(0), "name"), QStringLiteral("later"));
}

void TestTemplateChoice::instancePropertyGroups()
{
    TemplateText text("<project>"
                      "<propertygroup name=\"board_group\" value=\"large\"/>"
                      "<propertygroup name=\"board_group\" configuration=\"Debug\"/>"
                      "<propertygroup name=\"board_group\" value=\"tiny\" choose=\"1\"/>"
                      "<propertygroup name=\"missing\" value=\"x\"/>"
                      "<property name=\"board_group\" value=\"medium\"/>"
                      "</project>");
    // A log that keeps flags gets those of a report finished at once; one
    // that keeps none still gets the group, closed by the end that follows.
    const QString report = QStringLiteral("Creating Project From Template - propertygroup missing not found");
    RecordingBuildLog plain;
    FlagRecordingBuildLog flagged;
    const std::pair<RecordingBuildLog *, QString> logs[] = {
        {&plain, QStringLiteral("begin ") + report},
        {&flagged, QStringLiteral("begin ") + report + QStringLiteral(" flags 0x402800 slot -1")},
    };
    for (const auto &[log, begin] : logs) {
        Tree tree;
        tree.system.setBuildLogSink(log);
        ProjectTemplateInstance instance;
        instance.instantiate(&tree.system, tree.solution.get(), tree.project, text.root()->firstChild());
        QCOMPARE(tree.groups.applied,
                 QStringList({"p/Common=large", "p/Debug=small", "p/Common=tiny", "p/Common=medium"}));
        QCOMPARE(instance.valuesToOffer.size(), std::size_t(2));
        // The missing group is one finished entry of the build log; the
        // instantiation went on past it.
        QCOMPARE(log->calls, QStringList({begin, QStringLiteral("end")}));
        QCOMPARE(instance.buildLogEntries, QStringList{report});
    }
}

void TestTemplateChoice::instanceHidden_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("Yes: private") << QByteArray("Yes") << "Yes";
    QTest::newRow("yes: public") << QByteArray("yes") << "";
    QTest::newRow("No: public") << QByteArray("No") << "";
}

void TestTemplateChoice::instanceHidden()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, hidden);
    TemplateText text("<project><property name=\"hidden\" configuration=\"New\" value=\"" + value
                      + "\"/><property name=\"hidden\" configuration=\"Old\" value=\"" + value + "\"/></project>");
    Tree tree;
    ProjectElement *old = tree.system.createConfiguration(tree.project, QStringLiteral("Old"),
                                                          ProjectSystem::PublicConfiguration);
    ProjectTemplateInstance instance;
    instance.instantiate(&tree.system, tree.solution.get(), tree.project, text.root()->firstChild());
    ProjectElement *created = tree.project->configuration(QStringLiteral("New"));
    QVERIFY(created);
    QCOMPARE(created->attribute(QStringLiteral("hidden")), hidden);
    QCOMPARE(old->attribute(QStringLiteral("hidden")), QString::fromLatin1(value));
}

void TestTemplateChoice::selectsTarget_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("selects");
    QTest::newRow("yes") << QByteArray("<project target_select=\"yes\"/>") << true;
    QTest::newRow("no") << QByteArray("<project target_select=\"no\"/>") << false;
    QTest::newRow("missing") << QByteArray("<project/>") << false;
}

void TestTemplateChoice::selectsTarget()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, selects);
    TemplateText parsed(text);
    ProjectTemplateInstance instance;
    instance.templateNode = parsed.root();
    QCOMPARE(instance.selectsTarget(), selects);
}

void TestTemplateChoice::configurationTemplates()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("t.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<projects><configurations>"
               "<configuration name=\"Debug\"><s name=\"build_quietly\" value=\"Yes\"/>"
               "<s name=\"inherited_configurations\" value=\";Base;\"/><s name=\"skipped\" value=\"\"/></configuration>"
               "<configuration name=\"Base\"><s name=\"build_output_directory\" value=\"out\"/></configuration>"
               "<configuration name=\"Other\"><s name=\"build_quietly\" value=\"No\"/></configuration>"
               "</configurations></projects>");
    file.close();
    MacroTable macros;
    ProjectTemplates templates(macros, path);
    Tree tree;
    ProjectElement *second = tree.solution->appendChild(tree.system.createElement(QStringLiteral("project")));
    QVERIFY(templates.instantiateConfiguration(&tree.system, tree.solution.get(), tree.project, QStringLiteral("Debug")));
    QCOMPARE(tree.value(tree.solution.get(), "Debug", "build_quietly"), QStringLiteral("Yes"));
    QCOMPARE(tree.value(tree.solution.get(), "Debug", "inherited_configurations"), QStringLiteral(";Base;"));
    QCOMPARE(tree.value(tree.solution.get(), "Base", "build_output_directory"), QStringLiteral("out"));
    QVERIFY(!tree.solution->configuration(QStringLiteral("Debug"))->hasAttribute(QStringLiteral("skipped")));
    QVERIFY(!templates.instantiateConfiguration(&tree.system, tree.solution.get(), tree.project,
                                                QStringLiteral("Missing")));

    // A second project with the same values leaves the solution as it is.
    QVERIFY(templates.instantiateConfiguration(&tree.system, tree.solution.get(), second, QStringLiteral("Debug")));
    QVERIFY(!second->configuration(QStringLiteral("Debug")));
    // One whose template value differs from what the solution holds gets the
    // value in its own configuration: the project overrides the solution.
    tree.solution->configuration(QStringLiteral("Debug"))->setAttribute(QStringLiteral("build_quietly"),
                                                                          QStringLiteral("No"));
    QVERIFY(templates.instantiateConfiguration(&tree.system, tree.solution.get(), second, QStringLiteral("Debug")));
    QCOMPARE(tree.value(second, "Debug", "build_quietly"), QStringLiteral("Yes"));
    QCOMPARE(tree.value(tree.solution.get(), "Debug", "build_quietly"), QStringLiteral("No"));
}

void TestTemplateChoice::configurationTemplateCycle_data()
{
    QTest::addColumn<QByteArray>("configurations");
    QTest::addColumn<QString>("message");
    QTest::newRow("itself") << QByteArray("<c name=\"A\"><s name=\"inherited_configurations\" value=\"A\"/></c>")
                            << "configuration templates inherit each other in a cycle: A -> A";
    QTest::newRow("three") << QByteArray("<c name=\"A\"><s name=\"inherited_configurations\" value=\"B\"/></c>"
                                         "<c name=\"B\"><s name=\"inherited_configurations\" value=\"X;C\"/></c>"
                                         "<c name=\"C\"><s name=\"inherited_configurations\" value=\"A\"/></c>")
                           << "configuration templates inherit each other in a cycle: A -> B -> C -> A";
    QTest::newRow("diamond is no cycle")
        << QByteArray("<c name=\"A\"><s name=\"inherited_configurations\" value=\"B;C\"/></c>"
                      "<c name=\"B\"><s name=\"inherited_configurations\" value=\"C\"/></c><c name=\"C\"/>")
        << "";
}

void TestTemplateChoice::configurationTemplateCycle()
{
    QFETCH(QByteArray, configurations);
    QFETCH(QString, message);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("t.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<projects><configurations>" + configurations + "</configurations></projects>");
    file.close();
    MacroTable macros;
    ProjectTemplates templates(macros, path);
    Tree tree;
    QString thrown;
    try {
        QVERIFY(templates.instantiateConfiguration(&tree.system, tree.solution.get(), tree.project, QStringLiteral("A")));
    } catch (const SolutionLoadError &error) {
        thrown = error.message;
    }
    QCOMPARE(thrown, message);
    // The chain is left clean: the same object works again.
    if (message.isEmpty())
        QVERIFY(templates.instantiateConfiguration(&tree.system, tree.solution.get(), tree.project, QStringLiteral("C")));
}

QTEST_GUILESS_MAIN(TestTemplateChoice)
#include "tst_templatechoice.moc"

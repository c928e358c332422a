// Project templates: loading and indexing, instantiation of templated
// projects and their expansion as a solution is loaded the way the
// workspace converter does it (no handlers, no progress, no target check).

#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/solutionfile.h"
#include "project/templateexpansion.h"
#include "support/productidentity.h"
#include "settings/macros/macrotable.h"
#include "tests/project/minimalprojectsystem.h"
#include "tests/project/solutionfilefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

// The macro must be a string literal supplied by the build. The files below this directory are
// only read; whatever a test writes goes to its temporary directory.
const QString dataDirectory = QStringLiteral(TESSARY_TEST_DATA) + QStringLiteral("/templates");

QString dataFile(const char *name)
{
    return dataDirectory + QLatin1Char('/') + QLatin1String(name);
}

// Groups by name: "board_group" is the one group; a value set records it
// on the element's configuration as board_group.
class TestGroups : public PropertyValueGroupAccess
{
public:
    // findGroup() hands out the address of this member, so the object has to live as long as
    // anything that still uses the definition.
    PropertyClass group{QStringLiteral("board_group"), PropertyClass::String, QString(), QString(), QString(),
                        QString(), QStringLiteral("small"), 0};
    // One entry per value set, in call order, as element/configuration=text, for example
    // p/Debug=large.
    QStringList applied;

    // Element, configuration and flag play no part in the match. Any other name gives null, which
    // tells the caller that the name is not a group.
    const PropertyClass *findGroup(ProjectElement *, const QString &, const QString &name, bool) override
    {
        return name == group.name() ? &group : nullptr;
    }
    // The returned value keeps plain pointers to this object and to the element, so it must not
    // outlive either. The definition is not needed because there is only one group.
    std::unique_ptr<PropertyValue> groupValue(const PropertyClass *definition, ProjectElement *element,
                                              const QString &configuration) override
    {
        class Value : public PropertyValue
        {
        public:
            Value(TestGroups *groups, ProjectElement *element, const QString &configuration)
                : m_groups(groups), m_element(element), m_configuration(configuration)
            {
            }
            // The value only records writes. It cannot be copied, and reading it back gives an
            // empty text, so it suits callers that set a group and then drop the value.
            std::unique_ptr<PropertyValue> clone() const override { return nullptr; }
            void setPropertyValue(const QString &text) override
            {
                m_groups->applied.append(m_element->displayName() + QLatin1Char('/') + m_configuration
                                         + QLatin1Char('=') + text);
            }
            QString propertyValue() const override { return QString(); }

        private:
            TestGroups *m_groups;
            ProjectElement *m_element;
            QString m_configuration;
        };
        Q_UNUSED(definition);
        return std::make_unique<Value>(this, element, configuration);
    }
};

// Replaces the filling of dynamic folders with a list of their names. Tests that use it see which
// folders would be filled, and in which order, without touching the disk;
// dynamicFoldersFilledFromDisk() uses the base class to get the real filling.
class TemplateProjectSystem : public MinimalProjectSystem
{
public:
    TemplateProjectSystem(MacroTable *macros, const QString &templates)
        : MinimalProjectSystem(macros, QStringList(), {QStringLiteral("Executable"), QStringLiteral("Library")},
                               templates)
    {
        // The function holds this pointer, so the object must stay where it was built. The list it
        // appends to is already constructed, as members are ready before the constructor body
        // runs.
        setDynamicFolderPopulator([this](ProjectElement *folder) { populated.append(folder->displayName()); });
    }
    QStringList populated;
};

// Stands in for the user who is asked for a template. The answer is set beforehand, and an empty
// one means that the choice was declined, because the return value is then false.
class ChoosingHandler : public TemplateNotFoundErrorHandler
{
public:
    bool chooseTemplate(const ProjectTemplates &templates, const QString &projectName, QString &templateName) override
    {
        asked.append(projectName);
        offered = templates.projectTemplateNames();
        templateName = answer;
        return !answer.isEmpty();
    }
    QString answer;
    // Gathers the project names of all calls, whereas offered keeps only the list from the latest
    // call.
    QStringList asked;
    QStringList offered;
};

// The order counts: second.xml comes later, so its definition of a name such as APP is found
// before the one in first.xml.
QString bothFiles()
{
    return dataFile("first.xml") + QLatin1Char(';') + dataFile("second.xml");
}

// Looks at the element itself and then depth-first through its children, stopping at the first
// modified one. The argument must not be null.
bool anyModified(const ProjectElement *element)
{
    if (element->isModified())
        return true;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (anyModified(child))
            return true;
    }
    return false;
}

} // namespace

// One object serves all tests, so they share m_directory. File names or subdirectories differ from
// test to test, and a test with several rows writes its own file anew for each row.
class TestProjectTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cNumbers_data();
    void indexOrder();
    void cNumbers();
    void builtinTemplatesOnly_data();
    void builtinTemplatesOnly();
    void laterDefinitionsComeFirst();
    void configurationTemplatesByTarget_data();
    void configurationTemplatesByTarget();
    void converterExpansionGivesGoldenSolution();
    void expandingTwiceGivesSameResult();
    void configurationIteration();
    void messagesThroughProgress();
    void chooseFollowsChoiceList_data();
    void chooseFollowsChoiceList();
    void propertyGroups();
    void hiddenConfigurations();
    void loadErrors_data();
    void loadErrors();
    void templateHandlerSuppliesName();
    void cyclicConfigurationTemplates();
    void targetCheck_data();
    void targetCheck();
    void configurationValuesIndexed();
    void dynamicFoldersFilledFromDisk();
    void progressSteps();
    void deepContentIsAnError();
    void malformedTemplateFile();
    void failedFileOffersNoTemplate_data();
    void failedFileOffersNoTemplate();
    void templateFileFaultsAreWarned();
    void groupsOfTheProjectSystem();

private:
    QTemporaryDir m_directory;
    // Gives the full path, or an empty string if writing failed. A caller can thus check the
    // result by its size, as dynamicFoldersFilledFromDisk() does. Names may contain
    // subdirectories, such as golden/app.kwp.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_directory.filePath(name);
        return writeBytes(path, bytes) ? path : QString();
    }
};

// Numbers follow the C rules for prefixes: 0x1F is 16 + 15 = 31 and 017 is 8 + 7 = 15. The 0 in
// the rows marked invalid is a filler that is not compared.
void TestProjectTemplates::cNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("value");
    QTest::newRow("decimal") << "42" << true << 42u;
    QTest::newRow("hexadecimal") << "0x1F" << true << 31u;
    QTest::newRow("octal") << "017" << true << 15u;
    QTest::newRow("zero") << "0" << true << 0u;
    QTest::newRow("binary is not C") << "0b1" << false << 0u;
    QTest::newRow("octal digit 8") << "08" << false << 0u;
    // This is 2 to the power of 32, one more than a quint32 can hold. It must be refused, not
    // wrapped to 0.
    QTest::newRow("too large") << "0x100000000" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("blank") << " 5" << false << 0u;
}

void TestProjectTemplates::cNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(uint, value);
    quint32 parsed = 0;
    QCOMPARE(parseCNumber(text, parsed), valid);
    // The parsed number is compared only after success, so the test makes no demand on the output
    // when the text is refused.
    if (valid)
        QCOMPARE(parsed, value);
}

void TestProjectTemplates::indexOrder()
{
    // The list stores pointers only, so the elements are declared first and outlive it.
    XMLElement a1("a1"), a2("a2"), a3("a3"), b1("b1"), empty("empty");
    ProjectTemplateNodeList list;
    list.insert(QStringLiteral("b"), &b1);
    list.insert(QStringLiteral("a"), &a1);
    list.insert(QStringLiteral("a"), &a2);
    // Both a1 and a2 carry the name a. The one inserted last is found first.
    QCOMPARE(list.find(QStringLiteral("a"), 0), &a2);
    // Inserted after a look-up: still the last inserted first.
    list.insert(QStringLiteral("a"), &a3);
    list.insert(QString(), &empty);
    QCOMPARE(list.find(QStringLiteral("a"), 0), &a3);
    QStringList order;
    for (const ProjectTemplateNode &node : list.nodes())
        order.append(QString::fromLatin1(node.element->name()));
    // Sorted by name, with the empty name in front, and within one name from the latest insertion
    // to the earliest. That is why a3, a2, a1 run backwards although they were inserted in
    // ascending order.
    QCOMPARE(order, QStringList({"empty", "a3", "a2", "a1", "b1"}));
    QCOMPARE(list.find(QString(), 0), &empty);
    QVERIFY(!list.find(QStringLiteral("c"), 0));
    // Names compare case-sensitively.
    QVERIFY(!list.find(QStringLiteral("A"), 0));
}

void TestProjectTemplates::builtinTemplatesOnly_data()
{
    QTest::addColumn<QString>("paths");
    QTest::newRow("empty list") << QString();
    // Three entries that contribute nothing: a wildcard without a match, the empty text between
    // two semicolons, and a file that does not exist. None of them may stop the construction.
    QTest::newRow("no match") << dataDirectory + QStringLiteral("/nothing*.xml;;/no/such/file.xml");
}

// The two built-in templates are there whatever the path list holds, and they can be found like
// those from a file.
void TestProjectTemplates::builtinTemplatesOnly()
{
    QFETCH(QString, paths);
    MacroTable macros;
    ProjectTemplates templates(macros, paths);
    QCOMPARE(templates.projectTemplateNames(), QStringList({"COMBINING", "STAGING"}));
    XMLElement *staging = templates.findProject(QStringLiteral("STAGING"), 0);
    QVERIFY(staging);
    QCOMPARE(templateAttribute(staging, "type"), QStringLiteral("Staging"));
    QCOMPARE(templateAttribute(staging, "description"),
             QStringLiteral("A project for copying files to a target directory."));
    // The built-in document brings project templates only, no configuration templates.
    QCOMPARE(templates.configurations().size(), 0);
}

void TestProjectTemplates::laterDefinitionsComeFirst()
{
    MacroTable macros;
    {
        ProjectTemplates templates(macros, bothFiles());
        QCOMPARE(templateAttribute(templates.findProject(QStringLiteral("APP"), 0), "caption"),
                 QStringLiteral("second file"));
        // A file cannot replace a built-in template.
        QCOMPARE(templateAttribute(templates.findProject(QStringLiteral("COMBINING"), 0), "caption"),
                 QStringLiteral("(Other Projects)"));
        // The excluded conditional block contributes nothing.
        QVERIFY(!templates.findProject(QStringLiteral("EXCLUDED"), 0));
        // The list keeps duplicates: APP stands in both files, and COMBINING is both built in and
        // defined in a file. The file's definition is therefore indexed, but the look-up gives the
        // built-in one first.
        QCOMPARE(templates.projectTemplateNames(),
                 QStringList({"APP", "APP", "COMBINING", "COMBINING", "CONFIGS", "LOOPING", "SOURCED", "STAGING"}));
    }
    // The same two files in the other order turn the result for APP around, so precedence comes
    // from the position in the path list and not from the content.
    ProjectTemplates reversed(macros, dataFile("second.xml") + QLatin1Char(';') + dataFile("first.xml"));
    QCOMPARE(templateAttribute(reversed.findProject(QStringLiteral("APP"), 0), "caption"), QStringLiteral("first file"));
    // Wildcards: both files, in directory order, plus the built-in ones.
    ProjectTemplates matched(macros, dataDirectory + QStringLiteral("/*.xml"));
    // Two matching files and the built-in document make three.
    QCOMPARE(matched.documentCount(), 3);
}

void TestProjectTemplates::configurationTemplatesByTarget_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0x5") << 5u << "first";
    QTest::newRow("7") << 7u << "second";
    // No entry is written for 6, and the entry without a template_target does not step in as a
    // default. The look-up finds nothing, which the test sees as an empty tag.
    QTest::newRow("none for 6") << 6u << "";
    // Code 0 accepts any entry, so the first of the run is taken, even though that one is meant
    // for target 5.
    QTest::newRow("0: first of the run") << 0u << "first";
}

void TestProjectTemplates::configurationTemplatesByTarget()
{
    QFETCH(uint, code);
    QFETCH(QString, expected);
    // Later in document order comes first in the run: the last written is
    // the first found.
    const QString path = writeFile(QStringLiteral("targets.xml"),
                                   "<projects><configurations>"
                                   "<c name=\"D\" tag=\"third\"/>"
                                   "<c name=\"D\" template_target=\"7\" tag=\"second\"/>"
                                   "<c name=\"D\" template_target=\"0x5\" tag=\"first\"/>"
                                   "<project template_name=\"NESTED\"/>"
                                   "</configurations></projects>");
    MacroTable macros;
    ProjectTemplates templates(macros, path);
    // The run for D is first, second, third, the reverse of the file. For code 7 the first entry
    // is passed over because its 0x5 is 5, and the second one matches.
    QCOMPARE(templateAttribute(templates.findConfiguration(QStringLiteral("D"), code), "tag"), expected);
    // A project anywhere is indexed, even inside "configurations".
    QVERIFY(templates.findProject(QStringLiteral("NESTED"), 0));
}

// Runs the complete path from a solution file through template expansion to a saved copy, and
// compares the bytes with a stored result. Any intended change to the expansion or the writer's
// format needs a new app-expanded.kwp.
void TestProjectTemplates::converterExpansionGivesGoldenSolution()
{
    const QString input = writeFile(QStringLiteral("golden/app.kwp"), readBytes(dataFile("app.kwp")));
    MacroTable macros;
    TemplateProjectSystem system(&macros, bothFiles());
    // Connected before the load, so that the signal is counted from the start. It must come
    // exactly once, not once per expanded project.
    QSignalSpy loaded(&system, &ProjectSystem::solutionLoaded);
    system.expandTemplatedProjects(input, nullptr, nullptr, nullptr, false);
    QCOMPARE(loaded.count(), 1);
    QVERIFY(system.solution());
    QVERIFY(system.trackChanges());
    // The expansion writes into the tree, yet a freshly loaded solution must not look edited.
    QVERIFY(!anyModified(system.solution()));
    QCOMPARE(system.loadedSolutionFilePath(), input);
    // Template folders are filled as they are made; the recurse attribute
    // "No" keeps its meaning.
    QCOMPARE(system.populated, QStringList({"Library", "Deep"}));

    // The element table lists the tree in pre-order with matching numbers.
    const auto &elements = system.elementVector();
    QCOMPARE(elements.front(), system.solution());
    // The number of an element is its index in the table, the solution being 0. A gap or a stale
    // number after expansion would show up here.
    for (std::size_t i = 0; i < elements.size(); ++i)
        QCOMPARE(elements[i]->elementNumber(), int(i));

    const QString output = m_directory.filePath(QStringLiteral("golden/expanded.kwp"));
    QVERIFY(system.saveSolutionCopy(system.solution(), output, false));
    const QByteArray written = readBytes(output);
    const QByteArray golden = readBytes(dataFile("app-expanded.kwp"));
    // QCOMPARE leaves the function when it fails, so the full text has to be printed before it.
    // noquote() keeps the line breaks readable.
    if (written != golden)
        qWarning().noquote() << written;
    QCOMPARE(written, golden);

    // Closing forgets the loaded file as well as the tree.
    system.closeSolution();
    QVERIFY(system.loadedSolutionFilePath().isEmpty());
}

// One system loads the same file twice. The second load has to replace the first tree and its
// state completely, or the saved copies would differ.
void TestProjectTemplates::expandingTwiceGivesSameResult()
{
    const QString input = writeFile(QStringLiteral("twice/app.kwp"), readBytes(dataFile("app.kwp")));
    MacroTable macros;
    TemplateProjectSystem system(&macros, bothFiles());
    QByteArray results[2];
    for (QByteArray &result : results) {
        system.expandTemplatedProjects(input, nullptr, nullptr, nullptr, false);
        const QString output = m_directory.filePath(QStringLiteral("twice/out.kwp"));
        QVERIFY(system.saveSolutionCopy(system.solution(), output, false));
        result = readBytes(output);
    }
    // Without this check two failed reads, both empty, would count as equal.
    QVERIFY(!results[0].isEmpty());
    QCOMPARE(results[1], results[0]);

    // An expanded solution has no templated projects left: loading it again
    // changes nothing.
    const QString expanded = m_directory.filePath(QStringLiteral("twice/expanded.kwp"));
    // The expanded result becomes the input of a third load, which must give back the same bytes.
    QVERIFY(writeBytes(expanded, results[0]));
    system.expandTemplatedProjects(expanded, nullptr, nullptr, nullptr, false);
    QVERIFY(system.saveSolutionCopy(system.solution(), m_directory.filePath(QStringLiteral("twice/again.kwp")), false));
    QCOMPARE(readBytes(m_directory.filePath(QStringLiteral("twice/again.kwp"))), results[0]);
}

// Covers which configurations a template property is written to: those of the list passed in,
// those the project names itself, or Common when there are neither.
void TestProjectTemplates::configurationIteration()
{
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    const QString path = writeFile(QStringLiteral("iteration.xml"),
                                   "<projects><project template_name=\"T\" type=\"Executable\">"
                                   "<property name=\"build_output_directory\" configuration=\"$(Configuration)\""
                                   " value=\"$(Configuration)-out\"/>"
                                   "<property name=\"build_quietly\" configuration=\"Debug\" value=\"Yes\"/>"
                                   "</project></projects>");
    ProjectTemplates templates(macros, path);
    XMLElement *projectTemplate = templates.findProject(QStringLiteral("T"), 0);
    QVERIFY(projectTemplate);

    // This tree belongs to the test and is never given to the system. It is declared after the
    // system and the templates, so it is destroyed before them.
    auto solution = system.createElement(QStringLiteral("solution"));
    ProjectElement *listed = solution->appendChild(system.createElement(QStringLiteral("project")));
    // A variable rather than a temporary, because instantiateElements() may fill in the list it is
    // given, as the empty case below shows.
    QStringList configurations{QStringLiteral("Debug"), QStringLiteral("Release")};
    QStringList choices;
    // Takes the first child of the template and works through its siblings. A property whose
    // configuration is $(Configuration) is applied once per list entry, here to Debug and to
    // Release.
    templates.instantiateElements(&system, listed, projectTemplate->firstChild(), configurations, choices, nullptr);
    // Only the configuration name is substituted; the value keeps its macro
    // for the build.
    QCOMPARE(listed->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("build_output_directory")),
             QStringLiteral("$(Configuration)-out"));
    QCOMPARE(listed->configuration(QStringLiteral("Release"))->attribute(QStringLiteral("build_output_directory")),
             QStringLiteral("$(Configuration)-out"));
    // Both properties name a configuration, so nothing in this call had a reason to create Common.
    QVERIFY(!listed->configuration(QStringLiteral("Common")));
    QCOMPARE(listed->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("build_quietly")),
             QStringLiteral("Yes"));
    // A property with a fixed configuration name goes to that one alone, even while the list also
    // holds Release.
    QVERIFY(!listed->configuration(QStringLiteral("Release"))->hasAttribute(QStringLiteral("build_quietly")));

    // An empty list and a project without "configurations": once, to Common,
    // and the list then holds Common.
    ProjectElement *plain = solution->appendChild(system.createElement(QStringLiteral("project")));
    QStringList empty;
    templates.instantiateElements(&system, plain, projectTemplate->firstChild(), empty, choices, nullptr);
    QCOMPARE(empty, QStringList({"Common"}));
    QCOMPARE(plain->configuration(QStringLiteral("Common"))->attribute(QStringLiteral("build_output_directory")),
             QStringLiteral("$(Configuration)-out"));

    // With an empty list, the project's own "configurations" stand in.
    ProjectElement *configured = solution->appendChild(system.createElement(QStringLiteral("project")));
    // The empty entry between the semicolons is skipped, which leaves A and B.
    configured->setAttribute(QStringLiteral("configurations"), QStringLiteral("A;;B"));
    templates.instantiateProject(&system, solution.get(), configured, projectTemplate, {}, choices, nullptr);
    QVERIFY(configured->configuration(QStringLiteral("A"))->hasAttribute(QStringLiteral("build_output_directory")));
    QVERIFY(configured->configuration(QStringLiteral("B"))->hasAttribute(QStringLiteral("build_output_directory")));
    // Common exists because instantiateProject() stores the template's type there, and the check
    // relies on that when it follows the pointer. The output directory must not be in it, since A
    // and B took the place of the default.
    QVERIFY(!configured->configuration(QStringLiteral("Common"))->hasAttribute(QStringLiteral("build_output_directory")));

    // An existing setting wins over the template's.
    ProjectElement *preset = solution->appendChild(system.createElement(QStringLiteral("project")));
    // Created before the template is applied, so that build_quietly already has a value when the
    // template offers Yes for Debug.
    ProjectElement *debug = system.createConfiguration(preset, QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
    debug->setAttribute(QStringLiteral("build_quietly"), QStringLiteral("No"));
    QStringList again;
    templates.instantiateProject(&system, solution.get(), preset, projectTemplate, again, choices, nullptr);
    QCOMPARE(debug->attribute(QStringLiteral("build_quietly")), QStringLiteral("No"));
    // The templates object remembers the project it instantiated last.
    QCOMPARE(templates.project(), preset);
}

void TestProjectTemplates::messagesThroughProgress()
{
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    const QString path = writeFile(QStringLiteral("messages.xml"),
                                   "<projects><project template_name=\"T\" type=\"Staging\">"
                                   "<property name=\"no_such_property\" value=\"1\"/>"
                                   "<property name=\"build_output_file_name\" value=\"x\"/>"
                                   "<property name=\"no_value\"/>"
                                   "</project></projects>");
    ProjectTemplates templates(macros, path);
    auto solution = system.createElement(QStringLiteral("solution"));
    ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
    // Gives the project a type that differs from the template's, which leads to the first message
    // below. The template's type still takes effect.
    system.setPropertyValue(project, system.projectTypeProperty(), QStringLiteral("Common"), QStringLiteral("Library"));
    RecordingProgress progress;
    templates.instantiateProject(&system, solution.get(), project, templates.findProject(QStringLiteral("T"), 0),
                                 {}, {}, &progress);
    // The type is handled before the content, then the properties follow in document order. The
    // property without a value is passed over without a message, so four possible causes give
    // three lines.
    QCOMPARE(progress.lines, QStringList({"overriding project type in configuration Common from 'Library' to 'Staging'",
                                          "template property no_such_property not found",
                                          "template property build_output_file_name not found"}));
}

// A choice entry is split at its equals signs: the first part is the name of the choose element
// and the second the wanted choice. The default applies when there is no matching name or no
// second part.
void TestProjectTemplates::chooseFollowsChoiceList_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("expected");
    QTest::newRow("entry") << QStringList{"cpu=m4"} << "m4";
    // Splits into cpu, m4 and x; the third part is ignored.
    QTest::newRow("only the second part counts") << QStringList{"cpu=m4=x"} << "m4";
    QTest::newRow("no entry") << QStringList{"board=m4"} << "m3";
    QTest::newRow("entry without value") << QStringList{"cpu"} << "m3";
    QTest::newRow("first entry wins") << QStringList{"cpu=m0", "cpu=m4"} << "m0";
    // An explicit choice that does not exist selects nothing. The default m3 covers a missing
    // entry, not a wrong one, so no file is added.
    QTest::newRow("no such choice") << QStringList{"cpu=z80"} << "";
}

// The template has an unnamed choice and a second m4 as well. Neither may add a file, as a choose
// element yields at most the first choice whose name matches.
void TestProjectTemplates::chooseFollowsChoiceList()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, expected);
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    const QString path = writeFile(QStringLiteral("choose.xml"),
                                   "<projects><project template_name=\"T\" type=\"Executable\">"
                                   "<choose name=\"cpu\" default=\"m3\">"
                                   "<choice><file name=\"unnamed.c\"/></choice>"
                                   "<choice name=\"m0\"><file name=\"m0.c\"/></choice>"
                                   "<choice name=\"m3\"><file name=\"m3.c\"/></choice>"
                                   "<choice name=\"m4\"><file name=\"m4.c\"/></choice>"
                                   "<choice name=\"m4\"><file name=\"second-m4.c\"/></choice>"
                                   "</choose>"
                                   "<folder name=\"F\"><choose name=\"cpu\" default=\"m3\">"
                                   "<choice name=\"m3\"><file name=\"folder-m3.c\"/></choice>"
                                   "<choice name=\"m4\"><file name=\"folder-m4.c\"/></choice>"
                                   "</choose></folder>"
                                   "</project></projects>");
    ProjectTemplates templates(macros, path);
    auto solution = system.createElement(QStringLiteral("solution"));
    ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
    templates.instantiateProject(&system, solution.get(), project, templates.findProject(QStringLiteral("T"), 0), {},
                                 choices, nullptr);
    // Collects only files directly below the project. The file in folder F is looked at
    // separately, because folders are treated differently.
    QStringList files;
    for (ProjectElement *child = project->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::File)
            files.append(child->fileName());
    }
    QCOMPARE(files, expected.isEmpty() ? QStringList() : QStringList{expected + QStringLiteral(".c")});
    // Folders pass empty choice lists: the default always.
    ProjectElement *folder = system.findChildFolder(project, QStringLiteral("F"));
    // Checked before use, as a missing folder or an empty one would make the next line follow a
    // null pointer.
    QVERIFY(folder && folder->firstChildElement());
    QCOMPARE(folder->firstChildElement()->fileName(), QStringLiteral("folder-m3.c"));
}

// Group values go through the group access of the project system instead of being stored as
// ordinary attributes. TestGroups records each call, so the test sees target, configuration and
// value.
void TestProjectTemplates::propertyGroups()
{
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    TestGroups groups;
    // Has to be in place before the instantiation, which asks it whether a name is a group.
    system.setPropertyValueGroupAccess(&groups);
    const QString path = writeFile(QStringLiteral("groups.xml"),
                                   "<projects><project template_name=\"T\" type=\"Executable\">"
                                   "<propertygroup name=\"board_group\" configuration=\"Debug\" value=\"large\"/>"
                                   "<propertygroup name=\"board_group\" configuration=\"Release\" value=\"large\"/>"
                                   "<property name=\"board_group\" value=\"medium\"/>"
                                   "</project></projects>");
    ProjectTemplates templates(macros, path);
    auto solution = system.createElement(QStringLiteral("solution"));
    ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
    project->setDisplayName(QStringLiteral("p"));
    // A group already set is set again to the value already there.
    ProjectElement *release = system.createConfiguration(project, QStringLiteral("Release"), ProjectSystem::PublicConfiguration);
    // A value from before the template. The template offers large for Release, but the existing
    // tiny wins and is what gets applied.
    release->setAttribute(QStringLiteral("board_group"), QStringLiteral("tiny"));
    templates.instantiateProject(&system, solution.get(), project, templates.findProject(QStringLiteral("T"), 0), {},
                                 {}, nullptr);
    // In template order: Debug has no value and gets large, Release is set again to its own tiny,
    // and the plain property element, which names a group but no configuration, applies medium to
    // Common.
    QCOMPARE(groups.applied, QStringList({"p/Debug=large", "p/Release=tiny", "p/Common=medium"}));
}

// The property hidden decides about the configuration itself when that has to be created. Only the
// exact text Yes makes a new one hidden; for an existing configuration the value is stored as it
// is written.
void TestProjectTemplates::hiddenConfigurations()
{
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    const QString path = writeFile(QStringLiteral("hidden.xml"),
                                   "<projects><project template_name=\"T\" type=\"Executable\">"
                                   "<property name=\"hidden\" configuration=\"Private\" value=\"Yes\"/>"
                                   "<property name=\"hidden\" configuration=\"Public\" value=\"yes\"/>"
                                   "<property name=\"hidden\" configuration=\"Existing\" value=\"Maybe\"/>"
                                   "</project></projects>");
    ProjectTemplates templates(macros, path);
    auto solution = system.createElement(QStringLiteral("solution"));
    ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
    ProjectElement *existing =
        system.createConfiguration(project, QStringLiteral("Existing"), ProjectSystem::PublicConfiguration);
    templates.instantiateProject(&system, solution.get(), project, templates.findProject(QStringLiteral("T"), 0), {},
                                 {}, nullptr);
    QCOMPARE(project->configuration(QStringLiteral("Private"))->attribute(QStringLiteral("hidden")),
             QStringLiteral("Yes"));
    // The lower-case yes still creates the configuration, but as a public one without the
    // attribute.
    QVERIFY(project->configuration(QStringLiteral("Public")));
    QVERIFY(!project->configuration(QStringLiteral("Public"))->hasAttribute(QStringLiteral("hidden")));
    // Existing was made beforehand, so Maybe lands in it unchanged, as with any other property.
    QCOMPARE(existing->attribute(QStringLiteral("hidden")), QStringLiteral("Maybe"));
}

void TestProjectTemplates::loadErrors_data()
{
    QTest::addColumn<QByteArray>("body");
    // What the error carries in fileName. For these errors that is not a path but the name of the
    // project or of the template that caused it.
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("message");
    QTest::newRow("no template") << QByteArray("<solution Name=\"s\"><project Name=\"p\" template_name=\"\"/></solution>")
                                 << "p"
                                 << "no template for project ";
    QTest::newRow("unknown template")
        << QByteArray("<solution Name=\"s\"><project Name=\"p\" template_name=\"NOPE\"/></solution>") << "NOPE"
        << "project template not found";
}

// A project that cannot be expanded aborts the whole load with an exception, and no half-expanded
// solution may remain.
void TestProjectTemplates::loadErrors()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, subject);
    QFETCH(QString, message);
    const QString path = m_directory.filePath(QStringLiteral("errors.kwp"));
    QVERIFY(writeSolution(path, body));
    MacroTable macros;
    TemplateProjectSystem system(&macros, bothFiles());
    RecordingProgress progress;
    try {
        system.expandTemplatedProjects(path, nullptr, nullptr, &progress, false);
        // Reached only if nothing was thrown. QFAIL records the failure and returns from the test,
        // so the checks after the try block are not run.
        QFAIL("no error");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.fileName, subject);
        QCOMPARE(error.message, message);
    }
    QVERIFY(!system.solution());
    // Each progress group that was opened must have been closed, also on the way out through the
    // exception.
    QCOMPARE(progress.depth(), 0);
}

void TestProjectTemplates::templateHandlerSuppliesName()
{
    const QString path = m_directory.filePath(QStringLiteral("handler.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><project Name=\"p\" template_name=\"\"/></solution>"));
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    ChoosingHandler handler;
    // One of the built-in templates, so the empty path list is enough.
    handler.answer = QStringLiteral("STAGING");
    system.expandTemplatedProjects(path, nullptr, &handler, nullptr, false);
    // The empty template_name causes one question, asked with the name of the project. The list
    // offered is the one projectTemplateNames() returns.
    QCOMPARE(handler.asked, QStringList({"p"}));
    QCOMPARE(handler.offered, QStringList({"COMBINING", "STAGING"}));
    ProjectElement *project = system.solution()->firstChildElement();
    // The type of the chosen template arrives in Common, which shows that the handler's answer was
    // used for the expansion.
    QCOMPARE(project->configuration(QStringLiteral("Common"))->attribute(QStringLiteral("project_type")),
             QStringLiteral("Staging"));
    // The attribute marks a project that is still to be expanded. Once it is gone, loading the
    // saved solution does not expand the project again.
    QVERIFY(!project->hasAttribute(QStringLiteral("template_name")));
}

// Configuration templates may refer to further ones. A ring among them has to end in an error
// instead of endless recursion, and the message spells out the chain from Loop back to Loop.
void TestProjectTemplates::cyclicConfigurationTemplates()
{
    const QString path = m_directory.filePath(QStringLiteral("cycle.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><project Name=\"p\" template_name=\"LOOPING\"/></solution>"));
    MacroTable macros;
    TemplateProjectSystem system(&macros, bothFiles());
    try {
        system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, false);
        QFAIL("no error");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.fileName, QStringLiteral("Loop"));
        QCOMPARE(error.message,
                 QStringLiteral("configuration templates inherit each other in a cycle: Loop -> Loop2 -> Loop"));
    }
    QVERIFY(!system.solution());
}

void TestProjectTemplates::targetCheck_data()
{
    QTest::addColumn<QByteArray>("target");
    // An empty message stands for a load that succeeds.
    QTest::addColumn<QString>("message");
    // A text that is no number counts the same as 0: the solution states no target and passes the
    // check.
    QTest::newRow("not a number") << QByteArray("abc") << "";
    QTest::newRow("zero") << QByteArray("0") << "";
    QTest::newRow("own target") << QByteArray("8") << "";
    // The message uses the name of the target kind where there is one. The next row has a code
    // without a name, so the number itself is shown.
    QTest::newRow("other target") << QByteArray("3") << "invalid solution target (" + QString::fromLatin1(productTargetKindName(3)) + ")";
    QTest::newRow("unnamed target") << QByteArray("99") << "invalid solution target (99)";
}

void TestProjectTemplates::targetCheck()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, message);
    const QString path = m_directory.filePath(QStringLiteral("target.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"s\" target=\"" + target + "\"><project Name=\"p\"/></solution>"));
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    // Stays empty if nothing is thrown, so a single comparison covers both the accepted and the
    // refused targets.
    QString thrown;
    try {
        system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, true);
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.fileName, path);
        thrown = error.message;
    }
    QCOMPARE(thrown, message);
    // Failed or not, the solution as read stays.
    QVERIFY(system.solution());
    // Change tracking is switched on only by a load that passed the check. In contrast to a failed
    // expansion, which leaves no solution, a refused target leaves the tree in place.
    QCOMPARE(system.trackChanges(), message.isEmpty());
    // Without the check every target loads.
    system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, false);
    QVERIFY(system.trackChanges());
}

// Known attributes of a configuration are also kept in a table keyed by their definition. The test
// covers a known key, an unknown key and an element that is not a configuration.
void TestProjectTemplates::configurationValuesIndexed()
{
    const QString path = m_directory.filePath(QStringLiteral("values.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><configuration Name=\"Common\" build_quietly=\"Yes\""
                                " unknown_key=\"1\"/><project Name=\"p\" build_quietly=\"No\"/></solution>"));
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, false);
    ProjectElement *common = system.solution()->configuration(QStringLiteral("Common"));
    const PropertyClass *quietly = system.findPropertyClass(QStringLiteral("build_quietly"));
    QVERIFY(quietly);
    QCOMPARE(common->configurationValues().value(quietly), QStringLiteral("Yes"));
    // The attribute unknown_key has no definition that could serve as its key, so it must not
    // appear in the table.
    for (auto it = common->configurationValues().cbegin(); it != common->configurationValues().cend(); ++it)
        QVERIFY(it.key()->name() != QLatin1String("unknown_key"));
    ProjectElement *project = common->nextSiblingElement();
    QVERIFY(project && project->kind() == ProjectElement::Project);
    // The project has build_quietly as an attribute of its own, but only configurations fill such
    // a table.
    QVERIFY(project->configurationValues().isEmpty());
}

void TestProjectTemplates::dynamicFoldersFilledFromDisk()
{
    // writeFile() returns an empty path on failure, so a size of 0 fails the test here and not
    // later with a puzzling file list.
    QVERIFY(writeFile(QStringLiteral("disk/src/a.c"), "int a;\n").size());
    QVERIFY(writeFile(QStringLiteral("disk/src/b.h"), "\n").size());
    QVERIFY(writeFile(QStringLiteral("disk/src/sub/c.c"), "int c;\n").size());
    const QString templates = writeFile(QStringLiteral("disk/templates.xml"),
                                        "<projects><project template_name=\"T\" type=\"Executable\">"
                                        "<folder name=\"Flat\" path=\"src\" filter=\"*.c\" recurse=\"No\"/>"
                                        "<folder name=\"Deep\" path=\"src\" filter=\"*.c\" recurse=\"Yes\"/>"
                                        "</project></projects>");
    const QString path = m_directory.filePath(QStringLiteral("disk/disk.kwp"));
    // The second project has no template. Its folder comes from the solution file itself, so both
    // origins of a dynamic folder are covered.
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><project Name=\"p\" template_name=\"T\"/>"
                                "<project Name=\"q\"><folder Name=\"Read\" path=\"src\" filter=\"*.h\"/></project>"
                                "</solution>"));
    MacroTable macros;
    // The base class is used on purpose: TemplateProjectSystem would only note the folder names
    // and never read the directory.
    MinimalProjectSystem system(&macros, QStringList(), QStringList(), templates);
    system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, false);
    QVERIFY(!anyModified(system.solution()));
    // Gives the file names below one folder of one project, without their directories. They are
    // sorted because the order in which a directory is read is not fixed. An unknown project gives
    // an empty list.
    auto fileNames = [&system](const QString &project, const QString &folder) {
        QStringList names;
        ProjectElement *found = system.solution()->firstChildElement();
        while (found && found->displayName() != project)
            found = found->nextSiblingElement();
        // A std::function, since the lambda has to call itself. Descending is necessary for files
        // such as c.c, which may sit in a nested folder for sub.
        std::function<void(ProjectElement *)> collect = [&](ProjectElement *element) {
            for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
                if (child->kind() == ProjectElement::File)
                    names.append(QFileInfo(child->fileName()).fileName());
                collect(child);
            }
        };
        if (found)
            collect(system.findChildFolder(found, folder));
        names.sort();
        return names;
    };
    QCOMPARE(fileNames(QStringLiteral("p"), QStringLiteral("Flat")), QStringList({"a.c"}));
    QCOMPARE(fileNames(QStringLiteral("p"), QStringLiteral("Deep")), QStringList({"a.c", "c.c"}));
    QCOMPARE(fileNames(QStringLiteral("q"), QStringLiteral("Read")), QStringList({"b.h"}));
}

void TestProjectTemplates::progressSteps()
{
    const QString path = m_directory.filePath(QStringLiteral("progress/p.kwp"));
    // Combines a templated project with a dynamic folder, so that each stage of the expansion has
    // something to report. The folder's path need not exist, as the populator only records names.
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><project Name=\"p\" template_name=\"STAGING\">"
                                "<folder Name=\"D\" path=\"nowhere\"/></project></solution>"));
    MacroTable macros;
    TemplateProjectSystem system(&macros, QString());
    RecordingProgress progress;
    system.expandTemplatedProjects(path, nullptr, nullptr, &progress, false);
    QStringList steps;
    // Drops the opening call of the solution reader, which belongs to another component. Its
    // matching close has no text to tell it apart and is removed by position.
    for (const QString &call : std::as_const(progress.calls)) {
        if (!call.startsWith(QLatin1String("open 2 Loading solution")))
            steps.append(call);
    }
    // The reader's own group is left out above; its close is the first.
    steps.removeFirst();
    // The stages follow each other in a fixed order: expansion, mapping, then the filling of
    // folders. Each has an outer group with one inner group per project or folder, and the inner
    // one closes first.
    QCOMPARE(steps, QStringList({"open 0 Expanding templated projects", "open 0 Expanding project 'p'", "close",
                                 "close", "open 0 Mapping project information",
                                 "open 0 Mapping project p", "close", "close", "open 3 Populating dynamic folders", "open 3 Populating folder 'D' in project 'p'",
                                 "close", "close"}));
    QCOMPARE(progress.depth(), 0);

    // Without templated projects and dynamic folders, only the mapping step.
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><project Name=\"p\"/></solution>"));
    RecordingProgress plain;
    system.expandTemplatedProjects(path, nullptr, nullptr, &plain, false);
    // The first two calls are the reader's open and close. Stages without work open no group at
    // all.
    QCOMPARE(plain.calls.mid(2), QStringList({"open 0 Mapping project information", "open 0 Mapping project p",
                                              "close", "close"}));
}

void TestProjectTemplates::deepContentIsAnError()
{
    // Builds 300 folders inside each other, more than the expansion accepts. The limit turns such
    // content into a load error before the recursion can use up the stack.
    QByteArray nested;
    for (int i = 0; i < 300; ++i)
        nested += "<folder name=\"f\">";
    for (int i = 0; i < 300; ++i)
        nested += "</folder>";
    const QString templates = writeFile(QStringLiteral("deep/templates.xml"),
                                        "<projects><project template_name=\"DEEP\">" + nested + "</project></projects>");
    const QString path = m_directory.filePath(QStringLiteral("deep/deep.kwp"));
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><project Name=\"p\" template_name=\"DEEP\"/></solution>"));
    MacroTable macros;
    TemplateProjectSystem system(&macros, templates);
    try {
        system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, false);
        QFAIL("no error");
    } catch (const SolutionLoadError &error) {
        QCOMPARE(error.message, QStringLiteral("template content nested too deeply"));
    }
    // The error leaves no partly built solution behind.
    QVERIFY(!system.solution());
}

void TestProjectTemplates::groupsOfTheProjectSystem()
{
    const QString groups = writeFile(QStringLiteral("groups/groups.xml"),
                                     "<groups><group name=\"Board\" short=\"Board\" default=\"Small\">"
                                     "<groupEntry name=\"Big\"/><groupEntry name=\"Small\"/>"
                                     "</group></groups>");
    const QString templates = writeFile(QStringLiteral("groups/templates.xml"),
                                        "<projects><project template_name=\"G\" type=\"Executable\">"
                                        "<propertygroup name=\"Board\" value=\"Big\"/>"
                                        "<property name=\"NoGroup\" value=\"x\"/>"
                                        "</project></projects>");
    const QString path = m_directory.filePath(QStringLiteral("groups/g.kwp"));
    // The solution names its own groups file, so the groups have to be loaded from its Common
    // configuration before the template is expanded. Otherwise Board would be unknown.
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><configuration Name=\"Common\" property_groups_file_path=\""
                                    + groups.toUtf8()
                                    + "\"/><project Name=\"p\" template_name=\"G\"/></solution>"));
    MacroTable macros;
    MinimalProjectSystem system(&macros, QStringList(), QStringList(), templates);
    RecordingProgress progress;
    system.expandTemplatedProjects(path, nullptr, nullptr, &progress, false);
    // The first child of the solution is its Common configuration; the project follows as the next
    // sibling.
    ProjectElement *project = system.solution()->configuration(QStringLiteral("Common"))->nextSiblingElement();
    QCOMPARE(project->configuration(QStringLiteral("Common"))->attribute(QStringLiteral("Board")),
             QStringLiteral("Big"));
    // NoGroup is neither a property nor a group of the file. It is reported and skipped while the
    // load goes on.
    QVERIFY(progress.lines.contains(QStringLiteral("template property NoGroup not found")));
    QVERIFY(!anyModified(system.solution()));
}

void TestProjectTemplates::malformedTemplateFile()
{
    // Broken files, a binary one and a directory cost nothing but themselves.
    const QString broken = writeFile(QStringLiteral("broken/a.xml"),
                                     "<projects><project template_name=\"PARTIAL\"/><project template_name=");
    // The length is given explicitly because the data begins with a zero byte. Taken as a C string
    // it would be empty and would not test binary content.
    const QString binary = writeFile(QStringLiteral("broken/b.xml"), QByteArray("\0\x01\xff<<", 5));
    MacroTable macros;
    ProjectTemplates templates(macros, broken + QLatin1Char(';') + binary + QStringLiteral(";") + m_directory.path());
    // The broken entries neither throw nor keep the built-in templates out of the index.
    QVERIFY(templates.findProject(QStringLiteral("COMBINING"), 0));
    QVERIFY(templates.findProject(QStringLiteral("STAGING"), 0));
}

// A templates file that did not load whole offers none of its templates:
// neither what came before the fault nor a second top-level element (one
// file merged from two), nor a template without what its failed include
// held (its memory map).
void TestProjectTemplates::failedFileOffersNoTemplate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("offered");
    // The control case: the same two templates in a well-formed file are both offered, so a
    // refusal in the other rows comes from the fault alone.
    QTest::newRow("whole") << QByteArray("<projects>\n  <project template_name=\"MINE\"/>\n"
                                         "  <project template_name=\"THEIRS\"/>\n</projects>\n")
                           << true;
    QTest::newRow("a second top-level element")
        << QByteArray("<projects>\n  <project template_name=\"MINE\"/>\n</projects>\n"
                      "<projects>\n  <project template_name=\"THEIRS\"/>\n</projects>\n")
        << false;
    // The closing tag of projects is missing. Both templates were complete before the end, and
    // still neither is offered.
    QTest::newRow("cut short") << QByteArray("<projects>\n  <project template_name=\"MINE\"/>\n"
                                             "  <project template_name=\"THEIRS\"/>\n")
                               << false;
    // No segments.xml is written next to this file, so the include fails. THEIRS includes nothing
    // but is refused too, as the decision is made for the file as a whole.
    QTest::newRow("a failed include of a template's memory map")
        << QByteArray("<projects>\n  <project template_name=\"MINE\">\n    <include filename=\"segments.xml\"/>\n"
                      "  </project>\n  <project template_name=\"THEIRS\"/>\n</projects>\n")
        << false;
}

void TestProjectTemplates::failedFileOffersNoTemplate()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, offered);
    const QString file = writeFile(QStringLiteral("offered/templates.xml"), text);
    MacroTable macros;
    const ProjectTemplates templates(macros, file);
    // Both names are compared with the same flag: a file offers all of its templates or none.
    QCOMPARE(templates.findProject(QStringLiteral("MINE"), 0) != nullptr, offered);
    QCOMPARE(templates.findProject(QStringLiteral("THEIRS"), 0) != nullptr, offered);
    // Names the file that a template comes from, and gives an empty string for one that is not
    // offered.
    QCOMPARE(templates.projectTemplateFile(QStringLiteral("THEIRS")), offered ? file : QString());
}

// The IDE's expansion tells what went wrong with each templates file, as
// warnings of its load: the files that did not read, with the reason, and
// what the preprocessor said. A pipe among them is refused at once; the
// expansion goes on with the templates there are.
void TestProjectTemplates::templateFileFaultsAreWarned()
{
    const QString fifo = m_directory.filePath(QStringLiteral("warned/fifo.xml"));
    // mkfifo() does not create missing directories, and no writeFile() call has made this one yet.
    QVERIFY(QDir().mkpath(QFileInfo(fifo).path()));
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so
    // the loader has to look at the type of the file before it opens it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString both = writeFile(QStringLiteral("warned/both.xml"),
                                   "<projects>\n  <project template_name=\"MINE\"/>\n</projects>\n"
                                   "<projects>\n  <project template_name=\"THEIRS\"/>\n</projects>\n");
    // Two faults in one file: a define without a name and an include that cannot be found. They
    // lead to two separate warnings.
    const QString including =
        writeFile(QStringLiteral("warned/including.xml"),
                  "<projects>\n  <define value=\"1\"/>\n  <include filename=\"missing.xml\"/>\n</projects>\n");
    // The nameless define alone gives a warning but no failed load, so the expected text does not
    // say that its templates are not used.
    const QString defining = writeFile(QStringLiteral("warned/defining.xml"), "<projects><define value=\"1\"/></projects>");
    const QString path = m_directory.filePath(QStringLiteral("warned.kwp"));
    // STAGING is built in, so the project can be expanded although none of the four files supplies
    // a template for it.
    QVERIFY(writeSolution(path, "<solution Name=\"s\"><project Name=\"p\" template_name=\"STAGING\"/></solution>"));
    MacroTable macros;
    TemplateProjectSystem system(&macros, QStringList{fifo, both, including, defining}.join(QLatin1Char(';')));
    RecordingProgress progress;
    QElapsedTimer timer;
    timer.start();
    system.expandTemplatedProjects(path, nullptr, nullptr, &progress, false);
    // A generous limit that only has to tell a prompt refusal from waiting on the pipe.
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(system.solution());
    const QString missing = m_directory.filePath(QStringLiteral("warned/missing.xml"));
    // First come the files whose templates are dropped, in path order, each with its reason. Then
    // follow the preprocessor's messages, also in path order, which is why including.xml appears
    // in both groups.
    QCOMPARE(progress.warnings,
             (QStringList{"template file " + fifo + " cannot be read (not a regular file); its templates are not used",
                          "template file " + both
                              + " does not parse (line 4: a second top-level element <projects>); its templates are "
                                "not used",
                          "template file " + including
                              + " has a failed include (XmlPP::processConditionals(): error \"couldn't read " + missing
                              + ": No such file or directory\" in include file " + missing
                              + " line:0); its templates are not used",
                          "template file " + including + ": XmlPP::processConditionals(): missing name in <define>",
                          "template file " + defining + ": XmlPP::processConditionals(): missing name in <define>"}));
}

// Creates a QCoreApplication only; the tests need files and signals but no display.
QTEST_GUILESS_MAIN(TestProjectTemplates)
#include "tst_projecttemplates.moc"

// Extra definitions registered from outside the project system: which
// elements they are offered on, registering a key twice, and configurations
// that hold nothing but private settings.

#include "standardtree.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"

#include <QTest>

#include <memory>

namespace {

const QString common = QStringLiteral("Common");
const QString target = QStringLiteral("Target");

std::unique_ptr<PropertyClass> extra(const char *key, const QString &defaultValue = QString())
{
    return std::make_unique<PropertyClass>(QString::fromLatin1(key), PropertyClass::String, QStringLiteral("Target"),
                                           QString(), QString::fromLatin1(key), QString(), defaultValue, 0);
}

class HostSystem : public StandardProjectSystem
{
public:
    explicit HostSystem(MacroTable *macros)
        : StandardProjectSystem(macros, QString(), QStringList(), false, QString())
    {
    }
    bool isHostProjectSystem() const override { return true; }
};

struct HostTree : SolutionBuilder
{
    MacroTable macros;
    HostSystem system{&macros};
    HostTree() { start(system); }
};

QStringList namesOf(const PropertyClassSet &set)
{
    QStringList names;
    for (const PropertyClass *definition : set)
        names.append(definition->name());
    names.sort();
    return names;
}

} // namespace

class RegisteredPropertiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offeredWhere_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("element"); // "solution", "project" or "none"
        QTest::addColumn<bool>("offered");

        // Every platform category on the solution; everywhere for 0.
        for (const char *platform : {"ARM", "arm", "RISCV", ""}) {
            const QString p = QString::fromLatin1(platform);
            const QString shown = p.isEmpty() ? QStringLiteral("empty") : p;
            for (int category : {0, 8, 20, 5})
                QTest::addRow("%d/%s/solution", category, qPrintable(shown)) << category << p << "solution" << true;
            QTest::addRow("0/%s/project", qPrintable(shown)) << 0 << p << "project" << true;
            QTest::addRow("5/%s/project", qPrintable(shown)) << 5 << p << "project" << false;
            QTest::addRow("0/%s/none", qPrintable(shown)) << 0 << p << "none" << true;
            QTest::addRow("8/%s/none", qPrintable(shown)) << 8 << p << "none" << true; // the default platform
            QTest::addRow("20/%s/none", qPrintable(shown)) << 20 << p << "none" << false;
            QTest::addRow("5/%s/none", qPrintable(shown)) << 5 << p << "none" << false;
        }
        QTest::newRow("8/ARM/project") << 8 << "ARM" << "project" << true;
        QTest::newRow("8/arm/project") << 8 << "arm" << "project" << false;
        QTest::newRow("8/RISCV/project") << 8 << "RISCV" << "project" << false;
        QTest::newRow("8/empty/project") << 8 << "" << "project" << false;
        QTest::newRow("20/ARM/project") << 20 << "ARM" << "project" << false;
        QTest::newRow("20/arm/project") << 20 << "arm" << "project" << false;
        QTest::newRow("20/RISCV/project") << 20 << "RISCV" << "project" << true;
        QTest::newRow("20/empty/project") << 20 << "" << "project" << false;
    }

    void offeredWhere()
    {
        QFETCH(int, category);
        QFETCH(QString, platform);
        QFETCH(QString, element);
        QFETCH(bool, offered);

        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        tree.set(tree.solution, QStringLiteral("Platform"), platform);
        tree.set(project, QStringLiteral("Platform"), platform);
        auto definition = extra("target_extra");
        tree.system.registerProperty(definition.get(), false, category);

        ProjectElement *asked = element == "solution" ? tree.solution : element == "project" ? project : nullptr;
        PropertyClassSet set;
        tree.system.addRegisteredProperties(asked, common, set);
        QCOMPARE(set.count(definition.get()) == 1, offered);
        // The debugging definitions come whatever the extra does.
        QVERIFY(set.count(tree.system.standardProperty(QStringLiteral("debug_register_definition_file"))));
    }

    void hostStopsAfterTheFourHostDefinitions()
    {
        HostTree tree;
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        auto definition = extra("target_extra");
        tree.system.registerProperty(definition.get(), true, 0);
        PropertyClassSet set;
        tree.system.addRegisteredProperties(project, common, set);
        QCOMPARE(namesOf(set), (QStringList{"debug_command_arguments", "debug_html_watch", "debug_terminal_log_file",
                                            "debug_working_directory", "target_extra"}));
    }

    void secondRegistrationOfAKeyChangesNothing()
    {
        StandardTree tree;
        auto first = extra("target_speed", QStringLiteral("1000"));
        auto second = extra("target_speed", QStringLiteral("4000"));
        tree.system.registerProperty(first.get(), true, 0);
        tree.system.registerProperty(second.get(), false, 8);
        tree.system.registerProperty(first.get(), false, 20);

        QCOMPARE(tree.system.registeredProperties().size(), size_t(1));
        const RegisteredProperty &record = tree.system.registeredProperties().front();
        QCOMPARE(record.definition, first.get());
        QCOMPARE(record.privateSetting, true);
        QCOMPARE(record.platformCategory, 0);
        QCOMPARE(tree.system.findPropertyClass(QStringLiteral("target_speed")), first.get());
    }

    void onlyPrivateSettings_data()
    {
        QTest::addColumn<QStringList>("attributes"); // besides "Name"
        QTest::addColumn<bool>("onlyPrivate");

        QTest::newRow("name only") << QStringList() << true;
        QTest::newRow("hidden") << QStringList{"hidden"} << true;
        QTest::newRow("flagged extra") << QStringList{"target_private"} << true;
        QTest::newRow("flagged extra and hidden") << QStringList{"hidden", "target_private"} << true;
        QTest::newRow("unflagged extra") << QStringList{"target_public"} << false;
        QTest::newRow("built-in key") << QStringList{"linker_map_file"} << false;
        QTest::newRow("flagged then built-in") << QStringList{"target_private", "linker_map_file"} << false;
    }

    void onlyPrivateSettings()
    {
        QFETCH(QStringList, attributes);
        QFETCH(bool, onlyPrivate);

        StandardTree tree;
        auto privateExtra = extra("target_private");
        auto publicExtra = extra("target_public");
        tree.system.registerProperty(privateExtra.get(), true, 0);
        tree.system.registerProperty(publicExtra.get(), false, 0);
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        ProjectElement *configuration =
            tree.system.createConfiguration(project, target, ProjectSystem::PublicConfiguration);
        for (const QString &name : attributes)
            configuration->setAttribute(name, QStringLiteral("1"));

        QCOMPARE(tree.system.hasRegisteredPropertiesOnly(configuration), onlyPrivate);
        QVERIFY(!tree.system.hasRegisteredPropertiesOnly(nullptr));
    }

    // An element whose configuration holds only its name lists the flagged
    // extras in that configuration, and nothing else.
    void propertyValuesOfAPrivateConfiguration_data()
    {
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("no flagged extra") << false << QStringList();
        QTest::newRow("one flagged extra") << true << QStringList{"target_private"};
    }

    void propertyValuesOfAPrivateConfiguration()
    {
        QFETCH(bool, flagged);
        QFETCH(QStringList, listed);

        StandardTree tree;
        auto privateExtra = extra("target_private");
        auto publicExtra = extra("target_public");
        tree.system.registerProperty(privateExtra.get(), flagged, 0);
        tree.system.registerProperty(publicExtra.get(), false, 0);
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        tree.system.createConfiguration(project, target, ProjectSystem::PublicConfiguration);

        std::unique_ptr<PropertyValueList> values = tree.system.propertyValues(project, target);
        QVERIFY(values);
        QStringList names;
        for (const PropertyValue *value : *values)
            names.append(value->propertyClass()->name());
        QCOMPARE(names, listed);
    }
};

QTEST_GUILESS_MAIN(RegisteredPropertiesTest)
#include "tst_registeredproperties.moc"

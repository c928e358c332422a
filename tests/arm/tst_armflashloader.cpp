// A flash-loader configuration of an ARM project: a configuration that sets
// nothing but registered extras shows those extras alone.

#include "armprojectsystemfixture.h"

#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "tests/project/solutiontreefixture.h"

#include <QTest>

// Checks which property values are listed for a configuration that holds registered properties
// alone. The single test registers three definitions, builds a project whose Flash configuration
// sets one of them, and expects two entries that read and write that configuration. It then asks
// for another configuration of the same project and expects the longer ordinary list.
class tst_ARMFlashLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheRegisteredProperties();
};

void tst_ARMFlashLoader::listsTheRegisteredProperties()
{
    ARMTree tree;
    auto speed = testDefinition(QStringLiteral("target_speed"), PropertyClass::String);
    auto reset = testDefinition(QStringLiteral("target_reset"), PropertyClass::String);
    auto loader = testDefinition(QStringLiteral("arm_target_flash_loader_file_path"), PropertyClass::String);
    tree.system->registerProperty(speed.get(), true, 8);
    tree.system->registerProperty(reset.get(), false, 0); // never a configuration's only setting
    tree.system->registerProperty(loader.get(), true, 8);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    ProjectElement *flash = tree.system->createConfiguration(project, QStringLiteral("Flash"),
                                                             ProjectSystem::InitialisedConfiguration);
    flash->setAttribute(QStringLiteral("target_speed"), QStringLiteral("fast"));
    QVERIFY(tree.system->hasRegisteredPropertiesOnly(flash));

    auto list = tree.system->propertyValues(project, QStringLiteral("Flash"));
    QVERIFY(list);
    QVERIFY(list->isOwnedByViewer());
    // Three definitions are registered but two are listed: target_reset, registered with false, is
    // left out. The loader path is listed although Flash gives it no value, so being registered is
    // enough.
    QCOMPARE(list->size(), 2);
    QCOMPARE(list->at(0)->propertyClass(), speed.get());
    QCOMPARE(list->at(1)->propertyClass(), loader.get());
    // The values read and write the project in that configuration.
    auto *value = static_cast<ProjectPropertyValue *>(list->at(0));
    QCOMPARE(value->configuration(), QStringLiteral("Flash"));
    QCOMPARE(value->propertyValue(), QStringLiteral("fast"));
    // Written through the list entry and read back from the configuration element, so the entry
    // must act on the project and not on a snapshot.
    value->setPropertyValue(QStringLiteral("slow"));
    QCOMPARE(flash->attribute(QStringLiteral("target_speed")), QStringLiteral("slow"));

    // Any other configuration still lists the ordinary values.
    auto ordinary = tree.system->propertyValues(project, QStringLiteral("Debug"));
    QVERIFY(ordinary->isOwnedByViewer());
    QVERIFY(ordinary->size() > 2);
}

QTEST_GUILESS_MAIN(tst_ARMFlashLoader)
#include "tst_armflashloader.moc"

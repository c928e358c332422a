// Setting and reverting element properties, the change log, the up-to-date
// questions asked of it, explicit values, value lists and closing.

#include "recordingbuilder.h"
#include "solutiontreefixture.h"

#include "project/builder.h"
#include "project/projectpropertyvalue.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QDate>
#include <QTime>


namespace {

// Outer solution S with nested solution I; I holds project P with folder F
// and file a.c, and a second project Q with file b.c.
struct SettingTree : SolutionTree
{
    ProjectElement *inner;
    ProjectElement *project;
    ProjectElement *folder;
    ProjectElement *file;
    ProjectElement *other;
    ProjectElement *otherFile;
    std::unique_ptr<PropertyClass> value = testDefinition(QStringLiteral("x"), PropertyClass::String,
                                                          QStringLiteral("def"));

    SettingTree()
    {
        inner = add(solution, QStringLiteral("solution"), QStringLiteral("I"));
        project = add(inner, QStringLiteral("project"), QStringLiteral("P"));
        folder = add(project, QStringLiteral("folder"), QStringLiteral("F"));
        file = system.addFile(folder, QStringLiteral("a.c"));
        other = add(inner, QStringLiteral("project"), QStringLiteral("Q"));
        otherFile = system.addFile(other, QStringLiteral("b.c"));
        system.addPropertyClass(value.get());
    }

    ProjectElement *element(const QString &name)
    {
        static const QStringList names = {"outer", "solution", "project", "folder", "file", "other", "otherFile"};
        ProjectElement *const elements[] = {solution, inner, project, folder, file, other, otherFile};
        const int index = int(names.indexOf(name));
        return index < 0 ? nullptr : elements[index];
    }
};


class CountingProvider : public PropertyValueProvider
{
public:
    const PropertyClass *definition = nullptr;
    int calls = 0;
    void addPropertyValues(ProjectElement *, const QString &, PropertyValueList &list) override
    {
        ++calls;
        list.append(std::make_unique<SimplePropertyValue>(definition, QStringLiteral("provided")));
    }
};

QStringList keysOf(const PropertyValueList &list)
{
    QStringList keys;
    for (const PropertyValue *value : list)
        keys.append(value->propertyClass() ? value->propertyClass()->name() : QStringLiteral("?"));
    return keys;
}

} // namespace

class TestPropertySetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void settingCreatesConfiguration_data();
    void settingCreatesConfiguration();
    void sameTextIsStillAChange();
    void revertRemovesEmptiedConfiguration_data();
    void revertRemovesEmptiedConfiguration();
    void revertKeepsConfigurationWithOtherValues();
    void changeLogWhileTracking();
    void nothingLoggedWithoutTracking();
    void changeSignals();
    void unchangedSince_data();
    void unchangedSince();
    void checkPropertyUnchanged();
    void checkPropertyUnchangedFile();
    void rollBack();
    void rollBackKeepsNoRecordsOfItsOwn();
    void markPropertyChanged();
    void deletedElementLeavesTheLog();
    void deletedElementLeavesTheMacroCache();
    void valuesWhileBuilding_data();
    void valuesWhileBuilding();
    void deletedElementLeavesTheElementTable();
    void explicitValues();
    void settingConfiguration_data();
    void settingConfiguration();
    void configurationDefined_data();
    void configurationDefined();
    void commonOnlyValueObject();
    void readOnlyValueObjects();
    void propertyValuesByKind_data();
    void propertyValuesByKind();
    void propertyValuesInsideDynamicFolder();
    void listsAreOwnedByTheViewer();
    void registeredPropertiesOnly();
    void fileInformation();
    void configurationSettings();
    void closeSolution();
    void closeWithoutSolution();
    void smallQuestions();
};

void TestPropertySetting::initTestCase()
{
    qRegisterMetaType<const PropertyClass *>();
    qRegisterMetaType<ProjectElement *>();
}

void TestPropertySetting::settingCreatesConfiguration_data()
{
    QTest::addColumn<QString>("where");
    for (const char *where : {"outer", "solution", "project", "folder", "file"})
        QTest::newRow(where) << where;
}

void TestPropertySetting::settingCreatesConfiguration()
{
    QFETCH(QString, where);
    SettingTree tree;
    ProjectElement *element = tree.element(where);
    QVERIFY(!element->configuration(QStringLiteral("Debug")));
    tree.system.setPropertyValue(element, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("v"));
    ProjectElement *child = element->configuration(QStringLiteral("Debug"));
    QVERIFY(child);
    QCOMPARE(child->parentElement(), element);
    QCOMPARE(child->attribute(QStringLiteral("x")), QStringLiteral("v"));
    QCOMPARE(child->configurationValues().value(tree.value.get()), QStringLiteral("v"));
    QVERIFY(!child->hasAttribute(QStringLiteral("hidden")));
    QCOMPARE(tree.system.ownPropertyValue(element, tree.value.get(), QStringLiteral("Debug")), QStringLiteral("v"));
    QCOMPARE(tree.system.propertyValue(element, tree.value.get(), QStringLiteral("Debug")), QStringLiteral("v"));
    // A second value goes into the same child.
    tree.system.setPropertyValue(element, tree.system.macrosProperty(), QStringLiteral("Debug"), QStringLiteral("M=1"));
    QCOMPARE(element->configuration(QStringLiteral("Debug")), child);
    QCOMPARE(element->configurationCount(), 1);
}

void TestPropertySetting::sameTextIsStillAChange()
{
    SettingTree tree;
    tree.system.setTrackChanges(true);
    QSignalSpy spy(&tree.system, &ProjectSystem::propertyChanged);
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Common"), QStringLiteral("v"));
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Common"), QStringLiteral("v"));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(tree.system.propertyChangeLog().size(), 2);
    QCOMPARE(tree.system.propertyChangeLog().newest().previousValue, QStringLiteral("v"));
}

void TestPropertySetting::revertRemovesEmptiedConfiguration_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("childKept");
    QTest::newRow("project") << "project" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("file") << "file" << false;
    QTest::newRow("nested solution") << "solution" << true;
    QTest::newRow("top solution") << "outer" << true;
}

void TestPropertySetting::revertRemovesEmptiedConfiguration()
{
    QFETCH(QString, where);
    QFETCH(bool, childKept);
    SettingTree tree;
    ProjectElement *element = tree.element(where);
    tree.system.setPropertyValue(element, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("v"));
    tree.system.revertPropertyValue(element, tree.value.get(), QStringLiteral("Debug"));
    ProjectElement *child = element->configuration(QStringLiteral("Debug"));
    QCOMPARE(bool(child), childKept);
    if (child) {
        QVERIFY(!child->hasAttribute(QStringLiteral("x")));
        QVERIFY(!child->configurationValues().contains(tree.value.get()));
    }
    QCOMPARE(tree.system.propertyValue(element, tree.value.get(), QStringLiteral("Debug")), QStringLiteral("def"));
}

void TestPropertySetting::revertKeepsConfigurationWithOtherValues()
{
    SettingTree tree;
    tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("v"));
    tree.system.setPropertyValue(tree.project, tree.system.macrosProperty(), QStringLiteral("Debug"),
                                 QStringLiteral("M=1"));
    tree.system.revertPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"));
    QVERIFY(tree.project->configuration(QStringLiteral("Debug")));
    // Reverting what the element does not set is harmless and still announced.
    QSignalSpy spy(&tree.system, &ProjectSystem::propertyChanged);
    tree.system.revertPropertyValue(tree.folder, tree.value.get(), QStringLiteral("Release"));
    QCOMPARE(spy.size(), 1);
    QVERIFY(!tree.folder->configuration(QStringLiteral("Release")));
}

void TestPropertySetting::changeLogWhileTracking()
{
    SettingTree tree;
    tree.system.setTrackChanges(true);
    tree.file->setModified(false);
    const QDateTime before = QDateTime::currentDateTime();
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("one"));
    QCOMPARE(tree.system.propertyChangeLog().size(), 1);
    {
        const PropertyChangeRecord &record = tree.system.propertyChangeLog().newest();
        QCOMPARE(record.element, tree.file);
        QCOMPARE(record.property, tree.value.get());
        QCOMPARE(record.configuration, QStringLiteral("Debug"));
        QVERIFY(record.previousValue.isEmpty());
        QVERIFY(!record.elementWasModified);
        QVERIFY(record.time >= before && record.time <= QDateTime::currentDateTime());
    }
    QVERIFY(tree.file->isModified()); // the new child marked it
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("two"));
    {
        const PropertyChangeRecord &record = tree.system.propertyChangeLog().newest();
        QCOMPARE(record.previousValue, QStringLiteral("one"));
        QVERIFY(record.elementWasModified);
        QVERIFY(record.configurationWasModified);
    }
    tree.system.revertPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"));
    QCOMPARE(tree.system.propertyChangeLog().size(), 3);
    QCOMPARE(tree.system.propertyChangeLog().newest().previousValue, QStringLiteral("two"));
    // Newest first.
    QCOMPARE(tree.system.propertyChangeLog().at(2).previousValue, QString());
}

void TestPropertySetting::nothingLoggedWithoutTracking()
{
    SettingTree tree;
    QVERIFY(!tree.system.trackChanges());
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("one"));
    tree.system.revertPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"));
    QVERIFY(tree.system.propertyChangeLog().isEmpty());
    QVERIFY(!tree.file->isModified());
}

void TestPropertySetting::changeSignals()
{
    SettingTree tree;
    QSignalSpy changed(&tree.system, &ProjectSystem::propertyChanged);
    QSignalSpy reverted(&tree.system, &ProjectSystem::propertyReverted);
    tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("v"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<ProjectElement *>(), tree.project);
    QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("Debug"));
    QCOMPARE(changed.at(0).at(2).value<const PropertyClass *>(), tree.value.get());
    tree.system.revertPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).value<ProjectElement *>(), tree.project);
    QCOMPARE(reverted.size(), 0);
}

void TestPropertySetting::unchangedSince_data()
{
    QTest::addColumn<QString>("recordOn");
    QTest::addColumn<QString>("recordConfiguration");
    QTest::addColumn<QString>("askOn"); // empty: no element
    QTest::addColumn<QString>("askConfiguration");
    QTest::addColumn<bool>("recordAfter");
    QTest::addColumn<bool>("otherDefinition");
    QTest::addColumn<bool>("unchanged");

    QTest::newRow("same element and configuration") << "file" << "Debug" << "file" << "Debug" << true << false << false;
    QTest::newRow("record before the time") << "file" << "Debug" << "file" << "Debug" << false << false << true;
    QTest::newRow("other definition") << "file" << "Debug" << "file" << "Debug" << true << true << true;
    QTest::newRow("parent project, Common") << "project" << "Common" << "file" << "Release" << true << false << false;
    QTest::newRow("parent project, same configuration")
        << "project" << "Debug" << "file" << "Debug" << true << false << false;
    QTest::newRow("solution above, Common") << "outer" << "Common" << "file" << "Debug" << true << false << false;
    QTest::newRow("inherited configuration") << "project" << "Base" << "file" << "Debug" << true << false << false;
    QTest::newRow("configuration neither asked nor inherited")
        << "project" << "Release" << "file" << "Debug" << true << false << true;
    QTest::newRow("undefined configuration asked") << "project" << "Base" << "file" << "Nowhere" << true << false
                                                   << true;
    QTest::newRow("child is not on the path") << "file" << "Debug" << "project" << "Debug" << true << false << true;
    QTest::newRow("sibling project") << "other" << "Common" << "file" << "Debug" << true << false << true;
    QTest::newRow("no element, anywhere") << "otherFile" << "Release" << "" << "Debug" << true << false << false;
    QTest::newRow("no element, before the time") << "otherFile" << "Release" << "" << "Debug" << false << false
                                                 << true;
}

void TestPropertySetting::unchangedSince()
{
    QFETCH(QString, recordOn);
    QFETCH(QString, recordConfiguration);
    QFETCH(QString, askOn);
    QFETCH(QString, askConfiguration);
    QFETCH(bool, recordAfter);
    QFETCH(bool, otherDefinition);
    QFETCH(bool, unchanged);

    SettingTree tree;
    tree.inherit(QStringLiteral("Debug"), QStringLiteral("Base"), tree.inner);
    auto second = testDefinition(QStringLiteral("y"), PropertyClass::String);
    const PropertyClass *asked = otherDefinition ? second.get() : tree.value.get();
    QVERIFY(tree.system.propertyUnchangedSince(tree.file, asked, askConfiguration, QDateTime()));

    tree.system.setTrackChanges(true);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    tree.system.setPropertyValue(tree.element(recordOn), tree.value.get(), recordConfiguration, QStringLiteral("v"));
    const QDateTime time = recordAfter ? start : QDateTime::currentDateTime().addSecs(3600);
    QCOMPARE(tree.system.propertyUnchangedSince(tree.element(askOn), asked, askConfiguration, time), unchanged);
}

void TestPropertySetting::checkPropertyUnchanged()
{
    SettingTree tree;
    tree.system.setTrackChanges(true);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("v"));
    RecordingBuilder builder;
    QVERIFY(!tree.system.checkPropertyUnchanged(tree.file, tree.value.get(), QStringLiteral("Debug"), start,
                                                &builder, false, false));
    QCOMPARE(builder.log, QStringList{QStringLiteral("note Test property has changed.")});
    builder.log.clear();
    QVERIFY(!tree.system.checkPropertyUnchanged(tree.file, tree.value.get(), QStringLiteral("Debug"), start,
                                                &builder, true, false));
    QVERIFY(builder.log.isEmpty());
    QVERIFY(!tree.system.checkPropertyUnchanged(tree.file, tree.value.get(), QStringLiteral("Debug"), start,
                                                nullptr, false, false));
    QVERIFY(tree.system.checkPropertyUnchanged(tree.file, tree.value.get(), QStringLiteral("Debug"),
                                               QDateTime::currentDateTime().addSecs(60), &builder, false, false));
    QVERIFY(builder.log.isEmpty());
}

void TestPropertySetting::checkPropertyUnchangedFile()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("script.ld"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    QVERIFY(file.flush()); // a later flush would date the file again
    const QDateTime modified(QDate(2024, 5, 1), QTime(12, 0, 0));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    SettingTree tree;
    auto script = testDefinition(QStringLiteral("script"), PropertyClass::FileName);
    tree.set(tree.project, QStringLiteral("Common"), QStringLiteral("script"), path);
    RecordingBuilder builder;
    QVERIFY(!tree.system.checkPropertyUnchanged(tree.file, script.get(), QStringLiteral("Debug"),
                                                modified.addSecs(-10), &builder, false, true));
    QCOMPARE(builder.log, QStringList{QStringLiteral("outofdate ") + path + QStringLiteral(" has been modified.")});
    builder.log.clear();
    QVERIFY(tree.system.checkPropertyUnchanged(tree.file, script.get(), QStringLiteral("Debug"),
                                               modified.addSecs(10), &builder, false, true));
    QVERIFY(!tree.system.checkPropertyUnchanged(tree.file, script.get(), QStringLiteral("Debug"),
                                                modified.addSecs(-10), &builder, true, true));
    QVERIFY(builder.log.isEmpty());
    // Without the file check the file's date does not count.
    QVERIFY(tree.system.checkPropertyUnchanged(tree.file, script.get(), QStringLiteral("Debug"),
                                               modified.addSecs(-10), &builder, false, false));
    // A file that does not exist is not newer than anything.
    tree.set(tree.project, QStringLiteral("Common"), QStringLiteral("script"), path + QStringLiteral(".missing"));
    QVERIFY(tree.system.checkPropertyUnchanged(tree.file, script.get(), QStringLiteral("Debug"),
                                               modified.addSecs(-10), &builder, false, true));
}

void TestPropertySetting::rollBack()
{
    SettingTree tree;
    tree.system.setTrackChanges(true);
    tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("old"));
    tree.project->setModified(false);
    tree.project->configuration(QStringLiteral("Debug"))->setModified(false);
    QTest::qWait(5);
    const QDateTime time = QDateTime::currentDateTime();
    QTest::qWait(5);
    tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("new"));
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("f"));
    QVERIFY(tree.file->isModified());
    QCOMPARE(tree.system.propertyChangeLog().size(), 3);

    QSignalSpy reverted(&tree.system, &ProjectSystem::propertyReverted);
    tree.system.rollBackPropertyChanges(time);
    QCOMPARE(reverted.size(), 2);
    QCOMPARE(reverted.at(0).at(0).value<ProjectElement *>(), tree.file); // newest first
    QCOMPARE(reverted.at(1).at(0).value<ProjectElement *>(), tree.project);
    QCOMPARE(reverted.at(1).at(1).toString(), QStringLiteral("Debug"));
    QCOMPARE(tree.system.ownPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug")),
             QStringLiteral("old"));
    QVERIFY(!tree.file->configuration(QStringLiteral("Debug")));
    QVERIFY(!tree.file->isModified());
    QVERIFY(!tree.project->isModified());
    QVERIFY(!tree.project->configuration(QStringLiteral("Debug"))->isModified());
    QCOMPARE(tree.system.propertyChangeLog().size(), 1); // the change before the time stays
}

void TestPropertySetting::rollBackKeepsNoRecordsOfItsOwn()
{
    SettingTree tree;
    tree.system.setTrackChanges(true);
    const QDateTime time = QDateTime::currentDateTime().addSecs(-1);
    for (int i = 0; i < 4; ++i)
        tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QString::number(i));
    tree.system.rollBackPropertyChanges(time);
    QVERIFY(tree.system.propertyChangeLog().isEmpty());
    QVERIFY(!tree.file->configuration(QStringLiteral("Debug")));
}

void TestPropertySetting::markPropertyChanged()
{
    SettingTree tree;
    tree.system.markPropertyChanged(tree.file, tree.value.get(), QStringLiteral("Debug"));
    QVERIFY(tree.system.propertyChangeLog().isEmpty());
    tree.system.setTrackChanges(true);
    tree.system.markPropertyChanged(tree.file, tree.value.get(), QStringLiteral("Debug"));
    QCOMPARE(tree.system.propertyChangeLog().size(), 1);
    const PropertyChangeRecord &record = tree.system.propertyChangeLog().newest();
    QVERIFY(record.previousValue.isEmpty());
    QVERIFY(!record.elementWasModified && !record.configurationWasModified);
    QVERIFY(!tree.system.propertyUnchangedSince(tree.file, tree.value.get(), QStringLiteral("Debug"),
                                                QDateTime::currentDateTime().addSecs(-1)));
}

void TestPropertySetting::deletedElementLeavesTheLog()
{
    SettingTree tree;
    tree.system.setTrackChanges(true);
    const QDateTime time = QDateTime::currentDateTime().addSecs(-1);
    tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("p"));
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("f"));
    tree.system.setPropertyValue(tree.otherFile, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("o"));
    // Deleting the folder deletes the file below it; their records go too.
    tree.project->removeChild(tree.folder);
    QCOMPARE(tree.system.propertyChangeLog().size(), 2);
    for (const PropertyChangeRecord &record : tree.system.propertyChangeLog())
        QVERIFY(record.element != tree.file);
    tree.system.rollBackPropertyChanges(time); // touches no deleted element
    QVERIFY(tree.system.propertyChangeLog().isEmpty());
}

void TestPropertySetting::deletedElementLeavesTheElementTable()
{
    SettingTree tree;
    tree.system.indexElements(tree.solution);
    const auto &table = tree.system.elementVector();
    const std::size_t size = table.size();
    const int folder = tree.folder->elementNumber();
    const int file = tree.file->elementNumber();
    QCOMPARE(table[std::size_t(file)], tree.file);
    tree.project->removeChild(tree.folder);
    QCOMPARE(table.size(), size);
    QVERIFY(!table[std::size_t(folder)]);
    QVERIFY(!table[std::size_t(file)]);
    QCOMPARE(table[std::size_t(tree.otherFile->elementNumber())], tree.otherFile);
}

void TestPropertySetting::deletedElementLeavesTheMacroCache()
{
    SettingTree tree;
    tree.system.setBuilding(true);
    QCOMPARE(tree.system.buildMacros(tree.file, QStringLiteral("Debug")).value(QStringLiteral("InputName")),
             QStringLiteral("a"));
    tree.project->removeChild(tree.folder);
    // Whatever the allocator hands out next, the map is made afresh.
    for (int i = 0; i < 8; ++i) {
        ProjectElement *file = tree.system.addFile(tree.project, QStringLiteral("n%1.c").arg(i));
        QCOMPARE(tree.system.buildMacros(file, QStringLiteral("Debug")).value(QStringLiteral("InputName")),
                 QStringLiteral("n%1").arg(i));
    }
}

void TestPropertySetting::valuesWhileBuilding_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("changeBetween");
    QTest::addColumn<QString>("expectedFirst");
    QTest::addColumn<QString>("expectedSecond");
    QTest::newRow("same configuration") << "Debug" << "Debug" << false << "d" << "d";
    QTest::newRow("other configuration") << "Debug" << "Release" << false << "d" << "r";
    QTest::newRow("back again") << "Release" << "Debug" << false << "r" << "d";
    QTest::newRow("configuration without a value") << "Debug" << "Other" << false << "d" << "def";
    QTest::newRow("value set between") << "Debug" << "Debug" << true << "d" << "n";
    QTest::newRow("other value set between") << "Release" << "Release" << true << "r" << "r";
}

// While building, answers are remembered: the same configuration named by
// another text, another configuration and a value set meanwhile still get
// their own answers.
void TestPropertySetting::valuesWhileBuilding()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, changeBetween);
    QFETCH(QString, expectedFirst);
    QFETCH(QString, expectedSecond);
    SettingTree tree;
    tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("d"));
    tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Release"), QStringLiteral("r"));
    tree.system.setBuilding(true);
    QCOMPARE(tree.system.propertyValue(tree.file, tree.value.get(), first), expectedFirst);
    QCOMPARE(tree.system.propertyValue(tree.file, tree.value.get(), first), expectedFirst);
    if (changeBetween)
        tree.system.setPropertyValue(tree.project, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("n"));
    // A text of its own, not a copy of the one asked with first.
    const QString rebuilt = second.left(1) + second.mid(1);
    QCOMPARE(tree.system.propertyValue(tree.file, tree.value.get(), rebuilt), expectedSecond);
    QCOMPARE(tree.system.propertyValue(tree.otherFile, tree.value.get(), rebuilt), QStringLiteral("def"));
    QCOMPARE(tree.system.propertyValue(tree.file, tree.value.get(), second), expectedSecond);
    tree.system.setBuilding(false);
    QCOMPARE(tree.system.propertyValue(tree.file, tree.value.get(), second), expectedSecond);
}

void TestPropertySetting::explicitValues()
{
    SettingTree tree;
    QString value;
    QVERIFY(!tree.system.explicitPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), value));
    QCOMPARE(value, QStringLiteral("def"));
    tree.set(tree.project, QStringLiteral("Common"), QStringLiteral("x"), QStringLiteral("set"));
    QVERIFY(tree.system.explicitPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), value));
    QCOMPARE(value, QStringLiteral("set"));
}

void TestPropertySetting::settingConfiguration_data()
{
    QTest::addColumn<QStringList>("setIn");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no configurations") << QStringList() << "Debug" << "";
    QTest::newRow("the one asked") << QStringList{"Debug", "Common"} << "Debug" << "Debug";
    QTest::newRow("inherited") << QStringList{"Base", "Common"} << "Debug" << "Base";
    QTest::newRow("Common") << QStringList{"Common", "Release"} << "Debug" << "Common";
    QTest::newRow("elsewhere only") << QStringList{"Release"} << "Debug" << "";
    QTest::newRow("Common asked") << QStringList{"Common"} << "Common" << "Common";
    QTest::newRow("Common asked, not set there") << QStringList{"Debug"} << "Common" << "";
}

void TestPropertySetting::settingConfiguration()
{
    QFETCH(QStringList, setIn);
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    SettingTree tree;
    tree.inherit(QStringLiteral("Debug"), QStringLiteral("Base"), tree.inner);
    for (const QString &configuration : setIn)
        tree.set(tree.file, configuration, QStringLiteral("x"), configuration);
    QCOMPARE(tree.system.settingConfiguration(tree.file, tree.value.get(), asked), expected);
}

void TestPropertySetting::configurationDefined_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("defined");
    QTest::newRow("Common without a child") << "file" << "Common" << true;
    QTest::newRow("on the nested solution") << "file" << "Debug" << true;
    QTest::newRow("on the enclosing solution") << "file" << "Release" << true;
    QTest::newRow("on a project only") << "file" << "Local" << false;
    QTest::newRow("nowhere") << "file" << "Nowhere" << false;
    QTest::newRow("outer sees no inner one") << "outer" << "Debug" << false;
    QTest::newRow("no element") << "" << "Common" << false;
}

void TestPropertySetting::configurationDefined()
{
    QFETCH(QString, where);
    QFETCH(QString, configuration);
    QFETCH(bool, defined);
    SettingTree tree;
    tree.configuration(tree.inner, QStringLiteral("Debug"));
    tree.configuration(tree.solution, QStringLiteral("Release"));
    tree.configuration(tree.project, QStringLiteral("Local"));
    QCOMPARE(tree.system.isConfigurationDefined(tree.element(where), configuration), defined);
}

void TestPropertySetting::commonOnlyValueObject()
{
    SettingTree tree;
    const PropertyClass *codec = tree.system.builtin(BuiltinProperty::FileCodec);
    ProjectPropertyValue debug(&tree.system, codec, QStringLiteral("Debug"), tree.file);
    debug.setPropertyValue(QStringLiteral("UTF-8"));
    QVERIFY(tree.file->configuration(QStringLiteral("Common")));
    QVERIFY(!tree.file->configuration(QStringLiteral("Debug")));
    ProjectPropertyValue release(&tree.system, codec, QStringLiteral("Release"), tree.file);
    QCOMPARE(release.propertyValue(), QStringLiteral("UTF-8"));
}

void TestPropertySetting::readOnlyValueObjects()
{
    SettingTree tree;
    using B = BuiltinProperty;
    for (B id : {B::DateCreated, B::DateModified, B::FullPath, B::RelativePath, B::SolutionName,
                 B::FullProjectDirectory, B::Name, B::FileName}) {
        const ProjectPropertyValue value(&tree.system, tree.system.builtin(id), QStringLiteral("Debug"), tree.file);
        QVERIFY2(value.isReadOnly(), qPrintable(tree.system.builtin(id)->name()));
    }
    const ProjectPropertyValue platform(&tree.system, tree.system.platformProperty(), QStringLiteral("Debug"),
                                        tree.file);
    QVERIFY(!platform.isReadOnly());
}

void TestPropertySetting::propertyValuesByKind_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("keys");
    const QStringList commands = {"compilation_database_file", "generate_compilation_database_file",
                                  "pre_build_command", "pre_build_command_wd", "pre_build_command_control",
                                  "post_build_command", "post_build_command_wd", "post_build_command_control"};
    QTest::newRow("solution") << "outer"
                              << QStringList{"name", "date_created", "date_modified", "macros", "package_directory",
                                             "project_inhibit_indexing", "code_completion_options"} +
                                     commands +
                                     QStringList{"batch_build_configurations", "source_code_control_directory",
                                                 "environment_variables"};
    QTest::newRow("project") << "project"
                             << QStringList{"project_type", "project_directory", "full_project_directory", "macros",
                                            "project_dependencies", "project_can_build_in_parallel",
                                            "package_dependencies", "batch_build_configurations",
                                            "project_inhibit_indexing", "code_completion_options"} +
                                    commands;
    QTest::newRow("folder") << "folder"
                            << QStringList{"filter", "project_inhibit_indexing", "code_completion_options"};
    QTest::newRow("file") << "file"
                          << QStringList{"full_path", "file_name", "date_created", "date_modified",
                                         "project_inhibit_indexing", "code_completion_options"};
}

void TestPropertySetting::propertyValuesByKind()
{
    QFETCH(QString, where);
    QFETCH(QStringList, keys);
    SettingTree tree;
    CountingProvider provider;
    provider.definition = tree.value.get();
    tree.system.addPropertyValueProvider(&provider);
    std::unique_ptr<PropertyValueList> list = tree.system.propertyValues(tree.element(where), QStringLiteral("Debug"));
    QVERIFY(list->isOwnedByViewer());
    QCOMPARE(keysOf(*list), keys + QStringList{"x"});
    QCOMPARE(provider.calls, 1);
    if (where == QLatin1String("folder")) {
        // The folder filter edits "Common" whatever configuration is shown.
        auto *filter = static_cast<ProjectPropertyValue *>(list->first());
        QCOMPARE(filter->configuration(), QStringLiteral("Common"));
        QCOMPARE(filter->propertyClass(), tree.system.folderFilterProperty());
    }
    if (where == QLatin1String("file")) {
        QCOMPARE(list->at(1)->propertyValue(), QStringLiteral("a.c"));
        QCOMPARE(list->at(2)->propertyValue(), QStringLiteral("(not available)"));
    }
}

void TestPropertySetting::propertyValuesInsideDynamicFolder()
{
    SettingTree tree;
    tree.system.setDynamicFolder(tree.folder, QStringLiteral("src"), QStringLiteral("*.c"), true, QString());
    ProjectElement *file = tree.system.addFile(tree.folder, QStringLiteral("d.c"));
    QVERIFY(tree.system.isDynamicFolder(tree.folder));
    auto list = tree.system.propertyValues(file, QStringLiteral("Debug"));
    QCOMPARE(keysOf(*list), (QStringList{"full_path", "file_name", "date_created", "date_modified",
                                         "project_inhibit_indexing", "code_completion_options"}));
    auto folderValues = tree.system.propertyValues(tree.folder, QStringLiteral("Debug"));
    QCOMPARE(keysOf(*folderValues), (QStringList{"path", "filter", "recurse", "exclude", "project_inhibit_indexing",
                                                 "code_completion_options"}));
    QCOMPARE(folderValues->at(0)->propertyValue(), QStringLiteral("src"));
    QCOMPARE(folderValues->at(2)->propertyValue(), QStringLiteral("Yes"));
}

// Whatever list a project system's kind values come in, the list handed
// out is the viewer's to delete.
void TestPropertySetting::listsAreOwnedByTheViewer()
{
    struct PlainListSystem : TestProjectSystem
    {
        using TestProjectSystem::TestProjectSystem;
        std::unique_ptr<PropertyValueList> kindPropertyValues(ProjectElement *, const QString &) override
        {
            return std::make_unique<PropertyValueList>();
        }
        std::unique_ptr<PropertyValueList> registeredPropertyValues(ProjectElement *, const QString &) override
        {
            return std::make_unique<PropertyValueList>();
        }
    };
    MacroTable macros;
    PlainListSystem system(&macros);
    auto root = system.createElement(QStringLiteral("solution"));
    ProjectElement *project = root->appendChild(system.createElement(QStringLiteral("project")));
    QVERIFY(system.propertyValues(project, QStringLiteral("Debug"))->isOwnedByViewer());
    system.createConfiguration(project, QStringLiteral("Flash"), ProjectSystem::PublicConfiguration)
        ->setAttribute(QStringLiteral("accepted"), QStringLiteral("1"));
    QVERIFY(system.propertyValues(project, QStringLiteral("Flash"))->isOwnedByViewer());
}

void TestPropertySetting::registeredPropertiesOnly()
{
    SettingTree tree;
    tree.set(tree.project, QStringLiteral("Debug"), QStringLiteral("accepted"), QStringLiteral("1"));
    auto list = tree.system.propertyValues(tree.project, QStringLiteral("Debug"));
    QVERIFY(list->isEmpty()); // the base has no registered values
    // "Common" never asks.
    QVERIFY(!tree.system.propertyValues(tree.project, QStringLiteral("Common"))->isEmpty());
}

void TestPropertySetting::fileInformation()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("f.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2023, 2, 3), QTime(4, 5)), QFileDevice::FileModificationTime));
    file.close();
    SettingTree tree;
    auto list = tree.system.fileInformationValues(Path(path));
    QCOMPARE(keysOf(*list), (QStringList{"full_path", "date_created", "date_modified"}));
    QCOMPARE(list->at(0)->propertyValue(), Path(path).toString());
    QCOMPARE(list->at(2)->propertyValue(), QStringLiteral("03/02/2023 04:05"));
    QVERIFY(list->at(1)->propertyValue() != QStringLiteral("(not available)"));
    auto missing = tree.system.fileInformationValues(Path(path + QStringLiteral(".gone")));
    QCOMPARE(missing->at(1)->propertyValue(), QStringLiteral("(not available)"));
    QCOMPARE(missing->at(2)->propertyValue(), QStringLiteral("(not available)"));
}

void TestPropertySetting::configurationSettings()
{
    SettingTree tree;
    ProjectElement *debug = tree.configuration(tree.project, QStringLiteral("Debug"));
    for (const char *key : {"x", "Platform", "inherited_configurations", "unknown_key", "build_output_file_name",
                            "macros"})
        debug->setAttribute(QString::fromLatin1(key), QStringLiteral("v"));
    tree.set(tree.project, QStringLiteral("Common"), QStringLiteral("project_type"), QStringLiteral("Executable"));
    auto list = tree.system.configurationSettingValues(tree.project, debug);
    QVERIFY(list->isOwnedByViewer());
    QCOMPARE(keysOf(*list), (QStringList{"build_output_file_name", "macros", "x"}));
    QCOMPARE(list->first()->propertyClass(), tree.system.builtin(BuiltinProperty::BuildExecutableFileName));
    QCOMPARE(static_cast<ProjectPropertyValue *>(list->first())->configuration(), QStringLiteral("Debug"));

    tree.set(tree.project, QStringLiteral("Common"), QStringLiteral("project_type"), QStringLiteral("Library"));
    QCOMPARE(tree.system.configurationSettingValues(tree.project, debug)->first()->propertyClass(),
             tree.system.builtin(BuiltinProperty::BuildLibraryFileName));
    // Another type takes the definition the table holds for the key.
    tree.set(tree.project, QStringLiteral("Common"), QStringLiteral("project_type"), QStringLiteral("Staging"));
    QCOMPARE(tree.system.configurationSettingValues(tree.project, debug)->first()->propertyClass(),
             tree.system.findPropertyClass(QStringLiteral("build_output_file_name")));
}

void TestPropertySetting::closeSolution()
{
    SettingTree tree;
    tree.system.setTrackChanges(true);
    tree.system.setPropertyValue(tree.file, tree.value.get(), QStringLiteral("Debug"), QStringLiteral("v"));
    tree.system.refreshSolution();
    tree.system.indexElements(tree.solution);
    tree.system.setBuilding(true);
    tree.system.buildMacros(tree.file, QStringLiteral("Debug"));
    tree.system.closeSolution();
    QVERIFY(!tree.system.solution());
    QVERIFY(tree.system.propertyChangeLog().isEmpty());
    QVERIFY(tree.system.projectNames().isEmpty());
    QVERIFY(tree.system.solutionElements().isEmpty());
    QVERIFY(tree.system.elementVector().empty());
    QVERIFY(!tree.system.trackChanges());
    QCOMPARE(tree.system.templatesFiles(), QString());
}

void TestPropertySetting::closeWithoutSolution()
{
    MacroTable macros;
    TestProjectSystem system(&macros, {}, {}, QStringLiteral("$(StudioDir)/t.xml"));
    system.closeSolution();
    QVERIFY(!system.solution());
    QVERIFY(!system.trackChanges());
    QCOMPARE(system.templatesFiles(), QStringLiteral("$(StudioDir)/t.xml"));
}

void TestPropertySetting::smallQuestions()
{
    SettingTree tree;
    QCOMPARE(tree.system.childProjectCount(tree.inner), 2u);
    QCOMPARE(tree.system.childFileCount(tree.other), 1u);
    QCOMPARE(tree.system.childFileCount(tree.project), 0u);
    QCOMPARE(tree.system.childProjectCount(nullptr), 0u);
    QVERIFY(!tree.system.isDynamicFolder(nullptr));
    QVERIFY(!tree.system.isDynamicFolder(tree.folder));
    tree.system.refreshSolution();
    QCOMPARE(tree.system.findSolutionElement(QStringLiteral("I")), tree.inner);
    QCOMPARE(tree.system.findSolutionElement(QStringLiteral("S")), tree.solution);
    QVERIFY(!tree.system.findSolutionElement(QStringLiteral("P")));
}

QTEST_GUILESS_MAIN(TestPropertySetting)
#include "tst_propertysetting.moc"

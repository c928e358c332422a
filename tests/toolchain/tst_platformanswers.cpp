// What the tool-chain project system answers itself and what it hands to
// its platform part, the yes/no questions of the GCC build code, and the
// target code written into a saved solution.

#include "toolchainfixture.h"

#include "project/memorymap.h"

#include <QTest>
#include <QTemporaryDir>

// The tests work through the fixture's recorder, which stands in for the platform part: they set
// the answers it gives, then compare what the system returned and which calls, elements and
// configurations the recorder noted.
class tst_PlatformAnswers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesComeFromThePlatform();
    void upgrades();
    void forwardedQuestions();
    void platformAskedAnew();
    void alwaysUsesLinkerScript_data();
    void alwaysUsesLinkerScript();
    void frontEndAndRanlib();
    void propertyValueIfSet();
    void savedSolutionCarriesTheTargetCode();
};

void tst_PlatformAnswers::namesComeFromThePlatform()
{
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    auto &system = *tree.system;
    // The extension given to the GCC layer is not used.
    system.recorder.extension = QStringLiteral(".axf");
    QCOMPARE(system.executableFileExtension(project, tree.configuration), QStringLiteral(".axf"));
    // The macro has to give the same extension as the direct question above, so both must go
    // through the platform.
    QCOMPARE(system.expandBuildMacros(project, QStringLiteral("a$(EXE)"), tree.configuration),
             QStringLiteral("a.axf"));
    QCOMPARE(system.defaultPlatformName(project, tree.configuration), QStringLiteral("ARM"));
    QCOMPARE(system.targetCode(project, tree.configuration), 8);
    // Looks for the entries and does not compare the whole list, so the number and order of the
    // questions stay open here.
    QVERIFY(system.recorder.calls.contains(QStringLiteral("executableExtension")));
    QVERIFY(system.recorder.calls.contains(QStringLiteral("platformName")));
    QVERIFY(system.recorder.calls.contains(QStringLiteral("platformCode")));
}

void tst_PlatformAnswers::upgrades()
{
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    auto &system = *tree.system;
    QCOMPARE(system.upgradeValue(QStringLiteral("$(StudioDir)/old")), QStringLiteral("upgraded:$(StudioDir)/old"));
    system.upgradeProject(project);
    QCOMPARE(system.recorder.calls, (QStringList{"upgradePath", "upgradeElement"}));
    // Two calls but one element: upgradeValue() has just a text to pass on, while upgradeProject()
    // names the project.
    QCOMPARE(system.recorder.elements, QList<ProjectElement *>{project});

    // A project system without a platform part leaves texts as they are.
    MacroTable macros;
    // Built directly on the GCC layer, so that no platform part stands behind upgradeValue() and
    // the text must come back unchanged, without the recorder's "upgraded:" prefix.
    GCCProjectSystem gcc(&macros, QString(), QStringLiteral(".elf"), QStringList(), QString(), true, true, false,
                         true, true, false, QString());
    QCOMPARE(gcc.upgradeValue(QStringLiteral("$(StudioDir)/old")), QStringLiteral("$(StudioDir)/old"));
}

void tst_PlatformAnswers::forwardedQuestions()
{
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    auto &system = *tree.system;
    auto &recorder = system.recorder;
    const QString configuration = tree.configuration;

    QVERIFY(!system.loadRegisterDefinitions(project, configuration, QStringLiteral("/w/device.svd")));
    QCOMPARE(recorder.calls, (QStringList{"loadRegisterDefinitions", "/w/device.svd"}));
    // Clears the calls but not the elements and configurations. The loop at the end therefore
    // covers this first question too, and its index must not be used for the calls, where the file
    // name took an entry of its own.
    recorder.calls.clear();

    // The standard list (group libraries, then the additional files),
    // rewritten in place by the platform.
    tree.set(project, QStringLiteral("linker_additional_files"), QStringLiteral("a.o;old.a;b.o"));
    // Only old.a has a replacement; the expected list shows new.a in the same place between the
    // two objects.
    recorder.groupLibraryRewrites.insert(QStringLiteral("old.a"), QStringLiteral("new.a"));
    QCOMPARE(system.additionalLinkerInputs(project, configuration), (QStringList{"a.o", "new.a", "b.o"}));
    // The link file is the import library's absolute path.
    QCOMPARE(system.executableLinkFile(project, configuration), QStringLiteral("/w/p/import.o"));
    // Changing the recorder's answer between two otherwise equal questions shows that the result
    // is the platform's. Both questions appear in the calls compared below.
    recorder.upToDate = false;
    QVERIFY(!system.platformUpToDate(project, configuration, QDateTime::currentDateTimeUtc(), nullptr));
    recorder.upToDate = true;
    QVERIFY(system.platformUpToDate(project, configuration, QDateTime::currentDateTimeUtc(), nullptr));
    QCOMPARE(recorder.calls,
             (QStringList{"adjustGroupLibraries", "cmseImportLibraryFileName",
                          "checkLinkerScriptPropertiesUnchanged", "checkLinkerScriptPropertiesUnchanged"}));
    for (qsizetype index = 0; index < recorder.elements.size(); ++index) {
        QCOMPARE(recorder.elements.at(index), project);
        QCOMPARE(recorder.configurations.at(index), configuration);
    }
}

// Guards against keeping the platform from one question to the next. targetCode() is asked twice
// with the same arguments, so a stored platform would leave the count below 3.
void tst_PlatformAnswers::platformAskedAnew()
{
    ToolchainTree tree;
    auto &system = *tree.system;
    QCOMPARE(system.platformRequests, 0); // construction asks nothing
    system.targetCode(nullptr, QString());
    system.targetCode(nullptr, QString());
    system.executableFileExtension(nullptr, QString());
    QCOMPARE(system.platformRequests, 3);
}

void tst_PlatformAnswers::alwaysUsesLinkerScript_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("varnel");
    // A null string tells the test to leave the property unset. The "empty" row differs: its text
    // is empty but not null, so it is set.
    QTest::newRow("default") << QString() << false;
    QTest::newRow("GNU") << "GNU" << false;
    QTest::newRow("LLVM") << "LLVM" << false;
    // This row and the next show that the comparison is case-sensitive.
    QTest::newRow("lower case") << "varnel" << false;
    QTest::newRow("upper case") << "VARNEL" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Varnel") << "Varnel" << true;
    // The one text that the ARM linker arguments compare with too.
    QTest::newRow("the shared constant") << varnelVariant << true;
    // The row above would follow a change of the constant and still pass, so its spelling is
    // pinned here as well.
    QCOMPARE(varnelVariant, QStringLiteral("Varnel"));
}

void tst_PlatformAnswers::alwaysUsesLinkerScript()
{
    QFETCH(QString, value);
    QFETCH(bool, varnel);
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    if (!value.isNull())
        tree.set(project, QStringLiteral("arm_linker_variant"), value);
    QCOMPARE(tree.system->alwaysUsesLinkerScript(project, tree.configuration), varnel);
}

void tst_PlatformAnswers::frontEndAndRanlib()
{
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    auto &system = *tree.system;
    const QString configuration = tree.configuration;
    QVERIFY(system.usesGccFrontEnd(file, configuration));
    QVERIFY(!system.usesRanlib(file, configuration));
    // "GCC" belongs in this list because the comparison minds the case: the upper-case text does
    // not count as gcc.
    for (const char *variant : {"clang", "Varnel", "GCC"}) {
        tree.set(file, QStringLiteral("arm_compiler_variant"), QString::fromLatin1(variant));
        QVERIFY2(!system.usesGccFrontEnd(file, configuration), variant);
    }
    // An external GCC is always a GCC front end and gets ranlib steps.
    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    // The file still carries "GCC" from the last turn of the loop, which gave no GCC front end a
    // moment ago. The external GCC set on the project now decides for the file below it.
    QVERIFY(system.usesGccFrontEnd(file, configuration));
    QVERIFY(system.usesRanlib(file, configuration));
    QVERIFY(system.usesModuleMapper(file, configuration));
}

void tst_PlatformAnswers::propertyValueIfSet()
{
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    auto &system = *tree.system;
    const PropertyClass *keep = system.option(ToolchainOption::KeepAssembly);
    QString value = QStringLiteral("stale");
    // The own tools get the default too.
    QVERIFY(system.propertyValueIfSet(project, keep, tree.configuration, value));
    // The property was not set, so "No" is its default, and it has replaced the stale text.
    QCOMPARE(value, QStringLiteral("No"));

    // With an external GCC a default no longer counts as set: the same question returns false
    // until the project itself has a value, and then gives that "Yes".
    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    value.clear();
    QVERIFY(!system.propertyValueIfSet(project, keep, tree.configuration, value));
    tree.set(project, QStringLiteral("arm_keep_assembly"), QStringLiteral("Yes"));
    QVERIFY(system.propertyValueIfSet(project, keep, tree.configuration, value));
    QCOMPARE(value, QStringLiteral("Yes"));
}

void tst_PlatformAnswers::savedSolutionCarriesTheTargetCode()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    ToolchainTree tree;
    tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    const QString path = directory.filePath(QStringLiteral("s.kwp"));
    QVERIFY(tree.system->saveSolutionCopy(tree.solution, path, false));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file's text is the failure message, so a failed check shows what was written. The 8 is
    // the code that the platform gives in namesComeFromThePlatform().
    QVERIFY2(written.contains("<solution") && written.contains("target=\"8\""), written.constData());
    QVERIFY(tree.system->recorder.calls.contains(QStringLiteral("platformCode")));

    // A target the solution already carries is kept.
    ToolchainTree other;
    // Uses a value other than the platform's 8, so that a kept attribute can be told from one
    // written anew. The check below also rules out that both are in the file.
    other.solution->setAttribute(QStringLiteral("target"), QStringLiteral("16"));
    const QString otherPath = directory.filePath(QStringLiteral("o.kwp"));
    QVERIFY(other.system->saveSolutionCopy(other.solution, otherPath, false));
    QFile otherFile(otherPath);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    const QByteArray otherWritten = otherFile.readAll();
    QVERIFY2(otherWritten.contains("target=\"16\"") && !otherWritten.contains("target=\"8\""),
             otherWritten.constData());
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(tst_PlatformAnswers)

#include "tst_platformanswers.moc"

// The platform interface's neutral answers: a platform that overrides nothing
// appends nothing, refuses nothing and names nothing, so the tool chain can
// run against a partial platform.

#include "projectsystems/toolchain/platformprojectsystem.h"

#include <QTest>

namespace {

// Calls the platform interface through a subclass with an empty body, so the answers are those of
// the base class. Null projects go in throughout, and the lists, sets and macros handed over are
// compared afterwards with what they held before. A second test deletes such a platform through a
// pointer to the interface.
class NeutralPlatform : public PlatformProjectSystem
{
};

} // namespace

class tst_PlatformInterface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neutralAnswers();
    void destroyedThroughTheInterface();
};

void tst_PlatformInterface::neutralAnswers()
{
    // This compiles only while the interface has no pure virtual method.
    NeutralPlatform platform;
    const QString configuration = QStringLiteral("Debug");
    const QStringList given = {QStringLiteral("-O2"), QStringLiteral("-g")};

    QVERIFY(platform.checkCapability(nullptr, configuration, nullptr));
    QVERIFY(platform.checkLinkerScriptPropertiesUnchanged(nullptr, configuration, QDateTime(), nullptr));
    // One list passes through all the calls up to the comparison below, so an argument added,
    // dropped or moved by one of them shows there.
    QStringList list = given;
    // False goes with an unchanged list here, while appendCompilerDriverArgs() has to answer true
    // for the same.
    QVERIFY(!platform.appendRuntimeLibraries(nullptr, configuration, QStringLiteral("$(StudioDir)/lib"), list));
    platform.appendLinkerArgs(nullptr, configuration, list);
    platform.appendCompilerTargetArgs(true, nullptr, configuration, list);
    platform.appendAssemblerTargetArgs(false, nullptr, configuration, list);
    platform.appendPreprocessorTargetArgs(true, nullptr, configuration, list);
    platform.appendPredefinedMacroArgs(nullptr, configuration, list);
    platform.appendLinkTimeOptimizationArgs(false, nullptr, configuration, list);
    QVERIFY(platform.appendCompilerDriverArgs(nullptr, configuration, 2, list, nullptr));
    platform.appendCodeAnalysisArgs(nullptr, configuration, list);
    platform.adjustGroupLibraries(nullptr, configuration, list);
    QCOMPARE(list, given);
    QVERIFY(platform.linkerSymbolDefinitions(nullptr, configuration).isEmpty());

    PropertyClassSet set;
    platform.addAssemblerProperties(nullptr, configuration, set);
    platform.addCompilerProperties(nullptr, configuration, set);
    platform.addLinkerProperties(nullptr, configuration, set);
    platform.addLibraryProperties(nullptr, configuration, set);
    platform.addDebuggerProperties(nullptr, configuration, set);
    platform.addExternalBuildProperties(nullptr, configuration, set);
    QVERIFY(set.empty());

    // Starting with one entry shows both an added macro and a cleared map, as the count must stay
    // 1.
    MacroMap macros = {{QStringLiteral("LibExt"), QStringLiteral("_x")}};
    platform.addToolMacros(nullptr, configuration, macros);
    QCOMPARE(macros.size(), 1);

    QCOMPARE(platform.loadRegisterDefinitions(nullptr, configuration, QStringLiteral("a.svd")), nullptr);
    QCOMPARE(platform.cmseImportLibraryFileName(nullptr, configuration, true), QString());
    QCOMPARE(platform.upgradePath(QStringLiteral("$(StudioDir)/lib")), QStringLiteral("$(StudioDir)/lib"));
    QCOMPARE(platform.platformName(nullptr), QString());
    QCOMPARE(platform.platformCode(nullptr), 0);
    QCOMPARE(platform.executableExtension(nullptr, configuration), QString());
    QCOMPARE(platform.libraryConfigurationName(nullptr, configuration), QString());
    // These two return nothing to compare; they only have to come back, the first one with a null
    // element.
    platform.upgradeElement(nullptr);
    platform.noOperation();
}

void tst_PlatformInterface::destroyedThroughTheInterface()
{
    // The pointer has the interface's type, so reset() deletes through the base class, which is
    // defined only with a virtual destructor.
    std::unique_ptr<PlatformProjectSystem> platform = std::make_unique<NeutralPlatform>();
    platform.reset();
    QVERIFY(!platform);
}

// No application object is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(tst_PlatformInterface)
#include "tst_platforminterface.moc"

// The installation's provider list: its reading (order, attributes, where
// a list ends, provider settings), the loading of each provider library
// (full, without library, without allocation function, allocating
// nothing), the settings reaching the providers with macros expanded, and
// the choice of a working-copy provider.

#include "project/propertyclass.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/dynamiclibrary.h"
#include "tests/projectexplorer/providertree.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

namespace {

// moc reads no raw string literals: the list is written line by line.
const QByteArray fourProviders =
    "<?xml version=\"1.0\"?>\n"
    "<sourcecontrol>\n"
    "  <alpha name=\"Alpha\" dll=\"libtestscprovider.so\" repositoryname=\"alpharepo\" browse=\"http://alpha/\">\n"
    "    <property name=\"Environment/Source Code Control/Alpha Tool\" type=\"FileName\" group=\"Alpha Options\"\n"
    "              default=\"$(StudioDir)/bin/alpha\"/>\n"
    "    <ignored name=\"not a setting\"/>\n"
    "    <property name=\"Environment/Source Code Control/Alpha Level\" type=\"String\" default=\"3\"/>\n"
    "    <![CDATA[the settings end here]]>\n"
    "    <property name=\"Environment/Source Code Control/Alpha Hidden\" type=\"String\"/>\n"
    "  </alpha>\n"
    "  <p name=\"NoLibrary\"/>\n"
    "  <!-- comments and text are not kept: they end nothing --> text\n"
    "  <p name=\"NoAllocation\" dll=\"libtestscprovidernoalloc.so\"/>\n"
    "  <p name=\"AllocatesNothing\" dll=\"libtestscprovidernull.so\"/>\n"
    "  <p name=\"Beta\" dll=\"libtestscprovider.so\"/>\n"
    "  <![CDATA[the providers end here]]>\n"
    "  <p name=\"AfterComment\" dll=\"libtestscprovider.so\"/>\n"
    "</sourcecontrol>\n";

// The same key as Alpha's first property in the list above. The tests find the setting and the
// provider's log lines by it, so the two texts must change together.
const QString toolKey = QStringLiteral("Environment/Source Code Control/Alpha Tool");

// A library still loaded in this process (the dynamic loader's own count).
bool isLoaded(const QString &path)
{
    // RTLD_NOLOAD yields a handle only when the library is already resident and loads nothing
    // itself, so the question cannot change its own answer.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this dlclose the probe
    // itself would keep the library resident, and later checks would still find it.
    dlclose(handle);
    return true;
}

// The environment settings in a scratch directory, for the test's life.
struct ScratchSettings
{
    // The paths for the settings come from dir, which works only because dir is declared, and so
    // constructed, before settings.
    ScratchSettings()
        : settings(false, dir.filePath(QStringLiteral("shared")), dir.filePath(QStringLiteral("version")),
                   QStringList{QStringLiteral("UTF-8")})
    {
    }
    // Must stay above settings: members are built in this order and destroyed in reverse, so the
    // directory is there before the settings and is removed after them.
    QTemporaryDir dir;
    EnvironmentSettings settings;
};

} // namespace

// Each test builds its own SourceCodeControlSystem on the tree that init() has just made. The
// macro table, the process environment and the global current interface outlive a single test, so
// a test that changes them relies on init() or on its own last lines to put them back.
class TestScProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so the rows of
    // badListGivesNoProviders do not see one another's files.
    void init();
    void readsProvidersInOrder();
    void registersProviderSettings();
    void loadsEachKindOfProvider();
    void sendsExpandedSettingsAtLoadAndChange();
    void choosesFirstOwningProvider();
    void loadingClearsCurrentProvider();
    void badListGivesNoProviders_data();
    void badListGivesNoProviders();

private:
    std::unique_ptr<ProviderTree> m_tree;
    MacroTable m_macros;
};

void TestScProviders::init()
{
    // The assignment destroys the previous tree, so libraries, list file and call log start anew
    // for the test.
    m_tree = std::make_unique<ProviderTree>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs on a
    // half-made tree.
    QVERIFY(m_tree->make(fourProviders));
    m_macros.setSystemMacro(QStringLiteral("StudioDir"), QStringLiteral("/opt/studio"));
    // choosesFirstOwningProvider sets this variable for the whole process. Left in place, it would
    // let providers claim paths in the tests that follow.
    qunsetenv("TESTSCPROVIDER_OWNERS");
}

void TestScProviders::readsProvidersInOrder()
{
    SourceCodeControlSystem system(m_tree->installation(), &m_macros);
    system.readProviders();
    QStringList names;
    for (const auto &provider : system.providers())
        names.append(provider->name);
    // The comment and the text after NoLibrary are passed over, while the CDATA section after Beta
    // ends the list. That leaves five names, without AfterComment.
    QCOMPARE(names, (QStringList{"Alpha", "NoLibrary", "NoAllocation", "AllocatesNothing", "Beta"}));
    const SourceControlProvider *alpha = system.findProvider(QStringLiteral("Alpha"));
    QVERIFY(alpha);
    QCOMPARE(alpha->dll, QStringLiteral("libtestscprovider.so"));
    QCOMPARE(alpha->repositoryName, QStringLiteral("alpharepo"));
    QCOMPARE(alpha->browse, QStringLiteral("http://alpha/"));
    const SourceControlProvider *bare = system.findProvider(QStringLiteral("NoLibrary"));
    // A missing attribute reads as an empty string and does not drop the provider: NoLibrary has
    // nothing but its name.
    QVERIFY(bare && bare->dll.isEmpty() && bare->repositoryName.isEmpty() && bare->browse.isEmpty());
    QVERIFY(!system.findProvider(QStringLiteral("AfterComment")));
    // The search goes by the name attribute and minds case. The element's tag is "alpha", but that
    // does not make it a match.
    QVERIFY(!system.findProvider(QStringLiteral("alpha")));
    // Reading loads nothing.
    QVERIFY(m_tree->calls().isEmpty());
}

void TestScProviders::registersProviderSettings()
{
    // Declared outside the block below, so the settings are still alive when the system and its
    // providers are destroyed.
    ScratchSettings scratch;
    {
        SourceCodeControlSystem system(m_tree->installation(), &m_macros);
        system.readProviders();
        const SourceControlProvider *alpha = system.findProvider(QStringLiteral("Alpha"));
        QStringList keys;
        for (const EnvironmentPropertyValue *value : alpha->properties)
            keys.append(value->propertyClass()->name());
        // Two of Alpha's three properties are read. The "ignored" element between them is skipped
        // without ending anything, whereas the CDATA section ends the settings and so keeps out
        // Alpha Hidden.
        QCOMPARE(keys, (QStringList{toolKey, "Environment/Source Code Control/Alpha Level"}));
        const PropertyClass *tool = alpha->properties.front()->propertyClass();
        QCOMPARE(tool->type(), int(PropertyClass::FileName));
        // The page is not the middle part of the key, which reads "Source Code Control".
        QCOMPARE(tool->page(), QStringLiteral("Source Control"));
        QCOMPARE(tool->group(), QStringLiteral("Alpha")); // " Options" cut by the category rules
        // The pointers are compared, not the texts: provider and settings share one value object,
        // so a change made through either is seen by both.
        QCOMPARE(scratch.settings.setting(toolKey), alpha->properties.front());
        const PropertyValueList *listed = scratch.settings.pageValues(QStringLiteral("Source Control"));
        QVERIFY(listed);
        QVERIFY(std::find(listed->begin(), listed->end(), alpha->properties.front()) != listed->end());
    }
}

void TestScProviders::loadsEachKindOfProvider()
{
    SourceCodeControlSystem system(m_tree->installation(), &m_macros);
    system.readProviders();
    system.loadProviders();
    const auto provider = [&](const char *name) { return system.findProvider(QString::fromLatin1(name)); };
    // Both the open library and the interface allocated from it are needed before a provider can
    // be called. The cases below lack one or both.
    QVERIFY(provider("Alpha")->library && provider("Alpha")->interface);
    QVERIFY(provider("Beta")->library && provider("Beta")->interface);
    // Alpha and Beta name the same library file, yet each gets an interface of its own from it.
    QVERIFY(provider("Alpha")->interface != provider("Beta")->interface);
    // The bin folder itself does not open as a library.
    QVERIFY(!provider("NoLibrary")->library && !provider("NoLibrary")->interface);
    // Without the allocation function the library stays open.
    QVERIFY(provider("NoAllocation")->library && !provider("NoAllocation")->interface);
    // Asks the loader itself, so the result does not rest on the provider's library pointer alone.
    QVERIFY(isLoaded(m_tree->binPath(QStringLiteral("libtestscprovidernoalloc.so"))));
    // Allocating nothing: release is told so and the library is closed.
    QVERIFY(!provider("AllocatesNothing")->library && !provider("AllocatesNothing")->interface);
    QVERIFY(!isLoaded(m_tree->binPath(QStringLiteral("libtestscprovidernull.so"))));

    const QStringList calls = m_tree->calls();
    // The number in front of a log line tells the interfaces apart: 0 stands where nothing was
    // allocated, Alpha has 1 and Beta 2. On failure the whole log is printed.
    QVERIFY2(calls.contains(QStringLiteral("0 allocate")), qPrintable(calls.join(u'\n')));
    QVERIFY(calls.contains(QStringLiteral("0 release null")));
    QVERIFY(calls.contains(QStringLiteral("1 initialise")));
    QVERIFY(calls.contains(QStringLiteral("2 initialise")));
}

void TestScProviders::sendsExpandedSettingsAtLoadAndChange()
{
    ScratchSettings scratch;
    SourceCodeControlSystem system(m_tree->installation(), &m_macros);
    system.readProviders();
    system.loadProviders();
    QStringList calls = m_tree->calls();
    // Only Alpha has settings, so two calls are the whole list. With StudioDir set to /opt/studio
    // by init(), $(StudioDir)/bin/alpha arrives as /opt/studio/bin/alpha, while the level "3"
    // holds no macro and arrives unchanged.
    QCOMPARE(calls.filter(QStringLiteral("setProperty")),
             (QStringList{"1 setProperty " + toolKey + "=/opt/studio/bin/alpha",
                          "1 setProperty Environment/Source Code Control/Alpha Level=3"}));
    // initialise comes before the settings.
    QVERIFY(calls.indexOf(QStringLiteral("1 initialise")) < calls.indexOf(calls.filter("setProperty").first()));

    EnvironmentPropertyValue *tool = system.findProvider(QStringLiteral("Alpha"))->properties.front();
    tool->setPropertyValue(QStringLiteral("$(StudioDir)/other"));
    // Removing the log drops the calls made while loading, so the comparison below sees only what
    // settingChanged() causes.
    QFile::remove(m_tree->logPath());
    system.settingChanged(toolKey);
    // A key that no provider has must reach none of them, which the exact comparison below
    // confirms.
    system.settingChanged(QStringLiteral("Environment/Source Code Control/Unknown"));
    // The stored value keeps its macro and is expanded on the way out. Only the changed setting is
    // sent; the level is not sent again.
    QCOMPARE(m_tree->calls(), QStringList{"1 setProperty " + toolKey + "=/opt/studio/other"});
}

void TestScProviders::choosesFirstOwningProvider()
{
    SourceCodeControlSystem system(m_tree->installation(), &m_macros);
    system.readProviders();
    system.loadProviders();
    SourceControlConnectionInfo info;
    // init() has cleared the variable, so each provider declines and the search ends with null.
    QVERIFY(!system.findWorkingCopyProvider(QStringLiteral("/srv/wc"), info));

    // The numbers are those of the log: 2 is Beta's interface, so Alpha is asked first and
    // declines.
    qputenv("TESTSCPROVIDER_OWNERS", ",2,");
    QCOMPARE(system.findWorkingCopyProvider(QStringLiteral("/srv/wc"), info), system.findProvider("Beta"));
    // The connection details are filled in by the search along with the provider it returns.
    QCOMPARE(QString::fromLatin1(info.repositoryPath), QStringLiteral("trunk"));

    // Now both would accept, and the order of the list decides for Alpha.
    qputenv("TESTSCPROVIDER_OWNERS", ",1,2,");
    QFile::remove(m_tree->logPath());
    QCOMPARE(system.findWorkingCopyProvider(QStringLiteral("/srv/wc"), info), system.findProvider("Alpha"));
    // The first that answers true ends the search.
    QCOMPARE(m_tree->calls(), QStringList{"1 isWorkingCopy /srv/wc"});
}

void TestScProviders::loadingClearsCurrentProvider()
{
    SourceCodeControlSystem system(m_tree->installation(), &m_macros);
    system.readProviders();
    system.loadProviders();
    SourceControlProvider *alpha = system.findProvider(QStringLiteral("Alpha"));
    // Choosing a provider also sets the global currentSourceControlInterface, so the two must be
    // cleared together.
    system.setCurrentProvider(alpha);
    QCOMPARE(system.currentProvider(), alpha);
    QCOMPARE(currentSourceControlInterface, alpha->interface);
    QFile::remove(m_tree->logPath());
    // Loading again releases the interfaces of the first load. A current provider kept across it
    // would leave the global pointing at a released interface.
    system.loadProviders();
    QVERIFY(!system.currentProvider());
    QVERIFY(!currentSourceControlInterface);
    // The earlier interfaces were released before the new ones were made.
    const QStringList calls = m_tree->calls();
    // indexOf gives -1 for a missing line, and -1 would pass the comparison below, so the presence
    // of the release is checked first.
    QVERIFY(calls.indexOf(QStringLiteral("1 release")) >= 0);
    // Numbering goes on across loads: the first one used 1 and 2, so 3 belongs to the second.
    QVERIFY(calls.indexOf(QStringLiteral("1 release")) < calls.indexOf(QStringLiteral("3 allocate")));
    alpha = system.findProvider(QStringLiteral("Alpha"));
    // Without a current provider there are no extra commands.
    QVERIFY(system.extraCommands().isEmpty());
    system.setCurrentProvider(alpha);
    // The accented letter shows that command names outside ASCII arrive intact.
    QCOMPARE(system.extraCommands(), (QStringList{"Cleanup", "Caf\u00e9"}));
    // The global pointer would outlive this local system, so it is cleared before the system goes.
    system.setCurrentProvider(nullptr);
}

void TestScProviders::badListGivesNoProviders_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("directory"); // a directory in place of the file: unreadable, even for root
    QTest::newRow("unreadable") << QByteArray() << true;
    QTest::newRow("no root element") << QByteArray("<?xml version=\"1.0\"?>\n<!-- nothing -->\n") << false;
    QTest::newRow("empty root") << QByteArray("<providers/>") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // The CDATA section ends the list before its first provider, so A is not read although its
    // library could be loaded.
    QTest::newRow("character data first")
        << QByteArray("<providers><![CDATA[x]]><p name=\"A\" dll=\"libtestscprovider.so\"/></providers>") << false;
}

void TestScProviders::badListGivesNoProviders()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, directory);
    const QString path = m_tree->binPath(QStringLiteral("scproviders.xml"));
    // init() has written a good list here. It must go first, since mkpath cannot make a directory
    // where a file of that name exists.
    QFile::remove(path);
    if (directory) {
        QVERIFY(QDir().mkpath(path));
    } else {
        // The file is closed at the end of this block, which flushes the bytes before
        // readProviders() opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(list);
    }
    SourceCodeControlSystem system(m_tree->installation(), &m_macros);
    system.readProviders();
    // Loading and searching must also cope with an empty list, so both are run after the failed
    // read.
    system.loadProviders();
    QVERIFY(system.providers().empty());
    SourceControlConnectionInfo info;
    QVERIFY(!system.findWorkingCopyProvider(QStringLiteral("/srv/wc"), info));
}

// No application object is created: nothing in these tests needs an event loop or a window.
QTEST_APPLESS_MAIN(TestScProviders)
#include "tst_scproviders.moc"

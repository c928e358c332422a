// The base of target interfaces through a small test kind: the two
// properties and their page, the connection choice, saving and loading of
// the property values, the access bracket with its hooks and load scripts,
// project values and memory ranges, excluded sections, reconnection,
// capabilities, errors, and the queued refresh of the Targets window.

#include "exceptiontext.h"
#include "fakememory.h"
#include "recordinghost.h"

#include "project/projectelement.h"
#include "project/propertyvalue.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "target/targetinterface.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetswindowlink.h"
#include "tests/standard/solutionbuilder.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A target kind whose connection, memories and hooks the test controls;
// every hook, script and link call is recorded.
class TestKind : public TargetInterface
{
public:
    // The fixed 0x24 is the starting capability mask, which the property definition and capability
    // tests count on.
    TestKind(const char *name, TargetInterfaceHelperFunctions *host) : TargetInterface(0x24, name, host) {}

    // Tests may set this directly to pretend a connection exists; going through connect would also
    // add an entry to events.
    bool connected = false;
    bool offersConnection = false;
    const char *defaultText = nullptr;
    QStringList choices;
    bool failBeginHook = false;
    bool failEndHook = false;
    // Holds the hook, script and connection calls in the order they happened, so one list
    // comparison checks both order and number.
    QStringList events;
    FakeMemory flash{0, 4};

    // An override hides the base class overloads of the same name. The using declaration below
    // brings them back, and the reconnect test needs it for its call with the connection text
    // alone.
    void connect(const QString &connection, bool option) override
    {
        // The flag is formatted as 0 or 1, so an entry reads, for example, "connect usb 0".
        events << QStringLiteral("connect %1 %2").arg(connection).arg(option);
        connected = true;
    }
    using TargetInterface::connect;
    void disconnect(bool option) override
    {
        events << QStringLiteral("disconnect %1").arg(option);
        connected = false;
    }
    bool isConnected() override { return connected; }
    bool isStopped() override { return true; }
    TargetMemoryInterface *flashMemory() override { return &flash; }
    // Both memory questions lead to the same object, which belongs to this kind, so ranges and
    // query counts on flash cover either path.
    TargetMemoryInterface *memory() override { return &flash; }
    void reset(bool, bool) override {}
    void go() override {}
    void runControl1() override {}
    void runControl2() override {}
    void stop() override {}
    void runControl3(bool) override {}
    bool eraseAllBeforeDownload() override { return false; }
    bool hasConnectionProperty() override { return offersConnection; }
    const char *defaultConnection() override { return defaultText; }
    QStringList connectionChoices() override { return choices; }
    // The event is recorded before the exception is thrown, so a failing hook still appears in the
    // list. The end hook does the same.
    void beginAccessHook() override
    {
        events << QStringLiteral("beginHook");
        if (failBeginHook)
            throw HException("begin hook failed");
    }
    void endAccessHook() override
    {
        events << QStringLiteral("endHook");
        if (failEndHook)
            throw HException("end hook failed");
    }
    bool executeLoadBeginScript() override
    {
        events << QStringLiteral("loadBegin");
        return true;
    }
    bool executeLoadEndScript() override
    {
        events << QStringLiteral("loadEnd");
        return true;
    }
};

// A standard project system that counts the memory-map questions and answers
// one flash segment.
class CountingSystem : public StandardProjectSystem
{
public:
    explicit CountingSystem(MacroTable *macros) : StandardProjectSystem(macros, QString(), QStringList(), false, QString())
    {
    }

    // Goes up with each question that reaches the project system, so an unchanged count means that
    // the target interface answered from its own cache.
    int segmentQuestions = 0;

    bool memorySegments(ProjectElement *, const QString &configuration, bool merge,
                        MemoryRangeList &ranges) override
    {
        ++segmentQuestions;
        // The range carries the configuration as its name, which lets a test tell for which
        // configuration a cached list was made.
        ranges.addRange(0x08000000, 0x0801FFFF, MemoryRange::ReadOnly, merge, configuration.toUtf8());
        return true;
    }
};

struct ProjectFixture : SolutionBuilder
{
    // The table comes before the system because the system is constructed with its address.
    MacroTable macros;
    CountingSystem system{&macros};
    ProjectElement *app = nullptr;

    // The solution has to be started on the system before a project can be added to it. The
    // project name App is also what $(ProjectName) expands to in the project value tests.
    ProjectFixture()
    {
        start(system);
        app = project(QStringLiteral("App"), QStringLiteral("Executable"));
    }
};

// Stands in for the Targets window: counts the calls of its slot.
class WindowStandIn : public QObject
{
    Q_OBJECT
public:
    int refreshes = 0;
public Q_SLOTS:
    // Being a slot in a Q_OBJECT class, it can be reached through the meta-object system by code
    // that knows only a QObject.
    void refresh() { ++refreshes; }
};


} // namespace

class TestTargetInterface : public QObject
{
    Q_OBJECT

private:
    // The table stays empty and must precede the host that points to it. Only these two are
    // shared; each test makes its own TestKind, so connection state, events and ranges do not
    // carry over.
    MacroTable m_macros;
    RecordingHost m_host{&m_macros};

private Q_SLOTS:
    // Only three kinds show their properties on the debugging page.
    void propertyPage_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("page");
        QTest::newRow("Generic") << QByteArray("Generic") << "Debug";
        QTest::newRow("Brakon") << QByteArray("Brakon") << "Debug";
        QTest::newRow("ST-Link") << QByteArray("ST-Link") << "Debug";
        QTest::newRow("Custom") << QByteArray("Custom") << "";
        QTest::newRow("GDB") << QByteArray("GDB") << "";
        // The names are compared exactly, so "generic" does not count as "Generic" and its
        // properties get no page.
        QTest::newRow("case matters") << QByteArray("generic") << "";
    }
    void propertyPage()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, page);
        // The pointer refers to the bytes of the local name, which was declared earlier and
        // therefore outlives kind.
        TestKind kind(name.constData(), &m_host);
        QCOMPARE(kind.name(), QString::fromUtf8(name));
        QCOMPARE(kind.deviceTypeProperty()->page(), page);
        QCOMPARE(kind.connectionProperty()->page(), page);
    }

    void propertyDefinitions()
    {
        TestKind kind("Generic", &m_host);
        const PropertyClass *device = kind.deviceTypeProperty();
        QCOMPARE(device->name(), QString());
        QCOMPARE(device->type(), int(PropertyClass::String));
        QCOMPARE(device->group(), QStringLiteral("Target"));
        QCOMPARE(device->shortDescription(), QStringLiteral("Device Type"));
        QCOMPARE(device->description(), QStringLiteral("The detected type of the currently connected target device."));
        QCOMPARE(device->defaultValue(), QString());
        QCOMPARE(device->order(), 0);
        // Read-only is checked on the property class and on the value, since both can be asked.
        // The Connection property, in contrast, has to stay editable.
        QVERIFY(device->isReadOnly());
        QVERIFY(kind.deviceTypeValue()->isReadOnly());
        const ConnectionPropertyClass *connection = kind.connectionProperty();
        QCOMPARE(connection->name(), QStringLiteral("Connection"));
        QCOMPARE(connection->type(), int(PropertyClass::Enumeration));
        QCOMPARE(connection->group(), QStringLiteral("Target"));
        QCOMPARE(connection->shortDescription(), QStringLiteral("Host Connection"));
        QCOMPARE(connection->description(), QStringLiteral("Use Selected Connection"));
        QCOMPARE(connection->order(), -1000);
        QVERIFY(connection->enumerationFlag());
        QVERIFY(!connection->isReadOnly());
        QCOMPARE(kind.capabilities(), 0x24u);
    }

    // Default and choices of the Connection property come from its owner.
    void connectionPropertyFromOwner()
    {
        TestKind kind("Generic", &m_host);
        kind.defaultText = "usb";
        kind.choices = QStringList{"usb", "tcp"};
        // The choices are already set on the kind, but while it offers no Connection property the
        // list is reported as empty.
        QCOMPARE(kind.connectionProperty()->choices(), QStringList());
        PropertyValueList values;
        kind.propertyValues(values);
        // The default follows defaultText even though that was set after construction and
        // offersConnection is still false; unlike the choices, it does not depend on that flag.
        QCOMPARE(kind.connectionProperty()->defaultValue(), QStringLiteral("usb"));
        kind.offersConnection = true;
        QCOMPARE(kind.connectionProperty()->choices(), (QStringList{"usb", "tcp"}));
        // A typed text outside the choices is kept.
        kind.setConnection(QStringLiteral("serial:/dev/ttyUSB0"));
        QCOMPARE(kind.connectionValue()->stringValue(), QStringLiteral("serial:/dev/ttyUSB0"));
    }

    // The stored text is "usb" in all the rows. It is replaced by the first choice only if the
    // property is offered, there are at least two choices and none equals the text exactly. So {a,
    // b} gives a, while {a} alone leaves usb.
    void connection_data()
    {
        QTest::addColumn<bool>("offersConnection");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not a choice") << true << QStringList{"a", "b"} << "a";
        QTest::newRow("a choice") << true << QStringList{"usb", "b"} << "usb";
        // "USB" is returned as the first choice, not as a match: the comparison is case-sensitive,
        // so the stored "usb" counts as unknown.
        QTest::newRow("case matters") << true << QStringList{"USB", "b"} << "USB";
        QTest::newRow("single choice") << true << QStringList{"a"} << "usb";
        QTest::newRow("no choices") << true << QStringList() << "usb";
        QTest::newRow("no connection property") << false << QStringList{"a", "b"} << "usb";
    }
    void connection()
    {
        QFETCH(bool, offersConnection);
        QFETCH(QStringList, choices);
        QFETCH(QString, expected);
        TestKind kind("Generic", &m_host);
        kind.offersConnection = offersConnection;
        kind.choices = choices;
        kind.setConnection(QStringLiteral("usb"));
        QCOMPARE(kind.connection(), expected);
    }

    // Device Type is listed only while connected and Connection only while it is offered. With
    // both, Device Type comes first, and the comparison of whole lists fixes that order.
    void propertyValues_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("offersConnection");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("neither") << false << false << QStringList();
        QTest::newRow("connected") << true << false << QStringList{""};
        QTest::newRow("connection") << false << true << QStringList{"Connection"};
        QTest::newRow("both") << true << true << QStringList{"", "Connection"};
    }
    void propertyValues()
    {
        QFETCH(bool, connected);
        QFETCH(bool, offersConnection);
        QFETCH(QStringList, keys);
        TestKind kind("Generic", &m_host);
        kind.connected = connected;
        kind.offersConnection = offersConnection;
        PropertyValueList values;
        kind.allPropertyValues(values);
        QStringList found;
        for (PropertyValue *value : values)
            found << value->propertyClass()->name();
        QCOMPARE(found, keys);
    }

    // Values equal to their default and the read-only Device Type are never
    // written; texts are stored HTML-escaped.
    void saveProperties_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("stored"); // the attribute's text as the DOM holds it
        // The text equals the kind's default, so no attribute appears, even though it was set
        // explicitly.
        QTest::newRow("default") << "usb" << false << "";
        QTest::newRow("changed") << "tcp" << true << "tcp";
        // The expected text is what the DOM holds in memory, after the interface's own escaping.
        // Writing the document out as XML would escape the ampersand once more.
        QTest::newRow("escaped") << "a&b" << true << "a&amp;b";
        // Clearing the connection is a change from the default "usb" and has to be written:
        // loading leaves a value without an attribute untouched, so the cleared state would
        // otherwise be lost.
        QTest::newRow("cleared") << "" << true << "";
    }
    void saveProperties()
    {
        QFETCH(QString, connection);
        QFETCH(bool, written);
        QFETCH(QString, stored);
        TestKind kind("Generic", &m_host);
        kind.connected = true;
        kind.offersConnection = true;
        kind.defaultText = "usb";
        // The interface is connected and has a device type, yet the attribute count below stays at
        // 0 or 1, which shows that this read-only value is left out of the element.
        kind.setDeviceType(QStringLiteral("STM32F407"));
        // The base could not ask the kind for its default while it was made.
        QCOMPARE(kind.connectionValue()->stringValue(), QString());
        kind.setConnection(connection);
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("Target"));
        kind.saveProperties(element);
        QCOMPARE(element.attributes().count(), written ? 1 : 0);
        QCOMPARE(element.hasAttribute(QStringLiteral("Connection")), written);
        QCOMPARE(element.attribute(QStringLiteral("Connection")), stored);
    }

    // Attributes are read for the listed values only, HTML-unescaped; values
    // without an attribute keep their text.
    void loadProperties_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("deviceType");
        // Two layers are undone: the XML parser turns &amp;amp; into &amp;, and loading turns that
        // into a plain ampersand.
        QTest::newRow("escaped") << QByteArray("<Target Connection=\"a&amp;amp;b\"/>") << false << "a&b" << "old";
        QTest::newRow("no attribute") << QByteArray("<Target Other=\"x\"/>") << false << "keep" << "old";
        // This row is connected, so Device Type is among the values to load; having no attribute,
        // it still keeps its old text. An attribute that is present but empty does replace the
        // connection.
        QTest::newRow("empty text") << QByteArray("<Target Connection=\"\"/>") << true << "" << "old";
    }
    void loadProperties()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, connected);
        QFETCH(QString, connection);
        QFETCH(QString, deviceType);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        TestKind kind("Generic", &m_host);
        kind.offersConnection = true;
        kind.connected = connected;
        // Both values are given a known text first, so that a value left alone can be told from
        // one that was cleared. Loading reports success even if no attribute matches.
        kind.setConnection(QStringLiteral("keep"));
        kind.setDeviceType(QStringLiteral("old"));
        QVERIFY(kind.loadProperties(document.documentElement()));
        QCOMPARE(kind.connectionValue()->stringValue(), connection);
        QCOMPARE(kind.deviceTypeValue()->stringValue(), deviceType);
    }

    // Nested accesses reuse the outer one: hooks and load scripts run once,
    // at its edges, and only the outer one empties the range lists.
    void nestedAccess()
    {
        TestKind kind("Generic", &m_host);
        // Leftovers from before the access, which the outermost begin has to discard.
        kind.erasedRanges().addRange(0, 15, MemoryRange::ReadWrite, false);
        kind.changedRanges().addRange(0, 15, MemoryRange::ReadWrite, false);
        QVERIFY(!kind.isBusy());
        kind.beginTargetAccess(0x55);
        QCOMPARE(kind.erasedRanges().count(), 0);
        QCOMPARE(kind.changedRanges().count(), 0);
        QCOMPARE(kind.accessContext(), uint64_t(0x55));
        // This range is added inside the outer access and must survive the inner begin, which
        // neither clears the lists nor replaces the context 0x55 by its own 0x66.
        kind.erasedRanges().addRange(0x100, 0x1FF, MemoryRange::ReadWrite, false);
        kind.beginTargetAccess(0x66);
        QCOMPARE(kind.accessDepth(), 2);
        QCOMPARE(kind.accessContext(), uint64_t(0x55));
        QCOMPARE(kind.erasedRanges().count(), 1);
        QVERIFY(kind.isBusy());
        kind.endTargetAccess();
        // After the inner end the depth goes from 2 to 1 and nothing has been added: the closing
        // hook and script wait for the outer end. There the hook runs before the script, the same
        // order as at the beginning.
        QCOMPARE(kind.events, (QStringList{"beginHook", "loadBegin"}));
        kind.endTargetAccess();
        QCOMPARE(kind.events, (QStringList{"beginHook", "loadBegin", "endHook", "loadEnd"}));
        QCOMPARE(kind.accessDepth(), 0);
        QCOMPARE(kind.accessContext(), uint64_t(0));
        QVERIFY(!kind.isBusy());
        // An end without an open access is ignored: the depth stays at 0 instead of going
        // negative, and the event count stays at four.
        kind.endTargetAccess();
        QCOMPARE(kind.accessDepth(), 0);
        QCOMPARE(kind.events.size(), 4);
    }

    // A failing hook never leaves the depth raised.
    void failingHooks_data()
    {
        QTest::addColumn<bool>("failBegin");
        QTest::addColumn<int>("nesting");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("events");
        // The exception from the end hook skips the load end script, so "loadEnd" is missing from
        // the list.
        QTest::newRow("end hook") << false << 1 << "end hook failed" << QStringList{"beginHook", "loadBegin", "endHook"};
        // With two levels the first end only lowers the depth. The second one runs the hook and
        // throws, and the depth must be 0 all the same.
        QTest::newRow("end hook, nested") << false << 2 << "end hook failed"
                                          << QStringList{"beginHook", "loadBegin", "endHook"};
        QTest::newRow("begin hook") << true << 1 << "begin hook failed" << QStringList{"beginHook"};
    }
    void failingHooks()
    {
        QFETCH(bool, failBegin);
        QFETCH(int, nesting);
        QFETCH(QString, message);
        QFETCH(QStringList, events);
        TestKind kind("Generic", &m_host);
        kind.failBeginHook = failBegin;
        // Exactly one of the two hooks fails in each row, so the message tells which one was
        // reached.
        kind.failEndHook = !failBegin;
        const QString text = errorOf([&] {
            // If the begin hook throws, the lambda is left at once and no end is ever called. The
            // depth of 0 checked below therefore has to come from beginTargetAccess undoing its
            // own increment.
            for (int i = 0; i < nesting; ++i)
                kind.beginTargetAccess();
            for (int i = 0; i < nesting; ++i)
                kind.endTargetAccess();
        });
        QCOMPARE(text, message);
        QCOMPARE(kind.accessDepth(), 0);
        QCOMPARE(kind.events, events);
    }

    void projectValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("expected");
        QTest::newRow("registered") << "project_type" << false << "" << "Executable";
        // The configuration passed in the call wins over the bound one: the interface is bound to
        // Debug, but Release is asked for and gives AppRelease.
        QTest::newRow("registered, own configuration") << "project_directory" << false << "Release" << "AppRelease";
        // An empty configuration means the bound one. Debug has no project directory of its own
        // here, so the value is App and not the one set for Release.
        QTest::newRow("registered, bound configuration") << "project_directory" << false << "" << "App";
        QTest::newRow("registered, expanded") << "build_output_directory" << true << "" << "out/App";
        QTest::newRow("registered, unexpanded") << "build_output_directory" << false << "" << "out/$(ProjectName)";
        // No property class is registered under this key; the value is found as an attribute that
        // the project stores in its common configuration.
        QTest::newRow("Common attribute") << "my_setting" << false << "" << "from common";
        QTest::newRow("unknown") << "no_such_setting" << false << "" << "";
    }
    void projectValues()
    {
        QFETCH(QString, key);
        QFETCH(bool, expand);
        QFETCH(QString, configuration);
        QFETCH(QString, expected);
        ProjectFixture fixture;
        fixture.set(fixture.app, QStringLiteral("project_directory"), QStringLiteral("AppRelease"),
                    QStringLiteral("Release"));
        fixture.set(fixture.app, QStringLiteral("build_output_directory"), QStringLiteral("out/$(ProjectName)"));
        fixture.set(fixture.app, QStringLiteral("my_setting"), QStringLiteral("from common"));
        TestKind kind("Generic", &m_host);
        // With neither a project system nor a project bound, the answer is empty for all the rows,
        // whatever the key.
        QCOMPARE(kind.projectProperty(key, expand, configuration), QString());
        kind.setProjectSystem(&fixture.system);
        kind.setProject(fixture.app, QStringLiteral("Debug"));
        QCOMPARE(kind.projectProperty(key, expand, configuration), expected);
        QVERIFY(kind.projectPropertyEquals(key, expand, configuration, expected));
    }

    // Without a bound configuration nothing is looked up.
    void projectValueNeedsConfiguration()
    {
        ProjectFixture fixture;
        TestKind kind("Generic", &m_host);
        kind.setProjectSystem(&fixture.system);
        kind.setProject(fixture.app, QString());
        // The class is fetched directly from the project system, so an empty answer below cannot
        // be blamed on a key that was not found.
        const PropertyClass *type = fixture.system.findPropertyClass(QStringLiteral("project_type"));
        QVERIFY(type);
        // Naming Debug in the call does not make up for the missing bound configuration.
        QCOMPARE(kind.projectPropertyValue(type, false, QStringLiteral("Debug")), QString());
        // Now the other half is missing: a configuration is bound, but there is no project. The
        // lookups by class and by key and the project name all come back empty.
        kind.setProject(nullptr, QStringLiteral("Debug"));
        QCOMPARE(kind.projectPropertyValue(type, false, QString()), QString());
        QCOMPARE(kind.projectProperty(QStringLiteral("unknown_key"), false, QString()), QString());
        QCOMPARE(kind.debugProjectName(), QString());
    }

    // The memory map is asked once per project and configuration.
    void projectMemoryRanges()
    {
        ProjectFixture fixture;
        TestKind kind("Generic", &m_host);
        kind.setProjectSystem(&fixture.system);
        kind.setProject(fixture.app, QStringLiteral("Debug"));
        // The first call asks the project system and the next one is served from the cache, so the
        // count is 1 after both.
        QCOMPARE(kind.projectMemoryRanges().count(), 1);
        QCOMPARE(kind.projectMemoryRanges().at(0).name(), QByteArray("Debug"));
        QCOMPARE(fixture.system.segmentQuestions, 1);
        kind.setProject(fixture.app, QStringLiteral("Release"));
        QCOMPARE(kind.projectMemoryRanges().at(0).name(), QByteArray("Release"));
        // Returning to Debug finds the list kept from the start. The questions stay at two, one
        // for each configuration, so binding another one does not drop the earlier list.
        kind.setProject(fixture.app, QStringLiteral("Debug"));
        QCOMPARE(kind.projectMemoryRanges().at(0).name(), QByteArray("Debug"));
        QCOMPARE(fixture.system.segmentQuestions, 2);
        // Clearing is the way to force a new question: the next request raises the count from 2 to
        // 3.
        kind.clearProjectMemoryRanges();
        QCOMPARE(kind.projectMemoryRanges().count(), 1);
        QCOMPARE(fixture.system.segmentQuestions, 3);
    }

    // Sections listed by name, or lying in a listed flash segment, are not
    // loaded; an empty list excludes nothing without asking for segments.
    void sectionExcluded_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("section");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("length");
        QTest::addColumn<bool>("excluded");
        // The surrounding semicolons give empty items, which are ignored without disturbing the
        // match of .data.
        QTest::newRow("listed section") << ";.data;;" << ".data" << quint64(0x100) << 16u << true;
        QTest::newRow("other section") << ";.data;;" << ".text" << quint64(0x100) << 16u << false;
        QTest::newRow("empty list") << "" << ".data" << quint64(0x20000000) << 16u << false;
        QTest::newRow("listed segment") << "RAM" << ".bss" << quint64(0x20000000) << 16u << true;
        QTest::newRow("segment name is case-sensitive") << "ram" << ".bss" << quint64(0x20000000) << 16u << false;
        // Sixteen bytes from 0x2000FFF8 end at 0x20010007, but the segment ends at 0x2000FFFF.
        // Only half the section lies inside, and that is not enough to exclude it.
        QTest::newRow("not wholly inside the segment") << "RAM" << ".bss" << quint64(0x2000FFF8) << 16u << false;
        // The address lies in the first flash range, which was added without a name, so the entry
        // FLASH has nothing to match.
        QTest::newRow("unnamed segment") << "FLASH" << ".text" << quint64(0x100) << 16u << false;
        // A section without a name must not match the empty items of the list.
        QTest::newRow("empty section name") << ";;" << "" << quint64(0x100) << 16u << false;
    }
    void sectionExcluded()
    {
        QFETCH(QString, list);
        QFETCH(QString, section);
        QFETCH(quint64, address);
        QFETCH(uint, length);
        QFETCH(bool, excluded);
        ProjectFixture fixture;
        if (!list.isEmpty())
            fixture.set(fixture.app, QStringLiteral("target_loader_no_load_sections"), list);
        TestKind kind("Generic", &m_host);
        // Two segments, of which only the second has a name that a list entry could refer to.
        kind.flash.ranges.addRange(0x0, 0xFFFF, MemoryRange::ReadOnly, false);
        kind.flash.ranges.addRange(0x20000000, 0x2000FFFF, MemoryRange::ReadWrite, false, QByteArray("RAM"));
        kind.setProjectSystem(&fixture.system);
        kind.setProject(fixture.app, QStringLiteral("Debug"));
        QCOMPARE(kind.isSectionExcluded(section, address, length), excluded);
        // The query counter proves the shortcut: with nothing listed, the answer is given before
        // the flash is asked for its ranges.
        if (list.isEmpty())
            QCOMPARE(kind.flash.rangeQueries, 0);
    }

    void reconnect()
    {
        TestKind kind("Generic", &m_host);
        kind.setConnection(QStringLiteral("tcp"));
        // Without a connection there is nothing to renew, so the call must leave no event behind.
        kind.reconnect();
        QVERIFY(kind.events.isEmpty());
        kind.connect(QStringLiteral("usb"));
        kind.reconnect();
        // The old connection is closed first. The new one uses the stored Connection property,
        // tcp, and not the usb that was passed to connect, and it is opened with the option set,
        // whereas the plain connect had it off.
        QCOMPARE(kind.events, (QStringList{"connect usb 0", "disconnect 0", "connect tcp 1"}));
    }

    void capabilities()
    {
        TestKind kind("Generic", &m_host);
        // The mask works on bits: 0x24 with 0x200 added is 0x224. Taking away 0x204 clears two
        // bits in one call and leaves 0x20, and setting 0x20 again changes nothing.
        kind.setCapability(0x200, true);
        QCOMPARE(kind.capabilities(), 0x224u);
        kind.setCapability(0x204, false);
        QCOMPARE(kind.capabilities(), 0x20u);
        kind.setCapability(0x20, true);
        QCOMPARE(kind.capabilities(), 0x20u);
    }

    void errors_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("message");
        // The non-ASCII letters check that the text reaches the exception and comes back without
        // damage.
        QTest::newRow("text") << 0 << "Target says gr\u00fc\u00df";
        QTest::newRow("standard string") << 1 << "link lost";
        QTest::newRow("C text") << 2 << "no reply";
        QTest::newRow("blank check") << 3 << "Blank check not possible on this target interface";
    }
    void errors()
    {
        QFETCH(int, form);
        QFETCH(QString, message);
        TestKind kind("Generic", &m_host);
        const QString text = errorOf([&] {
            // Each form relies on throwError not returning. If it did, control would fall through
            // to blankCheck and the message would be the wrong one.
            if (form == 0)
                kind.throwError(message);
            if (form == 1)
                kind.throwError(message.toStdString());
            if (form == 2)
                kind.throwError(message.toUtf8().constData());
            kind.blankCheck();
        });
        QCOMPARE(text, message);
    }

    // Pins down the answers of the base class for what TestKind does not override, so a changed
    // default is noticed before it affects real target kinds.
    void defaults()
    {
        TestKind kind("Generic", &m_host);
        QCOMPARE(kind.memoryNames(), QStringList{QString()});
        QCOMPARE(kind.selectedMemory(), &kind.flash);
        QVERIFY(!kind.eepromMemory());
        QVERIFY(kind.processorMatches(QStringLiteral("Cortex-M4")));
        QVERIFY(kind.keepLoadFilesOnRestart());
        QVERIFY(!kind.isActive());
        // The eight-digit form is the one that the host's formatAddress produces.
        QCOMPARE(kind.addressText(0x1234), QStringLiteral("00001234"));
        QVERIFY(kind.beginDebug());
        QVERIFY(kind.isDebugging());
        QVERIFY(kind.endDebug());
        QVERIFY(!kind.isDebugging());
        QCOMPARE(kind.expandMacrosWith(QStringLiteral("$(A)"), QStringLiteral("A=1")), QStringLiteral("1"));
    }

    // A marked value asks the window to refresh after the current event,
    // once per change, never while the window loads its list.
    void refreshTargetsWindow()
    {
        WindowStandIn window;
        TargetsWindowLink::setWindow(&window);
        TestKind kind("Generic", &m_host);
        TargetInterfacePropertyValue *value = kind.connectionValue();
        // The value has not been marked yet, so changing it must not queue anything.
        value->setStringValue(QStringLiteral("unmarked"));
        QCoreApplication::processEvents();
        QCOMPARE(window.refreshes, 0);

        value->setRefreshTargetsWindow(true);
        value->setStringValue(QStringLiteral("usb"));
        // Setting the same text again is no change; a single refresh is expected for these two
        // calls.
        value->setStringValue(QStringLiteral("usb"));
        // Still 0, because the refresh is queued and runs only when the event loop gets its turn
        // in processEvents.
        QCOMPARE(window.refreshes, 0);
        QCoreApplication::processEvents();
        QCOMPARE(window.refreshes, 1);

        TargetsWindowLink::setLoading(true);
        // This change is dropped and not postponed: the total after the next change is 2, not 3.
        value->setStringValue(QStringLiteral("tcp"));
        QCoreApplication::processEvents();
        QCOMPARE(window.refreshes, 1);
        TargetsWindowLink::setLoading(false);

        value->setStringValue(QStringLiteral("usb"));
        // The change before this line had already queued its refresh, which is still delivered
        // because the window object exists. Changes made afterwards find no window, and the count
        // stays at 2.
        TargetsWindowLink::setWindow(nullptr);
        QCoreApplication::processEvents();
        QCOMPARE(window.refreshes, 2);
        value->setStringValue(QStringLiteral("tcp"));
        QCoreApplication::processEvents();
        QCOMPARE(window.refreshes, 2);
    }

    // A window that goes away is forgotten.
    void destroyedWindowIsForgotten()
    {
        auto window = std::make_unique<WindowStandIn>();
        TargetsWindowLink::setWindow(window.get());
        // The window is destroyed while it is still registered, and the link must then report none
        // without being told.
        window.reset();
        QVERIFY(!TargetsWindowLink::window());
        TestKind kind("Generic", &m_host);
        kind.connectionValue()->setRefreshTargetsWindow(true);
        // The value is marked and changes, so this would queue a refresh if a window were known.
        // There is no counter left to read; the test passes if nothing touches the destroyed
        // object.
        kind.setConnection(QStringLiteral("usb"));
        QCoreApplication::processEvents();
    }
};

// The QCoreApplication made here is needed by the refresh tests, which deliver their queued calls
// through processEvents.
QTEST_GUILESS_MAIN(TestTargetInterface)
#include "tst_targetinterface.moc"

// The JTAG side of a target interface over a simulated TAP chain: chain
// measurement and exploration (IDCODEs, devices without one, instruction
// register lengths from the device list or from the captured bits), device
// identification and verification against a small device list, the chain
// padding properties, and the primitives as script methods.

#include "exceptiontext.h"
#include "projectfixture.h"
#include "recordinghost.h"
#include "simulatedprobe.h"
#include "stubtarget.h"

#include "project/propertyclass.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "script/escontext.h"
#include "settings/macros/macrotable.h"
#include "support/installation.h"
#include "target/jtaginterface.h"
#include "target/targetpropertydefinitions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A host whose script-method calls go to the JTAG side first.
class JTAGHost : public RecordingHost
{
public:
    using RecordingHost::RecordingHost;
    // Null until ScriptedProbe's constructor sets it. call() dereferences it without a check, so
    // it must be set before a script calls a method.
    TargetJTAGInterface *jtag = nullptr;

    // The JTAG side reports through its return value whether the function was one of its own. On
    // false the call goes on to RecordingHost, so scriptMethods can tell from an empty host call
    // list that the JTAG side took them all.
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override
    {
        if (!jtag->callScriptMethod(this, context, function, argumentCount, arguments))
            RecordingHost::call(context, function, thisObject, argumentCount, arguments);
    }
};

// A probe without devices whose primitives are published on a script
// object "TargetInterface".
struct ScriptedProbe
{
    // Declaration order matters: target takes the address of host, and probe that of target, so
    // each must already exist when the next is constructed.
    JTAGHost host;
    StubTarget target{&host};
    SimulatedProbe probe{&target, {}};
    // Declared last and so destroyed first, while the host and the probe behind its published
    // methods are still alive.
    std::unique_ptr<ESContext> context{ESContext::create()};

    // The host is built before the probe, so the link back to the probe can be made only here in
    // the body, ahead of the first script call.
    explicit ScriptedProbe(MacroTable *macros) : host(macros)
    {
        host.jtag = &probe;
        ESObject *object = ESClass::makeGlobalObject(context.get(), "TargetInterface");
        probe.registerScriptMethods(&target, context.get(), object);
    }
};

// A temporary installation whose targets/ holds the given device list (none
// for an empty name).
struct Installation
{
    // QTemporaryDir deletes the whole tree when it is destroyed, so an Installation has to stay in
    // scope for as long as a probe may look up the device list.
    QTemporaryDir directory;

    // The probe is not handed the installation. It finds the list through the process-wide install
    // directory set here, so this object must be made before the first lookup, and a later
    // Installation replaces the setting of an earlier one.
    explicit Installation(const QString &deviceList = QStringLiteral("devices.xml"))
    {
        QDir root(directory.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("targets"));
        // Only the path of a program in bin is needed; no such file is created. The path leads to
        // targets/ as the sibling of bin.
        setInstallDirectory(root.canonicalPath() + QStringLiteral("/bin/tool"), 1);
        // The copy is named devices.xml whatever the source is called. With an empty name targets/
        // stays empty, which leaves unusableDeviceList free to write its own file or none.
        if (!deviceList.isEmpty())
            QFile::copy(QStringLiteral(TESSARY_TEST_DATA "/") + deviceList, devicesPath());
    }
    QString devicesPath() const { return directory.filePath(QStringLiteral("targets/devices.xml")); }
};

// name|manufacturer|idcode|type|irBefore|irLength|irAfter|guessed|capture|index|devicesAfter
QString describe(const JTAGDeviceInfo &device)
{
    // IDCODE and capture are printed in hexadecimal without prefix or padding, so 0x00000093 reads
    // "93", and the guessed flag prints as 0 or 1. Name and manufacturer go in with one call
    // because chained arg() calls would also replace place markers inside text already inserted.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
        .arg(device.name, device.manufacturer)
        .arg(device.idcode, 0, 16)
        .arg(device.type)
        .arg(device.irBefore)
        .arg(device.irLength)
        .arg(device.irAfter)
        .arg(device.irLengthGuessed)
        .arg(device.irCapture, 0, 16)
        .arg(device.index)
        .arg(device.devicesAfter);
}

} // namespace

class TestJTAGInterface : public QObject
{
    Q_OBJECT

    MacroTable m_macros;

private Q_SLOTS:
    void newDeviceRecord()
    {
        // Type 10 is the value for a device of no known type, one past the last named type (9) in
        // deviceTypes_data. A new record therefore starts as unknown, not as type 0, which is AVR.
        const JTAGDeviceInfo device;
        QCOMPARE(describe(device), QStringLiteral("||0|10|0|0|0|0|0|0|0"));
    }

    // A chain text lists devices as IR length, captured IR bits and IDCODE in hexadecimal, with
    // IDCODE 0 for a device that has none. The first one listed is index 0 and its captured bits
    // are the lowest.
    void measure_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<uint>("bufferBits");
        QTest::addColumn<uint>("irBits");
        QTest::addColumn<uint>("devices");
        // The IR length is the sum over the chain, 4 + 5 = 9, while in bypass each device adds one
        // bit, giving 2.
        QTest::newRow("two devices") << "4:1:3f0f0f0f 5:1:1234567f" << 8192u << 9u << 2u;
        QTest::newRow("one without IDCODE") << "6:1:0" << 8192u << 6u << 1u;
        QTest::newRow("empty chain") << "" << 8192u << 0u << 0u;
        QTest::newRow("small buffer") << "4:1:3f0f0f0f 4:1:3f0f0f0f 4:1:3f0f0f0f" << 32u << 12u << 3u;
        // A chain is measurable only up to half the buffer. Of 32 bits that is 16: the 12 IR bits
        // of the row above fit, but these 20 do not and the result is 0. The single bypass bit
        // still measures as 1.
        QTest::newRow("longer than half the buffer") << "20:1:0" << 32u << 0u << 1u;
    }
    void measure()
    {
        QFETCH(QString, chain);
        QFETCH(uint, bufferBits);
        QFETCH(uint, irBits);
        QFETCH(uint, devices);
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, chainOf(chain), bufferBits);
        probe.resetTAP();
        // The IR pass has to come first because it leaves the registers full of ones. Straight
        // after a reset, devices with an IDCODE have that 32-bit register selected, so the first
        // row would hold 64 data bits instead of 2.
        QCOMPARE(probe.measureChainLength(true), irBits);
        // The instruction registers now hold ones: every device is in bypass.
        QCOMPARE(probe.measureChainLength(false), devices);
    }

    void openChain()
    {
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, chainOf(QStringLiteral("4:1:3f0f0f0f")));
        probe.open = true;
        QCOMPARE(probe.measureChainLength(true), 0u);
        // Three leftover records and a total of -1 go in, so the checks below show that both
        // outputs are cleared even when no device answers.
        std::vector<JTAGDeviceInfo> devices(3);
        int total = -1;
        QCOMPARE(probe.exploreScanChain(devices, total), 0);
        QVERIFY(devices.empty());
        QCOMPARE(total, 0);
    }

    // In each expected record irBefore is the sum of the IR lengths at lower indexes, irAfter is
    // what remains of the total, and devicesAfter is the count minus index minus one.
    void explore_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<int>("totalIR");
        QTest::addColumn<QStringList>("devices");
        // The first device gets 4 bits from its ARM7 type, and the unlisted one is last, so it
        // takes the remaining 9 - 4 = 5 as a guess. With no name in the list, the manufacturer is
        // bits 1 to 11 of the IDCODE: 0x67f shifted right by one is 0x33f.
        QTest::newRow("listed ARM7, then an unlisted device")
            << "4:1:3f0f0f0f 5:1:1234567f" << 9
            << QStringList{"Core A7|Sample Silicon|3f0f0f0f|2|0|4|5|0|1|0|1", "|0x33f|1234567f|10|4|5|0|1|1|1|0"};
        // An IDCODE begins with a one bit, whereas a bypass register delivers a single zero, so
        // the data here is 32 + 1 + 32 bits. The middle device starts at IR bit 4 and the next
        // captured one is at bit 7, hence the guess of 3.
        QTest::newRow("a device without IDCODE takes one bit")
            << "4:1:3f0f0f0f 3:1:0 4:5:4ba00477" << 11
            << QStringList{"Core A7|Sample Silicon|3f0f0f0f|2|0|4|7|0|1|0|2", "|0x000|0|10|4|3|4|1|1|1|1",
                           "Debug Port|Sample Semiconductor|4ba00477|6|7|4|0|0|5|2|0"};
        // The captured ones sit at IR bits 0, 3 and 5. The first guess therefore runs from 0 to 3
        // and the second from 3 to 5, leaving bits 5 to 8 for the listed ARM7. A listed device can
        // also need a guess: "Odd One" has a name but no known length.
        QTest::newRow("guessed to the next captured one")
            << "3:1:1234567f 2:1:2222222f 4:1:3f0f0f0f" << 9
            << QStringList{"|0x33f|1234567f|10|0|3|6|1|1|0|2", "Odd One|0x117|2222222f|10|3|2|4|1|1|1|1",
                           "Core A7|Sample Silicon|3f0f0f0f|2|5|4|0|0|1|2|0"};
        // Type 7 has no default length, so these 7 bits come from the entry's irlen attribute and
        // do not count as guessed.
        QTest::newRow("length from the list, not the type") << "7:1:93" << 7
                                                            << QStringList{"Scale Core|0x049|93|7|0|7|0|0|1|0|0"};
        // The list gives 9999 bits, which is cut to the 9 in the chain. Nothing is left for the
        // second device: it starts at bit 9 with length 0 and capture 0. The first device's
        // capture spans both registers, 1 + (1 << 5) = 0x21.
        QTest::newRow("listed length kept within the chain")
            << "5:1:5555555f 4:1:3f0f0f0f" << 9
            << QStringList{"Long Register|0x2af|5555555f|5|0|9|0|0|21|0|1",
                           "Core A7|Sample Silicon|3f0f0f0f|2|9|0|0|0|0|1|0"};
        QTest::newRow("only a device without IDCODE") << "5:1:0" << 5
                                                      << QStringList{"|0x000|0|10|0|5|0|1|1|0|0"};
        QTest::newRow("empty chain") << "" << 0 << QStringList{};
    }
    void explore()
    {
        QFETCH(QString, chain);
        QFETCH(int, totalIR);
        QFETCH(QStringList, devices);
        Installation installation;
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, chainOf(chain));
        // One leftover record goes in to show that the scan replaces the vector's content and does
        // not append to it.
        std::vector<JTAGDeviceInfo> found{JTAGDeviceInfo()};
        int total = -1;
        QCOMPARE(probe.exploreScanChain(found, total), int(devices.size()));
        QCOMPARE(total, totalIR);
        QStringList described;
        for (const JTAGDeviceInfo &device : found)
            described << describe(device);
        QCOMPARE(described, devices);
        // The scan and reset counts are fixed only for a chain with devices; for an empty chain
        // they are left open.
        if (!devices.isEmpty()) {
            // Two measurements, the IDCODE scan and the capture; three TAP resets.
            QCOMPARE(probe.scans, 4);
            QCOMPARE(probe.resets, 3);
        }
    }

    // A length of -1 means that neither the entry nor the type supplies one. The manufacturer is
    // filled in even for unlisted devices, from IDCODE bits 1 to 11.
    void identify_data()
    {
        QTest::addColumn<uint>("idcode");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<int>("irLength");
        QTest::newRow("exact") << 0x3F0F0F0Fu << true << 2 << "Core A7" << "Sample Silicon" << 4;
        // This row and the next differ only in the top four bits, 4 against 0, and both must find
        // the same entry.
        QTest::newRow("mask leaves out the version") << 0x4BA00477u << true << 6 << "Debug Port"
                                                     << "Sample Semiconductor" << 4;
        QTest::newRow("mask, same version") << 0x0BA00477u << true << 6 << "Debug Port" << "Sample Semiconductor"
                                            << 4;
        QTest::newRow("empty mask") << 0x07926041u << true << 3 << "Core A9" << "0x020" << 4;
        // Differs from the row above in bit 28 alone. An empty mask compares every bit, so the
        // version has to agree too.
        QTest::newRow("empty mask compares all bits") << 0x17926041u << false << 10 << "" << "0x020" << -1;
        QTest::newRow("irlen attribute") << 0x00000093u << true << 7 << "Scale Core" << "0x049" << 7;
        // identifyDevice hands the listed length on uncut, since it knows nothing of the chain.
        // Cutting it to the available bits is left to exploreScanChain.
        QTest::newRow("irlen without bound") << 0x5555555Fu << true << 5 << "Long Register" << "0x2af" << 9999;
        // An irlen that is no number counts as absent, so the default of type 5 applies, which is
        // 5 bits.
        QTest::newRow("irlen that does not parse") << 0x6666666Fu << true << 5 << "Eleven" << "0x337" << 5;
        QTest::newRow("unknown type") << 0x2222222Fu << true << 10 << "Odd One" << "0x117" << -1;
        QTest::newRow("empty name never matches") << 0x7777777Fu << false << 10 << "" << "0x3bf" << -1;
        QTest::newRow("bad mask never matches") << 0x0000ABCDu << false << 10 << "" << "0x5e6" << -1;
        QTest::newRow("unlisted") << 0x1234567Fu << false << 10 << "" << "0x33f" << -1;
    }
    void identify()
    {
        QFETCH(uint, idcode);
        QFETCH(bool, listed);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, manufacturer);
        QFETCH(int, irLength);
        Installation installation;
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, {});
        // The start values are ones no row expects, so an output left unwritten shows up. For the
        // numbers that rules out -1, which is a valid length result.
        int foundType = -5;
        QString foundName;
        QString foundManufacturer = QStringLiteral("stale");
        int foundLength = -5;
        QCOMPARE(probe.identifyDevice(idcode, foundType, foundName, foundManufacturer, foundLength), listed);
        QCOMPARE(foundType, type);
        QCOMPARE(foundName, name);
        QCOMPARE(foundManufacturer, manufacturer);
        QCOMPARE(foundLength, irLength);
    }

    // The message stays empty on a match. Otherwise it carries the type text as it stands in the
    // list, so an unknown type such as "Mystery" is shown as written.
    void verify_data()
    {
        QTest::addColumn<uint>("idcode");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("message");
        QTest::newRow("same type") << 0x3F0F0F0Fu << "ARM7" << true << "";
        QTest::newRow("first match decides") << 0x3F0F0F0Fu << "ARM9" << false
                                             << "Expected ARM9 found ARM7 IDCODE 0x3f0f0f0f";
        QTest::newRow("through the mask") << 0x4BA00477u << "ADIv5" << true << "";
        QTest::newRow("unknown type text") << 0x2222222Fu << "ARM7" << false
                                           << "Expected ARM7 found Mystery IDCODE 0x2222222f";
        // Without an entry there is no type text, and its place closes up without a double space.
        // The IDCODE is padded to eight digits.
        QTest::newRow("unlisted") << 0x00001000u << "ARM11" << false << "Expected ARM11 found IDCODE 0x00001000";
        const QString longType(3000, QLatin1Char('T'));
        // A type of 3000 characters must come back whole, so the message may not be built in a
        // buffer of fixed size that cuts it.
        QTest::newRow("long type text") << 0x3F0F0F0Fu << longType << false
                                        << "Expected " + longType + " found ARM7 IDCODE 0x3f0f0f0f";
    }
    void verify()
    {
        QFETCH(uint, idcode);
        QFETCH(QString, expectedType);
        QFETCH(bool, matches);
        QFETCH(QString, message);
        Installation installation;
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, {});
        QString text;
        QCOMPARE(probe.verifyDevice(idcode, expectedType, text), matches);
        QCOMPARE(text, message);
    }

    void unusableDeviceList_data()
    {
        QTest::addColumn<QByteArray>("content");  // null: no file
        QTest::newRow("missing") << QByteArray();
        // The entry would match the IDCODE used below, but the elements are never closed. A
        // document that does not parse must yield no entries, not those read up to the error.
        QTest::newRow("not XML") << QByteArray("<jtag><device idcode=\"0x3F0F0F0F\" type=\"ARM7\">Core A7");
        // An empty QByteArray made from "" is not null, so this row writes a file of zero bytes,
        // unlike "missing".
        QTest::newRow("empty") << QByteArray("");
    }
    void unusableDeviceList()
    {
        QFETCH(QByteArray, content);
        // The braces matter: with QString() in their place the line would declare a function
        // instead of an object.
        Installation installation(QString{});
        if (!content.isNull()) {
            // The file goes out of scope before the probe is made, so its content has been flushed
            // and closed by the time the list is read.
            QFile file(installation.devicesPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, chainOf(QStringLiteral("4:1:3f0f0f0f")));
        int type = 0;
        int length = 0;
        QString name;
        QString manufacturer;
        // Without a usable list the device counts as unlisted, yet the manufacturer still comes
        // from the IDCODE: 0xf0f shifted right by one is 0x787.
        QVERIFY(!probe.identifyDevice(0x3F0F0F0F, type, name, manufacturer, length));
        QCOMPARE(manufacturer, QStringLiteral("0x787"));
        QString message;
        QVERIFY(!probe.verifyDevice(0x3F0F0F0F, QStringLiteral("ARM7"), message));
        QCOMPARE(message, QStringLiteral("Expected ARM7 found IDCODE 0x3f0f0f0f"));
        std::vector<JTAGDeviceInfo> devices;
        int total = 0;
        QCOMPARE(probe.exploreScanChain(devices, total), 1);
        // The ARM7 default no longer applies as the type is unknown, so the 4 bits are now a guess
        // over the whole chain.
        QCOMPARE(describe(devices.at(0)), QStringLiteral("|0x787|3f0f0f0f|10|0|4|0|1|1|0|0"));
    }

    // The numbers are the values other expectations in these tests rely on, so reordering the
    // types would change them as well. Where the length is -1, exploration depends on an irlen
    // attribute or on a guess.
    void deviceTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("irLength");
        QTest::newRow("AVR") << "AVR" << 0 << -1;
        QTest::newRow("AVRX") << "AVRX" << 1 << -1;
        QTest::newRow("ARM7") << "ARM7" << 2 << 4;
        QTest::newRow("ARM9") << "ARM9" << 3 << 4;
        QTest::newRow("ARM10") << "ARM10" << 4 << -1;
        QTest::newRow("ARM11") << "ARM11" << 5 << 5;
        QTest::newRow("ADIv5") << "ADIv5" << 6 << 4;
        QTest::newRow("XSCALE") << "XSCALE" << 7 << -1;
        QTest::newRow("XSCALE2") << "XSCALE2" << 8 << -1;
        QTest::newRow("Feroceon") << "Feroceon" << 9 << -1;
        QTest::newRow("case matters") << "arm7" << 10 << -1;
        QTest::newRow("empty") << "" << 10 << -1;
    }
    void deviceTypes()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(int, irLength);
        QCOMPARE(TargetJTAGInterface::deviceType(text), type);
        QCOMPARE(TargetJTAGInterface::defaultIRLength(type), irLength);
    }

    // The default reset sequences through the primitives.
    void tapResets()
    {
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, {});
        probe.recording = true;
        // Asked while recording is on: the exact call list below shows that the question itself
        // drives no signal.
        QVERIFY(probe.canExploreScanChain());
        probe.resetTAP();
        // Five clocks with TMS high reach Test-Logic-Reset from any TAP state, and the sequence
        // gives six. The last clock, with TMS low, moves on to Run-Test/Idle.
        QCOMPARE(probe.calls, QStringList({"tms 1", "clock", "clock", "clock", "clock", "clock", "clock", "tms 0",
                                           "clock"}));
    }

    void paddingProperties_data()
    {
        QTest::addColumn<QStringList>("values");  // pre-IR, post-IR, pre-DR, post-DR; "-": not set
        QTest::addColumn<QList<uint>>("bits");
        QTest::newRow("defaults") << QStringList{"-", "-", "-", "-"} << QList<uint>{0, 0, 0, 0};
        QTest::newRow("set") << QStringList{"5", "7", "1", "1024"} << QList<uint>{5, 7, 1, 1024};
        // Values are read as plain decimal numbers without sign, so "0x10" gives 0 and not 16.
        // Empty and negative texts also fall back to 0.
        QTest::newRow("not numbers") << QStringList{"abc", "0x10", "", "-3"} << QList<uint>{0, 0, 0, 0};
    }
    void paddingProperties()
    {
        QFETCH(QStringList, values);
        QFETCH(QList<uint>, bits);
        StandardProjectFixture fixture;
        TargetJTAGInterface::registerChainProperties(&fixture.system);
        // The order of the keys is shared by the values and bits columns and by the expected
        // registration order, so all of them have to change together.
        const char *keys[] = {"arm_linker_jtag_pad_pre_ir", "arm_linker_jtag_pad_post_ir",
                              "arm_linker_jtag_pad_pre_dr", "arm_linker_jtag_pad_post_dr"};
        QStringList registered;
        for (const auto &record : fixture.system.registeredProperties())
            if (QString(record.definition->name()).startsWith(QLatin1String("arm_linker_jtag_pad_"))) {
                registered << record.definition->name();
                QVERIFY(!record.privateSetting);
                QCOMPARE(record.platformCategory, 0);
            }
        QCOMPARE(registered, QStringList({keys[0], keys[1], keys[2], keys[3]}));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(fixture.system.findPropertyClass(QLatin1String(keys[i])),
                     targetPropertyDefinition(QLatin1String(keys[i])));
            // "-" leaves the property unset so that its default applies; an empty text, by
            // contrast, is stored as a value.
            if (values[i] != QLatin1String("-"))
                fixture.set(fixture.app, QLatin1String(keys[i]), values[i]);
        }
        RecordingHost host(&m_macros);
        StubTarget target(&host);
        target.setProjectSystem(&fixture.system);
        // The values were stored on the project itself and are read here through its "Debug"
        // configuration, so both the system and the project must be set before the probe is asked.
        target.setProject(fixture.app, QStringLiteral("Debug"));
        SimulatedProbe probe(&target, {});
        QCOMPARE(QList<uint>({probe.irBitsBefore(), probe.irBitsAfter(), probe.drBitsBefore(),
                              probe.drBitsAfter()}),
                 bits);
    }

    // Every primitive from a script, with its arguments as the probe sees them.
    void scriptMethods()
    {
        ScriptedProbe scripted(&m_macros);
        SimulatedProbe &probe = scripted.probe;
        ESContext *context = scripted.context.get();
        probe.recording = true;
        const ESCompletion completion = context->evaluate(
            QString(), QStringLiteral("TargetInterface.selectDevice(1, 2, 3, 4);"
                                      "TargetInterface.fillScanChain(true, 0, 7);"
                                      "TargetInterface.packScanChain(0x5, 8, 11);"
                                      "var a = TargetInterface.unpackScanChain(0, 11);"
                                      "TargetInterface.scanIR(4, 1);"
                                      "TargetInterface.scanDR(8, 2);"
                                      "TargetInterface.cycleTCK(3);"
                                      "TargetInterface.setTCK(2);"
                                      "TargetInterface.setTMS(1);"
                                      "TargetInterface.setTDI(0);"
                                      "var r = TargetInterface.fillScanChain(false, 1, 1);"
                                      "a + ',' + TargetInterface.getTDO() + ',' + r"));
        QCOMPARE(int(completion.type), int(ESCompletion::Normal));
        // Bits 0 to 7 are filled with ones (0xff) and 0x5 is packed at bits 8 to 11 (0x500), so
        // the result is 0x5ff = 1535. It is read before the scans, which therefore cannot change
        // it. fillScanChain returns nothing, hence "undefined".
        QCOMPARE(context->toString(completion.value), QStringLiteral("1535,1,undefined"));
        // cycleTCK(3) arrives as three single clocks, and setTCK(2) as level 1. The TDO read comes
        // last because it is part of the final expression, evaluated after the second fill.
        QCOMPARE(probe.calls, QStringList({"select 1 2 3 4", "fill 1 0 7", "pack 0x5 8 11", "unpack 0 11",
                                           "scanIR 4 1", "scanDR 8 2", "clock", "clock", "clock", "tck 1", "tms 1",
                                           "tdi 0", "fill 0 1 1", "tdo"}));
        QVERIFY(scripted.host.calls.isEmpty());
    }

    void scriptMethodHelp_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("help");
        QTest::newRow("getTDO") << "getTDO" << "<b>TargetInterface.getTDO()</b> return the TDO signal.";
        QTest::newRow("setTCK") << "setTCK" << "<b>TargetInterface.setTCK(n)</b> clear/set TCK signal.";
        QTest::newRow("cycleTCK") << "cycleTCK" << "<b>TargetInterface.cycleTCK(n)</b> provide n TCK clock cycles.";
        QTest::newRow("selectDevice")
            << "selectDevice"
            << "<b>TargetInterface.selectDevice(irPre, irPost, drPre, drPost)</b> sets the instruction and data "
               "register (number of devices) pre and post bits.";
        QTest::newRow("unpackScanChain")
            << "unpackScanChain"
            << "<b>TargetInterface.unpackScanChain(lsb, msb)</b> unpacks data from lsb (least significant bit) to "
               "msb (most significant bit) from internal buffer and returns the result.";
    }
    void scriptMethodHelp()
    {
        QFETCH(QString, method);
        QFETCH(QString, help);
        ScriptedProbe scripted(&m_macros);
        ESContext *context = scripted.context.get();
        // The help text is a property of the method's function object. One arg() call fills both
        // %1 markers with the method name.
        const ESCompletion completion =
            context->evaluate(QString(), QStringLiteral("TargetInterface.%1.help + '|' + typeof TargetInterface.%1")
                                             .arg(method));
        QCOMPARE(context->toString(completion.value),
                 help + QStringLiteral("|function"));
    }

    // Bit ranges outside the buffer, or reversed, never reach the probe.
    void scriptBitRanges_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("msb past the buffer") << "TargetInterface.unpackScanChain(8000, 8192)"
                                             << "scan chain bits 8000 to 8192 are not within the 8192-bit buffer";
        QTest::newRow("reversed") << "TargetInterface.packScanChain(1, 5, 4)"
                                  << "scan chain bits 5 to 4 are not within the 8192-bit buffer";
        QTest::newRow("fill past the buffer") << "TargetInterface.fillScanChain(true, 0, 9000)"
                                              << "scan chain bits 0 to 9000 are not within the 8192-bit buffer";
        // The lsb is reported as an unsigned 32-bit value, so -1 appears as 4294967295 and fails
        // the range check like any bit past the end.
        QTest::newRow("negative lsb") << "TargetInterface.unpackScanChain(-1, 3)"
                                      << "scan chain bits 4294967295 to 3 are not within the 8192-bit buffer";
        QTest::newRow("not a number")
            << "TargetInterface.packScanChain(1, 0, 'x')"
            << "scan chain bits 0 to 18446744073709551615 are not within the 8192-bit buffer";
        // Both ends of a range are inclusive, so 8191 is the highest valid bit and a range of one
        // bit is allowed.
        QTest::newRow("last bit is fine") << "TargetInterface.fillScanChain(true, 8191, 8191)" << "";
    }
    void scriptBitRanges()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        ScriptedProbe scripted(&m_macros);
        SimulatedProbe &probe = scripted.probe;
        ESContext *context = scripted.context.get();
        probe.recording = true;
        QCOMPARE(errorOf([&] { context->evaluate(QString(), source); }), error);
        // Ties the two outcomes together: a rejected range leaves no recorded call, and the
        // accepted one must leave at least one.
        QCOMPARE(probe.calls.isEmpty(), !error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJTAGInterface)
#include "tst_jtaginterface.moc"

// The chain explorer's texts: a device's place in the chain (data and
// instruction register bits before and after it), its nine column texts and
// the two header lines, over devices made by hand and over a scan of a
// simulated chain of three devices.

#include "recordinghost.h"
#include "simulatedprobe.h"
#include "stubtarget.h"

#include "settings/macros/macrotable.h"
#include "support/installation.h"
#include "target/jtagdevicerows.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

JTAGDeviceInfo device(uint32_t idcode, int irLength, uint32_t capture, const QString &name = QString(),
                      const QString &manufacturer = QString(), int type = TargetJTAGInterface::OtherDevice)
{
    JTAGDeviceInfo made;
    made.idcode = idcode;
    made.irLength = irLength;
    made.irCapture = capture;
    made.name = name;
    made.manufacturer = manufacturer;
    made.type = type;
    return made;
}

} // namespace

class TestJTAGRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three devices with IR lengths 4, 5 and 4 (13 bits in all): the
    // "Bits Before/After" texts and the numbers handed on for each.
    void chainPositions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<QList<int>>("position"); // core kind, IR before, IR after, DR before, DR after
        QTest::newRow("device 0") << 0 << "DR=2/0   IR=9/0" << QList<int>{6, 9, 0, 2, 0};
        QTest::newRow("device 1") << 1 << "DR=1/1   IR=4/4" << QList<int>{2, 4, 4, 1, 1};
        QTest::newRow("device 2") << 2 << "DR=0/2   IR=0/9" << QList<int>{10, 0, 9, 0, 2};
    }
    void chainPositions()
    {
        QFETCH(int, index);
        QFETCH(QString, bits);
        QFETCH(QList<int>, position);
        const std::vector<JTAGDeviceInfo> chain{device(0x4BA00477, 4, 1, {}, {}, TargetJTAGInterface::ADIv5),
                                                device(0x3F0F0F0F, 5, 1, {}, {}, TargetJTAGInterface::ARM7),
                                                device(0, 4, 1)};
        QCOMPARE(jtagDeviceRowTexts(chain, 13, index).at(6), bits);
        const JTAGChainPosition found = jtagChainPosition(chain, 13, index);
        QCOMPARE((QList<int>{found.coreKind, found.irBefore, found.irAfter, found.drBefore, found.drAfter}),
                 position);
    }

    // The nine columns: IDCODE in upper case, part and version from its
    // bits 12-27 and 28-31 (part in lower case), IR capture in lower-case
    // hexadecimal without padding.
    void rowTexts_data()
    {
        QTest::addColumn<uint>("idcode");
        QTest::addColumn<uint>("capture");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("debug port")
            << 0x4BA00477u << 0x1u
            << QStringList{"#0", "0x4BA00477", "Debug Port", "Maker", "0xba00", "4", "DR=0/0   IR=0/0", "4", "0x1"};
        QTest::newRow("capture in lower case")
            << 0x0000AB01u << 0x1Du
            << QStringList{"#0", "0x0000AB01", "Debug Port", "Maker", "0x000a", "0", "DR=0/0   IR=0/0", "4",
                           "0x1d"};
        QTest::newRow("all bits")
            << 0xFFFFFFFFu << 0xFu
            << QStringList{"#0", "0xFFFFFFFF", "Debug Port", "Maker", "0xffff", "15", "DR=0/0   IR=0/0", "4", "0xf"};
    }
    void rowTexts()
    {
        QFETCH(uint, idcode);
        QFETCH(uint, capture);
        QFETCH(QStringList, texts);
        const std::vector<JTAGDeviceInfo> chain{
            device(idcode, 4, capture, QStringLiteral("Debug Port"), QStringLiteral("Maker"))};
        QCOMPARE(jtagDeviceRowTexts(chain, 4, 0), texts);
        QCOMPARE(jtagDeviceColumnTitles(),
                 (QStringList{"Device", "IDCODE", "Device Name", "Manufacturer", "Part", "Version",
                              "Bits Before/After", "IR Length", "IR Capture"}));
    }

    // A scan of a simulated chain of three devices (IR lengths 4, 5, 4)
    // gives the same places; an open chain gives no device.
    void scannedChain_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("rows"); // device, IDCODE, bits before/after
        QTest::newRow("three devices")
            << "4:1:4ba00477 5:1:3f0f0f0f 4:1:0"
            << QStringList{"Number Of Devices Found: 3", "Total Instruction Register Length: 13"}
            << QStringList{"#0 0x4BA00477 DR=2/0   IR=9/0", "#1 0x3F0F0F0F DR=1/1   IR=4/4",
                           "#2 0x00000000 DR=0/2   IR=0/9"};
        QTest::newRow("empty chain")
            << "" << QStringList{"Number Of Devices Found: 0", "Total Instruction Register Length: 0"}
            << QStringList();
    }
    void scannedChain()
    {
        QFETCH(QString, chain);
        QFETCH(QStringList, header);
        QFETCH(QStringList, rows);
        QTemporaryDir directory;
        setInstallDirectory(directory.filePath(QStringLiteral("bin/studio")), 1);
        MacroTable macros;
        RecordingHost host(&macros);
        StubTarget target(&host);
        SimulatedProbe probe(&target, chainOf(chain));
        // No device: nothing comes back at TDO.
        probe.open = chain.isEmpty();
        std::vector<JTAGDeviceInfo> devices;
        int total = 0;
        const int count = probe.exploreScanChain(devices, total);
        QCOMPARE((QStringList{jtagDeviceCountText(count), jtagTotalIRLengthText(total)}), header);
        QStringList found;
        for (int i = 0; i < count; ++i) {
            const QStringList texts = jtagDeviceRowTexts(devices, total, i);
            found << texts.at(0) + QLatin1Char(' ') + texts.at(1) + QLatin1Char(' ') + texts.at(6);
        }
        QCOMPARE(found, rows);
        QVERIFY(probe.isSupportedDevice(TargetJTAGInterface::OtherDevice));
    }
};

QTEST_GUILESS_MAIN(TestJTAGRows)
#include "tst_jtagrows.moc"

// The fixed transfer limits of the loader and JTAG interfaces and what they
// size: the six chunk limits of a loader target's memory, the number of
// loader commands the programming engine sends for one section, the memory
// ranges a serial loader keeps per project and configuration, and the
// longest scan the JTAG code makes.

#include "faketarget.h"
#include "fakeloader.h"
#include "projectfixture.h"
#include "recordinghost.h"

#include "support/memoryrange.h"
#include "target/jtaginterface.h"
#include "target/programmingengine.h"
#include "target/serialloadertargetinterface.h"
#include "target/targetinterfacepropertyvalue.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// A probe that touches nothing but records the longest scan and the
// highest buffer bit it was asked for; `bufferBits` 0 keeps the
// interface's own scan buffer size.
class RecordingProbe : public TargetJTAGInterface
{
public:
    RecordingProbe(TargetInterface *target, uint32_t bufferBits)
        : TargetJTAGInterface(target), m_bufferBits(bufferBits)
    {
    }

    uint32_t longestScan = 0;
    uint32_t highestBit = 0;

    uint32_t scanBufferBits() override
    {
        return m_bufferBits ? m_bufferBits : TargetJTAGInterface::scanBufferBits();
    }
    void selectDevice(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void packScanChain(uint32_t, uint32_t, uint32_t msb) override { touch(msb); }
    uint32_t unpackScanChain(uint32_t, uint32_t msb) override
    {
        touch(msb);
        return 0;
    }
    void fillScanChain(bool, uint32_t, uint32_t msb) override { touch(msb); }
    void scanIR(uint32_t length, uint32_t) override { longestScan = std::max(longestScan, length); }
    void scanDR(uint32_t length, uint32_t) override { longestScan = std::max(longestScan, length); }
    void setTMS(uint32_t) override {}
    void setTDI(uint32_t) override {}
    uint32_t getTDO() override { return 0; }
    void clockTCK() override {}

private:
    void touch(uint32_t bit) { highestBit = std::max(highestBit, bit); }
    uint32_t m_bufferBits;
};

// The length fields of the loader's write (3) and erase (5) commands.
QList<uint> commandLengths(const QList<QByteArray> &requests, int command)
{
    QList<uint> lengths;
    for (const QByteArray &request : requests)
        if (static_cast<uint8_t>(request.at(0)) == command)
            lengths << little32(request, 9);
    return lengths;
}

} // namespace

class TestTargetLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loaderLimits_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<uint>("bytes");
        QTest::newRow("write") << "write" << 1024u;
        QTest::newRow("read") << "read" << 1024u;
        QTest::newRow("third") << "third" << 1024u;
        QTest::newRow("fill") << "fill" << 1024u;
        QTest::newRow("erase") << "erase" << 10240u;
        QTest::newRow("compare") << "compare" << 65536u;
    }
    void loaderLimits()
    {
        QFETCH(QString, limit);
        QFETCH(uint, bytes);
        MacroTable macros;
        RecordingHost host(&macros);
        SerialLoaderTargetInterface serial(&host);
        LoaderTargetInterface &loader = serial;
        // Asked the way the programming engine asks: of the target's memory.
        const TargetMemoryInterface &memory = *loader.flashMemory();
        const std::map<QString, uint32_t> answers = {
            {QStringLiteral("write"), memory.maxWriteChunk()},  {QStringLiteral("read"), memory.maxReadChunk()},
            {QStringLiteral("third"), memory.reservedChunkLimit2()}, {QStringLiteral("fill"), memory.maxFillChunk()},
            {QStringLiteral("erase"), memory.maxEraseChunk()},  {QStringLiteral("compare"), memory.maxCompareChunk()}};
        QCOMPARE(answers.at(limit), bytes);
    }

    // One section through the programming engine to the fake loader: each
    // command carries at most the limit of its kind.
    void engineCommands_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<uint>("size");
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<uint>>("lengths");
        QTest::newRow("program 3000") << "program" << 3000u << 3 << QList<uint>{1024, 1024, 952};
        QTest::newRow("program 1024") << "program" << 1024u << 3 << QList<uint>{1024};
        QTest::newRow("program 1025") << "program" << 1025u << 3 << QList<uint>{1024, 1};
        QTest::newRow("erase 20000") << "erase" << 20000u << 5 << QList<uint>{10240, 9760};
        QTest::newRow("erase 10240") << "erase" << 10240u << 5 << QList<uint>{10240};
    }
    void engineCommands()
    {
        QFETCH(QString, step);
        QFETCH(uint, size);
        QFETCH(int, command);
        QFETCH(QList<uint>, lengths);
        MacroTable macros;
        RecordingHost host(&macros);
        Pty pty;
        SerialLoaderTargetInterface target(&host);
        target.portValue()->setPropertyValue(QString::fromStdString(pty.slaveName));
        const QByteArray reply = hex(command == 3 ? "fc01" : "fa01");
        FakePeer loader(pty.master, 5, loaderRequestRest);
        loader.setReplies(QList<QByteArray>{hex("fe01")} + QList<QByteArray>(lengths.size(), reply)
                          + QList<QByteArray>{hex("fd01")});
        loader.start();
        target.connect(QString(), false);
        FakeLoadFile file;
        file.add("code", 0x8000, size);
        MemoryRangeList erased;
        if (step == QLatin1String("program"))
            programSections(&target, target.flashMemory(), erased, file.sections(), size, false, false);
        else
            eraseSections(&target, target.flashMemory(), erased, file.sections(), size, false, false, false);
        target.disconnect(false);
        const QList<QByteArray> requests = loader.requests();
        QCOMPARE(requests.size(), lengths.size() + 2);
        QCOMPARE(commandLengths(requests, command), lengths);
    }

    // The memory ranges are kept per project and configuration: asked
    // through either base, the same entry comes back, made on first use and
    // found again after another configuration was asked for.
    void regionEntry()
    {
        StandardProjectFixture fixture;
        MacroTable macros;
        RecordingHost host(&macros);
        SerialLoaderTargetInterface serial(&host);
        serial.setProjectSystem(&fixture.system);
        LoaderTargetInterface &loader = serial;
        TargetMemoryInterface &memory = serial;
        serial.setProject(fixture.app, QStringLiteral("Debug"));
        const MemoryRangeList *debug = &loader.memoryRanges();
        QCOMPARE(&memory.memoryRanges(), debug);
        QCOMPARE(&serial.memoryRanges(), debug);
        serial.setProject(fixture.app, QStringLiteral("Release"));
        const MemoryRangeList *release = &memory.memoryRanges();
        QVERIFY(release != debug);
        QCOMPARE(&loader.memoryRanges(), release);
        serial.setProject(fixture.app, QStringLiteral("Debug"));
        QCOMPARE(&memory.memoryRanges(), debug);
        QCOMPARE(&loader.memoryRanges(), debug);
    }

    // The interface's scan buffer is 8192 bits, and the chain measurement
    // and exploration never go beyond 8192 bits, whatever the probe offers.
    void jtagScanLength_data()
    {
        QTest::addColumn<uint>("bufferBits");
        QTest::addColumn<uint>("scanBits");
        QTest::newRow("own size") << 0u << 8192u;
        QTest::newRow("probe offers 65536") << 65536u << 8192u;
        QTest::newRow("probe offers 8193") << 8193u << 8192u;
        QTest::newRow("probe offers 100") << 100u << 100u;
    }
    void jtagScanLength()
    {
        QFETCH(uint, bufferBits);
        QFETCH(uint, scanBits);
        MacroTable macros;
        RecordingHost host(&macros);
        FakeTarget target(&host);
        RecordingProbe probe(&target, bufferBits);
        if (bufferBits == 0)
            QCOMPARE(probe.scanBufferBits(), 8192u);
        probe.measureChainLength(true);
        probe.measureChainLength(false);
        std::vector<JTAGDeviceInfo> devices;
        int totalIRLength = -1;
        probe.exploreScanChain(devices, totalIRLength);
        QCOMPARE(probe.longestScan, scanBits);
        QCOMPARE(probe.highestBit, scanBits - 1);
    }
};

QTEST_GUILESS_MAIN(TestTargetLimits)
#include "tst_targetlimits.moc"

// A loader target on a serial port, against a fake loader on the other end
// of a pseudo-terminal: its properties and defaults, the port's settings and
// the link's time-out, the memory operations as loader commands with their
// chunk limits, the target operations run through it, and connecting and
// disconnecting, also when the loader refuses (the port is closed either
// way).

#include "exceptiontext.h"
#include "fakeloader.h"
#include "faketarget.h"
#include "recordinghost.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/macros/macrotable.h"
#include "target/hseriallink.h"
#include "target/loaderprotocol.h"
#include "target/serialloadertargetinterface.h"
#include "target/targetinterfacepropertyvalue.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <memory>

#include <termios.h>

namespace {

// How many descriptors of this process are open on the device.
int openDescriptors(const std::string &device)
{
    // The entries of /proc/self/fd are symbolic links to whatever is open. QDir::System is needed
    // because a terminal is a device and not a regular file. The tests find 1 before connecting,
    // so they look for 2 while connected and 1 again after closing.
    int count = 0;
    const QString target = QString::fromStdString(device);
    for (const QFileInfo &entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (entry.symLinkTarget() == target)
            ++count;
    return count;
}

} // namespace

// The four pointers are the state of one test: init() makes the host, targetWith() the rest, and
// cleanup() takes it down. Tests that need no answering loader create a target of their own on the
// stack and leave the other members null.
class TestSerialLoaderTarget : public QObject
{
    Q_OBJECT

    MacroTable m_macros;
    // Made from the address of m_macros, which is declared first and so outlives it. The target in
    // turn gets the host's raw pointer, and cleanup() drops the target before init() replaces the
    // host.
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<FakePeer> m_loader;
    std::unique_ptr<SerialLoaderTargetInterface> m_target;

    // A target on a fresh pseudo-terminal whose loader gives the replies.
    SerialLoaderTargetInterface &targetWith(const QList<QByteArray> &replies)
    {
        // The terminal comes first because both sides depend on it: the target gets the name of
        // the slave end, the fake loader the master end. The loader receives its replies before it
        // is started, so they are in place for the first request. The reference returned is valid
        // until cleanup().
        m_pty = std::make_unique<Pty>();
        m_target = std::make_unique<SerialLoaderTargetInterface>(m_host.get());
        m_target->portValue()->setPropertyValue(QString::fromStdString(m_pty->slaveName));
        m_target->baudRateValue()->setPropertyValue(QStringLiteral("115200"));
        m_loader = std::make_unique<FakePeer>(m_pty->master, 5, loaderRequestRest);
        m_loader->setReplies(replies);
        m_loader->start();
        return *m_target;
    }
    // Can be called only after targetWith(), since m_loader is null before.
    QList<QByteArray> requests() { return m_loader->requests(); }

private Q_SLOTS:
    void init() { m_host = std::make_unique<RecordingHost>(&m_macros); }
    void cleanup()
    {
        // A failed check leaves a test early, possibly with the target still connected. It is
        // disconnected while the loader can still answer, and an HException is dropped because the
        // replies may not fit at that point. After that the loader goes before the terminal whose
        // master end it uses.
        if (m_target && m_target->isConnected()) {
            try {
                m_target->disconnect(false);
            } catch (const HException &) {
            }
        }
        m_loader.reset();
        m_target.reset();
        m_pty.reset();
    }

    // The position is the index in the list, so the order of the properties is tested too. Minimum
    // and maximum are placeholders for the port, as properties() compares them for integer ranges
    // only.
    void properties_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("help");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("value");
        QTest::newRow("port") << 0 << "port" << int(PropertyClass::String) << "Serial Port"
                              << "The serial port to use." << 0 << 0 << "/dev/tty.usbserial";
        QTest::newRow("baud rate") << 1 << "baudrate" << int(PropertyClass::IntegerRange) << "Baud Rate"
                                   << "The baud rate to use." << 0 << 115200 << "9600";
        QTest::newRow("byte size") << 2 << "bits" << int(PropertyClass::IntegerRange) << "Byte Size"
                                   << "The number of bits of a byte transmitted and received." << 5 << 8 << "8";
        QTest::newRow("timeout") << 3 << "timeout" << int(PropertyClass::IntegerRange) << "Timeout"
                                 << "The communication timeout value in milliseconds." << 0 << 10000 << "5000";
    }
    void properties()
    {
        QFETCH(int, position);
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, help);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, value);
        SerialLoaderTargetInterface target(m_host.get());
        PropertyValueList values;
        target.propertyValues(values);
        // Four values without a connection; connectSettings finds a fifth once connected. The
        // count is also checked before the list is indexed.
        QCOMPARE(values.size(), 4);
        const PropertyClass *definition = values.at(position)->propertyClass();
        QCOMPARE(definition->name(), key);
        QCOMPARE(definition->type(), type);
        QCOMPARE(definition->shortDescription(), title);
        QCOMPARE(definition->description(), help);
        QCOMPARE(definition->page(), QString());
        QCOMPARE(definition->defaultValue(), value);
        QCOMPARE(values.at(position)->propertyValue(), value);
        if (type == PropertyClass::IntegerRange) {
            QCOMPARE(definition->minimum(), minimum);
            QCOMPARE(definition->maximum(), maximum);
        }
    }

    void kind()
    {
        SerialLoaderTargetInterface target(m_host.get());
        QCOMPARE(target.name(), QStringLiteral("Serial Loader Target Interface"));
        QCOMPARE(target.capabilities(), 335u);
        // The target has more than one base class, so its address is converted to the memory base
        // before the pointers are compared.
        QCOMPARE(target.flashMemory(), static_cast<TargetMemoryInterface *>(&target));
        QCOMPARE(target.memory(), static_cast<TargetMemoryInterface *>(&target));
        QCOMPARE(target.byteOrder(), 0);
        QVERIFY(target.isErasable());
        QVERIFY(!target.isConnected());
        QVERIFY(!target.isStopped());
        QVERIFY(!target.eraseAllBeforeDownload());
        QCOMPARE(target.linkTimeout(), 5000);
        QCOMPARE(target.memoryRanges().count(), 0);
        // Run control does nothing.
        target.reset(true, true);
        target.go();
        target.stop();
        // Run control neither throws nor reports anything to the host, and all of it is called
        // without a connection.
        QVERIFY(m_host->calls.isEmpty());
        // The target is its own memory: one blank check, through either view.
        const QString refused = QStringLiteral("Blank check not possible on this target interface");
        QCOMPARE(errorOf([&] { target.blankCheck(); }), refused);
        // Both base classes can be asked for a blank check. The casts choose the view, and the
        // same refusal must come out of each.
        QCOMPARE(errorOf([&] { static_cast<TargetInterface &>(target).blankCheck(); }), refused);
        QCOMPARE(errorOf([&] { static_cast<TargetMemoryInterface &>(target).blankCheck(); }), refused);
    }

    // Read through the const memory interface. targetOperations_data shows the effect of the
    // limits: 20000 bytes are erased as 10240 + 9760, 3000 are written as 1024 + 1024 + 952, and
    // 70000 are verified as 65536 + 4464.
    void chunkLimits()
    {
        SerialLoaderTargetInterface target(m_host.get());
        const TargetMemoryInterface &memory = target;
        QCOMPARE(memory.maxWriteChunk(), 1024u);
        QCOMPARE(memory.maxReadChunk(), 1024u);
        QCOMPARE(memory.reservedChunkLimit2(), 1024u);
        QCOMPARE(memory.maxFillChunk(), 1024u);
        QCOMPARE(memory.maxEraseChunk(), 10240u);
        QCOMPARE(memory.maxCompareChunk(), 65536u);
    }

    // The line as chosen (no parity, one stop bit, no flow control) and the
    // link's fixed time-out, whatever the "timeout" value says.
    void connectSettings()
    {
        SerialLoaderTargetInterface &target = targetWith({hex("fe01"), hex("fd01")});
        // Seven bits and 100 ms differ from the defaults 8 and 5000, so the checks below can tell
        // whether a value was taken over. The bits are; the time-out of the link stays at 5000.
        target.bitsValue()->setPropertyValue(QStringLiteral("7"));
        target.timeoutValue()->setPropertyValue(QStringLiteral("100"));
        const SerialLineSettings settings = target.lineSettings();
        QCOMPARE(settings.device, QByteArray(m_pty->slaveName.c_str()));
        QCOMPARE(settings.baudRate, 115200u);
        QCOMPARE(settings.dataBits, 7);
        QCOMPARE(settings.parity, 0);
        QCOMPARE(settings.stopBits, 0);
        QCOMPARE(settings.flowControl, 0);
        // Reading the settings must not open the port: the count is still the one from before
        // connecting.
        QCOMPARE(openDescriptors(m_pty->slaveName), 1);
        target.connect(QString(), false);
        QVERIFY(target.isConnected());
        QCOMPARE(openDescriptors(m_pty->slaveName), 2);
        QCOMPARE(target.link()->readTimeout(), 5000);
        QCOMPARE(target.link()->writeTimeout(), 5000);
        // The descriptor is offered by the serial link and not asked for through the general one,
        // hence the cast. It allows the real state of the terminal to be read back.
        auto *serial = dynamic_cast<HSerialLink *>(target.link());
        QVERIFY(serial);
        termios attributes{};
        QCOMPARE(tcgetattr(serial->descriptor(), &attributes), 0);
        QCOMPARE(cfgetospeed(&attributes), speed_t(B115200));
        // With software flow control the terminal would take the bytes 0x11 and 0x13 out of the
        // stream, and the loader's binary data can contain both.
        QVERIFY(!(attributes.c_iflag & (IXON | IXOFF)));
        // Connecting sends exactly one request. Its first byte is the command, 01 for connecting
        // and 02 for disconnecting; the four bytes after it are the same in every request of these
        // tests.
        QCOMPARE(requests(), QList<QByteArray>({hex("014d39eaf6")}));
        // Connected, the values list the device type too.
        PropertyValueList values;
        target.propertyValues(values);
        QCOMPARE(values.size(), 5);
        QCOMPARE(values.at(4), static_cast<PropertyValue *>(target.deviceTypeValue()));
        target.disconnect(false);
        QVERIFY(!target.isConnected());
        // Back to the count from before connecting, so the port is really closed and not just
        // marked as disconnected.
        QCOMPARE(openDescriptors(m_pty->slaveName), 1);
        QCOMPARE(requests().last(), hex("024d39eaf6"));
    }

    // Each memory operation is one loader command.
    void memoryOperations()
    {
        // The replies are listed in the order of the calls below and must stay in step with them.
        // A reply starts with a tag that belongs to the command, for example fe for 01, fa for 05
        // and fc for 03, and 01 in the second byte means success.
        SerialLoaderTargetInterface &target = targetWith(
            {hex("fe01"), hex("fa01"), hex("fc01"), hex("fb01") + "wxyz", hex("f701") + hex("00000000"),
             hex("f9010000"), hex("fd01")});
        target.connect(QString(), false);
        uint64_t erasedAddress = 0;
        uint32_t erasedLength = 0;
        // The range actually erased is handed back through the two pointers; here it equals the
        // range asked for. notConnected passes null for both to eraseRange.
        target.eraseMemory(0x8000, 0x400, &erasedAddress, &erasedLength);
        QCOMPARE(erasedAddress, uint64_t(0x8000));
        QCOMPARE(erasedLength, 0x400u);
        target.writeBlock(0x20000000, 3, reinterpret_cast<const unsigned char *>("abc"));
        unsigned char buffer[4] = {};
        QVERIFY(target.readBlock(0x20000010, 4, buffer));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 4), QByteArray("wxyz"));
        // The CRC of nothing is 0: the target's answer matches.
        QVERIFY(target.compareBlock(0x20000000, 0, buffer));
        // The cast selects the memory interface's eraseAll; targetOperations goes through the
        // target interface instead.
        static_cast<TargetMemoryInterface &>(target).eraseAll();
        target.disconnect(false);
        // Compared after disconnecting, so the list is complete and any additional request would
        // fail the test. Addresses and lengths are 32-bit little-endian, and the compare with
        // length 0 is still sent as a command.
        QCOMPARE(requests(),
                 QList<QByteArray>({hex("014d39eaf6"), hex("054d39eaf6") + le32(0x8000) + le32(0x400),
                                    hex("034d39eaf6") + le32(0x20000000) + le32(3) + "abc",
                                    hex("044d39eaf6") + le32(0x20000010) + le32(4),
                                    hex("074d39eaf6") + le32(0x20000000) + le32(0), hex("064d39eaf6"),
                                    hex("024d39eaf6")}));
        // Called directly, the memory operations leave no trace at the host; the build-log groups
        // come from the load file operations.
        QVERIFY(m_host->calls.isEmpty());
    }

        // The target operations through the loader: erasing in chunks of 10240
    // bytes, programming in chunks of 1024, verifying by the target's
    // CRC-32/BZIP2 in chunks of 65536, and erasing everything as the one
    // loader command, without a build-log group.
    void targetOperations_data()
    {
        // The commands leave out the connect and disconnect requests, which targetOperations()
        // puts around them, and the replies likewise. There is one reply for each command.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("sections");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QList<QByteArray>>("commands");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("grouped");
        const QByteArray erase = hex("054d39eaf6");
        const QByteArray write = hex("034d39eaf6");
        const QByteArray crc = hex("074d39eaf6");
        const QByteArray bytes = sectionBytes(1024);
        // The second chunk starts at 0x8000 + 10240 = 0xA800 and covers the remaining 20000 -
        // 10240 = 9760 bytes.
        QTest::newRow("erase 20000 bytes")
            << "eraseLoadFile" << "a@0x8000+20000" << QList<QByteArray>{hex("fa01"), hex("fa01")}
            << QList<QByteArray>{erase + le32(0x8000) + le32(10240), erase + le32(0xA800) + le32(9760)} << ""
            << true;
        // A length of exactly one chunk must not be followed by an empty second command.
        QTest::newRow("erase one chunk")
            << "eraseLoadFile" << "a@0x8000+10240" << QList<QByteArray>{hex("fa01")}
            << QList<QByteArray>{erase + le32(0x8000) + le32(10240)} << "" << true;
        // The addresses advance by 0x400, and the last chunk has 3000 - 2048 = 952 bytes. The same
        // 1024 bytes are expected in both full chunks, which works because the test pattern
        // repeats at that distance.
        QTest::newRow("download 3000 bytes")
            << "downloadLoadFile" << "a@0x20000000+3000" << QList<QByteArray>{hex("fc01"), hex("fc01"), hex("fc01")}
            << QList<QByteArray>{write + le32(0x20000000) + le32(1024) + bytes,
                                 write + le32(0x20000400) + le32(1024) + bytes,
                                 write + le32(0x20000800) + le32(952) + bytes.left(952)}
            << "" << true;
        QTest::newRow("verify matching")
            << "verifyLoadFile" << "a@0x20000000+3000" << QList<QByteArray>{hex("f701") + le32(0x5931EFE9)}
            << QList<QByteArray>{crc + le32(0x20000000) + le32(3000)} << "true" << true;
        // The checksum differs from the matching one in its last digit, E8 for E9. The loader
        // still reports success for the command, so the mismatch is a result of false and not an
        // exception.
        QTest::newRow("verify differing")
            << "verifyLoadFile" << "a@0x20000000+3000" << QList<QByteArray>{hex("f701") + le32(0x5931EFE8)}
            << QList<QByteArray>{crc + le32(0x20000000) + le32(3000)} << "false" << true;
        // 70000 bytes are 65536 and 4464, the second chunk at 0x20000000 + 0x10000. Each chunk has
        // its own checksum, so the CRC is not carried over from one to the next.
        QTest::newRow("verify two chunks")
            << "verifyLoadFile" << "a@0x20000000+70000"
            << QList<QByteArray>{hex("f701") + le32(0x2B6E78FA), hex("f701") + le32(0xF376C795)}
            << QList<QByteArray>{crc + le32(0x20000000) + le32(65536), crc + le32(0x20010000) + le32(4464)}
            << "true" << true;
        QTest::newRow("erase all") << "eraseAll" << "" << QList<QByteArray>{hex("f9010000")}
                                   << QList<QByteArray>{hex("064d39eaf6")} << "" << false;
    }
    void targetOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QString, sections);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QList<QByteArray>, commands);
        QFETCH(QString, result);
        QFETCH(bool, grouped);
        // The handshake and the disconnect need a reply as well, so the row's replies go between
        // them.
        SerialLoaderTargetInterface &target =
            targetWith(QList<QByteArray>{hex("fe01")} + replies + QList<QByteArray>{hex("fd01")});
        target.connect(QString(), false);
        FakeLoadFile file;
        file.describe(sections);
        const char *name = "/x/app.hex";
        // Calls through the base class, as a user of targets would, and so selects the target's
        // eraseAll and not the memory's.
        TargetInterface &operations = target;
        QString answer;
        if (operation == QLatin1String("eraseLoadFile"))
            operations.eraseLoadFile(&file, name, false, false);
        else if (operation == QLatin1String("downloadLoadFile"))
            operations.downloadLoadFile(&file, name, false, false);
        else if (operation == QLatin1String("verifyLoadFile"))
            answer = operations.verifyLoadFile(&file, name, false, false) ? QStringLiteral("true")
                                                                          : QStringLiteral("false");
        else
            operations.eraseAll();
        // Only verifying gives an answer; for the other operations it stays empty like the result
        // in their rows.
        QCOMPARE(answer, result);
        target.disconnect(false);
        QCOMPARE(requests(),
                 QList<QByteArray>{hex("014d39eaf6")} + commands + QList<QByteArray>{hex("024d39eaf6")});
        // Looks only for the start of a group, because the other calls a host records are not the
        // subject here. Without a group the host must not have been called at all.
        const bool hasGroup = std::any_of(m_host->calls.cbegin(), m_host->calls.cend(), [](const QString &call) {
            return call.startsWith(QLatin1String("beginGroup"));
        });
        QCOMPARE(hasGroup, grouped);
        if (!grouped)
            QVERIFY(m_host->calls.isEmpty());
    }

    // A refused handshake or disconnect still closes the port.
    void refusals_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<bool>("atConnect");
        QTest::addColumn<QString>("error");
        // The tag is the right one and the second byte 00 is the refusal. In the next row the tag
        // belongs to erasing, which gives a text of its own.
        QTest::newRow("handshake refused") << QList<QByteArray>{hex("fe00")} << true << "connect failed";
        QTest::newRow("handshake answered wrongly")
            << QList<QByteArray>{hex("fa01")} << true << "connect failed, unexpected tag returned";
        // The first reply lets the handshake succeed, so that the refusal meets the disconnect.
        QTest::newRow("disconnect refused") << QList<QByteArray>{hex("fe01"), hex("fd00")} << false
                                            << "disconnect failed";
        QTest::newRow("disconnect answered wrongly")
            << QList<QByteArray>{hex("fe01"), hex("fe01")} << false << "disconnect failed, unexpected tag returned";
    }
    void refusals()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(bool, atConnect);
        QFETCH(QString, error);
        SerialLoaderTargetInterface &target = targetWith(replies);
        if (atConnect) {
            QCOMPARE(errorOf([&] { target.connect(QString(), false); }), error);
        } else {
            target.connect(QString(), false);
            QCOMPARE(errorOf([&] { target.disconnect(false); }), error);
        }
        // The exception has reached the caller, yet the state must be that of a target that was
        // never connected: no link, and no descriptor beyond the one from before.
        QVERIFY(!target.isConnected());
        QVERIFY(!target.link());
        QCOMPARE(openDescriptors(m_pty->slaveName), 1);
        // Nothing left to close.
        target.disconnect(false);
    }

    void badPort()
    {
        // Needs neither terminal nor loader, since opening fails before anything could be sent.
        // The text carries the system's message and the errno, 2 for a missing file.
        SerialLoaderTargetInterface target(m_host.get());
        target.portValue()->setPropertyValue(QStringLiteral("/nonexistent/tty"));
        QCOMPARE(errorOf([&] { target.connect(QString(), false); }),
                 QStringLiteral("open error No such file or directory(2)"));
        QVERIFY(!target.isConnected());
    }

    // Without a link the memory operations say so instead of crashing.
    void notConnected()
    {
        // The link is checked before the arguments matter: null pointers and an unfilled buffer
        // give the same text as the rest. Disconnecting at the end is no error, even though there
        // was no connection.
        SerialLoaderTargetInterface target(m_host.get());
        unsigned char buffer[4] = {};
        const QString error = QStringLiteral("not connected");
        QCOMPARE(errorOf([&] { target.readBlock(0, 4, buffer); }), error);
        QCOMPARE(errorOf([&] { target.writeBlock(0, 4, buffer); }), error);
        QCOMPARE(errorOf([&] { target.compareBlock(0, 4, buffer); }), error);
        QCOMPARE(errorOf([&] { target.eraseRange(0, 4, nullptr, nullptr); }), error);
        QCOMPARE(errorOf([&] { static_cast<TargetMemoryInterface &>(target).eraseAll(); }), error);
        LoaderInfo info;
        QCOMPARE(errorOf([&] { target.loaderInfo(info); }), error);
        target.disconnect(false);
    }

    // The loader's addresses are 32 bits wide.
    void addressRange_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("length");
        QTest::addColumn<QString>("error");
        // One byte at 0xFFFFFFFF still fits, although address plus length is 0x100000000 and would
        // wrap to 0 in 32 bits. With a length of 2 the last byte lies outside, and the message
        // names the start address of the range.
        QTest::newRow("last byte") << quint64(0xFFFFFFFF) << 1u << "";
        QTest::newRow("past the end") << quint64(0xFFFFFFFF) << 2u << "address 0xffffffff is beyond the loader's 32-bit range";
        QTest::newRow("above 4 GiB") << quint64(0x100000000) << 1u << "address 0x100000000 is beyond the loader's 32-bit range";
    }
    void addressRange()
    {
        QFETCH(quint64, address);
        QFETCH(uint, length);
        QFETCH(QString, error);
        // The erase reply is used by the row that is accepted. A refused erase may leave it over
        // for the disconnect in cleanup(), which ignores an HException for such cases.
        SerialLoaderTargetInterface &target = targetWith({hex("fe01"), hex("fa01"), hex("fd01")});
        target.connect(QString(), false);
        QCOMPARE(errorOf([&] { target.eraseRange(address, length, nullptr, nullptr); }), error);
    }

    void loaderInformation()
    {
        // Laid out as the loader sends it, in little-endian order: 34 12 is read as 0x1234. The
        // tag and the fields up to the text take 41 bytes, and the text takes 10.
        QByteArray reply = hex("f7") + hex("3412") + hex("7856") + le32(0xCAFEF00D) + QByteArray(24, '\0')
                           + hex("0100") + hex("0000") + hex("0200") + hex("0000") + QByteArray("LOADER 1.0");
        // Fills the 51 bytes with 26 zeros to a reply of 77. The zeros also end the text, which
        // the last check reads up to its first zero byte.
        reply.append(QByteArray(77 - reply.size(), '\0'));
        SerialLoaderTargetInterface &target = targetWith({hex("fe01"), reply, hex("fd01")});
        target.connect(QString(), false);
        LoaderInfo info;
        target.loaderInfo(info);
        QCOMPARE(info.value16[0], uint16_t(0x1234));
        QCOMPARE(info.value32[0], 0xCAFEF00Du);
        QCOMPARE(QByteArray(info.text), QByteArray("LOADER 1.0"));
    }
};

// A pseudo-terminal needs no display, so the main function without a GUI application is enough.
QTEST_GUILESS_MAIN(TestSerialLoaderTarget)
#include "tst_serialloadertarget.moc"

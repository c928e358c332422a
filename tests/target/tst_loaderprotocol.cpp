// The serial link on a pseudo-terminal pair and the loader protocol through
// it against a fake loader on the master side; the data-link defaults and
// the whole-file byte stream.

#include "support/digests.h"
#include "support/hexception.h"
#include "target/hdatalink.h"
#include "target/hseriallink.h"
#include "target/loaderprotocol.h"
#include "tests/target/fakeloader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string systemText(const char *what, int error)
{
    return std::string(what) + " error " + std::strerror(error) + "(" + std::to_string(error) + ")";
}

class NullLink : public HDataLink
{
public:
    std::int32_t read(char *, std::int32_t) override { return 0; }
    std::int32_t write(const char *, std::int32_t length) override { return length; }
};

} // namespace

class TestLoaderProtocol : public QObject
{
    Q_OBJECT

    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<HSerialLink> m_link;
    std::unique_ptr<FakePeer> m_loader;

    // A fresh pair, link and loader with the replies.
    void connectLoader(const QList<QByteArray> &replies)
    {
        m_loader.reset();
        m_link.reset();
        m_pty = std::make_unique<Pty>();
        QVERIFY(!m_pty->slaveName.empty());
        m_link = std::make_unique<HSerialLink>(m_pty->slaveName.c_str(), 115200, 8, 0, 0, 0);
        m_link->setTimeout(300);
        m_loader = std::make_unique<FakePeer>(m_pty->master, 5, loaderRequestRest);
        m_loader->setReplies(replies);
        m_loader->start();
    }

private Q_SLOTS:
    void cleanup()
    {
        m_loader.reset();
        m_link.reset();
        m_pty.reset();
    }

    void linkDefaults()
    {
        NullLink link;
        QCOMPARE(link.readTimeout(), 1000);
        QCOMPARE(link.writeTimeout(), 1000);
        link.purge();
        link.setTimeout(250);
        QCOMPARE(link.readTimeout(), 250);
        QCOMPARE(link.writeTimeout(), 250);
        link.setTimeouts(10, 20);
        QCOMPARE(link.readTimeout(), 10);
        QCOMPARE(link.writeTimeout(), 20);
    }

    void fileByteStream()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc", 3);
        file.close();
        HFileInputByteStream stream(path.toStdString());
        QCOMPARE(QByteArray(stream.cursor(), int(stream.dataEnd() - stream.cursor())), QByteArray("abc"));
        QCOMPARE(stream.dataEnd(), stream.bufferEnd());
        QCOMPARE(stream.capacity(), 1024);

        QVERIFY(QFile(dir.filePath(QStringLiteral("empty"))).open(QIODevice::WriteOnly));
        HFileInputByteStream empty(dir.filePath(QStringLiteral("empty")).toStdString());
        QCOMPARE(empty.cursor(), empty.dataEnd());
        QCOMPARE(empty.dataEnd(), empty.bufferEnd());

        const HByteStream fresh;
        QCOMPARE(fresh.bufferEnd() - fresh.cursor(), 1024);
        QCOMPARE(fresh.cursor(), fresh.dataEnd());

        const std::string missing = dir.filePath(QStringLiteral("missing")).toStdString();
        try {
            HFileInputByteStream bad(missing);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.message, "can't open file " + missing);
        }
        try {
            HFileInputByteStream directory(dir.path().toStdString());
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.message, "can't open file " + dir.path().toStdString() + ": not a regular file");
        }
    }

    void serialSettings_data()
    {
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("flowControl");
        QTest::addColumn<uint>("size");
        QTest::addColumn<uint>("parityFlags");
        QTest::addColumn<bool>("twoStopBits");
        QTest::addColumn<uint>("hardwareFlow");
        QTest::addColumn<uint>("softwareFlow");
        QTest::newRow("8N1") << 8 << 0 << 0 << 0 << uint(CS8) << 0u << false << 0u << 0u;
        QTest::newRow("9 bits give 8, parity 3 none") << 9 << 3 << 0 << 7 << uint(CS8) << 0u << false << 0u << 0u;
        QTest::newRow("7E2 hardware") << 7 << 1 << 1 << 2 << uint(CS7) << uint(PARENB) << true << uint(CRTSCTS) << 0u;
        QTest::newRow("5O1 software") << 5 << 2 << 0 << 1 << uint(CS5) << uint(PARENB | PARODD) << false << 0u
                                      << uint(IXON | IXOFF | IXANY);
        QTest::newRow("6 bits") << 6 << 0 << 0 << 0 << uint(CS6) << 0u << false << 0u << 0u;
    }

    void serialSettings()
    {
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QFETCH(int, flowControl);
        QFETCH(uint, size);
        QFETCH(uint, parityFlags);
        QFETCH(bool, twoStopBits);
        QFETCH(uint, hardwareFlow);
        QFETCH(uint, softwareFlow);
        termios attributes{};
        attributes.c_cflag = CSTOPB | PARENB | CRTSCTS | HUPCL;
        attributes.c_iflag = IXON | IXOFF | IXANY | INPCK;
        attributes.c_lflag = ECHO | ICANON;
        configureSerialAttributes(attributes, 57600, dataBits, parity, stopBits, flowControl);
        QCOMPARE(uint(attributes.c_cflag & CSIZE), size);
        QCOMPARE(uint(attributes.c_cflag & (PARENB | PARODD)), parityFlags);
        QCOMPARE(bool(attributes.c_cflag & CSTOPB), twoStopBits);
        QCOMPARE(uint(attributes.c_cflag & CRTSCTS), hardwareFlow);
        QCOMPARE(uint(attributes.c_iflag & (IXON | IXOFF | IXANY)), softwareFlow);
        QCOMPARE(uint(attributes.c_cflag & (CLOCAL | CREAD | HUPCL)), uint(CLOCAL | CREAD));
        QVERIFY(!(attributes.c_iflag & INPCK));
        QVERIFY(!(attributes.c_lflag & (ECHO | ICANON)));
        QCOMPARE(attributes.c_cc[VMIN], cc_t(0));
        QCOMPARE(cfgetispeed(&attributes), speed_t(B57600));

        // A pseudo-terminal keeps the speeds, the input flags and raw mode
        // (its character size and parity are fixed).
        Pty pty;
        HSerialLink link(pty.slaveName.c_str(), 57600, dataBits, parity, stopBits, flowControl);
        QCOMPARE(link.readTimeout(), 1000);
        attributes = termios{};
        QCOMPARE(tcgetattr(link.descriptor(), &attributes), 0);
        QCOMPARE(uint(attributes.c_iflag & (IXON | IXOFF | IXANY)), softwareFlow);
        QVERIFY(!(attributes.c_lflag & (ECHO | ICANON)));
        QCOMPARE(cfgetispeed(&attributes), speed_t(B57600));
        QCOMPARE(cfgetospeed(&attributes), speed_t(B57600));
        link.setBaudRate(9600);
        QCOMPARE(tcgetattr(link.descriptor(), &attributes), 0);
        QCOMPARE(cfgetospeed(&attributes), speed_t(B9600));
    }

    void serialErrors()
    {
        try {
            HSerialLink link("/nonexistent/tty", 9600, 8, 0, 0, 0);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.message, systemText("open", ENOENT));
        }
        Pty pty;
        // termios has no constant for this rate.
        try {
            HSerialLink link(pty.slaveName.c_str(), 12345, 8, 0, 0, 0);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.message, systemText("tcsetattr", EINVAL));
        }
        // A file is no terminal.
        QTemporaryDir dir;
        QVERIFY(QFile(dir.filePath(QStringLiteral("plain"))).open(QIODevice::WriteOnly));
        try {
            HSerialLink link(dir.filePath(QStringLiteral("plain")).toLocal8Bit().constData(), 9600, 8, 0, 0, 0);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.message, systemText("tcgetattr", ENOTTY));
        }
        HSerialLink link(pty.slaveName.c_str(), 9600, 8, 0, 0, 0);
        // A pseudo-terminal has no modem lines.
        QVERIFY(!link.setDTR(true));
        QVERIFY(!link.setRTS(false));
        link.drainOutput();
        link.purge();
    }

    void serialTransfers()
    {
        Pty pty;
        HSerialLink link(pty.slaveName.c_str(), 115200, 8, 0, 0, 0);
        char buffer[16] = {};
        QCOMPARE(link.read(buffer, 0), 0);
        QCOMPARE(link.read(buffer, -3), 0);
        QCOMPARE(::write(pty.master, "abcd", 4), ssize_t(4));
        link.setTimeout(400);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(link.read(buffer, 10), 4);
        const qint64 waited = timer.elapsed();
        QVERIFY2(waited >= 390 && waited < 1500, qPrintable(QString::number(waited)));
        QCOMPARE(QByteArray(buffer, 4), QByteArray("abcd"));
        QCOMPARE(link.write("xyz", 3), 3);
        char echo[3] = {};
        QCOMPARE(::read(pty.master, echo, 3), ssize_t(3));
        QCOMPARE(QByteArray(echo, 3), QByteArray("xyz"));

        // A quiet line: nothing dropped after 250 ms; then three bytes.
        timer.restart();
        QCOMPARE(link.discardInput(), 0);
        QVERIFY(timer.elapsed() >= 240);
        QCOMPARE(::write(pty.master, "123", 3), ssize_t(3));
        QCOMPARE(link.discardInput(), 3);
    }

    void connectBusy_data()
    {
        QTest::addColumn<int>("busyReplies");
        QTest::addColumn<QString>("error");
        QTest::newRow("nine busy, then ready") << 9 << QString();
        QTest::newRow("ten busy") << 10 << QStringLiteral("connect failed");
    }

    void connectBusy()
    {
        QFETCH(int, busyReplies);
        QFETCH(QString, error);
        QList<QByteArray> replies;
        for (int i = 0; i < busyReplies; ++i)
            replies << hex("feff");
        replies << hex("fe01");
        connectLoader(replies);
        // The pauses the host asks for, recorded, not slept: each comes
        // after a busy reply, before the next request.
        QList<int> pauses;
        QList<qsizetype> requestsBefore;
        const LoaderPause pause = [&](std::uint32_t milliseconds) {
            pauses.append(int(milliseconds));
            requestsBefore.append(m_loader->requests().size());
        };
        try {
            loaderConnect(*m_link, true, pause);
            QVERIFY(error.isEmpty());
        } catch (const HException &e) {
            QCOMPARE(e.text(), error);
        }
        // Nine pauses of a second between ten requests either way.
        QCOMPARE(pauses, QList<int>(9, 1000));
        QCOMPARE(requestsBefore, (QList<qsizetype>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QTRY_COMPARE(m_loader->requests().size(), 10);
        QCOMPARE(m_loader->requests().first(), hex("014d39eaf6"));
    }

    void replies_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("connect") << 1 << hex("fe01") << QString();
        QTest::newRow("connect refused") << 1 << hex("fe00") << QStringLiteral("connect failed");
        QTest::newRow("connect tag") << 1 << hex("fd01") << QStringLiteral("connect failed, unexpected tag returned");
        QTest::newRow("disconnect") << 2 << hex("fd01") << QString();
        QTest::newRow("disconnect status") << 2 << hex("fd00") << QStringLiteral("disconnect failed");
        QTest::newRow("disconnect tag") << 2 << hex("fe01") << QStringLiteral("disconnect failed, unexpected tag returned");
        QTest::newRow("write") << 3 << hex("fc01") << QString();
        QTest::newRow("write status") << 3 << hex("fc00") << QStringLiteral("memory write failed");
        QTest::newRow("write tag") << 3 << hex("fb01") << QStringLiteral("memory write failed, unexpected tag returned");
        QTest::newRow("read") << 4 << hex("fb01a1b2") << QString();
        QTest::newRow("read status") << 4 << hex("fb00") << QStringLiteral("memory read failed");
        QTest::newRow("read tag") << 4 << hex("fc01a1b2") << QStringLiteral("memory read failed, unexpected tag returned");
        QTest::newRow("read short data") << 4 << hex("fb01a1")
                                         << QStringLiteral("hardware error: target JTAG adapter data link read timed out");
        QTest::newRow("erase") << 5 << hex("fa01") << QString();
        QTest::newRow("erase status") << 5 << hex("fa00") << QStringLiteral("memory erase failed");
        QTest::newRow("erase tag") << 5 << hex("f901") << QStringLiteral("memory erase failed, unexpected tag returned");
        QTest::newRow("erase all") << 6 << hex("f9010000") << QString();
        QTest::newRow("erase all status") << 6 << hex("f9000000") << QStringLiteral("memory erase all failed");
        QTest::newRow("erase all tag") << 6 << hex("fa010000")
                                       << QStringLiteral("memory erase all failed, unexpected tag returned");
        QTest::newRow("erase all short") << 6 << hex("f901")
                                         << QStringLiteral("hardware error: target JTAG adapter data link read timed out");
        QTest::newRow("control") << 9 << hex("f678563412") << QString();
        QTest::newRow("control tag") << 9 << hex("f778563412") << QStringLiteral("control failed, unexpected tag returned");
        QTest::newRow("one byte of two") << 5 << hex("fa")
                                         << QStringLiteral("hardware error: target JTAG adapter data link read timed out");
        QTest::newRow("no reply") << 2 << QByteArray()
                                  << QStringLiteral("hardware error: target JTAG adapter data link read timed out");
    }

    void replies()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        connectLoader({reply});
        const std::uint8_t data[4] = {0xDE, 0xAD, 0xBE, 0xEF};
        std::uint8_t buffer[2] = {};
        QByteArray expectedRequest;
        QElapsedTimer timer;
        timer.start();
        try {
            switch (command) {
            case 1:
                loaderConnect(*m_link, true);
                expectedRequest = hex("014d39eaf6");
                break;
            case 2:
                loaderDisconnect(*m_link);
                expectedRequest = hex("024d39eaf6");
                break;
            case 3:
                loaderWriteMemory(*m_link, 0x20000000, 4, data);
                expectedRequest = hex("034d39eaf60000002004000000deadbeef");
                break;
            case 4:
                loaderReadMemory(*m_link, 0x08000010, 2, buffer);
                expectedRequest = hex("044d39eaf61000000802000000");
                QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 2), hex("a1b2"));
                break;
            case 5:
                loaderErase(*m_link, 0x08000000, 0x800);
                expectedRequest = hex("054d39eaf60000000800080000");
                break;
            case 6:
                loaderEraseAll(*m_link);
                expectedRequest = hex("064d39eaf6");
                break;
            case 9:
                QCOMPARE(loaderControl(*m_link, 1, 2, 3, 0xAABBCCDD, true), 0x12345678u);
                expectedRequest = hex("094d39eaf6010000000200000003000000ddccbbaa");
                break;
            }
            QVERIFY2(error.isEmpty(), "no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), error);
        }
        if (error.contains(QLatin1String("timed out")))
            QVERIFY(timer.elapsed() >= 290); // after the link's time-out
        if (!expectedRequest.isEmpty()) {
            QTRY_COMPARE(m_loader->requests().size(), 1);
            QCOMPARE(m_loader->requests().first(), expectedRequest);
        }
    }

    void controlWithoutReply()
    {
        connectLoader({});
        QCOMPARE(loaderControl(*m_link, 5, 6, 7, 8, false), 0u);
        // Connecting purges the link: what was not sent yet would be lost.
        QTRY_COMPARE(m_loader->requests().size(), 1);
        QCOMPARE(m_loader->requests().first(), hex("094d39eaf6050000000600000007000000 08000000"));
        loaderConnect(*m_link, false);
        QTRY_COMPARE(m_loader->requests().size(), 2);
        QCOMPARE(m_loader->requests().at(1), hex("014d39eaf6"));
    }

    void checksums()
    {
        const QByteArray digits("123456789");
        const auto *data = reinterpret_cast<const std::uint8_t *>(digits.constData());
        QCOMPARE(crc32(data, 9), 0xFC891918u);
        // Two unchecked bytes, then the target's CRC.
        connectLoader({hex("00001819 89fc"), hex("ffff1819 89fc"), hex("0000 00000000")});
        QCOMPARE(loaderChecksum(*m_link, 0x100, 9), 0xFC891918u);
        QVERIFY(loaderVerify(*m_link, 0x100, 9, data));
        QVERIFY(!loaderVerify(*m_link, 0x100, 9, data));
        QTRY_COMPARE(m_loader->requests().size(), 3);
        QCOMPARE(m_loader->requests().first(), hex("074d39eaf60001000009000000"));
    }

    void loaderInformation()
    {
        QByteArray reply = hex("f7 0100 0200");
        for (int i = 1; i <= 7; ++i)
            reply += hex("00000000").replace(0, 1, QByteArray(1, char(i * 16)));
        reply += hex("0300 ffff 0400 ffff");
        reply += QByteArray("loader version 1.0").leftJustified(36, '\0');
        QCOMPARE(reply.size(), 77);
        connectLoader({reply});
        LoaderInfo info;
        info.terminator = 0xFFFFFFFF;
        loaderGetInfo(*m_link, info);
        QCOMPARE(info.value16[0], 1);
        QCOMPARE(info.value16[1], 2);
        QCOMPARE(info.value32[0], 0x10u);
        QCOMPARE(info.value32[6], 0x70u);
        QCOMPARE(info.moreValue16[0], 3);
        QCOMPARE(info.moreValue16[1], 4);
        QCOMPARE(QByteArray(info.text), QByteArray("loader version 1.0"));
        QCOMPARE(info.terminator, 0u);

        reply[0] = char(0xF6);
        connectLoader({reply});
        try {
            loaderGetInfo(*m_link, info);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("get loader info failed, unexpected tag returned"));
        }
    }
};

QTEST_GUILESS_MAIN(TestLoaderProtocol)
#include "tst_loaderprotocol.moc"

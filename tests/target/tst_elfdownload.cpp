// The ELF image download and call against a fake code-download monitor over
// a socket pair, with images compiled for a Cortex-M by clang-14 and linked
// by ld.lld-14; readelf and objcopy give the expected addresses and bytes.

#include "support/hexception.h"
#include "target/elfhdatalinkdlc.h"
#include "target/hsocketlink.h"
#include "tests/target/fakepeer.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>

namespace {

// The monitor's requests: a code byte, then fixed fields, then data.
int monitorRequestRest(const QByteArray &request)
{
    const auto code = static_cast<std::uint8_t>(request[0]);
    switch (code) {
    case 0x0B: return 0;
    case 0x0C: return request.size() == 1 ? 8 : request.size() == 9 ? int(little32(request, 5)) : 0;
    case 0x0D: return request.size() == 1 ? 8 : 0;
    case 0x0E: return request.size() == 1 ? 20 : 0;
    case 0x0F: return request.size() == 1 ? 37 : request.size() == 38 ? int(little32(request, 6)) : 0;
    default: return -1;
    }
}

class PairLink : public HSocketLink
{
public:
    explicit PairLink(int fd) : HSocketLink(fd) { setReceiveTimeout(2); }
    ~PairLink() override { closeSocket(); }
};

struct Section
{
    quint32 address = 0;
    quint32 size = 0;
    QByteArray bytes;
};

QString run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
    if (output)
        *output = process.readAllStandardOutput();
    return QString();
}

} // namespace

class TestElfDownload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_full;      // .text, .rodata, .data, .bss
    QByteArray m_textData;  // .text and .data only
    QMap<QString, Section> m_fullSections;
    QMap<QString, Section> m_textDataSections;
    QByteArray m_bigBss;    // a 100 MiB .bss
    QMap<QString, quint32> m_symbols; // of the full image: st_value, Thumb bit included

    // Compiles and links the source; the image, its sections and symbols.
    QByteArray build(const QString &name, const QByteArray &source, QMap<QString, Section> &sections,
                     QMap<QString, quint32> &symbols)
    {
        const QString c = m_dir.filePath(name + ".c");
        const QString o = m_dir.filePath(name + ".o");
        const QString elf = m_dir.filePath(name + ".elf");
        const QString script = m_dir.filePath(QStringLiteral("image.ld"));
        QFile file(c);
        file.open(QIODevice::WriteOnly);
        file.write(source);
        file.close();
        QFile ld(script);
        ld.open(QIODevice::WriteOnly);
        ld.write("ENTRY(add)\nSECTIONS { . = 0x20000100; .text : { *(.text*) } .rodata : { *(.rodata*) }"
                 " .data : { *(.data*) } .bss : { *(.bss*) *(COMMON) }"
                 " /DISCARD/ : { *(.ARM.exidx*) *(.comment) } }\n");
        ld.close();
        QString error = run(QStringLiteral("clang-14"), {"--target=thumbv7m-none-eabi", "-O1", "-ffreestanding",
                                                         "-c", c, "-o", o});
        if (error.isEmpty())
            error = run(QStringLiteral("ld.lld-14"), {"-T", script, o, "-o", elf});
        QByteArray listing;
        if (error.isEmpty())
            error = run(QStringLiteral("arm-none-eabi-readelf"), {"-SsW", elf}, &listing);
        if (!error.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return QByteArray();
        }
        static const QRegularExpression sectionLine(
            QStringLiteral(R"(\]\s+(\.\w+)\s+\w+\s+([0-9a-f]{8})\s+[0-9a-f]+\s+([0-9a-f]+))"));
        static const QRegularExpression symbolLine(
            QStringLiteral(R"(^\s*\d+:\s+([0-9a-f]{8})\s+\d+\s+(?:FUNC|OBJECT)\s+GLOBAL\s+\S+\s+\d+\s+(\w+)$)"));
        for (const QByteArray &line : listing.split('\n')) {
            const QString text = QString::fromLatin1(line);
            const auto m = sectionLine.match(text);
            if (m.hasMatch() && QStringList({".text", ".rodata", ".data", ".bss"}).contains(m.captured(1))) {
                Section section;
                section.address = m.captured(2).toUInt(nullptr, 16);
                section.size = m.captured(3).toUInt(nullptr, 16);
                if (m.captured(1) != QLatin1String(".bss")) {
                    const QString dump = m_dir.filePath(name + m.captured(1));
                    run(QStringLiteral("arm-none-eabi-objcopy"),
                        {"--dump-section", m.captured(1) + "=" + dump, elf, m_dir.filePath(QStringLiteral("scratch"))});
                    QFile bytes(dump);
                    bytes.open(QIODevice::ReadOnly);
                    section.bytes = bytes.readAll();
                } else {
                    section.bytes = QByteArray(int(section.size), '\0');
                }
                sections.insert(m.captured(1), section);
            }
            if (const auto symbol = symbolLine.match(text); symbol.hasMatch())
                symbols.insert(symbol.captured(2), symbol.captured(1).toUInt(nullptr, 16));
        }
        QFile image(elf);
        image.open(QIODevice::ReadOnly);
        return image.readAll();
    }

    // A monitor with the region and the replies after the region reply.
    struct Monitor
    {
        int fds[2] = {-1, -1};
        std::unique_ptr<PairLink> link;
        std::unique_ptr<FakePeer> peer;

        Monitor(quint32 start, quint32 size, const QList<QByteArray> &replies)
        {
            ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
            link = std::make_unique<PairLink>(fds[0]);
            peer = std::make_unique<FakePeer>(fds[1], 1, monitorRequestRest);
            peer->setReplies(QList<QByteArray>{le32(start) + le32(size)} + replies);
            peer->start();
        }
        ~Monitor()
        {
            peer.reset();
            link.reset();
            ::close(fds[1]);
        }
        // The requests after the region query.
        QList<QByteArray> requests() const { return peer->requests().mid(1); }
    };

    static QByteArray poke(quint32 address, const QByteArray &bytes)
    {
        return "\x0C" + le32(address) + le32(quint32(bytes.size())) + bytes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        static constexpr testrequire::Program tools[] = {{"clang-14", "clang-14"},
                                                          {"ld.lld-14", "lld"},
                                                          {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
                                                          {"arm-none-eabi-objcopy", "binutils-arm-none-eabi"}};
        if (!testrequire::requirePrograms(tools))
            return;
        m_full = build(QStringLiteral("full"),
                       "const int table[4] = {1, 2, 3, 4};\nint counter = 5;\nint zeroed[8];\n"
                       "int add(int a, int b, int c, int d) { zeroed[0] = a; return a + b + c + d + table[1] + counter; }\n",
                       m_fullSections, m_symbols);
        QMap<QString, quint32> textDataSymbols;
        m_textData = build(QStringLiteral("textdata"),
                           "int counter = 5;\nint add(int a, int b, int c, int d) { return a + b + c + d + counter; }\n",
                           m_textDataSections, textDataSymbols);
        QMap<QString, Section> bigSections;
        m_bigBss = build(QStringLiteral("bigbss"),
                         "char big[100 << 20];\nint add(int a, int b, int c, int d) { big[a] = 1; return b; }\n",
                         bigSections, textDataSymbols);
        QVERIFY(!m_full.isEmpty() && !m_textData.isEmpty() && !m_bigBss.isEmpty());
        QCOMPARE(m_fullSections.keys(), QStringList({".bss", ".data", ".rodata", ".text"}));
        QCOMPARE(m_textDataSections.keys(), QStringList({".data", ".text"}));
        QVERIFY(m_symbols.value(QStringLiteral("add")) & 1); // a Thumb function
    }

    void placement()
    {
        Monitor monitor(0x20000000, 0x1000, {"\x01", "\x01", "\x01", "\x01"});
        ELFHDataLinkDLC dlc(*monitor.link, quint32(m_full.size()), reinterpret_cast<const std::uint8_t *>(m_full.constData()));
        QCOMPARE(dlc.regionStart(), 0x20000000u);
        QCOMPARE(dlc.regionSize(), 0x1000u);
        QCOMPARE(monitor.peer->requests().first(), QByteArray("\x0B"));
        QList<QByteArray> expected;
        for (const char *name : {".text", ".rodata", ".data", ".bss"}) {
            const Section &section = m_fullSections[QLatin1String(name)];
            QCOMPARE(quint32(section.bytes.size()), section.size);
            expected << poke(section.address, section.bytes);
        }
        QCOMPARE(monitor.requests(), expected);
    }

    void imageWithoutReadOnlyData()
    {
        Monitor monitor(0x20000000, 0x1000, {"\x01", "\x01"});
        ELFHDataLinkDLC dlc(*monitor.link, quint32(m_textData.size()),
                            reinterpret_cast<const std::uint8_t *>(m_textData.constData()));
        QCOMPARE(monitor.requests(), (QList<QByteArray>{poke(m_textDataSections[".text"].address, m_textDataSections[".text"].bytes),
                                                        poke(m_textDataSections[".data"].address, m_textDataSections[".data"].bytes)}));
    }

    void regionLimits_data()
    {
        QTest::addColumn<int>("slack"); // bytes of the region beyond the end of .data
        QTest::addColumn<QString>("error");
        QTest::newRow("data ends at the region end") << 0 << QString();
        QTest::newRow("one byte more") << -1 << QStringLiteral("section won't fit in DLC region");
    }

    void regionLimits()
    {
        QFETCH(int, slack);
        QFETCH(QString, error);
        const Section &data = m_textDataSections[".data"];
        const quint32 start = 0x20000100;
        const quint32 size = data.address + data.size - start + quint32(slack);
        Monitor monitor(start, size, {"\x01", "\x01"});
        QCOMPARE(errorOf([&] {
                     ELFHDataLinkDLC dlc(*monitor.link, quint32(m_textData.size()),
                                         reinterpret_cast<const std::uint8_t *>(m_textData.constData()));
                 }),
                 error);
        // A region starting after the image start refuses .text.
        Monitor late(0x20000200, 0x1000, {});
        QCOMPARE(errorOf([&] {
                     ELFHDataLinkDLC dlc(*late.link, quint32(m_textData.size()),
                                         reinterpret_cast<const std::uint8_t *>(m_textData.constData()));
                 }),
                 QStringLiteral("section won't fit in DLC region"));
    }

    void regionAtTheTopDoesNotWrap()
    {
        // A region reaching the end of the address space: a section past it
        // must not wrap around into it.
        Monitor monitor(0xFFFFFF00, 0x100, {});
        QCOMPARE(errorOf([&] {
                     ELFHDataLinkDLC dlc(*monitor.link, quint32(m_textData.size()),
                                         reinterpret_cast<const std::uint8_t *>(m_textData.constData()));
                 }),
                 QStringLiteral("section won't fit in DLC region"));
    }

    void hugeBss_data()
    {
        QTest::addColumn<quint32>("regionSize");
        QTest::addColumn<QString>("error");
        // Refused before any zeros are made: by the region, or by the limit
        // of one transfer.
        QTest::newRow("region too small") << 0x1000u << QStringLiteral("section won't fit in DLC region");
        QTest::newRow("region large enough") << 0xD0000000u << QStringLiteral("transfer too long");
    }

    void hugeBss()
    {
        QFETCH(quint32, regionSize);
        QFETCH(QString, error);
        Monitor monitor(0x20000000, regionSize, {"\x01", "\x01"});
        QCOMPARE(errorOf([&] {
                     ELFHDataLinkDLC dlc(*monitor.link, quint32(m_bigBss.size()),
                                         reinterpret_cast<const std::uint8_t *>(m_bigBss.constData()));
                 }),
                 error);
    }

    void pokeFailure()
    {
        Monitor monitor(0x20000000, 0x1000, {"\x01", QByteArray(1, '\0')});
        QCOMPARE(errorOf([&] {
                     ELFHDataLinkDLC dlc(*monitor.link, quint32(m_full.size()),
                                         reinterpret_cast<const std::uint8_t *>(m_full.constData()));
                 }),
                 QStringLiteral("HDataLinkDLC::poke failed"));
    }

    void callsAndTransfers()
    {
        const quint32 add = m_symbols.value(QStringLiteral("add"));
        const quint32 counter = m_symbols.value(QStringLiteral("counter"));
        const quint32 zeroed = m_symbols.value(QStringLiteral("zeroed"));
        Monitor monitor(0x20000000, 0x1000,
                        {"\x01", "\x01", "\x01", "\x01",
                         le32(21),                                  // call
                         QByteArray("\x01") + le32(5),              // peek
                         "\x01",                                    // poke
                         QByteArray("\x01") + le32(7) + "\x01",     // write and call
                         QByteArray(),                              // write and call, no reply
                         QByteArray("\x01") + le32(8) + "\x01" + "\xAA\xBB", // call and read
                         QByteArray("\x01") + le32(9) + "\x01" + "\xCC"});   // write, call and read
        ELFHDataLinkDLC dlc(*monitor.link, quint32(m_full.size()), reinterpret_cast<const std::uint8_t *>(m_full.constData()));
        QCOMPARE(dlc.call("add", 1, 2, 3, 4), 21u);
        std::uint8_t buffer[4] = {};
        QCOMPARE(dlc.peekSymbol("counter", 4, buffer, 0), std::uint8_t(1));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 4), le32(5));
        const std::uint8_t six[4] = {6, 0, 0, 0};
        QCOMPARE(dlc.pokeSymbol("zeroed", 4, six, 8), std::uint8_t(1));
        QCOMPARE(dlc.writeAndCall("zeroed", 4, six, 4, "add", 5, 6, 7, 8), 7u);
        dlc.writeAndCallNoReply("zeroed", 4, six, 0, "add", 0, 0, 0, 0);
        std::uint8_t two[2] = {};
        QCOMPARE(dlc.callAndRead("add", 1, 1, 1, 1, "zeroed", 2, two, 2), 8u);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(two), 2), hex("aabb"));
        std::uint8_t one[1] = {};
        QCOMPARE(dlc.writeCallAndRead("counter", 4, six, 0, "add", 9, 9, 9, 9, "counter", 1, one, 3), 9u);
        QCOMPARE(one[0], std::uint8_t(0xCC));
        QCOMPARE(dlc.symbolSize("counter"), 4u);
        QCOMPARE(dlc.symbolSize("zeroed"), 32u);

        const QByteArray sixBytes(reinterpret_cast<const char *>(six), 4);
        const QList<QByteArray> requests = monitor.requests().mid(4);
        QCOMPARE(requests.size(), 7);
        // A Thumb function is called at its address + 1.
        QCOMPARE(requests[0], "\x0E" + le32(add) + le32(1) + le32(2) + le32(3) + le32(4));
        QCOMPARE(requests[1], "\x0D" + le32(counter) + le32(4));
        QCOMPARE(requests[2], poke(zeroed + 8, sixBytes));
        const auto transfer = [](char noReply, quint32 writeAddress, const QByteArray &data, quint32 function,
                                 std::initializer_list<quint32> arguments, quint32 readAddress,
                                 quint32 readLength) -> QByteArray {
            QByteArray bytes = QByteArray("\x0F") + noReply + le32(writeAddress) + le32(quint32(data.size()))
                + le32(function);
            for (quint32 argument : arguments)
                bytes += le32(argument);
            return bytes + le32(readAddress) + le32(readLength) + data;
        };
        QCOMPARE(requests[3], transfer(0, zeroed + 4, sixBytes, add, {5, 6, 7, 8}, 0, 0));
        QCOMPARE(requests[4], transfer(1, zeroed, sixBytes, add, {0, 0, 0, 0}, 0, 0));
        QCOMPARE(requests[5], transfer(0, 0, QByteArray(), add, {1, 1, 1, 1}, zeroed + 2, 2));
        QCOMPARE(requests[6], transfer(0, counter, sixBytes, add, {9, 9, 9, 9}, counter + 3, 1));
    }

    void missingSymbols()
    {
        Monitor monitor(0x20000000, 0x1000, {"\x01", "\x01", "\x01", "\x01"});
        ELFHDataLinkDLC dlc(*monitor.link, quint32(m_full.size()), reinterpret_cast<const std::uint8_t *>(m_full.constData()));
        std::uint8_t byte = 0;
        QCOMPARE(errorOf([&] { dlc.symbolSize("none"); }), QStringLiteral("symbol not found"));
        QCOMPARE(errorOf([&] { dlc.call("none", 0, 0, 0, 0); }), QStringLiteral("symbol not found"));
        QCOMPARE(errorOf([&] { dlc.peekSymbol("none", 1, &byte, 0); }), QStringLiteral("symbol not found"));
        // Write, then call, then read symbol.
        QCOMPARE(errorOf([&] { dlc.writeCallAndRead("none", 1, &byte, 0, "none", 0, 0, 0, 0, "none", 1, &byte, 0); }),
                 QStringLiteral("write symbol not found"));
        QCOMPARE(errorOf([&] { dlc.writeCallAndRead("counter", 1, &byte, 0, "none", 0, 0, 0, 0, "none", 1, &byte, 0); }),
                 QStringLiteral("call symbol not found"));
        QCOMPARE(errorOf([&] { dlc.callAndRead("add", 0, 0, 0, 0, "none", 1, &byte, 0); }),
                 QStringLiteral("read symbol not found"));
        QCOMPARE(errorOf([&] { dlc.writeAndCall("counter", 1, &byte, 0, "none", 0, 0, 0, 0); }),
                 QStringLiteral("call symbol not found"));
        QCOMPARE(monitor.requests().size(), 4); // nothing sent for them
    }

    void shortReplies()
    {
        Monitor monitor(0x20000000, 0x1000, {"\x01", "\x01", "\x01", "\x01", hex("0102")});
        ELFHDataLinkDLC dlc(*monitor.link, quint32(m_full.size()), reinterpret_cast<const std::uint8_t *>(m_full.constData()));
        // The socket link throws when its receive time-out passes.
        QCOMPARE(errorOf([&] { dlc.call("add", 0, 0, 0, 0); }), QStringLiteral("HSocketLink read error"));
    }
};

QTEST_GUILESS_MAIN(TestElfDownload)
#include "tst_elfdownload.moc"

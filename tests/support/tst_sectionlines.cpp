// Memory sections as the hexadecimal dump lines of the verify and binary
// comparisons: headings only for new names, 16 bytes a line, upper-case
// digits, the low 32 bits of the address, an empty line after each section;
// the address and byte fields against xxd's dump of the same bytes.

#include "support/sectionlines.h"

#include "tests/testrequire.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QTest>

Q_DECLARE_METATYPE(std::vector<ByteSection>)

namespace {

QByteArray countingBytes(int first, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(first + i));
    return bytes;
}

const QString bold = QStringLiteral("\x1b[1m");
const QString plain = QStringLiteral("\x1b[0m");

} // namespace

class TestSectionLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<std::vector<ByteSection>>("sections");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("17 bytes of data at 0x1000")
            << std::vector<ByteSection>{{"data", 0x1000, countingBytes(1, 17)}} << 8
            << QStringList{bold + "data" + plain, "00001000: 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10",
                           "00001010: 11", ""};
        QTest::newRow("the same name twice: one heading")
            << std::vector<ByteSection>{{"text", 0, countingBytes(0xAA, 1)}, {"text", 0x10, countingBytes(0xBB, 1)}}
            << 4 << QStringList{bold + "text" + plain, "0000: AA", "", "0010: BB", ""};
        QTest::newRow("no name, no heading") << std::vector<ByteSection>{{QString(), 0, countingBytes(0xF0, 2)}} << 8
                                             << QStringList{"00000000: F0 F1", ""};
        QTest::newRow("an empty section") << std::vector<ByteSection>{{"bss", 0x2000, QByteArray()}} << 8
                                          << QStringList{bold + "bss" + plain, ""};
        QTest::newRow("the low 32 bits of a wide address")
            << std::vector<ByteSection>{{QString(), 0x1'2345'ABCDull, countingBytes(0xfe, 1)}} << 8
            << QStringList{"2345ABCD: FE", ""};
    }
    void lines()
    {
        QFETCH(std::vector<ByteSection>, sections);
        QFETCH(int, digits);
        QFETCH(QStringList, lines);
        QCOMPARE(formatSectionLines(sections, digits), lines);
    }

    // 1000 random bytes at an address that is no multiple of 16: each line
    // is xxd's line up to its character column (xxd writes the address in
    // lower case).
    void againstXxd()
    {
        const QString xxd = testrequire::requireProgram(QStringLiteral("xxd"), QStringLiteral("xxd"));
        if (xxd.isEmpty())
            return;
        QByteArray bytes(1000, Qt::Uninitialized);
        QRandomGenerator random(77);
        for (char &each : bytes)
            each = char(random.bounded(256));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("section.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QProcess process;
        process.start(xxd, {QStringLiteral("-g1"), QStringLiteral("-u"), QStringLiteral("-c16"), QStringLiteral("-o"),
                            QStringLiteral("0x20001238"), path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList theirs = QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

        QStringList ours = formatSectionLines({{QString(), 0x20001238, bytes}}, 8);
        QCOMPARE(ours.takeLast(), QString());
        QCOMPARE(ours.size(), theirs.size());
        for (int i = 0; i < ours.size(); ++i) {
            const QString &our = ours.at(i);
            const QString &their = theirs.at(i);
            QCOMPARE(our.left(8), their.left(8).toUpper());
            QCOMPARE(our.mid(8), their.mid(8, our.size() - 8));
            QCOMPARE(their.mid(our.size(), 2), QStringLiteral("  "));
        }
    }
};

QTEST_GUILESS_MAIN(TestSectionLines)
#include "tst_sectionlines.moc"

// Direct ARM and Thumb calls decoded from their encodings, as the GNU
// assembler and linker wrote them and objdump reads them back: far calls
// forwards and backwards (the J1/J2 bits count), BLX into ARM code from a
// halfword-aligned Thumb address (the target is word-aligned), BLX into
// Thumb from ARM with and without the H bit, a conditional BL; branches that
// do not link are no calls.

#include "objectfile/armcoderegions.h"

#include <QTest>

class TestArmCalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thumbCalls_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("second");
        QTest::addColumn<qint64>("target"); // -1: no call
        QTest::newRow("BL 6 MB ahead") << quint64(0x10000) << 0xf1ffu << 0xf7feu << qint64(0x610000);
        QTest::newRow("BLX back into ARM") << quint64(0x10004) << 0xf7f9u << 0xeffcu << qint64(0xa000);
        QTest::newRow("BLX 10 MB ahead") << quint64(0x10008) << 0xf1ffu << 0xcffau << qint64(0xa10000);
        QTest::newRow("BLX from a halfword boundary") << quint64(0x1000e) << 0xf1ffu << 0xe7fau << qint64(0x610004);
        QTest::newRow("BL to itself") << quint64(0x200) << 0xf7ffu << 0xfffeu << qint64(0x200);
        QTest::newRow("B.W links not") << quint64(0x200) << 0xf000u << 0xb800u << qint64(-1);
        QTest::newRow("BLX with H set is undefined") << quint64(0x200) << 0xf000u << 0xe801u << qint64(-1);
        QTest::newRow("a 32-bit store") << quint64(0x200) << 0xf840u << 0x3b04u << qint64(-1);
    }

    void thumbCalls()
    {
        QFETCH(quint64, address);
        QFETCH(uint, first);
        QFETCH(uint, second);
        QFETCH(qint64, target);
        const std::optional<std::uint64_t> found = thumbCallTarget(address, std::uint16_t(first), std::uint16_t(second));
        QCOMPARE(found.has_value(), target >= 0);
        if (found)
            QCOMPARE(qint64(*found), target);
    }

    void armCalls_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<uint>("word");
        QTest::addColumn<qint64>("target");
        QTest::newRow("BL") << quint64(0xa10000) << 0xeb00003eu << qint64(0xa10100);
        QTest::newRow("BLX back into Thumb") << quint64(0xa10004) << 0xfaeffffdu << qint64(0x610000);
        QTest::newRow("BLX with H") << quint64(0) << 0xfb000000u << qint64(0xa);
        QTest::newRow("BLEQ") << quint64(0xa10008) << 0x0b00003eu << qint64(0xa10108);
        QTest::newRow("B links not") << quint64(0) << 0xea000000u << qint64(-1);
        QTest::newRow("BX LR") << quint64(0) << 0xe12fff1eu << qint64(-1);
    }

    void armCalls()
    {
        QFETCH(quint64, address);
        QFETCH(uint, word);
        QFETCH(qint64, target);
        const std::optional<std::uint64_t> found = armCallTarget(address, word);
        QCOMPARE(found.has_value(), target >= 0);
        if (found)
            QCOMPARE(qint64(*found), target);
    }

    void wideThumb_data()
    {
        QTest::addColumn<uint>("first");
        QTest::addColumn<bool>("wide");
        QTest::newRow("bx lr") << 0x4770u << false;
        QTest::newRow("push") << 0xb570u << false;
        QTest::newRow("b.n") << 0xe7feu << false;
        QTest::newRow("orr.w") << 0xea41u << true;
        QTest::newRow("bl") << 0xf7ffu << true;
        QTest::newRow("ldr.w") << 0xf851u << true;
    }

    void wideThumb()
    {
        QFETCH(uint, first);
        QFETCH(bool, wide);
        QCOMPARE(isWideThumb(std::uint16_t(first)), wide);
    }
};

QTEST_GUILESS_MAIN(TestArmCalls)
#include "tst_armcalls.moc"

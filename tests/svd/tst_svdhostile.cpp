// SVD files that would make a careless reader loop, recurse without end or
// create without bound: each load ends with a defined document.

#include "settings/macros/macrotable.h"
#include "svd/cortexmsvdfile.h"
#include "tests/svd/svddump.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Wraps the peripherals of one row in a complete device. LAST is appended after them, so finding
// its interrupt 3 later shows that the reader got past the difficult part to the end of the list.
// LAST has no registers, and the expected dumps of the small documents accordingly show no group
// for it.
QByteArray device(const QByteArray &peripherals)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<device><name>HOSTILE</name><width>32</width>"
           "<cpu><name>CM4</name><nvicPrioBits>4</nvicPrioBits></cpu><peripherals>"
        + peripherals
        + "<peripheral><name>LAST</name><baseAddress>0x50000000</baseAddress>"
          "<interrupt><name>LAST_IRQ</name><value>3</value></interrupt></peripheral>"
          "</peripherals></device>\n";
}

// Both optional parts are tested with isNull, not isEmpty: passing {} leaves the attribute or the
// registers element out, while an empty but non-null array would still write it. Each peripheral
// made here has the same base address, which is why A and B of the peripheral cycle both start at
// 0x40000000.
QByteArray peripheral(const QByteArray &name, const QByteArray &derivedFrom, const QByteArray &registers)
{
    QByteArray text = "<peripheral";
    if (!derivedFrom.isNull())
        text += " derivedFrom=\"" + derivedFrom + "\"";
    text += "><name>" + name + "</name><baseAddress>0x40000000</baseAddress>";
    if (!registers.isNull())
        text += "<registers>" + registers + "</registers>";
    return text + "</peripheral>";
}

// The contents go in unchecked, so a row can leave out the offset or size on purpose and show
// where the missing value comes from. Passing {} for them gives a register with a name alone.
QByteArray reg(const QByteArray &name, const QByteArray &derivedFrom, const QByteArray &inside)
{
    QByteArray text = "<register";
    if (!derivedFrom.isNull())
        text += " derivedFrom=\"" + derivedFrom + "\"";
    return text + "><name>" + name + "</name>" + inside + "</register>";
}

// Registers R0 to R<length-1>, each derived from the next and the last from
// R<back>: a chain longer than a handful of steps that ends in a cycle. Only
// the last gives a size; every register its own offset.
QByteArray longRegisterChain(int length, int back)
{
    QByteArray text;
    for (int i = 0; i < length; ++i) {
        // With length 40 and back 20, R0 names R1, R38 names R39 and R39 names R20, so R20 to R39
        // form the cycle and R0 to R19 lead into it.
        const int source = i + 1 < length ? i + 1 : back;
        // The offset is written in decimal and expected in hexadecimal: R39 gets 4 * 39 = 156,
        // which the dump shows as +0x9C.
        const QByteArray inside = "<addressOffset>" + QByteArray::number(4 * i) + "</addressOffset>"
            + (i + 1 == length ? QByteArray("<size>16</size>") : QByteArray());
        text += reg("R" + QByteArray::number(i), "R" + QByteArray::number(source), inside);
    }
    return text;
}

// Its dump: from R0 to R<back> the source is the last new register of the
// walk (the last, whose size they take); inside the cycle each register's
// source is the one before it, which gives none.
QStringList longRegisterChainDump(int length, int back)
{
    QStringList lines{"Processor name=\"HOSTILE\"", "  RegisterGroup name=\"P\" start=\"0x40000000\""};
    for (int i = 0; i < length; ++i) {
        // For length 40 and back 20, R5 walks up to R39 and stops when R20 comes round again, so
        // it takes 16 bits, or 2 bytes. R25 walks to R39, then R20 to R24, and stops at itself;
        // R24 gives no size, so the device width of 32 bits remains, 4 bytes. R39 has its own size
        // and needs no source.
        const bool sized = i <= back || i + 1 == length;
        lines << QStringLiteral("    Register name=\"R%1\" start=\"+0x%2\" size=\"%3\" access=\"Read/Write\"")
                     .arg(i)
                     .arg(QString::number(4 * i, 16).toUpper())
                     .arg(sized ? 2 : 4);
    }
    return lines;
}

// Opens all clusters before closing any, so each lies inside the one before it. Register R<i> sits
// directly in the cluster of level i + 1, which lets the number of registers found tell how deep
// the reader went.
QByteArray nestedClusters(int depth)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += "<cluster><name>C</name><addressOffset>0</addressOffset>"
                "<register><name>R" + QByteArray::number(i) + "</name></register>";
    for (int i = 0; i < depth; ++i)
        text += "</cluster>";
    return text;
}

struct Counts
{
    int groups = 0, registers = 0, fields = 0, enums = 0;
};

// Walks the flat list of all elements, so the depth of the tree does not matter here. Kinds
// without a counter, such as the processor at the root, are passed over and take no part in the
// sums.
Counts count(const MemoryMap &map)
{
    Counts counts;
    for (const MemoryMapElement *e : map.allElements()) {
        switch (e->kind()) {
        case MemoryMapElement::RegisterGroup: ++counts.groups; break;
        case MemoryMapElement::Register: ++counts.registers; break;
        case MemoryMapElement::BitField: ++counts.fields; break;
        case MemoryMapElement::Enum: ++counts.enums; break;
        default: break;
        }
    }
    return counts;
}

} // namespace

class TestSVDHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void smallDocuments_data();
    void smallDocuments();
    void boundedDocuments_data();
    void boundedDocuments();

private:
    // Returns a bool instead of using QVERIFY inside, because a failing QVERIFY returns just from
    // the function it stands in; the test function would carry on with an unloaded file.
    bool load(CortexMSVDFile &file, const QByteArray &text);

    QTemporaryDir m_directory;
    MacroTable m_macros;
};

bool TestSVDHostile::load(CortexMSVDFile &file, const QByteArray &text)
{
    const QString path = m_directory.filePath(QStringLiteral("hostile.svd"));
    QFile out(path);
    // A short write or a failed flush counts as failure, so a truncated document cannot be
    // mistaken for a result of the reader. Opening for writing empties the file, which is why all
    // rows can use the same path.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush())
        return false;
    out.close();
    // Comes before loadFile; both tests ask for the name of interrupt 3 once the load is done.
    file.allocateInterruptNames(496);
    return file.loadFile(path, 0);
}

// Cycles end at the first element seen again; the source is the last new
// element found. Each row is small enough to dump whole.
void TestSVDHostile::smallDocuments_data()
{
    QTest::addColumn<QByteArray>("peripherals");
    QTest::addColumn<QStringList>("dump");
    // The group line of peripheral P, shared by the rows that use it. It has nothing to do with
    // the peripheral LAST that device() appends.
    const QString last = QStringLiteral("  RegisterGroup name=\"P\" start=\"0x40000000\"");
    // A has its own register and keeps it. B has none and takes RA from A, with the 16-bit size
    // shown as 2 bytes.
    QTest::newRow("peripheral cycle")
        << peripheral("A", "B", reg("RA", {}, "<size>16</size>")) + peripheral("B", "A", {})
        << QStringList{"Processor name=\"HOSTILE\"",
                       "  RegisterGroup name=\"A\" start=\"0x40000000\"",
                       "    Register name=\"RA\" start=\"+0x0\" size=\"2\" access=\"Read/Write\"",
                       "  RegisterGroup name=\"B\" start=\"0x40000000\"",
                       "    Register name=\"RA\" start=\"+0x0\" size=\"2\" access=\"Read/Write\""};
    // The element is its own source, so there is nothing to inherit. Without registers it leaves
    // no group in the dump, just the processor line.
    QTest::newRow("peripheral derived from itself")
        << peripheral("A", "A", {})
        << QStringList{"Processor name=\"HOSTILE\""};
    // Each half of the cycle supplies what the other lacks: R1 has a size but no offset and takes
    // 4 from R2, while R2 has the offset and takes the 16 bits from R1. R3 names itself, gains
    // nothing, and falls back to the device width of 32 bits.
    QTest::newRow("register cycle")
        << peripheral("P", {}, reg("R1", "R2", "<size>16</size>") + reg("R2", "R1", "<addressOffset>4</addressOffset>")
                                   + reg("R3", "R3", "<addressOffset>8</addressOffset>"))
        << QStringList{"Processor name=\"HOSTILE\"", last,
                       "    Register name=\"R1\" start=\"+0x4\" size=\"2\" access=\"Read/Write\"",
                       "    Register name=\"R2\" start=\"+0x4\" size=\"2\" access=\"Read/Write\"",
                       "    Register name=\"R3\" start=\"+0x8\" size=\"4\" access=\"Read/Write\""};
    // F takes its width of 3 from G, and G its offset of 1 from F. H finds no width anywhere and
    // is expected with size 0. G is listed before F although it comes later in the document, since
    // both start at bit 1.
    QTest::newRow("field cycle")
        << peripheral("P", {}, reg("R", {}, "<fields>"
                                             "<field derivedFrom=\"G\"><name>F</name><bitOffset>1</bitOffset></field>"
                                             "<field derivedFrom=\"F\"><name>G</name><bitWidth>3</bitWidth></field>"
                                             "<field derivedFrom=\"H\"><name>H</name><bitOffset>9</bitOffset></field>"
                                             "</fields>"))
        << QStringList{"Processor name=\"HOSTILE\"", last,
                       "    Register name=\"R\" start=\"+0x0\" size=\"4\" access=\"Read/Write\"",
                       "      BitField name=\"G\" start=\"1\" size=\"3\"",
                       "      BitField name=\"F\" start=\"1\" size=\"3\"",
                       "      BitField name=\"H\" start=\"9\" size=\"0\""};
    // Here the source's values are expected in place of the element's own: E1 lists ONE, yet field
    // F shows TWO from E2, and G shows ONE the other way round.
    QTest::newRow("enumeratedValues cycle")
        << peripheral("P", {}, reg("R", {}, "<fields><field><name>F</name><bitOffset>0</bitOffset><bitWidth>2</bitWidth>"
                                             "<enumeratedValues derivedFrom=\"E2\"><name>E1</name>"
                                             "<enumeratedValue><name>ONE</name><value>1</value></enumeratedValue>"
                                             "</enumeratedValues></field>"
                                             "<field><name>G</name><bitOffset>2</bitOffset><bitWidth>2</bitWidth>"
                                             "<enumeratedValues derivedFrom=\"E1\"><name>E2</name>"
                                             "<enumeratedValue><name>TWO</name><value>2</value></enumeratedValue>"
                                             "</enumeratedValues></field></fields>"))
        << QStringList{"Processor name=\"HOSTILE\"", last,
                       "    Register name=\"R\" start=\"+0x0\" size=\"4\" access=\"Read/Write\"",
                       "      BitField name=\"F\" start=\"0\" size=\"2\"",
                       "        Enum name=\"TWO\" start=\"2\"",
                       "      BitField name=\"G\" start=\"2\" size=\"2\"",
                       "        Enum name=\"ONE\" start=\"1\""};
    // Past the walk's short linear search: found again through its index.
    QTest::newRow("long register chain into a cycle")
        << peripheral("P", {}, longRegisterChain(40, 20)) << longRegisterChainDump(40, 20);
    // The whole chain is one cycle. R0 reaches R32 as its last new register and R32 has its own
    // size, so these two show 2 bytes; R1 to R31 end at the register before them and show 4.
    QTest::newRow("long register chain back to its start")
        << peripheral("P", {}, longRegisterChain(33, 0)) << longRegisterChainDump(33, 0);
    // X, Z and W lack a pair of numbers and become start 0, size 0. Y and M do have two, but the
    // high bit 3 lies below the low bit 9: the start stays 9 and the size is 0 rather than
    // negative. Fields with equal starts need not keep document order, as W, Z, X shows.
    QTest::newRow("bit ranges without two numbers")
        << peripheral("P", {}, reg("R", {}, "<fields><field><name>X</name><bitRange>[x]</bitRange></field>"
                                             "<field><name>Y</name><bitRange>[3:9]</bitRange></field>"
                                             "<field><name>Z</name><bitRange>[5:]</bitRange></field>"
                                             "<field><name>W</name><bitRange>[</bitRange></field>"
                                             "<field><name>M</name><lsb>9</lsb><msb>3</msb></field></fields>"))
        << QStringList{"Processor name=\"HOSTILE\"", last,
                       "    Register name=\"R\" start=\"+0x0\" size=\"4\" access=\"Read/Write\"",
                       "      BitField name=\"W\" start=\"0\" size=\"0\"",
                       "      BitField name=\"Z\" start=\"0\" size=\"0\"",
                       "      BitField name=\"X\" start=\"0\" size=\"0\"",
                       "      BitField name=\"Y\" start=\"9\" size=\"0\"",
                       "      BitField name=\"M\" start=\"9\" size=\"0\""};
}

void TestSVDHostile::smallDocuments()
{
    QFETCH(QByteArray, peripherals);
    QFETCH(QStringList, dump);
    CortexMSVDFile file(m_macros);
    QVERIFY(load(file, device(peripherals)));
    QString difference;
    QVERIFY2(svdtest::sameLines(svdtest::dumpLines(file.root()), dump, difference), qPrintable(difference));
    // The expected name is that of the peripheral, LAST, not the LAST_IRQ given inside its
    // interrupt element.
    QCOMPARE(file.interruptName(3), QStringLiteral("LAST"));
}

// Counts the file decides: lists are cut at 65,536 entries and a load makes
// at most SVDFile::maximumElements elements; the rest of the file is still
// read (the last peripheral's interrupt, the cpu).
void TestSVDHostile::boundedDocuments_data()
{
    QTest::addColumn<QByteArray>("peripherals");
    // A value of -1 asks for no exact number, just for some registers within the element limit. An
    // empty lastRegister skips the check of the last child's name.
    QTest::addColumn<int>("registers");
    QTest::addColumn<QString>("lastRegister");
    QTest::newRow("dim 0xFFFFFFFF")
        << peripheral("P", {}, reg("R%s", {}, "<dim>0xFFFFFFFF</dim><dimIncrement>4</dimIncrement>"))
        << 65536 << "R65535";
    QTest::newRow("dimIndex 0-4294967295")
        << peripheral("P", {}, reg("R%s", {}, "<dim>4294967295</dim><dimIncrement>4</dimIncrement>"
                                              "<dimIndex>0-4294967295</dimIndex>"))
        << 65536 << "R65535";
    // The index range names 71 entries, 65530 to 65600, for 70000 registers. After the cut at
    // 65536 the last register is at position 65535 and is expected to carry that position as its
    // index.
    QTest::newRow("list shorter than the cut count")
        << peripheral("P", {}, reg("R%s", {}, "<dim>70000</dim><dimIncrement>1</dimIncrement>"
                                              "<dimIndex>65530-65600</dimIndex>"))
        << 65536 << "R65535";
    // Every element of the nest is made until the budget is spent; the
    // cluster copies count against it too.
    QTest::newRow("two dim-65536 clusters nested")
        << peripheral("P", {}, "<cluster><name>O%s</name><dim>65536</dim><dimIncrement>4</dimIncrement>"
                               "<cluster><name>I%s</name><dim>65536</dim><dimIncrement>4</dimIncrement>"
                               "<register><name>R</name></register></cluster></cluster>")
        << -1 << QString();
    // Three levels without a register would multiply to 2^48 innermost clusters. A limit that
    // counted registers alone would not stop this one.
    QTest::newRow("empty clusters nested") << peripheral("P", {}, QByteArray(
                                                  "<cluster><name>O</name><dim>65536</dim><dimIncrement>4</dimIncrement>"
                                                  "<cluster><name>I</name><dim>65536</dim><dimIncrement>4</dimIncrement>"
                                                  "<cluster><name>J</name><dim>65536</dim><dimIncrement>4</dimIncrement>"
                                                  "</cluster></cluster></cluster>"))
                                           << 0 << QString();
    // Registers below the 64th level are left out; the walk of the field
    // index over the whole document does not recurse.
    QTest::newRow("clusters nested 5000 deep")
        << peripheral("P", {}, nestedClusters(5000)
                                   + reg("D", {}, "<fields><field derivedFrom=\"NONE\"><name>F</name></field></fields>"))
        << 65 << "D";
}

void TestSVDHostile::boundedDocuments()
{
    QFETCH(QByteArray, peripherals);
    QFETCH(int, registers);
    QFETCH(QString, lastRegister);
    CortexMSVDFile file(m_macros);
    QVERIFY(load(file, device(peripherals)));
    const Counts counts = count(file);
    if (registers >= 0) {
        QCOMPARE(counts.registers, registers);
    } else {
        QVERIFY(counts.registers > 0);
        // Adding registers and groups is enough for the row that gets here, whose document holds
        // no fields or enumerated values.
        QVERIFY(counts.registers + counts.groups <= SVDFile::maximumElements);
    }
    // This may be null where a load made nothing below the root, so it is tested before use, and
    // just in rows that expect a last register.
    MemoryMapElement *group = file.rootElement()->firstChildElement();
    if (!lastRegister.isEmpty()) {
        QVERIFY(group);
        MemoryMapElement *lastElement = group->firstChildElement();
        while (lastElement && lastElement->nextSiblingElement())
            lastElement = lastElement->nextSiblingElement();
        QVERIFY(lastElement);
        QCOMPARE(lastElement->nameText(), lastRegister);
    }
    QCOMPARE(file.interruptName(3), QStringLiteral("LAST"));
    // Both expected values are 4 but come from different elements: the kind from the name CM4, the
    // priority bits from nvicPrioBits.
    QCOMPARE(file.coreKind(), 4);
    QCOMPARE(file.priorityBits(), 4);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSVDHostile)
#include "tst_svdhostile.moc"

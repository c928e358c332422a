// The Cortex-M register description document: the core named by the SVD
// "cpu" element, the device's interrupt names and the address texts of the
// core registers.

#include "settings/macros/macrotable.h"
#include "svd/cortexmsvdfile.h"

#include <QTest>

namespace {

// TESSARY_TEST_DATA has to expand to a string literal, because QStringLiteral accepts nothing
// else. The slash is added here, so name is relative to that directory.
QString dataPath(const QString &name)
{
    return QStringLiteral(TESSARY_TEST_DATA) + QLatin1Char('/') + name;
}

// Every interrupt number with a name, as "number=name".
QStringList namedInterrupts(const CortexMSVDFile &file)
{
    // The loop runs to the capacity and not to highestInterrupt(), which can stay on a number
    // whose name was cleared. Numbers come out in ascending order, so expected lists must be
    // sorted the same way.
    QStringList list;
    for (int i = 0; i < file.interruptNameCapacity(); ++i) {
        // The test is for null, not empty: an empty but non-null name would be listed as "5=" and
        // fail the comparison.
        if (!file.interruptName(i).isNull())
            list.append(QString::number(i) + QLatin1Char('=') + file.interruptName(i));
    }
    return list;
}

} // namespace

// Each test builds its own document on the shared macro table, brings it to a known state with
// setCore() or allocateInterruptNames(), then loads or edits it and reads the getters back.
// Allocation has to come before loading, since names are kept only where there is capacity.
class TestCortexMSVDFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constructed();
    void cpu_data();
    void cpu();
    void interruptsFromTheFile();
    void loadFlagsSkipCpuAndInterrupts();
    void plainDocumentRecordsNothing();
    void interruptNamesSetAndCleared();
    void setCore();
    void coreAddressText_data();
    void coreAddressText();

private:
    MacroTable m_macros;
};

void TestCortexMSVDFile::constructed()
{
    CortexMSVDFile file(m_macros);
    QVERIFY(!file.root());
    QCOMPARE(file.interruptNameCapacity(), 0);
    // Without capacity the result is 0, which does not mean that interrupt 0 has a name. Only
    // after allocation does -1 stand for "none", so the capacity has to be looked at first.
    QCOMPARE(file.highestInterrupt(), 0);
    QCOMPARE(file.coreKind(), 0);
    QVERIFY(!file.isCortexM0Plus());
    QVERIFY(!file.hasMPU());
    QVERIFY(!file.hasFPU());
    QCOMPARE(file.priorityBits(), 2);
    file.allocateInterruptNames(496);
    QCOMPARE(file.interruptNameCapacity(), 496);
    QCOMPARE(file.highestInterrupt(), -1);
}

void TestCortexMSVDFile::cpu_data()
{
    // The columns are the XML inside the cpu element, the state set before loading, and the state
    // expected afterwards. Their names and types must match the QFETCH lines in cpu().
    QTest::addColumn<QByteArray>("cpu");
    QTest::addColumn<int>("kindBefore");
    QTest::addColumn<bool>("m0PlusBefore");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("m0Plus");
    QTest::addColumn<bool>("mpu");
    QTest::addColumn<bool>("fpu");
    QTest::addColumn<int>("bits");
    QTest::newRow("CM0 clears M0+") << QByteArray("<name>CM0</name><nvicPrioBits>2</nvicPrioBits>") << 0 << true << 0 << false << false << false << 2;
    QTest::newRow("CM0PLUS") << QByteArray("<name>CM0PLUS</name><nvicPrioBits>2</nvicPrioBits>") << 0 << false << 0 << true << false << false << 2;
    QTest::newRow("CM0+") << QByteArray("<name>CM0+</name><mpuPresent>1</mpuPresent><nvicPrioBits>2</nvicPrioBits>") << 0 << false << 0 << true << true << false << 2;
    QTest::newRow("CM3 does not read the FPU") << QByteArray("<name>CM3</name><fpuPresent>1</fpuPresent><nvicPrioBits>3</nvicPrioBits>") << 0 << false << 3 << false << false << false << 3;
    // The flag set beforehand survives a CM3 name, while the CM0 row above clears it.
    QTest::newRow("CM3 keeps M0+") << QByteArray("<name>CM3</name><nvicPrioBits>3</nvicPrioBits>") << 0 << true << 3 << true << false << false << 3;
    QTest::newRow("CM4 with FPU") << QByteArray("<name>CM4</name><fpuPresent>true</fpuPresent><mpuPresent>true</mpuPresent><nvicPrioBits>4</nvicPrioBits>") << 0 << false << 4 << false << true << true << 4;
    QTest::newRow("TRUE in capitals is false") << QByteArray("<name>CM7</name><fpuPresent>TRUE</fpuPresent><mpuPresent>True</mpuPresent><nvicPrioBits>3</nvicPrioBits>") << 0 << false << 7 << false << false << false << 3;
    QTest::newRow("CM23") << QByteArray("<name>CM23</name><nvicPrioBits>2</nvicPrioBits>") << 0 << false << 23 << false << false << false << 2;
    QTest::newRow("CM33") << QByteArray("<name>CM33</name><fpuPresent>1</fpuPresent><nvicPrioBits>3</nvicPrioBits>") << 0 << false << 33 << false << false << true << 3;
    QTest::newRow("CM55") << QByteArray("<name>CM55</name><nvicPrioBits>3</nvicPrioBits>") << 0 << false << 55 << false << false << false << 3;
    // An unknown name leaves kind 7 in place, yet the FPU flag and the priority bits are still
    // read from the same element.
    QTest::newRow("unknown name keeps the kind") << QByteArray("<name>CA9</name><fpuPresent>1</fpuPresent><nvicPrioBits>5</nvicPrioBits>") << 7 << false << 7 << false << false << true << 5;
    QTest::newRow("names compare exactly") << QByteArray("<name>cm4</name><nvicPrioBits>4</nvicPrioBits>") << 0 << false << 0 << false << false << false << 4;
    // A missing element is not the same as an untouched value: the 2 set before loading is
    // replaced by 0.
    QTest::newRow("no priority bits") << QByteArray("<name>CM4</name>") << 0 << false << 4 << false << false << false << 0;
    // The text is read as decimal only, so "0x3" gives 0 and not 3.
    QTest::newRow("hexadecimal priority bits") << QByteArray("<name>CM4</name><nvicPrioBits>0x3</nvicPrioBits>") << 0 << false << 4 << false << false << false << 0;
    QTest::newRow("no name") << QByteArray("<nvicPrioBits>4</nvicPrioBits>") << 0 << false << 0 << false << false << false << 4;
}

void TestCortexMSVDFile::cpu()
{
    QFETCH(QByteArray, cpu);
    QFETCH(int, kindBefore);
    QFETCH(bool, m0PlusBefore);
    QFETCH(int, kind);
    QFETCH(bool, m0Plus);
    QFETCH(bool, mpu);
    QFETCH(bool, fpu);
    QFETCH(int, bits);
    XMLDocument source(true);
    QVERIFY(source.parse("<device><name>D</name><cpu>" + cpu + "</cpu></device>"));
    CortexMSVDFile file(m_macros);
    // The starting state is set explicitly so that a row can tell a kept value from an overwritten
    // one. Priority bits start at 2, which makes the rows expecting 0, 3, 4 or 5 prove a change.
    file.setCore(kindBefore, m0PlusBefore, 2, false, false);
    QVERIFY(file.loadDocument(source, 0));
    QCOMPARE(file.coreKind(), kind);
    QCOMPARE(file.isCortexM0Plus(), m0Plus);
    QCOMPARE(file.hasMPU(), mpu);
    QCOMPARE(file.hasFPU(), fpu);
    QCOMPARE(file.priorityBits(), bits);
}

void TestCortexMSVDFile::interruptsFromTheFile()
{
    CortexMSVDFile file(m_macros);
    // With 32 slots the valid numbers are 0 to 31, so BELOW_CAPACITY at 31 takes the last one.
    file.allocateInterruptNames(32);
    QVERIFY(file.loadFile(dataPath(QStringLiteral("interrupts.svd")), 0));
    // INT_ and _IRQ taken off, pairs in one element, the first name of a
    // number kept, hexadecimal, negative and too large numbers and empty
    // names skipped; a peripheral without registers still counts.
    QCOMPARE(namedInterrupts(file), (QStringList{"5=UART0", "6=UART1", "7=PAIR_A", "8=PAIR_B", "11=X_IRQ",
                                                 "12=int_lower", "31=BELOW_CAPACITY"}));
    QCOMPARE(file.highestInterrupt(), 31);
    QCOMPARE(file.coreKind(), 4);
    QVERIFY(file.hasMPU());
    QVERIFY(file.hasFPU());
    QCOMPARE(file.priorityBits(), 3);
}

void TestCortexMSVDFile::loadFlagsSkipCpuAndInterrupts()
{
    CortexMSVDFile file(m_macros);
    file.allocateInterruptNames(32);
    // The same file yields kind 4 and 3 priority bits when nothing is skipped, so the defaults 0
    // and 2 below show that the cpu element was passed over.
    QVERIFY(file.loadFile(dataPath(QStringLiteral("interrupts.svd")), SVDFile::NoCpu | SVDFile::NoInterrupts));
    QCOMPARE(namedInterrupts(file), QStringList());
    QCOMPARE(file.highestInterrupt(), -1);
    QCOMPARE(file.coreKind(), 0);
    QCOMPARE(file.priorityBits(), 2);

    // Loading does not allocate by itself: the interrupts are allowed here, but there is no slot
    // to hold them and the load still succeeds.
    CortexMSVDFile withoutCapacity(m_macros);
    QVERIFY(withoutCapacity.loadFile(dataPath(QStringLiteral("interrupts.svd")), 0));
    QCOMPARE(withoutCapacity.highestInterrupt(), 0);
    QCOMPARE(withoutCapacity.interruptName(5), QString());
}

void TestCortexMSVDFile::plainDocumentRecordsNothing()
{
    SVDFile file(m_macros);
    QCOMPARE(file.interruptNameCapacity(), 0);
    QVERIFY(file.loadFile(dataPath(QStringLiteral("interrupts.svd")), 0));
    // The base class accepts the call and drops the name, so code holding an SVDFile can make it
    // without knowing the concrete type.
    file.setInterruptName(0, QStringLiteral("X"));
    QCOMPARE(file.interruptNameCapacity(), 0);
}

void TestCortexMSVDFile::interruptNamesSetAndCleared()
{
    CortexMSVDFile file(m_macros);
    file.allocateInterruptNames(8);
    // The position in the list is the interrupt number, and a null entry leaves a gap: "C" at
    // index 2 becomes interrupt 2.
    file.setInterruptNames({QStringLiteral("A"), QString(), QStringLiteral("C"), QString(), QStringLiteral("E")});
    QCOMPARE(namedInterrupts(file), (QStringList{"0=A", "2=C", "4=E"}));
    QCOMPARE(file.highestInterrupt(), 4);
    // None of these four calls may change anything: 2 already has a name, -1 and 8 lie outside 0
    // to 7, and a null name is ignored.
    file.setInterruptName(2, QStringLiteral("SECOND"));
    file.setInterruptName(-1, QStringLiteral("NEGATIVE"));
    file.setInterruptName(8, QStringLiteral("BEYOND"));
    file.setInterruptName(6, QString());
    QCOMPARE(namedInterrupts(file), (QStringList{"0=A", "2=C", "4=E"}));
    file.clearInterruptName(4);
    file.clearInterruptName(99);
    QCOMPARE(namedInterrupts(file), (QStringList{"0=A", "2=C"}));
    // Clearing does not search for a new maximum, so the mark stays at 4 although 2 is now the
    // highest named number.
    QCOMPARE(file.highestInterrupt(), 4);
    // The first name wins only while the slot is filled; once cleared, it takes a new one.
    file.setInterruptName(4, QStringLiteral("AGAIN"));
    QCOMPARE(file.interruptName(4), QStringLiteral("AGAIN"));
    // This drops the slots as well as the names, so later names are lost until
    // allocateInterruptNames() is called again.
    file.clearInterruptNames();
    QCOMPARE(file.interruptNameCapacity(), 0);
    QCOMPARE(file.interruptName(0), QString());
    file.setInterruptName(0, QStringLiteral("NOWHERE"));
    QCOMPARE(namedInterrupts(file), QStringList());
}

void TestCortexMSVDFile::setCore()
{
    CortexMSVDFile file(m_macros);
    // The setter stores what it is given without checking that the values fit together: kind 33
    // and the M0+ flag are both kept.
    file.setCore(33, true, 4, true, true);
    QCOMPARE(file.coreKind(), 33);
    QVERIFY(file.isCortexM0Plus());
    QCOMPARE(file.priorityBits(), 4);
    QVERIFY(file.hasMPU());
    QVERIFY(file.hasFPU());
}

void TestCortexMSVDFile::coreAddressText_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<bool>("nonSecure");
    QTest::addColumn<QString>("text");
    // The quint32 casts are needed because QTest compares the type of each value with its column,
    // and a plain 0x10 would be an int.
    QTest::newRow("secure") << quint32(0xE000E010) << false << "0xE000E010";
    QTest::newRow("non-secure") << quint32(0xE000E010) << true << "0xE002E010";
    QTest::newRow("system control block non-secure") << quint32(0xE000ED00) << true << "0xE002ED00";
    QTest::newRow("no leading zeros") << quint32(0x10) << false << "0x10";
    QTest::newRow("zero") << quint32(0) << false << "0x0";
    // Non-secure sets bit 17, as in 0xE000E010 | 0x20000 = 0xE002E010. This row separates setting
    // from adding, which would give 0xE004E000.
    QTest::newRow("bit already set") << quint32(0xE002E000) << true << "0xE002E000";
}

void TestCortexMSVDFile::coreAddressText()
{
    QFETCH(quint32, address);
    QFETCH(bool, nonSecure);
    QFETCH(QString, text);
    // The leading :: selects the free function, since the test slot of the same name hides it
    // inside the class.
    QCOMPARE(::coreAddressText(address, nonSecure), text);
}

// This main creates a QCoreApplication without any GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCortexMSVDFile)
#include "tst_cortexmsvdfile.moc"

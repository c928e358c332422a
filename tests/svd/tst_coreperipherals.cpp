// Completing a device's document with the core groups it lacks, and the
// rules every built-in group keeps in every core and view.

#include "settings/macros/macrotable.h"
#include "svd/cortexmsvdfile.h"
#include "coreoutline.h"

#include <QTest>

using namespace coretest;

namespace {

// A device with one peripheral UART0 (a register at offset 0x10), the cpu
// element given and further peripherals by name.
QByteArray deviceText(const QByteArray &cpu, const QList<QByteArray> &groups = {})
{
    // The caller's cpu text goes in unchecked, so it must be well-formed XML. UART0 declares
    // interrupt 2, which gives the built-in NVIC at least one named interrupt in each device made
    // here.
    QByteArray text = "<device><name>D</name><cpu>" + cpu + "</cpu><peripherals>"
                      "<peripheral><name>UART0</name><baseAddress>0x40000000</baseAddress>"
                      "<interrupt><name>UART0_IRQ</name><value>2</value></interrupt>"
                      "<registers><register><name>DATA</name><addressOffset>0x10</addressOffset></register>"
                      "</registers></peripheral>";
    // Further groups start at 0x50000000 and lie 0x1000 apart, so a second one would get
    // 0x50001000. They stay clear of UART0 at 0x40000000. QByteArray::number writes no prefix,
    // hence the literal "0x" in the text.
    quint32 base = 0x50000000;
    for (const QByteArray &group : groups) {
        text += "<peripheral><name>" + group + "</name><baseAddress>0x" + QByteArray::number(base, 16)
                + "</baseAddress><registers><register><name>R</name><addressOffset>0</addressOffset></register>"
                  "</registers></peripheral>";
        base += 0x1000;
    }
    return text + "</peripherals></device>";
}

// groupHeads gives lines such as "NVIC 0xE000E100". Keeping the text before the first space leaves
// the name, in document order and with duplicates kept, which the two SAU groups in one row below
// depend on.
QStringList groupNames(const MemoryMap &map)
{
    QStringList names;
    for (const QString &head : groupHeads(map))
        names.append(head.section(' ', 0, 0));
    return names;
}

} // namespace

// Loads small device texts, lets addCorePeripherals complete them and inspects the resulting tree.
// Selection rows check which groups appear and in what order, while the invariants walk checks the
// fields and addresses inside those groups.
class TestCorePeripherals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selection_data();
    void selection();
    void offsetsMadeAbsolute();
    void noRootAddsNothing();
    void invariants_data();
    void invariants();

private:
    // Returns null when the text does not parse or the document is refused, so callers check the
    // pointer before use. Room for interrupt names is allocated before the document that declares
    // interrupts is loaded.
    std::unique_ptr<CortexMSVDFile> load(const QByteArray &text)
    {
        auto file = std::make_unique<CortexMSVDFile>(m_macros);
        file->allocateInterruptNames(496);
        XMLDocument source(true);
        if (!source.parse(text) || !file->loadDocument(source, 0))
            return nullptr;
        return file;
    }

    // Handed to each CortexMSVDFile built in this class. As a member it outlives the files, which
    // are local to the test methods.
    MacroTable m_macros;
};

// Expected lists are in document order: the device's own peripherals first, then the added groups.
// A non-secure copy follows its secure group, except that ICB and SCB come as a pair, followed by
// the pair ICB_NS and SCB_NS.
void TestCorePeripherals::selection_data()
{
    QTest::addColumn<QByteArray>("svd");
    QTest::addColumn<bool>("nonSecure");
    QTest::addColumn<QStringList>("groups");
    const QByteArray cm33 = "<name>CM33</name><mpuPresent>1</mpuPresent><fpuPresent>1</fpuPresent>"
                            "<nvicPrioBits>3</nvicPrioBits>";
    // Without the non-secure view no SAU is added, although this device has an MPU.
    QTest::newRow("CM33 secure")
        << deviceText(cm33) << false << QStringList{"UART0", "NVIC", "SysTick", "ICB", "SCB", "FPU", "MPU"};
    QTest::newRow("CM33 both views")
        << deviceText(cm33) << true
        << QStringList{"UART0", "NVIC", "NVIC_NS", "SysTick", "SysTick_NS", "ICB", "SCB", "ICB_NS", "SCB_NS",
                       "FPU", "FPU_NS", "MPU", "MPU_NS", "SAU"};
    // The device's own name is matched without regard to case. One match drops NVIC and NVIC_NS
    // together, and the device's group keeps its own spelling.
    QTest::newRow("lower-case nvic suppresses both copies")
        << deviceText(cm33, {"nvic"}) << true
        << QStringList{"UART0", "nvic", "SysTick", "SysTick_NS", "ICB", "SCB", "ICB_NS", "SCB_NS", "FPU",
                       "FPU_NS", "MPU", "MPU_NS", "SAU"};
    // SAU is tied to adding the built-in MPU, not to the device having one. A device that brings
    // its own MPU therefore gets neither MPU, MPU_NS nor SAU.
    QTest::newRow("own MPU: neither MPU nor SAU")
        << deviceText(cm33, {"MPU"}) << true
        << QStringList{"UART0", "MPU", "NVIC", "NVIC_NS", "SysTick", "SysTick_NS", "ICB", "SCB", "ICB_NS",
                       "SCB_NS", "FPU", "FPU_NS"};
    // A device's own SAU is not looked for, so the name SAU occurs twice in the result: once from
    // the device and once after the MPU pair.
    QTest::newRow("own SAU without MPU: built-in SAU beside it")
        << deviceText(cm33, {"SAU"}) << true
        << QStringList{"UART0", "SAU", "NVIC", "NVIC_NS", "SysTick", "SysTick_NS", "ICB", "SCB", "ICB_NS",
                       "SCB_NS", "FPU", "FPU_NS", "MPU", "MPU_NS", "SAU"};
    // Leaving out mpuPresent and fpuPresent counts as absent, so the MPU and FPU groups are
    // missing in both views, and SAU goes with the MPU.
    QTest::newRow("no MPU: no SAU")
        << deviceText("<name>CM33</name><nvicPrioBits>3</nvicPrioBits>") << true
        << QStringList{"UART0", "NVIC", "NVIC_NS", "SysTick", "SysTick_NS", "ICB", "SCB", "ICB_NS", "SCB_NS"};
    // The core decides before the flag does: fpuPresent 1 has no effect on a CM3. The next row
    // shows that a CM4 honours the flag, and that "true" is accepted as well as "1".
    QTest::newRow("CM3 with fpuPresent 1: no FPU")
        << deviceText("<name>CM3</name><fpuPresent>1</fpuPresent><nvicPrioBits>3</nvicPrioBits>") << false
        << QStringList{"UART0", "NVIC", "SysTick", "ICB", "SCB"};
    QTest::newRow("CM4 with fpuPresent true: FPU")
        << deviceText("<name>CM4</name><fpuPresent>true</fpuPresent><nvicPrioBits>3</nvicPrioBits>") << false
        << QStringList{"UART0", "NVIC", "SysTick", "ICB", "SCB", "FPU"};
    // Core 0 has no ICB in either view. The non-secure copies and SAU follow the argument and the
    // MPU flag, so this core gets them too.
    QTest::newRow("CM0 non-secure, MPU")
        << deviceText("<name>CM0</name><mpuPresent>1</mpuPresent>") << true
        << QStringList{"UART0", "NVIC", "NVIC_NS", "SysTick", "SysTick_NS", "SCB", "SCB_NS", "MPU", "MPU_NS",
                       "SAU"};
}

void TestCorePeripherals::selection()
{
    QFETCH(QByteArray, svd);
    QFETCH(bool, nonSecure);
    QFETCH(QStringList, groups);
    auto file = load(svd);
    QVERIFY(file);
    file->addCorePeripherals(nonSecure);
    // The whole list is compared, so an extra, missing or reordered group fails the row.
    QCOMPARE(groupNames(*file), groups);
}

void TestCorePeripherals::offsetsMadeAbsolute()
{
    auto file = load(deviceText("<name>CM4</name><nvicPrioBits>4</nvicPrioBits>"));
    QVERIFY(file);
    file->addCorePeripherals(false);
    auto *uart = const_cast<MemoryMapElement *>(
        static_cast<const MemoryMapElement *>(childNamed(file->rootElement(), "UART0")));
    QVERIFY(uart);
    const auto *data = static_cast<const MemoryMapElement *>(childNamed(uart, "DATA"));
    // The document gives DATA as offset 0x10 in a peripheral based at 0x40000000. After loading,
    // start holds the sum, 0x40000010.
    QCOMPARE(data->start(), quint64(0x40000010));
    const auto *nvic = static_cast<const XMLElement *>(childNamed(file->rootElement(), "NVIC"));
    const auto *ipr0 = static_cast<const MemoryMapElement *>(childNamed(nvic, "NVIC_IPR0"));
    QCOMPARE(ipr0->start(), quint64(0xE000E400));
    const QStringList iprFields = fieldLines(outline(nvic), "NVIC_IPR0");
    // Interrupt 2 sits in byte 2 of NVIC_IPR0, bits 16 to 23. Four priority bits fill the top of
    // that byte, so the field starts at 16 + 8 - 4 = 20 and is 4 wide.
    QCOMPARE(iprFields, QStringList{"UART0 20 4"}); // "_IRQ" is dropped from interrupt names
}

// With no document loaded there is no root to append to. setCore supplies core data by hand, so
// the missing root is what has to stop both calls, and they must neither crash nor create a root.
void TestCorePeripherals::noRootAddsNothing()
{
    CortexMSVDFile file(m_macros);
    file.allocateInterruptNames(496);
    file.setCore(33, false, 3, true, true);
    file.addCorePeripherals(true);
    file.addSCBRegisters(33, 3, true);
    QVERIFY(!file.root());
}

void TestCorePeripherals::invariants_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("m0Plus");
    QTest::addColumn<int>("bits");
    const QList<QPair<int, bool>> cores = {{0, false}, {0, true}, {3, false}, {4, false},
                                           {7, false}, {23, false}, {33, false}, {55, false}};
    // Eight cores by four priority widths give 32 rows. Widths 0 and 12 lie outside what a
    // priority byte can sensibly hold and exercise the zero-width and clamped fields. Core 0 is
    // listed twice, and the "+" keeps the row names distinct.
    for (const auto &[kind, m0Plus] : cores) {
        for (int bits : {0, 3, 8, 12}) {
            QTest::addRow("CM%d%s P=%d", kind, m0Plus ? "+" : "", bits) << kind << m0Plus << bits;
        }
    }
}

// Every group in both views: distinct field names per register; fields
// within bits 0-31 except the pinned width-0 priority fields; every
// non-secure start 0x20000 above its secure twin except the fixed texts.
void TestCorePeripherals::invariants()
{
    QFETCH(int, kind);
    QFETCH(bool, m0Plus);
    QFETCH(int, bits);
    // The number alone cannot tell the two core 0 variants apart, so they are spelled CM0 and
    // CM0PLUS. Other names are built from the number, such as CM33. Both must come back from
    // coreKind as the plain number.
    QByteArray cpu = "<name>" + (kind == 0 ? QByteArray(m0Plus ? "CM0PLUS" : "CM0") : QByteArray("CM") + QByteArray::number(kind))
                     + "</name><mpuPresent>1</mpuPresent><fpuPresent>1</fpuPresent><nvicPrioBits>"
                     + QByteArray::number(bits) + "</nvicPrioBits>";
    QByteArray text = deviceText(cpu);
    // Interrupts 0 to 40 named, so the NVIC has fields in every family.
    QByteArray more;
    for (int n = 0; n <= 40; ++n)
        more += "<interrupt><name>I" + QByteArray::number(n) + "</name><value>" + QByteArray::number(n) + "</value></interrupt>";
    // QByteArray::replace changes each match, but with no further groups the text holds a single
    // "<registers>", so the interrupts go in once, under UART0. Numbers up to 40 reach the second
    // register of the 32-bit families and NVIC_IPR10.
    text.replace("<registers>", QByteArray(more + "<registers>"));
    auto file = load(text);
    QVERIFY(file);
    QCOMPARE(file->coreKind(), kind);
    file->addCorePeripherals(true);

    // Registers that keep both name and address in the non-secure groups. A register added here
    // escapes the 0x20000 check but must then have the same start text in both views.
    const QSet<QString> fixedTexts = {"STIR", "CM7_ITCMCR", "CM7_DTCMCR", "CM7_AHBPCR", "CM7_CACR", "CM7_AHBSCR",
                                      "CM7_ABFSR", "IEBR0", "IEBR1", "DEBR0", "DEBR1"};
    QHash<QString, QString> secureStarts;
    QList<QPair<QString, QString>> nonSecureStarts;
    int groups = 0;
    for (const XMLNode *g = file->rootElement()->firstChild(); g; g = g->nextSibling()) {
        const auto *group = static_cast<const XMLElement *>(g);
        const QString groupName = QString::fromUtf8(group->attribute("name"));
        // UART0 comes from the device, and SAU has no non-secure twin to compare with.
        if (groupName == "UART0" || groupName == "SAU")
            continue;
        ++groups;
        const bool nsGroup = groupName.endsWith("_NS");
        for (const XMLNode *r = group->firstChild(); r; r = r->nextSibling()) {
            const auto *reg = static_cast<const XMLElement *>(r);
            const QString name = QString::fromUtf8(reg->attribute("name"));
            const QString start = QString::fromUtf8(reg->attribute("start"));
            QSet<QString> fieldNames;
            for (const XMLNode *f = reg->firstChild(); f; f = f->nextSibling()) {
                const auto *field = static_cast<const XMLElement *>(f);
                const QString fieldName = QString::fromUtf8(field->attribute("name"));
                QVERIFY2(!fieldNames.contains(fieldName), qPrintable(name + ' ' + fieldName));
                fieldNames.insert(fieldName);
                const int fieldStart = QByteArray(field->attribute("start")).toInt();
                const int fieldSize = QByteArray(field->attribute("size")).toInt();
                QVERIFY2(fieldStart >= 0, qPrintable(name + ' ' + fieldName));
                // With zero priority bits a field in byte 3 starts at 24 + 8 - 0 = 32, just past
                // the register, and is accepted only with width 0. Zero-width fields in lower
                // bytes start at 8, 16 or 24 and pass the ordinary range check.
                if (fieldStart == 32)
                    QCOMPARE(fieldSize, 0);
                else
                    QVERIFY2(fieldSize >= 0 && fieldStart + fieldSize <= 32, qPrintable(name + ' ' + fieldName));
            }
            if (!nsGroup)
                secureStarts.insert(groupName + '/' + name, start);
            else
                nonSecureStarts.append({groupName.chopped(3) + '/' + name, start});
        }
    }
    // Keeps the checks from passing on an almost empty tree. The smallest case is core 0, with
    // NVIC, SysTick, SCB and MPU in two views, which makes eight.
    QVERIFY(groups >= 8);
    const bool m0 = kind == 0;
    for (const auto &[key, start] : nonSecureStarts) {
        const QString name = key.section('/', 1);
        // A register without the suffix must be one of the fixed ones, or SHCSR or DFSR on core 0.
        // Its start is compared as text, so even the case of the hex digits has to agree.
        if (!name.endsWith("_NS")) {
            const bool allowed = fixedTexts.contains(name) || (m0 && (name == "SHCSR" || name == "DFSR"));
            QVERIFY2(allowed, qPrintable(key));
            QCOMPARE(start, secureStarts.value(key));
            continue;
        }
        // Dropping three characters turns "NVIC/NVIC_ISER0_NS" into the secure key
        // "NVIC/NVIC_ISER0". The addresses are then compared as numbers: 0xE000E100 + 0x20000 =
        // 0xE002E100.
        const QString secureKey = key.chopped(3);
        QVERIFY2(secureStarts.contains(secureKey), qPrintable(key));
        bool ok1 = false, ok2 = false;
        const quint32 secure = secureStarts.value(secureKey).mid(2).toUInt(&ok1, 16);
        const quint32 alias = start.mid(2).toUInt(&ok2, 16);
        QVERIFY(ok1 && ok2);
        QCOMPARE(alias, secure + 0x20000u);
    }
}

// The macro supplies main() with a core application and no GUI. The moc output is included below
// because a Q_OBJECT class defined in a source file needs it in the same translation unit.
QTEST_GUILESS_MAIN(TestCorePeripherals)
#include "tst_coreperipherals.moc"

// MMU address translation over a fake target: physical memory is a byte
// array holding first- and second-level tables built here by hand, CP15 is
// an array of registers, and every descriptor read, transfer and CP15 write
// is counted; reads can be made to fail at chosen physical addresses.

#include "projectsystems/arm/armmemoryaccess.h"
#include "projectsystems/arm/armmmu.h"

#include <QTest>

#include <array>
#include <cstring>
#include <set>

namespace {

// Physical layout of the fake: the first-level table at 16 KB, a coarse
// table at 32 KB, a fine table at 36 KB, pages from 64 KB.
constexpr quint32 tableBase = 0x4000;
// The first-level table holds 4096 words, so it fills 0x4000 to 0x7FFF and ends exactly where this
// one starts. A coarse table takes 1 KB (256 words) and a fine table 4 KB (1024 words), so the
// three never overlap.
constexpr quint32 coarseTable = 0x8000;
constexpr quint32 fineTable = 0x9000;
// Exclusive bound. A transfer that starts from tableBase up to here counts as a table access, so
// test pages must lie outside that range or their transfers would go unrecorded.
constexpr quint32 tablesEnd = 0xC000;
// Transfers that run past this size fail. Sections at 0x00300000 or 0x00700000 lie beyond it,
// which is fine as long as a test only translates through them.
constexpr quint32 memorySize = 0x40000;

// One recorded data transfer. The count is in units, not bytes: three halfwords are unit 2, count
// 3.
struct Transfer
{
    int unit;
    bool read;
    quint32 address;
    quint32 count;
    // QCOMPARE on lists of transfers needs this operator.
    bool operator==(const Transfer &other) const
    {
        return unit == other.unit && read == other.read && address == other.address && count == other.count;
    }
};

// QTest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// Transfer. QTest frees the result with delete[], which is why it comes from qstrdup. {2, true,
// 0x20FFE, 1} prints as "2 read 0x20ffe x1".
char *toString(const Transfer &t)
{
    return qstrdup(QStringLiteral("%1 %2 0x%3 x%4")
                       .arg(t.unit)
                       .arg(t.read ? "read" : "write")
                       .arg(t.address, 0, 16)
                       .arg(t.count)
                       .toLatin1()
                       .constData());
}

// Stands in for the hardware behind the MMU code. Tests write descriptors and registers directly,
// run an mmu function, then read the counters and lists. Nothing resets them, so a test that makes
// two calls sees the sums of both.
class FakeTarget : public ARMMemoryAccess
{
public:
    explicit FakeTarget(ARMCoreType core)
        : ARMMemoryAccess(core)
        , memory(memorySize, '\0')
    {
        cp15[2] = tableBase | 0x1F; // low bits the walk must clear
    }

    // Starts as zeros. A zero descriptor has type 0, which faults, so an address is unmapped until
    // a test writes entries for it.
    QByteArray memory;
    // Indexed by CRn. The tests use 1 for control (bit 0 turns the MMU on, bit 1 the alignment
    // check), 2 for the table base, 5 for the fault status and 6 for the fault address.
    std::array<quint32, 16> cp15{};
    // Byte addresses. A transfer that covers one of them fails as a whole, whether it is a
    // descriptor read or a data transfer.
    std::set<quint32> failingAddresses;
    int cp15Reads = 0;
    int cp15Writes = 0;
    int descriptorReads = 0;
    // CP15 accesses in which opcode1, CRm or opcode2 was not 0. The registers are looked up by CRn
    // alone, so a wrong selector would otherwise go unnoticed.
    int badSelectors = 0;
    QList<Transfer> dataTransfers; // transfers outside the tables
    QList<std::pair<quint32, quint64>> operations;

    // Stores in host byte order, which matches the plain copy in transfer(). There is no bounds
    // check, so the address must be at most memorySize - 4.
    void setWord(quint32 address, quint32 value) { std::memcpy(memory.data() + address, &value, 4); }
    // One entry per megabyte: 0x12345678 has index 0x123, so its descriptor goes to 0x4000 + 0x48C
    // = 0x448C.
    void firstLevel(quint32 virtualAddress, quint32 descriptor)
    {
        setWord(tableBase + 4 * (virtualAddress >> 20), descriptor);
    }
    // One entry per 4 KB, chosen by address bits 12 to 19: 0x12345678 has index 0x45 and its entry
    // is at 0x8114. There is a single coarse table, so addresses in different megabytes share its
    // entries.
    void coarse(quint32 virtualAddress, quint32 descriptor)
    {
        setWord(coarseTable + 4 * ((virtualAddress >> 12) & 0xFF), descriptor);
    }
    // One entry per 1 KB, chosen by address bits 10 to 19: 0x00F21C10 has index 0x87 and its entry
    // is at 0x921C.
    void fine(quint32 virtualAddress, quint32 descriptor)
    {
        setWord(fineTable + 4 * ((virtualAddress >> 10) & 0x3FF), descriptor);
    }

    quint32 readCP15Register(int crn, int opcode1, int crm, int opcode2) override
    {
        ++cp15Reads;
        countSelectors(opcode1, crm, opcode2);
        return cp15.at(std::size_t(crn));
    }
    void writeCP15Register(int crn, int opcode1, int crm, int opcode2, quint32 value) override
    {
        ++cp15Writes;
        countSelectors(opcode1, crm, opcode2);
        cp15.at(std::size_t(crn)) = value;
    }
    // Uses only the low half of the argument, while physicalOperationB uses only the high half. A
    // swapped call or an argument cut to 32 bits therefore changes a result.
    quint32 physicalOperationA(quint32 address, quint64 argument) override
    {
        operations.append({address, argument});
        return address ^ quint32(argument);
    }
    quint32 physicalOperationB(quint32 address, quint64 argument) override
    {
        operations.append({address, argument});
        return address + quint32(argument >> 32);
    }
    bool transfer8(bool read, quint32 address, quint32 count, void *buffer) override
    {
        return transfer(1, read, address, count, buffer);
    }
    bool transfer16(bool read, quint32 address, quint32 count, void *buffer) override
    {
        return transfer(2, read, address, count, buffer);
    }
    bool transfer32(bool read, quint32 address, quint32 count, void *buffer) override
    {
        return transfer(4, read, address, count, buffer);
    }

private:
    // Adds one per access, however many of the three selectors are wrong.
    void countSelectors(int opcode1, int crm, int opcode2)
    {
        if (opcode1 || crm || opcode2)
            ++badSelectors;
    }

    // Shared by the three unit sizes. It records first, then checks, then copies, so a failing
    // transfer is still counted or listed but moves no byte.
    bool transfer(int unit, bool read, quint32 address, quint32 count, void *buffer)
    {
        // The start address alone decides between table and data. Only a single 32-bit read counts
        // as a descriptor read; other accesses to the table range leave no trace in the counters.
        if (address >= tableBase && address < tablesEnd) {
            if (unit == 4 && read && count == 1)
                ++descriptorReads;
        } else {
            dataTransfers.append({unit, read, address, count});
        }
        // Computed in 64 bits: 0x40000000 words would wrap to 0 bytes in 32 bits and pass the size
        // check below.
        const quint64 bytes = quint64(count) * quint64(unit);
        if (quint64(address) + bytes > memorySize)
            return false;
        for (quint32 failing : failingAddresses) {
            if (failing >= address && failing < address + bytes)
                return false;
        }
        if (read)
            std::memcpy(buffer, memory.constData() + address, bytes);
        else
            std::memcpy(memory.data() + address, buffer, bytes);
        return true;
    }
};

// Result of one translation. toEnd is the number of bytes from the physical address to the end of
// its page or section, the addressed byte included.
struct Translation
{
    bool ok = false;
    quint32 physical = 0;
    quint32 toEnd = 0;
};

Translation translate(FakeTarget &target, int accessSize, quint32 virtualAddress)
{
    Translation t;
    t.ok = mmuTranslate(&target, accessSize, virtualAddress, &t.physical, &t.toEnd);
    return t;
}

} // namespace

// QTest runs a slot once per row of its _data function, or once if it has none. The slots build
// their own FakeTarget, so counters and registers start fresh for each row.
class tst_ARMMMU : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void untranslated_data();
    void untranslated();
    void pages_data();
    void pages();
    void faults_data();
    void faults();
    void faultStatusIsCutToItsFields();
    void alignmentCheck_data();
    void alignmentCheck();
    void transferAcrossPageEnd();
    void writeAcrossPageEnd();
    void failureOnSecondPageKeepsFirst_data();
    void failureOnSecondPageKeepsFirst();
    void countZeroTouchesNothing();
    void straddlingUnitEnds_data();
    void straddlingUnitEnds();
    void physicalOperations();
    void wholeRunWithoutMMU();
};

void tst_ARMMMU::untranslated_data()
{
    QTest::addColumn<int>("core");
    QTest::addColumn<quint32>("control");
    // Control value 3 sets both the MMU and the alignment bit, yet a core without an MMU must
    // ignore them.
    QTest::newRow("Cortex-M3, MMU bit set") << int(CortexM3) << quint32(3);
    QTest::newRow("Cortex-R5, MMU bit set") << int(CortexR5) << quint32(1);
    // This core has an MMU, but bit 0 is clear. Bit 1 is set, so the misaligned word address in
    // the test would fault if the alignment check ran without the MMU.
    QTest::newRow("ARM926EJ-S, MMU off") << int(ARM926EJ_S) << quint32(2);
    QTest::newRow("XScale, MMU off") << int(XScale) << quint32(0);
    QTest::newRow("no core") << int(ARMCoreUnknown) << quint32(1);
}

void tst_ARMMMU::untranslated()
{
    QFETCH(int, core);
    QFETCH(quint32, control);
    FakeTarget target{ARMCoreType(core)};
    target.cp15[1] = control;
    // Even an alignment check that is on does not apply.
    const Translation t = translate(target, 4, 0x12345672);
    QVERIFY(t.ok);
    QCOMPARE(t.physical, 0x12345672u);
    // The limit is the largest 32-bit value, not the real distance to the end of the address
    // space, which would be 0xEDCBA98E here. It lets a run of any length go out in one piece.
    QCOMPARE(t.toEnd, 0xFFFFFFFFu);
    QCOMPARE(target.descriptorReads, 0);
    QCOMPARE(target.cp15Writes, 0);
}

void tst_ARMMMU::pages_data()
{
    QTest::addColumn<int>("core");
    QTest::addColumn<quint32>("firstLevel");
    QTest::addColumn<quint32>("secondLevel"); // 0: no second level
    QTest::addColumn<quint32>("virtualAddress");
    QTest::addColumn<quint32>("physical");
    QTest::addColumn<quint32>("toEnd");

    // Domain number in bits 5 to 8, giving 0xA0. The rows that use it show that these bits do not
    // leak into the second-level table address.
    const quint32 domain5 = 5u << 5;
    // The top 12 bits come from the descriptor and the low 20 from the address. 0xC00 lies below
    // the section base and must be dropped. The rest of the section is 0xBA988 bytes.
    QTest::newRow("XScale section") << int(XScale) << (0x00300000u | 0xC00 | 2) << 0u << 0x12345678u
                                    << 0x00345678u << (0x100000u - 0x45678u);
    QTest::newRow("section at the start") << int(ARM920T) << (0xFFF00000u | 2) << 0u << 0x00000000u
                                          << 0xFFF00000u << 0x100000u;
    // A large page is 64 KB, so the low 16 address bits, 0xABCD, are the offset and 0x5433 bytes
    // remain.
    QTest::newRow("coarse, large page") << int(ARM926EJ_S) << (coarseTable | domain5 | 1) << (0x00030000u | 1)
                                        << 0x1234ABCDu << 0x0003ABCDu << (0x10000u - 0xABCDu);
    // The 0xFF0 bits of the descriptor must not reach the physical address; only 0x00021000 and
    // the offset 0x678 do.
    QTest::newRow("coarse, small page") << int(ARM926EJ_S) << (coarseTable | domain5 | 1) << (0x00021000u | 0xFF0 | 2)
                                        << 0x12345678u << 0x00021678u << (0x1000u - 0x678u);
    // The coarse entry is still picked by 4 KB, but the page is 1 KB. Of 0x7FF only 0x3FF is
    // offset, so the result is 0x000217FF, the last byte of the page.
    QTest::newRow("coarse, type 3 is a tiny page") << int(ARM926EJ_S) << (coarseTable | 1) << (0x00021400u | 3)
                                                   << 0x123457FFu << 0x000217FFu << 1u;
    QTest::newRow("fine, large page") << int(ARM920T) << (fineTable | domain5 | 3) << (0x00030000u | 1)
                                      << 0x00F2FFFEu << 0x0003FFFEu << 2u;
    QTest::newRow("fine, small page") << int(ARM920T) << (fineTable | 3) << (0x00022000u | 2) << 0x00F21004u
                                      << 0x00022004u << (0x1000u - 4u);
    QTest::newRow("fine, tiny page") << int(ARM920T) << (fineTable | 3) << (0x00021C00u | 3) << 0x00F21C10u
                                     << 0x00021C10u << (0x400u - 0x10u);
    // At the first byte of a page toEnd is the full page size, not 0.
    QTest::newRow("Cortex-A9 small page") << int(CortexA9) << (coarseTable | 1) << (0x00022000u | 2) << 0x00F21000u
                                          << 0x00022000u << 0x1000u;
}

void tst_ARMMMU::pages()
{
    QFETCH(int, core);
    QFETCH(quint32, firstLevel);
    QFETCH(quint32, secondLevel);
    QFETCH(quint32, virtualAddress);
    QFETCH(quint32, physical);
    QFETCH(quint32, toEnd);
    FakeTarget target{ARMCoreType(core)};
    target.cp15[1] = 1;
    target.firstLevel(virtualAddress, firstLevel);
    // The low two bits of the first-level descriptor choose the table: 1 is coarse, 3 is fine.
    // Type 2 is a section and has no second level to write.
    if ((firstLevel & 3) == 1)
        target.coarse(virtualAddress, secondLevel);
    else if ((firstLevel & 3) == 3)
        target.fine(virtualAddress, secondLevel);
    const Translation t = translate(target, 1, virtualAddress);
    QVERIFY(t.ok);
    QCOMPARE(t.physical, physical);
    QCOMPARE(t.toEnd, toEnd);
    // A zero secondLevel marks a section row, so rows that use a second-level table need a nonzero
    // descriptor here.
    QCOMPARE(target.descriptorReads, secondLevel ? 2 : 1);
    // A translation that succeeds must leave the fault registers alone.
    QCOMPARE(target.cp15Writes, 0);
    QCOMPARE(target.badSelectors, 0);
}

void tst_ARMMMU::faults_data()
{
    QTest::addColumn<quint32>("firstLevel");
    QTest::addColumn<quint32>("secondLevel");
    QTest::addColumn<quint32>("failingAddress"); // 0: none
    QTest::addColumn<quint32>("status");
    QTest::addColumn<int>("descriptorReads");

    const quint32 va = 0x00F21234;
    // For this address the entries lie at 0x403C (first level), 0x8084 (coarse) and 0x9210 (fine).
    const quint32 firstEntry = tableBase + 4 * (va >> 20);
    const quint32 coarseEntry = coarseTable + 4 * ((va >> 12) & 0xFF);
    const quint32 fineEntry = fineTable + 4 * ((va >> 10) & 0x3FF);
    // Bits 5 to 8 of this descriptor are all set, yet the expected status is plain 5: a
    // first-level fault reports domain 0.
    QTest::newRow("first level type 0") << (0x00300000u | 0xDE0) << 0u << 0u << 5u << 1;
    // The status byte holds the domain in its high four bits and the fault code in the low four:
    // domain 3 with code 7 gives 0x37. The second-level entry has its upper bits set, but its type
    // is still 0.
    QTest::newRow("coarse, domain 3, second level type 0") << (coarseTable | (3u << 5) | 1) << 0xFFFFF000u << 0u
                                                           << 0x37u << 2;
    QTest::newRow("fine, domain 15, second level type 0") << (fineTable | (15u << 5) | 3) << 0u << 0u << 0xF7u << 2;
    // The descriptor itself would map a section; the fault comes only from the failed read. That
    // read is counted before it fails, hence 1.
    QTest::newRow("external abort, first level") << (0x00300000u | 2) << 0u << firstEntry << 12u << 1;
    // The first level names domain 3, but the expected status is 14 with no domain, unlike the
    // translation faults above.
    QTest::newRow("external abort, coarse level") << (coarseTable | (3u << 5) | 1) << 2u << coarseEntry << 14u << 2;
    QTest::newRow("external abort, fine level") << (fineTable | (3u << 5) | 3) << 2u << fineEntry << 14u << 2;
}

void tst_ARMMMU::faults()
{
    QFETCH(quint32, firstLevel);
    QFETCH(quint32, secondLevel);
    QFETCH(quint32, failingAddress);
    QFETCH(quint32, status);
    QFETCH(int, descriptorReads);
    const quint32 va = 0x00F21234;
    FakeTarget target{ARM926EJ_S};
    target.cp15[1] = 1;
    target.firstLevel(va, firstLevel);
    // Both tables receive the entry. Only the one selected by the first-level type is walked, and
    // for a first-level fault neither is.
    target.coarse(va, secondLevel);
    target.fine(va, secondLevel);
    if (failingAddress)
        target.failingAddresses.insert(failingAddress);
    QVERIFY(!translate(target, 4, va).ok);
    QCOMPARE(target.cp15[5], status);
    QCOMPARE(target.cp15[6], va);
    // One write for the status and one for the address, so a fault must be reported exactly once.
    QCOMPARE(target.cp15Writes, 2);
    QCOMPARE(target.descriptorReads, descriptorReads);
    QCOMPARE(target.badSelectors, 0);
}

void tst_ARMMMU::faultStatusIsCutToItsFields()
{
    FakeTarget target{ARM926EJ_S};
    // Both values exceed four bits. 0x1F is cut to the domain 0xF and 0x25 to the code 5, giving
    // 0xF5; uncut they would combine to 0x1F5.
    mmuReportFault(&target, 0x1F, 0x25, 0xCAFE0000);
    QCOMPARE(target.cp15[5], 0xF5u);
    QCOMPARE(target.cp15[6], 0xCAFE0000u);
}

void tst_ARMMMU::alignmentCheck_data()
{
    QTest::addColumn<quint32>("control");
    QTest::addColumn<int>("accessSize");
    QTest::addColumn<quint32>("virtualAddress");
    QTest::addColumn<bool>("ok");

    QTest::newRow("word at ...2") << 3u << 4 << 0x00100002u << false;
    QTest::newRow("word at ...1") << 3u << 4 << 0x00100001u << false;
    QTest::newRow("word aligned") << 3u << 4 << 0x00100004u << true;
    QTest::newRow("halfword at ...1") << 3u << 2 << 0x00100001u << false;
    QTest::newRow("halfword at ...2") << 3u << 2 << 0x00100002u << true;
    QTest::newRow("byte at ...3") << 3u << 1 << 0x00100003u << true;
    // Access size 0 asks for no alignment check; physicalOperations() relies on the same rule.
    QTest::newRow("size 0 at ...3") << 3u << 0 << 0x00100003u << true;
    QTest::newRow("check off, word at ...2") << 1u << 4 << 0x00100002u << true;
}

void tst_ARMMMU::alignmentCheck()
{
    QFETCH(quint32, control);
    QFETCH(int, accessSize);
    QFETCH(quint32, virtualAddress);
    QFETCH(bool, ok);
    FakeTarget target{ARM926EJ_S};
    target.cp15[1] = control;
    target.firstLevel(virtualAddress, 0x00000000u | 2); // the section at physical 0
    const Translation t = translate(target, accessSize, virtualAddress);
    QCOMPARE(t.ok, ok);
    if (ok) {
        QCOMPARE(t.physical, virtualAddress & 0xFFFFFu);
        QCOMPARE(target.cp15Writes, 0);
    } else {
        // An alignment fault has code 1 and domain 0. It is raised before the walk, so no
        // descriptor has been read.
        QCOMPARE(target.cp15[5], 1u);
        QCOMPARE(target.cp15[6], virtualAddress);
        QCOMPARE(target.descriptorReads, 0);
    }

    // A byte transfer at the same address passes; a word transfer does not.
    FakeTarget transfers{ARM926EJ_S};
    transfers.cp15[1] = control;
    // The rows' addresses and 0x00120002 lie in the same megabyte, so this one section maps them
    // all, the last to physical 0x20002.
    transfers.firstLevel(virtualAddress, 0x00000000u | 2);
    transfers.memory[qsizetype(0x20003)] = 'x';
    char byte = 0;
    QVERIFY(mmuTransfer8(&transfers, true, 0x00120003, 1, &byte));
    QCOMPARE(byte, 'x');
    quint32 word = 0;
    // Bit 1 of the control value decides: 3 makes the misaligned word fail, 1 lets it through.
    QCOMPARE(mmuTransfer32(&transfers, true, 0x00120002, 1, &word), !(control & 2));
}

// Three 16-bit units from two bytes before a 4 KB page end: one unit in the
// first page, two in the next, each page translated on its own.
void tst_ARMMMU::transferAcrossPageEnd()
{
    FakeTarget target{ARM926EJ_S};
    target.cp15[1] = 1;
    target.firstLevel(0x00401000, coarseTable | 1);
    // The second page lies lower in physical memory than the first, so running on past 0x20FFF
    // instead of translating again would fetch the wrong bytes.
    target.coarse(0x00401000, 0x00020000u | 2);
    target.coarse(0x00402000, 0x00013000u | 2);
    target.memory.replace(0x20FFE, 2, "ab");
    target.memory.replace(0x13000, 4, "cdef");
    // Six data bytes and a final zero, which the QByteArray constructor below needs to find the
    // end.
    char buffer[7] = {};
    QVERIFY(mmuTransfer16(&target, true, 0x00401FFE, 3, buffer));
    QCOMPARE(QByteArray(buffer), QByteArray("abcdef"));
    QCOMPARE(target.dataTransfers, (QList<Transfer>{{2, true, 0x20FFE, 1}, {2, true, 0x13000, 2}}));
    // Two pages with two levels each.
    QCOMPARE(target.descriptorReads, 4);
}

void tst_ARMMMU::writeAcrossPageEnd()
{
    FakeTarget target{ARM920T};
    target.cp15[1] = 3;
    target.firstLevel(0x00401000, fineTable | 3);
    // Fine entries 7 and 8 map neighbouring 1 KB blocks, 0x00401C00 and 0x00402000, to separate
    // physical pages.
    target.fine(0x00401C00, 0x00021000u | 3); // tiny pages
    target.fine(0x00402000, 0x00030000u | 3);
    char words[] = "01234567";
    // Eight bytes remain in the page, exactly two words, so one transfer suffices and the second
    // page is not touched.
    QVERIFY(mmuTransfer32(&target, false, 0x00401FF8, 2, words));
    QCOMPARE(target.memory.mid(0x213F8, 8), QByteArray("01234567"));
    QCOMPARE(target.dataTransfers, (QList<Transfer>{{4, false, 0x213F8, 2}}));

    QVERIFY(mmuTransfer32(&target, false, 0x00401FFC, 2, words));
    // The first write left "4567" here, so "0123" proves that the second one arrived.
    QCOMPARE(target.memory.mid(0x213FC, 4), QByteArray("0123"));
    QCOMPARE(target.memory.mid(0x30000, 4), QByteArray("4567"));
    QCOMPARE(target.dataTransfers.mid(1),
             (QList<Transfer>{{4, false, 0x213FC, 1}, {4, false, 0x30000, 1}}));
}

void tst_ARMMMU::failureOnSecondPageKeepsFirst_data()
{
    QTest::addColumn<bool>("translationFails");
    QTest::newRow("second page unmapped") << true;
    QTest::newRow("second page's transfer fails") << false;
}

void tst_ARMMMU::failureOnSecondPageKeepsFirst()
{
    QFETCH(bool, translationFails);
    FakeTarget target{ARM926EJ_S};
    target.cp15[1] = 1;
    target.firstLevel(0x00401000, coarseTable | (2u << 5) | 1);
    target.coarse(0x00401000, 0x00020000u | 2);
    target.coarse(0x00402000, translationFails ? 0u : (0x00013000u | 2));
    // Two of the four bytes fall in the second page, at 0x13000 and 0x13001. Failing the latter
    // fails that whole piece, so 0x13000 stays zero too.
    if (!translationFails)
        target.failingAddresses.insert(0x13001);
    char bytes[] = "wxyz";
    QVERIFY(!mmuTransfer8(&target, false, 0x00401FFE, 4, bytes));
    // The part written before the failure stays; nothing is rolled back.
    QCOMPARE(target.memory.mid(0x20FFE, 2), QByteArray("wx"));
    QCOMPARE(target.memory.mid(0x13000, 2), QByteArray(2, '\0'));
    if (translationFails) {
        // Domain 2 with code 7. The reported address is the start of the second page, where
        // translation failed, not the 0x00401FFE the caller passed.
        QCOMPARE(target.cp15[5], 0x27u);
        QCOMPARE(target.cp15[6], 0x00402000u);
        QCOMPARE(target.dataTransfers.size(), 1);
    } else {
        // A failing data transfer only returns false; the fault registers belong to translation.
        // Two transfers are listed because the failed one was also attempted.
        QCOMPARE(target.cp15Writes, 0);
        QCOMPARE(target.dataTransfers.size(), 2);
    }
}

void tst_ARMMMU::countZeroTouchesNothing()
{
    FakeTarget target{ARM926EJ_S};
    target.cp15[1] = 3;
    // The address is misaligned and unmapped and the buffer is null, so success shows that a zero
    // count returns before any of them matters.
    for (auto transfer : {mmuTransfer8, mmuTransfer16, mmuTransfer32})
        QVERIFY(transfer(&target, true, 0x00401FFF, 0, nullptr));
    QCOMPARE(target.cp15Reads, 0);
    QCOMPARE(target.descriptorReads, 0);
    QCOMPARE(target.dataTransfers.size(), 0);
}

void tst_ARMMMU::straddlingUnitEnds_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<quint32>("virtualAddress");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<int>("dataTransfers");
    QTest::addColumn<int>("descriptorReads");
    // Two bytes remain and 2 / 4 is 0 whole units, so nothing moves.
    QTest::newRow("word, 2 bytes before the end") << 4 << 0x00401FFEu << 2u << 0 << 2;
    QTest::newRow("word, 3 bytes before the end") << 4 << 0x00401FFDu << 1u << 0 << 2;
    QTest::newRow("halfword, 1 byte before the end") << 2 << 0x00401FFFu << 1u << 0 << 2;
    // A whole unit first, then the one that would straddle, after one more
    // translation of the same page.
    QTest::newRow("word, 6 bytes before the end") << 4 << 0x00401FFAu << 3u << 1 << 4;
}

// With the alignment check off a unit may start so close to a page end that
// it does not fit: the transfer ends after one translation of that page,
// without moving any part of the unit and without a fault.
void tst_ARMMMU::straddlingUnitEnds()
{
    QFETCH(int, unit);
    QFETCH(quint32, virtualAddress);
    QFETCH(quint32, count);
    QFETCH(int, dataTransfers);
    QFETCH(int, descriptorReads);
    FakeTarget target{ARM926EJ_S};
    target.cp15[1] = 1;
    target.firstLevel(0x00401000, coarseTable | 1);
    target.coarse(0x00401000, 0x00020000u | 2);
    // The next page is mapped, so a missing page cannot be the cause of the failure.
    target.coarse(0x00402000, 0x00013000u | 2);
    std::array<char, 16> buffer{};
    const auto transfer = unit == 4 ? mmuTransfer32 : mmuTransfer16;
    QVERIFY(!transfer(&target, true, virtualAddress, count, buffer.data()));
    QCOMPARE(target.descriptorReads, descriptorReads);
    QCOMPARE(target.cp15Writes, 0);
    QCOMPARE(target.dataTransfers.size(), dataTransfers);
}

void tst_ARMMMU::physicalOperations()
{
    FakeTarget target{ARM926EJ_S};
    target.cp15[1] = 3;
    target.firstLevel(0x00500000, 0x00700000u | 2);
    // High half 5, low half 3: operation A gives 0x00712343 ^ 3 = 0x00712340, operation B
    // 0x00712343 + 5 = 0x00712348.
    const quint64 argument = 0x0000000500000003ull;
    QCOMPARE(mmuPhysicalOperationA(&target, 0x00512343, argument), 0x00712343u ^ 3u);
    QCOMPARE(mmuPhysicalOperationB(&target, 0x00512343, argument), 0x00712343u + 5u);
    QCOMPARE(target.operations, (QList<std::pair<quint32, quint64>>{{0x00712343, argument}, {0x00712343, argument}}));
    // No alignment check (access size 0); a failed translation answers 0.
    QCOMPARE(mmuPhysicalOperationA(&target, 0x00612343, argument), 0u);
    QCOMPARE(mmuPhysicalOperationB(&target, 0x00612343, argument), 0u);
    // The failed translations never reached the target's operations, so the two earlier entries
    // are still the only ones.
    QCOMPARE(target.operations.size(), 2);
    QCOMPARE(target.cp15[5], 5u);
}

// With the MMU off a whole run goes in one transfer, however long.
void tst_ARMMMU::wholeRunWithoutMMU()
{
    FakeTarget target{ARM926EJ_S};
    // 0x1800 halfwords are 0x3000 bytes. The run crosses 4 KB boundaries at 0x11000, 0x12000 and
    // 0x13000 and must still not be split.
    std::array<char, 0x3000> buffer{};
    QVERIFY(mmuTransfer16(&target, true, 0x10FFE, 0x1800, buffer.data()));
    QCOMPARE(target.dataTransfers, (QList<Transfer>{{2, true, 0x10FFE, 0x1800}}));
}

QTEST_APPLESS_MAIN(tst_ARMMMU)
#include "tst_armmmu.moc"

// The value classes of the object-file view and their text forms.
#include "objectfile/objectfileinterface.h"

#include <QTest>

namespace {
// Prints addresses with 16 digits, as an implementer for 64-bit targets may.
class WideSymbol : public SymbolInformation
{
public:
    using SymbolInformation::SymbolInformation;
    QString formatAddress(std::uint64_t address) const override
    {
        return QString::asprintf("0x%016llx", static_cast<unsigned long long>(address));
    }
};

SymbolInformation symbol(std::int32_t kind, std::uint64_t start, std::uint32_t size, std::int32_t stack = -1)
{
    return SymbolInformation(kind, QStringLiteral("s"), start, size, QStringLiteral("int"), QStringLiteral(".text"),
                             QStringLiteral("a.c"), 12, true, stack);
}
} // namespace

class TestObjectFileInterface : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void stackUsageText_data();
    void stackUsageText();
    void ordering();
    void fields();
    void overriddenAddressFormat();
    void segmentsAndSections();
};

void TestObjectFileInterface::texts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint32>("size");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<QString>("rangeText");
    QTest::newRow("code, size 0") << int(SymbolKindCode) << quint64(0x8000) << 0u << "" << "" << "0x00008000";
    QTest::newRow("data, size 0") << int(SymbolKindData) << quint64(0x8000) << 0u << "" << "" << "0x00008000";
    QTest::newRow("section, size 0") << int(SymbolKindSection) << quint64(0x8000) << 0u << "" << "" << "";
    QTest::newRow("indirect, size 0") << int(SymbolKindIndirect) << quint64(0x8000) << 0u << "" << "" << "";
    QTest::newRow("code, size 16") << int(SymbolKindCode) << quint64(0x8000) << 16u << "16" << "0x0000800f"
                                   << "0x00008000-0x0000800f";
    QTest::newRow("section, size 16") << int(SymbolKindSection) << quint64(0x20000000) << 16u << "16" << "0x2000000f"
                                      << "0x20000000-0x2000000f";
    QTest::newRow("indirect, size 16") << int(SymbolKindIndirect) << quint64(0x8000) << 16u << "16" << "0x0000800f"
                                       << "";
    QTest::newRow("megabyte") << int(SymbolKindData) << quint64(0) << 1048576u << "1,048,576" << "0x000fffff"
                              << "0x00000000-0x000fffff";
    QTest::newRow("thousand") << int(SymbolKindData) << quint64(0x100) << 1000u << "1,000" << "0x000004e7"
                              << "0x00000100-0x000004e7";
}

void TestObjectFileInterface::texts()
{
    QFETCH(int, kind);
    QFETCH(quint64, start);
    QFETCH(quint32, size);
    QFETCH(QString, sizeText);
    QFETCH(QString, endText);
    QFETCH(QString, rangeText);
    const SymbolInformation s = symbol(kind, start, size);
    QCOMPARE(s.sizeText(), sizeText);
    QCOMPARE(s.endText(), endText);
    QCOMPARE(s.rangeText(), rangeText);
    QCOMPARE(s.startText(), QString::asprintf("0x%08llx", static_cast<unsigned long long>(start)));
    QCOMPARE(s.addressText(), s.startText());
    if (size)
        QCOMPARE(quint64(s.getEnd()), start + size - 1);
}

void TestObjectFileInterface::stackUsageText_data()
{
    QTest::addColumn<int>("usage");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown") << -1 << "";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("999") << 999 << "999";
    QTest::newRow("1234") << 1234 << "1,234";
    QTest::newRow("1000005") << 1000005 << "1,000,005";
}

void TestObjectFileInterface::stackUsageText()
{
    QFETCH(int, usage);
    QFETCH(QString, text);
    QCOMPARE(symbol(SymbolKindCode, 0, 4, usage).stackUsageText(), text);
}

void TestObjectFileInterface::ordering()
{
    const SymbolInformation a = symbol(SymbolKindCode, 0x100, 4);
    const SymbolInformation b = symbol(SymbolKindData, 0x100, 64);
    const SymbolInformation c = symbol(SymbolKindCode, 0x80, 400);
    QVERIFY(a.equals(b));
    QVERIFY(!a.lessThan(b) && !b.lessThan(a));
    QVERIFY(c.lessThan(a));
    QVERIFY(!a.equals(c));
}

void TestObjectFileInterface::fields()
{
    const SymbolInformation s(SymbolKindData, QStringLiteral("counter"), 0x20000000, 4, QStringLiteral("int"),
                              QStringLiteral(".data"), QStringLiteral("main.c"), 7, false, -1);
    QCOMPARE(s.getName(), QStringLiteral("counter"));
    QCOMPARE(s.getKind(), std::int32_t(SymbolKindData));
    QCOMPARE(s.getTypeText(), QStringLiteral("int"));
    QCOMPARE(s.getSectionName(), QStringLiteral(".data"));
    QCOMPARE(s.getFileName(), QStringLiteral("main.c"));
    QCOMPARE(s.getLine(), 7);
    QVERIFY(!s.getIsLocal());
    QCOMPARE(s.getStackUsage(), -1);
    QVERIFY(!s.isCode() && !s.isReadOnlyData() && !s.isReadWriteData());
}

void TestObjectFileInterface::overriddenAddressFormat()
{
    const WideSymbol s(SymbolKindCode, QStringLiteral("f"), 0x400000, 16, QString(), QString(), QString(), 0, false, -1);
    QCOMPARE(s.rangeText(), QStringLiteral("0x0000000000400000-0x000000000040000f"));
    QCOMPARE(s.startText(), QStringLiteral("0x0000000000400000"));
}

void TestObjectFileInterface::segmentsAndSections()
{
    const SegmentInformation segment(QStringLiteral("FLASH"), QString(), 0x8000000, 0x100000, 0x2000);
    QCOMPARE(segment.getName(), QStringLiteral("FLASH"));
    QCOMPARE(segment.getStart(), std::uint64_t(0x8000000));
    QCOMPARE(segment.getSize(), 0x100000);
    QCOMPARE(segment.getUsed(), 0x2000);
    const SectionInformation section(QStringLiteral(".data"), QString(), 0x20000000, 64, true);
    QCOMPARE(section.getName(), QStringLiteral(".data"));
    QCOMPARE(section.getAddress(), std::uint64_t(0x20000000));
    QCOMPARE(section.getSize(), 64);
    QVERIFY(section.getIsData());
    QVERIFY(section.getInfo().isEmpty());
}

QTEST_GUILESS_MAIN(TestObjectFileInterface)
#include "tst_objectfileinterface.moc"

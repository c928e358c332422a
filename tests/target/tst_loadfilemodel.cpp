// The load-file model: section lists, contiguous images, and lists of load
// files sorted and checked for overlaps.

#include "support/hexception.h"
#include "target/loadfile.h"

#include <QTest>

#include <vector>

namespace {

struct GivenSection
{
    std::uint64_t address;
    QByteArray bytes;
};

// A load file over sections given by the test; the bytes live in the file.
class FakeLoadFile : public StandardLoadFile
{
public:
    explicit FakeLoadFile(std::vector<GivenSection> givenSections) : m_given(std::move(givenSections)) {}

    bool hasAddresses() const override { return true; }
    void setLoadAddress(std::uint64_t) override {}
    int reads = 0;
    bool failRead = false;

protected:
    bool readSections() override
    {
        ++reads;
        if (failRead)
            return false;
        for (const GivenSection &given : m_given)
            sectionList().add(std::make_unique<StandardLoadFileSection>(
                QByteArray("s"), given.address, static_cast<std::uint32_t>(given.bytes.size()),
                reinterpret_cast<const std::uint8_t *>(given.bytes.constData())));
        return true;
    }

private:
    std::vector<GivenSection> m_given;
};

QByteArray bytesOf(const LoadFileSectionInterface &section)
{
    return QByteArray(reinterpret_cast<const char *>(section.data(false)), section.size());
}

} // namespace

Q_DECLARE_METATYPE(std::vector<GivenSection>)
Q_DECLARE_METATYPE(std::vector<std::vector<GivenSection>>)

class TestLoadFileModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findSection_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<quint64>("length");
        QTest::addColumn<int>("expected"); // index of the section, -1 for none

        // Sections: 0x100 (4 bytes), 0x104 (4 bytes), 0x200 (0 bytes).
        QTest::newRow("length 0 inside a section") << quint64(0x100) << quint64(0) << -1;
        QTest::newRow("first byte") << quint64(0x100) << quint64(1) << 0;
        QTest::newRow("whole first section") << quint64(0x100) << quint64(4) << 0;
        QTest::newRow("crossing into the next section") << quint64(0x102) << quint64(4) << -1;
        QTest::newRow("end of first is start of second") << quint64(0x104) << quint64(1) << 1;
        QTest::newRow("last byte of second") << quint64(0x107) << quint64(1) << 1;
        QTest::newRow("past the end") << quint64(0x108) << quint64(1) << -1;
        QTest::newRow("below every section") << quint64(0xFF) << quint64(1) << -1;
        QTest::newRow("empty section") << quint64(0x200) << quint64(1) << -1;
        QTest::newRow("length past the end of memory") << quint64(0x100) << quint64(UINT64_MAX) << -1;
    }

    void findSection()
    {
        QFETCH(quint64, address);
        QFETCH(quint64, length);
        QFETCH(int, expected);
        FakeLoadFile file({{0x100, "abcd"}, {0x104, "efgh"}, {0x200, ""}});
        LoadFileSections &sections = file.sections();
        LoadFileSectionInterface *found = sections.findSection(address, length);
        QCOMPARE(found, expected < 0 ? nullptr : &sections.at(expected));
    }

    void emptyList()
    {
        LoadFileSections sections;
        QCOMPARE(sections.firstAddress(), 0u);
        QCOMPARE(sections.totalSize(), 0u);
    }

    void totalSizeAndFirstAddress()
    {
        FakeLoadFile file({{0x300, "ab"}, {0x100, "cde"}});
        QCOMPARE(file.sections().totalSize(), 5u);
        QCOMPARE(file.sections().firstAddress(), quint64(0x300));
        file.sortSections();
        QCOMPARE(file.sections().firstAddress(), quint64(0x100));
    }

    void sectionsReadOnce()
    {
        FakeLoadFile file({{0x100, "ab"}});
        file.sections();
        file.sections();
        QCOMPARE(file.reads, 1);
        file.discardSections();
        QCOMPARE(file.sections().count(), 1);
        QCOMPARE(file.reads, 2);
    }

    void unreadableSections()
    {
        FakeLoadFile file({{0x100, "ab"}});
        file.failRead = true;
        try {
            file.sections();
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("cannot read sections from load file"));
        }
        file.failRead = false;
        QCOMPARE(file.sections().count(), 1); // tried again
    }

    void notLoadable()
    {
        FakeLoadFile file({{0x100, "ab"}});
        file.setLoadable(false);
        QCOMPARE(file.sections().count(), 0);
        QCOMPARE(file.reads, 0);
    }

    void copies()
    {
        FakeLoadFile file({{0x100, "ab"}});
        LoadFileSectionInterface &section = file.sections().at(0);
        const std::uint8_t *own = section.data(true);
        std::uint8_t *copy = section.copy();
        QVERIFY(copy != own);
        QCOMPARE(section.copy(), copy);
        copy[0] = 'X';
        QCOMPARE(section.data(true)[0], std::uint8_t('X'));
        QCOMPARE(section.data(false)[0], std::uint8_t('a'));
        file.releaseSectionCopies();
        QCOMPARE(section.data(true), own);
        QCOMPARE(section.copy()[0], std::uint8_t('a'));
    }

    void sectionsEqual_data()
    {
        QTest::addColumn<quint64>("addressB");
        QTest::addColumn<QByteArray>("bytesB");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << quint64(0x10) << QByteArray("abc") << true;
        QTest::newRow("other address") << quint64(0x11) << QByteArray("abc") << false;
        QTest::newRow("other size") << quint64(0x10) << QByteArray("ab") << false;
        QTest::newRow("other byte") << quint64(0x10) << QByteArray("abd") << false;
    }

    void sectionsEqual()
    {
        QFETCH(quint64, addressB);
        QFETCH(QByteArray, bytesB);
        QFETCH(bool, equal);
        const QByteArray a("abc");
        const StandardLoadFileSection x("x", 0x10, 3, reinterpret_cast<const std::uint8_t *>(a.constData()));
        const StandardLoadFileSection y("y", addressB, static_cast<std::uint32_t>(bytesB.size()),
                                        reinterpret_cast<const std::uint8_t *>(bytesB.constData()));
        QCOMPARE(::sectionsEqual(x, y), equal);
    }

    void sectionsEqualWithoutData()
    {
        const QByteArray a("abc");
        const StandardLoadFileSection withData("x", 0x10, 3, reinterpret_cast<const std::uint8_t *>(a.constData()));
        const StandardLoadFileSection noData("y", 0x10, 3, nullptr);
        const StandardLoadFileSection noData2("z", 0x10, 3, nullptr);
        QVERIFY(!::sectionsEqual(withData, noData));
        QVERIFY(!::sectionsEqual(noData, withData));
        QVERIFY(::sectionsEqual(noData, noData2));
    }

    void sectionBytesCounted()
    {
        loadFileSectionBytes = 0;
        {
            FakeLoadFile file({{0x100, "abcd"}, {0x200, "ef"}});
            file.sections();
            QCOMPARE(loadFileSectionBytes.load(), 6);
            ExpandingLoadFileSection growing("g", 0);
            growing.grow(100);
            QCOMPARE(loadFileSectionBytes.load(), 6); // expanding sections are not counted
            // 64 bits: sums past 2 GiB keep their value.
            const StandardLoadFileSection big("big", 0, 0xFFFFFFFFu, nullptr);
            const StandardLoadFileSection big2("big", 0, 0xFFFFFFFFu, nullptr);
            QCOMPARE(loadFileSectionBytes.load(), 6 + 2 * std::int64_t(0xFFFFFFFF));
        }
        loadFileSectionBytes = 0;
    }

    void expandingSection()
    {
        ExpandingLoadFileSection section("", 0x40);
        QCOMPARE(section.size(), 0u);
        std::uint8_t *first = section.grow(2);
        first[0] = 1;
        first[1] = 2;
        std::uint8_t *next = section.grow(1);
        next[0] = 3;
        QCOMPARE(section.size(), 3u);
        QCOMPARE(bytesOf(section), QByteArray("\x01\x02\x03", 3));
    }

    void makeContiguous_data()
    {
        QTest::addColumn<std::vector<GivenSection>>("givenSections");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("gap filled")
            << std::vector<GivenSection>{{0x100, "\x01\x02\x03\x04"}, {0x108, "\x05\x06"}} << quint64(0x100)
            << QByteArray("\x01\x02\x03\x04\xFF\xFF\xFF\xFF\x05\x06", 10);
        QTest::newRow("unsorted, later overwrites")
            << std::vector<GivenSection>{{0x104, "BB"}, {0x100, "AAAAA"}} << quint64(0x100) << QByteArray("AAAAAB");
        QTest::newRow("above 4 GiB")
            << std::vector<GivenSection>{{0x100000000, "ab"}, {0x100000004, "cd"}} << quint64(0x100000000)
            << QByteArray("ab\xFF\xFF" "cd");
        QTest::newRow("ending at 4 GiB")
            << std::vector<GivenSection>{{0xFFFFFFFE, "ab"}, {0xFFFFFFF8, "c"}} << quint64(0xFFFFFFF8)
            << QByteArray("c\xFF\xFF\xFF\xFF\xFF" "ab");
        QTest::newRow("last byte of the address space")
            << std::vector<GivenSection>{{0xFFFFFFFFFFFFFFFE, "b"}, {0xFFFFFFFFFFFFFFFC, "a"}}
            << quint64(0xFFFFFFFFFFFFFFFC) << QByteArray("a\xFF" "b");
    }

    void makeContiguous()
    {
        QFETCH(std::vector<GivenSection>, givenSections);
        QFETCH(quint64, address);
        QFETCH(QByteArray, bytes);
        FakeLoadFile file(givenSections);
        file.makeContiguous(0xFF);
        LoadFileSections &sections = file.sections();
        QCOMPARE(sections.count(), 1);
        QCOMPARE(QByteArray(sections.at(0).name()), QByteArray("Contiguous section"));
        QCOMPARE(sections.at(0).address(), address);
        QCOMPARE(bytesOf(sections.at(0)), bytes);
    }

    void makeContiguousWithoutSections()
    {
        FakeLoadFile file({});
        file.makeContiguous(0);
        QCOMPARE(file.sections().count(), 0);
        FakeLoadFile empty({{0, ""}});
        empty.makeContiguous(0);
        QCOMPARE(empty.sections().count(), 1);
        QCOMPARE(QByteArray(empty.sections().at(0).name()), QByteArray("s"));
    }

    void makeContiguousTooLarge_data()
    {
        QTest::addColumn<std::vector<GivenSection>>("givenSections");
        QTest::addColumn<QString>("span");
        QTest::newRow("0 and 0xFFFFFF00")
            << std::vector<GivenSection>{{0, "a"}, {0xFFFFFF00, "b"}} << QStringLiteral("ffffff01");
        QTest::newRow("across 4 GiB")
            << std::vector<GivenSection>{{0x10, "a"}, {0x100000000, "b"}} << QStringLiteral("fffffff1");
        QTest::newRow("one byte over the limit")
            << std::vector<GivenSection>{{0x1000, "a"}, {0x40001000, "b"}} << QStringLiteral("40000001");
    }

    void makeContiguousTooLarge()
    {
        QFETCH(std::vector<GivenSection>, givenSections);
        QFETCH(QString, span);
        FakeLoadFile file(givenSections);
        try {
            file.makeContiguous(0xFF);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("cannot make the load file contiguous: its sections span 0x")
                                   + span + QStringLiteral(" bytes, more than the largest image of 0x40000000 bytes"));
        }
        QCOMPARE(file.sections().count(), 2); // unchanged
    }

    // An end that wraps past 2^64 must not shrink the span the bytes are copied into.
    void makeContiguousPastAddressSpace_data()
    {
        QTest::addColumn<std::vector<GivenSection>>("givenSections");
        QTest::addColumn<QString>("section");
        QTest::newRow("wraps to below another section")
            << std::vector<GivenSection>{{0, "0123456789abcdef"}, {0xFFFFFFFFFFFFFFF7, "0123456789"}}
            << QStringLiteral("fffffffffffffff7 of 0xa");
        QTest::newRow("alone, wrapping")
            << std::vector<GivenSection>{{0xFFFFFFFFFFFFFFF0, "0123456789abcdef0123"}}
            << QStringLiteral("fffffffffffffff0 of 0x14");
        QTest::newRow("ending at 2^64")
            << std::vector<GivenSection>{{0x10, "a"}, {0xFFFFFFFFFFFFFFFE, "ab"}}
            << QStringLiteral("fffffffffffffffe of 0x2");
    }

    void makeContiguousPastAddressSpace()
    {
        QFETCH(std::vector<GivenSection>, givenSections);
        QFETCH(QString, section);
        FakeLoadFile file(givenSections);
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        QVERIFY(!file.sections().addressBounds(low, high));
        try {
            file.makeContiguous(0xFF);
            QFAIL("no exception");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("cannot make the load file contiguous: its section at 0x") + section
                                   + QStringLiteral(" bytes runs to or past the end of the 64-bit address space"));
        }
        QCOMPARE(file.sections().count(), int(givenSections.size())); // unchanged
    }

    void loadFilesOverlap_data()
    {
        QTest::addColumn<std::vector<std::vector<GivenSection>>>("files");
        QTest::addColumn<bool>("overlap");
        using Files = std::vector<std::vector<GivenSection>>;
        QTest::newRow("one file overlapping itself") << Files{{{0x100, "ab"}, {0x101, "cd"}}} << false;
        QTest::newRow("shared address") << Files{{{0x100, "abcd"}}, {{0x103, "x"}}} << true;
        QTest::newRow("adjacent") << Files{{{0x100, "abcd"}}, {{0x104, "x"}}} << false;
        QTest::newRow("third meets first") << Files{{{0x100, "ab"}}, {{0x200, "ab"}}, {{0x101, "x"}}} << true;
        QTest::newRow("third meets second") << Files{{{0x100, "ab"}}, {{0x200, "ab"}}, {{0x1FF, "xy"}}} << true;
        QTest::newRow("empty section at a used address") << Files{{{0x100, "ab"}}, {{0x100, ""}}} << false;
        QTest::newRow("file without sections") << Files{{}, {{0x100, "ab"}}} << false;
        // The bytes past 2^64 lie at no address: they do not wrap to low ones.
        QTest::newRow("past 2^64 and a low address")
            << Files{{{0xFFFFFFFFFFFFFFF8, "0123456789abcdef"}}, {{0x100, "x"}}} << false;
        QTest::newRow("past 2^64 and the last address")
            << Files{{{0xFFFFFFFFFFFFFFF8, "0123456789abcdef"}}, {{0xFFFFFFFFFFFFFFFF, "x"}}} << true;
    }

    void loadFilesOverlap()
    {
        QFETCH(std::vector<std::vector<GivenSection>>, files);
        QFETCH(bool, overlap);
        std::vector<std::unique_ptr<FakeLoadFile>> owned;
        LoadFileList list;
        for (const auto &givenSections : files) {
            owned.push_back(std::make_unique<FakeLoadFile>(givenSections));
            appendLoadFile(list, owned.back().get(), "f", true);
        }
        QCOMPARE(::loadFilesOverlap(list), overlap);
    }

    void sortLoadFiles()
    {
        FakeLoadFile high({{0x300, "a"}, {0x200, "b"}});
        FakeLoadFile none({});
        FakeLoadFile low({{0x100, "c"}});
        LoadFileList list;
        appendLoadFile(list, &high, "high", true);
        appendLoadFile(list, &low, "low", false);
        appendLoadFile(list, &none, "none", true);
        ::sortLoadFiles(list);
        QCOMPARE(list.size(), std::size_t(3));
        QCOMPARE(list[0].name, QByteArray("none"));
        QCOMPARE(list[1].name, QByteArray("low"));
        QCOMPARE(list[1].flag, false);
        QCOMPARE(list[2].name, QByteArray("high"));
        QCOMPARE(high.sections().firstAddress(), quint64(0x200)); // its sections were sorted
    }
};

QTEST_GUILESS_MAIN(TestLoadFileModel)
#include "tst_loadfilemodel.moc"

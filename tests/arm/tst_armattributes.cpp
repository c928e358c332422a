// The build-attributes readers over sections written here byte by byte:
// the lines and the architecture of well-formed sections in both byte
// orders, and malformed sections that end with the lines read before the
// fault. Then the sections that the cross compiler wrote for a range of
// targets (kept as fixtures), and every cut-off prefix of them.

#include "projectsystems/arm/armattributes.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text); // blanks are passed over
}

QStringList lines(const QByteArray &section, bool bigEndian)
{
    QStringList result;
    armAttributesText(reinterpret_cast<const std::uint8_t *>(section.constData()), std::size_t(section.size()),
                      bigEndian, result);
    return result;
}

int architectureOf(const QByteArray &section, bool bigEndian)
{
    return armAttributesArchitecture(reinterpret_cast<const std::uint8_t *>(section.constData()),
                                     std::size_t(section.size()), bigEndian);
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TESSARY_TEST_DATA "/attributes/") + name + QStringLiteral(".bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ARMAttributes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sections_data();
    void sections();
    void longStringGivesTheWholeString();
    void linesKeepThePriorLines();
    void compilerSections_data();
    void compilerSections();
    void cutOffSections_data();
    void cutOffSections();
};

// Each section: 'A', the subsection length (counting itself), "aeabi\0"
// (616561626900) and the attributes.
void tst_ARMAttributes::sections_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("architecture");

    const auto row = [](const char *name, const char *bytes, bool bigEndian, const QStringList &expected,
                        int arch) { QTest::newRow(name) << hex(bytes) << bigEndian << expected << arch; };
    const bool le = false;
    const bool be = true;

    row("length 10: no attributes", "41 0a000000 616561626900", le, {}, 0);
    row("v7, profile A", "41 0e000000 616561626900 060a 0741", le,
        {"Tag_CPU_arch ARM v7", "Tag_CPU_arch_profile A"}, 9);
    row("v7, profile R", "41 0e000000 616561626900 060a 0752", le,
        {"Tag_CPU_arch ARM v7", "Tag_CPU_arch_profile R"}, 8);
    row("v7, profile M", "41 0e000000 616561626900 060a 074d", le,
        {"Tag_CPU_arch ARM v7", "Tag_CPU_arch_profile M"}, 6);
    row("v7 alone", "41 0c000000 616561626900 060a", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("profile before the architecture", "41 0e000000 616561626900 0741 060a", le,
        {"Tag_CPU_arch_profile A", "Tag_CPU_arch ARM v7"}, 6);
    row("profile A refines only v7", "41 0e000000 616561626900 060d 0741", le,
        {"Tag_CPU_arch ARM v7E-M", "Tag_CPU_arch_profile A"}, 7);
    row("later architecture wins", "41 0e000000 616561626900 060a 060d", le,
        {"Tag_CPU_arch ARM v7", "Tag_CPU_arch ARM v7E-M"}, 7);
    row("v8-A", "41 0c000000 616561626900 060e", le, {"Tag_CPU_arch ARM v8-A"}, 10);
    row("v8.3-A", "41 0c000000 616561626900 0614", le, {"Tag_CPU_arch ARM v8.3-A"}, 10);
    row("v4", "41 0c000000 616561626900 0601", le, {"Tag_CPU_arch ARM v4"}, 1);
    row("v5TEJ", "41 0c000000 616561626900 0605", le, {"Tag_CPU_arch ARM v5TEJ"}, 2);
    row("v6K", "41 0c000000 616561626900 0609", le, {"Tag_CPU_arch ARM v6K"}, 3);
    row("v6T2", "41 0c000000 616561626900 0608", le, {"Tag_CPU_arch ARM v6T2"}, 4);
    row("v6S-M", "41 0c000000 616561626900 060c", le, {"Tag_CPU_arch ARM v6S-M"}, 5);
    row("v8-R", "41 0c000000 616561626900 060f", le, {"Tag_CPU_arch ARM v8-R"}, 11);
    row("v8-M Baseline", "41 0c000000 616561626900 0610", le, {"Tag_CPU_arch ARM v8-M Baseline"}, 12);
    row("v8-M Mainline", "41 0c000000 616561626900 0611", le, {"Tag_CPU_arch ARM v8-M Mainline"}, 13);
    row("v8.1-M Mainline", "41 0c000000 616561626900 0615", le, {"Tag_CPU_arch ARM v8.1-M Mainline"}, 14);
    row("pre-v4", "41 0c000000 616561626900 0600", le, {"Tag_CPU_arch Pre-v4"}, 0);
    row("V9", "41 0c000000 616561626900 0616", le, {"Tag_CPU_arch V9"}, 0);
    row("arch 30", "41 0c000000 616561626900 061e", le, {"Tag_CPU_arch unknown arch 30"}, 0);
    row("fp arch 8 and 9", "41 0e000000 616561626900 0a08 0a09", le,
        {"Tag_FP_arch FPv5/FP-D16 for ARMv8", "Tag_FP_arch unknown fp arch 9"}, 0);
    row("simd 4 and 5", "41 0e000000 616561626900 0c04 0c05", le,
        {"Tag_Advanced_SIMD_arch NEON for ARMv8.1", "Tag_Advanced_SIMD_arch unknown simd arch 5"}, 0);
    row("mve 1 and 3", "41 0e000000 616561626900 3001 3003", le,
        {"Tag_MVE_arch MVE Integer only", "Tag_MVE_arch unknown mve arch 3"}, 0);
    row("profile 0", "41 0c000000 616561626900 0700", le, {"Tag_CPU_arch_profile "}, 0);
    row("profile of two bytes", "41 0d000000 616561626900 07d300", le, {"Tag_CPU_arch_profile S"}, 0);
    row("tag 33 has no name", "41 0c000000 616561626900 2101", le, {" 1"}, 0);
    row("tag 0 has no name", "41 0c000000 616561626900 0003", le, {" 3"}, 0);
    row("plain numbers", "41 10000000 616561626900 1a02 1c01 2e03", le,
        {"Tag_ABI_enum_size 2", "Tag_ABI_VFP_args 1", "Tag_DSP_extension 3"}, 0);
    row("two-byte number", "41 0d000000 616561626900 1a8101", le, {"Tag_ABI_enum_size 129"}, 0);
    row("the fourth byte ends a number", "41 11000000 616561626900 1affffffff 1a02", le,
        {"Tag_ABI_enum_size 268435455", "Tag_ABI_enum_size 2"}, 0);
    row("tags above 70", "41 0f000000 616561626900 4705 ff8001", le, {"unknown tag 71 5", "unknown tag 255 128"},
        0);
    row("capital E at 70, small e at 42", "41 0e000000 616561626900 4601 2a01", le,
        {"Tag_MPExtension_use 1", "Tag_MPextension_use 1"}, 0);
    row("string tags", "41 1f000000 616561626900 05436f727465782d4d3400 046100 2000 4100 434300", le,
        {"Tag_CPU_name Cortex-M4", "Tag_CPU_raw_name a", "Tag_compatibility ", "Tag_also_compatible_with ",
         "Tag_conformance C"},
        0);
    row("Latin-1 string", "41 0e000000 616561626900 05e94100", le, {QStringLiteral("Tag_CPU_name \u00e9A")}, 0);
    row("section group skipped", "41 15000000 616561626900 02 09000000 0601 1a02 1a01", le,
        {"Tag_Section skipping...", "Tag_ABI_enum_size 1"}, 0);
    row("empty symbol group", "41 11000000 616561626900 03 05000000 0602", le,
        {"Tag_Symbol skipping...", "Tag_CPU_arch ARM v4T"}, 1);
    row("file group", "41 15000000 616561626900 01 0b000000 060d 074d 1a01", le,
        {"Tag_File 11", "Tag_CPU_arch ARM v7E-M", "Tag_CPU_arch_profile M", "Tag_ABI_enum_size 1"}, 7);
    row("big-endian file and section groups", "41 0000001d 616561626900 01 0000000b 060d 074d 1a01 02 00000005 1a80 01",
        be,
        {"Tag_File 11", "Tag_CPU_arch ARM v7E-M", "Tag_CPU_arch_profile M", "Tag_ABI_enum_size 1",
         "Tag_Section skipping...", "Tag_ABI_enum_size 128"},
        7);
    row("second subsection ignored", "41 0c000000 616561626900 060a 0e000000 61626300 0601", le,
        {"Tag_CPU_arch ARM v7"}, 6);
    row("vendor name not checked", "41 0c000000 78797a7a7900 060d", le, {"Tag_CPU_arch ARM v7E-M"}, 7);

    // Malformed: the walk ends at the fault with what it read before.
    row("0 bytes", "", le, {}, 0);
    row("1 byte", "41", le, {}, 0);
    row("4 bytes", "41 0a0000", le, {}, 0);
    row("5 bytes", "41 0e000000", le, {}, 0);
    row("header cut", "41 0e000000 61656162", le, {}, 0);
    row("length 9", "41 09000000 616561626900 060a", le, {}, 0);
    row("length 0", "41 00000000 616561626900 060a", le, {}, 0);
    row("length past the section", "41 ff000000 616561626900 060a 074d", le,
        {"Tag_CPU_arch ARM v7", "Tag_CPU_arch_profile M"}, 6);
    row("length past the section, big-endian", "41 ffffffff 616561626900 060a 0752", be,
        {"Tag_CPU_arch ARM v7", "Tag_CPU_arch_profile R"}, 8);
    row("length before the last attribute", "41 0c000000 616561626900 060a 074d", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("length inside a string", "41 0d000000 616561626900 060a 05 414200", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("group size 0", "41 13000000 616561626900 060a 02 00000000 0601", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("group size 4", "41 13000000 616561626900 060a 03 04000000 0601", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("group size past the section", "41 13000000 616561626900 060a 02 ff000000 0601", le,
        {"Tag_CPU_arch ARM v7"}, 6);
    row("group size past the subsection", "41 11000000 616561626900 060a 03 09000000 0601 1a02", le,
        {"Tag_CPU_arch ARM v7"}, 6);
    row("group size cut", "41 10000000 616561626900 060a 02 0900", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("file group size cut", "41 10000000 616561626900 060a 01 0b00", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("unterminated string", "41 10000000 616561626900 060a 05 414243", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("number cut", "41 0e000000 616561626900 060a 1a80", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("number cut after three bytes", "41 10000000 616561626900 060a 1a808080", le, {"Tag_CPU_arch ARM v7"}, 6);
    row("tag alone at the end", "41 0d000000 616561626900 060a 1a", le, {"Tag_CPU_arch ARM v7"}, 6);
}

void tst_ARMAttributes::sections()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, bigEndian);
    QFETCH(QStringList, expected);
    QFETCH(int, architecture);
    QCOMPARE(lines(section, bigEndian), expected);
    QCOMPARE(architectureOf(section, bigEndian), architecture);
}

// A string attribute longer than any fixed line buffer is kept whole.
void tst_ARMAttributes::longStringGivesTheWholeString()
{
    const QByteArray name(1500, 'N');
    const QByteArray attributes = QByteArray(1, '\x05') + name + QByteArray(1, '\0') + hex("1a02");
    const quint32 length = quint32(10 + attributes.size());
    QByteArray section = hex("41");
    for (int shift = 0; shift < 32; shift += 8)
        section += char((length >> shift) & 0xff);
    section += hex("616561626900") + attributes;
    QCOMPARE(lines(section, false),
             (QStringList{QStringLiteral("Tag_CPU_name ") + QString::fromLatin1(name), "Tag_ABI_enum_size 2"}));
    // Without its terminator it gives no line.
    section.chop(3);
    QCOMPARE(lines(section, false), QStringList());
}

// The lines go to the end of the list the caller gives.
void tst_ARMAttributes::linesKeepThePriorLines()
{
    QStringList list{QStringLiteral("earlier")};
    const QByteArray section = hex("41 0c000000 616561626900 060a");
    armAttributesText(reinterpret_cast<const std::uint8_t *>(section.constData()), std::size_t(section.size()), false,
                      list);
    QCOMPARE(list, (QStringList{"earlier", "Tag_CPU_arch ARM v7"}));
    // No bytes at all.
    armAttributesText(nullptr, 0, false, list);
    QCOMPARE(armAttributesArchitecture(nullptr, 0, true), ARMArchitectureUnknown);
    QCOMPARE(list.size(), 2);
}

// The sections arm-none-eabi-gcc 12 wrote for `int f(int x)`, taken out with
// objcopy.
void tst_ARMAttributes::compilerSections_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("architecture");
    QTest::addColumn<QString>("cpuName");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("cortex-m0") << "cortex-m0" << false << int(ARMv6M) << "6S-M" << 13;
    QTest::newRow("cortex-m3") << "cortex-m3" << false << int(ARMv7M) << "7-M" << 14;
    QTest::newRow("cortex-m4 hard") << "cortex-m4-hard" << false << int(ARMv7EM) << "7E-M" << 17;
    QTest::newRow("cortex-m23") << "cortex-m23" << false << int(ARMv8M_Baseline) << "8-M.BASE" << 13;
    QTest::newRow("cortex-m33") << "cortex-m33" << false << int(ARMv8M_Mainline) << "8-M.MAIN" << 15;
    QTest::newRow("v8.1-M MVE") << "armv8.1-m-mve" << false << int(ARMv81M_Mainline) << "8.1-M.MAIN" << 20;
    QTest::newRow("cortex-r5") << "cortex-r5" << false << int(ARMv7R) << "7-R" << 16;
    QTest::newRow("cortex-r5 big-endian") << "cortex-r5-be" << true << int(ARMv7R) << "7-R" << 16;
    QTest::newRow("cortex-a9") << "cortex-a9" << false << int(ARMv7A) << "7-A" << 17;
    QTest::newRow("arm926ej-s") << "arm926ej-s" << false << int(ARMv5TE) << "5TEJ" << 13;
}

void tst_ARMAttributes::compilerSections()
{
    QFETCH(QString, name);
    QFETCH(bool, bigEndian);
    QFETCH(int, architecture);
    QFETCH(QString, cpuName);
    QFETCH(int, lineCount);
    const QByteArray section = fixture(name);
    QVERIFY2(!section.isEmpty(), qPrintable(name));
    const QStringList text = lines(section, bigEndian);
    QCOMPARE(text.size(), lineCount);
    QVERIFY(text.first().startsWith(QLatin1String("Tag_File ")));
    QCOMPARE(text.at(1), QStringLiteral("Tag_CPU_name ") + cpuName);
    QCOMPARE(architectureOf(section, bigEndian), architecture);
    if (bigEndian)
        QCOMPARE(text, lines(fixture(QStringLiteral("cortex-r5")), false));
}

void tst_ARMAttributes::cutOffSections_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bigEndian");
    for (const char *name : {"cortex-m4-hard", "armv8.1-m-mve", "cortex-r5-be", "cortex-a9"})
        QTest::newRow(name) << name << (QByteArray(name).endsWith("-be"));
}

// Every prefix of a section gives a prefix of its lines: what was read
// before the cut stays, and nothing past it is read (ASan builds check that
// each prefix is a separate allocation).
void tst_ARMAttributes::cutOffSections()
{
    QFETCH(QString, name);
    QFETCH(bool, bigEndian);
    const QByteArray section = fixture(name);
    QVERIFY(!section.isEmpty());
    const QStringList full = lines(section, bigEndian);
    for (qsizetype size = 0; size <= section.size(); ++size) {
        const QByteArray prefix(section.constData(), size);
        const QStringList part = lines(prefix, bigEndian);
        QVERIFY2(part.size() <= full.size() && part == full.mid(0, part.size()), qPrintable(QString::number(size)));
        // The subsection runs past the cut: the lines read up to it stay.
        if (size == section.size() - 1)
            QCOMPARE(part.size(), full.size() - 1);
    }
}

QTEST_APPLESS_MAIN(tst_ARMAttributes)
#include "tst_armattributes.moc"

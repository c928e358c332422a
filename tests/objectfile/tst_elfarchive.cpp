// ar archives: members and symbol index against ar and nm on archives built
// by the installed tools, and hand-built archives for the layout's corners
// and for malformed input.
#include "elfimagebuilder.h"
#include "fixtures.h"

#include "objectfile/elfarchive.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <map>

namespace {
// The fields add up to the 60 bytes of an ar member header: 16 + 12 + 6 + 6 + 8 + 10 and the two
// closing bytes. A name over 16 bytes is cut, so the widths hold.
QByteArray header(const QByteArray &name, qint64 size)
{
    QByteArray h = name.leftJustified(16, ' ', true);
    h += QByteArray("0").leftJustified(12, ' ');
    h += QByteArray("0").leftJustified(6, ' ');
    h += QByteArray("0").leftJustified(6, ' ');
    h += QByteArray("644").leftJustified(8, ' ');
    h += QByteArray::number(size).leftJustified(10, ' ');
    h += "`\n";
    return h;
}

// The header records the size without the padding byte. Passing false for pad leaves an odd member
// unpadded, which some writers do and memberNamesAndPadding relies on.
QByteArray member(const QByteArray &name, const QByteArray &data, bool pad = true)
{
    QByteArray m = header(name, data.size()) + data;
    if (pad && data.size() % 2)
        m += '\n';
    return m;
}

// The archive symbol table stores its numbers big-endian, whatever the byte order of the members.
QByteArray be32(quint32 v)
{
    QByteArray out;
    for (int i = 3; i >= 0; --i)
        out += char(v >> (8 * i));
    return out;
}

// A 32-bit little-endian ARM relocatable object with one function symbol in .text; extra lengthens
// .text by that many zero bytes.
QByteArray smallObject(const QByteArray &symbol, int extra = 0)
{
    ElfImageBuilder b(false, false, 40, 1);
    b.addSection({".text", 1, 0x6, 0, QByteArray(8 + extra, '\0')});
    b.addSymbol({symbol, 0, 4, 0x12, 1});
    return b.build();
}

// The allocation is one byte longer than the data, so it is never of zero length; load passes on
// the size without that byte.
std::unique_ptr<std::uint8_t[]> copyOf(const QByteArray &bytes)
{
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[std::size_t(bytes.size()) + 1]);
    std::memcpy(copy.get(), bytes.constData(), std::size_t(bytes.size()));
    return copy;
}

// The archive receives a heap copy of its own, so bytes may be a temporary.
void load(ElfArchive &archive, const QByteArray &bytes)
{
    archive.load(copyOf(bytes), std::uint64_t(bytes.size()));
}

// Drops the offsets and keeps the iteration order, which the tests compare with the order of the
// members in the file.
QStringList memberNames(const ElfArchive &archive)
{
    QStringList names;
    for (const auto &[offset, name] : archive.memberNames())
        names << name;
    return names;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

using ArchiveBytes = std::function<QByteArray()>;
// Lets a test data column hold a function, so a row's archive is built when that row runs, not
// when the table is filled.
Q_DECLARE_METATYPE(ArchiveBytes)

class TestElfArchive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matchesArAndNm();
    void withoutTables();
    void memberNamesAndPadding();
    void findSymbolMissingMember();
    void nonElfMemberSkipped();
    void malformed_data();
    void malformed();
};

void TestElfArchive::matchesArAndNm()
{
    QTemporaryDir dir;
    QString error;
    QStringList objects;
    for (const char *kind : {"arm-le.o", "x64-cpp.o", "x86.o"}) {
        // The running count keeps the directories apart: arm0, x641, x862.
        const QString sub = dir.path() + QLatin1Char('/') + QLatin1String(kind).left(3) + QString::number(objects.size());
        QDir().mkpath(sub);
        const QString path = fixtures::build(sub, QLatin1String(kind), error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        // A name longer than 15 characters goes to the long-name table.
        const QString renamed = dir.path() + (objects.isEmpty() ? QStringLiteral("/a_member_with_a_long_name.o")
                                                                : QStringLiteral("/m%1.o").arg(objects.size()));
        QVERIFY(QFile::copy(path, renamed));
        objects << renamed;
    }
    const QString library = dir.path() + QLatin1String("/libtest.a");
    // The order of objects fixes the member order, and with it which member comes first for a
    // symbol defined twice.
    RUN_TOOL(a, "ar", QStringList{QStringLiteral("rcs"), library} + objects);
    RUN_TOOL(t, "ar", {QStringLiteral("t"), library});
    RUN_TOOL(nm, "nm", {QStringLiteral("--print-armap"), library});

    const QByteArray bytes = readFile(library);
    QVERIFY(ElfArchive::isArchive(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                                std::size_t(bytes.size()))));
    ElfArchive archive(true);
    load(archive, bytes);

    QStringList expectedMembers = QString::fromUtf8(t.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(memberNames(archive), expectedMembers);
    QCOMPARE(archive.members().size(), std::size_t(3));

    // A symbol defined by two members belongs to the first one listed.
    std::map<QString, QString> firstOwner;
    for (const QString &line : QString::fromUtf8(nm.out).split(QLatin1Char('\n'))) {
        const int in = line.indexOf(QLatin1String(" in "));
        // A line reads "symbol in member", and the separator is four characters long. emplace
        // ignores a key that is already there, so the first owner stays.
        if (in >= 0)
            firstOwner.emplace(line.left(in), line.mid(in + 4));
    }
    int symbols = 0;
    for (const auto &[symbol, owner] : firstOwner) {
        QString found = QStringLiteral("unchanged");
        const ElfFile *file = archive.findSymbol(symbol, found);
        QVERIFY2(file, qPrintable(symbol));
        QCOMPARE(found, owner);
        QVERIFY(file->getSymbolCount() > 0);
        ++symbols;
    }
    // The index holds one entry per distinct name, so its size matches the map and not the number
    // of lines nm printed.
    QCOMPARE(std::size_t(symbols), archive.symbolIndex().size());
    QVERIFY(symbols >= 6);
    // Members are loaded with the archive's demangling.
    QString owner;
    // The archive index is searched by the mangled name, while the member's own symbols are found
    // by the demangled one.
    const ElfFile *cpp = archive.findSymbol(QStringLiteral("_ZN2ns5twiceEi"), owner);
    QVERIFY(cpp);
    QVERIFY(cpp->findSymbol(QStringLiteral("ns::twice(int)")));
    // A failed lookup must leave the caller's string as it was.
    QString untouched = QStringLiteral("x");
    QVERIFY(!archive.findSymbol(QStringLiteral("no_such_symbol"), untouched));
    QCOMPARE(untouched, QStringLiteral("x"));
}

// Without a "/" member the index stays empty, and findSymbol does not fall back to searching the
// members: "one" is not found although one.o defines it.
void TestElfArchive::withoutTables()
{
    const QByteArray bytes = "!<arch>\n" + member("one.o/", smallObject("one")) + member("two.o/", smallObject("two"));
    ElfArchive archive;
    load(archive, bytes);
    QCOMPARE(memberNames(archive), QStringList({"one.o", "two.o"}));
    QVERIFY(archive.symbolIndex().empty());
    QString name;
    QVERIFY(!archive.findSymbol(QStringLiteral("one"), name));
    // Members are keyed by the offset of their header; the first one follows the 8-byte magic.
    QCOMPARE(archive.members().begin()->first, 8u);
}

void TestElfArchive::memberNamesAndPadding()
{
    const QByteArray odd = smallObject("odd", 1) + QByteArray(1, '\0'); // odd size
    QVERIFY(odd.size() % 2);
    const QByteArray longNames = "first_long_member_name.o/\nsecond_long_member_name.o/\n";
    QByteArray symbols = be32(2);
    QByteArray bytes = "!<arch>\n";
    // The count, two offsets, and two names of three letters with their terminators: 20 bytes.
    const int symtabSize = 4 + 8 + 4 + 4;
    const int longAt = 8 + 60 + symtabSize;
    // The name table has 26 + 27 = 53 bytes and takes one padding byte, so the first object starts
    // at 88 + 60 + 54 = 202.
    const int firstAt = longAt + 60 + longNames.size() + longNames.size() % 2;
    const int secondAt = firstAt + 60 + odd.size();      // no padding byte after an odd member
    const int thirdAt = secondAt + 60 + odd.size() + 1;  // a '\n' padding byte
    // The explicit length keeps the zero bytes inside and at the end of the literal.
    symbols += be32(quint32(firstAt)) + be32(quint32(thirdAt)) + QByteArray("odd\0two\0", 8);
    QCOMPARE(symbols.size(), symtabSize);
    bytes += member("/", symbols);
    bytes += member("//", longNames);
    bytes += member("/0", odd, false);
    // The number is a byte offset into the long-name table, where the first entry with its slash
    // and newline takes 26 bytes.
    bytes += member("/26", odd, true);
    bytes += member("short.o/", smallObject("two"));
    // Checks the offsets worked out by hand against the real bytes, since the symbol table was
    // written from them.
    QCOMPARE(bytes.indexOf("short.o/"), thirdAt);

    ElfArchive archive;
    load(archive, bytes);
    QCOMPARE(memberNames(archive),
             QStringList({"first_long_member_name.o", "second_long_member_name.o", "short.o"}));
    QString name;
    QVERIFY(archive.findSymbol(QStringLiteral("odd"), name));
    QCOMPARE(name, QStringLiteral("first_long_member_name.o"));
    QVERIFY(archive.findSymbol(QStringLiteral("two"), name));
    QCOMPARE(name, QStringLiteral("short.o"));
    // The second member is not in the symbol table, so its place is checked directly; it proves
    // that the missing padding byte was noticed.
    QCOMPARE(archive.members().count(std::uint32_t(secondAt)), std::size_t(1));
}

// An index entry whose offset matches no member still loads; only the lookup fails, and it leaves
// the name alone.
void TestElfArchive::findSymbolMissingMember()
{
    QByteArray symbols = be32(1) + be32(12345) + QByteArray("ghost\0", 6);
    const QByteArray bytes = "!<arch>\n" + member("/", symbols) + member("one.o/", smallObject("one"));
    ElfArchive archive;
    load(archive, bytes);
    QCOMPARE(archive.symbolIndex().size(), std::size_t(1));
    QString name = QStringLiteral("unchanged");
    QVERIFY(!archive.findSymbol(QStringLiteral("ghost"), name));
    QCOMPARE(name, QStringLiteral("unchanged"));
}

// A member that is not ELF is left out without an exception. Its 15 bytes of text are odd, so the
// next header must also be found past a padding byte.
void TestElfArchive::nonElfMemberSkipped()
{
    const QByteArray bytes = "!<arch>\n" + member("notes.txt/", "just some text\n") + member("one.o/", smallObject("one"));
    ElfArchive archive;
    load(archive, bytes);
    QCOMPARE(memberNames(archive), QStringList({"one.o"}));
}

void TestElfArchive::malformed_data()
{
    QTest::addColumn<ArchiveBytes>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("long name without table") << ArchiveBytes([]() -> QByteArray {
        return "!<arch>\n" + member("/0", smallObject("a"));
    }) << "invalid long names table offset 0";
    QTest::newRow("long name past table") << ArchiveBytes([]() -> QByteArray {
        // The table is five bytes long, so offset 40 lies beyond it.
        return "!<arch>\n" + member("//", "a.o/\n") + member("/40", smallObject("a"));
    }) << "invalid long names table offset 40";
    QTest::newRow("long name without slash") << ArchiveBytes([]() -> QByteArray {
        // Offset 2 is inside the table, but "cdef" runs to its end without a slash.
        return "!<arch>\n" + member("//", "abcdef") + member("/2", smallObject("a"));
    }) << "invalid archive file name";
    QTest::newRow("name without slash") << ArchiveBytes([]() -> QByteArray {
        return "!<arch>\n" + member("plain.o", smallObject("a"));
    }) << "invalid archive file name";
    QTest::newRow("member past end") << ArchiveBytes([]() -> QByteArray {
        return "!<arch>\n" + header("big.o/", 100000) + smallObject("a");
    }) << "truncated archive member at offset 8";
    QTest::newRow("size beyond 32 bits") << ArchiveBytes([]() -> QByteArray {
        QByteArray h = header("big.o/", 0);
        // The size field starts at 16 + 12 + 6 + 6 + 8 = 48. Cut to 32 bits the value would be
        // 1410065407, so it has to be read in a wider type.
        h.replace(48, 10, "9999999999");
        return "!<arch>\n" + h + smallObject("a");
    }) << "truncated archive member at offset 8";
    QTest::newRow("symbol count too large") << ArchiveBytes([]() -> QByteArray {
        // Four bytes for each of 0x40000000 entries make 2^32, which wraps to 0 in 32-bit
        // arithmetic and would then seem to fit.
        return "!<arch>\n" + member("/", be32(0x40000000) + be32(8)) + member("a.o/", smallObject("a"));
    }) << "invalid archive symbol table";
    QTest::newRow("symbol count without room for names") << ArchiveBytes([]() -> QByteArray {
        // The count and two offsets use up all 12 bytes, leaving none for the names.
        return "!<arch>\n" + member("/", be32(2) + be32(8) + be32(8)) + member("a.o/", smallObject("a"));
    }) << "invalid archive symbol table";
    QTest::newRow("symbol name unterminated") << ArchiveBytes([]() -> QByteArray {
        // The padding newline after these 11 bytes lies outside the recorded size and cannot end
        // the name.
        return "!<arch>\n" + member("/", be32(1) + be32(8) + "abc") + member("a.o/", smallObject("a"));
    }) << "invalid archive symbol table";
    QTest::newRow("symbol table too short") << ArchiveBytes([]() -> QByteArray {
        return "!<arch>\n" + member("/", "ab") + member("a.o/", smallObject("a"));
    }) << "invalid archive symbol table";
    QTest::newRow("bad ELF member") << ArchiveBytes([]() -> QByteArray {
        // Forty bytes keep the ELF magic, so the member is not skipped as foreign, but they end
        // inside the 52-byte header of a 32-bit file.
        return "!<arch>\n" + member("a.o/", smallObject("a").left(40));
    }) << "truncated ELF file: ";
}

void TestElfArchive::malformed()
{
    QFETCH(ArchiveBytes, bytes);
    QFETCH(QString, message);
    ElfArchive archive;
    try {
        load(archive, bytes());
        // Reached when load accepts the bytes; QFAIL records the failure and returns from the
        // test.
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message), message);
    }
}

QTEST_GUILESS_MAIN(TestElfArchive)
#include "tst_elfarchive.moc"

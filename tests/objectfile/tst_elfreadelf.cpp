// Loads ELF files built by the installed compilers and compares what the
// reader sees with readelf and nm.
#include "fixtures.h"

#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>

namespace {
// Reads a value that readelf prints either as 0x-prefixed hex or as plain decimal: "0x34" and "52"
// both give 52. Text that is neither gives all ones, so a word in a numeric column shows up as a
// mismatch and not as a plausible 0.
std::uint64_t number(const QString &text)
{
    bool ok = false;
    const std::uint64_t value = text.startsWith(QLatin1String("0x")) ? text.mid(2).toULongLong(&ok, 16)
                                                                      : text.toULongLong(&ok, 10);
    return ok ? value : ~std::uint64_t{0};
}

// For columns printed in hex without a prefix, where number() would take "00000010" as ten instead
// of sixteen. Text that does not parse gives 0 with no sign of the failure.
std::uint64_t hexNumber(const QString &text)
{
    return text.toULongLong(nullptr, 16);
}

// Blank lines stay in the list as empty strings; programHeaders() needs them to find the end of
// its table.
QStringList lines(const QByteArray &out)
{
    return QString::fromUtf8(out).split(QLatin1Char('\n'));
}

// Leading blanks produce no empty token, so index 0 is the first word however far the line is
// indented.
QStringList tokens(const QString &line)
{
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// readelf's letters for the flags both tools name.
QString flagLetters(std::uint64_t flags)
{
    // The order must match the string in knownLetters(), because the two results are compared as
    // text. Flags 0x6 give "AX"; bits without an entry here are dropped.
    static const std::pair<std::uint64_t, char> table[] = {
        {0x1, 'W'}, {0x2, 'A'}, {0x4, 'X'}, {0x10, 'M'}, {0x20, 'S'}, {0x40, 'I'}, {0x80, 'L'}, {0x200, 'G'}, {0x400, 'T'},
    };
    QString letters;
    for (const auto &[flag, letter] : table) {
        if (flags & flag)
            letters += QLatin1Char(letter);
    }
    return letters;
}

// Reduces readelf's flag column to the letters and order of flagLetters(). A letter outside the
// list disappears, so a flag that only readelf names cannot fail the comparison.
QString knownLetters(const QString &readelfFlags)
{
    QString letters;
    for (QChar c : QStringLiteral("WAXMSILGT")) {
        if (readelfFlags.contains(c))
            letters += c;
    }
    return letters;
}
} // namespace

// The _data slots share one set of rows, so those tests run once per kind of fixture. The two
// helpers stay outside the slots section because Qt Test runs private slots as test functions.
class TestElfReadelf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void header_data() { fixtureRows(); }
    void header();
    void programHeaders_data() { fixtureRows(); }
    void programHeaders();
    void sectionHeaders_data() { fixtureRows(); }
    void sectionHeaders();
    void symbols_data() { fixtureRows(); }
    void symbols();
    void nmOrder_data() { fixtureRows(); }
    void nmOrder();
    void loadByPathSetsPath();
    void saveWritesChangedEntry_data() { fixtureRows(); }
    void saveWritesChangedEntry();

private:
    void fixtureRows();
    QString fixture(const QString &kind);

    QTemporaryDir m_dir;
    // Maps a kind to the path of its built file. An empty path records a failed build.
    std::map<QString, QString> m_built;
};

void TestElfReadelf::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestElfReadelf::fixtureRows()
{
    // Qt Test needs the column before the first row is added. The row name equals the kind, so a
    // failure names the fixture.
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"arm-le.o", "arm-be.o", "arm-le.elf", "arm-be.elf", "x86.o", "x64-cpp.o", "x64-pie",
                             "x64-exec"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Builds a fixture on first use and hands out the same file afterwards, so tests must not modify
// the file at the returned path.
QString TestElfReadelf::fixture(const QString &kind)
{
    const auto it = m_built.find(kind);
    if (it != m_built.end())
        return it->second;
    // Each kind gets its own directory, with dots replaced: "arm-le.o" is built in "arm-le_o".
    const QString sub = m_dir.path() + QLatin1Char('/') + QString(kind).replace(QLatin1Char('.'), QLatin1Char('_'));
    QDir().mkpath(sub);
    QString error;
    const QString path = fixtures::build(sub, kind, error);
    if (path.isEmpty())
        qWarning("%s", qPrintable(error));
    // A failure is stored too, so the build is tried and its warning printed once per kind; later
    // tests just see the empty path.
    m_built[kind] = path;
    return path;
}

// Declares `path` and the loaded `file` in the calling test. It has to be a macro used directly in
// a test function: the Qt Test checks inside it leave by `return`, which in a helper would end
// only the helper and let the test go on.
#define LOAD_FIXTURE(file, kind)                                  \
    const QString path = fixture(kind);                           \
    QVERIFY2(!path.isEmpty(), "fixture not built");               \
    ElfFile file;                                                 \
    try {                                                         \
        file.load(path);                                          \
    } catch (const HException &e) {                               \
        QFAIL(e.message.c_str());                                 \
    }

void TestElfReadelf::header()
{
    QFETCH(QString, kind);
    LOAD_FIXTURE(file, kind);
    RUN_TOOL(r, "readelf", {QStringLiteral("-h"), path});
    std::map<QString, std::uint64_t> fields;
    // Collects "label: value" lines, keeping the first word of the value. "52 (bytes into file)"
    // becomes 52, and a flags value followed by a comma and a description loses the comma before
    // it is parsed. Values that are words are stored as all ones and are not compared below.
    for (const QString &line : lines(r.out)) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QStringList value = tokens(line.mid(colon + 1));
        if (!value.isEmpty())
            fields[line.left(colon).trimmed()] = number(QString(value.first()).remove(QLatin1Char(',')));
    }
    QCOMPARE(fields["Entry point address"], file.e_entry);
    QCOMPARE(fields["Start of program headers"], file.e_phoff);
    QCOMPARE(fields["Start of section headers"], file.e_shoff);
    QCOMPARE(fields["Flags"], std::uint64_t(file.e_flags));
    QCOMPARE(fields["Size of this header"], std::uint64_t(file.e_ehsize));
    QCOMPARE(fields["Size of program headers"], std::uint64_t(file.e_phentsize));
    QCOMPARE(fields["Number of program headers"], std::uint64_t(file.e_phnum));
    QCOMPARE(fields["Size of section headers"], std::uint64_t(file.e_shentsize));
    QCOMPARE(fields["Number of section headers"], std::uint64_t(file.e_shnum));
    QCOMPARE(fields["Section header string table index"], std::uint64_t(file.e_shstrndx));
    // readelf prints this label twice, for the identification byte and for the header field; the
    // later line overwrites the earlier, so this is the header field.
    QCOMPARE(fields["Version"], std::uint64_t(file.e_version));

    const QString text = QString::fromUtf8(r.out);
    QCOMPARE(text.contains(QLatin1String("ELF64")), file.is64Bit());
    QCOMPARE(text.contains(QLatin1String("big endian")), file.isBigEndian());
    const bool arm = kind.startsWith(QLatin1String("arm"));
    // ELF machine numbers: 40 is ARM, 3 is 32-bit x86 and 62 is x86-64.
    QCOMPARE(file.e_machine, std::uint16_t(arm ? 40 : kind.startsWith(QLatin1String("x86")) ? 3 : 62));
    // ELF file types: 1 is relocatable and 2 is a fixed-address executable. A position-independent
    // executable has type 3, the same as a shared object.
    QCOMPARE(file.e_type, std::uint16_t(kind.endsWith(QLatin1String(".o")) ? 1 : kind == QLatin1String("x64-pie") ? 3 : 2));
}

void TestElfReadelf::programHeaders()
{
    QFETCH(QString, kind);
    LOAD_FIXTURE(file, kind);
    RUN_TOOL(r, "readelf", {QStringLiteral("-l"), QStringLiteral("-W"), path});
    std::vector<QStringList> rows;
    bool inTable = false;
    // Rows lie between the "Type" heading and the next blank line. Lines starting with '[' carry
    // the interpreter's name beneath its segment and are not rows. A file without program headers
    // prints no heading, which leaves the list empty.
    for (const QString &line : lines(r.out)) {
        if (line.trimmed().startsWith(QLatin1String("Type ")))
            inTable = true;
        else if (inTable && line.trimmed().isEmpty())
            inTable = false;
        else if (inTable && !line.trimmed().startsWith(QLatin1Char('[')))
            rows.push_back(tokens(line));
    }
    // Must come before the loop, which indexes programs() by the row number.
    QCOMPARE(file.programs().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        const ElfProgram &p = *file.programs()[i];
        QCOMPARE(number(row[1]), p.p_offset);
        QCOMPARE(number(row[2]), p.p_vaddr);
        QCOMPARE(number(row[3]), p.p_paddr);
        QCOMPARE(number(row[4]), p.p_filesz);
        QCOMPARE(number(row[5]), p.p_memsz);
        QCOMPARE(number(row.last()), p.p_align);
        // Flags may be printed with gaps, so "R E" makes two tokens. Everything between the six
        // leading columns and the alignment is joined: a row of 9 tokens takes tokens 6 and 7 and
        // yields "RE". For the same reason the alignment is read as the last token and not by
        // index.
        const QString flags = row.mid(6, row.size() - 7).join(QString());
        QCOMPARE(flags.contains(QLatin1Char('R')), bool(p.p_flags & 4));
        QCOMPARE(flags.contains(QLatin1Char('W')), bool(p.p_flags & 2));
        QCOMPARE(flags.contains(QLatin1Char('E')), bool(p.p_flags & 1));
        // A segment that occupies no bytes in the file must have no data pointer.
        QCOMPARE(p.data != nullptr, p.p_filesz != 0);
        if (row[0] == QLatin1String("LOAD"))
            QCOMPARE(p.p_type, std::uint32_t(1));
    }
}

void TestElfReadelf::sectionHeaders()
{
    QFETCH(QString, kind);
    LOAD_FIXTURE(file, kind);
    RUN_TOOL(r, "readelf", {QStringLiteral("-S"), QStringLiteral("-W"), path});
    // Requires digits in the brackets, so the "[Nr]" heading is skipped.
    static const QRegularExpression entry(QStringLiteral("^\\s*\\[\\s*(\\d+)\\]\\s(.*)$"));
    static const QRegularExpression hexWord(QStringLiteral("^[0-9a-f]{8,16}$"));
    int seen = 0;
    for (const QString &line : lines(r.out)) {
        const auto m = entry.match(line);
        if (!m.hasMatch())
            continue;
        const std::uint32_t index = m.captured(1).toUInt();
        QStringList t = tokens(m.captured(2));
        // Section 0 has no name, so its type comes first and the address lands in t[1]. An empty
        // name is put in front to bring the other columns back to their usual indexes.
        if (t.size() < 2 || hexWord.match(t[1]).hasMatch())
            t.prepend(QString()); // unnamed section
        // An empty flags column leaves no token: 10 tokens with flags, 9 without. Link, info and
        // alignment then move down by one.
        const bool hasFlags = t.size() == 10;
        const ElfSection *s = file.getSection(index);
        QVERIFY(s);
        QCOMPARE(s->name, t[0]);
        QCOMPARE(hexNumber(t[2]), s->sh_addr);
        QCOMPARE(hexNumber(t[3]), s->sh_offset);
        QCOMPARE(hexNumber(t[4]), s->sh_size);
        QCOMPARE(hexNumber(t[5]), s->sh_entsize);
        QCOMPARE(flagLetters(s->sh_flags), knownLetters(hasFlags ? t[6] : QString()));
        QCOMPARE(t[hasFlags ? 7 : 6].toULongLong(), std::uint64_t(s->sh_link));
        QCOMPARE(t[hasFlags ? 8 : 7].toULongLong(), std::uint64_t(s->sh_info));
        QCOMPARE(t[hasFlags ? 9 : 8].toULongLong(), s->sh_addralign);
        // The suffix match lets typeName() carry a prefix before readelf's word. A type the reader
        // does not know is accepted whatever readelf calls it.
        QCOMPARE(QString::fromLatin1(s->typeName()).endsWith(t[1]) || QLatin1String(s->typeName()) == QLatin1String("UNKNOWN section type"), true);
        // Compares pointers, so this holds only while no two sections of a fixture share a name.
        if (!s->name.isEmpty())
            QCOMPARE(file.findSection(s->name), s);
        ++seen;
    }
    // Together with the lookup by index, this shows that neither side has sections the other
    // lacks.
    QCOMPARE(std::uint32_t(seen), file.getSectionCount());
    QVERIFY(seen > 5);
    QVERIFY(!file.findSection(QStringLiteral(".text.nonexistent")));
}

void TestElfReadelf::symbols()
{
    QFETCH(QString, kind);
    LOAD_FIXTURE(file, kind);
    RUN_TOOL(r, "readelf", {QStringLiteral("-s"), QStringLiteral("-W"), path});
    static const std::map<QString, int> types{{"NOTYPE", 0}, {"OBJECT", 1}, {"FUNC", 2}, {"SECTION", 3},
                                              {"FILE", 4},   {"COMMON", 5}, {"TLS", 6}};
    static const std::map<QString, int> bindings{{"LOCAL", 0}, {"GLOBAL", 1}, {"WEAK", 2}};
    bool inSymtab = false;
    std::uint32_t count = 0;
    for (const QString &line : lines(r.out)) {
        // Linked files may list .dynsym as well, whose numbering also starts at 0. Its rows are
        // passed over so that their indexes are not looked up in the wrong table.
        if (line.startsWith(QLatin1String("Symbol table")))
            inSymtab = line.contains(QLatin1String("'.symtab'"));
        if (!inSymtab)
            continue;
        const QStringList t = tokens(line);
        if (t.size() < 7 || !t[0].endsWith(QLatin1Char(':')) || t[0] == QLatin1String("Num:"))
            continue;
        const std::uint32_t index = t[0].chopped(1).toUInt();
        const ElfSymbol *symbol = file.getSymbol(index);
        QVERIFY(symbol);
        QCOMPARE(symbol->index, index);
        QCOMPARE(symbol->st_value, hexNumber(t[1]));
        // Sizes are read with number() because this column can hold decimal or 0x-prefixed hex.
        QCOMPARE(symbol->st_size, number(t[2]));
        // at() throws for a type or binding missing from the maps, so a new fixture with another
        // kind of symbol needs an entry there first.
        QCOMPARE(int(symbol->type()), types.at(t[3]));
        QCOMPARE(int(symbol->binding()), bindings.at(t[4]));
        // Named indexes map to their ELF values; the rest are plain section numbers.
        const std::uint16_t shndx = t[6] == QLatin1String("UND") ? 0
            : t[6] == QLatin1String("ABS")                       ? 0xfff1
            : t[6] == QLatin1String("COM")                       ? 0xfff2
                                                                 : std::uint16_t(t[6].toUInt());
        QCOMPARE(symbol->st_shndx, shndx);
        // readelf shows a section symbol under its section's name; the
        // symbol itself has none.
        const bool unnamedSection = symbol->type() == 3 && symbol->st_name == 0;
        QCOMPARE(symbol->name, t.size() > 7 && !unnamedSection ? t[7] : QString());
        if (file.e_machine == 40) {
            // ARM functions carry the Thumb state in bit 0 of their value.
            const auto *arm = dynamic_cast<const ARMElfSymbol *>(symbol);
            QVERIFY(arm);
            if (symbol->type() == 2)
                QCOMPARE(arm->codeKind, std::uint32_t((symbol->st_value & 1) ? 1 : 0));
            // For a function, address() drops the Thumb bit: a value of 0x8001 has code kind 1 and
            // address 0x8000. Other symbols keep their value unchanged, even when it is odd.
            QCOMPARE(arm->address(), symbol->type() == 2 ? symbol->st_value & ~1ull : symbol->st_value);
        }
        ++count;
    }
    // The count includes the null symbol at index 0, which readelf lists too.
    QCOMPARE(count, file.getSymbolCount());
    QVERIFY(count > 3);
}

void TestElfReadelf::nmOrder()
{
    QFETCH(QString, kind);
    LOAD_FIXTURE(file, kind);
    RUN_TOOL(r, "nm", {QStringLiteral("-n"), QStringLiteral("-S"), path});
    // nm lists the defined symbols by address and the undefined ones without;
    // absolute symbols have no section here and mapping symbols and local
    // labels ('$', '.') are kept apart.
    std::multiset<std::pair<std::uint64_t, QString>> expectedDefined;
    std::set<QString> expectedUndefined;
    for (const QString &line : lines(r.out)) {
        const QStringList t = tokens(line);
        if (t.size() < 2)
            continue;
        const QString name = t.last();
        const QString type = t[t.size() - 2];
        if (name.startsWith(QLatin1Char('$')) || name.startsWith(QLatin1Char('.')))
            continue;
        // With -S a line has four tokens (address, size, type, name), three when there is no size,
        // and two when there is no address, which marks an undefined symbol.
        if (t.size() == 2) {
            expectedUndefined.insert(name);
            continue;
        }
        if (type.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
            continue;
        expectedDefined.insert({hexNumber(t[0]), name});
        // Only the presence of the name is checked, since several symbols may share it.
        if (t.size() == 4) {
            const ElfSymbol *symbol = file.findSymbol(name);
            QVERIFY2(symbol, qPrintable(name));
        }
    }
    std::multiset<std::pair<std::uint64_t, QString>> defined;
    std::set<QString> undefined;
    std::uint64_t last = 0;
    for (const ElfSymbol *symbol : file.symbolsByAddress()) {
        // Equal addresses are allowed. The order is checked on address(), while the pairs below
        // hold st_value, which for an ARM function can differ in bit 0.
        QVERIFY(symbol->address() >= last);
        last = symbol->address();
        if (symbol->st_shndx == 0)
            undefined.insert(symbol->name);
        else
            defined.insert({symbol->st_value, symbol->name});
    }
    QCOMPARE(defined, expectedDefined);
    QCOMPARE(undefined, expectedUndefined);
    // Checks that no name sorts before its predecessor; equal neighbours are fine.
    for (std::size_t i = 1; i < file.symbolsByName().size(); ++i)
        QVERIFY(!(file.symbolsByName()[i]->name < file.symbolsByName()[i - 1]->name));
}

void TestElfReadelf::loadByPathSetsPath()
{
    const QString path = fixture(QStringLiteral("arm-le.o"));
    QVERIFY(!path.isEmpty());
    ElfFile file;
    // The detour uses a regular file as if it were a directory, which POSIX systems refuse to
    // open, so load() has to normalise the path before opening it. The result equals the fixture's
    // path only if the file itself is named arm-le.o.
    file.load(path + QLatin1String("/../arm-le.o/./"));
    QCOMPARE(file.path(), QDir::cleanPath(path));
    // Before each call the flag holds the opposite of the expected answer, so a call that leaves
    // it untouched fails.
    bool is64 = true;
    QVERIFY(ElfFile::isElfFile(path, &is64));
    QVERIFY(!is64);
    QVERIFY(ElfFile::isElfFile(fixture(QStringLiteral("x64-cpp.o")), &is64));
    QVERIFY(is64);
}

void TestElfReadelf::saveWritesChangedEntry()
{
    QFETCH(QString, kind);
    LOAD_FIXTURE(file, kind);
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();

    // Saved beside the fixture and not over it, because other tests load the same built file.
    const QString copy = path + QLatin1String(".saved");
    // Fits in 32 bits, so the same value works for both ELF classes.
    file.e_entry = 0x12345670;
    file.save(copy);
    QFile saved(copy);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray after = saved.readAll();
    QCOMPARE(after.size(), before.size());
    // Only the entry field may differ, and readelf reads the new value.
    const int entryAt = 24;
    const int entrySize = file.is64Bit() ? 8 : 4;
    QCOMPARE(after.left(entryAt), before.left(entryAt));
    QCOMPARE(after.mid(entryAt + entrySize), before.mid(entryAt + entrySize));
    RUN_TOOL(r, "readelf", {QStringLiteral("-h"), copy});
    // The match includes readelf's column padding, so the blanks in this string matter.
    QVERIFY(r.out.contains("Entry point address:               0x12345670"));
}

QTEST_GUILESS_MAIN(TestElfReadelf)
#include "tst_elfreadelf.moc"

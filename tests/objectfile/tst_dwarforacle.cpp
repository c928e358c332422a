// Objects and executables built here with clang (DWARF 2, 4 and 5; ARM in
// both byte orders and x86-64; type units and name indexes) are read with
// DwarfFile and compared with what llvm-dwarfdump makes of the same files:
// every entry's offset, tag and attribute values, the name and address index
// sections, and the function found at an address.
#include "objectfile/dwarfconstants.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"
#include "tst_dwarfsupport.h"
#include "tests/testrequire.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compiled as a.cpp. S::get is defined outside its class, which gives an entry that refers back to
// its declaration, and inl can be inlined into g. globalNames() looks up f, a::b::f, main and the
// mangled name of f(int), so changing those names or that signature breaks it.
const char *const cppSource = R"(namespace a { namespace b { int f(int x) { return x + 1; } } }
struct S { int m; static int s; int get() const; virtual ~S() {} };
int S::get() const { return m; }
int S::s = 3;
enum E { X, Y };
E ge = Y;
static inline int inl(int v) { return v * 2; }
int g(int q) { return inl(q) + a::b::f(q); }
int main() { S s; s.m = 1; return s.get() + g(2); }
)";

// Compiled as b.cpp and linked with a.cpp: a::b::f is declared here and defined there. The
// templates give template parameter entries, and Mode has a negative enumerator and one too large
// for a byte.
const char *const secondCppSource = R"(namespace a { namespace b { int f(int x); } }
template <typename T> struct Box { T value; T get() const { return value; } };
Box<int> box{4};
Box<char *> pbox{nullptr};
enum class Mode : short { Off = -3, On = 300 };
Mode mode = Mode::On;
int other() { return box.get() + a::b::f(1) + (int)mode; }
)";

// Compiled as c.c. The bit-field, union, negative enumerator, function pointer and function-level
// static each bring attributes that the C++ sources mostly do without. In the raw string the \"
// stays as written, so the C compiler is the one that reads the escapes.
const char *const cSource = R"(struct point { int x, y; unsigned flags : 3; char name[8]; };
union u { int i; float f; };
typedef struct point point_t;
static int counter = 5;
int table[4] = {1, 2, 3, 4};
enum colour { RED = -1, GREEN = 2 };
int (*callback)(int);
point_t origin;
static const long long big = -5000000000LL;
int sum(point_t *p, union u v) { static int calls; calls++; counter += p->x; return p->x + p->y + v.i + calls + (int)big; }
const char *text = "hi \"quoted\"";
int twice(int x) { return sum(&origin, (union u){x}) * 2; }
)";

// One build of the sources. Adding a row to variants() is enough to run the new file through the
// tests whose data functions let it in.
struct Variant
{
    // Used as the output file name and as the test row's tag. Some tests look for parts of it,
    // such as "executable", "x64", "pubnames" or an ending "dwarf2", to decide what must be
    // present, so renaming a row can switch checks on or off.
    const char *name;
    const char *compiler;
    QStringList arguments; // compiler arguments before the sources
    QStringList sources;
    // True for linked files. It admits the file to functionAtAddress() and, when the name also
    // holds "x64", to globalNames().
    bool executable;
};

QList<Variant> variants()
{
    const QStringList arm{"--target=arm-none-eabi"};
    const QStringList armeb{"--target=armeb-none-eabi"};
    const QStringList x64{"--target=x86_64-linux-gnu"};
    // Without the standard libraries there is no startup code, so main is made the entry point.
    // The virtual destructor in a.cpp refers to C++ runtime symbols that nothing here defines, and
    // the link would fail if unresolved symbols were not ignored.
    const QStringList gccLink{"-nostdlib", "-Wl,-e,main", "-Wl,--unresolved-symbols=ignore-all"};
    // The same for clang, with lld named explicitly because one linker then serves the ARM and the
    // x86-64 targets.
    const QStringList link{"-nostdlib", "-fuse-ld=lld", "-Wl,-e,main", "-Wl,--unresolved-symbols=ignore-all"};
    return {
        {"arm-object-dwarf2", "clang-14", arm + QStringList{"-gdwarf-2", "-O0", "-c"}, {"c.c"}, false},
        {"arm-object-dwarf4", "clang-14", arm + QStringList{"-gdwarf-4", "-O1", "-c"}, {"a.cpp"}, false},
        {"arm-object-dwarf5", "clang-14", arm + QStringList{"-gdwarf-5", "-O2", "-c"}, {"a.cpp"}, false},
        {"armeb-object-dwarf4", "clang-14", armeb + QStringList{"-gdwarf-4", "-O0", "-c"}, {"c.c"}, false},
        {"arm-executable-dwarf5", "clang-14", arm + QStringList{"-gdwarf-5", "-O2"} + link, {"a.cpp", "c.c"}, true},
        {"x64-executable-dwarf2", "clang-14", x64 + QStringList{"-gdwarf-2", "-O0", "-gdwarf-aranges"} + link,
         {"a.cpp", "b.cpp", "c.c"}, true},
        {"x64-executable-dwarf4-types-pubnames", "clang-14",
         x64 + QStringList{"-gdwarf-4", "-O1", "-fdebug-types-section", "-gpubnames", "-gdwarf-aranges"} + link,
         {"a.cpp", "b.cpp", "c.c"}, true},
        {"x64-executable-dwarf5-types", "clang-14", x64 + QStringList{"-gdwarf-5", "-O1", "-fdebug-types-section"} + link,
         {"a.cpp", "b.cpp", "c.c"}, true},
        {"x64-executable-dwarf5-names", "clang-14", x64 + QStringList{"-gdwarf-5", "-O1", "-gpubnames"} + link,
         {"a.cpp", "b.cpp", "c.c"}, true},
        {"arm-executable-dwarf4-names", "clang-14", arm + QStringList{"-gdwarf-4", "-O0", "-gpubnames"} + link,
         {"a.cpp", "b.cpp"}, true},
        {"armeb-object-dwarf5", "clang-14", armeb + QStringList{"-gdwarf-5", "-O1", "-c"}, {"a.cpp"}, false},
        // The other compiler's DWARF: implicit constants, GNU attributes and
        // entry values.
        {"gcc-executable-dwarf5", "g++", QStringList{"-gdwarf-5", "-O2"} + gccLink, {"a.cpp", "b.cpp", "c.c"}, true},
        {"gcc-executable-dwarf4-types", "g++", QStringList{"-gdwarf-4", "-O1", "-fdebug-types-section", "-gpubnames"} + gccLink,
         {"a.cpp", "b.cpp"}, true},
        {"gcc-executable-dwarf2", "gcc", QStringList{"-gdwarf-2", "-gstrict-dwarf", "-O0"} + gccLink, {"c.c"}, true},
    };
}

// Runs a program to its end, for at most two minutes, and returns its standard output. The output
// comes back even when the program fails, so a caller that cares must pass ok, which is true just
// for a normal exit with code 0 within the time.
QString run(const QString &program, const QStringList &arguments, const QString &directory, bool *ok = nullptr)
{
    QProcess process;
    // The sources are passed as bare names such as "a.cpp", which resolve against this directory.
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// ---- what llvm-dwarfdump prints

struct OracleAttribute
{
    QString name;
    QString form;
    // The text between the parentheses after the form. It may span several lines, joined with
    // newlines.
    QString value;
};

struct OracleEntry
{
    // Counted from the start of the section, unlike the reader's entry offset, which counts from
    // the start of the unit.
    quint32 offset = 0;
    QString tag;
    QList<OracleAttribute> attributes;
};

struct OracleUnit
{
    // "info" or "types", without the ".debug_" prefix. entries() uses it to choose between the
    // reader's two lists of units.
    QString section;
    quint32 offset = 0;
    int version = 0;
    int addressSize = 0;
    // Stays 0 for a unit whose header line shows no type signature. entries() takes a value other
    // than 0 to mean a type unit.
    quint64 signature = 0;
    QList<OracleEntry> entries;
};

// Reads the verbose dump line by line, keeping the current section, the last unit and the last
// entry as state. Units and entries are stored flat in the order printed, with no parent links,
// and entries() relies on that order to pair them with the reader's by index.
QList<OracleUnit> parseInfo(const QString &text)
{
    static const QRegularExpression sectionLine(R"(^\.debug_(info|types) contents:)");
    static const QRegularExpression unitLine(R"(^0x([0-9a-f]+): \w+ Unit: .*version = 0x([0-9a-f]+))");
    static const QRegularExpression addressSize(R"(addr_size = 0x([0-9a-f]+))");
    static const QRegularExpression signature(R"(type_signature = 0x([0-9a-f]+))");
    static const QRegularExpression entryLine(R"(^0x([0-9a-f]+):\s+(DW_TAG_\w+|NULL))");
    static const QRegularExpression attributeLine(R"(^\s+(DW_AT_\w+) \[(DW_FORM_\w+)\]\s+\((.*)$)");
    QList<OracleUnit> units;
    QString section;
    // Points at the last attribute stored while its value may still continue on later lines. It
    // points into a list, so it has to be cleared before anything is appended, as an append may
    // move the elements.
    OracleAttribute *open = nullptr;
    // The pattern captures everything after the opening parenthesis, closing one included, because
    // the end is not known until the next item starts. "DW_ATE_signed)" is stored first and
    // becomes "DW_ATE_signed" here. One character is removed, so parentheses inside the value
    // survive.
    auto closeAttribute = [&open]() {
        if (open && open->value.endsWith(QLatin1Char(')')))
            open->value.chop(1);
        open = nullptr;
    };
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QRegularExpressionMatch m;
        if ((m = sectionLine.match(line)).hasMatch()) {
            closeAttribute();
            section = m.captured(1);
        } else if ((m = unitLine.match(line)).hasMatch()) {
            closeAttribute();
            OracleUnit unit;
            unit.section = section;
            unit.offset = m.captured(1).toUInt(nullptr, 16);
            unit.version = m.captured(2).toInt(nullptr, 16);
            // When a pattern does not match, captured(1) is a null string, which converts to 0.
            // That is how a compile unit ends up with signature 0.
            unit.addressSize = addressSize.match(line).captured(1).toInt(nullptr, 16);
            unit.signature = signature.match(line).captured(1).toULongLong(nullptr, 16);
            units.append(unit);
        } else if ((m = entryLine.match(line)).hasMatch()) {
            closeAttribute();
            // A NULL line ends a list of children. It still closes the open attribute but is not
            // stored, since the entry count is compared with the reader's list, which holds no
            // such terminators.
            if (m.captured(2) != QLatin1String("NULL") && !units.isEmpty())
                units.last().entries.append({m.captured(1).toUInt(nullptr, 16), m.captured(2), {}});
        } else if ((m = attributeLine.match(line)).hasMatch()) {
            closeAttribute();
            if (units.isEmpty() || units.last().entries.isEmpty())
                continue;
            auto &attributes = units.last().entries.last().attributes;
            attributes.append({m.captured(1), m.captured(2), m.captured(3)});
            open = &attributes.last();
        } else if (open && !line.trimmed().isEmpty()) {
            open->value += QLatin1Char('\n') + line;
        } else {
            closeAttribute();
        }
    }
    // The text may end without a blank line, and the last value would then keep its closing
    // parenthesis.
    closeAttribute();
    return units;
}

// Takes what lies between the first and the last quote, so an offset printed before the string is
// dropped and escaped quotes inside it are kept: .debug_str[0x10] = "main" gives main. Without two
// quotes the result is a null string, which compares equal to an empty one.
QString quotedText(const QString &value)
{
    const qsizetype first = value.indexOf(QLatin1Char('"'));
    const qsizetype last = value.lastIndexOf(QLatin1Char('"'));
    if (first < 0 || last <= first)
        return QString();
    QString text = value.mid(first + 1, last - first - 1);
    text.replace(QLatin1String("\\\""), QLatin1String("\""));
    text.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return text;
}

// Reads the pattern's first group as a hexadecimal number. When the pattern is not found, number
// keeps its old value; digits that overflow 64 bits also give false.
bool captureHex(const QString &pattern, const QString &value, quint64 &number)
{
    const QRegularExpression re(pattern);
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    number = m.captured(1).toULongLong(&ok, 16);
    return ok;
}

// The attribute code picks the table of names, because the same number means different things
// under different attributes. An attribute not listed gives an empty string, which compareValue()
// takes as nothing to compare.
QString enumeratorName(std::uint32_t attribute, std::uint64_t value)
{
    switch (attribute) {
    case 0x13: return Dwarf::languageName(std::uint32_t(value));
    case 0x3e: return Dwarf::ateName(std::uint32_t(value));
    case 0x32: return Dwarf::accessName(std::uint32_t(value));
    case 0x4c: return Dwarf::virtualityName(std::uint32_t(value));
    case 0x17: return Dwarf::visibilityName(std::uint32_t(value));
    case 0x20: return Dwarf::inlName(std::uint32_t(value));
    case 0x36: return Dwarf::ccName(std::uint32_t(value));
    case 0x42: return Dwarf::idName(std::uint32_t(value));
    case 0x09: return Dwarf::ordName(std::uint32_t(value));
    case 0x65: return Dwarf::endName(std::uint32_t(value));
    default: return QString();
    }
}

// Gives the tag in llvm-dwarfdump's spelling, so that compareEntry() can compare plain text. Codes
// not listed go through Dwarf::tagName() unchanged, so a new difference in spelling needs a case
// here.
QString tagNameAsLlvm(std::uint32_t tag)
{
    // Tags whose shorter names this system prints.
    switch (tag) {
    case 0x2f: return QStringLiteral("DW_TAG_template_type_parameter");
    case 0x30: return QStringLiteral("DW_TAG_template_value_parameter");
    case 0x49: return QStringLiteral("DW_TAG_call_site_parameter");
    default: return Dwarf::tagName(tag);
    }
}

// The counterpart of tagNameAsLlvm() for attributes. It is used for the comparison alone; failure
// messages show the reader's own name for what was found.
QString attributeNameAsLlvm(std::uint32_t attribute)
{
    // Codes whose older names this system prints.
    switch (attribute) {
    case 0x2e: return QStringLiteral("DW_AT_bit_stride");
    case 0x51: return QStringLiteral("DW_AT_byte_stride");
    case 0x44: return QStringLiteral("DW_AT_namelist_item");
    default: return Dwarf::attributeName(attribute);
    }
}

// Forms whose value is text, whether stored in place, by offset or by index. For these
// compareValue() looks at the decoded string and not at the number behind it.
bool isStringForm(const QString &form)
{
    static const QStringList forms{"DW_FORM_string", "DW_FORM_strp", "DW_FORM_line_strp", "DW_FORM_strx",
                                   "DW_FORM_strx1", "DW_FORM_strx2", "DW_FORM_strx3", "DW_FORM_strx4"};
    return forms.contains(form);
}

// Empty when the decoded value says what llvm-dwarfdump printed.
QString compareValue(const DwarfAttributeValue &mine, const OracleAttribute &theirs)
{
    const QString &form = theirs.form;
    const QString value = theirs.value.trimmed();
    quint64 number = 0;
    auto mismatch = [&](const QString &expected, const QString &actual) {
        return QStringLiteral("%1 [%2]: expected %3, got %4").arg(theirs.name, form, expected, actual);
    };
    if (isStringForm(form))
        return mine.text() == quotedText(value) ? QString() : mismatch(quotedText(value), mine.text());
    // These references count from the start of the unit. The two forms excluded here do not, and
    // are left to the checks on the text further down.
    if (form.startsWith(QLatin1String("DW_FORM_ref")) && form != QLatin1String("DW_FORM_ref_addr")
        && form != QLatin1String("DW_FORM_ref_sig8")) {
        if (!captureHex(R"(cu \+ 0x([0-9a-f]+))", value, number))
            return mismatch(value, "unparsed");
        if (!mine.unit)
            return mismatch(value, "no unit");
        // In "cu + 0x2a => {0x0000012a}" the first number is compared with the stored value. The
        // second counts from the start of the section: with the unit at 0x100, the resolved entry
        // must lie at 0x100 + 0x2a = 0x12a.
        if (mine.value != number)
            return mismatch(QString::number(number, 16), QString::number(mine.value, 16));
        // The reference leads to the entry llvm-dwarfdump names.
        quint64 target = 0;
        if (captureHex(R"(=> \{0x([0-9a-f]+)\})", value, target)) {
            const DwarfDebuggingInformationEntry *entry = resolveReference(mine, mine.unit->file);
            if (!entry || entry->unit->offset + entry->offset != target)
                return mismatch(QString::number(target, 16), "another target");
        }
        return QString();
    }
    // The file stores an index, but the reader's value is expected to be the address found through
    // it, so the address part of the text is taken.
    if (form.startsWith(QLatin1String("DW_FORM_addrx"))) {
        if (!captureHex(R"(address = 0x([0-9a-f]+))", value, number))
            return mismatch(value, "unparsed");
        return mine.value == number ? QString() : mismatch(QString::number(number, 16), QString::number(mine.value, 16));
    }
    // Here it is the other way round from the address forms: the reader's value is expected to be
    // the index itself, printed in the parentheses after "indexed".
    if (form == QLatin1String("DW_FORM_loclistx") || form == QLatin1String("DW_FORM_rnglistx")) {
        if (!captureHex(R"(indexed \(0x([0-9a-f]+)\))", value, number))
            return mismatch(value, "unparsed");
        return mine.value == number ? QString() : mismatch(QString::number(number, 16), QString::number(mine.value, 16));
    }
    if (form == QLatin1String("DW_FORM_exprloc") || form.startsWith(QLatin1String("DW_FORM_block"))) {
        const auto block = mine.block();
        if (value.startsWith(QLatin1String("DW_OP_"))) {
            // Only the first operation of an expression is compared. Cutting at a space and then
            // at a comma leaves the bare name both for "DW_OP_fbreg -8" and for an operation
            // without operands followed by another. Operands and later operations are not checked.
            const QString first = value.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(','), 0, 0);
            // An empty block has no first byte to read, so it is reported as "empty".
            const QString actual = block.empty() ? QString("empty") : Dwarf::opName(block[0]);
            return actual == first ? QString() : mismatch(first, actual);
        }
        return QString();
    }
    // This form has no bytes in the file; its presence means true, and the reader is expected to
    // supply the 1.
    if (form == QLatin1String("DW_FORM_flag_present"))
        return mine.value == 1 ? QString() : mismatch("1", QString::number(mine.value));
    // Sixteen bytes do not fit the 64-bit numbers compared here, so such a value passes unchecked.
    if (form == QLatin1String("DW_FORM_data16"))
        return QString();
    // Constants, flags, addresses and section offsets.
    if (value.startsWith(QLatin1Char('"')))
        return QString(); // a file name printed for a file index
    if (value == QLatin1String("true") || value == QLatin1String("false")) {
        const quint64 expected = value == QLatin1String("true") ? 1 : 0;
        return (mine.value != 0) == (expected != 0) ? QString() : mismatch(value, QString::number(mine.value));
    }
    // The pattern has no anchor at the end, so just the leading number counts. A section offset
    // followed by the list it points to is compared by offset.
    if (value.startsWith(QLatin1String("0x"))) {
        captureHex("0x([0-9a-fA-F]+)", value, number);
        return mine.value == number ? QString() : mismatch(QString::number(number, 16), QString::number(mine.value, 16));
    }
    static const QRegularExpression decimal(R"(^(-?\d+)$)");
    const QRegularExpressionMatch m = decimal.match(value);
    if (m.hasMatch()) {
        const bool negative = m.captured(1).startsWith(QLatin1Char('-'));
        // A number without a minus sign is read as unsigned, so one above the signed range keeps
        // its 64 bits: 18446744073709551615 becomes -1 here and matches a value with all bits set.
        const qint64 expected = negative ? m.captured(1).toLongLong() : qint64(m.captured(1).toULongLong());
        if (mine.value == quint64(expected))
            return QString();
        // A constant of a fixed width printed as a signed number.
        const int width = form == "DW_FORM_data1" ? 8 : form == "DW_FORM_data2" ? 16 : form == "DW_FORM_data4" ? 32 : 64;
        const qint64 extended = width == 64 ? qint64(mine.value) : (qint64(mine.value << (64 - width)) >> (64 - width));
        return extended == expected ? QString() : mismatch(m.captured(1), QString::number(extended));
    }
    if (value.startsWith(QLatin1String("DW_"))) {
        const QString name = enumeratorName(mine.attribute, mine.value);
        // No table for the attribute, or a value the table does not know, leaves no name to hold
        // against the printed one, so the value passes.
        if (name.isEmpty() || name.startsWith(QLatin1String("unexpected")))
            return QString();
        const QString expected = value.section(QLatin1Char(' '), 0, 0);
        return name == expected ? QString() : mismatch(expected, name);
    }
    return QString();
}

// Returns the first difference, with the entry's offset in front, or an empty string. Offset and
// tag come first because once the two lists are out of step, comparing attributes would say
// nothing useful.
QString compareEntry(const DwarfDebuggingInformationEntry &mine, quint32 unitOffset, const OracleEntry &theirs)
{
    const QString where = QStringLiteral("entry 0x%1: ").arg(theirs.offset, 0, 16);
    if (mine.offset + unitOffset != theirs.offset)
        return where + QStringLiteral("offset 0x%1").arg(mine.offset + unitOffset, 0, 16);
    if (tagNameAsLlvm(mine.tag) != theirs.tag)
        return where + QStringLiteral("tag %1").arg(Dwarf::tagName(mine.tag));
    // Equal counts also make the loop below complete: it takes one of the reader's attributes for
    // each printed one, so when it ends without a problem none is left over.
    if (std::size_t(theirs.attributes.size()) != mine.attributes.size())
        return where + QStringLiteral("%1 attributes, expected %2").arg(mine.attributes.size()).arg(theirs.attributes.size());
    // Implicit constants follow the other attributes in this reader.
    std::vector<const DwarfAttributeValue *> ordinary;
    std::vector<const DwarfAttributeValue *> implicit;
    // Splits the reader's attributes into two lists, each in its own order. If the dump prints A,
    // B, C with B implicit, the reader has A, C, B; the lists are then {A, C} and {B}, and walking
    // each with its own position pairs all three correctly. An implicit constant is recognised by
    // form 0x0b together with the signed class.
    for (const DwarfAttributeValue &value : mine.attributes)
        (value.form == 0x0b && value.formClass == DwarfFormClass::Signed ? implicit : ordinary).push_back(&value);
    std::size_t nextOrdinary = 0;
    std::size_t nextImplicit = 0;
    for (const OracleAttribute &attribute : theirs.attributes) {
        const bool isImplicit = attribute.form == QLatin1String("DW_FORM_implicit_const");
        auto &list = isImplicit ? implicit : ordinary;
        std::size_t &next = isImplicit ? nextImplicit : nextOrdinary;
        if (next >= list.size())
            return where + attribute.name + QStringLiteral(" missing");
        const DwarfAttributeValue &value = *list[next++];
        if (attributeNameAsLlvm(value.attribute) != attribute.name)
            return where + QStringLiteral("attribute %1, expected %2").arg(Dwarf::attributeName(value.attribute), attribute.name);
        // The reader keeps an implicit constant under another form code, so comparing the form's
        // name would fail for it.
        if (!isImplicit && Dwarf::formName(value.form) != attribute.form)
            return where + QStringLiteral("%1 form %2, expected %3").arg(attribute.name, Dwarf::formName(value.form), attribute.form);
        const QString problem = compareValue(value, attribute);
        if (!problem.isEmpty())
            return where + problem;
    }
    return QString();
}

// One row of a name section, used for the printed and the decoded side alike so that whole lists
// can be compared.
struct NameRecord
{
    QString name;
    quint32 unitOffset;
    // Counted from the start of the unit; adding unitOffset gives the offset that entryAtOffset()
    // takes.
    quint32 entryOffset;
    // Filled for the name index alone. Rows of the older tables leave it empty on both sides of
    // the comparison.
    QString tag;
    bool operator==(const NameRecord &o) const
    {
        return name == o.name && unitOffset == o.unitOffset && entryOffset == o.entryOffset && tag == o.tag;
    }
    // Covers the same four fields as operator==, so sorting equal sets of records puts them in the
    // same sequence even when a name occurs more than once.
    bool operator<(const NameRecord &o) const
    {
        return std::tie(name, unitOffset, entryOffset, tag) < std::tie(o.name, o.unitOffset, o.entryOffset, o.tag);
    }
};

// QCOMPARE finds this through the argument's namespace and prints the result when records differ.
// QtTest frees the text with delete[], which is why it is allocated with qstrdup.
char *toString(const NameRecord &r)
{
    return qstrdup(QStringLiteral("%1 %2 0x%3 0x%4").arg(r.name, r.tag).arg(r.unitOffset, 0, 16).arg(r.entryOffset, 0, 16).toLatin1());
}

// Picks one section out of a dump that may hold several. Rows carry no unit of their own, so they
// take the offset from the last header above them. The printed order is kept, because nameTables()
// compares without sorting.
QList<NameRecord> parsePubTable(const QString &text, const QString &section)
{
    static const QRegularExpression header(R"(^length = .*unit_offset = 0x([0-9a-f]+))");
    static const QRegularExpression row(R"re(^0x([0-9a-f]+) "(.*)"$)re");
    QList<NameRecord> records;
    bool inSection = false;
    quint32 unit = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A line such as ".debug_pubtypes contents:" starts a section and, when it is not the one
        // asked for, ends the one being read.
        if (line.endsWith(QLatin1String(" contents:"))) {
            inSection = line.startsWith(section);
            continue;
        }
        if (!inSection)
            continue;
        QRegularExpressionMatch m;
        if ((m = header.match(line)).hasMatch())
            unit = m.captured(1).toUInt(nullptr, 16);
        else if ((m = row.match(line)).hasMatch())
            records.append({m.captured(2), unit, m.captured(1).toUInt(nullptr, 16), QString()});
    }
    return records;
}

// Collects the entries of the name indexes in the dump. An entry is spread over several lines and
// its unit is given as a position in the index's own unit list, so a record is held back until its
// lines have been read and then resolved.
QList<NameRecord> parseNames(const QString &text)
{
    static const QRegularExpression unitRow(R"(^\s+CU\[(\d+)\]: 0x([0-9a-f]+))");
    static const QRegularExpression stringRow(R"re(^\s+String: 0x[0-9a-f]+ "(.*)"$)re");
    static const QRegularExpression tagRow(R"(^\s+Tag: (DW_TAG_\w+))");
    static const QRegularExpression dieRow(R"(^\s+DW_IDX_die_offset: 0x([0-9a-f]+))");
    static const QRegularExpression cuRow(R"(^\s+DW_IDX_compile_unit: 0x([0-9a-f]+))");
    QList<NameRecord> records;
    QList<quint32> units;
    QString name;
    // The entry being read. It is completed by the next entry, string or index, or by the end of
    // the text.
    std::optional<NameRecord> pending;
    int pendingUnitIndex = -1;
    auto flush = [&]() {
        if (pending) {
            // An index that covers a single unit may leave the unit out of its entries, so a
            // missing number stands for the first unit. A number past the end of the list drops
            // the record.
            const int index = pendingUnitIndex >= 0 ? pendingUnitIndex : 0;
            if (index < units.size()) {
                pending->unitOffset = units[index];
                records.append(*pending);
            }
        }
        pending.reset();
        pendingUnitIndex = -1;
    };
    // Inside the abbreviations block, tag and attribute lines describe layouts and not entries, so
    // they are skipped up to the closing bracket.
    bool inAbbreviations = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QRegularExpressionMatch m;
        if (line.contains(QLatin1String("Name Index @"))) {
            // Unit numbers start again at 0 in each index. The held entry must be resolved before
            // the list is cleared, or it would be dropped or given a unit of the next index.
            flush();
            units.clear();
        } else if (line.trimmed() == QLatin1String("Abbreviations [")) {
            inAbbreviations = true;
        } else if (inAbbreviations) {
            if (line.trimmed() == QLatin1String("]"))
                inAbbreviations = false;
        } else if ((m = unitRow.match(line)).hasMatch()) {
            units.append(m.captured(2).toUInt(nullptr, 16));
        } else if ((m = stringRow.match(line)).hasMatch()) {
            flush();
            name = m.captured(1);
        } else if (line.contains(QLatin1String("Entry @"))) {
            flush();
            // The name is copied from the last string line, as several entries can follow one
            // name. Both offsets and the tag are filled in later.
            pending = NameRecord{name, 0, 0, QString()};
        } else if (pending && (m = tagRow.match(line)).hasMatch()) {
            pending->tag = m.captured(1);
        } else if (pending && (m = dieRow.match(line)).hasMatch()) {
            pending->entryOffset = m.captured(1).toUInt(nullptr, 16);
        } else if (pending && (m = cuRow.match(line)).hasMatch()) {
            pendingUnitIndex = m.captured(1).toInt(nullptr, 16);
        }
    }
    flush();
    return records;
}

// What initTestCase() leaves for the data functions: a variant that was built, with the full path
// of its output.
struct BuiltFile
{
    QString name;
    QString path;
    bool executable;
};

} // namespace

// QtTest runs initTestCase() first, then for each test its _data function and the test once per
// row. The tests share just the built files and the dump program's path; each loads its file
// afresh, so none depends on another having run.
class TestDwarfOracle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void entries_data();
    void entries();
    void nameTables_data();
    void nameTables();
    void addressRanges_data();
    void addressRanges();
    void nameIndex_data();
    void nameIndex();
    void globalNames_data();
    void globalNames();
    void functionAtAddress_data();
    void functionAtAddress();

private:
    void addFileColumn(bool executablesOnly = false);
    QString dump(const QString &path, const QStringList &options, bool *complete = nullptr);
    // The caller owns elf and keeps it beside the result, as globalNames() also asks it for a
    // symbol.
    std::unique_ptr<RecordingDwarfFile> load(const QString &path, ElfFile &elf);

    // Deletes the directory with the sources and the built files when the test object goes away.
    QTemporaryDir m_dir;
    QString m_dwarfdump;
    QList<BuiltFile> m_files;
};

void TestDwarfOracle::initTestCase()
{
    static constexpr testrequire::Program tools[] = {
        {"clang-14", "clang-14"}, {"llvm-dwarfdump-14", "llvm-14"}, {"ld.lld", "lld"}};
    if (!testrequire::requirePrograms(tools))
        return;
    m_dwarfdump = QStandardPaths::findExecutable("llvm-dwarfdump-14");
    QVERIFY(m_dir.isValid());
    // The keys are the file names that the variants list as their sources.
    const QMap<QString, const char *> sources{{"a.cpp", cppSource}, {"b.cpp", secondCppSource}, {"c.c", cSource}};
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        // The file is closed at the end of each round, which writes out buffered data before the
        // compilers read it.
        QFile file(m_dir.filePath(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(it.value()) > 0);
    }
    for (const Variant &variant : variants()) {
        const QString compiler = testrequire::requireProgram(QString::fromLatin1(variant.compiler));
        if (compiler.isEmpty())
            return;
        const QString output = m_dir.filePath(QString::fromLatin1(variant.name));
        bool ok = false;
        run(compiler, variant.arguments + variant.sources + QStringList{"-o", output}, m_dir.path(), &ok);
        // One build that fails ends the set-up, with the variant's name as the message, instead of
        // leaving its rows out unnoticed.
        QVERIFY2(ok, variant.name);
        m_files.append({QString::fromLatin1(variant.name), output, variant.executable});
    }
}

// Adds a row for each built file, tagged with the variant's name. With executablesOnly set,
// "arm-object-dwarf2" for instance gets no row.
void TestDwarfOracle::addFileColumn(bool executablesOnly)
{
    QTest::addColumn<QString>("path");
    for (const BuiltFile &file : m_files)
        if (!executablesOnly || file.executable)
            QTest::newRow(qPrintable(file.name)) << file.path;
}

// Returns what was printed even when llvm-dwarfdump ends with an error; nameTables() compares that
// partial text and passes complete to learn of it.
QString TestDwarfOracle::dump(const QString &path, const QStringList &options, bool *complete)
{
    bool ok = false;
    const QString text = run(m_dwarfdump, options + QStringList{path}, m_dir.path(), &ok);
    if (complete)
        *complete = ok;
    return text;
}

// Reads the ELF file first, since its byte order and word size are needed to construct the DWARF
// reader. An HException from that step is logged and gives null, which the callers turn into a
// failure with QVERIFY.
std::unique_ptr<RecordingDwarfFile> TestDwarfOracle::load(const QString &path, ElfFile &elf)
{
    try {
        elf.load(path);
    } catch (const HException &e) {
        qWarning("%s", e.message.c_str());
        return nullptr;
    }
    auto file = std::make_unique<RecordingDwarfFile>(elf.isBigEndian(), !elf.is64Bit());
    // The last argument is true for ELF type 2, an executable linked at fixed addresses, and false
    // for the other types, relocatable objects among them.
    file->load(elf, 0, false, true, elf.e_type == 2);
    return file;
}

void TestDwarfOracle::entries_data()
{
    addFileColumn();
}

void TestDwarfOracle::entries()
{
    QFETCH(QString, path);
    ElfFile elf;
    auto file = load(path, elf);
    QVERIFY(file);
    // The verbose option is needed because the attribute pattern requires the form in brackets.
    const QList<OracleUnit> oracle = parseInfo(dump(path, {"-v", "--debug-info", "--debug-types"}));
    QVERIFY(!oracle.isEmpty());

    std::size_t compared = 0;
    for (const OracleUnit &expected : oracle) {
        // The same offset can occur in .debug_info and in .debug_types, so the section decides
        // which list is searched. A DWARF 5 type unit lies in .debug_info and is looked up there.
        const auto &units = expected.section == QLatin1String("types") ? file->typeUnits() : file->units();
        const auto found = std::find_if(units.begin(), units.end(),
                                        [&](const auto &unit) { return unit->offset == expected.offset; });
        QVERIFY2(found != units.end(), qPrintable(QString("unit 0x%1").arg(expected.offset, 0, 16)));
        DwarfCompilationUnit &unit = **found;
        QCOMPARE(int(unit.version), expected.version);
        QCOMPARE(int(unit.addressSize), expected.addressSize);
        QCOMPARE(unit.typeSignature, expected.signature);
        QCOMPARE(unit.isTypeUnit, expected.signature != 0);
        // The result is dropped; the call is made for its effect on the unit, before the entries
        // are counted and walked.
        unit.firstEntry();
        QCOMPARE(unit.entries.size(), std::size_t(expected.entries.size()));
        for (qsizetype i = 0; i < expected.entries.size(); ++i) {
            const QString problem = compareEntry(*unit.entries[std::size_t(i)], unit.offset, expected.entries[i]);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            ++compared;
        }
        // In a type unit firstEntry() is the entry of the type itself, at the unit's type offset,
        // and the same entry must be found by signature. For other units the root must have tag
        // 0x11, a compile unit.
        if (unit.isTypeUnit) {
            QVERIFY(unit.rootEntry());
            QCOMPARE(file->typeUnitEntry(unit.typeSignature), unit.firstEntry());
            QCOMPARE(unit.firstEntry()->offset, unit.typeOffset);
        } else {
            QVERIFY(unit.rootEntry());
            QCOMPARE(unit.rootEntry()->tag, 0x11u);
        }
    }
    // Keeps the test from passing on next to nothing, should the dump's layout change so that the
    // patterns stop matching.
    QVERIFY(compared > 20);
    QCOMPARE(file->messages, QStringList());

    // name() follows DW_AT_specification and DW_AT_abstract_origin to the
    // entry that carries the name.
    QHash<quint64, QString> namesByOffset;
    // From an entry to the one it refers to, both as section offsets, with the first such
    // attribute kept. Entries of .debug_types are left out because their offsets overlap those of
    // .debug_info.
    QHash<quint64, quint64> targets;
    static const QRegularExpression target(R"(=> \{0x([0-9a-f]+)\})");
    for (const OracleUnit &expected : oracle) {
        if (expected.section != QLatin1String("info"))
            continue;
        for (const OracleEntry &entry : expected.entries) {
            for (const OracleAttribute &attribute : entry.attributes) {
                if (attribute.name == QLatin1String("DW_AT_name"))
                    namesByOffset.insert(entry.offset, quotedText(attribute.value));
                else if ((attribute.name == QLatin1String("DW_AT_specification")
                          || attribute.name == QLatin1String("DW_AT_abstract_origin"))
                         && !targets.contains(entry.offset))
                    targets.insert(entry.offset, target.match(attribute.value).captured(1).toULongLong(nullptr, 16));
            }
        }
    }
    int followed = 0;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        // An entry with a name of its own says nothing about following references.
        if (namesByOffset.contains(it.key()))
            continue;
        quint64 at = it.value();
        // One reference may lead to another, as from a function's inlined copy to its abstract
        // entry, from there to the definition's declaration, and only there to a name. The limit
        // of four further steps also ends a loop of references.
        for (int step = 0; step < 4 && !namesByOffset.contains(at) && targets.contains(at); ++step)
            at = targets.value(at);
        const DwarfDebuggingInformationEntry *entry = file->entryAtOffset(it.key());
        QVERIFY(entry);
        // Where the chain ends without a name, the reader must answer with an empty one.
        QCOMPARE(entry->name(), namesByOffset.value(at, QString("")));
        ++followed;
    }
    const QByteArray tag(QTest::currentDataTag());
    // Without this check, a build with no such references would pass having tested nothing. Tags
    // ending in "dwarf2" and the objects are exempt.
    if (tag.contains("executable") && !tag.endsWith("dwarf2")) // the C++ builds
        QVERIFY(followed > 0);
}

void TestDwarfOracle::nameTables_data()
{
    addFileColumn();
}

void TestDwarfOracle::nameTables()
{
    QFETCH(QString, path);
    ElfFile elf;
    auto file = load(path, elf);
    QVERIFY(file);
    // llvm-dwarfdump stops at a set that ends before its length says (the
    // other compiler pads its sets); this reader goes on with the next set.
    bool complete = false;
    const QString text = dump(path, {"--debug-pubnames", "--debug-pubtypes"}, &complete);
    for (const auto &[section, id] : {std::pair{QString(".debug_pubnames"), DwarfSectionId::Pubnames},
                                      std::pair{QString(".debug_pubtypes"), DwarfSectionId::Pubtypes}}) {
        const QList<NameRecord> expected = parsePubTable(text, section);
        // Other builds may have no such section; both lists are then empty and compare equal.
        if (QByteArray(QTest::currentDataTag()).contains("pubnames"))
            QVERIFY(!expected.isEmpty());
        const DwarfSection &data = file->section(id);
        DwarfNameList list;
        // Decodes the section's bytes directly, so the list has the section's own order and can be
        // compared entry by entry. The index built by loading the file is checked separately
        // below.
        parseNameTable(list, data.data, data.size, *file);
        QList<NameRecord> actual;
        for (const DwarfNameEntry &entry : list)
            actual.append({entry.name, entry.unitOffset, entry.entryOffset, QString()});
        // A dump that broke off is a prefix of the truth, so just as many decoded entries as were
        // printed are compared.
        if (complete)
            QCOMPARE(actual, expected);
        else
            QCOMPARE(actual.mid(0, expected.size()), expected);
        // Every name of the section is in the file's index after loading.
        const DwarfNameList &index = id == DwarfSectionId::Pubnames ? file->nameIndex() : file->typeIndex();
        for (const NameRecord &record : expected)
            QVERIFY2(findNameEntry(index, record.name), qPrintable(record.name));
    }
}

void TestDwarfOracle::addressRanges_data()
{
    addFileColumn();
}

void TestDwarfOracle::addressRanges()
{
    QFETCH(QString, path);
    ElfFile elf;
    auto file = load(path, elf);
    QVERIFY(file);
    static const QRegularExpression header(R"(cu_offset = 0x([0-9a-f]+))");
    static const QRegularExpression tuple(R"(^\[0x([0-9a-f]+), 0x([0-9a-f]+)\))");
    QList<std::tuple<quint32, quint64, quint64>> expected;
    quint32 unit = 0;
    for (const QString &line : dump(path, {"--debug-aranges"}).split(QLatin1Char('\n'))) {
        QRegularExpressionMatch m;
        if ((m = header.match(line)).hasMatch()) {
            unit = m.captured(1).toUInt(nullptr, 16);
        } else if ((m = tuple.match(line)).hasMatch()) {
            const quint64 begin = m.captured(1).toULongLong(nullptr, 16);
            const quint64 end = m.captured(2).toULongLong(nullptr, 16);
            // The reader's table is expected without ranges that are empty or start at address 0,
            // so they are dropped from the printed side as well.
            if (begin != 0 && end != begin)
                expected.append({unit, begin, end - begin});
        }
    }
    // The reader's table is expected in order of address, whatever the order of the units. A
    // stable sort keeps the printed order for equal addresses.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto &a, const auto &b) { return std::get<1>(a) < std::get<1>(b); });
    // This build asks for .debug_aranges, so an empty list would mean the dump was not understood,
    // and the early return below would hide it.
    if (QByteArray(QTest::currentDataTag()).startsWith("x64-executable-dwarf2"))
        QVERIFY(!expected.isEmpty());
    if (expected.isEmpty()) {
        // Without .debug_aranges the units' own ranges fill the table.
        QVERIFY(!file->haveAranges());
        return;
    }
    QList<std::tuple<quint32, quint64, quint64>> actual;
    for (const DwarfAddressRange &range : file->addressRanges())
        actual.append({range.unitOffset, range.address, range.length});
    QCOMPARE(actual, expected);
    QCOMPARE(file->haveAranges(), !expected.isEmpty());
    for (const auto &[unitOffset, address, length] : expected) {
        // The end is exclusive, so the last address inside is tested: a range at 0x1000 with
        // length 0x20 is looked up at 0x101f.
        const DwarfAddressRange *found = findAddressRange(file->addressRanges(), address + length - 1);
        QVERIFY(found);
        QCOMPARE(found->unitOffset, unitOffset);
    }
}

void TestDwarfOracle::nameIndex_data()
{
    addFileColumn();
}

void TestDwarfOracle::nameIndex()
{
    QFETCH(QString, path);
    ElfFile elf;
    auto file = load(path, elf);
    QVERIFY(file);
    QList<NameRecord> expected = parseNames(dump(path, {"--debug-names"}));
    // Guards the build made for this section. For a file without one, both lists are empty and the
    // comparison holds.
    if (QByteArray(QTest::currentDataTag()).endsWith("dwarf5-names"))
        QVERIFY(expected.size() > 10);
    QList<NameRecord> actual;
    for (const DwarfNameIndexEntry &entry : file->nameIndexEntries())
        actual.append({entry.name, entry.unitOffset, entry.entryOffset, Dwarf::tagName(entry.tag)});
    // The section is ordered by hash bucket, and the two sides need not list it alike, so both are
    // sorted first.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, expected);
    // The indexed entries are found, with the indexed tag.
    for (const NameRecord &record : expected) {
        const DwarfDebuggingInformationEntry *entry = file->entryAtOffset(record.unitOffset + record.entryOffset);
        QVERIFY(entry);
        QCOMPARE(Dwarf::tagName(entry->tag), record.tag);
        QVERIFY(file->coveredByNameIndex(record.unitOffset));
    }
}

// Limited to the x86-64 executables: a linked file gives functions their final addresses, which
// the test matches with the symbol table.
void TestDwarfOracle::globalNames_data()
{
    QTest::addColumn<QString>("path");
    for (const BuiltFile &file : m_files)
        if (file.executable && file.name.contains(QLatin1String("x64")))
            QTest::newRow(qPrintable(file.name)) << file.path;
}

void TestDwarfOracle::globalNames()
{
    // Every build holds a::b::f of a.cpp: it is in the name index under its
    // qualified name, and its unit finds it as an external at its address.
    QFETCH(QString, path);
    ElfFile elf;
    auto file = load(path, elf);
    QVERIFY(file);
    const DwarfNameEntry *name = findNameEntry(file->nameIndex(), "a::b::f");
    QVERIFY(name);
    const DwarfDebuggingInformationEntry *entry = file->entryAtOffset(name->unitOffset + name->entryOffset);
    QVERIFY(entry);
    // Tag 0x2e is a subprogram.
    QCOMPARE(entry->tag, 0x2eu);
    QCOMPARE(entry->name(), QString("f"));
    QCOMPARE(file->qualifiedName(entry), QString("a::b::f"));
    DwarfCompilationUnit *unit = file->findUnit(name->unitOffset);
    QVERIFY(unit);
    const DwarfDebuggingInformationEntry *external = unit->findExternal("f");
    QVERIFY(external);
    // The mangled name of a::b::f(int). Its address comes from the symbol table and not from
    // DWARF, which makes it an independent check: the function found there must be the very entry
    // found by name.
    const ElfSymbol *symbol = elf.findSymbol("_ZN1a1b1fEi");
    QVERIFY(symbol);
    QCOMPARE(unit->findFunctionAt(symbol->address()), external);
    QVERIFY(unit->isNamespace("a"));
    QVERIFY(!unit->isNamespace("c"));
    // main is global, the static inline helper is not.
    const DwarfNameEntry *mainName = findNameEntry(file->nameIndex(), "main");
    QVERIFY(mainName);
    QCOMPARE(file->findUnit(mainName->unitOffset)->findExternal("main")->name(), QString("main"));
}

void TestDwarfOracle::functionAtAddress_data()
{
    addFileColumn(true);
}

void TestDwarfOracle::functionAtAddress()
{
    QFETCH(QString, path);
    ElfFile elf;
    auto file = load(path, elf);
    QVERIFY(file);
    // llvm-dwarfdump names the innermost function, an inlined one too; this
    // reader answers the subprogram that holds it.
    static const QRegularExpression subprogramLine(R"(^0x([0-9a-f]+):\s+DW_TAG_(subprogram|inlined_subroutine))");
    // The first address is a low one. If neither side finds a function there, both results stay -1
    // and agree, which tests the answer for an address outside the code.
    std::vector<std::uint64_t> addresses{0x10};
    for (const auto &unit : file->units()) {
        unit->firstEntry();
        // Adds the middle of each function, away from its edges: 0x1000 to 0x1021 gives 0x1010.
        // Functions at address 0, or no more than one byte long, are left out.
        for (const auto *subprogram : unit->subprograms)
            if (subprogram->lowPc != 0 && subprogram->highPc > subprogram->lowPc + 1)
                addresses.push_back(subprogram->lowPc + (subprogram->highPc - subprogram->lowPc) / 2);
    }
    // The low address plus at least two functions.
    QVERIFY(addresses.size() >= 3);
    for (std::uint64_t address : addresses) {
        const QString text = dump(path, {QStringLiteral("--lookup=0x%1").arg(address, 0, 16)});
        // Stands for no function found; a real result is an entry's offset in the section, which
        // is not negative.
        qint64 expected = -1;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = subprogramLine.match(line);
            if (m.hasMatch()) {
                const DwarfDebuggingInformationEntry *entry = file->entryAtOffset(m.captured(1).toULongLong(nullptr, 16));
                // Climbs from an inlined call, through blocks or further inlined calls, to the
                // subprogram around it. Running out of parents gives null and fails the test.
                while (entry && entry->tag != 0x2e)
                    entry = entry->parent;
                QVERIFY(entry);
                expected = qint64(entry->unit->offset) + entry->offset;
                // The first function line decides; later lines of the dump are ignored.
                break;
            }
        }
        qint64 actual = -1;
        for (const auto &unit : file->units()) {
            // The first unit that knows the address answers, and its offset turns the entry's
            // offset into one from the start of the section, as on the expected side.
            if (const DwarfDebuggingInformationSubprogram *found = unit->findFunctionAt(address)) {
                actual = qint64(unit->offset) + found->offset;
                break;
            }
        }
        QVERIFY2(actual == expected,
                 qPrintable(QStringLiteral("0x%1: 0x%2, expected 0x%3").arg(address, 0, 16).arg(actual, 0, 16).arg(expected, 0, 16)));
    }
}

// Supplies main() with no GUI application object. The moc output is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDwarfOracle)
#include "tst_dwarforacle.moc"

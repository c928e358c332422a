// Names that only the ELF symbol table knows: data objects typed by their
// size (1, 2, 4 and 8 bytes as numbers, 12 as an array of bytes, 0 as one
// word), other symbols as their address, and a variable that the linker
// discarded (its DWARF location is the address 0) giving way to the symbol
// of the same name. x86-64: gcc assembles and compiles, ld.lld links with
// sections collected.
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/loadedprogram.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsymbol.h"

#include <QTemporaryDir>
#include <QTest>

using namespace DwarfNames;

namespace {

// Assembled without debug information, so these names reach the evaluator through the ELF symbol
// table alone. The sized values from s1 to s8 have their top bit set: 0x81 or 0x8182 would print
// with leading f digits if a read widened them with their sign.
const char *dataSource()
{
    // The bytes of s12 count from 1, so s12[11] reads 12. The symbol s0 gets a type but no .size
    // directive, which leaves its ELF size at 0. The .balign after the single byte of s1 puts the
    // two-byte s2 on an even address.
    return
           "    .data\n"
           "    .globl s12\n"
           "    .type s12, @object\n"
           "    .size s12, 12\n"
           "s12:\n"
           "    .byte 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n"
           "    .globl s0\n"
           "    .type s0, @object\n"
           "s0:\n"
           "    .long 0x11223344\n"
           "    .globl s1\n"
           "    .type s1, @object\n"
           "    .size s1, 1\n"
           "s1:\n"
           "    .byte 0x81\n"
           "    .balign 2\n"
           "    .globl s2\n"
           "    .type s2, @object\n"
           "    .size s2, 2\n"
           "s2:\n"
           "    .short 0x8182\n"
           "    .balign 4\n"
           "    .globl s4\n"
           "    .type s4, @object\n"
           "    .size s4, 4\n"
           "s4:\n"
           "    .long 0x81828384\n"
           "    .globl s8\n"
           "    .type s8, @object\n"
           "    .size s8, 8\n"
           "s8:\n"
           "    .quad 0x8182838485868788\n"
           "    .globl dropped\n"
           "    .type dropped, @object\n"
           "    .size dropped, 4\n"
           "dropped:\n"
           "    .long 77\n"
           "    .text\n"
           "    .globl entry\n"
           "    .type entry, @function\n"
           "entry:\n"
           "    ret\n";
}

// The static dropped holds 5 and the assembled global of that name 77, so the result tells which
// one was read. Being static, it doesn't clash with the global at link time. Its one reader is
// unused(), which nothing calls, so both can be collected, while main() keeps kept alive.
const char *programSource()
{
    return
           "static int dropped = 5;\n"
           "int unused(void) { return dropped; }\n"
           "int kept = 3;\n"
           "int main(void) { return kept; }\n";
}

} // namespace

class TestSymbolTable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_program;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString data = m_dir.filePath(QStringLiteral("data.s"));
        const QString program = m_dir.filePath(QStringLiteral("keep.c"));
        QVERIFY(writeSourceFile(data, dataSource()));
        QVERIFY(writeSourceFile(program, programSource()));
        const QString dataObject = buildProgram(m_dir.path(), QStringLiteral("data.o"), QStringLiteral("gcc"),
                                                {QStringLiteral("-c"), data});
        // -g gives dropped and kept their DWARF entries. A section per function and per variable
        // lets the linker discard unused() and the static dropped without losing main() and kept;
        // in one shared section they would stay or go together.
        const QString programObject =
            buildProgram(m_dir.path(), QStringLiteral("keep.o"), QStringLiteral("gcc"),
                         {QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-ffunction-sections"),
                          QStringLiteral("-fdata-sections"), QStringLiteral("-c"), program});
        // The entry point is a root of the collection, and from main() the linker reaches kept.
        QStringList link{QStringLiteral("-e"), QStringLiteral("main"), QStringLiteral("--gc-sections")};
        // No code refers to the assembled symbols, so they are named as roots, or the collection
        // could remove them. The name dropped finds the global of data.o here, since a static
        // symbol doesn't resolve a reference from outside its object.
        for (const char *kept : {"s12", "s0", "s1", "s2", "s4", "s8", "entry", "dropped"})
            link << QStringLiteral("--undefined=") + QLatin1String(kept);
        // A failed compile leaves an empty path, which skips the link and reaches requireBuilt()
        // as a program that wasn't built.
        m_program = dataObject.isEmpty() || programObject.isEmpty()
            ? QString()
            : buildProgram(m_dir.path(), QStringLiteral("program"), QStringLiteral("ld.lld"),
                           link + QStringList{programObject, dataObject});
        if (!requireBuilt(m_program, QStringLiteral("program (gcc and ld.lld)")))
            return;
    }

    void names_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");
        QTest::newRow("12 bytes: an array") << "s12[11]" << "0xc";
        QTest::newRow("12 bytes: its size") << "sizeof s12" << "0xc";
        QTest::newRow("no size: one word") << "s0" << "0x11223344";
        // The made-up type has four bytes, although an address on x86-64 has eight.
        QTest::newRow("no size: a word's size") << "sizeof s0" << "0x4";
        QTest::newRow("1 byte") << "s1" << "0x81";
        QTest::newRow("2 bytes") << "s2" << "0x8182";
        QTest::newRow("4 bytes") << "s4" << "0x81828384";
        // The cast widens with the sign, which shows that the four-byte made-up type is signed;
        // the row above prints the same bytes unwidened.
        QTest::newRow("4 bytes, signed") << "(long long)s4" << "0xffffffff81828384";
        QTest::newRow("8 bytes") << "s8" << "0x8182838485868788";
        // 0x4d is 77, the assembled global; 0x5 would mean that the discarded static was used.
        QTest::newRow("discarded variable: the symbol") << "dropped" << "0x4d";
        QTest::newRow("kept variable") << "kept" << "0x3";
        // An expression that fails is expected to yield its error message as the result, here and
        // in the next row.
        QTest::newRow("code: a constant") << "&entry" << "can't take the address of a register/constant";
        QTest::newRow("unknown") << "nosuch" << "nosuch symbol not found";
    }

    void names()
    {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        LoadedProgram loaded(m_program);
        QCOMPARE(loaded.evaluate(expression), result);
    }

    // The made-up array of a 12-byte symbol has the upper bound 11; a code
    // symbol is a constant holding its address.
    void madeUpTypes()
    {
        LoadedProgram loaded(m_program);
        EvaluatorStandIn &e = loaded.e;
        const auto *array = dynamic_cast<VarInfo *>(e.lookupSymbol(QStringLiteral("s12")));
        QVERIFY(array && array->typeEntry);
        QCOMPARE(array->location, qint32(DebugMarkerType::Memory));
        QCOMPARE(array->typeEntry->tag, TagArray);
        QVERIFY(array->typeEntry->firstChild);
        DwarfAttributeValue bound;
        QVERIFY(e.findAttribute(array->typeEntry->firstChild, AtUpperBound, bound));
        QCOMPARE(bound.value, quint64(11));
        const auto *code = dynamic_cast<VarInfo *>(e.lookupSymbol(QStringLiteral("entry")));
        QVERIFY(code);
        QCOMPARE(code->location, qint32(DebugMarkerType::Constant));
        // The linker chooses the address, so the expected value is taken from the ELF file.
        QCOMPARE(code->address, loaded.elf.findSymbol(QStringLiteral("entry"))->address());
    }
};

QTEST_GUILESS_MAIN(TestSymbolTable)
#include "tst_symboltable.moc"

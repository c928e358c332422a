// Globals of every base type, read from built programs through their DWARF
// locations and types, against what gdb-multiarch prints for the same file
// (gdb reads initialised globals from the file without running it).
// Programs: clang-14 for ARM little- and big-endian, DWARF 4 and 5, gcc for
// x86-64, and clang-14 for x86-64 with DWARF 5 (whose globals are located
// through 8-byte entries of .debug_addr). x86-64's long double is the x87 extended format, which the
// evaluator does not read as a 16-byte binary128 value: it is left out.
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/fixtureprograms.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/floatformats.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "support/byteorder.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QStandardPaths>

#include <bit>

using namespace DwarfNames;

namespace {

// Each value is picked so that a wrong width or sign changes the printed number: v_uint,
// 3000000000, read as a signed 32-bit integer would give -1294967296, and v_ullong is above the
// largest signed 64-bit value. The #if lines decide which programs have v_half and v_quad, so the
// skip rule in globals() has to agree with them.
const char *fixtureSource()
{
    return "enum color { RED, GREEN = 5, BLUE = -1 };\n"
           "signed char v_schar = -5;\n"
           "unsigned char v_uchar = 200;\n"
           "char v_char = 'A';\n"
           "short v_short = -1234;\n"
           "unsigned short v_ushort = 54321;\n"
           "int v_int = -123456;\n"
           "unsigned int v_uint = 3000000000u;\n"
           "long v_long = -7;\n"
           "unsigned long v_ulong = 42;\n"
           "long long v_llong = -1234567890123LL;\n"
           "unsigned long long v_ullong = 12345678901234567890ULL;\n"
           "_Bool v_bool = 1;\n"
           "enum color v_green = GREEN;\n"
           "enum color v_blue = BLUE;\n"
           "float v_float = 3.25f;\n"
           "double v_double = -2.5e-3;\n"
           "int *v_ptr = &v_int;\n"
           "const char *v_text = \"hello\";\n"
           "#if defined(__arm__)\n"
           "__fp16 v_half = 1.5;\n"
           "#elif !defined(__clang__)\n"
           "_Float16 v_half = -0.375;\n"
           "__float128 v_quad = 2.75;\n"
           "#endif\n"
           "int main(void) { return v_int + *v_ptr; }\n";
}

// Picks both the gdb command and the way its answer is compared. Bytes compares raw memory for
// floating values, so no decimal rounding or formatting has to match.
enum class Check { Integer, Enumerator, Boolean, Pointer, Bytes };

struct Global
{
    const char *name;
    Check check;
    // Used as the byte count of gdb's x command and checked against the size found through DWARF;
    // stays 0 for the other checks.
    int bytes = 0; // of a floating value
};

// Names must match those in fixtureSource(), since both gdb and findEntry() look them up.
const Global fixtureGlobals[] = {
    {"v_schar", Check::Integer}, {"v_uchar", Check::Integer}, {"v_char", Check::Integer},
    {"v_short", Check::Integer}, {"v_ushort", Check::Integer}, {"v_int", Check::Integer},
    {"v_uint", Check::Integer}, {"v_long", Check::Integer}, {"v_ulong", Check::Integer},
    {"v_llong", Check::Integer}, {"v_ullong", Check::Integer}, {"v_bool", Check::Boolean},
    {"v_green", Check::Enumerator}, {"v_blue", Check::Enumerator}, {"v_float", Check::Bytes, 4},
    {"v_double", Check::Bytes, 8}, {"v_ptr", Check::Pointer}, {"v_text", Check::Pointer},
    {"v_half", Check::Bytes, 2}, {"v_quad", Check::Bytes, 16},
};

// The target bytes of a floating value of the given size.
QByteArray floatingBytes(const DebugValue &value, int size, bool bigEndian)
{
    QByteArray bytes(size, '\0');
    auto *at = reinterpret_cast<unsigned char *>(bytes.data());
    // Going through double loses nothing for these fixtures: 3.25, 1.5, -0.375 and 2.75 are exact
    // in binary. A v_quad value needing more than 53 significant bits would not survive it.
    const double d = value.toDouble();
    switch (size) {
    // 1.5 is 0x3e00 as a half, stored as 00 3e on little-endian and 3e 00 on big-endian.
    case 2: putUintN(at, 0, floatToHalf(float(d)), 2, bigEndian); break;
    case 4: putUintN(at, 0, std::bit_cast<std::uint32_t>(float(d)), 4, bigEndian); break;
    case 8: putUintN(at, 0, std::bit_cast<std::uint64_t>(d), 8, bigEndian); break;
    case 16: {
        const Binary128 quad = doubleToBinary128(d);
        // Byte order applies twice: putUintN orders the bytes inside each half, and the offsets
        // order the halves. For 2.75 the high half is 0x4000600000000000 and the low half 0, so a
        // little-endian image ends in 00 60 00 40.
        putUintN(at, bigEndian ? 8 : 0, quad.low, 8, bigEndian);
        putUintN(at, bigEndian ? 0 : 8, quad.high, 8, bigEndian);
        break;
    }
    default: break;
    }
    return bytes;
}

// Collects the bytes over all lines, because gdb breaks a 16-byte dump into several. For a
// little-endian v_float the part after the colon holds 0x00 0x00 0x50 0x40, which is 3.25f.
QByteArray bytesFromExamine(const QString &text)
{
    QByteArray bytes;
    static const QRegularExpression hexByte(QStringLiteral("0x([0-9a-f]{2})\\b"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // The address and symbol before the colon must not be taken for data. Without a colon
        // indexOf gives -1, and the whole line is searched.
        const QString afterColon = line.mid(line.indexOf(QLatin1Char(':')) + 1);
        for (auto it = hexByte.globalMatch(afterColon); it.hasNext();)
            bytes.append(char(it.next().captured(1).toUInt(nullptr, 16)));
    }
    return bytes;
}

} // namespace

class TestGdbOracle : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Program name to path, filled by initTestCase() before any data row is made, with successful
    // builds only. The names matter later: globals() derives skipped variables and the expected
    // byte order from them.
    QMap<QString, QString> m_built;

    // An empty result means failure, either in writing the source or in building. The source is
    // rewritten with the same text on each call.
    QString build(const QString &name)
    {
        const QString source = m_dir.filePath(QStringLiteral("globals.c"));
        if (!writeSourceFile(source, fixtureSource()))
            return QString();
        return buildFixtureProgram(m_dir.path(), name, source);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("gdb-multiarch");
        for (const char *name : fixtureProgramNames) {
            const QString path = build(QString::fromLatin1(name));
            // A program that cannot be built is just left out, unless missingFails() asks for a
            // failure.
            if (path.isEmpty() && testrequire::missingFails())
                QFAIL(qPrintable(QStringLiteral("cannot build ") + QLatin1String(name)));
            if (!path.isEmpty())
                m_built.insert(QString::fromLatin1(name), path);
        }
        if (!requireFixturePrograms(m_built))
            return;
    }

    void globals_data()
    {
        addBuiltRows(m_built, "program");
    }

    // Asks gdb for all the globals in one run, then reads each through its DWARF location and type
    // and compares. Answers and globals are paired by position alone, so asked and the commands
    // must grow together.
    void globals()
    {
        QFETCH(QString, program);
        const QString path = m_built.value(program);

        QStringList arguments{QStringLiteral("-batch"), QStringLiteral("-nx")};
        QList<const Global *> asked;
        for (const Global &global : fixtureGlobals) {
            // __float128 only from gcc; half precision from clang only on ARM.
            const QByteArray name8 = global.name;
            if ((program != QLatin1String("x86-64") && name8 == "v_quad")
                || (program == QLatin1String("x86-64-clang-dwarf5") && name8 == "v_half"))
                continue;
            asked.append(&global);
            const QString name = QString::fromLatin1(global.name);
            QString command = QStringLiteral("print ") + name;
            // Plain print would put the pointer's type in front, as in "(int *) 0x...", and the
            // first word taken below would not be the address.
            if (global.check == Check::Pointer)
                command = QStringLiteral("print/x ") + name;
            else if (global.check == Check::Bytes)
                command = QStringLiteral("x/%1xb &").arg(global.bytes) + name;
            // The marker line before each command separates the answers, which may span several
            // lines.
            arguments << QStringLiteral("-ex") << QStringLiteral("echo @@\\n") << QStringLiteral("-ex") << command;
        }
        arguments << path;
        RUN_TOOL(gdb, "gdb-multiarch", arguments);
        QStringList answers = QString::fromLocal8Bit(gdb.out).split(QStringLiteral("@@\n"));
        // Whatever precedes the first marker belongs to no command; dropping it makes answers[i]
        // belong to asked[i].
        answers.removeFirst();
        QCOMPARE(answers.size(), asked.size());

        ElfFile elf;
        elf.load(path);
        DwarfFile dwarf(elf.isBigEndian(), !elf.is64Bit());
        dwarf.load(elf, 0, false, false, true);
        EvaluatorStandIn e(false, elf.is64Bit() ? 8 : 4);
        // The evaluator is given pointers to elf and dwarf, which are declared before it and so
        // outlive it.
        e.setFile(&elf, &dwarf);
        QCOMPARE(e.isBigEndian(), program.startsWith(QLatin1String("armeb")));

        for (int i = 0; i < asked.size(); ++i) {
            const Global &global = *asked[i];
            const QString name = QString::fromLatin1(global.name);
            const QString answer = answers[i].trimmed();
            const DwarfDebuggingInformationEntry *variable = dwarf.findEntry(name, {});
            QVERIFY2(variable, qPrintable(name));
            DwarfAttributeValue location;
            DwarfAttributeValue typeAttribute;
            QVERIFY(e.findAttribute(variable, AtLocation, location));
            QVERIFY(e.findAttribute(variable, AtType, typeAttribute));
            const auto expression = e.locationExpressionAt(variable, location);
            QVERIFY(expression);
            bool inRegister = false;
            bool isValue = false;
            std::int32_t size = 0;
            std::int32_t offset = 0;
            const std::uint64_t address = e.evaluateLocation(variable, expression->data(),
                                                             std::uint32_t(expression->size()), false, inRegister,
                                                             isValue, size, offset);
            // The result is used as a memory address below, which would be wrong for a register or
            // an immediate value.
            QVERIFY(!inRegister && !isValue);
            QVERIFY(!e.isOptimizedAway(variable));
            const DwarfDebuggingInformationEntry *type = e.resolveType(typeAttribute, 0);
            VarInfo var(&e, DebugMarkerType::Memory, address, type, 0, e.byteSize(type, 0), 0, 0,
                        !e.isBigEndian(), e.wordSize);
            const DebugValue value = e.readValue(&var);
            // Keeps the first word after the equals sign: "$3 = 65 'A'" gives "65". Answers of the
            // x command have no equals sign and are compared from the full answer instead.
            const QString printed = answer.section(QStringLiteral(" = "), 1).section(QLatin1Char(' '), 0, 0);
            const QString where = program + QLatin1Char(' ') + name + QLatin1String(": gdb says ") + answer;
            switch (global.check) {
            case Check::Integer: {
                const QString ours = value.kind() == DebugValue::Signed ? QString::number(value.toSigned())
                                                                        : QString::number(value.rawBits());
                QVERIFY2(ours == printed, qPrintable(where + QLatin1String(", we read ") + ours));
                break;
            }
            case Check::Enumerator:
                QCOMPARE(value.kind(), DebugValue::String);
                // Only the name is compared; a number in parentheses after it is cut off.
                QVERIFY2(value.text().section(QStringLiteral(" ("), 0, 0) == printed, qPrintable(where));
                break;
            case Check::Boolean:
                // A value of another kind counts as "false", and since v_bool is 1 that fails the
                // comparison.
                QVERIFY2(QLatin1String(value.kind() == DebugValue::Boolean && value.boolValue() ? "true" : "false")
                             == printed,
                         qPrintable(where));
                break;
            case Check::Pointer:
                QVERIFY2(QStringLiteral("0x") + QString::number(value.rawBits(), 16) == printed, qPrintable(where));
                break;
            case Check::Bytes: {
                QCOMPARE(value.kind(), DebugValue::Floating);
                // Checked first because var.size also sets how floatingBytes() encodes the value.
                QCOMPARE(var.size, global.bytes);
                const QByteArray expected = bytesFromExamine(answer);
                QVERIFY2(floatingBytes(value, var.size, e.isBigEndian()) == expected,
                         qPrintable(where + QLatin1String(", we read ") + QString::number(value.toDouble())));
                break;
            }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestGdbOracle)
#include "tst_gdboracle.moc"

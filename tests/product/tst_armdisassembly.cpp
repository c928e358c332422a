// The built-in ELF view's ARM and Thumb disassembly checked line by line
// against the tool chain's objdump: objects of Debian's newlib (Thumb-2
// with single-precision floating point, and ARM code) and a Cortex-M4
// program the real compiler links, with literal pools, a switch table and
// floating-point arithmetic. Every line objdump prints for a code section
// has a line here at the same address, of the same length, with the same
// mnemonic (objdump's ".n" and ".w" width suffixes aside); data stays data
// (objdump's ".word" lines are ".word" lines here). Operands are not
// compared: the two spell some of them differently.

#include "mainwindow/product/armsectiondisassembler.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "support/addresslineindex.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A mnemonic without objdump's width suffixes, which it writes where the
// encoding could be another width and the view (as Capstone) elsewhere.
QString withoutWidth(QString mnemonic)
{
    if (mnemonic.endsWith(QLatin1String(".n")) || mnemonic.endsWith(QLatin1String(".w")))
        mnemonic.chop(2);
    return mnemonic;
}

struct Row
{
    quint64 address = 0;
    int length = 0;
    QString mnemonic;

    QString text() const
    {
        return QStringLiteral("%1 %2 %3").arg(address, 0, 16).arg(length).arg(withoutWidth(mnemonic));
    }
};

QByteArray run(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// objdump -d's instruction lines, section by section ("Disassembly of
// section X:" starts one).
QMap<QString, QList<Row>> objdumpRows(const QByteArray &output)
{
    static const QRegularExpression section(QStringLiteral("^Disassembly of section (\\S+):$"));
    static const QRegularExpression line(QStringLiteral("^\\s*([0-9a-f]+):\\t([0-9a-f ]+)\\t(\\S+)"));
    QMap<QString, QList<Row>> rows;
    QString current;
    for (const QString &text : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch heading = section.match(text); heading.hasMatch()) {
            current = heading.captured(1);
            continue;
        }
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        QString mnemonic = match.captured(3);
        rows[current].append({match.captured(1).toULongLong(nullptr, 16),
                              int(match.captured(2).remove(QLatin1Char(' ')).size() / 2), mnemonic});
    }
    return rows;
}

// The view's lines of each code section, with the index's addresses and lengths.
QMap<QString, QList<Row>> viewRows(const QString &path, QStringList &operands)
{
    ElfFile elf;
    elf.load(path);
    ArmSectionDisassembler disassembler(elf);
    QMap<QString, QList<Row>> rows;
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const ElfSection &section = *elf.getSection(i);
        if (section.sh_type != elf::SHT_PROGBITS || !(section.sh_flags & elf::SHF_EXECINSTR) || section.sh_size == 0)
            continue;
        QStringList lines;
        AddressLineIndex index;
        disassembler.disassemble(i, lines, index);
        QList<Row> &list = rows[section.name];
        for (int line = 1; line <= lines.size(); ++line) {
            const QString &text = lines.at(line - 1);
            if (!text.startsWith(QLatin1String("    ")))
                continue;
            uint64_t address = 0;
            uint32_t length = 0;
            index.addressOfLine(line, &address, &length);
            const QString rest = text.mid(21);
            list.append({quint64(address), int(length), rest.section(QLatin1Char('\t'), 0, 0)});
            operands << rest;
        }
    }
    return rows;
}

// The rows that differ, "objdump | view" side by side.
QStringList differences(const QMap<QString, QList<Row>> &expected, const QMap<QString, QList<Row>> &actual)
{
    QStringList found;
    for (auto section = expected.begin(); section != expected.end(); ++section) {
        const QList<Row> mine = actual.value(section.key());
        const QList<Row> &theirs = section.value();
        for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
            const QString left = i < theirs.size() ? theirs.at(i).text() : QStringLiteral("-");
            const QString right = i < mine.size() ? mine.at(i).text() : QStringLiteral("-");
            if (left != right)
                found << section.key() + QStringLiteral(": ") + left + QStringLiteral(" | ") + right;
            if (found.size() > 10)
                return found;
        }
    }
    return found;
}

const char programSource[] =
    "#include <math.h>\n"
    "volatile float input = 2.0f;\n"
    "volatile int choice = 3;\n"
    "static const unsigned table[4] = {0x12345678u, 0x9abcdef0u, 7u, 9u};\n"
    "float scaled(float x, float y) { return sqrtf(x * y) / (x + 1.5f) + fmaf(x, y, 0.25f); }\n"
    "int pick(int n) { switch (n) { case 0: return 11; case 1: return 23; case 2: return 35;\n"
    "  case 3: return 47; case 4: return 59; case 5: return 61; default: return -1; } }\n"
    "int convert(float f) { return (int)f + (f > 3.0f ? 1 : 0); }\n"
    "unsigned big(void) { return 0xdeadbeefu + table[choice & 3]; }\n"
    "int main(void) { return convert(scaled(input, input)) + pick(choice) + (int)big(); }\n"
    "void _start(void) { main(); for (;;) {} }\n";

} // namespace

class TestArmDisassembly : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_directory;

    // An object taken out of a newlib archive, or the program built;
    // empty when a tool or the library is missing (reported already) or,
    // with `error` set, when making it failed.
    QString prepare(const QString &archive, const QString &member, QString &error)
    {
        if (archive.isEmpty()) {
            const QString gcc = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"),
                                                            QStringLiteral("gcc-arm-none-eabi"));
            if (gcc.isEmpty())
                return QString();
            QFile source(m_directory.filePath(QStringLiteral("program.c")));
            if (!source.open(QIODevice::WriteOnly) || source.write(programSource) <= 0) {
                error = QStringLiteral("cannot write the program's source");
                return QString();
            }
            source.close();
            const QString program = m_directory.filePath(QStringLiteral("program.elf"));
            run(gcc, {"-mcpu=cortex-m4", "-mthumb", "-mfpu=fpv4-sp-d16", "-mfloat-abi=hard", "-O2", "-nostartfiles",
                      "-Wl,-e,_start", "-Wl,-Ttext=0x08000000", source.fileName(), "-lm", "-o", program});
            if (!QFile::exists(program))
                error = QStringLiteral("the program did not build");
            return QFile::exists(program) ? program : QString();
        }
        const QString ar =
            testrequire::requireProgram(QStringLiteral("arm-none-eabi-ar"), QStringLiteral("binutils-arm-none-eabi"));
        const QString library = QStringLiteral("/usr/lib/arm-none-eabi/newlib/") + archive;
        if (ar.isEmpty()
            || !testrequire::require(QFile::exists(library),
                                     library + QStringLiteral(" is missing (Debian package libnewlib-arm-none-eabi)")))
            return QString();
        const QString directory = m_directory.filePath(QString(archive).replace(QLatin1Char('/'), QLatin1Char('_')));
        QDir().mkpath(directory);
        run(ar, {"x", library, member}, directory);
        const QString object = directory + QLatin1Char('/') + member;
        if (!QFile::exists(object))
            error = member + QStringLiteral(" is not in ") + library;
        return QFile::exists(object) ? object : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_directory.isValid()); }

    void sameLinesAsObjdump_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("member");
        const QString m4 = QStringLiteral("thumb/v7e-m+fp/hard/");
        QTest::newRow("Cortex-M4 program") << QString() << QString();
        QTest::newRow("Thumb-2 memcpy") << m4 + "libc.a" << "lib_a-memcpy.o";
        QTest::newRow("Thumb-2 strcmp") << m4 + "libc.a" << "lib_a-strcmp.o";
        QTest::newRow("Thumb-2 vfprintf") << m4 + "libc.a" << "lib_a-vfprintf.o";
        QTest::newRow("FPv4 sqrtf") << m4 + "libm.a" << "lib_a-ef_sqrt.o";
        QTest::newRow("FPv4 sinf reduction") << m4 + "libm.a" << "lib_a-kf_rem_pio2.o";
        QTest::newRow("Cortex-M0 strcmp") << "thumb/v6-m/nofp/libc.a" << "lib_a-strcmp.o";
        QTest::newRow("ARM strcmp") << "libc.a" << "lib_a-strcmp.o";
        QTest::newRow("ARM vfprintf") << "libc.a" << "lib_a-vfprintf.o";
    }

    void sameLinesAsObjdump()
    {
        QFETCH(QString, archive);
        QFETCH(QString, member);
        const QString objdump = testrequire::requireProgram(QStringLiteral("arm-none-eabi-objdump"),
                                                            QStringLiteral("binutils-arm-none-eabi"));
        if (objdump.isEmpty())
            return;
        QString error;
        const QString file = prepare(archive, member, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        if (file.isEmpty())
            return;
        const QMap<QString, QList<Row>> expected = objdumpRows(run(objdump, {"-d", "-z", file}));
        QVERIFY(!expected.isEmpty());
        QStringList operands;
        const QMap<QString, QList<Row>> actual = viewRows(file, operands);
        QStringList different = differences(expected, actual);
        QVERIFY2(different.isEmpty(), qPrintable(different.join(QLatin1Char('\n'))));
        // Each section objdump shows is shown here, and no other code section.
        QCOMPARE(actual.keys(), expected.keys());
    }
};

QTEST_GUILESS_MAIN(TestArmDisassembly)
#include "tst_armdisassembly.moc"

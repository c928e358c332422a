// The built-in ELF view's ARM and Thumb disassembly checked line by line
// against the tool chain's objdump: objects of Debian's newlib (Thumb-2
// with single-precision floating point, and ARM code) and a Cortex-M4
// program the real compiler links, with literal pools, a switch table and
// floating-point arithmetic. Every line objdump prints for a code section
// has a line here at the same address, of the same length, with the same
// mnemonic (objdump's ".n" and ".w" width suffixes aside); data stays data
// (objdump's ".word" lines are ".word" lines here). Operands are not
// compared: the two spell some of them differently.

#include "tests/product/armlisting.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace armlisting;

namespace {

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
        const QMap<QString, QList<Row>> actual = viewRows(file);
        QStringList different = differences(expected, actual);
        QVERIFY2(different.isEmpty(), qPrintable(different.join(QLatin1Char('\n'))));
        // Each section objdump shows is shown here, and no other code section.
        QCOMPARE(actual.keys(), expected.keys());
    }
};

QTEST_GUILESS_MAIN(TestArmDisassembly)
#include "tst_armdisassembly.moc"

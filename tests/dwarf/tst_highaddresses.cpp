// A 64-bit program whose code and data lie above 4 GiB (x86-64, gcc with the
// large code model, linked by ld.lld at 0x100000000): elements, pointer
// arithmetic, slices, function addresses and line addresses keep the high
// half of an address, against what gdb-multiarch prints for the same file.
#include "tests/dwarf/evaluatorstandin.h"
#include "tests/dwarf/fixtureprograms.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/dwarf/loadedprogram.h"

#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *fixtureSource()
{
    return "struct node { int v; struct node *next; };\n"
           "int g_arr[5] = { 10, 20, 30, 40, 50 };\n"
           "int m[3][4] = { { 0, 1, 2, 3 }, { 10, 11, 12, 13 }, { 20, 21, 22, 23 } };\n"
           "struct node n2 = { 2, 0 }, n1 = { 1, &n2 };\n"
           "struct node *p = &n1;\n"
           "int main(void);\n"
           "int (*fp)(void) = main;\n"
           "int main(void) { return g_arr[0] + m[0][0] + p->v; }\n";
}

} // namespace

class TestHighAddresses : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_program;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        REQUIRE_PROGRAM("gdb-multiarch");
        const QString source = m_dir.filePath(QStringLiteral("high.c"));
        QVERIFY(writeSourceFile(source, fixtureSource()));
        const QString object = buildProgram(m_dir.path(), QStringLiteral("high.o"), QStringLiteral("gcc"),
                                            {QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-mcmodel=large"),
                                             QStringLiteral("-c"), source});
        m_program = object.isEmpty() ? QString()
                                     : buildProgram(m_dir.path(), QStringLiteral("high"), QStringLiteral("ld.lld"),
                                                    {QStringLiteral("-e"), QStringLiteral("main"),
                                                     QStringLiteral("--image-base=0x100000000"), object});
        if (!requireBuilt(m_program, QStringLiteral("program (gcc and ld.lld)")))
            return;
    }

    // Each printed by gdb with print/x.
    void addresses()
    {
        const QStringList expressions{
            QStringLiteral("&g_arr[3]"), QStringLiteral("g_arr + 2"),  QStringLiteral("*(g_arr + 3)"),
            QStringLiteral("p"),         QStringLiteral("p->next"),    QStringLiteral("p->next->v"),
            QStringLiteral("&m[1][2]"),  QStringLiteral("m[2][1]"),    QStringLiteral("fp"),
            QStringLiteral("&p->next->v"), QStringLiteral("&p[0].next"),
        };
        LoadedProgram loaded(m_program);
        const QString differences = differencesFromGdb(loaded, m_program, expressions);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        // The addresses themselves lie above 4 GiB.
        QVERIFY(loaded.evaluate(QStringLiteral("&g_arr[3]")).startsWith(QLatin1String("0x1000")));
        QVERIFY(loaded.evaluate(QStringLiteral("p")).startsWith(QLatin1String("0x1000")));
    }

    // A slice keeps the array's address; the function a pointer points into
    // and the code address of a line keep the high half (gdb's "info line").
    void slicesFunctionsAndLines()
    {
        const QStringList answers = gdbAnswers(m_program, {QStringLiteral("print/x &g_arr[2]"),
                                                            QStringLiteral("info line high.c:8")});
        QCOMPARE(answers.size(), 2);
        const QString lineStart = gdbLineStart(answers[1]);
        QVERIFY2(lineStart.startsWith(QLatin1String("0x1000")), qPrintable(answers[1]));
        LoadedProgram loaded(m_program);
        QCOMPARE(loaded.evaluate(QStringLiteral("&g_arr[1:3][2]")), gdbValue(answers[0]));
        QCOMPARE(loaded.evaluate(QStringLiteral("g_arr[1:3][2]")), QStringLiteral("0x1e"));
        QCOMPARE(loaded.evaluate(QStringLiteral("addressof(\"high.c\", 8)")), lineStart);
        const DebugValue function = loaded.e.evaluate(QStringLiteral("symbolat(fp)"));
        const auto *marker = dynamic_cast<VarInfo *>(function.marker());
        QVERIFY(marker && marker->typeEntry);
        QCOMPARE(marker->typeEntry->name(), QStringLiteral("main"));
        QCOMPARE(QStringLiteral("0x") + QString::number(marker->address, 16), lineStart);
    }
};

QTEST_GUILESS_MAIN(TestHighAddresses)
#include "tst_highaddresses.moc"

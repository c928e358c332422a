// Stack usage and static calls of an ELF file: the compiler's stack sizes
// (against llvm-readobj), the call-frame fallback (against readelf's frame
// interpretation), the dump, the root functions and the calls of one
// function with a stand-in call collector.

#include "armimagefixture.h"
#include "../objectfile/elfimagebuilder.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "objectfile/elffile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *sizedSource()
{
    return "int sink(int *p);\n"
           "int leaf(int x) { return x * 3; }\n"
           "int big(int x) { int buf[20]; buf[x & 15] = x; return sink(buf) + leaf(x); }\n"
           "int mid(int x) { int a[4] = {x, x, x, x}; return sink(a) + big(x); }\n"
           "int sink(int *p) { return p[0] + p[1]; }\n"
           "void _start(void) { mid(2); for (;;) {} }\n";
}

// Built without stack sizes: only the frame information knows its usage.
const char *unsizedSource()
{
    return "int sink(int *p);\n"
           "int unsized(int x) { int b[10]; b[x & 7] = x; return sink(b) * 2; }\n"
           "int flat(int x) { return x + 1; }\n";
}

// Calls by function name, handed out as the collector is asked.
class TableCollector : public CallCollector
{
public:
    TableCollector(const ElfFile &elf, QMap<QString, QList<QPair<quint64, QString>>> calls,
                   QStringList *asked)
        : m_elf(elf), m_calls(std::move(calls)), m_asked(asked)
    {
    }
    void collect(const ElfSymbol &function, std::uint32_t size, std::vector<StaticCall> &calls) override
    {
        *m_asked << QStringLiteral("%1:%2").arg(function.name).arg(size);
        for (const auto &[site, callee] : m_calls.value(function.name))
            calls.push_back({site, m_elf.findSymbol(callee)});
    }

private:
    const ElfFile &m_elf;
    QMap<QString, QList<QPair<quint64, QString>>> m_calls;
    QStringList *m_asked;
};

// Functions a, b (a's alias), c, d, e (unsized: 8 bytes up to the type-13
// symbol) and the object "end"; a FUNC at address 0 and the type-13 symbol
// are never roots.
QByteArray callImage()
{
    ElfImageBuilder builder(false, false);
    const int text = builder.addSection({".text", 1, 6, 0x1000, QByteArray(0x40, '\0')});
    const auto shndx = std::uint16_t(text);
    builder.addSymbol({});
    builder.addSymbol({"a", 0x1000, 0x10, 0x12, shndx});
    builder.addSymbol({"b", 0x1000, 0x10, 0x12, shndx});
    builder.addSymbol({"zero", 0, 4, 0x12, shndx});
    builder.addSymbol({"c", 0x1010, 0x10, 0x12, shndx});
    builder.addSymbol({"d", 0x1020, 0x10, 0x12, shndx});
    builder.addSymbol({"thumb13", 0x1038, 4, 0x1d, shndx});
    builder.addSymbol({"e", 0x1030, 0, 0x12, shndx});
    builder.addSymbol({"end", 0x1040, 0, 0x11, shndx});
    builder.addProgram({1, 5, 0, 0x1000, 0x1000, 0, 0, 4, text});
    return builder.build();
}

QList<QString> names(const std::vector<const ElfSymbol *> &symbols)
{
    QList<QString> result;
    for (const ElfSymbol *s : symbols)
        result << s->name;
    return result;
}

} // namespace

class TestElfStackSizes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;

    // The fixture program: stack sizes for one unit, frames for both.
    QString program()
    {
        if (!m_program.isEmpty())
            return m_program;
        const QString sized = m_dir.filePath("sized.c");
        const QString unsized = m_dir.filePath("unsized.c");
        if (!armimage::writeFile(sized, sizedSource()) || !armimage::writeFile(unsized, unsizedSource()))
            return QString();
        const QStringList target{"--target=arm-none-eabi", "-mcpu=cortex-m4", "-mthumb", "-O1", "-g", "-c"};
        if (!runTool("clang-14", target + QStringList{"-fstack-size-section", sized, "-o", m_dir.filePath("sized.o")}).ok
            || !runTool("clang-14", target + QStringList{unsized, "-o", m_dir.filePath("unsized.o")}).ok)
            return QString();
        const QString output = m_dir.filePath("stack.elf");
        if (!runTool("ld.lld-14", {"-e", "_start", "-Ttext=0x8000", m_dir.filePath("sized.o"), m_dir.filePath("unsized.o"),
                                   "-o", output}).ok)
            return QString();
        m_program = output;
        return output;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every function of the compiler's table, with and without estimate.
    void stackSizesAsReadobjShowsThem()
    {
        REQUIRE_PROGRAM("clang-14");
        REQUIRE_PROGRAM("ld.lld-14");
        REQUIRE_PROGRAM("llvm-readobj-14");
        const QString path = program();
        QVERIFY(!path.isEmpty());
        RUN_TOOL(readobj, "llvm-readobj-14", {QStringLiteral("--stack-sizes"), path});
        static const QRegularExpression entry(QStringLiteral("Functions: \\[(\\w+)\\]\\s+Size: 0x([0-9A-Fa-f]+)"));
        ElfDwarfFile file{Path(path)};
        file.load(true, 0, false, false, false, 0);
        int checked = 0;
        for (auto it = entry.globalMatch(QString::fromUtf8(readobj.out)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const ElfSymbol *symbol = file.elfFile()->findSymbol(m.captured(1));
            QVERIFY2(symbol, qPrintable(m.captured(1)));
            const quint32 size = m.captured(2).toUInt(nullptr, 16);
            QCOMPARE(file.stackUsage(*symbol, false), size);
            QCOMPARE(file.stackUsage(*symbol, true), size);
            ++checked;
        }
        QCOMPARE(checked, 5);
    }

    void functionsWithoutAnEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("with a frame") << "unsized";
        QTest::newRow("leaf") << "flat";
    }

    // Without estimate unknown; with it the largest CFA offset of its frame.
    void functionsWithoutAnEntry()
    {
        QFETCH(QString, name);
        REQUIRE_PROGRAM("clang-14");
        REQUIRE_PROGRAM("ld.lld-14");
        REQUIRE_PROGRAM("readelf");
        const QString path = program();
        QVERIFY(!path.isEmpty());
        ElfDwarfFile file{Path(path)};
        file.load(true, 0, false, false, false, 0);
        const ElfSymbol *symbol = file.elfFile()->findSymbol(name);
        QVERIFY(symbol);
        QCOMPARE(file.stackUsage(*symbol, false), 0xFFFFFFFFu);

        RUN_TOOL(frames, "readelf", {QStringLiteral("--debug-dump=frames-interp"), path});
        const QString fde = QStringLiteral("pc=%1..").arg(symbol->address(), 8, 16, QLatin1Char('0'));
        const QList<QByteArray> lines = frames.out.split('\n');
        qsizetype at = 0;
        while (at < lines.size() && !lines[at].contains(fde.toUtf8()))
            ++at;
        QVERIFY2(at < lines.size(), qPrintable(fde));
        static const QRegularExpression cfa(QStringLiteral("^[0-9a-f]{8} r\\d+\\+(\\d+)"));
        quint32 largest = 0;
        for (++at; at < lines.size() && !lines[at].trimmed().isEmpty(); ++at) {
            const QRegularExpressionMatch m = cfa.match(QString::fromUtf8(lines[at]));
            if (m.hasMatch())
                largest = qMax(largest, m.captured(1).toUInt());
        }
        QCOMPARE(file.stackUsage(*symbol, true), largest);
    }

    void dumpLayout()
    {
        ElfImageBuilder builder(false, false);
        // Entries 0x1000:16, 0x2000:128 (two-byte number), 0x1004:8, then a
        // number cut by the end of the section.
        const QByteArray table = QByteArray::fromHex("00100000 10 00200000 8001 04100000 08 00300000 80");
        const int text = builder.addSection({".text", 1, 6, 0x1000, QByteArray(16, '\0')});
        builder.addSection({".stack_sizes", 1, 0, 0, table});
        builder.addSymbol({});
        builder.addSymbol({"alpha", 0x1000, 4, 0x12, std::uint16_t(text)});
        builder.addSymbol({"table", 0x1004, 4, 0x11, std::uint16_t(text)});
        builder.addSymbol({"gamma", 0x2000, 4, 0x12, std::uint16_t(text)});
        ElfDwarfFile file{Path(QStringLiteral("dump.elf"))};
        file.loadImage(builder.build(), false, 0, false, false, false, 0);
        QStringList lines;
        file.dumpStackSizes(lines);
        QCOMPARE(lines, (QStringList{"Stack Sizes:", "    Size Function", "      16 alpha",
                                     "       8 Unknown Index 4100", "     128 gamma", ""}));
        QCOMPARE(file.stackUsage(*file.elfFile()->findSymbol("gamma"), false), 128u);

        ElfImageBuilder empty(false, false);
        empty.addSection({".text", 1, 6, 0x1000, QByteArray(16, '\0')});
        ElfDwarfFile none{Path(QStringLiteral("none.elf"))};
        none.loadImage(empty.build(), false, 0, false, false, false, 0);
        QStringList nothing;
        none.dumpStackSizes(nothing);
        QVERIFY(nothing.isEmpty());
    }

    void rootFunctions_data()
    {
        QTest::addColumn<bool>("withCollector");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("roots");
        QTest::newRow("no collector") << false << QStringList() << QStringList()
                                      << QStringList{"a", "c", "d", "e"};
        QTest::newRow("no collector, names excluded") << false << QStringList{"a", "c"} << QStringList()
                                                      << QStringList{"a", "c", "d", "e"};
        QTest::newRow("collector") << true << QStringList()
                                   << QStringList{"a:16", "b:16", "c:16", "d:16", "e:8"} << QStringList{"a", "e"};
        // a is not searched: c is no longer called, yet a stays a root.
        QTest::newRow("collector, a excluded") << true << QStringList{"a", "b"}
                                               << QStringList{"c:16", "d:16", "e:8"} << QStringList{"a", "c", "e"};
    }

    void rootFunctions()
    {
        QFETCH(bool, withCollector);
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, roots);
        ElfDwarfFile file{Path(QStringLiteral("calls.elf"))};
        file.loadImage(callImage(), false, 0, false, false, false, 0);
        QStringList collected;
        if (withCollector) {
            file.setCallCollector(std::make_unique<TableCollector>(
                *file.elfFile(),
                QMap<QString, QList<QPair<quint64, QString>>>{
                    {"a", {{0x1004, "c"}, {0x1008, "c"}, {0x100a, "d"}}},
                    {"c", {{0x1014, "d"}}},
                    {"e", {{0x1034, "d"}}}},
                &collected));
        }
        std::vector<const ElfSymbol *> found{file.elfFile()->findSymbol("zero")}; // emptied first
        file.findRootFunctions(found, excluded);
        QCOMPARE(collected, asked);
        QCOMPARE(names(found), roots);
    }

    // One entry per callee, and the walk stops at the next function's calls.
    void callsFromOneFunction_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("a calls c twice and d") << "a" << QStringList{"1004 c", "100a d"};
        QTest::newRow("b at a's address") << "b" << QStringList{"1004 c", "100a d"};
        QTest::newRow("c, then e's call stops the walk") << "c" << QStringList{"1014 d"};
        QTest::newRow("d calls nothing") << "d" << QStringList();
    }

    void callsFromOneFunction()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, calls);
        ElfDwarfFile file{Path(QStringLiteral("calls.elf"))};
        file.loadImage(callImage(), false, 0, false, false, false, 0);
        QStringList asked;
        file.setCallCollector(std::make_unique<TableCollector>(
            *file.elfFile(),
            QMap<QString, QList<QPair<quint64, QString>>>{
                {"a", {{0x1008, "c"}, {0x1004, "c"}, {0x100a, "d"}}},
                {"c", {{0x1014, "d"}}},
                {"e", {{0x1034, "d"}}}},
            &asked));
        std::vector<const ElfSymbol *> roots;
        file.findRootFunctions(roots, {QStringLiteral("b")});
        std::vector<StaticCall> found;
        file.callsFrom(*file.elfFile()->findSymbol(function), found);
        QStringList texts;
        for (const StaticCall &call : found)
            texts << QStringLiteral("%1 %2").arg(call.site, 0, 16).arg(call.callee->name);
        QCOMPARE(texts, calls);
    }

    // Without a collector there are no calls at all.
    void noCollectorNoCalls()
    {
        ElfDwarfFile file{Path(QStringLiteral("calls.elf"))};
        file.loadImage(callImage(), false, 0, false, false, false, 0);
        std::vector<const ElfSymbol *> roots;
        file.findRootFunctions(roots, {});
        std::vector<StaticCall> found;
        file.callsFrom(*file.elfFile()->findSymbol("a"), found);
        QVERIFY(found.empty());
        QCOMPARE(file.stackUsage(*file.elfFile()->findSymbol("a"), true), 0xFFFFFFFFu);
    }
};

QTEST_GUILESS_MAIN(TestElfStackSizes)
#include "tst_elfstacksizes.moc"

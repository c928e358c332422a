// The host object-file view over a program that g++ builds at test time:
// its figures and section symbols against readelf's section table, its
// symbols against nm's own listing (also moved to where a loaded program
// runs), and when the tools run (counted through wrapper scripts).

#include "debugger/host/tools/gcchostobjectfileinterface.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each declaration here puts a symbol under a different nm letter: an initialised and a zeroed
// global, a constant, a static function, a weak function and the undefined puts. The parameter
// list of Widget::resize gives a demangled name with blanks inside parentheses, which the listing
// parser has to survive.
const char program[] = R"(
struct Widget {
    int width = 1;
    void resize(int w, const char *why);
};
void Widget::resize(int w, const char *why) { width = w + why[0]; }
int initialised = 42;
int zeroed;
const char text[] = "read-only text";
static int helper(int x) { return x * 3; }
__attribute__((weak)) int weakFunction() { return 1; }
extern "C" int puts(const char *);
int main(int argc, char **argv)
{
    Widget w;
    w.resize(argc, argv[0]);
    puts(text);
    return helper(w.width) + initialised + zeroed + weakFunction();
}
)";

// The sections each figure counts, as documented for users.
const QStringList codeNames = {".init", ".plt", ".plt.got", ".plt.sec", ".text", ".fini"};
// .tbss and .bss count with their size in memory, although they take no room in the file.
const QStringList dataNames = {".tdata", ".tbss", ".init_array", ".fini_array", ".dynamic",
                               ".got",   ".got.plt", ".data", ".bss"};
// A trailing star marks a prefix, which named() resolves; the other entries must match exactly.
const QStringList readOnlyNames = {".interp", ".note.*", ".gnu.hash", ".dynsym", ".dynstr", ".gnu.version*",
                                   ".rela.*", ".rodata", ".eh_frame_hdr", ".eh_frame", ".gcc_except_table"};

// For a starred entry only the part before the star is compared: ".rela.*" accepts ".rela.dyn" and
// ".rela.plt", and ".gnu.version*" also accepts plain ".gnu.version". The three lists share no
// section, so the order in which callers try them does not change a sum.
bool named(const QStringList &names, const QString &section)
{
    for (const QString &name : names) {
        if (name.endsWith(QLatin1Char('*')) ? section.startsWith(name.chopped(1)) : section == name)
            return true;
    }
    return false;
}

// A tool that cannot start, needs more than a minute or exits with an error yields an empty
// string. Callers therefore check that they parsed something before they compare. The command
// needs at least the program name, since first() on an empty list is invalid.
QString run(const QStringList &command)
{
    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The wrappers append one line per run, so the line count is the run count. A log that does not
// exist reads as zero runs.
int lineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

// One symbol or section as a value, so that two listings can be compared as sets regardless of
// order. Entries equal in all three fields collapse into one.
struct Expected
{
    QString name;
    quint64 start;
    quint32 size;
    bool operator==(const Expected &) const = default;
};

// Has to stay in the namespace of Expected, where QSet finds it by argument-dependent lookup, and
// has to hash no field that operator== ignores.
size_t qHash(const Expected &e, size_t seed = 0)
{
    return qHashMulti(seed, e.name, e.start, e.size);
}

} // namespace

// The tests share one program, built once in initTestCase. A test that needs another name or file
// time works on its own copy, so m_program stays as built for the rest.
class TestHostObjectFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot by its name before the other tests.
    void initTestCase();
    void sizesEqualReadelfSections();
    void symbolsEqualNm();
    void sectionsAndSymbolsMoveByTheLoadOffset_data();
    void sectionsAndSymbolsMoveByTheLoadOffset();
    void toolsRunOncePerModificationTime();
    void missingFileRunsNothing();
    void awkwardFileNames_data();
    void awkwardFileNames();
    void addressBits();
    void nmLines_data();
    void nmLines();

private:
    QString writeWrapper(const QString &tool);

    QTemporaryDir m_dir;
    QString m_program;
    QString m_tools; // wrappers that log each run
};

void TestHostObjectFile::initTestCase()
{
    for (const char *tool : {"g++", "readelf", "nm", "size"}) {
        if (testrequire::requireProgram(QLatin1String(tool), QStringLiteral("binutils")).isEmpty())
            return;
    }
    QVERIFY(m_dir.isValid());
    QFile source(m_dir.filePath(QStringLiteral("program.cpp")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(program);
    // Closing flushes the buffered source to disk before g++ reads it.
    source.close();
    m_program = m_dir.filePath(QStringLiteral("program"));
    // An absolute symbol too, which stays where it is when the program moves.
    QProcess::execute(QStringLiteral("g++"), {QStringLiteral("-O0"), QStringLiteral("-Wl,--defsym=absoluteMarker=0x42"),
                                              source.fileName(), QStringLiteral("-o"), m_program});
    // The build is judged by its result: a failed compile or link leaves no program to find.
    QVERIFY(QFileInfo::exists(m_program));
    m_tools = m_dir.filePath(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(m_tools));
    writeWrapper(QStringLiteral("size"));
    writeWrapper(QStringLiteral("nm"));
}

// The wrapper for "size" becomes tools/size and logs to tools/size.log, because the script derives
// the log name from $0. The line is written before the real tool is started, so even a run that
// fails is counted.
QString TestHostObjectFile::writeWrapper(const QString &tool)
{
    const QString path = m_tools + QLatin1Char('/') + tool;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The absolute path from findExecutable keeps the wrapper from starting itself. The quoted
    // "$@" passes file names with blanks on as single arguments, and exec hands the tool's exit
    // code back unchanged.
    file.write(QStringLiteral("#!/bin/sh\necho run >> \"$0.log\"\nexec %1 \"$@\"\n")
                   .arg(QStandardPaths::findExecutable(tool))
                   .toUtf8());
    // A newly written file is not executable, and without this bit the wrapper could not be
    // started.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

void TestHostObjectFile::sizesEqualReadelfSections()
{
    const QString table = run({QStringLiteral("readelf"), QStringLiteral("-SW"), m_program});
    // Skips type, address and offset and captures name and size: "[ 1] .interp PROGBITS 0318
    // 000318 00001c" gives ".interp" and 0x1c, 28 bytes. The heading "[Nr]" has no digits and does
    // not match. The nameless section 0 shifts by one column and yields the name "NULL", which is
    // in none of the lists.
    static const QRegularExpression row(QStringLiteral(R"(^\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+))"),
                                        QRegularExpression::MultilineOption);
    quint64 code = 0, data = 0, readOnly = 0;
    bool any = false;
    for (const QRegularExpressionMatch &match : row.globalMatch(table)) {
        const QString name = match.captured(1);
        const quint64 size = match.captured(2).toULongLong(nullptr, 16);
        any = true;
        if (named(codeNames, name))
            code += size;
        else if (named(dataNames, name))
            data += size;
        else if (named(readOnlyNames, name))
            readOnly += size;
    }
    // Stops an empty or unparsed table from passing as a set of zero sums.
    QVERIFY(any && code > 0 && data > 0 && readOnly > 0);
    // Braces are needed: with parentheses this line would declare a function named view that takes
    // a Path.
    GCCHostObjectFileInterface view{Path(m_program)};
    QCOMPARE(view.codeSize(), code);
    QCOMPARE(view.dataSize(), data);
    QCOMPARE(view.constDataSize(), readOnly);
}

void TestHostObjectFile::symbolsEqualNm()
{
    const QString listing = run({QStringLiteral("nm"), QStringLiteral("--format=posix"), QStringLiteral("--print-size"),
                                 QStringLiteral("--demangle"), m_program});
    // The lazy name grows until a single letter and up to two hex fields fill the rest of the
    // line, so "Widget::resize(int, char const*) T 1139 2a" splits after the closing parenthesis.
    // An absent value or size converts to 0.
    static const QRegularExpression line(QStringLiteral(R"(^(.+?) ([A-Za-z])(?: ([0-9a-f]*)(?: ([0-9a-f]*))?)? *$)"),
                                         QRegularExpression::MultilineOption);
    // The letters for undefined (U) and weak symbols (V, v, W, w) are missing here, so such lines
    // land in dropped.
    const QString kept = QStringLiteral("ABbCDdGgIRrnSsTt");
    QSet<Expected> expected;
    QSet<QString> dropped;
    for (const QRegularExpressionMatch &match : line.globalMatch(listing)) {
        const QString name = match.captured(1);
        // Names with blanks but no parameter list ("typeinfo for X") do not
        // fit the name-letter-value form and are left out.
        if (!kept.contains(match.captured(2)) || (name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char('('))))
            dropped.insert(name);
        else
            expected.insert({name, match.captured(3).toULongLong(nullptr, 16), match.captured(4).toUInt(nullptr, 16)});
    }
    // Proves that the listing held an undefined and a weak symbol to leave out. The undefined one
    // may carry a version suffix. An empty listing fails here too.
    QVERIFY(dropped.contains(QStringLiteral("puts@GLIBC_2.2.5")) || dropped.contains(QStringLiteral("puts")));
    QVERIFY(dropped.contains(QStringLiteral("weakFunction()")));

    GCCHostObjectFileInterface view{Path(m_program)};
    view.rewindSymbols();
    QSet<Expected> actual;
    // Read again after the loop, so the view has to keep a returned symbol alive while the walk
    // goes on.
    const SymbolInformation *resize = nullptr;
    while (const SymbolInformation *symbol = view.nextSymbol()) {
        if (symbol->getKind() == SymbolKindSection)
            continue;
        actual.insert({symbol->getName(), symbol->getStart(), symbol->getSize()});
        if (symbol->getName() == QLatin1String("Widget::resize(int, char const*)"))
            resize = symbol;
    }
    QCOMPARE(actual, expected);
    QVERIFY(resize);
    QCOMPARE(resize->getKind(), std::int32_t(SymbolKindCode));
    QCOMPARE(resize->getSectionName(), QStringLiteral(".text"));
    QVERIFY(!resize->getIsLocal());
}

// The counted sections readelf lists with a size make the section symbols,
// at their addresses; every symbol of a section moves by the load offset,
// set before the symbols are first read or after, and findSymbol answers
// the moved symbol. Absolute symbols stay.
void TestHostObjectFile::sectionsAndSymbolsMoveByTheLoadOffset_data()
{
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<bool>("setAfterReading");
    QTest::newRow("as linked") << quint64(0) << false;
    QTest::newRow("loaded, offset set first") << quint64(0x555555554000) << false;
    QTest::newRow("loaded, offset set after reading") << quint64(0x555555554000) << true;
    // The offset is 0xfffffffffffff000; unsigned addition wraps, so an address of 0x1139 becomes
    // 0x139.
    QTest::newRow("offset that wraps") << quint64(0) - 0x1000 << true;
}

void TestHostObjectFile::sectionsAndSymbolsMoveByTheLoadOffset()
{
    QFETCH(quint64, offset);
    QFETCH(bool, setAfterReading);
    const QString table = run({QStringLiteral("readelf"), QStringLiteral("-SW"), m_program});
    static const QRegularExpression row(
        QStringLiteral(R"(^\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+))"),
        QRegularExpression::MultilineOption);
    QSet<Expected> sections;
    for (const QRegularExpressionMatch &match : row.globalMatch(table)) {
        const QString name = match.captured(1);
        const quint32 size = match.captured(3).toUInt(nullptr, 16);
        // Empty sections are left out, as are those outside the three lists. The expected address
        // already includes the offset, with the same wrapping addition.
        if (size != 0 && (named(codeNames, name) || named(dataNames, name) || named(readOnlyNames, name)))
            sections.insert({name, match.captured(2).toULongLong(nullptr, 16) + offset, size});
    }
    QVERIFY(sections.size() > 5);
    const QString listing = run({QStringLiteral("nm"), QStringLiteral("--format=posix"), m_program});
    static const QRegularExpression mainLine(QStringLiteral(R"(^main T ([0-9a-f]+))"),
                                             QRegularExpression::MultilineOption);
    const quint64 linkedMain = mainLine.match(listing).captured(1).toULongLong(nullptr, 16);
    QVERIFY(linkedMain != 0);

    GCCHostObjectFileInterface view{Path(m_program)};
    if (!setAfterReading)
        view.setLoadOffset(offset);
    view.rewindSymbols();
    // Fetching one symbol forces the reading, so in the "after reading" rows the offset has to
    // move symbols that already exist. The rewind below undoes this step.
    QVERIFY(view.nextSymbol());
    if (setAfterReading)
        view.setLoadOffset(offset);
    QCOMPARE(view.loadOffset(), offset);
    view.rewindSymbols();
    QSet<Expected> sectionSymbols;
    bool leadingSections = true;
    while (const SymbolInformation *symbol = view.nextSymbol()) {
        // leadingSections drops to false at the first ordinary symbol, and at that moment the set
        // must already hold every expected section. A further, unexpected section after that point
        // would still fail the set comparison below.
        const bool isSection = symbol->getKind() == SymbolKindSection;
        // The section rows come first: the grouping by section needs them
        // before the symbols that go under them.
        QVERIFY2(isSection || !leadingSections || sectionSymbols.size() == sections.size(),
                 qPrintable(symbol->getName()));
        leadingSections = leadingSections && isSection;
        if (isSection) {
            QCOMPARE(symbol->getSectionName(), symbol->getName());
            sectionSymbols.insert({symbol->getName(), symbol->getStart(), symbol->getSize()});
        }
    }
    QCOMPARE(sectionSymbols, sections);
    const SymbolInformation *main = view.findSymbol(QStringLiteral("main"));
    QVERIFY(main);
    QCOMPARE(main->getKind(), std::int32_t(SymbolKindCode));
    QCOMPARE(main->getStart(), linkedMain + offset);
    const SymbolInformation *absolute = view.findSymbol(QStringLiteral("absoluteMarker"));
    QVERIFY(absolute);
    QCOMPARE(absolute->getStart(), quint64(0x42));
    // Section symbols appear in the walk, but a search by name does not return them.
    QVERIFY(!view.findSymbol(QStringLiteral(".text")));
    QVERIFY(!view.findSymbol(QStringLiteral("absent")));
}

void TestHostObjectFile::toolsRunOncePerModificationTime()
{
    const QString copy = m_dir.filePath(QStringLiteral("counted"));
    // QFile::copy refuses to overwrite an existing file.
    QFile::remove(copy);
    QVERIFY(QFile::copy(m_program, copy));
    QFile::remove(m_tools + QStringLiteral("/size.log"));
    QFile::remove(m_tools + QStringLiteral("/nm.log"));
    GCCHostObjectFileInterface view(Path(copy), m_tools);
    const std::uint64_t code = view.codeSize();
    QVERIFY(code > 0);
    // Three size queries so far, yet one run of the tool.
    QCOMPARE(view.dataSize() > 0 && view.codeSize() == code, true);
    QCOMPARE(lineCount(m_tools + QStringLiteral("/size.log")), 1);
    view.rewindSymbols();
    view.rewindSymbols();
    QCOMPARE(lineCount(m_tools + QStringLiteral("/nm.log")), 1);

    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The content stays the same and the time moves an hour back, so the view must react to a
    // different time, not just a newer one.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(view.codeSize(), code);
    QCOMPARE(lineCount(m_tools + QStringLiteral("/size.log")), 2);
    view.rewindSymbols();
    QVERIFY(view.nextSymbol());
    QCOMPARE(lineCount(m_tools + QStringLiteral("/nm.log")), 2);
}

void TestHostObjectFile::missingFileRunsNothing()
{
    QFile::remove(m_tools + QStringLiteral("/size.log"));
    QFile::remove(m_tools + QStringLiteral("/nm.log"));
    GCCHostObjectFileInterface view(Path(m_dir.filePath(QStringLiteral("absent"))), m_tools);
    QCOMPARE(view.codeSize(), 0u);
    QCOMPARE(view.dataSize(), 0u);
    QCOMPARE(view.constDataSize(), 0u);
    view.rewindSymbols();
    QVERIFY(!view.nextSymbol());
    // The absent log shows that the tool was not even tried.
    QVERIFY(!QFileInfo::exists(m_tools + QStringLiteral("/size.log")));
    QVERIFY(!QFileInfo::exists(m_tools + QStringLiteral("/nm.log")));
}

void TestHostObjectFile::awkwardFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("option-like") << "-v";
    QTest::newRow("blanks") << "my program (copy)";
}

void TestHostObjectFile::awkwardFileNames()
{
    QFETCH(QString, name);
    QVERIFY(QFile::copy(m_program, m_dir.filePath(name)));
    const QString previous = QDir::currentPath();
    // The name must stay relative: an absolute path would begin with a slash and hide the leading
    // dash of "-v".
    QVERIFY(QDir::setCurrent(m_dir.path()));
    GCCHostObjectFileInterface relative{Path(name)};
    const std::uint64_t code = relative.codeSize();
    relative.rewindSymbols();
    const bool hasSymbol = relative.nextSymbol() != nullptr;
    // Restored before the first comparison, because a failing check returns at once and would
    // leave later tests in the temporary directory.
    QDir::setCurrent(previous);
    GCCHostObjectFileInterface original{Path(m_program)};
    QCOMPARE(code, original.codeSize());
    QVERIFY(hasSymbol);
}

void TestHostObjectFile::addressBits()
{
    QCOMPARE(GCCHostObjectFileInterface(Path(m_program)).addressBits(), 64);
    // A source file is no object file and gets the fallback of 32.
    QCOMPARE(GCCHostObjectFileInterface(Path(m_dir.filePath(QStringLiteral("program.cpp")))).addressBits(), 32);
}

void TestHostObjectFile::nmLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("local");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint32>("size");
    auto row = [](const char *tag, const char *line, const char *name, int kind, const char *section, bool local,
                  quint64 start, quint32 size) {
        QTest::newRow(tag) << line << true << name << kind << section << local << start << size;
    };
    // The fields after kept only fill the columns; nmLines returns before it fetches them.
    auto none = [](const char *tag, const char *line) {
        QTest::newRow(tag) << line << false << "" << 0 << "" << false << quint64(0) << quint32(0);
    };
    row("demangled with parameters", "ns::f(int, char const*) T 1139 2a", "ns::f(int, char const*)", SymbolKindCode,
        ".text", false, 0x1139, 0x2a);
    // The letter is T, but without a size the kind is Other, not Code as in the next row.
    row("code without size is untyped", "_start T 1040 ", "_start", SymbolKindOther, ".text", false, 0x1040, 0);
    row("local code", "helper t 1150 b", "helper", SymbolKindCode, ".text", true, 0x1150, 0xb);
    row("absolute", "abs A 10 ", "abs", SymbolKindOther, "", false, 0x10, 0);
    row("bss", "zeroed B 4018 4", "zeroed", SymbolKindData, ".bss", false, 0x4018, 4);
    row("common", "c C 8 4", "c", SymbolKindData, "COMMON", false, 8, 4);
    row("local data", "d d 4008 8", "d", SymbolKindData, ".data", true, 0x4008, 8);
    row("small data", "g G 10 4", "g", SymbolKindData, ".sdata", false, 0x10, 4);
    row("indirect", "memcpy I 20 ", "memcpy", SymbolKindIndirect, "", false, 0x20, 0);
    row("read-only global", "text R 2004 f", "text", SymbolKindData, ".rodata", false, 0x2004, 0xf);
    row("read-only n is local", "n n 2004 f", "n", SymbolKindData, ".rodata", true, 0x2004, 0xf);
    row("small bss local", "s s 30 4", "s", SymbolKindData, ".sbss", true, 0x30, 4);
    row("64-bit address", "far T ffffffff80001000 10", "far", SymbolKindCode, ".text", false,
        0xffffffff80001000ull, 0x10);
    // 0x123456789 needs 33 bits. Plain truncation would give 0x23456789, hence the cap at the
    // largest 32-bit value.
    row("size beyond 32 bits is capped", "big D 0 123456789", "big", SymbolKindData, ".data", false, 0, 0xffffffffu);
    none("undefined", "puts U  ");
    none("weak object", "v V 4010 4");
    none("weak function", "weakFunction() W 1160 b");
    none("lower-case weak", "w w  ");
    none("blanks without parameters", "typeinfo for Widget V 3d50 10");
    none("open parenthesis never closed", "broken(int T 10 4");
    none("no blank", "lonely");
    // Differs from the accepted "abs A 10 " in the missing blank after the value.
    none("no value end", "x T 10");
    none("value not hex", "x T zz 4");
    none("empty", "");
}

void TestHostObjectFile::nmLines()
{
    QFETCH(QString, line);
    QFETCH(bool, kept);
    const std::unique_ptr<SymbolInformation> symbol = readNmLine(line);
    QCOMPARE(bool(symbol), kept);
    // A rejected line gives a null pointer, which must not be dereferenced below.
    if (!kept)
        return;
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, section);
    QFETCH(bool, local);
    QFETCH(quint64, start);
    QFETCH(quint32, size);
    QCOMPARE(symbol->getName(), name);
    QCOMPARE(symbol->getKind(), kind);
    QCOMPARE(symbol->getSectionName(), section);
    QCOMPARE(symbol->getIsLocal(), local);
    QCOMPARE(symbol->getStart(), start);
    QCOMPARE(symbol->getSize(), size);
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHostObjectFile)
#include "tst_hostobjectfile.moc"

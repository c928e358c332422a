/*
 * Feeds text lines to the location scanner, the standard parser and the expression parser, and
 * compares the file, line, column, title and severity that come out. Slots ending in _data fill a
 * table, and the slot of the same name runs once per row and fetches the columns by name.
 * initTestCase prepares a shared temporary directory with an existing x.c and a subdirectory
 * without one, which the standard parser rows rely on to tell a found file from a missing one. The
 * last two tests write a faulty C file, run installed compilers on it through the helpers at the
 * top and check the parser against their messages.
 */
#include "project/diagnosticparser.h"
#include "project/regexpdiagnosticparser.h"
#include "project/standarddiagnosticparser.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegExp>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

namespace {

// Holds what one parseFileLineColumn call gives back. rest points into the scanned bytes and owns
// nothing, so the scanned array must stay alive and unchanged as long as rest is used.
struct Scan
{
    const char *rest = nullptr; // null: no location
    QString file;
    // Zero is the expected answer in none of the scanner rows: a number that is absent is expected
    // as -1. A scanner that left its outputs untouched would therefore fail the comparison.
    int line = 0;
    int column = 0;
};

// Takes the text by reference and does not copy it, so that rest still points into the caller's
// array after the return.
Scan scan(const QByteArray &text)
{
    Scan result;
    result.rest = parseFileLineColumn(text.constData(), text.size(), result.file, result.line, result.column);
    return result;
}

// Turns the pointer back into an offset, which works only with the very array that was given to
// scan(). For "/src/a.c:12:5: error: x" the rest starts at offset 13. No location and a location
// that ends the text both give an empty array, so callers must check rest for null to tell them
// apart.
QByteArray restOf(const QByteArray &text, const Scan &result)
{
    return result.rest ? text.mid(result.rest - text.constData()) : QByteArray();
}

// A C file with a warning, an error and its note, and a missing include last
// (the warning first: clang keeps back warnings after an error).
const char faultySource[] = "int f(int x) { return x; }\n"
                            "int h(void) { return 1 / 0; }\n"
                            "int g(void) { return f(1, 2); }\n"
                            "#include \"no_such_header.h\"\n";

// The size less one leaves out the terminating NUL, which write() does not write either. The file
// is closed when the function returns, so the compiler started afterwards sees all of it.
bool writeFaultySource(const QTemporaryDir &dir)
{
    QFile source(dir.filePath("faulty.c"));
    return source.open(QIODevice::WriteOnly) && source.write(faultySource) == qint64(sizeof faultySource - 1);
}

// Returns what the program wrote to standard error, where gcc and clang put their diagnostics. The
// exit status is not looked at, because compiling the faulty source is meant to fail. An empty
// result can mean no messages, a program that did not start or a timeout, so callers have to check
// for it.
QByteArray run(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    // The sources are named relative to this directory, which is why the messages begin with
    // "faulty.c:" and not with a temporary path.
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    // The wait is false both after 60 seconds and when the program could not be started.
    if (!process.waitForFinished(60000))
        return QByteArray();
    return process.readAllStandardError();
}

} // namespace

class TestDiagnosticParsers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void locationScanner_data();
    void locationScanner();
    void firstColonStaysInItsText();
    void standardParser_data();
    void standardParser();
    void regexpParserWithoutExpressions();
    void regexpParser_data();
    void regexpParser();
    void classifyTool_data();
    void classifyTool();
    void hostileLines_data();
    void hostileLines();
    void realCompilerOutput_data();
    void realCompilerOutput();
    void gccJsonDiagnosticsAreAccepted();

private:
    // Shared by the slots, and removed from disk with the test object. The tests after
    // initTestCase read it without changing it, so their order does not matter.
    QTemporaryDir m_dir;
};

// Qt Test calls this before the other slots and skips them when it fails.
void TestDiagnosticParsers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Opening for writing is enough to create x.c. It stays empty, since the rows depend on its
    // existence and not on its content.
    QFile file(m_dir.filePath("x.c"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A directory without x.c, for the rows whose file must not be found.
    QVERIFY(QDir(m_dir.path()).mkdir("empty"));
}

void TestDiagnosticParsers::locationScanner_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("rest");
    QTest::newRow("file, line and column") << QByteArray("/src/a.c:12:5: error: x") << true << "/src/a.c" << 12 << 5
                                           << QByteArray(": error: x");
    // The file starts at "./" after a blank, so the words before it are dropped. A missing column
    // is reported as -1, not as 0.
    QTest::newRow("after a word, line only") << QByteArray("In file ./b.h:7") << true << "./b.h" << 7 << -1
                                             << QByteArray();
    // A colon with no digit behind it is not consumed and stays at the front of the rest.
    QTest::newRow("colon after the line") << QByteArray("main.c:3:") << true << "main.c" << 3 << -1
                                          << QByteArray(":");
    QTest::newRow("no colon") << QByteArray("no location here") << false << "" << -1 << -1 << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << "" << -1 << -1 << QByteArray();
    // Whatever stands before the first colon counts as a file, even without a number. That first
    // colon is consumed, unlike the second one in the row below, which stays in the rest.
    QTest::newRow("a word, no number") << QByteArray("warning: text") << true << "warning" << -1 << -1
                                       << QByteArray(" text");
    QTest::newRow("second colon without a column") << QByteArray("x.c:1:y") << true << "x.c" << 1 << -1
                                                   << QByteArray(":y");
    QTest::newRow("absolute path after a word") << QByteArray("cc /abs/f.c:4:2: x") << true << "/abs/f.c" << 4 << 2
                                                << QByteArray(": x");
    // A path start needs a blank before it and "./" or "/" after that blank. In "in ../up.c" the
    // blank is followed by "..", and the second dot has no blank before it, so the whole text up
    // to the colon becomes the file name.
    QTest::newRow("'.' not followed by '/'") << QByteArray("in ../up.c:9") << true << "in ../up.c" << 9 << -1
                                             << QByteArray();
    QTest::newRow("after a tab is no start") << QByteArray("\t/x.c:1") << true << "\t/x.c" << 1 << -1
                                             << QByteArray();
    // All digits are consumed even after the value has reached its limit, so the column 7 behind
    // them is still found.
    QTest::newRow("line saturates") << QByteArray("x.c:99999999999999999999:7") << true << "x.c" << INT_MAX << 7
                                    << QByteArray();
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32-bit arithmetic, a believable but wrong
    // column. INT_MAX shows that the value is capped instead.
    QTest::newRow("column saturates") << QByteArray("x.c:1:4294967297 m") << true << "x.c" << 1 << INT_MAX
                                      << QByteArray(" m");
    // The literal is split before "e.c" because a hexadecimal escape takes every hex digit that
    // follows, and "e" is one.
    QTest::newRow("non-ASCII file keeps its name") << QByteArray("/tmp/Gr\xc3\xbc\xc3\x9f" "e.c:3: e") << true
                                                   << QString::fromUtf8("/tmp/Grüße.c") << 3 << -1
                                                   << QByteArray(": e");
    // The colon gives a file, but the two bytes behind it are not ASCII digits, so line and column
    // stay -1 and both bytes are left in the rest.
    QTest::newRow("bytes above 0x7F are no digits") << QByteArray("a.c:\xd9\xa3") << true << "a.c" << -1 << -1
                                                    << QByteArray("\xd9\xa3");
    // The explicit length 13 is needed, as the constructor would otherwise stop at the NUL after
    // three bytes.
    QTest::newRow("NUL is an ordinary byte") << QByteArray("nul\0 /x.c:2:3", 13) << true << "/x.c" << 2 << 3
                                             << QByteArray();
}

void TestDiagnosticParsers::locationScanner()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, found);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QByteArray, rest);
    const Scan result = scan(text);
    // Compared on its own because restOf() gives the same empty array for "no location" and for a
    // location at the very end.
    QCOMPARE(result.rest != nullptr, found);
    QCOMPARE(result.file, file);
    QCOMPARE(result.line, line);
    QCOMPARE(result.column, column);
    QCOMPARE(restOf(text, result), rest);
}

// Covers the scanner's helper with and without a length. Without one the text ends at its NUL;
// with one, just the given number of bytes counts.
void TestDiagnosticParsers::firstColonStaysInItsText()
{
    const QByteArray text("ab:c");
    QCOMPARE(firstColon(text.constData()), text.constData() + 2);
    // The colon is at index 2, and a length of 2 covers indexes 0 and 1, so it lies just outside.
    QCOMPARE(firstColon(text.constData(), 2), nullptr);
    QCOMPARE(firstColon("no colon"), nullptr);
    QCOMPARE(firstColon(nullptr), nullptr);
    const QByteArray withNul("a\0b:c", 5);
    // With a length given, the NUL at index 1 does not end the search and the colon at index 3 is
    // found.
    QCOMPARE(firstColon(withNul.constData(), withNul.size()), withNul.constData() + 3);
}

void TestDiagnosticParsers::standardParser_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("fileExists"); // the directory holds x.c
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("hasUrl");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("title");
    // Severity as a plain number: 4 for errors, 3 for warnings, 2 for notes and infos, 0 when the
    // line gives none.
    QTest::addColumn<int>("kind");
    QTest::newRow("empty line") << "" << true << false << false << -1 << -1 << "" << 0;
    // A line number above 0 without a severity word counts as an error. The title is everything
    // after the location's colon, its leading blank included.
    QTest::newRow("location and text") << "x.c:10: something" << true << true << true << 10 << -1 << " something" << 4;
    // The line is accepted and keeps its number although the file is missing; just the URL stays
    // empty.
    QTest::newRow("file not there") << "x.c:10: something" << false << true << false << 10 << -1 << " something" << 4;
    QTest::newRow("line 0") << "x.c:0: text" << true << true << true << 0 << -1 << "x.c" << 0;
    // A colon alone is enough for the line to be accepted, even though it yields no file, number,
    // title or severity.
    QTest::newRow("no line number") << "Linking: done" << true << true << false << -1 << -1 << "" << 0;
    QTest::newRow("tool name as file") << "gcc: error: no input files" << true << true << false << -1 << -1
                                       << "no input files" << 4;
    QTest::newRow("capital Warning") << "make: Warning: File has modification time" << true << true << false << -1
                                     << -1 << "File has modification time" << 3;
    // Error words are looked for before warning words, wherever they stand, so the title is "e"
    // and not "w then error: e".
    QTest::newRow("error words first") << "a warning: w then error: e" << true << true << false << -1 << -1 << "e"
                                       << 4;
    // A severity word must be followed by a colon and a blank. Here and in the tab row below it is
    // not recognised, and the line is accepted for its colon alone.
    QTest::newRow("note without a blank") << "a note:x" << true << true << false << -1 << -1 << "" << 0;
    QTest::newRow("Error and a tab") << "Error:\tbad" << true << true << false << -1 << -1 << "" << 0;
    QTest::newRow("note") << "x.c:3:4: note: here" << true << true << true << 3 << 4 << "here" << 2;
    QTest::newRow("Info") << "Info: loaded" << true << true << false << -1 << -1 << "loaded" << 2;
    QTest::newRow("warning with a column") << "x.c:3:4: warning: unused" << true << true << true << 3 << 4
                                           << "unused" << 3;
    QTest::newRow("no colon, no word") << "compilation terminated." << true << false << false << -1 << -1 << "" << 0;
    QTest::newRow("a severity word alone") << "an error: without colon before" << true << true << false << -1 << -1
                                           << "without colon before" << 4;
}

// Parses one line with a fresh parser. The directory must be set before parse(), as the file name
// is looked up there.
void TestDiagnosticParsers::standardParser()
{
    QFETCH(QString, line);
    QFETCH(bool, fileExists);
    QFETCH(bool, accepted);
    QFETCH(bool, hasUrl);
    QFETCH(int, lineNumber);
    QFETCH(int, column);
    QFETCH(QString, title);
    QFETCH(int, kind);
    StandardDiagnosticParser parser;
    parser.setDirectory(fileExists ? m_dir.path() : m_dir.filePath("empty"));
    Bookmark diagnostic;
    // A stale title shows whether the parser overwrites it: the rows for refused lines expect an
    // empty title, not this one.
    diagnostic.setTitle("left from before");
    QCOMPARE(parser.parse(line, diagnostic, false), accepted);
    // The diagnostic is assigned whatever the answer.
    QCOMPARE(diagnostic.url(), hasUrl ? m_dir.filePath("x.c") : QString());
    QCOMPARE(diagnostic.line(), lineNumber);
    QCOMPARE(diagnostic.column(), column);
    QCOMPARE(diagnostic.title(), title);
    QCOMPARE(diagnostic.severity(), kind);
    QVERIFY(!parser.ignoreLine(line));
}

// With no expression set each line is refused and the diagnostic is left alone. That differs from
// the standard parser, which assigns the diagnostic even when it refuses the line.
void TestDiagnosticParsers::regexpParserWithoutExpressions()
{
    RegexpDiagnosticParser parser;
    Bookmark diagnostic;
    diagnostic.setTitle("kept");
    for (const QString &line : {QString("x.c:1: error: e"), QString(), QString("anything")})
        QVERIFY(!parser.parse(line, diagnostic, true));
    QCOMPARE(diagnostic.title(), QString("kept"));
}

// The three captures of an expression become URL, line number and title, in that order.
void TestDiagnosticParsers::regexpParser_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<QString>("title");
    QTest::newRow("first expression") << "\"a.s\",12  Error: bad" << true << "a.s" << 12 << "Error: bad";
    QTest::newRow("a later one when the first fails") << "b.c(7): found" << true << "b.c" << 7 << "found";
    QTest::newRow("the earlier of two that match") << "\"both\",3  b.c(7): x" << true << "both" << 3 << "b.c(7): x";
    QTest::newRow("line not a number") << "c.c(seven): word" << true << "c.c" << 0 << "word";
    // An empty third capture is replaced by the last part of the path, so the title is not left
    // blank.
    QTest::newRow("empty message takes the file name") << "/p/d.c(2): " << true << "/p/d.c" << 2 << "d.c";
    QTest::newRow("no expression matches") << "plain text" << false << "unchanged" << 99 << "unchanged";
}

void TestDiagnosticParsers::regexpParser()
{
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QFETCH(QString, url);
    QFETCH(int, lineNumber);
    QFETCH(QString, title);
    RegexpDiagnosticParser parser;
    // All six set; 1, 3, 4 and 5 match none of the lines.
    parser.setExpression(0, QRegExp("^\"([^\"]+)\",(\\d+)  (.*)$"));
    parser.setExpression(1, QRegExp("^Error (\\S+) line (\\d+): (.*)$"));
    // The line number is matched with \w and not \d, so that a word such as "seven" reaches the
    // number conversion.
    parser.setExpression(2, QRegExp("([^(]+)\\((\\w+)\\): (.*)"));
    parser.setExpression(3, QRegExp("(never)(3)(x)"));
    parser.setExpression(4, QRegExp("(never)(4)(x)"));
    parser.setExpression(5, QRegExp("(never)(5)(x)"));
    // This expression would match any text, so the row "plain text" would be accepted if index 6
    // were stored.
    parser.setExpression(6, QRegExp(".*")); // out of range: ignored
    Bookmark diagnostic;
    // Marker values: a refused line must leave all three as they are, which the last row expects.
    diagnostic.setUrl("unchanged");
    diagnostic.setLine(99);
    diagnostic.setTitle("unchanged");
    QCOMPARE(parser.parse(line, diagnostic, false), accepted);
    QCOMPARE(diagnostic.url(), url);
    QCOMPARE(diagnostic.line(), lineNumber);
    QCOMPARE(diagnostic.title(), title);
    // Checked for accepted lines alone, because column and severity are given no marker value
    // above.
    if (accepted) {
        QCOMPARE(diagnostic.column(), -1);
        QCOMPARE(diagnostic.severity(), int(Bookmark::Note));
    }
}

// A prefix before the tool name is allowed, as for cross compilers, but case matters and the end
// must fit: "clang" is known while "clang++" is not.
void TestDiagnosticParsers::classifyTool_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("cross gcc") << "arm-none-eabi-gcc" << int(ToolGCC);
    QTest::newRow("cross g++") << "arm-none-eabi-g++" << int(ToolGPlusPlus);
    QTest::newRow("upper-case GCC") << "GCC" << int(ToolUnknown);
    QTest::newRow("clang++") << "clang++" << int(ToolUnknown);
    QTest::newRow("clang") << "clang" << int(ToolClang);
    QTest::newRow("cc1plus") << "cc1plus" << int(ToolCC1Plus);
    QTest::newRow("ilinkarm") << "ilinkarm" << int(ToolILINKARM);
    QTest::newRow("empty") << "" << int(ToolUnknown);
}

// Checks the static classification and the path through setToolName(), which must agree. A parser
// without a name reports ToolUnknown.
void TestDiagnosticParsers::classifyTool()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(DiagnosticParser::classifyTool(name)), kind);
    StandardDiagnosticParser parser;
    QCOMPARE(int(parser.toolKind()), int(ToolUnknown));
    parser.setToolName(name);
    QCOMPARE(parser.toolName(), name);
    QCOMPARE(int(parser.toolKind()), kind);
}

void TestDiagnosticParsers::hostileLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<int>("kind");
    // The text behind the severity word is 10 * 1024 * 1024 = 10485760 characters long; place and
    // severity must still come out.
    QTest::newRow("10 MB line") << "x.c:12: error: " + QString(10 * 1024 * 1024, 'a') << 12 << 4;
    QTest::newRow("1000 digits") << "x.c:" + QString(1000, '9') + ": error: big" << INT_MAX << 4;
    // The length 21 takes in the last NUL. The NUL after the 4 ends the digits, so the line number
    // is 4.
    QTest::newRow("NULs") << QString::fromUtf8(QByteArray("\0\0x.c:4\0: warning: w\0", 21)) << 4 << 3;
    // fromUtf8() puts a replacement character in place of invalid bytes, so the parser gets a
    // strange but valid string with a usable number and severity word.
    QTest::newRow("invalid UTF-8") << QString::fromUtf8("\xff\xfe:7: \xc3 note: \x80") << 7 << 2;
}

void TestDiagnosticParsers::hostileLines()
{
    QFETCH(QString, line);
    QFETCH(int, lineNumber);
    QFETCH(int, kind);
    StandardDiagnosticParser parser;
    parser.setDirectory(m_dir.path());
    Bookmark diagnostic;
    QVERIFY(parser.parse(line, diagnostic, true));
    QCOMPARE(diagnostic.line(), lineNumber);
    QCOMPARE(diagnostic.severity(), kind);
    RegexpDiagnosticParser regexp;
    // Each row has a colon with digits behind it, so the expression matches them all. For this
    // parser just the acceptance is checked, not the values.
    regexp.setExpression(0, QRegExp("([^:]*):(\\d+)(.*)"));
    QVERIFY(regexp.parse(line, diagnostic, true));
}

// The first column is the program to run, the second is handed to requireProgram() with it.
void TestDiagnosticParsers::realCompilerOutput_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QString>("package");
    QTest::newRow("gcc-12") << "gcc-12" << "gcc";
    QTest::newRow("clang-14") << "clang-14" << "clang-14";
}

// Every "file:line:column: severity: message" line the compiler prints is
// accepted with its place and kind; the compiler's excerpt lines do not
// take a place in the file.
void TestDiagnosticParsers::realCompilerOutput()
{
    QFETCH(QString, compiler);
    QFETCH(QString, package);
    const QString program = testrequire::requireProgram(compiler, package);
    if (program.isEmpty())
        return;
    QTemporaryDir dir;
    QVERIFY(writeFaultySource(dir));
    const QByteArray output = run(program, {"-Wall", "-c", "faulty.c", "-o", "/dev/null"}, dir.path());
    // Without output the loop below would have nothing to compare. This also catches a compiler
    // that failed to start or ran out of time.
    QVERIFY(!output.isEmpty());

    // Serves as a second, independent reading of the line, whose captures the parser's answers are
    // compared with. Lines of another form, such as source excerpts and summaries, are skipped.
    const QRegularExpression expected("^faulty\\.c:(\\d+):(\\d+): (fatal error|error|warning|note): (.*)$");
    StandardDiagnosticParser parser;
    parser.setDirectory(dir.path());
    parser.setToolName(compiler);
    // Collects the severities seen. Without the final comparison the test would pass if no line
    // matched the pattern or if a whole kind were missing.
    QSet<int> kinds;
    for (const QByteArray &bytes : output.split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        const QRegularExpressionMatch match = expected.match(line);
        if (!match.hasMatch())
            continue;
        Bookmark diagnostic;
        QVERIFY2(parser.parse(line, diagnostic, true), qPrintable(line));
        QCOMPARE(diagnostic.url(), dir.filePath("faulty.c"));
        QCOMPARE(diagnostic.line(), match.captured(1).toInt());
        QCOMPARE(diagnostic.column(), match.captured(2).toInt());
        const QString word = match.captured(3);
        // endsWith() covers both "error" and "fatal error"; what is left after "warning" can only
        // be "note".
        QCOMPARE(diagnostic.severity(), word.endsWith("error") ? 4 : word == "warning" ? 3 : 2);
        QCOMPARE(diagnostic.title(), match.captured(4));
        kinds.insert(diagnostic.severity());
    }
    QCOMPARE(kinds, (QSet<int>{2, 3, 4}));
}

// gcc's machine-readable report names the diagnostics; each top-level one
// must come out of its text line with the same place and kind.
void TestDiagnosticParsers::gccJsonDiagnosticsAreAccepted()
{
    const QString gcc = testrequire::requireProgram("gcc-12", "gcc");
    if (gcc.isEmpty())
        return;
    QTemporaryDir dir;
    QVERIFY(writeFaultySource(dir));
    const QStringList arguments{"-Wall", "-c", "faulty.c", "-o", "/dev/null"};
    // The report is one line; "compilation terminated." follows it.
    QByteArray json = run(gcc, arguments + QStringList{"-fdiagnostics-format=json"}, dir.path());
    // The same source is compiled twice, once for the report and once for the text, so both
    // describe the same diagnostics.
    const QByteArray text = run(gcc, arguments + QStringList{"-fdiagnostics-plain-output"}, dir.path());
    json.truncate(json.indexOf('\n'));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A document that failed to parse is no array, so this one check covers broken JSON and empty
    // output alike and prints the cause.
    QVERIFY2(document.isArray(), qPrintable(error.errorString() + ": " + QString::fromUtf8(json)));

    StandardDiagnosticParser parser;
    parser.setDirectory(dir.path());
    QList<Bookmark> parsed;
    for (const QByteArray &line : text.split('\n')) {
        Bookmark diagnostic;
        // Lines that are accepted for a colon but carry no line number, such as those naming the
        // enclosing function, are left out.
        if (parser.parse(QString::fromUtf8(line), diagnostic, true) && diagnostic.line() > 0)
            parsed.append(diagnostic);
    }
    const QHash<QString, int> kinds{{"error", 4}, {"fatal error", 4}, {"warning", 3}, {"note", 2}};
    const QJsonArray diagnostics = document.array();
    // The faulty source holds a warning, an error and a missing include, so fewer than three
    // entries would mean an incomplete report.
    QVERIFY(diagnostics.size() >= 3);
    for (const QJsonValue &value : diagnostics) {
        const QJsonObject reported = value.toObject();
        const QJsonObject caret = reported["locations"].toArray().first().toObject()["caret"].toObject();
        const QString where = QStringLiteral("%1:%2:%3 %4").arg(caret["file"].toString()).arg(caret["line"].toInt())
                                  .arg(caret["column"].toInt()).arg(reported["kind"].toString());
        // Looks for each reported diagnostic among the parsed ones, in any order. Additional
        // parsed lines, such as nested notes, do no harm. An unknown kind maps to -1 and finds
        // nothing.
        const bool found = std::any_of(parsed.cbegin(), parsed.cend(), [&](const Bookmark &d) {
            return d.url() == dir.filePath(caret["file"].toString()) && d.line() == caret["line"].toInt()
                && d.column() == caret["column"].toInt() && d.severity() == kinds.value(reported["kind"].toString(), -1);
        });
        QVERIFY2(found, qPrintable(where));
    }
}

// Runs the slots without an application object and without an event loop, so run() has to wait for
// its process by blocking.
QTEST_APPLESS_MAIN(TestDiagnosticParsers)
#include "tst_diagnosticparsers.moc"

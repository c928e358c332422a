// GDB/MI output: lines split into records, result texts parsed into trees
// (with their syntax errors, escapes and nesting bound), the dotted path
// queries and the built-in self-test.

#include "debugger/host/gdbmirecord.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbmiresultlexer.h"
#include "debugger/host/gdbmiresultscanner.h"
#include "support/diagnosticlog.h"
#include "tests/expressions/lexertokens.h"
#include "tests/hostdebugger/gdbmitree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The scanner's tokens in the form of tokensOf.
QStringList scannedTokens(GDBMIResultScanner &scanner, const QString &text)
{
    // The result is one list of token texts, closed by the error message if scanning fails, so a
    // single comparison covers tokens and errors alike.
    QStringList tokens;
    // setText is inside the try because it already makes the first token current, so text that
    // starts with an unreadable character can throw there.
    try {
        scanner.setText(text, 0);
        // The guard stops after 1000 tokens, so a scanner that never reaches TOKEN_EOL gives a
        // wrong list instead of hanging the test.
        for (int guard = 0; scanner.tokenType() != TOKEN_EOL && guard < 1000; ++guard) {
            const QString spelling = scanner.tokenType() == TOKEN_IDENT ? scanner.identifier() : scanner.tokenText();
            // mid(6) cuts off as many characters as "TOKEN_" has, so an identifier a is listed as
            // "IDENT a".
            tokens.append(Lexer::tokenName(scanner.tokenType()).mid(6) + QLatin1Char(' ') + spelling);
            scanner.next();
        }
    } catch (const ParserException &error) {
        tokens.append(error.message());
    }
    return tokens;
}

QString nested(int depth)
{
    // A depth of 2 gives a=[[]], so the depth counts the lists below the top level.
    return QStringLiteral("a=") + QString(depth, u'[') + QString(depth, u']');
}

// What a found node shows: a string leaf its text, a tuple its "name".
QString shown(const GDBMIResult *node)
{
    // The test is on the pointer and not on the text, so an empty string leaf is still shown as
    // its own text.
    if (const QString *value = node->text())
        return *value;
    return node->stringValue(u"name");
}

// Shared by find() and findAll(), whose differences it brings out: two entries named frame, two
// unnamed tuples in args, two dup entries with different keys, an empty list and an unnamed string
// at the top level. Changing it means updating the expected trees in both data tables.
const char *queryTree = "stack=[frame={level=\"0\",func=\"main\"},frame={level=\"1\",func=\"start\"}],"
                        "args=[{name=\"n\",value=\"9\"},{name=\"m\",value=\"1\"}],"
                        "dup={y=\"1\"},dup={x=\"2\"},empty=[],\"bare\"";

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The class has no
// fields, so tests share nothing through it; the log settings are process-wide, and the tests that
// use them reset them before and after.
class TestGdbmi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selfTestCases_data();
    void selfTestCases();
    void selfTestReturns();
    void records_data();
    void records();
    void parse_data();
    void parse();
    void find_data();
    void find();
    void findAll_data();
    void findAll();
    void valuesOutliveTheirParse_data();
    void valuesOutliveTheirParse();
    void errorLoggedOnlyWithItsBit_data();
    void errorLoggedOnlyWithItsBit();
    void lexerAsksRecognisersInOrder_data();
    void lexerAsksRecognisersInOrder();
};

// paths and values run in parallel: paths[i] must give values[i], so both lists need the same
// length in each row.
void TestGdbmi::selfTestCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("values");
    // findAll of this path, each node shown by its text or its "name".
    QTest::addColumn<QString>("allPath");
    QTest::addColumn<QStringList>("all");

    // The text carries the quotes as gdb writes them, with a backslash before each, while the
    // expected values below hold the decoded quotes alone.
    const QString hello = QStringLiteral("0x404020 <a+32> \\\"Hello World\\\"");
    // The %1 is left open as the value of m, and the rows that use this text fill it with 1 or 2.
    const QString args = QStringLiteral("{name=\"n\",value=\"9\"},{name=\"m\",value=\"%1\"},{name=\"str\",value=\"")
                         + hello + QStringLiteral("\"}");
    QString eight;
    // Each arg() call replaces the lowest marker still left, at every place it occurs. For i = 3
    // this appends ,child={name="var5.3",exp="3",numchild="0",value="4",...}; only the first child
    // has no comma in front.
    for (int i = 0; i < 8; ++i)
        eight += QStringLiteral("%1child={name=\"var5.%2\",exp=\"%2\",numchild=\"0\",value=\"%3\","
                                "type=\"const unsigned int\"}")
                     .arg(i ? QStringLiteral(",") : QString())
                     .arg(i)
                     .arg(i + 1);

    // The text has no numchild entry, so the last pair fixes that a path that finds nothing reads
    // as an empty string.
    QTest::newRow("error record")
        << QStringLiteral("msg=\"Undefined MI command: symbol-list-types\",code=\"undefined-command\"")
        << QStringList{"msg", "code", "numchild"}
        << QStringList{"Undefined MI command: symbol-list-types", "undefined-command", ""} << QString()
        << QStringList();
    // Repeated entries are not numbered: child finds the first of them, child2 is simply a name
    // that does not occur, and findAll is the way to reach both.
    QTest::newRow("children")
        << QStringLiteral("children=[child={name=\"var5.0\",value=\"1\"},child={name=\"var5.1\",value=\"2\"}]")
        << QStringList{"children.child.name", "children.child2.name"} << QStringList{"var5.0", ""}
        << QStringLiteral("children.child") << QStringList{"var5.0", "var5.1"};
    QTest::newRow("escaped quotes")
        << QStringLiteral("children=[child={name=\"var5.0\",value=\"0x42000 \\\"Hello World\\\"\"},"
                          "child={name=\"var5.1\",value=\"2\"}]")
        << QStringList{"children.child.value"} << QStringList{"0x42000 \"Hello World\""} << QString()
        << QStringList();
    QTest::newRow("eight children")
        << (QStringLiteral("numchild=\"8\",children=[") + eight + QStringLiteral("],has_more=\"0\""))
        << QStringList{"numchild", "has_more", "children.child.type"}
        << QStringList{"8", "0", "const unsigned int"} << QStringLiteral("children.child.exp")
        << QStringList{"0", "1", "2", "3", "4", "5", "6", "7"};
    // The empty component between the two dots matches elements without a name, and the first such
    // tuple is n with the value 9.
    QTest::newRow("unnamed tuples") << (QStringLiteral("args=[") + args.arg(1) + QStringLiteral("]"))
                                    << QStringList{"args..value"} << QStringList{"9"} << QString()
                                    << QStringList();
    // Indexes count from 0, so [1] is m with the value 2 and [2] is str. The star takes all three
    // tuples, and each is shown by its name.
    QTest::newRow("stack arguments")
        << (QStringLiteral("stack-args=[frame={level=\"0\",args=[") + args.arg(2) + QStringLiteral("]}]"))
        << QStringList{"stack-args.frame.args..value", "stack-args.frame.args.[1].value",
                       "stack-args.frame.args.[2].value"}
        << QStringList{"9", "2", "0x404020 <a+32> \"Hello World\""} << QStringLiteral("stack-args.frame.args.*")
        << QStringList{"n", "m", "str"};
    // An empty list is an ordinary answer: the path leads into it and findAll gives no nodes.
    QTest::newRow("no arguments") << QStringLiteral("stack-args=[frame={level=\"0\",args=[]}]")
                                  << QStringList{"stack-args.frame.level"} << QStringList{"0"}
                                  << QStringLiteral("stack-args.frame.args.*") << QStringList();
    // A list may hold name=value items directly, and two items of one name are both kept, in the
    // order of the text.
    QTest::newRow("repeated names") << QStringLiteral("locals=[name=\"s\",name=\"i\"]") << QStringList()
                                    << QStringList() << QStringLiteral("locals.name") << QStringList{"s", "i"};
}

void TestGdbmi::selfTestCases()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, values);
    QFETCH(QString, allPath);
    QFETCH(QStringList, all);

    GDBMIResult result;
    QVERIFY(result.parse(text));
    for (qsizetype i = 0; i < paths.size(); ++i)
        QCOMPARE(result.stringValue(paths[i]), values[i]);
    // An empty path marks a row without a findAll check. A row that expects no nodes must
    // therefore still give its path, as "no arguments" does.
    if (allPath.isEmpty())
        return;
    QStringList found;
    // The nodes belong to the result, which has to stay alive and unparsed while they are read.
    for (const GDBMIResult *node : result.findAll(allPath))
        found << shown(node);
    QCOMPARE(found, all);
}

void TestGdbmi::selfTestReturns()
{
    // It ends the process on a wrong answer.
    GDBMIResult::selfTest();
}

void TestGdbmi::records_data()
{
    // Rows with isRecord false leave the later columns empty, because records() returns before it
    // compares them.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isRecord");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("resultClass");
    QTest::addColumn<QString>("results");
    // A stream record's decoded C string (streams have no class).
    QTest::addColumn<QString>("stream");

    QTest::newRow("prompt") << "(gdb) " << false << "" << "" << "" << "" << "";
    QTest::newRow("empty line") << "" << false << "" << "" << "" << "" << "";
    QTest::newRow("program output") << "Hello, world" << false << "" << "" << "" << "" << "";
    // Leading digits count as a token only if a kind character follows them; by themselves they
    // are program output.
    QTest::newRow("digits without a kind") << "123" << false << "" << "" << "" << "" << "";
    QTest::newRow("done alone") << "^done" << true << "" << "^" << "done" << "" << "";
    // The token is kept as text and not as a number, so its leading zeros survive.
    QTest::newRow("token digits") << "0042^done,value=\"1\"" << true << "0042" << "^" << "done" << "value=\"1\"" << "";
    QTest::newRow("error") << "7^error,msg=\"No symbol \\\"x\\\" in current context.\"" << true << "7" << "^"
                           << "error" << "msg=\"No symbol \\\"x\\\" in current context.\"" << "";
    QTest::newRow("execution") << "*stopped,reason=\"breakpoint-hit\",bkptno=\"1\"" << true << "" << "*"
                               << "stopped" << "reason=\"breakpoint-hit\",bkptno=\"1\"" << "";
    QTest::newRow("status") << "+download,{section=\".text\"}" << true << "" << "+" << "download"
                            << "{section=\".text\"}" << "";
    QTest::newRow("notification") << "=thread-group-added,id=\"i1\"" << true << "" << "=" << "thread-group-added"
                                  << "id=\"i1\"" << "";
    // The kind character alone is enough for a record, with an empty class and empty results.
    QTest::newRow("kind only") << "^" << true << "" << "^" << "" << "" << "";
    QTest::newRow("console stream") << "~\"Breakpoint 1, main () at t.c:3\\n\"" << true << "" << "~"
                                    << "" << "" << "Breakpoint 1, main () at t.c:3\n";
    // The line holds &"x = \"\\\"\n" with its escapes still written out. Read as pairs they give a
    // quote, a backslash, a quote and a line end.
    QTest::newRow("log stream with escapes") << "&\"x = \\\"\\\\\\\"\\n\"" << true << "" << "&"
                                             << "" << "" << "x = \"\\\"\n";
    // The kind has to stand at the start of the line or directly after the token digits; a ^
    // further on does not make a record.
    QTest::newRow("kind after text") << "x^done" << false << "" << "" << "" << "" << "";
    // U+0663 is a digit to Unicode, but only ASCII digits form a token, so the ^ here comes after
    // ordinary text.
    QTest::newRow("Unicode digits are no token") << QString::fromUtf8("\u0663^done") << false << "" << "" << "" << ""
                                                 << "";
    // Not text gdb can write (its output is read as UTF-8): no record.
    QTest::newRow("a lone surrogate") << (QStringLiteral("^done,a=\"") + QChar(0xDC00) + u'"') << false << "" << ""
                                      << "" << "" << "";
}

void TestGdbmi::records()
{
    QFETCH(QString, line);
    QFETCH(bool, isRecord);
    QFETCH(QString, token);
    QFETCH(QString, kind);
    QFETCH(QString, resultClass);
    QFETCH(QString, results);
    QFETCH(QString, stream);

    GDBMIRecord record;
    QCOMPARE(GDBMIRecord::split(line, record), isRecord);
    if (!isRecord)
        return;
    QCOMPARE(record.token(), token);
    // The kind is turned into a string because the table column holds strings.
    QCOMPARE(QString(record.kind()), kind);
    // For a stream only the decoded text is checked; the class and results below apply to the
    // other kinds.
    if (record.isStream()) {
        QCOMPARE(record.streamText(), stream);
        return;
    }
    QCOMPARE(record.resultClass(), resultClass);
    QCOMPARE(record.results(), results);
    // The results read in place of the line are the same.
    GDBMIResult inPlace;
    GDBMIResult copied;
    // The two parses must agree with each other in verdict and tree, whatever the verdict is. This
    // ties resultsStart() to the text that results() returns.
    QCOMPARE(inPlace.parse(record.line(), record.resultsStart()), copied.parse(results));
    QCOMPARE(gdbmitree::text(&inPlace), gdbmitree::text(&copied));
}

void TestGdbmi::parse_data()
{
    // The tree column is checked for failing rows too, so it states what a failed parse leaves
    // behind. In this notation tuples and lists both appear in braces, and strings appear decoded,
    // without escapes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tree");

    QTest::newRow("empty text") << "" << true << "" << "{}";
    // Commas are not required between items: a blank separates them as well, and a trailing comma
    // is accepted.
    QTest::newRow("blank instead of comma") << "a=\"1\" b=\"2\"" << true << "" << "{a=\"1\",b=\"2\"}";
    // U+00A0 counts as a blank here, whereas the tab further down is an unrecognised token.
    QTest::newRow("no-break space between items") << QString::fromUtf8("a=\"1\"\u00a0b=\"2\"") << true << ""
                                                  << "{a=\"1\",b=\"2\"}";
    QTest::newRow("trailing comma") << "a=\"1\"," << true << "" << "{a=\"1\"}";
    // Parsing stops at the closing brace with success. The rest is not read, otherwise b=5 would
    // be a syntax error as in the "bare number" row.
    QTest::newRow("top-level brace ends the parse") << "a=\"1\"} b=5 ,," << true << "" << "{a=\"1\"}";
    QTest::newRow("top-level bracket ends the parse") << "a=\"1\"]x" << true << "" << "{a=\"1\"}";
    QTest::newRow("empty tuple and list") << "a={},b=[]" << true << "" << "{a={},b={}}";
    QTest::newRow("bare list values") << "a=[\"1\",\"2\"]" << true << "" << "{a={\"1\",\"2\"}}";
    QTest::newRow("identifier with dash and underscore") << "thread-group_1=\"x\"" << true << ""
                                                         << "{thread-group_1=\"x\"}";
    QTest::newRow("bare number") << "a=5" << false << "syntax error" << "{}";
    QTest::newRow("number as a name") << "1a=\"x\"" << false << "syntax error" << "{}";
    QTest::newRow("name without =") << "a \"1\"" << false << "= expected" << "{}";
    QTest::newRow("equals as a value") << "a==" << false << "syntax error" << "{}";
    // A tuple or list is already part of the tree while its items are read, so a missing end still
    // leaves it there with the items read so far.
    QTest::newRow("tuple not closed") << "a={b=\"1\"" << false << "'}' expected" << "{a={b=\"1\"}}";
    QTest::newRow("list not closed") << "a=[\"1\"" << false << "']' expected" << "{a={\"1\"}}";
    QTest::newRow("list closed by a brace") << "a=[\"1\"}" << false << "']' expected" << "{a={\"1\"}}";
    QTest::newRow("entries before the error stay") << "a=\"1\",b=5" << false << "syntax error" << "{a=\"1\"}";
    // The message quotes the text from the offending character to the end, not just that
    // character.
    QTest::newRow("tab between items") << "a=\"1\",\tb=\"2\"" << false << "unrecognised token: \tb=\"2\""
                                       << "{a=\"1\"}";
    QTest::newRow("comma and equals inside a string") << "a=\"1\",b=\"ab,c=\"" << true << "" << "{a=\"1\",b=\"ab,c=\"}";
    QTest::newRow("string never closed") << "a=\"1\",b=\"abc" << false << "unrecognised token: \"abc"
                                         << "{a=\"1\"}";
    // The lengths are given because a C string would end at the NUL: the text has 7 characters,
    // and the message has 20 before the NUL and 22 in all.
    QTest::newRow("NUL character") << QString::fromUtf8("a=\"1\"\0b", 7) << false
                                   << QString::fromUtf8("unrecognised token: \0b", 22) << "{a=\"1\"}";
    // gdb's C strings: escape pairs are read as pairs and decoded.
    QTest::newRow("escaped quote") << "a=\"say \\\"hi\\\"\"" << true << "" << "{a=\"say \"hi\"\"}";
    QTest::newRow("doubled backslash is one") << "a=\"x\\\\y\"" << true << "" << "{a=\"x\\y\"}";
    // The two backslashes form one pair, so the quote after them closes the string. Pairing the
    // second one with the quote would make the string run on into b.
    QTest::newRow("escaped backslash before the closing quote")
        << "a=\"C:\\\\\",b=\"2\"" << true << "" << "{a=\"C:\\\",b=\"2\"}";
    QTest::newRow("line end and tab escapes") << "a=\"1\\n2\\t3\"" << true << "" << "{a=\"1\n2\t3\"}";
    // Octal escapes stand for bytes and not characters: \303\251 are the bytes C3 A9, which
    // together are one é in UTF-8, and \033 is the escape character 1B.
    QTest::newRow("octal bytes make UTF-8") << "a=\"caf\\303\\251 \\033\"" << true << ""
                                            << QString::fromUtf8("{a=\"caf\u00e9 \x1b\"}");
    // An escape that is not known keeps both its backslash and its letter.
    QTest::newRow("unknown escape stays") << "a=\"\\q\"" << true << "" << "{a=\"\\q\"}";
    QTest::newRow("unknown escape, then a known one") << "a=\"\\q\\n\\\\\"" << true << "" << "{a=\"\\q\n\\\"}";
    // Octal 101 is 65, the letter A, and the z after the three digits is ordinary text again.
    QTest::newRow("octal after one-letter escapes") << "a=\"x\\ty\\101z\\\"\"" << true << "" << "{a=\"x\tyAz\"\"}";
    QTest::newRow("non-ASCII beside an escape") << QString::fromUtf8("a=\"\u00e9\\t\u4e2d\"") << true << ""
                                                << QString::fromUtf8("{a=\"\u00e9\t\u4e2d\"}");
    // Inside a string a lone surrogate is no error: it becomes U+FFFD and the parse goes on.
    QTest::newRow("lone surrogate in a string") << (QStringLiteral("a=\"x") + QChar(0xD800) + QStringLiteral("\\ty\""))
                                                << true << "" << (QStringLiteral("{a=\"x") + QChar(0xFFFD) + QStringLiteral("\ty\"}"));
    // This character takes two UTF-16 units. They belong together and must come through decoding
    // unchanged, not be replaced as two lone surrogates.
    QTest::newRow("surrogate pair in a string") << QString::fromUtf8("a=\"\xf0\x9f\x98\x80\\n\"") << true << ""
                                                << QString::fromUtf8("{a=\"\xf0\x9f\x98\x80\n\"}");
    // Outside a string the same kind of character ends the parse, and the message shows U+FFFD in
    // its place.
    QTest::newRow("lone surrogate after the strings") << (QStringLiteral("a=\"1\",") + QChar(0xDC00) + u'b')
                                                      << false << (QStringLiteral("unrecognised token: ") + QChar(0xFFFD) + u'b')
                                                      << "{a=\"1\"}";
    // The bound counts nested values only: maximumNesting lists fit below the entry a, and the top
    // level is not included.
    QTest::newRow("nesting at the bound") << nested(GDBMIResult::maximumNesting) << true << ""
                                          << (QStringLiteral("{a=") + QString(GDBMIResult::maximumNesting, u'{')
                                              + QString(GDBMIResult::maximumNesting, u'}') + QStringLiteral("}"));
    // The one list too many is not added, so the tree is the same as at the bound although the
    // parse fails.
    QTest::newRow("nesting past the bound") << nested(GDBMIResult::maximumNesting + 1) << false
                                            << "result nesting too deep"
                                            << (QStringLiteral("{a=") + QString(GDBMIResult::maximumNesting, u'{')
                                                + QString(GDBMIResult::maximumNesting, u'}') + QStringLiteral("}"));
    // Depth far beyond the bound must end just as one level too many does, so the reading depth
    // follows the bound and not the input.
    QTest::newRow("hostile nesting") << nested(100000) << false << "result nesting too deep"
                                     << (QStringLiteral("{a=") + QString(GDBMIResult::maximumNesting, u'{')
                                         + QString(GDBMIResult::maximumNesting, u'}') + QStringLiteral("}"));
}

void TestGdbmi::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(QString, tree);

    // Each row logs to a new directory, so the file can hold only what this row has written.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("log"));
    resetLog();
    setLogFile(QFile::encodeName(log).constData());
    setLogMask(LogErrors);

    GDBMIResult result;
    // The first parse leaves an entry behind on purpose: the expected trees do not contain it, so
    // each parse has to replace the old content, also when it fails.
    QVERIFY(result.parse(QStringLiteral("old=\"entry\"")));
    QCOMPARE(result.parse(text), ok);
    QCOMPARE(gdbmitree::text(&result), tree);

    // Messages must reach the file before it is read back below.
    logFlush();
    resetLog();
    QFile file(log);
    // A file that cannot be opened counts as empty, so a successful parse passes whether or not a
    // log file was created.
    const QByteArray logged = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The message is logged as a C string: it ends at a NUL.
    const QByteArray expected = ok ? QByteArray()
                                   : "error: GDB/MI result parse error: " + message.toLatin1().split('\0').first()
                                         + '\n';
    QCOMPARE(logged, expected);
}

void TestGdbmi::find_data()
{
    // The found column uses the notation of gdbmitree::text: quotes around a string leaf, braces
    // around a tuple or list, and null where the path finds nothing.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found");

    QTest::newRow("first of a repeated name") << "stack.frame.func" << "\"main\"";
    // An index picks by position among all entries of the list, whatever their names are.
    QTest::newRow("index") << "stack.[1].func" << "\"start\"";
    QTest::newRow("index beyond the last entry") << "stack.[2].func" << "null";
    QTest::newRow("negative index") << "stack.[-1].func" << "null";
    // Text in brackets that does not convert to a number acts as index 0 and so finds the first
    // frame.
    QTest::newRow("index that is no number is 0") << "stack.[x].func" << "\"main\"";
    // Brackets are an index only when another component follows. At the end of a path they are
    // compared as a name, which the next row confirms with an entry really called [0].
    QTest::newRow("index as the last component is a name") << "stack.[1]" << "null";
    QTest::newRow("literal index name at the end") << "[0]" << "\"literal\"";
    // For find the star means the first child, which is the stack list.
    QTest::newRow("star alone") << "*" << "{frame={level=\"0\",func=\"main\"},frame={level=\"1\",func=\"start\"}}";
    QTest::newRow("star inside") << "*.frame.level" << "\"0\"";
    QTest::newRow("empty component: unnamed elements") << "args..value" << "\"9\"";
    // An empty path still has one component, the empty name, and that matches the unnamed string.
    QTest::newRow("empty path: unnamed top-level entry") << "" << "\"bare\"";
    // find does not go back: it enters the first dup, which holds only y, and does not try the
    // second. In findAll the same path gives 2.
    QTest::newRow("only the first entry of a name is followed") << "dup.x" << "null";
    QTest::newRow("missing name") << "missing.x" << "null";
    QTest::newRow("below a string leaf") << "stack.frame.func.x" << "null";
    // The dot at the end adds an empty component, and the first args tuple has no unnamed entry.
    // [0] is an index here because that component follows it.
    QTest::newRow("trailing dot") << "args.[0]." << "null";
}

void TestGdbmi::find()
{
    QFETCH(QString, path);
    QFETCH(QString, found);

    GDBMIResult result;
    QVERIFY(result.parse(QString::fromLatin1(queryTree)));
    // The entry is added after parsing, since a parse would discard it. It goes in directly as an
    // entry whose name is [0].
    result.append(QStringLiteral("[0]"), std::make_unique<GDBMIResultString>(QStringLiteral("literal")));
    QCOMPARE(gdbmitree::text(result.find(path)), found);
    // Removing the quotes turns "main" in the table into the plain value. For a tuple, a list or
    // no node at all, stringValue has to give an empty string.
    const QString value = found.startsWith(u'"') ? found.mid(1, found.size() - 2) : QString();
    QCOMPARE(result.stringValue(path), value);
}

void TestGdbmi::findAll_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("every entry of a repeated name") << "stack.frame.func" << QStringList{"\"main\"", "\"start\""};
    QTest::newRow("star inside") << "stack.*.level" << QStringList{"\"0\"", "\"1\""};
    QTest::newRow("empty component") << "args..name" << QStringList{"\"n\"", "\"m\""};
    // All entries of a name are searched: the first dup contributes nothing, the second gives its
    // x.
    QTest::newRow("every repeated name is followed") << "dup.x" << QStringList{"\"2\""};
    QTest::newRow("star below an empty list") << "empty.*" << QStringList();
    // findAll compares [0] as a name, and stack has no entry called that, whereas find would take
    // it as a position.
    QTest::newRow("index has no index meaning") << "stack.[0].func" << QStringList();
    QTest::newRow("star alone: every top-level child")
        << "*" << QStringList{"{frame={level=\"0\",func=\"main\"},frame={level=\"1\",func=\"start\"}}",
                              "{{name=\"n\",value=\"9\"},{name=\"m\",value=\"1\"}}", "{y=\"1\"}", "{x=\"2\"}", "{}",
                              "\"bare\""};
    QTest::newRow("nothing there") << "stack.frame.missing" << QStringList();
}

void TestGdbmi::findAll()
{
    QFETCH(QString, path);
    QFETCH(QStringList, found);

    GDBMIResult result;
    QVERIFY(result.parse(QString::fromLatin1(queryTree)));
    QStringList texts;
    for (const GDBMIResult *node : result.findAll(path))
        texts << gdbmitree::text(node);
    QCOMPARE(texts, found);

    // The appending form adds behind what the list holds.
    QList<GDBMIResult *> appended{&result};
    // The result itself stands in the list as a marker. It must still be first afterwards, and the
    // nodes found are read from position 1 on.
    result.findAll(path, appended);
    QCOMPARE(appended.first(), &result);
    QStringList appendedTexts;
    for (const GDBMIResult *node : appended.mid(1))
        appendedTexts << gdbmitree::text(node);
    QCOMPARE(appendedTexts, found);

    // stringValues leaves out nodes that are not string leaves: of the six nodes found by the star
    // alone, only bare remains.
    QStringList strings;
    for (const QString &text : found) {
        if (text.startsWith(u'"'))
            strings << text.mid(1, text.size() - 2);
    }
    QCOMPARE(result.stringValues(path), strings);
}

void TestGdbmi::errorLoggedOnlyWithItsBit_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("logged");

    QTest::newRow("error bit") << int(LogErrors) << true;
    // The mask has other bits set but not LogErrors, so the message must depend on that one bit
    // and not on logging being on at all.
    QTest::newRow("all but the error bit") << int(LogWarnings | LogTrace | 0x10) << false;
}

void TestGdbmi::errorLoggedOnlyWithItsBit()
{
    QFETCH(int, mask);
    QFETCH(bool, logged);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("log"));
    resetLog();
    setLogFile(QFile::encodeName(log).constData());
    setLogMask(mask);
    GDBMIResult result;
    // The parse fails under either mask; the mask decides only whether the failure is written to
    // the log.
    QVERIFY(!result.parse(QStringLiteral("a \"1\"")));
    logFlush();
    resetLog();
    QFile file(log);
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QCOMPARE(text.contains("GDB/MI result parse error: = expected"), logged);
}

void TestGdbmi::valuesOutliveTheirParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");

    // The entry c is empty but present. It compares equal to QString(), yet the test also requires
    // that its copy is not null.
    QTest::newRow("plain and escaped") << "a=\"one\",b=\"t\\nwo\",c=\"\",d=\"\\101\""
                                       << QStringList{QStringLiteral("one"), QStringLiteral("t\nwo"), QString(),
                                                      QStringLiteral("A")};
    QTest::newRow("a long value") << "a=\"" + QString(5000, u'x') + "\",b=\"y\""
                                  << QStringList{QString(5000, u'x'), QStringLiteral("y")};
    // Enough values to fill several shared blocks.
    QStringList many;
    QString text;
    for (int i = 0; i < 2000; ++i) {
        many << QStringLiteral("value \\ %1").arg(i);
        text += QStringLiteral("v=\"value \\\\ %1\",").arg(i);
    }
    QTest::newRow("many values") << text << many;
}

// A copied value is a text of its own: later parses and the end of the
// result leave it alone, it ends in a NUL as every text does, and changing
// it changes no other value.
void TestGdbmi::valuesOutliveTheirParse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    // Declared outside the block so that the copies are still there when the result they came from
    // is destroyed.
    QStringList copies;
    {
        GDBMIResult result;
        QVERIFY(result.parse(text));
        copies = result.stringValues(QStringLiteral("*"));
        // Parsing again replaces the entries while the copies are still held.
        QVERIFY(result.parse(text));
    }
    // Another parse follows before the copies are compared, so storage given up by the first
    // result has a chance to be used again.
    GDBMIResult later;
    QVERIFY(later.parse(text));
    QCOMPARE(copies, values);
    for (const QString &copy : copies) {
        QVERIFY(!copy.isNull());
        QCOMPARE(copy.utf16()[copy.size()], u'\0');
    }
    // One copy is both lengthened and overwritten in place. Neither the other copies nor the
    // values of the later result may change with it.
    copies.front().append(QStringLiteral(" and more"));
    copies.front()[0] = u'#';
    QCOMPARE(copies.mid(1), values.mid(1));
    QCOMPARE(later.stringValues(QStringLiteral("*")), values);
}

void TestGdbmi::lexerAsksRecognisersInOrder_data()
{
    QTest::addColumn<QString>("suffix");
    // The suffixes are read as Latin-1, one character per byte, so \xc2\xa0 becomes U+00C2
    // followed by a no-break space. An empty suffix gets the row name "alone".
    for (const char *suffix : {"", "1", "a-b", "=\"x\"", "\\\"\"", " [", "_1,", "\"a\\\\\"]", "\xc2\xa0}{"})
        QTest::newRow(suffix[0] ? suffix : "alone") << QString::fromLatin1(suffix);
}

// The lexer's table by first character answers what asking every
// recogniser in order answers, and a name read again is the same text;
// the scanner the parser reads with answers the same.
void TestGdbmi::lexerAsksRecognisersInOrder()
{
    QFETCH(QString, suffix);
    GDBMIResultLexer lexer;
    GDBMIResultScanner scanner;
    // One lexer and one scanner serve all texts of a row, so whatever they keep from earlier texts
    // must not change later answers.
    for (const QString &text : textsStartingWithEveryCharacter(suffix)) {
        const QStringList tokens = tokensOf(lexer, text);
        QCOMPARE(tokens, tokensAskingEveryRecogniser(lexer, text));
        // The parser's one-pass scanner reads the same tokens and errors,
        // also where a surrogate stands alone or a name comes back.
        QCOMPARE(scannedTokens(scanner, text), tokens);
        // The high surrogate stands alone unless the second copy of the text begins with a low
        // one.
        QCOMPARE(scannedTokens(scanner, text + QChar(0xD800) + text), tokensOf(lexer, text + QChar(0xD800) + text));
        QCOMPARE(scannedTokens(scanner, text + u',' + text), tokensOf(lexer, text + u',' + text));
        // An unrecognised character ends the token list, so the second copy would not be read.
        // Only texts without such an error can give their tokens twice.
        if (!tokens.isEmpty() && !tokens.constLast().startsWith(QLatin1String("unrecognised")))
            QCOMPARE(tokensOf(lexer, text + u' ' + text), tokens + tokens);
    }
}

// The tests need no application object or event loop, so this main function creates none.
QTEST_APPLESS_MAIN(TestGdbmi)
#include "tst_gdbmi.moc"

// The script parser and the generator's checks: every SyntaxError with its
// line, the nesting limit, and a corpus of programs of the language (which
// node also accepts) and of programs outside it.

#include "compilertestutil.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Hands script sources to compileListing and judges the text that comes back, which is either a
// listing of the compiled code or a message beginning with "SyntaxError: ". Most tests are tables:
// a slot ending in _data fills the rows, and the slot of the same name runs once for each row.
// Short sources stand in the tables themselves, while the larger programs are read from the
// accepted and rejected folders of the test data. The accepted programs are also passed to node as
// a cross-check. The slots keep no state between them, so each can be run alone.
QString compilerData(const char *folder)
{
    // TESSARY_TEST_DATA has to be defined by the build as a string literal, since it is joined
    // here to the literal that follows it.
    return QStringLiteral(TESSARY_TEST_DATA "/compiler/") + QLatin1String(folder);
}

QString readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty text, just like an empty file. For the
    // rejected programs this shows up as a mismatch, because every error expected there names a
    // token.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isSyntaxError(const QString &listing)
{
    return listing.startsWith(QStringLiteral("SyntaxError: "));
}

} // namespace

// Qt Test pairs a test with its table by name alone. Renaming a slot without its _data partner
// leaves the QFETCH calls without columns to read.
class ParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsSyntaxErrors_data();
    void reportsSyntaxErrors();
    void limitsNesting_data();
    void limitsNesting();
    void acceptsNestingBelowTheLimit();
    void compilesTheCorpus_data();
    void compilesTheCorpus();
    void nodeAcceptsTheCorpus();
    void rejectsWhatTheLanguageLacks_data();
    void rejectsWhatTheLanguageLacks();
};

void ParserTest::reportsSyntaxErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *source, const char *message, int line) {
        QTest::newRow(name) << QString::fromUtf8(source)
                            << QStringLiteral("SyntaxError: %1 (line %2)").arg(QString::fromUtf8(message)).arg(line);
    };
    // Parser.
    row("strict equality", "a === b;", "expected ; found ===", 1);
    row("strict inequality", "x = 1;\na !== b;", "expected ; found !==", 2);
    row("do needs a block", "do x++; while (c)", "expected { found an identifier", 1);
    row("return at top level", "return 1;", "return not in a function", 1);
    row("try", "try { } catch (e) { }", "expected an expression, found try", 1);
    row("throw", "\nthrow x;", "expected an expression, found throw", 2);
    row("reserved word as a name", "var class = 1;", "expected an identifier found class", 1);
    // The line break ends foo as a statement of its own, so the colon is met at the start of the
    // next statement instead of making a label.
    row("label across a line break", "foo\n: x", "expected an expression, found :", 2);
    row("two variables in for-in", "for (var a, b in o) ;", "too many variables in for-in expression", 1);
    row("two defaults", "switch (x) {\ndefault:\ndefault: }", "default case already defined", 3);
    row("no case in switch", "switch (x) { y: }", "expected 'case' or 'default' but found 'an identifier'", 1);
    row("switch at end of input", "switch (x) {", "expected 'case' or 'default' but found 'end of input'", 1);
    row("array without comma", "x = [1 2];", "']' or ',' expected, found a number", 1);
    row("object key", "x = {+: 1};", "number, string, or identifier expected in object initialiser", 1);
    row("object without colon", "x = {a 1};", "expected : found a number", 1);
    row("missing operand", "x = ;", "expected an expression, found ;", 1);
    row("end of input in an expression", "x = 1 +\n", "expected an expression, found end of input", 2);
    // Here "in" is a token of its own, accepted in the head of a for loop but not between
    // operands. The next row differs: instanceof reads as an ordinary identifier, and the message
    // says so.
    row("in is no operator", "x = a in b;", "expected ; found in", 1);
    row("instanceof is a name", "x = a instanceof b;", "expected ; found an identifier", 1);
    row("no regular expressions", "x = /ab/;", "expected an expression, found /", 1);
    row("unclosed block", "{ x = 1;", "expected } found end of input", 1);
    row("function needs a name", "function () {}", "expected an identifier found (", 1);
    row("member needs a name", "x = o.;", "expected an identifier found ;", 1);
    // The lexer takes ".1" as one number, so the parser sees o followed by a number and never a
    // member access.
    row("period and digit make a number", "x = o.1;", "expected ; found a number", 1);
    // Lexer, with the line it stands on.
    row("short hex escape", "x = 1;\ns = '\\x4';", "malformed hex escape sequence", 2);
    // The error carries the line on which the string began, not the one after the newline.
    row("newline in string", "s = 'a\nb';", "newline in string constant", 1);
    row("end of file in string", "s = 'abc", "end of file in string constant", 1);
    row("unknown letter", "x = 1;\n\nvar \u00e9 = 2;", "unknown character '\u00e9'", 3);
    // Generator: the line at which parsing ended.
    row("assignment to a call", "f() = 1;\n\n", "not lsh?", 3);
    row("assignment to a number", "1 = 2;", "not lsh?", 1);
    row("compound assignment to a sum", "a + b += 1;", "not lsh?", 1);
    row("increment of a literal", "++1;", "not lsh?", 1);
    row("delete of a literal", "x = delete 1;", "not lsh?", 1);
    row("for-in into a call", "for (f() in o) ;", "not lsh?", 1);
    row("unknown label", "while (c) {\n break L;\n}", "can't find label L", 3);
    row("break outside a loop", "if (c) break;", "'break' not in a 'for' or 'while' loop", 1);
    // The continue is inside a loop, so the plain "not in a loop" error does not apply; what fails
    // is that L names the block around that loop.
    row("continue to a block", "L: { while (c) continue L; }", "labeled 'continue' doesn't mark a loop", 1);
    row("error inside a function", "function f() {\n  g() = 1;\n}\n", "not lsh?", 4);
}

void ParserTest::reportsSyntaxErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(compileListing(source), expected);
}

void ParserTest::limitsNesting_data()
{
    QTest::addColumn<QString>("source");
    // Far beyond the limit on purpose. Many of these sources are never closed, so the limit has to
    // stop the parser before it reaches the end of input, or another message would appear.
    const int deep = 100000;
    QTest::newRow("parentheses") << QString(deep, QLatin1Char('(')) + QStringLiteral("1");
    QTest::newRow("blocks") << QString(deep, QLatin1Char('{'));
    QTest::newRow("array literals") << QStringLiteral("x = ") + QString(deep, QLatin1Char('['));
    QTest::newRow("object literals") << QStringLiteral("x = ") + QStringLiteral("{a:").repeated(deep);
    QTest::newRow("unary operators") << QStringLiteral("x = ") + QString(deep, QLatin1Char('!')) + QStringLiteral("y");
    QTest::newRow("new") << QStringLiteral("x = ") + QStringLiteral("new ").repeated(deep) + QStringLiteral("F");
    QTest::newRow("assignments") << QStringLiteral("x=").repeated(deep) + QStringLiteral("1");
    QTest::newRow("conditionals") << QStringLiteral("a?b:").repeated(deep) + QStringLiteral("c");
    QTest::newRow("functions") << QStringLiteral("x = function(){").repeated(deep);
    QTest::newRow("ifs") << QStringLiteral("if(a)").repeated(deep) + QStringLiteral("x;");
    QTest::newRow("calls") << QStringLiteral("f(").repeated(deep);
    QTest::newRow("index keys") << QStringLiteral("a[").repeated(deep);
    // Long chains nest the tree without nesting the text.
    QTest::newRow("sum") << QStringLiteral("x = ") + QStringLiteral("a+").repeated(deep) + QStringLiteral("a;");
    QTest::newRow("comma") << QStringLiteral("f(),").repeated(deep) + QStringLiteral("f();");
    QTest::newRow("members") << QStringLiteral("x = a") + QStringLiteral(".b").repeated(deep) + QStringLiteral(";");
    // Each call is the callee of the next: f()()() is ((f())())(), so the tree deepens although no
    // parenthesis encloses another.
    QTest::newRow("calls in a row") << QStringLiteral("f") + QStringLiteral("()").repeated(deep) + QStringLiteral(";");
}

void ParserTest::limitsNesting()
{
    QFETCH(QString, source);
    const QString listing = compileListing(source);
    // Only the start is compared, which leaves the line number open. The output is cut to 200
    // characters because a wrongly accepted source could give an enormous listing.
    QVERIFY2(listing.startsWith(QStringLiteral("SyntaxError: nesting too deep (line ")), qPrintable(listing.left(200)));
}

void ParserTest::acceptsNestingBelowTheLimit()
{
    const int depth = 50;
    const QString parentheses = QString(depth, QLatin1Char('(')) + QStringLiteral("1") + QString(depth, QLatin1Char(')'));
    // Fifty pairs of parentheses put no instruction in front of NUM_1, so the first line of the
    // listing is enough to check.
    QCOMPARE(compileListing(QStringLiteral("x = %1;").arg(parentheses)).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("0000:  NUM_1"));
    const QString blocks = QString(depth, QLatin1Char('{')) + QStringLiteral("x = 2;") + QString(depth, QLatin1Char('}'));
    QVERIFY(!isSyntaxError(compileListing(blocks)));
    // Statement lists, argument lists and literals are chains, not nesting.
    const int many = 20000;
    QVERIFY(!isSyntaxError(compileListing(QStringLiteral("x = 1;\n").repeated(many))));
    QVERIFY(!isSyntaxError(compileListing(QStringLiteral("f(%1);").arg(QStringLiteral("1,").repeated(many) + QStringLiteral("1")))));
    // The repeated "1," leaves a comma before the closing bracket, so this also needs a trailing
    // comma to be accepted.
    QVERIFY(!isSyntaxError(compileListing(QStringLiteral("x = [%1];").arg(QStringLiteral("1,").repeated(many)))));
    // A sum does count towards the limit, as the "sum" row above shows: 900 additions must still
    // pass where 100000 fail.
    QVERIFY(!isSyntaxError(compileListing(QStringLiteral("x = a") + QStringLiteral("+a").repeated(900) + QStringLiteral(";"))));
}

void ParserTest::compilesTheCorpus_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(compilerData("accepted"));
    const QStringList names = dir.entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
    // A missing folder also gives an empty list. Without this check the test would have no rows
    // and would check nothing.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void ParserTest::compilesTheCorpus()
{
    QFETCH(QString, path);
    const QString listing = compileListing(readText(path));
    // "RETU" does not contain "RET" followed by a line feed, so the two endings need separate
    // tests.
    QVERIFY2(listing.endsWith(QStringLiteral("RETU\n")) || listing.contains(QStringLiteral("RET\n")),
             qPrintable(listing.left(300)));
    QVERIFY2(!isSyntaxError(listing) && !listing.startsWith(QStringLiteral("fatal")), qPrintable(listing));
}

// The corpus is of the language: node's syntax check accepts every program.
void ParserTest::nodeAcceptsTheCorpus()
{
    const QString node = testrequire::requireProgram(QStringLiteral("node"), QStringLiteral("nodejs"));
    // requireProgram cannot return on behalf of this slot, so an empty path has to end the test
    // here.
    if (node.isEmpty())
        return;
    const QDir dir(compilerData("accepted"));
    for (const QString &name : dir.entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name)) {
        QProcess process;
        process.start(node, {QStringLiteral("--check"), dir.filePath(name)});
        // Also false when the program could not be started, so that fails the test as well. The
        // minute applies to each file separately.
        QVERIFY(process.waitForFinished(60000));
        // The exit code means something only after a normal exit, so a crash has to be ruled out
        // first.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(name + QLatin1Char(' ') + QString::fromUtf8(process.readAllStandardError())));
    }
}

void ParserTest::rejectsWhatTheLanguageLacks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString dir = compilerData("rejected") + QLatin1Char('/');
    const auto row = [&dir](const char *file, const char *message, int line) {
        QTest::newRow(file) << dir + QLatin1String(file)
                            << QStringLiteral("SyntaxError: %1 (line %2)").arg(QLatin1String(message)).arg(line);
    };
    row("try.js", "expected an expression, found try", 1);
    row("throw.js", "expected an expression, found throw", 1);
    // The operator stands where a closing parenthesis is due, so the parser asks for ")" and not
    // for the ";" of the inline cases.
    row("strictequal.js", "expected ) found ===", 2);
    row("strictnotequal.js", "expected ) found !==", 1);
    row("in.js", "expected ; found in", 2);
    row("instanceof.js", "expected ; found an identifier", 1);
    row("regexp.js", "expected an expression, found /", 1);
    row("doblock.js", "expected { found an identifier", 1);
    row("reserved.js", "expected an identifier found default", 1);
}

void ParserTest::rejectsWhatTheLanguageLacks()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(compileListing(readText(path)), expected);
}

// A main with a QCoreApplication is enough, as nothing here opens a window. The moc file is
// included below because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ParserTest)
#include "tst_parser.moc"

// The road of a script run through the log groups, reading script files,
// the node registry and the diagnostic lines.
#include "stapltestsupport.h"

#include "stapl/stapldiagnosticparser.h"
#include "support/path.h"

#include <QTemporaryDir>
#include <QTest>

// The tests share one view of a run: the script goes through parsing, checking and execution, each
// with its own begin and end entries in the log, and an error decides which later stages appear.
// The remaining tests cover what surrounds a run, from loading the file to recognising an error
// line in the output.
class TestRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void road_data();
    void road();
    void secondRunClearsTheLog();
    void fileIsReadUpToTheFirstZeroByte();
    void unreadableFile();
    void registryIsEmptyAfterEveryRun_data();
    void registryIsEmptyAfterEveryRun();
    void diagnostics_data();
    void diagnostics();
    void errorLinesCarryTheNormalisedPath_data();
    void errorLinesCarryTheNormalisedPath();
};

// The expected list is the complete transcript, so an added, missing or reordered log entry fails
// the row. The error count is compared separately.
void TestRunner::road_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("errors");

    QTest::newRow("good script")
        << "ACTION A = P;\nPROCEDURE P;\nPRINT \"hello\";\nENDPROC;"
        << QStringList{"begin Parsing STAPL Script 'prog.jam'", "message Parsing procedure 'P'", "end",
                       "message Parsing successful", "begin Semantic checking", "message Checking procedure P", "end",
                       "begin Executing script", "message hello", "end"}
        << 0;
    // The error stands inside the parsing group, and "Compilation failed" follows once the group
    // is closed.
    QTest::newRow("syntax error: no checks, no run")
        << "PROCEDURE P;\nPRINT 1 2;\nENDPROC;"
        << QStringList{"begin Parsing STAPL Script 'prog.jam'", "message Parsing procedure 'P'",
                       "dir/prog.jam(2): error: ';' expected", "end", "message Compilation failed"}
        << 1;
    // Parsing has already been reported as successful, so a check error shows itself by its line
    // and by the missing execution group, not by "Compilation failed". The name appears as X
    // because identifiers are folded to upper case.
    QTest::newRow("check error: no run")
        << "PROCEDURE P;\nPRINT x;\nENDPROC;"
        << QStringList{"begin Parsing STAPL Script 'prog.jam'", "message Parsing procedure 'P'", "end",
                       "message Parsing successful", "begin Semantic checking", "message Checking procedure P",
                       "dir/prog.jam(3): error: undeclared variable 'X', assuming 'BOOLEAN X;'", "end"}
        << 1;
    // The division stops the script: "message 1" is logged, PRINT 2 is not reached, and the group
    // is still closed with its end entry. The error counts as one although it has no file or line.
    QTest::newRow("run-time error: one entry without a line")
        << "ACTION A = P;\nPROCEDURE P;\nPRINT 1;\nPRINT 1 / 0;\nPRINT 2;\nENDPROC;"
        << QStringList{"begin Parsing STAPL Script 'prog.jam'", "message Parsing procedure 'P'", "end",
                       "message Parsing successful", "begin Semantic checking", "message Checking procedure P", "end",
                       "begin Executing script", "message 1", "error division by zero", "end"}
        << 1;
    // A text with nothing but a NOTE and a CRC parses successfully. The checking group is left
    // out, while the execution group is opened and stays empty.
    QTest::newRow("no program root: no checks, a run")
        << "NOTE \"a\" \"b\";\nCRC 0000;"
        << QStringList{"begin Parsing STAPL Script 'prog.jam'", "end", "message Parsing successful",
                       "begin Executing script", "end"}
        << 0;
}

void TestRunner::road()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(int, errors);
    // The directory part shows where each form of the name is used: the group title has just
    // "prog.jam", the error lines have the path "dir/prog.jam".
    const STAPLTestRun run = runSTAPLText(text, QStringLiteral("dir/prog.jam"));
    QCOMPARE(run.transcript, expected);
    QCOMPARE(run.errorCount, errors);
}

// Both parsers write to the same log. The first run leaves one error, for the undeclared x, and
// the second must start from an empty transcript and a zero count, with its own begin entry as the
// first one.
void TestRunner::secondRunClearsTheLog()
{
    STAPLTapModel model;
    STAPLFixedProvider provider(STAPLJTAGProvider::Status::Available, &model);
    STAPLRecordingLog log;
    {
        STAPLParser first(log, &provider);
        first.setUp();
        runSTAPLScript(first, QStringLiteral("a.stp"), QStringLiteral("PROCEDURE P;\nx = 1;\nENDPROC;"));
    }
    QCOMPARE(log.errorCount(), 1);
    STAPLParser second(log, &provider);
    second.setUp();
    runSTAPLScript(second, QStringLiteral("b.stp"), QStringLiteral("ACTION A = P;\nPROCEDURE P;\nPRINT 2;\nENDPROC;"));
    QCOMPARE(log.errorCount(), 0);
    QCOMPARE(log.transcript().first(), QStringLiteral("begin Parsing STAPL Script 'b.stp'"));
    QCOMPARE(log.transcript().count(QStringLiteral("begin Parsing STAPL Script 'b.stp'")), 1);
    QVERIFY(!log.transcript().contains(QStringLiteral("begin Parsing STAPL Script 'a.stp'")));
    QCOMPARE(log.messages().last(), QStringLiteral("2"));
}

void TestRunner::fileIsReadUpToTheFirstZeroByte()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("zero.stp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The explicit length is needed because the constructor would otherwise stop at the zero byte.
    // The 56 bytes are 47 of script, the zero byte and 8 of the text behind it.
    file.write(QByteArray("ACTION A = P;\nPROCEDURE P;\nPRINT \"\xe9\";\nENDPROC;\n\0garbage ( ;\n", 56));
    // Closing writes out what QFile still buffers, before the file is read again by its path.
    file.close();
    QString text;
    QVERIFY(readSTAPLScriptFile(path, &text));
    // The single byte E9 becomes U+00E9, so the file is read as Latin-1; in UTF-8 that byte
    // followed by a quote would be invalid.
    QCOMPARE(text, QStringLiteral("ACTION A = P;\nPROCEDURE P;\nPRINT \"\u00e9\";\nENDPROC;\n"));
    const STAPLTestRun run = runSTAPLText(text, path);
    QCOMPARE(errorLines(run.transcript), QStringList{});
    QCOMPARE(executed(run.transcript), QStringList{QStringLiteral("message \u00e9")});
}

// A missing file and a directory with a script's name must both be refused, and the caller's text
// must keep its old value.
void TestRunner::unreadableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString text = QStringLiteral("untouched");
    QVERIFY(!readSTAPLScriptFile(dir.filePath(QStringLiteral("missing.stp")), &text));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.stp")));
    QVERIFY(!readSTAPLScriptFile(dir.filePath(QStringLiteral("folder.stp")), &text));
    QCOMPARE(text, QStringLiteral("untouched"));
}

// The rows leave a run in different ways, since the nodes must be released on the early exits as
// well as after a complete run.
void TestRunner::registryIsEmptyAfterEveryRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("good") << inProcedure(QStringLiteral("PRINT 1;"));
    QTest::newRow("syntax error") << inProcedure(QStringLiteral("PRINT 1"));
    QTest::newRow("check error") << inProcedure(QStringLiteral("PRINT x;"));
    QTest::newRow("run-time error") << inProcedure(QStringLiteral("PRINT 1 / 0;"));
    QTest::newRow("GOTO out of the procedure") << inProcedure(QStringLiteral("GOTO L;\nBEGIN L: END;"));
}

void TestRunner::registryIsEmptyAfterEveryRun()
{
    QFETCH(QString, text);
    runSTAPLText(text);
    // The registry is shared by the whole process, so nodes left by an earlier run would show up
    // here too.
    QCOMPARE(STAPLNodeRegistry::instance().size(), std::size_t(0));
}

void TestRunner::diagnostics_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("error line") << "prog.jam(12): error: bad statement" << true << "prog.jam" << 12 << "bad statement";
    QTest::newRow("empty line number") << "a b/c.stp(): error: x" << true << "a b/c.stp" << 0 << "x";
    // The first "(number): error: " splits the line: the file is "a", the number 1, and the second
    // marker stays in the message.
    QTest::newRow("the file ends at the first marker")
        << "a(1): error: b(2): error: c" << true << "a" << 1 << "b(2): error: c";
    QTest::newRow("empty message") << "p(3): error: " << true << "p" << 3 << "";
    QTest::newRow("no line in parentheses") << "prog.jam: error: bad statement" << false << "" << 0 << "";
    // From here on, and in the row before, the line is not recognised and the expected values are
    // those of a fresh STAPLDiagnostic, so parse() must not leave partial results such as the file
    // name behind.
    QTest::newRow("not a number") << "prog.jam(1a): error: bad" << false << "" << 0 << "";
    QTest::newRow("no colon after the line") << "prog.jam(12) error: bad" << false << "" << 0 << "";
    QTest::newRow("warning") << "prog.jam(12): warning: bad" << false << "" << 0 << "";
    QTest::newRow("plain text") << "Parsing successful" << false << "" << 0 << "";
}

void TestRunner::diagnostics()
{
    QFETCH(QString, line);
    QFETCH(bool, recognised);
    QFETCH(QString, file);
    QFETCH(int, number);
    QFETCH(QString, message);
    STAPLDiagnostic diagnostic;
    QCOMPARE(STAPLDiagnosticParser::parse(line, &diagnostic), recognised);
    QCOMPARE(diagnostic.file, file);
    QCOMPARE(diagnostic.line, number);
    QCOMPARE(diagnostic.message, message);

    // The log has to agree with the parser: a line given to processOutput() raises the error count
    // exactly when parse() recognises it.
    STAPLRecordingLog log;
    log.processOutput(line, true);
    QCOMPARE(log.errorCount(), recognised ? 1 : 0);
}

void TestRunner::errorLinesCarryTheNormalisedPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "/work/p/prog.stp" << "/work/p/prog.stp";
    QTest::newRow("dot components") << "/work/./p/../q/prog.stp" << "/work/q/prog.stp";
    QTest::newRow("doubled slashes") << "/work//p///prog.stp" << "/work/p/prog.stp";
    QTest::newRow("relative") << "./p/prog.stp" << "p/prog.stp";
    // "p" cancels the first "..", and the second has nothing left to cancel, so it stays at the
    // front.
    QTest::newRow("relative going up") << "p/../../prog.stp" << "../prog.stp";
    QTest::newRow("file name only") << "prog.stp" << "prog.stp";
}

void TestRunner::errorLinesCarryTheNormalisedPath()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // The player normalises without the core library; both must agree.
    QCOMPARE(QDir::cleanPath(path), shown);
    QCOMPARE(Path(path).toString(), shown);
    QCOMPARE(normalisedPath(path), shown);
    const STAPLTestRun run = runSTAPLText(QStringLiteral("x"), path);
    QCOMPARE(errorLines(run.transcript), QStringList{shown + QStringLiteral("(1): error: unexpected token")});
}

QTEST_GUILESS_MAIN(TestRunner)
#include "tst_runner.moc"

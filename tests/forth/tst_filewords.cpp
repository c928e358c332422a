// File-access words on temporary files: access methods, identifiers and
// I/O results, closing and deleting, and including Forth source files, also
// one that includes itself.

#include "forthtestutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace forthtest;

// Forth lines here name files relatively, so init() makes the temporary directory current before
// each test and each data row, and writes afresh the three files that the rows share. Tests
// needing other content add it with write(). Some tests set the interpreter's source directly
// instead of using console(), to see that the same source is back after an error.
class FileWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void words_data();
    void words();
    void includedPrints_data();
    void includedPrints();
    void includeKeepsTheNameCase();
    void selfInclusionEnds();
    void throwInsideClosesTheFile();
    void closedIdentifiers();
    void openFileKeepsContents();

private:
    QString write(const QString &name, const QByteArray &content);

    // One directory serves all tests of the object and is removed with it, so files written by one
    // test are still there for the next.
    QTemporaryDir dir;
};

// Returns the full path, or an empty string if opening fails or fewer bytes are accepted than
// given; callers check for empty. The local QFile closes on return, so the content is on disk
// before a Forth word opens it.
QString FileWordsTest::write(const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

void FileWordsTest::init()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(!write(QStringLiteral("a.fs"), "1 2 +\n").isEmpty());
    QVERIFY(!write(QStringLiteral("id.fs"), "SOURCE-ID\n").isEmpty());
    // The 3 lies behind a backslash comment and must be skipped, while the 4 on the next line must
    // not. The carriage returns must not stick to the numbers, so including the file leaves 1 2 4.
    QVERIFY(!write(QStringLiteral("crlf.fs"), "1\r\n2 \\ 3\r\n4\r\n").isEmpty());
}

void FileWordsTest::words_data()
{
    addConsoleColumns();

    QTest::newRow("R/O BIN") << "R/O BIN" << "I3" << "";
    QTest::newRow("W/O BIN") << "W/O BIN" << "I5" << "";
    QTest::newRow("R/W") << "R/W" << "I6" << "";
    // OPEN-FILE leaves an identifier and, above it, an I/O result. Since 0 is also the identifier
    // of the first file opened, the result alone tells success from failure.
    QTest::newRow("a missing file read-only") << "S\" missing.fs\" R/O OPEN-FILE" << "I0 I2" << "";
    QTest::newRow("method 8") << "S\" a.fs\" 8 OPEN-FILE" << "I0 I-1" << "";
    QTest::newRow("method -1") << "S\" a.fs\" -1 CREATE-FILE" << "I0 I-1" << "";
    QTest::newRow("identifiers 0 then 1")
        << "S\" a.fs\" R/O OPEN-FILE S\" a.fs\" R/O BIN OPEN-FILE" << "I0 I0 I1 I0" << "";
    QTest::newRow("CLOSE-FILE of a valid identifier") << "S\" a.fs\" R/O OPEN-FILE DROP CLOSE-FILE" << "I0" << "";
    // Identifiers count from 0, so with one file opened 1 is the first value past the table.
    QTest::newRow("CLOSE-FILE of the table size") << "S\" a.fs\" R/O OPEN-FILE 2DROP 1 CLOSE-FILE" << "I-1" << "";
    QTest::newRow("CLOSE-FILE of a string") << "S\" a.fs\" CLOSE-FILE" << "" << "invalid argument: unrelocated literal required";
    QTest::newRow("DELETE-FILE of a missing file") << "S\" missing.fs\" DELETE-FILE" << "I2" << "";
    QTest::newRow("OPEN-FILE of an integer name") << "1 R/O OPEN-FILE" << "" << "invalid argument: string required";
    QTest::newRow("INCLUDED") << "S\" a.fs\" INCLUDED" << "I3" << "";
    QTest::newRow("INCLUDED of a missing file") << "S\" missing.fs\" INCLUDED" << "" << "i/o error 2";
    QTest::newRow("INCLUDE") << "INCLUDE a.fs 10" << "I3 I10" << "";
    // The first file gets identifier 0, the same number SOURCE-ID gives for the console, so this
    // row cannot tell the two apart. The next one opens a.fs first, and id.fs then reports 1.
    QTest::newRow("SOURCE-ID inside a file and after it") << "INCLUDE id.fs SOURCE-ID" << "I0 I0" << "";
    QTest::newRow("SOURCE-ID of the second file")
        << "S\" a.fs\" R/O OPEN-FILE 2DROP\nINCLUDE id.fs SOURCE-ID" << "I1 I0" << "";
    QTest::newRow("a CR LF file") << "INCLUDE crlf.fs" << "I1 I2 I4" << "";
    // Running a.fs would have left 3; the empty stack shows that identifier 0 is not included. The
    // next row drops a first identifier to get 1, which is run.
    QTest::newRow("INCLUDE-FILE of identifier 0 does nothing")
        << "S\" a.fs\" R/O OPEN-FILE DROP INCLUDE-FILE" << "" << "";
    QTest::newRow("INCLUDE-FILE of identifier 1")
        << "S\" id.fs\" R/O OPEN-FILE 2DROP S\" id.fs\" R/O OPEN-FILE DROP INCLUDE-FILE" << "I1" << "";
    QTest::newRow("INCLUDE-FILE of an unknown identifier") << "7 INCLUDE-FILE" << "" << "";
    QTest::newRow("FILE-POSITION of identifier 0") << "S\" a.fs\" R/O OPEN-FILE DROP FILE-POSITION" << "I0 I0" << "";
    QTest::newRow("FILE-POSITION of identifier 1")
        << "S\" a.fs\" R/O OPEN-FILE 2DROP S\" a.fs\" R/O OPEN-FILE DROP FILE-POSITION" << "I0 I0" << "";
    // NIP removes the position below the result, so the row fixes the result alone.
    QTest::newRow("FILE-POSITION of an unknown identifier") << "3 FILE-POSITION NIP" << "I-1" << "";
    QTest::newRow("inert words") << "1 2 READ-FILE READ-LINE WRITE-FILE WRITE-LINE RESIZE-FILE" << "I1 I2" << "";
    QTest::newRow("REPOSITION-FILE pops one integer") << "1 2 REPOSITION-FILE" << "I1" << "";
    QTest::newRow("REPOSITION-FILE of a string") << "S\" x\" REPOSITION-FILE" << "" << "invalid argument: unrelocated literal required";
}

void FileWordsTest::words()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

void FileWordsTest::includedPrints_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("printed");

    QTest::newRow("1 2 + then .") << QByteArray("1 2 +\n.\n") << "3 ";
    // The colon definition is still open when the first line ends, so compilation has to carry
    // over to the line with the semicolon. The comment and [IF] rows ask the same of skipped text.
    QTest::newRow("a definition over two lines") << QByteArray(": T 10 0 DO I . LOOP\n;\nT") << "0 1 2 3 4 5 6 7 8 9 ";
    QTest::newRow("a comment over two lines") << QByteArray("1 ( a\nb ) .") << "1 ";
    QTest::newRow("[IF] over two lines") << QByteArray("0 [IF] 1 .\n[ELSE] 2 . [THEN]") << "2 ";
}

void FileWordsTest::includedPrints()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, printed);

    QVERIFY(!write(QStringLiteral("p.fs"), content).isEmpty());
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral("S\" p.fs\" INCLUDED")), QString());
    QCOMPARE(fixture.messages.printed, printed);
}

void FileWordsTest::includeKeepsTheNameCase()
{
    // Two names differing in case alone hold different numbers, so folding the name as words are
    // folded would open the wrong file. This relies on a file system that tells case apart.
    QVERIFY(!write(QStringLiteral("lib.fs"), "5\n").isEmpty());
    QVERIFY(!write(QStringLiteral("LIB.FS"), "6\n").isEmpty());
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral("INCLUDE lib.fs\ninclude LIB.FS")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I5 I6"));
}

void FileWordsTest::selfInclusionEnds()
{
    QVERIFY(!write(QStringLiteral("self.fs"), "1 DROP INCLUDE self.fs\n").isEmpty());
    WordsFixture fixture;
    // The 7 after INCLUDE must not run, since the error raised in the innermost file ends the
    // console line too.
    StringSource console(QStringLiteral("INCLUDE self.fs 7"));
    fixture.interpreter.source = &console;
    QCOMPARE(fixture.interpreter.interpret(), QStringLiteral("return stack overflow"));
    QCOMPARE(fixture.interpreter.source, &console);
    QCOMPARE(fixture.interpreter.sourceId, 0);
    // Closed files keep their entries, so the table shows how many inclusions were opened before
    // the limit stopped them. The loop below then checks that every one of those streams was
    // closed on the way out.
    QCOMPARE(fixture.interpreter.files.size(), size_t(ForthInterpreter::maxIncludeDepth + 1));
    for (const auto &file : fixture.interpreter.files)
        QCOMPARE(file->file, nullptr);
    // The console source is a local object, so the interpreter must let go of it before the test
    // ends.
    fixture.interpreter.source = nullptr;
}

void FileWordsTest::throwInsideClosesTheFile()
{
    QVERIFY(!write(QStringLiteral("bad.fs"), "1 NOWHERE 2\n3\n").isEmpty());
    WordsFixture fixture;
    StringSource console(QStringLiteral("9 INCLUDE bad.fs 8"));
    fixture.interpreter.source = &console;
    QCOMPARE(fixture.interpreter.interpret(), QStringLiteral("undefined word: NOWHERE"));
    QCOMPARE(fixture.interpreter.source, &console);
    QCOMPARE(fixture.interpreter.sourceId, 0);
    QCOMPARE(fixture.interpreter.files[0]->file, nullptr);
    // Cells pushed before the error stay: 9 from the console and 1 from the file. The 2 and 3 in
    // the file and the 8 after INCLUDE are never reached.
    QCOMPARE(fixture.stack(), QStringLiteral("I9 I1"));
    fixture.interpreter.source = nullptr;
    QCOMPARE(fixture.console(QStringLiteral("SOURCE-ID")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I9 I1 I0"));
}

// A closed file keeps its identifier, but no word reaches the closed stream.
void FileWordsTest::closedIdentifiers()
{
    WordsFixture fixture;
    // Identifier 1 is used because INCLUDE-FILE ignores 0 even for an open file. After the first
    // close, closing again gives -1, FILE-POSITION gives 0 and -1, and ROT brings the 1 up for
    // INCLUDE-FILE, which pops it and reads nothing.
    QCOMPARE(fixture.console(QStringLiteral("S\" a.fs\" R/O OPEN-FILE 2DROP S\" a.fs\" R/O OPEN-FILE DROP\n"
                                            "DUP CLOSE-FILE DROP\n"
                                            "DUP CLOSE-FILE SWAP DUP FILE-POSITION ROT INCLUDE-FILE")),
             QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I-1 I0 I-1"));
}

void FileWordsTest::openFileKeepsContents()
{
    WordsFixture fixture;
    // NIP drops each identifier and keeps the I/O result, so two zeros mean both calls succeeded.
    QCOMPARE(fixture.console(QStringLiteral("S\" a.fs\" W/O OPEN-FILE NIP\nS\" new.fs\" W/O CREATE-FILE NIP")), QString());
    QCOMPARE(fixture.stack(), QStringLiteral("I0 I0"));
    QFile file(dir.filePath(QStringLiteral("a.fs")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Opening for writing must not truncate: the text from init() has to be intact although W/O
    // was asked for.
    QCOMPARE(file.readAll(), QByteArray("1 2 +\n"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("new.fs"))));
}

QTEST_APPLESS_MAIN(FileWordsTest)
#include "tst_filewords.moc"

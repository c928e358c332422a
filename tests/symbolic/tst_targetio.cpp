// The debug I/O requests of the target I/O server: every request code over
// each word size and byte order, handles, host files, console input, the
// run-time requests and the exit request.

#include "targetiorig.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One scenario per request code. P: the parameter is the first item itself,
// else the address of the item list. result: a number, "-" for no result
// (the word at A stays), "exit" for the exit exception. buffer: what the
// buffer B holds after: "t:text", "w:n" (a word), "4:n", "8:n", "f:x", "d:x".
struct CodeRow
{
    // Key for rowOf; the order of the rows in the table has no effect.
    int code;
    bool parameter;
    const char *items;
    const char *block;  // items at V
    // Terminal input waiting before the request is sent. A newline ends a line, which most of the
    // reading requests need before they take anything.
    const char *typed;
    const char *result;
    // The complete terminal output after the request, so an empty text demands that nothing was
    // shown.
    const char *shown;
    // Expected window calls in order, separated by semicolons; empty means that no call may be
    // made.
    const char *calls;
    // An empty text skips the check, as for codes 47 and 81, whose stored time or name differs
    // from run to run.
    const char *buffer;
};

// Many rows depend on the fixture file, which holds "hello", a newline, "world" and a newline.
// Code 38 therefore gives 12, code 17 gives 104 (the letter h), and code 18 stops after the first
// newline. The fixture has handle 3, which is why a further open (code 6) gives 4, the next free
// handle (code 80) is 4, and reopening the fixture's own handle (code 76) gives 3.
const CodeRow codeRows[] = {
    {1, true, "", "", "", "-", "", "error divide by zero", ""},
    {2, true, "", "", "", "-", "", "error stack overflow", ""},
    {3, true, "", "", "", "-", "", "error stack underflow", ""},
    {4, true, "", "", "", "-", "", "error assert() failed", ""},
    {5, true, "\"boom\"", "", "", "-", "", "error boom", ""},
    {6, false, "\"g.txt\" \"w\"", "", "", "4", "", "", ""},
    {7, true, "H", "", "", "0", "", "", ""},
    {8, true, "H", "", "", "0", "", "", ""},
    {9, false, "#1 \"n=%d\" #5", "", "", "3", "n=5", "output", ""},
    {10, false, "\"x%dy\" #7", "", "", "3", "x7y", "output", ""},
    {11, false, "#2 \"%.1f|%d\" f:1.5 #4", "", "", "5", "1.5|4", "output", ""},
    {12, false, "\"%.2f\" f:2.5", "", "", "4", "2.50", "output", ""},
    {13, false, "H \"%s\" B", "", "", "1", "", "", "t:hello"},
    {14, false, "\"%d\" B", "", "42\n", "1", "", "", "w:42"},
    {15, false, "H \"%s\" B", "", "", "1", "", "", "t:hello"},
    {16, false, "\"%x\" B", "", "ff\n", "1", "", "", "w:255"},
    {17, true, "H", "", "", "104", "", "", ""},
    {18, false, "B #10 H", "", "", "0", "", "", "t:hello\n"},
    {19, false, "#65 #1", "", "", "65", "A", "output", ""},
    {20, false, "\"hi\" #2", "", "", "1", "hi", "output", ""},
    {21, true, "", "", "x\n", "120", "", "", ""},
    {22, true, "B", "", "line\n", "0", "", "", "t:line"},
    {23, true, "#66", "", "", "0", "B", "output", ""},
    {24, true, "\"ok\"", "", "", "0", "ok\n", "output", ""},
    {25, true, "B", "", "-5\n", "0", "", "", "w:-5"},
    {26, true, "B", "", "0x10\n", "0", "", "", "w:16"},
    {27, true, "B", "", "-7\n", "0", "", "", "4:-7"},
    {28, true, "B", "", "010\n", "0", "", "", "4:8"},
    {29, true, "B", "", "1.5\n", "0", "", "", "f:1.5"},
    {30, true, "B", "", "-2.25\n", "0", "", "", "d:-2.25"},
    {31, true, "B", "", "-9\n", "0", "", "", "8:-9"},
    {32, true, "B", "", "0xFFFFFFFFFF\n", "0", "", "", "8:1099511627775"},
    {33, false, "B #1 #5 H", "", "", "5", "", "", "t:hello"},
    {34, false, "B:abc #1 #3 #1", "", "", "3", "abc", "output", ""},
    {35, false, "H l:2 #0", "", "", "0", "", "", ""},
    {36, false, "H B", "", "", "0", "", "", "4:0"},
    {37, true, "H", "", "", "0", "", "", ""},
    {38, true, "H", "", "", "12", "", "", ""},
    {39, true, "H", "", "", "0", "", "", ""},
    {40, true, "H", "", "", "0", "", "", ""},
    {41, true, "H", "", "", "0", "", "", ""},
    {42, true, "", "", "", "-", "", "stop", ""},
    {43, true, "", "", "", "0", "", "", ""},
    {44, true, "", "", "q", "113", "", "", ""},
    {45, true, "", "", "", "-", "", "", ""},
    {46, true, "#3", "", "", "exit", "", "exit 3", ""},
    {47, true, "B", "", "", "0", "", "", ""},
    {48, false, "L:100 L:7", "", "", "0", "", "", ""},
    {49, false, "#1 c\"c%d\" #9", "", "", "2", "c9", "output", ""},
    {50, false, "c\"%d!\" #8", "", "", "2", "8!", "output", ""},
    {51, false, "#1 c\"%.1f\" f:0.5", "", "", "3", "0.5", "output", ""},
    {52, false, "c\"%.1f\" f:3.5", "", "", "3", "3.5", "output", ""},
    {53, false, "H c\"%s\" B", "", "", "1", "", "", "t:hello"},
    {54, false, "c\"%d\" B", "", "12\n", "1", "", "", "w:12"},
    {55, false, "H c\"%s\" B", "", "", "1", "", "", "t:hello"},
    {56, false, "c\"%u\" B", "", "13\n", "1", "", "", "w:13"},
    {57, false, "#1 \"%d,%d\" V", "#1 #2", "", "3", "1,2", "output", ""},
    {58, false, "\"%s\" V", "\"vv\"", "", "2", "vv", "output", ""},
    {59, false, "#2 \"%.2f\" V", "f:0.25", "", "4", "0.25", "output", ""},
    {60, false, "\"%.2f\" V", "f:0.5", "", "4", "0.50", "output", ""},
    {61, false, "#1 c\"%d\" V", "#6", "", "1", "6", "output", ""},
    {62, false, "c\"%dx\" V", "#6", "", "2", "6x", "output", ""},
    {63, false, "#1 c\"%.1f\" V", "f:2.5", "", "3", "2.5", "output", ""},
    {64, false, "c\"%.1f\" V", "f:4.5", "", "3", "4.5", "output", ""},
    {65, false, "H \"%s\" V", "B", "", "1", "", "", "t:hello"},
    {66, false, "\"%d\" V", "B", "77\n", "1", "", "", "w:77"},
    {67, false, "H \"%s\" V", "B", "", "1", "", "", "t:hello"},
    {68, false, "\"%o\" V", "B", "17\n", "1", "", "", "w:15"},
    {69, false, "H c\"%s\" V", "B", "", "1", "", "", "t:hello"},
    {70, false, "c\"%d\" V", "B", "5\n", "1", "", "", "w:5"},
    {71, false, "H c\"%s\" V", "B", "", "1", "", "", "t:hello"},
    {72, false, "c\"%i\" V", "B", "0x20\n", "1", "", "", "w:32"},
    {73, false, "#120 H", "", "", "120", "", "", ""},
    {74, false, "H B", "", "", "0", "", "", "4:0"},
    {75, false, "H B", "", "", "0", "", "", ""},
    {76, false, "\"g.txt\" \"w\" H", "", "", "3", "", "", ""},
    {77, false, "\"oops\"", "", "", "0", "oops: Success\n", "output", ""},
    {78, false, "\"f.txt\"", "", "", "0", "", "", ""},
    {79, false, "\"f.txt\" \"h.txt\"", "", "", "0", "", "", ""},
    {80, true, "", "", "", "4", "", "", ""},
    {81, false, "B #200", "", "", "0", "", "", ""},
    {82, false, "\"TESTVAR\" B #100", "", "", "0", "", "", "t:v1"},
    {83, false, "\"ls\"", "", "", "-1", "Refused to run the target's host command: ls\n", "output", ""},
    {84, false, "B #100", "", "", "2", "", "", ""},
    {120, false, "\"lib.elf\" #0x1000 \"sym\"", "", "", "0", "", "load lib.elf 0x1000 sym", ""},
    {121, false, "\"lib.elf\"", "", "", "0", "", "unload lib.elf", ""},
    {122, false, "\"x+1\"", "", "", "0", "", "print x+1", ""},
    {123, true, "B", "", "", "0", "", "", "4:0"},
};

// Searches the table from the start, so a second row with the same code would never be reached.
// The pointer refers to the constant array and stays valid; null tells everyCode to expect no
// answer.
const CodeRow *rowOf(int code)
{
    for (const CodeRow &row : codeRows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// One target memory layout; the word size is in bytes.
struct Layout
{
    const char *name;
    int wordSize;
    bool bigEndian;
};

// The 2-byte word is tried in little-endian order alone, the larger ones in both orders. Addresses
// and values used with this table have to fit 16 bits, as 0x200 and 0x5A5A do.
const Layout layouts[] = {{"W2 LE", 2, false}, {"W4 LE", 4, false}, {"W4 BE", 4, true}, {"W8 LE", 8, false},
                          {"W8 BE", 8, true}};

// Reads the buffer in the form named by the two-character prefix of the expected text and returns
// it with that same prefix, so the caller compares text with text and a mismatch prints both
// values. A prefix that matches none of the tests is read as a double.
QString bufferContent(const TargetIORig &rig, const QByteArray &expected)
{
    const QByteArray kind = expected.left(2);
    const uint64_t b = TargetIORig::B;
    if (kind == "t:")
        return QString::fromLatin1("t:" + rig.data.textAt(b));
    if (kind == "w:")
        return QStringLiteral("w:%1").arg(rig.signedWordAt(b));
    // The cast brings back the sign: the stored bits 0xFFFFFFF9 come out as -7, as row 27 expects.
    if (kind == "4:")
        return QStringLiteral("4:%1").arg(int32_t(rig.data.get(b, 4)));
    // Reads the full 8 bytes: row 32 stores 0xFFFFFFFFFF, which is 1099511627775 and would lose
    // its upper bits in a 4-byte read.
    if (kind == "8:")
        return QStringLiteral("8:%1").arg(int64_t(rig.data.get(b, 8)));
    if (kind == "f:") {
        const uint32_t bits = uint32_t(rig.data.get(b, 4));
        float f;
        // Copies the bit pattern instead of converting the number: the bits 0x3FC00000 become 1.5,
        // whereas a conversion would give 1069547520.
        std::memcpy(&f, &bits, 4);
        return QStringLiteral("f:%1").arg(double(f));
    }
    const uint64_t bits = rig.data.get(b, 8);
    double d;
    std::memcpy(&d, &bits, 8);
    // The default number format writes the shortest form within six digits, so the table's values
    // have to be written that way, such as -2.25.
    return QStringLiteral("d:%1").arg(d);
}

} // namespace

// The slots that send requests build a new TargetIORig for each row, layout or case group, so open
// files, the error number and the logs start afresh. Slots with a _data partner run once per table
// row.
class TestTargetIO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCode_data();
    void everyCode();
    void badHandles_data();
    void badHandles();
    void hostFilesStayInTheirFolder_data();
    void hostFilesStayInTheirFolder();
    void errorNumberKeptByStreamQueries_data();
    void errorNumberKeptByStreamQueries();
    void seventeenFiles();
    void perrorShowsHostMessage();
    void longStringsAreCut();
    void divide64_data();
    void divide64();
    void clockAndTime();
    void transferCaps_data();
    void transferCaps();
    void stringsReleasedAfterExceptions_data();
    void stringsReleasedAfterExceptions();
    void consoleInputRules_data();
    void consoleInputRules();
    void systemCommands();
    void temporaryNames();
    void filesStayOpenUntilReset();
    void hostFileAccess();
    void fullHostAccessReadsOnlyRegularFiles_data();
    void fullHostAccessReadsOnlyRegularFiles();
};

// Crosses each layout with each code, giving 5 times 123, or 615 rows.
void TestTargetIO::everyCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<bool>("bigEndian");
    for (const Layout &layout : layouts) {
        // The bound equals the highest code in codeRows; a row with a higher code would not run
        // until it is raised. Codes without a row are run too, to check that they leave memory,
        // terminal and window alone.
        for (int code = 1; code <= 123; ++code)
            QTest::addRow("%d %s", code, layout.name) << code << layout.wordSize << layout.bigEndian;
    }
}

// Prepares memory and terminal from the table row, sends the request, then compares the result,
// the terminal, the window calls and the buffer. Preparing and sending are separate steps here so
// that the parameter word can be read in between.
void TestTargetIO::everyCode()
{
    QFETCH(int, code);
    QFETCH(int, wordSize);
    QFETCH(bool, bigEndian);
    const CodeRow *row = rowOf(code);
    // Codes without a row (45's neighbours 85 to 119) answer nothing.
    static const CodeRow nothing{0, true, "", "", "", "-", "", "", ""};
    if (!row)
        row = &nothing;
    TargetIORig rig(wordSize, bigEndian);
    // Has to be in place before the request: code 82 looks up TESTVAR and must copy v1 into the
    // buffer.
    rig.host->environment.insert("TESTVAR", "v1");
    rig.openFixture();
    // The handle numbers in the table count on this value, so a different one stops the row here
    // instead of failing later in a less obvious place.
    QCOMPARE(rig.fixtureHandle, 3);
    rig.terminal.typed = QString::fromLatin1(row->typed);
    // A recognisable value that fits the 2-byte word, so that a result of 0 cannot pass merely
    // because the memory was zero beforehand.
    rig.data.putWord(TargetIORig::A, 0x5A5A);
    if (*row->block)
        rig.layOut(TargetIORig::V, row->block);
    rig.prepare(row->items, row->parameter);
    // Read after prepare, which may have replaced the word with the request's parameter; comparing
    // with 0x5A5A would then fail for a request that wrote nothing.
    const uint64_t original = rig.data.getWord(TargetIORig::A);
    bool exited = false;
    try {
        rig.send(code);
    } catch (const HException &e) {
        // Another HException, such as one from a failed memory read, has a different text and
        // fails the row here.
        QCOMPARE(QByteArray(e.what()), QByteArray("exit"));
        exited = true;
    }
    const QByteArray expected(row->result);
    if (expected == "exit") {
        QVERIFY(exited);
    } else if (expected == "-") {
        // An unchanged word alone would not reveal a write of the same value or a write to another
        // address, so the access log is searched for write entries as well.
        QCOMPARE(rig.data.getWord(TargetIORig::A), original);
        QVERIFY(!exited);
        for (const QString &access : rig.data.log)
            QVERIFY2(!access.startsWith(QLatin1Char('w')), qPrintable(access));
    } else {
        QVERIFY(!exited);
        // Compared as signed numbers for each word size, so the -1 of code 83 has to read back as
        // -1 from a 2-byte word too.
        QCOMPARE(rig.result(), expected.toLongLong());
    }
    QCOMPARE(rig.terminal.shown, QString::fromLatin1(row->shown));
    const QString calls = QString::fromLatin1(row->calls);
    // Splitting an empty string yields a list with one empty entry, not an empty list, hence the
    // separate case.
    QCOMPARE(rig.window.calls, calls.isEmpty() ? QStringList() : calls.split(QLatin1Char(';')));
    if (*row->buffer)
        QCOMPARE(bufferContent(rig, row->buffer), QString::fromLatin1(row->buffer));
    // Holds for code 46 as well, where the request ended by an exception and not by a normal
    // return.
    QCOMPARE(rig.server->heldStringCount(), 0);
}

// Pairs requests that need a file handle with handles that do not fit them. The first group reads
// from or manages a stream, the second writes to one.
void TestTargetIO::badHandles_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("parameter");
    // Each handle is wrong in its own way: 20 lies just past the last possible one (17 files from
    // 3 up end at 19), 1 and 2 are the terminal's outputs, -1 is negative, and 5 is in range but
    // has no file open.
    const QList<QByteArray> handles{"#20", "#1", "#2", "#-1", "#5"};
    for (const QByteArray &h : handles) {
        QTest::addRow("fflush %s", h.constData()) << 7 << h << true;
        QTest::addRow("fclose %s", h.constData()) << 8 << h << true;
        QTest::addRow("fgetc %s", h.constData()) << 17 << h << true;
        QTest::addRow("fgets %s", h.constData()) << 18 << "B #10 " + h << false;
        QTest::addRow("fread %s", h.constData()) << 33 << "B #1 #4 " + h << false;
        QTest::addRow("fseek %s", h.constData()) << 35 << h + " l:0 #0" << false;
        QTest::addRow("ftell %s", h.constData()) << 36 << h + " B" << false;
        QTest::addRow("rewind %s", h.constData()) << 37 << h << true;
        QTest::addRow("length %s", h.constData()) << 38 << h << true;
        QTest::addRow("ungetc %s", h.constData()) << 73 << "#65 " + h << false;
        QTest::addRow("fsetpos %s", h.constData()) << 75 << h + " B" << false;
        QTest::addRow("freopen %s", h.constData()) << 76 << "\"g.txt\" \"w\" " + h << false;
        // The conversion target is a valid buffer, so the handle is the one thing that can make
        // the request fail.
        QTest::addRow("fscanf %s", h.constData()) << 13 << h + " \"%d\" B" << false;
    }
    // The terminal's input handle is no output handle.
    for (const QByteArray &h : {QByteArray("#0"), QByteArray("#20"), QByteArray("#-1")}) {
        // Handles 1 and 2 are left out of this group because writing to them succeeds, as rows 19
        // and 20 of codeRows show.
        QTest::addRow("fputc %s", h.constData()) << 19 << "#65 " + h << false;
        QTest::addRow("fputs %s", h.constData()) << 20 << "\"x\" " + h << false;
        QTest::addRow("fwrite %s", h.constData()) << 34 << "B:ab #1 #2 " + h << false;
        QTest::addRow("fprintf %s", h.constData()) << 9 << h + " \"x\"" << false;
        QTest::addRow("vfprintf %s", h.constData()) << 57 << h + " \"x\" V" << false;
    }
}

// No fixture is opened, so no handle from 3 up is in use and 5 refers to nothing.
void TestTargetIO::badHandles()
{
    QFETCH(int, code);
    QFETCH(QByteArray, items);
    QFETCH(bool, parameter);
    TargetIORig rig;
    rig.request(code, items, parameter);
    QCOMPARE(rig.result(), -1);
    // The error number tells a refused handle from other failures that also give -1, such as a
    // file that does not exist (ENOENT).
    QCOMPARE(rig.server->debugIOErrorNumber(), EBADF);
    // A print to a bad handle must not end up on the terminal instead.
    QCOMPARE(rig.terminal.shown, QString());
}

// A program on the target reaches host files only below the rig's folder:
// paths that leave it (by "..", absolutely or through a link) fail with
// EACCES, are reported on the debug console and touch nothing; a mode text
// fopen does not define fails with EINVAL.
void TestTargetIO::hostFilesStayInTheirFolder_data()
{
    // Relative paths start from the folder "sub" inside the project, so "../kept.txt" is still
    // inside and "../../outside.txt" is one level too far. An empty refusedPath means that the
    // console must stay silent.
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("refusedPath");
    QTest::newRow("open inside") << 6 << QByteArray("\"in.txt\" \"w\"") << true << 0 << QByteArray();
    QTest::newRow("open inside, rb+") << 6 << QByteArray("\"../kept.txt\" \"rb+\"") << true << 0 << QByteArray();
    QTest::newRow("open inside, r+b") << 6 << QByteArray("\"../kept.txt\" \"r+b\"") << true << 0 << QByteArray();
    QTest::newRow("open through ..") << 6 << QByteArray("\"../../outside.txt\" \"r\"") << false << EACCES
                                     << QByteArray("../../outside.txt");
    // The absolute path is known only once the temporary folder exists, so a marker stands here
    // and the test replaces it. Mode "w" would empty the file if the path were checked after
    // opening.
    QTest::newRow("truncate absolute") << 6 << QByteArray("\"@OUTSIDE@\" \"w\"") << false << EACCES
                                       << QByteArray("@OUTSIDE@");
    // By its text this path stays inside the project; it leaves through the link, so comparing
    // path names alone would accept it.
    QTest::newRow("open through a link") << 6 << QByteArray("\"../link/outside.txt\" \"a\"") << false << EACCES
                                         << QByteArray("../link/outside.txt");
    // The link itself goes; the folder it points to stays as it was.
    QTest::newRow("remove a link to outside") << 78 << QByteArray("\"../link\"") << true << 0 << QByteArray();
    QTest::newRow("remove outside") << 78 << QByteArray("\"../../outside.txt\"") << false << EACCES
                                    << QByteArray("../../outside.txt");
    // The source is allowed and the destination is not, so both names have to be checked; the
    // console names the destination.
    QTest::newRow("rename out of the folder") << 79 << QByteArray("\"../kept.txt\" \"../../taken.txt\"")
                                              << false << EACCES << QByteArray("../../taken.txt");
    // The path is allowed and the file exists, so the mode text alone causes the failure. It gives
    // EINVAL and no console message, since no access was denied.
    QTest::newRow("mode rw") << 6 << QByteArray("\"../kept.txt\" \"rw\"") << false << EINVAL << QByteArray();
    QTest::newRow("mode r++") << 6 << QByteArray("\"../kept.txt\" \"r++\"") << false << EINVAL << QByteArray();
    QTest::newRow("mode x") << 6 << QByteArray("\"../kept.txt\" \"x\"") << false << EINVAL << QByteArray();
}

// Builds a project folder inside a temporary one, with a file beside it and a link leading out,
// then sends a single request and checks both its answer and what became of the outer folder.
void TestTargetIO::hostFilesStayInTheirFolder()
{
    QFETCH(int, code);
    QFETCH(QByteArray, items);
    QFETCH(bool, succeeds);
    QFETCH(int, error);
    QFETCH(QByteArray, refusedPath);
    QTemporaryDir outer;
    const QString room = outer.filePath(QStringLiteral("project"));
    // Creates "project" and "sub" in one step; both must exist before the link and the kept file
    // are made in them.
    QVERIFY(QDir().mkpath(room + QStringLiteral("/sub")));
    const QString outside = outer.filePath(QStringLiteral("outside.txt"));
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("mine");
    // Closing writes the text out, and lets the same QFile be opened for reading at the end.
    file.close();
    // The link points to the parent of the project folder, so "link/outside.txt" names the file
    // outside.
    QVERIFY(QFile::link(outer.path(), room + QStringLiteral("/link")));
    QFile kept(room + QStringLiteral("/kept.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();

    auto confined = std::make_unique<ConfinedHostFileAccess>(QStringList{room + QStringLiteral("/sub"), room});
    // The first folder takes relative paths: "../../outside.txt" from sub.
    items.replace("@OUTSIDE@", QFile::encodeName(outside));
    // The console message contains the path as the program gave it, so the expected text needs the
    // same replacement as the items.
    refusedPath.replace("@OUTSIDE@", QFile::encodeName(outside));
    TargetIORig rig;
    // Puts a server with the confined file access in place of the rig's own. It uses the same
    // window and terminal, so their records can still be checked, and it has to be in place before
    // the request.
    rig.server = std::make_unique<TargetIOServer>(rig.window, rig.terminal, std::move(confined));
    rig.request(code, items, false);
    // An open answers with a handle of 3 or more and a removal with 0, so any result from 0 up
    // counts as success.
    QCOMPARE(rig.result() >= 0, succeeds);
    if (!succeeds)
        QCOMPARE(rig.server->debugIOErrorNumber(), error);
    // Keeps just the console messages, so other window calls do not disturb the comparison.
    const QStringList console = rig.window.calls.filter(QStringLiteral("console "));
    if (refusedPath.isEmpty()) {
        QVERIFY(console.isEmpty());
    } else {
        QCOMPARE(console, QStringList{QStringLiteral("console Target program denied access to host file outside its "
                                                     "project: ")
                                      + QFile::decodeName(refusedPath)});
    }
    // The files outside are as they were.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text would be gone after an open with "w" and changed after an append, even if the
    // request had reported a failure.
    QCOMPARE(file.readAll(), QByteArray("mine"));
    // A file moved out of the project would appear in this list as taken.txt. The project folder
    // itself is not listed, because the filter takes files only.
    QCOMPARE(QDir(outer.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("outside.txt")});
}

// These three requests differ from those in badHandles: with a bad handle they also give -1, but
// they do not set EBADF.
void TestTargetIO::errorNumberKeptByStreamQueries_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("clearerr") << 39;
    QTest::newRow("feof") << 40;
    QTest::newRow("ferror") << 41;
}

// A failed open first leaves ENOENT behind. With no earlier error, a query that wrongly reset the
// number to 0 could not be told from one that left it alone.
void TestTargetIO::errorNumberKeptByStreamQueries()
{
    QFETCH(int, code);
    TargetIORig rig;
    rig.request(6, "\"missing.txt\" \"r\"", false);
    QCOMPARE(rig.result(), -1);
    QCOMPARE(rig.server->debugIOErrorNumber(), ENOENT);
    rig.request(code, "#20", true);
    QCOMPARE(rig.result(), -1);
    QCOMPARE(rig.server->debugIOErrorNumber(), ENOENT);
}

// Fills the file table: 17 opens take handles 3 to 19, and the next one is refused.
void TestTargetIO::seventeenFiles()
{
    TargetIORig rig;
    for (int i = 0; i < 17; ++i) {
        rig.request(6, "\"file" + QByteArray::number(i) + "\" \"w\"", false);
        QCOMPARE(rig.result(), 3 + i);
    }
    rig.request(6, "\"one-more\" \"w\"", false);
    QCOMPARE(rig.result(), -1);
    // Code 80 gives the handle that the next open would take, so it has to answer -1 while the
    // table is full.
    rig.request(80, "", true);
    QCOMPARE(rig.result(), -1);
    // A closed slot is taken again, the lowest first.
    rig.request(8, "#7", true);
    QCOMPARE(rig.result(), 0);
    // Handle 7 is the one just closed, so the query must report it.
    rig.request(80, "", true);
    QCOMPARE(rig.result(), 7);
}

// The failed open sets the error number that code 77 then turns into text. In a new rig the same
// request shows "Success", as row 77 of codeRows expects.
void TestTargetIO::perrorShowsHostMessage()
{
    TargetIORig rig;
    rig.request(6, "\"missing.txt\" \"r\"", false);
    rig.request(77, "\"open\"", false);
    // The expected text comes from strerror, so the check does not depend on the host's wording or
    // language.
    QCOMPARE(rig.terminal.shown, QStringLiteral("open: %1\n").arg(QString::fromLocal8Bit(std::strerror(ENOENT))));
    // The terminal text accumulates, so it is emptied before the second message.
    rig.terminal.shown.clear();
    // With N in place of a text, the message stands alone, without prefix and colon. It still has
    // to be the ENOENT text, so the first perror must not have changed the error number.
    rig.request(77, "N", false);
    QCOMPARE(rig.terminal.shown, QStringLiteral("%1\n").arg(QString::fromLocal8Bit(std::strerror(ENOENT))));
}

// Uses request 122, which hands its text to the window, to see how much of a string was read from
// target memory.
void TestTargetIO::longStringsAreCut()
{
    TargetIORig rig;
    // The lengths surround the limit of 1024 characters: 1023 and 1024 arrive whole, 1025 and 3000
    // are cut to 1024.
    for (int length : {1023, 1024, 1025, 3000}) {
        rig.window.calls.clear();
        // Starts each string at the same address again, so the long ones do not pile up in the
        // rig's memory.
        rig.nextString = 0x4000;
        rig.request(122, "\"" + QByteArray(length, 'x') + "\"", false);
        const QString cut(std::min(length, 1024), QLatin1Char('x'));
        QCOMPARE(rig.window.calls, QStringList{QStringLiteral("print ") + cut});
    }
    // Strings are read in aligned pieces of at most 4 bytes.
    rig.data.log.clear();
    // From this odd address the first piece is 3 bytes, "abc", up to the boundary at 0x4004. The
    // next piece is the 4 bytes "defg", and the terminator follows at 0x4008.
    rig.nextString = 0x4001;
    rig.request(121, "\"abcdefg\"", false);
    QVERIFY(rig.data.log.contains(QStringLiteral("r 0x4001 3")));
    QVERIFY(rig.data.log.contains(QStringLiteral("r 0x4004 4")));
}

// The operands lie in a row, 8 bytes each: dividend at the list, divisor 8 further, quotient 16
// further, so 0x200 gives 0x208 and 0x210.
void TestTargetIO::divide64_data()
{
    QTest::addColumn<bool>("align8");
    QTest::addColumn<qulonglong>("list");
    QTest::addColumn<qlonglong>("dividend");
    QTest::addColumn<qlonglong>("divisor");
    QTest::addColumn<qlonglong>("quotient");
    QTest::addColumn<qulonglong>("divisorAt");
    QTest::addColumn<qulonglong>("quotientAt");
    QTest::newRow("plain") << false << 0x200ULL << 100LL << 7LL << 14LL << 0x208ULL << 0x210ULL;
    // The quotient is cut towards zero: -100 / 7 gives -14, where rounding down would give -15.
    QTest::newRow("negative") << false << 0x200ULL << -100LL << 7LL << -14LL << 0x208ULL << 0x210ULL;
    // Both operands and quotient need more than 32 bits or their place in the upper half, so a
    // division of the lower halves would be noticed.
    QTest::newRow("large") << false << 0x200ULL << 0x7000000000000000LL << 2LL << 0x3800000000000000LL << 0x208ULL
                           << 0x210ULL;
    QTest::newRow("aligned list") << true << 0x200ULL << 9LL << 2LL << 4LL << 0x208ULL << 0x210ULL;
    // The list starts 4 past a multiple of 8: both operands move on by 4.
    QTest::newRow("align8 at 4") << true << 0x204ULL << 9LL << 3LL << 3LL << 0x210ULL << 0x218ULL;
    // The same list address as in the row above, but without the alignment flag the operands stay
    // at 0x204, 0x20C and 0x214.
    QTest::newRow("unaligned kept") << false << 0x204ULL << 9LL << 3LL << 3LL << 0x20CULL << 0x214ULL;
    // Dividing by zero must store 0 and still answer 0 instead of stopping the host program.
    QTest::newRow("zero divisor") << false << 0x200ULL << 5LL << 0LL << 0LL << 0x208ULL << 0x210ULL;
    // The true quotient, 2 to the power 63, does not fit a signed 64-bit number, and the plain C++
    // division would be undefined. The expected answer is the dividend itself.
    QTest::newRow("overflow") << false << 0x200ULL << LLONG_MIN << -1LL << LLONG_MIN << 0x208ULL << 0x210ULL;
}

// Repeats each division in the five layouts, as 8-byte values have to be put together correctly
// for each word size and byte order.
void TestTargetIO::divide64()
{
    QFETCH(bool, align8);
    QFETCH(qulonglong, list);
    QFETCH(qlonglong, dividend);
    QFETCH(qlonglong, divisor);
    QFETCH(qlonglong, quotient);
    QFETCH(qulonglong, divisorAt);
    QFETCH(qulonglong, quotientAt);
    for (const Layout &layout : layouts) {
        TargetIORig rig(layout.wordSize, layout.bigEndian);
        // Finds the dividend the way the table counts on: with the flag set, 0x204 becomes 0x208.
        // Adding 4 is right because the unaligned lists used here are 4 past a multiple of 8.
        const uint64_t dividendAt = align8 && list % 8 ? list + 4 : list;
        rig.data.put(dividendAt, 8, uint64_t(dividend));
        rig.data.put(divisorAt, 8, uint64_t(divisor));
        // The parameter word holds the address of the list, not a value.
        rig.data.putWord(TargetIORig::A, list);
        // Calls the server directly, because this test has to choose the last argument, the
        // alignment flag.
        rig.server->debugIORequest(&rig.data, &rig.code, 48, TargetIORig::A, align8);
        QCOMPARE(rig.result(), 0);
        QCOMPARE(qlonglong(rig.data.get(quotientAt, 8)), quotient);
    }
}

// Checks the clock (code 123) against the reset and the time of day (code 47) against the host's
// own clock.
void TestTargetIO::clockAndTime()
{
    TargetIORig rig;
    // Sets the clock's zero point, so the first reading has to follow at once to be 0
    // centiseconds.
    rig.server->resetTargetIO({});
    // Fills the 4 bytes with ones, so that the 0 expected below must have been written by the
    // request.
    rig.data.put(TargetIORig::B, 4, 0xFFFFFFFF);
    rig.request(123, "B", true);
    QCOMPARE(rig.result(), 0);
    QCOMPARE(rig.data.get(TargetIORig::B, 4), uint64_t(0));
    // The second may change during the request, so the stored time is checked against one reading
    // before and one after, not against a single value.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    rig.request(47, "B", true);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(rig.result(), 0);
    const qint64 stored = qint64(rig.data.get(TargetIORig::B, 4));
    QVERIFY(stored >= before && stored <= after);
    // Centiseconds: 30 ms later the clock shows 2 or more.
    QTest::qWait(30);
    rig.request(123, "B", true);
    // Just a lower bound: a busy machine may wait longer than 30 ms, and the part below a
    // centisecond may be dropped.
    QVERIFY(rig.data.get(TargetIORig::B, 4) >= 2);
}

// The limit for one transfer is 0x100000 bytes, compared with size times count and not with either
// factor alone.
void TestTargetIO::transferCaps_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<qlonglong>("expected");
    // Exactly the limit is accepted. The answer is 12 because the fixture file has no more bytes
    // to give.
    QTest::newRow("fread at the cap") << 33 << QByteArray("B #1 #0x100000 H") << 12LL;
    QTest::newRow("fread over the cap") << 33 << QByteArray("B #1 #0x100001 H") << -1LL;
    // 4 times 0x40001 is 0x100004, just over the limit although each factor is well below it.
    QTest::newRow("fread 4 x 0x40001") << 33 << QByteArray("B #4 #0x40001 H") << -1LL;
    // The product 0x100000000 would be 0 in 32-bit arithmetic and pass as an empty transfer.
    QTest::newRow("fread 0x10000 x 0x10000") << 33 << QByteArray("B #0x10000 #0x10000 H") << -1LL;
    // The product is 2 to the power 65, which wraps to 0 even in 64 bits, so the overflow has to
    // be noticed before the product is compared with the limit.
    QTest::newRow("fread product overflows") << 33 << QByteArray("B #0x200000000 #0x100000000 H") << -1LL;
    QTest::newRow("fwrite product overflows") << 34 << QByteArray("B #0x100000000 #0x100000000 #1") << -1LL;
    // 0x200 times 0x801 is 0x100200, over the limit by 0x200.
    QTest::newRow("fwrite over the cap") << 34 << QByteArray("B #0x200 #0x801 H") << -1LL;
    QTest::newRow("fwrite terminal over the cap") << 34 << QByteArray("B #0x100001 #1 #1") << -1LL;
    // For fgets the limit applies to the buffer size itself, even though the file's first line is
    // only 6 bytes long.
    QTest::newRow("fgets over the cap") << 18 << QByteArray("B #0x100001 H") << -1LL;
}

void TestTargetIO::transferCaps()
{
    QFETCH(int, code);
    QFETCH(QByteArray, items);
    QFETCH(qlonglong, expected);
    // Words of 8 bytes: sizes and counts beyond 32 bits reach the server.
    TargetIORig rig(8, false);
    // Enlarges target memory so that a full transfer of 0x100000 bytes fits; otherwise the row at
    // the limit could fail for lack of memory.
    rig.data.bytes.resize(0x200000);
    rig.openFixture();
    rig.request(code, items, false);
    QCOMPARE(rig.result(), expected);
    // A refused transfer must be turned down before its first byte moves, so the log may show no
    // read or write at the buffer. The accepted row does write there and is left out.
    if (expected < 0) {
        for (const QString &access : rig.data.log)
            QVERIFY2(!access.startsWith(QStringLiteral("r 0x3000")) && !access.startsWith(QStringLiteral("w 0x3000")),
                     qPrintable(access));
    }
}

// Each row ends the request by an exception at a different moment: on exit, between two string
// arguments, and during the formatting of a text.
void TestTargetIO::stringsReleasedAfterExceptions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("parameter");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("exit") << 46 << QByteArray("#0") << true << QByteArray("exit");
    // The mode string lies where memory cannot be read, after the path was read.
    QTest::newRow("memory") << 6 << QByteArray("\"path\" #0x9000") << false << QByteArray("readString");
    // The format and the text "a" can be read; the second %s then points to memory that fails.
    QTest::newRow("printf argument") << 10 << QByteArray("\"%s%s\" \"a\" #0x9000") << false
                                     << QByteArray("readString");
}

void TestTargetIO::stringsReleasedAfterExceptions()
{
    QFETCH(int, code);
    QFETCH(QByteArray, items);
    QFETCH(bool, parameter);
    QFETCH(QByteArray, message);
    TargetIORig rig;
    // Makes reads from 0x9000 up to 0x9100 fail. It has to be set before the request that names
    // such an address.
    rig.data.failFrom = 0x9000;
    rig.data.failTo = 0x9100;
    try {
        rig.request(code, items, parameter);
        // A request that returns normally means the row did not reach the case it is meant to
        // test, so it fails instead of going on to the count.
        QFAIL("no exception");
    } catch (const HException &e) {
        // Looks for a part of the text, since the memory error may say more than the name of the
        // failed operation.
        QVERIFY2(QByteArray(e.what()).contains(message), e.what());
    }
    // Strings read before the exception must have been given up although the request never reached
    // its normal end.
    QCOMPARE(rig.server->heldStringCount(), 0);
}

// The result -2 means that the input is not there yet. The window is then asked for input, and
// what was typed stays where it is.
void TestTargetIO::consoleInputRules_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qlonglong>("expected");
    QTest::addColumn<bool>("asksForInput");
    QTest::addColumn<QString>("left");
    // Two characters are waiting, but getchar counts them only once the line is complete.
    QTest::newRow("getchar without a line") << 21 << QStringLiteral("ab") << -2LL << true << QStringLiteral("ab");
    // Takes a single character, 97 for "a"; the rest of the line stays for the next request.
    QTest::newRow("getchar with a line") << 21 << QStringLiteral("ab\n") << 97LL << false << QStringLiteral("b\n");
    QTest::newRow("getchar line end") << 21 << QStringLiteral("\nx\n") << 10LL << false << QStringLiteral("x\n");
    // 0 to 255: a typed 0xFF must not read as -1, the end of the input.
    QTest::newRow("getchar Latin-1 above 0x7F") << 21 << QStringLiteral("\u00e9\n") << 233LL << false
                                                << QStringLiteral("\n");
    QTest::newRow("getchar 0xFF") << 21 << QStringLiteral("\u00ff\n") << 255LL << false << QStringLiteral("\n");
    // The euro sign has no Latin-1 code and gives 0, but it is still taken from the input.
    QTest::newRow("getchar beyond Latin-1") << 21 << QStringLiteral("\u20ac\n") << 0LL << false
                                            << QStringLiteral("\n");
    // Code 44 does not wait for the end of the line, unlike code 21 with the same text typed.
    QTest::newRow("unbuffered without a line") << 44 << QStringLiteral("ab") << 97LL << false << QStringLiteral("b");
    QTest::newRow("unbuffered nothing typed") << 44 << QString() << -2LL << true << QString();
    // Reports 1 for a waiting key and leaves it to be read later.
    QTest::newRow("key hit") << 43 << QStringLiteral("k") << 1LL << false << QStringLiteral("k");
    QTest::newRow("gets without a line") << 22 << QStringLiteral("partial") << -2LL << true
                                         << QStringLiteral("partial");
    QTest::newRow("read int without a line") << 25 << QString() << -2LL << true << QString();
    // The digit 4 may be the start of a longer number, so it is neither converted nor removed
    // before the line ends.
    QTest::newRow("scanf without a line") << 14 << QStringLiteral("4") << -2LL << true << QStringLiteral("4");
    QTest::newRow("fgets terminal without a line") << 18 << QString() << -2LL << true << QString();
    QTest::newRow("fread terminal without a line") << 33 << QString() << -2LL << true << QString();
}

// Sends one request to a new server with the given text typed and compares the answer, the call
// for input and what is left on the terminal.
void TestTargetIO::consoleInputRules()
{
    QFETCH(int, code);
    QFETCH(QString, typed);
    QFETCH(qlonglong, expected);
    QFETCH(bool, asksForInput);
    QFETCH(QString, left);
    TargetIORig rig;
    rig.terminal.typed = typed;
    // Codes 14, 18 and 33 take an item list, the last two with handle 0 for the terminal's input.
    // The others get the buffer as their parameter, which the key requests have no use for.
    switch (code) {
    case 14: rig.request(code, "\"%d\" B", false); break;
    case 18: rig.request(code, "B #10 #0", false); break;
    case 33: rig.request(code, "B #1 #10 #0", false); break;
    default: rig.request(code, "B", true); break;
    }
    QCOMPARE(rig.result(), expected);
    QCOMPARE(rig.window.calls.contains(QStringLiteral("input")), asksForInput);
    // If an unfinished line were partly consumed, its first characters would be lost once the rest
    // is typed.
    QCOMPARE(rig.terminal.typed, left);
}

// Covers both settings on one server: refused at first, run after permission is given.
void TestTargetIO::systemCommands()
{
    TargetIORig rig;
    // A new server starts with commands refused, so permission has to be given expressly.
    QVERIFY(!rig.server->systemCommandsAllowed());
    rig.request(83, "\"rm -rf x\"", false);
    QCOMPARE(rig.result(), -1);
    // The refusal must come before the host is reached; a result of -1 alone could also come from
    // a command that ran and failed.
    QVERIFY(rig.host->commands.isEmpty());
    QCOMPARE(rig.terminal.shown, QStringLiteral("Refused to run the target's host command: rm -rf x\n"));
    rig.server->setSystemCommandsAllowed(true);
    // A wait status keeps the exit code in its second byte, so 0x300 stands for exit code 3. The
    // program must receive 0x300 as it is, not the 3.
    rig.host->commandStatus = 0x300;
    rig.request(83, "\"echo hi\"", false);
    QCOMPARE(rig.result(), 0x300);
    // Holds the second command alone, which also shows that the refused one was not kept and run
    // later.
    QCOMPARE(rig.host->commands, QList<QByteArray>{"echo hi"});
}

// Requests three names in one rig: a free one, one after the first has been taken, and one for a
// buffer that is too small.
void TestTargetIO::temporaryNames()
{
    TargetIORig rig;
    rig.request(81, "B #200", false);
    QCOMPARE(rig.result(), 0);
    const QByteArray first = rig.data.textAt(TargetIORig::B);
    QVERIFY(first.startsWith(QFile::encodeName(rig.scratch.path())));
    // The request hands out a name and creates no file.
    QVERIFY(!QFileInfo::exists(QFile::decodeName(first)));
    // The name is taken: the next one differs.
    rig.writeScratchFile(QFileInfo(QFile::decodeName(first)).fileName(), "x");
    // Repeats the request with the same buffer; the old name was copied to "first" before this, as
    // it is overwritten here.
    rig.request(81, "B #200", false);
    QVERIFY(rig.data.textAt(TargetIORig::B) != first);
    // Too small a buffer: -1, nothing written.
    rig.data.putText(TargetIORig::B, "keep");
    // Four bytes cannot hold a name that starts with the path of the scratch folder.
    rig.request(81, "B #4", false);
    QCOMPARE(rig.result(), -1);
    // The buffer keeps its old text, so the length is checked before writing and no shortened name
    // is stored.
    QCOMPARE(rig.data.textAt(TargetIORig::B), QByteArray("keep"));
}

// Follows one open file over several requests and through a reset.
void TestTargetIO::filesStayOpenUntilReset()
{
    TargetIORig rig;
    rig.openFixture();
    // Overwrites the first four bytes of "hello", leaving "moreo", so the length checked next is
    // still 12 and not 16.
    rig.request(34, "B:more #1 #4 H", false);
    QCOMPARE(rig.result(), 4);
    rig.request(38, "H", true);
    QCOMPARE(rig.result(), 12);
    // The file is still open here on purpose: the reset itself has to close it.
    rig.server->resetTargetIO({});
    // Reset closed (and so flushed) the file: the handle is gone.
    QCOMPARE(rig.scratchFileContent(QStringLiteral("f.txt")), QByteArray("moreo\nworld\n"));
    // The old handle number now has no file behind it and must be refused instead of reaching a
    // closed stream.
    rig.request(38, "H", true);
    QCOMPARE(rig.result(), -1);
}

// Tests the host classes directly, without a server or rig, so it really creates files and runs a
// shell.
void TestTargetIO::hostFileAccess()
{
    // The real host: temporary names under the temporary directory that no
    // file has, and commands run by /bin/sh with their wait status.
    StdioHostFileAccess host;
    const QByteArray name = host.temporaryName();
    // The added slash keeps a folder whose name merely begins like the temporary one from
    // matching.
    QVERIFY(name.startsWith(QFile::encodeName(QDir::tempPath() + QLatin1Char('/'))));
    QVERIFY(!QFileInfo::exists(QFile::decodeName(name)));
    // The first name was never used for a file, so two names in a row must differ even while both
    // are free.
    QVERIFY(host.temporaryName() != name);
    // The status has the exit code in its second byte: 3 << 8 is 768.
    QCOMPARE(host.runCommand("exit 3"), 3 << 8);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("made")));
    // The redirection works only if a shell reads the command. The quotes keep a folder name with
    // spaces in one piece.
    QCOMPARE(host.runCommand("echo x > '" + path + "'"), 0);
    QVERIFY(QFileInfo::exists(QFile::decodeName(path)));
    QCOMPARE(host.remove(path), 0);
    // The confined host takes paths below its folder only.
    ConfinedHostFileAccess confined(dir.path());
    // hostPath answers with links resolved, and the temporary folder may itself be reached through
    // one, so the expected paths start from the resolved name.
    const QByteArray folder = QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath());
    // An empty result means the path is refused.
    QCOMPARE(confined.hostPath("../../etc/passwd"), QByteArray());
    QCOMPARE(confined.hostPath(".."), QByteArray());
    // The folder itself is refused too: a path has to name something below it.
    QCOMPARE(confined.hostPath("."), QByteArray());
    QCOMPARE(confined.hostPath("/etc/passwd"), QByteArray());
    // Spaces and control characters are part of the name and must come back unchanged.
    QCOMPARE(confined.hostPath("a b\x01"), folder + "/a b\x01");
    // No folder "x" exists here; the ".." still cancels it, and the result need not exist either.
    QCOMPARE(confined.hostPath("x/../y"), folder + "/y");
    // An absolute path is accepted as long as it lies below the folder.
    QCOMPARE(confined.hostPath(folder + "/z"), folder + "/z");
    // The "b" and the "+" may come in either order after the first letter.
    QVERIFY(isValidOpenMode("a+b") && isValidOpenMode("wb+") && isValidOpenMode("r"));
    // Refused are the empty text, a repeated "b", a letter that is not part of a mode, and a "+"
    // in front.
    QVERIFY(!isValidOpenMode("") && !isValidOpenMode("rb+b") && !isValidOpenMode("w+x") && !isValidOpenMode("+r"));
}

// With full host access (the user allowed it) a target program's fopen
// reaches any host file, but a stream that reads opens only on a regular
// file: a pipe, a device or a folder (or a link to one) the program names
// is refused at once (EACCES), never opened, and the debug console says
// why; a stream that only writes opens on a device as before, and on a pipe
// nothing reads fails at once (ENXIO) instead of waiting.
void TestTargetIO::fullHostAccessReadsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("stands"); // what is at the name
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("error");      // 0: the stream opens
    QTest::addColumn<bool>("told");      // the console names the file
    // The modes "w+" and "a+" belong here because they also allow reading, though they are mostly
    // used for writing.
    for (const char *mode : {"r", "rb", "r+", "w+", "a+"}) {
        QTest::addRow("a pipe with no writer, %s", mode) << "pipe" << QByteArray(mode) << EACCES << true;
        QTest::addRow("a link to /dev/zero, %s", mode) << "zero" << QByteArray(mode) << EACCES << true;
        QTest::addRow("a folder, %s", mode) << "folder" << QByteArray(mode) << EACCES << true;
    }
    // ENXIO is what the system reports when a pipe without a reader is opened for writing without
    // waiting. The failure comes from the open itself, so the console is not told.
    QTest::newRow("a pipe with no reader, w") << "pipe" << QByteArray("w") << ENXIO << false;
    QTest::newRow("a pipe with no reader, a") << "pipe" << QByteArray("a") << ENXIO << false;
    QTest::newRow("a link to /dev/null, w") << "null" << QByteArray("w") << 0 << false;
    QTest::newRow("a link to /dev/null, a") << "null" << QByteArray("a") << 0 << false;
    QTest::newRow("a regular file, r") << "file" << QByteArray("r") << 0 << false;
    QTest::newRow("a regular file, r+") << "file" << QByteArray("r+") << 0 << false;
    QTest::newRow("a link to a regular file, rb") << "file link" << QByteArray("rb") << 0 << false;
    QTest::newRow("a regular file, w") << "file" << QByteArray("w") << 0 << false;
}

// Puts the wanted kind of entry at one fixed name, opens that name through a server with full host
// access, and checks the handle or error together with the console.
void TestTargetIO::fullHostAccessReadsOnlyRegularFiles()
{
    QFETCH(QString, stands);
    QFETCH(QByteArray, mode);
    QFETCH(int, error);
    QFETCH(bool, told);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("named"));
    const QByteArray name = QFile::encodeName(path);
    if (stands == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (stands == QLatin1String("zero") || stands == QLatin1String("null")) {
        // A link lets the devices appear under the test's own name, and shows that the check looks
        // at what the link leads to.
        QVERIFY(QFile::link(stands == QLatin1String("zero") ? QStringLiteral("/dev/zero") : QStringLiteral("/dev/null"),
                            path));
    } else if (stands == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // Serves both "file" and "file link": the data file is either renamed to the tested name
        // or stays beside a link to it.
        QFile file(directory.filePath(QStringLiteral("data.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("data") == 4);
        file.close();
        if (stands == QLatin1String("file"))
            QVERIFY(QFile::rename(file.fileName(), path));
        else
            QVERIFY(QFile::link(file.fileName(), path));
    }
    TargetIORig rig;
    rig.server = std::make_unique<TargetIOServer>(rig.window, rig.terminal, std::make_unique<StdioHostFileAccess>());
    // The request on a thread of its own: an open that waited for the
    // pipe's other end would never return. Past the bound that end comes
    // (a reader and a writer at once), and the row fails.
    auto request = std::async(std::launch::async, [&] { rig.request(6, "\"" + name + "\" \"" + mode + "\"", false); });
    // Ten seconds are far more than an open needs, so running out of time is taken to mean that it
    // waits.
    const bool answered = request.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!answered) {
        // Opening the pipe for reading and writing supplies both ends, which lets the waiting open
        // return. The descriptor has to stay open until the request is done, so it is closed after
        // the wait. Without this step the test would hang, because a future from std::async waits
        // for its thread when it is destroyed.
        const int otherEnd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
        request.wait();
        ::close(otherEnd);
    }
    // Fails the row only after the thread has ended, since the thread uses the rig and the local
    // names by reference.
    QVERIFY2(answered, "the open waited on the pipe");
    // Read after the request has finished, so the two threads do not use the rig at the same time.
    const int64_t handle = rig.result();
    if (error == 0) {
        QVERIFY2(handle >= 3, qPrintable(QString::number(handle)));
        // Gives the handle back to the server before the temporary folder is removed.
        rig.request(8, "#" + QByteArray::number(handle), true); // fclose
    } else {
        QCOMPARE(handle, int64_t(-1));
        QCOMPARE(rig.server->debugIOErrorNumber(), error);
    }
    const QStringList console = rig.window.calls.filter(QStringLiteral("console "));
    // The message names the path as given, not the target of a link. Rows that open, or that fail
    // with ENXIO, must leave the console empty.
    QCOMPARE(console, told ? QStringList{QStringLiteral("console Target program denied access to host file %1: not a "
                                                        "regular file")
                                             .arg(path)}
                           : QStringList());
    // What stood there stands there still.
    QVERIFY(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
}

// Creates a core application without a GUI, which the wait in clockAndTime uses for its events.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestTargetIO)
#include "tst_targetio.moc"

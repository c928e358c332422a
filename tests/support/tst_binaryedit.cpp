/*
 * Exercises FileBinaryEdit: single-byte edits, the read-only and fixed-size flags, searching, and
 * what save and saveAs do on disk. QtTest calls init before each test function and each data row,
 * and init swaps in a new temporary directory, so files from one case cannot reach the next. Most
 * tests write their input there through the file helper, act on the edit object, then compare its
 * bytes and flags or the files read back. The rows of editing_data drive editing, one run per row.
 */
#include "support/diagnosticlog.h"
#include "support/filebinaryedit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Reads through byteAt instead of taking a whole buffer, so single-byte reading is tested along
// with the contents. The value is reset on each pass, so no byte can inherit the one before it.
QByteArray bytesOf(const FileBinaryEdit &edit)
{
    QByteArray bytes;
    for (unsigned i = 0; i < edit.size(); ++i) {
        uchar value = 0;
        bool valid = false;
        edit.byteAt(i, value, valid);
        bytes.append(char(value));
    }
    return bytes;
}

// True only if the whole array was accepted. The QFile closes on return, which flushes it, so the
// bytes are there for the test's next open.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marker text keeps a file that cannot be opened distinct from an empty one, and it shows up
// in the failed comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lowers the limit of open files to the descriptors now open, so that the
// next open fails whoever runs the test (root included).
class NoMoreFiles
{
public:
    NoMoreFiles()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        // dup returns the lowest free descriptor number. With 0 to 4 open it gives 5, and a limit
        // of 5 permits only numbers below 5, all of them taken. Descriptor 0 has to be open for
        // this.
        const int next = ::dup(0);
        ::close(next);
        rlimit limit = m_saved;
        // Only the soft limit drops. The hard limit stays, so the destructor may raise the soft
        // one again without privileges.
        limit.rlim_cur = rlim_t(next);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~NoMoreFiles() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

class TestBinaryEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void emptyPath();
    void missingFile();
    void editing_data();
    void editing();
    void readOnlyRefusesRemovals();
    void toggleReadOnlyTwice();
    void findBytes();
    void saveKeepsBackups();
    void saveOfReadOnlyTouchesNothing();
    void failedSaveKeepsEverything();
    void refusedSaveAsWritesNothing();
    void saveAsAdoptsThePath();

private:
    QString file(const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBinaryEdit::init()
{
    // Assigning the new directory destroys the previous QTemporaryDir, which removes its folder
    // and the files in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Uses one fixed name, so a second call within a test overwrites the first file. Returns a null
// string if writing failed.
QString TestBinaryEdit::file(const QByteArray &bytes)
{
    const QString path = m_dir->filePath("data.bin");
    if (!writeFile(path, bytes))
        return QString();
    return path;
}

void TestBinaryEdit::emptyPath()
{
    // With no path the data starts empty but editable, unlike a path that names a missing file,
    // which starts read-only and fixed in size.
    FileBinaryEdit edit{Path()};
    QCOMPARE(edit.size(), 0u);
    QVERIFY(!edit.isReadOnly());
    QVERIFY(!edit.isFixedSize());
    QVERIFY(edit.resize(3));
    QCOMPARE(bytesOf(edit), QByteArray(3, '\0'));
    QVERIFY(edit.canInsert() && edit.canRemove() && edit.canSearch());
}

void TestBinaryEdit::missingFile()
{
    FileBinaryEdit edit{Path(m_dir->filePath("absent.bin"))};
    QCOMPARE(edit.size(), 0u);
    QVERIFY(edit.isReadOnly());
    QVERIFY(edit.isFixedSize());
    QVERIFY(!edit.insertByte(0, 1));
    QVERIFY(!edit.resize(1));
}

void TestBinaryEdit::editing_data()
{
    QTest::addColumn<bool>("fixedSize");
    QTest::addColumn<QString>("operation");
    // For "resize" this column holds the new size, not a position.
    QTest::addColumn<uint>("pos");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("modified");
    const QByteArray start("\x01\x02\x03\x04", 4);
    QTest::newRow("set inside") << false << "set" << 1u << true << QByteArray("\x01\x09\x03\x04", 4) << true;
    QTest::newRow("set one past the end") << false << "set" << 4u << false << start << false;
    QTest::newRow("insert at the size appends") << false << "insert" << 4u << true
                                                << QByteArray("\x01\x02\x03\x04\x09", 5) << true;
    // The gap is filled with zeros: bytes 4 to 9 become 0 and the new byte lands at 10, which
    // makes 11 bytes.
    QTest::newRow("insert at 10 of 4") << false << "insert" << 10u << true
                                       << start + QByteArray(6, '\0') + QByteArray("\x09") << true;
    QTest::newRow("insert inside") << false << "insert" << 1u << true << QByteArray("\x01\x09\x02\x03\x04", 5)
                                   << true;
    // Holding a byte at this position would take a size of UINT_MAX + 1, which wraps to 0 in an
    // unsigned.
    QTest::newRow("insert at UINT_MAX") << false << "insert" << uint(UINT_MAX) << false << start << false;
    QTest::newRow("insert on fixed size") << true << "insert" << 1u << false << start << false;
    QTest::newRow("remove inside") << false << "remove" << 1u << true << QByteArray("\x01\x03\x04", 3) << true;
    QTest::newRow("remove past the end") << false << "remove" << 4u << false << start << false;
    // Removal cannot shift the tail here, so the byte at 2 becomes 0 and the size stays 4. The
    // length is passed because the literal contains a zero byte, where a plain C string would end.
    QTest::newRow("remove on fixed size clears") << true << "remove" << 2u << true
                                                 << QByteArray("\x01\x02\x00\x04", 4) << true;
    // Fixed-size data keeps its size: past its end there is nothing to clear.
    QTest::newRow("remove past the end of fixed size refused") << true << "remove" << 5u << false << start << false;
    QTest::newRow("remove at the end of fixed size refused") << true << "remove" << 4u << false << start << false;
    QTest::newRow("remove at UINT_MAX of fixed size") << true << "remove" << uint(UINT_MAX) << false << start
                                                      << false;
    QTest::newRow("resize at UINT_MAX") << false << "resize" << uint(UINT_MAX) << false << start << false;
    QTest::newRow("resize shorter") << false << "resize" << 2u << true << QByteArray("\x01\x02", 2) << true;
    // Success does not imply a change: the call answers true, yet the modified flag stays clear.
    QTest::newRow("resize to the same size") << false << "resize" << 4u << true << start << false;
    QTest::newRow("resize on fixed size") << true << "resize" << 2u << false << start << false;
}

void TestBinaryEdit::editing()
{
    QFETCH(bool, fixedSize);
    QFETCH(QString, operation);
    QFETCH(uint, pos);
    QFETCH(bool, result);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, modified);
    FileBinaryEdit edit{Path(file(QByteArray("\x01\x02\x03\x04", 4)))};
    QVERIFY(!edit.isReadOnly());
    // setFixedSize answers with the state now in force, not with success. The check above matters
    // because read-only data would stay fixed even when false is asked for.
    QCOMPARE(edit.setFixedSize(fixedSize), fixedSize);
    bool answer = false;
    // Both set and insert write the value 9, the 0x09 in the table. An operation name that matches
    // none of the three tested here runs resize.
    if (operation == "set")
        answer = edit.setByte(pos, 9);
    else if (operation == "insert")
        answer = edit.insertByte(pos, 9);
    else if (operation == "remove")
        answer = edit.removeByte(pos);
    else
        answer = edit.resize(pos);
    // In the table, each row that expects a refusal also expects the starting bytes and a clear
    // modified flag, so a refused call must have no side effect.
    QCOMPARE(answer, result);
    QCOMPARE(bytesOf(edit), bytes);
    QCOMPARE(edit.isModified(), modified);
}

// Read-only data refuses removals too, inside it and past its end (where a
// removal once made the data grow).
void TestBinaryEdit::readOnlyRefusesRemovals()
{
    FileBinaryEdit edit{Path(file("abc"))};
    edit.setReadOnly(true);
    // Positions 0 and 2 lie inside "abc", 3 equals its size and 10 is well past it.
    for (unsigned pos : {0u, 2u, 3u, 10u})
        QVERIFY(!edit.removeByte(pos));
    QCOMPARE(bytesOf(edit), QByteArray("abc"));
    QVERIFY(!edit.isModified());
}

void TestBinaryEdit::toggleReadOnlyTwice()
{
    FileBinaryEdit edit{Path(file("abc"))};
    QVERIFY(!edit.isFixedSize());
    // toggleReadOnly answers with the state before the switch, hence false here while the data is
    // read-only afterwards.
    QCOMPARE(edit.toggleReadOnly(), false);
    QVERIFY(edit.isReadOnly());
    QVERIFY(!edit.setByte(0, 'x'));
    QCOMPARE(edit.setFixedSize(false), true); // read-only keeps the size fixed
    QCOMPARE(edit.toggleReadOnly(), true);
    QVERIFY(!edit.isReadOnly());
    // Leaving read-only does not bring back the resizable state the data started with; the size
    // stays fixed until setFixedSize(false) is called on writable data.
    QVERIFY(edit.isFixedSize());
}

void TestBinaryEdit::findBytes()
{
    FileBinaryEdit edit{Path(file("abcabc"))};
    QCOMPARE(edit.find('b'), 1);
    // The second argument is where the search starts, and the result still counts from the
    // beginning of the data: 4, not 2. A start past the end finds nothing.
    QCOMPARE(edit.find('b', 2), 4);
    QCOMPARE(edit.find('z'), -1);
    QCOMPARE(edit.find('a', 100), -1);
}

void TestBinaryEdit::saveKeepsBackups()
{
    const QString path = file("one");
    FileBinaryEdit edit{Path(path)};
    edit.setBackupCount(2);
    // Each save shifts the older contents down one name. After "two" the .bak holds "one"; after
    // "three" the .bak holds "two" and .bak.2 "one"; after "four" they hold "three" and "two", and
    // "one" has dropped out because two backups are kept.
    for (const QByteArray &next : {QByteArray("two"), QByteArray("three"), QByteArray("four")}) {
        edit.setData(next);
        // Writes the first byte over itself: an edit goes before the save while the contents still
        // equal next.
        QVERIFY(edit.setByte(0, uchar(next[0])));
        QVERIFY(edit.save());
        QVERIFY(!edit.isModified());
    }
    QCOMPARE(readFile(path), QByteArray("four"));
    QCOMPARE(readFile(path + ".bak"), QByteArray("three"));
    QCOMPARE(readFile(path + ".bak.2"), QByteArray("two"));
    QVERIFY(!QFile::exists(path + ".bak.3"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3); // no temporary file left
}

void TestBinaryEdit::saveOfReadOnlyTouchesNothing()
{
    const QString path = file("keep");
    FileBinaryEdit edit{Path(path)};
    // Memory must differ from the file, otherwise a save that wrongly wrote would go unnoticed.
    edit.setData("changed");
    edit.setReadOnly(true);
    QVERIFY(!edit.save());
    QCOMPARE(readFile(path), QByteArray("keep"));
}

// The temporary file cannot be made: the file, the bytes in memory and the
// modified flag stay, and the diagnostic log names the file.
void TestBinaryEdit::failedSaveKeepsEverything()
{
    const QString path = file("original");
    const QString logPath = m_dir->filePath("log.txt");
    resetLog();
    setLogFile(logPath.toLocal8Bit().constData());
    // Has to come before the limit is lowered: the log file needs a descriptor too, and could not
    // be opened afterwards.
    logMessage("trace", LogNewline, "start"); // opens the log file now
    FileBinaryEdit edit{Path(path)};
    edit.setBackupCount(1);
    QVERIFY(edit.setByte(0, 'O'));
    bool saved = true;
    {
        // The inner block ends the limit right after save, since the readFile calls below need
        // descriptors again.
        NoMoreFiles limit;
        saved = edit.save();
    }
    // Flushing before the reset puts the message into the file that is read below.
    logFlush();
    resetLog();
    QVERIFY(!saved);
    QCOMPARE(readFile(path), QByteArray("original"));
    // A backup was asked for, so its absence shows that a failed save leaves no trace of the
    // backup step either.
    QVERIFY(!QFile::exists(path + ".bak"));
    QCOMPARE(bytesOf(edit), QByteArray("Original"));
    QVERIFY(edit.isModified());
    const QByteArray message = "error: Can't open " + path.toUtf8() + " for writing";
    QVERIFY2(readFile(logPath).contains(message), readFile(logPath).constData());
}

void TestBinaryEdit::refusedSaveAsWritesNothing()
{
    FileBinaryEdit edit{Path(file("data"))};
    QString asked;
    // Answering false for WriteOnly refuses the write. The recorded path shows that the question
    // was about the new file, not the current one.
    edit.setConfirmWrite([&asked](const QString &path, QIODevice::OpenMode mode) {
        asked = path;
        return mode != QIODevice::WriteOnly;
    });
    const QString other = m_dir->filePath("other.bin");
    QVERIFY(!edit.saveAs(Path(other)));
    QCOMPARE(asked, other);
    QVERIFY(!QFile::exists(other));
    QCOMPARE(edit.path().toString(), m_dir->filePath("data.bin"));
}

void TestBinaryEdit::saveAsAdoptsThePath()
{
    FileBinaryEdit edit{Path(m_dir->filePath("absent.bin"))};
    QVERIFY(edit.isReadOnly());
    // setData replaces the contents even though the data is read-only and fixed in size.
    edit.setData("new bytes");
    const QString other = m_dir->filePath("other.bin");
    // Unlike save, saveAs goes ahead on read-only data. Success adopts the new path and clears
    // read-only, but not the fixed size.
    QVERIFY(edit.saveAs(Path(other)));
    QCOMPARE(readFile(other), QByteArray("new bytes"));
    QCOMPARE(edit.path().toString(), other);
    QVERIFY(!edit.isReadOnly());
    QVERIFY(edit.isFixedSize()); // left as it was
}

// Supplies a main without an application object. The .moc include below it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestBinaryEdit)
#include "tst_binaryedit.moc"

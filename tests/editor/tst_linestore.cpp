// The line store of a loaded file: strict UTF-8 read in chunks straight into
// lines (the lines of the whole text decoded by Qt and split, whatever falls
// on a chunk's end), line texts that share blocks of characters yet behave
// as strings of their own, and a file another process cuts short while the
// editor reads it.

#include "editor/document/codeeditlinereader.h"
#include "editor/document/codeedittextcodecs.h"
#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/editor/filetest.h"
#include "tests/guitest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

namespace {

// The reader's chunk: the rows put breaks and sequences on its edges.
constexpr qsizetype chunk = qsizetype(1) << 20;

QByteArray repeated(const QByteArray &line, qsizetype atLeast)
{
    QByteArray bytes;
    while (bytes.size() < atLeast)
        bytes += line;
    return bytes;
}

QStringList textsOf(const CodeEditLines &lines)
{
    QStringList texts;
    for (const auto &line : lines)
        texts.append(line->text);
    return texts;
}

// Whether the string's characters are followed by a NUL, as every QString's
// are (utf16() hands them to C interfaces).
bool endsWithNul(const QString &text)
{
    return text.constData()[text.size()] == QChar(0);
}

// Whether this process is reading the file: a descriptor of it whose read
// position has left the start, or a mapping of it.
bool readingStarted(const std::filesystem::path &file)
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        if (std::filesystem::read_symlink(entry.path(), error) != file)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + QString::fromStdString(entry.path().filename().string()));
        if (info.open(QIODevice::ReadOnly) && !info.readLine().trimmed().endsWith("\t0"))
            return true;
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray::fromStdString(file.string()));
}

// Another writer that cuts the file to `size` bytes as soon as the editor
// has begun to read it (or at the latest after ten seconds).
class FileCutter
{
public:
    FileCutter(const QString &path, qint64 size)
        : m_thread([this, file = std::filesystem::path(path.toStdString()), size] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              while (!m_stop && !readingStarted(file) && std::chrono::steady_clock::now() < deadline) {
              }
              m_cut = ::truncate(file.c_str(), off_t(size)) == 0;
          })
    {
    }
    ~FileCutter() { finish(); }
    // Waits for the cut; whether it was made.
    bool finish()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_cut;
    }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_cut = false;
    std::thread m_thread;
};

} // namespace

class LineStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chunkedReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ends with a break") << QByteArray("a\n");
        QTest::newRow("mixed endings") << QByteArray("a\nb\r\nc\rd");
        QTest::newRow("NUL inside") << QByteArray("a\0b\n", 4);
        QTest::newRow("CR LF across the chunk end") << QByteArray(chunk - 1, 'a') + "\r\nb\r\nc";
        QTest::newRow("lone CR last in the chunk") << QByteArray(chunk - 1, 'a') + "\rb\rc";
        QTest::newRow("sequence across the chunk end") << QByteArray(chunk - 2, 'a') + "\xE2\x82\xAC\nz";
        QTest::newRow("four-byte sequences") << repeated("\xF0\x9F\x98\x80 \xC3\xA4\n", 2 * chunk + 5);
        QTest::newRow("line longer than two chunks") << QByteArray(2 * chunk + 17, 'x') + "\nshort";
        QTest::newRow("only CR endings") << repeated("line\r", 2 * chunk + 3);
    }
    void chunkedReading()
    {
        QFETCH(QByteArray, bytes);
        const codeedittext::SplitText expected = codeedittext::splitLines(QString::fromUtf8(bytes));
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        codeedittext::ReadLines read;
        QCOMPARE(codeedittext::readStrictUtf8Lines(device, read), codeedittext::Utf8Reading::Read);
        const QStringList texts = textsOf(read.lines);
        QCOMPARE(texts.size(), expected.lines.size());
        QCOMPARE(texts, expected.lines);
        QCOMPARE(read.lineEnding, expected.lineEnding);
        QCOMPARE(read.inconsistent, expected.inconsistent);
        qsizetype longest = 0;
        for (const QString &text : texts) {
            longest = std::max(longest, text.size());
            QVERIFY(endsWithNul(text));
        }
        QCOMPARE(read.longestLine, int(longest));
    }

    void notStrictUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("bad byte in the first chunk") << QByteArray("a\xFF\nb\n");
        QTest::newRow("bad byte after the first chunk") << repeated("line\n", chunk + chunk / 2) + "\xC3\x28\n";
        QTest::newRow("sequence cut at the end") << QByteArray("abc\xE2\x82");
        QTest::newRow("surrogate in a long line") << QByteArray(chunk + 9, 'a') + "\xED\xA0\x80";
    }
    void notStrictUtf8()
    {
        QFETCH(QByteArray, bytes);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        codeedittext::ReadLines read;
        QCOMPARE(codeedittext::readStrictUtf8Lines(device, read), codeedittext::Utf8Reading::NotStrictUtf8);
    }

    // A file that turns out not to be UTF-8 after its first chunk is read
    // again whole by the codec path: the question, then Qt's decoding.
    void laterBadByteDecodedWhole()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("late.txt"));
        const QByteArray bytes = repeated("line\n", chunk + chunk / 2) + "caf\xE9\n";
        QVERIFY(filetest::writeFile(path, bytes));
        CodeEdit editor;
        inspect(editor).document().setCodecName(QStringLiteral("UTF-8"));
        filetest::QueuedAnswers answers({StudioDialog::Yes});
        QVERIFY(editor.load(Path(path)));
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Error Decoding File")});
        QCOMPARE(editortest::lineTexts(editor), codeedittext::splitLines(QString::fromUtf8(bytes)).lines);
    }

    void sharedTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("three lines") << QByteArray("first\nsecond\nthird");
        QTest::newRow("many blocks") << repeated("int value = 42; // a comment\n", 300000);
        QTest::newRow("beyond ASCII") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e\n\xE2\x82\xAC 1\n\xF0\x9F\x98\x80\n");
        QTest::newRow("line longer than a block") << QByteArray("a\n") + QByteArray(5000, 'x') + "\nb";
    }
    // The lines of a loaded file share blocks; each must still behave as a
    // string of its own: an edit changes one line only, a copy taken before
    // keeps its text and outlives the editor, and a string grown from a line
    // is as large as the line, not as its block.
    void sharedTexts()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("shared.txt"));
        QVERIFY(filetest::writeFile(path, bytes));
        const QStringList expected = codeedittext::splitLines(QString::fromUtf8(bytes)).lines;
        QString kept;
        {
            CodeEdit editor;
            QVERIFY(editor.load(Path(path)));
            const QStringList before = editortest::lineTexts(editor);
            QCOMPARE(before, expected);
            for (const QString &text : before)
                QVERIFY(endsWithNul(text));
            kept = inspect(editor).buffer().lineAt(1)->text;
            inspect(editor).buffer().insert(CodeEditBufferPosition(1, 1), QStringLiteral("XY"));
            QStringList edited = expected;
            edited[1].insert(1, QStringLiteral("XY"));
            QCOMPARE(editortest::lineTexts(editor), edited);
            QCOMPARE(before, expected);
            QVERIFY(endsWithNul(inspect(editor).buffer().lineAt(1)->text));
            QString grown = inspect(editor).buffer().lineAt(expected.size() - 1)->text;
            grown.append(QLatin1Char('!'));
            QVERIFY2(grown.capacity() < 4 * (grown.size() + 2048), qPrintable(QString::number(grown.capacity())));
            // Loading again exchanges the edited lines for new ones, which
            // take edits as the first ones did.
            QVERIFY(editor.load(Path(path)));
            QCOMPARE(editortest::lineTexts(editor), expected);
            inspect(editor).buffer().insert(CodeEditBufferPosition(1, 1), QStringLiteral("XY"));
            QCOMPARE(editortest::lineTexts(editor), edited);
        }
        QCOMPARE(kept, expected.at(1));
    }

    void fileCutShortWhileRead_data()
    {
        QTest::addColumn<qint64>("cutTo");
        QTest::newRow("to nothing") << qint64(0);
        QTest::newRow("inside a line") << qint64(3 * chunk + 7);
        QTest::newRow("at a line's end") << qint64(8 * chunk / 15 * 15);
    }
    // Another process cuts the file while the editor reads it: the editor
    // shows the lines of the bytes it read (an earlier mapped read ended
    // the program with SIGBUS at the first page past the new end).
    void fileCutShortWhileRead()
    {
        QFETCH(qint64, cutTo);
        QTemporaryDir directory;
        const QString path = QDir(directory.path()).canonicalPath() + QStringLiteral("/cut.txt");
        QByteArray bytes;
        for (int line = 0; bytes.size() < 16 * chunk; ++line)
            bytes += QByteArray::number(line).rightJustified(14, '0') + '\n';
        QVERIFY(filetest::writeFile(path, bytes));
        const QStringList whole = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
        CodeEdit editor;
        filetest::QueuedAnswers answers;
        FileCutter cutter(path, cutTo);
        const bool loaded = editor.load(Path(path));
        QVERIFY(cutter.finish());
        QVERIFY2(loaded, qPrintable(answers.asked().join(QLatin1Char('/'))));
        const QStringList texts = editortest::lineTexts(editor);
        QVERIFY(texts.size() <= whole.size());
        for (int line = 0; line + 1 < texts.size(); ++line)
            QCOMPARE(texts.at(line), whole.at(line));
        QVERIFY(whole.at(texts.size() - 1).startsWith(texts.last()));
    }
};

TESSARY_GUI_TEST_MAIN(LineStoreTest)
#include "tst_linestore.moc"

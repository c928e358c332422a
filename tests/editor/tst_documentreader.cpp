// The document reader of the tools that scan many files: the lines of a
// file (CR LF, LF and CR ends, the text after the last end), the same lines
// as copies and as views, a missing file without lines, and an open editor's
// lines (with its unsaved edits) in place of the file's.

#include "editor/commands/codeeditdocumentreader.h"
#include "editor/commands/textfilelines.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace documentreader {

// Answers one path with an editor.
class OneEditorHost : public EditorHost
{
public:
    // Any path other than `file` gets nullptr, so the host stands for one open document and no
    // more.
    CodeEdit *findEditor(const Path &path) override { return path == file ? editor : nullptr; }
    Path file;
    CodeEdit *editor = nullptr;
};

// Reads to the end through the QString overload, which uses the reader up: a second pass needs a
// new reader.
QStringList copiedLines(CodeEditDocumentReader &reader)
{
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines.append(line);
    return lines;
}

QStringList viewedLines(CodeEditDocumentReader &reader)
{
    QStringList lines;
    QStringView line;
    // A QStringView doesn't own its characters, so each line is copied before the next read can
    // replace what it points to.
    while (reader.readLine(line))
        lines.append(line.toString());
    return lines;
}

} // namespace documentreader

using namespace documentreader;

class DocumentReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }

    void fileLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // A line end separates lines instead of closing them: two ends give three lines, the last
        // one empty.
        QTest::newRow("LF") << QByteArray("one\ntwo\n") << QStringList{"one", "two", ""};
        QTest::newRow("no end at the end") << QByteArray("one\ntwo") << QStringList{"one", "two"};
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two", ""};
        QTest::newRow("CR") << QByteArray("one\rtwo") << QStringList{"one", "two"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        // The first CR ends "a" by itself and the second pairs with the LF, so two ends leave one
        // empty line between "a" and "b".
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("empty lines") << QByteArray("\n\n") << QStringList{"", "", ""};
        QTest::newRow("one line") << QByteArray("x") << QStringList{"x"};
        // The exception to the count of ends plus one: no bytes give no lines, not a single empty
        // one.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("UTF-8") << QByteArray("gr\xc3\xbc\xc3\x9f\n") << QStringList{QStringLiteral("gr\u00fc\u00df"), ""};
    }

    void fileLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing flushes the buffered bytes to disk, which the readers below need since they open
        // the file by its path.
        file.close();
        CodeEditDocumentReader copies{Path(path)};
        QCOMPARE(copiedLines(copies), lines);
        CodeEditDocumentReader views{Path(path)};
        QCOMPARE(viewedLines(views), lines);
        // The lines the editor loads.
        QCOMPARE(readTextFileLines(path), lines);
    }

    void missingFileHasNoLines()
    {
        QTemporaryDir directory;
        CodeEditDocumentReader reader{Path(directory.filePath(QStringLiteral("missing.c")))};
        QStringView line;
        QVERIFY(!reader.readLine(line));
        // Asked again after the first refusal, the reader must still report no line.
        QVERIFY(!reader.readLine(line));
    }

    // An open editor is read instead of the file: its unsaved text counts.
    void openEditorIsRead()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("open.c"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Differs from the editor's text, so lines taken from the disk would show up as "on disk"
        // and "".
        file.write("on disk\n");
        file.close();
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("edited"), QStringLiteral("not saved")});
        OneEditorHost host;
        host.file = Path(path);
        host.editor = &editor;
        // The host is global and must be in place before the readers look for an editor.
        setEditorHost(&host);
        CodeEditDocumentReader copies{Path(path)};
        CodeEditDocumentReader views{Path(path)};
        const QStringList copied = copiedLines(copies);
        const QStringList viewed = viewedLines(views);
        // Reset before the comparisons: a failing QCOMPARE returns at once and would leave the
        // global pointing at a destroyed local host.
        setEditorHost(nullptr);
        // The reader still names its editor after the host is gone.
        QCOMPARE(copies.editor(), &editor);
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        QCOMPARE(copied, (QStringList{"edited", "not saved"}));
        QCOMPARE(viewed, (QStringList{"edited", "not saved"}));
    }

private:
    // Held by pointer so that the settings start in initTestCase, not with the test object, and
    // last through all the tests.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(DocumentReaderTest)
#include "tst_documentreader.moc"

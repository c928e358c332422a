// The small helpers the editor's companion windows share: nested wait
// cursors, an editor's whole text, the line reader's choice of the open
// editor over the file, and a JSON value's elements.

#include "editor/commands/codeeditdocumentreader.h"
#include "editor/commands/codeedittext.h"
#include "editor/core/codeedit.h"
#include "support/gui/waitcursor.h"
#include "support/json.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Covers four helpers that do not depend on each other, so each test stands alone; they share only
// the temporary settings, made before the first editor. Editors get their text straight through
// the buffer, which lets the reader's test hold text in the editor that differs from the file on
// disk.
class TestWindowHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }

    void nestedWaitCursors()
    {
        // The cursors are counted from none, so an override left by something else would spoil the
        // checks below.
        QVERIFY(!QApplication::overrideCursor());
        {
            const WaitCursor outer;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                const WaitCursor inner;
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            // Leaving the inner scope must take away one cursor only. overrideCursor() is null
            // when none is left, hence this check before the shape is read.
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void editorText_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("no lines") << QStringList{} << "";
        // Gives the same text as no lines at all, so the text alone cannot tell the two apart.
        QTest::newRow("one empty line") << QStringList{""} << "";
        QTest::newRow("three lines") << QStringList{"a", "bc", "d"} << "a\nbc\nd";
    }
    void editorText()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        CodeEdit editor;
        inspect(editor).buffer().setLines(lines);
        QCOMPARE(codeEditText(&editor), text);
        // Line ends stand between lines, not after the last: three lines have two. qMax covers the
        // empty document, where the sum would be -1.
        QCOMPARE(codeEditText(&editor).count(u'\n'), qMax(0, int(lines.size()) - 1));
        // No editor counts as an empty text.
        QCOMPARE(codeEditText(nullptr), QString());
    }

    void readerPrefersTheOpenEditor()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("on disk\n");
        // Closing flushes the text, so the file really holds other content than the editor.
        file.close();
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("unsaved 1"), QStringLiteral("unsaved 2")});
        // Gives the document the file's path without loading it, so both sources exist for one
        // path.
        inspect(editor).document().setPath(Path(path));
        CodeEditDocumentReader reader(&editor);
        QString line;
        QVERIFY(reader.readLine(line));
        QCOMPARE(line, QStringLiteral("unsaved 1"));
        QVERIFY(reader.readLine(line));
        QCOMPARE(line, QStringLiteral("unsaved 2"));
        // After the editor's last line the reader ends; it does not go on with the file.
        QVERIFY(!reader.readLine(line));
    }

    void readerOfAMissingFile()
    {
        CodeEditDocumentReader reader(Path(QStringLiteral("/nonexistent/outline/doc.dg")));
        QString line;
        // The constructor reports nothing; a file that cannot be opened shows as an end at the
        // first read.
        QVERIFY(!reader.readLine(line));
    }

    void toArrayOfANonArray_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("null") << "null";
        // An array inside an object is not brought out.
        QTest::newRow("object") << "{\"a\":[1]}";
        // The text of a string is not parsed a second time, even if it looks like an array.
        QTest::newRow("string") << "\"[1]\"";
        QTest::newRow("number") << "1";
        QTest::newRow("boolean") << "false";
    }
    void toArrayOfANonArray()
    {
        QFETCH(QString, json);
        QVERIFY(JSON::Value(json).toArray().empty());
        // Shows that real arrays do convert, so the empty results above do not come from a
        // conversion that always fails.
        QCOMPARE(JSON::Value(QStringLiteral("[1,2]")).toArray().size(), size_t(2));
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"

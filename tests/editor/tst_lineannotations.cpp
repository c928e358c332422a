// The line marks the language server's features share (annotations) and
// the buffer's side of the server's copy: every change of the text goes out
// as one incremental change, and the marks of changed lines keep to their
// text.

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "languageserver/server.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace {

using Position = CodeEditBufferPosition;

// Builds semantic token marks from triples of start, length and style, in the order given. The
// marks are held by unique_ptr and cannot be copied out of an initializer list, hence the triples
// and the loop.
CodeEditLineAnnotationList tokens(std::initializer_list<std::array<int, 3>> ranges)
{
    CodeEditLineAnnotationList list;
    for (const auto &[start, length, style] : ranges)
        list.push_back(std::make_unique<CodeEditLineSemanticTokenAnnotation>(start, length, style));
    return list;
}

// Writes each mark as start+length, so a mark at column 4 of length 3 reads "4+3". A line without
// marks has no annotations object at all and gives an empty list.
QStringList ranges(const CodeEditLine &line)
{
    QStringList texts;
    if (line.annotations)
        for (const auto &annotation : line.annotations->items)
            texts.append(QStringLiteral("%1+%2").arg(annotation->start).arg(annotation->length));
    return texts;
}

// The text after one incremental change, applied as a server applies it.
QString applyChange(const QString &text, const JSON::Value &change)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    const auto offset = [&lines](const JSON::Value &position) {
        const int line = int(position.numberAt(QStringLiteral("line")));
        qsizetype at = 0;
        for (int index = 0; index < line; ++index)
            at += lines[index].size() + 1;
        return at + qsizetype(position.numberAt(QStringLiteral("character")));
    };
    const JSON::Value &range = *change.member(QStringLiteral("range"));
    const qsizetype from = offset(*range.member(QStringLiteral("start")));
    const qsizetype to = offset(*range.member(QStringLiteral("end")));
    // Both offsets refer to the text before the change, so the old text is cut at both of them and
    // the new text put between.
    return text.left(from) + change.stringAt(QStringLiteral("text")) + text.mid(to);
}

} // namespace

class LineAnnotationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void adjust_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QStringList>("expected");   // of marks 4+3 and 1+3 and 10+2
        // Column 5 lies inside 4+3, which grows to 4+5. The mark 1+3 ends before it and stays, and
        // 10+2 moves to 12.
        QTest::newRow("insert 2 inside a mark") << 5 << 2 << true << QStringList{"1+3", "4+5", "12+2"};
        // A mark that starts at the insertion moves along, 4+3 to 6+3, but one that ends there
        // grows: 1+3 ends at column 4 and becomes 1+5.
        QTest::newRow("insert 2 at a mark's start") << 4 << 2 << true << QStringList{"1+5", "6+3", "12+2"};
        // Columns 2 to 5 go. 1+3 keeps only column 1; 4+3 keeps only column 6, which is now column
        // 2; 10+2 moves back by 4.
        QTest::newRow("delete 2 to 6") << 2 << 4 << false << QStringList{"1+1", "2+1", "6+2"};
        QTest::newRow("delete covering a mark") << 3 << 5 << false << QStringList{"1+2", "5+2"};
        // A count of -1 deletes to the end of the line: 4+3 keeps only column 4, and 10+2
        // disappears.
        QTest::newRow("cut at 5") << 5 << -1 << false << QStringList{"1+3", "4+1"};
        QTest::newRow("cut at 0") << 0 << -1 << false << QStringList{};
    }
    void adjust()
    {
        QFETCH(int, column);
        QFETCH(int, count);
        QFETCH(bool, inserting);
        QFETCH(QStringList, expected);
        CodeEditLine line(QStringLiteral("0123456789abcdef"));
        // The 3 is the kind of these marks. They are given out of order on purpose, as the line
        // keeps them sorted by start.
        QVERIFY(line.setAnnotations(3, tokens({{4, 3, 66}, {1, 3, 66}, {10, 2, 66}})));
        line.adjustAnnotations(column, count, inserting);
        QCOMPARE(ranges(line), expected);
        // When the last mark goes the list itself must go too, so a null pointer means exactly
        // that the line has no marks.
        QCOMPARE(line.annotations == nullptr, expected.isEmpty());
    }

    void setAndRemove()
    {
        CodeEditLine line(QStringLiteral("int x;"));
        // The result tells whether the line's marks changed. No marks on an unmarked line is no
        // change, nor is the same list again below; a different style in one token is.
        QVERIFY(!line.setAnnotations(3, {}));
        QVERIFY(line.setAnnotations(3, tokens({{0, 3, 70}, {4, 1, 71}})));
        QVERIFY(!line.setAnnotations(3, tokens({{0, 3, 70}, {4, 1, 71}})));
        QVERIFY(line.setAnnotations(3, tokens({{0, 3, 70}, {4, 1, 9}})));
        CodeEditLineAnnotationList diagnostics;
        auto warning = std::make_unique<CodeEditLineDiagnosticAnnotation>();
        warning->start = 4;
        warning->length = 1;
        warning->severity = 1;
        diagnostics.push_back(std::move(warning));
        // Setting one kind leaves the others in place: both tokens survive next to the new
        // diagnostic of kind 0. Its severity is also mirrored in the line's flags, and removing
        // the kind must clear those bits again.
        QVERIFY(line.setAnnotations(0, std::move(diagnostics)));
        QCOMPARE(line.flags & CodeEditLine::DiagnosticLevels, 0x2000000u);
        QCOMPARE(ranges(line), (QStringList{"0+3", "4+1", "4+1"}));
        // The diagnostic, inserted later, stands before the token of the
        // same start.
        QCOMPARE(line.annotations->items[1]->kind, 0);
        QVERIFY(line.removeAnnotations(0));
        QCOMPARE(line.flags & CodeEditLine::DiagnosticLevels, 0u);
        QVERIFY(!line.removeAnnotations(0));
        QVERIFY(line.removeAnnotations(3));
        QVERIFY(!line.annotations);
    }

    void comparison()
    {
        CodeEditLineDiagnosticAnnotation a;
        a.start = 1;
        a.length = 2;
        a.severity = 0;
        a.message = QStringLiteral("one");
        CodeEditLineDiagnosticAnnotation b;
        b.start = 1;
        b.length = 2;
        b.severity = 0;
        b.message = QStringLiteral("two");
        // A second result beside equality: whether the difference can be seen and calls for a
        // repaint.
        bool differs = false;
        QVERIFY(!a.isEqual(b, &differs));
        QVERIFY(!differs);   // a text differs: no repaint needed for it
        // The messages are made equal first, so the severity is the only difference left.
        b.message = a.message;
        b.severity = 1;
        QVERIFY(!a.isEqual(b, &differs));
        QVERIFY(differs);
        const CodeEditLineSemanticTokenAnnotation token(1, 2, 66);
        // Reset because the comparison before left it true. The token has the same start and
        // length as the diagnostic, so only the kind can tell them apart.
        differs = false;
        QVERIFY(!a.isEqual(token, &differs));
        QVERIFY(differs);
    }

    // Each edit goes to the server as changes that turn its copy into the
    // editor's text, also where the edit touches the last line or lies
    // beyond it; marks are cut where a line is split.
    void serverCopyFollowsEdits_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("type a character") << 0;
        QTest::newRow("insert lines") << 1;
        QTest::newRow("remove within a line") << 2;
        QTest::newRow("remove across lines") << 3;
        QTest::newRow("replace a line") << 4;
        QTest::newRow("append a line") << 5;
        QTest::newRow("move a line down") << 6;
        QTest::newRow("move the last line up") << 7;
        QTest::newRow("move a line to the end") << 8;
        QTest::newRow("move the first line to the end") << 9;
        QTest::newRow("insert beyond the end") << 10;
        QTest::newRow("remove to beyond the end") << 11;
    }
    void serverCopyFollowsEdits()
    {
        QFETCH(int, edit);
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        QVERIFY(!sleep.isEmpty());
        editortest::TemporarySettings settings;
        QList<QByteArray> written;
        // A running process that reads nothing: the messages go to the
        // test's writer.
        LanguageServer::Server server(sleep, {QStringLiteral("30")});
        // Set before the start, so the messages are collected from the first one. The list is
        // captured by reference and is declared before the server, so it outlives it.
        server.setWriter([&written](const QByteArray &bytes) { written.append(bytes); });
        QVERIFY(server.start());
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"),
                                           QStringLiteral("three")});
        editor.server = &server;
        server.didOpen(&editor, 1, QStringLiteral("file:///x.c"), inspect(editor).buffer().wholeText());
        // Plays the server's part: it begins as the text sent on opening and from here on changes
        // only through the messages.
        QString copy = inspect(editor).buffer().wholeText();
        inspect(editor).buffer().lineAt(1)->flags |= CodeEditLine::InactiveCode;
        QVERIFY(inspect(editor).buffer().lineAt(1)->setAnnotations(3, tokens({{0, 2, 66}, {2, 1, 67}})));
        // Drops what was written up to now, so that only the changes made by the edit are checked.
        written.clear();
        CodeEditBuffer &buffer = inspect(editor).buffer();
        switch (edit) {
        case 0: buffer.insert(Position(1, 1), QStringLiteral("x")); break;
        case 1: buffer.insert(Position(1, 2), QStringLiteral("a\nb\nc")); break;
        case 2: buffer.remove(Position(2, 1), Position(2, 3)); break;
        case 3: buffer.remove(Position(0, 2), Position(2, 1)); break;
        case 4: buffer.setLineText(2, QStringLiteral("TWO")); break;
        case 5: buffer.setLineText(4, QStringLiteral("four")); break;
        case 6: buffer.moveLines(0, 1, 2); break;
        case 7: buffer.moveLines(3, 1, -2); break;
        case 8: buffer.moveLines(1, 2, 1); break;
        case 9: buffer.moveLines(0, 1, 3); break;
        case 10: buffer.insert(Position(6, 0), QStringLiteral("far")); break;
        case 11: buffer.remove(Position(2, 1), Position(9, 0)); break;
        }
        QVERIFY(!written.isEmpty());
        // The document was opened as version 1, so the first change must say 2. One edit may send
        // several messages, each one version higher.
        int version = 1;
        for (const QByteArray &message : written) {
            // The JSON body starts after the blank line that ends the header; the 4 skips the two
            // line ends that form it.
            const JSON::Value value(QString::fromUtf8(message.mid(message.indexOf("\r\n\r\n") + 4)));
            QCOMPARE(value.stringAt(QStringLiteral("method")), QStringLiteral("textDocument/didChange"));
            QCOMPARE(int(value.numberAt(QStringLiteral("params.textDocument.version"))), ++version);
            // The order matters: each range refers to the text as the changes before it left it.
            for (const auto &change : value.arrayAt(QStringLiteral("params.contentChanges")))
                copy = applyChange(copy, *change);
        }
        QCOMPARE(copy, buffer.wholeText());
        if (edit == 1) {
            // The split line keeps the marks left of the split; the lines
            // split off it inherit its inactive-code flag.
            QCOMPARE(ranges(*buffer.lineAt(1)), (QStringList{"0+2"}));
            QVERIFY(buffer.lineAt(2)->flags & CodeEditLine::InactiveCode);
            QVERIFY(buffer.lineAt(3)->flags & CodeEditLine::InactiveCode);
        }
        // Typing at column 1 of "one" falls inside 0+2, which grows to 0+3, and pushes 2+1 to 3+1.
        if (edit == 0)
            QCOMPARE(ranges(*buffer.lineAt(1)), (QStringList{"0+3", "3+1"}));
        // The editor and the server know each other by plain pointers, so both sides are parted
        // before either is destroyed.
        editor.server = nullptr;
        server.removeDocument(&editor);
        // sleep ignores "exit": end it here (without the restart its end
        // would bring) rather than wait a second.
        server.serverProcess()->disconnect(&server);
        server.serverProcess()->kill();
        // kill() does not wait. The process should have ended before its server object goes out of
        // scope, and the limit of 5000 milliseconds keeps the test from hanging.
        server.serverProcess()->waitForFinished(5000);
    }
};

TESSARY_GUI_TEST_MAIN(LineAnnotationsTest)
#include "tst_lineannotations.moc"

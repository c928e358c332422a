// The text log's line model without painting: appending with carriage
// returns, backspaces and erase sequences, trimming to a line limit, the
// line-length cap, batched updates, the ANSI style word, plain text and
// display columns, links, searching and the text between positions.

#include "widgets/textlog/textlogstyle.h"
#include "widgets/textlog/textlogwidget.h"
#include "widgets/textlog/textlogwidgetline.h"

#include "tests/guitest.h"
#include "tests/widgets/textlogtest.h"

#include <QSignalSpy>
#include <QTest>

using textlogtest::CountingLog;

namespace {

// ESC is a string of its own because a hex escape in a literal takes in all hex digits after it:
// "\x1bb" would be one character, not ESC followed by b. The rows with "a" + esc + "b" depend on
// this.
const QString esc = QStringLiteral("\x1b");

// Wraps the parameters into a colour sequence: csi("31;1") gives ESC[31;1m, five parameters and
// signs longer than nothing but no visible text. csi("") gives ESC[m, which the sgr rows expect to
// act like a reset.
QString csi(const QString &parameters)
{
    return esc + QLatin1Char('[') + parameters + QLatin1Char('m');
}

// Starts from the default style and lets applyEscapes change it in place, so the result depends on
// the given text alone. The temporary byte array lives until the end of the full expression, which
// keeps the pointer from constData() valid during the call.
TextLogStyle styleAfter(const QString &text)
{
    TextLogStyle style = textlogstyle::Default;
    applyEscapes(text.toLatin1().constData(), style);
    return style;
}

} // namespace

// Each slot ending in _data fills a table, and QtTest runs the slot without that ending once per
// row. QFETCH finds a column by name and type, so a renamed column has to be changed in both
// slots. The tests build their own logs or lines, so no text, filter or selection passes from one
// row to the next.
class TextLogModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each string in the first column is a call of appendText of its own. Rows with two strings
    // therefore check what the log remembers between calls, such as a carriage return not yet
    // acted on or an escape sequence that has only half arrived.
    void appending_data()
    {
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("single line feed adds one empty line") << QStringList{"\n"} << QStringList{"", ""};
        QTest::newRow("text ending in a line feed") << QStringList{"a", "b\nc\n"} << QStringList{"ab", "c", ""};
        // A carriage return at the end of an append does not empty the line at once. It waits for
        // the next text: "x" then replaces the whole of "abc", while a line feed or an empty
        // append, as in the rows below, leaves "abc" standing.
        QTest::newRow("CR then text in a second append replaces")
            << QStringList{"abc\r", "x"} << QStringList{"x"};
        QTest::newRow("two CRs and a line feed keep the line") << QStringList{"abc\r\r\n"} << QStringList{"abc", ""};
        QTest::newRow("CR inside the text") << QStringList{"ab\rcd"} << QStringList{"cd"};
        QTest::newRow("several CRs keep the text after the last")
            << QStringList{"10%\r20%\r\r30%"} << QStringList{"30%"};
        QTest::newRow("pending CR and an empty append") << QStringList{"abc\r", ""} << QStringList{"abc"};
        QTest::newRow("backspace removes the character before") << QStringList{"ab\bc"} << QStringList{"ac"};
        QTest::newRow("two backspaces") << QStringList{"a\b\bc"} << QStringList{"c"};
        QTest::newRow("backspace first on an empty line") << QStringList{"\bx"} << QStringList{"x"};
        QTest::newRow("backspace in a later append") << QStringList{"abc", "\b\bX"} << QStringList{"aX"};
        QTest::newRow("backspace never reaches the previous line") << QStringList{"ab\n\bc"} << QStringList{"ab", "c"};
        QTest::newRow("erase line keeps what follows")
            << QStringList{"old" + esc + "[2Knew"} << QStringList{"new"};
        // The first append ends within the sequence, so "old", ESC, "[2" are in the line for the
        // moment. The "K" that opens the second append completes the sequence, and the erase has
        // to be recognised across the join for "new" to stand alone.
        QTest::newRow("erase sequence split over appends")
            << QStringList{"old" + esc + "[2", "Knew"} << QStringList{"new"};
        // Only the erase forms with a 2 act on the log here. ESC[K is kept as ordinary characters
        // of the line, so the line is five characters long, and it is left to stripEscapes and the
        // column functions to pass over it.
        QTest::newRow("ESC[K stays in the text")
            << QStringList{"a" + esc + "[Kb"} << QStringList{"a" + esc + "[Kb"};
        QTest::newRow("ESC[2J clears the log before the text")
            << QStringList{"one\ntwo\nthree" + esc + "[2Jfour"} << QStringList{"four"};
    }

    void appending()
    {
        QFETCH(QStringList, appends);
        QFETCH(QStringList, lines);
        CountingLog log;
        // The count starts from zero here, so the check further down sees only what the appends
        // cause.
        log.clears = 0;
        for (const QString &text : std::as_const(appends))
            log.appendText(text);
        QCOMPARE(log.lines(), lines);
        // Program output never runs a subclass's clear.
        QCOMPARE(log.clears, 0);
        // The cursor stands after the last character of the last line, as index and line number.
        // For "a", "b\nc\n" the lines are "ab", "c" and "", which gives (0, 2). The index counts
        // raw characters: in the ESC[K row it is 5, although only two of them are text. Taking
        // last() needs at least one expected line, which each row has.
        QCOMPARE(log.cursorPosition(), QPoint(int(lines.last().size()), int(lines.size()) - 1));
    }

    void eraseKeepsColours()
    {
        CountingLog log;
        log.appendText(csi("31") + "old" + esc + "[2Knew\nnext");
        QCOMPARE(log.lineText(0), QStringLiteral("new"));
        QCOMPARE(textlogstyle::foreground(log.line(0)->style), 1);
        // The colour carries over the line break.
        QCOMPARE(textlogstyle::foreground(log.line(1)->style), 1);
        log.appendText("\n" + csi("33") + "x" + esc + "[2J" + "y");
        QCOMPARE(log.lines(), QStringList{"y"});
        QCOMPARE(textlogstyle::foreground(log.line(0)->style), 3);
        QCOMPARE(log.clears, 0);
    }

    // A new log has no lines at all, not one empty line, and an empty append must not create the
    // first. The spy is connected before the append, so a signal sent for nothing would be
    // counted.
    void emptyAppendEmitsNothing()
    {
        CountingLog log;
        QSignalSpy appended(&log, &TextLogWidget::textAppended);
        log.appendText(QString());
        QVERIFY(appended.isEmpty());
        QCOMPARE(log.lineCount(), 0);
        log.appendText("x");
        QCOMPARE(appended.size(), 1);
    }

    void lineLimitTrimsAndMovesTheSelection()
    {
        CountingLog log;
        log.setMaximumLines(3);
        log.appendText("l0\nl1\nl2");
        log.setSelection(QPoint(1, 0), QPoint(1, 2));
        log.appendText("\nl3\nl4");
        QCOMPARE(log.lines(), (QStringList{"l2", "l3", "l4"}));
        QCOMPARE(log.selectionStart(), QPoint(0, 0)); // its line was removed
        QCOMPARE(log.selectionEnd(), QPoint(1, 0));
        QCOMPARE(log.cursorPosition(), QPoint(2, 2));
    }

    // Fifty appends that each end in a line feed give fifty numbered lines and the empty one
    // opened by the last line feed, hence 51. A limit of zero has to be read as no limit and not
    // as room for no lines.
    void zeroLimitNeverTrims()
    {
        CountingLog log;
        log.setMaximumLines(0);
        for (int i = 0; i < 50; ++i)
            log.appendText(QStringLiteral("%1\n").arg(i));
        QCOMPARE(log.maximumLines(), 0);
        QCOMPARE(log.lineCount(), 51);
    }

    // The log keeps a pointer to the highlighted line and a position for stepping with nextLine().
    // Both may refer to a line that is about to be removed, so each way of removing lines has to
    // let go of them first; otherwise they would refer to a deleted line.
    void trimmingDropsReferences()
    {
        CountingLog log;
        log.appendText("a\nb\nc");
        log.setHighlightedLine(log.line(0));
        QCOMPARE(log.seekLine(0), log.line(0));
        // Setting a lower limit trims at once, without waiting for the next append. Of "a", "b",
        // "c" the first goes, which is the line both references stand on.
        log.setMaximumLines(2);
        QCOMPARE(log.highlightedLine(), nullptr);
        QCOMPARE(log.nextLine(), nullptr); // the iterator stood on the removed line
        log.setHighlightedLine(log.line(1));
        // The log holds "b" and "c" now. The last line is shorter than the five characters to
        // delete, so it goes as a whole together with its line break, and the highlight set on it
        // has to go too.
        log.deleteBackward(5, true);
        QCOMPARE(log.highlightedLine(), nullptr);
    }

    // A line break counts as one character. "ab\ncd" is 2 + 1 + 2 = 5, so deleting five leaves one
    // empty line. In "ab\ncdefgh" the last line has six characters and gives up five of them,
    // leaving "c". A single line with fewer than five characters is left as it is, not emptied.
    void deleteBackward_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two lines and the break") << "ab\ncd" << QStringList{""};
        QTest::newRow("one line too short stays") << "ab" << QStringList{"ab"};
        QTest::newRow("within the last line") << "ab\ncdefgh" << QStringList{"ab", "c"};
    }

    void deleteBackward()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        CountingLog log;
        log.appendText(text);
        log.deleteBackward(5, true);
        QCOMPARE(log.lines(), lines);
    }

    void longLineIsCut()
    {
        CountingLog log;
        const QString chunk(64 * 1024, QLatin1Char('x'));
        for (int i = 0; i < 80; ++i) // 5 MiB without a line feed
            log.appendText(chunk);
        const int cap = textlogline::DefaultMaximumLineLength;
        QCOMPARE(log.lineCount(), 1);
        // Eighty chunks of 65536 characters make 5242880. The line must be exactly the cap plus
        // one marker long, so chunks that arrive after the cut add neither text nor a further
        // marker.
        QCOMPARE(log.lineText(0).size(), cap + textlogline::cutMarker().size());
        QVERIFY(log.lineText(0).endsWith(QStringLiteral(" [line cut]")));
        QVERIFY(log.lineText(0).startsWith(QStringLiteral("xxx")));
        // A carriage return still acts on the kept part.
        log.appendText("\rshort");
        QCOMPARE(log.lineText(0), QStringLiteral("short"));
        // A smaller cap set on the widget; 0 means none.
        log.setMaximumLineLength(4);
        log.appendText("\nabcdefgh");
        QCOMPARE(log.lineText(1), QStringLiteral("abcd [line cut]"));
        // The backspaces work on the kept text and not on the marker: "abcd" loses d and c, then Z
        // is added. With three characters the line is below the cap of four, so the marker is gone
        // as well.
        log.appendText("\b\bZ");
        QCOMPARE(log.lineText(1), QStringLiteral("abZ"));
        // Without a cap the ten new characters are all kept: 3 from "abZ" plus 10 makes 13.
        log.setMaximumLineLength(0);
        log.appendText(QString(10, QLatin1Char('y')));
        QCOMPARE(log.lineText(1).size(), 13);
    }

    // beginUpdate() and endUpdate() nest, and the work is left to the last endUpdate(). Until then
    // the log may hold more lines than its limit, so code within an update cannot rely on the
    // limit.
    void onlyTheOutermostEndUpdateActs()
    {
        CountingLog log;
        log.setMaximumLines(2);
        log.beginUpdate();
        log.appendText("a\nb\nc\nd");
        QCOMPARE(log.lineCount(), 4); // the inner levels only collect
        log.setSelection(QPoint(0, 3), QPoint(1, 3));
        log.endUpdate(TextLogWidget::ResetSelection);
        // Trimming came first, then the cursor went to the end of the last
        // line, then the selection was emptied.
        QCOMPARE(log.lines(), (QStringList{"c", "d"}));
        QCOMPARE(log.cursorPosition(), QPoint(1, 1));
        QVERIFY(!log.hasSelection());
    }

    // The foreground and background fields hold either a palette index or, with the matching Rgb
    // bit set, a 24-bit colour. Without any sequence they are 8 and 9, which the reset rows expect
    // back. Bold and BrightForeground both go with index 1 for red: the brightness is in the
    // attributes, not in the index.
    void sgr_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("foreground");
        QTest::addColumn<int>("background");
        QTest::addColumn<qulonglong>("attributes");
        using namespace textlogstyle;
        QTest::newRow("31;1 bright red") << csi("31;1") << 1 << 9 << qulonglong(Bold);
        QTest::newRow("1;31 bright red") << csi("1;31") << 1 << 9 << qulonglong(Bold);
        QTest::newRow("91") << csi("91") << 1 << 9 << qulonglong(BrightForeground);
        QTest::newRow("0 resets") << csi("31;1") + csi("0") << 8 << 9 << qulonglong(0);
        QTest::newRow("empty parameter resets") << csi("31") + csi("") << 8 << 9 << qulonglong(0);
        // In the 256-colour palette, 16 to 231 form a cube of six steps a channel. 196 - 16 = 180
        // = 5 * 36, which is full red without green or blue, so 0xFF0000.
        QTest::newRow("38;5;196") << csi("38;5;196") << 0xFF0000 << 9 << qulonglong(ForegroundRgb);
        // From 232 on the palette is a grey ramp that starts at 8 and rises by 10: 8 + 10 * (244 -
        // 232) = 128, which is 0x80 in each channel.
        QTest::newRow("38;5;244") << csi("38;5;244") << 0x808080 << 9 << qulonglong(ForegroundRgb);
        // Indexes below 16 stay palette indexes and are not turned into RGB. 9 is the bright form
        // of 1, so it gives the same style as 91 in the row further up.
        QTest::newRow("38;5;9 bright index") << csi("38;5;9") << 1 << 9 << qulonglong(BrightForeground);
        // 300 lies outside the palette's 0 to 255. The sequence is passed over and the green set
        // before it remains, with no Rgb bit set.
        QTest::newRow("38;5;300 no change") << csi("32") + csi("38;5;300") << 2 << 9 << qulonglong(0);
        QTest::newRow("38;2;10;20;30") << csi("38;2;10;20;30") << 0x0A141E << 9 << qulonglong(ForegroundRgb);
        QTest::newRow("48;2;1;2;3") << csi("48;2;1;2;3") << 8 << 0x010203 << qulonglong(BackgroundRgb);
        QTest::newRow("39 49 23 no effect") << csi("31;42;3") + csi("39;49;23") << 1 << 2 << qulonglong(Italic);
        QTest::newRow("non-m sequence ignored") << esc + "[31K" << 8 << 9 << qulonglong(0);
        QTest::newRow("22 and 24 switch off") << csi("1;4") + csi("22;24") << 8 << 9 << qulonglong(0);
        // The Rgb bit has to be cleared along with the new index. If it stayed set, the index 0
        // would be read as a 24-bit colour.
        QTest::newRow("30 clears the RGB bit") << csi("38;5;196") + csi("30") << 0 << 9 << qulonglong(0);
    }

    void sgr()
    {
        QFETCH(QString, sequence);
        QFETCH(int, foreground);
        QFETCH(int, background);
        QFETCH(qulonglong, attributes);
        const TextLogStyle style = styleAfter(sequence);
        QCOMPARE(textlogstyle::foreground(style), foreground);
        QCOMPARE(textlogstyle::background(style), background);
        // The mask takes the colour fields out of the style word, so the expected value names the
        // attribute bits alone.
        QCOMPARE(qulonglong(style & textlogstyle::AttributeMask), attributes);
        // The QString form agrees with the 8-bit form.
        TextLogStyle fromString = textlogstyle::Default;
        applyEscapes(sequence, fromString);
        QCOMPARE(fromString, style);
    }

    // One parameter is handed over at a time, and `state` carries the place within a longer
    // sequence from call to call. After 38 the 2 selects the RGB form, and the next three
    // parameters are the channels. The caller has to keep the same variable until it is back at
    // zero; the parameter after that is read on its own again.
    void sgrReportsChanges()
    {
        TextLogStyle style = textlogstyle::Default;
        int state = 0;
        QCOMPARE(applySgrParameter(style, QStringLiteral("38"), state), 0);
        QCOMPARE(applySgrParameter(style, QStringLiteral("2"), state), 0);
        QCOMPARE(applySgrParameter(style, QStringLiteral("1"), state), 1); // red reports
        QCOMPARE(applySgrParameter(style, QStringLiteral("2"), state), 0);
        QCOMPARE(applySgrParameter(style, QStringLiteral("3"), state), 0);
        QCOMPARE(state, 0);
        QCOMPARE(applySgrParameter(style, QStringLiteral("23"), state), 0);
    }

    // The setters work by appending a sequence to the text, so they send textAppended like other
    // output and leave characters in the line. An index outside the range must append nothing,
    // which is why two signals are expected from three calls.
    void colourSettersAppendSequences()
    {
        CountingLog log;
        QSignalSpy appended(&log, &TextLogWidget::textAppended);
        log.setForegroundColor(9);
        log.setBackgroundColor(9);
        log.setForegroundColor(10); // out of range: nothing
        QCOMPARE(appended.size(), 2);
        QCOMPARE(log.lineText(0), esc + "[39m" + esc + "[49m");
        log.appendText("\n");
        QCOMPARE(log.line(1)->style, textlogstyle::Default);
        log.setBold(true);
        log.setForegroundColor(1);
        log.appendText("\n");
        QCOMPARE(log.line(2)->style, styleAfter(csi("1;31")));
    }

    // A sequence goes from ESC[ to its final letter and is removed whatever that letter is. One
    // that is cut off by the end of the text is removed too. An ESC without a bracket after it
    // starts no sequence and stays, so stripping can leave ESC characters behind.
    void stripEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("colours") << csi("1;31") + "red" + csi("0") << "red";
        QTest::newRow("erase") << "a" + esc + "[Kb" << "ab";
        QTest::newRow("cut off at the end") << "a" + esc + "[12" << "a";
        QTest::newRow("ESC without [") << "a" + esc + "b" << "a" + esc + "b";
        QTest::newRow("ESC last") << "a" + esc << "a" + esc;
        QTest::newRow("no escapes") << "plain\ttext" << "plain\ttext";
    }

    void stripEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        // The leading :: is needed. Inside the class the plain name finds the test slot, which
        // hides the free function.
        QCOMPARE(::stripEscapes(text), plain);
    }

    // The index counts raw characters and the column counts cells, with tab stops every eight. In
    // "abc\tx" index 4 is behind the tab, which runs from column 3 to column 8. ESC[31m is five
    // characters and no cell, so index 7 in the escape row is behind "ab", at column 2.
    void columns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("column");
        QTest::newRow("plain") << "abcdef" << 4 << 4;
        QTest::newRow("plain beyond the text") << "abc" << 9 << 9;
        QTest::newRow("tab at column 3") << "abc\tx" << 4 << 8;
        QTest::newRow("two tabs") << "\t\tx" << 2 << 16;
        QTest::newRow("escape takes no column") << csi("31") + "ab" << 7 << 2;
        QTest::newRow("escape then tab") << "a" + csi("1") + "\tb" << 6 << 8;
        QTest::newRow("ESC without [ counts one") << "a" + esc + "b\tc" << 4 << 8;
    }

    // The line is built without a log, since the column functions need only its text. The way back
    // is checked only for an index within the text: the row with index 9 in three characters has
    // no cell to return to.
    void columns()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, column);
        TextLogWidgetLine line(text, textlogstyle::Default);
        QCOMPARE(textlogline::displayColumn(&line, index, 8), column);
        // Back from the column to the index (exact for whole cells).
        if (index <= text.size())
            QCOMPARE(textlogline::indexForColumn(&line, column, false, 8), index);
    }

    // The third argument decides about columns where no character starts: true answers -1, false
    // the nearest usable index. In "ab\tc" the tab fills columns 2 to 7 and c is at column 8, so
    // column 5 gives index 3, and column 20 gives 4, the end of the text.
    void indexForColumnEdges()
    {
        TextLogWidgetLine tabbed(QStringLiteral("ab\tc"), textlogstyle::Default);
        QCOMPARE(textlogline::indexForColumn(&tabbed, 5, true, 8), -1);  // inside the tab
        QCOMPARE(textlogline::indexForColumn(&tabbed, 5, false, 8), 3);  // after it
        QCOMPARE(textlogline::indexForColumn(&tabbed, 20, true, 8), -1); // beyond the text
        QCOMPARE(textlogline::indexForColumn(&tabbed, 20, false, 8), 4);
        QCOMPARE(textlogline::indexForColumn(&tabbed, -3, true, 8), -1);
        QCOMPARE(textlogline::indexForColumn(&tabbed, -3, false, 8), 0);
        TextLogWidgetLine plain(QStringLiteral("abc"), textlogstyle::Default);
        // In a line without tabs column and index are the same, and a column beyond the text is
        // returned unchanged even when an exact answer is asked for. The same holds for a null
        // line. Callers have to limit the result to the text length themselves.
        QCOMPARE(textlogline::indexForColumn(&plain, 7, true, 8), 7);
        QCOMPARE(textlogline::indexForColumn(nullptr, 7, true, 8), 7);
    }

    void links_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("http at the very end, 8 characters") << "see http://x" << QStringList{"http://x"};
        QTest::newRow("bare scheme, 7 characters") << "see http://" << QStringList{};
        QTest::newRow("ends before a parenthesis") << "(https://a.b/c?d=1)" << QStringList{"https://a.b/c?d=1"};
        QTest::newRow("ends before a quote") << "\"file:///tmp/a.c\":3" << QStringList{"file:///tmp/a.c"};
        QTest::newRow("scheme in any case, two links")
            << "HTTP://A.B and http://c.d/e_f~g" << QStringList{"HTTP://A.B", "http://c.d/e_f~g"};
        QTest::newRow("ends at an ESC") << "http://a.b" + csi("0") << QStringList{"http://a.b"};
        QTest::newRow("no scheme") << "www.example.org" << QStringList{};
    }

    void links()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QStringList found;
        for (const auto &[start, length] : textlogline::scanLinks(text))
            found.append(text.mid(start, length));
        QCOMPARE(found, links);
        // Through the log: kept as annotations of kind 0 and found by position.
        CountingLog log;
        log.setHighlightLinks(true);
        log.appendText(text);
        QCOMPARE(log.links(log.line(0)).size(), links.size());
        if (!links.isEmpty()) {
            const int start = int(text.indexOf(links.first()));
            QVERIFY(log.annotationAt(log.line(0), 1, start + int(links.first().size()) - 1));
            QVERIFY(!log.annotationAt(log.line(0), 1, start + int(links.first().size())));
        }
        // A changed text is scanned again.
        log.appendText(QStringLiteral("\rnow http://later.example"));
        QCOMPARE(log.links(log.line(0)).size(), 1);
    }

    void annotationsReplaceOnlyWhenChanged()
    {
        CountingLog log;
        log.appendText("abcdef");
        TextLogWidgetLine *line = log.line(0);
        // The annotations are given out of order on purpose, with start 3 before start 0. The log
        // keeps them sorted, so the second call with the same two in the other order is recognised
        // as no change and returns false.
        QVERIFY(log.setAnnotations(line, 1, {new TextLogWidgetLineAnnotation(3, 1, 1), new TextLogWidgetLineAnnotation(0, 2, 1)}));
        QCOMPARE(line->annotations->front()->start, 0); // sorted by start
        QVERIFY(!log.setAnnotations(line, 1, {new TextLogWidgetLineAnnotation(0, 2, 1), new TextLogWidgetLineAnnotation(3, 1, 1)}));
        QVERIFY(log.removeAnnotations(line, 1));
        // With the last annotation gone the list itself is gone and the pointer is null, so code
        // that reads `annotations` has to test it first.
        QCOMPARE(line->annotations, nullptr);
        QVERIFY(!log.removeAnnotations(line, 1));
    }

    // Ends are exclusive: foo_1 covers indexes 5 to 9 and its selection ends at 10, with the
    // underscore and the digit as parts of the word. Mode 1 stands for a word and mode 2 for a
    // line. A line selection ends at index 0 of the next line, so it takes in the line break.
    void selectWordAt_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("mode");
        // Line 0: "call foo_1.bar(x)  end"
        QTest::newRow("inside a word before a full stop") << QPoint(6, 0) << QPoint(5, 0) << QPoint(10, 0) << 1;
        QTest::newRow("last character of the line") << QPoint(21, 0) << QPoint(19, 0) << QPoint(22, 0) << 1;
        QTest::newRow("punctuation selects itself") << QPoint(14, 0) << QPoint(14, 0) << QPoint(15, 0) << 1;
        QTest::newRow("a blank selects the line") << QPoint(17, 0) << QPoint(0, 0) << QPoint(0, 1) << 2;
        QTest::newRow("beyond the end selects the line") << QPoint(40, 0) << QPoint(0, 0) << QPoint(0, 1) << 2;
        QTest::newRow("no line: nothing") << QPoint(0, 5) << QPoint(0, 0) << QPoint(0, 0) << 0;
    }

    void selectWordAt()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(int, mode);
        CountingLog log;
        log.appendText(QStringLiteral("call foo_1.bar(x)  end\nnext"));
        QSignalSpy changed(&log, &TextLogWidget::selectionChanged);
        log.selectWordAt(position);
        QCOMPARE(log.selectionStart(), start);
        QCOMPARE(log.selectionEnd(), end);
        QCOMPARE(log.selectionMode(), mode);
        QCOMPARE(changed.size(), mode == 0 ? 0 : 1);
        log.stopDragging();
    }

    // Points are (index, line), and the search starts from the selection. Forwards from (5, 2)
    // nothing follows, so it wraps to (2, 0). Backwards from (0, 1) it takes the last match of the
    // line above, index 4 in "key key". With a single match the wrap comes back to the match that
    // is already selected.
    void findFrom_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QPoint>("selectionStart");
        QTest::addColumn<QPoint>("selectionEnd");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPoint>("match");
        QTest::newRow("next wraps to the top")
            << QStringList{"a key", "b", "c key"} << QPoint(2, 2) << QPoint(5, 2) << false << true << QPoint(2, 0);
        QTest::newRow("single match found again")
            << QStringList{"x", "the key", "y"} << QPoint(4, 1) << QPoint(7, 1) << false << true << QPoint(4, 1);
        QTest::newRow("previous from index 0 goes to the previous line")
            << QStringList{"key key", "key"} << QPoint(0, 1) << QPoint(3, 1) << true << true << QPoint(4, 0);
        QTest::newRow("previous wraps to the end")
            << QStringList{"key", "b", "key c"} << QPoint(0, 0) << QPoint(3, 0) << true << true << QPoint(0, 2);
        QTest::newRow("no lines") << QStringList{} << QPoint(0, 0) << QPoint(0, 0) << false << false << QPoint();
        QTest::newRow("no match empties the selection")
            << QStringList{"a", "b"} << QPoint(0, 0) << QPoint(1, 0) << false << false << QPoint();
    }

    void findFrom()
    {
        QFETCH(QStringList, lines);
        QFETCH(QPoint, selectionStart);
        QFETCH(QPoint, selectionEnd);
        QFETCH(bool, backwards);
        QFETCH(bool, found);
        QFETCH(QPoint, match);
        CountingLog log;
        if (!lines.isEmpty())
            log.appendText(lines.join(QLatin1Char('\n')));
        log.setSelection(selectionStart, selectionEnd);
        log.setFindPattern(QRegularExpression(QStringLiteral("key")), false);
        if (backwards)
            log.findPrev();
        else
            log.findNext();
        QCOMPARE(log.hasSelection(), found);
        if (found) {
            QCOMPARE(log.selectionStart(), match);
            QCOMPARE(log.selectionEnd(), match + QPoint(3, 0));
        }
        if (lines.isEmpty())
            QVERIFY(!log.findFrom(QPoint(), QRegularExpression(QStringLiteral("key")), false, false));
    }

    void findSkipsHiddenLines()
    {
        CountingLog log;
        log.appendText("key one\nother\nkey two");
        log.setFilterText(QStringLiteral("two"));
        QVERIFY(log.findText(QStringLiteral("key"), 0));
        QCOMPARE(log.selectionStart(), QPoint(0, 2));
    }

    // Hidden lines add neither text nor a line break. From (2, 0) to (2, 2) the result is "e
    // keep", one break and "ke". A start within a hidden line moves to the beginning of the next
    // visible one: the index 2 of (2, 1) is not applied to "keep two".
    void textBetween_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("same line") << QPoint(1, 0) << QPoint(3, 0) << "ne";
        QTest::newRow("hidden middle line left out") << QPoint(2, 0) << QPoint(2, 2) << "e keep\nke";
        QTest::newRow("ending at index 0 ends with a line feed") << QPoint(0, 0) << QPoint(0, 2) << "one keep\n";
        QTest::newRow("from a hidden line") << QPoint(2, 1) << QPoint(4, 2) << "keep";
        QTest::newRow("hidden line alone") << QPoint(0, 1) << QPoint(3, 1) << "";
        QTest::newRow("only hidden lines to the end") << QPoint(0, 3) << QPoint(2, 3) << "";
    }

    void textBetween()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, text);
        CountingLog log;
        log.appendText("one keep\nsecret\nkeep two\nsecret too");
        log.setFilterText(QStringLiteral("keep"));
        QCOMPARE(log.hiddenLineCount(), 2);
        QCOMPARE(log.textBetween(from, to), text);
    }

    // A line is shown when it holds one of the words, in any case, so "ALPHA beta" keeps two
    // lines. Quotes join words to a phrase: as single words, hello and world would keep two lines,
    // and the phrase keeps one. Matching works on the text without its escape sequences.
    void filterWords()
    {
        CountingLog log;
        log.appendText("Alpha\nbeta\n" + csi("31") + "gamma\nhello world\nhello");
        log.setFilterText(QStringLiteral("ALPHA beta"));
        QCOMPARE(log.visibleLineCount(), 2);
        log.setFilterText(QStringLiteral("\"hello world\""));
        QCOMPARE(log.visibleLineCount(), 1);
        log.setFilterText(QStringLiteral("31")); // only inside an escape sequence
        QCOMPARE(log.visibleLineCount(), 0);
        QCOMPARE(log.emptyMessage(), QStringLiteral("No results"));
        // With no visible row there is no line to return, and the result is the line count, 5
        // here. That is one past the last index, so a caller must check it before using it to get
        // a line.
        QCOMPARE(log.lineForRow(0), log.lineCount()); // extrapolated past the end
        log.setFilterText(QString());
        QCOMPARE(log.visibleLineCount(), 5);
        QVERIFY(log.emptyMessage().isEmpty());
        log.clear();
        log.setFilterText(QStringLiteral("x"));
        QCOMPARE(log.emptyMessage(), QStringLiteral("No results"));
    }

    // Trimming from four lines to two takes one hidden and one visible line away. The hidden count
    // has to go down from 2 to 1 with it, or the number of visible lines, and the scroll range
    // with it, would come out too small.
    void trimmingHiddenLinesKeepsTheCount()
    {
        CountingLog log;
        log.appendText("drop\nkeep\ndrop\nkeep");
        log.setFilterText(QStringLiteral("keep"));
        log.setMaximumLines(2);
        QCOMPARE(log.hiddenLineCount(), 1);
        QCOMPARE(log.visibleLineCount(), 1);
    }

    void busyCursorPhases()
    {
        CountingLog log;
        log.setCursorStyle(TextLogWidget::BusyCursor);
        QVERIFY(log.cursorBlinkTimer()->isActive());
        QCOMPARE(log.cursorBlinkTimer()->interval(), 1000);
        QList<int> phases;
        for (int tick = 0; tick < 8; ++tick) {
            // Calling the tick directly lets the test run through eight steps without waiting
            // eight seconds.
            log.blinkCursor(); // the timer's tick, driven by the test
            phases.append(log.cursorPhase());
        }
        // No dots for three seconds, then none, one, two and three.
        QCOMPARE(phases, (QList<int>{-1, 0, 1, 2, 3, 0, 1, 2}));
        log.setCursorStyle(TextLogWidget::BusyCursor); // again: no restart
        QCOMPARE(log.cursorPhase(), 2);
        log.setCursorStyle(TextLogWidget::NoCursor);
        QVERIFY(!log.cursorBlinkTimer()->isActive());
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this source file,
// and its meta-object code needs to see that definition.
TESSARY_GUI_TEST_MAIN(TextLogModelTest)
#include "tst_textlogmodel.moc"

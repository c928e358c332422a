// The text log as the user sees it, offscreen with DejaVu Sans Mono: pixels
// of painted cells, mouse drags, Ctrl+click on links, the clipboard, the
// scroll limits, the wheel, following the output, the filter's badge and
// the find bars.

#include "framework/guibuilder/actions.h"
#include "project/jobqueue.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/textlog/textlogwidget.h"
#include "widgets/textlog/textlogwidgetfinddialog.h"
#include "widgets/textlog/textlogwidgetscrollbar.h"

#include "tests/guitest.h"
#include "tests/widgets/textlogtest.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>
#include <utility>

using textlogtest::SchemeHost;

namespace {

const QString esc = QStringLiteral("\x1b");
// Fixed colours for background and text keep the pixel checks independent of the platform's
// palette. They are pure white and black, well apart from the colours that the rows expect from
// sequences.
const QColor base(255, 255, 255);
const QColor ink(0, 0, 0);
const QChar block(0x2588); // a full block shows the pen's colour in the whole cell

// A log with a fixed palette and font; `selectionShown` draws the selection
// without the focus, `invalidSelection` asks for the inverted selection.
class TestLog : public TextLogWidget
{
public:
    // Sets everything the painting depends on: colours, a font of known cell width, and no cursor,
    // which could otherwise cover a cell whose pixel is being checked.
    TestLog() : TextLogWidget(nullptr, "log")
    {
        QPalette colours = palette();
        colours.setColor(QPalette::Base, base);
        colours.setColor(QPalette::Text, ink);
        colours.setColor(QPalette::Window, base);
        setPalette(colours);
        setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        setCursorStyle(NoCursor);
    }
    QColor selectionColor() const override { return invalidSelection ? QColor() : TextLogWidget::selectionColor(); }
    bool showsSelection() const override { return selectionShown || TextLogWidget::showsSelection(); }
    // Records the text instead of handling it, so a test can see whether a paste came through and
    // how often. The parameter has the same name as the member, so this-> is needed to reach the
    // list.
    void pasteText(const QString &pasted) override { this->pasted.append(pasted); }

    bool invalidSelection = false;
    bool selectionShown = false;
    QStringList pasted;
};

// Sizes the log to `rows` whole rows and `columns` whole columns. Qt holds
// back the resize events of a hidden widget until it is shown: a hidden log
// gets them here, as it would at its first show.
void sizeTo(TestLog &log, int rows, int columns)
{
    // The horizontal scroll bar takes its height from the widget, so it is added to the rows;
    // without it the log would show fewer than the rows asked for.
    const int height = rows * log.lineHeight() + log.horizontalScrollBar()->height();
    // The width is found by trying one pixel after the other until the log itself reports the
    // wanted number of columns. This takes in the gutter, the vertical scroll bar and a character
    // width that need not be a whole number, without repeating the log's own arithmetic here.
    for (int width = 20; width < 4000; ++width) {
        const QSize old = log.size();
        log.resize(width, height);
        if (!log.isVisible()) {
            QResizeEvent event(log.size(), old);
            // sendEvent() delivers the event before it returns, so visibleColumns() already counts
            // with the new width in the check that follows. A posted event would be handled too
            // late for the loop.
            QApplication::sendEvent(&log, &event);
        }
        if (log.visibleColumns() == columns)
            break;
    }
}

// Returns false when the window is not exposed in time; callers wrap it in QVERIFY, which ends the
// test there instead of checking pixels that were not drawn. Handling events and the short wait
// give the first paint, and what it sets off, time to finish.
bool showAndPaint(TestLog &log)
{
    log.show();
    if (!QTest::qWaitForWindowExposed(&log))
        return false;
    QCoreApplication::processEvents();
    QTest::qWait(10);
    return true;
}

// The centre of a cell (display column, display row from the top).
QPoint cellCentre(const TestLog &log, int column, int row)
{
    const QRect contents = log.contentsRect();
    // The column is multiplied as a fraction and cut to whole pixels only at the end. With cells
    // of 8.4 pixels, column 10 is at 10.5 * 8.4 = 88.2, so 88; rounding the cell width first would
    // drift further off with each column.
    return QPoint(contents.left() + log.gutterWidth() + int((column + 0.5) * log.characterWidth()),
                  contents.top() + row * log.lineHeight() + log.lineHeight() / 2);
}

QImage grabbed(TestLog &log)
{
    return log.grab().toImage();
}

// The texts are joined without a line feed at the end, so the log gets exactly `count` lines and
// no empty one after them. The scroll numbers in the tests build on this: 100 lines in 10 rows
// give a last top line of 90.
void lines(TextLogWidget &log, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QStringLiteral("line %1").arg(i));
    log.appendText(texts.join(QLatin1Char('\n')));
}

} // namespace

// A test usually sizes the log to whole rows and columns, fills it, shows it and then sends events
// or reads pixels. The helpers above turn a cell into widget coordinates, so expected values can
// be written as columns and rows. Where a SchemeHost is used it is declared before the log, so it
// is destroyed after it.
class TextLogWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QFont silently falls back to another family when the named one is missing; QFontInfo
        // tells which one is really used. A failure in initTestCase() stops the run here, with a
        // message, rather than in many pixel and column checks further on.
        QVERIFY2(QFontInfo(QFont(QStringLiteral("DejaVu Sans Mono"))).family() == QLatin1String("DejaVu Sans Mono"),
                 "the tests draw with DejaVu Sans Mono (Debian fonts-dejavu-core)");
    }

    // Each row names one cell whose centre pixel is compared. Most rows put a full block there,
    // which shows the foreground colour. The RGB background row uses a blank instead, so that
    // nothing covers the background.
    void paintedCells_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("31;1 is bright red") << esc + "[31;1m" + block << 0 << QColor(255, 40, 40);
        QTest::newRow("1;31 is bright red") << esc + "[1;31m" + block << 0 << QColor(255, 40, 40);
        QTest::newRow("31 is red") << esc + "[31m" + block << 0 << QColor(160, 0, 0);
        QTest::newRow("0 returns to the palette") << esc + "[31m" + esc + "[0m" + block << 0 << ink;
        QTest::newRow("RGB foreground") << esc + "[38;2;10;20;30m" + block << 0 << QColor(10, 20, 30);
        QTest::newRow("RGB background") << esc + "[48;2;1;2;3m " << 0 << QColor(1, 2, 3);
        QTest::newRow("tab at column 3 moves to column 8") << QStringLiteral("abc\t") + block << 8 << ink;
        // The tab starts at column 3 and ends before column 8. Column 6 is within it and must show
        // plain background, while the block in the row above is drawn at column 8.
        QTest::newRow("tab cells are blank") << QStringLiteral("abc\t") + block << 6 << base;
        QTest::newRow("ESC[2K left in a line takes no column") << "a" + esc + "[2" + block << 2 << base;
        QTest::newRow("non-m sequence not drawn") << esc + "[5K" + block << 0 << ink;
    }

    void paintedCells()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QColor, colour);
        SchemeHost host;
        TestLog log;
        sizeTo(log, 5, 30);
        log.appendText(line);
        QVERIFY(showAndPaint(log));
        // The comparison allows a tolerance of 12, so small differences in rendering do not count.
        // The nearest pair in the table, red at 160 and bright red at 255, is still far enough
        // apart to be told from each other.
        GUITEST_VERIFY_COLOR(grabbed(log), cellCentre(log, column, 0), colour, 12);
    }

    // "a   b" has blanks in columns 1 to 3, so the centre of column 2 shows only the background,
    // without a glyph in the way. The selection ends before column 4, and column 6 is behind both
    // the selection and the text, where the base colour must be unchanged.
    void invertedSelection()
    {
        SchemeHost host;
        TestLog log;
        log.invalidSelection = true;
        log.selectionShown = true;
        sizeTo(log, 5, 30);
        log.appendText(QStringLiteral("a   b"));
        log.setSelection(QPoint(0, 0), QPoint(4, 0));
        QVERIFY(showAndPaint(log));
        const QImage image = grabbed(log);
        GUITEST_VERIFY_COLOR(image, cellCentre(log, 2, 0), QColor(0, 0, 0), 12); // inverted white
        GUITEST_VERIFY_COLOR(image, cellCentre(log, 6, 0), base, 12);           // after the selection
    }

    void drags_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("selectionStart");
        QTest::addColumn<QPoint>("selectionEnd");
        // Cells (column, row) of "alpha beta gamma" / "delta epsilon".
        QTest::newRow("characters") << 1 << QPoint(1, 0) << QPoint(3, 1) << QPoint(1, 0) << QPoint(3, 1);
        QTest::newRow("words after a double click") << 2 << QPoint(7, 0) << QPoint(8, 1) << QPoint(6, 0)
                                                    << QPoint(13, 1);
        QTest::newRow("words backwards") << 2 << QPoint(7, 1) << QPoint(8, 0) << QPoint(6, 0) << QPoint(13, 1);
        QTest::newRow("lines after a double click on a blank")
            << 2 << QPoint(30, 0) << QPoint(2, 1) << QPoint(0, 0) << QPoint(0, 2);
    }

    void drags()
    {
        QFETCH(int, clicks);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, selectionStart);
        QFETCH(QPoint, selectionEnd);
        SchemeHost host;
        TestLog log;
        sizeTo(log, 5, 40);
        log.appendText(QStringLiteral("alpha beta gamma\ndelta epsilon\nzeta"));
        QVERIFY(showAndPaint(log));
        // A quarter of a cell to the left of the centre puts the point in the left half of the
        // cell. Rounded to the nearest gap between characters, it gives the cell's own column and
        // not the next one.
        const QPoint pressAt = cellCentre(log, from.x(), from.y()) - QPoint(int(log.characterWidth() / 4), 0);
        QTest::mousePress(&log, Qt::LeftButton, {}, pressAt);
        // A double click arrives as press, release and then a double-click event in place of the
        // second press. That last event is built by hand and sent directly, so the test does not
        // depend on the system's double-click time.
        if (clicks == 2) {
            QTest::mouseRelease(&log, Qt::LeftButton, {}, pressAt);
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, pressAt, log.mapToGlobal(pressAt), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&log, &doubleClick);
        }
        QVERIFY(log.isDragging());
        QTest::mouseMove(&log, cellCentre(log, to.x(), to.y()) - QPoint(int(log.characterWidth() / 4), 0));
        // The two ends are sorted before they are compared, because a drag backwards can leave the
        // start of the selection behind its end.
        QTRY_COMPARE(textlogline::earlier(log.selectionStart(), log.selectionEnd()), selectionStart);
        QTRY_COMPARE(textlogline::later(log.selectionStart(), log.selectionEnd()), selectionEnd);
        QTest::mouseRelease(&log, Qt::LeftButton, {}, cellCentre(log, to.x(), to.y()));
        QVERIFY(!log.isDragging());
    }

    void dragBelowTheViewScrollsEachTick()
    {
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        lines(log, 100);
        log.setTopLine(0);
        QVERIFY(showAndPaint(log));
        // The top line is set again because the first paint follows the output to the end of the
        // log. Without this the drag would start at the bottom, with nothing left to scroll to.
        log.setTopLine(0);
        QTest::mousePress(&log, Qt::LeftButton, {}, cellCentre(log, 1, 0));
        // Two rows below the last visible one.
        QTest::mouseMove(&log, cellCentre(log, 1, 11));
        // Each tick moves by the rows the mouse is below the view; under load
        // two ticks may pass between the checks, so the first is not pinned.
        QTRY_VERIFY(log.topLine() >= 2);
        // The mouse is at row 11 and the last visible row is 9, so a tick moves by two rows.
        // Starting from 0 the top line stays even, however many ticks have passed.
        QCOMPARE(log.topLine() % 2, 0);
        // The mouse stays below: every tick moves on.
        QTRY_VERIFY(log.topLine() >= 6);
        QTest::mouseRelease(&log, Qt::LeftButton, {}, cellCentre(log, 1, 11));
        const int stopped = log.topLine();
        // Long enough for further ticks to show themselves: if the timer still ran after the
        // release, the top line would have moved on.
        QTest::qWait(150);
        QCOMPARE(log.topLine(), stopped);
        // The selection follows the scrolling and ends on the last visible row, not on the row
        // below the view where the mouse is. With 10 visible rows that is the top line plus 9.
        QCOMPARE(log.rowForLine(log.selectionEnd().y()), log.topLine() + log.visibleLines() - 1);
    }

    // The link covers columns 5 to 28, between the parentheses, so column 10 is on it, and column
    // 33 is within "here". The opened address must come without the closing parenthesis.
    void ctrlClickOnLinks()
    {
        SchemeHost host;
        TestLog log;
        log.setHighlightLinks(true);
        sizeTo(log, 5, 60);
        log.appendText(QStringLiteral("see (http://example.org/a?b=1) here"));
        QVERIFY(showAndPaint(log));
        QTest::mouseClick(&log, Qt::LeftButton, Qt::ControlModifier, cellCentre(log, 10, 0));
        QCOMPARE(host.openedLinks, QStringList{QStringLiteral("http://example.org/a?b=1")});
        QVERIFY(log.toolTipAt(log.line(0), 10).contains(QStringLiteral("http://example.org/a?b=1")));
        // With Shift too the click selects.
        QTest::mousePress(&log, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, cellCentre(log, 10, 0));
        QCOMPARE(host.openedLinks.size(), 1);
        QVERIFY(log.isDragging());
        QTest::mouseRelease(&log, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, cellCentre(log, 10, 0));
        // A Ctrl+click that misses a link selects the word.
        QTest::mouseClick(&log, Qt::LeftButton, Qt::ControlModifier, cellCentre(log, 33, 0));
        QCOMPARE(host.openedLinks.size(), 1);
        QCOMPARE(log.selectedText(), QStringLiteral("here"));
        // Without link highlighting nothing is followed.
        log.setHighlightLinks(false);
        QTest::mouseClick(&log, Qt::LeftButton, Qt::ControlModifier, cellCentre(log, 10, 0));
        QCOMPARE(host.openedLinks.size(), 1);
    }

    // The base items: the IDE's own commands where the window's command table
    // has them (they carry their own texts), the log's own actions otherwise;
    // Copy Link only over a link.
    void contextMenuItems_data()
    {
        QTest::addColumn<bool>("commandTable");
        QTest::addColumn<int>("pressColumn");
        QTest::addColumn<QStringList>("texts");
        // The empty text stands for the separator, whose action has no text. The comparison
        // therefore covers the order and the place of the separator as well as the items.
        const QStringList own{"&Copy", "&Paste", "Clea&r", "", "Select &All"};
        const QStringList ownOverLink{"&Copy", "Copy &Link", "&Paste", "Clea&r", "", "Select &All"};
        const QStringList ide{"IDE Copy", "IDE Paste", "Clea&r", "", "IDE Select All"};
        const QStringList ideOverLink{"IDE Copy", "IDE Copy Link", "IDE Paste", "Clea&r", "", "IDE Select All"};
        QTest::newRow("own actions") << false << 33 << own;
        QTest::newRow("own actions over a link") << false << 10 << ownOverLink;
        QTest::newRow("IDE commands") << true << 33 << ide;
        QTest::newRow("IDE commands over a link") << true << 10 << ideOverLink;
    }

    void contextMenuItems()
    {
        QFETCH(bool, commandTable);
        QFETCH(int, pressColumn);
        QFETCH(QStringList, texts);
        SchemeHost host;
        QWidget owner;
        // The table exists only in the rows that ask for it; in the others the pointer stays null
        // and the log finds no commands to take over. It is declared after `owner` and so is
        // destroyed before it.
        std::unique_ptr<Actions> table;
        if (commandTable) {
            table = std::make_unique<Actions>(&owner);
            // The texts differ from the log's own on purpose, so the list of shown texts tells
            // which kind of action was taken. Clear is not among them and appears with the log's
            // own text in all rows.
            const std::pair<const char *, const char *> given[] = {{"EditCopy", "IDE Copy"},
                                                                   {"EditCopyLink", "IDE Copy Link"},
                                                                   {"EditPaste", "IDE Paste"},
                                                                   {"EditSelectAll", "IDE Select All"}};
            for (const auto &[name, text] : given)
                table->findCommand(QLatin1String(name))->setText(QLatin1String(text));
        }
        TestLog log;
        log.setHighlightLinks(true);
        sizeTo(log, 5, 60);
        log.appendText(QStringLiteral("see (http://example.org/a?b=1) here"));
        QVERIFY(showAndPaint(log));
        // addContextMenuItems() is given only the menu, not a position. The press before it tells
        // the log which cell the menu is for, and so whether Copy Link belongs in it.
        QTest::mousePress(&log, Qt::RightButton, Qt::NoModifier, cellCentre(log, pressColumn, 0));
        QMenu menu;
        log.addContextMenuItems(&menu);
        QStringList shown;
        for (QAction *item : menu.actions())
            shown.append(item->text());
        QCOMPARE(shown, texts);
        // Compares the action itself and not just its text: the menu must hold the command from
        // the table, so that its state and connections apply, and not a copy of it.
        if (commandTable)
            QCOMPARE(menu.actions().constFirst(), table->findCommand(QStringLiteral("EditCopy")));
    }

    // A command chosen in the log's context menu reaches the log even while
    // another widget has the focus.
    void contextMenuCommandsActOnTheLog()
    {
        SchemeHost host;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(QStringLiteral("other text"));
        // Created without a parent; adding it to the layout makes it a child of `window`, which
        // deletes it. The same holds for the line edit.
        auto *log = new TestLog;
        layout->addWidget(other);
        layout->addWidget(log);
        Actions table(&window);
        QAction *copy = table.findCommand(QStringLiteral("EditCopy"));
        copy->setText(QStringLiteral("&Copy"));
        // The leading 1 is what Qt's SLOT() macro puts before a signature to mark it as a slot, so
        // the string means SLOT(copy()).
        ProxyAction proxy(&window, "1copy()");
        connect(copy, &QAction::triggered, &proxy, &ProxyAction::activated);
        log->appendText(QStringLiteral("logged text"));
        log->selectAll();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The line edit has both the focus and a selection. If the command went to the focused
        // widget, the clipboard would hold "other text", and the check below would tell the two
        // apart.
        other->setFocus();
        other->selectAll();
        // An empty clipboard makes sure that the text found later was put there by this command.
        QApplication::clipboard()->clear();
        // Set up before the event is sent, so that it runs while the menu is open and can find it
        // as the active popup. It triggers the first item, Copy, and closes the menu so that the
        // test can go on. Without a menu it does nothing, and the clipboard check then fails.
        QTimer::singleShot(0, log, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menu->actions().constFirst()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), log->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(log, &event);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("logged text"));
        // The log may be the target only while its menu is in use. A target that stayed set would
        // send later commands to the log instead of the focused widget.
        QCOMPARE(ProxyAction::target(), nullptr);
    }

    // The filter "e" matches "one" and "three" but not "two", so the whole selection is copied
    // without its middle line and without an empty line in its place.
    void copying_data()
    {
        QTest::addColumn<bool>("keepEscapes");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("copied");
        QTest::newRow("with escapes") << true << QString() << "one\n" + esc + "[31mtwo\nthree";
        QTest::newRow("without escapes") << false << QString() << "one\ntwo\nthree";
        QTest::newRow("over a hidden line") << false << "e" << "one\nthree";
    }

    void copying()
    {
        QFETCH(bool, keepEscapes);
        QFETCH(QString, filter);
        QFETCH(QString, copied);
        SchemeHost host;
        TestLog log;
        log.appendText("one\n" + esc + "[31mtwo\nthree");
        log.setKeepEscapesOnCopy(keepEscapes);
        log.setFilterText(filter);
        log.selectAll();
        log.copy();
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // Pasting is off in a new log, so the first call must leave the list empty although the
    // clipboard holds text. After it is allowed, exactly one entry is expected: the refused paste
    // must not be made up for later.
    void pasteIsGated()
    {
        SchemeHost host;
        TestLog log;
        QApplication::clipboard()->setText(QStringLiteral("typed"));
        log.paste();
        QVERIFY(log.pasted.isEmpty());
        log.setCanPaste(true);
        log.paste();
        QCOMPARE(log.pasted, QStringList{QStringLiteral("typed")});
    }

    void scrollLimits()
    {
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        lines(log, 100);
        QCOMPARE(log.visibleLines(), 10);
        // The spy is created after the log is filled, so it counts only the two calls that follow.
        // Each of them ends at a limit and reports the position reached, not the one asked for.
        QSignalSpy moving(&log, &TextLogWidget::contentsMoving);
        log.setTopLine(200);
        QCOMPARE(log.topLine(), 90);
        QVERIFY(log.atBottom());
        QCOMPARE(log.verticalScrollBar()->value(), 90);
        log.setTopLine(-5);
        QCOMPARE(log.topLine(), 0);
        QVERIFY(!log.atBottom());
        QCOMPARE(moving.size(), 2);
        QCOMPARE(moving.last(), (QList<QVariant>{0, 0}));
        // columnCount 50: a line of 49 characters.
        log.clear();
        log.appendText(QString(49, QLatin1Char('x')));
        QCOMPARE(log.columnCount(), 50);
        log.setLeftColumn(100);
        // The limit comes from 50 columns with 40 of them visible: 50 - 40 + 1 = 11. The column
        // count is itself one more than the 49 characters of the line.
        QCOMPARE(log.leftColumn(), 11);
        log.setLeftColumn(5);
        QCOMPARE(log.leftColumn(), 5);
        // The scroll bar's own moves come back through its slot, once.
        moving.clear();
        // The log holds a single line now, so the bar already stands at 0. Setting the same value
        // again sends no valueChanged, and the log must not report a move.
        log.verticalScrollBar()->setValue(0);
        QVERIFY(moving.isEmpty());
    }

    // The log is the job queue's text sink: each output line becomes a line.
    void jobQueueWritesIntoTheLog()
    {
        QTemporaryDir dir;
        TextLogWidget log;
        JobQueue queue(nullptr, &log, false);
        // The spy is connected before the queue starts, so the end of the jobs cannot pass
        // unnoticed however short they are.
        QSignalSpy done(&queue, &JobQueue::allJobsDone);
        queue.addJob(Job(QStringLiteral("Listing"), dir.path(),
                         {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("printf 'a\\033[31mb\\nc\\n'")}));
        queue.start();
        QVERIFY(done.wait(10000));
        QCOMPARE(log.lineText(0), QStringLiteral("Listing"));
        QCOMPARE(log.lineText(1), QStringLiteral("a\x1b[31mb"));
        QCOMPARE(log.lineText(2), QStringLiteral("c"));
    }

    void trimmingWhileScrolledUpKeepsTheView()
    {
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        log.setMaximumLines(50);
        lines(log, 50);
        log.setTopLine(20);
        QVERIFY(!log.atBottom());
        QSignalSpy moving(&log, &TextLogWidget::contentsMoving);
        log.appendText(QStringLiteral("\na\nb\nc\nd\ne"));
        // Five lines left the top: the view moves up with its text.
        QCOMPARE(log.topLine(), 15);
        QCOMPARE(log.lineText(15), QStringLiteral("line 20"));
        // The shift has to be reported once, not once for each of the five removed lines.
        QCOMPARE(moving.size(), 1);
        QCOMPARE(log.verticalScrollBar()->value(), 15);
    }

    void wheel_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("control");
        QTest::addColumn<int>("top");
        QTest::newRow("a notch up is 4 rows") << 120 << false << 46;
        QTest::newRow("a notch down") << -120 << false << 54;
        QTest::newRow("Ctrl: one page up") << 120 << true << 40;
        QTest::newRow("Ctrl: one page down") << -120 << true << 60;
    }

    void wheel()
    {
        QFETCH(int, delta);
        QFETCH(bool, control);
        QFETCH(int, top);
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        lines(log, 100);
        log.setTopLine(50);
        const QPoint at = cellCentre(log, 1, 1);
        // The pixel delta is left empty and only the angle delta is set, as for a plain wheel.
        // There is no scroll phase, which a touchpad would send.
        QWheelEvent event(at, log.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          control ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&log, &event);
        // An event that is not accepted is passed on to the parent, which would then scroll as
        // well.
        QVERIFY(event.isAccepted());
        QCOMPARE(log.topLine(), top);
    }

    void followsTheOutputOnlyAtTheBottom()
    {
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        // The log has to be shown and painted first, because before its first paint it does not
        // move to new output.
        QVERIFY(showAndPaint(log));
        lines(log, 100);
        QCOMPARE(log.topLine(), 90);
        log.appendText(QStringLiteral("\nmore\nmore"));
        QCOMPARE(log.topLine(), 92);
        log.setTopLine(30);
        log.appendText(QStringLiteral("\nmore"));
        QCOMPARE(log.topLine(), 30);
        // 1000 is beyond the end and becomes the last possible top line, 103 - 10 = 93. That
        // counts as being at the bottom, so the next line moves the view on to 94.
        log.setTopLine(1000); // back at the bottom: following again
        log.appendText(QStringLiteral("\nmore"));
        QCOMPARE(log.topLine(), log.lineCount() - 10);
    }

    void ensureVisibleWaitsForTheFirstPaint()
    {
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        lines(log, 100);
        log.ensureVisible(QPoint(0, 80), 1);
        QCOMPARE(log.topLine(), 0);
        QVERIFY(showAndPaint(log));
        // The first paint follows the output to the cursor at the end.
        QCOMPARE(log.topLine(), 90);
        log.ensureVisible(QPoint(0, 20), 1);
        QCOMPARE(log.topLine(), 20);
    }

    void filterShowsTheBadge()
    {
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        log.setFilterVisible(true);
        QVERIFY(log.filterBox());
        log.appendText("error: one\nwarning: two\n" + esc + "[31mnote three\nplain \"quoted phrase\"");
        QVERIFY(showAndPaint(log));
        log.setFilterText(QStringLiteral("ERROR note"));
        QCOMPARE(log.visibleLineCount(), 2);
        log.setFilterText(QStringLiteral("\"quoted phrase\""));
        QCOMPARE(log.visibleLineCount(), 1);
        // 31 occurs only inside a colour sequence and therefore matches no line. The empty result
        // is what brings up the badge.
        log.setFilterText(QStringLiteral("31"));
        QCOMPARE(log.visibleLineCount(), 0);
        const QRect contents = log.contentsRect();
        const int plateHeight = QFontMetrics(log.font()).height() + 1 + 20;
        // The point is four pixels below the upper edge of a plate of this height centred in the
        // contents. With a font height of 16 the plate is 37 high, and the point is 18 - 4 = 14
        // pixels above the centre. The expected height has to follow the one the log draws with.
        const QPoint insidePlate(contents.center().x(), contents.center().y() - plateHeight / 2 + 4);
        QCoreApplication::processEvents();
        const QImage badge = grabbed(log);
        QVERIFY2(!guitest::colorsNear(badge.pixelColor(insidePlate), base, 6), "the badge plate is painted");
        log.setFilterText(QString());
        QCoreApplication::processEvents();
        // The same point is checked again without a filter, which shows that the colour seen
        // before came from the badge and that it is cleared away.
        GUITEST_VERIFY_COLOR(grabbed(log), insidePlate, base, 6);
    }

    void findBars()
    {
        SchemeHost host;
        TestLog log;
        sizeTo(log, 10, 40);
        log.appendText(QStringLiteral("a key\nb\nkey c"));
        QVERIFY(showAndPaint(log));
        QVERIFY(log.findText(QStringLiteral("key"), 0));
        QCOMPARE(log.selectionStart(), QPoint(2, 0));
        log.findNext();
        QCOMPARE(log.selectionStart(), QPoint(0, 2));
        log.findNext(); // wraps
        QCOMPARE(log.selectionStart(), QPoint(2, 0));
        log.setSelection(QPoint(0, 2), QPoint(3, 2));
        log.findPrev(); // from index 0: the previous line
        QCOMPARE(log.selectionStart(), QPoint(2, 0));

        log.find();
        TextLogWidgetFindIncrementalDialog *first = log.findDialog();
        QVERIFY(first);
        // A new bar starts with the text of the last search, so the search can go on without
        // typing it again.
        QCOMPARE(first->findEdit()->text(), QStringLiteral("key"));
        log.find();
        TextLogWidgetFindIncrementalDialog *second = log.findDialog();
        // A second find() opens another bar beside the first, and findDialog() gives the newer
        // one.
        QVERIFY(second && second != first);
        delete first;
        // findDialog() is null once a bar is deleted, even though the second one still exists.
        // That one must go on working through its own pointer, as the search for "c" below shows,
        // so a caller has to check findDialog() before using it.
        QCOMPARE(log.findDialog(), nullptr);
        second->setFindText(QStringLiteral("c"));
        second->textChanged();
        QCOMPARE(log.selectedText(), QStringLiteral("c"));
        delete second;
        QCOMPARE(log.findDialog(), nullptr);
    }

    // Five lines have four gaps between them, so a length of 100 gives 100 / 4 = 25 for each. Two
    // lines have one gap and get the full length. One line would give a divisor of zero and none a
    // negative one; both are expected to give the full length as well.
    void markerScaleNeverDividesByZero_data()
    {
        QTest::addColumn<int>("unhidden");
        QTest::addColumn<double>("scale");
        QTest::newRow("none") << 0 << 100.0;
        QTest::newRow("one") << 1 << 100.0;
        QTest::newRow("two") << 2 << 100.0;
        QTest::newRow("five") << 5 << 25.0;
    }

    void markerScaleNeverDividesByZero()
    {
        QFETCH(int, unhidden);
        QFETCH(double, scale);
        QCOMPARE(TextLogWidgetVerticalScrollBar::markerScale(100, unhidden), scale);
    }
};

TESSARY_GUI_TEST_MAIN(TextLogWidgetTest)
#include "tst_textlogwidget.moc"

// The aligned difference display: the rows each view shows for a pair of
// lists, the rows a change occupies, the status texts, scrolling and
// selecting linked across the views, and the difference and merge dialogs.

#include "editor/companions/diffdialog.h"
#include "editor/companions/diffdisplaywidget.h"
#include "support/cancellation.h"
#include "support/linediff.h"

#include "tests/guitest.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <numeric>

namespace {

const QString esc = QStringLiteral("\x1b");

// A plain row: the line number in four columns and the text.
QString plain(int line, const QString &text)
{
    return QString::asprintf("% *d ", 4, line) + text;
}

// A row wholly in an SGR colour.
QString coloured(int line, int sgr, const QString &text)
{
    // The colour starts after the number and its space, so the number itself stays uncoloured; the
    // reset comes after the text.
    return QString::asprintf("% *d \x1b[%dm", 4, line, sgr) + text + esc + "[0m";
}

// Colours a part of a row. It is joined to plain text, as in "on" + mark(34, "e"), where just the
// last letter differs.
QString mark(int sgr, const QString &text)
{
    return esc + QStringLiteral("[%1m").arg(sgr) + text + esc + "[0m";
}

// The rows a view shows: its lines without the empty line after the last
// row's line break.
QStringList rows(const TextLogWidget &view)
{
    QStringList texts;
    for (int i = 0; i < view.lineCount(); ++i)
        texts.append(view.lineText(i));
    // One empty line is dropped, not all of them: filler rows at the end of a side are empty too
    // and must stay, as on the right of "deletion at the end".
    if (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

// Counting starts at 1, so the text with number n is at index n - 1.
QStringList numbered(const QString &prefix, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(prefix + QString::number(i));
    return lines;
}

// The located rows as "first-end", empty when nothing is selected.
QString locatedRows(const TextLogWidget &view)
{
    if (!view.hasSelection())
        return QString();
    // Rows count from 0 and the end is exclusive, because the selection ends on the row after the
    // last located one: "1-2" is row 1 alone.
    return QStringLiteral("%1-%2").arg(view.selectionStart().y()).arg(view.selectionEnd().y());
}

// Two lists of one-letter lines over four letters, drawn at random: a
// comparison of 30,000 lines each takes a second or more.
std::pair<QStringList, QStringList> unrelatedLines(int count)
{
    // The fixed seed gives the same two lists on each run, so the number of differences does not
    // vary between runs. Both lists draw in turn from the one generator, which keeps them
    // unrelated.
    QRandomGenerator random(209);
    QStringList left, right;
    for (int i = 0; i < count; ++i) {
        left.append(QString(QChar(u'a' + int(random.bounded(4)))));
        right.append(QString(QChar(u'a' + int(random.bounded(4)))));
    }
    return {left, right};
}

QStringList middleLines(const DiffDisplayWidget &display)
{
    return rows(*display.middleView());
}

} // namespace

// Small pairs are compared inside setLines() and can be checked at once; large ones finish later,
// so their tests wait on isComparing(). The first change is located from the event loop in either
// case, which is why checks of the located rows use QTRY macros the first time.
class DiffDisplayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsAndLocatedChange_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<int>("fromRow"); // rows before it are not compared
        QTest::addColumn<QStringList>("leftRows");
        QTest::addColumn<QStringList>("rightRows");
        QTest::addColumn<QString>("located");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        const QStringList ab{"a", "b"};
        QTest::newRow("equal lists") << ab << ab << 0 << QStringList{plain(1, "a"), plain(2, "b")}
                                     << QStringList{plain(1, "a"), plain(2, "b")} << QString()
                                     << "Files are identical" << QString();
        // The left view gets empty filler rows where the right has new lines, which keeps "a" on
        // row 2 of both. Nothing lies above the insertion, so the located rows are just the two
        // new ones.
        QTest::newRow("insertion at the top")
            << ab << QStringList{"x", "y", "a", "b"} << 0 << QStringList{"", "", plain(1, "a"), plain(2, "b")}
            << QStringList{coloured(1, 32, "x"), coloured(2, 32, "y"), plain(3, "a"), plain(4, "b")} << "0-2"
            << "Files have 1 difference" << "Lines inserted";
        // The new line is on row 3, but the located range starts at row 2: an insertion takes the
        // line above it into the change.
        QTest::newRow("insertion after line 3")
            << QStringList{"a", "b", "c", "d"} << QStringList{"a", "b", "c", "X", "d"} << 0
            << QStringList{plain(1, "a"), plain(2, "b"), plain(3, "c"), "", plain(4, "d")}
            << QStringList{plain(1, "a"), plain(2, "b"), plain(3, "c"), coloured(4, 32, "X"), plain(5, "d")}
            << "2-4" << "Files have 1 difference" << "Lines inserted";
        // The first two lines of each side are paired and marked by character, blue (34) on the
        // left and green (32) on the right. The three lines left over on the right are wholly red
        // (31) against fillers, so the change covers rows 1 to 5.
        QTest::newRow("2 lines changed into 5")
            << QStringList{"a", "one", "two", "z"} << QStringList{"a", "onE", "twO", "3", "4", "5", "z"} << 0
            << QStringList{plain(1, "a"), plain(2, "on" + mark(34, "e")), plain(3, "tw" + mark(34, "o")), "", "", "",
                           plain(4, "z")}
            << QStringList{plain(1, "a"), plain(2, "on" + mark(32, "E")), plain(3, "tw" + mark(32, "O")),
                           coloured(4, 31, "3"), coloured(5, 31, "4"), coloured(6, 31, "5"), plain(7, "z")}
            << "1-6" << "Files have 1 difference" << "Lines changed";
        // Unlike an insertion, a deletion does not take in the line above: the range starts at row
        // 1, the first deleted line.
        QTest::newRow("deletion at the end")
            << QStringList{"a", "b", "c"} << QStringList{"a"} << 0
            << QStringList{plain(1, "a"), coloured(2, 34, "b"), coloured(3, 34, "c")}
            << QStringList{plain(1, "a"), "", ""} << "1-3" << "Files have 1 difference" << "Lines deleted";
        QStringList changedLast = numbered("l", 1001);
        changedLast.last() = QStringLiteral("ZZ");
        QTest::newRow("line numbers above 999")
            << numbered("l", 1001) << changedLast << 998
            << QStringList{plain(999, "l999"), " 1000 l1000", " 1001 " + mark(34, "l1001")}
            << QStringList{plain(999, "l999"), " 1000 l1000", " 1001 " + mark(32, "ZZ")} << "1000-1001"
            << "Files have 1 difference" << "Lines changed";
        // In UTF-16 the two characters share their first surrogate and differ in the second.
        // Marking by single code unit would put the colour sequence inside the pair and break the
        // character.
        QTest::newRow("a changed character outside the BMP is marked whole")
            << QStringList{QStringLiteral("a\U0001F600")} << QStringList{QStringLiteral("a\U0001F601")} << 0
            << QStringList{plain(1, "a" + mark(34, QStringLiteral("\U0001F600")))}
            << QStringList{plain(1, "a" + mark(32, QStringLiteral("\U0001F601")))} << "0-1"
            << "Files have 1 difference" << "Lines changed";
        // The first change is the one located, so the range and the message belong to the deleted
        // "a"; the status counts both.
        QTest::newRow("two changes")
            << QStringList{"a", "b", "c"} << QStringList{"b", "c", "d"} << 0
            << QStringList{coloured(1, 34, "a"), plain(2, "b"), plain(3, "c"), ""}
            << QStringList{"", plain(1, "b"), plain(2, "c"), coloured(3, 32, "d")} << "0-1"
            << "Files have 2 differences" << "Lines deleted";
    }

    void rowsAndLocatedChange()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(int, fromRow);
        QFETCH(QStringList, leftRows);
        QFETCH(QStringList, rightRows);
        QFETCH(QString, located);
        QFETCH(QString, status);
        QFETCH(QString, message);
        DiffDisplayWidget display;
        // The spies are attached before setLines(), because for equal lists the note is checked
        // without running the event loop.
        QSignalSpy notes(&display, &DiffDisplayWidget::note);
        QSignalSpy messages(&display, &DiffDisplayWidget::message);
        display.setLines(left, right);
        QCOMPARE(rows(*display.leftView()).mid(fromRow), leftRows);
        QCOMPARE(rows(*display.rightView()).mid(fromRow), rightRows);
        QCOMPARE(display.statusLabel()->text(), status);
        // An empty range stands for equal lists. There is no change to wait for then, and the note
        // repeats the status text.
        if (located.isEmpty()) {
            QCOMPARE(notes.value(0).value(0).toString(), status);
        } else {
            // The left view is waited for; the right one is then compared at once, so both must be
            // located in the same step.
            QTRY_COMPARE(locatedRows(*display.leftView()), located);
            QCOMPARE(locatedRows(*display.rightView()), located);
            QCOMPARE(messages.value(0).value(0).toString(), message);
        }
    }

    // However the lists compare, each side's rows show its lines once, in
    // order, and every change's rows lie inside the views.
    void everyLineShownOnce_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QStringList alternating;
        QStringList shifted;
        for (int i = 0; i < 40000; ++i) {
            // One list repeats a, b and the other b, a, a. With two values nearly every line has
            // equal partners all over the other list, which gives the comparison many ways to
            // align them.
            alternating.append(i % 2 ? QStringLiteral("b") : QStringLiteral("a"));
            shifted.append(i % 3 ? QStringLiteral("a") : QStringLiteral("b"));
        }
        QTest::newRow("changes at both ends") << QStringList{"x", "a", "b", "y"} << QStringList{"a", "b", "z", "w"};
        QTest::newRow("empty left") << QStringList() << QStringList{"a", "b"};
        QTest::newRow("long lists of two alternating values") << alternating << shifted;
    }

    void everyLineShownOnce()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        DiffDisplayWidget display;
        display.setLines(left, right);
        // A large pair is compared off the GUI thread.
        QTRY_VERIFY_WITH_TIMEOUT(!display.isComparing(), 60000);
        const int rowCount = int(rows(*display.leftView()).size());
        // Both views must have the same number of rows, or the rows could not stand side by side
        // and scroll together.
        QCOMPARE(int(rows(*display.rightView()).size()), rowCount);
        QList<int> leftShown;
        QList<int> rightShown;
        for (int row = 0; row < rowCount; ++row) {
            // A negative line index marks a filler row, which shows no line of that side and is
            // left out.
            if (display.leftLineAt(row) >= 0)
                leftShown.append(display.leftLineAt(row));
            if (display.rightLineAt(row) >= 0)
                rightShown.append(display.rightLineAt(row));
        }
        // The expected list is 0 to size - 1. Equality with the collected indices rules out a lost
        // line, a repeated one and a wrong order in one check; for the empty left side both lists
        // are empty.
        QList<int> leftAll(left.size());
        std::iota(leftAll.begin(), leftAll.end(), 0);
        QList<int> rightAll(right.size());
        std::iota(rightAll.begin(), rightAll.end(), 0);
        QVERIFY(leftShown == leftAll);
        QVERIFY(rightShown == rightAll);
        for (const DiffDisplayWidget::RowRange &range : display.differences())
            QVERIFY(range.firstRow >= 0 && range.firstRow < range.endRow && range.endRow <= rowCount);
    }

    void steppingPastTheEnds_data()
    {
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<QStringList>("notes");
        // The first note comes from setLines() itself, the other two from the steps that follow.
        QTest::newRow("equal") << QStringList{"a", "b", "c"}
                               << QStringList{"Files are identical", "No more differences", "No previous differences"};
        // The single difference is current as soon as setLines() returns, without the event loop
        // having run, so a step either way already passes an end.
        QTest::newRow("one difference") << QStringList{"a", "B", "c"}
                                        << QStringList{"No more differences", "No previous differences"};
    }

    void steppingPastTheEnds()
    {
        QFETCH(QStringList, right);
        QFETCH(QStringList, notes);
        DiffDisplayWidget display;
        QSignalSpy spy(&display, &DiffDisplayWidget::note);
        display.setLines({"a", "b", "c"}, right);
        display.nextDifference();
        display.prevDifference();
        // The whole sequence is compared, so an extra note fails the test just as a lost or
        // misplaced one does.
        QStringList seen;
        for (const QList<QVariant> &arguments : spy)
            seen.append(arguments.value(0).toString());
        QCOMPARE(seen, notes);
    }

    void linkedScrollingAndSelection()
    {
        DiffDisplayWidget display;
        display.resize(500, 200);
        QStringList changed = numbered("line ", 200);
        changed[150] = QStringLiteral("other");
        display.setLines(numbered("line ", 200), changed);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        DiffTextView *left = display.leftView();
        DiffTextView *right = display.rightView();
        // Waiting here matters: a change located later would scroll the views and select rows in
        // the middle of the checks below.
        QTRY_COMPARE(locatedRows(*right), QStringLiteral("150-151"));

        const QPoint at = right->rect().center();
        // A vertical angle of 240 is two wheel steps upwards. The views are far down at this
        // point, so there is room to scroll without reaching row 0.
        QWheelEvent wheel(at, right->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(right, &wheel);
        QVERIFY(right->topLine() != 0);
        QCOMPARE(left->topLine(), right->topLine());

        QTest::mousePress(left, Qt::LeftButton, {}, QPoint(40, 5));
        QTest::mouseMove(left, QPoint(80, 40));
        QTRY_VERIFY(left->hasSelection()); // the drag extends on its tick
        QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(80, 40));
        // Locating the change had selected rows in both views; a selection made by mouse in one
        // view must clear the other's.
        QVERIFY(!right->hasSelection());
    }

    // A large pair is compared off the GUI thread: the event loop runs and
    // the label shows the progress until the result comes, which is the
    // comparison's own under the default token.
    void largePairComparedOffTheGuiThread()
    {
        const auto [left, right] = unrelatedLines(30000);
        DiffDisplayWidget display;
        QElapsedTimer timer;
        timer.start();
        display.setLines(left, right);
        // The time is taken as soon as setLines() returns, and isComparing() must still be true,
        // so together they show that the work goes on elsewhere.
        QVERIFY2(timer.elapsed() < 2000, "setLines waited for the comparison");
        QVERIFY(display.isComparing());
        QVERIFY(display.statusLabel()->text().startsWith(QStringLiteral("Comparing... ")));
        int turns = 0;
        // qWait() runs the event loop, which the result needs to arrive. The time limit turns a
        // comparison that does not end into a failed check below instead of a hang.
        while (display.isComparing() && !timer.hasExpired(60000)) {
            QTest::qWait(20);
            ++turns;
        }
        QVERIFY(!display.isComparing());
        // More than one turn means the loop kept returning while the comparison ran; a blocked GUI
        // thread would have ended it after one.
        QVERIFY(turns > 1);
        // The same lists are compared again here, directly and with the default token for these
        // sizes, so the count is checked against a computed result and not a fixed number.
        Cancellation token = LineDiff::defaultToken(left.size(), right.size());
        const QList<DiffChange> expected = LineDiff().compare(left, right, &token);
        QCOMPARE(display.differenceCount(), int(expected.size()));
        QCOMPARE(display.statusLabel()->text(), QStringLiteral("Files have %1 differences").arg(expected.size()));
        QCOMPARE(display.leftLines(), left);
    }

    // Stopping it, or giving other lines, ends the running comparison: a
    // stopped one still shows a result (its rest as one change) and says why.
    void runningComparisonStops()
    {
        const auto [left, right] = unrelatedLines(30000);
        DiffDisplayWidget display;
        QSignalSpy notes(&display, &DiffDisplayWidget::note);
        display.setLines(left, right);
        QVERIFY(display.isComparing());
        display.cancelComparison();
        // Cancelling does not end the comparison on the spot; the result of the stopped run still
        // comes through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!display.isComparing(), 20000);
        QVERIFY(display.differenceCount() >= 1);
        QVERIFY(!notes.isEmpty());
        QCOMPARE(notes.last().at(0).toString(), QStringLiteral("The comparison was cancelled"));

        display.setLines(left, right);
        QVERIFY(display.isComparing());
        // The new pair is small and compared at once, so isComparing() is false on return although
        // the long comparison was under way just before.
        display.setLines({"a", "b"}, {"a", "c"});
        QVERIFY(!display.isComparing());
        // Only "b" against "c" differs, so a count other than 1 would show that a result of the
        // large pair had replaced this one.
        QCOMPARE(display.differenceCount(), 1);
        QTest::qWait(50); // nothing of the stopped one arrives later
        QCOMPARE(display.differenceCount(), 1);
        QCOMPARE(display.rightLines(), (QStringList{"a", "c"}));
    }

    void differenceDialog()
    {
        DiffDialog dialog(nullptr, QStringLiteral("Editor"), QStringLiteral("Disk"), {"a", "b", "c", "d"},
                          {"a", "B", "c", "D"}, QStringLiteral("main.c"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("File Difference"));
        auto *previous = qobject_cast<QAbstractButton *>(dialog.button(StudioDialog::Previous));
        auto *next = qobject_cast<QAbstractButton *>(dialog.button(StudioDialog::Next));
        QVERIFY(previous && next);
        QCOMPARE(previous->text(), QStringLiteral("< &Prev"));
        QCOMPARE(next->text(), QStringLiteral("&Next >"));
        QSignalSpy notes(dialog.display(), &DiffDisplayWidget::note);
        dialog.show();
        QTRY_COMPARE(locatedRows(*dialog.display()->leftView()), QStringLiteral("1-2"));
        // From here the rows are checked without waiting: a click moves to the next change before
        // it returns.
        next->click();
        QCOMPARE(locatedRows(*dialog.display()->leftView()), QStringLiteral("3-4"));
        next->click();
        // The first recorded note is the one from the second click, which also shows that opening
        // the dialog and moving to the second change gave none. The second change stays current,
        // so Previous leads back to the first.
        QCOMPARE(notes.value(0).value(0).toString(), QStringLiteral("No more differences"));
        previous->click();
        QCOMPARE(locatedRows(*dialog.display()->leftView()), QStringLiteral("1-2"));
        QVERIFY(dialog.isVisible()); // neither button closes the dialog
    }

    void mergeKeepsAtTheListEnds_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<bool>("keepRight");
        QTest::addColumn<QStringList>("merged");
        const QStringList ab{"a", "b"};
        // The left side has no lines in this change and nothing comes before it, so keeping it
        // leaves the merged text empty.
        QTest::newRow("insertion at the top, left kept") << ab << QStringList{"x", "y", "a", "b"} << false
                                                         << QStringList();
        QTest::newRow("insertion at the top, right kept") << ab << QStringList{"x", "y", "a", "b"} << true
                                                          << QStringList{"x", "y"};
        // The line above an insertion belongs to the change; the lines
        // before it come in when the change is located.
        QTest::newRow("insertion at the end, left kept") << ab << QStringList{"a", "b", "c", "d"} << false
                                                         << QStringList{"a", "b"};
        // Locating the change brings in "a"; the change itself then adds "b", the line above the
        // insertion, together with "c" and "d".
        QTest::newRow("insertion at the end, right kept") << ab << QStringList{"a", "b", "c", "d"} << true
                                                          << QStringList{"a", "b", "c", "d"};
        // The "a" comes from the equal lines before the change. The right side has nothing in
        // place of "b" and "c", so keeping it adds no line.
        QTest::newRow("deleted change is not kept") << QStringList{"a", "b", "c"} << QStringList{"a"} << true
                                                    << QStringList{"a"};
    }

    void mergeKeepsAtTheListEnds()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(bool, keepRight);
        QFETCH(QStringList, merged);
        MergeDialog dialog(nullptr, QStringLiteral("Mine"), QStringLiteral("Theirs"), left, right);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("File Merge"));
        DiffDisplayWidget *display = dialog.display();
        // The change must be located before it is kept: that step brings in the equal lines before
        // it and selects the rows keepChange() works on.
        QTRY_VERIFY(display->leftView()->hasSelection());
        DiffTextView *kept = keepRight ? display->rightView() : display->leftView();
        // The view the call is made on decides whose lines go into the middle view.
        kept->keepChange();
        QCOMPARE(middleLines(*display), merged);
    }
};

TESSARY_GUI_TEST_MAIN(DiffDisplayTest)
#include "tst_diffdisplay.moc"

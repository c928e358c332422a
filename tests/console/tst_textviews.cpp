// The read-only views of comparisons: the plain text view, the difference
// view's context menu, and the side-by-side line-by-line comparison of
// verification with its navigation and tool bar.

#include "console/simpletextdiffwidget.h"
#include "console/verifydiffdialog.h"
#include "widgets/textlog/textview.h"

#include "tests/guitest.h"
#include "tests/widgets/textlogtest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <QToolBar>

using textlogtest::lineTexts;
using textlogtest::SchemeHost;

namespace {

// Kept apart from the sequences so rows can build them by concatenation: esc + "[31m" switches the
// foreground to red and esc + "[0m" resets it.
const QString esc = QStringLiteral("\x1b");
const QChar block(0x2588); // a full block shows the pen's colour in the whole cell
// Clearly different from a plain red, so a pixel that matches it must have come from the scheme's
// "error" entry and not from a built-in red.
const QColor errorColour(200, 30, 120);

// A difference display as the view sees it: a count, merge mode, and the
// slots the menu's items reach.
class FakeOwner : public QWidget, public DiffViewOwner
{
    Q_OBJECT
public:
    int differenceCount() const override { return differences; }
    void nextDifference() override { calls.append(QStringLiteral("next")); }
    void prevDifference() override { calls.append(QStringLiteral("prev")); }
    void locateDifference() override { calls.append(QStringLiteral("locate")); }
    bool isMergeMode() const override { return merge; }

    int differences = 0;
    bool merge = false;
    // Names in the order the calls arrive, so a test can check which item reached which function
    // and in what sequence.
    QStringList calls;

public Q_SLOTS:
    // Has to be a slot, because the view is given it as a string and such strings are looked up in
    // the meta-object.
    void keepLeftChange() { calls.append(QStringLiteral("keep left")); }
};

// One entry per action in menu order, with "-" for a separator, so a single list comparison covers
// grouping as well as texts.
QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The whole line n selected, or nothing selected with the view at the top.
QString locatedLine(const TextLogWidget &view)
{
    // An empty selection gives two different results, so a view left scrolled away from the top
    // cannot pass for one that was reset.
    if (!view.hasSelection())
        return view.topLine() == 0 ? QStringLiteral("none") : QStringLiteral("none, scrolled");
    if (view.selectionStart() != QPoint(0, view.selectionStart().y())
        || view.selectionEnd() != QPoint(0, view.selectionStart().y() + 1))
        return QStringLiteral("partial selection");
    return QString::number(view.selectionStart().y());
}

} // namespace

// QTest runs the private slots as tests, and a slot named with _data supplies the rows for the
// test of the same name. Each test that builds a view or dialog declares its SchemeHost first, so
// the host exists before them and is destroyed after them. The Q_OBJECT classes live in this
// source file, which is why the generated moc file is included at the end.
class TextViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textViewIsQuiet()
    {
        SchemeHost host;
        TextView view;
        // With this policy Qt leaves context menu handling to the parent widget.
        QCOMPARE(view.contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(view.cursorStyle(), int(TextLogWidget::NoCursor));
        QVERIFY(!view.cursorBlinkTimer()->isActive());
        QVERIFY(view.showsSelection());
    }

    void redIsTheErrorColour_data()
    {
        QTest::addColumn<QString>("sgr");
        QTest::newRow("red") << QStringLiteral("31");
        // The sequence is bold plus red; it has to end in the same scheme colour as red alone.
        QTest::newRow("bright red") << QStringLiteral("1;31");
    }

    void redIsTheErrorColour()
    {
        QFETCH(QString, sgr);
        SchemeHost host;
        // Set before the view is constructed, so the test does not rely on a view noticing a later
        // change.
        host.colors.insert(QStringLiteral("error"), errorColour);
        TextView view;
        view.setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        view.resize(300, 120);
        view.appendText(esc + "[" + sgr + "m" + block);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect contents = view.contentsRect();
        const QPoint cell(contents.left() + view.gutterWidth() + int(view.characterWidth() / 2),
                          contents.top() + view.lineHeight() / 2);
        GUITEST_VERIFY_COLOR(view.grab().toImage(), cell, errorColour, 12);
    }

    void preferredWidthFollowsWidestLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns"); // the log keeps one cell past its widest line
        QTest::newRow("short") << QStringLiteral("abc") << 4;
        // The widest line is neither first nor last, so all lines have to be considered: 70
        // characters plus the spare cell make 71.
        QTest::newRow("widest line wins") << QStringLiteral("ab\n%1\nc").arg(QString(70, QLatin1Char('x'))) << 71;
        // Four visible characters plus one. Counting the nine characters of the two sequences as
        // well would give 14.
        QTest::newRow("escapes take no column") << esc + "[31mabcd" + esc + "[0m" << 5;
        // "ab" fills columns 0 and 1, the tab moves to column 8 and "c" occupies it. That is 9
        // columns, and 10 with the spare cell.
        QTest::newRow("tab to column 8") << QStringLiteral("ab\tc") << 10;
    }

    void preferredWidthFollowsWidestLine()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        SchemeHost host;
        TextView view;
        view.appendText(text);
        // The row count is 25 for every text, whether it has one line or three: only the width
        // follows the contents.
        QCOMPARE(view.sizeHint(), view.contentsSizeFor(columns, 25));
    }

    void copyDropsEscapes_data()
    {
        QTest::addColumn<bool>("diffView");
        QTest::newRow("text view") << false;
        QTest::newRow("difference view") << true;
    }

    void copyDropsEscapes()
    {
        QFETCH(bool, diffView);
        SchemeHost host;
        // Declared before the view, which receives pointers to it, so that the view is destroyed
        // first.
        FakeOwner owner;
        std::unique_ptr<TextLogWidget> view;
        // The leading 1 in the slot string is the code Qt's SLOT() macro puts in front of a
        // signature.
        if (diffView)
            view = std::make_unique<DiffTextView>(&owner, &owner, "1keepLeftChange()");
        else
            view = std::make_unique<TextView>();
        // The sequences sit inside a line, and the line starts with spaces, so the copy must drop
        // the former while keeping the latter and the line break.
        view->appendText(QStringLiteral("   1 a") + esc + "[31mbc" + esc + "[0m\nd");
        view->selectAll();
        view->copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("   1 abc\nd"));
    }

    void differenceMenu_data()
    {
        QTest::addColumn<int>("differences");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("calls"); // of the added items, triggered in order
        const QString separator = QStringLiteral("-");
        const QString keep = QStringLiteral("&Keep Change");
        // The group brings its own separator, so with no differences the menu gains neither items
        // nor a stray line.
        const QStringList navigation{separator, QStringLiteral("&Next Difference"),
                                     QStringLiteral("P&revious Difference"), QStringLiteral("&Locate Difference")};
        const QStringList stepping{"next", "prev", "locate"};
        QTest::newRow("none") << 0 << false << QStringList() << QStringList();
        QTest::newRow("one: locate alone")
            << 1 << false << QStringList{separator, QStringLiteral("&Locate Difference")} << QStringList{"locate"};
        // Stepping needs somewhere to step to, so next and previous appear from two differences
        // on, while locating already makes sense with one.
        QTest::newRow("two") << 2 << false << navigation << stepping;
        // The keep item depends on merge mode alone and not on the difference count.
        QTest::newRow("merge without differences")
            << 0 << true << QStringList{separator, keep} << QStringList{"keep left"};
        QTest::newRow("merge with two")
            << 2 << true << navigation + QStringList{separator, keep} << stepping + QStringList{"keep left"};
    }

    void differenceMenu()
    {
        QFETCH(int, differences);
        QFETCH(bool, merge);
        QFETCH(QStringList, added);
        SchemeHost host;
        FakeOwner owner;
        owner.differences = differences;
        owner.merge = merge;
        DiffTextView view(&owner, &owner, "1keepLeftChange()");
        // Holds only the standard items. Comparing against it avoids repeating their texts here
        // and requires the added items to come after them.
        QMenu standard;
        view.addContextMenuItems(&standard);
        QMenu menu;
        view.fillContextMenu(&menu);
        QCOMPARE(actionTexts(menu), actionTexts(standard) + added);
        // Every added item reaches the owner.
        const QList<QAction *> actions = menu.actions();
        // Starts behind the standard items so that none of those is triggered. Added separators
        // are triggered too, but they record no call.
        for (qsizetype i = standard.actions().size(); i < actions.size(); ++i)
            actions.at(i)->trigger();
        QFETCH(QStringList, calls);
        QCOMPARE(owner.calls, calls);
    }

    // The menu a right click runs: the same items, without key texts.
    void rightClickRunsTheMenu()
    {
        SchemeHost host;
        FakeOwner owner;
        owner.differences = 2;
        owner.merge = true;
        DiffTextView view(&owner, &owner, "1keepLeftChange()");
        view.resize(200, 100);
        // Shown and exposed before the event is built, since the global position computed from the
        // view depends on where the window is.
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QMenu filled;
        view.fillContextMenu(&filled);
        QStringList shown;
        QStringList shortcuts;
        QTimer watcher;
        watcher.setInterval(10);
        // The results are compared right after sendEvent returns, so the menu has to be read and
        // closed while that call is still running. A timer can do this from the menu's event loop,
        // provided it is started beforehand. Ticks that come before the popup is up do nothing.
        connect(&watcher, &QTimer::timeout, &watcher, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = actionTexts(*menu);
            // Collects the texts of offending items, not just a flag, so a failure names them.
            for (const QAction *action : menu->actions())
                if (!action->shortcut().isEmpty())
                    shortcuts.append(action->text());
            menu->close();
        });
        watcher.start();
        // The position is passed twice, in the view's coordinates and in global ones.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&view, &event);
        QCOMPARE(shown, actionTexts(filled));
        QCOMPARE(shortcuts, QStringList());
    }

    void aKeepSlotTheOwnerLacksIsNotOffered()
    {
        SchemeHost host;
        FakeOwner owner;
        owner.merge = true;
        // Merge mode is on, yet the string matches no slot of the owner, so the item must be left
        // out instead of being shown without effect.
        DiffTextView view(&owner, &owner, "middle");
        QMenu menu;
        view.fillContextMenu(&menu);
        QVERIFY(!actionTexts(menu).contains(QStringLiteral("&Keep Change")));
    }

    void markedPairs_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("leftOutput");
        QTest::addColumn<QString>("rightOutput");
        QTest::addColumn<bool>("different");
        const QString red = esc + "[31m";
        const QString reset = esc + "[0m";
        QTest::newRow("equal") << "same" << "same" << "same" << "same" << false;
        // Characters are compared by position, without aligning the texts. At index 2 "c" meets
        // "X" and at index 3 nothing meets "c", so the shared final "c" is still marked on both
        // sides.
        QTest::newRow("abc, abXc") << "abc" << "abXc" << "ab" + red + "c" + reset << "ab" + red + "Xc" + reset << true;
        // Here "b" is at index 3 on both sides, so the marking ends before it.
        QTest::newRow("a stretch in the middle") << "a12b" << "aXYb" << "a" + red + "12" + reset + "b"
                                                 << "a" + red + "XY" + reset + "b" << true;
        // A side with nothing left still gets the pair of sequences, with no text between them.
        QTest::newRow("right side ran out") << "xyz" << "" << red + "xyz" + reset << red + reset << true;
        // Neither Greek letter exists in Latin-1, so a comparison made after converting to it
        // could not tell them apart.
        QTest::newRow("outside Latin-1") << QStringLiteral("a\u03b1") << QStringLiteral("a\u03b2")
                                         << QStringLiteral("a") + red + QStringLiteral("\u03b1") + reset
                                         << QStringLiteral("a") + red + QStringLiteral("\u03b2") + reset << true;
        // Both characters begin with the same high surrogate and differ only in the low one.
        // Comparing single UTF-16 units would place the red sequence between the halves and break
        // the character.
        QTest::newRow("a surrogate pair stays whole")
            << QStringLiteral("x\U0001F600") << QStringLiteral("x\U0001F601")
            << QStringLiteral("x") + red + QStringLiteral("\U0001F600") + reset
            << QStringLiteral("x") + red + QStringLiteral("\U0001F601") + reset << true;
    }

    void markedPairs()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        const SimpleTextDiffWidget::MarkedPair pair = SimpleTextDiffWidget::markDifferences(left, right);
        QFETCH(QString, leftOutput);
        QFETCH(QString, rightOutput);
        QFETCH(bool, different);
        QCOMPARE(pair.left, leftOutput);
        QCOMPARE(pair.right, rightOutput);
        QCOMPARE(pair.different, different);
    }

    void longerLeftListFacesEmptyLines()
    {
        SchemeHost host;
        SimpleTextDiffWidget widget(QStringLiteral("Expected"), QStringLiteral("Read"));
        // The two lines without a partner are compared with empty ones, so both views end up with
        // three lines and stay level.
        widget.append({QStringLiteral("00 11"), QStringLiteral("22"), QStringLiteral("33")}, {QStringLiteral("00 11")});
        const QString red = esc + "[31m";
        const QString reset = esc + "[0m";
        QCOMPARE(lineTexts(*widget.leftView()), (QStringList{"00 11", red + "22" + reset, red + "33" + reset}));
        QCOMPARE(lineTexts(*widget.rightView()), (QStringList{"00 11", red + reset, red + reset}));
        QCOMPARE(widget.differentLineCount(), 2);
    }

    void navigation_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("located");
        const QStringList left{"a", "b", "c", "d", "e"};
        const QStringList right{"a", "B", "c", "D", "e"};
        // The first differing line is located from the event loop.
        QTest::newRow("next cycles through none") << left << right << "NNNN"
                                                  << QStringList{"1", "3", "none", "1", "3"};
        QTest::newRow("previous cycles through none") << left << right << "PPPP"
                                                      << QStringList{"1", "none", "3", "1", "none"};
        // Three entries for two steps, because the state before the first step is recorded as
        // well.
        QTest::newRow("equal lists stay at the top") << left << left << "NP" << QStringList{"none", "none", "none"};
    }

    void navigation()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(QString, steps);
        QFETCH(QStringList, located);
        SchemeHost host;
        SimpleTextDiffWidget widget(QStringLiteral("Expected"), QStringLiteral("Read"));
        widget.append(left, right);
        // Immediately after append no line is current yet; the retrying comparison below runs the
        // event loop until the first one is located.
        QCOMPARE(widget.hasCurrentDifferentLine(), false);
        QTRY_COMPARE(locatedLine(*widget.leftView()), located.first());
        QStringList seen{locatedLine(*widget.leftView())};
        for (const QChar step : steps) {
            if (step == QLatin1Char('N'))
                widget.locateNextDifferentLine();
            else
                widget.locatePreviousDifferentLine();
            // Both sides must select the same line after every step, so recording the left one is
            // enough.
            QCOMPARE(locatedLine(*widget.rightView()), locatedLine(*widget.leftView()));
            seen.append(locatedLine(*widget.leftView()));
        }
        QCOMPARE(seen, located);
    }

    void verifyDialogToolBar()
    {
        SchemeHost host;
        VerifyDiffDialog dialog(nullptr, QStringLiteral("Expected"), QStringLiteral("Read"),
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                {QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("y")});
        QVERIFY(!dialog.isModal());
        QVERIFY(!dialog.toolBar()->isMovable());
        // Text and status tip alternate for each action, so the list also fixes the order and
        // rules out any further action or separator.
        QStringList texts;
        for (const QAction *action : dialog.toolBar()->actions())
            texts << action->text() << action->statusTip();
        QCOMPARE(texts, (QStringList{"&Next Difference", "Display the next difference.", "&Previous Difference",
                                     "Display the previous difference."}));
        SimpleTextDiffWidget *widget = dialog.diffWidget();
        QTRY_COMPARE(locatedLine(*widget->leftView()), QStringLiteral("1"));
        dialog.toolBar()->actions().at(0)->trigger();
        QCOMPARE(locatedLine(*widget->leftView()), QStringLiteral("2"));
        dialog.toolBar()->actions().at(1)->trigger();
        QCOMPARE(locatedLine(*widget->leftView()), QStringLiteral("1"));
    }
};

TESSARY_GUI_TEST_MAIN(TextViewsTest)
#include "tst_textviews.moc"

// The type-to-narrow chooser: what reaches the match source, the rows, the
// current row, the popup's height, the "No match" badge, the keys, closing
// inside a menu; and the build-configuration chooser over a solution.

#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/choosers/configurationiterator.h"
#include "framework/choosers/configurationselector.h"
#include "framework/choosers/matchiterator.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "tests/framework/quickopentesthost.h"
#include "tests/guitest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

using Ranges = QList<QPair<int, int>>;

namespace {

// Answers the same texts for every filter and remembers the filters.
class FixedIterator : public MatchIterator
{
public:
    // The list behind filters stays the caller's and must outlive this iterator. Null, the
    // default, turns recording off.
    explicit FixedIterator(QStringList texts, QStringList *filters = nullptr)
        : m_texts(std::move(texts)), m_filters(filters)
    {
    }

    // The filter is recorded before it is looked at, so even "zz" leaves a trace. Rows come back
    // in the given order with repeats kept, so any dropping of duplicates seen in a test happens
    // in the chooser.
    QList<Match> matches(const QString &filter) override
    {
        if (m_filters)
            m_filters->append(filter);
        QList<Match> result;
        for (const QString &text : std::as_const(m_texts)) {
            // "zz" fits nothing: the chooser shows what the source answers.
            if (filter == QLatin1String("zz"))
                break;
            // Only the text is filled in, so the expected rows can be compared by text alone.
            Match match;
            match.text = text;
            result.append(match);
        }
        return result;
    }

private:
    QStringList m_texts;
    QStringList *m_filters;
};

// Records the hooks.
class RecordingChooser : public ChoiceNarrowingWidget
{
public:
    // The filters argument comes last because only the test of the recorded filters needs it.
    RecordingChooser(const QStringList &texts, bool popup, QWidget *parent = nullptr,
                     QStringList *filters = nullptr)
        : ChoiceNarrowingWidget(new FixedIterator(texts, filters), parent, nullptr, {}, popup)
    {
    }

    // The base version is not called, so a pick is counted and nothing more. The item may be null
    // when the list is empty.
    void itemClicked(QTx::ListBoxItem *item) override
    {
        ++clicks;
        clickedItem = item;
    }
    void syncItem(int index) override { synced.append(index); }

    int clicks = 0;
    // Starts as an address that is neither null nor a real item, so a null handed over by
    // itemClicked differs from no call at all. It may be compared but never dereferenced.
    QTx::ListBoxItem *clickedItem = reinterpret_cast<QTx::ListBoxItem *>(1);
    // Rows passed to syncItem, in call order. Comparing the whole list also catches a surplus
    // call.
    QList<int> synced;
};

// Reads the texts back from the list box, so it shows what the chooser made of the matches. The
// unchecked cast needs each row to be a MatchListBoxItem.
QStringList rowTexts(const ChoiceNarrowingWidget &chooser)
{
    QStringList texts;
    for (int i = 0; i < chooser.listBox()->count(); ++i)
        texts.append(static_cast<MatchListBoxItem *>(chooser.listBox()->item(i))->match().text);
    return texts;
}

// Gives "row 0" up to "row count-1". All texts differ, so dropping duplicates could not change the
// number of rows.
QStringList lettered(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QStringLiteral("row %1").arg(i));
    return texts;
}

// A child of a window that is not shown reports isVisible() as false whatever its own state, so
// tests that check visibility need this first.
void showAndWait(QWidget *widget)
{
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name plus
// _data. Each run builds its own chooser, so no state passes from one row to the next.
class TestChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected filter is trimmed, in lower case, and has one blank for each run of white
    // space: "\tA\t\tb\n" becomes "a b".
    void filterReachesTheSourceSimplified_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::newRow("words with blanks around and between") << "  Two   WORDS  " << "two words";
        QTest::newRow("tabs and a newline") << "\tA\t\tb\n" << "a b";
        QTest::newRow("empty") << "" << "";
    }
    void filterReachesTheSourceSimplified()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QStringList filters;
        RecordingChooser chooser({QStringLiteral("x")}, true, nullptr, &filters);
        // A line edit signals a change only when its text differs. Without the seed, the "empty"
        // row would set an empty field to empty and test nothing.
        chooser.lineEdit()->setText(QStringLiteral("seed"));
        filters.clear();
        chooser.refresh(true);
        chooser.lineEdit()->setText(typed);
        QVERIFY(!filters.isEmpty());
        // Only the last filter counts, as the explicit refresh may have asked the source as well.
        QCOMPARE(filters.constLast(), filter);
    }

    // A new chooser says "Working" until its first refresh, and a refresh that yields rows removes
    // the badge.
    void badgeFromWorkingToEmpty()
    {
        RecordingChooser chooser({QStringLiteral("a")}, true);
        QCOMPARE(chooser.lineEdit()->badgeText(), QStringLiteral("Working"));
        chooser.refresh(true);
        QCOMPARE(chooser.lineEdit()->badgeText(), QString());
    }

    void noMatchShowsTheRedBadgeAndShrinks()
    {
        RecordingChooser chooser({QStringLiteral("abc"), QStringLiteral("abd")}, true);
        showAndWait(&chooser);
        chooser.lineEdit()->setText(QStringLiteral("zz"));
        QCOMPARE(chooser.listBox()->count(), 0);
        QVERIFY(!chooser.listBox()->isVisible());
        // With no rows the height is the search box's hint plus 8, the same sum as in
        // popupHeightFollowsTheRows with the row part gone.
        QCOMPARE(chooser.height(), chooser.searchBox()->sizeHint().height() + 8);
        QCOMPARE(chooser.lineEdit()->badgeText(), QStringLiteral("No match"));
        QCOMPARE(chooser.lineEdit()->badgeGradient().fill(), 0xF01);
        QCOMPARE(chooser.lineEdit()->badgeHoverGradient().fill(), 0xF01);

        // Going back to a filter with matches shows that hiding the list and setting the badge are
        // both undone.
        chooser.lineEdit()->setText(QStringLiteral("ab"));
        QCOMPARE(chooser.listBox()->count(), 2);
        QVERIFY(chooser.listBox()->isVisible());
        QCOMPARE(chooser.lineEdit()->badgeText(), QString());
    }

    void noMatchTextCanChange()
    {
        RecordingChooser chooser({QStringLiteral("abc")}, true);
        chooser.lineEdit()->setText(QStringLiteral("zz"));
        // The field still holds "zz" here, so the new text must replace a badge already on show
        // without another edit.
        chooser.setNoMatchText(QStringLiteral("Nothing"));
        QCOMPARE(chooser.lineEdit()->badgeText(), QStringLiteral("Nothing"));
        // The detour over "a" is needed because setting "zz" again would be no change. It shows
        // that the new text is kept for later misses.
        chooser.lineEdit()->setText(QStringLiteral("a"));
        chooser.lineEdit()->setText(QStringLiteral("zz"));
        QCOMPARE(chooser.lineEdit()->badgeText(), QStringLiteral("Nothing"));
    }

    // The list grows with its rows up to 20. With 25 matches the list is 20 row heights plus 1
    // high, while the list box still holds all 25.
    void popupHeightFollowsTheRows_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("shownRows");
        QTest::newRow("25 matches scroll in 20 rows") << 25 << 20;
        QTest::newRow("3 matches") << 3 << 3;
        QTest::newRow("1 match") << 1 << 1;
    }
    void popupHeightFollowsTheRows()
    {
        QFETCH(int, matches);
        QFETCH(int, shownRows);
        RecordingChooser chooser(lettered(matches), true);
        showAndWait(&chooser);
        chooser.refresh(true);
        // Row 0 is the measure for all rows, so every data row needs at least one match.
        const int rowHeight = chooser.listBox()->item(0)->height(chooser.listBox());
        QCOMPARE(chooser.listBox()->height(), shownRows * rowHeight + 1);
        // The list's own extra 1 is not part of this sum.
        QCOMPARE(chooser.height(), chooser.searchBox()->sizeHint().height() + 8 + shownRows * rowHeight);
        QCOMPARE(chooser.listBox()->count(), matches);
    }

    // The current row is the first whose text starts with the filter, ignoring case, and row 0 if
    // there is none. For "ab" in "xabc", "Abc" that is row 1, since row 0 merely contains it.
    void currentRow_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("current");
        const QStringList three{"abc", "xabc", "abd"};
        QTest::newRow("first row starting with ab") << three << "ab" << 0;
        QTest::newRow("no row starts with b: row 0") << three << "b" << 0;
        QTest::newRow("only the last starts with ab") << QStringList{"x", "y", "abd"} << "ab" << 2;
        QTest::newRow("capital letters start with the filter too") << QStringList{"xabc", "Abc"} << "ab" << 1;
        QTest::newRow("typed in capitals") << QStringList{"xabc", "abc"} << "AB" << 1;
    }
    void currentRow()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, typed);
        QFETCH(int, current);
        RecordingChooser chooser(texts, true);
        chooser.lineEdit()->setText(typed);
        // Choosing the current row must neither reorder nor remove rows, even those like "x" that
        // do not contain the typed text.
        QCOMPARE(rowTexts(chooser), texts);
        QCOMPARE(chooser.listBox()->currentItem(), current);
    }

    // The argument of refresh decides: true keeps repeats, false keeps the first of equal texts.
    // Case counts, so "A.h" survives beside "a.h" and four matches become three rows.
    void duplicates_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("dropped when equal exactly") << false << QStringList{"a.h", "A.h", "b.h"};
        QTest::newRow("kept") << true << QStringList{"a.h", "A.h", "a.h", "b.h"};
    }
    void duplicates()
    {
        QFETCH(bool, keep);
        QFETCH(QStringList, rows);
        RecordingChooser chooser({"a.h", "A.h", "a.h", "b.h"}, true);
        chooser.refresh(keep);
        QCOMPARE(rowTexts(chooser), rows);
    }

    // Unlike the arrow keys, Tab and Shift+Tab wrap: with three rows, 2 goes on to 0 and 0 goes
    // back to 2.
    void tabSteps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Tab on the last row wraps to 0") << 2 << int(Qt::Key_Tab) << 0;
        QTest::newRow("Tab steps down") << 0 << int(Qt::Key_Tab) << 1;
        QTest::newRow("Shift+Tab on row 0 wraps to the last") << 0 << int(Qt::Key_Backtab) << 2;
        QTest::newRow("Shift+Tab steps up") << 2 << int(Qt::Key_Backtab) << 1;
    }
    void tabSteps()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        RecordingChooser chooser({"a", "b", "c"}, true);
        showAndWait(&chooser);
        chooser.refresh(true);
        chooser.listBox()->setCurrentItem(start);
        // Qt reports Shift+Tab as Key_Backtab. Calling the filter directly keeps focus handling
        // out of the test, and its result of true means the field never sees the key.
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(chooser.eventFilter(chooser.lineEdit(), &press));
        QCOMPARE(chooser.listBox()->currentItem(), expected);
        // One entry only: neither the refresh nor setCurrentItem above may call syncItem, just the
        // key step.
        QCOMPARE(chooser.synced, QList<int>{expected});
    }

    // Arrow keys stop at the ends: Down on row 2 of three stays at 2. The badge goes even when the
    // row does not change.
    void movesAtTheEndsClearTheBadgeOnly_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Down on the last row") << 2 << int(Qt::Key_Down) << 2;
        QTest::newRow("Up on row 0") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("Control+End") << 0 << int(Qt::Key_End) << 2;
    }
    void movesAtTheEndsClearTheBadgeOnly()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        RecordingChooser chooser({"a", "b", "c"}, true);
        showAndWait(&chooser);
        chooser.refresh(true);
        chooser.listBox()->setCurrentItem(start);
        // Set after the refresh, which would itself clear the badge and hide what the key does.
        chooser.lineEdit()->setBadge(QStringLiteral("Mark"));
        QTest::keyClick(&chooser, Qt::Key(key), key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(chooser.listBox()->currentItem(), expected);
        QCOMPARE(chooser.lineEdit()->badgeText(), QString());
    }

    void downFromTheFieldReachesTheChooser()
    {
        RecordingChooser chooser({"a", "b", "c"}, true);
        showAndWait(&chooser);
        chooser.refresh(true);
        chooser.lineEdit()->setFocus();
        // Sent to the field, not the chooser. Ending on row 1 means the key got through and was
        // handled once; handled twice, it would reach row 2.
        QTest::keyClick(chooser.lineEdit(), Qt::Key_Down);
        QCOMPARE(chooser.listBox()->currentItem(), 1);
    }

    // Typing "b" makes row 1 current by the prefix rule. Typing "zz" empties the list, yet Return
    // still calls itemClicked once, with null, so overrides must accept null.
    void returnPicksTheCurrentRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("nullItem");
        QTest::newRow("a row") << "b" << false;
        QTest::newRow("an empty list gives null") << "zz" << true;
    }
    void returnPicksTheCurrentRow()
    {
        QFETCH(QString, typed);
        QFETCH(bool, nullItem);
        RecordingChooser chooser({"a", "b"}, true);
        showAndWait(&chooser);
        chooser.lineEdit()->setText(typed);
        QTest::keyClick(&chooser, Qt::Key_Return);
        QCOMPARE(chooser.clicks, 1);
        QCOMPARE(chooser.clickedItem == nullptr, nullItem);
        if (!nullItem)
            QCOMPARE(chooser.clickedItem, chooser.listBox()->item(1));
    }

    void escape_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::newRow("a popup closes") << true;
        QTest::newRow("embedded stays") << false;
    }
    void escape()
    {
        QFETCH(bool, popup);
        RecordingChooser chooser({"a"}, popup);
        showAndWait(&chooser);
        chooser.lineEdit()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The filter returns false even when it closes the popup, so Escape also travels on to the
        // field.
        QVERIFY(!chooser.eventFilter(chooser.lineEdit(), &press));
        QCOMPARE(chooser.isVisible(), !popup);
    }

    void altCloses_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::newRow("a popup closes") << true;
        QTest::newRow("embedded ignores it") << false;
    }
    void altCloses()
    {
        QFETCH(bool, popup);
        RecordingChooser chooser({"a"}, popup);
        showAndWait(&chooser);
        // Built by hand so that its accepted flag can be read after delivery. A popup takes the
        // key and closes; an embedded chooser leaves it unaccepted and stays visible.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(&chooser, &press);
        QCOMPARE(press.isAccepted(), popup);
        QCOMPARE(chooser.isVisible(), !popup);
    }

    // A page is 20 rows, the most the popup shows. From row 0 of 25, two pages down would give 40
    // and stop at 24, and one page up from there gives 4.
    void pages_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("current");
        const int down = Qt::Key_PageDown, up = Qt::Key_PageUp;
        QTest::newRow("a page down") << QList<int>{down} << 20;
        QTest::newRow("kept inside the list") << QList<int>{down, down} << 24;
        QTest::newRow("and up again") << QList<int>{down, down, up} << 4;
        QTest::newRow("up at the top stays") << QList<int>{up} << 0;
    }
    void pages()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, current);
        RecordingChooser chooser(lettered(25), true);
        showAndWait(&chooser);
        chooser.refresh(true);
        for (int key : keys)
            QTest::keyClick(&chooser, Qt::Key(key));
        QCOMPARE(chooser.listBox()->currentItem(), current);
    }

    // When several rows have the text, the last one ends up current: row 2, not row 0. The
    // comparison respects case, so "A" finds nothing and leaves the current row alone.
    void selectByTextLeavesTheLaterRow()
    {
        RecordingChooser chooser({"a", "b", "a", "c"}, true);
        chooser.refresh(true);
        chooser.selectByText(QStringLiteral("a"));
        QCOMPARE(chooser.listBox()->currentItem(), 2);
        QCOMPARE(chooser.selectedMatch().text, QStringLiteral("a"));
        chooser.selectByText(QStringLiteral("A"));
        QCOMPARE(chooser.listBox()->currentItem(), 2);
    }

    void closeInsideAMenuClosesTheMenuOnce_data()
    {
        QTest::addColumn<bool>("inMenu");
        QTest::addColumn<int>("closes");
        QTest::newRow("in a popup menu") << true << 1;
        QTest::newRow("in a plain widget") << false << 0;
    }
    void closeInsideAMenuClosesTheMenuOnce()
    {
        QFETCH(bool, inMenu);
        QFETCH(int, closes);
        // Declared before the widgets, so it is destroyed after them.
        QuickOpenTestHost host;
        QMenu menu;
        QWidget plain;
        // The parent owns the chooser and deletes it, hence no delete here. The parent is also the
        // only difference between the two data rows.
        auto *chooser = new RecordingChooser({"a"}, true, inMenu ? static_cast<QWidget *>(&menu) : &plain);
        chooser->close();
        QCOMPARE(host.menuCloses, closes);
    }

    // Every word of the filter must occur in the name, in any order and ignoring case. Ranges are
    // start and length, listed in the order of the filter's words: "rel deb" on "Debug Release"
    // gives {6, 3} and then {0, 3}.
    void configurationWords_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Ranges>("firstRanges");
        QTest::newRow("both words, either order")
            << "deb rel" << QStringList{"Debug Release", "Release Debug"} << Ranges{{0, 3}, {6, 3}};
        QTest::newRow("order of the words does not matter")
            << "rel deb" << QStringList{"Debug Release", "Release Debug"} << Ranges{{6, 3}, {0, 3}};
        // The expected order is by character code, not by when the names were added: "RelRel"
        // comes before "Release" because "R" sorts before "e".
        QTest::newRow("a word twice gives two ranges") << "rel" << QStringList{"Debug Release", "RelRel", "Release",
                                                                             "Release Debug"}
                                                       << Ranges{{6, 3}};
        QTest::newRow("nothing fits") << "flash" << QStringList{} << Ranges{};
    }
    void configurationWords()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        QFETCH(Ranges, firstRanges);
        SolutionTree tree;
        // "Debug" is there as a near miss: it fits "deb" but not "rel", so it may not appear in
        // any result.
        for (const char *name : {"Debug", "Release", "Debug Release", "Release Debug", "RelRel"})
            tree.configuration(tree.solution, QString::fromLatin1(name));
        QuickOpenTestHost host;
        host.system = &tree.system;
        ConfigurationIterator iterator;
        const QList<MatchIterator::Match> matches = iterator.matches(filter);
        QStringList texts;
        for (const MatchIterator::Match &match : matches) {
            texts.append(match.text);
            QVERIFY(!match.icon.isNull());
            // Only the filter "rel" finds this name. Both hits must be marked, at 0 and at 3,
            // though the filter has the word once.
            if (match.text == QLatin1String("RelRel"))
                QCOMPARE(match.ranges, (Ranges{{0, 3}, {3, 3}}));
        }
        QCOMPARE(texts, names);
        // An empty list has no first element, which is the case for "flash".
        if (!matches.isEmpty())
            QCOMPARE(matches.constFirst().ranges, firstRanges);
    }

    void configurationSelector()
    {
        SolutionTree tree;
        for (const char *name : {"Debug", "Release", "Flash"})
            tree.configuration(tree.solution, QString::fromLatin1(name));
        QuickOpenTestHost host;
        host.system = &tree.system;
        // Set before the selector is built, because the test never refreshes it: the constructor
        // alone must fill the rows and select this name.
        host.configuration = QStringLiteral("Release");
        QMenu menu;
        auto *selector = new ConfigurationSelector(&menu);
        QCOMPARE(selector->lineEdit()->hintText(), QStringLiteral("Search Build Configurations"));
        QCOMPARE(rowTexts(*selector), tree.system.configurationNames(tree.solution, 4));
        QCOMPARE(selector->selectedMatch().text, QStringLiteral("Release"));

        // This is what Return passes on an empty list. It must set no configuration, and the
        // single menu close expected at the end covers this call too.
        selector->itemClicked(nullptr);
        QVERIFY(host.configurationsSet.isEmpty());
        // Moves to row 0, away from the preselected "Release". The result is compared with that
        // row's own text, so the test does not depend on how names are sorted.
        QTest::keyClick(selector, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(selector, Qt::Key_Return);
        QCOMPARE(host.configurationsSet, QStringList{rowTexts(*selector).constFirst()});
        QCOMPARE(host.menuCloses, 1);
    }

    // Without a source a refresh adds no rows and leaves the badge at "Working"; it does not count
    // as "No match".
    void withoutSourceTheListStaysEmpty()
    {
        ChoiceNarrowingWidget chooser(nullptr, nullptr, nullptr, {}, true);
        chooser.refresh(true);
        QCOMPARE(chooser.listBox()->count(), 0);
        QCOMPARE(chooser.lineEdit()->badgeText(), QStringLiteral("Working"));
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a source file, not
// a header.
TESSARY_GUI_TEST_MAIN(TestChooser)
#include "tst_chooser.moc"

// The chooser of grouped values: the rows for a filter, the current row
// after narrowing, the keys over group titles, the list's height, what
// choosing emits and when the widget closes, the embedded form and the
// "No match" badge.

#include "tests/guitest.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/inputs/targetselectionwidget.h"
#include "widgets/controls/widgetseparator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QMenu>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Paired by index with exampleGroups: ARM7 and ARM9 belong to Legacy, Cortex-M3 to Cortex. Sorted,
// they give the rows 0 [Cortex], 1 Cortex-M3, 2 [Legacy], 3 ARM7, 4 ARM9. The tests below use
// these row numbers as literals, so a change to either list shifts their expectations.
const QStringList exampleValues{"ARM7", "ARM9", "Cortex-M3"};
const QStringList exampleGroups{"Legacy", "Legacy", "Cortex"};

// The data tables store these as int, and the tests turn them back with Use(use), which spares the
// enum a metatype declaration.
enum Use { Dialog, Popup, Embedded };

// The three ways of use the owners build.
std::unique_ptr<TargetSelectionWidget> makeWidget(Use use, const QStringList &values = exampleValues,
                                                  const QStringList &groups = exampleGroups,
                                                  QWidget *parent = nullptr)
{
    // The first flag is true in each form and gives the frame and the separator;
    // unframedHasNoSeparator covers false. The second and third are set for the popup, the fourth
    // for the embedded form. Dialog falls under default, so every path returns a widget.
    switch (use) {
    case Popup:
        return std::make_unique<TargetSelectionWidget>(true, true, true, false, values, groups, parent);
    case Embedded:
        return std::make_unique<TargetSelectionWidget>(true, false, false, true, values, groups, parent);
    default:
        return std::make_unique<TargetSelectionWidget>(true, false, false, false, values, groups, parent);
    }
}

// The rows as shown, titles in brackets.
QStringList rows(const TargetSelectionWidget &widget)
{
    QStringList texts;
    for (int i = 0; i < widget.listBox()->count(); ++i) {
        const QString text = widget.listBox()->text(i);
        // Value rows start with a space that simplified() strips, so expectations can name the
        // bare value. Titles are not simplified: a stray space in one would show up in the
        // comparison, as in "[ Legacy]".
        texts.append(widget.isTitle(i) ? QLatin1Char('[') + text + QLatin1Char(']') : text.simplified());
    }
    return texts;
}

void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event goes straight to the target before sendEvent returns, whatever has the focus, so
    // callers can check the result on the next line. It carries no text and no release follows, so
    // it acts as a bare key and types nothing into the field.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

// Press, double click and release, the way a window system delivers them.
void doubleClick(QWidget *widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, pos);
    // Built by hand with both local and global positions. The left button is given twice: as the
    // one that caused the event and as the one held down during it.
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

} // namespace

class TestTargetSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsForFilter_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("groups sorted, values sorted under their titles")
            << exampleValues << exampleGroups << ""
            << QStringList{"[Cortex]", "Cortex-M3", "[Legacy]", "ARM7", "ARM9"};
        // Values sort by character code, not ignoring case: "C" is 67 and "a" is 97, so C leads.
        QTest::newRow("no groups: sorted values without titles")
            << QStringList{"b", "C", "a"} << QStringList{} << "" << QStringList{"C", "a", "b"};
        // The Cortex title goes together with its last fitting value, so no title is left standing
        // over an empty group.
        QTest::newRow("filter ignores case") << exampleValues << exampleGroups << "arm"
                                             << QStringList{"[Legacy]", "ARM7", "ARM9"};
        // The match works in both directions: "arm9" contains the value "arm", so that row stays
        // although it is shorter than the filter. "cortex" neither contains the filter nor is
        // contained in it.
        QTest::newRow("filter longer than a value that it contains")
            << QStringList{"arm", "arm9", "cortex"} << QStringList{} << "arm9" << QStringList{"arm", "arm9"};
        QTest::newRow("filter simplified") << exampleValues << exampleGroups << "  CORTEX-m3 "
                                           << QStringList{"[Cortex]", "Cortex-M3"};
        QTest::newRow("groups ordered ignoring case")
            << QStringList{"x", "y"} << QStringList{"beta", "Alpha"} << ""
            << QStringList{"[Alpha]", "y", "[beta]", "x"};
        // An empty group name means no group: y gets no title and stands above [G], although it
        // was given between x and z.
        QTest::newRow("values without a group come first")
            << QStringList{"x", "y", "z"} << QStringList{"G", "", "G"} << "" << QStringList{"y", "[G]", "x", "z"};
        // The single group goes to A by index. B and C lie past the end of the groups list and
        // count as ungrouped, so they come before [G].
        QTest::newRow("short groups list: the rest has no group")
            << QStringList{"A", "B", "C"} << QStringList{"G"} << "" << QStringList{"B", "C", "[G]", "A"};
        QTest::newRow("nothing fits") << exampleValues << exampleGroups << "mips" << QStringList{};
    }
    void rowsForFilter()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, groups);
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        auto widget = makeWidget(Dialog, values, groups);
        // The filter is put in the field first; refresh() without an argument keeps that text and
        // builds the rows from it.
        widget->lineEdit()->setText(filter);
        widget->refresh();
        QCOMPARE(rows(*widget), expected);
        for (int i = 0; i < widget->listBox()->count(); ++i) {
            // rows() strips the leading space, so it is checked here on the raw text, together
            // with the icon that each value row carries.
            if (!widget->isTitle(i)) {
                QVERIFY(widget->listBox()->text(i).startsWith(QLatin1Char(' ')));
                QVERIFY(!widget->listBox()->item(i)->pixmap().isNull());
            }
        }
        // Positions just outside the list, -1 and count(), must give false rather than reach for
        // an item. For the "nothing fits" case these are -1 and 0.
        QVERIFY(!widget->isTitle(-1));
        QVERIFY(!widget->isTitle(widget->listBox()->count()));
    }

    void currentAfterRefresh_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("currentText");
        // The argument of refresh() picks the current row and does not filter: "mips" fits
        // nothing, yet all rows remain. The fallback is row 1, because row 0 is the title
        // [Cortex].
        QTest::newRow("no row contains it: below the leading title") << exampleGroups << "mips" << 1 << "Cortex-M3";
        QTest::newRow("empty: below the leading title") << exampleGroups << "" << 1 << "Cortex-M3";
        // "rm9" is found inside "ARM9", so any part of the text counts, not just its start.
        QTest::newRow("contains, ignoring case") << exampleGroups << "rm9" << 4 << "ARM9";
        // The search stops at the title [Legacy] in row 2. currentText() is then empty, since a
        // title is not a value.
        QTest::newRow("titles are searched too") << exampleGroups << "legacy" << 2 << "";
        // Without a leading title there is no fallback row, so an empty text leaves nothing
        // current.
        QTest::newRow("no titles, empty: none") << QStringList{} << "" << -1 << "";
        // The ungrouped rows are ARM7, ARM9, Cortex-M3, which puts the match at index 2.
        QTest::newRow("no titles, found") << QStringList{} << "cortex" << 2 << "Cortex-M3";
    }
    void currentAfterRefresh()
    {
        QFETCH(QStringList, groups);
        QFETCH(QString, given);
        QFETCH(int, current);
        QFETCH(QString, currentText);
        auto widget = makeWidget(Dialog, exampleValues, groups);
        widget->refresh(given);
        QCOMPARE(widget->listBox()->currentItem(), current);
        QCOMPARE(widget->currentText(), currentText);
    }

    void keysMoveOverTitles_data()
    {
        // Rows: 0 [Cortex], 1 Cortex-M3, 2 [Legacy], 3 ARM7, 4 ARM9.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("expected");
        // The arrow keys skip titles: Down from row 1 passes [Legacy] in row 2 and lands on ARM7
        // in row 3.
        QTest::newRow("Down over a title") << 1 << int(Qt::Key_Down) << 0 << 3;
        QTest::newRow("Down on the last row stays") << 4 << int(Qt::Key_Down) << 0 << 4;
        QTest::newRow("Up over a title") << 3 << int(Qt::Key_Up) << 0 << 1;
        // Above row 1 there is just the title in row 0, so no value is left to move to and the
        // current row is kept.
        QTest::newRow("Up below a leading title stays") << 1 << int(Qt::Key_Up) << 0 << 1;
        // Tab differs from the arrows: it moves one row at a time, may stop on a title and wraps
        // at the ends, here from row 4 to row 0.
        QTest::newRow("Tab wraps onto a title") << 4 << int(Qt::Key_Tab) << 0 << 0;
        QTest::newRow("Tab steps onto a title") << 1 << int(Qt::Key_Tab) << 0 << 2;
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier. This case and
        // the next cover one form each, and both must step back.
        QTest::newRow("Backtab wraps to the last row") << 0 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 4;
        QTest::newRow("Shift+Tab steps back") << 3 << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 2;
        // The five rows are fewer than a page, so the step is cut off at the last row.
        QTest::newRow("Page Down to the end") << 1 << int(Qt::Key_PageDown) << 0 << 4;
        // The page step from row 4 would end on the title in row 0. With no value beyond it the
        // move is dropped as a whole, not shortened to row 1.
        QTest::newRow("Page Up onto a leading title stays") << 4 << int(Qt::Key_PageUp) << 0 << 4;
    }
    void keysMoveOverTitles()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, expected);
        auto widget = makeWidget(Dialog);
        widget->refresh();
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        // Set after refresh(), which makes row 1 current by itself and would overwrite the start
        // row.
        widget->listBox()->setCurrentItem(start);
        // The key goes to the field, where the user types, yet the list's current row must move:
        // the chooser has to take these keys over from the field.
        sendKey(widget->lineEdit(), key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(widget->listBox()->currentItem(), expected);
    }

    void homeAndEndWithoutFieldFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // Home goes to row 1, not 0, because row 0 is a title.
        QTest::newRow("Home: first value") << int(Qt::Key_Home) << 1;
        QTest::newRow("End: last row") << int(Qt::Key_End) << 4;
    }
    void homeAndEndWithoutFieldFocus()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        auto widget = makeWidget(Dialog);
        widget->refresh();
        // Row 3 is neither of the expected results, 1 and 4, so a key that does nothing fails in
        // both cases.
        widget->listBox()->setCurrentItem(3);
        // A precondition of the case: the widget is never shown, so its field cannot hold the
        // focus. The key is therefore sent to the chooser itself.
        QVERIFY(!widget->lineEdit()->hasFocus());
        sendKey(widget.get(), key);
        QCOMPARE(widget->listBox()->currentItem(), expected);
    }

    void listHeightFollowsMaximumRows_data()
    {
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("shownRows");
        QTest::newRow("30 values, at most 10") << 30 << 10 << 10;
        // -1 marks that setMaximumRows() is not called, which leaves the default of 20 that
        // construction() checks.
        QTest::newRow("30 values, default 20") << 30 << -1 << 20;
        // Fewer values than the maximum shrink the list to its content: 3 rows, not 10.
        QTest::newRow("3 values") << 3 << 10 << 3;
    }
    void listHeightFollowsMaximumRows()
    {
        QFETCH(int, values);
        QFETCH(int, maximum);
        QFETCH(int, shownRows);
        QStringList texts;
        // Numbers are padded to two digits, "value 00" to "value 29", so that sorting as text
        // keeps them in numeric order.
        for (int i = 0; i < values; ++i)
            texts.append(QStringLiteral("value %1").arg(i, 2, 10, QLatin1Char('0')));
        auto widget = makeWidget(Popup, texts, {});
        if (maximum > 0)
            widget->setMaximumRows(maximum);
        widget->refresh();
        // Row 0 stands for all of them; with no groups given there are no titles, and each row is
        // a value with the same kind of content.
        const int rowHeight = widget->listBox()->item(0)->height(widget->listBox());
        // The widget is never shown, so refresh() itself must set the height instead of leaving it
        // to a later layout pass. With 30 values and a maximum of 10 it is ten row heights.
        QCOMPARE(widget->listBox()->height(), rowHeight * shownRows);
        QCOMPARE(widget->listBox()->maximumHeight(), rowHeight * shownRows);
        // Fitted: the rows, the field, the separator, the margins and the border.
        QCOMPARE(widget->maximumHeight(), rowHeight * shownRows + widget->searchBox()->sizeHint().height() + 1
                                              + 2 + 2 * widget->frameWidth());
    }

    void choosing_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("expectedSignals");
        QTest::addColumn<bool>("closes");
        QTest::newRow("popup click") << int(Popup) << "click" << QStringList{"selected"} << true;
        QTest::newRow("popup mouse click") << int(Popup) << "mouse" << QStringList{"selected"} << true;
        QTest::newRow("popup Return") << int(Popup) << "return" << QStringList{"selected"} << true;
        // The order counts: a double click first chooses the value, then reports itself, so a
        // receiver of doubleClicked can already rely on the choice.
        QTest::newRow("popup double click")
            << int(Popup) << "double" << QStringList{"selected", "doubleClicked"} << true;
        // A single click in the dialog emits nothing, but selection() must still give the value
        // afterwards; the owner reads it from there.
        QTest::newRow("dialog click: chosen, not emitted") << int(Dialog) << "click" << QStringList{} << false;
        QTest::newRow("dialog double click")
            << int(Dialog) << "double" << QStringList{"selected", "doubleClicked"} << false;
        QTest::newRow("dialog mouse double click")
            << int(Dialog) << "mouseDouble" << QStringList{"selected", "doubleClicked"} << false;
        // Return pressed in the embedded list is passed on as returnPressed, without selected, and
        // leaves the widget open.
        QTest::newRow("embedded Return in the list") << int(Embedded) << "listReturn" << QStringList{"returnPressed"}
                                                     << false;
    }
    void choosing()
    {
        QFETCH(int, use);
        QFETCH(QString, how);
        QFETCH(QStringList, expectedSignals);
        QFETCH(bool, closes);
        // The blanks around the value check that it is handed out simplified: "  spaced value "
        // must arrive as "spaced value" in the signals, currentText() and selection().
        auto widget = makeWidget(Use(use), QStringList{"  spaced value ", "other"}, {});
        // One list shared by the three signals, so the comparison covers their order as well as
        // their number.
        QStringList emitted;
        QString value;
        // Makes a slot that notes the signal's name and its last text. The slots hold references
        // to emitted and value, so no signal may arrive after those two are gone.
        const auto record = [&](const char *name) {
            return [&emitted, &value, name](const QString &text) {
                emitted.append(QString::fromLatin1(name));
                value = text;
            };
        };
        connect(widget.get(), &TargetSelectionWidget::selected, this, record("selected"));
        connect(widget.get(), &TargetSelectionWidget::doubleClicked, this, record("doubleClicked"));
        // returnPressed is overloaded, so the form with the text has to be picked explicitly.
        connect(widget.get(), qOverload<const QString &>(&TargetSelectionWidget::returnPressed), this,
                record("returnPressed"));
        widget->resize(300, 200);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        widget->refresh(QStringLiteral("spaced"));
        QCOMPARE(widget->currentText(), QStringLiteral("spaced value"));
        // Fetched before the action, because the branches below need the row and its position
        // while the list is still shown.
        QTx::ListBoxItem *row = widget->listBox()->item(widget->listBox()->currentItem());
        // visualItemRect() takes the base class's item, hence the qualified QListWidget::item().
        // The rectangle is in viewport coordinates, so the mouse events below go to viewport(),
        // and it needs the widget shown and sized first.
        const QPoint rowCentre =
            widget->listBox()->visualItemRect(widget->listBox()->QListWidget::item(widget->listBox()->currentItem()))
                .center();
        // The mouse ways go through real event delivery, "click" and "double" call the slots
        // directly, and the last branch is "listReturn", which sends Return to the list instead of
        // the field.
        if (how == QLatin1String("mouse"))
            QTest::mouseClick(widget->listBox()->viewport(), Qt::LeftButton, {}, rowCentre);
        else if (how == QLatin1String("mouseDouble"))
            doubleClick(widget->listBox()->viewport(), rowCentre);
        else if (how == QLatin1String("click"))
            widget->itemClicked(row);
        else if (how == QLatin1String("double"))
            widget->itemDoubleClicked(row);
        else if (how == QLatin1String("return"))
            sendKey(widget->lineEdit(), Qt::Key_Return);
        else
            sendKey(widget->listBox(), Qt::Key_Return);
        QCOMPARE(emitted, expectedSignals);
        if (!expectedSignals.isEmpty())
            QCOMPARE(value, QStringLiteral("spaced value"));
        QCOMPARE(widget->selection(), QStringLiteral("spaced value"));
        // The popup is still read after it closed, so closing may hide it but must not delete it;
        // the unique_ptr owns it.
        QCOMPARE(widget->isVisible(), !closes);
    }

    void titleIsNeverChosen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse click") << "mouse";
        QTest::newRow("click") << "click";
        QTest::newRow("double click") << "double";
        QTest::newRow("Return") << "return";
        QTest::newRow("hover") << "hover";
        QTest::newRow("matchActivated") << "activated";
    }
    void titleIsNeverChosen()
    {
        QFETCH(QString, how);
        auto widget = makeWidget(Popup);
        QSignalSpy chosen(widget.get(), &TargetSelectionWidget::selected);
        widget->resize(300, 200);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        widget->refresh();
        // Row 2 is [Legacy], a title in the middle of the list with values on both sides.
        QTx::ListBoxItem *title = widget->listBox()->item(2);
        QVERIFY(widget->isTitle(2));
        if (how == QLatin1String("mouse")) {
            const QRect rect = widget->listBox()->visualItemRect(widget->listBox()->QListWidget::item(2));
            QTest::mouseClick(widget->listBox()->viewport(), Qt::LeftButton, {}, rect.center());
        } else if (how == QLatin1String("click")) {
            widget->itemClicked(title);
        } else if (how == QLatin1String("double")) {
            widget->itemDoubleClicked(title);
        } else if (how == QLatin1String("return")) {
            // Return acts on the current row, so the title has to be made current by hand;
            // refresh() left row 1 current.
            widget->listBox()->setCurrentItem(2);
            sendKey(widget->lineEdit(), Qt::Key_Return);
        } else if (how == QLatin1String("hover")) {
            widget->listBoxOnItem(title);
            // Hovering over a title does not even make it current: row 1, set by refresh(), stays.
            QCOMPARE(widget->listBox()->currentItem(), 1);
        } else {
            widget->matchActivated(2);
        }
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(widget->selection(), QString());
        // A popup closes on a choice, so staying visible is a third sign, besides no signal and no
        // selection, that the title was turned down.
        QVERIFY(widget->isVisible());
    }

    void hoverMakesValueCurrent()
    {
        auto widget = makeWidget(Popup);
        widget->refresh();
        // The counterpart to hovering over a title: row 4 is a value, so the current row moves
        // there from row 1 without a click.
        widget->listBoxOnItem(widget->listBox()->item(4));
        QCOMPARE(widget->currentText(), QStringLiteral("ARM9"));
    }

    void popupCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inMenu");
        QTest::newRow("choice") << "choice" << false;
        QTest::newRow("Alt") << "alt" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("close button") << "button" << false;
        // With nothing to choose, Return still dismisses the popup but emits no value.
        QTest::newRow("Return without a current row") << "empty return" << false;
        QTest::newRow("choice in a menu closes the menu") << "choice" << true;
        QTest::newRow("Escape in a menu closes the menu") << "escape" << true;
    }
    void popupCloses()
    {
        QFETCH(QString, how);
        QFETCH(bool, inMenu);
        QMenu menu;
        QWidget window;
        QWidget *parent = inMenu ? static_cast<QWidget *>(&menu) : &window;
        // A child counts as visible only while its ancestors are, so the parent is shown first;
        // otherwise the check for a closed widget would pass without any closing.
        parent->show();
        // The flags of the popup in makeWidget(), but as a plain pointer: the parent on the stack
        // owns the widget and deletes it at the end of the test.
        auto *widget = new TargetSelectionWidget(true, true, true, false, exampleValues, exampleGroups, parent);
        QSignalSpy chosen(widget, &TargetSelectionWidget::selected);
        widget->show();
        widget->refresh();
        if (how == QLatin1String("choice")) {
            // Row 3 is ARM7, a value, so unlike the title in titleIsNeverChosen it is accepted.
            widget->matchActivated(3);
        } else if (how == QLatin1String("alt")) {
            sendKey(widget, Qt::Key_Alt, Qt::AltModifier);
        } else if (how == QLatin1String("escape")) {
            sendKey(widget->lineEdit(), Qt::Key_Escape);
        } else if (how == QLatin1String("button")) {
            Q_EMIT widget->searchBox()->closeClicked();
        } else {
            // Both steps serve the same end: no current row, and a filter that fits nothing, so
            // that Return finds no value.
            widget->listBox()->setCurrentItem(-1);
            widget->lineEdit()->setText(QStringLiteral("mips"));
            sendKey(widget->lineEdit(), Qt::Key_Return);
        }
        QVERIFY(!widget->isVisible());
        QCOMPARE(chosen.count(), how == QLatin1String("choice") ? 1 : 0);
        // A menu that holds the popup must close along with it, while an ordinary window stays
        // open.
        QCOMPARE(parent->isVisible(), !inMenu);
    }

    void dialogStaysOpen_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Alt") << int(Qt::Key_Alt);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void dialogStaysOpen()
    {
        QFETCH(int, key);
        auto widget = makeWidget(Dialog);
        widget->show();
        widget->refresh();
        // The same keys close the popup, so this checks that closing on them is tied to that form.
        sendKey(widget.get(), key);
        QVERIFY(widget->isVisible());
    }

    void embeddedDropsKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Alt") << int(Qt::Key_Alt);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void embeddedDropsKeys()
    {
        QFETCH(int, key);
        auto widget = makeWidget(Embedded);
        QSignalSpy chosen(widget.get(), &TargetSelectionWidget::selected);
        widget->show();
        widget->refresh();
        QCOMPARE(widget->listBox()->currentItem(), 1);
        // Not sent through sendKey(), because the event itself is examined afterwards.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // A key event starts out accepted. Clearing that first means the later check proves that
        // the widget took the key.
        press.ignore();
        QApplication::sendEvent(widget.get(), &press);
        // An ignored key press travels on to the parent widget, so accepting it keeps Escape or
        // Return from acting on the dialog around the embedded chooser.
        QVERIFY(press.isAccepted());
        // Down would have moved from row 1 to row 3 in the dialog form.
        QCOMPARE(widget->listBox()->currentItem(), 1);
        QCOMPARE(chosen.count(), 0);
        QVERIFY(widget->isVisible());
    }

    void embeddedLayout()
    {
        auto widget = makeWidget(Embedded);
        QVERIFY(widget->separator());
        QCOMPARE(widget->separator()->height(), 1);
        widget->lineEdit()->setText(QStringLiteral("mips"));
        // The list stays shown and keeps the size the dialog gives it.
        QVERIFY(!widget->listBox()->isHidden());
        // QWIDGETSIZE_MAX is Qt's value for no limit: unlike the popup, the embedded list is not
        // capped to its rows.
        QCOMPARE(widget->listBox()->maximumHeight(), QWIDGETSIZE_MAX);
        QCOMPARE(widget->lineEdit()->badgeText(), QStringLiteral("No match"));
    }

    void noMatchBadge()
    {
        auto widget = makeWidget(Popup);
        // Until the first refresh() there are no rows to show, so the badge says "Working" and the
        // list is hidden.
        QCOMPARE(widget->lineEdit()->badgeText(), QStringLiteral("Working"));
        QVERIFY(widget->listBox()->isHidden());
        widget->refresh();
        QCOMPARE(widget->lineEdit()->badgeText(), QString());
        QVERIFY(!widget->listBox()->isHidden());

        // Changing the text filters the rows at once, with no call of refresh().
        widget->lineEdit()->setText(QStringLiteral("mips"));
        QCOMPARE(widget->listBox()->count(), 0);
        QCOMPARE(widget->lineEdit()->badgeText(), QStringLiteral("No match"));
        // The fill value can carry further bits besides the preset, so it is masked before it is
        // compared with Red.
        QCOMPARE(widget->lineEdit()->badgeGradient().fill() & StudioLinearGradient::PresetMask,
                 int(StudioLinearGradient::Red));
        QVERIFY(widget->listBox()->isHidden());

        widget->lineEdit()->setText(QStringLiteral("arm"));
        QCOMPARE(widget->lineEdit()->badgeText(), QString());
        QVERIFY(!widget->listBox()->isHidden());

        // A move clears the badge too.
        widget->lineEdit()->setText(QStringLiteral("mips"));
        // The list is empty here, so Down has no row to go to, and the badge must vanish all the
        // same.
        sendKey(widget->lineEdit(), Qt::Key_Down);
        QCOMPARE(widget->lineEdit()->badgeText(), QString());
    }

    void construction_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<int>("buttonMode");
        QTest::addColumn<bool>("hasSeparator");
        QTest::newRow("dialog") << int(Dialog) << true << int(SearchBox::ClearButton) << true;
        QTest::newRow("popup") << int(Popup) << true << int(SearchBox::CloseButton) << true;
        QTest::newRow("embedded") << int(Embedded) << true << int(SearchBox::ClearButton) << true;
    }
    void construction()
    {
        QFETCH(int, use);
        QFETCH(bool, framed);
        QFETCH(int, buttonMode);
        QFETCH(bool, hasSeparator);
        auto widget = makeWidget(Use(use));
        QCOMPARE(widget->frameStyle() != QFrame::NoFrame, framed);
        QCOMPARE(widget->searchBox()->buttonMode(), buttonMode);
        QCOMPARE(widget->lineEdit()->hintText(), QStringLiteral("Search"));
        QVERIFY(widget->lineEdit()->hintAlwaysShown());
        // Focus given to the chooser lands in the field, so typing filters right away.
        QCOMPARE(widget->focusProxy(), widget->lineEdit());
        QCOMPARE(widget->separator() != nullptr, hasSeparator);
        QCOMPARE(widget->selection(), QString());
        QCOMPARE(widget->maximumRows(), 20);
    }

    void unframedHasNoSeparator()
    {
        // Built directly, since makeWidget() passes true as the first flag for every use.
        TargetSelectionWidget widget(false, false, false, false, exampleValues, exampleGroups);
        QCOMPARE(widget.frameStyle(), int(QFrame::NoFrame));
        QVERIFY(!widget.separator());
        // Minimum takes the size hint as the least height and lets the widget grow beyond it.
        QCOMPARE(widget.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
};

TESSARY_GUI_TEST_MAIN(TestTargetSelection)
#include "tst_targetselection.moc"

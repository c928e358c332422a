// Rows with editing widgets over their second column and vendor-logo group
// rows: where the widgets go and how they follow the row (never moved or
// scrolled from painting), switching them with the current row, the choice
// popup's mouse and key handling, the button images, and the logo rows'
// shared pixmaps, badges, heights and painting.

#include "widgets/itemviews/adornedlistviewitem.h"
#include "widgets/itemviews/companylogolistviewitem.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/inputs/targetselectionwidget.h"

#include "project/propertyclass.h"

#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QToolButton>

namespace {

// Which editing widgets a test row shows. The values pass through int test columns, and
// showAdornment() treats whatever is not one of the first three as the drop-down alone.
enum Widgets { LineEditAndDropDown, LineEditAndEllipsis, LineEditOnly, DropDownOnly };

// A property row: its widgets by `widgets`, its choices in a popup list.
class PropertyRow : public AdornedListViewItem
{
    Q_OBJECT

public:
    // The value starts as "two", which is entry 1 of `choices`. Tests that check an untouched
    // value or the popup's starting entry rely on both.
    PropertyRow(QTx::ListView *view, QTreeWidgetItem *after, const QString &name)
        : AdornedListViewItem(view, after)
    {
        setText(0, name);
        setText(1, QStringLiteral("two"));
    }

    int widgets = LineEditAndDropDown;
    QStringList choices{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                        QStringLiteral("four")};
    // Counts calls of editProperty(), so a test can tell an opened popup from a swallowed press.
    int edits = 0;
    // The last text handed to the setValue(const QString &) slot. It is kept apart from the row's
    // column text, so typing leaves text(1) alone.
    QString typed;
    // With a definition the choices open in the filterable chooser.
    PropertyClass *definition = nullptr;

    // Creates the widgets first and lays them out last, as layoutAdornment() can only place what
    // already exists.
    void showAdornment() override
    {
        switch (widgets) {
        case LineEditAndDropDown:
            addLineEdit();
            addDropDownButton();
            break;
        case LineEditAndEllipsis:
            addLineEditAndEllipsis();
            break;
        case LineEditOnly:
            addLineEdit();
            break;
        default:
            addDropDownButton();
            break;
        }
        layoutAdornment();
    }
    // Opens one of the two popups and counts the call. The entry made current is found by text:
    // "two" gives index 1, and a value that is not among the choices gives -1.
    void editProperty() override
    {
        ++edits;
        if (definition)
            showChoiceSelector(definition, text(1));
        else
            showChoiceList(choices, choices.indexOf(text(1)));
    }
    // Takes the chosen value out of whichever popup is open. It reads the popup itself, so it has
    // to run while choiceList() or choiceSelector() still returns it; with neither open the value
    // stays.
    void setValue() override
    {
        if (choiceList())
            setText(1, choiceList()->text(choiceList()->currentItem()));
        else if (choiceSelector())
            setText(1, choiceSelector()->selection());
    }

public Q_SLOTS:
    // Overload for text arriving from the line edit. It only records the text, so a test can check
    // that the connection works without the row's value changing.
    void setValue(const QString &text) { typed = text; }
};

// Records scrolling that happens while the view paints.
class WatchedView : public StudioListView
{
public:
    // True only while the base class's paintEvent() runs. Painting is synchronous, so a scroll or
    // move seen with this set was caused from inside the paint.
    bool painting = false;
    int scrollsWhilePainting = 0;
    int widgetMovesWhilePainting = 0;

protected:
    // The flag goes up before the base paint and down right after it. Work that the paint merely
    // queues runs later, with the flag down, and is not counted.
    void paintEvent(QPaintEvent *event) override
    {
        painting = true;
        StudioListView::paintEvent(event);
        painting = false;
    }
};

// Counts moves of the widgets while the view paints.
class MoveWatcher : public QObject
{
public:
    explicit MoveWatcher(WatchedView *view) : m_view(view) {}

protected:
    // Watches moves and resizes alike, since either would mean that painting laid the widgets out.
    // It returns false so that the event still reaches the widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_view->painting)
            ++m_view->widgetMovesWhilePainting;
        return false;
    }

private:
    WatchedView *m_view;
};

// A view filled with property rows and wired so that the current row carries the widgets. The
// connections capture `this`, so a fixture must stay where it was built. The tree owns the rows;
// the list only points at them.
struct Fixture
{
    // Forty rows in a view 220 pixels high leave plenty to scroll, which the tests of rows out of
    // view need.
    explicit Fixture(int widgets = LineEditAndDropDown, int rows = 40)
    {
        view.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        view.addColumn(QStringLiteral("Name"), 120);
        view.addColumn(QStringLiteral("Value"), 150);
        view.setAllColumnsShowFocus(true);
        view.resize(330, 220);
        QTreeWidgetItem *after = nullptr;
        for (int index = 0; index < rows; ++index) {
            auto *row = new PropertyRow(&view, after, QStringLiteral("property %1").arg(index));
            row->widgets = widgets;
            // The parameter `rows` hides the member of the same name, hence the `this->`.
            this->rows.append(row);
            after = row;
        }
        // Connected after the rows exist. The slot runs directly inside setCurrentItem(), so the
        // widgets have been switched by the time that call returns.
        QObject::connect(&view, &QTreeWidget::currentItemChanged, &view,
                         [this](QTreeWidgetItem *current) { view.updateAdornments(current); });
        // Counts a change of the scroll bar only when it happens during a paint. Scrolling by the
        // tests themselves, or by layoutAdornment() outside painting, leaves the count at 0.
        QObject::connect(view.verticalScrollBar(), &QScrollBar::valueChanged, &view, [this] {
            if (view.painting)
                ++view.scrollsWhilePainting;
        });
    }

    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

    // The switch of widgets happens in setCurrentItem(); processing events afterwards lets posted
    // work, such as layout and paint requests, finish before a test reads geometry.
    void makeCurrent(int index)
    {
        view.setCurrentItem(rows[index]);
        QCoreApplication::processEvents();
    }

    // Where the button belongs, in viewport coordinates. QRect::bottom() is the last row of
    // pixels, so h is the row height less one. With sections of 120 and 150 and a row 20 high, h
    // is 19 and the button is 21 by 21 at x 120 + 2 + 151 - 21 - 2 = 250, one pixel above the row.
    QRect expectedButton(const PropertyRow *row) const
    {
        const QRect r = view.visualItemRect(row);
        const int h = r.bottom() - r.top();
        const int c0 = view.header()->sectionSize(0);
        const int c1 = view.header()->sectionSize(1);
        return QRect(c0 + 2 + (c1 + 1) - (h + 2) - 2, r.top() - 1, h + 2, h + 2);
    }

    // Where the line edit belongs: two pixels into the second column and as high as h. With
    // sections of 120 and 150 and h 19 it starts at x 122 and is 151 wide alone, or 151 - 21 = 130
    // wide beside a button.
    QRect expectedLineEdit(const PropertyRow *row, bool withButton) const
    {
        const QRect r = view.visualItemRect(row);
        const int h = r.bottom() - r.top();
        const int c0 = view.header()->sectionSize(0);
        const int c1 = view.header()->sectionSize(1);
        return QRect(c0 + 2, r.top(), c1 + 1 - (withButton ? h + 2 : 0), h);
    }

    WatchedView view;
    QList<PropertyRow *> rows;
};

// Delivers a mouse event straight to the widget, whatever lies under the position, so points
// outside it work too. `button` is the one that changed and `buttons` those held afterwards: a
// press passes the left button in both, a drag only in `buttons`, a release only in `button`.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The result is in viewport coordinates, so the events that use it go to list->viewport() and not
// to the list. The qualified call picks QListWidget's own item().
QPoint entryCentre(StudioListBox *list, int index)
{
    return list->visualItemRect(list->QListWidget::item(index)).center();
}

// Carries out pending deleteLater() calls. processEvents() on its own does not deliver deferred
// deletes when called from a test function, so they are sent by name first.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A 10-pixel-wide image as rows of '#' (black) and '.' (transparent).
QStringList imageRows(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString line;
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Transparency is tested first. QColor's comparison includes alpha, so a
            // half-transparent black is not '#' but '?', and a blurred or recoloured edge shows up
            // in the comparison.
            if (pixel.alpha() == 0)
                line += QLatin1Char('.');
            else if (pixel == QColor(Qt::black))
                line += QLatin1Char('#');
            else
                line += QLatin1Char('?');
        }
        rows.append(line);
    }
    return rows;
}

} // namespace

// Each test builds its own view, so no state passes from one to the next. A slot ending in _data
// fills the table for the test of the same name, which then runs once for each row.
class TestAdorned : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widgetsPlacedByFormula_data();
    void widgetsPlacedByFormula();
    void widgetsFollowTheRow_data();
    void widgetsFollowTheRow();
    void rowOutOfViewBroughtBackOutsidePainting();
    void paintingNeverMovesWidgets();
    void onlyCurrentRowCarriesWidgets();
    void popupOpensBelowSecondColumn();
    void pressOnButtonClosesWithoutReopening();
    void pressDragReleaseChooses_data();
    void pressDragReleaseChooses();
    void releaseOutside_data();
    void releaseOutside();
    void hoverMovesCurrentEntry();
    void escapeClosesAndReleasesButton();
    void choiceSelector();
    void buttonImages_data();
    void buttonImages();
    void logoRowsShareAPixmap();
    void unknownVendorGetsABadge();
    void vendorGroupStaysOpen();
    void logoRowHeightsAndPainting_data();
    void logoRowHeightsAndPainting();
};

void TestAdorned::widgetsPlacedByFormula_data()
{
    // The column holds int, and QTest checks that the type streamed in matches it, so the enum
    // values are converted by hand below.
    QTest::addColumn<int>("widgets");
    QTest::newRow("line edit and drop-down") << int(LineEditAndDropDown);
    QTest::newRow("line edit and ellipsis") << int(LineEditAndEllipsis);
    QTest::newRow("line edit only") << int(LineEditOnly);
    QTest::newRow("drop-down only") << int(DropDownOnly);
}

// Checks one set of widgets at a time: which exist, whose children they are, and that their
// geometry equals the fixture's own calculation.
void TestAdorned::widgetsPlacedByFormula()
{
    QFETCH(int, widgets);
    Fixture fixture(widgets);
    QVERIFY(fixture.show());
    fixture.makeCurrent(3);
    PropertyRow *row = fixture.rows[3];
    const bool withButton = widgets != LineEditOnly;
    const bool withEdit = widgets != DropDownOnly;
    QCOMPARE(bool(row->toolButton()), withButton);
    QCOMPARE(bool(row->lineEdit()), withEdit);
    if (withButton) {
        QToolButton *button = row->toolButton();
        QCOMPARE(button->objectName(), QStringLiteral("edit-toolbutton:flat"));
        QCOMPARE(button->parentWidget(), fixture.view.viewport());
        QVERIFY(button->isVisible());
        QCOMPARE(button->geometry(), fixture.expectedButton(row));
        // Equal minimum and maximum sizes mean that the button has a fixed size.
        QCOMPARE(button->minimumSize(), button->maximumSize());
    }
    if (withEdit) {
        StudioLineEdit *edit = row->lineEdit();
        QCOMPARE(edit->objectName(), QStringLiteral("edit-lineedit:flat"));
        QCOMPARE(edit->parentWidget(), fixture.view.viewport());
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->geometry(), fixture.expectedLineEdit(row, withButton));
        // Only the line edit of the ellipsis pair takes the focus by tab.
        QCOMPARE(edit->focusPolicy(), widgets == LineEditAndEllipsis ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // Follows both connections of the ellipsis pair: text set in the line edit arrives in
    // setValue(const QString &), and a click on the button runs editProperty() once.
    if (widgets == LineEditAndEllipsis) {
        row->lineEdit()->setText(QStringLiteral("typed"));
        QCOMPARE(row->typed, QStringLiteral("typed"));
        row->toolButton()->click();
        QCOMPARE(row->edits, 1);
        row->focusEditor();
    }
}

void TestAdorned::widgetsFollowTheRow_data()
{
    // The number picks the case in the test's switch; the last one, the view resize, is its
    // default.
    QTest::addColumn<int>("change");
    QTest::newRow("scrolling") << 0;
    QTest::newRow("column resize") << 1;
    QTest::newRow("a row above opens") << 2;
    QTest::newRow("view resize") << 3;
}

// Makes a row current, changes the view around it in one way and expects both widgets to end up
// where the formulas now put them.
void TestAdorned::widgetsFollowTheRow()
{
    QFETCH(int, change);
    Fixture fixture;
    // A closed row above the current one.
    new StudioListViewItem(fixture.rows[1], nullptr, QStringLiteral("child a"));
    new StudioListViewItem(fixture.rows[1], nullptr, QStringLiteral("child b"));
    QVERIFY(fixture.show());
    // Row 5 lies below row 1, so opening row 1 pushes it down by two rows, while it starts near
    // enough to the top to be in view.
    fixture.makeCurrent(5);
    PropertyRow *row = fixture.rows[5];
    const QRect before = row->toolButton()->geometry();
    switch (change) {
    case 0:
        fixture.view.verticalScrollBar()->setValue(2);
        break;
    case 1:
        // The button's x depends on the sum of both section widths. When the second section grows
        // by the 40 pixels that the first gives up, only the line edit moves.
        fixture.view.header()->resizeSection(0, 80);
        break;
    case 2:
        fixture.rows[1]->setExpanded(true);
        break;
    default:
        fixture.view.resize(400, 260);
        break;
    }
    // Polls instead of comparing at once, as the widgets may follow only after events have been
    // processed. The expected rectangle is worked out anew on each try, from the view as it then
    // stands.
    QTRY_COMPARE(row->lineEdit()->geometry(), fixture.expectedLineEdit(row, true));
    QTRY_COMPARE(row->toolButton()->geometry(), fixture.expectedButton(row));
    // (A narrower first column leaves the button where it was.)
    QVERIFY(row->toolButton()->geometry() != before || change == 1 || change == 3);
    QCOMPARE(fixture.view.scrollsWhilePainting, 0);
}

// Separates the two ways a row can be handled once it is scrolled away: a paint has to leave the
// scroll position alone, while an explicit layoutAdornment() scrolls back to the row.
void TestAdorned::rowOutOfViewBroughtBackOutsidePainting()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    QScrollBar *bar = fixture.view.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // Makes sure that the row really has left the viewport; otherwise the checks below would pass
    // without testing anything.
    QVERIFY(!fixture.view.viewport()->rect().intersects(fixture.view.visualItemRect(row)));
    // Painting leaves the scrolling alone.
    const int scrolled = bar->value();
    // repaint() paints before it returns, so the scroll bar can be compared right after it. The
    // events processed next catch a scroll that the paint might only have queued.
    fixture.view.viewport()->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(fixture.view.scrollsWhilePainting, 0);

    // Laying the row out brings it back and places the widgets on it.
    row->layoutAdornment();
    // Row 2 is near the top and the view stood at its very end, so bringing the row back has to
    // lower the value.
    QVERIFY(bar->value() < scrolled);
    QVERIFY(fixture.view.viewport()->rect().intersects(fixture.view.visualItemRect(row)));
    QCOMPARE(row->toolButton()->geometry(), fixture.expectedButton(row));
    QVERIFY(row->toolButton()->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(fixture.view.scrollsWhilePainting, 0);
}

// Moves the current row without telling it, then checks that the widgets catch up, but only once
// the paint is over.
void TestAdorned::paintingNeverMovesWidgets()
{
    Fixture fixture;
    new StudioListViewItem(fixture.rows[0], nullptr, QStringLiteral("child"));
    QVERIFY(fixture.show());
    fixture.makeCurrent(4);
    PropertyRow *row = fixture.rows[4];
    // Declared after the fixture and so destroyed before it; Qt drops an event filter when the
    // filter object goes.
    MoveWatcher watcher(&fixture.view);
    row->toolButton()->installEventFilter(&watcher);
    row->lineEdit()->installEventFilter(&watcher);
    // Rows above change without any signal the row follows: the paint finds
    // the row moved and the widgets follow after it.
    fixture.rows[0]->setHidden(true);
    // Forces the paint that notices the shift. The widgets may still be at their old places when
    // it returns, hence the polling comparison next.
    fixture.view.viewport()->repaint();
    QTRY_COMPARE(row->toolButton()->geometry(), fixture.expectedButton(row));
    // Compared without waiting: once the button has arrived, the line edit must be in place as
    // well.
    QCOMPARE(row->lineEdit()->geometry(), fixture.expectedLineEdit(row, true));
    QCOMPARE(fixture.view.widgetMovesWhilePainting, 0);
    QCOMPARE(fixture.view.scrollsWhilePainting, 0);
}

// Follows the widgets from one current row to the next: the old row gives them up at once, though
// the widgets themselves live until deferred deletes are delivered.
void TestAdorned::onlyCurrentRowCarriesWidgets()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.makeCurrent(1);
    // QPointer turns null when its widget is deleted, so the test can look at the old widgets
    // after the row has let go of them.
    QPointer<QToolButton> oldButton = fixture.rows[1]->toolButton();
    QPointer<StudioLineEdit> oldEdit = fixture.rows[1]->lineEdit();
    QVERIFY(oldButton && oldEdit);
    fixture.makeCurrent(4);
    // The row's own pointers are cleared during the switch, before the widgets are deleted.
    QVERIFY(!fixture.rows[1]->toolButton());
    QVERIFY(!fixture.rows[1]->lineEdit());
    QVERIFY(fixture.rows[4]->toolButton());
    QVERIFY(fixture.rows[4]->toolButton()->isVisible());
    // Deleted later, not at once.
    QVERIFY(oldButton);
    flushDeletes();
    QVERIFY(!oldButton);
    QVERIFY(!oldEdit);
    // A current row of another kind: every adornment goes.
    auto *plain = new StudioListViewItem(&fixture.view, fixture.rows.last(), QStringLiteral("plain"));
    // No events are processed here, so the check that follows shows that the widgets are given up
    // within setCurrentItem() itself.
    fixture.view.setCurrentItem(plain);
    QVERIFY(!fixture.rows[4]->toolButton());
    // A null current item is allowed and leaves no row with widgets, as the loop over the rows
    // confirms.
    fixture.view.updateAdornments(nullptr);
    for (PropertyRow *row : fixture.rows)
        QVERIFY(!row->toolButton() && !row->lineEdit());
}

// The press alone opens the popup, without waiting for the release. The popup hangs from the row's
// bottom edge and starts where the second column starts.
void TestAdorned::popupOpensBelowSecondColumn()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    QVERIFY(fixture.view.header()->isVisible());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    QTest::mousePress(row->toolButton(), Qt::LeftButton);
    QCOMPARE(row->edits, 1);
    StudioListBox *list = row->choiceList();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QVERIFY(list->windowFlags() & Qt::Popup);
    QCOMPARE(list->parentWidget(), &fixture.view);
    const QRect r = fixture.view.visualItemRect(row);
    // The row's rectangle is in viewport coordinates, so it is the viewport that maps it to the
    // screen. Mapping through the view would leave out the header above the viewport.
    const QPoint expected =
        fixture.view.viewport()->mapToGlobal(QPoint(r.left() + fixture.view.header()->sectionSize(0), r.bottom()));
    QCOMPARE(list->geometry().topLeft(), expected);
    // One pixel wider than the column, so a section of 150 gives a popup of 151.
    QCOMPARE(list->width(), fixture.view.header()->sectionSize(1) + 1);
    // Right below the row, not a header's height too high.
    QVERIFY(list->geometry().top() > fixture.view.mapToGlobal(QPoint(0, fixture.view.header()->height())).y());
    QCOMPARE(list->frameShape(), QFrame::Box);
    QCOMPARE(list->frameShadow(), QFrame::Plain);
    QCOMPARE(list->lineWidth(), 1);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(list->hasMouseTracking());
    QCOMPARE(list->count(), 4);
    // The row's value "two" is entry 1 of the choices, so the popup opens on it.
    QCOMPARE(list->currentItem(), 1);
    // Opening does not count as the pointer having entered; only a mouse move inside sets this,
    // and releaseOutside() depends on the difference.
    QVERIFY(!row->mouseInsidePopup());
}

// A press on the button while its popup is open reaches the popup first and may then reach the
// button too. The popup closes and sets a flag that makes the row ignore one press, so the same
// click does not open it again.
void TestAdorned::pressOnButtonClosesWithoutReopening()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    QToolButton *button = row->toolButton();
    QTest::mousePress(button, Qt::LeftButton);
    QPointer<StudioListBox> list = row->choiceList();
    QVERIFY(list);
    // The button stays pressed in for as long as its popup is open.
    QVERIFY(button->isDown());
    // The press lands on the popup (which has the mouse), outside it, over
    // the button.
    const QPoint overButton = button->mapToGlobal(button->rect().center());
    // The position is mapped through the screen into the list's coordinates, where it lies outside
    // the list's rectangle.
    sendMouse(list, QEvent::MouseButtonPress, list->mapFromGlobal(overButton), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!row->choiceList());
    QVERIFY(row->swallowNextPress());
    QVERIFY(!button->isDown());
    // The same click reaching the button opens nothing.
    QTest::mousePress(button, Qt::LeftButton);
    // Still one edit: the press was swallowed. Swallowing uses up the flag, which is why the next
    // full click opens the popup again.
    QCOMPARE(row->edits, 1);
    QVERIFY(!row->choiceList());
    QVERIFY(!row->swallowNextPress());
    QTest::mouseRelease(button, Qt::LeftButton);
    // A later click opens it again.
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(row->edits, 2);
    QVERIFY(row->choiceList());

    // A press elsewhere outside closes it and swallows nothing.
    list = row->choiceList();
    // This point is up and to the left of the popup, while the button sits at the right end of the
    // column, so the press is outside both.
    sendMouse(list, QEvent::MouseButtonPress, QPoint(-40, -40), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!row->choiceList());
    QVERIFY(!row->swallowNextPress());
    // The row forgets the list at once, but the object goes only with the deferred deletes; until
    // then the QPointer is still set.
    flushDeletes();
    QVERIFY(!list);
}

void TestAdorned::pressDragReleaseChooses_data()
{
    // Indexes into the row's choices. Pressing on 0 and releasing on 2 has to give "three"; a
    // click on 3 gives "four".
    QTest::addColumn<int>("pressAt");
    QTest::addColumn<int>("releaseAt");
    QTest::newRow("press, drag, release") << 0 << 2;
    QTest::newRow("click") << 3 << 3;
}

// The entry under the release decides, not the one under the press.
void TestAdorned::pressDragReleaseChooses()
{
    QFETCH(int, pressAt);
    QFETCH(int, releaseAt);
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    // Opens the popup directly, so no press on the button is left waiting for its release.
    row->editProperty();
    StudioListBox *list = row->choiceList();
    QWidget *area = list->viewport();
    const QPoint from = entryCentre(list, pressAt);
    const QPoint to = entryCentre(list, releaseAt);
    sendMouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A press inside neither chooses nor closes.
    QVERIFY(row->choiceList());
    sendMouse(area, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(area, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // The value is in the row by the time the release returns, and the popup has gone by then as
    // well.
    QCOMPARE(row->text(1), row->choices[releaseAt]);
    QVERIFY(!row->choiceList());
}

// The click that opened the popup also ends with a release outside it. Such a release may close
// the popup only after the pointer has been inside.
void TestAdorned::releaseOutside_data()
{
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("closes");
    QTest::newRow("before the pointer entered: stays open") << false << false;
    QTest::newRow("after the pointer entered: closes") << true << true;
}

void TestAdorned::releaseOutside()
{
    QFETCH(bool, entered);
    QFETCH(bool, closes);
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    QTest::mousePress(row->toolButton(), Qt::LeftButton);
    StudioListBox *list = row->choiceList();
    QVERIFY(list);
    QWidget *area = list->viewport();
    // One move inside with the button held is enough to count as having entered.
    if (entered) {
        sendMouse(area, QEvent::MouseMove, entryCentre(list, 1), Qt::NoButton, Qt::LeftButton);
        QVERIFY(row->mouseInsidePopup());
    }
    sendMouse(area, QEvent::MouseButtonRelease, QPoint(-30, -30), Qt::LeftButton, Qt::NoButton);
    // Closing without an entry under the pointer must not choose, so the value is "two" in both
    // cases.
    QCOMPARE(!row->choiceList(), closes);
    QCOMPARE(row->text(1), QStringLiteral("two"));
}

void TestAdorned::hoverMovesCurrentEntry()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    row->editProperty();
    StudioListBox *list = row->choiceList();
    QWidget *area = list->viewport();
    // The first move inside only notes that the pointer came in.
    sendMouse(area, QEvent::MouseMove, entryCentre(list, 3), Qt::NoButton, Qt::NoButton);
    QVERIFY(row->mouseInsidePopup());
    // The same position again: the first move was used up in noting the entry, and this one makes
    // entry 3 current.
    sendMouse(area, QEvent::MouseMove, entryCentre(list, 3), Qt::NoButton, Qt::NoButton);
    QCOMPARE(list->currentItem(), 3);
    sendMouse(area, QEvent::MouseMove, entryCentre(list, 0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(list->currentItem(), 0);
    // Hovering moves the list's current entry only; the row's value changes on a choice.
    QCOMPARE(row->text(1), QStringLiteral("two"));
}

void TestAdorned::escapeClosesAndReleasesButton()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    QTest::mousePress(row->toolButton(), Qt::LeftButton);
    StudioListBox *list = row->choiceList();
    QVERIFY(row->toolButton()->isDown());
    // Other keys pass to the list.
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(row->choiceList());
    // The popup opened on entry 1, so one step down gives 2.
    QCOMPARE(list->currentItem(), 2);
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!row->choiceList());
    QVERIFY(!row->toolButton()->isDown());
    // Entry 2 was current when Escape came, yet the value is still "two": Escape drops the
    // movement in the list.
    QCOMPARE(row->text(1), QStringLiteral("two"));
}

void TestAdorned::choiceSelector()
{
    // Declared before the fixture so that it outlives the rows, which keep a plain pointer to it.
    // The checks below see only the part of a choice before the "~~": "beta~~North" shows and
    // compares as "beta".
    PropertyClass definition(QStringLiteral("Device"), PropertyClass::Enumeration,
                             {QStringLiteral("alpha~~North"), QStringLiteral("beta~~North"),
                              QStringLiteral("gamma~~South")},
                             QString(), QString(), QString(), QString(), QStringLiteral("beta"), 0, 0);
    Fixture fixture;
    for (PropertyRow *row : fixture.rows)
        row->definition = &definition;
    // Set before the chooser opens, as editProperty() passes text(1) on as the entry to select.
    fixture.rows[2]->setText(1, QStringLiteral("beta"));
    QVERIFY(fixture.show());
    fixture.makeCurrent(2);
    PropertyRow *row = fixture.rows[2];
    QToolButton *button = row->toolButton();
    QTest::mousePress(button, Qt::LeftButton);
    TargetSelectionWidget *selector = row->choiceSelector();
    QVERIFY(selector);
    // The two popups exclude each other: a row with a definition opens the chooser and no plain
    // list.
    QVERIFY(!row->choiceList());
    QVERIFY(selector->isVisible());
    QVERIFY(selector->windowFlags() & Qt::Popup);
    QCOMPARE(selector->parentWidget(), &fixture.view);
    const QRect r = fixture.view.visualItemRect(row);
    QCOMPARE(selector->geometry().topLeft(),
             fixture.view.viewport()->mapToGlobal(QPoint(r.left() + fixture.view.header()->sectionSize(0), r.bottom())));
    QCOMPARE(selector->width(), fixture.view.header()->sectionSize(1) + 1);
    QCOMPARE(selector->frameShape(), QFrame::Box);
    QCOMPARE(selector->frameShadow(), QFrame::Plain);
    QCOMPARE(selector->lineWidth(), 1);
    // The current value is the current entry.
    QCOMPARE(selector->currentText(), QStringLiteral("beta"));

    // Escape closes it and releases the button; the value stays.
    QTest::keyClick(selector, Qt::Key_Escape);
    // Closing clears the row's pointer, so the selector has to be fetched again after the next
    // opening.
    QVERIFY(!row->choiceSelector());
    QVERIFY(!button->isDown());
    QCOMPARE(row->text(1), QStringLiteral("beta"));

    // A click on an entry chooses it: the value reaches the row and the
    // chooser closes.
    row->editProperty();
    selector = row->choiceSelector();
    QVERIFY(selector);
    StudioListBox *entries = selector->listBox();
    // Found by its text, so the test does not depend on the position the chooser gives it. The
    // text is trimmed because an entry may be padded.
    int gamma = -1;
    for (int index = 0; index < entries->count(); ++index) {
        if (entries->text(index).trimmed() == QStringLiteral("gamma"))
            gamma = index;
    }
    QVERIFY(gamma >= 0);
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entryCentre(entries, gamma));
    QCOMPARE(row->text(1), QStringLiteral("gamma"));
    QVERIFY(!row->choiceSelector());

    // A press outside over the button closes it and does not reopen it.
    QTest::mousePress(button, Qt::LeftButton);
    // Third edit: the first press, the direct editProperty() call and this press. The swallowed
    // press further down must leave the count at 3.
    QCOMPARE(row->edits, 3);
    selector = row->choiceSelector();
    QVERIFY(selector);
    const QPoint overButton = button->mapToGlobal(button->rect().center());
    // The same rule as for the plain list: a press over the button closes the chooser, and the
    // press that follows on the button is ignored.
    sendMouse(selector, QEvent::MouseButtonPress, selector->mapFromGlobal(overButton), Qt::LeftButton,
              Qt::LeftButton);
    QVERIFY(!row->choiceSelector());
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(row->edits, 3);
}

void TestAdorned::buttonImages_data()
{
    // The expected pictures are written out as text, one string for each line of pixels, so a
    // failing comparison can be read as a drawing.
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("drop-down arrow") << AdornedListViewItem::dropDownArrowImage()
                                     << QStringList{QStringLiteral("..######.."), QStringLiteral("...####..."),
                                                    QStringLiteral("....##....")};
    QTest::newRow("ellipsis") << AdornedListViewItem::ellipsisImage()
                              << QStringList{QStringLiteral("##..##..##"), QStringLiteral("##..##..##")};
}

void TestAdorned::buttonImages()
{
    QFETCH(QImage, image);
    QFETCH(QStringList, rows);
    // Comparing the lists also checks the size: the number of strings is the image's height and
    // their length its width.
    QCOMPARE(imageRows(image), rows);
}

void TestAdorned::logoRowsShareAPixmap()
{
    StudioListView view;
    view.addColumn(QStringLiteral("Vendor"), 400);
    auto *first = new CompanyLogoListViewItem(&view, nullptr, QStringLiteral("Analog Devices"));
    auto *second = new CompanyLogoListViewItem(&view, first, QStringLiteral("Analog Devices"));
    QVERIFY(first->logo());
    // Compares pointers, not pixels: two rows of one vendor have to hand out the very same pixmap.
    QCOMPARE(first->logo(), second->logo());
    QCOMPARE(first->text(0), QStringLiteral("Analog Devices"));
    for (int column = 1; column < 8; ++column)
        QVERIFY(first->text(column).isEmpty());
    // pixmap(0) returns a QPixmap by value, so its address says nothing. Copies that share their
    // data have equal cache keys, which shows that the item shows the shared logo.
    QCOMPARE(first->pixmap(0).cacheKey(), first->logo()->cacheKey());
    QVERIFY(first->pixmap(1).isNull());
    QVERIFY(!first->isFirst());
    // A known vendor shows its own image, not a name badge.
    const QPixmap badge = badgePixmap(StudioLinearGradient(0xF23), QStringLiteral("Analog Devices"), view.font(), 20,
                                      15, 7);
    QVERIFY(first->logo()->size() != badge.size());
}

void TestAdorned::unknownVendorGetsABadge()
{
    StudioListView view;
    view.addColumn(QStringLiteral("Vendor"), 400);
    const QString vendor = QStringLiteral("Nobody Semiconductors 42");
    auto *row = new CompanyLogoListViewItem(&view, nullptr, vendor);
    // Built with the same arguments as the badge in the test above and from the view's font, as
    // the result has to match the row's logo pixel for pixel.
    const QPixmap badge = badgePixmap(StudioLinearGradient(0xF23), vendor, view.font(), 20, 15, 7);
    QVERIFY(row->logo());
    // The size is compared before the pixels, so a wrong size is reported as such.
    QCOMPARE(row->logo()->size(), badge.size());
    QCOMPARE(row->logo()->toImage(), badge.toImage());
}

// A vendor group with a child opens, and a request to close it is ignored; a double click does not
// toggle it either.
void TestAdorned::vendorGroupStaysOpen()
{
    StudioListView view;
    view.addColumn(QStringLiteral("Vendor"), 400);
    auto *row = new CompanyLogoListViewItem(&view, nullptr, QStringLiteral("Analog Devices"));
    new StudioListViewItem(row, nullptr, QStringLiteral("board"));
    row->setOpen(true);
    QVERIFY(row->isOpen());
    row->setOpen(false);
    QVERIFY(row->isOpen());
    QVERIFY(!row->openOnDoubleClick());
}

void TestAdorned::logoRowHeightsAndPainting_data()
{
    QTest::addColumn<bool>("first");
    QTest::newRow("topmost group") << true;
    QTest::newRow("other group") << false;
}

void TestAdorned::logoRowHeightsAndPainting()
{
    QFETCH(bool, first);
    StudioListView view;
    view.addColumn(QStringLiteral("Vendor"), 400);
    view.resize(440, 400);
    auto *row = new CompanyLogoListViewItem(&view, nullptr, QStringLiteral("Nobody Semiconductors 42"));
    // Set before setup(), because the height that setup() works out depends on it.
    row->setFirst(first);
    row->setup();
    const int logoHeight = row->logo()->height();
    // A logo 24 high gives a topmost row of 24 + 50 = 74 pixels and any other row 30 more, 104,
    // which makes room for the separator.
    QCOMPARE(row->height(), logoHeight + 50 + (first ? 0 : 30));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Grabs the viewport, not the view, so that rectangles from visualItemRect() address the image
    // directly, without the header's offset.
    const QImage image = view.viewport()->grab().toImage();
    const QRect r = view.visualItemRect(row);
    QCOMPARE(r.height(), row->height());
    const QColor base = view.currentPalette().color(QPalette::Base);
    // The separator line at y 30 of the row, right of the logo.
    GUITEST_VERIFY_COLOR(image, QPoint(r.left() + 300, r.top() + 30),
                         first ? base : CompanyLogoListViewItem::separatorColor(), 2);
    // The logo sits 20 pixels from the left and above the bottom; the
    // cell's base fills the rest.
    const QImage logo = row->logo()->toImage();
    // The extra height goes above the logo. With a logo 24 high its top is at 74 - 24 - 20 = 30 in
    // the topmost row and at 60 in the others. In the topmost row it therefore starts at the y
    // where the separator is looked for, and x 300 keeps that check beside it.
    const QPoint logoTop(r.left() + 20, r.top() + row->height() - logoHeight - 20);
    // A point a quarter across and halfway down the logo, well away from its outer edges. It is
    // read from the logo itself, so the test needs no fixed colour.
    const QPoint probe(logo.width() / 4, logo.height() / 2);
    GUITEST_VERIFY_COLOR(image, logoTop + probe, logo.pixelColor(probe), 12);
    // Ten pixels in, halfway across the 20-pixel margin left of the logo. The next check looks
    // into the margin below it.
    GUITEST_VERIFY_COLOR(image, QPoint(r.left() + 10, logoTop.y() + probe.y()), base, 2);
    GUITEST_VERIFY_COLOR(image, QPoint(r.left() + 300, r.bottom() - 5), base, 2);
}

// PropertyRow and TestAdorned carry Q_OBJECT in a source file, so the moc output is included at
// the end, after the classes that it refers to.
TESSARY_GUI_TEST_MAIN(TestAdorned)
#include "tst_adorned.moc"

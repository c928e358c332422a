// The memory view with real key, mouse and wheel events, offscreen: moving
// the memory past either end, scrolling, selecting with the mouse and its
// tip, the drag tick, switching areas, editing in place with the receiver's
// answer, auto-sizing, passing the focus on, the cap on a dump, and pixel
// probes of what it paints.

#include "debugwindows/memorywindowview.h"

#include "support/gui/guihost.h"

#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using T = MemoryViewTypes;

namespace {

// The colours differ from each other by at least 120 in some channel, well beyond the tolerances
// of 40 and 10 that the pixel probes use, so a probe for one cannot match another, not even where
// text is smoothed only slightly.
const QColor changedColor(230, 0, 0);
const QColor valueColor(0, 0, 0);
const QColor highlightColor(0, 120, 0);
const QColor midColor(0, 0, 200);
const QColor baseColor(255, 255, 255);

// A host that gives the scheme's value colours.
class SchemeHost : public WindowOnlyGuiHost
{
public:
    // The host registers itself as the global one, so a test declares it before its view. Locals
    // are destroyed in reverse order, and the view is then gone before the destructor clears the
    // pointer.
    SchemeHost() { setGuiHost(this); }
    ~SchemeHost() override { setGuiHost(nullptr); }
    // Entries other than these two get an invalid QColor. The two known ones match constants the
    // probes look for, which ties a painted pixel to a scheme entry.
    QColor schemeColor(const QString &entry) const override
    {
        if (entry == QLatin1String("Value Changed"))
            return changedColor;
        if (entry == QLatin1String("Value"))
            return valueColor;
        return QColor();
    }
};

// A shown view of `lines` whole lines with a fixed palette.
std::unique_ptr<MemoryWindowView> shownView(int lines = 6, int width = 700)
{
    auto view = std::make_unique<MemoryWindowView>(nullptr, "memory");
    // The palette is pinned before the first paint, so the probes do not depend on the platform's
    // style or theme.
    QPalette colours = view->palette();
    colours.setColor(QPalette::Base, baseColor);
    colours.setColor(QPalette::Text, valueColor);
    colours.setColor(QPalette::Highlight, highlightColor);
    colours.setColor(QPalette::HighlightedText, baseColor);
    colours.setColor(QPalette::Mid, midColor);
    view->setPalette(colours);
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The extent of a scroll bar and one pixel are added to the height of the lines, so a bar
    // along the bottom does not take away one of the requested lines.
    view->resize(width, lines * view->lineHeight() + 1 + bar);
    view->show();
    return view;
}

// Dumps bytes (or units) from `start`; -1 leaves an entry unread.
void fill(MemoryWindowView &view, uint64_t start, uint32_t unitSize, const QList<int64_t> &values,
          uint32_t columns = 16)
{
    // The update pair may sit inside a caller's own pair, as in the repaint test, where this inner
    // end must not paint yet.
    view.beginUpdate();
    // beginDump takes the count by reference and may change it, so it needs a variable and not the
    // size itself.
    uint32_t count = uint32_t(values.size());
    view.beginDump(start, 8, unitSize, count, columns);
    for (int i = 0; i < values.size(); ++i) {
        // A skipped entry stays in the dump without a value. The others go to start plus index
        // times unit size: with units of 4 from 0x100, the value at index 2 goes to 0x108.
        if (values.at(i) >= 0)
            view.setEntryValue(start + uint64_t(i) * unitSize, uint64_t(values.at(i)));
    }
    view.endUpdate();
}

// Values wrap after 255, so entry 256 of a long list is 0 again. A different first value changes
// every entry: with first 3, entry 0 is 3 and entry 255 is 2.
QList<int64_t> byteValues(int count, int64_t first = 0)
{
    QList<int64_t> values;
    for (int i = 0; i < count; ++i)
        values.append((first + i) & 0xFF);
    return values;
}

// The centre of a cell on screen.
QPoint cellCentre(const MemoryWindowView &view, int64_t column, int64_t row)
{
    return view.cellRect(column, row).center();
}

// The index is split by the columns of the current grid, so a dump must have set them first. With
// 16 columns, index 34 is value 2 of row 2.
QPoint valueCentre(const MemoryWindowView &view, uint32_t index)
{
    const uint32_t columns = view.grid().columns;
    return cellCentre(view, view.grid().dataCellStart(index % columns), index / columns);
}

// A delta of 120 is one notch of a usual wheel, and a negative one scrolls towards the end.
// sendEvent returns after the view has handled the event, so a test can check the result at once.
void rollWheel(MemoryWindowView &view, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(20, 20);
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

// The event goes straight to the view, so its focus handling runs without the window having to
// become the active one.
void focusIn(MemoryWindowView &view)
{
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&view, &event);
}

// Whether any pixel of `area` is near `color`.
bool anyPixel(const QImage &image, const QRect &area, const QColor &color)
{
    // QRect's bottom and right are the last pixels inside the rectangle, hence the inclusive
    // loops. Pixels outside the image are skipped, because reading one is not valid.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.rect().contains(x, y) && guitest::colorsNear(image.pixelColor(x, y), color, 40))
                return true;
        }
    }
    return false;
}

// Counts the paint events of a widget and keeps the last painted region.
class PaintCounter : public QObject
{
public:
    // The counter must be created after the view and die before it, as a local declared later
    // does. Qt drops the filter by itself when the counter is destroyed.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // The region is the one asked for by the last paint event, which lets a test tell a
            // repaint of one line from one of the whole view.
            region = static_cast<QPaintEvent *>(event)->region();
        }
        // False passes the event on, so the widget still paints as it would without the counter.
        return false;
    }
    int paints = 0;
    QRegion region;
};

} // namespace

class MemoryViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The temporary settings last for the whole run, so a value set by one test would still be
    // there in the next. That is why init() puts the keys back.
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void init()
    {
        // The wheel and drag tests turn two of these on. Resetting them before every test function
        // and data row keeps the results independent of the order in which tests run.
        for (const char *key : {"Environment/Memory Window/Scroll Wheel Modifies Start Address",
                                "Environment/Memory Window/Selecting Modifies Start Address",
                                "Environment/Memory Window/Group Auto Columns"})
            editortest::setSetting(key, QStringLiteral("No"));
    }

    // Up asks for the line before the first. It holds lower addresses where they ascend and higher
    // ones where they descend, so one line of 16 bytes gives -16 or 16, whichever end the address
    // names.
    void upOnTheFirstLineMovesTheMemory_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("bytes");
        QTest::newRow("from address, ascending") << int(T::FromAddressAscending) << -16;
        QTest::newRow("from address, descending") << int(T::FromAddressDescending) << 16;
        QTest::newRow("to address, descending") << int(T::ToAddressDescending) << 16;
        QTest::newRow("to address, ascending") << int(T::ToAddressAscending) << -16;
    }

    void upOnTheFirstLineMovesTheMemory()
    {
        QFETCH(int, order);
        QFETCH(int, bytes);
        SchemeHost host;
        auto view = shownView();
        fill(*view, 0x1000, 1, byteValues(64));
        view->setAddressOrder(T::AddressOrder(order));
        // The view only asks for the move through this signal. Nobody answers it here, so the
        // memory stays put and the cursor can be checked at index 0.
        QSignalSpy moves(view.get(), &MemoryWindowView::adjustStartAddress);
        QTest::keyClick(view.get(), Qt::Key_Up);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.at(0).at(0).toInt(), bytes);
        QCOMPARE(view->cursorIndex(), 0u);
        // Down from the first line moves the cursor instead.
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(view->cursorIndex(), 16u);
    }

    void wheel()
    {
        SchemeHost host;
        auto view = shownView(6);
        // 640 bytes in 16 columns make 40 lines, far more than fit, so neither the notch nor the
        // page below is cut short at the end.
        fill(*view, 0x1000, 1, byteValues(16 * 40));
        const int64_t visible = view->viewport().visibleLines;
        QVERIFY(visible >= 4);
        rollWheel(*view, -120);
        QCOMPARE(view->viewport().firstLine, 4);
        rollWheel(*view, -120, Qt::ControlModifier);
        QCOMPARE(view->viewport().firstLine, 4 + visible);
        rollWheel(*view, 120, Qt::ControlModifier);
        rollWheel(*view, 120);
        QCOMPARE(view->viewport().firstLine, 0);
        // Above line 0 the start address moves only with the setting, and
        // not while Shift is held.
        QSignalSpy moves(view.get(), &MemoryWindowView::adjustStartAddress);
        rollWheel(*view, 120);
        QCOMPARE(moves.size(), 0);
        editortest::setSetting("Environment/Memory Window/Scroll Wheel Modifies Start Address", QStringLiteral("Yes"));
        rollWheel(*view, 120, Qt::ShiftModifier);
        QCOMPARE(moves.size(), 0);
        rollWheel(*view, 120);
        QCOMPARE(moves.size(), 1);
        // A notch is four lines of 16 bytes, so the request is for 64 bytes, negative because the
        // addresses ascend and the earlier memory lies lower.
        QCOMPARE(moves.at(0).at(0).toInt(), -64);
    }

    void shiftClickSelectsAndTheTipCountsTheBytes()
    {
        SchemeHost host;
        auto view = shownView();
        fill(*view, 0x2000, 1, byteValues(64));
        // The plain click sets the anchor and selects nothing. The Shift click then extends from
        // entry 1 to entry 5, both included, which makes 0x2001 to 0x2005 and 5 bytes.
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, valueCentre(*view, 1));
        QVERIFY(!view->hasSelection());
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, valueCentre(*view, 5));
        QVERIFY(view->hasSelection());
        QCOMPARE(view->selectionStart(), 0x2001u);
        QCOMPARE(view->selectionEnd(), 0x2005u);
        QVERIFY(view->toolTipAt(valueCentre(*view, 3)).contains(QLatin1String("<i>5 bytes selected</i>")));
        QVERIFY(!view->toolTipAt(valueCentre(*view, 7)).contains(QLatin1String("selected")));
    }

    void dragPastTheBottomMovesTheStartAddress()
    {
        SchemeHost host;
        // Eight lines of room for four lines of data leave empty rows inside the widget, so the
        // mouse can pass the last line without leaving the view.
        auto view = shownView(8);
        fill(*view, 0x3000, 1, byteValues(64)); // four lines
        editortest::setSetting("Environment/Memory Window/Selecting Modifies Start Address", QStringLiteral("Yes"));
        QSignalSpy moves(view.get(), &MemoryWindowView::adjustStartAddress);
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, valueCentre(*view, 0));
        QTest::mouseMove(view.get(), valueCentre(*view, 34));
        // The wait runs the event loop, so that the tick of the drag can take up the mouse
        // position. Index 34 lies at 0x3000 + 0x22, the inclusive end of the selection.
        QTest::qWait(80);
        QVERIFY(view->hasSelection());
        QCOMPARE(view->selectionEnd(), 0x3022u);
        // Row 6 is below the last filled row, 3. The request then comes from the tick and not from
        // the move itself, so it is awaited, and its 16 bytes are one line further.
        QTest::mouseMove(view.get(), cellCentre(*view, 12, 6));
        QTRY_VERIFY(!moves.isEmpty());
        QCOMPARE(moves.at(0).at(0).toInt(), 16);
        // The release ends the drag while the view still exists.
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*view, 12, 6));
    }

    void controlESwitchesAreas()
    {
        SchemeHost host;
        auto view = shownView();
        fill(*view, 0, 1, byteValues(32));
        QCOMPARE(view->cursorArea(), T::DataArea);
        QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(view->cursorArea(), T::TextArea);
        QTest::keyClick(view.get(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(view->cursorArea(), T::DataArea);
    }

    void clicksPlaceTheCursor()
    {
        SchemeHost host;
        auto view = shownView();
        fill(*view, 0, 1, byteValues(32));
        // Text cell 3 of row 1 stands for entry 16 + 3 = 19: both areas share one index, and the
        // click chooses the area as well.
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, cellCentre(*view, view->grid().textCell(3), 1));
        QCOMPARE(view->cursorArea(), T::TextArea);
        QCOMPARE(view->cursorIndex(), 19u);
        // Hiding the text takes away the area the cursor is in, so the cursor has to move to the
        // data.
        view->setViewMode(T::DataOnly);
        QCOMPARE(view->cursorArea(), T::DataArea);
        // Right of the last value of a line there is no entry.
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                          cellCentre(*view, view->grid().dataCellStart(15) + 3, 0));
        QCOMPARE(view->cursorArea(), T::NoCursor);
        QVERIFY(!view->hasSelection());
    }

    void typingEditsInPlace()
    {
        SchemeHost host;
        auto view = shownView();
        // Entry 2 is left unread, for the last part of the test.
        fill(*view, 0x100, 1, {0x00, 0x00, -1, 0x00});
        QSignalSpy edits(view.get(), &MemoryWindowView::entryChanged);
        // Each digit is an edit of its own: the first F makes 0xF0 and the second 0xFF, so two
        // signals are sent. Only the second digit completes the byte and moves the cursor to entry
        // 1.
        QTest::keyClick(view.get(), Qt::Key_F);
        QTest::keyClick(view.get(), Qt::Key_F);
        QCOMPARE(view->entries().entry(0).value, 0xFFu);
        QCOMPARE(edits.size(), 2);
        QCOMPARE(view->cursorIndex(), 1u);
        // A receiver that answers another value wins.
        std::optional<uint64_t> answer = 0x12;
        // Sender and receiver share a thread, so the slot runs inside the emit and its answer is
        // in the optional when the view goes on. A queued connection could not answer this way.
        const QMetaObject::Connection receiver = connect(view.get(), &MemoryWindowView::entryChanged, this,
                [&answer](SymbolicDebuggerAddress, std::optional<uint64_t> &value) { value = answer; });
        // The 7 alone would give 0x70, so 0x12 can only come from the receiver.
        QTest::keyClick(view.get(), Qt::Key_7);
        QCOMPARE(view->entries().entry(1).value, 0x12u);
        // One that could not read the target back leaves no typed value:
        // the entry shows as unreadable, its old value kept for the next read.
        answer.reset();
        // Left goes back within entry 1, so the 9 is typed on the same byte as the 7 before it.
        QTest::keyClick(view.get(), Qt::Key_Left);
        QTest::keyClick(view.get(), Qt::Key_9);
        QVERIFY(!view->entries().entry(1).readable());
        QCOMPARE(view->entries().entry(1).value, 0x12u);
        // The slot holds a reference to a local that is destroyed before the view, and its empty
        // answer must not affect the keys that follow.
        disconnect(receiver);
        // Typing on an unreadable entry does nothing.
        QTest::keyClick(view.get(), Qt::Key_Right);
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(view->cursorIndex(), 2u);
        const int before = edits.size();
        QTest::keyClick(view.get(), Qt::Key_5);
        QCOMPARE(edits.size(), before);
        QVERIFY(!view->entries().entry(2).readable());
    }

    void signedWholeNumbers()
    {
        SchemeHost host;
        auto view = shownView();
        view->setViewType(T::SignedDecimal);
        fill(*view, 0x100, 1, {0x00, 0x00});
        // A signed byte reaches down to -128, so the 9 that would make -129 is refused and the
        // text stays at -12. In the byte that is 256 - 12 = 244, or 0xF4. The number may still
        // grow, so the cursor stays on entry 0.
        QTest::keyClicks(view.get(), QStringLiteral("-129"));
        QCOMPARE(view->editText(), QStringLiteral("-12"));
        QCOMPARE(view->entries().entry(0).value, 0xF4u);
        QCOMPARE(view->cursorIndex(), 0u);
    }

    void autoSizeAsksForMoreOncePerChange()
    {
        SchemeHost host;
        auto view = shownView(4);
        uint32_t count = 0;
        view->beginUpdate();
        // A count of 0 asks for automatic size. beginDump writes the number it chose back into the
        // variable, which the caller then has to fill.
        view->beginDump(0, 8, 1, count, 16);
        view->endUpdate();
        QVERIFY(view->autoSize());
        QCOMPARE(count, view->visibleCapacity());
        QVERIFY(count > 0);
        QSignalSpy refresh(view.get(), &MemoryWindowView::delayedRefreshRequired);
        // Growing past the dumped entries leaves room without data, so the view asks its owner for
        // a refresh, once for each resize here.
        view->resize(view->width(), view->height() + 3 * view->lineHeight());
        QCOMPARE(refresh.size(), 1);
        view->resize(view->width(), view->height() + 3 * view->lineHeight());
        QCOMPARE(refresh.size(), 2);
        // Shrinking only shows fewer entries.
        view->resize(view->width(), view->height() - 6 * view->lineHeight() - view->lineHeight());
        QCOMPARE(refresh.size(), 2);
        QVERIFY(view->count() < count);
    }

    void anEmptyViewPassesTheFocusOn()
    {
        SchemeHost host;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit;
        auto *view = new MemoryWindowView;
        auto *after = new QLineEdit;
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window.show();
        // A widget has the focus only in the active window, so the window must be active before
        // the Tab key can show anything.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        // Tab reaches the view first, as it stands between the two fields. Having no entries, it
        // hands the focus on in the same direction.
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(after->hasFocus());
    }

    // A caller's batch of changes paints once; a blink paints only the
    // cursor's line.
    void repaintsStaySmall()
    {
        SchemeHost host;
        auto view = shownView();
        fill(*view, 0x100, 1, byteValues(64));
        // The paints that come with showing the view are worked off before the counter is
        // installed, otherwise they would be counted too.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
        PaintCounter counter(view.get());
        view->beginUpdate();
        view->setViewType(T::Octal);
        view->setAddressOrder(T::FromAddressDescending);
        // The values start at 3, so every entry differs from the first fill and really needs
        // painting. The nested update pair inside fill() must leave the painting to the outer end.
        fill(*view, 0x100, 1, byteValues(64, 3));
        view->setViewMode(T::DataOnly);
        view->endUpdate();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        // The cursor blinks while the view has the focus. Gaining it repaints as well, so that
        // paint is handled before the count goes back to 0.
        focusIn(*view);
        QCoreApplication::processEvents();
        counter.paints = 0;
        view->blinkCursor();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        QCOMPARE(counter.region.boundingRect().height(), view->lineHeight());
    }

    void aRangeTooLargeReadsNothing()
    {
        SchemeHost host;
        auto view = shownView();
        // Entries from an earlier dump are there first, so the count of 0 below shows that a
        // refused dump drops them.
        fill(*view, 0, 1, byteValues(16));
        // 16 MiB are 16777216 bytes, so 20000000 units of one byte are over the cap. The count
        // comes back as 0, which tells the caller to read nothing.
        uint32_t count = 20000000;
        view->beginUpdate();
        view->beginDump(0, 8, 1, count, 16);
        view->endUpdate();
        QCOMPARE(count, 0u);
        QCOMPARE(view->count(), 0u);
        QVERIFY(view->statusIsError());
        QCOMPARE(view->statusText(), QStringLiteral("Range too large (20000000 bytes, at most 16 MiB)"));
        // The badge is painted over the empty view.
        const QImage painted = view->grab().toImage();
        QVERIFY(!guitest::colorsNear(painted.pixelColor(painted.rect().center()), baseColor, 10));
    }

    void paintedCells()
    {
        SchemeHost host;
        auto view = shownView();
        fill(*view, 0x100, 1, byteValues(32));
        QList<int64_t> changed = byteValues(32);
        changed[2] = 0x77;
        // A change shows only against an earlier dump of the same range, so the bytes are dumped
        // twice. Entry 2 goes from 0x02 to 0x77, and its neighbour keeps 0x03 as the
        // counterexample.
        fill(*view, 0x100, 1, changed);
        QVERIFY(view->entries().entry(2).changed());
        QImage painted = view->grab().toImage();
        const QRect changedCell = view->cellRect(view->grid().dataCellStart(2), 0, 2);
        const QRect plainCell = view->cellRect(view->grid().dataCellStart(3), 0, 2);
        QVERIFY(anyPixel(painted, changedCell, changedColor));
        QVERIFY(!anyPixel(painted, plainCell, changedColor));
        QVERIFY(anyPixel(painted, plainCell, valueColor));
        // The cursor block on the first digit, while the view has the focus.
        focusIn(*view);
        painted = view->grab().toImage();
        const QRect cursorCell = view->cellRect(view->grid().dataCellStart(0), 0);
        QVERIFY(anyPixel(painted, cursorCell, midColor));
        // The selection band covers the blank between two selected values.
        view->selectAll();
        painted = view->grab().toImage();
        // The blank is the cell after the two digits of value 5. No glyph is drawn there, so its
        // centre must have the plain band colour and the tolerance can be as small as 10.
        const QRect blank = view->cellRect(view->grid().dataCellStart(5) + 2, 0);
        QVERIFY(guitest::colorsNear(painted.pixelColor(blank.center()), highlightColor, 10));
    }

private:
    // Destroyed with the test object, after the last test has run.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

QTEST_MAIN(MemoryViewTest)
#include "tst_memoryview.moc"

// The views of a code editor: the clamping of their first row and column,
// the scroll ranges, the scroll-bar layout with the split handle, splitting
// by dragging the handle, joining, and the signals the editor follows.

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"
#include "editor/core/codeedit.h"

#include "support/gui/guihost.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace editortest;

namespace {

// Records the modifiers the editor is told of instead of acting on them. The override does not
// call the base class, so the list holds exactly what the slot received. It works because the slot
// is virtual: a connection made to the base class slot still ends here.
class ModifierEdit : public CodeEdit
{
    Q_OBJECT

public:
    using CodeEdit::CodeEdit;
    // Kept in order of arrival with repeats, so a test can compare the whole sequence and not just
    // the last state.
    QList<Qt::KeyboardModifiers> seen;

public Q_SLOTS:
    void controlKeyboardModifierChanged(Qt::KeyboardModifiers modifiers) override { seen.append(modifiers); }
};

using editortest::numberedTexts;

} // namespace

// The test slots build their own editor, so nothing carries over from one to the next. Many of
// them write options or lines straight into the editor through inspect(), which passes by the
// normal setters. The view has to be told by hand afterwards, with updateVisibleArea(),
// updateVerticalRange() or updateHorizontalRange(), before its numbers can be compared.
class EditorViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setTopLine_data()
    {
        QTest::addColumn<QList<int>>("collapsed");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::newRow("negative gives 0") << QList<int>{} << -5 << 0;
        QTest::newRow("a row inside") << QList<int>{} << 7 << 7;
        QTest::newRow("the row count gives the last row") << QList<int>{} << 20 << 19;
        QTest::newRow("far beyond") << QList<int>{} << 1000 << 19;
        QTest::newRow("rows of this view's folds") << QList<int>{5} << 20 << 15;
    }
    void setTopLine()
    {
        QFETCH(QList<int>, collapsed);
        QFETCH(int, row);
        QFETCH(int, top);
        CodeEdit editor;
        setFoldedDocument(editor, QStringLiteral("00000a11110000000000"));
        setCollapsed(editor, 0, collapsed);
        editor.resize(300, 120);
        editor.view(0)->setTopLine(row);
        QCOMPARE(editor.view(0)->topLine(), top);
        QCOMPARE(editor.topLine(), top);
        // The first row may be the very last one, but the bar's range stops where a full page
        // still fits. A QScrollBar clamps its value to that range, so for rows near the end the
        // bar shows its maximum while topLine() keeps the larger number.
        QCOMPARE(editor.view(0)->verticalScrollBar()->value(),
                 std::min(top, editor.view(0)->verticalScrollBar()->maximum()));
    }

    void setLeftColumn()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines({QStringLiteral("short")});
        editor.resize(300, 120);
        CodeEditView *view = editor.view(0);
        view->setLeftColumn(3);
        QCOMPARE(view->leftColumn(), 3);
        QCOMPARE(view->horizontalScrollBar()->value(), 3);
        {
            // Moves the bar without its signal reaching the view: the bar stands at 9 while the
            // view still holds column 3. That difference makes it visible whether the next call
            // touches the bar.
            const QSignalBlocker blocker(view->horizontalScrollBar());
            view->horizontalScrollBar()->setValue(9);
        }
        // Unchanged: the bar is not moved back.
        view->setLeftColumn(3);
        QCOMPARE(view->horizontalScrollBar()->value(), 9);
        // A negative column becomes 0. This is a real change from 3, so now the bar does follow,
        // from 9 to 0.
        view->setLeftColumn(-4);
        QCOMPARE(view->leftColumn(), 0);
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        // A short document never holds the range below the current column.
        view->setLeftColumn(60);
        // The text is five characters long, yet the range has to reach 60. With a smaller maximum
        // the bar would clamp its value, and bar and view would disagree about the first column.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 60);
        QCOMPARE(view->horizontalScrollBar()->value(), 60);
        // The bar moves the view.
        view->horizontalScrollBar()->setValue(20);
        QCOMPARE(view->leftColumn(), 20);
    }

    // The maximum is the number of rows that do not fit: with 10 visible rows, 50 lines give a
    // maximum of 40 and a page step of 10. When everything fits it is 0, never negative.
    void scrollRanges()
    {
        CodeEdit editor;
        inspect(editor).buffer().setLines(numberedTexts(50));
        editor.resize(300, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        CodeEditView *view = editor.view(0);
        view->updateVisibleArea();
        // Makes sure the three-line document used further down fits into the view whole. Otherwise
        // its expected maximum of 0 would be wrong.
        QVERIFY(view->visibleRows() > 3);
        QCOMPARE(view->verticalScrollBar()->maximum(), 50 - view->visibleRows());
        QCOMPARE(view->verticalScrollBar()->pageStep(), view->visibleRows());
        setCollapsed(editor, 0, {});
        inspect(editor).buffer().setLines(numberedTexts(3));
        view->updateVerticalRange();
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
        // The minimum width counts columns and stands in for the longest line when the text is
        // narrower. With 40 visible columns the maximum would be 460.
        inspect(editor).fields().options.minimumScrollWidth = 500;
        view->updateHorizontalRange();
        QCOMPARE(view->horizontalScrollBar()->maximum(), 500 - view->visibleColumns());
    }

    void scrollBarLayout_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("both bars") << true << true;
        QTest::newRow("horizontal only") << true << false;
        QTest::newRow("vertical only") << false << true;
        QTest::newRow("no bars") << false << false;
    }
    // Runs the four combinations of the two bars against the same size. The editor must be shown
    // first, because isVisible() is false for children of a hidden window whatever the options
    // say.
    void scrollBarLayout()
    {
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        CodeEdit editor;
        editor.resize(320, 240);
        editor.show();
        CodeEditView *view = editor.view(0);
        inspect(editor).fields().options.horizontalScrollBar = horizontal;
        inspect(editor).fields().options.verticalScrollBar = vertical;
        view->updateVisibleArea();
        // The thickness of a bar depends on the style, so it is asked for here; a fixed number
        // would tie the test to one platform.
        const int extent = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        // The handle sits in the corner where the two bars meet, so it goes as soon as one of them
        // is missing.
        QCOMPARE(view->splitHandle()->isVisible(), horizontal && vertical);
        QCOMPARE(view->horizontalScrollBar()->isVisible(), horizontal);
        QCOMPARE(view->verticalScrollBar()->isVisible(), vertical);
        QCOMPARE(view->textAreaWidth(),
                 view->width() - inspect(editor).metrics().marginWidth() - (vertical ? extent : 0));
        QCOMPARE(view->textAreaHeight(), view->height() - (horizontal ? extent : 0));
        // Whole rows count: the division drops a row that is cut off at the bottom. An area 200
        // pixels high with 15-pixel lines has 13 visible rows.
        QCOMPARE(view->visibleRows(), view->textAreaHeight() / inspect(editor).fields().lineHeight);
        if (horizontal && vertical)
            QCOMPARE(view->splitHandle()->geometry(),
                     QRect(view->width() - extent, view->height() - extent, extent, extent));
        // QRect::bottom() is top + height - 1, so a bar flush with the edge ends at height - 1.
        // The same holds for right() and the width below.
        if (horizontal)
            QCOMPARE(view->horizontalScrollBar()->geometry().bottom(), view->height() - 1);
        if (vertical)
            QCOMPARE(view->verticalScrollBar()->geometry().right(), view->width() - 1);
    }

    // Dragging a single view's handle splits the window; from then on the
    // drag moves the bar between the two views.
    void dragSplitsTheWindow()
    {
        CodeEdit editor;
        setFoldedDocument(editor, QStringLiteral("00000a11110000000000"));
        setCollapsed(editor, 0, {5});
        editor.resize(400, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        CodeEditViewSplitterHandle *handle = editor.view(0)->splitHandle();
        // A single view's handle already carries index 1, the place of the view that a drag would
        // add. An editor that can't be split reports -1 here, as unsplittableEditor() checks.
        QCOMPARE(handle->splitIndex(), 1);
        // The icon whole: 16 x 16, or the corner's size where that is smaller.
        const int side = std::min(16, handle->width());
        QCOMPARE(handle->pixmap().size(), QSize(side, side));
        QSignalSpy splitRequests(inspect(editor).fields().splitter, &CodeEditViewSplitter::splitWindow);
        // The drag target is given in screen coordinates, so it doesn't depend on where the window
        // was placed.
        const int middle = editor.mapToGlobal(QPoint(0, 200)).y();
        dragHandle(handle, middle);
        QCOMPARE(splitRequests.count(), 1);
        CodeEditView *second = editor.view(1);
        QVERIFY(second);
        QCOMPARE(second->viewIndex(), 1);
        QCOMPARE(second->editor(), &editor);
        QVERIFY(second->isVisible());
        QCOMPARE(inspect(editor).fields().splitter->count(), 2);
        // One document, folded in the first view only.
        QCOMPARE(inspect(editor).buffer().visibleLineCount(0), 16);
        QCOMPARE(inspect(editor).buffer().visibleLineCount(1), 20);
        // Row 19 exists in the second view but not among the 16 rows of the first. The first view
        // stays at row 0, so the two scroll independently.
        second->setTopLine(19);
        QCOMPARE(second->topLine(), 19);
        QCOMPARE(editor.view(0)->topLine(), 0);

        // Lets pending layout events finish, so that the sizes taken next are those after the
        // split and a later difference comes from the second drag.
        QApplication::processEvents();
        const QList<int> before = inspect(editor).fields().splitter->sizes();
        dragHandle(handle, editor.mapToGlobal(QPoint(0, 100)).y());
        // The second drag must not ask for another split: the count stays at 1 and view 1 is still
        // the same object.
        QCOMPARE(splitRequests.count(), 1);
        QCOMPARE(editor.view(1), second);
        QVERIFY(inspect(editor).fields().splitter->sizes() != before);
    }

    // The editor is never shown here. The double click is sent straight to the handle, and the
    // second view must exist as soon as the event returns.
    void doubleClickSplits()
    {
        CodeEdit editor;
        editor.resize(300, 300);
        QSignalSpy requests(editor.view(0)->splitHandle(), &CodeEditViewSplitterHandle::splitWindow);
        QTest::mouseDClick(editor.view(0)->splitHandle(), Qt::LeftButton);
        QCOMPARE(requests.count(), 1);
        QVERIFY(editor.view(1));
    }

    void unsplittableEditor()
    {
        // The 2 is the kind read back at the end, and the final false is what forbids splitting.
        // The handle still exists, but has index -1 and a null pixmap, and neither a drag nor the
        // toggle creates a second view.
        CodeEdit editor(nullptr, nullptr, {}, 2, false);
        editor.resize(300, 300);
        editor.show();
        CodeEditViewSplitterHandle *handle = editor.view(0)->splitHandle();
        QCOMPARE(handle->splitIndex(), -1);
        QVERIFY(handle->pixmap().isNull());
        dragHandle(handle, editor.mapToGlobal(QPoint(0, 150)).y());
        editor.toggleSplitWindow();
        QVERIFY(!editor.view(1));
        QCOMPARE(editor.kind(), 2);
    }

    void joinAndToggle()
    {
        CodeEdit editor;
        editor.resize(300, 300);
        editor.show();
        // Joining a window that was never split must leave its one view visible.
        editor.joinWindow();
        QVERIFY(editor.view(0)->isVisible());
        editor.toggleSplitWindow();
        QVERIFY(editor.view(1) && editor.view(1)->isVisible());
        // The view that is not active goes.
        editor.setActiveView(editor.view(1));
        // With view 1 active the toggle hides view 0, so which view survives depends on the active
        // one and not on the index. The hidden view is not destroyed: splitWindow() below shows it
        // again.
        editor.toggleSplitWindow();
        QVERIFY(editor.view(0)->isHidden());
        QVERIFY(editor.view(1)->isVisible());
        editor.splitWindow();
        QVERIFY(editor.view(0)->isVisible());
        editor.setActiveView(editor.view(0));
        editor.joinWindow();
        QVERIFY(editor.view(1)->isHidden());
        QVERIFY(editor.view(0)->isVisible());
    }

    // A press makes a view active; painting another view lends it the role
    // only while it paints.
    void activeView()
    {
        CodeEdit editor;
        editor.resize(300, 300);
        editor.show();
        editor.splitWindow();
        QTest::mouseClick(editor.view(1), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(inspect(editor).fields().currentView, editor.view(1));
        QImage image(editor.view(0)->size(), QImage::Format_ARGB32);
        // render() paints view 0 at once, within this call, so the current view can be compared
        // directly afterwards. If painting did not give the role back, view 0 would stay current
        // and later edits would go to the wrong view.
        editor.view(0)->render(&image);
        QCOMPARE(inspect(editor).fields().currentView, editor.view(1));
        // A new QImage has undefined contents, so finding the Base colour here shows that the view
        // really painted.
        GUITEST_VERIFY_COLOR(image, QPoint(20, 20), editor.palette().color(QPalette::Base), 0);
    }

    // The test makes no connection of its own, so the values can arrive only if the editor
    // connected itself to the host. NoModifier has to come through as well, or the editor would
    // not learn that the key was released.
    void modifierSignalReachesTheEditor()
    {
        ModifierEdit editor;
        Q_EMIT guiHost()->controlKeyboardModifierChanged(Qt::ControlModifier);
        Q_EMIT guiHost()->controlKeyboardModifierChanged(Qt::NoModifier);
        QCOMPARE(editor.seen, (QList<Qt::KeyboardModifiers>{Qt::ControlModifier, Qt::NoModifier}));
    }
};

// The moc output is included below because the Q_OBJECT classes are declared in this source file
// and not in a header. Without it their meta-object code would be missing at link time.
TESSARY_GUI_TEST_MAIN(EditorViewsTest)
#include "tst_editorviews.moc"

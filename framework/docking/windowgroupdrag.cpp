// The docking areas' mouse and key handling for dragging pages (floating,
// dropping, reordering editor buttons) and the opening of dropped files.

#include "framework/docking/dockdrag.h"
#include "framework/docking/hud.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "support/gui/droppedfiles.h"
#include "support/gui/guihost.h"
#include "widgets/controls/flowlayout.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRubberBand>

// Named: the library is compiled in unity batches.
namespace windowgroupdrag {

const QString floatingName = QStringLiteral("Floating");
constexpr qreal floatingOpacity = 0.8;

// All areas work on this one record, because a drag begun in one area ends over another. pressAt()
// fills in the source and positions, dragMove() either reorders buttons or hands over to
// startFloating(), and endDrag() clears the source again.
DockDrag::Gesture &gesture()
{
    return DockDrag::gesture();
}

void removeIndicator()
{
    // Hidden at once, because deleteLater() removes the band only when control is back in the
    // event loop. Without an indicator this does nothing, so callers need not check.
    if (QRubberBand *indicator = gesture().indicator) {
        indicator->hide();
        indicator->deleteLater();
    }
    gesture().indicator = nullptr;
}

// Where the floating area's top-left corner goes for the pointer at
// `global`: it keeps the offset the press had to the source.
QPoint floatingOrigin(const QPoint &global)
{
    const DockDrag::Gesture &drag = gesture();
    // Pressed at (500, 300) in a source at (400, 280), with the pointer now at (620, 350): the
    // origin becomes (520, 330), still 100 and 20 away from the pointer.
    return global - drag.pressPosition + drag.sourceOrigin;
}

} // namespace windowgroupdrag

// The casts rely on the event type tested by each case. The result says whether the event is dealt
// with here.
bool WindowGroup::filterOwnEvent(QEvent *event)
{
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return pressAt(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        // Without a press that set the source, moves are plain hovering and pass through.
        return drag.source && dragMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        endDrag(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::KeyPress: {
        // Keys matter only while a page floats; startFloating() grabs the keyboard so that they
        // arrive here.
        if (!drag.floating)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // With Control held the drop goes to a new frame, so no area may stay marked as the
        // target.
        if (key == Qt::Key_Control) {
            windowgroupdrag::removeIndicator();
            drag.dropTarget = nullptr;
        } else if (key == Qt::Key_Escape) {
            endDrag(nullptr);
        }
        return true;
    }
    case QEvent::KeyRelease:
        if (drag.floating && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) {
            // The pointer may be at rest when Control is released, so the target is looked up from
            // the cursor instead of waiting for the next move.
            drag.dropTarget = groupAt(QCursor::pos());
            showDropIndicator();
        }
        return true;
    case QEvent::ContextMenu:
        // A right click during a drag must not open the menu.
        return DockDrag::isDragging();
    default:
        return false;
    }
}

// Starts a gesture but floats nothing yet. In an area of 200 by 100 pixels a press counts from (1,
// 1) to (198, 98). Presses of other buttons are consumed only while a drag is running.
bool WindowGroup::pressAt(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return DockDrag::isDragging();
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    // The border belongs to the frame, not to a page.
    if (!rect().adjusted(1, 1, -1, -1).contains(event->position().toPoint())) {
        // Clears what an earlier press left, so that the following moves do not drag.
        drag.source = nullptr;
        return false;
    }
    const QPoint global = event->globalPosition().toPoint();
    drag.source = this;
    drag.pressPosition = global;
    drag.sourceOrigin = mapToGlobal(QPoint(0, 0));
    // Null when the press hit no button; the gesture can then float the page but not reorder.
    drag.pressedButton = buttonAt(global);
    drag.lastReorderTarget = nullptr;
    return true;
}

QToolButton *WindowGroup::buttonAt(const QPoint &global, QWidget **page) const
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        QToolButton *button = it.value();
        // Hidden buttons keep their geometry, so visibility is tested before the position.
        if (button->isVisible() && button->rect().contains(button->mapFromGlobal(global))) {
            if (page)
                *page = it.key();
            return button;
        }
    }
    if (page)
        *page = nullptr;
    return nullptr;
}

bool WindowGroup::dragMove(QMouseEvent *event)
{
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    const QPoint global = event->globalPosition().toPoint();
    // Kept for an end by Escape, which brings no pointer position or modifiers of its own.
    drag.lastMovePosition = global;
    drag.lastMoveModifiers = event->modifiers();

    if (WindowGroup *floating = drag.floating) {
        floating->move(windowgroupdrag::floatingOrigin(global));
        // groupAt() skips the floating area, which lies under the pointer all the time and would
        // otherwise be found first.
        WindowGroup *candidate = (event->modifiers() & Qt::ControlModifier) ? nullptr : groupAt(global);
        if (!candidate) {
            windowgroupdrag::removeIndicator();
            drag.dropTarget = nullptr;
        } else if (candidate != drag.dropTarget) {
            // Reached only when the target changes, so the indicator is not rebuilt on each move
            // inside the same area.
            windowgroupdrag::removeIndicator();
            drag.dropTarget = candidate;
            showDropIndicator();
        }
        return false;
    }

    // A button dragged along the header reorders; it never floats.
    const QRect headerArea(QPoint(0, 0), m_header->size());
    const bool overHeader = drag.pressedButton && m_header->isVisible() && headerArea.contains(mapFromGlobal(global));
    // The distance is horizontal plus vertical: with a limit of 10, moving 6 right and 5 down
    // makes 11 and floats the page. An area without a raised page has nothing to float, and
    // startFloating() relies on there being one.
    if (!overHeader && (global - drag.pressPosition).manhattanLength() > QApplication::startDragDistance()
        && drag.source && drag.source->activeWidget()) {
        drag.source->startFloating(global);
        return true;
    }
    return reorderAt(global);
}

bool WindowGroup::reorderAt(const QPoint &global)
{
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    QToolButton *target = buttonAt(global);
    // After a move the pointer may still be over the same target, for example when a narrow button
    // was dragged over a wide one. Without this test each further move would shift the pair again;
    // leaving the target resets it.
    if (target && target == drag.lastReorderTarget)
        return false;
    drag.lastReorderTarget = nullptr;
    QToolButton *pressed = drag.pressedButton;
    if (!target || target == pressed || !pressed)
        return false;
    // Dock-window buttons sit in the header strip: their order stays.
    QLayoutItem *pressedItem = m_tabLayout->itemForWidget(pressed);
    // A button outside the tab row has no item here, which is how dock-window buttons are
    // recognised.
    QLayoutItem *targetItem = m_tabLayout->itemForWidget(target);
    if (!pressedItem || !targetItem)
        return false;
    m_tabLayout->moveItem(pressedItem, targetItem);
    drag.lastReorderTarget = target;
    return true;
}

// Needs a raised page. Moves it into a new top-level area that takes over the gesture until
// endDrag().
void WindowGroup::startFloating(const QPoint &global)
{
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    QWidget *page = activeWidget();
    // From here on endDrag() treats a release as a drop.
    DockDrag::setDragging(true);
    auto *floating = new WindowGroup(guiHost()->mainWindow(), windowgroupdrag::floatingName.toLatin1().constData(),
                                     page->windowTitle(), Qt::Dialog | Qt::FramelessWindowHint);
    floating->move(windowgroupdrag::floatingOrigin(global));
    floating->resize(size());
    // Also takes the page out of the area that held it.
    floating->addWidget(page, PageActive);
    floating->setWindowOpacity(windowgroupdrag::floatingOpacity);
    drag.floating = floating;
    // The moves that follow belong to the floating area, and filterOwnEvent() passes them on only
    // while a source is set.
    drag.source = floating;
    showAllGroups();
    floating->show();
    floating->raise();
    // The grabs come after show(), since only a visible widget can grab input. dropFloating()
    // releases both.
    floating->grabKeyboard();
    floating->grabMouse(Qt::SizeAllCursor);
    drag.pressedButton = nullptr;
}

WindowGroup *WindowGroup::groupAt(const QPoint &global)
{
    QWidget *mainWindow = guiHost()->mainWindow();
    WindowGroup *floating = windowgroupdrag::gesture().floating;
    // Floating frames lie above the main window: they are asked first.
    for (bool inFrames : {true, false}) {
        for (WindowGroup *group : windowGroups()) {
            // An area in the main window gives false for the window test, so it is skipped in the
            // first pass (true) and examined in the second (false).
            if (group == floating || !group->isVisible() || (group->window() != mainWindow) != inFrames)
                continue;
            if (group->rect().contains(group->mapFromGlobal(global)))
                return group;
        }
    }
    return nullptr;
}

void WindowGroup::showAllGroups()
{
    for (WindowGroup *group : windowGroups()) {
        // The walk covers the ancestors too, because an area inside a hidden parent would stay
        // invisible. dropFloating() undoes this through refresh().
        for (QWidget *widget = group; widget && !qobject_cast<HUD *>(widget); widget = widget->parentWidget())
            widget->show();
    }
}

void WindowGroup::showDropIndicator()
{
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    WindowGroup *target = drag.dropTarget;
    if (!target)
        return;
    // Must precede the assignment below, since it clears the stored indicator.
    windowgroupdrag::removeIndicator();
    auto *indicator = new QRubberBand(QRubberBand::Rectangle, target);
    indicator->setGeometry(target->rect());
    indicator->show();
    drag.indicator = indicator;
}

bool WindowGroup::endDrag(QMouseEvent *event)
{
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    // Null stands for the end by key, which drops like a left release. A press that never became a
    // drag only has its source cleared.
    const bool dropping = !event || event->button() == Qt::LeftButton;
    if (dropping && DockDrag::isDragging()) {
        DockDrag::setDragging(false);
        if (drag.floating) {
            DockDrag::deletePending();
            windowgroupdrag::removeIndicator();
            const QPoint global = event ? event->globalPosition().toPoint() : drag.lastMovePosition;
            const Qt::KeyboardModifiers modifiers = event ? event->modifiers() : drag.lastMoveModifiers;
            dropFloating(global, modifiers);
        }
    }
    drag.source = nullptr;
    return true;
}

void WindowGroup::dropFloating(const QPoint &global, Qt::KeyboardModifiers modifiers)
{
    DockDrag::Gesture &drag = windowgroupdrag::gesture();
    WindowGroup *floating = drag.floating;
    // The grabs go first, so that input reaches other widgets again before pages and frames
    // change.
    floating->releaseMouse();
    floating->releaseKeyboard();
    floating->move(windowgroupdrag::floatingOrigin(global));
    // Looked up afresh at the drop point, not taken from the last move. The floating area must
    // still be recorded in the gesture here, or it would find itself.
    WindowGroup *candidate = groupAt(global);
    floating->setWindowOpacity(1.0);

    if (QWidget *page = floating->activeWidget()) {
        if (!(modifiers & Qt::ControlModifier) && candidate) {
            candidate->addWidget(page, PageActive);
        } else {
            HUD *frame = newHUDFrame();
            if (WindowGroup *first = frame->middleGroup())
                first->addWidget(page, PageActive);
            // The new frame appears exactly where the floating area was let go.
            frame->setGeometry(floating->geometry());
            frame->show();
        }
        // Runs after the page has been placed, when its new frame is already in use.
        HUD::removeUnusedHUDs();
    }
    floating->hide();
    // Deleted later because this can run inside an event delivered to the floating area itself.
    floating->deleteLater();
    drag.floating = nullptr;
    // The empty areas shown for the drag hide again.
    for (WindowGroup *group : windowGroups()) {
        // The floating area can still be in the list until it is deleted, and refreshing it could
        // affect its visibility again.
        if (group != floating)
            group->refresh();
    }
    drag.dropTarget = nullptr;
}

void WindowGroup::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void WindowGroup::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedLocalFiles(event->mimeData());
    // Without files to open the proposed action is left unaccepted.
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    openDroppedFiles(files, this);
}

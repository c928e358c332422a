#pragma once

// The code editor's pointer handling: presses, drags that select by
// characters, words, lines or columns, double clicks, releases, the 50 ms
// gesture tick, the folding-margin hover, the wheel (scrolling, paging and
// text size) with its text-size pop-up, the configurable click actions,
// Control+click on symbols and links, drag and drop of files and text, and
// the HUD strip after a mouse selection. A widget base of CodeEdit, so these
// are CodeEdit's members; the bodies sit in editor/commands
// (codeeditmouse.cpp, codeeditwheel.cpp, codeeditdragdrop.cpp,
// codeedithud.cpp).

#include "editor/core/codeeditposition.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <utility>

class CodeEdit;
class CodeEditLineAnnotation;
class CodeEditView;
class QAction;
class StudioSlider;

class CodeEditPointerOperations : public QWidget
{
    Q_OBJECT

public:
    // Accepts drops (files and text).
    explicit CodeEditPointerOperations(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // --- Gesture state. `mouseMode` (CodeEditState) is the gesture: 0 idle,
    // 1 characters, 2 words, 3 lines, 4 the selection is dragged as text.
    // The last pointer position in editor coordinates.
    QPoint mousePressPoint;
    bool pressInMargin = false;
    // A right click ran a bound action: the next context menu is swallowed.
    bool suppressContextMenu = false;
    bool dragOver = false;
    CodeEditBufferPosition dropPosition{-1, -1};
    // The last scroll step of a drag held on the top row.
    QElapsedTimer dragScrollTime;
    // The word or character a double click chose; word drags grow from it.
    CodeEditSelection dragOriginSelection;
    // Wheel delta (120 a notch) not yet turned into lines.
    int wheelRemainder = 0;
    QPointer<StudioSlider> textSizePopup;
    CodeEditView *mouseView = nullptr;
    int hoverFoldFirst = -1;
    int hoverFoldLast = -1;
    int hoverFoldView = -1;

    // Called by a view's own move handler.
    void viewMouseMoveEvent(QMouseEvent *event, CodeEditView *view);
    // The wheel turned over a view (the view is the active one meanwhile).
    void viewWheelEvent(QWheelEvent *event);
    // The command a click code (1, 4..11) is bound to, or null ("Default").
    QAction *clickAction(int code) const;
    void runClickAction(QAction *action, QMouseEvent *event);
    // Ends a selecting gesture (states 1 to 3).
    void stopMouseSelection();
    bool isInSelection(const CodeEditBufferPosition &position) const;
    // The first annotation of the kinds (a mask of 1 << kind) whose range
    // holds the position's column; null for none.
    CodeEditLineAnnotation *annotationAt(int kindMask, const CodeEditBufferPosition &position) const;
    // The fold range (first, last) of a line in the folding margin, or
    // (-1, -1).
    std::pair<int, int> foldRangeAt(int line) const;
    void showTextSizePopup(const QPoint &globalPosition);
    // The floating strip of commands after a mouse selection.
    virtual void showHUD(const QPoint &globalPosition);

public Q_SLOTS:
    // Gives the editor font that point size (the text-size pop-up).
    void setFontSize(int size);
    // Asks the host for a definition request of the position of this
    // document to its language server (null: the default one).
    void goToDefinition(const CodeEditBufferPosition &position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Swallows the context menu that follows a right click that ran a bound
    // action; any other goes on to the widget's handling.
    void contextMenuEvent(QContextMenuEvent *event) override;

public:
    // The position under an editor point in the active view.
    CodeEditBufferPosition positionUnder(const QPoint &point, bool exact);
    // One step of the gesture timer (CodeEdit::mouseTick).
    void gestureTick();

private:
    bool pressBoundAction(QMouseEvent *event, const CodeEditBufferPosition &position);
    void dragSelection();
    bool followLink(const QPoint &point);
    void startSelection(QMouseEvent *event, const CodeEditBufferPosition &position);
    void updateFoldHover(const QPoint &point);
    void setFoldHover(const std::pair<int, int> &range);
    void followPointerOverText(CodeEditView &view);
    void hideCaretForDrag();
    CodeEdit &self();
    const CodeEdit &self() const;
};

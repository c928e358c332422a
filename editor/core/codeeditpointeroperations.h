#pragma once

// The code editor's pointer handling: presses, drags that select by
// characters, words, lines or columns, double clicks, releases, the 50 ms
// gesture tick, the folding-margin hover, the wheel (scrolling, paging and
// text size) with its text-size pop-up, the configurable click actions,
// Control+click on symbols and links, drag and drop of files and text, and
// the HUD strip after a mouse selection. An editor owns one
// (`CodeEdit::pointer`) and hands it its pointer, wheel and drag events; the
// bodies sit in editor/commands
// (codeeditmouse.cpp, codeeditwheel.cpp, codeeditdragdrop.cpp,
// codeedithud.cpp).

#include "editor/document/codeeditposition.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>

#include <utility>

class CodeEdit;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QWheelEvent;
class CodeEditLineAnnotation;
class CodeEditView;
class QAction;
class StudioSlider;

class CodeEditPointerOperations
{
public:
    explicit CodeEditPointerOperations(CodeEdit &editor) : m_editor(editor) {}
    CodeEditPointerOperations(const CodeEditPointerOperations &) = delete;
    CodeEditPointerOperations &operator=(const CodeEditPointerOperations &) = delete;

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
    void showHUD(const QPoint &globalPosition);

    // Gives the editor font that point size (the text-size pop-up; CodeEdit's slot).
    void setFontSize(int size);
    // Asks the host for a definition request of the position of this
    // document to its language server (null: the default one).
    void goToDefinition(const CodeEditBufferPosition &position);

    // The editor's events of the same names.
    void mousePressEvent(QMouseEvent *event);
    void mouseReleaseEvent(QMouseEvent *event);
    void mouseDoubleClickEvent(QMouseEvent *event);
    void wheelEvent(QWheelEvent *event);
    void dragEnterEvent(QDragEnterEvent *event);
    void dragMoveEvent(QDragMoveEvent *event);
    void dragLeaveEvent(QDragLeaveEvent *event);
    void dropEvent(QDropEvent *event);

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
    CodeEdit &m_editor;
};

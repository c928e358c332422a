#pragma once

// The code editor's pointer handling: presses, drags that select by
// characters, words, lines or columns, double clicks, releases, the 50 ms
// gesture tick, the folding-margin hover, the wheel (scrolling, paging and
// text size) with its text-size pop-up, the configurable click actions,
// Control+click on symbols and links, drag and drop of files and text, and
// the HUD strip after a mouse selection. Built on the document, the caret
// model, the view geometry and the sibling parts it hands presses and sizes
// to; the editor commands it runs are CodeEditPointerView. An editor owns one
// (`CodeEdit::pointer`) and hands it its pointer, wheel and drag events; the
// bodies sit in editor/commands
// (codeeditmouse.cpp, codeeditwheel.cpp, codeeditdragdrop.cpp,
// codeedithud.cpp).

#include "editor/document/codeeditposition.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>

#include <utility>

class CodeDocument;
class CodeEditBrackets;
class CodeEditCaret;
class CodeEditCoordinates;
class CodeEditLanguageServerOperations;
class CodeEditSelectionQueries;
class CodeEditTextMetrics;
class CodeEditTextSize;
class CodeEditToolCommands;
class QFont;
class QString;
class QWidget;
struct CodeEditLanguageServerState;
struct CodeEditFontState;
struct CodeEditViewState;
struct CodeEditDisplayFlags;
struct CodeEditTimers;
struct CodeEditMenuState;
struct CodeEditPointerState;
namespace LanguageServer {
class TextDocumentInterface;
}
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

// The editor's commands the pointer runs.
class CodeEditPointerView
{
public:
    // Makes the view the current one; answers the one before.
    virtual CodeEditView *setActiveView(CodeEditView *view) = 0;
    virtual bool setCaretEnabled(bool enabled) = 0;
    virtual void deleteSelection() = 0;
    virtual void clearMultiLineBlockSelection() = 0;
    virtual void insertText(const QString &text) = 0;
    virtual void selectLine() = 0;
    virtual void scrollWindow(int rows) = 0;
    virtual void scrollDown() = 0;
    virtual void pageUp() = 0;
    virtual void pageDown() = 0;
    virtual void increaseTextSize() = 0;
    virtual void decreaseTextSize() = 0;
    // The editor's base font.
    virtual void setFont(const QFont &font) = 0;

protected:
    ~CodeEditPointerView() = default;
};

// The parts of the editor the pointer works on.
struct CodeEditPointerParts
{
    CodeDocument &document;
    CodeEditCaret &caret;
    // The gesture's mode, timer and moved mark, the geometry of the current
    // view and its margins, the pop-up menus.
    CodeEditFontState &fonts;
    const CodeEditViewState &viewState;
    const CodeEditDisplayFlags &displayFlags;
    CodeEditTimers &timers;
    const CodeEditMenuState &menus;
    CodeEditPointerState &pointerState;
    const CodeEditCoordinates &coordinates;
    const CodeEditTextMetrics &metrics;
    const CodeEditSelectionQueries &selection;
    // The pointer's place for the hover requests.
    CodeEditLanguageServerState &languageServerState;
    CodeEditLanguageServerOperations &languageServer;
    // The presses in the margins.
    CodeEditToolCommands &tools;
    CodeEditTextSize &textSize;
    // The document's server.
    const LanguageServer::TextDocumentInterface &serverDocument;
    CodeEditBrackets &brackets;
    CodeEditPointerView &view;
    // The editor's widget: the pointer's coordinates are its own.
    QWidget &widget;
};

class CodeEditPointerOperations
{
public:
    explicit CodeEditPointerOperations(const CodeEditPointerParts &parts) : m_parts(parts) {}
    CodeEditPointerOperations(const CodeEditPointerOperations &) = delete;
    CodeEditPointerOperations &operator=(const CodeEditPointerOperations &) = delete;

    // --- Gesture state. `mouseMode` (CodeEditPointerState) is the gesture: 0 idle,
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
    CodeEditPointerParts m_parts;
};

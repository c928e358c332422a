#pragma once

#include "console/textlogstyle.h"
#include "console/textlogwidgetline.h"
#include "project/textlogsink.h"
#include "support/foldedmatcher.h"

#include <QFont>
#include <QPoint>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QFrame;
class QHelpEvent;
class QHBoxLayout;
class QMenu;
class QPainter;
class QPaintEvent;
class SearchBox;
class TextLogWidgetFindIncrementalDialog;
class TextLogWidgetHorizontalScrollBar;
class TextLogWidgetVerticalScrollBar;

// A read-only, line-oriented view of program and tool output. Lines keep
// their ANSI escape sequences and are styled when painted; links are found
// and followed with Ctrl+click; lines can be filtered by words, searched,
// selected and copied, and their number limited. Every change runs between
// beginUpdate() and endUpdate(changes): levels nest and only the outermost
// endUpdate applies the collected changes, once.
//
// Text positions are QPoints: x the character index in a line's stored text
// (escape sequences count), y the line index. Display rows count the lines
// the filter does not hide; display columns count cells after tab expansion.
class TextLogWidget : public QWidget, public TextLogSink
{
    Q_OBJECT
    Q_PROPERTY(int maximumLines READ maximumLines WRITE setMaximumLines)
    Q_PROPERTY(bool canPaste READ canPaste WRITE setCanPaste)

public:
    // The changes that endUpdate applies, in this order.
    enum Change {
        UpdateRanges = 0x01,
        EnsureCursorVisible = 0x02,
        ResetSelection = 0x04,
        RecountWidest = 0x08,
        TrimLines = 0x10,
        CursorToEnd = 0x20,
        RepaintNow = 0x40,
        RecountHidden = 0x80,
    };
    enum CursorStyle { NoCursor = 0, BlockCursor = 1, BarCursor = 2, UnderlineCursor = 3, BusyCursor = 4 };

    explicit TextLogWidget(QWidget *parent = nullptr, const char *name = nullptr);
    ~TextLogWidget() override;

    // --- Own virtual operations
    // The job queue's and tools' text sink.
    void appendText(const QString &text) override;
    virtual void setTextFont(const QFont &font);
    virtual QSize contentsSize() const;
    virtual int lineCount() const { return int(m_lines.size()); }
    virtual TextLogWidgetLine *line(int index) const;
    virtual int lineIndex(const TextLogWidgetLine *line) const;
    virtual TextLogWidgetLine *seekLine(int index);
    virtual TextLogWidgetLine *nextLine();
    virtual TextLogWidgetLine *previousLine();
    virtual TextLogWidgetLines::iterator eraseLines(TextLogWidgetLines::iterator first,
                                                    TextLogWidgetLines::iterator last);
    virtual void removeFirstLine();
    virtual void removeLastLine();
    virtual void addContextMenuItems(QMenu *menu);
    virtual QColor selectionColor() const;

public Q_SLOTS:
    virtual void copy();
    virtual void copyLink();
    virtual void selectAll();
    virtual void paste();
    virtual void clear();
    virtual void find();
    virtual void findNext();
    virtual void findPrev();
    virtual void applyFilter();

public:
    virtual TextLogWidgetLine *createLine(const QString &text, TextLogStyle style);
    virtual QColor ansiColor(int index, bool bright) const;
    virtual QCursor cursorAt(const Qt::KeyboardModifiers &modifiers, TextLogWidgetLine *line, int index);
    virtual QString toolTipAt(TextLogWidgetLine *line, int index);
    virtual void selectWordAt(const QPoint &position);
    virtual void pasteText(const QString &text);
    virtual bool showsSelection() const;
    virtual bool isFilteredOut(TextLogWidgetLine *line);
    // Every line is about to go at once (clear, or an erase sequence of
    // program output): subclasses drop what points at lines.
    virtual void aboutToClearLines() {}

    // --- Lines and updating (textlogwidget.cpp)
    void beginUpdate();
    void endUpdate(int changes);
    TextLogWidgetLine *lastLine();
    void appendLines(const QStringList &texts);
    void addLine(const QString &text);
    void appendToLastLine(const QString &text);
    // The backspace of terminals: removes `count` characters from the end,
    // across lines (a line break counting one with `countLineBreaks`).
    void deleteBackward(int count, bool countLineBreaks);
    int maximumLines() const { return m_maximumLines; }
    void setMaximumLines(int lines);
    // The most characters one line keeps (0: no cap); text beyond is dropped
    // and the line ends with " [line cut]".
    int maximumLineLength() const { return m_maximumLineLength; }
    void setMaximumLineLength(int length) { m_maximumLineLength = qMax(0, length); }
    bool canPaste() const { return m_canPaste; }
    void setCanPaste(bool on) { m_canPaste = on; }
    QString lineText(int index) const;
    QString text() const;
    QPoint cursorPosition() const { return m_cursorPosition; }
    void setCursorPosition(const QPoint &position);
    void setShowLineIcons(bool on);
    bool showLineIcons() const { return m_showLineIcons; }
    void updateGutterWidth();
    void setShowLineMarkers(bool on);
    bool showLineMarkers() const { return m_showLineMarkers; }
    void setHighlightLinks(bool on);
    bool highlightLinks() const { return m_highlightLinks; }
    void setKeepEscapesOnCopy(bool on) { m_keepEscapesOnCopy = on; }
    bool keepEscapesOnCopy() const { return m_keepEscapesOnCopy; }
    void setFollowOutput(bool on) { m_followOutput = on; }
    bool followOutput() const { return m_followOutput; }
    bool atBottom() const { return m_atBottom; }
    // The line drawn with a frame (not owned; removing it clears it).
    void setHighlightedLine(TextLogWidgetLine *line);
    TextLogWidgetLine *highlightedLine() const { return m_highlightedLine; }
    int visibleLineCount() const { return lineCount() - m_hiddenLineCount; }
    int totalLineCount() const { return lineCount(); }
    bool hasHiddenLines() const { return m_hiddenLineCount > 0; }
    int hiddenLineCount() const { return m_hiddenLineCount; }
    int topLine() const { return m_topLine; }
    int leftColumn() const { return m_leftColumn; }
    int columnCount() const { return m_columnCount; }
    int visibleLines() const { return m_visibleLines; }
    int visibleColumns() const { return m_visibleColumns; }
    int tabWidth() const { return m_tabWidth; }
    int rowForLine(int index) const;
    int lineForRow(int row) const;
    QString plainText(TextLogWidgetLine *line) const;
    int displayColumn(TextLogWidgetLine *line, int index) const;
    int indexForColumn(TextLogWidgetLine *line, int column, bool exact) const;
    int displayWidth(TextLogWidgetLine *line) const;
    void noteLineWidth(TextLogWidgetLine *line);
    QSize contentsSizeFor(int columns, int lines) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int lineHeight() const { return m_lineHeight; }
    double characterWidth() const { return m_characterWidth; }
    int gutterWidth() const { return m_gutterWidth; }

    // --- Annotations (textlogwidgetannotations.cpp)
    bool setAnnotations(TextLogWidgetLine *line, int kind, QList<TextLogWidgetLineAnnotation *> list);
    bool removeAnnotations(TextLogWidgetLine *line, int kind);
    void annotationsOfKind(TextLogWidgetLine *line, int kind, QList<TextLogWidgetLineAnnotation *> &list) const;
    TextLogWidgetLineAnnotation *annotationAt(TextLogWidgetLine *line, int kindMask, int index) const;
    TextLogWidgetLineAnnotations *ensureAnnotations(TextLogWidgetLine *line);
    void dropEmptyAnnotations(TextLogWidgetLine *line);
    void insertAnnotation(TextLogWidgetLine *line, TextLogWidgetLineAnnotation *annotation);

    // --- Painting and ANSI styling (textlogwidgetpaint.cpp)
    // Append an SGR sequence through appendText (indexes 0-9; others do nothing).
    void setForegroundColor(int index);
    void setBackgroundColor(int index);
    void setBold(bool on);
    void setUnderline(bool on);
    void setCursorStyle(int style);
    int cursorStyle() const { return m_cursorStyle; }
    int cursorPhase() const { return m_cursorPhase; }
    void restartCursor() { setCursorStyle(m_cursorStyle); }
    void updateCursorLine();
    void setSelectionBackgroundIndex(int index) { m_selectionBackgroundIndex = index; }
    void applyStyle(QPainter &painter, const TextLogStyle &style, bool selected, bool link);
    QTimer *cursorBlinkTimer() { return &m_cursorBlinkTimer; }

    // --- Filter and find (textlogwidgetfind.cpp)
    void setTopBarVisible(bool visible);
    void setFilterVisible(bool visible);
    SearchBox *filterBox() const { return m_filterBox; }
    QStringList filterWords() const { return m_filterWords; }
    void setEmptyMessage(const QString &message) { m_emptyMessage = message; }
    QString emptyMessage() const { return m_emptyMessage; }
    // Builds the pattern from the option bits (1 regular expression, 2 whole
    // word, 4 match case, 8 backwards, 256 greedy) and searches.
    bool findText(const QString &text, int options);
    bool findFrom(QPoint start, const QRegularExpression &pattern, bool backwards, bool wholeWord);
    void setFindPattern(const QRegularExpression &pattern, bool wholeWord);
    TextLogWidgetFindIncrementalDialog *findDialog() const { return m_findDialog; }

    // --- Selection, links, mouse, keyboard and clipboard (textlogwidgetmouse.cpp)
    QPoint positionAt(const QPoint &point, bool exact) const;
    QPoint viewPosition(const QPoint &position) const;
    QPoint positionForView(const QPoint &view, bool exact) const;
    bool isSelected(const QPoint &position) const;
    bool hasSelection() const { return m_selectionStart != m_selectionEnd; }
    QPoint selectionStart() const { return m_selectionStart; }
    QPoint selectionEnd() const { return m_selectionEnd; }
    void setSelection(const QPoint &start, const QPoint &end);
    void selectLine(int line);
    void setSelectionPoint(int which, const QPoint &position);
    void startSelection(const QPoint range[2], int mode);
    void stopDragging();
    bool isDragging() const { return m_dragging; }
    int selectionMode() const { return m_selectionMode; }
    QString textBetween(const QPoint &from, const QPoint &to) const;
    QString selectedText() const;
    // The line's links (kind-0 annotations, still owned by the line),
    // scanned once per text change; none while links are not highlighted.
    QList<TextLogWidgetLineAnnotation *> links(TextLogWidgetLine *line);
    void updateMouseCursor(Qt::KeyboardModifiers modifiers);

    // --- Scrolling and geometry (textlogwidgetscroll.cpp)
    void ensureVisible(const QPoint &position, int margin);
    void ensureCursorVisible() { ensureVisible(m_cursorPosition, 1); }
    void layoutScrollBars();
    int verticalMaximum() const;
    int horizontalMaximum() const { return m_columnCount - m_visibleColumns; }
    TextLogWidgetHorizontalScrollBar *horizontalScrollBar() const { return m_horizontalScrollBar; }
    TextLogWidgetVerticalScrollBar *verticalScrollBar() const { return m_verticalScrollBar; }

public Q_SLOTS:
    void blinkCursor();
    void setFilterText(const QString &text);
    void findIncrementalDialogClosed();
    void mouseTick();
    void controlKeyboardModifierChanged(Qt::KeyboardModifiers modifiers);
    void setContentsPos(int column, int row);
    void setContentsCenterLine(int line);
    void setTopLine(int row);
    void setLeftColumn(int column);
    void verticalScrollBarValueChanged(int value);
    void horizontalScrollBarValueChanged(int value);
    void pageUp();
    void pageDown();

Q_SIGNALS:
    // Before every change of the top line or left column, with the new values.
    void contentsMoving(int column, int row);
    void selectionChanged();
    void textAppended(const QString &text);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Makes room for the top bar above the text (after it changed).
    void updateContentsMargins();

    TextLogWidgetLines m_lines;
    QTimer m_cursorBlinkTimer;
    QTimer m_mouseTickTimer;
    QPoint m_cursorPosition;
    int m_topLine = 0;
    int m_leftColumn = 0;
    int m_maximumLines = 0;
    int m_columnCount = 0;
    QPoint m_selectionStart;
    QPoint m_selectionEnd;
    QPoint m_anchorStart;
    QPoint m_anchorEnd;
    TextLogWidgetHorizontalScrollBar *m_horizontalScrollBar = nullptr;
    TextLogWidgetVerticalScrollBar *m_verticalScrollBar = nullptr;
    QFrame *m_cornerFrame = nullptr;
    QWidget *m_topBar = nullptr;
    QHBoxLayout *m_topBarLayout = nullptr;
    SearchBox *m_filterBox = nullptr;
    QStringList m_filterWords;
    std::vector<FoldedMatcher> m_filterMatchers; // one per word, searched case-folded
    QString m_emptyMessage;
    QPoint m_mousePosition;
    bool m_mouseMoved = false;
    int m_selectionMode = 0;
    QPoint m_pressPosition;
    bool m_dragging = false;
    int m_cursorPhase = 0;
    bool m_focused = false;
    int m_visibleLines = -1;
    int m_visibleColumns = -1;
    bool m_painted = false;
    int m_lineHeight = 0;
    int m_fontHeight = 0;
    double m_characterWidth = 1;
    int m_ascent = 0;
    int m_updateDepth = 0;
    bool m_canPaste = false;
    int m_tabWidth = 8;
    int m_pendingChanges = 0;
    int m_selectionBackgroundIndex = -1;
    TextLogStyle m_paintStyle = textlogstyle::Default;
    int m_cursorStyle = UnderlineCursor;
    bool m_keepEscapesOnCopy = true;
    bool m_followOutput = true;
    bool m_atBottom = true;
    QRegularExpression m_findPattern;
    bool m_findWholeWord = false;
    TextLogWidgetFindIncrementalDialog *m_findDialog = nullptr;
    bool m_pendingCarriageReturn = false;
    int m_hiddenLineCount = 0;
    int m_gutterWidth = 2;
    bool m_showLineIcons = false;
    bool m_showLineMarkers = false;
    bool m_highlightLinks = false;
    TextLogWidgetLine *m_highlightedLine = nullptr;
    int m_lineIterator = -1; // index behind seekLine/nextLine/previousLine; -1 none
    int m_maximumLineLength = textlogline::DefaultMaximumLineLength;

private:
    // Clears the lines without the virtual clear(): erase sequences of
    // program output use it, so that a subclass's clear does not run.
    void clearLines();
    void trimLines();
    // Forgets references to lines [first, last) about to be removed.
    void forgetLines(int first, int last);
    void setLastLineText(const QString &text, bool cut);
    // Moves the top line to a clamped row (signal, scroll bar, atBottom).
    void moveTopLine(int row);
    void moveLeftColumn(int column);
    int clampLeftColumn(int column) const;
    void paintRow(QPainter &painter, const QPaintEvent *event, TextLogWidgetLine *line, int y, int lineIndex,
                  const QPoint &cursor, bool showSelection, bool &inSelection);
    void showToolTip(QHelpEvent *event);
    void setFocused(bool focused);
    // findNext and findPrev: from the cursor or next to the current match.
    void findFromSelection(bool backwards);
    int wordStart(TextLogWidgetLine *line, int index) const;
    int wordEnd(TextLogWidgetLine *line, int index) const;
};

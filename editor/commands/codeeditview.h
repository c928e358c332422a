#pragma once

// One window onto a code editor's document: its first visible row and
// column, how many fit, its two scroll bars and the split handle between
// them. The editor paints and handles the mouse; the view forwards, being
// the editor's active view for the duration of the event. Each view has its
// own index, and with it its own collapsed folds.

#include <QWidget>

class CodeEdit;
class CodeEditViewSplitterHandle;
class QPainter;
class CodeEditHorizontalScrollBar;
class CodeEditVerticalScrollBar;

class CodeEditView : public QWidget
{
    Q_OBJECT

public:
    explicit CodeEditView(QWidget *parent = nullptr);

    // Stores the editor in the view (and for its scroll bars).
    void attach(CodeEdit *editor);
    void setViewIndex(int index) { m_viewIndex = index; }

    CodeEdit *editor() const { return m_editor; }
    int viewIndex() const { return m_viewIndex; }
    int topLine() const { return m_topLine; }
    int leftColumn() const { return m_leftColumn; }
    int visibleRows() const { return m_visibleRows; }
    int visibleColumns() const { return m_visibleColumns; }
    CodeEditHorizontalScrollBar *horizontalScrollBar() const { return m_hScrollBar; }
    CodeEditVerticalScrollBar *verticalScrollBar() const { return m_vScrollBar; }
    CodeEditViewSplitterHandle *splitHandle() const { return m_splitHandle; }

    void updateHorizontalRange();
    void updateVerticalRange();
    // After a resize, a font change or a scroll-bar setting change.
    void updateVisibleArea();
    void layoutScrollBars();
    int textAreaWidth() const;
    int textAreaHeight() const;
    // Repaints the strip of one buffer line when it is on screen.
    void repaintLine(int line);
    // Repaints the cell of a display column of a line, as a caret blink
    // changes it.
    void repaintCell(int line, int displayColumn);
    // Repaints the rows from `first` to `last` (view rows, clipped to the
    // view): the margin and the text, not the scroll bar, whose overview
    // walks every line and is updated by whoever moves its marks.
    void repaintRows(int first, int last);

public Q_SLOTS:
    // Clamped to the rows of the document in this view.
    void setTopLine(int row);
    // Not below 0.
    void setLeftColumn(int column);

protected:
    // Key presses and releases go to the editor, Tab included; tool tips of
    // the text go to the editor (as the active view).
    bool event(QEvent *event) override;
    // The editor's move handling (selection drags, the fold hover, the
    // pointer shape).
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The editor's wheel handling, with this view active for the call.
    void wheelEvent(QWheelEvent *event) override;

private:
    int scrollBarExtent() const;
    void paintFoldHover(QPainter &painter);

    CodeEdit *m_editor = nullptr;
    CodeEditHorizontalScrollBar *m_hScrollBar = nullptr;
    CodeEditVerticalScrollBar *m_vScrollBar = nullptr;
    CodeEditViewSplitterHandle *m_splitHandle = nullptr;
    int m_viewIndex = -1;
    int m_topLine = 0;
    int m_leftColumn = 0;
    int m_visibleRows = 0;
    int m_visibleColumns = 0;
};

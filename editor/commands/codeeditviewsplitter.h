#pragma once

// The splitter that stacks an editor's one or two views, and the small
// handle in a view's corner: dragging the first view's handle splits the
// window, and once both views show, moves the bar between them; a double
// click also splits.

#include <QLabel>
#include <QSplitter>

class CodeEditViewSplitterHandle : public QLabel
{
    Q_OBJECT

public:
    explicit CodeEditViewSplitterHandle(QWidget *parent = nullptr);

    // The splitter bar a drag moves (1 for the first view's handle); an
    // active handle shows the split icon, an inactive one (-1) nothing.
    void setActive(int value);
    int splitIndex() const { return m_splitIndex; }

Q_SIGNALS:
    // The pointer's global y plus the press offset, and the bar index.
    void splitterHandleMoved(int y, int index);
    void splitWindow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_splitIndex = -1;
    // From the press point down to the handle's bottom edge.
    int m_pressOffset = 0;
};

class CodeEditViewSplitter : public QSplitter
{
    Q_OBJECT

public:
    CodeEditViewSplitter(QWidget *parent, CodeEditViewSplitterHandle *handle);

Q_SIGNALS:
    void splitWindow();

public Q_SLOTS:
    // Asks for the split while fewer than two views show; otherwise moves
    // bar `index` to the global y.
    void splitterHandleMoved(int y, int index);
};

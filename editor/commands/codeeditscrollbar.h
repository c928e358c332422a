#pragma once

// The scroll bars of a code editor's view. Both fill their background with
// the colour scheme's editor background so that they blend with the text;
// the vertical one is also an overview of the document: the caret's row as
// a line across the bar and small squares at the rows holding errors,
// warnings, bookmarks and breakpoints, each kind switched by its own
// "Text Editor/Show ... In Vertical Scroll Bar" setting.

#include "widgets/controls/studioscrollbar.h"

class CodeEdit;
class QPainter;

class CodeEditScrollBar : public StudioScrollBar
{
    Q_OBJECT

public:
    CodeEditScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    CodeEdit *editor() const { return m_editor; }
    void setEditor(CodeEdit *editor) { m_editor = editor; }

    // "Editor Background" (entry 17), else the editor's base colour.
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The background, then the normal bar on top.
    void paintBar(QPaintEvent *event);

private:
    CodeEdit *m_editor = nullptr;
};

class CodeEditHorizontalScrollBar : public CodeEditScrollBar
{
    Q_OBJECT

public:
    explicit CodeEditHorizontalScrollBar(QWidget *parent = nullptr);
};

class CodeEditVerticalScrollBar : public CodeEditScrollBar
{
    Q_OBJECT

public:
    // Side of a marker square.
    static constexpr int MarkerSize = 5;

    explicit CodeEditVerticalScrollBar(QWidget *parent = nullptr);

    // Fills the MarkerSize square centred on (x, y).
    static void drawMarker(QPainter &painter, double y, const QColor &color, double x);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintMarkers();
};

#pragma once

#include "widgets/controls/studioscrollbar.h"

class TextLogWidget;

// The scroll bars a text log draws itself (it scrolls by whole rows and
// columns instead of sitting in a scroll area).
class TextLogWidgetScrollBar : public StudioScrollBar
{
    Q_OBJECT

public:
    TextLogWidgetScrollBar(Qt::Orientation orientation, TextLogWidget *log);
    ~TextLogWidgetScrollBar() override = default;

protected:
    TextLogWidget *log() const;
};

class TextLogWidgetHorizontalScrollBar : public TextLogWidgetScrollBar
{
    Q_OBJECT

public:
    explicit TextLogWidgetHorizontalScrollBar(TextLogWidget *log);
    ~TextLogWidgetHorizontalScrollBar() override = default;
};

// The vertical bar also shows the lines' markers (TextLogWidgetLine::
// markerColor) and optionally a mark at the cursor's row.
class TextLogWidgetVerticalScrollBar : public TextLogWidgetScrollBar
{
    Q_OBJECT

public:
    explicit TextLogWidgetVerticalScrollBar(TextLogWidget *log);
    ~TextLogWidgetVerticalScrollBar() override = default;

    void setShowCursorMark(bool on);
    bool showCursorMark() const { return m_showCursorMark; }
    // Pixels per unhidden line over the groove; with at most one unhidden
    // line the groove height (nothing to divide).
    static double markerScale(int grooveHeight, int unhiddenLines);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showCursorMark = false;
};

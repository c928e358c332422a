#pragma once

// The row container of small tool buttons and widgets that dock windows,
// window groups, editors and dialogs put above or beside their contents, and
// the slider strip of settings menus.

#include "widgets/controls/studioframe.h"

class QBoxLayout;
class QHBoxLayout;
class QLayout;
class QSlider;
class QToolButton;
class QVBoxLayout;

// No frame. Controls go into the current row layout, which sits in the
// outer (vertical) layout; all have no margin and no spacing.
class WidgetStrip : public StudioFrame
{
    Q_OBJECT

public:
    explicit WidgetStrip(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~WidgetStrip() override;

    QVBoxLayout *outerLayout() const { return m_outerLayout; }
    QHBoxLayout *rowLayout() const { return m_rowLayout; }
    // Fixed spacing at the end of the row.
    void addSpacing(int size);
    // A separator at the end of the row (a WidgetStripSeparator child).
    void addSeparator();
    // A layout at the end of the row, stretch 0.
    void addLayout(QLayout *layout);
    // Starts a new row below the others (no margin, no spacing, aligned
    // left); controls go there from now on.
    void newRow();
    // Takes every item out of the current row. The widgets (also those of
    // layouts in the row) are hidden now and deleted through the event loop:
    // the strip may be cleared from a click of one of its own buttons.
    void clear();

private:
    QVBoxLayout *m_outerLayout;
    QHBoxLayout *m_rowLayout = nullptr;
};

// A slider between a decrease ("Collapse" icon) and an increase ("Expand"
// icon) button; the buttons repeat while held and move the slider by its
// single step. Owners set the slider's orientation, range and value.
class StudioSlider : public WidgetStrip
{
    Q_OBJECT

public:
    explicit StudioSlider(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~StudioSlider() override;

    QSlider *slider() const { return m_slider; }
    QToolButton *increaseButton() const { return m_increaseButton; }
    QToolButton *decreaseButton() const { return m_decreaseButton; }

public Q_SLOTS:
    void increaseClicked();
    void decreaseClicked();

private:
    QToolButton *m_increaseButton;
    QToolButton *m_decreaseButton;
    QSlider *m_slider;
};

#pragma once

// The row container of small tool buttons and widgets that dock windows,
// window groups, editors and dialogs put above or beside their contents, and
// the slider strip of settings menus.

#include "widgets/studioframe.h"

class QBoxLayout;
class QHBoxLayout;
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
    // Starts a new row below the others; later controls go into it.
    void startRow();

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

#pragma once

// The ribbon: a horizontal band of titled panels. Inside a panel, tools go
// into columns ("stacks"); a column can hold horizontal rows ("groups").
// The panel's title sits at the bottom, under the columns.

#include "widgets/controls/studioframe.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QLabel>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

class FluentRibbon : public QWidget
{
    Q_OBJECT

public:
    explicit FluentRibbon(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    QHBoxLayout *ribbonLayout() const { return m_layout; }
    void addWidget(QWidget *widget);
    // Called after the last panel so that the panels stay packed at the left.
    void addStretch();

private:
    QHBoxLayout *m_layout;
};

class FluentPanelLabel : public QLabel
{
    Q_OBJECT

public:
    FluentPanelLabel(const QString &text, QWidget *parent, const char *name = nullptr, Qt::WindowFlags flags = {});
    explicit FluentPanelLabel(QWidget *parent, const char *name = nullptr, Qt::WindowFlags flags = {});
};

// A titled panel; its frame is drawn in the palette's mid colour until a
// colour of its own is set (setFrameColor, inherited).
class FluentPanel : public StudioFrame
{
    Q_OBJECT

public:
    // Adds itself to the ribbon when `ribbon` is a FluentRibbon.
    FluentPanel(const QString &caption, QWidget *ribbon);

    // A new column; a group that is set stays the target of later tools.
    void newStack();
    // A new row in the current column (opening a column when there is none).
    void newGroup();
    // Into the current group while set, else left-aligned into the current
    // column; the first tool opens a column.
    void addWidget(QWidget *widget);

    FluentPanelLabel *titleLabel() const { return m_title; }
    QBoxLayout *currentColumn() const { return m_currentColumn; }
    QBoxLayout *currentGroup() const { return m_currentGroup; }
    QHBoxLayout *columnRow() const { return m_row; }

private:
    QVBoxLayout *m_mainLayout;
    QHBoxLayout *m_row;
    QBoxLayout *m_currentColumn = nullptr;
    QBoxLayout *m_currentGroup = nullptr;
    FluentPanelLabel *m_title;
};

// The button that commands put into panels.
class FluentToolButton : public StudioToolButton
{
    Q_OBJECT

public:
    explicit FluentToolButton(QWidget *parent = nullptr, const char *name = nullptr);
};

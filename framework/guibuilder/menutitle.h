#pragma once

// Small widgets of menus: a bold caption row inside a popup menu (above a
// slider or a group of choices), the action that shows one, and the
// container in the top-right corner of a menu bar. Menus recognise title rows
// by their class and move the highlight past them.

#include "widgets/menus/qtxpopupmenu.h"

#include <QFont>
#include <QLabel>

class QHBoxLayout;
class QMenu;
class QMenuBar;

class MenuTitle : public QLabel
{
    Q_OBJECT

public:
    explicit MenuTitle(QWidget *parent = nullptr);
    MenuTitle(const QString &text, QWidget *parent = nullptr);
    ~MenuTitle() override;

    // A text shown beside the caption in the small font (a slider's
    // value); the row repaints only when it changes.
    void setValueText(const QString &text);
    QString valueText() const { return m_valueText; }

    // The label's minimum size hint, 30 pixels wider, and wider again by the
    // value text in the small font plus 10 when there is one.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The font for a value shown beside the caption: 0.8 times the widget's
    // point size, truncated.
    QFont smallFont() const { return m_smallFont; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void init();

    QString m_valueText;
    QFont m_smallFont;
};

// A menu entry showing a MenuTitle (which it owns); the keyboard skips it.
class MenuTitleAction : public QTx::SingleWidgetAction
{
    Q_OBJECT

public:
    MenuTitleAction(const QString &text, QWidget *parent);
    MenuTitle *title() const { return m_title; }

private:
    MenuTitle *m_title;
};

// The container in a menu bar's top-right corner: widgets left to right,
// no margins, no spacing.
class MenuWidget : public QWidget
{
    Q_OBJECT

public:
    MenuWidget();
    void addWidget(QWidget *widget);
    QHBoxLayout *rowLayout() const { return m_layout; }

private:
    QHBoxLayout *m_layout;
};

// Puts the widget at the end of the bar's corner MenuWidget, which is made
// (replacing any other corner widget) when the corner holds none.
void placeInMenuBarCorner(QMenuBar *bar, QWidget *widget);
// A widget that stands for an entry of the bar (a command's button, a
// divider): placed in the corner as above and held by a widget action of the
// bar that owns it. The action is hidden, or the bar would show an empty
// entry for it; hiding disables the widget, so a caller that keeps the
// widget's state sets it afterwards.
void holdInMenuBarCorner(QMenuBar *bar, QWidget *widget);

// Adds a MenuTitle with the text as an entry of `menu` (through a widget
// action the menu owns) and answers it; nothing and null for an empty text
// or a menu of another kind than the Qt 3 popup menu.
MenuTitle *addMenuTitle(QMenu *menu, const QString &text);

#pragma once

// A bold caption row inside a popup menu (above a slider or a group of
// choices). Menus recognise title rows by this class and move the highlight
// past them.

#include <QFont>
#include <QLabel>

class QMenu;

class MenuTitle : public QLabel
{
    Q_OBJECT

public:
    explicit MenuTitle(QWidget *parent = nullptr);
    MenuTitle(const QString &text, QWidget *parent = nullptr);
    ~MenuTitle() override;

    // The label's minimum size hint, 30 pixels wider.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The font for a value shown beside the caption: 0.8 times the widget's
    // point size, truncated.
    QFont smallFont() const { return m_smallFont; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void init();

    QFont m_smallFont;
};

// Adds a MenuTitle with the text as an entry of `menu` (through a widget
// action the menu owns) and answers it; nothing and null for an empty text
// or a menu of another kind than the Qt 3 popup menu.
MenuTitle *addMenuTitle(QMenu *menu, const QString &text);

#pragma once

// Menus of the Qt 3 interface: a named popup menu and an action that shows
// an arbitrary widget as a menu entry.

#include <QMenu>
#include <QWidgetAction>

namespace QTx {

// Shows `widget` (its default widget, which it owns) and reports when the
// widget closes.
class SingleWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    // The action's parent is the widget's parent.
    explicit SingleWidgetAction(QWidget *widget);
    SingleWidgetAction(QWidget *widget, QObject *parent);
    ~SingleWidgetAction() override;

Q_SIGNALS:
    void widgetClosed();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void adopt(QWidget *widget);
};

class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget *parent = nullptr, const char *name = nullptr);
    ~PopupMenu() override;

    // Adds the widget as an entry (through a SingleWidgetAction the menu
    // owns) and answers `identifier`.
    int insertItem(QWidget *widget, int identifier);
};

} // namespace QTx

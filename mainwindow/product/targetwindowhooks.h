#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class TargetInterface;

// What the product window asks of the Targets window: its list of target
// interfaces (it owns them), the interface of the list's current item, its
// target menu, its commands by name and its Show command. The Targets
// window implements it; without one the window skips these steps.
class TargetWindowHooks
{
public:
    virtual ~TargetWindowHooks() = default;

    virtual QList<TargetInterface *> targetInterfaces() const = 0;
    // Null when there is no current item or it is no target.
    virtual TargetInterface *currentTarget() const = 0;
    virtual QMenu *targetMenu() = 0;
    // The window's command of that name; null when it has none.
    virtual QAction *command(const QString &name) const = 0;
    virtual QAction *showCommand() const = 0;
    // After a connection change: the interface's row (null: none) made
    // current and shown, then the window's commands and properties
    // refreshed.
    virtual void showTargetInterface(TargetInterface *) {}
    // A disconnected interface's first child row goes.
    virtual void removeTargetChildren(TargetInterface *) {}
};

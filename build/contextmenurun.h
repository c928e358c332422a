#pragma once

#include <functional>

class QAction;
class QMenu;
class QPoint;

// Runs the context menus of the build library's views. Tests install a hook
// that gets each menu before it would run and answers the entry to choose
// (null for none), so that no menu ever waits for a person.
namespace contextmenurun {

using Hook = std::function<QAction *(QMenu *)>;
void setHook(Hook hook);
// The chosen action (null for none), already triggered.
QAction *run(QMenu *menu, const QPoint &position);

} // namespace contextmenurun

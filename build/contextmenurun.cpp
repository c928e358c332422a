/*
 * Shows a context menu, or lets an installed hook choose from it, with the same outcome for the
 * caller.
 */
#include "build/contextmenurun.h"

#include <QAction>
#include <QMenu>

namespace contextmenurun {

namespace {

Hook &installed()
{
    static Hook hook;
    return hook;
}

} // namespace

void setHook(Hook hook)
{
    installed() = std::move(hook);
}

QAction *run(QMenu *menu, const QPoint &position)
{
    if (!installed())
        return menu->exec(position);
    QAction *chosen = installed()(menu);
    // QMenu::exec() triggers the chosen action itself; a hook only names it, so it is triggered
    // here.
    if (chosen)
        chosen->trigger();
    return chosen;
}

} // namespace contextmenurun

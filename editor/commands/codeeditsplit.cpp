// Splitting an editor's window into two views and joining it again.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"

void CodeEdit::splitWindow()
{
    if (CodeEditView *second = views[1]) {
        views[0]->show();
        second->show();
        return;
    }
    // The second view is made on first use and kept: joining only hides it.
    auto *second = new CodeEditView(splitter);
    second->attach(this);
    second->setViewIndex(1);
    views[1] = second;
    splitter->addWidget(second);
    second->show();
}

void CodeEdit::joinWindow()
{
    if (!views[1])
        return;
    (currentView == views[0] ? views[1] : views[0])->hide();
}

void CodeEdit::toggleSplitWindow()
{
    if (!splittable)
        return;
    if (views[1] && !views[0]->isHidden() && !views[1]->isHidden())
        joinWindow();
    else
        splitWindow();
}

// Splitting an editor's window into two views and joining it again.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/codeeditviewsplitter.h"

namespace {

// A view that comes back, or comes new, would otherwise get no height at all
// from the splitter: the two views start with half each, and a drag of the
// handle moves the bar from there.
void shareSplitterHeight(CodeEditViewSplitter &splitter)
{
    const int height = splitter.height();
    splitter.setSizes({height - height / 2, height / 2});
}

} // namespace

void CodeEdit::splitWindow()
{
    if (CodeEditView *second = fields.views[1]) {
        const bool wasJoined = fields.views[0]->isHidden() || second->isHidden();
        fields.views[0]->show();
        second->show();
        if (wasJoined)
            shareSplitterHeight(*fields.splitter);
        return;
    }
    // The second view is made on first use and kept: joining only hides it.
    auto *second = new CodeEditView(fields.splitter);
    second->attach(this);
    second->setViewIndex(1);
    fields.views[1] = second;
    fields.splitter->addWidget(second);
    if (QSplitterHandle *bar = fields.splitter->handle(1))
        bar->installEventFilter(this);
    second->show();
    shareSplitterHeight(*fields.splitter);
}

void CodeEdit::joinWindow()
{
    if (!fields.views[1])
        return;
    (fields.currentView == fields.views[0] ? fields.views[1] : fields.views[0])->hide();
}

void CodeEdit::toggleSplitWindow()
{
    if (!fields.splittable)
        return;
    if (fields.views[1] && !fields.views[0]->isHidden() && !fields.views[1]->isHidden())
        joinWindow();
    else
        splitWindow();
}

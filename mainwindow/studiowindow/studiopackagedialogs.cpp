/*
 * Supplies the package dialogs with three callbacks bound to one main window: post a status bar
 * note, reopen the solution, show the package pages. Each looks up its target when called.
 */
#include "mainwindow/studiowindow/studiopackagedialogs.h"

#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "widgets/controls/studiostatusbar.h"

#include <QPointer>

namespace {

PackageUiDialogs::Actions windowActions(StudioWindow *window)
{
    // The callbacks outlive this function, so they capture a guarded pointer, which turns null
    // once the window is destroyed.
    QPointer<StudioWindow> guarded(window);
    PackageUiDialogs::Actions actions;
    actions.showNote = [guarded](const QString &text) {
        if (guarded && guarded->studioStatusBar())
            guarded->studioStatusBar()->note(text);
    };
    actions.reopenSolution = [guarded](const QString &caption) {
        StudioSolution *solution = guarded ? guarded->findChild<StudioSolution *>() : nullptr;
        // Read before the close, because openSolution() needs the name afterwards. If
        // tryCloseSolution() answers false, nothing is opened.
        const QString file = guarded ? guarded->solutionFileName() : QString();
        if (!solution || file.isEmpty())
            return;
        if (solution->tryCloseSolution(caption))
            solution->openSolution(file, false);
    };
    actions.viewPackages = [guarded] {
        if (StudioPackageCommands *commands = studioPackageCommands(guarded))
            commands->viewPackages();
    };
    return actions;
}

} // namespace

StudioPackageDialogs::StudioPackageDialogs(StudioWindow *window)
    : PackageUiDialogs(window, windowActions(window))
{
}

StudioPackageDialogs::~StudioPackageDialogs() = default;

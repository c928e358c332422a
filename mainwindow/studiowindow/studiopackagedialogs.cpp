#include "mainwindow/studiowindow/studiopackagedialogs.h"

#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "widgets/controls/studiostatusbar.h"

#include <QMessageBox>

namespace {

// The package boxes' button bits and Qt's buttons, in the same order.
const QMessageBox::StandardButton qtButtons[] = {
    QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::Ok, QMessageBox::Retry, QMessageBox::No,
    QMessageBox::NoToAll, QMessageBox::Ignore, QMessageBox::Ignore, QMessageBox::Cancel};

PackageUiDialogs::Actions windowActions(StudioWindow *window)
{
    QPointer<StudioWindow> guarded(window);
    PackageUiDialogs::Actions actions;
    actions.showNote = [guarded](const QString &text) {
        if (guarded && guarded->studioStatusBar())
            guarded->studioStatusBar()->note(text);
    };
    actions.reopenSolution = [guarded](const QString &caption) {
        StudioSolution *solution = guarded ? guarded->findChild<StudioSolution *>() : nullptr;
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
    : PackageUiDialogs(window, windowActions(window)), m_window(window)
{
}

StudioPackageDialogs::~StudioPackageDialogs() = default;

int StudioPackageDialogs::message(const Message &box)
{
    QMessageBox dialog(box.warning ? QMessageBox::Warning : QMessageBox::Critical, box.windowTitle, box.heading,
                       QMessageBox::NoButton, m_window);
    dialog.setObjectName(QStringLiteral("studio-check-message-box"));
    dialog.setInformativeText(box.text);
    for (int bit = 0; bit < 9; ++bit) {
        if (!(box.buttons & (1 << bit)))
            continue;
        QAbstractButton *button = dialog.addButton(qtButtons[bit]);
        button->setProperty("packageButton", 1 << bit);
        if (box.defaultButton == (1 << bit))
            dialog.setDefaultButton(qobject_cast<QPushButton *>(button));
        if (bit == 8)
            dialog.setEscapeButton(button);
    }
    dialog.exec();
    QAbstractButton *pressed = dialog.clickedButton();
    return pressed ? pressed->property("packageButton").toInt() : 0;
}

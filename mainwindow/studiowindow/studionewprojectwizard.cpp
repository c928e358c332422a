/*
 * Adapts NewProjectDialog to the interface the new-project command uses, creating the real dialog
 * only in setUp. Until then refresh does nothing and run reports a rejected dialog.
 */
#include "mainwindow/studiowindow/studionewprojectwizard.h"

#include "mainwindow/studiowindow/laterobjects.h"
#include "projectexplorer/wizards/newprojectdialog.h"
#include "support/gui/guihost.h"

#include <QDialog>

StudioNewProjectWizard::StudioNewProjectWizard(QObject *parent) : QObject(parent) {}

// Defined here because unique_ptr needs the complete NewProjectDialog to delete it, and the header
// only declares that class.
StudioNewProjectWizard::~StudioNewProjectWizard() = default;

void StudioNewProjectWizard::setUp(ProjectElement *solution, int mode)
{
    GuiHost *host = guiHost();
    m_dialog = std::make_unique<NewProjectDialog>(host ? host->mainWindow() : nullptr, solution, mode);
}

void StudioNewProjectWizard::refresh()
{
    if (m_dialog)
        m_dialog->refresh();
}

int StudioNewProjectWizard::run()
{
    return m_dialog ? m_dialog->exec() : int(QDialog::Rejected);
}

void registerStudioNewProjectWizard()
{
    LaterObjects::instance().registerFactory(
        QStringLiteral("NewProjectDialog"), [](QObject *parent) -> QObject * { return new StudioNewProjectWizard(parent); });
}

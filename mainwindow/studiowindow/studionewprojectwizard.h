#pragma once

// The new-project wizard as the window's new-project command asks for it
// ("NewProjectDialog"): the Project window library's NewProjectDialog with
// the main window as parent.

#include "mainwindow/studiowindow/studiocommandservices.h"

#include <QObject>

#include <memory>

class NewProjectDialog;

class StudioNewProjectWizard : public QObject, public StudioNewProjectDialog
{
    Q_OBJECT

public:
    explicit StudioNewProjectWizard(QObject *parent);
    ~StudioNewProjectWizard() override;

    void setUp(ProjectElement *solution, int mode) override;
    void refresh() override;
    int run() override;
    NewProjectDialog *dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<NewProjectDialog> m_dialog;
};

// Registers it with the window's registry of later objects.
void registerStudioNewProjectWizard();

/*
 * Opens the editors of a project's or solution's structure on whatever the Project window has
 * selected. Most commands first settle which element they edit, then, inside the guarded command,
 * make a dialog by its registered name and run it. The dependency and batch-build commands differ
 * only in the property definition they look up and share one path that stores the accepted text
 * and tells the Project window.
 */
#include "mainwindow/studiowindow/studioconfigurationcommands.h"

#include "mainwindow/studiowindow/guardedcommand.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"

#include <QDialog>

#include <memory>

namespace studioconfigurationcommands {

// A dialog of a later library made for one run and deleted afterwards; null
// without a registration or when the object lacks the interface.
template<typename Interface>
struct LaterDialog
{
    // Members are initialized in the order they are declared, so object must stay above dialog:
    // the cast reads it. The interfaces do not derive from QObject, which is why a dynamic_cast
    // has to cross from one base to the other. The unique_ptr deletes the object when the command
    // ends, although it was also given a parent.
    LaterDialog(const char *className, QObject *parent)
        : object(LaterObjects::instance().create(QString::fromLatin1(className), parent)),
          dialog(dynamic_cast<Interface *>(object.get()))
    {
    }
    std::unique_ptr<QObject> object;
    Interface *dialog;
};

} // namespace studioconfigurationcommands

StudioConfigurationCommands::StudioConfigurationCommands(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioConfigurationCommands"));
}

StudioConfigurationCommands *StudioConfigurationCommands::of(const QObject *window)
{
    return window ? window->findChild<StudioConfigurationCommands *>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

ProjectElement *StudioConfigurationCommands::editedProject() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    ProjectSystem *system = m_window->projectSystem();
    if (!projects || !system)
        return nullptr;
    // The selection wins over the active project: with an element of project A selected while B is
    // active, A is edited. B is used only when nothing encloses the selection.
    if (ProjectElement *project = system->enclosingProject(projects->currentElement()))
        return project;
    return system->enclosingProject(projects->activeProject());
}

ProjectElement *StudioConfigurationCommands::editedSolution() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    if (!projects)
        return nullptr;
    if (ProjectElement *solution = solutionElement(projects->currentElement()))
        return solution;
    return solutionElement(projects->activeProject());
}

void StudioConfigurationCommands::editProjectDependencies()
{
    ProjectSystem *system = m_window->projectSystem();
    if (system)
        editProjectProperty(system->findPropertyClass(QStringLiteral("project_dependencies")));
}

void StudioConfigurationCommands::editBatchBuildConfigurations()
{
    ProjectSystem *system = m_window->projectSystem();
    if (system)
        editProjectProperty(system->batchBuildConfigurationsProperty());
}

// A null definition, as from a failed lookup, ends the command quietly. A project is found only
// when the project system exists, so the system used below is not null here.
void StudioConfigurationCommands::editProjectProperty(const PropertyClass *definition)
{
    ProjectElement *project = editedProject();
    if (!project || !definition)
        return;
    runGuardedCommand(m_window, [&] {
        ProjectPropertyValue value(m_window->projectSystem(), definition, QStringLiteral("Common"), project);
        studioconfigurationcommands::LaterDialog<StudioPropertyEditor> editor("PropertyEditor", m_window);
        if (!editor.dialog)
            return;
        // The editor receives a pointer to value, so value is declared first: locals are destroyed
        // in reverse order and the editor goes before it.
        editor.dialog->setValue(&value);
        if (editor.dialog->run() != QDialog::Accepted)
            return;
        // The text is stored before the Project window is told, so that it finds the new value
        // when it reads the property again.
        value.setPropertyValue(editor.dialog->text());
        if (ProjectWindowInterface *projects = m_window->projectWindow())
            projects->projectPropertiesChanged(project);
    });
}

void StudioConfigurationCommands::editProjectConfigurations()
{
    ProjectElement *solution = editedSolution();
    if (!solution)
        return;
    runGuardedCommand(m_window, [&] {
        studioconfigurationcommands::LaterDialog<StudioConfigurationEditor> editor("ConfigurationEditor", m_window);
        if (editor.dialog)
            editor.dialog->run(solution);
    });
}

void StudioConfigurationCommands::viewProjectProperties()
{
    if (ProjectWindowInterface *projects = m_window->projectWindow())
        projects->focusProperties();
}

void StudioConfigurationCommands::viewProjectMacrosClicked()
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    // Unlike the project and solution lookups, this has no fallback to the active project: without
    // a selected element no dialog opens.
    ProjectElement *element = projects ? projects->currentElement() : nullptr;
    if (!element)
        return;
    runGuardedCommand(m_window, [&] {
        studioconfigurationcommands::LaterDialog<StudioMacroDialog> dialog("MacroDialog", m_window);
        if (dialog.dialog)
            dialog.dialog->run(element, m_window->buildConfiguration());
    });
}

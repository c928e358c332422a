#pragma once

// The commands that open the editors of a solution's structure: project
// dependencies, batch-build configurations, the configuration list, the
// properties of the selected element and its macros. A child of the main
// window; the commands ViewProjectDependencies, ViewBatchBuildConfigurations,
// ViewProjectConfigurations, ViewProperties and the macros command call its
// slots. The slots are virtual so that a product window may replace them.
// Without a Project window, a suitable element or a registered editor the
// commands do nothing.

#include <QObject>
#include <QString>

class ProjectElement;
class PropertyClass;
class StudioWindow;

class StudioConfigurationCommands : public QObject
{
    Q_OBJECT

public:
    explicit StudioConfigurationCommands(StudioWindow *window);

    // The collaborator of the window, or null.
    static StudioConfigurationCommands *of(const QObject *window);

    // The project the dependency and batch-build editors edit: the one
    // enclosing the Project window's current element, else the one
    // enclosing its active project; null for none.
    ProjectElement *editedProject() const;
    // The solution above the current element, else above the active
    // project; null for none.
    ProjectElement *editedSolution() const;

public Q_SLOTS:
    virtual void editProjectDependencies();
    virtual void editBatchBuildConfigurations();
    virtual void editProjectConfigurations();
    virtual void viewProjectProperties();
    virtual void viewProjectMacrosClicked();

private:
    // Runs the property editor on the project's value of the definition in
    // "Common"; an accepted editor stores its text and the Project window
    // hears of it.
    void editProjectProperty(const PropertyClass *definition);

    StudioWindow *m_window;
};

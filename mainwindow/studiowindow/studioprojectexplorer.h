#pragma once

// The main window's side of the Project window: it makes the one Project
// window ("&Project Explorer", "ProjectExplorerWindow",
// "$ide_project_explorer", or the product window's kind of it), registers it among the later objects as
// "ProjectWindow" (where the main window's relays find it), and answers the
// window's questions to the main window as its ProjectExplorerHost. A child
// object of the main window, gone with it.

#include "projectexplorer/window/projectexplorerhost.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ProjectWindow;
class StudioSolutionLoadAnswers;
class StudioWindow;

class StudioProjectExplorer : public QObject, public ProjectExplorerHost
{
    Q_OBJECT

public:
    // `maker` makes the window (null: the plain ProjectWindow); a product
    // window passes its own, so that there is never a second one.
    explicit StudioProjectExplorer(StudioWindow *window, ProjectWindow *(*maker)(StudioWindow *) = nullptr);
    ~StudioProjectExplorer() override;

    ProjectWindow *projectWindow() const;

    int state() const override;
    bool isTargetBusy() const override;
    void refreshState() override;
    void updateDebugActions() override;
    void showMessage(const QString &text) override;
    void openSolution(const QString &path) override;
    void runFile(const QString &path) override;
    void buildActiveProject() override;
    // The window refills its project and configuration choosers.
    void activeProjectChanged(ProjectElement *project) override;
    QWidget *activeGroupWidget() const override;
    // The selected element or file becomes the tools' target ("Open With").
    void setToolsElement(ProjectElement *element) override;
    void setToolsFile(const Path &path) override;
    // The Project window's element shown in the one Properties window.
    bool hasPropertiesWindow() const override;
    QString propertiesConfigurationChoice() const override;
    void showProjectProperties(const QString &title, ProjectElement *element, const QString &configuration,
                               PropertyValueList *values) override;
    void selectProperty(const QString &name) override;
    void clearProjectProperties() override;
    // A code editor with unsaved changes of the file; saving it elsewhere.
    bool hasModifiedEditor(const Path &path) const override;
    bool saveEditorTo(const Path &path, const QString &destination) override;
    bool saveModifiedEditor(const Path &path) override;
    void reloadEditor(const QString &path) override;
    // The new-project wizard's questions (studionewprojectwizard.cpp registers it).
    QString projectTemplateFiles() const override;
    ProjectSystem *createProjectSystem(quint32 templateTarget) override;
    void deleteProjectSystem() override;
    bool requestCloseSolution(const QString &action) override;
    void installPackages() override;
    void checkPackageDependencies() override;
    bool isPackageInstalled(const QString &name) const override;
    // The size columns read the window's view of an object file (the host
    // IDE's from size and nm); null where the window offers none.
    ObjectFileInterface *objectFile(const QString &path) override;
    void releaseObjectFile(ObjectFileInterface *file) override;
    HistoryManager *projectHistory() const override;
    // Opening rows and reporting loads (studioprojectexploreropening.cpp).
    void openFile(const Path &path, const QString &way) override;
    void openFileByType(const Path &path) override;
    QWidget *openTextFile(const Path &path) override;
    void editFile(const Path &path) override;
    void viewFile(const Path &path) override;
    bool externalEditorSpecified() const override;
    void openWithExternalEditor(const Path &path) override;
    void focusWindow(QWidget *window) override;
    void reloadProject() override;
    void clearAndShowBuildLog() override;
    void showTextLocation(const Path &path, int line, int column, bool markLine) override;
    void logFailure(const QString &title, int flags, const QString &error, int fill) override;
    // Kept by the window's solution as the reason of its last load.
    void noteLoadFailure(const QString &reason) override;
    void logWarnings(const QStringList &texts) override;
    void editRightGroup(QWidget *editor) override;
    // Around a solution load (studiosolutionloadanswers.h).
    void prepareSolutionTarget(const QString &path) override;
    void showOutput(const QString &view) override;
    void locateNextOutput() override;
    using ProjectExplorerHost::openFile;

private:
    StudioWindow *m_window;
    QPointer<ProjectWindow> m_projectWindow;
    std::unique_ptr<StudioSolutionLoadAnswers> m_loadAnswers;
};

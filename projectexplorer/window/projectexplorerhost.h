#pragma once

// What the Project window asks of the main window beyond `GuiHost` (which
// it uses for the macro table, the project system, the build configuration,
// opening files and the active editor). The main window installs one; until
// then, and in tests that install none, a stand-in answers: idle, no
// commands, nothing shown. Commands are found in the main window's command
// table by name.

#include "support/path.h"

#include <QString>
#include <QStringList>

#include <memory>

class Bookmark;
class HistoryManager;
class ObjectFileInterface;
class ProjectElement;
class ProjectItem;
class ProjectSystem;
class PropertyEditor;
class PropertyValue;
class PropertyValueList;
class QAction;
class QMenu;
class QWidget;

class ProjectExplorerHost
{
public:
    virtual ~ProjectExplorerHost();

    // 0 idle, 1 building, 2 debugging with the target running, 3 stopped.
    virtual int state() const { return 0; }
    virtual bool isTargetBusy() const { return false; }
    virtual void refreshState() {}
    // The target of the external tools: an element, a file, or none.
    virtual void setToolsElement(ProjectElement *element) { (void)element; }
    virtual void setToolsFile(const Path &path) { (void)path; }
    // The tools' target for a row: its element when it has one, else its
    // file (an output file's path, a node's source-control path); none
    // without a row.
    void setToolsTarget(const ProjectItem *item);
    virtual void activeProjectChanged(ProjectElement *project) { (void)project; }
    virtual void updateDebugActions() {}
    virtual void showMessage(const QString &text) { (void)text; }
    virtual void buildActiveProject() {}
    // Runs the build engine's clean of the element to completion (one slot,
    // a clean-step builder, an idler that does nothing).
    virtual void runClean(ProjectElement *element, const QString &configuration, int flags);
    virtual void openSolution(const QString &path) { (void)path; }
    virtual void runFile(const QString &path) { (void)path; }
    // The main window's command of that name; the installed command table
    // by default.
    virtual QAction *command(const QString &name) const;
    // Whether a code editor holds unsaved changes of the file, and writing
    // its text to another place (the editor reports its own failure).
    virtual bool hasModifiedEditor(const Path &path) const { (void)path; return false; }
    virtual bool saveEditorTo(const Path &path, const QString &destination)
    {
        (void)path;
        (void)destination;
        return false;
    }
    // Saves a code editor's unsaved changes of the file: true when it had
    // none or the save succeeded (before a source-control compare or merge).
    virtual bool saveModifiedEditor(const Path &path) { (void)path; return true; }
    // The widget of the window group that has the focus; null for none.
    virtual QWidget *activeGroupWidget() const { return nullptr; }

    // The properties window's "project-settings" context: whether there is
    // a properties window, its chooser's current configuration (empty when
    // its first entry, "all", is chosen), showing a list of values under a
    // title (the list may be null: nothing to show; one marked owned by the
    // viewer is the host's to free), selecting a property, and clearing
    // what the context shows.
    virtual bool hasPropertiesWindow() const { return false; }
    virtual QString propertiesConfigurationChoice() const { return QString(); }
    virtual void showProjectProperties(const QString &title, ProjectElement *element, const QString &configuration,
                                       PropertyValueList *values);
    virtual void selectProperty(const QString &name) { (void)name; }
    virtual void clearProjectProperties() {}

    // --- New solutions and projects
    // The ';'-list of project-template files.
    virtual QString projectTemplateFiles() const { return QString(); }
    // The project system for a template target (the main window keeps it);
    // null when none can be made.
    virtual ProjectSystem *createProjectSystem(quint32 templateTarget);
    // Discards what createProjectSystem made (its solution included).
    virtual void deleteProjectSystem() {}
    // Closes the open solution for the action; false when refused.
    virtual bool requestCloseSolution(const QString &action)
    {
        (void)action;
        return true;
    }
    virtual void installPackages() {}
    // A template target of 0 fits every target.
    virtual bool isTargetCompatible(int targetCode, quint32 templateTarget) const
    {
        return templateTarget == 0 || templateTarget == quint32(targetCode);
    }
    virtual bool isTemplateExcluded(const QString &name, const QString &type, const QString &templateName) const
    {
        (void)name;
        (void)type;
        (void)templateName;
        return false;
    }
    virtual bool isPackageInstalled(const QString &name) const
    {
        (void)name;
        return false;
    }
    // Opens the file in an editor for editing.
    virtual void openFile(const QString &path);
    // Where new solution files are recorded; null for nowhere.
    virtual HistoryManager *projectHistory() const { return nullptr; }

    // --- Size columns, CMake lists and device trees
    // The main window's shared view of an object file, handed back to
    // releaseObjectFile after use; null when it keeps none (the rows then
    // read the file themselves).
    virtual ObjectFileInterface *objectFile(const QString &path)
    {
        (void)path;
        return nullptr;
    }
    virtual void releaseObjectFile(ObjectFileInterface *file) { (void)file; }
    // An editor that has the file open and no unsaved changes reads it
    // again from disk.
    virtual void reloadEditor(const QString &path) { (void)path; }
    // Triggers the named command when it exists and is enabled.
    bool activateCommand(const QString &name);
    // --- Opening what the rows stand for, and the load of a solution
    // Opens by the way's name ("Text Editor", "Binary Editor", "Web
    // Browser", "HTML Viewer", "Run File"); any other name, the empty one
    // included, opens through the file's type.
    virtual void openFile(const Path &path, const QString &way);
    // Through the file's type, not modified.
    virtual void openFileByType(const Path &path) { openFile(path, QString()); }
    // A text editor of the file (not modified); null when none opened.
    virtual QWidget *openTextFile(const Path &path)
    {
        openFile(path, QStringLiteral("Text Editor"));
        return nullptr;
    }
    virtual void editFile(const Path &path) { openFile(path, QStringLiteral("Text Editor")); }
    virtual void viewFile(const Path &path) { openFile(path, QString()); }
    virtual bool externalEditorSpecified() const { return false; }
    virtual void openWithExternalEditor(const Path &path) { (void)path; }
    virtual void focusWindow(QWidget *window) { (void)window; }
    // Moves the editor into the right-hand editing group ("Edit Right").
    virtual void editRightGroup(QWidget *editor) { (void)editor; }
    // The main window's reload of the open solution (queued by callers).
    virtual void reloadProject() {}
    virtual void clearAndShowBuildLog() {}
    // Reads the solution file's target before a load.
    virtual void prepareSolutionTarget(const QString &path) { (void)path; }
    // The build log's group of a failed load or save (the Output shows
    // it): title, flags, the error line, and the fill code of the group's
    // row.
    virtual void logFailure(const QString &title, int flags, const QString &error, int fill)
    {
        (void)title;
        (void)flags;
        (void)error;
        (void)fill;
    }
    // Why the load failed, its subject named (SolutionLoadError::reason),
    // for whoever started the load and reports it elsewhere.
    virtual void noteLoadFailure(const QString &reason) { (void)reason; }
    // Faults the user must hear of outside a load (a templates file that
    // did not read): warning rows in the Output window, and the same lines
    // on standard error.
    virtual void logWarnings(const QStringList &texts) { (void)texts; }
    // Opens the file in a text editor with the caret at the 0-based line
    // and column, kept in view, the line marked (line flag 2) when asked.
    virtual void showTextLocation(const Path &path, int line, int column, bool markLine)
    {
        (void)line;
        (void)column;
        (void)markLine;
        openTextFile(path);
    }
    // The Output window shown with its view, and its next diagnostic.
    virtual void showOutput(const QString &view) { (void)view; }
    virtual void locateNextOutput() {}

    // --- Property editors and the solution's packages
    // The main window's own editor for the value, made but not run; null
    // lets the value's type choose. By default the installed property-editor
    // host's, so that the product layer's editors come before the main
    // window's.
    virtual std::unique_ptr<PropertyEditor> createPropertyEditor(PropertyValue *value, QWidget *parent);
    // Lists the packages the solution needs and lacks, and offers them.
    virtual void checkPackageDependencies() {}

    // --- The context menu
    // A new "Open With" menu for the path (with `recursive`, for everything
    // below it), a child of `parent`: by default the entries of the main
    // window's "Open With" menu, which lists the tools for the tools'
    // target (the context menu's row, setToolsTarget).
    virtual QMenu *openWithMenu(QWidget *parent, const Path &path, bool recursive);
};

// The installed host, or the stand-in; never null.
ProjectExplorerHost *projectExplorerHost();
// Installs the host; null puts the stand-in back. The host uninstalls
// itself when it goes away.
void setProjectExplorerHost(ProjectExplorerHost *host);

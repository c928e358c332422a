#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class CodeFormatterTool;
class ObjectFileInterface;
class ProjectElement;
class PropertyValue;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;
class StudioDebuggerHelpers;
class StudioWindow;
class StudioWindowDebuggerHelperFunctions;
class BuildLog;
class Tool;

// The window's tools and what it builds around them: the main menu bar and
// the tool bars from the GUI definitions, the external tools and web search
// providers they declare, the "Open With" menu of the tools that apply to
// the current target (a project element or a file), the syntax checker and
// code formatter among the built-in tools, the user's tools file (made with
// a default text when missing), the source-control extra commands, the
// property editors the window offers, the project system's connections to
// the Project window, the target a packaged solution names, and the build
// progress in the status bar.
//
// A child of the window (object name "StudioToolsMenu"), found with of();
// its slots are reached by name like the window's own.
class StudioToolsMenu : public QObject
{
    Q_OBJECT
public:
    explicit StudioToolsMenu(StudioWindow *window);
    ~StudioToolsMenu() override;

    static StudioToolsMenu *of(const QObject *window);

    // Once, after createGUI: tools, search providers and web dialogs, the
    // web-search menu, "Open With" for no target, the menu bar (with the
    // navigation strip below it) and one tool bar per definition, at the top.
    void buildMainMenuBar();

    // The target of the tools; setting one clears the other. "Open With"
    // is emptied and refilled with the built-in and external tools that
    // apply to the target.
    void setToolsElement(ProjectElement *element);
    void setToolsFile(const QString &path);
    // The same into another menu, which keeps what it holds.
    void addToolsToMenu(QWidget *menu, ProjectElement *element, const QString &configuration);
    ProjectElement *toolsElement() const { return m_element; }
    QString toolsFile() const { return m_file; }

    const QList<QAction *> &externalTools() const { return m_externalTools; }
    const QList<QAction *> &searchProviders() const { return m_searchProviders; }
    bool hasSearchProviders() const { return !m_searchProviders.isEmpty(); }
    void addSearchProvidersTo(QMenu *menu) const;

    // The first built-in code formatter; null without one.
    CodeFormatterTool *codeFormatter() const;
    // Its build log, where the editor reports the formatter's errors; null
    // until the formatter first ran.
    BuildLog *codeFormatterLog() const;
    // Runs every built-in syntax checker on the element.
    void checkSyntax(ProjectElement *element);
    // The active project's output file opened by the product layer; null
    // when it has none or the file is missing.
    ObjectFileInterface *activeObjectFile(bool flag) const;

    // The editor a property is edited with ("FloatingPointFormatEditor",
    // "FilterEditor", ...); empty when the window offers none.
    QString propertyEditorName(const PropertyValue *value) const;
    bool hasPropertyEditor(const PropertyValue *value) const { return !propertyEditorName(value).isEmpty(); }
    // The editors come with the property windows' library: none yet.
    QObject *createPropertyEditor(const PropertyValue *value) const;

    // The project system's change signals to the Project window (made
    // again, not twice, on a second call); undone by disconnectProjectSystem.
    void connectProjectSystem();
    void disconnectProjectSystem();
    // The target number a packaged solution's XML names ("target" of its
    // root; 0 for none or a text that is not XML).
    static int packagedTargetNumber(const QString &xml);
    void setProgress(int progress, int totalSteps);
    QObject *scriptSystem() const;
    void setScriptSystem(QObject *system);

    // What the window serves the symbolic debugger.
    StudioWindowDebuggerHelperFunctions *debuggerHelpers() const;

    // The default text of the user's tools file.
    static QByteArray defaultToolsFile();

public Q_SLOTS:
    void openToolsDotXML();
    void VCSMenuAboutToShow();
    void activatedXtra(int id);
    void runXtra();

private:
    QMenu *openWithMenu() const;
    // The built-in tools, then the external ones.
    QList<Tool *> allTools() const;
    QMenuBar *layOutMenuBar();

    StudioWindow *m_window;
    ProjectElement *m_element = nullptr;
    QString m_file;
    QList<QAction *> m_externalTools;
    QList<QAction *> m_searchProviders;
    std::unique_ptr<StudioDebuggerHelpers> m_debuggerHelpers;
    QList<QMetaObject::Connection> m_projectSystemConnections;
};

// The window's menu bar, also when it sits in a container with the
// navigation strip.
QMenuBar *studioMenuBar(QMainWindow *window);

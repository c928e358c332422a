#pragma once

// The main window of the tests: answers the product layer's operations from
// fields and records the calls of the operations the tests look for (those
// the constructor makes are in constructionCalls(): virtual calls from a
// constructor do not reach a subclass). Built
// on environment settings of a temporary directory, which are the process's
// while the fixture lives.

#include "framework/documents/edit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TestStudioWindow : public StudioWindow
{
public:
    explicit TestStudioWindow(MacroTable *macros = nullptr) : StudioWindow(macros, QStringLiteral("templates.xml")) {}

    QString targetName() const override { return target; }
    bool isTargetConnected() const override { return connected; }
    bool canAccessMemory() const override { return memoryInterface; }
    int debugSessionCount() const override { return sessions; }
    SymbolicDebuggerInterface *debugger() const override { return testDebugger; }
    // The product layer's debug operations are recorded ("startDebugging 7", ...).
    void debugStopClicked() override { debugCalls.append(QStringLiteral("debugStopClicked")); }
    void debugRestartClicked() override { debugCalls.append(QStringLiteral("debugRestartClicked")); }
    void startDebugging(ProjectElement *, const QString &, int flags) override
    {
        debugCalls.append(QStringLiteral("startDebugging %1").arg(flags));
    }
    void downloadProject(ProjectElement *, const QString &) override
    {
        debugCalls.append(QStringLiteral("downloadProject"));
    }
    void verifyProject(ProjectElement *, const QString &) override
    {
        debugCalls.append(QStringLiteral("verifyProject"));
    }

    void settingChanged(const QString &key, const QString &value, const QString &previous) override
    {
        settingChanges.append({key, value + QLatin1Char('|') + previous});
    }
    void openFile(const QString &path, int writeState, WindowGroup *group) override
    {
        Q_UNUSED(writeState);
        Q_UNUSED(group);
        openedFiles.append(path);
    }
    void showMessage(const QString &text) override { messages.append(text); }
    // Counted; run as well only where a test sets `refreshes`, for the
    // window's own refresh of its commands.
    void updateGUI() override
    {
        ++updateCalls;
        if (refreshes)
            StudioWindow::updateGUI();
    }
    using StudioWindow::updateGUI;
    void onInstalledPackagesChanged() override { ++packageChanges; }

    // The receivers of the command widgets count their calls by name.
    void openWithMenuAboutToShow() override { ++calls["openWithMenuAboutToShow"]; }
    void logMenuAboutToShow() override { ++calls["logMenuAboutToShow"]; }
    void toolbarMenuAboutToShow() override { ++calls["toolbarMenuAboutToShow"]; }
    void showStatusBarMenu(const QPoint &) override { ++calls["showStatusBarMenu"]; }
    void toggleRibbon() override { ++calls["toggleRibbon"]; }
    void addNewFileToActiveProject() override { ++calls["addNewFileToActiveProject"]; }
    void fileOpenFileClicked() override { ++calls["fileOpenFileClicked"]; }
    void browseIncreaseTextSize() override { ++calls["browseIncreaseTextSize"]; }
    void focusWindowsWindow() override { ++calls["focusWindowsWindow"]; }
    void activeProjectMenuAboutToShow() override { ++calls["activeProjectMenuAboutToShow"]; }
    void activeConfigurationMenuAboutToShow() override { ++calls["activeConfigurationMenuAboutToShow"]; }
    void activePerspectiveMenuAboutToShow() override { ++calls["activePerspectiveMenuAboutToShow"]; }
    void undoMenuAboutToShow() override { ++calls["undoMenuAboutToShow"]; }
    void redoMenuAboutToShow() override { ++calls["redoMenuAboutToShow"]; }
    void searchStudio() override { ++calls["searchStudio"]; }
    void callFrameSelected(int index) override
    {
        ++calls["callFrameSelected"];
        StudioWindow::callFrameSelected(index);
    }
    void selectEditorByIndex() override { ++calls["selectEditorByIndex"]; }

    bool isTargetBusy() const override { return busy; }
    // The debug session's projects owning a file: one gives a project.
    bool projectForSourceFile(const Path &, ProjectElement *&project, QString &configuration) const override
    {
        project = owningProjects == 1 ? sessionProject.get() : nullptr;
        configuration = QStringLiteral("Debug");
        return project;
    }
    void switchDebuggedProject(ProjectElement *project, const QString &configuration) override
    {
        switchedProjects.append({project, configuration});
    }

    void updateEditInfo() override { ++editInfoUpdates; }
    using StudioWindow::updateEditInfo;
    void useProjectSystem(ProjectSystem *system) { setProjectSystem(system); }

    // Drops arrive here directly.
    using StudioWindow::dropEvent;

    QString target = QStringLiteral("none");
    bool connected = false;
    // The target reads and writes memory itself (a GDB target does not).
    bool memoryInterface = true;
    QList<QPair<QString, QString>> settingChanges;
    QStringList openedFiles;
    QMap<QString, int> calls;
    QStringList messages;
    int updateCalls = 0;
    bool refreshes = false;
    int packageChanges = 0;
    bool busy = false;
    int sessions = 0;
    int editInfoUpdates = 0;
    int owningProjects = 0;
    std::unique_ptr<ProjectElement> sessionProject =
        std::make_unique<ProjectElement>(nullptr, nullptr, QStringLiteral("project"));
    QList<QPair<ProjectElement *, QString>> switchedProjects;
    SymbolicDebuggerInterface *testDebugger = nullptr;
    QStringList debugCalls;
};

// A Project window that records what the main window hands it; found by
// the main window under "ProjectWindow" while it lives.
class TestProjectWindow : public QObject, public ProjectWindowInterface
{
public:
    TestProjectWindow() { LaterObjects::instance().registerObject(QStringLiteral("ProjectWindow"), this); }

    ProjectElement *activeProject() const override { return active; }
    ProjectElement *currentElement() const override { return current; }
    // The solution's elements go with it, as in the real window.
    void closeSolution(ProjectSystem *system) override
    {
        active = current = nullptr;
        ProjectWindowInterface::closeSolution(system);
    }
    void editorFocused(const Path &path) override { focusedFiles.append(path.toString()); }
    void snapshotAllStatistics() override { ++snapshots; }
    void setPerspective(const QString &name) override
    {
        perspectives.append(name);
        if (throwOnPerspective)
            throw HException("perspective refused");
    }
    void sourceControlStatusArrived(const QString &path, const SourceControlFileStatus &answer,
                                    const QString &output) override
    {
        arrivals.append(QStringList{path, QString::number(answer.flags), QString::fromLatin1(answer.providerStatus),
                                    QString::fromLatin1(answer.lastAuthor), output});
    }

    ProjectElement *active = nullptr;
    ProjectElement *current = nullptr;
    QStringList focusedFiles;
    QStringList perspectives;
    bool throwOnPerspective = false;
    QList<QStringList> arrivals;
    int snapshots = 0;
};

// A binary editor as the main window sees one: an editor that is no code
// editor. It loads a file that exists.
class TestBinaryEdit : public QWidget, public Edit
{
public:
    explicit TestBinaryEdit(const Path &file = Path(), QWidget *parent = nullptr) : QWidget(parent), m_path(file)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    Path path() const override { return m_path; }
    void setReadOnly(ModState, bool) override {}
    bool load(const Path &file) override
    {
        m_path = file;
        return QFileInfo(file.toString()).isFile();
    }
    bool isModified() const override { return false; }
    bool isReadOnly() const override { return false; }
    void setUnmodified() override {}
    bool save() override { return true; }
    bool close(bool) override { return true; }
    void setTitle(const QString &) override {}
    bool isCommandEnabled(int) const override { return false; }

private:
    Path m_path;
};

// A file of the given bytes in a temporary directory; an empty path when it
// cannot be written.
inline Path writeTestFile(const QTemporaryDir &directory, const QString &name, const QByteArray &bytes)
{
    QFile file(directory.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return Path();
    return Path(file.fileName());
}

// Environment settings in a temporary directory for one test.
struct StudioSettings
{
    QTemporaryDir directory;
    std::unique_ptr<EnvironmentSettings> settings = std::make_unique<EnvironmentSettings>(
        false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
        QStringList{QStringLiteral("UTF-8")});

    void set(const QString &key, const QString &value)
    {
        if (EnvironmentPropertyValue *setting = settings->setting(key))
            setting->setPropertyValue(value);
    }
};

// A line edit that records the keys that reach it instead of acting on them.
class KeyRecorder : public QLineEdit
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

// Sends a key event as the application delivers it (through notify and the
// event filters).
inline void sendKey(QWidget *receiver, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(receiver, &event);
}

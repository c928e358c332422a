#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class JavaScriptProcessObject;

// The object that IDE scripts and the trusted web pages know as "studio":
// its invokable methods are their interface to the IDE (settings, macros,
// the solution, commands, recent items, packages, network interfaces, the
// debugger, files, dialogs, the build log, command runs, process and widget
// objects), its signals tell them about changes. Everything is read from the
// IDE's single instances at each call. The methods are declared in the
// order scripts list them; a method with default arguments is declared with
// all of them and then once per shorter form, directly after it (the
// script bridge keeps the last, shortest one).
//
// The object belongs to a web page when its parent is a StudioPageObjectHost
// (help/studiopageobjecthost.h); only then may it add process and
// widget objects to the page, and only while that page is trusted.
class JavaScriptStudioObject : public QObject
{
    Q_OBJECT

public:
    explicit JavaScriptStudioObject(QObject *parent);
    // Deletes the process objects still in the map; children go with QObject.
    ~JavaScriptStudioObject() override;

    QString lastDirectory() const { return m_lastDirectory; }
    // The process objects given to the page, by the name it chose.
    const QMap<QString, QPointer<JavaScriptProcessObject>> &processObjects() const { return m_processObjects; }

    // ---- settings, macros, solution and commands
    Q_INVOKABLE QString getEnvironmentSetting(const QString &name);
    Q_INVOKABLE void setEnvironmentSetting(const QString &name, const QString &value);
    Q_INVOKABLE QString getUserSetting(const QString &name);
    Q_INVOKABLE void setUserSetting(const QString &name, const QString &value);
    Q_INVOKABLE void removeUserSetting(const QString &name);
    Q_INVOKABLE QString getSessionSetting(const QString &name);
    Q_INVOKABLE void setSessionSetting(const QString &name, const QString &value);
    Q_INVOKABLE void removeSessionSetting(const QString &name);
    Q_INVOKABLE QString getSystemMacro(const QString &name);
    Q_INVOKABLE QString getGlobalMacro(const QString &name);
    Q_INVOKABLE void setGlobalMacro(const QString &name, const QString &value);
    Q_INVOKABLE QString replaceMacros(const QString &string);
    Q_INVOKABLE bool openSolution(const QString &filename, bool clearBuildLog);
    Q_INVOKABLE bool openSolution(const QString &filename) { return openSolution(filename, true); }
    Q_INVOKABLE bool reloadSolution();
    Q_INVOKABLE bool setSolutionAttribute(const QString &name, const QString &value);
    Q_INVOKABLE QString getSolutionAttribute(const QString &name);
    Q_INVOKABLE bool setActiveProject(const QString &name);
    Q_INVOKABLE QString getActiveProject();
    Q_INVOKABLE void activateAction(const QString &name);

    // ---- recent items, news, packages and network interfaces
    Q_INVOKABLE QVariantList getRecentSolutions(int maximumItems);
    Q_INVOKABLE QVariantList getRecentFiles(int maximumItems);
    Q_INVOKABLE QVariantList getNewsFeed(int maximumItems);
    Q_INVOKABLE QString getReleaseUpdateURL();
    Q_INVOKABLE QString getReleaseUpdateVersion();
    Q_INVOKABLE uint getNumberOfPackagesInstalled();
    Q_INVOKABLE QVariantList getPackageUpdates(int maximumItems);
    Q_INVOKABLE QVariantList getPackageFiles(int maximumItems, const QString &groupFilter, const QString &urlFilter,
                                             const QString &titleFilter);
    Q_INVOKABLE QVariantList getPackageFiles(int maximumItems, const QString &groupFilter, const QString &urlFilter)
    {
        return getPackageFiles(maximumItems, groupFilter, urlFilter, QString());
    }
    Q_INVOKABLE QVariantList getPackageFiles(int maximumItems, const QString &groupFilter)
    {
        return getPackageFiles(maximumItems, groupFilter, QString(), QString());
    }
    Q_INVOKABLE QVariantMap getPackageDetails(const QString &name);
    Q_INVOKABLE void installPackages(const QStringList &packageNames);
    Q_INVOKABLE void updatePackages(const QStringList &packageNames);
    Q_INVOKABLE QVariantList getMACAddresses(bool globallyUnique);

    // ---- product identity, links, the window and message boxes
    Q_INVOKABLE QString getStudioName();
    Q_INVOKABLE QString getStudioVersion();
    Q_INVOKABLE int getStudioTargetNumber();
    Q_INVOKABLE void openURL(const QString &url);
    Q_INVOKABLE void closeWindow(int status) { Q_EMIT closeWindowRequested(status); }
    Q_INVOKABLE bool showWarningMessageBox(const QString &heading, const QString &message);
    Q_INVOKABLE bool showWarningMessageBox(const QString &heading) { return showWarningMessageBox(heading, {}); }
    Q_INVOKABLE bool showErrorMessageBox(const QString &heading, const QString &message);
    Q_INVOKABLE bool showErrorMessageBox(const QString &heading) { return showErrorMessageBox(heading, {}); }
    Q_INVOKABLE QString getCurrentDeviceName() { return QString(); }

    // ---- the debugger, files, dialogs and the build log
    Q_INVOKABLE QVariant evaluateDebuggerExpression(const QString &expression);
    Q_INVOKABLE void debugLocateToPC(const QVariant &address);
    Q_INVOKABLE QString readFileToString(const QString &path, const QString &encoding);
    Q_INVOKABLE QString readFileToString(const QString &path) { return readFileToString(path, QStringLiteral("UTF-8")); }
    Q_INVOKABLE bool writeStringToFile(const QString &path, const QString &str, const QString &encoding);
    Q_INVOKABLE bool writeStringToFile(const QString &path, const QString &str)
    {
        return writeStringToFile(path, str, QStringLiteral("UTF-8"));
    }
    Q_INVOKABLE QString browseExistingDirectory(const QString &caption, const QString &dir);
    Q_INVOKABLE QString browseExistingDirectory(const QString &caption) { return browseExistingDirectory(caption, {}); }
    Q_INVOKABLE QString browseExistingDirectory() { return browseExistingDirectory({}, {}); }
    Q_INVOKABLE QString browseExistingFileName(const QString &caption, const QString &dir, const QString &filter);
    Q_INVOKABLE QString browseExistingFileName(const QString &caption, const QString &dir)
    {
        return browseExistingFileName(caption, dir, {});
    }
    Q_INVOKABLE QString browseExistingFileName(const QString &caption) { return browseExistingFileName(caption, {}, {}); }
    Q_INVOKABLE QStringList browseExistingFileNames(const QString &caption, const QString &dir, const QString &filter);
    Q_INVOKABLE QStringList browseExistingFileNames(const QString &caption, const QString &dir)
    {
        return browseExistingFileNames(caption, dir, {});
    }
    Q_INVOKABLE QStringList browseExistingFileNames(const QString &caption)
    {
        return browseExistingFileNames(caption, {}, {});
    }
    Q_INVOKABLE QString browseSaveFileName(const QString &caption, const QString &dir, const QString &filter);
    Q_INVOKABLE QString browseSaveFileName(const QString &caption, const QString &dir)
    {
        return browseSaveFileName(caption, dir, {});
    }
    Q_INVOKABLE QString browseSaveFileName(const QString &caption) { return browseSaveFileName(caption, {}, {}); }
    Q_INVOKABLE bool makeDirectory(const QString &dir);
    Q_INVOKABLE bool removeDirectory(const QString &dir);
    Q_INVOKABLE bool removeDirectoryAndContents(const QString &dir);
    Q_INVOKABLE QStringList getDirectoryList(const QString &path, const QString &filter);
    Q_INVOKABLE QStringList getDirectoryList(const QString &path) { return getDirectoryList(path, {}); }
    Q_INVOKABLE bool removeFile(const QString &filename);
    Q_INVOKABLE bool fileExists(const QString &filename);
    Q_INVOKABLE QString formatXMLString(const QString &xml, int indent, const QString &doctype);
    Q_INVOKABLE QString formatXMLString(const QString &xml, int indent) { return formatXMLString(xml, indent, {}); }
    Q_INVOKABLE QString formatXMLString(const QString &xml) { return formatXMLString(xml, 2, {}); }
    Q_INVOKABLE void clearBuildLog();
    Q_INVOKABLE void beginBuildLogGroup(const QString &text);
    Q_INVOKABLE void endBuildLogGroup();
    Q_INVOKABLE void outputBuildLogMessage(const QString &text);
    Q_INVOKABLE void outputBuildLogWarning(const QString &text);
    Q_INVOKABLE void outputBuildLogError(const QString &text);
    Q_INVOKABLE void outputToScriptConsole(const QString &text);
    Q_INVOKABLE bool debugIsStopped();
    Q_INVOKABLE bool debugIsRunning();

    // ---- command runs, process objects and widget objects
    Q_INVOKABLE QVariantMap spawn(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory, int timeoutMsecs,
                                  const QVariantMap &environmentSettings, bool inheritEnvironment,
                                  const QString &encoding);
    Q_INVOKABLE QVariantMap spawn(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory, int timeoutMsecs,
                                  const QVariantMap &environmentSettings, bool inheritEnvironment)
    {
        return spawn(program, arguments, workingDirectory, timeoutMsecs, environmentSettings, inheritEnvironment, {});
    }
    Q_INVOKABLE QVariantMap spawn(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory, int timeoutMsecs,
                                  const QVariantMap &environmentSettings)
    {
        return spawn(program, arguments, workingDirectory, timeoutMsecs, environmentSettings, true, {});
    }
    Q_INVOKABLE QVariantMap spawn(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory, int timeoutMsecs)
    {
        return spawn(program, arguments, workingDirectory, timeoutMsecs, {}, true, {});
    }
    Q_INVOKABLE QVariantMap spawn(const QString &program, const QStringList &arguments,
                                  const QString &workingDirectory)
    {
        return spawn(program, arguments, workingDirectory, -1, {}, true, {});
    }
    Q_INVOKABLE void createProcessObject(const QString &objectName, bool inheritEnvironment);
    Q_INVOKABLE void createProcessObject(const QString &objectName) { createProcessObject(objectName, false); }
    Q_INVOKABLE bool createWidgetObject(const QString &objectName, const QString &widgetName);

Q_SIGNALS:
    void environmentSettingChanged(const QString &name);
    void installedPackagesChanged();
    void recentSolutionsChanged();
    void newsFeedChanged();
    void closeWindowRequested(int status);
    void debugRunning();
    void debugStopped();
    void debugUpdate();
    void debugTerminalTextAppended(const QString &text);
    void terminalEmulatorTextAppended(const QString &text);
    void userSettingChanged(const QString &name, const QString &value);
    void sessionSettingChanged(const QString &name, const QString &value);

private:
    // (The helpers are free functions of the source files: the interface
    // is the scripts' and stays as they see it.)
    QString m_lastDirectory;
    QMap<QString, QPointer<JavaScriptProcessObject>> m_processObjects;
};

#pragma once

#include "debugger/symbolic/symbolicdebuggeraddress.h"
#include "support/path.h"
#include "widgets/inputs/debugsearchfilemap.h"

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class CodeEdit;
class FileDialog;
class Frame;
class PropertyClass;
class PropertyValue;
class SimplePropertyValue;
class StudioWindow;

// The questions the source location asks the user: a file to open, a text,
// and the local file of a source that was not found. Replaceable, so that
// tests answer without a modal loop.
class StudioSourceChooser
{
public:
    virtual ~StudioSourceChooser() = default;
    // An existing file; empty when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter);
    // `ok` tells whether the user accepted.
    virtual QString text(const QString &caption, const QString &label, bool *ok);
    // The local file of a missing source through the window's file dialog;
    // empty when the user cancels.
    virtual QString locateFile(FileDialog *dialog, const QString &caption, const QString &nameFilter,
                               const QString &directory);
};

// The main window's source location: it resolves the paths named by debug
// information to local files (file map, project, solution, learned roots,
// search paths, and at last the user), opens their editors, maps editor
// files back to debug paths, reads source lines for the debugger, shows the
// program counter, builds data tips, loads symbols, edits the search paths
// and keeps the session's settings. A child of the window
// ("StudioSourceLocation"): the commands' slots are found on it by name.
class StudioSourceLocation : public QObject
{
    Q_OBJECT

public:
    explicit StudioSourceLocation(StudioWindow *window);
    ~StudioSourceLocation() override;

    // ---- The window's operations (studiosourceoperations.h).
    Path resolveSourcePath(const Path &debugPath, bool prompt);
    CodeEdit *locateSourceFile(const QString &sourceName, const Path &debugPath);
    Path debugSourcePath(const Path &file, QString &sourceName);
    QString sourceLine(const Path &file, int line);
    Frame *currentDebugContext() const;
    QString toolchainDirectory() const;

    // ---- Session state.
    DebugSearchFileMap &fileMap() { return m_fileMap; }
    // The option of the "Can't find source file" question: when on, files
    // not found are ignored without asking. Not saved.
    bool skipSourcePrompt() const;
    void setSkipSourcePrompt(bool skip);
    PropertyValue *skipSourcePromptValue() const;
    bool searchPathOption() const { return m_searchPathOption; }
    void setSearchPathOption(bool on) { m_searchPathOption = on; }
    // Forgets the source lines read (a build finished, a session ended).
    void clearSourceLines() { m_sourceLines.clear(); }
    // Whether a "Locate" question is open (one for the process).
    static bool locateQuestionOpen();

    // The questions; never null.
    StudioSourceChooser *chooser() const { return m_chooser.get(); }
    void setChooser(std::unique_ptr<StudioSourceChooser> chooser);

public Q_SLOTS:
    // ---- Accessors of the session state (also the window's properties).
    QStringList debugSearchPath() const { return m_debugSearchPath; }
    void setDebugSearchPath(const QStringList &paths);
    QStringList debugSearchFileMap() const { return m_fileMap.toStringList(); }
    void setDebugSearchFileMap(const QStringList &list) { m_fileMap.fromStringList(list); }
    QStringList sessionSettings() const { return m_sessionSettings; }
    void setSessionSettings(const QStringList &settings) { m_sessionSettings = settings; }
    QString sessionSetting(const QString &key, const QString &defaultValue) const;
    void setSessionSetting(const QString &key, const QString &value);
    void removeSessionSetting(const QString &key);

    // ---- Commands.
    // The locate dialog comes with the debug windows' later part: until
    // then the command does nothing.
    void locateToAddress();
    void locateToPC(SymbolicDebuggerAddress pc);
    void dataTipRequested(CodeEdit *editor, int line, const QString &expression);
    void viewEnvironmentOptionsDialog(const QString &page);

public:
    // The bodies of the window's slots of these names.
    void debugLoadSymbols();
    void debugUnLoadSymbols();
    void debugEditSearchPaths();
    void showStatusBarMenu(const QPoint &pos);

Q_SIGNALS:
    void sessionSettingChanged(const QString &key, const QString &value);

private:
    Path searchDirectories(const Path &debugPath) const;
    Path askForSource(const Path &debugPath);
    bool debugSourceFromCache(const Path &file, QString &sourceName, Path &debugPath) const;
    enum SessionAnswer { Named, Unnamed, NoPrograms };
    SessionAnswer debugSourceFromSessions(const Path &file);
    QString symbolFile(const QString &caption);
    QString buildLogProject() const;

    StudioWindow *m_window;
    DebugSearchFileMap m_fileMap;
    QStringList m_debugSearchPath;
    QStringList m_sessionSettings;
    bool m_searchPathOption = true;
    QMap<Path, QStringList> m_sourceLines;
    std::unique_ptr<StudioSourceChooser> m_chooser;
    std::unique_ptr<PropertyClass> m_skipSourcePromptDefinition;
    std::unique_ptr<SimplePropertyValue> m_skipSourcePrompt;
};

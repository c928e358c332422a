#pragma once

#include "mainwindow/product/script/scriptsystem.h"
#include "mainwindow/studiowindow/studioscriptsystem.h"
#include "support/cancellation.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class ESContext;
class StudioWindow;

// What a script error shows the user: the heading and text of the box, and
// where "Go To" leads (its file is empty when the box has no such button).
struct ScriptErrorReport
{
    QString heading;
    QString text;
    QString goToFile;    // the error's file name as the error gave it
    int goToLine = 0;    // counted from 1
    QString message;     // the error's message (the bookmark's title)
};

// The report of an uncaught script value: a plain value, or an Error object
// with its lineNumber, fileName, sourceLine and message.
ScriptErrorReport scriptErrorReport(ESContext *context, const ESValue &thrown, const QString &fileName,
                                    const QString &captionPrefix, const QString &scriptFileKind);

// The main window's script system: one context at a time, made when an
// outermost run starts (filled by the window's addScriptObjects) and deleted
// when it ends; nested runs share it, at most four deep. Each outermost run
// gets a fresh Cancellation token, which the context polls and which the
// stop request cancels: a stop ends the script quietly, as a success. Runs
// the user starts have no deadline; runs the IDE starts on its own get the
// script time budget of the settings. Script errors are reported in a
// message box; other failures go on to the caller.
class StudioScriptSystem : public ScriptSystem, public StudioScriptRunner
{
    Q_OBJECT
public:
    static constexpr int MaximumDepth = 4;

    explicit StudioScriptSystem(StudioWindow *window);
    ~StudioScriptSystem() override;

    bool run(const QString &text, int processEvents, const QString &fileName, const QString &captionPrefix,
             const QString &scriptFileKind) override;
    QStringList runForResults(const QString &text, int processEvents, const QString &fileName,
                              const QString &captionPrefix, const QString &scriptFileKind) override;
    // A run the IDE starts on its own: the outermost one is bounded by the
    // settings' script time budget.
    bool runOnItsOwn(const QString &text, const QString &fileName, const QString &captionPrefix,
                     const QString &scriptFileKind);
    Q_INVOKABLE bool isRunning() const override { return m_depth > 0; }
    bool stopRequested() const override { return m_run.reason() == Cancellation::Reason::Cancelled; }

    // The window's script-file runs: 0 when the script completed.
    int evaluateText(const QString &text, int option, const QString &fileName, const QString &second,
                     const QString &third) override;

    // The whole of a run: enter, evaluate, report or collect, leave.
    bool execute(const QString &text, int processEvents, QStringList &resultList, const QString &fileName,
                 const QString &captionPrefix, const QString &scriptFileKind);
    // A nested run enters the running context; an outermost one makes it
    // with the token and enables "JavaScriptStopScript". Throws HException
    // "script recursion limit reached" at a fifth level (leave() follows).
    void enter(int processEvents);
    void leave();

    int depth() const { return m_depth; }
    // The token of the outermost run (the stop request cancels it); what a
    // script waits on inside the run polls it too.
    const Cancellation &runToken() const { return m_run; }
    MyESContext *context() const { return m_context.get(); }
    // The last error box's content (for the window's record and tests).
    const ScriptErrorReport &lastErrorReport() const { return m_lastReport; }

public Q_SLOTS:
    void requestStop() override { m_run.cancel(); }

private:
    bool executeWith(const Cancellation &token, const QString &text, int processEvents, QStringList &resultList,
                     const QString &fileName, const QString &captionPrefix, const QString &scriptFileKind);
    void collectResults(const ESValue &value, QStringList &resultList);
    void reportUncaught(const ESValue &thrown, const QString &fileName, const QString &captionPrefix,
                        const QString &scriptFileKind);
    void reportFatal(const QString &message);
    void setRunningCommands(bool running);

    QPointer<StudioWindow> m_window;
    std::unique_ptr<MyESContext> m_context;
    Cancellation m_run;
    Cancellation m_nextToken; // the token the next outermost run takes
    ScriptErrorReport m_lastReport;
    int m_depth = 0;
};

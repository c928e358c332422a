#pragma once

#include "script/escontext.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// What the main window asks of the script system its scripts run in. The
// product layer's system (the "StudioScriptSystem" later object) answers it
// when it implements this; until then the window's own StudioWindowScripts.
class StudioScriptRunner
{
public:
    virtual ~StudioScriptRunner() = default;
    // Runs the text in the system's context (made on first use) and reports
    // a script error itself; 0 when the script ran to its end. `option` is 1
    // for a script file; `fileName` names the text in error reports.
    virtual int evaluateText(const QString &text, int option, const QString &fileName, const QString &second,
                             const QString &third) = 0;
    // True while a script runs (evaluations nest).
    virtual bool isRunning() const = 0;
    // Ends the running script at its context's next check.
    virtual void requestStop() = 0;
    virtual bool stopRequested() const = 0;
};

// The context scripts of the IDE run in: while a script runs it lets the
// event loop handle what is pending (so the user interface stays alive and a
// stop command can arrive), and it ends the script quietly once the run's
// token was cancelled. The engine asks after every instruction; the events
// are handled about every 10 ms, the token is looked at every time. A token
// out of its budget is the engine's to report (its budget error).
class MyESContext : public ESContext
{
public:
    explicit MyESContext(int processEvents = 1) : processEvents(processEvents != 0) { m_sinceEvents.start(); }

    // The token of the run now starting: the context polls it and the
    // engine checks its budget.
    void startRun(const Cancellation &token);
    const Cancellation &run() const { return m_run; }

    bool shouldContinue() override;

    bool processEvents = true;

private:
    Cancellation m_run;
    QElapsedTimer m_sinceEvents;
    quint32 m_questions = 0;
};

// The window's own script system, until the product layer's lands: one
// context made on first use and filled by `fill` (the window's
// addScriptObjects), evaluation that reports script errors through
// `report` (the window's displayError) and a nesting count. Each outermost
// evaluation gets a fresh token, which requestStop cancels.
class StudioWindowScripts : public QObject, public StudioScriptRunner
{
    Q_OBJECT
public:
    using Filler = std::function<void(ESContext *)>;
    using Reporter = std::function<void(const QString &)>;

    StudioWindowScripts(QObject *parent, Filler fill, Reporter report);
    ~StudioWindowScripts() override;

    Q_INVOKABLE int evaluateText(const QString &text, int option, const QString &fileName, const QString &second,
                                 const QString &third) override;
    Q_INVOKABLE bool isRunning() const override { return m_nesting > 0; }
    Q_INVOKABLE void requestStop() override { m_run.cancel(); }
    bool stopRequested() const override { return m_run.reason() == Cancellation::Reason::Cancelled; }

    // The context, made and filled on first use.
    MyESContext *context();

private:
    std::unique_ptr<MyESContext> m_context;
    Filler m_fill;
    Reporter m_report;
    int m_nesting = 0;
    Cancellation m_run;
};

#pragma once

#include "console/consolewidget.h"
#include "script/escontext.h"

#include <memory>

class QMenu;

// The JavaScript console's script context. Its continue check keeps the
// window responsive during a long evaluation: every 11th check processes
// pending events, and the answer is `running` and the stop token's verdict,
// so "Stop" ends the evaluation at the next check.
class MyESContext2 : public ESContext
{
public:
    bool shouldContinue() override;
    // Ends the evaluation at its next check: clears `running` and cancels
    // the stop token.
    void stop();

    int callCount = 0;
    bool running = false;
};

// A console that evaluates each line in one script context loaded with the
// IDE's host objects (ConsoleHost::addScriptObjects) and prints the value,
// the error or the uncaught exception. The context lives from the first
// line until deleteContext() (a new target connection calls it), so
// definitions persist between lines.
class JavaScriptConsole : public ConsoleWidget
{
    Q_OBJECT

public:
    explicit JavaScriptConsole(QWidget *parent = nullptr);
    ~JavaScriptConsole() override;

    MyESContext2 *context() const { return m_context.get(); }
    bool isEvaluating() const { return m_evaluating; }

    // The log's items, then "Stop" while a line runs, else "History".
    void addContextMenuItems(QMenu *menu) override;

public Q_SLOTS:
    // Deletes the context; during an evaluation the evaluation is stopped
    // and the context deleted once it has returned.
    void deleteContext();
    void process(const QString &line);
    // Ends the running evaluation; nothing without a context.
    void stop();


private:
    MyESContext2 *ensureContext();
    // What the console prints for a completion.
    static QString completionText(MyESContext2 *context, const ESCompletion &completion);

    std::unique_ptr<MyESContext2> m_context;
    bool m_evaluating = false;
    bool m_deleteContextPending = false;
};

// The process-wide JavaScript console (the script window's), or null:
// script objects echo into it.
JavaScriptConsole *javaScriptConsole();
void setJavaScriptConsole(JavaScriptConsole *console);

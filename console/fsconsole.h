#pragma once

#include "console/autocompleteinterface.h"
#include "console/consolewidget.h"
#include "forth/forthscriptmessageinterface.h"
#include "forth/scriptengine.h"
#include "support/cancellation.h"

#include <memory>

class ForthInterpreter;
class Source;
class QMenu;

// The interactive console of a Forth interpreter. Each submitted line runs
// in the one interpreter the console owns (definitions, variables and
// stacks persist); output follows the typed text after a blank and the line
// ends with " OK", or the prompt becomes ">" while a definition is still
// being compiled. The interpreter also gets host words that drive the IDE
// (the active editor, debugger commands, help, locals, the browser). Tab
// completes word names.
//
// The ScriptEngine operations forward to a ForthScriptEngine member, which
// owns the host words' wrappers. Every run polls a fresh stop token that
// processes pending events every 11th poll; "Stop" in the context menu
// cancels it.
class FSConsole : public ConsoleWidget,
                  public ForthScriptMessageInterface,
                  public ScriptEngine,
                  public AutocompleteInterface
{
    Q_OBJECT

public:
    // How long evaluate() may run a text for another window.
    static constexpr std::chrono::milliseconds evaluateDeadline{10000};

    explicit FSConsole(QWidget *parent = nullptr);
    ~FSConsole() override;

    // Interprets a file as input; nothing when it cannot be opened. No
    // " OK" and no new prompt.
    void includeFile(const QString &path);
    // Interprets a text without writing to the log; answers what the words
    // printed, followed by the error message when one stopped the run.
    QString evaluate(const QString &text);
    // A line is running (the context menu offers "Stop").
    bool isRunning() const { return m_runtime->running; }
    ForthInterpreter &interpreter() const { return *m_runtime->interpreter; }

    // ForthScriptMessageInterface: the interpreter's output.
    void print(const QString &text) override;
    void error(const QString &text) override;
    void warning(const ForthLocation &location, const QString &text) override;

    // ScriptEngine, forwarded to the engine over the interpreter.
    void defineWord(const QString &name, MethodWrapper *wrapper) override;
    void pushString(const QString &text) override;
    void pushInteger(qint32 value) override;
    QString popString() override;
    qint32 popInteger() override;
    void printText(const QString &text) override;

    QStringList completions(const QString &prefix) override;

    // The banner's first line.
    static QString bannerTitle();

    // The log's items, then "Stop" while a line runs, else "History".
    void addContextMenuItems(QMenu *menu) override;

public Q_SLOTS:
    void process(const QString &line);
    // Cancels the running line; nothing when none runs.
    void stop();


private:
    void defineHostWords();
    // Runs the interpreter over `source` under a fresh stop token; answers
    // the error text (empty without one). `deadline` 0 means none.
    QString run(Source *source, std::chrono::milliseconds deadline);
    // Latin-1 text for the interpreter, or an error message naming the
    // first character it cannot hold.
    static bool toForthText(const QString &text, QByteArray &latin1, QString &message);

    // The interpreter with what a run needs. A run holds it too, so that a
    // console deleted while its line runs (inside the events the run
    // processes) frees nothing under the interpreter: the run ends at its
    // next poll and the runtime goes with it.
    struct Runtime
    {
        std::unique_ptr<ForthInterpreter> interpreter;
        std::unique_ptr<ForthScriptEngine> engine;
        Cancellation token;
        bool running = false;
        int pollCount = 0;
    };
    std::shared_ptr<Runtime> m_runtime;
};

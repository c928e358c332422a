#pragma once

// The threads script of a project without widgets: the display settings
// the script changes, the "Threads" host object through which it builds
// the Threads window's rows (on the lists the window hands it), the
// context of one run with its step limit, the row rules (state marks and
// order) and one run of the script with its report.
//
// A run is stopped two ways: silently after 999,999 executed instructions
// (the context's own step count, a normal completion), and by the run's
// Cancellation token with the default time budget of the scripts the IDE
// starts on its own (the engine's Error naming the budget).

#include "script/escontext.h"
#include "support/path.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// The process-wide display settings of the threads scripts: every Threads
// window and every run share them; the window's resetColumns puts them back.
struct ThreadsDisplaySettings
{
    static constexpr int queueListCount = 16;

    QStringList queueNames;
    // The queues the user chose to show (kept in the session, not reset).
    QStringList shownQueues;
    quint32 numericSortMask = 0;
    int stateColumn = 2;
    QString runnableText = QStringLiteral("runnable");
    QString waitingText = QStringLiteral("wait");
    QString executingText = QStringLiteral("executing");

    // The initial values, except the shown queues.
    void resetColumns();
    // The number of the queue of the name, appended when new; -1 when a new
    // name would need a list beyond the sixteen.
    int queueIndex(const QString &name);

    static ThreadsDisplaySettings &instance();
};

// The mark a thread row shows in column 0.
enum class ThreadStateMark { Runnable, Executing, Waiting, Other };

// A script row's mark from the text of its state column (the runnable,
// executing and waiting texts tested in that order as substrings).
ThreadStateMark scriptThreadMark(const QString &stateText, const ThreadsDisplaySettings &settings);
// A debugger thread's mark from its state code: 1 waiting, 2 executing,
// 3 runnable.
ThreadStateMark debuggerThreadMark(int state);
// Texts of a column sorted by number: unsigned decimal (unreadable: 0),
// compared as signed 32-bit values; <0, 0 or >0.
int compareThreadNumbers(const QString &left, const QString &right);

// What the "Threads" object does to the window's lists. The window keeps
// the rows of the run: the last thread row, the current heading and, per
// queue list, its last row and heading; beginRun forgets them.
class ThreadsScriptLists
{
public:
    virtual ~ThreadsScriptLists() = default;

    virtual void beginRun() = 0;
    // Empties the thread list and the queue lists and forgets the rows.
    virtual void clearAll() = 0;
    // A heading row at the top level after the current heading; it becomes
    // the current heading.
    virtual void addHeading(const QString &name) = 0;
    // The position of the last thread row of the run; -1 for none.
    virtual int lastThreadPosition() const = 0;
    // A thread row under the current heading (or at the top level) after
    // the last one; `texts` fill columns 0, 1, ...
    virtual void addThread(const QStringList &texts, quint32 id, std::vector<quint64> registers) = 0;
    virtual void addThreadName(const QString &name) = 0;
    // Columns of the thread list; the header is shown.
    virtual void addColumns(const QStringList &titles) = 0;
    virtual QStringList columnTitles() const = 0;
    // Columns of a queue list, shown with its header when `show`.
    virtual void addQueueColumns(int queue, const QStringList &titles, bool show) = 0;
    virtual void addQueueHeading(int queue, const QString &name) = 0;
    virtual void addQueueRow(int queue, const QStringList &texts) = 0;
};

// The context of one run: the engine asks it before every instruction.
class ThreadsWindowESContext : public ESContext
{
public:
    static constexpr quint32 stepLimit = 1000000;

    // Counts the instruction; false from the millionth question on, which
    // ends the run as a return of undefined (a normal completion).
    bool shouldContinue() override;

    quint32 steps = 0;
    // The classes of the "Threads" objects of its runs, kept while the
    // context's objects may point to them.
    std::vector<std::unique_ptr<ESClass>> classes;
};

// The class of the "Threads" object, made for one run.
class ThreadsWindowScriptObjectClass : public ESClass
{
public:
    enum Method { Clear, NewQueue, Add, SetColumns, SetSortByNumber, SetColor, SetColumns2, NewQueue2, Add2, Shown };
    // Register values a script may give one thread.
    static constexpr int maximumRegisters = 1024;

    ThreadsWindowScriptObjectClass(ThreadsScriptLists *lists, ThreadsDisplaySettings *settings, int threadMaximum);

    // The global "Threads" with the ten methods in order, and the
    // installation directory among the places `load` searches.
    void install(ESContext *context);
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    bool maximumReached() const { return m_maximumReached; }

    // The register values of an array of numbers or byte arrays
    // (little-endian, 1 to 8 bytes); throws the script Errors "Too many
    // registers" (a count below 0 or above maximumRegisters) and "Register
    // value too long".
    static std::vector<quint64> registerValues(ESContext *context, ESObject *array, qint32 count);

private:
    QStringList texts(ESContext *context, int argumentCount, const ESValue *arguments, int from, int to) const;
    int queue(ESContext *context, const ESValue &name);
    void add(ESContext *context, int argumentCount, ESValue *arguments);
    void setColor(ESContext *context, int argumentCount, ESValue *arguments);
    int columnOfTitle(const QString &title) const;

    ThreadsScriptLists *m_lists;
    ThreadsDisplaySettings *m_settings;
    int m_threadMaximum;
    bool m_maximumReached = false;
};

// What a failed run shows. A box for the kinds CannotOpen, RuntimeError,
// Uncaught and Maximum; a budget stop goes to the diagnostic log only.
struct ThreadsScriptReport
{
    enum Kind { None, CannotOpen, RuntimeError, Uncaught, Maximum, Budget };

    Kind kind = None;
    QString heading;
    QString text;
    // The error's file and line (a "Go To" target when the line is 1 or
    // more) and message.
    QString fileName;
    int line = 0;
    QString message;
};

struct ThreadsScriptRun
{
    ESCompletion completion;
    ThreadsScriptReport report;
};

// What a run needs of its window.
struct ThreadsScriptSetup
{
    Path scriptPath;
    ThreadsScriptLists *lists = nullptr;
    ThreadsDisplaySettings *settings = nullptr;
    int threadMaximum = 25;
    // Whether the maximum message was shown since the last switch: a
    // Maximum report is made only while it is false.
    bool maximumMessageShown = false;
    // Installs the main window's script objects.
    std::function<void(ESContext *)> installHostObjects;
    // The run's time budget; below 0 the default of the scripts the IDE
    // starts on its own (scriptTimeBudget).
    std::chrono::milliseconds timeBudget{-1};
};

// Runs the script file with the call text appended in the context, which
// ESContext::create made. The text is read again on every run.
ThreadsScriptRun runThreadsScript(ThreadsWindowESContext &context, const ThreadsScriptSetup &setup,
                                  const QString &callText);

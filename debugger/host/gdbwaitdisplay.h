#pragma once

#include "debugger/host/gdblatechanges.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

class HostDebuggerPrompts;

// The debugger's waits on gdb as the user sees them. A wait that lasts past
// shownAfter (or one shown at once, such as a connection) is shown through
// the host's prompts: the window repaints between its slices and offers
// Cancel; the prompt is modal, so the window takes no other input. The
// window's timers and queued calls still run then: inEvents() tells the
// debugger that a call comes from them, nested in a wait, and an end of the
// session asked from them is held until the wait has returned.
//
// Waits never nest: no wait for gdb begins inside another's events. What a
// paint, a hover, a timer or a window's refresh asks meanwhile is answered
// at once from what is kept (a command "busy", the program's state not
// known, a file's lines only once its table is kept); only the wait the
// user's command began reads gdb's answers, and its Cancel ends it at once.
class GDBWaitDisplay
{
public:
    static constexpr qint64 shownAfter = 500;
    // A time-out as the messages give it ("10", "0.3").
    static QString secondsText(int milliseconds) { return QString::number(milliseconds / 1000.0, 'g', 3); }

    // One wait, from its start to its end. A wait begun inside another (a
    // command inside the wait for a stop) is part of the outer one, which
    // alone is shown.
    class Scope
    {
    public:
        Scope(GDBWaitDisplay &display, HostDebuggerPrompts *prompts, const QString &text, bool immediately = false);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        GDBWaitDisplay &m_display;
        bool m_outermost;
    };

    // One slice of the wait, `elapsed` ms after the outermost one began:
    // shows it once it lasts and runs the window's events. True once the
    // user cancelled it or the session's end was asked for meanwhile.
    bool slice(qint64 elapsed);
    bool isWaiting() const { return m_depth > 0; }
    bool inEvents() const { return m_inEvents; }
    // The user's cancel of the current wait (not an asked end).
    bool cancelled() const { return m_cancelled; }
    void requestEnd() { m_endRequested = true; }
    // True once, when no wait is left and an end was asked for during one.
    bool takeEndRequest();

private:
    HostDebuggerPrompts *m_prompts = nullptr;
    QString m_text;
    bool m_immediately = false;
    bool m_shown = false;
    bool m_inEvents = false;
    bool m_cancelled = false;
    bool m_endRequested = false;
    int m_depth = 0;
};

// A command whose answer a later poll looks for: one of the refresh after
// a stop that gdb did not answer within the refresh's budget (the refresh
// is made again once it has come), or a run command gdb has not
// acknowledged yet (the window runs on meanwhile, as while the program
// runs).
struct GDBAwaitedAnswer
{
    QString token;
    QString command;
    QElapsedTimer since;
    QString resultClass; // the class of its answer, once it came
    QString message; // the answer's "msg" (an error's)

    bool pending() const { return !token.isEmpty(); }
    bool answered() const { return !resultClass.isEmpty(); }
    void clear() { *this = GDBAwaitedAnswer(); }
};

// A command gdb has not answered within the shown-wait threshold, awaited
// beside the window: a step, continue or Break not acknowledged
// ("^running", the interrupt's "^done"; the program counts as running), or
// a command of the window's own. The later polls look for the answer, and
// the wait ends with it, with the command's time-out or with a cancel (the
// wait's box; Break on a run command gdb leaves unanswered for the
// threshold after it).
struct GDBRunWait
{
    GDBAwaitedAnswer answer;
    QString expected; // the class that acknowledges a run command; empty for a window's (any answer)
    QString failure; // what a failed run says ("cannot step over")
    bool stoppedBefore = true; // a refused command leaves the program as it was
    QElapsedTimer breakAsked; // since Break asked for the program to stop meanwhile
    HostDebuggerPrompts *shownBy = nullptr; // the prompts that show its box
    bool change = false; // a change of gdb's state, whose answer is applied as it comes
    GDBLateAnswer keep; // a read's: what its answer fills when it comes
    bool refusedBehind = false; // a command was not sent for it: the stop is shown again after it
    QString refusalShown; // the status line that says so, taken away once it is answered
    bool cancelAsked = false; // a wait for it in full was cancelled

    bool pending() const { return answer.pending(); }
    // Shows the wait beside the window (nothing without prompts).
    void begin(HostDebuggerPrompts *prompts, const QString &expectedClass, const QString &failureText,
               bool wasStopped);
    // The box's Cancel, a Break gdb left unanswered for the threshold, or
    // the Cancel of a wait for it in full.
    bool cancelledByUser() const;
    // Takes the box down and forgets the wait.
    void end();
};

// What the command channel knows of its waits.
struct GDBWaitState
{
    bool commandWaiting = false; // a command waits for its answer
    bool starting = false; // the session's start runs: its failure tells what gdb did not answer
    bool startGoesOn = false; // the window's start goes on past startDebugger: gdb's end is its failure
    bool exitHeld = false; // gdb ended while the start held its news
    QString lossHeld; // the board's lost connection, told by gdb while the start held its news
    QString unansweredCommand; // the command that last got no answer in time
    // Where a command that lasts past the shown-wait threshold is left for
    // later polls (the refresh's or the run command's); null: waited for.
    GDBAwaitedAnswer *deferInto = nullptr;
    GDBAwaitedAnswer awaited; // the refresh's
    GDBRunWait run;
    GDBRunWait read; // a command of the window's own (a value, a memory read)
    GDBLateChanges late; // changes of gdb's state whose answers come later
    QPointer<QTimer> answerWatch; // the event loop's look for late answers, one per gdb
    // The event loop looks for the answers gdb owes (and for its first one
    // while it is not answering) until there are none.
    void watchAnswers();
    bool showingStopAgain = false; // the window is asked to show the stop again
    bool refreshAgain = false; // gdb answers again: the refresh after the stop is made again first
    bool placingAgain = false; // the window is asked to place its breakpoints and draw its marks again
    bool beforeFirstRun = false; // the session's start: its commands wait in full
    int waited = 0; // the session's own steps wait for their answers (a download, a reset)
    // Break's interrupts until the program stops: since the first, and the last.
    QElapsedTimer breaking;
    QElapsedTimer lastInterrupt;
    QString lastRefusal; // why the last command refused was not sent, and which it was
    bool ending = false; // the session is being ended
    bool programEnded = false; // the program exited or was killed: nothing more goes to gdb
};

#pragma once

#include <QElapsedTimer>
#include <QString>

class HostDebuggerPrompts;

// The debugger's waits on gdb as the user sees them. A wait that lasts past
// shownAfter (or one shown at once, such as a connection) is shown through
// the host's prompts: the window repaints between its slices and offers
// Cancel; the prompt is modal, so the window takes no other input. The
// window's timers and queued calls still run then: inEvents() tells the
// debugger that a call comes from them, nested in a wait, and an end of the
// session asked from them is held until the wait has returned.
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

// A command of the refresh after a stop that gdb did not answer within
// the refresh's budget: the later polls look for its answer (the window's
// events run meanwhile) and make the refresh again once it has come.
struct GDBAwaitedAnswer
{
    QString token;
    QString command;
    QElapsedTimer since;
    bool answered = false;

    bool pending() const { return !token.isEmpty(); }
    void clear() { *this = GDBAwaitedAnswer(); }
};

// What the command channel knows of its waits.
struct GDBWaitState
{
    bool commandWaiting = false; // a command waits for its answer
    bool starting = false; // the session's start runs: its failure tells what gdb did not answer
    QString unansweredCommand; // the command that last got no answer in time
    bool refreshMayDefer = false; // the refresh after a stop may leave a slow answer to later polls
    GDBAwaitedAnswer awaited;
    QString lastRefusal; // why the last command refused was not sent, and which it was
    bool ending = false; // the session is being ended
};

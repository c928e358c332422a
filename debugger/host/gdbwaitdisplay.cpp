/*
 * Tracks the waits on gdb and drives the prompts that show them. For a modal wait, Scope counts
 * the nesting, slice() shows and polls the prompt, and the outermost Scope takes it down; an asked
 * end stays set until takeEndRequest() finds no wait left. GDBRunWait shows its wait in the
 * background instead, from begin() to end().
 */
#include "debugger/host/gdbwaitdisplay.h"

#include "debugger/host/hostdebuggerprompts.h"

#include <QScopedValueRollback>

GDBWaitDisplay::Scope::Scope(GDBWaitDisplay &display, HostDebuggerPrompts *prompts, const QString &text,
                             bool immediately)
    : m_display(display), m_outermost(display.m_depth == 0)
{
    ++m_display.m_depth;
    if (!m_outermost)
        return;
    m_display.m_prompts = prompts;
    m_display.m_text = text;
    m_display.m_immediately = immediately;
    m_display.m_shown = false;
    m_display.m_cancelled = false;
}

GDBWaitDisplay::Scope::~Scope()
{
    --m_display.m_depth;
    if (!m_outermost)
        return;
    if (m_display.m_shown && m_display.m_prompts)
        m_display.m_prompts->endWait();
    m_display.m_prompts = nullptr;
    m_display.m_shown = false;
}

bool GDBWaitDisplay::slice(qint64 elapsed)
{
    if (m_prompts && !m_shown && (m_immediately || elapsed >= shownAfter)) {
        m_shown = true;
        m_prompts->beginWait(m_text);
    }
    if (m_shown && !m_inEvents) {
        // Events run by waitCancelled() can lead back into slice(); the flag keeps that inner call
        // from polling the prompt again.
        const QScopedValueRollback events(m_inEvents, true);
        if (m_prompts->waitCancelled())
            m_cancelled = true;
    }
    return m_cancelled || m_endRequested;
}

bool GDBWaitDisplay::takeEndRequest()
{
    if (m_depth > 0 || !m_endRequested)
        return false;
    m_endRequested = false;
    return true;
}

void GDBWaitState::watchAnswers()
{
    if (answerWatch && !answerWatch->isActive())
        answerWatch->start();
}

void GDBRunWait::begin(HostDebuggerPrompts *prompts, const QString &expectedClass, const QString &failureText,
                       bool wasStopped)
{
    // The caller fills `answer` beforehand: its command is named in the text shown below.
    expected = expectedClass;
    failure = failureText;
    stoppedBefore = wasStopped;
    breakAsked.invalidate();
    shownBy = prompts;
    if (shownBy)
        shownBy->beginBackgroundWait(QStringLiteral("Waiting for gdb to answer %1...").arg(answer.command));
}

bool GDBRunWait::cancelledByUser() const
{
    return cancelAsked || (breakAsked.isValid() && breakAsked.elapsed() >= GDBWaitDisplay::shownAfter)
           || (shownBy && shownBy->backgroundWaitCancelled());
}

void GDBRunWait::end()
{
    // The box is taken down first, since the reset clears shownBy.
    if (shownBy)
        shownBy->endBackgroundWait();
    *this = GDBRunWait();
}

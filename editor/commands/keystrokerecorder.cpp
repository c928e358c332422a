/*
 * Sends each reported code to one place: nowhere while an inner command runs, to the echo list
 * during a play-back, otherwise to the recording if one is running. The recorder is a single
 * static object, so all reports share its state.
 */
#include "editor/commands/keystrokerecorder.h"

#include <utility>

void KeystrokeRecorder::start()
{
    // A paused recording is not restarted either; it has to be stopped or cancelled first.
    if (m_state != Idle)
        return;
    m_keystrokes.clear();
    m_state = Recording;
}

void KeystrokeRecorder::pause()
{
    if (m_state == Recording)
        m_state = Paused;
}

void KeystrokeRecorder::resume()
{
    if (m_state == Paused)
        m_state = Recording;
}

void KeystrokeRecorder::stop()
{
    m_state = Idle;
}

void KeystrokeRecorder::cancel()
{
    m_state = Idle;
    m_keystrokes.clear();
}

void KeystrokeRecorder::record(int code, const QString &text)
{
    if (m_innerDepth > 0)
        return;
    if (m_echoing)
        m_echo.append(code);
    else if (m_state == Recording)
        m_keystrokes.append(Keystroke{code, text});
}

void KeystrokeRecorder::startEcho()
{
    m_echoing = true;
    m_echo.clear();
}

QList<int> KeystrokeRecorder::takeEcho()
{
    m_echoing = false;
    // Hands the codes over and leaves the list empty.
    return std::exchange(m_echo, {});
}

KeystrokeRecorder &keystrokeRecorder()
{
    static KeystrokeRecorder recorder;
    return recorder;
}

void recordMacroCommand(int code)
{
    keystrokeRecorder().record(code, QString());
}

void recordMacroText(int code, const QString &text)
{
    keystrokeRecorder().record(code, text);
}

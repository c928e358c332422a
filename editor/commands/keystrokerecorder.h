#pragma once

// The keystroke recorder all code editors share: while it records, every
// recorded editor command adds its command number and typed text adds its
// number with the text; an editor plays the list back while it is idle.

#include <QList>
#include <QString>

// One recorded keystroke: an editor command number (134 typed text, 135
// typed text in overwrite mode) and the text, empty for commands.
struct Keystroke
{
    int code = 0;
    QString text;

    bool operator==(const Keystroke &other) const = default;
};

class KeystrokeRecorder
{
public:
    enum State { Idle = 0, Recording = 1, Paused = 2 };

    int state() const { return m_state; }
    const QList<Keystroke> &keystrokes() const { return m_keystrokes; }

    // From idle only: forgets the recording and records anew.
    void start();
    void pause();
    void resume();
    // Back to idle; stop keeps the keystrokes, cancel forgets them.
    void stop();
    void cancel();
    void clear() { m_keystrokes.clear(); }

    // Both add an item only while recording (not while paused or idle).
    void recordCommand(int code);
    void recordText(int code, const QString &text);

    // While a recording plays back, the codes the commands report are
    // collected instead: a command that runs others inside it (deleting a
    // word runs the extending word step) reports their codes too, and the
    // play-back passes over the recorded items they stand for.
    void startEcho();
    QList<int> takeEcho();

private:
    int m_state = Idle;
    bool m_echoing = false;
    QList<int> m_echo;
    QList<Keystroke> m_keystrokes;
};

// The one recorder of the process.
KeystrokeRecorder &keystrokeRecorder();

// The hooks every recorded editor command and the typing path call before
// they act.
void recordMacroCommand(int code);
void recordMacroText(int code, const QString &text);

#pragma once

// The keystroke recorder all code editors share: its state and the recorded
// keystrokes, each an editor command code with the text typed (empty for a
// command). Commands report themselves through recordMacroCommand and typed
// text through recordMacroText; only a recording recorder keeps them.

#include <QList>
#include <QString>

class KeystrokeRecorder
{
public:
    enum State : int { Idle = 0, Recording = 1, Paused = 2 };

    struct Keystroke
    {
        int code = 0;
        QString text;
        bool operator==(const Keystroke &other) const { return code == other.code && text == other.text; }
    };

    State state() const { return m_state; }
    bool isRecording() const { return m_state == Recording; }
    const QList<Keystroke> &keystrokes() const { return m_keystrokes; }

    // From idle only: forgets the last recording and records anew.
    void start();
    // Recording to paused, and back.
    void pause();
    void resume();
    // To idle; stop keeps the keystrokes, cancel forgets them.
    void stop();
    void cancel();
    void clear() { m_keystrokes.clear(); }
    // Appends while recording; paused or idle it keeps nothing.
    void record(int code, const QString &text);

private:
    State m_state = Idle;
    QList<Keystroke> m_keystrokes;
};

// The recorder of the process.
KeystrokeRecorder &keystrokeRecorder();

// Every recorded editor command reports its code once, before it acts.
void recordMacroCommand(int code);
// Typed text: code 134 inserted, 135 typed over.
void recordMacroText(int code, const QString &text);

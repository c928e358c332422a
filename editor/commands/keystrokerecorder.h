#pragma once

// The keystroke recorder all code editors share: its state and the recorded
// keystrokes, each an editor command code with the text typed (empty for a
// command). Commands report themselves through recordMacroCommand and typed
// text through recordMacroText; only a recording recorder keeps them. An
// editor plays the list back while the recorder is idle.

#include <QList>
#include <QString>

class KeystrokeRecorder
{
public:
    enum State : int { Idle = 0, Recording = 1, Paused = 2 };

    // One recorded keystroke: an editor command number (134 typed text, 135
    // typed text in overwrite mode) and the text, empty for commands.
    struct Keystroke
    {
        int code = 0;
        QString text;
        bool operator==(const Keystroke &other) const = default;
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

    // While a recording plays back, the codes the commands report are
    // collected instead: a command that runs others inside it (deleting a
    // word runs the extending word step) reports their codes too, and the
    // play-back passes over the recorded items they stand for.
    void startEcho();
    QList<int> takeEcho();

    // While above 0 nothing is recorded nor echoed: a command that runs other
    // recordable commands records only its own number (MacroRecordingGuard).
    void enterInnerCommand() { ++m_innerDepth; }
    void leaveInnerCommand() { --m_innerDepth; }

private:
    State m_state = Idle;
    int m_innerDepth = 0;
    bool m_echoing = false;
    QList<int> m_echo;
    QList<Keystroke> m_keystrokes;
};

using Keystroke = KeystrokeRecorder::Keystroke;

// The recorder of the process.
KeystrokeRecorder &keystrokeRecorder();

// Held by a command while it runs other recordable commands, so that a
// recording keeps one item for it and its play-back does each step once.
class MacroRecordingGuard
{
public:
    MacroRecordingGuard() { keystrokeRecorder().enterInnerCommand(); }
    ~MacroRecordingGuard() { keystrokeRecorder().leaveInnerCommand(); }
    MacroRecordingGuard(const MacroRecordingGuard &) = delete;
    MacroRecordingGuard &operator=(const MacroRecordingGuard &) = delete;
};

// Every recorded editor command reports its code once, before it acts.
void recordMacroCommand(int code);
// Typed text: code 134 inserted, 135 typed over.
void recordMacroText(int code, const QString &text);

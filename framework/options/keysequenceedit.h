#pragma once

#include <QLineEdit>

// A line edit that captures key chords instead of text. Its text is the
// captured shortcut in native text, chords separated by ", ". The first
// chord needs Shift, Ctrl or Alt unless it is a function key (F1 to F35);
// later chords are appended as they come, also without modifiers, up to
// the four chords of a key sequence. Meta and the keypad modifier are not
// taken. Backspace removes the last chord, Escape empties the edit, and
// keys that do not survive a round trip through their portable text are
// ignored, as are input-method events.
class KeySequenceEdit : public QLineEdit
{
public:
    explicit KeySequenceEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void removeLastChord();
    void appendChord(int key, Qt::KeyboardModifiers modifiers);
};

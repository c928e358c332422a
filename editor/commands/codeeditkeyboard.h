#pragma once

// The steps of a code editor's key press after the key code is made: Escape's
// own work, the snippet placeholders, the suggestion popup, the key map and
// the repeat count, and typing (automatic comment and surround of a stream
// selection, overwrite mode, joining typed characters into the previous undo
// step, the completion triggers). CodeEdit::keyPressEvent runs one for each
// key press; keystroke play-back types through it too.

#include <QString>
#include <Qt>

class CodeEdit;
class QKeyEvent;

class CodeEditKeyboard
{
public:
    explicit CodeEditKeyboard(CodeEdit &editor) : m_editor(editor) {}

    void keyPress(QKeyEvent *event);
    // The modifiers that take part in a key code: Shift, Control and Alt
    // (Meta and keypad bits do not).
    static Qt::KeyboardModifiers heldModifiers(const QKeyEvent &event);
    // The code the editor's key map is keyed by: the key with its held
    // modifiers.
    static int keyCode(const QKeyEvent &event);
    // Types text as the keyboard does (`key` 0 for text from elsewhere).
    void typeText(const QString &typed, Qt::KeyboardModifiers held, int key);
    // One undo step of typing: the selection first, then the text inserted
    // or, in overwrite mode, typed over; joined with the previous typing by
    // the undo mode.
    void insertTypedText(const QString &typed, Qt::KeyboardModifiers held);
    // Typed over the characters after the caret (never its line break).
    void overwriteText(const QString &text);

private:
    void escape();
    bool snippetPlaceholder(bool forward);
    bool suggestionKey(QKeyEvent *event, int code);
    void commandOrText(QKeyEvent *event, int code, Qt::KeyboardModifiers held);
    // The close flags of a typing step for the completion and signature
    // requests; sets the editor's completion trigger character.
    int completionFlags(const QString &text);

    CodeEdit &m_editor;
};

// The numeric argument of CodeEdit (set by the argument slots, extended by
// digit keys, taken by the repeating commands), the typing path shared by
// the keyboard and keystroke play-back, and the play-back itself.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditprivate.h"

#include "editor/commands/codeeditkeyboard.h"
#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/keystrokerecorder.h"

// Text items carry their characters and go through the typing paths; other codes are looked up as
// slot signatures and run by name.
void CodeEdit::Private::CommandAdapter::playKeystroke(const Keystroke &keystroke)
{
    if (keystroke.code == EditorCommand::TypedText) {
        m_editor.typeText(keystroke.text);
        return;
    }
    if (keystroke.code == EditorCommand::OverwrittenText) {
        if (!m_editor.checkEditable())
            return;
        m_editor.beginTransaction(0, CodeEditTransaction::TypingCharacter);
        m_editor.keyboard.overwriteText(keystroke.text);
        m_editor.endTransaction(0);
        return;
    }
    // Commands not built yet are passed over.
    if (const char *signature = editorCommandSignature(keystroke.code))
        invokeEditorSlot(&m_editor, QByteArray(signature));
}

// No modifier is passed, so keys held down during play-back do not reach the typed text.
void CodeEdit::Private::CommandAdapter::typeKeyboardText(const QString &text)
{
    m_editor.keyboard.insertTypedText(text, Qt::NoModifier);
}

void CodeEditCommandOperations::startMacroRecording()
{
    keystrokeRecorder().start();
}

void CodeEditCommandOperations::pauseMacroRecording()
{
    keystrokeRecorder().pause();
}

void CodeEditCommandOperations::resumeMacroRecording()
{
    keystrokeRecorder().resume();
}

void CodeEditCommandOperations::stopMacroRecording()
{
    keystrokeRecorder().stop();
}

void CodeEditCommandOperations::cancelMacroRecording()
{
    keystrokeRecorder().cancel();
}

void CodeEditCommandOperations::clearRecordedMacro()
{
    keystrokeRecorder().clear();
}

// Replaces the stored argument; 0 clears it, and does so without a message.
void CodeEditCommandOperations::setArgument(int digit)
{
    m_parts.commandState.argument = digit;
    if (digit != 0)
        m_parts.host.showMessage(QStringLiteral("Argument: %1").arg(digit));
}

// Reading also clears the argument, so it serves one command: after 3 was set, the first call
// returns 3 and the next returns 1. An unset argument means once.
int CodeEditCommandOperations::takeArgument()
{
    const int count = m_parts.commandState.argument;
    m_parts.commandState.argument = 0;
    return count > 0 ? count : 1;
}

// The ten slots differ only in the digit they hand on.
void CodeEdit::setArgument0()
{
    commandOperations.setArgument(0);
}

void CodeEdit::setArgument1()
{
    commandOperations.setArgument(1);
}

void CodeEdit::setArgument2()
{
    commandOperations.setArgument(2);
}

void CodeEdit::setArgument3()
{
    commandOperations.setArgument(3);
}

void CodeEdit::setArgument4()
{
    commandOperations.setArgument(4);
}

void CodeEdit::setArgument5()
{
    commandOperations.setArgument(5);
}

void CodeEdit::setArgument6()
{
    commandOperations.setArgument(6);
}

void CodeEdit::setArgument7()
{
    commandOperations.setArgument(7);
}

void CodeEdit::setArgument8()
{
    commandOperations.setArgument(8);
}

void CodeEdit::setArgument9()
{
    commandOperations.setArgument(9);
}

void CodeEditCommandOperations::typeText(const QString &text)
{
    if (m_parts.host.checkEditable())
        m_parts.host.typeKeyboardText(text);
}

void CodeEditCommandOperations::playMacro()
{
    KeystrokeRecorder &recorder = keystrokeRecorder();
    // Playing runs only while the recorder is idle, so a macro being recorded cannot play itself
    // into its own list.
    if (recorder.state() != KeystrokeRecorder::Idle)
        return;
    // A copy: the list must not change under the commands it runs.
    const QList<Keystroke> keystrokes = recorder.keystrokes();
    // The index moves in two places: past the item played, and past the items that command already
    // ran inside itself. If A echoes A, B, C and the list is A, B, C, D, then B and C are skipped
    // and D is played next. Entry 0 of the echo is the command itself, so the comparison starts at
    // 1, and it stops at the first code that differs.
    for (qsizetype index = 0; index < keystrokes.size();) {
        recorder.startEcho();
        m_parts.host.playKeystroke(keystrokes.at(index++));
        const QList<int> echo = recorder.takeEcho();
        // The items recorded by the commands it ran inside itself have run.
        for (qsizetype inner = 1; inner < echo.size() && index < keystrokes.size()
             && keystrokes.at(index).code == echo.at(inner);
             ++inner)
            ++index;
    }
}

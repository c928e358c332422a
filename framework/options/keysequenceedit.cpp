/*
 * Turns key presses into the text of a shortcut. keyPressEvent() drops keys that cannot form a
 * chord, handles Backspace and Escape as editing keys and passes the rest to appendChord(). The
 * text of the line edit is the only state: each change parses it, alters it and sets it again, so
 * textChanged reports each new shortcut.
 */
#include "framework/options/keysequenceedit.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace keysequenceedit {

// The same separator QKeySequence puts between chords, so the text can be split here and parsed
// there.
const QString chordSeparator = QStringLiteral(", ");
constexpr int maximumChords = 4;

bool isFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

// A modifier alone is no chord: it is what the next key is pressed with.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

bool survivesPortableText(int key)
{
    const QKeySequence sequence(key);
    return QKeySequence::fromString(sequence.toString(QKeySequence::PortableText), QKeySequence::PortableText)
        == sequence;
}

int takenModifiers(Qt::KeyboardModifiers modifiers)
{
    // Dropping the other modifiers makes Ctrl+5 on the keypad the same chord as Ctrl+5 on the main
    // keys.
    return int(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace keysequenceedit

KeySequenceEdit::KeySequenceEdit(QWidget *parent) : QLineEdit(parent)
{
}

void KeySequenceEdit::keyPressEvent(QKeyEvent *event)
{
    using namespace keysequenceedit;
    const int key = event->key();
    // Accepted before any test, so that even an ignored key does not travel on to the parent;
    // Escape, for one, would otherwise reach the dialog.
    event->accept();
    if (key == 0 || key == Qt::Key_unknown || isModifierKey(key) || !survivesPortableText(key))
        return;
    // Both editing keys are tested without their modifiers, so Ctrl+Backspace also removes a chord
    // and neither key can be captured.
    if (key == Qt::Key_Backspace) {
        removeLastChord();
        return;
    }
    if (key == Qt::Key_Escape) {
        setText(QString());
        return;
    }
    appendChord(key, event->modifiers());
}

void KeySequenceEdit::inputMethodEvent(QInputMethodEvent *event)
{
    event->ignore();
}

void KeySequenceEdit::removeLastChord()
{
    // "Ctrl+K, Ctrl+S" becomes "Ctrl+K". Splitting at the comma with its space keeps a comma key
    // whole: "Ctrl+,, Ctrl+S" leaves "Ctrl+,". An empty field stays empty.
    QStringList chords = text().split(keysequenceedit::chordSeparator, Qt::SkipEmptyParts);
    if (!chords.isEmpty())
        chords.removeLast();
    setText(chords.join(keysequenceedit::chordSeparator));
}

void KeySequenceEdit::appendChord(int key, Qt::KeyboardModifiers modifiers)
{
    using namespace keysequenceedit;
    const QKeySequence held = QKeySequence::fromString(text(), QKeySequence::NativeText);
    const bool first = text().isEmpty();
    if (!first && held.count() >= maximumChords)
        return;
    const int modifierBits = takenModifiers(modifiers);
    const QKeySequence chord(key | modifierBits);
    // As first chord, A alone is refused while Ctrl+K and F5 are taken; after Ctrl+K, a plain S
    // gives "Ctrl+K, S".
    if (first && !isFunctionKey(key)) {
        if (modifierBits == 0)
            return;
        // The modifier names are looked for in the portable text, since native text can show them
        // differently on each platform.
        const QString portable = chord.toString(QKeySequence::PortableText);
        if (!portable.contains(QLatin1String("Ctrl")) && !portable.contains(QLatin1String("Alt"))
            && !portable.contains(QLatin1String("Shift")))
            return;
    }
    const QString chordText = chord.toString(QKeySequence::NativeText);
    const QString joined = first ? chordText : text() + chordSeparator + chordText;
    // Parsing and printing the joined text once more leaves the field in the form QKeySequence
    // itself produces.
    setText(QKeySequence::fromString(joined, QKeySequence::NativeText).toString(QKeySequence::NativeText));
}

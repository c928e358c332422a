#pragma once

// The numbering of the code editor's commands that keystroke recordings and
// the command-enabled question use, and running a command slot by name.

#include <QByteArray>

class QObject;

namespace EditorCommand {
// Typed text, inserted or overwriting (not slots: the typing path runs them).
constexpr int TypedText = 134;
constexpr int OverwrittenText = 135;
// The history commands.
constexpr int Undo = 42;
constexpr int Redo = 43;
constexpr int UndoAll = 44;
constexpr int RedoAll = 45;
} // namespace EditorCommand

// The normalised signature of the slot a command number runs ("charLeft()"),
// or null for a number that names no slot.
const char *editorCommandSignature(int number);

// Runs the argument-less slot of `target` with that signature; false when
// the object offers no such slot (a command not built yet does nothing).
bool invokeEditorSlot(QObject *target, const QByteArray &signature);

#pragma once

// What a code editor keeps for its keyboard input, Enter and the smart
// indentation (CodeEdit's `keyboardState`).

#include "editor/core/nesteddeletionguard.h"
#include "framework/documents/editfocus.h"


class CodeSyntaxChecker;

struct CodeEditKeyboardState
{
    // The document's syntax checker; null when none.
    CodeSyntaxChecker *syntaxChecker = nullptr;
    // Not 0 while the suggestion list follows the typing.
    int suggestionState = 0;
    // The caret line's depth change became smaller: a closing delimiter was
    // typed on it.
    bool blockCloserTyped = false;
    // The pointer is over the editor.
    bool pointerInside = false;
    // A focus that only comes back with the window or after a popup.
    EditFocusReturn focusReturn;
    // Holds a deferred deletion back while the host's nested processing lasts.
    NestedDeletionGuard deletionGuard;
};

#pragma once

// The private state of a code editor, behind its one pointer
// (`CodeEdit::d`): what no part of the editor shares, and the adapters
// through which its parts reach it.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditadapters.h"

struct CodeEdit::Private
{
    // Made first of the editor's members (codeedit.cpp): what is made here
    // only keeps references to the editor's parts made after it.
    explicit Private(CodeEdit &editor);

    CodeEditClipboardAdapter clipboardHost;
    CodeEditFileAdapter fileHost;
    CodeEditLanguageServerAdapter languageServerHost;
    CodeEditCaretViewAdapter caretView;
    CodeEditStatusAdapter status;
    CodeEditSearchViewAdapter searchView;
    CodeEditPlacementViewAdapter placementView;
    CodeEditNavigationViewAdapter navigationView;
    CodeEditToolAdapter toolHost;
    CodeEditEditAdapter editHost;
    CodeEditKeyboardAdapter keyboardHost;
    // The steps of a key press and of typing.
    CodeEditKeyboard keyboard;
    CodeEditCommandAdapter commandHost;
    CodeEditTransactionViewAdapter transactionView;
    // The deferred work of the outermost bracket's end.
    CodeEditTransactionEnd transactionEnd;
    CodeEditRowPaintAdapter rowPaintHost;
    // 1-based, -1 for none.
    int executionLine = -1;
    std::unique_ptr<CodeEditQuestions> questions;
    // Set while readSettings runs: the setting changes it makes are its own.
    bool readingSettings = false;
};

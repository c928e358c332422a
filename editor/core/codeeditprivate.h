#pragma once

// The private state of a code editor, behind its one pointer
// (`CodeEdit::d`): what no part of the editor shares, and the adapters
// through which its parts reach it.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditadapters.h"

struct CodeEdit::Private
{
    // Made from the editor first (codeedit.cpp), in this order.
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
    CodeEditCommandAdapter commandHost;
    CodeEditKeyboardAdapter keyboardHost;
    CodeEditTransactionViewAdapter transactionView;
    CodeEditRowPaintAdapter rowPaintHost;
    // 1-based, -1 for none.
    int executionLine = -1;
    std::unique_ptr<CodeEditQuestions> questions;
    // Set while readSettings runs: the setting changes it makes are its own.
    bool readingSettings = false;
};

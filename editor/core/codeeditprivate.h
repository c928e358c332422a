#pragma once

// The private state of a code editor, behind its one pointer
// (`CodeEdit::d`): what no part of the editor shares.

#include "editor/core/codeedit.h"

struct CodeEdit::Private
{
    // 1-based, -1 for none.
    int executionLine = -1;
    std::unique_ptr<CodeEditQuestions> questions;
    // Set while readSettings runs: the setting changes it makes are its own.
    bool readingSettings = false;
};

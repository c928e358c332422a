#pragma once

#include <QString>

// What the framework and the main window ask of a code editor page. A page is
// a code editor exactly when it implements this interface (found with
// dynamic_cast), so the framework never links the editor library; the editor
// library's CodeEdit implements it and tests use small editors of their own.
class CodeEditInterface
{
public:
    virtual ~CodeEditInterface() = default;

    // 0 the plain text editor, 2 the disassembly view.
    virtual int kind() const = 0;

    // Inserts a code template's expansion (real line feeds, "|" marking where
    // the caret goes) in place of the selection, as one undoable step.
    virtual void insertTemplateExpansion(const QString &text) = 0;
};
